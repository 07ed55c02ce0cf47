/*
 * Answers what the terrain does at a map point: its height, its effect on sight and movement, its
 * structure and its name. The look-ups round the point to whole units, take the terrain index's
 * entries there, and leave the outline test until an area is known to matter. An area holds just a
 * type index, which TypeOf turns into a type, or null when it lies outside the list. List order
 * counts, since some look-ups stop at the first match and others let the last area decide.
 * TerrainProbe repeats the height, sight and structure rules with the facts of each type kept
 * after first use, so a rule changed in one place must change in the other.
 */
#include "model/battlefield/terrain_array.h"

#include <algorithm>

#include "common/geometry.h"
#include "model/battlefield/mover_class.h"

QOR_IMPLEMENT_SERIAL(CTerrainArray, CObject, 1)

void CTerrainArray::Serialize(CArchive& ar) {
  // Types come before areas in the archive. The same two calls store and load, so swapping them
  // would make existing files unreadable.
  m_types.SerializeItems(ar);
  m_areas.SerializeItems(ar);
  // The cursor is an index into the list just replaced, so the next search starts from the front.
  if (ar.IsLoading()) m_cursor = -1;
}

bool CTerrainArray::PassesFilter(const CTerrain& area, int filter) const {
  // Filters are compared as whole values, not as bits: 2 + 8 = 10 matches none of them and lets
  // every area pass. So does kFilterAny, even for an area without a valid type.
  if (filter != qor::kFilterHeight && filter != qor::kFilterObstacle && filter != qor::kFilterSight &&
      filter != qor::kFilterMovement) {
    return true;
  }
  const CTerrainType* type = TypeOf(area);
  if (type == nullptr) return false;
  switch (filter) {
    case qor::kFilterHeight: return type->m_height != 0;
    case qor::kFilterObstacle: return type->m_obstacleKind != CTerrainType::kNoObstacle;
    case qor::kFilterSight:
      // A sight factor counts only when the type has a height, while a structure counts
      // regardless. TerrainProbe::Learn applies the same rule and must stay in step.
      return (type->m_sightFactor != 1.0f && type->m_height != 0) || type->HasStructure();
    default:  // movement
      return type->m_moveFactor != 1.0f || type->HasStructure();
  }
}

// Repeated calls step through the matches: with areas 2 and 5 at the point they return 2, 5, -99
// and then 2 again. Set m_cursor to -1 before starting on another point, or earlier areas are
// passed over.
int CTerrainArray::FindTerrainAt(float x, float y, int filter) {
  const int i = FindTerrainFrom(m_cursor + 1, x, y, filter);
  m_cursor = i == qor::kNotSet ? -1 : i;
  return i;
}

int CTerrainArray::FindTerrainFrom(int first, float x, float y, int filter) const {
  const int xi = qor::Round(x);
  const int yi = qor::Round(y);
  const qor::TerrainIndex& index = GetIndex();
  first = std::max(first, 0);
  // The block's entries come in list order, so the first match is the first
  // area from `first` on that holds the point.
  for (const qor::TerrainIndex::Entry& e : index.At(xi, yi)) {
    if (static_cast<int>(e.index) < first || !index.MayHold(e, xi, yi)) continue;
    if (PassesFilter(*index.AreaOf(e), filter) && index.OutlineHolds(e, xi, yi))
      return static_cast<int>(e.index);
  }
  return qor::kNotSet;
}

namespace {

// The last area in list order holding the point, null when none.
const CTerrain* LastAreaAt(const qor::TerrainIndex& index, int x, int y) {
  // A set id stands for areas already known to hold the point, so no outline is tested.
  // kAskEntries means that the entries have to be tested one by one.
  const uint32_t set = index.SetAt(x, y);
  if (set != qor::TerrainIndex::kAskEntries) {
    const std::span<const CTerrain* const> holding = index.AreasOf(set);
    return holding.empty() ? nullptr : holding.back();
  }
  const std::span<const qor::TerrainIndex::Entry> areas = index.At(x, y);
  // Walking backwards makes the first hit the last area in list order.
  for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
    if (index.Holds(*it, x, y)) return index.AreaOf(*it);
  }
  return nullptr;
}

