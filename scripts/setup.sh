#!/usr/bin/env bash
# Installs, without prompts and only when missing, every system package the build, the tests
# and the program use, then fetches the Cairo font into the program folder's "fonts".
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PROGRAM_DIR="${1:-$ROOT/build/program}"

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache lld clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  libsqlite3-dev libssl-dev libcurl4-openssl-dev libfribidi-dev libicu-dev
  libopencv-dev qt6-serialport-dev libqrencode-dev libzbar-dev libxlsxwriter-dev
  qt6-multimedia-dev gstreamer1.0-plugins-good
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcpp-httplib-dev
  poppler-utils fonts-noto-core fonts-noto-color-emoji xvfb xauth
  # A print scheduler of the tests' own, to show they print nothing on a default printer.
  cups-daemon cups-client
  qt6-translations-l10n qt6-image-formats-plugins unzip
  qtkeychain-qt6-dev libsecret-1-0 gnome-keyring
  libtesseract-dev libleptonica-dev tesseract-ocr-ara tesseract-ocr-fra tesseract-ocr-eng libzip-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The package tool runs as root: itself when the script is root, else through sudo. A Debian
# installed with a root password has no sudo; there only root can install.
as_root=()
can_install=1
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    can_install=0
  fi
fi
# sudo clears the environment: the setting goes through env.
apt_install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends)

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$can_install" -eq 0 ]; then
    echo "setup: ${#missing[@]} packages are missing and there is no sudo to install them: run this again as root (su -)" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" "${apt_install[@]}" "${missing[@]}"
fi

# npm only fetches the font; a machine whose Node.js brings its own npm keeps it.
if ! command -v npm >/dev/null 2>&1; then
  if [ "$can_install" -eq 0 ] || ! "${as_root[@]}" "${apt_install[@]}" npm; then
    echo "setup: npm not available"
  fi
fi

# The Cairo font: regular and bold TTF files from the npm package. Failing here is not fatal:
# the program falls back to Noto Sans Arabic.
FONT_DIR="$PROGRAM_DIR/fonts"
mkdir -p "$FONT_DIR"
if [ ! -s "$FONT_DIR/Cairo.ttf" ] || [ ! -s "$FONT_DIR/Cairo-Bold.ttf" ]; then
  tmp="$(mktemp -d)"
  if command -v npm >/dev/null 2>&1 && (cd "$tmp" && timeout 120 npm pack --silent @expo-google-fonts/cairo >/dev/null 2>&1); then
    tar -xzf "$tmp"/*.tgz -C "$tmp" 2>/dev/null || true
    regular="$(find "$tmp/package" -name 'Cairo_400Regular.ttf' | head -n1)"
    bold="$(find "$tmp/package" -name 'Cairo_700Bold.ttf' | head -n1)"
    if [ -n "$regular" ]; then cp "$regular" "$FONT_DIR/Cairo.ttf"; fi
    if [ -n "$bold" ]; then cp "$bold" "$FONT_DIR/Cairo-Bold.ttf"; fi
    echo "setup: Cairo font installed in $FONT_DIR"
  else
    echo "setup: could not fetch the Cairo font; the program will use Noto Sans Arabic"
  fi
  rm -rf "$tmp"
fi
