#!/usr/bin/env bash
# Installs what is missing, builds the game and plays the bundled data.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install_deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)" --target amberLanternMist
cd data
exec ../build/app/amberLanternMist
