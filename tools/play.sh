#!/usr/bin/env bash
# Installs what is missing, builds the game and plays the bundled data.
# The game has a build folder of its own, so that playing leaves `build/`
# (the test suite's, the benchmarks', the soak tool's) as it was.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install_deps.sh
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_SDL=ON \
  -DGAME_SANITIZE=OFF -DGAME_BUILD_FUZZ=OFF
cmake --build build-play -j"$(nproc)" --target amberLanternMist
cd data
exec ../build-play/app/amberLanternMist