// The structure rules once the last area at a point is known.
const CTerrain* StructureOf(const CTerrain* last, const CTTCapStructure* structure, int moverClass,
                            float* indirect, float* direct, float* size, int* altitude) {
  *indirect = *direct = *size = qor::kNotSetF;
  *altitude = qor::kNotSet;
  // The outputs already read -99 here, so a caller gets defined values when there is no structure.
  if (last == nullptr || structure == nullptr) return nullptr;
  // A negative class, such as -99 for any, cannot be refused, but it is still passed on to
  // GetModifiers.
  if (moverClass >= 0 && structure->RefusesClass(moverClass)) return nullptr;
  if (!structure->GetModifiers(moverClass, indirect, direct, size, altitude)) return nullptr;
  return last;
}

}  // namespace

int CTerrainArray::GetHeightAt(float x, float y) const {
  const int xi = qor::Round(x);
  const int yi = qor::Round(y);
  const qor::TerrainIndex& index = GetIndex();
  int height = 0;
  for (const qor::TerrainIndex::Entry& e : index.At(xi, yi)) {
    if (!index.MayHold(e, xi, yi)) continue;
    const CTerrainType* type = TypeOf(*index.AreaOf(e));
    // Only a type taller than the best so far is worth an outline test. With heights 3, 8 and 5
    // all holding the point, the 5 is dropped untested.
    if (type == nullptr || type->m_height == 0 || type->m_height <= height) continue;
    if (index.OutlineHolds(e, xi, yi)) height = type->m_height;
  }
  return height;
}

float CTerrainArray::GetSightFactor(float x, float y, const CTerrain* excluded) const {
  const int xi = qor::Round(x);
  const int yi = qor::Round(y);
  const qor::TerrainIndex& index = GetIndex();
  float factor = 1.0f;
  for (const qor::TerrainIndex::Entry& e : index.At(xi, yi)) {
    if (!index.MayHold(e, xi, yi)) continue;
    const CTerrain* area = index.AreaOf(e);
    // The filter also drops areas without a valid type, so the type read below is never null. A
    // null excluded leaves no area out.
    if (area == excluded || !PassesFilter(*area, qor::kFilterSight) || !index.OutlineHolds(e, xi, yi))
      continue;
    const CTerrainType* type = TypeOf(*area);
    if (type->HasStructure()) return 0.0f;
    // Overlapping areas add up by multiplying: 0.5 and 0.8 give 0.4.
    factor *= type->m_sightFactor;
  }
  return factor;
}

// Walks the areas in list order and multiplies their factors until one settles the answer alone.
// Lanes, roads, refusals and negative factors return at once, so what was multiplied before is
// discarded and later areas are not asked.
float CTerrainArray::GetMoveFactor(float x, float y, int moverClass, int ignoreBreaches) const {
  const int xi = qor::Round(x);
  const int yi = qor::Round(y);
  const qor::TerrainIndex& index = GetIndex();
  float result = 1.0f;
  for (const qor::TerrainIndex::Entry& e : index.At(xi, yi)) {
    if (!index.MayHold(e, xi, yi)) continue;
    const CTerrain* area = index.AreaOf(e);
    if (!PassesFilter(*area, qor::kFilterMovement) || !index.OutlineHolds(e, xi, yi)) continue;
    const CTerrainType* type = TypeOf(*area);
    // The lane test takes the point unrounded, unlike the outline test. A nonzero ignoreBreaches
    // turns lanes off.
    const bool onLane = ignoreBreaches == 0 && area->m_breaches.FindBreachAt(x, y) != qor::kNotSet;
    if (moverClass == qor::kMoverAny) {
      // For any class a structure blocks outright, and even a lane through it does not help.
      if (type->HasStructure()) return -1.0f;
    } else if (moverClass > 0 && type->StructureRefusesClass(moverClass)) {
      // A lane opens a structure that would refuse the class, with the neutral factor 1.
      return onLane ? 1.0f : -1.0f;
    }
    const float m = type->m_moveFactor;
    // A road-like area overrides everything found so far.
    if (m > 1.0f) return m;
    if (onLane) return 1.0f;
    // A factor of 0 does not end the search: the product stays 0, but a later road or lane can
    // still replace it. A negative factor is returned as it is.
    if (m >= 0.0f) {
      result *= m;
    } else {
      return m;
    }
  }
  return result;
}

