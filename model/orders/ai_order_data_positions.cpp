// Support-by-fire and indirect-fire position data: where the platoons of a
// support force or of the artillery set up to fire on an area.

#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/game_map.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ai_order_data_support.h"
#include "model/orders/node_array.h"
#include "model/units/units_component.h"

using namespace qor::data;

namespace {

bool TakesValues(const CUOrdAIOrderData& d) { return d.m_playerInput || d.m_mouseInput; }

// Appends the names of the forces' platoons, all forces together, in order
// of increasing key, the first of equal keys first; companies and elements
// are passed over.
template <class Key>
void AppendPlatoonsByKey(const std::vector<const CHierarchyArray*>& forces, Key&& key,
                         std::vector<std::string>* names) {
  std::vector<std::pair<int, std::string>> keyed;
  for (const CHierarchyArray* force : forces) {
    if (!force) continue;
    // The copy and its platoons last for one pass of the loop, so the names are stored as strings
    // and no pointer into the tree is kept.
    CHierarchyArray copy(*force, false);
    for (int i = 0; i < copy.GetChildCount(); ++i) {
      if (const auto* p = ExactChild<CHierarchyPlatoon>(copy.GetChildObject(i)))
        keyed.push_back({key(p->m_name), p->m_name});
    }
  }
  // The range alone is compared, since a plain pair comparison would sort equal ranges by name.
  // Ranges 3000, 1500 and 3000 give the second platoon, then the first, then the third.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& k : keyed) names->push_back(k.second);
}

// The nearest support-by-fire object to the point that the filter accepts;
// null when none lies below `limit`.
template <class Accept>
CAITerrainSBF* NearestObject(const std::vector<CAITerrainSBF*>& list, float x, float y, float limit,
                             Accept&& accept) {
  CAITerrainSBF* best = nullptr;
  float bestDistance = limit;
  for (CAITerrainSBF* o : list) {
    if (!o || !accept(*o)) continue;
    const float d = qor::Distance(x, y, o->m_centreX, o->m_centreY);
    if (d < bestDistance) {
      best = o;
      bestDistance = d;
    }
  }
  return best;
}

// The point moved sideways along the bearing in 10-unit steps, plus side
// first, onto the first free ground before step `limit`.
void SlideOffBlocked(const qor::OrderServices& s, int travel, int side, float bearing, int limit, float* x,
                     float* y) {
  auto blocked = [&](float px, float py) {
    return s.map->IsPositionBlocked(px, py, s.obstacles, travel, side, -99) != 0;
  };
  if (!s.map || !blocked(*x, *y)) return;
  // Bearings run from the +y axis towards +x, hence sine for x and cosine for y.
  const float sx = std::sin(bearing);
  const float sy = std::cos(bearing);
  // Step 0 was tested above. A limit of 1 therefore tries nothing, and a limit of 20 reaches 190
  // units to either side; if every step is blocked, the point stays where it was.
  for (int j = 1; j < limit; ++j) {
    const float step = 10.0f * static_cast<float>(j);
    for (float sign : {1.0f, -1.0f}) {
      if (!blocked(*x + sign * step * sx, *y + sign * step * sy)) {
        *x += sign * step * sx;
        *y += sign * step * sy;
        return;
      }
    }
  }
}

}  // namespace

// --- support by fire ---------------------------------------------------------------

