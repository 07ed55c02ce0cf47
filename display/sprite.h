#pragma once

#include <memory>

#include "common/small_object_pool.h"
#include "display/gdi_types.h"

class CSpriteSheet;
class CSurface;
class CTileMap;

// A map marker: one frame of a sheet drawn at a screen position and scale.
// Units, path nodes and orders each hold one: their blocks come from the
// small-object pool.
class CSprite : public qor::FromSmallObjectPool {
 public:
  explicit CSprite(CSpriteSheet* sheet = nullptr);
  ~CSprite();
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;

  // Deletes the sheet when the sprite owns it; the sheet pointer becomes null.
  void ReleaseSheet();
  // Gives the sprite a sheet it owns from now on.
  void SetOwnedSheet(std::unique_ptr<CSpriteSheet> sheet);

  // Sets the sheet's rectangles to the visible part of the current frame,
  // clipped to the display (or to `clipTarget` when given).
  void ComputeRects(const CSurface* clipTarget = nullptr);
  // Draws the frame onto the target, clipped to the display's size.
  HRESULT Draw(CSurface* target);
  // The same, clipped to the target's own size.
  HRESULT DrawOnto(CSurface* target);
  // True when the screen point lies on a pixel of the frame that is not magenta.
  bool HitTest(int x, int y) const;
  // Centres the frame on a map-bitmap point at the map's zoom and scroll;
  // writes the screen position into the sprite and back into x and y.
  void PlaceAtMapPoint(int* x, int* y, const CTileMap* map);
  // Frame size times the scale, rounded.
  int GetScaledWidth() const;
  int GetScaledHeight() const;

  CSpriteSheet* GetSheet() const { return m_sheet; }
  bool OwnsSheet() const { return m_ownsSheet; }

  float m_scale = 1.0f;
  int m_x = 0;
  int m_y = 0;
  int m_frame = 0;

 private:
  bool m_ownsSheet = false;
  CSpriteSheet* m_sheet = nullptr;
};
