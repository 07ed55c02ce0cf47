// Common weapon range, obstacle line and breach lane data: the stand-off of
// a force, where its obstacles go and where its engineers breach.

#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/vehicle.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ai_order_data_support.h"
#include "model/units/units_component.h"

using namespace qor::data;

namespace {

// CopyValues asks this of the receiving datum: one that is neither entered nor marked by the
// player keeps its own calculated values.
bool TakesValues(const CUOrdAIOrderData& d) { return d.m_playerInput || d.m_mouseInput; }

// Rounds a value of zero or more to the nearest whole number: 12.4 gives 12 and 12.5 gives 13. The
// cast cuts towards zero, so -12.6 gives -12.
int TruncHalf(float v) { return static_cast<int>(v + 0.5f); }

// The node's point in the objective for the BOS filter: after the
// deployment phase the units' centre inside the objective, else its centre.
void PointInArea(const CRect& r, int bosFilter, CHierarchyPlatoon* node, const qor::OrderServices& s,
                 float* x, float* y) {
  *x = -99.0f;
  *y = -99.0f;
  // During deployment, or without a units component, the rectangle's centre is used at once.
  if (!qor::App().IsDeploymentPhase() && s.units) {
    float ux = -99.0f;
    float uy = -99.0f;
    s.units->GetUnitsCentreInArea(r, bosFilter, node, s.db, &ux, &uy);
    // ux starts at -99, so a positive value shows that a centre was delivered; otherwise the
    // rectangle's centre below serves.
    if (ux > 0.0f) {
      *x = ux;
      *y = uy;
      return;
    }
  }
  *x = static_cast<float>(r.left + r.right) / 2.0f;
  *y = static_cast<float>(r.top + r.bottom) / 2.0f;
}

// Into [-pi, pi].
float WrapClosed(float a) { return qor::WrapAngle(a, {-kPi, kPi, kTwoPi}); }

}  // namespace

// --- common weapon range -----------------------------------------------------------

int CUOrdAIOrderDataCommonWeaponRange::UseReference(CUOrdAIOrderData* ref, CUOrdAIOrderDataArray*,
                                                    CHierarchyPlatoon* node,
                                                    const qor::OrderServices& services, int) {
  // The base Calculate calls this for the data the datum names. A Divide Force datum supplies the
  // force whose weapons are measured, and other kinds are ignored.
  if (ref && ref->GetKindBit() == qor::data_kind::kDivideForce) {
    m_force.Select(static_cast<CUOrdAIOrderDataDivideForce*>(ref), node, services, m_referencedForce,
                   m_bosFilter, m_hierarchyName, m_faction);
  }
  return 1;
}

int CUOrdAIOrderDataCommonWeaponRange::Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                                                 const qor::OrderServices& services, int extra) {
  if (!node || !services.units || !services.db) return 0;
  // extra is 0 for a calculation from scratch and 1 when AssignFrom has just copied a superior's
  // values. In the second case the copied range survives an early return, such as the one for a
  // missing data list.
  if (extra == 0) m_commonRange = 0.0f;
  // The old force must go before the base walk, since UseReference fills m_force during it and the
  // tests below ask whether that happened.
  m_force.Set(nullptr);
  if (!CUOrdAIOrderData::Calculate(data, node, services, extra)) return 0;
  // A force that this datum does not own counts as none, which sends it on to the selection below.
  if (!m_force.ownsForce || !m_force.force) m_force.Set(nullptr);
  if (!m_force.force) {
    // No reference supplied a force, so the selection is made again with what FirstDivideForce
    // gets from the list.
    m_force.Select(FirstDivideForce(data), node, services, m_referencedForce, m_bosFilter, m_hierarchyName,
                   m_faction);
    if (!m_force.force) {
      // Having no force is a valid outcome: the range is 0 and the calculation still succeeds.
      m_commonRange = 0.0f;
      return 1;
    }
  }
  float sum = 0.0f;
  int count = 0;
  // The class name in the call switches off virtual dispatch, so each visited node is summed by
  // the CHierarchyPlatoon version. Sum and count run on across all nodes, which makes the result
  // an average over what was counted and not an average of node averages.
  ForEachNode(*m_force.force, [&](const CHierarchyPlatoon& n) {
    sum += n.CHierarchyPlatoon::SumWeaponValue(m_bosFilter, m_minimumPenetration, services.units, services.db,
                                               &count);
  });
  // With a sum of 4500 and a count of 3 the range is 1500, and a fraction of 0.8 brings it to
  // 1200. A count of 0 leaves the sum as it is and avoids dividing by zero; a fraction of 0 or
  // less means no scaling.
  m_commonRange = count > 0 ? sum / static_cast<float>(count) : sum;
  if (m_fraction > 0.0f) m_commonRange *= m_fraction;
  return 1;
}

