#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time on a scratch copy
# of its seed corpus: tools/fuzz.sh <fuzz build folder> [seconds per target]
# First it checks that undefined behaviour fails a run at all. A failing input
# is kept in the build folder's fuzz-failures/. The last line says how many
# targets ran clean.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "${1:?usage: tools/fuzz.sh <fuzz build folder> [seconds]}")
seconds=${2:-10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A sanitizer report of undefined behaviour stops the target (the build
# makes it fatal; halting here too covers a build that does not), with the
# stack that led there.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan_suppressions.txt

# The canary's input overflows an int: a stage where that passes would pass
# any target's undefined behaviour too.
echo "== ub_canary: undefined behaviour must fail a run"
if "$build/tests/fuzz/ub_canary" -artifact_prefix="$scratch/" "$PWD/tests/fuzz/ub_canary_input" \
    > "$scratch/ub_canary.log" 2>&1 ||
    ! grep -q 'runtime error: signed integer overflow' "$scratch/ub_canary.log"; then
  tail -n 20 "$scratch/ub_canary.log"
  echo "fuzzing: undefined behaviour does not fail a run"
  exit 1
fi
echo "caught: $(grep -m 1 -o 'runtime error: .*' "$scratch/ub_canary.log")"

failures=$build/fuzz-failures
mkdir -p "$failures"
status=0
targets=0
failed=0
for target in "$build"/tests/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  targets=$((targets + 1))
  mkdir -p "$scratch/$name"
  # Unless told, libFuzzer grows no input past its largest seed (or 4 KB).
  case $name in
    # Sounds long enough for the decode worker, with room to chain two.
    ogg_sound) limits=(-max_len=16384) ;;
    *) limits=() ;;
  esac
  echo "== $name: ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "${limits[@]}" -artifact_prefix="$failures/" "$scratch/$name" "$PWD/tests/fuzz/corpus/$name" \
      > "$scratch/$name.log" 2>&1; then
    tail -n 60 "$scratch/$name.log"
    echo "== $name failed: the input that failed is kept in $failures/"
    failed=$((failed + 1))
    status=1
  else
    grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec|Done' "$scratch/$name.log" || true
  fi
done
# The last line sums the run up.
if ((failed)); then
  echo "fuzzing: $failed of $targets targets failed"
else
  echo "fuzzing: $targets targets clean"
fi
exit $status
