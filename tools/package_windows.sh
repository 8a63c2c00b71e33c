#!/usr/bin/env bash
# Makes the Windows package: a zip of vamrokonv.exe, the README and the manual page as text,
# both with CR LF line ends for Windows editors. Usage: package_windows.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-windows}"
exe="$build/vamrokonv.exe"
[ -f "$exe" ] || { echo "no $exe: run make windows first" >&2; exit 1; }

stage="$build/package/vamrokonv"
rm -rf "$build/package"
mkdir -p "$stage"
cp "$exe" "$stage/"
# The debugging information stays in the build; the package gets the program alone.
if command -v x86_64-w64-mingw32-strip >/dev/null; then
  x86_64-w64-mingw32-strip "$stage/vamrokonv.exe"
fi
sed 's/$/\r/' README.md > "$stage/README.txt"

# The manual page as plain UTF-8 text, 80 columns, without overstriking.
manual=doc/vamrokonv.1
if [ -f "$manual" ]; then
  if command -v man >/dev/null; then
    text=$(LANG=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$manual" 2>/dev/null | col -bx)
  elif command -v groff >/dev/null; then
    text=$(LANG=C.UTF-8 groff -Tutf8 -man -rLL=80n "$manual" 2>/dev/null | col -bx)
  else
    echo "neither man nor groff found: the manual page goes in as its source" >&2
    text=$(cat "$manual")
  fi
  printf '%s\n' "$text" | sed 's/$/\r/' > "$stage/vamrokonv-manual.txt"
else
  echo "no $manual: the package holds the program and the README only" >&2
fi

version=$(sed -n 's/^project(vamrokonv VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zipfile="$build/vamrokonv-${version:-0}-windows-x64.zip"
rm -f "$zipfile"
(cd "$build/package" && zip -q -X -r "../$(basename "$zipfile")" vamrokonv)
echo "$zipfile"
