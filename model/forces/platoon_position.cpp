// Where a platoon is and which way it faces: its leader's position, the
// start point of its path, the centroid of its units and its heading.
#include <algorithm>
#include <memory>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/formation_order.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_cap_array.h"
#include "model/units/units_component.h"

namespace {

// Marks "no position" in a coordinate and "no heading" in the answer of GetFirstLegHeading.
// GetPosition tests positions with x >= 0 instead of comparing with this value, while GetHeading
// compares with it exactly.
constexpr float kNoPosition = -99.0f;

// The carrier of a mounted unit: the one its dismount capability names,
// else its own carrier reference.
const CUnit* CarrierOf(const CUnit& unit, qor::UnitsComponent* units) {
  // The cast is unchecked, so the object stored under kDismount must really be a CUCapDismount.
  if (const auto* team =
          static_cast<const CUCapDismount*>(unit.m_capabilities->FindCapability(qor::vcap::kDismount))) {
    // -99 means the capability names no carrier; the unit's own reference is used then.
    if (team->m_carrierUnit != -99)
      return units->GetUnit(team->m_carrierUnit, team->m_carrierArray, team->m_carrierSide);
  }
  return units->GetUnit(unit.m_carrierUnit, unit.m_carrierArray, unit.m_carrierSide);
}

}  // namespace

// Null means the node is in no formation. The order belongs to m_orders, so the pointer must not
// be used after a call that removes formation orders, such as ResetOrders.
CUOrdPlatoonFormation* CHierarchyPlatoon::GetFormationOrder() const { return m_orders->FindFormationOrder(); }

// Both outputs are zeroed first, so callers may ignore the answer and add the offset anyway:
// without a formation they add 0.
bool CHierarchyPlatoon::GetFormationOffset(float* x, float* y) const {
  *x = 0.0f;
  *y = 0.0f;
  const CUOrdPlatoonFormation* formation = GetFormationOrder();
  if (!formation) return false;
  formation->GetOffset(x, y);
  return true;
}

// Tries the leader's own unit first, then, unless strict, any usable element flagged as leader,
// then any usable element. A leader at (500, 300) with a formation offset of (20, -10) gives (520,
// 290). When it answers false, the outputs hold no usable position.
bool CHierarchyPlatoon::GetPosition(qor::UnitsComponent* units, float* x, float* y, bool strict) const {
  *x = kNoPosition;
  *y = kNoPosition;
  if (!units) return false;
  if (const CHierarchyElement* leader = GetLeaderElement()) {
    const CUnit* unit = GetUnitOf(*leader, units);
    if (unit && !unit->m_destroyed && !unit->m_lockedInvisible) {
      if (unit->IsMounted()) {
        // A mounted leader shows the platoon at its carrier, or nowhere.
        if (!qor::App().GetSettings().GetBool("[draw mounted hierarchies]", false)) return false;
        // A carrier that cannot be found gives no position at all.
        const CUnit* carrier = CarrierOf(*unit, units);
        if (!carrier) return false;
        *x = carrier->m_x;
        *y = carrier->m_y;
        // The carrier's position is taken as it is, without the formation offset, and a mounted
        // leader never reaches the fallbacks below.
        return true;
      }
      float dx = 0.0f;
      float dy = 0.0f;
      GetFormationOffset(&dx, &dy);
      *x = unit->m_x + dx;
      *y = unit->m_y + dy;
    }
  }
  // x is still -99 here when there is no leader, or its unit is missing, destroyed or locked
  // invisible.
  if (*x >= 0.0f) return true;
  if (strict) return false;
  // The first round accepts flagged leaders, the second any usable element. Each call sets the
  // outputs back to -99, so nothing is left over from the round before.
  for (bool anyElement : {false, true}) {
    GetLeaderPosition(x, y, units, anyElement);
    if (*x >= 0.0f) return true;
  }
  return false;
}

// The answer 1 says that units were given, not that a position was found: with no matching element
// the outputs stay at -99, so callers must test the coordinates.
int CHierarchyPlatoon::GetLeaderPosition(float* x, float* y, qor::UnitsComponent* units,
                                         bool anyElement) const {
  *x = kNoPosition;
  *y = kNoPosition;
  if (!units) return 0;
  float dx = 0.0f;
  float dy = 0.0f;
  GetFormationOffset(&dx, &dy);
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyElement* e = GetChild(i);
    if (!e || !IsUsable(*e) || (!anyElement && !e->m_isLeader)) continue;
    const CUnit* unit = GetUnitOf(*e, units);
    // An unavailable unit does not end the search; the next child is tried, in child order.
    if (!unit || unit->IsUnavailable(0)) continue;
    *x = unit->m_x + dx;
    *y = unit->m_y + dy;
    break;
  }
  return 1;
}

// Gives the point where the node's path starts. Unlike GetPosition it does not look at whether the
// leader's unit is destroyed, hidden or mounted.
void CHierarchyPlatoon::GetLeaderPathPoint(qor::UnitsComponent* units, float* x, float* y,
                                           bool fallback) const {
  *x = kNoPosition;
  *y = kNoPosition;
  if (!units) return;
  if (const CHierarchyElement* leader = GetLeaderElement()) {
    const CUnit* unit = GetUnitOf(*leader, units);
    // A leader whose unit is not found leaves -99 in the outputs; the fallback is meant for a node
    // without a leader element.
    if (!unit) return;
    *x = unit->m_x;
    *y = unit->m_y;
    // The offset moves the path only when the formation places the leader.
    const CUOrdPlatoonFormation* formation = GetFormationOrder();
    const CUOrdPlatoonFormationPlace* place = formation ? formation->GetLeaderPlace() : nullptr;
    if (place && place->m_elementName == leader->m_name) {
      *x += formation->m_offsetX;
      *y += formation->m_offsetY;
    }
    return;
  }
  if (fallback) GetLeaderPosition(x, y, units, true);
}

