#!/usr/bin/env bash
# The default paths against the plain ones, 65535 rows of 20 values, each line one ratio of
# times measured in the same run: the commands of a line run interleaved, round after round,
# and each keeps the smallest of its $RUNS times.
# - lossless --to-ascii (the shortest text of each value) against --format 12:3, on values of
#   three decimals (as measured tables hold them) and on values of twelve digits: goal 1.3;
# - default --to-table on a blank-separated file against --delimiter blank: goal 1.2;
# - default --to-table on a quoted comma CSV, a semicolon CSV with decimal commas and a CSV
#   with a date column, each against --delimiter blank on the same numbers: goal 1.5.
# Beside them the plain C++ baselines, cat, and numpy and pandas where they are installed.
# --to-ascii writes to standard output (the conversion alone); --to-table writes its files.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${BUILD:-build-bench}" && pwd)
RUNS=${RUNS:-7}
prog=${PROG:-$BUILD/vamrokonv}
helper=$BUILD/table_baseline
rows=65535
variables=20

[[ -x $helper ]] || "${CXX:-c++}" -O2 -std=c++20 -o "$helper" "$here/table_baseline.cc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The same numbers in four forms (the date file has a date in place of the first column),
# and a second set of values with twelve significant digits.
awk -v rows="$rows" -v vars="$variables" 'BEGIN {
  srand(26)
  header = "tid"
  for (v = 2; v <= vars; ++v) header = header " x" v
  print header > "blank.txt"
  q = header; gsub(/ /, "\",\"", q); print "\"" q "\"" > "quoted.csv"
  s = header; gsub(/ /, ";", s); print s > "semi.csv"
  d = header; gsub(/ /, ",", d); print d > "dated.csv"
  print header > "digits.txt"
  for (r = 0; r < rows; ++r) {
    line = r
    for (v = 2; v <= vars; ++v) line = line " " sprintf("%.4f", (rand() - 0.5) * 2000)
    print line > "blank.txt"
    q = line; gsub(/ /, "\",\"", q); print "\"" q "\"" > "quoted.csv"
    s = line; gsub(/ /, ";", s); gsub(/\./, ",", s); print s > "semi.csv"
    d = line; sub(/^[0-9]+/, "", d); gsub(/ /, ",", d)
    printf "%04d-%02d-%02d%s\n", 2000 + int(r / 336), 1 + int(r / 28) % 12, 1 + r % 28, d > "dated.csv"
    line = sprintf("%.11e", rand() * 1000)
    for (v = 2; v <= vars; ++v) line = line " " sprintf("%.11e", (rand() - 0.5) * 10 ^ int(rand() * 12 - 6))
    print line > "digits.txt"
  }
}'
"$helper" gen "$rows" "$variables" three.txt
"$prog" --to-table --quiet three.txt
"$prog" --to-table --quiet digits.txt

# The commands, by name; each runs from a clean directory state.
declare -A cmd
cmd[lossless]="$prog --to-ascii --quiet --stdout three"
cmd[format]="$prog --to-ascii --quiet --stdout --format 12:3 three"
cmd[lossless12]="$prog --to-ascii --quiet --stdout digits"
cmd[format12]="$prog --to-ascii --quiet --stdout --format 12:3 digits"
cmd[blank_rule]="$prog --to-table --quiet --overwrite --delimiter blank -o rule blank.txt"
cmd[blank_auto]="$prog --to-table --quiet --overwrite -o auto blank.txt"
cmd[quoted]="$prog --to-table --quiet --overwrite -o auto quoted.csv"
cmd[semi]="$prog --to-table --quiet --overwrite -o auto semi.csv"
cmd[dated]="$prog --to-table --quiet --overwrite -o auto dated.csv"
cmd[cat_txt]="cat blank.txt"
cmd[cat_tab]="cat three.TAB"
cmd[base_a2t]="$helper a2t blank.txt base.tab"
cmd[base_t2a]="$helper t2a three.TAB base.txt $rows $variables"
names=(lossless format lossless12 format12 blank_rule blank_auto quoted semi dated cat_txt cat_tab
       base_a2t base_t2a)
mkdir rule auto

# The tables read by default hold the bytes the blank rule writes.
${cmd[blank_rule]}
for f in blank quoted semi; do
  [[ $f == blank ]] && src=blank.txt || src=$f.csv
  "$prog" --to-table --quiet --overwrite -o auto "$src"
  cmp -s rule/blank.TAB "auto/$f.TAB" || { echo "$src: another table than --delimiter blank" >&2; exit 1; }
done

declare -A best
for _ in $(seq "$RUNS"); do
  for n in "${names[@]}"; do
    # shellcheck disable=SC2086
    t=$("$helper" run /dev/null -- ${cmd[$n]})
    t=${t%% *}
    if [[ -z ${best[$n]:-} ]] || awk -v a="$t" -v b="${best[$n]}" 'BEGIN { exit !(a < b) }'; then
      best[$n]=$t
    fi
  done
done

echo "default paths against plain ones: $rows rows x $variables values, min of $RUNS interleaved runs"
printf '%-56s %10s %10s %8s %s\n' "" default plain ratio goal
line() {  # label, default, plain, goal
  awk -v l="$1" -v a="${best[$2]}" -v b="${best[$3]}" -v g="$4" 'BEGIN {
    r = a / b
    printf "%-56s %7.1f ms %7.1f ms %7.2fx %s\n", l, a * 1e3, b * 1e3, r,
      (g == "" ? "" : sprintf("<= %s %s", g, (r <= g ? "met" : "MISSED")))
  }'
}
line "--to-ascii lossless / --format 12:3" lossless format 1.3
line "  the same on values of 12 digits" lossless12 format12 1.3
line "--to-table blank file, default / --delimiter blank" blank_auto blank_rule 1.2
line "--to-table quoted comma CSV / --delimiter blank" quoted blank_rule 1.5
line "--to-table semicolon, decimal comma / --delimiter blank" semi blank_rule 1.5
line "--to-table CSV with a date column / --delimiter blank" dated blank_rule 1.5
line "--to-ascii lossless / C++ baseline (snprintf %.11g)" lossless base_t2a ""
line "--to-ascii lossless / cat of the data file" lossless cat_tab ""
line "--to-table blank file, default / C++ baseline (strtod)" blank_auto base_a2t ""
line "--to-table blank file, default / cat" blank_auto cat_txt ""

# numpy and pandas on the same blank file, where they are installed (outside the ratios).
if command -v python3 >/dev/null && python3 -c 'import numpy, pandas' 2>/dev/null; then
  python3 - "$RUNS" <<'EOF'
import sys, time
import numpy, pandas
runs = int(sys.argv[1])
def best(f):
    t = None
    for _ in range(runs):
        s = time.perf_counter(); f(); e = time.perf_counter() - s
        t = e if t is None or e < t else t
    return t
print("%-56s %7.1f ms" % ("numpy.loadtxt blank file", 1e3 * best(lambda: numpy.loadtxt("blank.txt", skiprows=1))))
print("%-56s %7.1f ms" % ("pandas.read_csv blank file", 1e3 * best(lambda: pandas.read_csv("blank.txt", sep=" "))))
print("%-56s %7.1f ms" % ("pandas.read_csv quoted comma CSV", 1e3 * best(lambda: pandas.read_csv("quoted.csv"))))
EOF
fi