int CUOrdAIOrderDataCommonWeaponRange::AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source,
                                                  CHierarchyPlatoon* node, int,
                                                  const qor::OrderServices& services, int*) {
  if (!source || source->GetKindBit() != GetKindBit()) return 0;
  const auto* src = static_cast<const CUOrdAIOrderDataCommonWeaponRange*>(source);
  m_faction = src->m_faction;
  m_minimumPenetration = src->m_minimumPenetration;
  m_fraction = src->m_fraction;
  m_referencedForce = src->m_referencedForce;
  m_bosFilter = src->m_bosFilter;
  m_hierarchyName = src->m_hierarchyName;
  m_commonRange = src->m_commonRange;
  // The superior's force is not taken over. If the source owned one, the selection and the range
  // are worked out again for this node; otherwise the copied range stands.
  m_force.Set(nullptr);
  if (src->m_force.ownsForce && src->m_force.force) Calculate(data, node, services, 1);
  return 1;
}

// --- obstacle line ----------------------------------------------------------------

int CUOrdAIOrderDataObstacleLine::BeginMouseInput(const qor::OrderServices& services, CHierarchyPlatoon* node,
                                                  float pendingA, float pendingB) {
  // A datum not marked on the map reports success without starting the tool.
  if (!m_mouseInput) return 1;
  if (!node || !services.units || !services.db) return 0;
  const bool started =
      qor::App().BeginMapInput(m_dataName, m_mouseInputText, 8, -99.0f, -99.0f, pendingA, pendingB);
  // Zero stands for an end not yet set, so all four values must be positive before an earlier line
  // is shown again. Such a line is complete, hence OK is enabled at once and the player can accept
  // it unchanged.
  if (started && m_x1 > 0 && m_y1 > 0 && m_x2 > 0 && m_y2 > 0) {
    auto& tool = qor::App().MapInput();
    tool.x1 = static_cast<float>(m_x1);
    tool.y1 = static_cast<float>(m_y1);
    tool.x2 = static_cast<float>(m_x2);
    tool.y2 = static_cast<float>(m_y2);
    tool.seeded[0] = tool.seeded[1] = true;
    qor::App().EnableMapInputOK(true);
  }
  return started ? 1 : 0;
}

int CUOrdAIOrderDataObstacleLine::TakeMapInput(const qor::OrderServices&, CHierarchyPlatoon*, float, float,
                                               int* more, int* second) {
  *more = 0;
  *second = 0;
  // The tool's points are read only for a datum flagged for map input; otherwise the line stays
  // and the call still succeeds.
  if (m_mouseInput) {
    const auto& tool = qor::App().MapInput();
    m_x1 = TruncHalf(tool.x1);
    m_y1 = TruncHalf(tool.y1);
    m_x2 = TruncHalf(tool.x2);
    m_y2 = TruncHalf(tool.y2);
  }
  return 1;
}