CTerrain* CTerrainArray::GetStructureAt(float x, float y, int moverClass, float* indirect, float* direct,
                                        float* size, int* altitude) const {
  const int xi = qor::Round(x);
  const int yi = qor::Round(y);
  const qor::TerrainIndex& index = GetIndex();
  // The last area holding the point decides.
  const CTerrain* last = LastAreaAt(index, xi, yi);
  const CTerrainType* type = last != nullptr ? TypeOf(*last) : nullptr;
  // An area without a structure that comes later in the list hides a structure beneath it, because
  // earlier areas are not tried.
  const CTTCapStructure* structure = type != nullptr ? type->GetStructure() : nullptr;
  // The areas are this array's own.
  return const_cast<CTerrain*>(StructureOf(last, structure, moverClass, indirect, direct, size, altitude));
}

int CTerrainArray::FindRefusingTerrainAt(float x, float y, CTerrain** area, int moverClass) const {
  // The class is a set of bits here. Flyers return before *area is written, so callers must go by
  // the result and not by the pointer.
  if ((moverClass & (qor::kMoverRotaryWing | qor::kMoverFixedWing)) != 0) return 0;
  *area = nullptr;
  const int xi = qor::Round(x);
  const int yi = qor::Round(y);
  const qor::TerrainIndex& index = GetIndex();
  for (const qor::TerrainIndex::Entry& e : index.At(xi, yi)) {
    if (!index.MayHold(e, xi, yi)) continue;
    const CTerrainType* type = TypeOf(*index.AreaOf(e));
    if (type == nullptr) continue;
    bool refuses = false;
    if (const CTTCapStructure* structure = type->GetStructure()) {
      // A structure is decided by its own columns alone.
      refuses = structure->RefusesClass(moverClass) != 0;
    } else {
      const float m = type->m_moveFactor;
      // A factor of exactly 0 stops vehicles but not dismounts.
      if (m <= 0.0f &&
          ((moverClass & qor::kMoverVehicle) != 0 || ((moverClass & qor::kMoverDismount) != 0 && m < 0.0f))) {
        refuses = true;
      } else if (type->GetWater() != nullptr) {
        // Water the class was not stopped by above still needs the matching bit: shallow for a
        // factor of 0 or more, deep for a negative one.
        const int needed = m >= 0.0f ? qor::kMoverShallowWater : qor::kMoverDeepWater;
        refuses = (moverClass & needed) == 0;
      } else {
        // Off the water, only waterborne classes are refused.
        refuses = (moverClass & qor::kMoverWaterborne) != 0;
      }
    }
    if (refuses && index.OutlineHolds(e, xi, yi)) {
      // The areas are this array's own.
      *area = const_cast<CTerrain*>(index.AreaOf(e));
      return 1;
    }
  }
  return 0;
}

std::string CTerrainArray::GetTerrainNameAt(float x, float y) const {
  const int xi = qor::Round(x);
  const int yi = qor::Round(y);
  const qor::TerrainIndex& index = GetIndex();
  const CTerrainType* tallest = nullptr;
  for (const qor::TerrainIndex::Entry& e : index.At(xi, yi)) {
    if (!index.MayHold(e, xi, yi)) continue;
    const CTerrainType* type = TypeOf(*index.AreaOf(e));
    // The comparison is strict, so of two equally tall types the first in the list gives the name.
    // A type of height 0 can give it too, though GetHeightAt passes over such types.
    if (type == nullptr || (tallest != nullptr && type->m_height <= tallest->m_height)) continue;
    if (index.OutlineHolds(e, xi, yi)) tallest = type;
  }
  return tallest != nullptr ? tallest->m_name : std::string();
}

// Moves the storage from the inline arrays to vectors. It has to run before the first Learn, since
// nothing already learnt is copied, and the vectors must not be resized later, because m_facts and
// m_known point into them.
void qor::TerrainProbe::KeepManyTypes() {
  m_more.resize(m_typeCount);
  // One bit for each type, rounded up to whole words: 64 types take one word, 65 take two.
  m_moreKnown.assign((m_typeCount + 63) / 64, 0);
  m_facts = m_more.data();
  m_known = m_moreKnown.data();
}

