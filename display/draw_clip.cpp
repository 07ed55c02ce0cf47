/*
 * Records, per thread, which picture drawing is currently cut on and where its fill patterns
 * start. The scoped objects save the previous values when made and put them back when destroyed,
 * so they must end in the reverse order of their creation, on the thread that made them. Drawing
 * code reads the record through the free functions.
 */
#include "display/draw_clip.h"

#include <algorithm>

namespace qor {

namespace {

struct ClipState {
  const BitmapImage* picture = nullptr;
  const std::vector<CRect>* rects = nullptr;
  CRect bounds{};
  // Only counts up, also when a clip ends, so something remembered under an earlier number is not
  // mistaken for current.
  uint64_t generation = 0;
  const BitmapImage* patternPicture = nullptr;
  CPoint patternOrigin{};
};

ClipState& State() {
  thread_local ClipState state;
  return state;
}

}  // namespace

ScopedDrawClip::ScopedDrawClip(const BitmapImage* picture, const std::vector<CRect>& rects)
    : m_outerPicture(State().picture), m_outerRects(State().rects), m_outerBounds(State().bounds) {
  ClipState& s = State();
  s.picture = picture;
  s.rects = &rects;
  ++s.generation;
  s.bounds = CRect{0, 0, 0, 0};
  bool first = true;
  for (const CRect& r : rects) {
    // Empty rectangles must not stretch the box. Rectangles (0,0,10,5) and (20,2,30,9) give bounds
    // (0,0,30,9).
    if (r.left >= r.right || r.top >= r.bottom) continue;
    s.bounds = first ? r
                     : CRect{std::min(s.bounds.left, r.left), std::min(s.bounds.top, r.top),
                             std::max(s.bounds.right, r.right), std::max(s.bounds.bottom, r.bottom)};
    first = false;
  }
}

ScopedDrawClip::~ScopedDrawClip() {
  ClipState& s = State();
  s.picture = m_outerPicture;
  s.rects = m_outerRects;
  s.bounds = m_outerBounds;
  ++s.generation;
}

uint64_t DrawClipGeneration() { return State().generation; }

const std::vector<CRect>* DrawClipOf(const BitmapImage* picture) {
  const ClipState& s = State();
  return picture != nullptr && s.picture == picture ? s.rects : nullptr;
}

const CRect* ActiveDrawClipBounds() {
  const ClipState& s = State();
  return s.picture != nullptr ? &s.bounds : nullptr;
}

bool MeetsActiveDrawClip(const CRect& box) {
  const ClipState& s = State();
  if (s.picture == nullptr) return true;
  auto meets = [&](const CRect& r) {
    // Right and bottom edges are exclusive: a box ending at 10 does not meet a rectangle starting
    // at 10.
    return box.left < r.right && r.left < box.right && box.top < r.bottom && r.top < box.bottom;
  };
  // One cheap test spares the walk over the rectangles for boxes far away.
  if (!meets(s.bounds)) return false;
  return std::any_of(s.rects->begin(), s.rects->end(), meets);
}

ScopedPatternOrigin::ScopedPatternOrigin(const BitmapImage* picture, CPoint origin)
    : m_outerPicture(State().patternPicture), m_outerOrigin(State().patternOrigin) {
  State().patternPicture = picture;
  State().patternOrigin = origin;
}

ScopedPatternOrigin::~ScopedPatternOrigin() {
  State().patternPicture = m_outerPicture;
  State().patternOrigin = m_outerOrigin;
}

CPoint PatternOriginOf(const BitmapImage* picture) {
  const ClipState& s = State();
  return picture != nullptr && s.patternPicture == picture ? s.patternOrigin : CPoint{0, 0};
}

}  // namespace qor
