#!/usr/bin/env bash
# The test command: installs what is missing, builds everything and runs every test.
# Outside CI this is the release build (the programs, every test and the
# benchmarks). With CI set (.ci/run sets it) it is the one sanitized build
# instead (tools/build-sanitized.sh: no benchmarks), and every test runs under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
mkdir -p "$root/build"
if [ -n "${CI:-}" ]; then
  "$root/tools/build-sanitized.sh"
  cd "$root/build/fuzz"
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  # The leak checker does not follow the thread storage of libraries loaded
  # at run time (the image and platform plugins): its records of that storage
  # can hold ranges that are no memory at all, and reading them crashed it at
  # a program's exit.
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:intercept_tls_get_addr=0}
else
  "$root/tools/build.sh" release
  cd "$root/build/release"
fi
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
