#!/usr/bin/env bash
# Picture speed and size. The largest legal table, 65535 points of 20 variables (a time and 19
# random variables of different sizes), is drawn by `vamrokonv --plot`. Goals: the SVG under
# 2 MB and the run under 100 ms (wall time of the whole program, the best of $RUNS runs).
set -euo pipefail

BUILD=$(cd "${BUILD:-build-bench}" && pwd)
RUNS=${RUNS:-5}
POINTS=${POINTS:-65535}
prog=$BUILD/vamrokonv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

awk -v points="$POINTS" 'BEGIN {
  srand(11)
  line = "tid"
  for (v = 1; v < 20; ++v) line = line " v" v
  print line
  for (p = 0; p < points; ++p) {
    line = sprintf("%.2f", p * 0.01)
    for (v = 1; v < 20; ++v) line = line sprintf(" %.4g", (rand() - 0.5) * 10 ^ (v % 7))
    print line
  }
}' >big.txt
"$prog" --to-table --quiet big.txt

best=""
for _ in $(seq "$RUNS"); do
  rm -f big.svg
  start=$(date +%s%N)
  "$prog" --plot big
  end=$(date +%s%N)
  t=$(((end - start) / 1000))
  if [[ -z $best || $t -lt $best ]]; then best=$t; fi
done
size=$(stat -c %s big.svg)
ms=$(awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }')
kib=$(awk -v b="$size" 'BEGIN { printf "%.0f", b / 1024 }')
verdict() { if [[ $1 == 1 ]]; then echo "ok"; else echo "OVER"; fi; }
echo "plot of $POINTS x 20: $ms ms (goal < 100 ms: $(verdict $((best < 100000)))), SVG $size bytes = $kib KiB (goal < 2 MB: $(verdict $((size < 2097152))))"
