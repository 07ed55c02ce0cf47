#!/usr/bin/env bash
# Keeps the layering: no Qt in common/ or in model/ outside ui/ folders;
# nothing in common/ or model/ includes from game/, net/ or builder/ (the
# drawing layer display excepted for the model); common/ includes
# nothing of model/.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
fail=0
# check <what> <pattern> [pattern the hits may match] < files: one grep over all
# the files, every offending line shown as file:line:text.
check() {
  local hits
  hits=$(xargs -r grep -HnE "$2" --)
  [ -n "${3:-}" ] && hits=$(grep -vE "$3" <<< "$hits")
  if [ -n "$hits" ]; then
    echo "$hits"
    echo "layering: $1"
    fail=1
  fi
}
sources() { git ls-files "$@" | grep -E '\.(h|cpp)$'; }

sources 'common/*' 'model/*' | grep -v '/ui/' |
  { check "Qt header in the files above" '^\s*#\s*include\s*[<"]Q[A-Za-z]*(/|>|")'; exit $fail; } || fail=1
sources 'common/*' 'model/*' |
  { check "the files above include net/ or builder/" '^\s*#\s*include\s*"(net|builder)/'; exit $fail; } || fail=1
sources 'common/*' 'model/*' |
  { check "the files above include game/" '^\s*#\s*include\s*"game/' '"display/'; exit $fail; } || fail=1
sources 'common/*' |
  { check "the files above include model/ or game/" '^\s*#\s*include\s*"(model|game)/'; exit $fail; } || fail=1
# Headers of the drawing layer show no Qt type.
git ls-files 'display/*.h' |
  { check "Qt header in a drawing-layer header above" '^\s*#\s*include\s*[<"]Q'; exit $fail; } || fail=1
if [ $fail -ne 0 ]; then exit 1; fi
echo "layering: ok"
