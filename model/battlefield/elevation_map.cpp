/*
 * Keeps a map's elevation posts and terrain together, stores and loads them, and answers questions
 * about movement and coordinates. Movement factors combine the terrain's factor at the start of a
 * step with a multiplier from the rise to its end, and the two line walks apply them in steps of
 * 10 map units, which is one post spacing. Code that changes the posts must call TouchPosts
 * afterwards, since the cached sight bound notices a change by the stamp alone. Loading fills a
 * separate map and moves it into this one at the end.
 */
#include "model/battlefield/elevation_map.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/app_services.h"
#include "common/geometry.h"

QOR_IMPLEMENT_SERIAL(CElevationMap, CObject, 1)

using qor::TruncToInt;

// A map has a terrain array from the start, so the methods here use m_terrain without a null test.
CElevationMap::CElevationMap() : m_terrain(std::make_unique<CTerrainArray>()) { TouchPosts(); }

// The counter is shared by all maps, so two maps do not get the same stamp. It starts at 1, which
// leaves 0 free for the sight bound's cache to mean not built.
void CElevationMap::TouchPosts() {
  static std::atomic<uint64_t> next{1};
  m_postStamp = next.fetch_add(1, std::memory_order_relaxed);
}

CElevationMap::~CElevationMap() = default;

void CElevationMap::CreateGrid(int width, int height, int16_t elevation) {
  m_width = width;
  m_height = height;
  m_columns = width / 10;
  m_rows = height / 10;
  m_grid.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), elevation);
  TouchPosts();
  ComputeGridLineOffsets();
}

void CElevationMap::Serialize(CArchive& ar) {
  // Storing and loading go through the fields in the same order; a field added to one branch needs
  // its place in the other.
  if (ar.IsStoring()) {
    ar.String(m_name);
    ar.String(m_northSquare);
    ar.String(m_originSquare);
    ar.String(m_northEastSquare);
    ar.String(m_eastSquare);
    ar.Short(m_originEasting);
    ar.Short(m_originNorthing);
    ar.Short(m_minElevation);
    ar.Short(m_maxElevation);
    ar.Short(m_width);
    ar.Short(m_height);
    ar.Short(m_appearance);
    // Each post's own value: the bilinear look-up rounds a post below 0 m
    // one metre up, which would raise such ground on every save.
    for (int16_t e : m_grid) ar.WriteInt16(e);
    m_terrain->Serialize(ar);
    return;
  }

  // Everything is read aside first, so a damaged file leaves the map as it was.
  CElevationMap read;
  CArchive::ClassScope scope(ar, "CElevationMap");
  ar.String(read.m_name);
  ar.String(read.m_northSquare);
  ar.String(read.m_originSquare);
  ar.String(read.m_northEastSquare);
  ar.String(read.m_eastSquare);
  ar.Short(read.m_originEasting);
  ar.Short(read.m_originNorthing);
  ar.Short(read.m_minElevation);
  ar.Short(read.m_maxElevation);
  ar.Short(read.m_width);
  ar.Short(read.m_height);
  ar.Short(read.m_appearance);
  // Checked before the sizes are divided into columns and rows and cast to unsigned, where a
  // negative one would turn into a huge count.
  for (int size : {read.m_width, read.m_height}) {
    if (size <= 0 || size % 10 != 0) {
      ar.Fail(qor::ArchiveError::Kind::BadValue, "Map size " + std::to_string(read.m_width) + " x " +
                                                     std::to_string(read.m_height) +
                                                     " is not a positive multiple of 10");
    }
  }
  read.m_columns = read.m_width / 10;
  read.m_rows = read.m_height / 10;
  const uint64_t posts = uint64_t{static_cast<uint32_t>(read.m_columns)} * static_cast<uint32_t>(read.m_rows);
  // A post takes two bytes, so a 1000 x 1000 map needs 20000 more. Testing this before the resize
  // keeps a damaged size from asking for a huge allocation.
  if (posts * 2 > ar.BytesLeft()) {
    ar.Fail(qor::ArchiveError::Kind::BadCount,
            "Elevation grid of " + std::to_string(posts) + " posts beyond the end of the file");
  }
  read.m_grid.resize(posts);
  for (int16_t& e : read.m_grid) e = ar.ReadInt16();
  read.m_terrain->Serialize(ar);

  // Reading is over here. An error thrown earlier destroys only the map read aside.
  m_name = std::move(read.m_name);
  m_northSquare = std::move(read.m_northSquare);
  m_originSquare = std::move(read.m_originSquare);
  m_northEastSquare = std::move(read.m_northEastSquare);
  m_eastSquare = std::move(read.m_eastSquare);
  m_originEasting = read.m_originEasting;
  m_originNorthing = read.m_originNorthing;
  m_minElevation = read.m_minElevation;
  m_maxElevation = read.m_maxElevation;
  m_width = read.m_width;
  m_height = read.m_height;
  m_appearance = read.m_appearance;
  m_columns = read.m_columns;
  m_rows = read.m_rows;
  m_grid = std::move(read.m_grid);
  // This frees the old terrain array, so pointers taken from GetTerrain or to its areas before the
  // load no longer hold.
  m_terrain = std::move(read.m_terrain);
  TouchPosts();
  ComputeGridLineOffsets();
}

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen closes nothing.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

