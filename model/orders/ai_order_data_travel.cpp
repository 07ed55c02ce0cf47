// Mode of travel, ORP and route data: how a node travels, where it rallies
// short of the objective and the path it takes.

#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/game_map.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ai_order_data_support.h"
#include "model/orders/formation_order.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/units/units_component.h"

using namespace qor::data;

namespace {

bool TakesValues(const CUOrdAIOrderData& d) { return d.m_playerInput || d.m_mouseInput; }

// Calculates a reference first when it is not yet calculated, then lets the
// datum use it.
void UseCalculated(CUOrdAIOrderData& self, CUOrdAIOrderData& ref, CUOrdAIOrderDataArray* data,
                   CHierarchyPlatoon* node, const qor::OrderServices& services, int extra) {
  // The result of the calculation is ignored: a reference that failed is still used, with whatever
  // its fields hold.
  if (!ref.m_calculated) ref.Calculate(data, node, services, extra);
  self.UseReference(&ref, data, node, services, extra);
}

// The named datum of each of the datum's references, in order.
template <class F>
void ForEachReference(const CUOrdAIOrderData& self, CUOrdAIOrderDataArray* data, F&& f) {
  for (const std::string& name : self.m_dataReferences) {
    if (name.empty()) continue;
    if (CUOrdAIOrderData* d = data->FindByName(name)) f(*d);
  }
}

}  // namespace

namespace qor::data {

// The position of the AI help map object of that name; false when the map
// has no help map or no such object.
bool FindHelpObject(CQorGameMap* map, const std::string& name, float* x, float* y, float* direction) {
  CAITerrainArray* help = map ? map->GetAIHelpMap() : nullptr;
  if (!help || name.empty()) return false;
  // Only support-by-fire objects are assigned to platoons by name.
  auto* sbf = dynamic_cast<CAITerrainSBF*>(FindNamedEntry(*help, name));
  // The first entry with the name decides: if it is of another type, a later one of the same name
  // is not tried.
  if (!sbf) return false;
  *x = sbf->m_centreX;
  *y = sbf->m_centreY;
  if (direction) *direction = sbf->m_facing;
  return true;
}

}  // namespace qor::data

// --- mode of travel ------------------------------------------------------------

int CUOrdAIOrderDataModeOfTravel::Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                                            const qor::OrderServices& services, int extra) {
  if (!node || !services.units || !services.db || !data) return 0;
  m_mode = 0;
  m_moverSummary = 0;
  if (!CUOrdAIOrderData::Calculate(data, node, services, extra)) return 0;
  // The bits of this summary drive all the choices below; it is kept whole because a route builds
  // its travel mode from it.
  const int s = node->PassTaskOrgToUnits(services.units, services.db, true);
  m_moverSummary = s;
  // A forced dismounted node with the 0x2 bit gets exactly 0x2, without the 0x30 bits that the
  // other cases carry over.
  if (m_forceDismounted && (s & 0x2)) {
    m_mode = 0x2;
    return 1;
  }
  const bool shortOfPlaces = !m_forceDismounted && (s & 0x2) &&
                             node->ApplyUnitsQuery(1, services.units, services.db) <
                                 node->ApplyUnitsQuery(2, services.units, services.db);
  // The first hit wins, so a mixed force gets just one of 0x2, 0x40, 0x1, 0x4 and 0x8. A summary
  // of 0x15 gives 0x1, and the 0x10 carried over at the end makes the mode 0x11.
  if (shortOfPlaces) {
    m_mode = 0x2;
  } else if (s & 0x40) {
    m_mode = 0x40;
  } else if (s & 0x1) {
    m_mode = 0x1;
  } else if (s & 0x4) {
    m_mode = 0x4;
  } else if (s & 0x8) {
    m_mode = 0x8;
  }
  m_mode |= s & 0x30;
  return 1;
}

int CUOrdAIOrderDataModeOfTravel::UseReference(CUOrdAIOrderData*, CUOrdAIOrderDataArray*,
                                               CHierarchyPlatoon* node, const qor::OrderServices&,
                                               int extra) {
  return extra != 0 || node != nullptr;
}

