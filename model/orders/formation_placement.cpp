// Sending a platoon's units to the places of its formation: the template
// formations around a reference point, and the area formations.
#include <algorithm>
#include <cmath>
#include <memory>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org_array.h"
#include "model/orders/ai_order_data.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace {

// Single-bit masks naming the toggled orders. The last one is a negative: units are free to dig in
// when it is off.
constexpr int kStoppedBit = 0x1;
constexpr int kSprintBit = 0x8;
constexpr int kMarchSpeedBit = 0x200;
constexpr int kDoNotEmplaceBit = 0x4000;
// A Start Time of 999 s stands for waiting until released.
const CTimeSpan kIndefinitely(999);

void StopNode(CNode* node, int side) {
  if (node) node->SetStop(side != 0, kIndefinitely);
}

// The standing order given to the node's units through the units component.
void SetStandingOrder(CHierarchyPlatoon* node, const qor::OrderServices& services, int bit, bool on) {
  // Without a units component the order is silently dropped. The task organisation list below is
  // scratch for the call and is discarded with it.
  if (!services.units) return;
  CTaskOrgArray list;
  services.units->ApplyOrderToPlatoon(bit, &list, node, services, true, on, qor::kNotSetF, qor::kNotSetF,
                                      qor::kNotSetF, 0, 0);
}

// The unit of the place's element: by name among the combat elements first,
// then the admin ones; element k belongs to unit k of its list.
CUnit* FindPlacedUnit(const std::string& name, const CHierarchyPlatoon* combatElements,
                      const CHierarchyPlatoon* adminElements, const std::vector<CUnit*>* combatUnits,
                      const std::vector<CUnit*>* adminUnits, const CHierarchyElement** element) {
  // A name found in both groups resolves to the combat element, since the admin list is searched
  // only after the combat lookup gave no element.
  const std::vector<CUnit*>* list = combatUnits;
  int index = combatElements->FindChildByLabel(name);
  *element = index >= 0 ? combatElements->GetChild(index) : nullptr;
  if (!*element) {
    list = adminUnits;
    index = adminElements->FindChildByLabel(name);
    *element = index >= 0 ? adminElements->GetChild(index) : nullptr;
  }
  // The index is checked against the unit list because the two lists are separate objects. On this
  // return *element may still be set, so callers test the unit: a non-null unit guarantees a
  // non-null element.
  if (!*element || index < 0 || index >= int(list->size())) return nullptr;
  return (*list)[size_t(index)];
}

// The unit's path starts afresh where it stands and leads to (x, y): in the
// deployment phase it stands there at once and its first node is the place
// node, otherwise it leaves its halt for a place node appended. The place node.
CNode* SendToPlace(CUnit* unit, const CHierarchyElement& element, float x, float y, bool deployment,
                   const qor::OrderServices& services) {
  const int ui = element.m_unitIndex, ai = element.m_unitArrayIndex;
  // The old route is discarded first, then the halt and start time on the first node are cleared
  // so that they cannot hold the unit back from leaving.
  unit->m_path->ResetToPoint(unit->m_x, unit->m_y, unit->m_side != 0);
  unit->m_path->GetAt(0)->ClearStopAndStartTime();
  if (deployment) {
    unit->SetPosition(x, y, ui, ai, services.db, services.map, false, false);
    return unit->m_path->GetAt(0);
  }
  // The place becomes the last node, behind the one where the unit stands now. The index is taken
  // from the size after the append, and the path keeps ownership of the node returned.
  unit->m_path->Add(std::make_unique<CNode>(x, y, nullptr));
  unit->ResumeFromStop(ui, ai, services.db, false);
  return unit->m_path->GetAt(unit->m_path->GetSize() - 1);
}

// The lists, the node, the database and the map are given and a unit is to be placed.
bool CanPlace(const std::vector<CUnit*>* adminUnits, const std::vector<CUnit*>* combatUnits,
              const CHierarchyPlatoon* adminElements, const CHierarchyPlatoon* combatElements,
              const CHierarchyPlatoon* platoon, const qor::OrderServices& services) {
  // One non-empty unit list is enough, so a purely admin or purely combat node can be placed. The
  // units component is not checked here.
  return adminUnits && combatUnits && adminElements && combatElements && platoon && services.db &&
         services.map && (!adminUnits->empty() || !combatUnits->empty());
}

