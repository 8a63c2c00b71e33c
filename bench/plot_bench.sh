#!/usr/bin/env bash
# Picture speed and size. The largest legal table, 65535 points of 20 variables (a time and 19
# random variables of different sizes), is drawn by `vamrokonv --plot`: with the time as the
# axis (the per-column reduction), with --x first on a first variable that goes back and forth
# (the row-order path), and as an --overlay of all 20. Goals: each SVG under 1 MB and each run
# under 100 ms (wall time of the whole program, the best of $RUNS runs).
set -euo pipefail

BUILD=$(cd "${BUILD:-build-bench}" && pwd)
RUNS=${RUNS:-5}
POINTS=${POINTS:-65535}
prog=$BUILD/vamrokonv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# mode 0: the time rises; mode 1: the first variable is a random walk around a circle.
make_table() {
  awk -v points="$POINTS" -v mode="$1" 'BEGIN {
    srand(11)
    line = "tid"
    for (v = 1; v < 20; ++v) line = line " v" v
    print line
    for (p = 0; p < points; ++p) {
      if (mode == 0) line = sprintf("%.2f", p * 0.01)
      else line = sprintf("%.4f", sin(p * 0.001) * (1 + p / 20000) + (rand() - 0.5) * 0.01)
      for (v = 1; v < 20; ++v) line = line sprintf(" %.4g", (rand() - 0.5) * 10 ^ (v % 7))
      print line
    }
  }' >"$2.txt"
  "$prog" --to-table --quiet "$2.txt"
}

verdict() { if [[ $1 == 1 ]]; then echo "ok"; else echo "OVER"; fi; }

# Runs `vamrokonv --plot ARGS... NAME` $RUNS times and reports the best time and the size.
measure() {
  local label=$1 name=$2
  shift 2
  local best="" start end t
  for _ in $(seq "$RUNS"); do
    rm -f "$name.svg"
    start=$(date +%s%N)
    "$prog" --plot --quiet "$@" "$name"
    end=$(date +%s%N)
    t=$(((end - start) / 1000))
    if [[ -z $best || $t -lt $best ]]; then best=$t; fi
  done
  local size ms kib
  size=$(stat -c %s "$name.svg")
  ms=$(awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }')
  kib=$(awk -v b="$size" 'BEGIN { printf "%.0f", b / 1024 }')
  echo "plot of $POINTS x 20, $label: $ms ms (goal < 100 ms: $(verdict $((best < 100000)))), SVG $size bytes = $kib KiB (goal < 1 MB: $(verdict $((size < 1048576))))"
}

make_table 0 big
make_table 1 loop
measure "time axis" big
measure "row order (--x first)" loop --x first
measure "--overlay of 20" big --overlay --x index