int CUOrdAIOrderDataSBFLocation::BeginMouseInput(const qor::OrderServices& services, CHierarchyPlatoon* node,
                                                 float pendingA, float pendingB) {
  if (!m_mouseInput) return 1;
  if (!node || !services.units || !services.db) return 0;
  auto& tool = qor::App().MapInput();
  // The input comes in two rounds: first the position with its direction, then, once TakeMapInput
  // has set this flag, the area to fire on.
  if (!m_firstInputTaken) {
    float size = node->GetFrontage(services.units, services.db);
    if (size <= 0.0f) size = 4.0f * static_cast<float>(node->m_spacing);
    const bool started =
        qor::App().BeginMapInput(m_dataName, m_mouseInputText, 2, size, -99.0f, pendingA, pendingB);
    if (started && IsSet(m_sbfX, m_sbfY)) {
      tool.x1 = m_sbfX;
      tool.y1 = m_sbfY;
      tool.direction = m_direction;
      tool.seeded[0] = tool.seeded[1] = true;
      qor::App().EnableMapInputOK(true);
    }
    return started ? 1 : 0;
  }
  int range = 0;
  int bos = 0;
  float measure = 0.0f;
  services.units->GetPlatoonOrderState(node->m_name, services.db, &range, nullptr, nullptr, &measure, &bos);
  const bool started =
      qor::App().BeginMapInput(m_dataName, m_secondMousePrompt, 16, measure, -99.0f, pendingA, pendingB);
  if (started && m_areaX > 0.0f && m_areaY > 0.0f && m_areaRadius > 0.0f) {
    // The tool holds the circle as the corners of its bounding square, which TakeMapInput turns
    // back. Centre (1000, 2000) and radius 300 become (700, 1700) and (1300, 2300).
    tool.x1 = m_areaX - m_areaRadius;
    tool.y1 = m_areaY - m_areaRadius;
    tool.x2 = m_areaX + m_areaRadius;
    tool.y2 = m_areaY + m_areaRadius;
    tool.seeded[0] = tool.seeded[1] = true;
    qor::App().EnableMapInputOK(true);
  }
  return started ? 1 : 0;
}

// Stores what the map tool holds and reports in more whether a second round is wanted. A derived
// kind has another kind bit, so it gets 0 there even after its first input.
int CUOrdAIOrderDataSBFLocation::TakeMapInput(const qor::OrderServices&, CHierarchyPlatoon*, float, float,
                                              int* more, int* second) {
  const bool first = !m_firstInputTaken;
  *more = first && GetKindBit() == qor::data_kind::kSBFLocation ? 1 : 0;
  *second = 0;
  if (!m_mouseInput) return 1;
  const auto& tool = qor::App().MapInput();
  if (first) {
    m_sbfX = tool.x1;
    m_sbfY = tool.y1;
    m_direction = tool.direction;
    m_firstInputTaken = 1;
  } else {
    // The corners may come in either order: the mean gives the centre regardless, and fabs keeps
    // the radius from going negative. The radius is taken from the x extent alone.
    m_areaX = (tool.x1 + tool.x2) * 0.5f;
    m_areaY = (tool.y1 + tool.y2) * 0.5f;
    m_areaRadius = std::fabs(tool.x2 - tool.x1) * 0.5f;
  }
  return 1;
}

int CUOrdAIOrderDataIFPositionArea::TakeMapInput(const qor::OrderServices& services, CHierarchyPlatoon* node,
                                                 float pendingA, float pendingB, int* more, int* second) {
  CUOrdAIOrderDataSBFLocation::TakeMapInput(services, node, pendingA, pendingB, more, second);
  *more = 0;
  return 1;
}

void CUOrdAIOrderDataSBFLocation::Draw(CHierarchyPlatoon* node, const qor::OrderServices& services) {
  if (!m_mouseInput || !IsSet(m_sbfX, m_sbfY)) return;
  float size = node ? node->GetFrontage(services.units, services.db) : 0.0f;
  if (size <= 0.0f && node) size = 4.0f * static_cast<float>(node->m_spacing);
  qor::App().DrawMapInputGraphic(m_sbfX, m_sbfY, -99.0f, -99.0f, 2, size, m_direction, "");
  if (m_areaX > 0.0f && m_areaY > 0.0f && m_areaRadius > 0.0f)
    qor::App().DrawMapInputGraphic(m_areaX - m_areaRadius, m_areaY - m_areaRadius, m_areaX + m_areaRadius,
                                   m_areaY + m_areaRadius, 16, -99.0f, -99.0f, "");
}

