// The map view's keys, wheel and scroll bars: the keys scroll the map and
// store or recall unit groups; the wheel scrolls by lines; the scroll bars
// move the tile map, which the view's scroll position then follows.
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "common/geometry.h"
#include "display/tile_map.h"
#include "game/view/qor_view.h"
#include "gui/group_keys.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/task_org_array.h"

namespace {

void PlayPick() {
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayPickSound();
}

}  // namespace

bool CQorView::OnKeyDown(int key, bool shift) {
  switch (key) {
    case Qt::Key_PageUp: OnVScroll(kScrollPageUp, 0); return true;
    case Qt::Key_PageDown: OnVScroll(kScrollPageDown, 0); return true;
    case Qt::Key_Home:
      OnVScroll(kScrollTop, 0);
      OnHScroll(kScrollTop, 0);
      return true;
    case Qt::Key_End:
      OnVScroll(kScrollBottom, 0);
      OnHScroll(kScrollBottom, 0);
      return true;
    case Qt::Key_Left: OnHScroll(kScrollLineUp, 0); return true;
    case Qt::Key_Right: OnHScroll(kScrollLineDown, 0); return true;
    case Qt::Key_Up: OnVScroll(kScrollLineUp, 0); return true;
    case Qt::Key_Down: OnVScroll(kScrollLineDown, 0); return true;
    default: break;
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return OnGroupKey(key - Qt::Key_0, shift);
  return false;
}

bool CQorView::OnGroupKey(int n, bool shift) {
  CQorDoc* doc = GetDocument();
  if (shift) {
    if (!doc || !m_tool.unitsSelected || !m_tool.selection) return false;
    PlayPick();
    doc->StoreTaskOrgKey(n, m_tool.selection.get());
    return true;
  }
  if (m_tool.unitsSelected) {
    m_tool.unitsSelected = false;
    m_tool.selection.reset();
  }
  std::unique_ptr<CTaskOrgArray> group;
  if (!doc || !doc->RecallTaskOrgKey(n, &group) || !group) return false;
  m_tool.selection = std::move(group);
  m_tool.unitsSelected = true;
  ApplyPickModeToSelection(nullptr);
  PlayPick();
  RefreshView(false);
  return true;
}

void CQorView::ForwardKeyDown(int key, int modifiers) {
  OnKeyDown(key, (modifiers & Qt::ShiftModifier) != 0);
}

void CQorView::keyPressEvent(QKeyEvent* event) {
  // Group keys come from the main keys and the keypad alike.
  const int digit = qor::GroupDigitOfKey(*event);
  const int key = digit >= 0 ? Qt::Key_0 + digit : event->key();
  if (OnKeyDown(key, (event->modifiers() & Qt::ShiftModifier) != 0)) {
    event->accept();
    return;
  }
  // Anything else is not the view's: the window may have a use for it.
  event->ignore();
}

void CQorView::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta > 0) {
    OnVScroll(kScrollLineUp, 0);
  } else if (delta < 0) {
    OnVScroll(kScrollLineDown, 0);
  } else {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  event->accept();
}