// Averages the positions of the available units. With ranked vehicles at x = 100 and 300 and an
// unranked one at 900, the first round gives x = 200 and a count of 2, and the 900 has no effect.
// Answers 0 with all outputs zero when no unit counts.
int CHierarchyPlatoon::GetCentroid(float* x, float* y, int* count, CQorDatabase* db,
                                   qor::UnitsComponent* units) const {
  *x = 0.0f;
  *y = 0.0f;
  *count = 0;
  if (!db || !db->GetVehicleList() || !units) return 0;
  // Reconnaissance, attack, anti-tank and dismounted vehicles mark where the
  // platoon is; the others count only when it has none of them.
  for (bool rankedOnly : {true, false}) {
    double sx = 0.0;
    double sy = 0.0;
    int n = 0;
    ForEachElement([&](const CHierarchyElement& e, int) {
      const CUnit* unit = IsUsable(e) ? GetUnitOf(e, units) : nullptr;
      if (!unit || unit->IsUnavailable(0)) return;
      const CVehicle* vehicle = unit->GetVehicle(db);
      // Rank 0 is a vehicle of none of the preferred kinds; it is passed over in the first round
      // and counted in the second.
      if (!vehicle || (rankedOnly && VehicleSortRank(vehicle->m_bosFlags) == 0)) return;
      sx += unit->m_x;
      sy += unit->m_y;
      ++n;
    });
    if (n > 0) {
      *x = static_cast<float>(sx / n);
      *y = static_cast<float>(sy / n);
      *count = n;
      return 1;
    }
  }
  return 0;
}

// Takes the first heading it finds: the first leg of the node's path, the first leg of the leader
// unit's own path, then the way that unit faces. The final 0 cannot be told from a true heading of
// 0.
float CHierarchyPlatoon::GetHeading(qor::UnitsComponent* units) const {
  const float leg = m_path->GetFirstLegHeading();
  if (leg != kNoPosition) return leg;
  const CHierarchyElement* leader = GetLeaderElement();
  const CUnit* unit = leader && units ? GetUnitOf(*leader, units) : nullptr;
  if (!unit || unit->IsUnavailable(0)) return 0.0f;
  const float own = unit->m_path ? unit->m_path->GetFirstLegHeading() : kNoPosition;
  return own != kNoPosition ? own : unit->m_heading;
}

// Keys -99 and -88 ask for the two area formations and -1 for "no formation". A template's index
// answers 0 here, even when that template is in use.
int CHierarchyPlatoon::IsAreaFormationSelected(int key, int* inputAllowed) const {
  if (inputAllowed) *inputAllowed = IsInputLocked() ? 0 : 1;
  const CUOrdPlatoonFormation* formation = GetFormationOrder();
  if (key == -99 || key == -88) {
    const char* area = key == -99 ? qor::area_formation::kSupportByFire : qor::area_formation::kPositionArea;
    return formation && formation->m_formationName == area ? 1 : 0;
  }
  if (key == -1) return formation ? 0 : 1;
  return 0;
}

// The caller owns the list and gets one in every case; it is empty when include is false, the
// leader cannot be used or the leader lies outside.
std::unique_ptr<CTaskOrgArray> CHierarchyPlatoon::CollectInRect(float x1, float y1, float x2, float y2,
                                                                bool include, qor::UnitsComponent* units) {
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = m_side;
  const CHierarchyElement* leader = GetLeaderElement();
  const CUnit* unit = include && units && leader ? GetUnitOf(*leader, units) : nullptr;
  if (!unit || unit->IsUnavailable(0)) return list;
  float x = kNoPosition;
  float y = kNoPosition;
  GetLeaderPosition(&x, &y, units, false);
  if (x < 0.0f || y < 0.0f) return list;
  // The corners may come in any order and the edges count as inside: x1 = 400 and x2 = 100 accept
  // x from 100 to 400.
  if (x >= std::min(x1, x2) && x <= std::max(x1, x2) && y >= std::min(y1, y2) && y <= std::max(y1, y2)) {
    AddToTaskOrg(list.get(), true, false, false);
  }
  return list;
}

// --- company ------------------------------------------------------------------------

int CHierarchyCompany::GetCentroid(float* x, float* y, int* count, CQorDatabase* db,
                                   qor::UnitsComponent* units) const {
  *x = 0.0f;
  *y = 0.0f;
  *count = 0;
  if (!units || !db || !db->GetVehicleList()) return 0;
  double sx = 0.0;
  double sy = 0.0;
  int total = 0;
  // Weights each centroid by its number of units, so the result equals the mean over the units
  // counted. Two units around x = 100 and four around x = 400 give (200 + 1600) / 6 = 300.
  auto add = [&](float px, float py, int n) {
    sx += static_cast<double>(px) * n;
    sy += static_cast<double>(py) * n;
    total += n;
  };
  float px = 0.0f;
  float py = 0.0f;
  int n = 0;
  // The company's own elements come first, then each platoon. Each part decides for itself whether
  // its preferred vehicles or all of them count.
  if (CHierarchyPlatoon::GetCentroid(&px, &py, &n, db, units)) add(px, py, n);
  ForEachPlatoon([&](const CHierarchyPlatoon& p, int) {
    if (p.GetCentroid(&px, &py, &n, db, units)) add(px, py, n);
  });
  if (total == 0) return 0;
  *x = static_cast<float>(sx / total);
  *y = static_cast<float>(sy / total);
  *count = total;
  return 1;
}