// Collects what Calculate needs from one reference: the target, the anchor, the platoon names and
// the travel word. Just the travel word is taken when extra is not 0, so points handed over by
// AssignFrom survive that pass.
int CUOrdAIOrderDataSBFLocation::UseReference(CUOrdAIOrderData* ref, CUOrdAIOrderDataArray*,
                                              CHierarchyPlatoon* node, const qor::OrderServices& services,
                                              int extra) {
  if (!node || !ref) return 0;
  switch (ref->GetKindBit()) {
    case qor::data_kind::kObjective:
      if (extra == 0) {
        float x = 0.0f;
        float y = 0.0f;
        ref->GetCentre(&x, &y);
        // The objective overwrites the target while a route fills it in when unset, so a usable
        // objective centre wins in whichever order the two are used.
        if (x > 0.0f || y > 0.0f) {
          m_targetX = x;
          m_targetY = y;
        }
      }
      break;
    case qor::data_kind::kDivideForce:
      if (extra == 0 && services.units) {
        const auto* divide = static_cast<CUOrdAIOrderDataDivideForce*>(ref);
        auto meanRange = [&](const std::string& name) {
          int range = -99;
          int bos = 0;
          float measure = 0.0f;
          services.units->GetPlatoonOrderState(name, services.db, &range, nullptr, nullptr, &measure, &bos);
          return range;
        };
        // A defence takes the platoons of all three forces, ordered by range
        // across them.
        const bool defend = (divide->m_division & 0x20) != 0;
        std::vector<const CHierarchyArray*> forces;
        for (int f = defend ? 0 : 1; f <= (defend ? 2 : 1); ++f)
          forces.push_back(divide->m_forces[static_cast<size_t>(f)].get());
        AppendPlatoonsByKey(forces, meanRange, &m_platoonNames);
      }
      break;
    case qor::data_kind::kModeOfTravel:
      m_travelWord = static_cast<CUOrdAIOrderDataModeOfTravel*>(ref)->m_mode;
      break;
    case qor::data_kind::kRoute:
      if (extra == 0) {
        const auto* route = static_cast<CUOrdAIOrderDataRoute*>(ref);
        if (!IsSet(m_targetX, m_targetY)) {
          m_targetX = route->m_endX;
          m_targetY = route->m_endY;
        }
        if (!IsSet(m_anchorX, m_anchorY)) {
          m_anchorX = route->m_startX;
          m_anchorY = route->m_startY;
        }
      }
      break;
    case qor::data_kind::kORP:
      if (extra == 0 && static_cast<CUOrdAIOrderDataORP*>(ref)->m_orpX > 0.0f) {
        m_anchorX = static_cast<CUOrdAIOrderDataORP*>(ref)->m_orpX;
        m_anchorY = static_cast<CUOrdAIOrderDataORP*>(ref)->m_orpY;
      }
      break;
    default: break;
  }
  return 1;
}

