/*
 * Implements storage, derived values and hit tests for the AI help map's objects. Serialize works
 * in both directions through the same archive calls, so the order of those calls is the file
 * format; after loading, the shapes made of points call Recompute to rebuild bounds, direction or
 * facing, which are not stored. Counts and sizes read from a file are checked against the bytes
 * left before storage is allocated. The hit tests work on map units: polygons by containment,
 * routes and SBFs by nearness to their legs, and the grid by cell lookup.
 */
#include "model/battlefield/ai_terrain.h"

#include <algorithm>
#include <cmath>

#include "common/geometry.h"
#include "model/battlefield/ai_terrain_array.h"

QOR_IMPLEMENT_SERIAL(CAITerrain, CObject, 1)
QOR_IMPLEMENT_SERIAL(CAITerrainRegion, CAITerrain, 1)
QOR_IMPLEMENT_SERIAL(CAITerrainRoute, CAITerrain, 1)
QOR_IMPLEMENT_SERIAL(CAITerrainSBF, CAITerrain, 1)
QOR_IMPLEMENT_SERIAL(CAITerrainImpassibleMap, CAITerrain, 1)

using qor::ArchiveError;

namespace {

// A point count stored as 16 bits; negative counts are damage.
int SerializeCount(CArchive& ar, int count, size_t bytesEach) {
  ar.Short(count);
  if (ar.IsLoading()) {
    if (count < 0) ar.Fail(ArchiveError::Kind::BadValue, "Negative point count");
    // Checked before the caller sizes its vectors, so a damaged count cannot ask for far more
    // memory than the file could fill. bytesEach is the stored size of one point: 1000 route
    // points of 8 bytes need 8000 bytes left.
    if (uint64_t(count) * bytesEach > ar.BytesLeft()) {
      ar.Fail(ArchiveError::Kind::BadCount, "Point count beyond the end of the file");
    }
  }
  return count;
}

// Rounding of a float read from a file: NaN and values beyond an int stay
// defined (0, or clamped).
int RoundFromFile(float v) { return qor::TruncToInt(double(v + 0.5f)); }

// Within 2 map units of a leg of the polyline.
template <class GetX, class GetY>
bool NearPolyline(int count, GetX px, GetY py, float x, float y) {
  // Zero or one point makes no leg, so nothing is near.
  for (int i = 0; i + 1 < count; ++i) {
    float x1 = px(i), y1 = py(i), x2 = px(i + 1), y2 = py(i + 1);
    // An upright leg has no slope to divide by, so it is tested as a box widened by 2 units.
    if (x1 == x2) {
      if (y >= std::min(y1, y2) - 2.0f && y <= std::max(y1, y2) + 2.0f && std::fabs(x - x1) <= 2.0f)
        return true;
    } else {
      if (x < std::min(x1, x2) - 2.0f || x > std::max(x1, x2) + 2.0f) continue;
      // Nearness is measured along y at the point's own x: on a leg from (0,0) to (10,20), x 5
      // gives a line y of 10, so y from 8 to 12 hits.
      float lineY = y1 + (x - x1) * (y2 - y1) / (x2 - x1);
      if (std::fabs(y - lineY) <= 2.0f) return true;
    }
  }
  return false;
}

}  // namespace

// --- CAITerrain -------------------------------------------------------------

void CAITerrain::Serialize(CArchive& ar) { ar.String(m_name); }

bool CAITerrain::FlagsBlockMover(int flags, int moverMask) {
  return ((flags & 0x11) && (moverMask & 1)) || ((flags & 0x02) && (moverMask & 2)) ||
         ((flags & 0x04) && (moverMask & 4)) || ((flags & 0x08) && (moverMask & 8));
}

// --- CAITerrainRegion -------------------------------------------------------

CAITerrainRegion::CAITerrainRegion() : m_subObjects(std::make_unique<CAITerrainArray>()) {}

