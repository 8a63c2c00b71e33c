#!/usr/bin/env bash
# Builds the Debian package of the build directory $1 and runs lintian on it: no error and
# no warning. Skipped (77) where lintian is not installed.
set -euo pipefail
build=$1
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pkg/*.deb)
# Lintian says so when it runs as root (as CI does); that is no finding of the package.
if ! lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log"
  exit 1
fi
echo "lintian: $(basename "$deb") has no error and no warning"
