// What a unit draws around itself on request: range rings, its line-of-
// sight fan with its engagement limits, the dug-in ring, its path and the
// lines to the units it detects.
#include <cmath>
#include <initializer_list>

#include "common/app_services.h"
#include "display/dc.h"
#include "display/gdi_objects.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_canvas.h"
#include "model/battlefield/map_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/range_ring.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vehicle.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

// Turns a unit's map position and settings into pixels and strokes them on the map's canvas with
// pens taken from the map. Ring, fan, limit, path and detection drawing first ask whether the map
// can place points, because the point conversions that follow mostly ignore their result.
// DrawLineOfSight is the composite: it draws the fan, then the vehicle's weapon rings through a
// MapRingView adapter, then the engagement limits. Code that changes the pen, brush or background
// mode here saves the old one and puts it back, since the canvas is shared with other drawing.
constexpr float kRadiansPerMil = 0.0009817477043f;

// The game map as the vehicle's weapon rings see it.
class MapRingView : public qor::RangeRingView {
 public:
  // The map is borrowed, not owned, so a view must not outlive it. DrawLineOfSight builds one on
  // the stack for a single call.
  explicit MapRingView(CQorGameMap* map) : m_map(map) {}
  bool MapToView(float x, float y, CPoint& view) const override {
    return qor::MapPointToView(m_map, x, y, &view.x, &view.y);
  }
  CRect GetClientRect() const override { return {0, 0, m_map->GetViewWidth(), m_map->GetViewHeight()}; }
  CPen* GetRangePen(int which) override { return m_map->GetOverlayPen(which); }
  CDC* AcquireDC() override { return m_map->GetBackBufferDC(); }
  void ReleaseDC(CDC* dc) override { m_map->ReleaseBackBufferDC(dc); }

 private:
  CQorGameMap* m_map;
};

// The view box of the square of radius r around a map point; false when
// the map cannot place points.
bool ViewSquare(const CQorGameMap* map, float x, float y, float r, CRect* box) {
  int l = 0, t = 0, rt = 0, b = 0;
  // Map y grows upward and view y downward, so the top left corner is (x - r, y + r): for the
  // point (100, 200) and r = 10 it is (90, 210), and the bottom right is (110, 190). On failure
  // the box is left untouched.
  if (!qor::MapPointToView(map, x - r, y + r, &l, &t)) return false;
  qor::MapPointToView(map, x + r, y - r, &rt, &b);
  *box = {l, t, rt, b};
  return true;
}

bool MeetsView(const CRect& box, const CQorGameMap* map) {
  // This tests the bounding box, so a ring that encloses the whole view still counts as meeting
  // it. A box ending exactly at 0 counts, while one starting at the view's width or height does
  // not.
  return box.right >= 0 && box.bottom >= 0 && box.left < map->GetViewWidth() &&
         box.top < map->GetViewHeight();
}

}  // namespace

void CUnit::DrawRangeRing(int flags, CQorGameMap* map, CQorDatabase* db, float radius) {
  if (db == nullptr || !qor::CanPlaceOnMap(map)) return;
  // A radius of -99 asks for the application's setting. Without an application it stays -99 and
  // the loop below draws nothing.
  if (radius == -99.0f) radius = qor::HasApp() ? qor::App().State().rangeRingRadius : -99.0f;
  float radii[2] = {radius, -99.0f};
  // For a mine layer the radius passed in is replaced by the layer's own maximum range, and a
  // second ring may be added at its width. If the vehicle lacks that capability nothing is drawn,
  // even when a valid radius was given.
  if (flags & qor::vcap::kMineLayer) {
    CVehicle* vehicle = GetVehicle(db);
    auto* layer = vehicle != nullptr
                      ? dynamic_cast<CVCapMineLayer*>(vehicle->FindCapability(qor::vcap::kMineLayer))
                      : nullptr;
    if (layer == nullptr) return;
    radii[0] = float(layer->m_maxRange);
    if (layer->m_useMinRange) radii[1] = float(layer->m_width);
  }
  bool drawing = false;
  qor::CanvasDC dc(map);
  for (float r : radii) {
    CRect box;
    // The sign test also drops an unused second slot, which still holds -99.
    if (r <= 0.0f || !ViewSquare(map, m_x, m_y, r, &box)) continue;
    // Once one ring is in view the next is drawn too.
    drawing = drawing || MeetsView(box, map);
    if (drawing) {
      qor::DrawEllipsePair(dc.get(), map->GetPen(CQorGameMap::kPenHeavyNavy),
                           map->GetPen(CQorGameMap::kPenLightBlue), box.left, box.top, box.right, box.bottom);
    }
  }
}