// The copy gets its own sub-object array, and its bounds and bands are rebuilt from the copied
// points. The drawing states m_finished and m_editingSubObject start at false again.
CAITerrainRegion::CAITerrainRegion(const CAITerrainRegion& other)
    : CAITerrain(other),
      m_flags(other.m_flags),
      m_points(other.m_points),
      m_subObjects(std::make_unique<CAITerrainArray>(*other.m_subObjects)),
      m_secondFlag(other.m_secondFlag) {
  BuildRegion(nullptr);
}

// Defined here because the header only declares CAITerrainArray, and destroying the unique_ptr
// needs the complete type.
CAITerrainRegion::~CAITerrainRegion() = default;

void CAITerrainRegion::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CAITerrainRegion");
  // The sub-objects come first, stored in place.
  m_subObjects->Serialize(ar);
  ar.Short(m_flags);
  int n = SerializeCount(ar, static_cast<int>(m_points.size()), 4);
  // The flag lies between the count and the points in the file; moving this call would shift
  // everything read after it.
  ar.Flag(m_secondFlag);
  if (ar.IsLoading()) m_points.assign(static_cast<size_t>(n), CPoint{});
  for (CPoint& p : m_points) {
    int x = p.x, y = p.y;
    ar.Short(x);
    ar.Short(y);
    p = {x, y};
  }
  if (ar.IsLoading()) Recompute();
}

bool CAITerrainRegion::Recompute() {
  BuildRegion(nullptr);
  return true;
}

void CAITerrainRegion::BuildRegion(CQorGameMap*) {
  m_bands.Build(m_points);
  m_bandsCurrent = true;
  if (m_points.empty()) {
    m_bounds = {};
    return;
  }
  // Starts from the first point rather than from zeros, which would stretch the bounds to the map
  // origin.
  CRect b{m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y};
  for (const CPoint& p : m_points) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.top = std::max(b.top, p.y);
    b.bottom = std::min(b.bottom, p.y);
  }
  m_bounds = b;
}

bool CAITerrainRegion::HitTest(float x, float y) const {
  // Fewer than three points enclose no area.
  if (m_points.size() < 3) return false;
  int xi = qor::Round(x), yi = qor::Round(y);
  // The largest x and y of the bounds lie outside, as the region's do.
  if (xi < m_bounds.left || xi >= m_bounds.right || yi < m_bounds.bottom || yi >= m_bounds.top) return false;
  // The size check catches points added or removed since the bands were built; the edge-by-edge
  // test then reads the points as they now stand. With Alternate filling, a part that a
  // self-crossing outline covers twice counts as outside.
  if (m_bandsCurrent && m_bands.PointCount() == m_points.size())
    return m_bands.Contains(xi, yi, qor::FillMode::Alternate);
  return qor::PolygonContains(m_points, xi, yi, qor::FillMode::Alternate);
}

// --- CAITerrainRoute --------------------------------------------------------

CAITerrainRoute::CAITerrainRoute(const CAITerrainRoute& other)
    : CAITerrain(other),
      m_flags(other.m_flags),
      m_points(other.m_points),
      m_wideAlignment(other.m_wideAlignment) {
  Recompute();
}

void CAITerrainRoute::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CAITerrainRoute");
  ar.Short(m_flags);
  int n = SerializeCount(ar, static_cast<int>(m_points.size()), 8);
  ar.Flag(m_wideAlignment);
  if (ar.IsLoading()) m_points.assign(static_cast<size_t>(n), AIRoutePoint{});
  for (AIRoutePoint& p : m_points) {
    ar.Short(p.x);
    ar.Short(p.y);
    ar.Short(p.value);
    ar.Short(p.fourth);
  }
  if (ar.IsLoading()) Recompute();
}

