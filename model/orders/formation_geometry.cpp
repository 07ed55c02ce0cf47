// Where a formation's places lie: from a template's tables, or computed for
// the area formations, and the formation's size read back from its places.
#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace qor::area_formation {

// Only the two area formations have a key. Any other key gives an empty name.
std::string GetFormationAreaName(int key) {
  if (key == -99) return kSupportByFire;
  if (key == -88) return kPositionArea;
  return "";
}

std::string GetAreaFormationPieceName(const std::string& name) {
  if (name == kSupportByFire) return "Formation Support By Fire Red";
  if (name == kPositionArea) return "Formation Position Area Red";
  return "";
}

}  // namespace qor::area_formation

namespace {}  // namespace

// Tests the centre and up to four points set off by length along the angle and its mirror images.
// For a radius of 50, a length of 40 and an angle of 0, a point 80 ahead is a hit, as it lies 40
// from the forward test point. At 90 it is clear, because a distance equal to the radius does not
// count. The kind is ignored.
int CUOrdCompanyFormationPlace::HitTest(float x, float y, int, float length, float angle) const {
  if (qor::Distance(x, y, m_x, m_y) < m_radius) return 1;
  const float dx = length * std::sin(angle), dy = length * std::cos(angle);
  for (float sx : {1.0f, -1.0f}) {
    for (float sy : {1.0f, -1.0f}) {
      if (qor::Distance(x, y, m_x + sx * dx, m_y + sy * dy) < m_radius) return 1;
    }
  }
  return 0;
}

// Turns the template's tables into places. Table values are multiples of the spacing, so 1.5 at a
// spacing of 50 gives 75. The result is an offset in the formation's own frame, with y pointing
// ahead, and TurnPlaces later brings it to a heading.
int CUOrdPlatoonFormation::BuildPlaces(const CFormationPlatoonTemplate* formation,
                                       const std::vector<CUnit*>* combatUnits,
                                       const std::vector<CUnit*>* adminUnits,
                                       const CHierarchyPlatoon* combatElements,
                                       const CHierarchyPlatoon* adminElements,
                                       const CHierarchyPlatoon* platoon) {
  if (!formation || !combatUnits || !adminUnits || !combatElements || !adminElements || !platoon) return 0;
  const float spacing = float(platoon->m_spacing);
  struct Pass {
    const std::vector<CUnit*>* units;
    const CHierarchyPlatoon* elements;
    bool combatTables;
    int admin;
  };
  std::vector<Pass> passes;
  // Admin units without combat units stand on the combat tables and are marked 0, so GetExtent and
  // GetDepth count them as the main body.
  if (combatUnits->empty()) {
    passes.push_back({adminUnits, adminElements, true, 0});
  } else {
    passes.push_back({combatUnits, combatElements, true, 0});
    passes.push_back({adminUnits, adminElements, false, 1});
  }
  for (const Pass& pass : passes) {
    for (int k = 0; k < int(pass.units->size()); ++k) {
      const CHierarchyElement* element = pass.elements->GetChild(k);
      if (!element || !(*pass.units)[size_t(k)]) continue;
      // Keeps the index inside the tables: unit number kPlaces takes the first entry again.
      const size_t i = size_t(k % CFormationPlatoonTemplate::kPlaces);
      auto place = std::make_unique<CUOrdPlatoonFormationPlace>();
      place->m_elementName = element->m_name;
      place->m_leader = element->m_isLeader ? 1 : 0;
      place->m_x = spacing * (pass.combatTables ? formation->m_combatX[i] : formation->m_adminX[i]);
      place->m_y = spacing * (pass.combatTables ? formation->m_combatY[i] : formation->m_adminY[i]);
      place->m_facing = pass.combatTables ? formation->m_combatDirection[i] : formation->m_adminDirection[i];
      place->m_admin = pass.admin;
      m_places.Add(std::move(place));
    }
  }
  return 1;
}