int CElevationMap::LoadFile(const std::string& name) {
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  std::optional<qor::Folders::Path> path = folders.Resolve(name);
  if (!path) return 0;
  FilePtr file(std::fopen(path->c_str(), "rb"));
  if (!file) return 0;
  CArchive ar(file.get(), CArchive::load, qor::Folders::FileNameOf(name));
  Serialize(ar);
  return 1;
}

int CElevationMap::SaveFile(const std::string& name) {
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  std::optional<qor::Folders::Path> path = folders.Target(name);
  if (!path) return 0;
  FilePtr file(std::fopen(path->c_str(), "wb"));
  if (!file) return 0;
  {
    // The block ends the archive, already flushed, before FilePtr closes the file it writes to.
    CArchive ar(file.get(), CArchive::store, qor::Folders::FileNameOf(name));
    Serialize(ar);
    ar.Flush();
  }
  return 1;
}

// Takes the points as 100 m apart whatever their real distance, so a rise in metres times 0.01 is
// the grade. A climb of 14 m gives 0.5, one of 30 m gives 0.25, and a descent of 25 m gives 1.25;
// 35 m either way gives 0.
float CElevationMap::SlopeMultiplier(float x1, float y1, float x2, float y2) const {
  const double g = (ElevationAt(x2, y2) - ElevationAt(x1, y1)) * 0.01;
  if (g > 0.34907) return 0.0f;
  if (g > 0.2) return 0.25f;
  if (g > 0.13) return 0.5f;
  if (g > -0.2) return 1.0f;
  if (g > -0.34907) return 1.25f;
  return 0.0f;
}

// Multiplies the terrain factor at the start by the slope: 0.5 on a climb of 14 m gives 0.25. A
// nonzero ignoreTerrain leaves the slope alone to decide.
float CElevationMap::SlopeMobilityFactor(float x1, float y1, float x2, float y2, int* terrainBlocked,
                                         int moverClass, int ignoreTerrain) const {
  const float t = m_terrain->GetMoveFactor(x1, y1, moverClass, 0);
  *terrainBlocked = 0;
  float base = 1.0f;
  if (ignoreTerrain == 0) {
    // A road-like area overrides the slope.
    if (t > 1.0f) return t;
    base = t;
    if (t <= 0.0f) *terrainBlocked = 1;
  }
  const float slope = SlopeMultiplier(x1, y1, x2, y2);
  // A stopping slope takes precedence and clears the flag, so a result of 0 with the flag clear
  // means the slope stopped it. FirstBlockedPoint relies on this.
  if (slope == 0.0f) {
    *terrainBlocked = 0;
    return 0.0f;
  }
  return base * slope;
}

// Terrain factors above 1 or not above 0 are returned as they are, so a 0 can come from the
// terrain as well as from the slope.
float CElevationMap::SlopeOnlyFactor(float x1, float y1, float x2, float y2) const {
  const float t = m_terrain->GetMoveFactor(x1, y1, qor::kMoverAny, 0);
  if (t > 1.0f || t <= 0.0f) return t;
  return SlopeMultiplier(x1, y1, x2, y2);
}

