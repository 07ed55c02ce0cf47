#pragma once

// Thin solid polylines written by the layer itself. Each segment covers the
// same pixels relative to its ends wherever it lies and whatever cuts it:
// the painter steps a line cut by the picture's edge from where it is cut,
// so a picture moved and drawn again only in part would not match the
// picture drawn whole.

#include "display/bitmap_image.h"
#include "display/gdi_objects.h"
#include "display/gdi_types.h"

namespace qor::drawing {

// Whether DrawThinPolyline draws lines of this pen: solid, one pixel wide.
bool IsThinSolidPen(const CPen& pen);

// Draws the segments between the points in the pen's colour in the copy
// mode, each without its last pixel (the next segment starts there), only
// inside the picture and the clip in force for it. False, nothing drawn,
// for a pen of another kind or a point too far off the picture.
bool DrawThinPolyline(BitmapImage& target, const CPen& pen, const CPoint* points, int count);

}  // namespace qor::drawing
