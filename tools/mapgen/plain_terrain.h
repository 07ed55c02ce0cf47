#pragma once

#include <string>
#include <vector>

class CElevationMap;
class CTerrain;
class CTerrainArray;

namespace qor::mapgen {

// The terrain look-ups and the line of sight worked out by the plainest
// means: every area of the list asked in turn whether it holds the point,
// and the sight rules evaluated with their angles. The map's own answers are
// checked and measured against these.

// Indexes of every area holding the point, in list order.
std::vector<int> PlainAreasAt(const CTerrainArray& terrain, float x, float y);
int PlainHeightAt(const CTerrainArray& terrain, float x, float y);
float PlainSightFactor(const CTerrainArray& terrain, float x, float y, const CTerrain* excluded);
// The structure area at the point and its size modifier and altitude bonus
// for the class; null (both -99) when none.
const CTerrain* PlainStructureAt(const CTerrainArray& terrain, float x, float y, int moverClass, float* size,
                                 int* altitude);
float PlainMoveFactor(const CTerrainArray& terrain, float x, float y, int moverClass, int ignoreBreaches);
// The index of the first area refusing the class at the point, -1 for none.
int PlainRefusingArea(const CTerrainArray& terrain, float x, float y, int moverClass);
std::string PlainTerrainName(const CTerrainArray& terrain, float x, float y);
// The areas FindTerrainAt visits one by one for the filter.
std::vector<int> PlainFindSequence(const CTerrainArray& terrain, float x, float y, int filter);

struct PlainSight {
  int seen = 0;
  float bearing = 0.0f;
  float range = 0.0f;
  float visibility = 0.0f;
  int samples = 0;  // 100 m samples looked at before the answer
};

// Line of sight between two points with looked-up ground elevations and no
// target unit.
PlainSight PlainLineOfSight(const CElevationMap& map, float x1, float y1, float x2, float y2,
                            float observerHeight, float targetHeight, int observerClass, int targetClass);

}  // namespace qor::mapgen
