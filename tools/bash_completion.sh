#!/usr/bin/env bash
# Writes the bash completion of the program $1 into the file $2: what the program itself
# gives for `--completion bash`. A program without that option gets a completion made from
# the options that its --help names: options after a "-", file names for the operands.
set -euo pipefail
program=$1
out=$2
tmp="$out.tmp"
trap 'rm -f "$tmp"' EXIT

if "$program" --completion bash >"$tmp" 2>/dev/null && [[ -s $tmp ]]; then
  mv "$tmp" "$out"
  exit 0
fi

# Every "-x" and "--name" that stands at the start of a word of the help text.
options=$("$program" --help | LC_ALL=C grep -oE '(^|[][ |,])--?[A-Za-z][A-Za-z0-9-]*' |
  LC_ALL=C sed -E 's/^[][ |,]//' | LC_ALL=C sort -u | tr '\n' ' ')
[[ -n $options ]] || { echo "$program --help names no option" >&2; exit 1; }
cat >"$tmp" <<COMPLETION
# bash completion for vamrokonv: its options, and file names for the operands.
_vamrokonv() {
  local cur=\${COMP_WORDS[COMP_CWORD]}
  if [[ \$cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "${options% }" -- "\$cur")
  else
    mapfile -t COMPREPLY < <(compgen -f -- "\$cur")
  fi
}
complete -o filenames -F _vamrokonv vamrokonv
COMPLETION
mv "$tmp" "$out"