bool CUOrdPlatoonFormation::GetExtent(float* radius, float* halfWidth, float* depth, bool signedDepth) const {
  *radius = *halfWidth = *depth = 0;
  // Only one group is measured. Admin places count just when there is no combat place, so a
  // trailing admin group does not enlarge the formation.
  bool anyCombat = false;
  for (const auto& p : m_places) anyCombat = anyCombat || p->m_admin == 0;
  const int group = anyCombat ? 0 : 1;
  bool counted = false;
  for (const auto& p : m_places) {
    if ((p->m_admin != 0 ? 1 : 0) != group) continue;
    float ax = std::fabs(p->m_x);
    // With places at y -80 and 30 the unsigned depth is 80 and the signed one 30. A place behind
    // the origin cannot lower the signed depth below its start of 0.
    float d = signedDepth ? p->m_y : std::fabs(p->m_y);
    float r = std::sqrt(ax * ax + d * d);
    // A sub-platoon's place is only its centre, so its own extent is added to reach the outer
    // edge.
    if (const auto* c = dynamic_cast<const CUOrdCompanyFormationPlace*>(p.get()); c && c->IsCompanyPlace()) {
      ax += c->m_halfWidth;
      d += c->m_depth;
      r += c->m_radius;
    }
    *halfWidth = std::max(*halfWidth, ax);
    *depth = std::max(*depth, d);
    *radius = std::max(*radius, r);
    counted = true;
  }
  return counted;
}

// Measures from the rearmost to the foremost place. Both ends start at 0, so the origin is always
// part of the span: places at y 20 and 60 give 60, not 40.
float CUOrdPlatoonFormation::GetDepth(bool combatOnly, const CHierarchyPlatoon* node) const {
  float lo = 0, hi = 0;
  auto take = [&](float y) {
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  };
  for (const auto& p : m_places) {
    if (combatOnly && p->m_admin) continue;
    if (!p->IsCompanyPlace()) {
      take(p->m_y);
      continue;
    }
    // A sub-platoon spans its own formation's depth around its place.
    if (!node) continue;
    // The sub-platoon is found by name among the node's children, and one without a formation
    // order adds nothing.
    for (int i = 0; i < node->GetChildCount(); ++i) {
      const auto* sub = dynamic_cast<const CHierarchyPlatoon*>(node->GetChildObject(i));
      if (!sub || sub->m_name != p->m_elementName) continue;
      if (const CUOrdPlatoonFormation* own = sub->m_orders->FindFormationOrder()) {
        // Passing no node keeps this to one level: company places inside the sub-platoon's own
        // formation are left out of its depth.
        const float d = own->GetDepth(combatOnly, nullptr);
        take(p->m_y + 0.5f * d);
        take(p->m_y - 0.5f * d);
      }
      break;
    }
  }
  return std::fabs(hi - lo);
}

// The lead is the smaller of half the first leg and twice the combat depth, so the formation is
// never set past the middle of that leg. A leg of 600 and a depth of 100 give 200. Without a path,
// or with a stop at its first node, there is no lead.
float CUOrdPlatoonFormation::GetLeadDistance(const CHierarchyPlatoon* platoon) const {
  if (!platoon || !platoon->HasFormationPath()) return 0;
  const CNode* first = platoon->m_path->GetAt(0);
  if (!first || first->HasStop()) return 0;
  return std::min(0.5f * platoon->m_path->GetFirstLegLength(), 2.0f * GetDepth(true, platoon));
}

