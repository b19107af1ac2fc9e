#!/usr/bin/env bash
# Runs the real scripts/setup.sh with a PATH of its own: the ordinary tools it needs, and stand-ins
# for `id` (who runs it), `dpkg-query` (which packages are installed), `apt-get`, which installs
# nothing and writes down how it was called, and, where a case has one, `sudo`. The fonts are in
# place, so nothing is fetched.
#   setup_test.sh <path of setup.sh>
set -u
setup=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
passed=0
failed=0

tools="$dir/tools"
mkdir -p "$tools" "$dir/program/fonts"
for tool in bash env dirname grep mkdir mktemp find head cp tar rm timeout; do
  ln -s "$(command -v "$tool")" "$tools/$tool"
done
echo font > "$dir/program/fonts/Cairo.ttf"
echo font > "$dir/program/fonts/Cairo-Bold.ttf"
cat > "$tools/id" <<'TOOL'
#!/bin/bash
[ "$1" = -u ] && echo "$FAKE_UID"
TOOL
cat > "$tools/dpkg-query" <<'TOOL'
#!/bin/bash
# The package is the last argument.
for p in $FAKE_MISSING; do
  if [ "$p" = "${!#}" ]; then exit 1; fi
done
printf 'install ok installed'
TOOL
cat > "$tools/apt-get" <<'TOOL'
#!/bin/bash
echo "${SUDO_RAN:-} apt-get $* ($DEBIAN_FRONTEND)" >> "$CALLS"
TOOL
# As sudo does, the command runs without the caller's environment (the stand-ins' own log
# aside).
cat > "$dir/sudo" <<'TOOL'
#!/bin/bash
exec env -i PATH="$PATH" CALLS="$CALLS" FAKE_UID=0 FAKE_MISSING="$FAKE_MISSING" SUDO_RAN=sudo "$@"
TOOL
chmod +x "$tools/id" "$tools/dpkg-query" "$tools/apt-get" "$dir/sudo"

# run <case> <uid> <sudo: yes|no> <npm: yes|no> <missing packages>: the script's exit status in
# $status, its error output in $err and the package tool's calls in $calls.
run() {
  local name=$1 uid=$2 with_sudo=$3 with_npm=$4 missing=$5
  rm -f "$tools/sudo" "$tools/npm" "$dir/calls"
  [ "$with_sudo" = yes ] && ln -s "$dir/sudo" "$tools/sudo"
  if [ "$with_npm" = yes ]; then
    printf '#!/bin/bash\n' > "$tools/npm"
    chmod +x "$tools/npm"
  fi
  touch "$dir/calls"
  env -i PATH="$tools" FAKE_UID="$uid" FAKE_MISSING="$missing" CALLS="$dir/calls" \
    "$tools/bash" "$setup" "$dir/program" > "$dir/out" 2> "$dir/err"
  status=$?
  err=$(cat "$dir/err")
  calls=$(cat "$dir/calls")
  current=$name
}

check() {
  if eval "$1"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $current: $1" >&2
    echo "  status $status; calls: ${calls:-none}; errors: ${err:-none}" >&2
  fi
}

run "root, no sudo, a package missing" 0 no yes "libzip-dev"
check '[ "$status" -eq 0 ]'
check '[ "$calls" = "$(printf " apt-get update -qq ()\n apt-get install -y -qq --no-install-recommends libzip-dev (noninteractive)")" ]'

run "root, no sudo, npm missing" 0 no no ""
check '[ "$status" -eq 0 ]'
check '[ "$calls" = " apt-get install -y -qq --no-install-recommends npm (noninteractive)" ]'

run "a user with sudo, two packages missing" 1000 yes yes "cmake libzip-dev"
check '[ "$status" -eq 0 ]'
check '[ "$calls" = "$(printf "sudo apt-get update -qq ()\nsudo apt-get install -y -qq --no-install-recommends cmake libzip-dev (noninteractive)")" ]'

run "a user without sudo, a package missing" 1000 no yes "libzip-dev"
check '[ "$status" -ne 0 ]'
check '[ -z "$calls" ]'
check '[ "$(printf "%s\n" "$err" | wc -l)" -eq 1 ]'
check '[[ "$err" == *"run this again as root"* ]]'

run "a user without sudo, nothing missing" 1000 no yes ""
check '[ "$status" -eq 0 ]'
check '[ -z "$calls" ] && [ -z "$err" ]'

run "a user without sudo, npm missing" 1000 no no ""
check '[ "$status" -eq 0 ]'
check '[ -z "$calls" ]'
check 'grep -q "npm not available" "$dir/out"'

echo "setup: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