void CUnit::DrawLineOfSight(CQorDatabase* db, CQorGameMap* map, bool drawLimits, bool limitFan,
                            bool drawWeaponRanges) {
  CVehicle* vehicle = GetVehicle(db);
  if (IsUnavailable(0) || vehicle == nullptr || !qor::CanPlaceOnMap(map)) return;
  int height = 0, altitude = 0;
  GetAircraftAltitude(&height, &altitude);
  // -99 tells the sector fan that a limit is not set, so a unit with just a maximum range passes
  // -99 for both sides and its real range.
  const int right = m_fieldOfFireSet ? m_sectorRight : -99;
  const int left = m_fieldOfFireSet ? m_sectorLeft : -99;
  const int range = m_maxEngageRangeSet ? m_maxEngageRange : -99;
  // The limits narrow the fan only when the caller asks for it and at least one is set; otherwise
  // the full fan is drawn out to the vehicle's view range.
  if (limitFan && (m_fieldOfFireSet || m_maxEngageRangeSet)) {
    map->DrawSectorSightFan(m_x, m_y, vehicle->m_viewRange, altitude, right, left, range);
  } else {
    map->DrawSightFan(m_x, m_y, vehicle->m_viewRange, altitude);
  }
  if (drawWeaponRanges) {
    MapRingView view(map);
    vehicle->DrawWeaponRanges(m_x, m_y, db, &view);
  }
  if (drawLimits) DrawEngagementLimits(map, vehicle->m_viewRange);
}

// Draws one of three shapes: a circle for a range alone, two side lines for a field of fire alone,
// or a pie slice for both. A field of fire also gets a red centre line.
void CUnit::DrawEngagementLimits(CQorGameMap* map, int viewRange) {
  if (!m_maxEngageRangeSet && !m_fieldOfFireSet) return;
  if (!qor::CanPlaceOnMap(map)) return;
  // Without a range the side lines need some length, so they run to twice the view range: 3000
  // gives 6000.
  const float length = m_maxEngageRangeSet ? float(m_maxEngageRange) : 2.0f * float(viewRange);
  auto pointAt = [&](int mils, int* vx, int* vy) {
    // Angles run clockwise from map north in mils, 6400 to the turn, hence sine for x and cosine
    // for y. 0 points along +y; 1600 gives about 1.5708 radians and points along +x.
    const float a = float(mils) * kRadiansPerMil;
    qor::MapPointToView(map, m_x + length * std::sin(a), m_y + length * std::cos(a), vx, vy);
  };
  int ux = 0, uy = 0;
  qor::MapPointToView(map, m_x, m_y, &ux, &uy);
  CPen* greenA = map->GetPen(CQorGameMap::kPenHeavyGreen);
  CPen* greenB = map->GetPen(CQorGameMap::kPenLightGreen);
  qor::CanvasDC canvas(map);
  CDC* dc = canvas.get();
  if (dc == nullptr) return;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  if (!m_fieldOfFireSet) {
    CRect box;
    ViewSquare(map, m_x, m_y, length, &box);
    qor::DrawEllipsePair(dc, greenA, greenB, box.left, box.top, box.right, box.bottom);
    // This early exit must restore the background mode itself, as the restore at the end is not
    // reached.
    dc->SetBkMode(oldMode);
    return;
  }
  const int left = m_sectorLeft;
  const int right = m_sectorRight;
  // A sector whose right side is numerically below its left crosses north, so a turn is added
  // before halving. Left 6200 and right 800 give 6200 + (7200 - 6200) / 2 = 6700, which the next
  // line brings back to 300.
  int centre = left + ((right < left ? right + 6400 : right) - left) / 2;
  if (centre > 6400) centre -= 6400;
  int lx = 0, ly = 0, rx = 0, ry = 0, cx = 0, cy = 0;
  pointAt(left, &lx, &ly);
  pointAt(right, &rx, &ry);
  pointAt(centre, &cx, &cy);
  if (!m_maxEngageRangeSet) {
    qor::DrawLinePair(dc, greenA, greenB, ux, uy, lx, ly);
    qor::DrawLinePair(dc, greenA, greenB, ux, uy, rx, ry);
  } else {
    CRect box;
    ViewSquare(map, m_x, m_y, length, &box);
    CPen* oldPen = dc->GetCurrentPen();
    // Pie fills its interior with the current brush; the hollow one keeps the map visible inside
    // the slice.
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    for (CPen* pen : {greenA, greenB}) {
      dc->SelectObject(pen);
      // GDI draws the arc counterclockwise from the first radial point to the second by default,
      // so the right side comes first. Swapping them would draw the rest of the circle instead.
      dc->Pie(box.left, box.top, box.right, box.bottom, rx, ry, lx, ly);
    }
    if (oldPen != nullptr) dc->SelectObject(oldPen);
    if (oldBrush != nullptr) dc->SelectObject(oldBrush);
  }
  qor::DrawLinePair(dc, map->GetPen(CQorGameMap::kPenHeavyRed), map->GetPen(CQorGameMap::kPenLightRed), ux,
                    uy, cx, cy);
  dc->SetBkMode(oldMode);
}

