#pragma once

#include <memory>
#include <string>

#include "common/archive.h"
#include "common/geometry.h"
#include "common/object.h"

class CQorGameMap;
class CSprite;

// What a hole offers the unit that occupies it. No kind exists yet; the
// list is made and copied with its hole but never stored.
class CHoleCapability : public CObject {
  QOR_DECLARE_SERIAL(CHoleCapability)
 public:
  CHoleCapability() = default;
  ~CHoleCapability() override;

  virtual int GetType() const { return 0; }
  virtual int GetKind() const { return 0; }
  virtual std::string GetName() const { return {}; }
};

class CHoleCapArray : public CObject, public qor::ObArray<CHoleCapability> {
  QOR_DECLARE_SERIAL(CHoleCapArray)
 public:
  CHoleCapArray() = default;
  CHoleCapArray(const CHoleCapArray&) = delete;
  CHoleCapArray& operator=(const CHoleCapArray&) = delete;
  ~CHoleCapArray() override;

  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  std::vector<std::string> m_names;  // stays empty
};

// A dug fighting position for one vehicle or one dismounted team: a map
// point, its kind and the direction (radians, as unit headings) it faces.
class CHole : public CObject {
  QOR_DECLARE_SERIAL(CHole)
 public:
  static constexpr int kDismount = 1;
  static constexpr int kVehicle = 2;

  CHole();
  // Copies the record and the occupancy; the capabilities are made anew,
  // the markers are not copied.
  CHole(const CHole& other);
  CHole& operator=(const CHole&) = delete;
  ~CHole() override;

  // x, y, kind (16 bits), direction and the three reserved values.
  void Serialize(CArchive& ar) override;

  // Makes the hole and kind markers from the application's marker pieces in
  // the colour of the side (blue when highlighted). A missing piece leaves
  // its marker absent.
  void CreateMarkers(int side, CQorGameMap* map, bool highlighted);
  // Puts both markers on the hole's position; the hole marker shows the
  // frame of its direction.
  void PlaceMarkers(CQorGameMap* map);
  // Draws both markers on the back buffer when both exist and the hole
  // marker meets the view.
  void Draw(CQorGameMap* map);
  // The position, kept inside the map.
  void SetPosition(float x, float y, CQorGameMap* map);
  // The "Hole Properties" dialog for this hole: 1 on OK, 0 on Cancel.
  int EditProperties();

  // The hole marker's frame for the direction on a sheet of `frames` frames.
  static int DirectionFrame(float direction, int frames);

  // The builder's marker test: the hole has its hole marker, and the hole
  // marker or the kind marker holds the view point.
  bool HitTestMarkers(int px, int py) const;

  bool HasMarkers() const { return m_holeMarker != nullptr && m_kindMarker != nullptr; }
  CSprite* GetHoleMarker() const { return m_holeMarker.get(); }
  CSprite* GetKindMarker() const { return m_kindMarker.get(); }

  float m_x = 0.0f;
  float m_y = 0.0f;
  int m_kind = kDismount;
  float m_direction = 0.0f;
  int32_t m_reserved[3] = {0, 0, 0};  // carried, not interpreted

  // Not stored.
  CHoleCapArray m_capabilities;
  bool m_occupied = false;
  int m_occupantIndex = qor::kNotSet;
  int m_occupantArrayIndex = qor::kNotSet;

 private:
  std::unique_ptr<CSprite> m_holeMarker;
  std::unique_ptr<CSprite> m_kindMarker;
};

namespace qor {

// The extent positions on the map are kept in: the elevation map's W and
// H, else the tile map's extent in map units. False when the map has
// neither, and then positions are left as they are.
bool GetMapExtent(const CQorGameMap* map, float* width, float* height);
// A map position to map-bitmap pixels, over that extent when the map has no
// elevation map.
void MapPositionToPixel(const CQorGameMap* map, float x, float y, int* px, int* py);

// The "Hole Properties" dialog: the kind shown ("********" and disabled for
// several holes) and the direction edited in mils.
namespace hole_properties {
inline constexpr const char* kCaption = "Hole Properties";
inline constexpr const char* kKindField = "Hole Type";
inline constexpr const char* kDirectionField = "Direction (mils)";

// Radians to the dialog's whole mils, within 0..6400.
int ToMils(float direction);
float ToRadians(int mils);
// Asks for the direction of a hole of the kind; true on OK with the
// direction taken from the dialog.
bool Ask(int kind, bool several, float* direction);
}  // namespace hole_properties

}  // namespace qor
