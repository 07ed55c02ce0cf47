#pragma once

#include <string>

#include "common/archive.h"
#include "common/object.h"
#include "display/gdi_objects.h"
#include "model/battlefield/terrain_capability.h"

namespace qor {

// How a terrain type is drawn in one of the map pictures.
struct TerrainPattern {
  static constexpr int kInvisible = -99;  // style: no fill
  static constexpr int kSolid = -88;      // style: solid fill
  // Any other style is a hatch: 0 horizontal, 1 vertical, 2 forward
  // diagonal, 3 backward diagonal, 4 cross, 5 diagonal cross.

  int red = 0;
  int green = 0;
  int blue = 0;
  int style = kSolid;
  bool outlineInvisible = false;

  void Serialize(CArchive& ar);
};

}  // namespace qor

// A kind of ground cover: how it reduces sight and movement, how tall it
// stands, how it is drawn and which attributes (Water, Structure) it has.
class CTerrainType : public CObject {
  QOR_DECLARE_SERIAL(CTerrainType)
 public:
  static constexpr int kNoObstacle = -99;

  CTerrainType();
  // From the Terrain Type dialog's values; takes over the attribute list.
  // In the colour-map display state.
  CTerrainType(const std::string& name, float sight, int obstacleKind, int height, float move,
               const qor::TerrainPattern& colour, const qor::TerrainPattern& contour,
               CTerrainTypeCapArray attributes);
  // Name, factors, obstacle, height, both sets and a copy of the attributes;
  // in the colour-map display state.
  CTerrainType(const CTerrainType& other);
  CTerrainType& operator=(const CTerrainType&) = delete;

  // The Terrain Type dialog on this type; true on OK, the values stored.
  bool Edit();

  void Serialize(CArchive& ar) override;

  // 1 when it has a Structure attribute.
  int HasStructure() const;
  // 0 for a class of 0 or less or a type without a structure.
  int StructureRefusesClass(int moverClass) const;
  const CTTCapStructure* GetStructure() const;
  const CTTCapWater* GetWater() const;

  // Makes the colour pattern (true) or the contour pattern active.
  void SetPattern(bool colour);
  bool IsColourPatternActive() const { return m_activeColour; }
  const qor::TerrainPattern& GetActivePattern() const { return m_activeColour ? m_colour : m_contour; }
  // The active pattern's 1-pixel outline pen and its fill brush (not created
  // for an invisible fill).
  const CPen& GetPen() const { return m_pen; }
  const CBrush& GetBrush() const { return m_brush; }

  std::string m_name;
  float m_sightFactor = 1.0f;  // "Vision Reduction"
  int m_obstacleKind = kNoObstacle;
  int m_height = 0;           // metres above the ground; 0 for none
  float m_moveFactor = 1.0f;  // "Move Reduction"
  qor::TerrainPattern m_colour;
  qor::TerrainPattern m_contour;
  CTerrainTypeCapArray m_attributes;

 private:
  void BuildPenAndBrush();

  bool m_activeColour = true;
  CPen m_pen;
  CBrush m_brush;
};
