#!/usr/bin/env bash
# The cost of committing many outputs in one run, with the flushes on (as by default): 1,000
# and 10,000 models by `--models`, each into a fresh library, and 1,000 small tables (10 x 3)
# by one `--to-table` and back by one `--to-ascii`. Goals: 10,000 models in under 3 s, at most 12 times the time of 1,000.
# Times are the best of $RUNS runs.
set -euo pipefail

BUILD=$(cd "${BUILD:-build-bench}" && pwd)
prog=$BUILD/vamrokonv
RUNS=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make_models DIR N: N VamroI models M00000.MOD ... in DIR (one record of 2486 bytes each).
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

# best CLEAN CMD: the smallest wall time (seconds) of $RUNS runs of the shell command CMD in
# $work, each after CLEAN (a shell command that removes the outputs).
best() {
  local clean=$1 cmd=$2 b="" t start end
  for _ in $(seq "$RUNS"); do
    (cd "$work" && bash -c "$clean")
    start=$(date +%s.%N)
    (cd "$work" && bash -c "$cmd" >/dev/null 2>&1)
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
    if [[ -z $b ]] || awk -v a="$t" -v b="$b" 'BEGIN { exit !(a < b) }'; then b=$t; fi
  done
  echo "$b"
}

make_models "$work/m1000" 1000
make_models "$work/m10000" 10000
mkdir "$work/tables"
awk -v dir="$work/tables" 'BEGIN {
  for (f = 1; f <= 1000; ++f) {
    name = sprintf("%s/t%04d.txt", dir, f)
    print "a b c" > name
    for (r = 1; r <= 10; ++r) printf "%d %d.5 -%d\n", r, f, r >> name
    close(name)
  }
}'

t1=$(best 'rm -rf lib && mkdir lib' "'$prog' --models --library lib 'm1000/*'")
[[ $(ls "$work/lib" | grep -c '\.PAR$') -eq 1000 ]] || { echo "error: not every model converted" >&2; exit 1; }
t10=$(best 'rm -rf lib && mkdir lib' "'$prog' --models --library lib 'm10000/*'")
[[ $(ls "$work/lib" | grep -c '\.PAR$') -eq 10000 ]] || { echo "error: not every model converted" >&2; exit 1; }
tt=$(best 'rm -f tables/*.DEF tables/*.TAB' "'$prog' --to-table tables/*.txt")
[[ $(ls "$work/tables" | grep -c '\.TAB$') -eq 1000 ]] || { echo "error: not every table written" >&2; exit 1; }
mkdir "$work/texts"
ta=$(best 'rm -f texts/*' "'$prog' --to-ascii -o texts tables/*.TAB")
[[ $(ls "$work/texts" | wc -l) -eq 1000 ]] || { echo "error: not every text written" >&2; exit 1; }

awk -v t1="$t1" -v t10="$t10" -v tt="$tt" -v ta="$ta" 'BEGIN {
  r = t10 / t1
  printf "models  1,000 in one run:      %7.3f s\n", t1
  printf "models 10,000 in one run:      %7.3f s   goal under 3 s: %s\n", t10, (t10 < 3 ? "met" : "MISSED")
  printf "ratio 10,000 / 1,000:          %7.2f     goal at most 12: %s\n", r, (r <= 12 ? "met" : "MISSED")
  printf "tables 1,000 of 10 x 3 in one: %7.3f s\n", tt
  printf "the same back to ASCII in one: %7.3f s\n", ta
}'
