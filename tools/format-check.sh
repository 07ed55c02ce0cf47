#!/usr/bin/env bash
# Fails when a source file differs from what clang-format makes of it.
set -uo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.h' '*.cpp')
[ -z "$files" ] && exit 0
# shellcheck disable=SC2086
bad=$(clang-format --dry-run --Werror $files 2>&1 | grep -oE '^[^: ]+\.(h|cpp):' | sort -u)
if [ -n "$bad" ]; then
  echo "$bad"
  echo "format: the files above differ from clang-format's; run tools/format.sh"
  exit 1
fi
echo "format: ok"