// The unit's path around what blocks it, as its own routes are refined.
void RefineUnitPath(CUnit* unit, CHierarchyPlatoon* platoon, const qor::OrderServices& services,
                    bool skipLastLeg) {
  // A unit without a vehicle is routed with mover class 1. The end point starts at the unit's own
  // position, and what RefineRoute leaves in it is not used.
  const CVehicle* vehicle = unit->GetVehicle(services.db);
  float endX = unit->m_x, endY = unit->m_y;
  unit->m_path->RefineRoute(qor::kNotSet, 0, 0, &endX, &endY, services.units, services.obstacles, platoon, 0,
                            services.map, {}, "", vehicle ? vehicle->GetMoverClass() : 1,
                            unit->GetVehicleCapParameter(services.db), false, qor::kNotSetF, skipLastLeg);
}

}  // namespace

// Three cases: an open first node with more path behind it clears the stopped order and adds
// conditional starts; a one-node path gets a stop on that node; any other path only has the
// stopped order set. In the deployment phase the start for node 0 is left out, matching
// PlaceUnits, which then puts no stop of its own on the units' place nodes.
void CUOrdPlatoonFormation::StopOrAwaitStarts(CHierarchyPlatoon* node, qor::UnitsComponent* units) {
  CNodeArray& path = *node->m_path;
  int want = 1;
  if (path.GetSize() > 1 && !path.GetAt(0)->HasStop()) {
    if (!qor::App().IsDeploymentPhase()) node->AddConditionalStart(0, units);
    node->AddConditionalStart(1, units);
    want = 0;
  } else if (path.GetSize() == 1) {
    StopNode(path.GetAt(0), node->m_side);
  }
  node->TestToggleOrder(kStoppedBit, &want, true, false);
}

float CUOrdPlatoonFormation::HeadingFor(const CHierarchyPlatoon* node, float heading,
                                        qor::UnitsComponent* units) {
  // Only kNotSetF means "not given"; a heading of 0 is a real one and is kept. The node's own
  // heading can be unset too, hence the second test.
  if (heading == qor::kNotSetF) heading = node->GetHeading(units);
  return heading == qor::kNotSetF ? 0.0f : heading;
}

void CUOrdPlatoonFormation::SetTemplateStandingOrders(CHierarchyPlatoon* node,
                                                      const qor::OrderServices& services) {
  SetStandingOrder(node, services, kMarchSpeedBit, true);
  SetStandingOrder(node, services, kSprintBit, false);
  // This reads the stop state that PlaceUnits leaves behind, so it has to run after it. A node
  // that stops is not given the order, which would work against the dig-in permission PlaceUnits
  // writes on the place nodes.
  const CNode* first = node->m_path->GetAt(0);
  if (first && !first->HasStop()) SetStandingOrder(node, services, kDoNotEmplaceBit, true);
}

float CUOrdPlatoonFormation::GetWeightedCentreY(const CHierarchyPlatoon* node, qor::UnitsComponent* units,
                                                CQorDatabase* db) const {
  // For a plain platoon the cast gives null, so no sub-platoon is looked up and each combat place
  // weighs 1.
  const auto* company = dynamic_cast<const CHierarchyCompany*>(node);
  double sum = 0.0, weights = 0.0;
  for (const auto& p : m_places) {
    const CHierarchyPlatoon* sub = company ? company->FindChildPlatoon(p->m_elementName) : nullptr;
    if (p->m_admin && !sub) continue;
    int w = 1;
    if (sub) {
      float x = 0, y = 0;
      int count = 0;
      // If the centroid cannot be had, the sub-platoon still counts with weight 1. Example: a
      // sub-platoon of 4 units at y 0 and one own combat element at y -100 give (4 * 0 + 1 * -100)
      // / 5 = -20.
      if (sub->GetCentroid(&x, &y, &count, db, units)) w = count;
    }
    sum += double(w) * p->m_y;
    weights += w;
  }
  // The weights can add up to zero, for instance when all places are admin ones of a platoon; the
  // test avoids dividing by it.
  return weights != 0.0 ? float(sum / weights) : 0.0f;
}

