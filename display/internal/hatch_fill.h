#pragma once

// Hatched fills written by the layer itself: the painter blends a pattern
// brush pixel by pixel and hands a large fill to its thread pool, while a
// solid fill of the same shape is a plain store. The shape's pixels are
// found by a solid fill into a scratch mask, then the pattern's pixels are
// written where the mask is set: the very pixels the painter's own hatched
// fill gives.

#include <QBrush>
#include <QPainter>
#include <QPainterPath>

#include "display/bitmap_image.h"

namespace qor::drawing {

// Fills the path with the hatched brush as the painter p, drawing on
// target, would (its clip, brush origin and background mode); false, with
// nothing drawn, where the painter must draw it itself (another brush, a
// transform, a mixing other than painting over).
bool FillHatched(QPainter* p, BitmapImage& target, const QPainterPath& path, const QBrush& brush);

}  // namespace qor::drawing