int CUOrdAIOrderDataModeOfTravel::AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source,
                                             CHierarchyPlatoon* node, int, const qor::OrderServices& services,
                                             int*) {
  if (!source || source->GetKindBit() != GetKindBit()) return 0;
  // Just the flag is inherited, since the mode depends on the units of the receiving node and is
  // worked out anew.
  m_forceDismounted = static_cast<const CUOrdAIOrderDataModeOfTravel*>(source)->m_forceDismounted;
  return Calculate(data, node, services, 1);
}

int CUOrdAIOrderDataModeOfTravel::CopyValues(const CUOrdAIOrderData* source) {
  if (source && source->GetKindBit() == GetKindBit() && TakesValues(*this))
    m_forceDismounted = static_cast<const CUOrdAIOrderDataModeOfTravel*>(source)->m_forceDismounted;
  return 1;
}

// --- ORP ------------------------------------------------------------------------

namespace {

// The nearer of the candidate and the point becomes the candidate; an unset
// candidate always gives way.
void TakeNearerCandidate(CUOrdAIOrderDataORP& orp, CHierarchyPlatoon* node, qor::UnitsComponent* units,
                         float x, float y) {
  float nx = 0.0f;
  float ny = 0.0f;
  // Distances count from the node, so without its position the candidate is left as it was.
  if (!NodePosition(node, units, &nx, &ny)) return;
  const float candidate = (orp.m_candidateX < 0.0f || orp.m_candidateY < 0.0f)
                              ? 999999.0f
                              : qor::Distance(nx, ny, orp.m_candidateX, orp.m_candidateY);
  // On equal distances the present candidate stays, so the order in which references are used
  // decides a tie.
  if (IsSet(orp.m_candidateX, orp.m_candidateY) && candidate <= qor::Distance(nx, ny, x, y)) return;
  orp.m_candidateX = x;
  orp.m_candidateY = y;
}

// The point a support-by-fire datum gives a node: its help map object, its
// own entry, else the datum's SBF point.
void SBFPointFor(const CUOrdAIOrderDataSBFLocation& sbf, const std::string& name, CQorGameMap* map, float* x,
                 float* y) {
  *x = sbf.m_sbfX;
  *y = sbf.m_sbfY;
  // The first entry of that name decides. A help map object takes precedence, because a platoon
  // matched to one has -99 as its own coordinates; if the object cannot be found, those -99 values
  // go out and fail the caller's IsSet test.
  for (size_t i = 0; i < sbf.m_platoonNames.size() && i < sbf.m_entries.size(); ++i) {
    if (sbf.m_platoonNames[i] != name) continue;
    float ox = 0.0f;
    float oy = 0.0f;
    const std::string object = i < sbf.m_objectNames.size() ? sbf.m_objectNames[i] : std::string();
    if (FindHelpObject(map, object, &ox, &oy, nullptr) && IsSet(ox, oy)) {
      *x = ox;
      *y = oy;
    } else {
      *x = sbf.m_entries[i].x;
      *y = sbf.m_entries[i].y;
    }
    return;
  }
}

}  // namespace

// Objective and obstacle line compete for the candidate by distance, a firing position replaces it
// outright, and the common weapon range supplies the distance to keep from it.
int CUOrdAIOrderDataORP::UseReference(CUOrdAIOrderData* ref, CUOrdAIOrderDataArray*, CHierarchyPlatoon* node,
                                      const qor::OrderServices& services, int extra) {
  if (!node) return 0;
  if (!ref) return 1;
  switch (ref->GetKindBit()) {
    case qor::data_kind::kObjective:
      if (extra == 0) {
        float ax = 0.0f;
        float ay = 0.0f;
        static_cast<CUOrdAIOrderDataObjective*>(ref)->GetApproachPoint(node, services.units, node->m_side,
                                                                       &ax, &ay);
        TakeNearerCandidate(*this, node, services.units, ax, ay);
      }
      break;
    case qor::data_kind::kObstacleLine:
      if (extra == 0) {
        float cx = 0.0f;
        float cy = 0.0f;
        ref->GetCentre(&cx, &cy);
        TakeNearerCandidate(*this, node, services.units, cx, cy);
      }
      break;
    case qor::data_kind::kModeOfTravel:
      m_travelWord = static_cast<CUOrdAIOrderDataModeOfTravel*>(ref)->m_mode;
      break;
    case qor::data_kind::kSBFLocation:
    case qor::data_kind::kIFPositionArea:
      if (extra == 0) {
        float x = 0.0f;
        float y = 0.0f;
        SBFPointFor(*static_cast<CUOrdAIOrderDataSBFLocation*>(ref), node->m_name, services.map, &x, &y);
        // No comparison here: a position assigned to this node outranks a nearer objective or
        // obstacle line that was used before it.
        if (IsSet(x, y)) {
          m_candidateX = x;
          m_candidateY = y;
        }
      }
      break;
    case qor::data_kind::kCommonWeaponRange:
      if (extra == 0) {
        const auto* cwr = static_cast<CUOrdAIOrderDataCommonWeaponRange*>(ref);
        // A negative range leaves the distance unknown, which makes Calculate fall back to the
        // node's own position for an ORP not entered with the mouse.
        m_defaultDistance = cwr->m_commonRange;
        m_bosFilter = cwr->m_bosFilter;
      }
      break;
    default: break;
  }
  return 1;
}

