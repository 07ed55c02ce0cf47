#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "common/polygon_bands.h"

class CAITerrainArray;
class CQorGameMap;

// One object of the AI help map: a region, route, support-by-fire position
// or impassable grid. The base stores nothing of its own; every kind
// overrides Serialize.
class CAITerrain : public CObject {
  QOR_DECLARE_SERIAL(CAITerrain)
 public:
  // Kind ids: one bit per kind so callers can test against masks.
  static constexpr int kRegion = 1;
  static constexpr int kRoute = 2;
  static constexpr int kSBF = 4;
  static constexpr int kImpassibleMap = 8;

  CAITerrain() = default;
  CAITerrain(const CAITerrain& other) : CObject(other), m_name(other.m_name) {}
  ~CAITerrain() override = default;

  void Serialize(CArchive& ar) override;

  // Rebuilds what is derived from the stored fields.
  virtual bool Recompute() { return true; }
  virtual bool HitTest(float x, float y) const { return false; }
  virtual int GetTypeId() const { return 0; }
  // The mover-class bits that block at the point; 0 when passable.
  virtual int IsImpassableAt(float x, float y) const { return 0; }
  // Moves the trailing point: the rubber band while the shape is drawn.
  virtual bool SetLastPoint(float x, float y) { return true; }
  virtual bool IsUsable() const { return true; }
  // Fixes the trailing point and starts a new one at the same place.
  virtual bool AddPoint(float x, float y) { return true; }
  virtual uint32_t GetColor() const { return 0x00FF0000; }
  // The builder's drawing on the map's back buffer; nothing is drawn where
  // the shape lies off the map.
  virtual void DrawInColour(uint32_t colour, CQorGameMap* map) const {}
  virtual void MoveCentreTo(float x, float y) {}
  // Enlarges the point storage by n entries, keeping the points held.
  virtual void GrowPoints(int n) {}
  virtual void Draw(CQorGameMap* map) const {}
  virtual std::unique_ptr<CAITerrain> Clone() const { return std::make_unique<CAITerrain>(*this); }
  virtual std::string GetTypeName() const { return ""; }
  // Drops the trailing point and completes the shape.
  virtual bool RemoveLastPoint() { return true; }
  // The builder's property dialog of the object (isNew shows the drawing
  // help); true after OK. Kinds without a dialog answer false.
  virtual bool EditDialog(bool isNew) { return false; }
  // The builder's Tab key while the object is drawn; false when nothing
  // was taken.
  virtual bool TabStep() { return false; }

  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }

  // True when region or impassable-map flags block a unit of the mover mask:
  // 0x01 or 0x10 with mask bit 1, 0x02 with 2, 0x04 with 4, 0x08 with 8.
  static bool FlagsBlockMover(int flags, int moverMask);

 protected:
  std::string m_name;  // copied, never stored
};

// A polygon that blocks chosen mover classes, with objects placed inside it.
class CAITerrainRegion : public CAITerrain {
  QOR_DECLARE_SERIAL(CAITerrainRegion)
 public:
  CAITerrainRegion();
  CAITerrainRegion(const CAITerrainRegion& other);
  ~CAITerrainRegion() override;

  void Serialize(CArchive& ar) override;
  bool Recompute() override;
  bool HitTest(float x, float y) const override;
  int GetTypeId() const override { return kRegion; }
  int IsImpassableAt(float x, float y) const override { return m_flags; }
  // While a sub-object is edited, point editing goes to the last sub-object.
  bool SetLastPoint(float x, float y) override;
  bool AddPoint(float x, float y) override;
  void DrawInColour(uint32_t colour, CQorGameMap* map) const override;
  // Moves the points and those of the routes inside to the integer centre.
  void MoveCentreTo(float x, float y) override;
  void GrowPoints(int n) override;
  void Draw(CQorGameMap* map) const override;
  std::unique_ptr<CAITerrain> Clone() const override { return std::make_unique<CAITerrainRegion>(*this); }
  std::string GetTypeName() const override { return "Region"; }
  // True once the shape is complete: three points besides the trailing one.
  bool RemoveLastPoint() override;
  bool EditDialog(bool isNew) override;
  // Finishes the region and starts a route through it.
  bool TabStep() override;

  // Builds the polygon and its bounds from the points (the map is not needed
  // on this platform; the signature keeps the callers' shape).
  void BuildRegion(CQorGameMap* map);

  int m_flags = 0;
  std::vector<CPoint> m_points;
  std::unique_ptr<CAITerrainArray> m_subObjects;  // never null
  bool m_secondFlag = false;
  // Derived: left = smallest x, right = largest x, top = largest y, bottom = smallest y.
  CRect m_bounds;
  bool m_finished = false;
  bool m_editingSubObject = false;

 private:
  // The hit test's edges by bands, built with the bounds: a region of a
  // thousand corners is sampled along every corridor of a route. Points
  // changed since (while the shape is drawn) are tested edge by edge.
  qor::PolygonBands m_bands;
  bool m_bandsCurrent = false;
};