// With extra 0 this plans the whole force: it gathers the references, sets the area to fire on,
// then gives each platoon a terrain object or a spot of its own. Any other value stops once the
// base class has run and leaves the lists empty for AssignFrom to fill.
int CUOrdAIOrderDataSBFLocation::Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                                           const qor::OrderServices& services, int extra) {
  if (!node || !services.units || !services.db || !data) return 0;
  if (extra == 0) {
    if (!m_mouseInput) m_sbfX = m_sbfY = m_direction = m_areaX = m_areaY = m_areaRadius = 0.0f;
    m_value = 0;
    m_anchorX = m_anchorY = m_targetX = m_targetY = -99.0f;
  }
  // These must be emptied before the references are used, as UseReference appends to the names
  // without checking for duplicates.
  m_platoonNames.clear();
  m_objectNames.clear();
  m_travelWord = 0;
  m_entries.clear();
  if (!CUOrdAIOrderData::Calculate(data, node, services, extra) ||
      (!IsSet(m_anchorX, m_anchorY) && !NodePosition(node, services.units, &m_anchorX, &m_anchorY))) {
    m_platoonNames.clear();
    return 0;
  }
  if (extra != 0 || m_platoonNames.empty()) return 1;
  if (m_travelWord == 0) m_travelWord = 0x1;
  // An area entered with the mouse serves as the target when no reference gave one. It has to be
  // read here, because the area fields are overwritten further down.
  if (!IsSet(m_targetX, m_targetY) && IsSet(m_areaX, m_areaY)) {
    m_targetX = m_areaX;
    m_targetY = m_areaY;
  }
  float a = 0.0f;
  bool headingKnown = false;
  // Coinciding points have no direction between them, and atan2 would quietly answer 0, so the
  // mission direction is used instead.
  if (IsSet(m_targetX, m_targetY) && (m_targetX != m_anchorX || m_targetY != m_anchorY)) {
    a = std::atan2(m_targetX - m_anchorX, m_targetY - m_anchorY);
    headingKnown = true;
  } else {
    // The remainder keeps the sign of a negative value, hence the correction: -1600 becomes 4800
    // mils, about 4.71 radians.
    int mils = MissionMils(node->m_side) % 6400;
    if (mils < 0) mils += 6400;
    a = static_cast<float>(mils) * kRadiansPerMil;
  }
  const float b = qor::WrapAngle(a + kPi, {-qor::kNoEnd, kPi, kTwoPi});

  const size_t n = m_platoonNames.size();
  std::vector<int> ranges(n);
  std::vector<int> flags(n);
  float rMax = 0.0f;
  float rMin = 0.0f;
  float k = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    float measure = 0.0f;
    services.units->GetPlatoonOrderState(m_platoonNames[i], services.db, &ranges[i], nullptr, nullptr,
                                         &measure, &flags[i]);
    const float r = static_cast<float>(ranges[i]);
    rMax = i == 0 ? r : std::max(rMax, r);
    rMin = i == 0 ? r : std::min(rMin, r);
    k += measure;
  }
  float d = std::max(rMax + rMin, 2.0f * k);
  // Moves the area when its centre would lie more than k from the target. With d 5000, k 400 and
  // the target 3000 away, d becomes 3300, so the centre lies 300 beyond the target and the circle
  // of radius 400 still covers it.
  if (headingKnown) {
    const float dist = qor::Distance(m_targetX, m_targetY, m_anchorX, m_anchorY);
    if (dist < d - k) {
      d = dist + 0.75f * k;
    } else if (dist > d + k) {
      d = dist - 0.75f * k;
    }
  }
  m_areaRadius = k;
  m_areaX = m_anchorX + d * std::sin(a);
  m_areaY = m_anchorY + d * std::cos(a);
  // Half the gap between the anchor and the near edge of the area: with d 3300 and k 400 it is
  // 1450, and (mx, my) is the middle of that gap.
  const float half = (d - k) * 0.5f;
  const float mx = m_anchorX + half * std::sin(a);
  const float my = m_anchorY + half * std::cos(a);
  float combat = node->GetCombatStrength(services.units, services.db);
  if (combat == 0.0f) combat = 1.0f;
  // The strength term can widen the search beyond half, but no further than d / 2; in the example
  // above the radius lies between 1450 and 1650.
  const float search = std::max(std::min(2.0f * 0.000290023f * combat, d / 2.0f), half);
  std::vector<CAITerrainSBF*> objects =
      services.map ? services.map->SelectSBFPositionsFacingTarget(mx, my, search, m_areaX, m_areaY)
                   : std::vector<CAITerrainSBF*>{};

  m_entries.assign(n, Entry{});
  m_objectNames.assign(n, std::string());
  int placed = 0;
  float sign = 1.0f;
  float step = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    Entry& e = m_entries[i];
    e.fireX = m_areaX;
    e.fireY = m_areaY;
    e.fireRadius = m_areaRadius;
    const float r = static_cast<float>(ranges[i]);
    // Flags of 0 on either side fit anything; otherwise one common bit is enough. The huge limit
    // leaves the range test to the next statement, which suffices because the nearest fitting
    // object being out of range means the others are too.
    CAITerrainSBF* object = NearestObject(objects, m_areaX, m_areaY, 1e30f, [&](const CAITerrainSBF& o) {
      const int bos = o.GetBosFlags();
      return bos == 0 || flags[i] == 0 || (bos & flags[i]) != 0;
    });
    if (object && qor::Distance(object->m_centreX, object->m_centreY, m_areaX, m_areaY) <= r) {
      // The -99 values mark a place that has to be looked up by the object's name.
      e.x = e.y = e.facing = -99.0f;
      m_objectNames[i] = object->GetName();
      // An object taken here is gone for the platoons that follow, so no two share one.
      objects.erase(std::find(objects.begin(), objects.end(), object));
      continue;
    }
    // Unmatched platoons spread on the back bearing: on it, then 10 degrees
    // to one side, 10 to the other, 20 on that side and so on.
    if (placed % 2 == 0) {
      sign = -sign;
    } else {
      step += 0.1745329f;
    }
    const float c = b + step * sign;
    e.facing = WrapPi(c - kPi);
    const float reach = r < half ? 0.75f * r : half;
    e.x = m_areaX + 1.5f * reach * std::sin(c);
    e.y = m_areaY + 1.5f * reach * std::cos(c);
    ++placed;
    // Keeps the sideways search below reach: 1450 gives a limit of 145 and thus steps up to 1440
    // units. The floor of 1 means no search at all.
    const int limit = std::max(1, static_cast<int>(reach * 0.1f + 0.5f));
    SlideOffBlocked(services, m_travelWord, node->m_side, WrapPi(c + kPi / 2.0f), limit, &e.x, &e.y);
  }
  return 1;
}

