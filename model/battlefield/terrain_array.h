#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_index.h"
#include "model/battlefield/terrain_type.h"

class CDC;
class CElevationMap;

namespace qor {
class MapCanvas;

// Filters of CTerrainArray::FindTerrainAt.
enum TerrainFilter {
  kFilterAny = 0,
  kFilterHeight = 2,     // the type has a height
  kFilterObstacle = 4,   // the type has an obstacle kind
  kFilterSight = 8,      // the type changes sight
  kFilterMovement = 16,  // the type changes movement
};
}  // namespace qor

// A map's terrain types and terrain areas, stored inline in the ".emp" file.
class CTerrainArray : public CObject {
  QOR_DECLARE_SERIAL(CTerrainArray)
 public:
  void Serialize(CArchive& ar) override;

  // Index of the next area after the cursor that holds the point and passes
  // the filter; -99 (cursor -1) when none is left. The other look-ups search
  // on their own and leave the cursor alone.
  int FindTerrainAt(float x, float y, int filter);
  // The first area from index `first` on that passes the filter and holds
  // the point; the search cursor stays where it is.
  int FindTerrainFrom(int first, float x, float y, int filter) const;
  // The largest type height at the point; 0 when none.
  int GetHeightAt(float x, float y) const;
  // Product of the sight factors at the point, the excluded area left out;
  // 0.0 through any structure.
  float GetSightFactor(float x, float y, const CTerrain* excluded) const;
  // Movement factor at the point for the class (-99 any class).
  float GetMoveFactor(float x, float y, int moverClass, int ignoreBreaches) const;
  // The last area at the point when it is a structure the class may be in,
  // with its modifiers; null (outputs -99) otherwise.
  CTerrain* GetStructureAt(float x, float y, int moverClass, float* indirect, float* direct, float* size,
                           int* altitude) const;
  // 1 with the first area that refuses the class at the point.
  int FindRefusingTerrainAt(float x, float y, CTerrain** area, int moverClass) const;
  // Name of the tallest type at the point; "" when no area holds it.
  std::string GetTerrainNameAt(float x, float y) const;

  // Display mode 0 uses the colour patterns, any other the contour patterns.
  void SetPatternSet(int displayMode);
  // Replaces the areas by the given list (a saved game's); null changes nothing.
  void SetTerrains(std::unique_ptr<qor::TerrainAreaList> areas);

  void Draw(qor::MapCanvas* map) const;

  // --- builder: editing types and areas ---------------------------------
  // Each true when it changed the lists; -99 asks which type.
  bool AddTerrainType();
  bool EditTerrainType(int index);
  bool CopyTerrainType(int index);
  bool DeleteTerrainType(int index);
  // The type of a new area and its active set's colour; false on Cancel.
  bool ChooseTypeForNewTerrain(int* colour, int* typeIndex);
  // The last area holding the point (drawn on top); null / -99 when none.
  CTerrain* GetTerrainAt(float x, float y) const;
  int GetTypeIndexAt(float x, float y) const;
  // Asks and deletes the last area at the point; true without asking when
  // none is there, false on No.
  bool DeleteTerrainAt(float x, float y);
  // After a new type list: indexes beyond it take the last type; without
  // types no area is left.
  void ClampTypeIndexes();
  // Every area into the context (the map export), skipped as on the view.
  void DrawToDC(CDC* dc, const CElevationMap* elevation, float scale) const;
  // Appends the types and areas of a terrain list in the older layout;
  // throws qor::ArchiveError and changes nothing when it is damaged.
  void ReadOldLayout(CArchive& ar);

  // The type of an area, null when its index lies outside the type list.
  const CTerrainType* TypeOf(const CTerrain& area) const { return m_types.GetAt(area.m_typeIndex); }

  // Where the areas lie, as the list stands now.
  const qor::TerrainIndex& GetIndex() const { return m_index.Get(m_areas); }

  qor::ObArray<CTerrainType> m_types;
  qor::TerrainAreaList m_areas;
  int m_cursor = -1;

 private:
  bool PassesFilter(const CTerrain& area, int filter) const;

  qor::TerrainIndexCache m_index;
};