void qor::TerrainProbe::ReadTypeTotals() const {
  int onlyDims = 1;
  int tallest = 0;
  for (const auto& type : m_terrain.m_types) {
    if (type == nullptr) continue;
    // Written as a negated range test so that a NaN factor also counts as more than dimming.
    if (!(type->m_sightFactor >= 0.0f && type->m_sightFactor <= 1.0f)) onlyDims = 0;
    tallest = std::max(tallest, type->m_height);
  }
  m_tallest = tallest;
  // Replaces the -1 that marks the totals as unread, so both accessors skip this pass from now on.
  m_onlyDims = onlyDims;
}

void qor::TerrainProbe::Learn(size_t i) const {
  TypeFacts& f = m_facts[i];
  // Type 70 is bit 6 of word 1. The bit is set before the null check, so a missing type is also
  // learnt once and keeps the neutral facts below.
  m_known[i / 64] |= uint64_t{1} << (i % 64);
  f = {0, 1.0f, false, nullptr};
  const CTerrainType* type = m_terrain.m_types[static_cast<int>(i)];
  if (type == nullptr) return;
  f.height = type->m_height;
  f.sightFactor = type->m_sightFactor;
  // Most types have no attributes at all: then none is a structure, and
  // the search through them is not made.
  f.structure = type->m_attributes.IsEmpty() ? nullptr : type->GetStructure();
  f.changesSight = (type->m_sightFactor != 1.0f && type->m_height != 0) || f.structure != nullptr;
}

// Finds height and sight factor in one pass. Unlike GetSightFactor it cannot stop at a structure,
// because a later area may still be taller.
void qor::TerrainProbe::CoverByEntries(int xi, int yi, const CTerrain* excluded, int* height,
                                       float* sightFactor) const {
  int tallest = 0;
  float factor = 1.0f;
  bool throughStructure = false;
  for (const TerrainIndex::Entry& e : m_index.At(xi, yi)) {
    // The mask answers before the area is looked at; an outline test waits
    // until the area is known to matter.
    if (!m_index.MayHold(e, xi, yi)) continue;
    const CTerrain* area = m_index.AreaOf(e);
    const TypeFacts* f = FactsOf(*area);
    if (f == nullptr) continue;
    // Whether the point matters: for the height, or for the sight factor.
    const bool forHeight = f->height > tallest;
    // The area left out is ignored for sight only; its height still counts, as in GetHeightAt.
    const bool forSight = f->changesSight && area != excluded && !throughStructure;
    if ((!forHeight && !forSight) || !m_index.OutlineHolds(e, xi, yi)) continue;
    if (forHeight) tallest = f->height;
    if (forSight) {
      // In list order, as GetSightFactor multiplies; a structure hides all.
      if (f->structure != nullptr) {
        throughStructure = true;
      } else {
        factor *= f->sightFactor;
      }
    }
  }
  *height = tallest;
  *sightFactor = throughStructure ? 0.0f : factor;
}

const CTerrain* qor::TerrainProbe::StructureFrom(const CTerrain* last, int xi, int yi, int moverClass,
                                                 float* indirect, float* direct, float* size,
                                                 int* altitude) const {
  // StructureIn passes null when the point's areas must be asked one by one; otherwise it has
  // already found the last area.
  if (last == nullptr) last = LastAreaAt(m_index, xi, yi);
  const TypeFacts* f = last != nullptr ? FactsOf(*last) : nullptr;
  return StructureOf(last, f != nullptr ? f->structure : nullptr, moverClass, indirect, direct, size,
                     altitude);
}

void CTerrainArray::SetPatternSet(int displayMode) {
  const bool colour = displayMode == 0;
  for (const auto& type : m_types) {
    // Types already showing the wanted pattern are skipped, so setting the same mode again changes
    // nothing.
    if (type != nullptr && type->IsColourPatternActive() != colour) type->SetPattern(colour);
  }
}

void CTerrainArray::SetTerrains(std::unique_ptr<qor::TerrainAreaList> areas) {
  if (areas == nullptr) return;
  m_areas = std::move(*areas);
  // The old cursor indexed the replaced list.
  m_cursor = -1;
}

void SerializeAreaList(qor::TerrainAreaList* areas, CArchive& ar) {
  // A null list moves nothing through the archive, so storing and loading must agree on whether
  // there is one, or later reads fall out of step.
  if (areas != nullptr) areas->SerializeItems(ar);
}
