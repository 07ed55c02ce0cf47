#pragma once

#include <cstdint>

#include "display/gdi_types.h"

namespace qor {

class BitmapImage;

// How a blit combines a source pixel with the target's.
enum class BlitOp { Copy, Or, And, Xor, Black, White };

// Pixel copies between pictures, clipped to both pictures: a rectangle that
// reaches outside either is cut, never read or written out of bounds. With a
// key, source pixels whose colour (low 24 bits) equals it are not drawn.
// Each answers whether anything was drawn.
bool CopyPixels(const BitmapImage& src, const CRect& srcRect, BitmapImage& dst, int x, int y,
                const uint32_t* key, BlitOp op = BlitOp::Copy);
// Nearest-pixel scaling of the source rectangle onto the destination
// rectangle: destination pixel i takes the source pixel whose span holds the
// centre of i. A width or height of opposite sign in the two rectangles
// mirrors the picture.
bool StretchPixels(const BitmapImage& src, const CRect& srcRect, BitmapImage& dst, const CRect& dstRect,
                   const uint32_t* key, BlitOp op = BlitOp::Copy);
void FillPixels(BitmapImage& dst, const CRect& r, uint32_t pixel);

}  // namespace qor
