#pragma once

// Thin lines along a row or a column, written by the layer itself: the
// painter's own drawing of a long dotted line under a clip of many
// rectangles tests every one of its pixels against the clip.

#include "display/bitmap_image.h"
#include "display/gdi_objects.h"

namespace qor::drawing {

// Draws the line from (x1, y1) to (x2, y2) with the pen, as the painter's
// thin solid or dotted line in the copy mode gives it: its last pixel left
// out, drawn from its lower end, a dotted line's gaps in the background
// colour over an opaque background; only inside the clip in force for the
// target. False, nothing drawn, for any other line (slanted, of no length,
// wider, another style, or with an end beyond a pixel past the picture's
// edge, where the painter cuts it).
bool DrawAxisLine(BitmapImage& target, const CPen& pen, bool opaque, COLORREF back, int x1, int y1, int x2,
                  int y2);

}  // namespace qor::drawing
