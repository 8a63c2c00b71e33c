#!/usr/bin/env bash
# Writes the bash completion of the program $1 into the file $2: what the program itself
# gives for `--completion bash`, so that it names exactly the options the program has.
set -euo pipefail
program=$1
out=$2
tmp="$out.tmp"
trap 'rm -f "$tmp"' EXIT
"$program" --completion bash >"$tmp"
[[ -s $tmp ]] || { echo "$program --completion bash gave nothing" >&2; exit 1; }
mv "$tmp" "$out"
