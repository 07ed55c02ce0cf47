#!/usr/bin/env bash
# Keeps the layering: no Qt in common/ or in model/ outside ui/ folders;
# nothing in common/ or model/ includes from game/, net/ or builder/ (the
# drawing layer game/display excepted for the model); common/ includes
# nothing of model/.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
fail=0
report() { echo "layering: $1"; fail=1; }

headless=$(git ls-files 'common/*' 'model/*' | grep -E '\.(h|cpp)$' | grep -v '/ui/')
for f in $headless; do
  # Not through a pipe: report must run in this shell to set `fail`.
  grep -nE '^\s*#\s*include\s*[<"]Q[A-Za-z]*(/|>|")' "$f" && report "$f: Qt header"
done
for f in $(git ls-files 'common/*' 'model/*' | grep -E '\.(h|cpp)$'); do
  grep -nE '^\s*#\s*include\s*"(net|builder)/' "$f" && report "$f includes net/ or builder/"
  grep -nE '^\s*#\s*include\s*"game/' "$f" | grep -v '"game/display/' && report "$f includes game/"
done
for f in $(git ls-files 'common/*' | grep -E '\.(h|cpp)$'); do
  grep -nE '^\s*#\s*include\s*"(model|game)/' "$f" && report "$f includes model/ or game/"
done
# Headers of the drawing layer show no Qt type.
for f in $(git ls-files 'game/display/*.h'); do
  grep -nE '^\s*#\s*include\s*[<"]Q' "$f" && report "$f: Qt header in a drawing-layer header"
done
if [ $fail -ne 0 ]; then exit 1; fi
echo "layering: ok"