int CUOrdAIOrderDataObstacleLine::UseReference(CUOrdAIOrderData* ref, CUOrdAIOrderDataArray*,
                                               CHierarchyPlatoon* node, const qor::OrderServices& services,
                                               int extra) {
  // On a line handed down by a superior, with extra not 0, references must not overwrite the
  // copied values.
  if (extra != 0) return 1;
  if (!node) return 0;
  if (!ref) return 1;
  switch (ref->GetKindBit()) {
    // The objective is turned into a point with m_bosFilter, so the filter has to be known by now.
    // Calculate sees to that by using the weapon range data first.
    case qor::data_kind::kObjective:
      PointInArea(static_cast<CUOrdAIOrderDataObjective*>(ref)->m_rect, m_bosFilter, node, services,
                  &m_centreX, &m_centreY);
      break;
    case qor::data_kind::kORP:
      m_facingX = static_cast<CUOrdAIOrderDataORP*>(ref)->m_orpX;
      m_facingY = static_cast<CUOrdAIOrderDataORP*>(ref)->m_orpY;
      break;
    // The force's common range becomes the distance between the objective and the line, and its
    // filter also decides whose centre PointInArea looks for.
    case qor::data_kind::kCommonWeaponRange:
      m_standOff = static_cast<CUOrdAIOrderDataCommonWeaponRange*>(ref)->m_commonRange;
      m_bosFilter = static_cast<CUOrdAIOrderDataCommonWeaponRange*>(ref)->m_bosFilter;
      break;
    default: break;
  }
  return 1;
}

int CUOrdAIOrderDataObstacleLine::Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                                            const qor::OrderServices& services, int extra) {
  if (!node || !services.units || !services.db || !data) return 0;
  if (extra == 0) {
    // A line the player marked is kept; a calculated one starts from nothing so that old ends
    // cannot survive a failed run.
    if (!m_mouseInput) m_x1 = m_y1 = m_x2 = m_y2 = 0;
    m_centreX = m_centreY = m_facingX = m_facingY = 0.0f;
    // This distance applies when no Common Weapon Range datum is referenced.
    m_standOff = 200.0f;
    m_bosFilter = 0;
    // The stand-off and the filter are known before the objective is used.
    for (const std::string& name : m_dataReferences) {
      CUOrdAIOrderData* d = name.empty() ? nullptr : data->FindByName(name);
      if (!d || d->GetKindBit() != qor::data_kind::kCommonWeaponRange) continue;
      if (!d->m_calculated) d->Calculate(data, node, services, 0);
      UseReference(d, data, node, services, 0);
    }
  }
  // The base walk now uses the objective and the ORP. It uses the weapon range data a second time,
  // which sets the same values again.
  if (!CUOrdAIOrderData::Calculate(data, node, services, extra)) return 0;
  // Without a centre there is nothing to place a line by: a marked line stands as drawn, a
  // calculated one fails.
  if (!IsSet(m_centreX, m_centreY)) return m_mouseInput ? 1 : 0;
  float a = 0.0f;
  int t = 0;
  if (IsSet(m_facingX, m_facingY)) {
    // The x difference comes first, so angles count from the +y axis towards +x; the sines for x
    // and cosines for y below follow from that.
    a = std::atan2(m_facingX - m_centreX, m_facingY - m_centreY);
    // The factor is 6400 / (2 * pi), which turns radians into mils with 6400 to the full turn.
    t = static_cast<int>(a * 1018.5916f + 0.5f);
  } else {
    // With no facing point the line lies on the side opposite to the mission direction, half a
    // turn or 3200 mils away.
    t = MissionMils(node->m_side) - 3200;
    if (t < 0) t += 6400;
    a = static_cast<float>(t) * kRadiansPerMil;
  }
  // The line runs at a quarter turn, 1600 mils, to the facing direction. The smallest t is about
  // -3200, which gives -4800 here, so adding a single turn is enough to make it positive.
  int lineMils = t - 1600;
  if (lineMils < 0) lineMils += 6400;
  const float h = static_cast<float>(lineMils) * kRadiansPerMil;
  const float qx = m_centreX + m_standOff * std::sin(a);
  const float qy = m_centreY + m_standOff * std::cos(a);
  if (!m_mouseInput) {
    m_x1 = TruncHalf(qx + 300.0f * std::sin(h));
    m_y1 = TruncHalf(qy + 300.0f * std::cos(h));
    m_x2 = TruncHalf(qx - 300.0f * std::sin(h));
    m_y2 = TruncHalf(qy - 300.0f * std::cos(h));
  }
  float cx = 0.0f;
  float cy = 0.0f;
  // The search starts from the middle of the line as it now stands, which for a marked line is the
  // player's and not the point worked out above.
  GetCentre(&cx, &cy);
  float width = -99.0f;
  float height = -99.0f;
  // With no extent both sizes are negative, so no point passes the inside test. The search then
  // ends in its first round, and services.map is not used when it is null.
  if (!services.map || !services.map->GetMapExtent(&width, &height)) width = height = -99.0f;
  int travel = TravelClass(*node, services);
  if (travel == 0) travel = 0x1;
  // One search step is 10 along the line's own direction.
  const float ux = 10.0f * std::sin(h);
  const float uy = 10.0f * std::cos(h);
  // A point is free when it lies strictly inside the map and nothing blocks
  // the force's movers there; each side of the line is searched until it
  // leaves the map.
  auto inside = [&](float x, float y) { return x > 0.0f && x < width && y > 0.0f && y < height; };
  auto free = [&](float x, float y) {
    return services.map->IsPositionBlocked(x, y, nullptr, travel, node->m_side, -99) == 0;
  };
  bool forwardDone = false;
  bool backwardDone = false;
  float px = 0.0f;
  float py = 0.0f;
  bool found = false;
  // Points are tried outward in turn: the middle, then 10 forward, 10 back, 20 forward, 20 back. A
  // side that leaves the map is finished for good, and since the steps keep growing both sides
  // finish in the end.
  for (int i = 0; !found && !(forwardDone && backwardDone); ++i) {
    const float fi = static_cast<float>(i);
    if (!forwardDone) {
      const float x = cx + fi * ux;
      const float y = cy + fi * uy;
      if (!inside(x, y)) {
        forwardDone = true;
      } else if (free(x, y)) {
        px = x;
        py = y;
        found = true;
        // Leaving here gives the forward side precedence at equal distance; going on would let the
        // backward point replace it.
        break;
      }
    }
    if (!backwardDone) {
      const float x = cx - fi * ux;
      const float y = cy - fi * uy;
      if (!inside(x, y)) {
        backwardDone = true;
      } else if (free(x, y)) {
        px = x;
        py = y;
        found = true;
      }
    }
  }
  if (!found) {
    // Zero ends mean "no line" to Draw and BeginMouseInput. This clears a line marked by the
    // player as well.
    m_x1 = m_y1 = m_x2 = m_y2 = 0;
    return 0;
  }
  // The line's middle moves onto the free point.
  const int dx = TruncHalf(px - cx);
  const int dy = TruncHalf(py - cy);
  // Both ends move by the same whole numbers, so the line keeps its length and direction.
  m_x1 += dx;
  m_x2 += dx;
  m_y1 += dy;
  m_y2 += dy;
  return 1;
}

