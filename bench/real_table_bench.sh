#!/usr/bin/env bash
# The command line's reading of real tables, 65535 rows of 20 values, against the blank
# dialect (--delimiter blank, the plain rule) on the same numbers: a comma-separated file with
# every field quoted, and a semicolon file with decimal commas, each read by the default
# (--delimiter auto). Goals: each at most 1.5 times the blank dialect's time, and a peak
# memory below 8 MiB. Times are the best of $RUNS runs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${BUILD:-build-bench}" && pwd)
RUNS=${RUNS:-5}
prog=$BUILD/vamrokonv
helper=$BUILD/table_baseline
rows=65535
variables=20

[[ -x $helper ]] || "${CXX:-c++}" -O2 -std=c++20 -o "$helper" "$here/table_baseline.cc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The same numbers in three forms.
awk -v rows="$rows" -v vars="$variables" 'BEGIN {
  srand(11)
  header = "tid"
  for (v = 2; v <= vars; ++v) header = header " x" v
  print header > "blank.txt"
  gsub(/ /, "\",\"", header); print "\"" header "\"" > "quoted.csv"
  gsub(/","/, ";", header); gsub(/"/, "", header); print header > "semi.csv"
  for (r = 0; r < rows; ++r) {
    line = r
    for (v = 2; v <= vars; ++v) line = line " " sprintf("%.4f", (rand() - 0.5) * 2000)
    print line > "blank.txt"
    q = line; gsub(/ /, "\",\"", q); print "\"" q "\"" > "quoted.csv"
    s = line; gsub(/ /, ";", s); gsub(/\./, ",", s); print s > "semi.csv"
  }
}'

# best CMD...: "seconds peak-KiB" of the fastest of $RUNS runs.
best() {
  local line best_line="" t
  for _ in $(seq "$RUNS"); do
    rm -f ./*.DEF ./*.TAB
    line=$("$helper" run /dev/null -- "$@")
    t=${line%% *}
    if [[ -z $best_line ]] || awk -v a="$t" -v b="${best_line%% *}" 'BEGIN { exit !(a < b) }'; then
      best_line=$line
    fi
  done
  echo "$best_line"
}

blank=$(best "$prog" --to-table --quiet --delimiter blank blank.txt)
quoted=$(best "$prog" --to-table --quiet quoted.csv)
semi=$(best "$prog" --to-table --quiet semi.csv)
for t in blank quoted semi; do
  [[ $(stat -c %s "$t.TAB" 2>/dev/null || echo 0) -eq $((rows * variables * 6)) ]] ||
    { "$prog" --to-table --quiet "$t".* >/dev/null 2>&1 || true; }
done
# The three tables hold the same values.
"$prog" --to-table --quiet --delimiter blank blank.txt
"$prog" --to-table --quiet quoted.csv
"$prog" --to-table --quiet semi.csv
cmp -s blank.TAB quoted.TAB || { echo "quoted.csv: another table than blank.txt" >&2; exit 1; }
cmp -s blank.TAB semi.TAB || { echo "semi.csv: another table than blank.txt" >&2; exit 1; }

echo "real tables: $rows rows x $variables values, best of $RUNS runs"
printf '%-34s %10s %10s %-16s %s\n' input time "peak KiB" "/ blank, goal" "memory goal < 8192 KiB"
row() {  # name, result, blank result, goal (empty: none)
  awk -v n="$1" -v r="$2" -v b="$3" -v g="$4" 'BEGIN {
    split(r, x, " "); split(b, y, " ")
    ratio = x[1] / y[1]
    goal = (g == "" ? "" : sprintf("%.2f <= %s %s", ratio, g, (ratio <= g ? "met" : "MISSED")))
    printf "%-34s %8.1f ms %10d %-16s %s\n", n, x[1] * 1e3, x[2], goal,
      (x[2] < 8192 ? "met" : "MISSED")
  }'
}
row "blank dialect (--delimiter blank)" "$blank" "$blank" ""
row "quoted comma CSV (auto)" "$quoted" "$blank" 1.5
row "semicolon, decimal comma (auto)" "$semi" "$blank" 1.5