// Hands the plan of a larger force down to one node. The kind is checked before the cast, and a
// mismatch or a null source returns 0 with nothing changed.
int CUOrdAIOrderDataSBFLocation::AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source,
                                            CHierarchyPlatoon* node, int, const qor::OrderServices& services,
                                            int*) {
  if (!source || source->GetKindBit() != GetKindBit()) return 0;
  const auto* src = static_cast<const CUOrdAIOrderDataSBFLocation*>(source);
  m_sbfX = src->m_sbfX;
  m_sbfY = src->m_sbfY;
  m_direction = src->m_direction;
  m_areaX = src->m_areaX;
  m_areaY = src->m_areaY;
  m_areaRadius = src->m_areaRadius;
  m_value = src->m_value;
  m_anchorX = src->m_anchorX;
  m_anchorY = src->m_anchorY;
  m_targetX = src->m_targetX;
  m_targetY = src->m_targetY;
  m_firstInputTaken = 0;
  // Has to come after the points are copied, so that they are there for the anchor test, and
  // before the lists are filled, because it clears them.
  Calculate(data, node, services, 1);
  // The receiving platoon keeps its own entry only.
  std::string name;
  std::string object;
  Entry entry;
  for (size_t i = 0; node && i < src->m_platoonNames.size() && i < src->m_entries.size(); ++i) {
    if (src->m_platoonNames[i] != node->m_name) continue;
    name = node->m_name;
    object = i < src->m_objectNames.size() ? src->m_objectNames[i] : std::string();
    entry = src->m_entries[i];
    break;
  }
  // Each list ends with exactly one element; without a node or a match it is a blank one.
  m_platoonNames.assign(1, name);
  m_objectNames.assign(1, object);
  m_entries.assign(1, entry);
  return 1;
}

// Copies the entered values and not the platoon lists, anchor or target, which belong to a
// calculation. The answer is 1 even when nothing was copied.
int CUOrdAIOrderDataSBFLocation::CopyValues(const CUOrdAIOrderData* source) {
  if (!source || source->GetKindBit() != GetKindBit() || !TakesValues(*this)) return 1;
  const auto* src = static_cast<const CUOrdAIOrderDataSBFLocation*>(source);
  m_sbfX = src->m_sbfX;
  m_sbfY = src->m_sbfY;
  m_direction = src->m_direction;
  m_areaX = src->m_areaX;
  m_areaY = src->m_areaY;
  m_areaRadius = src->m_areaRadius;
  m_value = src->m_value;
  return 1;
}

// Gives the area a named platoon fires on, not where it stands. When the name is missing, the
// three outputs are left untouched.
int CUOrdAIOrderDataSBFLocation::FindPlatoonEntry(const std::string& name, float* x, float* y,
                                                  float* radius) const {
  for (size_t i = 0; i < m_platoonNames.size() && i < m_entries.size(); ++i) {
    if (m_platoonNames[i] != name) continue;
    *x = m_entries[i].fireX;
    *y = m_entries[i].fireY;
    *radius = m_entries[i].fireRadius;
    return 1;
  }
  return 0;
}

// --- indirect-fire position area ------------------------------------------------