// Callers must look at *blocked as well as the result: entering an area whose type has no positive
// move factor sets the flag, yet the returned product may still be positive. *area names the area
// at the start unless the one entered is the obstacle.
float CElevationMap::MoveFactorBetween(float x1, float y1, float x2, float y2, int moverClass, int* blocked,
                                       CTerrain** area) const {
  const float t = m_terrain->GetMoveFactor(x1, y1, moverClass, 0);
  *area = nullptr;
  *blocked = 0;
  if (t > 1.0f) return t;
  const CTerrainArray* terrain = m_terrain.get();
  const int first = terrain->FindTerrainFrom(0, x1, y1, qor::kFilterMovement);
  if (first != qor::kNotSet) *area = m_terrain->m_areas[first];
  if (t <= 0.0f) {
    *blocked = 1;
    return t;
  }
  const int second = terrain->FindTerrainFrom(0, x2, y2, qor::kFilterMovement);
  CTerrain* next = second != qor::kNotSet ? m_terrain->m_areas[second] : nullptr;
  const CTerrainType* type = next != nullptr ? m_terrain->TypeOf(*next) : nullptr;
  // A step that stays within one area skips these tests, as the factor at its start already covers
  // it.
  if (next != *area && type != nullptr) {
    if (type->StructureRefusesClass(moverClass)) {
      *blocked = 1;
      *area = next;
      return -1.0f;
    }
    if (type->m_moveFactor <= 0.0f) {
      *blocked = 1;
      *area = next;
    }
  }
  const float slope = SlopeMultiplier(x1, y1, x2, y2);
  // As in SlopeMobilityFactor, the slope clears the flag; *area keeps what was found.
  if (slope == 0.0f) {
    *blocked = 0;
    return 0.0f;
  }
  return t * slope;
}

// Looks for slopes only and gives the rounded start of the first step that one stops. Ends less
// than 10 units apart on both axes count as unblocked.
int CElevationMap::FirstBlockedPoint(int x1, int y1, int x2, int y2, int* bx, int* by) const {
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  if (std::abs(dx) < 10 && std::abs(dy) < 10) return 0;
  // With dx first the angle runs clockwise from north, so sine gives the eastward part of a step
  // and cosine the northward.
  const float bearing = std::atan2(static_cast<float>(dx), static_cast<float>(dy));
  const float d = std::sqrt(static_cast<float>(dx) * dx + static_cast<float>(dy) * dy);
  // The last step may pass the target: a distance of 25 takes 3 steps and ends at 30.
  const int n = 1 + static_cast<int>(std::floor(d / 10.0f));
  const float sx = 10.0f * std::sin(bearing);
  const float sy = 10.0f * std::cos(bearing);
  float px = static_cast<float>(x1);
  float py = static_cast<float>(y1);
  for (int k = 0; k < n; ++k) {
    const float qx = px + sx;
    const float qy = py + sy;
    // Only the points asked about are rounded; px and py stay exact, so rounding errors do not add
    // up along the line.
    const float rpx = static_cast<float>(TruncToInt(px + 0.5));
    const float rpy = static_cast<float>(TruncToInt(py + 0.5));
    int terrainBlocked = 0;
    const float f =
        SlopeMobilityFactor(rpx, rpy, static_cast<float>(TruncToInt(qx + 0.5)),
                            static_cast<float>(TruncToInt(qy + 0.5)), &terrainBlocked, qor::kMoverAny, 0);
    if (f <= 0.0f && terrainBlocked == 0) {
      *bx = static_cast<int>(rpx);
      *by = static_cast<int>(rpy);
      return 1;
    }
    px = qx;
    py = qy;
  }
  return 0;
}

