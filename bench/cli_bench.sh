#!/usr/bin/env bash
# Command-line speed over many small tables. 1,000 tables of $ROWS rows are converted in one
# run (ASCII -> VamroII, then back), beside one conversion of a single table of the same total
# size. Goal: the many-file run takes less than ten times the single one. Times are the best
# of $RUNS runs.
set -euo pipefail

BUILD=$(cd "${BUILD:-build-bench}" && pwd)
RUNS=${RUNS:-5}
FILES=${FILES:-1000}
ROWS=${ROWS:-20}
prog=$BUILD/vamrokonv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir many one

# A header of five names, then ROWS rows of five values.
awk -v files="$FILES" -v rows="$ROWS" 'BEGIN {
  srand(7)
  for (f = 1; f <= files; ++f) {
    name = sprintf("many/t%04d.txt", f)
    print "a b c d e" > name
    for (r = 1; r <= rows; ++r)
      printf "%.3f %.3f %.3f %.3f %.3f\n", rand() * 1000, -rand(), rand(), r, f >> name
    close(name)
  }
  print "a b c d e" > "one/all.txt"
  for (r = 1; r <= files * rows; ++r)
    printf "%.3f %.3f %.3f %.3f %.3f\n", rand() * 1000, -rand(), rand(), r, 1 >> "one/all.txt"
}'

# best CMD...: the smallest wall time (seconds) of $RUNS runs.
best() {
  local b="" t
  for _ in $(seq "$RUNS"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
    if [[ -z $b ]] || awk -v a="$t" -v b="$b" 'BEGIN { exit !(a < b) }'; then b=$t; fi
  done
  echo "$b"
}

many_a2t=$(best "$prog" --to-table many/*.txt)
one_a2t=$(best "$prog" --to-table one/all.txt)
[[ $(ls many/*.TAB | wc -l) -eq $FILES ]] || { echo "many: not every table written" >&2; exit 1; }
mkdir many_txt
many_t2a=$(best "$prog" --to-ascii -o many_txt many/*.TAB)
mkdir one_txt
one_t2a=$(best "$prog" --to-ascii -o one_txt one/all.TAB)

echo "$FILES tables of $ROWS rows x 5 in one run, against one table of $((FILES * ROWS)) rows"
printf '%-16s %12s %12s %8s %s\n' direction "$FILES files" "one file" ratio "goal < 10x"
for d in a2t t2a; do
  m=many_$d o=one_$d
  awk -v d="$([[ $d == a2t ]] && echo 'ASCII->VamroII' || echo 'VamroII->ASCII')" \
      -v m="${!m}" -v o="${!o}" 'BEGIN {
    r = (o > 0 ? m / o : 0)
    printf "%-16s %10.3f s %10.3f s %7.2fx %s\n", d, m, o, r, (r < 10 ? "met" : "MISSED")
  }'
done
