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
#include "model/battlefield/game_map.h"
#include "model/equipment/sound_manager.h"
#include "model/forces/task_org_array.h"

namespace {

void PlayPick() {
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayPickSound();
}

// The digit of a key press on the main keys or the keypad, -1 for none.
// With Shift the main keys give their symbols: the common layout's symbols
// and the keys' positions (X11 and Wayland key codes) lead back to the digit.
int DigitOf(const QKeyEvent& event) {
  const int key = event.key();
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
  static const int shifted[10] = {
      Qt::Key_ParenRight, Qt::Key_Exclam,      Qt::Key_At,        Qt::Key_NumberSign, Qt::Key_Dollar,
      Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,   Qt::Key_ParenLeft};
  if (event.modifiers() & Qt::ShiftModifier) {
    const quint32 code = event.nativeScanCode();
    if (code >= 10 && code <= 19) return code == 19 ? 0 : int(code) - 9;
    for (int n = 0; n < 10; ++n) {
      if (shifted[n] == key) return n;
    }
  }
  return -1;
}

}  // namespace

void CQorView::ConnectScrollBars() {
  // The bars' own moves are replaced by the view's: the tile map moves and
  // the bar follows it.
  auto code = [](int action) {
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: return kScrollLineUp;
      case QAbstractSlider::SliderSingleStepAdd: return kScrollLineDown;
      case QAbstractSlider::SliderPageStepSub: return kScrollPageUp;
      case QAbstractSlider::SliderPageStepAdd: return kScrollPageDown;
      case QAbstractSlider::SliderToMinimum: return kScrollTop;
      case QAbstractSlider::SliderToMaximum: return kScrollBottom;
      case QAbstractSlider::SliderMove: return kScrollThumbTrack;
      default: return kScrollEnd;
    }
  };
  QObject::connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this, code](int action) {
    if (GetMap()) OnHScroll(code(action), horizontalScrollBar()->sliderPosition());
  });
  QObject::connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this, code](int action) {
    if (GetMap()) OnVScroll(code(action), verticalScrollBar()->sliderPosition());
  });
}

void CQorView::OnScroll(bool vertical, int code, int thumb) {
  CQorGameMap* map = GetMap();
  CTileMap* tiles = map ? map->GetTileMap() : nullptr;
  if (!map || !tiles || map->m_tileMapName.empty()) return;
  CRect rect;
  if (!map->GetMapRect(&rect)) return;
  const double z = map->GetZoomFactor();
  const double r = map->GetMapTileRatio();
  // What the window shows, in map pixels.
  int visibleW = 0, visibleH = 0;
  LogicalToMapPixel(viewport()->width(), viewport()->height(), &visibleW, &visibleH);
  const int mapSize = vertical ? rect.bottom : rect.right;
  const int visible = vertical ? visibleH : visibleW;
  // Positions are zoomed map pixels: the tile map's offset times the zoom.
  const int largest = std::max(0, qor::TruncToInt((mapSize - visible) * z));
  int offsetX = qor::TruncToInt(tiles->m_scrollX * r);
  int offsetY = qor::TruncToInt(tiles->m_scrollY * r);
  int& offset = vertical ? offsetY : offsetX;
  const int position = qor::TruncToInt(offset * z);
  const int line = vertical ? m_lineHeight : m_lineWidth;
  const int page = vertical ? m_pageHeight : m_pageWidth;
  switch (code) {
    case kScrollLineUp:
    case kScrollPageUp:
      offset = qor::TruncToInt(std::max(0, position - (code == kScrollLineUp ? line : page)) / z);
      break;
    case kScrollLineDown:
    case kScrollPageDown: {
      const int step = std::max(0, std::min(code == kScrollLineDown ? line : page, largest - position));
      offset += qor::TruncToInt(step / z + 0.5);
      break;
    }
    case kScrollThumbPosition:
    case kScrollThumbTrack: {
      int px = 0, py = 0;
      LogicalToMapPixel(thumb, thumb, &px, &py);
      const int wanted = qor::TruncToInt((vertical ? py : px) * z);
      offset = qor::TruncToInt(std::min(std::max(0, wanted), largest) / z);
      break;
    }
    case kScrollTop: offset = 0; break;
    case kScrollBottom: offset = qor::TruncToInt(largest / z); break;
    default: return;
  }
  map->ScrollToMapPixel(offsetX, offsetY);
  int x = 0, y = 0;
  MapPixelToLogical(qor::TruncToInt(tiles->m_scrollX * r), qor::TruncToInt(tiles->m_scrollY * r), &x, &y);
  ScrollToClamped(x, y);
  RefreshView(false);
}

void CQorView::OnHScroll(int code, int thumb) { OnScroll(false, code, thumb); }
void CQorView::OnVScroll(int code, int thumb) { OnScroll(true, code, thumb); }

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
  const int digit = DigitOf(*event);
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
