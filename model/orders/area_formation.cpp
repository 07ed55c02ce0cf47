// The area formations' placement: dug positions, support-by-fire slots and
// computed positions around a point.
#include <algorithm>
#include <cmath>
#include <memory>

#include "common/geometry.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/holes_component.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/formation_order.h"
#include "model/units/unit.h"

namespace {

// Capability type bits the placement reads.
constexpr int kDismountBit = 0x2;
constexpr int kIndirectFireBit = 0x8;
constexpr int kFireDirectionBit = 0x100;
constexpr int kMovingIndirectFireBit = 0x40000;
// Not exactly 1/pi: the ring radius keeps this factor.
constexpr double kRingFactor = 0.31831014305159744;

// Gives the name of the first child flagged as leader. BuildAreaPlaces compares element names with
// it, so the lookup is done once for both passes.
std::string LeaderName(const CHierarchyPlatoon* platoon) {
  for (int i = 0; i < platoon->GetChildCount(); ++i) {
    const CHierarchyElement* e = platoon->GetChild(i);
    if (e && e->m_isLeader) return e->m_name;
  }
  return "";
}

// A mask of 0 or less on either side matches.
bool BosMatches(int slot, int wanted) { return !(slot > 0 && wanted > 0 && (slot & wanted) == 0); }

// The support-by-fire areas around the point, nearest first, worked on as
// copies so that the map's stay as they are.
class SlotSource {
 public:
  // Without a map, or with no areas found, m_area stays empty and Take returns false on each call.
  SlotSource(CQorGameMap* map, float x, float y, float radius, float heading, int bos) : m_bos(bos) {
    if (map) m_answers = map->SelectSBFPositionsFacingDirection(x, y, radius, heading, bos);
    Next();
  }
  // A free matching slot's position and facing; the slot is used up.
  bool Take(int elementBos, float* x, float* y, float* facing) {
    if (!m_area) return false;
    CAITerrainSBF& a = *m_area;
    const size_t n = a.m_x.size();
    bool taken = false;
    // The four arrays are read in parallel, so an area whose lengths differ offers no slot at all.
    if (a.m_y.size() == n && a.m_angle.size() == n && a.m_bos.size() == n) {
      for (size_t s = 0; s < n && !taken; ++s) {
        if (a.m_x[s] > 0 && a.m_y[s] > 0 && BosMatches(a.m_bos[s], elementBos)) {
          *x = a.m_x[s];
          *y = a.m_y[s];
          *facing = a.m_angle[s];
          // Zero coordinates mark a slot as used: the test above only accepts slots with both x
          // and y above 0. Without this, two units would be given the same slot.
          a.m_x[s] = a.m_y[s] = 0;
          taken = true;
        }
      }
    }
    // At most one area is dropped per call. A call can therefore return false while further areas
    // wait, and the next call reads from the new front one. Only the pointer is erased, since the
    // areas belong to the map.
    if (a.LacksBosPoint(m_bos)) {
      if (!m_answers.empty()) m_answers.erase(m_answers.begin());
      Next();
    }
    return taken;
  }

 private:
  // Replaces the working copy with one of the front answer. An empty list or a null front entry
  // ends the source, because Take returns before it could move on.
  void Next() {
    m_area.reset();
    if (!m_answers.empty() && m_answers.front()) m_area = std::make_unique<CAITerrainSBF>(*m_answers.front());
  }
  int m_bos;
  std::vector<CAITerrainSBF*> m_answers;  // the map's
  std::unique_ptr<CAITerrainSBF> m_area;
};

}  // namespace

