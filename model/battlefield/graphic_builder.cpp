// The builder's operations on an overlay being edited: the drawing tools'
// steps, look-ups, selections that list without owning, deleting and
// pasting.
#include <algorithm>

#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"
#include "common/geometry.h"
#include "model/battlefield/graphic.h"
#include "model/battlefield/graphic_array.h"

namespace {

// Off the map until the view places it.
constexpr int kNewTextPosition = -200;

// An empty list asks for index -1 and relies on GetAt answering null. The type id must match
// before the cast, as the list mixes classes.
CStrokeArray* LastStroke(const CGraphicArray& list) {
  CGraphic* last = list.GetAt(list.GetSize() - 1);
  return last != nullptr && last->GetTypeId() == CGraphic::kPolyline ? static_cast<CStrokeArray*>(last)
                                                                     : nullptr;
}

// CCircle derives from CRectangle, so both kinds can be edited through the same two corners.
CRectangle* LastBox(const CGraphicArray& list) {
  CGraphic* last = list.GetAt(list.GetSize() - 1);
  if (last == nullptr) return nullptr;
  const int type = last->GetTypeId();
  return type == CGraphic::kRectangle || type == CGraphic::kEllipse ? static_cast<CRectangle*>(last)
                                                                    : nullptr;
}

}  // namespace

namespace qor {

// Must run before a drag: MoveAll shifts by the difference from this point. After SetOrigin(100,
// 100), MoveAll(110, 95) shifts by (10, -5), and the next step is measured from (110, 95).
int GraphicSelection::SetOrigin(int x, int y) {
  int set = 0;
  for (CGraphic* g : m_items) {
    if (g == nullptr) break;
    g->m_refX = x;
    g->m_refY = y;
    ++set;
  }
  return set;
}

void GraphicSelection::MoveAll(int x, int y) {
  for (CGraphic* g : m_items) {
    if (g == nullptr) break;
    g->MoveBy(x, y);
  }
}

// Unlike SetOrigin and MoveAll, a null entry is skipped here and the rest still get their handles.
void GraphicSelection::DrawHandles(CQorGameMap* map) {
  for (CGraphic* g : m_items) {
    if (g != nullptr) g->DrawSelected(map);
  }
}

}  // namespace qor

int CGraphicArray::AddStrokePoint(int x, int y, int penIndex, bool continueLast) {
  if (continueLast) {
    CStrokeArray* stroke = LastStroke(*this);
    if (stroke == nullptr) return qor::kNotSet;
    // The former moving end stays where it was last put and becomes fixed; the new point is the
    // moving end from now on.
    stroke->AddPoint(std::make_unique<CStroke>(x, y));
    return GetSize() - 1;
  }
  auto stroke = std::make_unique<CStrokeArray>();
  stroke->SetWidth(penIndex);
  stroke->AddPoint(std::make_unique<CStroke>(x, y));
  // The second copy is the end that SetLastStrokePoint moves. Starting at (10, 20) and moving to
  // (15, 25) leaves the points (10, 20) and (15, 25), the first untouched.
  stroke->AddPoint(std::make_unique<CStroke>(x, y));
  return Add(std::move(stroke));
}

void CGraphicArray::SetLastStrokePoint(int x, int y) {
  CStrokeArray* stroke = LastStroke(*this);
  CStroke* end = stroke ? stroke->m_points.GetAt(stroke->m_points.GetSize() - 1) : nullptr;
  if (end == nullptr) return;
  end->m_x = x;
  end->m_y = y;
}

bool CGraphicArray::RemoveLastStrokePoint() {
  CStrokeArray* stroke = LastStroke(*this);
  if (stroke == nullptr) return false;
  // Two points are the first point and the moving end, with none fixed in between, so the whole
  // graphic goes. With three, the third goes and a single segment remains.
  if (stroke->m_points.GetSize() <= 2) {
    // A click and an end of the tool: nothing was drawn.
    RemoveAt(GetSize() - 1);
    return false;
  }
  stroke->m_points.RemoveAt(stroke->m_points.GetSize() - 1);
  return true;
}

int CGraphicArray::AddRectangle(int x, int y, int penIndex, bool rectangle) {
  if (rectangle) return Add(std::make_unique<CRectangle>(x, y, x, y, penIndex));
  return Add(std::make_unique<CCircle>(x, y, x, y, penIndex));
}

