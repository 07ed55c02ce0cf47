/*
 * Builds terrain types and areas directly into a map's terrain lists for the ground tests. An area
 * names its type by its index in m_types, so a test must count its AddType calls to pick the right
 * index. The lists own what is added, and the raw pointers returned let a test go on adjusting an
 * object already handed over.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/elevation_map.h"

namespace qor::testing {

// A terrain type with the values the ground tests vary.
inline CTerrainType* AddType(CElevationMap& map, const std::string& name, float sight, float move, int height,
                             bool structure = false, bool water = false) {
  auto type = std::make_unique<CTerrainType>();
  type->m_name = name;
  type->m_sightFactor = sight;
  type->m_moveFactor = move;
  type->m_height = height;
  if (water) type->m_attributes.Add(std::make_unique<CTTCapWater>());
  if (structure) type->m_attributes.Add(std::make_unique<CTTCapStructure>());
  CTerrainType* raw = type.get();
  map.GetTerrain()->m_types.Add(std::move(type));
  return raw;
}

inline CTTCapStructure* StructureOf(CTerrainType* type) {
  return dynamic_cast<CTTCapStructure*>(type->m_attributes.FindByKind(CTTCapStructure::kKind));
}

// A rectangular area of the given type, corners in map units.
inline CTerrain* AddArea(CElevationMap& map, int typeIndex, int x0, int y0, int x1, int y1) {
  auto area = std::make_unique<CTerrain>();
  // The index is stored unchecked, so a test can also make an area whose type does not exist.
  area->m_typeIndex = typeIndex;
  area->SetPoints({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  CTerrain* raw = area.get();
  map.GetTerrain()->m_areas.Add(std::move(area));
  return raw;
}

}  // namespace qor::testing
