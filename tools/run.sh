#!/usr/bin/env bash
# The run command: installs what is missing, builds and starts the game in the
# base folder that holds the bundled demo scenario; with the word `qorsmith`
# first, the scenario builder there instead (its Scenario Wizard; "/rozorer"
# after it gives every editor).
# Usage: tools/run.sh [qorsmith] [arguments for the program...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The game is a desktop program: without a display there is nothing to show
# it on (QT_QPA_PLATFORM=offscreen runs it without one, as the tests do).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "tools/run.sh: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run it in a desktop session." >&2
  exit 1
fi
"$root/tools/install-deps.sh"
mkdir -p "$root/build"
"$root/tools/build.sh" release
# The base folder the game starts in; the bundled data goes into its Data
# folder (the equipment page templates and their default picture).
base="$root/build/base"
mkdir -p "$base/Data" "$base/Savegame" "$base/tutorial"
cp "$root"/data/templates/* "$base/Data/"
# The tutorial page that Help > Tutorial and F1 open.
cp "$root"/data/tutorial/* "$base/tutorial/"
# Plain toolbar and illumination bitmaps where the data folder has none.
"$root/build/release/tools/uibitmaps/qor_uibitmaps" "$base/Data" > /dev/null
cd "$base"
if [ "${1:-}" = "qorsmith" ]; then
  shift
  # No word: the Scenario Wizard; "/rozorer" every editor; "/vantage" the
  # Vantage Suite.
  exec "$root/build/release/builder/qorsmith" "$@"
fi
# The game starts on its start menu alone, where "Begin a New Mission" lists
# the demo the build wrote; a scenario named here is opened behind the menu.
exec "$root/build/release/game/qor" "$@"
