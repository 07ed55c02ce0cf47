#include "model/battlefield/terrain_type.h"

QOR_IMPLEMENT_SERIAL(CTerrainType, CObject, 1)

void qor::TerrainPattern::Serialize(CArchive& ar) {
  ar.Short(red);
  ar.Short(green);
  ar.Short(blue);
  ar.Short(style);
  ar.Flag(outlineInvisible);
}

void CTerrainType::Serialize(CArchive& ar) {
  m_attributes.Serialize(ar);
  ar.Short(m_obstacleKind);
  ar.Short(m_height);
  ar.Float(m_sightFactor);
  ar.Float(m_moveFactor);
  m_colour.Serialize(ar);
  m_contour.Serialize(ar);
  ar.String(m_name);
  if (ar.IsLoading()) m_activeColour = true;
}

int CTerrainType::HasStructure() const { return GetStructure() != nullptr ? 1 : 0; }

const CTTCapStructure* CTerrainType::GetStructure() const {
  return dynamic_cast<const CTTCapStructure*>(m_attributes.FindByKind(CTTCapStructure::kKind));
}

const CTTCapWater* CTerrainType::GetWater() const {
  return dynamic_cast<const CTTCapWater*>(m_attributes.FindByKind(CTTCapWater::kKind));
}

int CTerrainType::StructureRefusesClass(int moverClass) const {
  if (moverClass <= 0) return 0;
  const CTTCapStructure* structure = GetStructure();
  return structure != nullptr ? structure->RefusesClass(moverClass) : 0;
}

void CTerrainType::SetPattern(bool colour) { m_activeColour = colour; }