// Sets the ORP short of the candidate, on the line back towards the node, then moves it sideways
// off blocked ground. With extra other than 0 just the travel word is refreshed and the copied
// points stand.
int CUOrdAIOrderDataORP::Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                                   const qor::OrderServices& services, int extra) {
  if (!node || !services.units || !services.db || !data) return 0;
  if (extra == 0) {
    if (!m_mouseInput) m_orpX = m_orpY = 0.0f;
    m_candidateX = m_candidateY = -99.0f;
    m_defaultDistance = -99.0f;
  }
  m_travelWord = -99;
  // The range first, so that the objective and the obstacle line set the
  // candidate against a known distance.
  static constexpr int kPassKinds[3] = {qor::data_kind::kCommonWeaponRange, qor::data_kind::kObjective,
                                        qor::data_kind::kObstacleLine};
  // With extra 0 each pass takes one kind of reference, in the order of the array; otherwise all
  // passes look for the mode of travel.
  for (int pass : {0, 1, 2}) {
    ForEachReference(*this, data, [&](CUOrdAIOrderData& d) {
      const int kind = d.GetKindBit();
      if ((extra == 0 && kind == kPassKinds[pass]) || (extra != 0 && kind == qor::data_kind::kModeOfTravel))
        UseCalculated(*this, d, data, node, services, extra);
    });
  }
  if (extra != 0) return 1;
  if (!CUOrdAIOrderData::Calculate(data, node, services, extra)) return 0;
  // No mode of travel was referenced, so the units' own mover classes decide what ground counts as
  // blocked.
  if (m_travelWord < 0) m_travelWord = TravelClass(*node, services);
  float nx = 0.0f;
  float ny = 0.0f;
  const bool known = NodePosition(node, services.units, &nx, &ny);
  // Without a candidate, a distance or a travel word no point can be derived: an entered ORP is
  // accepted as it is, and otherwise the node rallies where it stands.
  if (!IsSet(m_candidateX, m_candidateY) || m_defaultDistance < 0.0f || m_travelWord < 0) {
    if (m_mouseInput) return 1;
    if (!known || !IsSet(nx, ny)) return 0;
    m_orpX = nx;
    m_orpY = ny;
    return 1;
  }
  if (!known) return 0;
  // The bearing from the candidate to the node; a2 is a quarter turn from it and gives the
  // sideways direction.
  const float a = std::atan2(nx - m_candidateX, ny - m_candidateY);
  float a2 = a + kPi / 2.0f;
  if (a2 > kPi) a2 -= kTwoPi;
  float s = m_defaultDistance;
  const float d = qor::Distance(nx, ny, m_candidateX, m_candidateY);
  // A node closer than s would get an ORP behind itself, so half the distance is used: with s 1500
  // and d 800 the ORP lies 400 from the candidate, midway.
  if (d < s) s = d / 2.0f;
  if (!m_mouseInput) {
    m_orpX = m_candidateX + std::sin(a) * s;
    m_orpY = m_candidateY + std::cos(a) * s;
  }
  // Steps of 10 units stay short of s: 400 gives n 40 and a last step of 390.
  const int n = static_cast<int>(s * 0.1f);
  CQorGameMap* map = services.map;
  auto blocked = [&](float x, float y) {
    return map->IsPositionBlocked(x, y, services.obstacles, m_travelWord, node->m_side, -99) != 0;
  };
  if (map && blocked(m_orpX, m_orpY)) {
    // Each distance is tried on the a2 side first, then on the other. If every step is blocked,
    // the ORP stays where it was and the method still returns 1.
    for (int k = 1; k < n; ++k) {
      const float step = static_cast<float>(k) * 10.0f;
      const float px = m_orpX + std::sin(a2) * step;
      const float py = m_orpY + std::cos(a2) * step;
      if (!blocked(px, py)) {
        m_orpX = px;
        m_orpY = py;
        break;
      }
      const float mx = m_orpX - std::sin(a2) * step;
      const float my = m_orpY - std::cos(a2) * step;
      if (!blocked(mx, my)) {
        m_orpX = mx;
        m_orpY = my;
        break;
      }
    }
  }
  return 1;
}

