#!/usr/bin/env bash
# Set-up, build, then every test. Exits non-zero on any failure.
#   ./test.sh             the ordinary build in build/
#   ./test.sh --sanitize  a second build in build-sanitize/ with AddressSanitizer and
#                         UndefinedBehaviorSanitizer (clang when present, which also builds the
#                         libFuzzer targets and runs each a short while); any report fails it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SANITIZE=0
if [[ "${1:-}" == "--sanitize" ]]; then
  SANITIZE=1
elif [[ $# -gt 0 ]]; then
  echo "usage: $0 [--sanitize]" >&2
  exit 2
fi

if [[ $SANITIZE == 0 ]]; then
  BUILD="${BUILD_DIR:-$ROOT/build}"
  "$ROOT/scripts/setup.sh" "$BUILD/program"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$BUILD" --parallel "$(nproc)"
  export QT_QPA_PLATFORM=offscreen
  cd "$BUILD"
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600
  exit 0
fi

BUILD="${SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
"$ROOT/scripts/setup.sh" "$BUILD/program"
compilers=()
if command -v clang++ > /dev/null && command -v clang > /dev/null; then
  compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOS_SANITIZE=ON \
  -DPOS_BUILD_BENCH=OFF "${compilers[@]}"
cmake --build "$BUILD" --parallel "$(nproc)"

# Reports go to files as well as to the test's output, so one from a child process (the crash
# and several-process tests start their own) fails the run too.
REPORTS="$BUILD/sanitizer-reports"
rm -rf "$REPORTS"
mkdir -p "$REPORTS"
export QT_QPA_PLATFORM=offscreen
# LeakSanitizer's record of the dynamic TLS of libraries loaded at run time, made as
# __tls_get_addr hands it out, can hold a block this C library has already moved, and its check
# then crashes on it ("Tracer caught signal 11", after a "DTLS" range that starts near 0): the
# record stays off. That storage is then no root of the check, which can only report more.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:intercept_tls_get_addr=0:log_exe_name=1:log_path=$REPORTS/asan"
export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$REPORTS/ubsan"
# LeakSanitizer's leak check crashes ("Tracer caught signal 11") on the thread-local storage of a
# library loaded at run time, as TBB loads its allocator when OpenCV first works in parallel;
# loaded with the process, its storage is read like any other. Only with clang's runtime, which is
# linked into each program: GCC's shared one must come first in the list of libraries.
tbbmalloc=""
if [[ ${#compilers[@]} -gt 0 ]]; then
  tbbmalloc="$( (/sbin/ldconfig -p 2>/dev/null || true) |
    awk '/libtbbmalloc\.so\.2 .*x86-64/ && !found {found = $NF} END {print found}')"
fi
if [[ -n "$tbbmalloc" ]]; then
  export LD_PRELOAD="$tbbmalloc${LD_PRELOAD:+:$LD_PRELOAD}"
fi
status=0
(cd "$BUILD" && ctest --output-on-failure --parallel "$(nproc)" --timeout 900) || status=1

# Each libFuzzer target a short while from its seed corpus (copied: the repository's stays small).
FUZZ_SECONDS="${POS_FUZZ_SECONDS:-10}"
shopt -s nullglob
for fuzzer in "$BUILD"/tests/fuzz/fuzz_*; do
  name="$(basename "$fuzzer")"
  [[ -f "$fuzzer" && -x "$fuzzer" && "$name" != *_replay ]] || continue
  target="${name#fuzz_}"
  work="$BUILD/fuzz-work/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/found"
  cp "$ROOT/tests/fuzz/corpus/$target/"* "$work/corpus/"
  echo "fuzzing $target for ${FUZZ_SECONDS}s"
  if ! "$fuzzer" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix="$work/found/" -print_final_stats=1 "$work/corpus" > "$work/log" 2>&1; then
    tail -n 60 "$work/log"
    echo "fuzz target $target failed; its input is in $work/found" >&2
    status=1
  fi
done

reports=("$REPORTS"/*)
if [[ ${#reports[@]} -gt 0 ]]; then
  for r in "${reports[@]}"; do
    echo "=== $r"
    head -n 80 "$r"
  done
  echo "sanitizer reports: ${#reports[@]}" >&2
  status=1
fi
exit $status
