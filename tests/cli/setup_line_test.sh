#!/usr/bin/env bash
# The README's set-up lines name every package: those that tools/check_prerequisites.sh asks
# for stand on its line for `make test`, and every package .ci/run installs stands on one of
# its `apt-get install` lines. $1: the source directory.
set -euo pipefail
root=$1
failed=0
lines=$(grep -E '^ +sudo apt-get install ' "$root/README.md" || true)
[[ -n $lines ]] || { echo "README: no apt-get install line"; exit 1; }
test_line=$(head -1 <<<"$lines")
# True when line(s) $1 hold the word $2 (a package name may hold "+" or ".").
on_line() { grep -qF -- " $2 " <<<"$(sed 's/$/ /; s/^/ /' <<<"$1")"; }

# The packages the prerequisite check names (needed+=(...), skipped+=("name (...)")).
for p in $(grep -oE '(needed|skipped)\+=\([^)]*' "$root/tools/check_prerequisites.sh" |
           sed -E 's/^[a-z]+\+=\(//; s/"//g' | awk '{print $1}'); do
  on_line "$test_line" "$p" || { echo "README's make test line lacks $p"; failed=1; }
done
# The packages .ci/run installs when missing (need+=(...), one or more each).
for p in $(grep -oE 'need\+=\([^)]*' "$root/.ci/run" | sed -E 's/^need\+=\(//'); do
  on_line "$lines" "$p" || { echo "README's apt-get lines lack $p (.ci/run installs it)"; failed=1; }
done
[[ $failed == 0 ]] && echo "README: every package of make test and .ci/run on its apt-get lines"
exit $failed