int CUOrdAIOrderDataObstacleLine::AssignFrom(CUOrdAIOrderDataArray*, const CUOrdAIOrderData* source,
                                             CHierarchyPlatoon*, int, const qor::OrderServices&, int*) {
  // The finished line is copied together with the values it came from, and nothing is calculated
  // for the new node, so superior and subordinate share one line.
  if (!source || source->GetKindBit() != GetKindBit()) return 0;
  const auto* src = static_cast<const CUOrdAIOrderDataObstacleLine*>(source);
  m_x1 = src->m_x1;
  m_y1 = src->m_y1;
  m_x2 = src->m_x2;
  m_y2 = src->m_y2;
  m_obstacleTypes = src->m_obstacleTypes;
  m_centreX = src->m_centreX;
  m_centreY = src->m_centreY;
  m_facingX = src->m_facingX;
  m_facingY = src->m_facingY;
  m_standOff = src->m_standOff;
  m_bosFilter = src->m_bosFilter;
  return 1;
}

void CUOrdAIOrderDataObstacleLine::Draw(CHierarchyPlatoon*, const qor::OrderServices&) {
  if (m_mouseInput && m_x1 > 0 && m_y1 > 0 && m_x2 > 0 && m_y2 > 0)
    qor::App().DrawMapInputGraphic(static_cast<float>(m_x1), static_cast<float>(m_y1),
                                   static_cast<float>(m_x2), static_cast<float>(m_y2), 8, -99.0f, -99.0f, "");
}

