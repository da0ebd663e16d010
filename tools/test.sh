#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite: the
# release build, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the loader threads' tests under
# ThreadSanitizer, and short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install_deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# The kit's loader threads and the state they share, under ThreadSanitizer:
# only the tests that run them, without the window backend.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BUILD_SDL=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan -j"$jobs" --target loader_tests platform_tests
for tests in loader_tests platform_tests; do
  TSAN_OPTIONS=halt_on_error=1 "build-tsan/tests/$tests"
done

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BUILD_FUZZ=ON
cmake --build build-fuzz -j"$jobs"
tools/fuzz.sh build-fuzz 10