bool CUnit::DrawDugInMarker(CQorGameMap* map) {
  if (!m_dugIn || m_holeIndex < 0) return false;
  int vx = 0, vy = 0;
  // No earlier check covers placement here, so the conversion's own result decides. A false return
  // tells the caller that no marker was drawn.
  if (!qor::MapPointToView(map, m_x, m_y, &vx, &vy)) return false;
  const bool enemyCommanded = qor::HasApp() && qor::App().State().playerCommandsEnemy;
  // Side 1 is normally shown in red. When the player commands the enemy this is reversed, and any
  // side other than 1 is red.
  const bool opponent = enemyCommanded ? m_side != 1 : m_side == 1;
  qor::CanvasDC dc(map);
  if (opponent) {
    qor::DrawEllipsePair(dc.get(), map->GetPen(CQorGameMap::kPenHeavyRed),
                         map->GetPen(CQorGameMap::kPenLightRed), vx - 5, vy - 5, vx + 5, vy + 5);
  } else {
    qor::DrawEllipsePair(dc.get(), map->GetPen(CQorGameMap::kPenHeavyGreen),
                         map->GetPen(CQorGameMap::kPenLightGreen), vx - 5, vy - 5, vx + 5, vy + 5);
  }
  return true;
}

void CUnit::DrawPath(CQorGameMap* map) {
  if (IsUnavailable(0) || m_path->IsEmpty() || !qor::CanPlaceOnMap(map)) return;
  // Aircraft and dismounted teams are not stopped by the ground.
  const bool showBlocked = (GetCapabilityBits() & (qor::vcap::kAircraft | qor::vcap::kDismount)) == 0;
  m_path->Draw(map, showBlocked, false, false, -1);
}

void CUnit::DrawDetectionLines(qor::UnitsComponent* units, CQorGameMap* map) {
  if (IsUnavailable(0) || units == nullptr || !qor::CanPlaceOnMap(map)) return;
  int ux = 0, uy = 0;
  qor::MapPointToView(map, m_x, m_y, &ux, &uy);
  qor::CanvasDC canvas(map);
  CDC* dc = canvas.get();
  if (dc == nullptr) return;
  CPen* oldPen = dc->GetCurrentPen();
  for (const auto& ref : *m_detections) {
    const CUnit* seen = units->GetUnit(ref->m_unitIndex, ref->m_arrayIndex, ref->m_side);
    // A stored detection may no longer resolve to a unit, in which case it gets no line.
    if (seen == nullptr) continue;
    int vx = 0, vy = 0;
    qor::MapPointToView(map, seen->m_x, seen->m_y, &vx, &vy);
    // A line with both ends past the same edge cannot cross the view. Ends past different edges
    // may still cross it, so those lines are kept.
    if (qor::BothBeyondOneEdge(ux, uy, vx, vy, map->GetViewWidth(), map->GetViewHeight())) continue;
    dc->SelectObject(map->GetPen(ref->m_unidentified ? CQorGameMap::kPenYellow2 : CQorGameMap::kPenRed2));
    dc->MoveTo(ux, uy);
    dc->LineTo(vx, vy);
  }
  if (oldPen != nullptr) dc->SelectObject(oldPen);
}
