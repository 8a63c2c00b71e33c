#!/usr/bin/env bash
# What small runs cost: 1,000 tables of 10 rows x 3 converted in one run (ASCII -> VamroII),
# against one table of 65535 rows x 20. Goal: the many-file run within ten times the large
# one. Beside it, one run of a single small table (start, conversion and exit: a watch of
# the directory index would make the exit wait), and the system calls per output when
# strace is there. The runs are interleaved and each time is the best of $RUNS.
set -euo pipefail

BUILD=$(cd "${BUILD:-build-bench}" && pwd)
RUNS=${RUNS:-5}
FILES=${FILES:-1000}
prog=$BUILD/vamrokonv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir many one single

awk -v files="$FILES" 'BEGIN {
  srand(11)
  for (f = 1; f <= files; ++f) {
    name = sprintf("many/t%04d.txt", f)
    print "a b c" > name
    for (r = 1; r <= 10; ++r) printf "%.3f %.4f %d\n", rand() * 1000, -rand(), r + f >> name
    close(name)
  }
  header = "v1"
  for (c = 2; c <= 20; ++c) header = header " v" c
  print header > "one/large.txt"
  for (r = 1; r <= 65535; ++r) {
    line = sprintf("%d", r)
    for (c = 2; c <= 20; ++c) line = line sprintf(" %.4f", rand() * 100)
    print line >> "one/large.txt"
  }
}'
cp many/t0001.txt single/

# seconds CLEAN CMD...: the wall time of one run after CLEAN (which removes the outputs).
seconds() {
  local clean=$1 start end
  shift
  bash -c "$clean"
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }'
}
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

many="" large="" small=""
for _ in $(seq "$RUNS"); do
  many=$(min "$many" "$(seconds 'rm -f many/*.DEF many/*.TAB' "$prog" -tq many/*.txt)")
  large=$(min "$large" "$(seconds 'rm -f one/*.DEF one/*.TAB' "$prog" -tq one/large.txt)")
  small=$(min "$small" "$(seconds 'rm -f single/*.DEF single/*.TAB' "$prog" -tq single/t0001.txt)")
done
[[ $(ls many/*.TAB | wc -l) -eq $FILES ]] || { echo "many: not every table written" >&2; exit 1; }

echo "$FILES tables of 10 x 3 in one run, against one table of 65535 x 20 (best of $RUNS)"
awk -v n="$FILES" -v m="$many" -v o="$large" -v s="$small" 'BEGIN {
  r = o > 0 ? m / o : 0
  printf "%-34s %10.3f s\n", n " tables of 10 x 3", m
  printf "%-34s %10.3f s\n", "one table of 65535 x 20", o
  printf "%-34s %10.2fx %s\n", "ratio (goal within 10x)", r, (r <= 10 ? "met" : "MISSED")
  printf "%-34s %10.1f ms\n", "one run of one table of 10 x 3", s * 1000
}'

if command -v strace >/dev/null; then
  rm -f many/*.DEF many/*.TAB
  (cd many && strace -f -c -o "$work/calls" "$prog" -tq *.txt >/dev/null 2>&1) || true
  awk -v n="$FILES" '$NF == "total" { printf "%-34s %10.1f\n", "system calls per table", $4 / n }
    $NF ~ /^(newfstatat|getpid|getdents64|read|openat)$/ { printf "  %-32s %10.1f\n", $NF, $4 / n }' "$work/calls"
fi
