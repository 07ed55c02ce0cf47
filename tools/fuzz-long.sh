#!/usr/bin/env bash
# Runs every fuzz target for long (default an hour each), keeping the corpus
# in build/fuzz/corpus between runs.
# Usage: tools/fuzz-long.sh [seconds per target] [target names...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3600}
shift || true
exec "$root/tools/fuzz.sh" "$seconds" "$@"
