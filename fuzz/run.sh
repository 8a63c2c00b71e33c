#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a time each, at most JOBS at once, on its seed
# corpus (fuzz/corpus/<target>) and a working corpus in the build directory that keeps what
# earlier runs found. Fails when a target finds a crash, a sanitizer report or a failed
# property; the input that did it is left in <build>/artifacts/.
# Usage: fuzz/run.sh BUILD_DIR SECONDS [JOBS]
set -uo pipefail
build=${1:?build directory}
seconds=${2:?seconds per target}
jobs=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)

targets=("$build"/*_fuzz)
if [ ! -x "${targets[0]}" ]; then
  echo "fuzz: no fuzz targets in $build" >&2
  exit 1
fi
mkdir -p "$build/artifacts" "$build/logs"

# Inputs up to 600 bytes hold every line the program reads (255 characters) and more; a
# model record is 2486 bytes.
max_len_of() {
  case $1 in
    vamro1_model_fuzz) echo 3000 ;;
    commit_journal_fuzz) echo 2000 ;;
    *) echo 600 ;;
  esac
}

run_one() {
  local bin=$1 name
  name=$(basename "$bin")
  mkdir -p "$build/corpus/$name"
  if "$bin" -max_total_time="$seconds" -max_len="$(max_len_of "$name")" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/$name-" "$build/corpus/$name" "$here/corpus/$name" \
       >"$build/logs/$name.log" 2>&1; then
    echo "fuzz: $name ok, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$') runs in ${seconds}s"
  else
    echo "fuzz: $name FAILED (log $build/logs/$name.log):" >&2
    grep -E -A12 'property failed|ERROR: |runtime error|SUMMARY' "$build/logs/$name.log" | head -40 >&2
    return 1
  fi
}

failed=0
running=0
pids=()
for bin in "${targets[@]}"; do
  run_one "$bin" &
  pids+=($!)
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
