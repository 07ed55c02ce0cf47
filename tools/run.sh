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
if [ ! -x "$root/build/release/game/qor" ]; then
  echo "The game program is not built yet: only its libraries and tests exist so far."
  exit 0
fi
cd "$base"
exec "$root/build/release/game/qor" "$@"