// Unlike the base, a line without ends gives (0, 0) here and not -99.
void CUOrdAIOrderDataObstacleLine::GetCentre(float* x, float* y) const {
  *x = static_cast<float>(m_x1 + m_x2) * 0.5f;
  *y = static_cast<float>(m_y1 + m_y2) * 0.5f;
}

// A source of another kind, or a datum that takes no values, still gives 1, so CopyValuesByName
// goes on to the next datum.
int CUOrdAIOrderDataObstacleLine::CopyValues(const CUOrdAIOrderData* source) {
  if (source && source->GetKindBit() == GetKindBit() && TakesValues(*this)) {
    const auto* src = static_cast<const CUOrdAIOrderDataObstacleLine*>(source);
    m_obstacleTypes = src->m_obstacleTypes;
    m_x1 = src->m_x1;
    m_y1 = src->m_y1;
    m_x2 = src->m_x2;
    m_y2 = src->m_y2;
  }
  return 1;
}

// --- breach lane -----------------------------------------------------------------

int CUOrdAIOrderDataBreachLane::BeginMouseInput(const qor::OrderServices& services, CHierarchyPlatoon* node,
                                                float pendingA, float pendingB) {
  if (!m_mouseInput) return 1;
  if (!node || !services.units || !services.db) return 0;
  const int engineers =
      node->CountUnitsWithCapability(qor::bos::kEngineer, services.units, services.db, false);
  // The tool's size grows with the engineers to be fitted in: 3 of them at a spacing of 50 give
  // 300. It is passed for both dimensions.
  const float size = static_cast<float>(engineers * node->m_spacing * 2);
  const bool started =
      qor::App().BeginMapInput(m_dataName, m_mouseInputText, 16, size, size, pendingA, pendingB);
  // The circle is handed to the tool as the square around it, centre plus and minus radius.
  // TakeMapInput turns the square back into a circle.
  if (started && m_centreX > 0.0f && m_centreY > 0.0f && m_radius > 0.0f) {
    auto& tool = qor::App().MapInput();
    tool.x1 = m_centreX - m_radius;
    tool.y1 = m_centreY - m_radius;
    tool.x2 = m_centreX + m_radius;
    tool.y2 = m_centreY + m_radius;
    tool.seeded[0] = tool.seeded[1] = true;
    qor::App().EnableMapInputOK(true);
  }
  return started ? 1 : 0;
}

int CUOrdAIOrderDataBreachLane::TakeMapInput(const qor::OrderServices&, CHierarchyPlatoon*, float, float,
                                             int* more, int* second) {
  *more = 0;
  *second = 0;
  if (m_mouseInput) {
    const auto& tool = qor::App().MapInput();
    m_centreX = (tool.x1 + tool.x2) * 0.5f;
    m_centreY = (tool.y1 + tool.y2) * 0.5f;
    // The radius comes from the x side alone, and the absolute value allows the corners in either
    // order: x from 900 to 700 gives centre 800 and radius 100.
    m_radius = std::fabs(tool.x1 - tool.x2) * 0.5f;
  }
  return 1;
}

void CUOrdAIOrderDataBreachLane::CollectEngineerNames(CHierarchyPlatoon* hierarchy,
                                                      qor::UnitsComponent* units, CQorDatabase* db) {
  if (!hierarchy || !units || !db) return;
  // This flattens the hierarchy in place, so callers must pass a copy and not a unit in use. Names
  // are appended, so several references add up.
  CollectChildren(*hierarchy);
  for (int i = 0; i < hierarchy->GetChildCount(); ++i) {
    const CHierarchyElement* e = hierarchy->GetChild(i);
    if (e && (e->GetVehicleFlags(units, db, hierarchy->m_side) & qor::bos::kEngineer))
      m_laneNames.push_back(e->m_name);
  }
}