struct AIRoutePoint {
  int x = 0;
  int y = 0;
  int value = 0;
  int fourth = 0;
  bool operator==(const AIRoutePoint&) const = default;
};

// A polyline the computer side's movement may join.
class CAITerrainRoute : public CAITerrain {
  QOR_DECLARE_SERIAL(CAITerrainRoute)
 public:
  CAITerrainRoute() = default;
  CAITerrainRoute(const CAITerrainRoute& other);

  void Serialize(CArchive& ar) override;
  bool Recompute() override;
  bool HitTest(float x, float y) const override;
  int GetTypeId() const override { return kRoute; }
  // Points set while drawing take the current point value.
  bool SetLastPoint(float x, float y) override;
  bool AddPoint(float x, float y) override;
  void DrawInColour(uint32_t colour, CQorGameMap* map) const override;
  void MoveCentreTo(float x, float y) override;
  void GrowPoints(int n) override;
  void Draw(CQorGameMap* map) const override;
  std::unique_ptr<CAITerrain> Clone() const override { return std::make_unique<CAITerrainRoute>(*this); }
  std::string GetTypeName() const override { return "Route"; }
  bool RemoveLastPoint() override;
  bool EditDialog(bool isNew) override;
  // Asks the width of the legs still to be drawn.
  bool TabStep() override;

  // Moves every point by (dx, dy).
  void Offset(int64_t dx, int64_t dy);

  int m_flags = 0;
  std::vector<AIRoutePoint> m_points;
  bool m_wideAlignment = false;
  int m_currentValue = 0;  // not stored
  int m_direction = -99;   // mils, not stored
};

// A group of support-by-fire points with a facing and BOS flags per point.
class CAITerrainSBF : public CAITerrain {
  QOR_DECLARE_SERIAL(CAITerrainSBF)
 public:
  CAITerrainSBF() = default;
  CAITerrainSBF(const CAITerrainSBF& other);

  void Serialize(CArchive& ar) override;
  bool Recompute() override;
  bool HitTest(float x, float y) const override;
  int GetTypeId() const override { return kSBF; }
  // Points set while drawing take the current angle and BOS flags.
  bool SetLastPoint(float x, float y) override;
  bool AddPoint(float x, float y) override;
  // Drawn as Draw: the symbols keep the position's own colour.
  void DrawInColour(uint32_t colour, CQorGameMap* map) const override { Draw(map); }
  void MoveCentreTo(float x, float y) override;
  void GrowPoints(int n) override;
  void Draw(CQorGameMap* map) const override;
  std::unique_ptr<CAITerrain> Clone() const override { return std::make_unique<CAITerrainSBF>(*this); }
  std::string GetTypeName() const override { return "SBF"; }
  bool RemoveLastPoint() override;
  bool EditDialog(bool isNew) override;
  // The dialog again, for the direction and BOS flags only.
  bool TabStep() override;

  int GetCount() const { return static_cast<int>(m_x.size()); }
  // The OR of every point's BOS flags.
  int GetBosFlags() const;
  bool LacksBosPoint(int bosMask) const;

  std::vector<float> m_x;
  std::vector<float> m_y;
  std::vector<float> m_angle;  // radians
  std::vector<int> m_bos;
  int m_currentBos = 0;         // not stored
  float m_currentAngle = 0.0f;  // not stored
  float m_centreX = 0.0f;
  float m_centreY = 0.0f;
  float m_size = 0.0f;
  int m_direction = -99;  // mils
  CRect m_bounds;
  float m_facing = 0.0f;     // radians
  float m_viewRange = 0.0f;  // m/10, not stored
};

// A grid of 100 m cells, each holding the mover-class bits it blocks.
class CAITerrainImpassibleMap : public CAITerrain {
  QOR_DECLARE_SERIAL(CAITerrainImpassibleMap)
 public:
  CAITerrainImpassibleMap() = default;
  CAITerrainImpassibleMap(const CAITerrainImpassibleMap& other) = default;

  void Serialize(CArchive& ar) override;
  bool HitTest(float x, float y) const override { return IsImpassableAt(x, y) != 0; }
  int GetTypeId() const override { return kImpassibleMap; }
  int IsImpassableAt(float x, float y) const override;
  // Every blocking cell as a hatched square.
  void Draw(CQorGameMap* map) const override;
  std::unique_ptr<CAITerrain> Clone() const override {
    return std::make_unique<CAITerrainImpassibleMap>(*this);
  }
  std::string GetTypeName() const override { return "Impassible Map"; }

  // Sets the size and clears every cell.
  void SetSize(int width, int height);
  // The cell at (column, row) counted from the south-west; 0 outside the grid.
  int16_t GetCell(int column, int row) const;
  void SetCell(int column, int row, int16_t value);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }

 private:
  std::vector<int16_t> m_cells;  // index = column + width * row
  int m_width = 0;
  int m_height = 0;
};