int CUOrdPlatoonFormation::MeasureTemplate(const std::vector<CUnit*>* adminUnits,
                                           const std::vector<CUnit*>* combatUnits,
                                           const CHierarchyPlatoon* adminElements,
                                           const CHierarchyPlatoon* combatElements,
                                           CHierarchyPlatoon* platoon, qor::UnitsComponent* units,
                                           const CFormationPlatoonTemplate* formation, CQorDatabase* db,
                                           float* radius, float* halfWidth, float* depth) {
  if (!adminUnits || !combatUnits || !adminElements || !combatElements || !platoon || !formation || !db)
    return 0;
  if (!BuildPlaces(formation, combatUnits, adminUnits, combatElements, adminElements, platoon)) return 0;
  const float c = GetWeightedCentreY(platoon, units, db);
  // The shift must come before GetExtent, because a signed depth depends on where y 0 lies. Two
  // equal places at y 0 and -40 have their centre at -20 and become 20 and -20. The places stay
  // shifted afterwards, so this order object is left holding the measured layout.
  for (const auto& p : m_places) p->m_y -= c;
  return GetExtent(radius, halfWidth, depth, true) ? 1 : 0;
}

bool CUOrdPlatoonFormation::BuildPlacesKeepingOffset(const std::vector<CUnit*>* adminUnits,
                                                     const std::vector<CUnit*>* combatUnits,
                                                     const CHierarchyPlatoon* adminElements,
                                                     const CHierarchyPlatoon* combatElements, float offsetX,
                                                     float offsetY, CHierarchyPlatoon* platoon,
                                                     const CFormationPlatoonTemplate* formation) {
  // The result is not looked at: success is judged by whether there are places. The offset is
  // assigned after the call so that the caller's values are the ones that remain.
  BuildPlaces(formation, combatUnits, adminUnits, combatElements, adminElements, platoon);
  m_offsetX = offsetX;
  m_offsetY = offsetY;
  return !m_places.IsEmpty();
}