bool CAITerrainRoute::Recompute() {
  if (m_points.size() < 2) {
    // -99 marks a route without a direction; it is no valid mils value, unlike the 0 given to a
    // route that ends where it began.
    m_direction = -99;
    return false;
  }
  const AIRoutePoint& a = m_points.front();
  const AIRoutePoint& b = m_points.back();
  if (a.x == b.x && a.y == b.y) {
    m_direction = 0;
    return true;
  }
  // Only the first and last points count, not the bends between. With dx as the first argument the
  // angle runs clockwise from the y axis: due east gives 1600, and due west gives -1600, which the
  // loop turns into 4800.
  int mils = qor::Round(std::atan2(float(b.x - a.x), float(b.y - a.y)) * qor::kMilsPerRadian);
  while (mils < 0) mils += 6400;
  m_direction = mils;
  return true;
}

bool CAITerrainRoute::HitTest(float x, float y) const {
  return NearPolyline(
      static_cast<int>(m_points.size()), [&](int i) { return float(m_points[size_t(i)].x); },
      [&](int i) { return float(m_points[size_t(i)].y); }, x, y);
}

// --- CAITerrainSBF ----------------------------------------------------------

CAITerrainSBF::CAITerrainSBF(const CAITerrainSBF& other)
    : CAITerrain(other),
      m_x(other.m_x),
      m_y(other.m_y),
      m_angle(other.m_angle),
      m_bos(other.m_bos),
      m_viewRange(other.m_viewRange) {
  Recompute();
}

void CAITerrainSBF::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CAITerrainSBF");
  // A stored point takes 14 bytes: three floats and a 16-bit BOS value.
  int n = SerializeCount(ar, GetCount(), 14);
  if (ar.IsLoading()) {
    m_x.assign(size_t(n), 0.0f);
    m_y.assign(size_t(n), 0.0f);
    m_angle.assign(size_t(n), 0.0f);
    m_bos.assign(size_t(n), 0);
  }
  // The file holds whole points one after another, while memory keeps four parallel vectors; all
  // four must have the same length, as one index runs through them.
  for (size_t i = 0; i < size_t(n); ++i) {
    ar.Float(m_x[i]);
    ar.Float(m_y[i]);
    ar.Float(m_angle[i]);
    ar.Short(m_bos[i]);
  }
  if (ar.IsLoading()) Recompute();
}

bool CAITerrainSBF::Recompute() {
  if (m_x.empty()) {
    // No point left: nothing to face.
    m_facing = 0.0f;
    return false;
  }
  // These values stand for a single point, which has no spread to measure; with more points the
  // code below replaces them.
  m_centreX = m_x[0];
  m_centreY = m_y[0];
  m_size = 1.0f;
  m_direction = 0;
  int fx = RoundFromFile(m_x[0]), fy = RoundFromFile(m_y[0]);
  m_bounds = {fx, fy, fx, fy};
  if (m_x.size() == 1) {
    // The facing is the mean of the angles, for one point too: without it a
    // position read or cut down to one point kept north or a stale mean.
    m_facing = m_angle.empty() ? 0.0f : m_angle[0];
    return true;
  }
  float sx = 0, sy = 0, sa = 0;
  for (size_t i = 0; i < m_x.size(); ++i) {
    int xi = RoundFromFile(m_x[i]), yi = RoundFromFile(m_y[i]);
    m_bounds.left = std::min(m_bounds.left, xi);
    m_bounds.right = std::max(m_bounds.right, xi);
    m_bounds.top = std::max(m_bounds.top, yi);
    m_bounds.bottom = std::min(m_bounds.bottom, yi);
    sx += m_x[i];
    sy += m_y[i];
    sa += m_angle[i];
  }
  float n = float(m_x.size());
  m_centreX = sx / n;
  m_centreY = sy / n;
  m_facing = sa / n;
  float largest = 0;
  for (size_t i = 0; i < m_x.size(); ++i) {
    largest = std::max(largest, qor::Distance(m_centreX, m_centreY, m_x[i], m_y[i]));
  }
  // The diameter of the circle around the centre that reaches the furthest point: two points 30
  // apart lie 15 from the centre, giving 30.
  m_size = 2.0f * largest;
  // Widened to 64 bits because a facing clamped to the smallest int would overflow when 1600 is
  // subtracted.
  int64_t mils = int64_t{RoundFromFile(m_facing * qor::kMilsPerRadian)} - 1600;
  // A facing of 0 gives -1600; (6399 + 1600) / 6400 is 1 in whole numbers, so one turn is added
  // and the result is 4800. Computing the turns avoids a very long loop for extreme values from a
  // file.
  if (mils < 0) mils += 6400 * ((6399 - mils) / 6400);  // whole turns up to 0 or more
  m_direction = static_cast<int>(mils);
  return true;
}

