#!/usr/bin/env bash
# `make install` of the source tree $1 from its configured build directory $2 into a
# temporary DESTDIR: the build directory keeps its build type (and every other setting),
# the program is installed stripped, and every file of the install is there.
set -euo pipefail
source=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

before=$(grep -E '^(CMAKE_BUILD_TYPE|VAMRO_[A-Z_]+):' "$build/CMakeCache.txt")
make -s -C "$source" install BUILD="$build" DESTDIR="$work/root" PREFIX=/usr/local JOBS=2 \
  >"$work/make.log" 2>&1 || { cat "$work/make.log"; exit 1; }
after=$(grep -E '^(CMAKE_BUILD_TYPE|VAMRO_[A-Z_]+):' "$build/CMakeCache.txt")
[[ $before == "$after" ]] || { echo "make install changed the build's settings:"; diff <(echo "$before") <(echo "$after"); exit 1; }

prog=$work/root/usr/local/bin/vamrokonv
for file in bin/vamrokonv share/man/man1/vamrokonv.1.gz share/doc/vamrokonv/copyright \
            share/doc/vamrokonv/changelog.gz share/doc/vamrokonv/README.md \
            share/bash-completion/completions/vamrokonv; do
  [[ -f $work/root/usr/local/$file ]] || { echo "make install did not install $file"; exit 1; }
done
if readelf -S "$prog" | grep -q '\.symtab'; then echo "the installed program is not stripped"; exit 1; fi
"$prog" --version >/dev/null
# The manual page names the completion where this prefix put it, under any prefix; the
# installs run at once, as installs and packages from one build directory may.
pids=()
for prefix in /usr/local /opt/v-k /usr; do
  DESTDIR="$work/p${prefix//\//-}" cmake --install "$build" --prefix "$prefix" \
    >"$work/install${prefix//\//-}.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || { cat "$work"/install-*.log; echo "an install at once with others failed"; exit 1; }
done
for prefix in /usr/local /opt/v-k /usr; do
  root=$work/p${prefix//\//-}$prefix
  page=$(zcat "$root/share/man/man1/vamrokonv.1.gz")
  grep -qF ".B ${prefix//-/\\-}/share/bash\-completion/completions/vamrokonv" <<<"$page" ||
    { echo "the manual page of prefix $prefix names another completion path"; exit 1; }
  [[ -f $root/share/bash-completion/completions/vamrokonv ]] ||
    { echo "no completion under $prefix"; exit 1; }
done
echo "install: $(grep '^CMAKE_BUILD_TYPE' <<<"$after") kept, a stripped program installed"