// Works in a fixed order: find the reference point, move the path's start there, settle the
// heading, build the places, add the lead, then send the units. The offset comes from the
// parameters, not from the members, and is used only when the point is derived from a single unit.
int CUOrdPlatoonFormation::PlaceFromTemplate(
    const std::vector<CUnit*>* adminUnits, const std::vector<CUnit*>* combatUnits,
    const CHierarchyPlatoon* adminElements, const CHierarchyPlatoon* combatElements, float offsetX,
    float offsetY, CHierarchyPlatoon* platoon, const CFormationPlatoonTemplate* formation,
    const qor::OrderServices& services, bool useMeanPosition, float x, float y, float heading) {
  if (!formation || !CanPlace(adminUnits, combatUnits, adminElements, combatElements, platoon, services))
    return 0;
  float px = qor::kNotSetF, py = qor::kNotSetF;
  // Both coordinates must be above 0 to count as given; a point with either at 0 falls through to
  // the other ways of finding one.
  if (x > 0 && y > 0) {
    px = x;
    py = y;
  } else if (useMeanPosition) {
    int count = 0;
    platoon->GetCentroid(&px, &py, &count, services.db, services.units);
  } else {
    const CHierarchyElement* firstAdmin = adminElements->GetChild(0);
    const CUnit* adminUnit = adminUnits->empty() ? nullptr : adminUnits->front();
    // The builder takes the first admin unit whenever the node has a leader.
    const bool leads = qor::App().IsBuilder() ? platoon->GetLeaderElement() != nullptr
                                              : firstAdmin && firstAdmin->m_isLeader;
    // The leader is looked for at the head of the admin group, since leaders are sorted to the
    // front of their list.
    if (leads && adminUnit) {
      px = adminUnit->m_x;
      py = adminUnit->m_y;
    }
    // A negative pair means that no point has been found yet. The first combat unit is then
    // preferred, and the first admin unit serves only when there is no combat element with a unit.
    if (px < 0 && py < 0) {
      const CUnit* combatUnit = combatUnits->empty() ? nullptr : combatUnits->front();
      const CUnit* first = nullptr;
      if (combatElements->GetChild(0) && combatUnit) {
        first = combatUnit;
      } else if (firstAdmin) {
        first = adminUnit;
      }
      if (first) {
        px = first->m_x;
        py = first->m_y;
      }
    }
    if (px < 0 && py < 0) return 0;
    // The offset runs from the unit to the reference point. A leader at (1000, 2000) with an
    // offset of (0, 50) puts the point at (1000, 2050). It is added only after the test above,
    // which needs the raw values.
    px += offsetX;
    py += offsetY;
  }
  // The path starts at the reference point itself, without the lead added below. It is moved
  // before GetLeadDistance is asked, as that works from the path's first leg.
  if (platoon->HasFormationPath()) {
    platoon->m_path->GetAt(0)->m_x = px;
    platoon->m_path->GetAt(0)->m_y = py;
  }
  const float h = HeadingFor(platoon, heading, services.units);
  if (!BuildPlaces(formation, combatUnits, adminUnits, combatElements, adminElements, platoon) ||
      m_places.IsEmpty()) {
    return 0;
  }
  // Taken from the places before they are turned; TurnPlaces needs the centre in the template's
  // own y.
  const float c = GetWeightedCentreY(platoon, services.units, services.db);
  if (!qor::App().IsDeploymentPhase()) {
    const float lead = GetLeadDistance(platoon);
    // Headings run clockwise from north, so sine goes with x and cosine with y: a lead of 100 at a
    // heading of pi/2 moves the point 100 along x and leaves y alone. In the deployment phase
    // units are set down directly and no lead is applied.
    px += lead * std::sin(h);
    py += lead * std::cos(h);
  }
  // Old conditional starts have to go before PlaceUnits, which ends by adding new ones; done
  // afterwards, this could take the new ones away as well.
  platoon->m_orders->RemoveConditionalStarts(qor::kNotSet);
  PlaceUnits(px, py, h, c, combatElements, adminElements, adminUnits, combatUnits, platoon, services);
  SetTemplateStandingOrders(platoon, services);
  return 1;
}

