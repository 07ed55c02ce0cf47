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
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
else
  "$root/tools/build.sh" release
  cd "$root/build/release"
fi
rm -f Testing/Temporary/LastTestsFailed.log
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" 2>&1 | tee "$log" || status=$?
if [ "$status" -ne 0 ] && [ -n "${CI:-}" ] && [ -f Testing/Temporary/LastTestsFailed.log ]; then
  # The leak checker's stop-the-world step can itself crash while a program
  # exits with threads still winding down ("Tracer caught signal"); that is
  # no result of the test. When every failed test is such a crash, the
  # failed tests run once more, and that run decides.
  failed=$(grep -c . Testing/Temporary/LastTestsFailed.log || true)
  crashed=$(grep -c "LeakSanitizer has encountered a fatal error" "$log" || true)
  if [ "$failed" -gt 0 ] && [ "$crashed" -ge "$failed" ] && grep -q "Tracer caught signal" "$log"; then
    echo "The leak checker crashed in $failed test(s); running them once more."
    status=0
    QT_QPA_PLATFORM=offscreen ctest --rerun-failed --output-on-failure -j "$(nproc)" || status=$?
  fi
fi
exit "$status"
