#!/usr/bin/env bash
# The manual page $1 as groff reads it (through preconv, as its UTF-8 asks): no warning of
# any kind, no option name split at a line end at any width from 30 to 130 columns, the
# sections of exit status, environment and files, and an example of every command.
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
[[ $failed == 0 ]] && echo "manual page: clean, no option split, every section and example there"
exit $failed