void CUOrdPlatoonFormation::PlaceUnits(float x, float y, float heading, float centreY,
                                       const CHierarchyPlatoon* combatElements,
                                       const CHierarchyPlatoon* adminElements,
                                       const std::vector<CUnit*>* adminUnits,
                                       const std::vector<CUnit*>* combatUnits, CHierarchyPlatoon* platoon,
                                       const qor::OrderServices& services) {
  if (!CanPlace(adminUnits, combatUnits, adminElements, combatElements, platoon, services)) return;
  const bool deployment = qor::App().IsDeploymentPhase();
  CNodeArray& path = *platoon->m_path;
  // This changes the stored places, so it must happen once per layout; a second call on the same
  // places would turn them again. From here on each place's x and y are map-aligned distances from
  // (x, y).
  TurnPlaces(heading, centreY);
  for (const auto& place : m_places) {
    const CHierarchyElement* element = nullptr;
    CUnit* unit = FindPlacedUnit(place->m_elementName, combatElements, adminElements, combatUnits, adminUnits,
                                 &element);
    if (!unit) continue;
    const int ui = element->m_unitIndex, ai = element->m_unitArrayIndex;
    CNode* placeNode = SendToPlace(unit, *element, x + place->m_x, y + place->m_y, deployment, services);
    // An empty node path is started at the reference point, but only once a unit has really been
    // found for a place.
    if (path.IsEmpty()) path.ResetToPoint(x, y, platoon->m_side != 0);

    const CNode* first = path.GetAt(0);
    if (first && placeNode) {
      unit->ApplyNodeOrder(placeNode, first, services.db, services.units, services.map, deployment, ui, ai);
      // The halt is set after ApplyNodeOrder so that it is the last word on the place node. It
      // pairs with the conditional start for node 0 that StopOrAwaitStarts adds outside the
      // deployment phase.
      if (!deployment) {
        StopNode(placeNode, unit->m_side);
        if (first->HasStop() || path.GetSize() == 1) {
          // Units that stop on their places may dig in.
          CNodeOrderArray& orders = placeNode->Orders();
          // An existing toggle for this bit is changed rather than joined by a second one, so the
          // node does not carry two contradicting orders.
          const int i = orders.FindToggleIndex(kDoNotEmplaceBit);
          if (auto* toggle = i >= 0 ? dynamic_cast<CNOrdToggleOrder*>(orders.GetAt(i)) : nullptr) {
            toggle->SetToggle(kDoNotEmplaceBit, false);
          } else {
            auto fresh = std::make_unique<CNOrdToggleOrder>();
            fresh->SetToggle(kDoNotEmplaceBit, false);
            orders.AddOrder(std::move(fresh));
          }
        }
      }
    }
    // The node's next two path nodes at most are followed: a path of 2 nodes gives n = 1, and a
    // path of 5 gives n = 1 and 2. The same turned place is added to each, so the formation keeps
    // its shape and orientation and is not turned again at a bend.
    for (int n = 1; n <= 2 && n < path.GetSize(); ++n) {
      const CNode* source = path.GetAt(n);
      unit->m_path->Add(std::make_unique<CNode>(source->m_x + place->m_x, source->m_y + place->m_y, nullptr));
      CNode* node = unit->m_path->GetAt(unit->m_path->GetSize() - 1);
      unit->ApplyNodeOrder(node, source, services.db, services.units, services.map, false, ui, ai);
      // Only the first onward node gets a halt, matching the conditional start added for node 1;
      // the second is left as ApplyNodeOrder made it.
      if (n == 1) StopNode(node, unit->m_side);
    }
    // With more than two nodes in the node's path, the leg towards its third node is the unit's
    // last one, and it is left unrefined. Shorter paths are refined to their end.
    RefineUnitPath(unit, platoon, services, path.GetSize() > 2);
    unit->RestartPath(ui, ai, services.db);
    unit->SetFacing(place->m_facing, services.db, ui, ai);
    // Outside the deployment phase the unit's first node had its stop cleared in SendToPlace, so
    // the unit comes out of its emplacement and sets off. In the deployment phase the first node
    // is the place itself, and a stop taken over from the node's path makes the unit dig in and
    // halt.
    if (!unit->m_path->GetAt(0)->HasStop()) {
      unit->SetEmplaced(services.db, ui, ai, false);
      unit->ResumeFromStop(ui, ai, services.db, false);
    } else {
      unit->SetEmplaced(services.db, ui, ai, true);
      unit->Halt(ui, ai, services.db);
    }
  }
  // Runs after the loop, since it may put a stop on the node's first path node, which the loop
  // reads for every unit.
  StopOrAwaitStarts(platoon, services.units);
}

int CUOrdPlatoonFormation::PlaceArea(const std::vector<CUnit*>* adminUnits,
                                     const std::vector<CUnit*>* combatUnits,
                                     const CHierarchyPlatoon* adminElements,
                                     const CHierarchyPlatoon* combatElements, CHierarchyPlatoon* platoon,
                                     const qor::OrderServices& services, float x, float y, float heading) {
  if (!CanPlace(adminUnits, combatUnits, adminElements, combatElements, platoon, services)) return 0;
  // With no usable point given, GetPosition overwrites x and y, and everything below, including
  // the path's start, uses the node's position.
  if (!(x > 0 && y > 0) && !platoon->GetPosition(services.units, &x, &y, false)) return 0;
  if (platoon->HasFormationPath()) {
    platoon->m_path->GetAt(0)->m_x = x;
    platoon->m_path->GetAt(0)->m_y = y;
  }
  const float h = HeadingFor(platoon, heading, services.units);
  // These places come back as absolute map positions already facing their way. That is why no
  // centre is computed, no lead is added and TurnPlaces is not called here.
  if (!BuildAreaPlaces(x, y, h, combatUnits, adminUnits, combatElements, adminElements, platoon,
                       services.holes, services.db, services.units, services.map) ||
      m_places.IsEmpty()) {
    return 0;
  }
  // Nothing adds conditional starts afterwards: an area formation stays where it is sent.
  platoon->m_orders->RemoveConditionalStarts(qor::kNotSet);
  PlaceAreaUnits(x, y, h, combatElements, adminElements, adminUnits, combatUnits, platoon, services);
  SetStandingOrder(platoon, services, kMarchSpeedBit, false);
  SetStandingOrder(platoon, services, kSprintBit, false);
  return 1;
}

