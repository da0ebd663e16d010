#!/usr/bin/env bash
# Fails when a game folder includes a folder it must not: the arrows between
# the folders go one way. files/ stands below every folder of the game,
# story/ below the battle and the settings screens, battle/ below progress/;
# app/ joins them (it fills the hooks the lower folders call).
# Usage: tools/check_folder_includes.sh
set -uo pipefail
cd "$(dirname "$0")/.."

# "<folder>: <folders it must not include>"
rules=(
  "files: app story settings battle progress"
  "story: settings battle progress"
  "battle: progress"
)

status=0
for rule in "${rules[@]}"; do
  folder=${rule%%:*}
  for above in ${rule#*:}; do
    found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$above/" \
      --include='*.h' --include='*.cpp' "$folder")
    if [[ -n "$found" ]]; then
      echo "$folder/ includes $above/, which stands above it:"
      echo "$found"
      status=1
    fi
  done
done
if [[ $status -eq 0 ]]; then echo "the folder includes go one way"; fi
exit $status
