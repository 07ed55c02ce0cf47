#!/usr/bin/env bash
# The test command: installs what is missing, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
mkdir -p "$root/build"
"$root/tools/build.sh" release
cd "$root/build/release"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