namespace qor {

// The look-ups a line of sight makes at its ends and at every sample. What
// each terrain type contributes (height, sight factor, structure) is taken
// once per probe; the terrain must not change while it is in use. Its
// answers are those of CTerrainArray.
class TerrainProbe {
 public:
  // Inline: a line of sight makes one for itself.
  explicit TerrainProbe(const CTerrainArray& terrain)
      : m_terrain(terrain),
        m_index(terrain.GetIndex()),
        m_typeCount(static_cast<size_t>(terrain.m_types.GetSize())) {
    if (m_typeCount > kInlineTypes) KeepManyTypes();
  }
  TerrainProbe(const TerrainProbe&) = delete;
  TerrainProbe& operator=(const TerrainProbe&) = delete;

  // GetHeightAt and GetSightFactor at once, each area's outline tested
  // once. Inline: a line of sight asks it at every sample.
  [[gnu::always_inline]] void CoverAt(float x, float y, const CTerrain* excluded, int* height,
                                      float* sightFactor) const {
    CoverIn(SetAt(x, y), x, y, excluded, height, sightFactor);
  }
  // CoverAt at a point known to lie at 0 <= x, y < INT_MAX - 0.5, as a
  // sample of a line inside the elevation grid does (below W - 0.5 for an
  // int W): there the rounding needs none of the guards Round keeps for NaN
  // and values beyond an int.
  //
  // With a memo, the answer of the last set it read is kept there: a line's
  // samples often stand in one set of areas after another, and the answer
  // depends on the set alone while the area left out stays the same (a memo
  // serves one area left out and this probe only).
  struct CoverMemo {
    uint32_t set = TerrainIndex::kAskEntries;
    int height = 0;
    float sightFactor = 1.0f;
  };
  [[gnu::always_inline]] void CoverAtInside(float x, float y, const CTerrain* excluded, int* height,
                                            float* sightFactor, CoverMemo* memo = nullptr) const {
    const int xi = static_cast<int>(static_cast<double>(x) + 0.5);
    const int yi = static_cast<int>(static_cast<double>(y) + 0.5);
    const uint32_t set = m_index.SetAt(xi, yi);
    if (set == TerrainIndex::kAskEntries) {
      CoverByEntries(xi, yi, excluded, height, sightFactor);
      return;
    }
    if (memo != nullptr && memo->set == set) {
      *height = memo->height;
      *sightFactor = memo->sightFactor;
      return;
    }
    CoverOfSet(set, excluded, height, sightFactor);
    if (memo != nullptr) *memo = {set, *height, *sightFactor};
  }
  // Inline for the common answer, a point under no structure: a line of
  // sight asks it at both ends.
  [[gnu::always_inline]] const CTerrain* StructureAt(float x, float y, int moverClass, float* indirect,
                                                     float* direct, float* size, int* altitude) const {
    return StructureIn(SetAt(x, y), x, y, moverClass, indirect, direct, size, altitude);
  }
  // The same two with the point's set (SetAt) already known: an end of a
  // line asks both at one place, and finds the set once.
  uint32_t SetAt(float x, float y) const { return m_index.SetAt(Round(x), Round(y)); }
  void CoverIn(uint32_t set, float x, float y, const CTerrain* excluded, int* height,
               float* sightFactor) const;
  const CTerrain* StructureIn(uint32_t set, float x, float y, int moverClass, float* indirect, float* direct,
                              float* size, int* altitude) const;
  // Whether a set id may be one of this probe's index (a kept one from a
  // terrain since rebuilt may not be).
  bool HasSet(uint32_t set) const { return set < m_index.SetCount(); }
  // Whether every type's sight factor lies between 0 and 1, so that the
  // cover a line meets can only dim it. Inline once known: every line asks.
  bool SightOnlyDims() const {
    if (m_onlyDims < 0) ReadTypeTotals();
    return m_onlyDims != 0;
  }
  // The largest height of any type, 0 for none: no area's cover exceeds
  // it (an area of a type outside the list has none).
  int TallestType() const {
    if (m_onlyDims < 0) ReadTypeTotals();
    return m_tallest;
  }

