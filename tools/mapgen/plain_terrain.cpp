#include "tools/mapgen/plain_terrain.h"

#include <cmath>

#include "common/geometry.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/mover_class.h"

namespace qor::mapgen {

namespace {

bool ChangesSight(const CTerrainType& type) {
  return (type.m_sightFactor != 1.0f && type.m_height != 0) || type.HasStructure();
}

bool Passes(const CTerrainArray& terrain, const CTerrain& area, int filter) {
  const CTerrainType* type = terrain.TypeOf(area);
  switch (filter) {
    case kFilterHeight: return type != nullptr && type->m_height != 0;
    case kFilterObstacle: return type != nullptr && type->m_obstacleKind != CTerrainType::kNoObstacle;
    case kFilterSight: return type != nullptr && ChangesSight(*type);
    case kFilterMovement: return type != nullptr && (type->m_moveFactor != 1.0f || type->HasStructure());
    default: return true;
  }
}

float HalfCover(float f) { return f + (1.0f - f) * 0.5f; }

}  // namespace

std::vector<int> PlainAreasAt(const CTerrainArray& terrain, float x, float y) {
  std::vector<int> found;
  for (int i = 0; i < terrain.m_areas.GetSize(); ++i) {
    const CTerrain* area = terrain.m_areas[i];
    if (area != nullptr && area->ContainsPoint(x, y)) found.push_back(i);
  }
  return found;
}

int PlainHeightAt(const CTerrainArray& terrain, float x, float y) {
  int height = 0;
  for (int i : PlainAreasAt(terrain, x, y)) {
    const CTerrainType* type = terrain.TypeOf(*terrain.m_areas[i]);
    if (type != nullptr && type->m_height > height) height = type->m_height;
  }
  return height;
}

float PlainSightFactor(const CTerrainArray& terrain, float x, float y, const CTerrain* excluded) {
  float factor = 1.0f;
  for (int i : PlainAreasAt(terrain, x, y)) {
    const CTerrain* area = terrain.m_areas[i];
    if (area == excluded || !Passes(terrain, *area, kFilterSight)) continue;
    const CTerrainType* type = terrain.TypeOf(*area);
    if (type->HasStructure()) return 0.0f;
    factor *= type->m_sightFactor;
  }
  return factor;
}

const CTerrain* PlainStructureAt(const CTerrainArray& terrain, float x, float y, int moverClass, float* size,
                                 int* altitude) {
  *size = kNotSetF;
  *altitude = kNotSet;
  const std::vector<int> found = PlainAreasAt(terrain, x, y);
  if (found.empty()) return nullptr;
  const CTerrain* last = terrain.m_areas[found.back()];
  const CTerrainType* type = terrain.TypeOf(*last);
  const CTTCapStructure* structure = type != nullptr ? type->GetStructure() : nullptr;
  if (structure == nullptr) return nullptr;
  if (moverClass >= 0 && structure->RefusesClass(moverClass)) return nullptr;
  float indirect = 0.0f, direct = 0.0f;
  if (!structure->GetModifiers(moverClass, &indirect, &direct, size, altitude)) return nullptr;
  return last;
}

float PlainMoveFactor(const CTerrainArray& terrain, float x, float y, int moverClass, int ignoreBreaches) {
  float result = 1.0f;
  for (int i : PlainAreasAt(terrain, x, y)) {
    const CTerrain* area = terrain.m_areas[i];
    if (!Passes(terrain, *area, kFilterMovement)) continue;
    const CTerrainType* type = terrain.TypeOf(*area);
    const bool onLane = ignoreBreaches == 0 && area->m_breaches.FindBreachAt(x, y) != kNotSet;
    if (moverClass == kMoverAny && type->HasStructure()) return -1.0f;
    if (moverClass > 0 && type->StructureRefusesClass(moverClass)) return onLane ? 1.0f : -1.0f;
    const float m = type->m_moveFactor;
    if (m > 1.0f) return m;
    if (onLane) return 1.0f;
    if (m < 0.0f) return m;
    result *= m;
  }
  return result;
}

int PlainRefusingArea(const CTerrainArray& terrain, float x, float y, int moverClass) {
  if ((moverClass & (kMoverRotaryWing | kMoverFixedWing)) != 0) return -1;
  for (int i : PlainAreasAt(terrain, x, y)) {
    const CTerrainType* type = terrain.TypeOf(*terrain.m_areas[i]);
    if (type == nullptr) continue;
    bool refuses = false;
    if (const CTTCapStructure* structure = type->GetStructure()) {
      refuses = structure->RefusesClass(moverClass) != 0;
    } else if (type->m_moveFactor <= 0.0f &&
               ((moverClass & kMoverVehicle) != 0 ||
                ((moverClass & kMoverDismount) != 0 && type->m_moveFactor < 0.0f))) {
      refuses = true;
    } else if (type->GetWater() != nullptr) {
      refuses = (moverClass & (type->m_moveFactor >= 0.0f ? kMoverShallowWater : kMoverDeepWater)) == 0;
    } else {
      refuses = (moverClass & kMoverWaterborne) != 0;
    }
    if (refuses) return i;
  }
  return -1;
}

std::string PlainTerrainName(const CTerrainArray& terrain, float x, float y) {
  const CTerrainType* tallest = nullptr;
  for (int i : PlainAreasAt(terrain, x, y)) {
    const CTerrainType* type = terrain.TypeOf(*terrain.m_areas[i]);
    if (type != nullptr && (tallest == nullptr || type->m_height > tallest->m_height)) tallest = type;
  }
  return tallest != nullptr ? tallest->m_name : std::string();
}

std::vector<int> PlainFindSequence(const CTerrainArray& terrain, float x, float y, int filter) {
  std::vector<int> sequence;
  for (int i : PlainAreasAt(terrain, x, y)) {
    if (Passes(terrain, *terrain.m_areas[i], filter)) sequence.push_back(i);
  }
  return sequence;
}

PlainSight PlainLineOfSight(const CElevationMap& map, float x1, float y1, float x2, float y2,
                            float observerHeight, float targetHeight, int observerClass, int targetClass) {
  PlainSight answer;
  const CTerrainArray* terrain = map.GetTerrain();
  float observerSize = 0.0f, targetSize = 0.0f;
  int observerAltitude = 0, targetAltitude = 0;
  const CTerrain* observerStructure =
      PlainStructureAt(*terrain, x1, y1, observerClass, &observerSize, &observerAltitude);
  const CTerrain* targetStructure =
      PlainStructureAt(*terrain, x2, y2, targetClass, &targetSize, &targetAltitude);
  if (targetSize == 0.0f) return answer;
  float visibility = 1.0f;
  const int eye = map.ElevationAt(x1, y1) + (observerAltitude >= 0 ? observerAltitude : 0) +
                  TruncToInt(observerHeight + 0.5);
  const int top =
      map.ElevationAt(x2, y2) + (targetAltitude >= 0 ? targetAltitude : 0) + TruncToInt(targetHeight + 0.5);
  const float dx = (x2 - x1) * 10.0f;
  const float dy = (y2 - y1) * 10.0f;
  answer.bearing = std::atan2(dx, dy);
  const float distance = std::sqrt(dx * dx + dy * dy);
  const int dh = top - eye;
  const float alpha = std::atan2(static_cast<float>(dh), distance);
  const int n = TruncToInt(distance * 0.01);
  for (int k = 1; k < n; ++k) {
    ++answer.samples;
    const float r = 100.0f * k;
    const float sx = (x1 * 10.0f + r * std::sin(answer.bearing)) * 0.1f;
    const float sy = (y1 * 10.0f + r * std::cos(answer.bearing)) * 0.1f;
    const int ground = map.ElevationAt(sx, sy);
    if (std::atan2(static_cast<float>(ground - eye - 1), r) > alpha) return answer;
    const int cover = PlainHeightAt(*terrain, sx, sy);
    if (cover != 0) {
      if (std::atan2(static_cast<float>(ground + 2 * cover - eye), r) > alpha) {
        visibility *= PlainSightFactor(*terrain, sx, sy, observerStructure);
      }
      if (visibility <= 0.0f) return answer;
    }
  }
  if (targetStructure != nullptr && targetSize > 0.0f) {
    float z = targetSize;
    if ((targetClass & kMoverDismount) != 0) z *= z;
    visibility *= 1.0f + (z - 1.0f) * 0.8333333f;
  } else if (targetStructure == nullptr && PlainHeightAt(*terrain, x2, y2) >= targetHeight) {
    visibility *= HalfCover(PlainSightFactor(*terrain, x2, y2, nullptr));
  }
  if (observerStructure == nullptr && PlainHeightAt(*terrain, x1, y1) >= observerHeight) {
    visibility *= HalfCover(PlainSightFactor(*terrain, x1, y1, nullptr));
  }
  answer.seen = 1;
  answer.visibility = visibility;
  answer.range = std::sqrt(distance * distance + static_cast<float>(dh) * static_cast<float>(dh));
  return answer;
}

}  // namespace qor::mapgen
