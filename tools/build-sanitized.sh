#!/usr/bin/env bash
# Configures and builds build/fuzz, the one sanitized build: clang with
# AddressSanitizer and UndefinedBehaviorSanitizer over all code, the libraries
# also instrumented for libFuzzer, so that every test program and every fuzz
# program links the same objects. No benchmarks (they measure the release
# build). CI builds everything here once: tools/test.sh (with CI set) runs
# every test from it, tools/fuzz.sh every fuzz target.
# Usage: tools/build-sanitized.sh [ninja targets...] (default: everything)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Objects built with a precompiled header stay cacheable.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
exec "$root/tools/build.sh" fuzz -DCMAKE_CXX_COMPILER=clang++ -DQOR_FUZZ=ON -DQOR_PCH=ON -DQOR_BENCH=OFF \
  -DQOR_WERROR=ON -- "$@"
