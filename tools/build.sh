#!/usr/bin/env bash
# Configures and builds into build/<name> (default build/release).
# Usage: tools/build.sh [name] [extra cmake arguments...] [-- ninja targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=${1:-release}
shift || true
cmake_args=()
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
  cmake_args+=("$1"); shift
done
dir="$root/build/$name"
mkdir -p "$root/build"
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/qor-ccache}
export CCACHE_BASEDIR=$root
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# The builds carry debug information: without this the build folder enters
# every hash and no other checkout of the tree hits the cache.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
cmake -S "$root" -B "$dir" -G Ninja "${cmake_args[@]}" > "$dir.configure.log" 2>&1 || {
  cat "$dir.configure.log"; exit 1; }
jobs=${QOR_JOBS:-$(nproc)}
cmake --build "$dir" -j "$jobs" ${targets[@]:+--target "${targets[@]}"}
