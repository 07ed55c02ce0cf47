/*
 * Stores and loads a kind of ground cover, answers queries about its attributes and keeps its pen
 * and brush matched to the active pattern. The constructor, SetPattern and, through SetPattern, a
 * load all end in BuildPenAndBrush. Colours written straight into m_colour or m_contour therefore
 * reach the pen and brush only at the next SetPattern.
 */
#include "model/battlefield/terrain_type.h"

QOR_IMPLEMENT_SERIAL(CTerrainType, CObject, 1)

CTerrainType::CTerrainType() { BuildPenAndBrush(); }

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
  // The display state is not stored, so a loaded type starts on its colour pattern, with pen and
  // brush rebuilt from the values just read.
  if (ar.IsLoading()) SetPattern(true);
}

int CTerrainType::HasStructure() const { return GetStructure() != nullptr ? 1 : 0; }

namespace {

// The attribute of the kind when it is of the class (a run-time class test:
// lines of sight ask it for every type).
template <class T>
const T* AttributeOf(const CTerrainTypeCapArray& attributes) {
  const CTerrainTypeCapability* found = attributes.FindByKind(T::kKind);
  // The kind alone does not prove the class, so the cast waits for the class test.
  return found != nullptr && found->IsKindOf(&T::kClass) ? static_cast<const T*>(found) : nullptr;
}

}  // namespace

const CTTCapStructure* CTerrainType::GetStructure() const {
  return AttributeOf<CTTCapStructure>(m_attributes);
}

const CTTCapWater* CTerrainType::GetWater() const { return AttributeOf<CTTCapWater>(m_attributes); }

int CTerrainType::StructureRefusesClass(int moverClass) const {
  if (moverClass <= 0) return 0;
  const CTTCapStructure* structure = GetStructure();
  return structure != nullptr ? structure->RefusesClass(moverClass) : 0;
}

void CTerrainType::SetPattern(bool colour) {
  m_activeColour = colour;
  BuildPenAndBrush();
}

void CTerrainType::BuildPenAndBrush() {
  const qor::TerrainPattern& p = GetActivePattern();
  const COLORREF colour = RGB(p.red, p.green, p.blue);
  m_pen.CreatePen(PS_SOLID, 1, colour);
  // Deleted first, so that a style without a fill does not keep the previous brush.
  m_brush.DeleteObject();
  if (p.style == qor::TerrainPattern::kSolid) {
    m_brush.CreateSolidBrush(colour);
  } else if (p.style >= HS_HORIZONTAL && p.style <= HS_DIAGCROSS) {
    m_brush.CreateHatchBrush(p.style, colour);
  }
  // Invisible, or a style no hatch has: no brush.
}
