#!/usr/bin/env bash
# Builds the Debian package of the build directory $1, unpacks it into a temporary root and
# runs the unpacked program: its --version must say $2, and it must convert a table. The
# package holds the manual page, the bash completion, the copyright file and a changelog.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pkg/*.deb)
fields=$(dpkg-deb -f "$deb" Package Version Architecture Maintainer Section Description)
for want in "Package: vamrokonv" "Version: $version" "Section: science" "Maintainer: "; do
  grep -q "^$want" <<<"$fields" || { echo "control lacks '$want':"; echo "$fields"; exit 1; }
done

dpkg-deb -x "$deb" "$work/root"
prog=$work/root/usr/bin/vamrokonv
[[ -x $prog ]] || { echo "no program in the package"; dpkg-deb -c "$deb"; exit 1; }
doc=$work/root/usr/share/doc/vamrokonv
for file in usr/share/man/man1/vamrokonv.1.gz usr/share/doc/vamrokonv/copyright \
            usr/share/doc/vamrokonv/changelog.gz usr/share/bash-completion/completions/vamrokonv; do
  [[ -f $work/root/$file ]] || { echo "no $file in the package"; dpkg-deb -c "$deb"; exit 1; }
done
# The changelog's latest entry is this version.
top=$(gzip -dc "$doc/changelog.gz" | head -1)
[[ $top == "vamrokonv ($version) "* ]] || { echo "changelog begins '$top', not version $version"; exit 1; }
# The program is stripped: no symbol table.
if readelf -S "$work/root/usr/bin/vamrokonv" | grep -q '\.symtab'; then
  echo "the packaged program is not stripped"; exit 1
fi
got=$("$prog" --version)
[[ $got == "vamrokonv $version" ]] || { echo "--version said '$got'"; exit 1; }

mkdir "$work/run"
cd "$work/run"
printf 'a b\r\n1 2\r\n3 4\r\n' >t.txt
"$prog" --to-table t.txt
[[ $(cat t.DEF) == $(printf 'Points      2\r\nVariables A,B\r') ]] || { echo "bad t.DEF"; exit 1; }
[[ $(stat -c %s t.TAB) -eq 24 ]] || { echo "bad t.TAB"; exit 1; }
echo "package: $(basename "$deb") installs a working program"
