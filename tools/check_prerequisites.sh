#!/usr/bin/env bash
# Says, before anything is built, which packages `make test` lacks on this machine: those it
# needs (it stops here when one is missing) and those whose tests are skipped without them.
# The names are Debian's, as the README's set-up line gives them.
set -uo pipefail

needed=()
skipped=()
have() { command -v "$1" >/dev/null 2>&1; }

have g++ || have c++ || needed+=(g++)
have cmake || needed+=(cmake)
have make || needed+=(make)
[[ -e /usr/include/gtest/gtest.h ]] || needed+=(libgtest-dev)
# The fuzz targets: clang++ with its libFuzzer runtime.
have clang++ || needed+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  needed+=(libclang-rt-14-dev)
# The install and package tests.
have readelf || needed+=(binutils)
have gzip || needed+=(gzip)
have dpkg-deb || needed+=(dpkg)

have groff || skipped+=("groff (the manual page)")
have man || skipped+=("man-db (the manual page as man -l shows it)")
have lintian || skipped+=("lintian (the Debian package)")
have jq || skipped+=("jq (--info --json)")
have xmllint || skipped+=("libxml2-utils (the SVG pictures as XML)")
have rsvg-convert || skipped+=("librsvg2-bin (a picture rendered)")

for s in "${skipped[@]}"; do echo "make test: without $s those tests are skipped" >&2; done
if [[ ${#needed[@]} -gt 0 ]]; then
  echo "make test: missing ${needed[*]}; install them with" >&2
  echo "  sudo apt-get install ${needed[*]}" >&2
  exit 1
fi
exit 0
