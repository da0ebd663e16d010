#!/usr/bin/env bash
# Fails when game code names SDL, libpng, zlib, libogg or libvorbis: only the
# kit (platform/, archive/) and the tools talk to them.
# Usage: tools/check_media_includes.sh <game folder>...
set -uo pipefail
cd "$(dirname "$0")/.."

found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_.]|png\.h|pngconf\.h|zlib\.h|ogg/|vorbis/)' \
  --include='*.h' --include='*.cpp' "$@" 2>/dev/null)
if [[ -n "$found" ]]; then
  echo "game code includes a media library header; go through platform/kit.h:"
  echo "$found"
  exit 1
fi
echo "game code includes no media library header ($*)"
