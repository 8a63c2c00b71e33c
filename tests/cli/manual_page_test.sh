#!/usr/bin/env bash
# The manual page $1 as groff reads it (through preconv, as its UTF-8 asks): no warning of
# any kind, no option name split at a line end at any width from 30 to 130 columns, the
# sections of exit status, environment and files, an example of every command, no words run
# together, and (given the program as $2) every option of its --help in the SYNOPSIS.
# Skipped (77) where groff is not installed.
set -euo pipefail
page=$1
command -v groff >/dev/null || { echo "groff is not installed"; exit 77; }
failed=0

warnings=$(groff -k -man -ww -Tutf8 -z "$page" 2>&1)
[[ -z $warnings ]] || { echo "groff warns:"; echo "$warnings"; failed=1; }

for width in $(seq 30 5 130); do
  # The last word of each line: an option name ("-x", "--name") must not end in a hyphen
  # there, which is where it was split.
  broken=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -rLL=${width}n "$page" 2>/dev/null |
    sed -E 's/\x1b\[[0-9;]*m//g; s/.\x08//g' |
    LC_ALL=C.UTF-8 grep -E '(^|[[:space:][(|])--?[[:alnum:]][[:alnum:]-]*(-|‐)$' || true)
  if [[ -n $broken ]]; then
    echo "width $width: an option name is split at a line end:"
    echo "$broken"
    failed=1
  fi
done

text=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -rLL=200n "$page" 2>/dev/null | sed -E 's/.\x08//g')
for section in AFSLUTNINGSSTATUS MILJØ FILER EKSEMPLER; do
  grep -q "^$section\$" <<<"$text" || { echo "no section $section"; failed=1; }
done
examples=$(sed -n '/^EKSEMPLER$/,/^[^ ]/p' <<<"$text" | grep 'vamrokonv')
for command in '--to-table' '--to-ascii' '--models' '--info' '--help' '--version' \
               'vamrokonv [A-Z]'; do
  grep -qE -- "$command" <<<"$examples" || { echo "no example of $command"; failed=1; }
done
# Words run together: an alternating macro (.BR, .IR, ...) joins its arguments without a
# blank, so two neighbouring arguments that are both words ("name ." then more text on the
# line) render as one ("--output-name.Definitionsfilenog..."); single letters joined on
# purpose (.IR B x H for BxH) are no words.
joined=$(LC_ALL=C awk '
  /^\.(BR|RB|IR|RI|BI|IB)[ \t]/ {
    line = substr($0, 5); n = 0
    while (length(line) > 0) {
      sub(/^[ \t]+/, "", line)
      if (line == "") break
      if (substr(line, 1, 1) == "\"") {
        end = index(substr(line, 2), "\"")
        arg = end ? substr(line, 2, end - 1) : substr(line, 2)
        line = end ? substr(line, end + 2) : ""
      } else {
        match(line, /^[^ \t]+/)
        arg = substr(line, 1, RLENGTH); line = substr(line, RLENGTH + 1)
      }
      gsub(/\\f[BIRP]/, "", arg); gsub(/\\\(../, "#", arg); gsub(/\\-/, "-", arg)
      args[++n] = arg
    }
    for (i = 1; i < n; i++)
      if (args[i] ~ /[A-Za-z0-9\200-\377][A-Za-z0-9\200-\377]$/ &&
          args[i + 1] ~ /^[A-Za-z0-9\200-\377][A-Za-z0-9\200-\377]/) {
        print NR ": " $0; break
      }
  }' "$page")
[[ -z $joined ]] || { echo "words run together:"; echo "$joined"; failed=1; }

# With the program ($2): every long option of its --help stands in the SYNOPSIS, as man -l
# renders it.
if [[ $# -ge 2 ]]; then
  program=$2
  if command -v man >/dev/null; then
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
  else
    rendered=$text
  fi
  synopsis=$(sed -n '/^RESUM/,/^BESKRIVELSE$/p' <<<"$rendered")
  for option in $(LC_ALL=C.UTF-8 "$program" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -qE -- "(^|[[:space:][])$option([][:space:]=|]|$)" <<<"$synopsis" ||
      { echo "the SYNOPSIS lacks $option"; failed=1; }
  done
  # Each command takes the same options in both: the --help synopsis line of a command
  # (continued on its indented lines) against the SYNOPSIS line that names it.
  wide=$(LC_ALL=C.UTF-8 MANWIDTH=2000 man -l "$page" 2>/dev/null | col -b |
    sed -n '/^RESUM/,/^BESKRIVELSE$/p') || wide=$synopsis
  help_lines=$(LC_ALL=C.UTF-8 "$program" --help | sed -n '2,/^$/p' |
    awk '/^  vamrokonv/ { if (l != "") print l; l = $0; next } /^   / { l = l " " $0 } END { print l }')
  for command in to-table to-ascii models info plot; do
    options_of() { grep -E -- "(^|[[:space:]])--$command([[:space:]]|$)" | head -1 |
      grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }
    in_help=$(options_of <<<"$help_lines")
    in_page=$(options_of <<<"$wide")
    [[ $in_help == "$in_page" ]] ||
      { echo "--$command: --help and the SYNOPSIS differ:";
        diff <(echo "$in_help") <(echo "$in_page") || true; failed=1; }
  done
fi

[[ $failed == 0 ]] && echo "manual page: clean, no option split, every section and example there"
exit $failed
