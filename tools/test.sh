#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite: the
# release build, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests that run the kit's loader and writer
# threads under ThreadSanitizer, and short fuzzing runs. Each stage starts
# with a heading; the last line sums the stages up.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
logs=$(mktemp -d)
summary=()
stage=""

heading() {
  stage=$1
  printf '\n======== %s ========\n' "$2"
}

# The summary is printed whatever happens; a stage that stopped the run is
# named in it.
report() {
  local status=$?
  if ((status != 0)) && [[ -n $stage ]]; then summary+=("$stage: FAILED"); fi
  rm -rf "$logs"
  local line="" part
  for part in "${summary[@]}"; do line+="${line:+, }$part"; done
  printf '\n%s\n' "${line:-nothing ran}"
  exit "$status"
}
trap report EXIT

# Configures a build folder with every option the suite relies on, whatever
# an earlier configure of the same folder left in its cache; a stage's own
# options come after and win.
configure() {
  local build=$1
  shift
  cmake -S . -B "$build" -DGAME_BUILD_TESTS=ON -DGAME_BUILD_SDL=ON -DGAME_SANITIZE=OFF \
    -DGAME_BUILD_FUZZ=OFF "$@"
}

# Runs a build's tests and records "<name>: <n> passed" for the summary.
run_tests() {
  local name=$1 build=$2 log="$logs/$1.log" status=0
  ctest --test-dir "$build" --output-on-failure -j"$jobs" 2>&1 | tee "$log" || status=$?
  local counts total failed
  counts=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  total=${counts##* }
  failed=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$counts")
  if ((status != 0)); then
    [[ -n $counts ]] && summary+=("$name: $((total - failed)) passed, $failed failed")
    stage=""
    exit "$status"
  fi
  summary+=("$name: $total passed")
  stage=""
}

heading deps "Dependencies"
tools/install_deps.sh
stage=""

heading release "Release build and tests"
configure build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
run_tests release build

heading sanitizers "AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
configure build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests sanitizers build-sanitize

# The kit's loader and writer threads and the state they share, under
# ThreadSanitizer: only the tests that run them (the kit's, the story's
# read-ahead and the whole game played through), without the window backend.
heading threads "ThreadSanitizer: the kit's loader and writer threads"
thread_suites=(loader_tests platform_tests story_runner_tests playthrough_tests)
configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BUILD_SDL=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan -j"$jobs" --target "${thread_suites[@]}"
thread_tests=0
for tests in "${thread_suites[@]}"; do
  TSAN_OPTIONS=halt_on_error=1 "build-tsan/tests/$tests" --gtest_brief=1
  thread_tests=$((thread_tests + $("build-tsan/tests/$tests" --gtest_list_tests | grep -c '^  ')))
done
summary+=("threads: $thread_tests passed")
stage=""

heading fuzzing "Fuzzing, 10 s per target"
CC=clang CXX=clang++ configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BUILD_FUZZ=ON
cmake --build build-fuzz -j"$jobs"
fuzz_status=0
tools/fuzz.sh build-fuzz 10 | tee "$logs/fuzz.log" || fuzz_status=$?
summary+=("$(tail -n 1 "$logs/fuzz.log")")
stage=""
exit "$fuzz_status"