 private:
  // Written whole by Learn before it is read.
  struct TypeFacts {
    int height;
    float sightFactor;
    bool changesSight;
    const CTTCapStructure* structure;
  };
  // Null for an index outside the type list. A type's facts are taken the
  // first time an area of it is met: most lines meet few types, so a probe
  // (one a line) starts with nothing written but its bits of what it knows.
  const TypeFacts* FactsOf(const CTerrain& area) const {
    const auto i = static_cast<size_t>(area.m_typeIndex);
    if (i >= m_typeCount) return nullptr;
    if (((m_known[i / 64] >> (i % 64)) & 1) == 0) Learn(i);
    return &m_facts[i];
  }
  void Learn(size_t i) const;
  // SightOnlyDims and TallestType, read once over the types.
  void ReadTypeTotals() const;
  // Room for the facts of more types than fit inline.
  void KeepManyTypes();
  // StructureAt once the point's block is known to need its entries asked,
  // or the last area there has a structure.
  const CTerrain* StructureFrom(const CTerrain* last, int xi, int yi, int moverClass, float* indirect,
                                float* direct, float* size, int* altitude) const;
  // CoverIn for a set of the index (not kAskEntries).
  void CoverOfSet(uint32_t set, const CTerrain* excluded, int* height, float* sightFactor) const;
  // CoverAt at a point whose block's areas are asked one by one.
  void CoverByEntries(int xi, int yi, const CTerrain* excluded, int* height, float* sightFactor) const;

  static constexpr size_t kInlineTypes = 64;
  const CTerrainArray& m_terrain;
  const TerrainIndex& m_index;
  size_t m_typeCount;
  // Bit i % 64 of word i / 64: type i's facts are learnt.
  mutable uint64_t m_inlineKnown = 0;
  mutable TypeFacts m_inline[kInlineTypes];
  mutable std::vector<TypeFacts> m_more;
  mutable std::vector<uint64_t> m_moreKnown;
  mutable int m_onlyDims = -1;  // SightOnlyDims once asked
  mutable int m_tallest = 0;    // TallestType once asked
  TypeFacts* m_facts = m_inline;
  uint64_t* m_known = &m_inlineKnown;
};

[[gnu::always_inline]] inline void TerrainProbe::CoverIn(uint32_t set, float x, float y,
                                                         const CTerrain* excluded, int* height,
                                                         float* sightFactor) const {
  if (set == TerrainIndex::kAskEntries) {
    CoverByEntries(Round(x), Round(y), excluded, height, sightFactor);
    return;
  }
  CoverOfSet(set, excluded, height, sightFactor);
}

[[gnu::always_inline]] inline void TerrainProbe::CoverOfSet(uint32_t set, const CTerrain* excluded,
                                                            int* height, float* sightFactor) const {
  int tallest = 0;
  float factor = 1.0f;
  bool throughStructure = false;
  // Only the areas that hold the point.
  for (const CTerrain* area : m_index.AreasOf(set)) {
    const TypeFacts* f = FactsOf(*area);
    if (f == nullptr) continue;
    if (f->height > tallest) tallest = f->height;
    // In list order, as GetSightFactor multiplies; a structure hides all.
    if (f->changesSight && area != excluded && !throughStructure) {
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

[[gnu::always_inline]] inline const CTerrain* TerrainProbe::StructureIn(uint32_t set, float x, float y,
                                                                        int moverClass, float* indirect,
                                                                        float* direct, float* size,
                                                                        int* altitude) const {
  // The point is rounded only where it is asked for: the common answer
  // needs no more than the set.
  if (set != TerrainIndex::kAskEntries) {
    // The last area holding the point decides.
    const std::span<const CTerrain* const> holding = m_index.AreasOf(set);
    const CTerrain* last = holding.empty() ? nullptr : holding.back();
    const TypeFacts* f = last != nullptr ? FactsOf(*last) : nullptr;
    if (f == nullptr || f->structure == nullptr) {
      *indirect = *direct = *size = kNotSetF;
      *altitude = kNotSet;
      return nullptr;
    }
    return StructureFrom(last, Round(x), Round(y), moverClass, indirect, direct, size, altitude);
  }
  return StructureFrom(nullptr, Round(x), Round(y), moverClass, indirect, direct, size, altitude);
}

}  // namespace qor

// Stores or reads an area list (a saved game keeps the map's areas this way).
void SerializeAreaList(qor::TerrainAreaList* areas, CArchive& ar);
