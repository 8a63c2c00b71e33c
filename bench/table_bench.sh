#!/usr/bin/env bash
# Table conversion speed and memory. The largest legal table, 65535 points of 20 variables, is
# converted both ways by the built program, beside `cat` of the same input (the I/O floor) and
# a plain C++ baseline (strtod + fwrite one way, six-byte records + snprintf the other). Every
# figure is a ratio of times from the same run, printed beside its goal: vamrokonv / baseline
# at most 0.2 for ASCII -> VamroII and 0.08 for VamroII -> ASCII, vamrokonv / cat at most 12
# both ways, and the same peak memory (within 1 MiB) for 1,000 and 65,535 points. Times are
# the best of $RUNS runs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${BUILD:-build-bench}" && pwd)
RUNS=${RUNS:-5}
prog=$BUILD/vamrokonv
helper=$BUILD/table_baseline
variables=20

"${CXX:-c++}" -O2 -std=c++20 -o "$helper" "$here/table_baseline.cc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf '11A\n3' >a2t.keys   # main menu 1, ASCII til VamroII, file A, stop
printf '12B\n\n3' >t2a.keys  # main menu 1, VamroII til ASCII, file B, default format, stop

# best IN CMD...: the smallest wall time of $RUNS runs and the peak memory of that run.
best() {
  local in=$1 line best_line="" t
  shift
  for _ in $(seq "$RUNS"); do
    line=$("$helper" run "$in" -- "$@")
    t=${line%% *}
    if [[ -z $best_line ]] || awk -v a="$t" -v b="${best_line%% *}" 'BEGIN { exit !(a < b) }'; then
      best_line=$line
    fi
  done
  echo "$best_line"
}

# measure POINTS: fills the globals below for one table size.
measure() {
  local points=$1
  "$helper" gen "$points" "$variables" A.TXT
  a2t=$(best a2t.keys "$prog")
  [[ $(head -c 13 A.DEF) == "Points$(printf '%7d' "$points")" ]] || { echo "bad A.DEF" >&2; exit 1; }
  [[ $(stat -c %s A.TAB) -eq $((points * variables * 6)) ]] || { echo "bad A.TAB" >&2; exit 1; }
  cp A.DEF B.DEF
  cp A.TAB B.TAB
  t2a=$(best t2a.keys "$prog")
  [[ $(wc -l <B.TXT) -eq $((points + 1)) ]] || { echo "bad B.TXT" >&2; exit 1; }
  a2t_cat=$(best /dev/null sh -c 'cat A.TXT >cat.out')
  a2t_base=$(best /dev/null "$helper" a2t A.TXT base.tab)
  t2a_cat=$(best /dev/null sh -c 'cat B.TAB >cat.out')
  t2a_base=$(best /dev/null "$helper" t2a B.TAB base.txt "$points" "$variables")
  ascii_size=$(stat -c %s A.TXT)
  table_size=$(stat -c %s A.TAB)
}

measure 1000
small_a2t_rss=${a2t#* }
small_t2a_rss=${t2a#* }
measure 65535

row() {  # direction, input size, cat, baseline, program, goal vs baseline, goal vs cat
  awk -v d="$1" -v size="$2" -v c="${3%% *}" -v b="${4%% *}" -v p="${5%% *}" -v gb="$6" -v gc="$7" 'BEGIN {
    rb = p / b; rc = p / c
    printf "%-16s %7.1f MB %8.1f ms %8.1f ms %8.1f ms %7.3f <= %-5s %-6s %6.2f <= %-3s %s\n", d,
      size / 1e6, c * 1e3, b * 1e3, p * 1e3, rb, gb, (rb <= gb ? "met" : "MISSED"), rc, gc,
      (rc <= gc ? "met" : "MISSED")
  }'
}
echo "65535 points x $variables variables, best of $RUNS runs; ratios of vamrokonv's time"
printf '%-16s %10s %11s %11s %11s %-20s %s\n' direction input cat baseline vamrokonv \
  "/ baseline, goal" "/ cat, goal"
row "ASCII->VamroII" "$ascii_size" "$a2t_cat" "$a2t_base" "$a2t" 0.2 12
row "VamroII->ASCII" "$table_size" "$t2a_cat" "$t2a_base" "$t2a" 0.08 12

echo "peak RSS of vamrokonv (KiB): 1000 points / 65535 points / growth; goal growth <= 1024"
for d in a2t t2a; do
  small_var=small_${d}_rss
  small=${!small_var}
  big_line=${!d}
  big=${big_line#* }
  awk -v d="$d" -v s="$small" -v b="$big" 'BEGIN {
    printf "%-16s %8d %8d %8d %s\n", (d == "a2t" ? "ASCII->VamroII" : "VamroII->ASCII"), s, b,
      b - s, (b - s <= 1024 ? "met" : "MISSED")
  }'
done
