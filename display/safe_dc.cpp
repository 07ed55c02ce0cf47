/*
 * Draws an ellipse through the base context and, if that fails, strokes a path of four Bezier
 * curves from GetEllipseBezier instead. Both ways use the same rectangle, its corners put in order
 * first, so callers may pass them swapped.
 */
#include "display/safe_dc.h"

#include <algorithm>

CSafeDC::~CSafeDC() = default;

bool CSafeDC::Ellipse(int left, int top, int right, int bottom) {
  CRect r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  if (CDC::Ellipse(r.left, r.top, r.right, r.bottom)) return true;
  CPoint points[13];
  GetEllipseBezier(r, points);
  if (!BeginPath()) return false;
  PolyBezier(points, 13);
  EndPath();
  return StrokePath();
}

void CSafeDC::GetEllipseBezier(const CRect& rect, CPoint points[13]) {
  // Half of the quarter-circle Bezier constant 4/3 (sqrt 2 - 1): the control
  // points lie this fraction of the full width from the middle.
  constexpr double kHalfKappa = 0.2761423749154;
  const int cx = (rect.left + rect.right) / 2;
  const int cy = (rect.top + rect.bottom) / 2;
  // Subtracting in double keeps far-apart int coordinates from overflowing. A rectangle from 0 to
  // 100 has its middle at 50 and kx = 27 (27.6 cut off), so the top control points lie at 23 and
  // 77.
  const int kx = static_cast<int>((static_cast<double>(rect.right) - rect.left) * kHalfKappa);
  const int ky = static_cast<int>((static_cast<double>(rect.bottom) - rect.top) * kHalfKappa);
  const CPoint table[13] = {{rect.left, cy},   {rect.left, cy - ky},   {cx - kx, rect.top},
                            {cx, rect.top},    {cx + kx, rect.top},    {rect.right, cy - ky},
                            {rect.right, cy},  {rect.right, cy + ky},  {cx + kx, rect.bottom},
                            {cx, rect.bottom}, {cx - kx, rect.bottom}, {rect.left, cy + ky},
                            {rect.left, cy}};
  std::copy(table, table + 13, points);
}
