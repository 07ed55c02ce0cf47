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

# A fresh tree of the allowed files, and the probe when one is given.
make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  git -C "$work/tree" init -q
  local entry
  for entry in "${allowed[@]}" "$@"; do
    mkdir -p "$work/tree/$(dirname "${entry%%|*}")"
    printf '%s\n' "${entry#*|}" >> "$work/tree/${entry%%|*}"
  done
  git -C "$work/tree" add -A
}

failures=0
make_tree
if ! out=$("$script" "$work/tree" 2>&1); then
  echo "FAIL: the layered tree is refused:"
  echo "$out"
  failures=$((failures + 1))
fi
for entry in "${forbidden[@]}"; do
  make_tree "$entry"
  if out=$("$script" "$work/tree" 2>&1); then
    echo "FAIL: passed with ${entry%%|*}: ${entry#*|}"
    failures=$((failures + 1))
  elif ! grep -q "^${entry%%|*}:" <<< "$out"; then
    echo "FAIL: ${entry%%|*} not named:"
    echo "$out"
    failures=$((failures + 1))
  fi
done
if [ $failures -ne 0 ]; then
  echo "$failures of $((${#forbidden[@]} + 1)) cases failed"
  exit 1
fi
echo "layering check: the layered tree passes, ${#forbidden[@]} forbidden includes fail"
