#!/usr/bin/env bash
# Checks how the run command (tools/run.sh) ends: the game started as it
# starts it (no scenario named: the start menu alone) from a copy of the base
# folder, on the offscreen platform, must still be up (the start menu waiting
# for the player) when the time-out quits it. A game that ends by itself
# first failed to start.
# Usage: tools/run-check.sh <qor program> <base folder> <scratch folder> [seconds]
set -euo pipefail
qor=$1
base=$2
scratch=$3
seconds=${4:-20}
rm -rf "$scratch"
mkdir -p "$scratch/Savegame"
cp -r "$base/Data" "$scratch/Data"
cd "$scratch"
set +e
QT_QPA_PLATFORM=offscreen timeout -s TERM "$seconds" "$qor" > run.log 2>&1
code=$?
set -e
if [ "$code" -eq 124 ]; then
  echo "run-check: the game was up on its start menu after ${seconds} s and was quit"
  exit 0
fi
echo "run-check: the game ended with code $code before the time-out:" >&2
cat run.log >&2
exit 1
