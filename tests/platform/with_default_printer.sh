#!/usr/bin/env bash
# Runs test executables as on a shop's computer with a default printer, and fails if any of
# them prints on it. A print scheduler of its own (cupsd) runs from a temporary folder with its
# own configuration and socket; its printers write what they receive to files in that folder:
# the default one, and a receipt printer whose driver's default paper is an 80 mm roll and which
# offers A4 too (POS_TEST_ROLL_PRINTER names it; POS_TEST_ROLL_PRINTED is its folder, which holds
# each job it received in a file of its own, "<job id>.pdf"), for the tests that print on it. The
# machine's own scheduler is never asked: CUPS_SERVER points the tests at this one. Works as
# root and as a normal user.
#
#   with_default_printer.sh <test executable> [<test executable>...]
#
# Exits 77 (skipped) where the machine will not let such a scheduler print (a security profile
# that confines cupsd, a /tmp without execution): the tests then prove nothing here.
set -u

fail() {
  echo "with_default_printer: $*" >&2
  exit 1
}
cannot_print_here() {
  echo "with_default_printer: skipped, a print scheduler of the test's own cannot print here: $*" >&2
  exit 77
}

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
[ -x "$cupsd" ] || fail "cupsd is not installed (scripts/setup.sh installs cups-daemon)"
for tool in lp lpstat; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs cups-client)"
done

# A socket path must stay short: the folder goes under /tmp whatever TMPDIR says.
dir=$(mktemp -d /tmp/pos-cups-XXXXXX) || fail "no temporary folder"
pid=""
runs=()
cleanup() {
  for p in "${runs[@]}" $pid; do
    kill "$p" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/bin/backend" \
  "$dir/bin/daemon" "$dir/out/roll" "$dir/home"
chmod 755 "$dir"
socket="$dir/cups.sock"
printed="$dir/out/printed"
printer=Desk
roll=Roll
roll_printed="$dir/out/roll"

cat >"$dir/etc/cupsd.conf" <<EOF
Listen $socket
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin $dir/bin
DataDir /usr/share/cups
EOF
# A printer without a driver takes a document as it comes; its device appends it to the file.
# The roll printer's driver passes a PDF on as it is, so each of its files holds the pages it was
# given.
cat >"$dir/etc/printers.conf" <<EOF
<DefaultPrinter $printer>
DeviceURI capture:$printed
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
<Printer $roll>
DeviceURI capture:$roll_printed
State Idle
Accepting Yes
Shared No
</Printer>
EOF
cat >"$dir/etc/ppd/$roll.ppd" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ROLL80.PPD"
*Manufacturer: "Test"
*Product: "(Roll 80)"
*ModelName: "Roll 80"
*ShortNickName: "Roll 80"
*NickName: "Roll 80, receipt printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: X80MMY200MM
*PageSize X80MMY200MM/Roll 80 mm: "<</PageSize[226.77 566.93]/ImagingBBox null>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595.28 841.89]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: X80MMY200MM
*PageRegion X80MMY200MM/Roll 80 mm: "<</PageSize[226.77 566.93]/ImagingBBox null>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595.28 841.89]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: X80MMY200MM
*ImageableArea X80MMY200MM/Roll 80 mm: "8.5 0 218.27 566.93"
*ImageableArea A4/A4: "18 18 577.28 823.89"
*DefaultPaperDimension: X80MMY200MM
*PaperDimension X80MMY200MM/Roll 80 mm: "226.77 566.93"
*PaperDimension A4/A4: "595.28 841.89"
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
EOF
cat >"$dir/bin/backend/capture" <<'EOF'
#!/bin/sh
# Without arguments a device program lists the devices it finds: none.
[ $# -eq 0 ] && exit 0
out=${DEVICE_URI#capture:}
if [ -d "$out" ]; then
  # A folder takes each job whole under its job id: a file there is never half written.
  if [ $# -ge 6 ]; then cat "$6" >"$out/.$1"; else cat >"$out/.$1"; fi
  mv "$out/.$1" "$out/$1.pdf"
elif [ $# -ge 6 ]; then cat "$6" >>"$out"; else cat >>"$out"; fi
EOF
chmod 700 "$dir/bin/backend/capture"
ln -s /usr/lib/cups/daemon/cups-exec "$dir/bin/daemon/cups-exec"

"$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
pid=$!

export CUPS_SERVER="$socket"
# The client's own files (client.conf, lpoptions) are read from here too, not from /etc/cups or
# the user's home, where lpoptions could name another default; the caches (fonts) stay.
export CUPS_SERVERROOT="$dir/etc"
export XDG_CACHE_HOME="${XDG_CACHE_HOME:-${HOME:-$dir/home}/.cache}"
export HOME="$dir/home"
unset LPDEST PRINTER
running=""
for _ in $(seq 100); do
  if lpstat -r 2>/dev/null | grep -q "is running"; then
    running=1
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$running" ] ||
  cannot_print_here "it did not start: $(tail -n 20 "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null)"
lpstat -d | grep -q ": $printer\$" || fail "$printer is not the default printer: $(lpstat -d 2>&1)"

# The printer really prints: a page sent to it arrives in its file.
echo "control page" >"$dir/control.txt"
lp -d "$printer" "$dir/control.txt" >/dev/null || fail "the control page was refused"
for _ in $(seq 100); do
  grep -q "control page" "$printed" 2>/dev/null && break
  sleep 0.1
done
grep -q "control page" "$printed" 2>/dev/null ||
  cannot_print_here "its control page never arrived: $(tail -n 20 "$dir/log/error_log" 2>/dev/null)"
rm -f "$printed"
jobs_before=$(lpstat -W all -o "$printer" | wc -l)

# Side by side, each into its own log.
i=0
for test in "$@"; do
  POS_TEST_DEFAULT_PRINTER="$printer" POS_TEST_ROLL_PRINTER="$roll" \
    POS_TEST_ROLL_PRINTED="$roll_printed" "$test" --gtest_brief=1 >"$dir/log/test_$i" 2>&1 &
  runs+=($!)
  i=$((i + 1))
done
# A test that fails once under the load of the others runs again alone: only a test that fails
# twice fails the run, as a flaky one would on its own.
status=0
i=0
for test in "$@"; do
  name=$(basename "$test")
  if wait "${runs[$i]}"; then
    echo "with_default_printer: $name passed"
  else
    failed=$(sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_/.]*\)\( .*\)\{0,1\}$/\1/p' "$dir/log/test_$i" |
      grep '\.' | sort -u | paste -sd: -)
    if [ -n "$failed" ] && POS_TEST_DEFAULT_PRINTER="$printer" POS_TEST_ROLL_PRINTER="$roll" \
      POS_TEST_ROLL_PRINTED="$roll_printed" "$test" --gtest_brief=1 \
      --gtest_filter="$failed" >"$dir/log/again_$i" 2>&1; then
      echo "with_default_printer: $name passed, $failed only when run again"
    else
      echo "with_default_printer: $name failed:" >&2
      cat "$dir/log/test_$i" "$dir/log/again_$i" 2>/dev/null | grep -v "^This plugin does not support" >&2
      status=1
    fi
  fi
  i=$((i + 1))
done
runs=()

sent=$(($(lpstat -W all -o "$printer" | wc -l) - jobs_before))
if [ "$sent" -ne 0 ]; then
  echo "with_default_printer: the tests sent $sent job(s) to the default printer:" >&2
  lpstat -W all -o "$printer" >&2
  status=1
fi
if [ -s "$printed" ]; then
  echo "with_default_printer: the default printer printed $(wc -c <"$printed") bytes" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "with_default_printer: nothing was printed"
exit "$status"
