#pragma once

class CDC;
class CElevationMap;

namespace qor {

// What drawing the ground needs of the map it is drawn on: the game map's
// conversion from map-bitmap pixels to view pixels at the current zoom and
// scroll, the view's size and its back buffer. The game map implements it;
// tests implement it over an offscreen image.
class MapCanvas {
 public:
  virtual ~MapCanvas() = default;

  // The loaded elevation map, or null.
  virtual const CElevationMap* GetElevationMap() const = 0;
  // Map-bitmap pixel to view pixel.
  virtual void MapPixelToView(int px, int py, int* vx, int* vy) const = 0;
  // View pixels per map-bitmap pixel (the tile map's zoom over the map/tile ratio).
  virtual float GetZoomFactor() const = 0;
  virtual int GetViewWidth() const = 0;
  virtual int GetViewHeight() const = 0;
  // The back buffer's drawing context, null when there is nothing to draw
  // on; every one handed out is given back through ReleaseBackBufferDC.
  virtual CDC* GetBackBufferDC() = 0;
  virtual void ReleaseBackBufferDC(CDC* dc) = 0;

  // A map position to view pixels through the elevation map's map-bitmap
  // pixels; false without an elevation map.
  bool MapToView(float x, float y, int* vx, int* vy) const;
};

// The back buffer's context for the length of a drawing step; null when the
// canvas has nothing to draw on.
class CanvasDC {
 public:
  explicit CanvasDC(MapCanvas* map) : m_map(map), m_dc(map->GetBackBufferDC()) {}
  ~CanvasDC() {
    if (m_dc != nullptr) m_map->ReleaseBackBufferDC(m_dc);
  }
  CanvasDC(const CanvasDC&) = delete;
  CanvasDC& operator=(const CanvasDC&) = delete;
  CDC* get() const { return m_dc; }

 private:
  MapCanvas* m_map;
  CDC* m_dc;
};

}  // namespace qor