// Reports the end of the blocked step, where FirstBlockedPoint reports its start. A null *area
// with a result of 1 means that SlopeOnlyFactor gave 0; aircraft return at once with *area
// untouched.
int CElevationMap::FindObstructionAlongLine(float x1, float y1, float x2, float y2, float* hx, float* hy,
                                            CTerrain** area, int moverClass) const {
  if ((moverClass & (qor::kMoverRotaryWing | qor::kMoverFixedWing)) != 0) return 0;
  *area = nullptr;
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  if (std::fabs(dx) < 10.0f && std::fabs(dy) < 10.0f) return 0;
  const float bearing = std::atan2(dx, dy);
  // A remainder counts as a further step from about a quarter of a step on: a distance of 22 takes
  // 2 steps, 23 takes 3.
  const int n = TruncToInt(std::sqrt(dx * dx + dy * dy) * 0.1 + 0.75);
  if (n < 1) return 0;
  const float sx = 10.0f * std::sin(bearing);
  const float sy = 10.0f * std::cos(bearing);
  float px = x1;
  float py = y1;
  for (int k = 0; k < n; ++k) {
    const float qx = px + sx;
    const float qy = py + sy;
    const float s = SlopeOnlyFactor(px, py, qx, qy);
    // Dismounts are never stopped by the slope.
    if (s == 0.0f && (moverClass & qor::kMoverDismount) == 0) {
      *hx = qx;
      *hy = qy;
      *area = nullptr;
      return 1;
    }
    CTerrain* refusing = nullptr;
    // Tested at the end of each step, so an area that refuses the mover at the starting point
    // itself is not looked for.
    if (m_terrain->FindRefusingTerrainAt(qx, qy, &refusing, moverClass)) {
      *hx = qx;
      *hy = qy;
      *area = refusing;
      return 1;
    }
    px = qx;
    py = qy;
  }
  return 0;
}

int CElevationMap::IsStructureBlocking(float x, float y, int moverClass) const {
  CTerrain* area = nullptr;
  return m_terrain->FindRefusingTerrainAt(x, y, &area, moverClass);
}

std::string CElevationMap::GridReferenceText(float x, float y) const {
  const int e = TruncToInt(x + 0.5);
  const int n = TruncToInt(y + 0.5);
  if (e > m_width || n > m_height || e < 0 || n < 0) return "Off of map";
  // Coordinates wrap at 10000 units, the width of a 100 km square: an origin of 9950 plus 120
  // becomes 0070 under the eastern square's prefix.
  int easting = e + m_originEasting;
  int northing = n + m_originNorthing;
  const bool eastWrapped = easting > 9999;
  const bool northWrapped = northing > 9999;
  if (eastWrapped) easting -= 10000;
  if (northWrapped) northing -= 10000;
  const std::string& prefix = eastWrapped ? (northWrapped ? m_northEastSquare : m_eastSquare)
                                          : (northWrapped ? m_northSquare : m_originSquare);
  char digits[32];
  std::snprintf(digits, sizeof digits, "%04d%04d", easting, northing);
  return prefix + digits;
}

// A pixel spans two map units, and rows count down from the north edge: on a map 1000 high, row
// 100 is y = 800. The position is written even when the result is 0.
int CElevationMap::PixelToMap(int px, int py, float* x, float* y) const {
  // In floating point: a pixel far off the map must not overflow.
  *x = static_cast<float>(double(px) * 2.0);
  *y = static_cast<float>(double(m_height) - double(py) * 2.0);
  return (*x >= 0.0f && *x <= m_width && *y >= 0.0f && *y <= m_height) ? 1 : 0;
}

int CElevationMap::MapToPixel(float x, float y, int* px, int* py) const {
  *px = TruncToInt(x * 0.5 + 0.5);
  *py = TruncToInt(m_height * 0.5 - y * 0.5 + 0.5);
  return (*px >= 0 && *px <= TruncToInt(m_width * 0.5) && *py >= 0 && *py <= TruncToInt(m_height * 0.5)) ? 1
                                                                                                         : 0;
}

// Finds the first 1 km line past the origin and how many lines follow before one falls on a
// multiple of 1000 units. An origin of 1230 gives an offset of 70, the line at 1300, and a start
// of 7, the line at 2000. An origin already on a line gives 100, not 0.
void CElevationMap::ComputeGridLineOffsets() {
  m_eastOffset = 100 - m_originEasting % 100;
  m_northOffset = 100 - m_originNorthing % 100;
  m_eastLabelStart = 9 - (m_originEasting / 100) % 10;
  m_northLabelStart = 9 - (m_originNorthing / 100) % 10;
}
