#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers, bottom to
# top: util (pure code), platform (the operating system), console (screen and keys), then the
# subsystems settings, tables and models, then shell (the front ends). Tests are not layers.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

layer() {
  case "$1" in
    util) echo 1 ;;
    platform) echo 2 ;;
    console) echo 3 ;;
    settings | tables | models) echo 4 ;;
    shell) echo 5 ;;
    *) echo 0 ;;
  esac
}

status=0
while IFS= read -r file; do
  own_dir="${file#"$src"/}"
  own_dir="${own_dir%%/*}"
  own=$(layer "$own_dir")
  if [ "$own" = 0 ]; then
    echo "$file: folder '$own_dir' belongs to no layer"
    status=1
    continue
  fi
  while IFS= read -r included; do
    dir="${included%%/*}"
    [ "$dir" = "$included" ] && continue
    theirs=$(layer "$dir")
    if [ "$theirs" -gt "$own" ]; then
      echo "$file: includes \"$included\" from layer $dir above $own_dir"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -name '*.h' -o -name '*.cc' | grep -v '_test\.cc$' | grep -v '/fuzz/' | sort)

[ "$status" = 0 ] && echo "layers: every include points down"
exit "$status"