int CUOrdAIOrderDataORP::BeginMouseInput(const qor::OrderServices& services, CHierarchyPlatoon* node,
                                         float pendingA, float pendingB) {
  if (!m_mouseInput) return 1;
  if (!node || !services.units || !services.db) return 0;
  const bool started =
      qor::App().BeginMapInput(m_dataName, m_mouseInputText, 4, 30.0f, -99.0f, pendingA, pendingB);
  // An ORP already known is offered for confirmation, so the user need not click again.
  if (started && IsSet(m_orpX, m_orpY)) {
    auto& tool = qor::App().MapInput();
    tool.x1 = m_orpX;
    tool.y1 = m_orpY;
    tool.seeded[0] = tool.seeded[1] = true;
    qor::App().EnableMapInputOK(true);
  }
  return started ? 1 : 0;
}

int CUOrdAIOrderDataORP::TakeMapInput(const qor::OrderServices&, CHierarchyPlatoon*, float, float, int* more,
                                      int* second) {
  *more = 0;
  *second = 0;
  if (m_mouseInput) {
    m_orpX = qor::App().MapInput().x1;
    m_orpY = qor::App().MapInput().y1;
  }
  return 1;
}

int CUOrdAIOrderDataORP::AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source,
                                    CHierarchyPlatoon* node, int, const qor::OrderServices& services, int*) {
  if (!source || source->GetKindBit() != GetKindBit()) return 0;
  const auto* src = static_cast<const CUOrdAIOrderDataORP*>(source);
  m_bosFilter = src->m_bosFilter;
  m_orpX = src->m_orpX;
  m_orpY = src->m_orpY;
  m_candidateX = src->m_candidateX;
  m_candidateY = src->m_candidateY;
  m_defaultDistance = src->m_defaultDistance;
  // With extra 1 the copied points are not reset, so the node shares the source's ORP and gets its
  // own travel word.
  Calculate(data, node, services, 1);
  return 1;
}

void CUOrdAIOrderDataORP::Draw(CHierarchyPlatoon*, const qor::OrderServices&) {
  if (m_mouseInput && IsSet(m_orpX, m_orpY))
    qor::App().DrawMapInputGraphic(m_orpX, m_orpY, -99.0f, -99.0f, 4, 30.0f, -99.0f, "");
}

int CUOrdAIOrderDataORP::CopyValues(const CUOrdAIOrderData* source) {
  if (source && source->GetKindBit() == GetKindBit() && TakesValues(*this)) {
    m_orpX = static_cast<const CUOrdAIOrderDataORP*>(source)->m_orpX;
    m_orpY = static_cast<const CUOrdAIOrderDataORP*>(source)->m_orpY;
  }
  return 1;
}

// --- route -----------------------------------------------------------------------

namespace {

const std::string& FormationBySize(const CUOrdAIOrderDataFormation& f, int unitSize,
                                   const std::string& other) {
  if (unitSize == qor::echelon::kPlatoon) return f.m_platoonFormation;
  if (unitSize == qor::echelon::kCompany) return f.m_companyFormation;
  return other;
}

}  // namespace

