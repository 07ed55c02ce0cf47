#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_type.h"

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

using TerrainAreaList = ObArray<CTerrain>;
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
  // The areas whose bounding box meets the box, in list order. A line of
  // sight asks only these at its ends and samples.
  void CollectAreasNear(int minX, int minY, int maxX, int maxY, std::vector<const CTerrain*>* out) const;
  // GetHeightAt, GetSightFactor and GetStructureAt over such a collection:
  // the same answers for points inside its box.
  int GetHeightAmong(const std::vector<const CTerrain*>& areas, float x, float y) const;
  float GetSightFactorAmong(const std::vector<const CTerrain*>& areas, float x, float y,
                            const CTerrain* excluded) const;
  const CTerrain* GetStructureAmong(const std::vector<const CTerrain*>& areas, float x, float y,
                                    int moverClass, float* indirect, float* direct, float* size,
                                    int* altitude) const;
  // Name of the tallest type at the point; "" when no area holds it.
  std::string GetTerrainNameAt(float x, float y) const;

  // Display mode 0 uses the colour patterns, any other the contour patterns.
  void SetPatternSet(int displayMode);
  // Replaces the areas by the given list (a saved game's); null changes nothing.
  void SetTerrains(std::unique_ptr<qor::TerrainAreaList> areas);

  void Draw(qor::MapCanvas* map) const;

  // The type of an area, null when its index lies outside the type list.
  const CTerrainType* TypeOf(const CTerrain& area) const { return m_types.GetAt(area.m_typeIndex); }

  qor::ObArray<CTerrainType> m_types;
  qor::TerrainAreaList m_areas;
  int m_cursor = -1;

 private:
  bool PassesFilter(const CTerrain& area, int filter) const;
  template <class Areas>
  int HeightIn(const Areas& areas, float x, float y) const;
  template <class Areas>
  float SightFactorIn(const Areas& areas, float x, float y, const CTerrain* excluded) const;
  template <class Areas>
  const CTerrain* StructureIn(const Areas& areas, float x, float y, int moverClass, float* indirect,
                              float* direct, float* size, int* altitude) const;
};

// Stores or reads an area list (a saved game keeps the map's areas this way).
void SerializeAreaList(qor::TerrainAreaList* areas, CArchive& ar);