int CUOrdAIOrderDataBreachLane::UseReference(CUOrdAIOrderData* ref, CUOrdAIOrderDataArray*,
                                             CHierarchyPlatoon* node, const qor::OrderServices& services,
                                             int extra) {
  if (!node || !ref) return 0;
  switch (ref->GetKindBit()) {
    case qor::data_kind::kDivideForce: {
      CHierarchyArray copy(*static_cast<CUOrdAIOrderDataDivideForce*>(ref)->m_forces[0], false);
      // The side is needed before the names are collected, because the vehicle flags are looked up
      // with it.
      copy.m_side = node->m_side;
      CollectEngineerNames(&copy, services.units, services.db);
      break;
    }
    case qor::data_kind::kObstacleLine:
      // Position and direction are taken only for a calculation from scratch. With extra 1 they
      // were copied from the superior, while engineers and travel word are collected again for
      // this node.
      if (extra == 0) {
        const auto* line = static_cast<CUOrdAIOrderDataObstacleLine*>(ref);
        line->GetCentre(&m_lineCentreX, &m_lineCentreY);
        m_laneDirection = std::atan2(static_cast<float>(line->m_x2 - line->m_x1),
                                     static_cast<float>(line->m_y2 - line->m_y1));
      }
      break;
    case qor::data_kind::kModeOfTravel:
      m_travelWord = static_cast<CUOrdAIOrderDataModeOfTravel*>(ref)->m_mode;
      break;
    case qor::data_kind::kRoute:
      // An ORP wins over a route in whichever order they are referenced: the route's start fills
      // an unset staging point only, while the ORP below replaces what is there.
      if (extra == 0 && !IsSet(m_stagingX, m_stagingY)) {
        m_stagingX = static_cast<CUOrdAIOrderDataRoute*>(ref)->m_startX;
        m_stagingY = static_cast<CUOrdAIOrderDataRoute*>(ref)->m_startY;
      }
      break;
    case qor::data_kind::kORP:
      if (extra == 0 && static_cast<CUOrdAIOrderDataORP*>(ref)->m_orpX > 0.0f) {
        m_stagingX = static_cast<CUOrdAIOrderDataORP*>(ref)->m_orpX;
        m_stagingY = static_cast<CUOrdAIOrderDataORP*>(ref)->m_orpY;
      }
      break;
    default: break;
  }
  return 1;
}

