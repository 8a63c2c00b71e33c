#!/usr/bin/env bash
# Model conversion speed over a whole directory: N VamroI models (one record of 2486 bytes
# each) are converted by the built program into a fresh library, for N = 1,000 and 10,000.
# Goals: 10,000 models in under 3 s, and at most 12 times the time of 1,000. Times are the
# best of $RUNS runs, each into a fresh library.
set -euo pipefail

BUILD=$(cd "${BUILD:-build-bench}" && pwd)
prog=$BUILD/vamrokonv
RUNS=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make_models DIR N: N models M00000.MOD ... in DIR, each with a line of text in both blocks
# and two names (every length byte within its capacity).
make_models() {
  mkdir -p "$1"
  python3 - "$1" "$2" <<'PY'
import os, sys
d, n = sys.argv[1], int(sys.argv[2])
rec = bytearray(2486)
for block in (0, 1215):
    line = b"Linje i model"
    rec[block] = len(line)
    rec[block + 1:block + 1 + len(line)] = line
for off, name in ((2430, b"ENTRY0"), (2446, b"ENTRY1")):
    rec[off] = len(name)
    rec[off + 1:off + 1 + len(name)] = name
for i in range(n):
    with open(os.path.join(d, "M%05d.MOD" % i), "wb") as f:
        f.write(rec)
PY
}

# run N: the best time in seconds of converting N models into a fresh library.
run() {
  local n=$1 dir=$work/n$1 best="" start end t made
  make_models "$dir/src" "$n"
  printf '2*\n%s\n' "$dir/lib" >"$dir/keys"
  for _ in $(seq "$RUNS"); do
    rm -rf "$dir/lib"
    mkdir -p "$dir/lib"
    start=$(date +%s.%N)
    (cd "$dir/src" && "$prog" <"$dir/keys" >"$dir/out")
    end=$(date +%s.%N)
    made=$(find "$dir/lib" -name '*.PAR' | wc -l)
    if [ "$made" != "$n" ]; then
      echo "error: $made of $n models converted" >&2
      exit 1
    fi
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

t1=$(run 1000)
t10=$(run 10000)
printf 'models  1,000: %6.3f s\n' "$t1"
printf 'models 10,000: %6.3f s   (goal: under 3 s)\n' "$t10"
printf 'ratio         : %6.2f     (goal: at most 12)\n' "$(echo "$t10 / $t1" | bc -l)"
