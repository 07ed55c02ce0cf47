#include "model/battlefield/terrain_array.h"

#include <algorithm>
#include <iterator>

#include "common/geometry.h"
#include "model/battlefield/mover_class.h"

QOR_IMPLEMENT_SERIAL(CTerrainArray, CObject, 1)

void CTerrainArray::Serialize(CArchive& ar) {
  m_types.SerializeItems(ar);
  m_areas.SerializeItems(ar);
  if (ar.IsLoading()) m_cursor = -1;
}

bool CTerrainArray::PassesFilter(const CTerrain& area, int filter) const {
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
      return (type->m_sightFactor != 1.0f && type->m_height != 0) || type->HasStructure();
    default:  // movement
      return type->m_moveFactor != 1.0f || type->HasStructure();
  }
}

int CTerrainArray::FindTerrainAt(float x, float y, int filter) {
  const int i = FindTerrainFrom(m_cursor + 1, x, y, filter);
  m_cursor = i == qor::kNotSet ? -1 : i;
  return i;
}

int CTerrainArray::FindTerrainFrom(int first, float x, float y, int filter) const {
  for (int i = std::max(first, 0); i < m_areas.GetSize(); ++i) {
    const CTerrain* area = m_areas[i];
    if (area != nullptr && PassesFilter(*area, filter) && area->ContainsPoint(x, y)) return i;
  }
  return qor::kNotSet;
}

namespace {

const CTerrain* AreaOf(const std::unique_ptr<CTerrain>& area) { return area.get(); }
const CTerrain* AreaOf(const CTerrain* area) { return area; }

}  // namespace

template <class Areas>
int CTerrainArray::HeightIn(const Areas& areas, float x, float y) const {
  int height = 0;
  for (const auto& item : areas) {
    const CTerrain* area = AreaOf(item);
    if (area == nullptr) continue;
    const CTerrainType* type = TypeOf(*area);
    if (type == nullptr || type->m_height == 0 || type->m_height <= height) continue;
    if (area->ContainsPoint(x, y)) height = type->m_height;
  }
  return height;
}

template <class Areas>
float CTerrainArray::SightFactorIn(const Areas& areas, float x, float y, const CTerrain* excluded) const {
  float factor = 1.0f;
  for (const auto& item : areas) {
    const CTerrain* area = AreaOf(item);
    if (area == nullptr || area == excluded || !PassesFilter(*area, qor::kFilterSight)) continue;
    if (!area->ContainsPoint(x, y)) continue;
    const CTerrainType* type = TypeOf(*area);
    if (type->HasStructure()) return 0.0f;
    factor *= type->m_sightFactor;
  }
  return factor;
}

int CTerrainArray::GetHeightAt(float x, float y) const { return HeightIn(m_areas, x, y); }

float CTerrainArray::GetSightFactor(float x, float y, const CTerrain* excluded) const {
  return SightFactorIn(m_areas, x, y, excluded);
}

void CTerrainArray::CollectAreasNear(int minX, int minY, int maxX, int maxY,
                                     std::vector<const CTerrain*>* out) const {
  out->clear();
  for (const auto& area : m_areas) {
    if (area != nullptr && area->m_minX <= maxX && area->m_maxX >= minX && area->m_minY <= maxY &&
        area->m_maxY >= minY) {
      out->push_back(area.get());
    }
  }
}

int CTerrainArray::GetHeightAmong(const std::vector<const CTerrain*>& areas, float x, float y) const {
  return HeightIn(areas, x, y);
}

float CTerrainArray::GetSightFactorAmong(const std::vector<const CTerrain*>& areas, float x, float y,
                                         const CTerrain* excluded) const {
  return SightFactorIn(areas, x, y, excluded);
}

