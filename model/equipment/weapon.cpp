/*
 * Stores a weapon type in an archive and draws its range on the map as a ring with the name across
 * its top. Serialize fixes the field order of the record, the same for reading and writing.
 * DrawRange maps the ring to view coordinates, gives up before taking a device context when
 * nothing would show, and releases the context once it has drawn.
 */
#include "model/equipment/weapon.h"

#include <algorithm>

#include "display/dc.h"
#include "model/equipment/range_ring.h"

QOR_IMPLEMENT_SERIAL(CWeapon, CObject, 1)

namespace {

// The mapping may turn an axis round, so the corners are put in order here rather than assumed.
CRect Normalized(CPoint a, CPoint b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The common part of two rectangles; all zero when they do not meet.
CRect Intersect(const CRect& a, const CRect& b) {
  CRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
  // Rectangles that merely share an edge do not meet: 0..10 and 10..20 give left = right = 10.
  if (r.left >= r.right || r.top >= r.bottom) return {};
  return r;
}

}  // namespace

// The flash graphic is stored before the attributes, though declared after.
void CWeapon::Serialize(CArchive& ar) {
  ar.Short(m_range);
  ar.Short(m_penetration);
  ar.Short(m_timeToFire);
  ar.Short(m_roundsPerFire);
  ar.String(m_name);
  ar.Short(m_magnification);
  ar.Short(m_timeToReload);
  ar.Short(m_roundsToReload);
  ar.String(m_firingSound);
  ar.String(m_flashGraphic);
  m_capabilities.Serialize(ar);
}

bool CWeapon::HasBurstRadius() const {
  return (m_capabilities.GetTypeBits() & CWCapBurstRadius::kTypeBit) != 0;
}

std::string CWeapon::GetRangeLabel() const {
  // "120mm smooth bore" becomes "120mm sm...", while a name of exactly 10 characters stays whole.
  if (m_name.size() > 10) return m_name.substr(0, 8) + "...";
  return m_name;
}

void CWeapon::DrawRange(float x, float y, qor::RangeRingView& view) const {
  float r = static_cast<float>(m_range);
  CPoint corner1;
  CPoint corner2;
  CPoint centre;
  if (!view.MapToView(x - r, y + r, corner1) || !view.MapToView(x + r, y - r, corner2) ||
      !view.MapToView(x, y, centre)) {
    return;
  }
  CRect ring = Normalized(corner1, corner2);
  // A range of 0 gives a ring without width, which ends here too.
  if (Intersect(ring, view.GetClientRect()) == CRect{}) return;

  CDC* dc = view.AcquireDC();
  if (dc == nullptr) return;
  CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
  CPen* oldPen = nullptr;
  // Drawn twice: the second pen over the first gives the ring its edge.
  for (int which = 0; which < 2; ++which) {
    if (CPen* pen = view.GetRangePen(which)) {
      CPen* before = dc->SelectObject(pen);
      // Just the first pen replaced is the context's own; the second call hands back the first
      // range pen.
      if (oldPen == nullptr) oldPen = before;
    }
    dc->Ellipse(ring);
  }
  dc->SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc->SetTextColor(RGB(0, 0, 0));
  std::string label = GetRangeLabel();
  CSize extent = dc->GetTextExtent(label);
  // The label is centred on the ring's top edge, half above and half below it.
  dc->TextOut(centre.x - extent.cx / 2, ring.top - extent.cy / 2, label);
  dc->SetTextColor(oldColor);
  if (oldPen != nullptr) dc->SelectObject(oldPen);
  if (oldBrush != nullptr) dc->SelectObject(oldBrush);
  view.ReleaseDC(dc);
}