int CUOrdAIOrderDataIFPositionArea::UseReference(CUOrdAIOrderData* ref, CUOrdAIOrderDataArray*,
                                                 CHierarchyPlatoon* node, const qor::OrderServices& services,
                                                 int extra) {
  // Works like the base version but gathers a third point, the reference, around which Calculate
  // searches for firing positions. Of the divided forces, m_forces[3] alone supplies the platoons.
  if (!node || !ref) return 0;
  switch (ref->GetKindBit()) {
    case qor::data_kind::kDivideForce:
      if (extra == 0 && services.units) {
        auto meanRange = [&](const std::string& name) {
          int range = -99;
          float tubes = 0.0f;
          services.units->GetPlatoonPosition(name, services.db, &range, &tubes);
          return range;
        };
        AppendPlatoonsByKey({static_cast<CUOrdAIOrderDataDivideForce*>(ref)->m_forces[3].get()}, meanRange,
                            &m_platoonNames);
      }
      break;
    case qor::data_kind::kModeOfTravel:
      m_travelWord = static_cast<CUOrdAIOrderDataModeOfTravel*>(ref)->m_mode;
      break;
    case qor::data_kind::kRoute:
      if (extra == 0) {
        const auto* route = static_cast<CUOrdAIOrderDataRoute*>(ref);
        if (!IsSet(m_targetX, m_targetY)) {
          m_targetX = route->m_endX;
          m_targetY = route->m_endY;
        }
        // A route gives the reference if none is set, whereas an ORP or a support-by-fire area
        // overwrites it; between those two the one used last wins.
        if (!IsSet(m_referenceX, m_referenceY)) {
          m_referenceX = route->m_startX;
          m_referenceY = route->m_startY;
        }
        if (route->m_path->GetSize() > 0) {
          m_anchorX = route->m_path->GetAt(0)->m_x;
          m_anchorY = route->m_path->GetAt(0)->m_y;
        }
      }
      break;
    case qor::data_kind::kORP:
      if (extra == 0 && static_cast<CUOrdAIOrderDataORP*>(ref)->m_orpX > 0.0f) {
        m_referenceX = static_cast<CUOrdAIOrderDataORP*>(ref)->m_orpX;
        m_referenceY = static_cast<CUOrdAIOrderDataORP*>(ref)->m_orpY;
      }
      break;
    case qor::data_kind::kSBFLocation:
      if (extra == 0 && static_cast<CUOrdAIOrderDataSBFLocation*>(ref)->m_areaX > 0.0f) {
        m_referenceX = static_cast<CUOrdAIOrderDataSBFLocation*>(ref)->m_areaX;
        m_referenceY = static_cast<CUOrdAIOrderDataSBFLocation*>(ref)->m_areaY;
      }
      break;
    default: break;
  }
  return 1;
}

