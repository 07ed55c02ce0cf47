#!/usr/bin/env bash
# The run command: installs what is missing, builds and starts the game on the
# bundled demo scenario.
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
mkdir -p "$base/Data" "$base/Savegame"
cp "$root"/data/templates/* "$base/Data/"
# Plain toolbar and illumination bitmaps where the data folder has none.
"$root/build/release/tools/uibitmaps/qor_uibitmaps" "$base/Data" > /dev/null
cd "$base"
# The demo scenario the generator writes, unless a scenario is named here.
if [ $# -eq 0 ] && [ -f "$base/Data/Demo.kzn" ]; then
  set -- "$base/Data/Demo.kzn"
fi
exec "$root/build/release/game/qor" "$@"
