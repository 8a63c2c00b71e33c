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

# best CLEAN CMD...: the smallest wall time (seconds) of $RUNS runs, each after CLEAN (a shell
# command that removes the outputs), so that every run writes its outputs afresh.
best() {
  local clean=$1 b="" t
  shift
  for _ in $(seq "$RUNS"); do
    local start end
    bash -c "$clean"
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
    if [[ -z $b ]] || awk -v a="$t" -v b="$b" 'BEGIN { exit !(a < b) }'; then b=$t; fi
  done
  echo "$b"
}

many_a2t=$(best 'rm -f many/*.DEF many/*.TAB' "$prog" --to-table many/*.txt)
# The same with the outputs already there: new names are the ones that cost a look-up.
many_a2t_again=$(best ':' "$prog" --to-table many/*.txt)
one_a2t=$(best 'rm -f one/*.DEF one/*.TAB' "$prog" --to-table one/all.txt)
[[ $(ls many/*.TAB | wc -l) -eq $FILES ]] || { echo "many: not every table written" >&2; exit 1; }
mkdir many_txt one_txt
many_t2a=$(best 'rm -f many_txt/*' "$prog" --to-ascii -o many_txt many/*.TAB)
many_t2a_again=$(best ':' "$prog" --to-ascii -o many_txt many/*.TAB)
one_t2a=$(best 'rm -f one_txt/*' "$prog" --to-ascii -o one_txt one/all.TAB)
[[ $(ls many_txt | wc -l) -eq $FILES ]] || { echo "many: not every text written" >&2; exit 1; }

echo "$FILES tables of $ROWS rows x 5 in one run, against one table of $((FILES * ROWS)) rows"
printf '%-28s %12s %12s %8s %s\n' direction "$FILES files" "one file" ratio "goal < 10x"
row() {  # direction, many-file time, one-file time
  awk -v d="$1" -v m="$2" -v o="$3" 'BEGIN {
    r = (o > 0 ? m / o : 0)
    printf "%-28s %10.3f s %10.3f s %7.2fx %s\n", d, m, o, r, (r < 10 ? "met" : "MISSED")
  }'
}
row "ASCII->VamroII" "$many_a2t" "$one_a2t"
row "VamroII->ASCII" "$many_t2a" "$one_t2a"
row "ASCII->VamroII, outputs exist" "$many_a2t_again" "$one_a2t"
row "VamroII->ASCII, outputs exist" "$many_t2a_again" "$one_t2a"