// Plans backwards from the reference towards the anchor: each platoon gets a distance band from
// its range, and within it a terrain object or a spot on the edge of a narrow sector.
int CUOrdAIOrderDataIFPositionArea::Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                                              const qor::OrderServices& services, int extra) {
  if (!node || !services.units || !services.db || !data) return 0;
  if (extra == 0) {
    if (!m_mouseInput) m_sbfX = m_sbfY = m_direction = m_areaX = m_areaY = m_areaRadius = 0.0f;
    m_value = 0;
    m_platoonNames.clear();
    m_anchorX = m_anchorY = m_targetX = m_targetY = m_referenceX = m_referenceY = -99.0f;
    m_travelWord = 0;
  }
  m_objectNames.clear();
  m_entries.clear();
  if (!CUOrdAIOrderData::Calculate(data, node, services, extra)) return 0;
  if (extra != 0) return 1;
  if (!IsSet(m_anchorX, m_anchorY) && !NodePosition(node, services.units, &m_anchorX, &m_anchorY)) return 0;
  if (!IsSet(m_referenceX, m_referenceY)) return m_mouseInput ? 1 : 0;
  if (m_platoonNames.empty()) return 1;
  if (m_travelWord == 0) m_travelWord = 0x1;
  const bool targetCounts =
      IsSet(m_targetX, m_targetY) && (m_targetX != m_referenceX || m_targetY != m_referenceY);
  // Half a turn from the heading anchor to reference, so a looks from the reference back to the
  // anchor.
  const float a = qor::WrapAngle(std::atan2(m_referenceX - m_anchorX, m_referenceY - m_anchorY) - kPi,
                                 {-kPi, kPi, kTwoPi});
  // Ranges count to the target while the distances below are measured from the reference, so the
  // stretch t between them is taken off.
  const float t = targetCounts ? qor::Distance(m_targetX, m_targetY, m_referenceX, m_referenceY) : 0.0f;
  const float q = qor::Distance(m_anchorX, m_anchorY, m_referenceX, m_referenceY);
  const size_t n = m_platoonNames.size();
  std::vector<int> ranges(n);
  float k = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    float tubes = 0.0f;
    services.units->GetPlatoonPosition(m_platoonNames[i], services.db, &ranges[i], &tubes);
    k += tubes;
  }
  m_areaX = targetCounts ? m_targetX : m_referenceX;
  m_areaY = targetCounts ? m_targetY : m_referenceY;
  m_areaRadius = k;
  m_entries.assign(n, Entry{});
  m_objectNames.assign(n, std::string());
  int placed = 0;
  float sign = 1.0f;
  // A firing position holds one platoon: later platoons pass over the taken.
  std::vector<const CAITerrainSBF*> taken;
  for (size_t i = 0; i < n; ++i) {
    const float r = static_cast<float>(ranges[i]);
    // Half to four fifths of the range, less t and capped at the anchor's distance q. With r 5000,
    // t 1000 and q 2500 the band is 1500 to 2500; with q 1000 both ends become 1000, so nearD does
    // not exceed farD.
    float nearD = std::max(0.0f, 0.5f * r - t);
    float farD = std::min(std::max(0.8f * r - t, nearD), q);
    nearD = std::min(nearD, farD);
    // The sector is 200 units wide to either side at farD: 2500 gives 0.08 radians. At 100 the
    // quotient would be 2, so the quarter turn caps it.
    const float halfArc = std::min(200.0f / farD, kPi / 2.0f);
    // Each end is wrapped on its own, so a sector across the half turn has lo above hi: a 3.10
    // with an arc of 0.08 gives 3.02 and about -3.10.
    const float lo = qor::WrapAngle(a - halfArc, {-kPi, qor::kNoEnd, kTwoPi});
    const float hi = qor::WrapAngle(a + halfArc, {-qor::kNoEnd, kPi, kTwoPi});
    std::vector<CAITerrainSBF*> objects = services.map ? services.map->SelectSBFPositionsInSector(
                                                             m_referenceX, m_referenceY, lo, hi, nearD, farD)
                                                       : std::vector<CAITerrainSBF*>{};
    Entry& e = m_entries[i];
    e.fireX = m_areaX;
    e.fireY = m_areaY;
    e.fireRadius = m_areaRadius;
    // The list is fetched anew for each platoon, so erasing from it, as the base class does, would
    // not keep an object from coming back.
    if (CAITerrainSBF* object =
            NearestObject(objects, m_areaX, m_areaY, 100000.0f, [&](const CAITerrainSBF& o) {
              return std::find(taken.begin(), taken.end(), &o) == taken.end();
            })) {
      e.x = e.y = e.facing = -99.0f;
      m_objectNames[i] = object->GetName();
      taken.push_back(object);
      continue;
    }
    // Unmatched platoons take the arc's edges: hi, lo, lo, hi, hi, ...
    if (placed % 2 == 1) sign = -sign;
    const float bearing = sign > 0.0f ? hi : lo;
    const float mid = (nearD + farD) * 0.5f;
    e.x = m_referenceX + mid * std::sin(bearing);
    e.y = m_referenceY + mid * std::cos(bearing);
    ++placed;
    SlideOffBlocked(services, m_travelWord, node->m_side, WrapPi(bearing + kPi / 2.0f), 20, &e.x, &e.y);
    // Taken after the slide, so the platoon faces the area from where it finally stands.
    e.facing = std::atan2(m_areaX - e.x, m_areaY - e.y);
  }
  return 1;
}

// The base class checks the kind, so the cast after it is valid. The reference may be copied after
// the calculation made there, because a pass with extra 1 returns before the reference is read.
int CUOrdAIOrderDataIFPositionArea::AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source,
                                               CHierarchyPlatoon* node, int index,
                                               const qor::OrderServices& services, int* out) {
  if (!CUOrdAIOrderDataSBFLocation::AssignFrom(data, source, node, index, services, out)) return 0;
  const auto* src = static_cast<const CUOrdAIOrderDataIFPositionArea*>(source);
  m_platoonFormation = src->m_platoonFormation;
  m_companyFormation = src->m_companyFormation;
  m_referenceX = src->m_referenceX;
  m_referenceY = src->m_referenceY;
  return 1;
}

int CUOrdAIOrderDataIFPositionArea::CopyValues(const CUOrdAIOrderData* source) {
  if (!source || source->GetKindBit() != GetKindBit() || !TakesValues(*this)) return 1;
  const auto* src = static_cast<const CUOrdAIOrderDataIFPositionArea*>(source);
  m_platoonFormation = src->m_platoonFormation;
  m_companyFormation = src->m_companyFormation;
  return CUOrdAIOrderDataSBFLocation::CopyValues(source);
}
