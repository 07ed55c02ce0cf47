#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build/fuzz (tools/build-sanitized.sh) and runs each for a fixed time from a seed corpus the
# project's own writers make.
# Usage: tools/fuzz.sh [seconds per target] [target names...]
# A finding is written to build/fuzz/findings/<target>/ and fails the run:
# fix it and keep the input in fuzz/regressions/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
shift || true
export QOR_JOBS=${QOR_JOBS:-4}
# The sanitized build (in CI the test command has built it already).
"$root/tools/build-sanitized.sh" qor_fuzz qor_fuzz_seeds
dir="$root/build/fuzz"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(sed -n -e 's/^set(QOR_FUZZ_TARGETS \(.*\))$/\1/p' \
    -e 's/^ *list(APPEND QOR_FUZZ_TARGETS \(.*\))$/\1/p' "$root/fuzz/CMakeLists.txt"))
fi
rm -rf "$dir/seeds"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$dir/fuzz/qor_fuzz_seeds" "$dir/seeds" > /dev/null
failed=()
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  findings="$dir/findings/$t"
  mkdir -p "$corpus" "$findings"
  # The kept regression inputs start every run too.
  kept=""
  [ -d "$root/fuzz/regressions/$t" ] && kept="$root/fuzz/regressions/$t"
  echo "fuzzing $t for ${seconds}s"
  if ! "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
       -print_final_stats=0 -artifact_prefix="$findings/" "$corpus" "$dir/seeds/$t" $kept \
       > "$dir/fuzz_$t.log" 2>&1; then
    failed+=("$t")
    tail -n 40 "$dir/fuzz_$t.log"
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz findings in: ${failed[*]} (see build/fuzz/findings/)"
  exit 1
fi
echo "fuzzing: no findings"