// Appends one place per index that has both an element and a unit, trying a dug position first,
// then a support-by-fire slot, then a computed position. Places are map coordinates around (x, y)
// already turned to the heading, unlike the offsets BuildPlaces makes. Null holes or map just
// remove those sources. The result is 0 only for a missing argument, and 1 even if no place was
// added.
int CUOrdPlatoonFormation::BuildAreaPlaces(float x, float y, float heading,
                                           const std::vector<CUnit*>* combatUnits,
                                           const std::vector<CUnit*>* adminUnits,
                                           const CHierarchyPlatoon* combatElements,
                                           const CHierarchyPlatoon* adminElements, CHierarchyPlatoon* platoon,
                                           qor::HolesComponent* holes, CQorDatabase* db,
                                           qor::UnitsComponent* units, CQorGameMap* map) {
  if (!combatUnits || !adminUnits || !combatElements || !adminElements || !platoon) return 0;
  const bool sbf = m_formationName == qor::area_formation::kSupportByFire;
  const std::string leader = LeaderName(platoon);
  const float spacing = float(platoon->m_spacing);
  const float radius = GetAreaSearchRadius(platoon, units, db);
  int bos = platoon->GetBosFlags(units, db);
  // Outside support by fire, bit 0x8 is dropped when it comes with one of the other bits tested:
  // 0x4A becomes 0x42, while 0x8 alone stays.
  if (!sbf && (bos & (0x42 | 0x1800))) bos &= ~0x8;
  // Square to the right of the heading.
  const float across = qor::WrapAngle(heading + 1.570796f, {-qor::kNoEnd, 3.14159f, 6.283185f});

  // Holes are removed from this copy as they are handed out or passed over, so no two units share
  // one and the component's own array is unchanged.
  std::unique_ptr<CHoleArray> dug;
  if (holes) {
    if (const CHoleArray* side = holes->GetSideArray(platoon->m_side))
      dug = std::make_unique<CHoleArray>(*side);
  }
  SlotSource slots(map, x, y, radius, heading, bos);

  struct Pass {
    const std::vector<CUnit*>* units;
    const CHierarchyPlatoon* elements;
    int admin;
  };
  std::vector<Pass> passes;
  // With no combat units the admin units become the main group. They are marked 0, not admin, so
  // they are not set back behind the point further down.
  if (combatUnits->empty()) {
    passes.push_back({adminUnits, adminElements, 0});
  } else {
    passes.push_back({combatUnits, combatElements, 0});
    passes.push_back({adminUnits, adminElements, 1});
  }
  for (const Pass& pass : passes) {
    // These restart for each pass. taken is the index of the last unit that got a hole or slot,
    // not a count of them.
    int m = 0, lap = 0, j = qor::kNotSet, taken = qor::kNotSet;
    float v = -1.0f;
    float ring = qor::kNotSetF, step = qor::kNotSetF;
    const int n = int(pass.units->size());
    for (int k = 0; k < n; ++k) {
      const CHierarchyElement* element = pass.elements->GetChild(k);
      const CUnit* unit = (*pass.units)[size_t(k)];
      // A skipped index adds no place but still counts in k, so units and elements stay paired.
      if (!element || !unit) continue;
      auto place = std::make_unique<CUOrdPlatoonFormationPlace>();
      place->m_elementName = element->m_name;
      place->m_leader = element->m_name == leader ? 1 : 0;
      place->m_admin = pass.admin;
      const int bits = unit->GetCapabilityBits();

      // A free dug position: occupied ones are dropped from the copy on the way.
      bool got = false;
      while (dug && !got) {
        const int i = dug->FindNearestHole(x, y, heading, radius, (bits & kDismountBit) != 0, map);
        if (i < 0) break;
        const CHole* hole = dug->GetAt(i);
        if (!hole->m_occupied) {
          place->m_x = hole->m_x;
          place->m_y = hole->m_y;
          place->m_facing = hole->m_direction;
          taken = k;
          got = true;
        }
        // Removal comes after the fields are copied, since it ends the use of the hole pointer.
        // Dropping the hole in either case is also what makes the search end.
        dug->RemoveAt(i);
      }
      if (!got && slots.Take(element->GetVehicleFlags(units, db, platoon->m_side), &place->m_x, &place->m_y,
                             &place->m_facing)) {
        taken = k;
        got = true;
      }

      if (!got) {
        // Sized once, at the first unit that needs a computed position, for the units from there
        // on. With 4 left and a spacing of 50, the ring is about 50.9 and the step a quarter turn.
        if (ring < 0 || step < 0) {
          ring = float(double(n - k) * spacing * 0.8 * kRingFactor);
          step = 6.283185f / float(n - k);
        }
        place->m_facing = heading;
        bool between = false;
        // With taken at 2, j runs 1, 2 and then starts again at 1. The first round uses the
        // midpoints, the next shifts them by a sixth of the gap towards b, the one after by a
        // sixth towards a, then by two sixths, and so on.
        if (sbf && taken >= 1) {
          // Between the positions taken, further out on each lap.
          j = std::max(j, 0) + 1;
          if (j > taken) {
            j = 1;
            if (v < 0) ++lap;
            v = -v;
          }
          if (j < m_places.GetSize()) {
            const CUOrdPlatoonFormationPlace* a = m_places.GetAt(j - 1);
            const CUOrdPlatoonFormationPlace* b = m_places.GetAt(j);
            place->m_x = 0.5f * (a->m_x + b->m_x);
            place->m_y = 0.5f * (a->m_y + b->m_y);
            if (lap > 0) {
              place->m_x += float(lap) * v * (b->m_x - a->m_x) / 6.0f;
              place->m_y += float(lap) * v * (b->m_y - a->m_y) / 6.0f;
            }
            place->m_facing = 0.5f * (a->m_facing + b->m_facing);
            between = true;
          }
        }
        if (sbf && !between) {
          // Places alternate along the line across the heading: at the point itself, then -1, +1,
          // -2, +2 spacings.
          if (v > 0) ++m;
          v = -v;
          place->m_x = x + v * float(m) * spacing * std::sin(across);
          place->m_y = y + v * float(m) * spacing * std::cos(across);
        }
        if (sbf && pass.admin) {
          place->m_x -= spacing * std::sin(heading);
          place->m_y -= spacing * std::cos(heading);
        }
        if (!sbf) {
          // Such a unit stands at a quarter of the ring radius, inside the others.
          const bool directorOnly =
              (bits & kFireDirectionBit) && !(bits & kIndirectFireBit) && !(bits & kMovingIndirectFireBit);
          const float r = directorOnly ? ring * 0.25f : ring;
          // Angle 0 points along +y and grows towards +x, so the first place lies straight ahead
          // and four units stand ahead, right, behind and left.
          place->m_x = x + r * std::sin(float(m) * step + heading);
          place->m_y = y + r * std::cos(float(m) * step + heading);
          ++m;
        }
      }
      m_places.Add(std::move(place));
    }
  }
  return 1;
}
