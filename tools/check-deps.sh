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
sources() { git ls-files "$@" | grep -E '\.(h|cpp)$' || true; }

# The folders of the layers and what each may include from the others.
layers="common display model gui net game builder"
allowed() {
  case $1 in
    common) echo "common" ;;
    display) echo "common display" ;;
    model) echo "common display model" ;;
    gui) echo "common display model gui" ;;
    net) echo "common display model gui net" ;;
    game) echo "common display model gui net game" ;;
    builder) echo "common display model gui net builder" ;;
  esac
}
for layer in $layers; do
  forbidden=()
  for other in $layers; do
    [[ " $(allowed "$layer") " == *" $other "* ]] || forbidden+=("$other")
  done
  pattern="^\s*#\s*include\s*\"($(IFS='|'; echo "${forbidden[*]}"))/"
  sources "$layer/*" |
    { check "the files above in $layer/ include ${forbidden[*]/%//}" "$pattern"; exit $fail; } || fail=1
done

sources 'common/*' 'model/*' | { grep -v '/ui/' || true; } |
  { check "Qt header in the files above" '^\s*#\s*include\s*[<"]Q[A-Za-z]*(/|>|")'; exit $fail; } || fail=1
# Headers of the drawing layer show no Qt type, but for those of its
# internal/ folder, which only the layer's own sources include.
git ls-files 'display/*.h' | { grep -v '^display/internal/' || true; } |
  { check "Qt header in a drawing-layer header above" '^\s*#\s*include\s*[<"]Q'; exit $fail; } || fail=1
git ls-files | grep -E '\.(h|cpp)$' | { grep -v '^display/' || true; } |
  { check "the files above include the drawing layer's internal headers" '^\s*#\s*include\s*"display/internal/'
    exit $fail; } || fail=1
if [ $fail -ne 0 ]; then exit 1; fi
echo "layering: ok"
