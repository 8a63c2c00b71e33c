#!/bin/bash
# The Windows program carries its application manifest as a resource of type 24 (RT_MANIFEST):
# long paths, the supported Windows versions and no elevation asked for.
set -u
exe=$1
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$exe" ] || fail "no program at $exe"
"$objdump" -x "$exe" | grep -A2 "The .rsrc Resource Directory" | grep -q "ID: 0x000018" ||
  fail "no manifest resource"
for want in '<ws2:longPathAware>true</ws2:longPathAware>' \
            '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}' \
            '{1f676c76-80e1-4239-95bb-83d0f6d0da78}' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' \
            'level="asInvoker"'; do
  grep -a -q -F -- "$want" "$exe" || fail "the manifest lacks $want"
done
echo "manifest embedded"