int CUOrdAIOrderDataBreachLane::Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                                          const qor::OrderServices& services, int extra) {
  if (!node || !services.units || !services.db || !data) return 0;
  // The value -99 marks what no reference has supplied yet; the steps after the base walk test for
  // it. A circle marked by the player is kept.
  if (extra == 0) {
    if (!m_mouseInput) m_centreX = m_centreY = m_radius = 0.0f;
    m_stagingX = m_stagingY = m_lineCentreX = m_lineCentreY = -99.0f;
    m_laneDirection = m_approachAngle = -99.0f;
  }
  // These are cleared in both modes because UseReference fills them in both, and names left over
  // would be collected twice.
  m_travelWord = 0;
  m_laneNames.clear();
  m_lanes.clear();
  if (!CUOrdAIOrderData::Calculate(data, node, services, extra)) return 0;
  // The run for AssignFrom needs just the names and the travel word; that method matches the lanes
  // itself.
  if (extra != 0) return 1;
  // If neither ORP nor route gave a staging point, the node's own position serves.
  if (!IsSet(m_stagingX, m_stagingY) && !NodePosition(node, services.units, &m_stagingX, &m_stagingY))
    return 0;
  // The marked circle's centre takes the place of the obstacle line's centre, while the direction
  // still comes from the line if one was referenced.
  if (m_mouseInput) {
    m_lineCentreX = m_centreX;
    m_lineCentreY = m_centreY;
  }
  if (!IsSet(m_lineCentreX, m_lineCentreY)) return 0;
  // The exact comparison works because a real angle lies within one turn and cannot be -99.
  // Without an obstacle line, one is assumed at a quarter turn to the way from the staging point
  // to the centre.
  if (m_laneDirection == -99.0f) {
    m_laneDirection = std::atan2(m_lineCentreX - m_stagingX, m_lineCentreY - m_stagingY) + 1.570796f;
    // The sum lies between -pi/2 and 3*pi/2, so only the upper end can be exceeded.
    m_laneDirection = qor::WrapAngle(m_laneDirection, {-qor::kNoEnd, 3.14159f, 6.283185f});
  }
  // No Divide Force datum named an engineer, so the node's whole force is searched in a copy.
  // Without engineers there is nobody to give a lane to, and the calculation fails.
  if (m_laneNames.empty()) {
    std::unique_ptr<CHierarchyArray> force = CopyForce(*node);
    CollectEngineerNames(force.get(), services.units, services.db);
    if (m_laneNames.empty()) return 0;
  }
  if (m_travelWord == 0) m_travelWord = 0x1;
  CHierarchyPlatoon* live = services.units->FindPlatoonByName(node->m_name);
  if (!live) return 0;

  // The lanes run across the obstacle line, from the side the force comes
  // from; the live node's heading decides between two near-equal senses.
  const float g = std::atan2(m_lineCentreX - m_stagingX, m_lineCentreY - m_stagingY);
  // a1 and a2 are the two opposite directions that cross the line. Example: with a lane direction
  // of pi/2 they are pi and 0; coming from below, g is 0, so 0 becomes the approach and pi the way
  // back.
  const float a1 = WrapClosed(m_laneDirection + kPi / 2.0f);
  const float a2 = WrapClosed(a1 - kPi);
  const float d1 = WrapClosed(g - a1);
  const float d2 = WrapClosed(g - a2);
  float approach = std::fabs(d1) < std::fabs(d2) ? a1 : a2;
  float back = approach == a1 ? a2 : a1;
  // Compared within one turn: headings either side of south are near.
  if (std::fabs(WrapClosed(live->GetHeading(services.units) - approach)) > kPi / 2.0f)
    std::swap(approach, back);
  // After the swap test this is the crossing direction within a quarter turn of the live unit's
  // heading.
  m_approachAngle = approach;

  float k = qor::Distance(m_lineCentreX, m_lineCentreY, m_stagingX, m_stagingY);
  if (k >= 100.0f) k = 100.0f;
  if (k < 25.0f) k = 25.0f;
  // k is at most 100 here, so k and l add up to 200 and a lane has that full length. A staging
  // point 60 away gives 60 before the line and 140 beyond it.
  const float l = std::fabs(200.0f - k);
  m_lanes.assign(m_laneNames.size(), Lane{});
  int offsetStep = 0;
  float sign = 1.0f;
  // Lanes are tried at offsets 0, 20, -20, 40, -40 and so on along the line, up to 800 either way.
  // j moves on only when a lane is placed, while the offset moves on at every try, so two lanes do
  // not share an offset. If the offsets run out, the remaining lanes keep their initial values.
  for (size_t j = 0; j < m_lanes.size();) {
    if (sign < 0.0f) ++offsetStep;
    sign = -sign;
    if (offsetStep > 40) break;
    Lane& lane = m_lanes[j];
    lane.first = lane.second = 0;
    const float o = static_cast<float>(offsetStep) * sign * 20.0f;
    const float wx = m_lineCentreX + o * std::sin(m_laneDirection);
    const float wy = m_lineCentreY + o * std::cos(m_laneDirection);
    const float sx = wx + k * std::sin(back);
    const float sy = wy + k * std::cos(back);
    const float ex = wx + l * std::sin(approach);
    const float ey = wy + l * std::cos(approach);
    float hx = -99.0f;
    float hy = -99.0f;
    // Without a map there is no hit, and the lane is taken at full length.
    const bool hit =
        services.map && services.map->FindCorridorObstruction(services.obstacles, sx, sy, ex, ey, &hx, &hy,
                                                              0.0f, 0.0f, m_travelWord, live->m_side, nullptr,
                                                              nullptr, nullptr, -99, nullptr, 0) != 0;
    // An obstruction in the first 150 of the 200 rejects the offset and the same lane tries the
    // next one. Farther on it shortens the lane: a hit at 170 leaves a lane of 170 that ends
    // there.
    if (hit && qor::Distance(sx, sy, hx, hy) < 150.0f) continue;  // the next offset
    lane.startX = sx;
    lane.startY = sy;
    lane.endX = hit ? hx : ex;
    lane.endY = hit ? hy : ey;
    ++j;
  }
  return 1;
}