void CUOrdPlatoonFormation::PlaceAreaUnits(float x, float y, float heading,
                                           const CHierarchyPlatoon* combatElements,
                                           const CHierarchyPlatoon* adminElements,
                                           const std::vector<CUnit*>* adminUnits,
                                           const std::vector<CUnit*>* combatUnits, CHierarchyPlatoon* platoon,
                                           const qor::OrderServices& services) {
  if (!CanPlace(adminUnits, combatUnits, adminElements, combatElements, platoon, services)) return;
  const bool deployment = qor::App().IsDeploymentPhase();
  CNodeArray& path = *platoon->m_path;
  const bool hold = platoon->m_side != 0;
  // Filled and stopped before the loop, unlike in PlaceUnits, so that each unit's place node can
  // take its orders from a first node that already halts.
  if (path.IsEmpty()) path.ResetToPoint(x, y, hold);
  StopNode(path.GetAt(0), platoon->m_side);
  for (const auto& place : m_places) {
    // The offset is the reference point minus the leader's place: x 500 with the leader at 480
    // gives 20. It is set before the unit lookup, so it is updated even if the leader's element
    // has no unit to send.
    if (place->m_leader) {
      m_offsetX = x - place->m_x;
      m_offsetY = y - place->m_y;
    }
    const CHierarchyElement* element = nullptr;
    CUnit* unit = FindPlacedUnit(place->m_elementName, combatElements, adminElements, combatUnits, adminUnits,
                                 &element);
    if (!unit) continue;
    const int ui = element->m_unitIndex, ai = element->m_unitArrayIndex;
    // The place is passed as it stands; adding (x, y) as PlaceUnits does would count the reference
    // point twice.
    CNode* placeNode = SendToPlace(unit, *element, place->m_x, place->m_y, deployment, services);
    if (!path.IsEmpty()) {
      unit->SetEmplaced(services.db, ui, ai, true);
      if (placeNode) {
        unit->ApplyNodeOrder(placeNode, path.GetAt(0), services.db, services.units, services.map, deployment,
                             ui, ai);
        StopNode(placeNode, unit->m_side);
      }
      unit->m_path->InsertFacingNode(place->m_facing, services.map, unit->m_side != 0);
    }
    RefineUnitPath(unit, platoon, services, true);
    unit->RestartPath(ui, ai, services.db);
    unit->SetFacing(0.0f, services.db, ui, ai);
  }
  if (path.GetSize() == 1) StopNode(path.GetAt(0), platoon->m_side);
  int on = 1;
  platoon->TestToggleOrder(kStoppedBit, &on, true, false);
  platoon->SetPathStart(services.units);
  path.InsertFacingNode(heading, services.map, hold);
  // The size test is what makes the static cast below valid.
  if (platoon->GetUnitSize() == qor::echelon::kCompany) {
    const auto* company = static_cast<const CHierarchyCompany*>(platoon);
    for (int i = 0; i < company->GetChildCount(); ++i) {
      CHierarchyPlatoon* sub = company->GetPlatoon(i);
      float sx = 0, sy = 0;
      if (sub && sub->HasFormationPath() && sub->GetPosition(services.units, &sx, &sy, false)) {
        // Each sub-platoon gets the company's path shifted to its own position. This happens
        // before the company's path is reworked below, so the copies carry the nodes as they are
        // at this point.
        sub->m_path->CopyTranslated(path, sx, sy, services.map);
      }
    }
  }
  if (!deployment) {
    // Node 1 is taken out and the first node put back on (x, y) before a facing node is inserted
    // again. The size is checked because the path may hold a single node.
    if (path.GetSize() > 1) path.RemoveNodeAt(1);
    if (CNode* first = path.GetAt(0)) {
      first->m_x = x;
      first->m_y = y;
    }
    path.InsertFacingNode(heading, services.map, hold);
    platoon->SetPathStart(services.units);
  }
}