// Fills the start and end points by rank: for the start an ORP beats an obstacle line, which beats
// an objective's approach point; for the end an objective's centre comes first and the others fill
// it when unset.
int CUOrdAIOrderDataRoute::UseReference(CUOrdAIOrderData* ref, CUOrdAIOrderDataArray*,
                                        CHierarchyPlatoon* node, const qor::OrderServices& services,
                                        int extra) {
  if (!node) return 0;
  if (!ref) return 1;
  float x = 0.0f;
  float y = 0.0f;
  switch (ref->GetKindBit()) {
    case qor::data_kind::kObjective:
      if (extra == 0) {
        const auto* objective = static_cast<CUOrdAIOrderDataObjective*>(ref);
        if (!IsSet(m_startX, m_startY))
          objective->GetApproachPoint(node, services.units, node->m_side, &m_startX, &m_startY);
        objective->GetCentre(&x, &y);
        if (IsSet(x, y)) {
          m_endX = x;
          m_endY = y;
        }
      }
      break;
    case qor::data_kind::kObstacleLine:
      if (extra == 0) {
        ref->GetCentre(&x, &y);
        if (!m_startFromORP) {
          m_startX = x;
          m_startY = y;
        }
        float nx = 0.0f;
        float ny = 0.0f;
        if (NodePosition(node, services.units, &nx, &ny) && !IsSet(m_endX, m_endY)) {
          m_endX = x;
          m_endY = y;
        }
      }
      break;
    case qor::data_kind::kModeOfTravel: {
      const auto* mode = static_cast<CUOrdAIOrderDataModeOfTravel*>(ref);
      m_travelMode = mode->m_moverSummary;
      // The summary may hold 0x2 although the node was not given that mode; it is then dropped, so
      // a summary of 0x3 with mode 0x1 becomes 0x1.
      if (!(mode->m_mode & 0x2)) m_travelMode &= ~0x2;
      break;
    }
    case qor::data_kind::kFormation: {
      // The name must be a copy: for a node that is neither platoon nor company the result refers
      // to the temporary, which ends with this statement.
      const std::string name =
          FormationBySize(*static_cast<CUOrdAIOrderDataFormation*>(ref), node->GetUnitSize(), std::string());
      bool listed = false;
      // Several formations may give the same name. The first stays in front, and Calculate
      // measures the route by that one.
      for (const std::string& n : m_formationNames) listed = listed || n == name;
      if (!listed) m_formationNames.push_back(name);
      break;
    }
    case qor::data_kind::kORP: {
      const auto* orp = static_cast<CUOrdAIOrderDataORP*>(ref);
      if (extra == 0) {
        m_startX = orp->m_orpX;
        m_startY = orp->m_orpY;
        m_startFromORP = 1;
      }
      // For a node of another size the name already held is passed in and so kept.
      m_orpFormationName = FormationBySize(*orp, node->GetUnitSize(), m_orpFormationName);
      break;
    }
    case qor::data_kind::kIFPositionArea:
    case qor::data_kind::kSBFLocation:
      // Not tied to extra, unlike the other points, but an end that is already set stands.
      if (!IsSet(m_endX, m_endY)) {
        m_endX = static_cast<CUOrdAIOrderDataSBFLocation*>(ref)->m_sbfX;
        m_endY = static_cast<CUOrdAIOrderDataSBFLocation*>(ref)->m_sbfY;
      }
      break;
    default: break;
  }
  return 1;
}

