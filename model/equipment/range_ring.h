#pragma once

#include "common/archive.h"

class CDC;
class CPen;

namespace qor {

// What a range ring needs of the map it is drawn on. The game map answers
// it: its conversions from map units to view pixels, its view's client
// rectangle, its two range pens and the back buffer's device context.
class RangeRingView {
 public:
  virtual ~RangeRingView() = default;

  // The view pixel of a map point; false when the map cannot place points
  // (it has no elevation map).
  virtual bool MapToView(float x, float y, CPoint& view) const = 0;
  virtual CRect GetClientRect() const = 0;
  // The map's first (0) and second (1) range pen; null draws with the
  // context's current pen.
  virtual CPen* GetRangePen(int which) = 0;
  // The back buffer's device context between acquire and release; null when
  // there is none to draw on.
  virtual CDC* AcquireDC() = 0;
  virtual void ReleaseDC(CDC* dc) = 0;
};

}  // namespace qor