int CUOrdAIOrderDataBreachLane::AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source,
                                           CHierarchyPlatoon* node, int, const qor::OrderServices& services,
                                           int* out) {
  if (!node || !source || source->GetKindBit() != GetKindBit()) return 0;
  const auto* src = static_cast<const CUOrdAIOrderDataBreachLane*>(source);
  m_centreX = src->m_centreX;
  m_centreY = src->m_centreY;
  m_radius = src->m_radius;
  m_stagingX = src->m_stagingX;
  m_stagingY = src->m_stagingY;
  m_lineCentreX = src->m_lineCentreX;
  m_lineCentreY = src->m_lineCentreY;
  m_laneDirection = src->m_laneDirection;
  m_approachAngle = src->m_approachAngle;
  // The geometry is already copied; this run with extra 1 finds this node's own engineers. It also
  // clears the lanes, so they must be filled afterwards.
  Calculate(data, node, services, 1);
  if (m_laneNames.empty() && node->GetUnitSize() == qor::echelon::kPlatoon) {
    // The platoon's children are read directly, because CollectEngineerNames would rearrange the
    // node itself.
    for (int i = 0; i < node->GetChildCount(); ++i) {
      const CHierarchyElement* e = node->GetChild(i);
      if (e && (e->GetVehicleFlags(services.units, services.db, node->m_side) & qor::bos::kEngineer))
        m_laneNames.push_back(e->m_name);
    }
  }
  m_lanes.assign(m_laneNames.size(), Lane{});
  int matched = 0;
  for (size_t i = 0; i < m_laneNames.size(); ++i) {
    // An engineer keeps the lane the superior's calculation gave to that name. If the source has
    // A, B, C and this node has C, its lane 0 becomes the source's lane 2. The two source lists
    // can differ in length, hence both bounds; a name without a match keeps an empty lane.
    for (size_t j = 0; j < src->m_laneNames.size() && j < src->m_lanes.size(); ++j) {
      if (src->m_laneNames[j] != m_laneNames[i]) continue;
      m_lanes[i] = src->m_lanes[j];
      ++matched;
      break;
    }
  }
  // The matches are added to the caller's value, so the caller must initialise it and can total
  // several recipients.
  if (out) *out += matched;
  return 1;
}

void CUOrdAIOrderDataBreachLane::Draw(CHierarchyPlatoon*, const qor::OrderServices&) {
  if (m_mouseInput && m_centreX > 0.0f && m_centreY > 0.0f && m_radius > 0.0f)
    qor::App().DrawMapInputGraphic(m_centreX - m_radius, m_centreY - m_radius, m_centreX + m_radius,
                                   m_centreY + m_radius, 16, -99.0f, -99.0f, "");
}

int CUOrdAIOrderDataBreachLane::CopyValues(const CUOrdAIOrderData* source) {
  // Only the marked circle is handed over; the lanes come from Calculate.
  if (source && source->GetKindBit() == GetKindBit() && TakesValues(*this)) {
    const auto* src = static_cast<const CUOrdAIOrderDataBreachLane*>(source);
    m_centreX = src->m_centreX;
    m_centreY = src->m_centreY;
    m_radius = src->m_radius;
  }
  return 1;
}

float CUOrdAIOrderDataBreachLane::FindNearestLaneEnd(float x, float y, float* outX, float* outY) const {
  *outX = -99.0f;
  *outY = -99.0f;
  if (m_lanes.empty() || m_laneNames.empty()) return -99.0f;
  // This start value doubles as the sign that no end was found, which the last line turns into
  // -99.
  float best = 99999.0f;
  for (const Lane& lane : m_lanes) {
    // A lane with a negative coordinate is passed over, so an end marked as unset cannot be the
    // nearest.
    if (lane.startX < 0.0f || lane.startY < 0.0f || lane.endX < 0.0f || lane.endY < 0.0f) continue;
    // Both ends are candidates, so the result may be the start or the far end of a lane.
    for (const auto& [px, py] : {std::pair{lane.startX, lane.startY}, std::pair{lane.endX, lane.endY}}) {
      const float d = qor::Distance(x, y, px, py);
      if (d < best) {
        best = d;
        *outX = px;
        *outY = py;
      }
    }
  }
  return best == 99999.0f ? -99.0f : best;
}
