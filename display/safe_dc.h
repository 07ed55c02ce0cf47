#pragma once

#include "display/dc.h"

// A device context whose ellipse always draws: when the plain ellipse fails
// (coordinates the system's drawing cannot take), the ellipse is stroked as
// four Bezier curves with the current pen, unfilled.
class CSafeDC : public CDC {
 public:
  CSafeDC() = default;
  // Shares the handle of another context (not owned).
  explicit CSafeDC(HDC dc) { Attach(dc); }
  ~CSafeDC() override;

  using CDC::Ellipse;
  bool Ellipse(int left, int top, int right, int bottom) override;

  // The 13 points of the ellipse in the rectangle, from the middle of the
  // left side over the top, the right side and the bottom back to the start.
  static void GetEllipseBezier(const CRect& rect, CPoint points[13]);
};
