/*
 * Draws elevation data as a five-shade picture and lets a click move the outline of the future map
 * over it. ComputeOutline derives the four corners from position, size and rotation; Click shifts
 * them together, and OnOK turns the first corner back into coordinates. DrawOverview recomputes
 * the outline, so calling it after a click discards the move.
 */
#include "builder/mapedit/region_chooser_dialog.h"

#include <algorithm>
#include <cmath>

#include "common/dialogs/progress_slice.h"
#include "common/geometry.h"

using qor::Round;
using qor::TruncToInt;

void CRegionChooserDialog::ComputeOutline() {
  // Arc-seconds from the data's corner to pixels: 120 seconds east gives g = 10.
  const double g = (static_cast<double>(m_longitude) - m_dataLongitude) / 12.0;
  const double h = (static_cast<double>(m_latitude) - m_dataLatitude) / 12.0;
  const double s = m_metresPerSecond;
  const double a = m_alpha * 0.000981748;
  const double l = 2.5 * m_height * std::sin(a);
  const double m = l / (3.0 * s);
  // The map's height in pixels: 5000 units at 25 metres per second are 50000 m, 2000 seconds, or
  // about 166.7 pixels.
  const double q = 2.5 * m_height / (3.0 * s);
  const double t = l * std::tan(a) * 0.010808473;
  const double r = 2.5 * m_width * 0.010808473;
  // The corners run south-west, north-west, north-east, south-east, with small rotations tilting
  // the sides.
  m_corners[0] = CPoint{TruncToInt(g), TruncToInt(h)};
  m_corners[1] = CPoint{Round(g + m), Round(h + q - t)};
  m_corners[2] = CPoint{m_corners[1].x + Round(r - t), m_corners[1].y + Round(-m)};
  m_corners[3] = CPoint{Round(g + r - t), Round(h - m)};
}

bool CRegionChooserDialog::DrawOverview() {
  ComputeOutline();
  m_overview.assign(static_cast<size_t>(kSide) * kSide, 0);
  // One fifth of the range. With 0 to 1000 the step is 200, so 450 first falls below 600 at k = 3
  // and gets shade 2.
  const int step = Round((m_maximum - m_minimum) * 0.2);
  const COLORREF shades[5] = {RGB(0, 0, 0), RGB(128, 128, 128), RGB(160, 160, 164), RGB(192, 192, 192),
                              RGB(255, 255, 255)};
  qor::ProgressSlice progress("Drawing choose bitmap...");
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      // Takes every fourth post of every fourth column. Posts run from the south but rows from the
      // top, so y = 0 reads post 1196 and y = 299 reads post 0.
      const int value = m_data == nullptr ? 0 : m_data[1201 * (4 * x) + 4 * (299 - y)];
      int shade = 4;
      for (int k = 1; k <= 4; ++k) {
        if (value < m_minimum + k * step) {
          shade = k - 1;
          break;
        }
      }
      m_overview[static_cast<size_t>(y) * kSide + x] = shades[shade];
    }
    if (!progress.Step(x / 3)) return false;
  }
  return true;
}

void CRegionChooserDialog::Click(int x, int y) {
  // Dialog y counts down from the top, while the corners count up.
  const int py = kSide - y;
  int minX = m_corners[0].x, maxX = minX, minY = m_corners[0].y, maxY = minY;
  for (const CPoint& c : m_corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  int dx = x - (minX + maxX) / 2;
  int dy = py - (minY + maxY) / 2;
  // Back inside: the far edges first, so an outline larger than the
  // overview keeps its south-west corner on it.
  if (maxX + dx > kSide) dx = kSide - maxX;
  if (maxY + dy > kSide) dy = kSide - maxY;
  // Checked last, so the west and south limits win when the outline does not fit.
  if (minX + dx < 0) dx = -minX;
  if (minY + dy < 0) dy = -minY;
  for (CPoint& c : m_corners) {
    c.x += dx;
    c.y += dy;
  }
}

bool CRegionChooserDialog::OnOK() {
  // Positions are whole pixels: an offset of 125 seconds truncates to 10 pixels and returns as
  // 120, even without a click.
  m_latitude = m_dataLatitude + 12 * m_corners[0].y;
  m_longitude = m_dataLongitude + 12 * m_corners[0].x;
  return true;
}