// Settles start and end from the references, measures the formation, and lays a path from the live
// node's position or from the end of the path it already has.
int CUOrdAIOrderDataRoute::Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                                     const qor::OrderServices& services, int extra) {
  if (!node || !services.units || !services.db || !data) return 0;
  m_formationNames.clear();
  m_orpFormationName.clear();
  m_travelMode = 0;
  // Any other pass keeps the start and end that AssignFrom copied, and lays this node's own path
  // with them.
  if (extra == 0) {
    m_startFromORP = 0;
    m_startX = m_startY = m_endX = m_endY = -99.0f;
  }
  // The objective before the obstacle line before the ORP: a start the ORP
  // gave is not moved again.
  static constexpr int kPassKinds[3] = {qor::data_kind::kObjective, qor::data_kind::kObstacleLine,
                                        qor::data_kind::kORP};
  for (int pass : {0, 1, 2}) {
    ForEachReference(*this, data, [&](CUOrdAIOrderData& d) {
      const int kind = d.GetKindBit();
      // With extra other than 0 every reference is used in all three passes, so the check for
      // listed formations keeps each name from entering three times.
      const bool ownPass = kind == kPassKinds[pass] && (extra == 0 || pass == 2);
      if (extra != 0 || ownPass || (kind == qor::data_kind::kModeOfTravel && !d.m_calculated))
        UseCalculated(*this, d, data, node, services, extra);
    });
  }
  if (!CUOrdAIOrderData::Calculate(data, node, services, extra) || !IsSet(m_startX, m_startY)) return 0;
  // The node may be a copy; its position, path and formation are read from the platoon the units
  // hold under the same name.
  CHierarchyPlatoon* live = services.units->FindPlatoonByName(node->m_name);
  if (!live) return 0;
  // With no end the route points 100 units along the mission heading: start (2000, 3000) and a
  // heading of a quarter turn give (2100, 3000). A heading of -99 means none, and end and start
  // stay equal.
  if (!IsSet(m_endX, m_endY)) {
    m_endX = m_startX;
    m_endY = m_startY;
    const float heading = qor::App().GetMissionHeading(node->m_side);
    if (heading != -99.0f) {
      m_endX += std::sin(heading) * 100.0f;
      m_endY += std::cos(heading) * 100.0f;
    }
  }
  std::string formation;
  const CUOrdPlatoonFormation* order = live->GetFormationOrder();
  if (!m_formationNames.empty()) {
    formation = m_formationNames.front();
  } else if (order) {
    formation = order->m_formationName;
  }
  if (m_travelMode == 0) m_travelMode = live->PassTaskOrgToUnits(services.units, services.db, true);
  float radius = 0.0f;
  float halfWidth = 0.0f;
  float depth = 0.0f;
  // The route is laid for the formation it names: that template's extent
  // for this node, else (an area or unknown name) the current formation's.
  if (formation.empty() ||
      !live->MeasureFormation(formation, &radius, &halfWidth, &depth, services.units, services.db)) {
    // An empty name and no order leave the extents at 0, and the route is built with those.
    if (order) order->GetExtent(&radius, &halfWidth, &depth, false);
  }
  float lx = 0.0f;
  float ly = 0.0f;
  if (!NodePosition(live, services.units, &lx, &ly)) return 0;
  if (m_useCurrentPath) {
    // The live node's own path stands; the stretch from its end to the
    // start point is routed on.
    m_path = std::make_unique<CNodeArray>(*live->m_path);
    if (m_path->GetSize() > 0) {
      const CNode* last = m_path->GetAt(m_path->GetSize() - 1);
      // Compared exactly: unless the path ends on the very start point, a joining stretch is laid.
      // An empty path has no end to join from and gets the single node below.
      if (last->m_x != m_startX || last->m_y != m_startY) {
        CNodeArray joint;
        if (joint.BuildRoute(live->GetUnitSize(), radius, halfWidth, last->m_x, last->m_y, m_startX, m_startY,
                             m_endX, m_endY, services.units, services.obstacles, live, -99, services.map,
                             m_formationNames, m_orpFormationName, m_travelMode))
          m_path->AppendFrom(&joint);
      }
    }
  } else {
    m_path = std::make_unique<CNodeArray>();
    m_path->BuildRoute(live->GetUnitSize(), radius, halfWidth, lx, ly, m_startX, m_startY, m_endX, m_endY,
                       services.units, services.obstacles, live, -99, services.map, m_formationNames,
                       m_orpFormationName, m_travelMode);
  }
  // A successful calculation leaves at least one node, so users of the path can read its first
  // element; the fallback is the node's present position.
  if (m_path->GetSize() == 0) m_path->Add(std::make_unique<CNode>(lx, ly, nullptr));
  return 1;
}

int CUOrdAIOrderDataRoute::AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source,
                                      CHierarchyPlatoon* node, int, const qor::OrderServices& services,
                                      int*) {
  if (!source || source->GetKindBit() != GetKindBit()) return 0;
  const auto* src = static_cast<const CUOrdAIOrderDataRoute*>(source);
  m_useCurrentPath = src->m_useCurrentPath;
  m_startX = src->m_startX;
  m_startY = src->m_startY;
  m_endX = src->m_endX;
  m_endY = src->m_endY;
  m_startFromORP = src->m_startFromORP;
  Calculate(data, node, services, 1);
  return 1;
}

int CUOrdAIOrderDataRoute::CopyValues(const CUOrdAIOrderData* source) {
  if (source && source->GetKindBit() == GetKindBit() && TakesValues(*this)) {
    const auto* src = static_cast<const CUOrdAIOrderDataRoute*>(source);
    // Each datum owns its path through a unique pointer, so the array is copied, not shared.
    m_path = std::make_unique<CNodeArray>(*src->m_path);
    m_useCurrentPath = src->m_useCurrentPath;
  }
  return 1;
}
