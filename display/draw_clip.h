#pragma once

#include <cstdint>
#include <vector>

#include "display/gdi_types.h"

namespace qor {

class BitmapImage;

// While one is alive, drawing onto its picture through this layer (pixel
// copies, stretches and fills, and a context's lines, shapes and fills)
// writes only the pixels inside its rectangles, each the very pixel the
// drawing gives uncut: strips of a picture can be drawn again alone, in one
// pass. One at a time on a thread; the layer's drawing elsewhere is not cut.
class ScopedDrawClip {
 public:
  // The rectangles are kept by reference: they must outlive the clip.
  ScopedDrawClip(const BitmapImage* picture, const std::vector<CRect>& rects);
  ~ScopedDrawClip();
  ScopedDrawClip(const ScopedDrawClip&) = delete;
  ScopedDrawClip& operator=(const ScopedDrawClip&) = delete;

 private:
  const BitmapImage* m_outerPicture;
  const std::vector<CRect>* m_outerRects;
  CRect m_outerBounds;
};

// The clip's rectangles for drawing onto this picture; null when none.
const std::vector<CRect>* DrawClipOf(const BitmapImage* picture);
// A number telling clips apart: another for each clip made.
uint64_t DrawClipGeneration();
// The box holding every rectangle of the clip in force on this thread,
// whatever picture it is for; null when none (for skipping work that
// cannot reach it).
const CRect* ActiveDrawClipBounds();
// Whether a box of pixels meets a rectangle of the clip in force (always
// without one).
bool MeetsActiveDrawClip(const CRect& box);

// While one is alive, a context's hatched fills onto its picture lay their
// pattern from this point instead of the picture's corner: a map's
// patterns stay with the ground as the view scrolls.
class ScopedPatternOrigin {
 public:
  ScopedPatternOrigin(const BitmapImage* picture, CPoint origin);
  ~ScopedPatternOrigin();
  ScopedPatternOrigin(const ScopedPatternOrigin&) = delete;
  ScopedPatternOrigin& operator=(const ScopedPatternOrigin&) = delete;

 private:
  const BitmapImage* m_outerPicture;
  CPoint m_outerOrigin;
};

// The pattern origin for fills onto this picture: (0, 0) unless set.
CPoint PatternOriginOf(const BitmapImage* picture);

}  // namespace qor