int CUOrdPlatoonFormation::Apply(CUOrdAIOrderDataArray*, CHierarchyPlatoon* target, CHierarchyPlatoon*,
                                 const qor::OrderServices& services) {
  CFormationTemplateArray* templates = services.units ? services.units->GetFormationTemplates() : nullptr;
  if (!target || !templates) return 0;
  // The order's own type decides which nodes it can go to: a company formation only to companies,
  // a platoon formation only to platoons.
  const int size =
      TypeMask() == qor::order_type::kCompanyFormation ? qor::echelon::kCompany : qor::echelon::kPlatoon;
  std::vector<CHierarchyPlatoon*> targets;
  if (target->GetUnitSize() == size) {
    targets.push_back(target);
  } else if (target->GetUnitSize() == qor::echelon::kArray) {
    const auto* array = static_cast<const CHierarchyArray*>(target);
    auto add = [&](CHierarchyPlatoon* node) {
      if (node && node->GetUnitSize() == size) {
        // The node in the array serves only for its name; the order goes to the node the units
        // component finds under it, and names it does not find are skipped.
        if (CHierarchyPlatoon* found = services.units->FindPlatoonByName(node->m_name))
          targets.push_back(found);
      }
    };
    for (int i = 0; i < array->GetChildCount(); ++i) {
      // A child of the array can be a company or a platoon standing alone. With one company of 3
      // platoons and one lone platoon, a platoon formation reaches up to 4 nodes and a company
      // formation at most 1.
      if (CHierarchyCompany* company = array->GetCompany(i)) {
        if (size == qor::echelon::kCompany) {
          add(company);
        } else {
          for (int j = 0; j < company->GetChildCount(); ++j) add(company->GetPlatoon(j));
        }
      } else if (size == qor::echelon::kPlatoon) {
        add(array->GetPlatoon(i));
      }
    }
  } else {
    return 0;
  }
  for (CHierarchyPlatoon* node : targets) {
    // A name this node's doctrine does not list is emptied for this node
    // only; the order keeps its name for the nodes after it.
    std::string name = m_formationName;
    // Area names are exempt from the lookup because they are placed without a template. An empty
    // name is passed on as it is.
    if (!name.empty() && !IsAreaFormation()) {
      std::vector<std::string> names;
      templates->ListNames(node->GetUnitSize(), &names, node->m_c2Mask, false);
      if (std::find(names.begin(), names.end(), name) == names.end()) name.clear();
    }
    if (CHierarchyArray* hierarchy = services.units->GetHierarchy(node->m_side)) {
      node->ApplyFormationOrder(name, services, hierarchy, true, qor::kNotSetF, qor::kNotSetF, qor::kNotSetF);
    }
  }
  // The result says that the order could be handled, not that a node took it: it is also 1 when no
  // target was found or a side has no hierarchy.
  return 1;
}

int CUOrdPlatoonFormation::ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray*,
                                       CHierarchyPlatoon* platoon, const qor::OrderServices&) {
  if (!platoon) return 0;
  // An ORP datum derives from the formation datum but names its own layout.
  const auto* formation = dynamic_cast<const CUOrdAIOrderDataFormation*>(datum);
  // A datum of another kind is not an error: the name is kept and 1 returned. A null datum gives a
  // null cast, and the short circuit keeps it from being dereferenced.
  if (!formation || datum->GetKindBit() != qor::data_kind::kFormation) return 1;
  // The datum carries a name for each size and the order takes the one for its own. It is stored
  // unchecked; Apply tests it against each node's list.
  m_formationName = TypeMask() == qor::order_type::kCompanyFormation ? formation->m_companyFormation
                                                                     : formation->m_platoonFormation;
  return 1;
}
