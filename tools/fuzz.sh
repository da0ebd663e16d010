#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time on a scratch copy
# of its seed corpus: tools/fuzz.sh <fuzz build folder> [seconds per target]
# The last line says how many targets ran clean.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "${1:?usage: tools/fuzz.sh <fuzz build folder> [seconds]}")
seconds=${2:-10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

status=0
targets=0
failed=0
for target in "$build"/tests/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  targets=$((targets + 1))
  mkdir -p "$scratch/$name"
  echo "== $name: ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "$scratch/$name" "$PWD/tests/fuzz/corpus/$name" > "$scratch/$name.log" 2>&1; then
    tail -n 60 "$scratch/$name.log"
    failed=$((failed + 1))
    status=1
  else
    grep -E 'stat::number_of_executed_units|Done' "$scratch/$name.log" || true
  fi
done
# The last line sums the run up.
if ((failed)); then
  echo "fuzzing: $failed of $targets targets failed"
else
  echo "fuzzing: $targets targets clean"
fi
exit $status
