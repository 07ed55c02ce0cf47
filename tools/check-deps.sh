#!/usr/bin/env bash
# Keeps the layering of the tree: common -> display -> model -> gui -> net ->
# the game and the builder, each folder including only from the folders
# below it (the game never from builder/, the builder never from game/); no
# Qt in common/ or in model/ outside ui/ folders; the drawing layer's headers
# show no Qt type, and its internal/ ones are its own.
# Usage: tools/check-deps.sh [source root]   (default: this repository)
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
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
# The tree's sources, listed once.
all=$(git ls-files -- '*.h' '*.cpp')
# sources <extended pattern of paths>: the sources whose paths match.
sources() { grep -E "$1" <<< "$all" || true; }

# The folders of the layers and what each may include from the others.
layers=(common display model gui net game builder)
declare -A allowed=(
  [common]="common"
  [display]="common display"
  [model]="common display model"
  [gui]="common display model gui"
  [net]="common display model gui net"
  [game]="common display model gui net game"
  [builder]="common display model gui net builder"
)
for layer in "${layers[@]}"; do
  forbidden=()
  for other in "${layers[@]}"; do
    [[ " ${allowed[$layer]} " == *" $other "* ]] || forbidden+=("$other")
  done
  pattern="^\s*#\s*include\s*\"($(IFS='|'; echo "${forbidden[*]}"))/"
  sources "^$layer/" |
    { check "the files above in $layer/ include ${forbidden[*]/%//}" "$pattern"; exit $fail; } || fail=1
done

sources '^(common|model)/' | { grep -v '/ui/' || true; } |
  { check "Qt header in the files above" '^\s*#\s*include\s*[<"]Q[A-Za-z]*(/|>|")'; exit $fail; } || fail=1
# Headers of the drawing layer show no Qt type, but for those of its
# internal/ folder, which only the layer's own sources include.
sources '^display/.*\.h$' | { grep -v '^display/internal/' || true; } |
  { check "Qt header in a drawing-layer header above" '^\s*#\s*include\s*[<"]Q'; exit $fail; } || fail=1
sources '.' | { grep -v '^display/' || true; } |
  { check "the files above include the drawing layer's internal headers" '^\s*#\s*include\s*"display/internal/'
    exit $fail; } || fail=1
if [ $fail -ne 0 ]; then exit 1; fi
echo "layering: ok"
