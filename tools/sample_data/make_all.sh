#!/usr/bin/env bash
# Regenerates every sample picture and sound in the data tree (default: the
# repository's data/ folder). Same inputs, same bytes: safe to re-run.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
data="${1:-$here/../../data}"

for tool in python3 sox oggenc; do
  if ! command -v "$tool" >/dev/null; then
    echo "make_all.sh: '$tool' is missing (Debian packages: python3, sox, vorbis-tools)" >&2
    exit 1
  fi
done

export PYTHONDONTWRITEBYTECODE=1
python3 "$here/make_images.py" "$data"
python3 "$here/make_sounds.py" "$data"