float CTerrainArray::GetMoveFactor(float x, float y, int moverClass, int ignoreBreaches) const {
  float result = 1.0f;
  for (const auto& area : m_areas) {
    if (area == nullptr || !PassesFilter(*area, qor::kFilterMovement) || !area->ContainsPoint(x, y)) continue;
    const CTerrainType* type = TypeOf(*area);
    const bool onLane = ignoreBreaches == 0 && area->m_breaches.FindBreachAt(x, y) != qor::kNotSet;
    if (moverClass == qor::kMoverAny) {
      if (type->HasStructure()) return -1.0f;
    } else if (moverClass > 0 && type->StructureRefusesClass(moverClass)) {
      return onLane ? 1.0f : -1.0f;
    }
    const float m = type->m_moveFactor;
    // A road-like area overrides everything found so far.
    if (m > 1.0f) return m;
    if (onLane) return 1.0f;
    if (m >= 0.0f) {
      result *= m;
    } else {
      return m;
    }
  }
  return result;
}

template <class Areas>
const CTerrain* CTerrainArray::StructureIn(const Areas& areas, float x, float y, int moverClass,
                                           float* indirect, float* direct, float* size, int* altitude) const {
  *indirect = *direct = *size = qor::kNotSetF;
  *altitude = qor::kNotSet;
  // The last area holding the point decides.
  const CTerrain* last = nullptr;
  for (auto it = std::rbegin(areas); it != std::rend(areas) && last == nullptr; ++it) {
    const CTerrain* area = AreaOf(*it);
    if (area != nullptr && area->ContainsPoint(x, y)) last = area;
  }
  if (last == nullptr) return nullptr;
  const CTerrainType* type = TypeOf(*last);
  const CTTCapStructure* structure = type != nullptr ? type->GetStructure() : nullptr;
  if (structure == nullptr) return nullptr;
  if (moverClass >= 0 && structure->RefusesClass(moverClass)) return nullptr;
  if (!structure->GetModifiers(moverClass, indirect, direct, size, altitude)) return nullptr;
  return last;
}

CTerrain* CTerrainArray::GetStructureAt(float x, float y, int moverClass, float* indirect, float* direct,
                                        float* size, int* altitude) const {
  // The areas are this array's own.
  return const_cast<CTerrain*>(
      StructureIn(m_areas.Elements(), x, y, moverClass, indirect, direct, size, altitude));
}

const CTerrain* CTerrainArray::GetStructureAmong(const std::vector<const CTerrain*>& areas, float x, float y,
                                                 int moverClass, float* indirect, float* direct, float* size,
                                                 int* altitude) const {
  return StructureIn(areas, x, y, moverClass, indirect, direct, size, altitude);
}

int CTerrainArray::FindRefusingTerrainAt(float x, float y, CTerrain** area, int moverClass) const {
  if ((moverClass & (qor::kMoverRotaryWing | qor::kMoverFixedWing)) != 0) return 0;
  *area = nullptr;
  for (const auto& candidate : m_areas) {
    if (candidate == nullptr) continue;
    const CTerrainType* type = TypeOf(*candidate);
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
        const int needed = m >= 0.0f ? qor::kMoverShallowWater : qor::kMoverDeepWater;
        refuses = (moverClass & needed) == 0;
      } else {
        refuses = (moverClass & qor::kMoverWaterborne) != 0;
      }
    }
    if (refuses && candidate->ContainsPoint(x, y)) {
      *area = candidate.get();
      return 1;
    }
  }
  return 0;
}

std::string CTerrainArray::GetTerrainNameAt(float x, float y) const {
  const CTerrainType* tallest = nullptr;
  for (const auto& area : m_areas) {
    if (area == nullptr) continue;
    const CTerrainType* type = TypeOf(*area);
    if (type == nullptr || (tallest != nullptr && type->m_height <= tallest->m_height)) continue;
    if (area->ContainsPoint(x, y)) tallest = type;
  }
  return tallest != nullptr ? tallest->m_name : std::string();
}

void CTerrainArray::SetPatternSet(int displayMode) {
  const bool colour = displayMode == 0;
  for (const auto& type : m_types) {
    if (type != nullptr && type->IsColourPatternActive() != colour) type->SetPattern(colour);
  }
}

void CTerrainArray::SetTerrains(std::unique_ptr<qor::TerrainAreaList> areas) {
  if (areas == nullptr) return;
  m_areas = std::move(*areas);
  m_cursor = -1;
}

void SerializeAreaList(qor::TerrainAreaList* areas, CArchive& ar) {
  if (areas != nullptr) areas->SerializeItems(ar);
}
