#!/usr/bin/env bash
# The layering check on a small tree of its own: a tree that keeps the
# layering passes, and each forbidden include added to it alone fails the
# check, which names the probe file.
set -uo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/tools/check-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# <file> <include line>: a tree that keeps the layering, each folder taking
# what it may.
allowed=(
  'common/base.h|#include <string>'
  'display/dc.h|#include "common/base.h"'
  'display/dc.cpp|#include <QPainter>'
  'display/internal/dc_state.h|#include <QPainter>'
  'display/dc_text.cpp|#include "display/internal/dc_state.h"'
  'model/units/unit.h|#include "display/dc.h"'
  'model/units/ui/unit_page.cpp|#include <QWidget>'
  'model/units/ui/unit_page.h|#include "model/units/unit.h"'
  'gui/clock_window.cpp|#include "model/units/unit.h"'
  'net/session.cpp|#include "gui/clock_window.h"'
  'game/app/app.cpp|#include "net/session.h"'
  'game/app/app.h|#include "gui/clock_window.h"'
  'builder/app/app.cpp|#include "gui/clock_window.h"'
  'builder/app/app.h|#include "model/units/unit.h"'
)
# <file> <include line>: each breaks the layering.
forbidden=(
  'gui/probe.cpp|#include "game/app/app.h"'
  'gui/probe.h|#include "builder/app/app.h"'
  'gui/probe.cpp|#include "net/session.h"'
  'builder/app/probe.cpp|#include "game/app/app.h"'
  'builder/view/probe.h|  #  include "game/view/qor_view.h"'
  'game/app/probe.cpp|#include "builder/app/app.h"'
  'net/probe.cpp|#include "game/app/app.h"'
  'model/units/probe.cpp|#include "gui/clock_window.h"'
  'model/units/probe.cpp|#include "game/app/app.h"'
  'model/units/probe.h|#include "net/session.h"'
  'model/units/ui/probe.cpp|#include "gui/clock_window.h"'
  'model/units/probe.cpp|#include <QString>'
  'model/units/probe.h|#include <QtCore/QString>'
  'display/probe.cpp|#include "model/units/unit.h"'
  'display/probe.cpp|#include "gui/clock_window.h"'
  'display/probe.h|#include <QImage>'
  'model/units/probe.cpp|#include "display/internal/dc_state.h"'
  'gui/probe.cpp|#include "display/internal/dc_state.h"'
  'common/probe.cpp|#include "display/dc.h"'
  'common/probe.cpp|#include "model/units/unit.h"'
  'common/probe.h|#include <QString>'
)

# The tree of the allowed files, made once; each probe is added to it alone
# and taken out again.
tree=$work/tree
mkdir -p "$tree"
git -C "$tree" init -q
for entry in "${allowed[@]}"; do
  mkdir -p "$tree/$(dirname "${entry%%|*}")"
  printf '%s\n' "${entry#*|}" >> "$tree/${entry%%|*}"
done
git -C "$tree" add -A

failures=0
if ! out=$("$script" "$tree" 2>&1); then
  echo "FAIL: the layered tree is refused:"
  echo "$out"
  failures=$((failures + 1))
fi
for entry in "${forbidden[@]}"; do
  probe=${entry%%|*}
  mkdir -p "$tree/$(dirname "$probe")"
  printf '%s\n' "${entry#*|}" > "$tree/$probe"
  git -C "$tree" add "$probe"
  if out=$("$script" "$tree" 2>&1); then
    echo "FAIL: passed with $probe: ${entry#*|}"
    failures=$((failures + 1))
  elif ! grep -q "^$probe:" <<< "$out"; then
    echo "FAIL: $probe not named:"
    echo "$out"
    failures=$((failures + 1))
  fi
  git -C "$tree" rm -q -f "$probe"
done
if [ $failures -ne 0 ]; then
  echo "$failures of $((${#forbidden[@]} + 1)) cases failed"
  exit 1
fi
echo "layering check: the layered tree passes, ${#forbidden[@]} forbidden includes fail"