CUOrdPlatoonFormation* CUnitOrderArray::SetFormationFromTemplate(const CFormationPlatoonTemplate* formation) {
  if (!formation) return nullptr;
  // Earlier formation orders go first, so that the new one is the only one FindFormationOrder can
  // return.
  if (FindFormationOrder()) RemoveFormationOrders();
  std::unique_ptr<CUOrdPlatoonFormation> order;
  if (formation->GetKind() == CFormationPlatoonTemplate::kPlatoonKind) {
    order = std::make_unique<CUOrdPlatoonFormation>(formation->m_name);
  } else if (formation->GetKind() == CFormationPlatoonTemplate::kCompanyKind) {
    order = std::make_unique<CUOrdCompanyFormation>(formation->m_name);
  } else {
    return nullptr;
  }
  // Taken before the move empties order. The array owns the object, so the returned pointer is
  // good only while the order stays in it.
  CUOrdPlatoonFormation* raw = order.get();
  Add(std::move(order));
  return raw;
}

std::string CUnitOrderArray::GetFormationPieceName(qor::UnitsComponent* units, int unitSize) const {
  const CFormationTemplateArray* templates = units ? units->GetFormationTemplates() : nullptr;
  if (!templates) return "";
  // Area formations have no template to look up, so their piece name comes from the formation name
  // and unitSize plays no part.
  if (const CUOrdPlatoonFormation* f = FindFormationOrder(); f && f->IsAreaFormation()) {
    return qor::area_formation::GetAreaFormationPieceName(f->m_formationName);
  }
  // A size that is neither platoon nor company leaves the mask at 0, and the result is then an
  // empty name.
  int mask = 0;
  if (unitSize == CFormationPlatoonTemplate::kPlatoonKind) mask = qor::order_type::kPlatoonFormation;
  if (unitSize == CFormationPlatoonTemplate::kCompanyKind) mask = qor::order_type::kCompanyFormation;
  const auto* order = dynamic_cast<const CUOrdPlatoonFormation*>(mask ? FindByMask(mask) : nullptr);
  if (!order) return "";
  int kind = -1;
  const int index = templates->FindIndexByName(order->m_formationName, &kind);
  const CFormationPlatoonTemplate* t = index >= 0 ? templates->GetAt(index) : nullptr;
  // The name alone is not enough: the template's kind has to agree with both the kind the lookup
  // reports and the size asked for.
  if (!t || t->GetKind() != kind || kind != unitSize) return "";
  return t->m_markerPieceName;
}

// In the deployment phase the radius is ten spacings, 500 for a spacing of 50. Otherwise it
// follows the slowest speed in the platoon's task organisation, so a speed of 30 gives about 250.
// A company searches three times as far in either case.
float CUOrdPlatoonFormation::GetAreaSearchRadius(CHierarchyPlatoon* platoon, qor::UnitsComponent* units,
                                                 CQorDatabase* db) {
  if (!platoon) return 0;
  float radius = float(platoon->m_spacing) * 10.0f;
  if (!qor::App().IsDeploymentPhase()) {
    CTaskOrgArray list;
    platoon->AddToTaskOrg(&list, false, false, false);
    const float slowest = units ? units->GetSlowestSpeed(&list, db, false) : 10000.0f;
    radius = 8.333333f * slowest;
  }
  if (platoon->GetUnitSize() == qor::echelon::kCompany) radius *= 3.0f;
  return radius;
}

// Turns the places about the point centreY ahead of the origin, which becomes the new origin. With
// heading pi/2 and centreY 0, a place at (0, 100) moves to (100, 0). The places are changed in
// place, so a second call would turn them again.
void CUOrdPlatoonFormation::TurnPlaces(float heading, float centreY) {
  const float c = std::cos(heading), s = std::sin(heading);
  for (const auto& p : m_places) {
    // The old x is kept because the line for y still needs it after m_x has been overwritten.
    const float x0 = p->m_x;
    const float d = p->m_y - centreY;
    p->m_x = x0 * c + d * s;
    p->m_y = d * c - x0 * s;
    // The offset is the leader's turned place negated, which leads from the leader back to the
    // formation's reference point.
    if (p->m_leader) {
      m_offsetX = -p->m_x;
      m_offsetY = -p->m_y;
    }
  }
}
