#pragma once

#include <memory>

#include "common/archive.h"
#include "common/object.h"

class CAITerrainRoute;
class CDC;
class CQorGameMap;

namespace qor {
class MapCanvas;
class MapObstacles;
}  // namespace qor

// A lane cut through an obstacle or a terrain area: a strip of the given
// width between two end points. Its length comes from the end points, its
// orientation from the angle.
class CBreach : public CObject {
  QOR_DECLARE_SERIAL(CBreach)
 public:
  CBreach() = default;
  CBreach(float x1, float y1, float x2, float y2, float width, float angle, int flag);

  void Serialize(CArchive& ar) override;

  // True when the point lies in the lane (its edges included).
  bool Contains(float x, float y) const;

  // Turns the offset (a, b) by the lane's angle, and the same through the
  // reversed angle; (0, 0) stays (0, 0).
  void RotateOffset(float a, float b, float* u, float* v) const;
  void RotateOffsetBack(float a, float b, float* u, float* v) const;
  // The direction from the first end to the second, radians from north.
  float GetAngle() const;

  // Three superimposed lines from the first end to the second, thickest first.
  void DrawOnMap(CDC* dc, qor::MapCanvas* map) const;
  // The same into an obstacle's marker picture, centred on the obstacle's
  // position, at the view's zoom factor.
  void DrawInPicture(CDC* dc, int pictureWidth, int pictureHeight, float obstacleX, float obstacleY,
                     float zoom) const;

  float m_x1 = 0.0f;
  float m_x2 = 0.0f;
  float m_y1 = 0.0f;
  float m_y2 = 0.0f;
  float m_width = 0.0f;  // map units
  float m_angle = 0.0f;  // mils, the direction the breacher worked in
  int m_flag = 0;
};

// The lanes of one obstacle or terrain area, stored inline by their owner.
class CBreachArray : public CObject, public qor::ObArray<CBreach> {
  QOR_DECLARE_SERIAL(CBreachArray)
 public:
  CBreachArray() = default;
  CBreachArray(CBreachArray&&) = default;
  CBreachArray& operator=(CBreachArray&&) = default;
  // Every lane copied.
  CBreachArray(const CBreachArray& other);

  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // Index of the last lane holding the point; -99 when none does.
  int FindBreachAt(float x, float y) const;
  // The way through the lanes for a unit at (x, y): the nearest lane end
  // within 200 map units whose two ends a mover of the class may stand on.
  // 1 with that end and a new two-point route to the other end; else 0 with
  // -99.0, -99.0 and no route.
  int FindCrossing(float x, float y, int, int, float heading, int moverClass, int side, CQorGameMap* map,
                   qor::MapObstacles* obstacles, float* outX, float* outY,
                   std::unique_ptr<CAITerrainRoute>& outRoute) const;

  // Draws every lane on the map's back buffer; returns 1.
  int DrawOnMap(qor::MapCanvas* map) const;
};