bool CGraphicArray::SetLastRectCorner(int x, int y, bool finish) {
  CRectangle* box = LastBox(*this);
  if (box == nullptr) return false;
  // During the drag the corner is stored as it comes, even left of or above the first one.
  // Normalising before the finish could move the first corner, which has to stay the anchor.
  box->m_x2 = x;
  box->m_y2 = y;
  if (!finish) return true;
  // A drag from (50, 40) to (30, 60) ends as (30, 40) to (50, 60).
  const CRect bounds = box->GetBounds();
  box->m_x1 = bounds.left;
  box->m_y1 = bounds.top;
  box->m_x2 = bounds.right;
  box->m_y2 = bounds.bottom;
  if (bounds.left == bounds.right || bounds.top == bounds.bottom) {
    // The list owns the box, so it is gone after this call and must not be touched again.
    RemoveAt(GetSize() - 1);
    return false;
  }
  return true;
}

// The index is set to kNotSet before any test, so each early return leaves it that way.
CGraphic* CGraphicArray::AddText(int* index) {
  *index = qor::kNotSet;
  if (!qor::HasApp()) return nullptr;
  CNewNameDialog dialog;
  if (!qor::App().RunDialog(dialog) || dialog.m_name.empty()) return nullptr;
  *index = Add(std::make_unique<CText>(dialog.m_name, kNewTextPosition, kNewTextPosition));
  return GetAt(*index);
}

int CGraphicArray::FindGraphicAt(int x, int y) const {
  for (int i = 0; i < GetSize(); ++i) {
    const CGraphic* g = GetAt(i);
    // Where graphics overlap, the lowest index wins.
    if (g != nullptr && g->HitTest(x, y)) return i;
  }
  return qor::kNotSet;
}

std::unique_ptr<qor::GraphicSelection> CGraphicArray::SelectInRect(int x1, int y1, int x2, int y2) const {
  if (x1 == x2 || y1 == y2) return nullptr;
  // The corners are sorted because a drag can run in any direction, while IsInRect takes left,
  // top, right and bottom in that order.
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  auto selection = std::make_unique<qor::GraphicSelection>();
  for (const auto& g : m_items) {
    // The selection holds plain pointers into this list, so it must be dropped once its graphics
    // are deleted.
    if (g != nullptr && g->IsInRect(left, top, right, bottom)) selection->Add(g.get());
  }
  if (selection->IsEmpty()) return nullptr;
  return selection;
}

bool CGraphicArray::DeleteGraphic(int index) {
  if (GetAt(index) == nullptr) return false;
  RemoveAt(index);
  return true;
}

// Listed pointers are only compared, never followed, so a graphic listed twice is erased once and
// the second search finds nothing. Afterwards the caller's list points at freed graphics and must
// be discarded.
void CGraphicArray::RemoveGraphics(const qor::GraphicSelection& list) {
  for (const CGraphic* listed : list) {
    auto found =
        std::find_if(m_items.begin(), m_items.end(), [&](const auto& g) { return g.get() == listed; });
    // Erasing invalidates iterators of the vector, so the search starts afresh for each listed
    // graphic.
    if (found != m_items.end()) m_items.erase(found);
  }
}

int CGraphicArray::SetOrigin(int x, int y) {
  int set = 0;
  for (const auto& g : m_items) {
    if (g == nullptr) break;
    g->m_refX = x;
    g->m_refY = y;
    ++set;
  }
  return set;
}

void CGraphicArray::MoveAll(int x, int y) {
  for (const auto& g : m_items) {
    if (g == nullptr) break;
    g->MoveBy(x, y);
  }
}

void CGraphicArray::DrawHandles(CQorGameMap* map) {
  for (const auto& g : m_items) {
    if (g != nullptr) g->DrawSelected(map);
  }
}

// The clipboard must be a different list from this one, because the loop appends here while
// walking it.
std::unique_ptr<qor::GraphicSelection> CGraphicArray::PasteGraphics(const CGraphicArray& clipboard) {
  if (clipboard.IsEmpty() || clipboard.GetAt(0) == nullptr) return nullptr;
  auto pasted = std::make_unique<qor::GraphicSelection>();
  const CPoint centre = clipboard.GetAt(0)->GetCentre();
  for (const auto& g : clipboard) {
    std::unique_ptr<CGraphic> copy = CloneGraphic(g.get(), 0, 0);
    if (copy == nullptr) continue;
    // All copies share one reference point, so a drag moves them by the same amount and keeps
    // their layout. With centres at (100, 80) and (130, 80), a drag to (200, 80) puts them at
    // (200, 80) and (230, 80).
    copy->m_refX = centre.x;
    copy->m_refY = centre.y;
    // The pointer is listed first, since moving the copy into the overlay empties it.
    pasted->Add(copy.get());
    Add(std::move(copy));
  }
  return pasted;
}