bool CAITerrainSBF::HitTest(float x, float y) const {
  return NearPolyline(
      GetCount(), [&](int i) { return m_x[size_t(i)]; }, [&](int i) { return m_y[size_t(i)]; }, x, y);
}

int CAITerrainSBF::GetBosFlags() const {
  int flags = 0;
  for (int b : m_bos) flags |= b;
  return flags;
}

// True when no point on the map serves the mask. Points with a coordinate of 0 or less are passed
// over, and a point without BOS flags, or a mask of 0 or less, matches anything: mask 2 is served
// by flags 0 or 3, but not by 5. Without points the answer is true.
bool CAITerrainSBF::LacksBosPoint(int bosMask) const {
  for (size_t i = 0; i < m_x.size(); ++i) {
    if (m_x[i] > 0 && m_y[i] > 0 && (m_bos[i] <= 0 || bosMask <= 0 || (m_bos[i] & bosMask) != 0))
      return false;
  }
  return true;
}

// --- CAITerrainImpassibleMap ------------------------------------------------

void CAITerrainImpassibleMap::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CAITerrainImpassibleMap");
  int w = m_width, h = m_height;
  ar.Short(w);
  ar.Short(h);
  if (ar.IsLoading()) {
    if (w < 0 || h < 0) ar.Fail(ArchiveError::Kind::BadValue, "Negative impassable map size");
    // Each cell takes two bytes. The product is formed in 64 bits, so large sizes cannot wrap
    // round and pass the check.
    if (uint64_t(w) * uint64_t(h) * 2 > ar.BytesLeft()) {
      ar.Fail(ArchiveError::Kind::BadCount, "Impassable map beyond the end of the file");
    }
    SetSize(w, h);
  }
  // Stored column by column, each column from row 0 upwards.
  for (int c = 0; c < m_width; ++c) {
    // File order differs from memory order: in a grid 3 wide and 4 high, column 1 row 2 is at
    // position 6 in the file (from 0) but at index 1 + 3 * 2 = 7 in m_cells.
    for (int r = 0; r < m_height; ++r) ar.Short(m_cells[size_t(c) + size_t(m_width) * size_t(r)]);
  }
}

void CAITerrainImpassibleMap::SetSize(int width, int height) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_cells.assign(size_t(m_width) * size_t(m_height), 0);
}

int16_t CAITerrainImpassibleMap::GetCell(int column, int row) const {
  if (column < 0 || row < 0 || column >= m_width || row >= m_height) return 0;
  return m_cells[size_t(column) + size_t(m_width) * size_t(row)];
}

void CAITerrainImpassibleMap::SetCell(int column, int row, int16_t value) {
  // Without this check a column past the width would land in a cell of the next row.
  if (column < 0 || row < 0 || column >= m_width || row >= m_height) return;
  m_cells[size_t(column) + size_t(m_width) * size_t(row)] = value;
}

int CAITerrainImpassibleMap::IsImpassableAt(float x, float y) const {
  int column = static_cast<int>(x) / 10;
  int row = static_cast<int>(y) / 10;
  // With 49 columns, columns 49 and 50 still pass and read column 48, while 51 counts as passable.
  // The division truncates toward zero, so x between -10 and 0 falls into column 0.
  if (column < 0 || column > m_width + 1 || row < 0 || row > m_height + 1) return 0;
  if (m_width == 0 || m_height == 0) return 0;
  // The far edge strips (one and two cells beyond the grid) take the edge cell.
  return GetCell(std::min(column, m_width - 1), std::min(row, m_height - 1));
}
