#!/usr/bin/env bash
# Checks how the run command (tools/run.sh) ends: the program started as it
# starts it (the game with no scenario named: the start menu alone; the
# builder with no word: the Scenario Wizard's welcome page) from a copy of
# the base folder, on the offscreen platform, must still be up (waiting for
# the player or the author) when the time-out quits it. A program that ends
# by itself first failed to start.
# Usage: tools/run-check.sh <qor or qorsmith program> <base folder> <scratch folder> [seconds] [arguments...]
set -euo pipefail
program=$1
base=$2
scratch=$3
seconds=${4:-20}
shift 3
[ $# -gt 0 ] && shift
name=$(basename "$program")
rm -rf "$scratch"
mkdir -p "$scratch/Savegame" "$scratch/config"
cp -r "$base/Data" "$scratch/Data"
cd "$scratch"
set +e
# The program's own settings (recent files) stay in the scratch folder.
XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=offscreen timeout -s TERM "$seconds" "$program" "$@" \
  > run.log 2>&1
code=$?
set -e
if [ "$code" -eq 124 ]; then
  echo "run-check: $name was up after ${seconds} s and was quit"
  exit 0
fi
echo "run-check: $name ended with code $code before the time-out:" >&2
cat run.log >&2
exit 1
