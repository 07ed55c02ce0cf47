#!/usr/bin/env bash
# The run command: installs what is missing, builds and starts the game on the
# bundled demo scenario.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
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
