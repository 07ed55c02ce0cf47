#!/usr/bin/env bash
# The run command without a display, for the game and for the builder: one
# line saying so and a non-zero exit, before anything is installed or
# built. The command runs from a tree of its own whose install and build
# steps only record that they were reached; with the offscreen platform
# named it goes on to them.
set -uo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools"
cp "$source_root/tools/run.sh" "$work/tools/run.sh"
for step in install-deps.sh build.sh; do
  printf '#!/bin/sh\necho %s >> "%s/reached"\nexit 3\n' "$step" "$work" > "$work/tools/$step"
  chmod +x "$work/tools/$step"
done
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# <arguments>: each started with no display at all.
cases=('' 'qorsmith' 'qorsmith /rozorer' 'qorsmith /vantage')
for args in "${cases[@]}"; do
  rm -f "$work/reached"
  # shellcheck disable=SC2086
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/tools/run.sh" $args 2>&1)
  code=$?
  lines=$(printf '%s\n' "$output" | wc -l)
  [ "$code" -ne 0 ] || fail "run.sh $args: exit code 0 without a display"
  [ "$lines" -eq 1 ] || fail "run.sh $args: $lines lines, not one: $output"
  case "$output" in
    *"no display"*) ;;
    *) fail "run.sh $args: does not say there is no display: $output" ;;
  esac
  [ ! -e "$work/reached" ] || fail "run.sh $args: went on to $(cat "$work/reached")"
done

# The offscreen platform counts as a display: the set-up is reached.
for args in '' 'qorsmith'; do
  rm -f "$work/reached"
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$work/tools/run.sh" $args > /dev/null 2>&1
  [ "$(head -n 1 "$work/reached" 2> /dev/null)" = install-deps.sh ] ||
    fail "run.sh $args: with QT_QPA_PLATFORM=offscreen the set-up was not reached"
done
exit "$failed"
