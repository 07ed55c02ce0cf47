#!/usr/bin/env bash
# Builds build/tsan (clang with ThreadSanitizer, no benchmarks) and runs the
# tests of the code that runs on more than one thread: the worker pool, the
# threaded detection stage and the scaled demo played on several threads.
# Not part of CI: the build of the model's test program alone takes many
# minutes. Exits non-zero when a test fails or a race is reported.
# Usage: tools/tsan.sh [extra gtest filter for the model tests]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
"$root/tools/build.sh" tsan -DCMAKE_CXX_COMPILER=clang++ -DQOR_TSAN=ON -DQOR_PCH=ON -DQOR_BENCH=OFF \
  -- qor_common_tests qor_model_tests qor_tools_tests
cd "$root/build/tsan"
# Exit code 66 marks a reported race; second_deadlock_stack names both sides.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=0:exitcode=66:second_deadlock_stack=1}
export QT_QPA_PLATFORM=offscreen
status=0
tests/qor_common_tests --gtest_filter='WorkerPool*' || status=$?
tests/qor_model_tests --gtest_filter="*DetectionThreads*:*DetectionOnThreads*:*ThreadedPass*${1:+:$1}" ||
  status=$?
tests/qor_tools_tests --gtest_filter='*DetectionThreads*' || status=$?
exit "$status"
