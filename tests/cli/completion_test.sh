#!/usr/bin/env bash
# The bash completion file $1 as bash uses it: its function is asked for the words of a
# command line being typed, in a directory of a few files, and must offer the options that
# the typed start names and the file names that an operand's start names.
set -euo pipefail
file=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir gamle 'mine mapper'
touch maaling.txt 'mine data.txt' gamle/ABC.MOD

# Completions may lean on bash-completion's helpers, when those are installed.
[[ -f /usr/share/bash-completion/bash_completion ]] &&
  source /usr/share/bash-completion/bash_completion
source "$file"
spec=$(complete -p vamrokonv) || { echo "$file does not complete vamrokonv"; exit 1; }
function=$(sed -nE 's/.* -F ([^ ]+) .*/\1/p' <<<"$spec")
[[ -n $function ]] || { echo "no completion function in: $spec"; exit 1; }

# Offers of `function` for the typed words (the last one is the word being completed).
offers() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" vamrokonv "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}"
}

failed=0
# typed words | an offer that must be among the offers (an option that takes a value may be
# offered with its "=")
while IFS='|' read -r words want; do
  read -ra typed <<<"$words"
  [[ $words == *' ' ]] && typed+=("")
  got=$(offers "${typed[@]}")
  if ! grep -qxF -e "$want" -e "$want=" <<<"$got"; then
    echo "'$words': '$want' not offered; offered: $(tr '\n' ' ' <<<"$got")"
    failed=1
  fi
done <<'CASES'
vamrokonv --to-t|--to-table
vamrokonv --to-a|--to-ascii
vamrokonv --mo|--models
vamrokonv --to-table --deli|--delimiter
vamrokonv --to-table -d wh|whitespace
vamrokonv --to-table --delimiter se|semicolon
vamrokonv --to-table ma|maaling.txt
vamrokonv --to-table mi|mine data.txt
vamrokonv -t maaling.txt |maaling.txt
vamrokonv --models --library gamle gam|gamle
vamrokonv --models --library ga|gamle
vamrokonv -t --output-dir mi|mine mapper
CASES
[[ $failed == 0 ]] && echo "completion: every case offered"
exit $failed
