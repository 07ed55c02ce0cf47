#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/geometry.h"
#include "common/object.h"
#include "display/gdi_types.h"
#include "model/battlefield/elevation_bound.h"
#include "model/battlefield/mover_class.h"
#include "model/battlefield/terrain_array.h"

class CTerrain;
class CDC;

namespace qor {
class ProgressSlice;
class MapCanvas;
class SightTarget;

// One sample of a sight-fan ray: its map position and whether it is seen.
struct SightFanSample {
  float x = 0.0f;
  float y = 0.0f;
  bool visible = false;
};

// The samples of one ray, up to the first off-map one.
struct SightFanRay {
  std::vector<SightFanSample> samples;
};

// The ground an observer sees: rays of samples every 100 m, and the ring at
// the range.
struct SightFan {
  float x = 0.0f;  // observer
  float y = 0.0f;
  int range = 0;  // ring radius, map units
  int eyeElevation = 0;
  int samplesPerRay = 0;  // samples asked for on each ray (n - 1)
  std::vector<SightFanRay> rays;
};

// One end of a line of sight, taken at its place once for the many lines
// from or to it: what each of them reads of the ground there for the end's
// mover class. It holds while the posts and the terrain stay as they were
// when it was taken.
class LineEnd {
 public:
  float x = 0.0f;  // map units
  float y = 0.0f;
  float height = 0.0f;  // of the eye or the top, metres above the ground
  int moverClass = 0;
  // The structure it stands in for its class, with the structure's size and
  // altitude for it (-99 when none).
  const CTerrain* structure = nullptr;
  float size = kNotSetF;
  int altitude = kNotSet;
  int ground = kNotSet;  // ElevationAt(x, y)

  // The cover at the place, no area left out. Only a line that comes
  // through to this end asks; the first to ask reads it.
  void CoverAt(const TerrainProbe& probe, int* cover, float* factor) const {
    if (!m_coverKnown) ReadCover(probe);
    *cover = m_cover;
    *factor = m_coverFactor;
  }
  // The set of areas the probe that took the end found at the place
  // (TerrainProbe::SetAt): where none holds it the cover is known at once,
  // else a later read need not find the set again.
  void NoteAreaSet(uint32_t set) {
    m_areaSet = set;
    if (set == 0) {
      m_coverKnown = true;
      m_cover = 0;
      m_coverFactor = 1.0f;
    }
  }

 private:
  void ReadCover(const TerrainProbe& probe) const;

  uint32_t m_areaSet = TerrainIndex::kAskEntries;
  mutable bool m_coverKnown = false;
  mutable int m_cover = 0;
  mutable float m_coverFactor = 1.0f;
};

// Samples of a line of sight to test before it is walked, and what the line
// learnt of its blocker. A line on which the ground of any one sample rises
// above the target's angle answers "not clear", whichever sample the walk
// would meet first: so a likely blocker (the sample that blocked the same
// pair last time, or a nearby line of the same observer) is tested first,
// and the line walked only when none blocks. A try that is not one of the
// line's samples (1 up to its last) is passed over; a wrong one costs one
// look-up and never changes an answer.
struct SightHint {
  static constexpr int kTries = 5;
  int tries[kTries] = {0, 0, 0, 0, 0};
  // One more try counted back from the target's end: sample n - fromTarget
  // of a line of n - 1 samples (0: none).
  int fromTarget = 0;
  // Out: the sample whose ground blocked the line; 0 when the line is clear
  // or was hidden otherwise (a structure, cover).
  int blocker = 0;
  // Out: n, once the line got as far as counting its samples (0 before).
  int samples = 0;
  // Out: whether one of the tries blocked, the line not walked.
  bool answered = false;
  // In: whether the caller reads nothing of a line its tries settle as
  // blocked but that it is not clear, its bearing neither: the tries may
  // then be settled from the line's direction as its ends give it, before
  // (and mostly without) working out the bearing and its sine and cosine.
  bool bearingUnread = false;
};

// The visibility a line must keep to be of use to a caller that asks only
// whether an apparent distance, stretched by the line's visibility, stays
// within reach: apparent / visibility <= reach, a visibility of 0 counting
// as 999999. Cover only ever dims a line, so once it has dimmed the line
// below the bar a walk may stop: no later sample can bring it back.
class SightBar {
 public:
  SightBar(float apparent, float reach) : m_apparent(apparent), m_reach(reach) {}
  // The stretched distance at a visibility.
  float Distance(float visibility) const { return visibility == 0.0f ? 999999.0f : m_apparent / visibility; }
  bool Meets(float visibility) const { return m_reach >= Distance(visibility); }
  // Whether failing at a visibility fails at every lower one too: the
  // stretched distance grows as the visibility falls when the apparent
  // distance is positive, and no visibility at all must fail as well.
  bool Holds() const { return m_apparent > 0.0f && m_apparent < INFINITY && !Meets(0.0f); }

 private:
  float m_apparent;
  float m_reach;
};

}  // namespace qor

// The ground model of a game map: elevation posts every 100 m, the grid
// reference, and the terrain types and areas, stored together in ".emp".
class CElevationMap : public CObject {
  QOR_DECLARE_SERIAL(CElevationMap)
 public:
  CElevationMap();
  ~CElevationMap() override;

  void Serialize(CArchive& ar) override;

  // Reads the named file from the data folder; 0 when it does not open. A
  // damaged file throws qor::ArchiveError and leaves this map as it was.
  int LoadFile(const std::string& name);
  // Writes the map to the named file in the data folder; 0 when it cannot be
  // opened. A failed write throws qor::ArchiveError.
  int SaveFile(const std::string& name);
  // Writes the map under its own name through the data-file writer, asking
  // with the save dialog ("emp") when it has none or it cannot be written;
  // the name taken becomes its own. False when cancelled.
  bool SaveAs();

  // --- elevation and movement --------------------------------------------
  // Ground elevation in metres; -99 off the map. Inline: every line-of-sight
  // sample and movement step asks it.
  int16_t ElevationAt(float x, float y) const;
  // ElevationAt of a point known to lie inside the grid's cells, in cell
  // (i, j) = (trunc(x) / 10, trunc(y) / 10): 0 <= x < 10 * (columns - 1),
  // x < W - 0.5, and the same for y. Then no post is held at an edge and the
  // range test cannot fail, so they are left out; the answer is the same.
  int16_t ElevationInCell(float x, float y, int i, int j) const;
  // ElevationAt of a point that most likely lies inside the grid's cells,
  // as an end of a line of sight does: there by ElevationInCell, elsewhere
  // by ElevationAt. The same answer.
  int16_t ElevationAtViaCell(float x, float y) const;
  // The stored value of post (i, j); i and j must lie in the grid.
  int16_t PostAt(int i, int j) const { return m_grid[static_cast<size_t>(i) * m_rows + j]; }
  void SetPost(int i, int j, int16_t elevation) {
    m_grid[static_cast<size_t>(i) * m_rows + j] = elevation;
    TouchPosts();
  }
  // A fresh flat grid of W x H map units (multiples of 10).
  void CreateGrid(int width, int height, int16_t elevation = 0);
  // A value no other grid and no earlier state of this one had: it changes
  // whenever a post is written, the grid made or the map read.
  uint64_t PostStamp() const { return m_postStamp; }

  float SlopeMobilityFactor(float x1, float y1, float x2, float y2, int* terrainBlocked, int moverClass,
                            int ignoreTerrain) const;
  float SlopeOnlyFactor(float x1, float y1, float x2, float y2) const;
  float MoveFactorBetween(float x1, float y1, float x2, float y2, int moverClass, int* blocked,
                          CTerrain** area) const;
  int FirstBlockedPoint(int x1, int y1, int x2, int y2, int* bx, int* by) const;
  int FindObstructionAlongLine(float x1, float y1, float x2, float y2, float* hx, float* hy, CTerrain** area,
                               int moverClass) const;
  int IsStructureBlocking(float x, float y, int moverClass) const;
  // The builder's support-by-fire test: whether 95 % of the ground of a
  // 1200-mil sector toward the direction, out to the minimum range, is seen
  // from the point; the farthest ground seen (map units) through
  // visibleRange.
  bool SectorVisibility(float x, float y, int directionMils, float minRange, float maxRange,
                        float* visibleRange) const;

  // The multiplier of the slope between two points 100 m apart; 0 stops.
  float SlopeMultiplier(float x1, float y1, float x2, float y2) const;

  // --- line of sight -------------------------------------------------------
  int LineOfSight(float x1, float y1, float x2, float y2, float observerHeight, float targetHeight,
                  float* bearing, float* range, float* visibility, const qor::SightTarget* target,
                  int observerClass, int targetClass) const;
  int LineOfSightAtElevation(float x1, float y1, int observerElevation, float x2, float y2,
                             int targetElevation, float observerHeight, float targetHeight, float* bearing,
                             float* range, float* visibility, const qor::SightTarget* target,
                             int observerClass, int targetClass) const;
  // One end of a line of sight at (x, y) with its height above the ground
  // and mover class, for LineOfSightBetween: taken once, it serves every
  // line from or to the place while the ground stays as it is. A probe of
  // this map's terrain may be given to share what it has learnt.
  qor::LineEnd LineEndAt(float x, float y, float height, int moverClass,
                         const qor::TerrainProbe* probe = nullptr) const;
  // LineOfSight between two ends taken by LineEndAt, and (with given
  // elevations, -99 for one looked up) LineOfSightAtElevation: the same
  // answers bit for bit. The probe, when given, must be one of this map's
  // terrain as it stands. With a hint, a line its tries find blocked
  // answers 0 having set the bearing and nothing else (range and
  // visibility, which no one reads of a line that is not clear, stay as
  // they were or as the walk left them; the bearing too when the hint says
  // it is not read); a clear line answers the same.
  //
  // With a bar, a line that cover dims below the bar may
  // stop there: it answers 0 with *belowBar set and *visibility at most
  // what the whole line would have left (bearing and range not given).
  int LineOfSightBetween(const qor::LineEnd& observer, const qor::LineEnd& target, float* bearing,
                         float* range, float* visibility, const qor::SightTarget* sightTarget,
                         const qor::TerrainProbe* probe = nullptr, qor::SightHint* hint = nullptr,
                         const qor::SightBar* bar = nullptr, bool* belowBar = nullptr) const;
  // Whether LineOfSightBetween with this bar and probe stops at its ends,
  // before any sample: it then answers 0 with *belowBar set and this
  // *visibility. Asked first, it spares such a line all else.
  bool LineStopsAtEnds(const qor::LineEnd& observer, const qor::LineEnd& target,
                       const qor::SightTarget* sightTarget, const qor::TerrainProbe& probe,
                       const qor::SightBar& bar, float* visibility) const;
  int LineOfSightAtElevationBetween(const qor::LineEnd& observer, int observerElevation,
                                    const qor::LineEnd& target, int targetElevation, float* bearing,
                                    float* range, float* visibility, const qor::SightTarget* sightTarget,
                                    const qor::TerrainProbe* probe = nullptr, qor::SightHint* hint = nullptr,
                                    const qor::SightBar* bar = nullptr, bool* belowBar = nullptr) const;
  // For measurement: the 100 m samples LineOfSight reads (ground and cover)
  // on its way to its answer, leaving out those the bound passes over.
  int LineOfSightSamplesRead(float x1, float y1, float x2, float y2, float observerHeight, float targetHeight,
                             int observerClass, int targetClass) const;
  // The highest ground and the possible cover of each elevation cell, as the
  // posts and the terrain areas stand now. The terrain must be present.
  const qor::ElevationBound& SightBound() const {
    return m_sightBound.Get(m_postStamp, m_grid, m_columns, m_rows, *m_terrain);
  }

  // The rays and samples of a full fan (36 rays from north, clockwise).
  qor::SightFan ComputeSightFan(float x, float y, int range, int observerElevation) const;
  // The rays and samples of a sector fan; rightLimit -99 for a full circle
  // from east, rayLength -99 for rays of twice the range.
  qor::SightFan ComputeSectorSightFan(float x, float y, int range, int observerElevation, int rightLimit,
                                      int leftLimit, int rayLength) const;
  void DrawSightFan(qor::MapCanvas* map, float x, float y, int range, int observerElevation) const;
  void DrawSectorSightFan(qor::MapCanvas* map, float x, float y, int range, int observerElevation,
                          int rightLimit, int leftLimit, int rayLength) const;

  // --- coordinates ---------------------------------------------------------
  std::string GridReferenceText(float x, float y) const;
  int PixelToMap(int px, int py, float* x, float* y) const;
  int MapToPixel(float x, float y, int* px, int* py) const;
  void ComputeGridLineOffsets();

  // The 1 km grid lines on the map's back buffer: dotted minor lines, the
  // thinnest solid pen every 10 km.
  void DrawGrid(qor::MapCanvas* map) const;

  // --- builder: making maps and their pictures ---------------------------
  // The posts of the whole grid at once (post (i, j) at i * rows + j);
  // false, nothing changed, unless there are exactly as many as the grid has.
  bool SetPosts(std::vector<int16_t> posts);
  // Draws both pictures and saves them as ".bmp" files, asking names; false
  // when the user cancels anywhere.
  bool SaveContourBitmap(CDC* dc);
  // Draw into the bitmap selected in dc at scale a (1 / zoom); false when
  // cancelled.
  bool DrawColorBitmap(CDC* dc, float a);
  bool DrawContourBitmap(CDC* dc, float a);
  // The colour picture with its brushes' base colour and the contour
  // picture with an interval (tens of metres) and pen, without dialogs;
  // with `progress` shown and stopped (false) by its Cancel.
  bool PaintColorPicture(CDC* dc, float a, qor::ProgressSlice* progress = nullptr);
  bool PaintContourPicture(CDC* dc, float a, int interval, int thickness, COLORREF foreground,
                           COLORREF background, qor::ProgressSlice* progress = nullptr);
  // The picture's size at scale a.
  CSize PictureSize(float a) const;
  // The shading of cell (i, j)'s upper-right triangle; *lowerLeft that of
  // its lower-left one.
  float CellShading(int i, int j, float* lowerLeft) const;
  // The brush (0..199) a shading selects.
  static int ShadingBrush(float s);
  // The base colour of the colour picture for the appearance.
  static COLORREF AppearanceColour(int appearance);
  bool ContourSegmentInCell(int x, int y, int level, int* x1, int* y1, int* x2, int* y2) const;
  bool ContourCrossing(float* x, float* y, bool horizontal, int x1, int y1, int x2, int y2, int level) const;
  // The first contour level: the lowest elevation truncated to the step.
  int FirstContourLevel(int interval) const { return m_minElevation / (10 * interval) * (10 * interval); }
  // Reads a Harrow elevation grid; false (the map as it was) when the
  // archive is damaged. Asks whether to take its terrain and then the
  // appearance.
  bool ImportHarrowMap(CArchive& ar);
  void AskAppearance();

  CTerrainArray* GetTerrain() const { return m_terrain.get(); }
  bool HasGrid() const { return !m_grid.empty(); }

  std::string m_name = "*.emp";
  std::string m_northSquare;
  std::string m_originSquare;
  std::string m_northEastSquare;
  std::string m_eastSquare;
  int m_originEasting = 0;  // 10 m units within the 100 km square
  int m_originNorthing = 0;
  int m_width = 0;       // W, map units
  int m_height = 0;      // H, map units
  int m_appearance = 1;  // 1 desert, 2 rocky, 3 grassland, 4 frozen
  int m_minElevation = 0;
  int m_maxElevation = 0;

  // Derived from the origin after every load.
  int m_eastOffset = 0;
  int m_northOffset = 0;
  int m_eastLabelStart = 0;
  int m_northLabelStart = 0;

 private:
  qor::SightFan ComputeFan(float x, float y, int range, int observerElevation, bool sector, int rightLimit,
                           int leftLimit, int rayLength) const;
  void DrawFan(qor::MapCanvas* map, const qor::SightFan& fan) const;

  int m_columns = 0;            // W / 10
  int m_rows = 0;               // H / 10
  std::vector<int16_t> m_grid;  // post (i, j) at i * rows + j
  std::unique_ptr<CTerrainArray> m_terrain;
  uint64_t m_postStamp = 0;
  qor::ElevationBoundCache m_sightBound;

  void TouchPosts();
  // The interpolation between the four posts around (x, y), post (i, j) at
  // or south-west of it.
  static int16_t Bilinear(int p00, int p01, int p10, int p11, float x, float y, int i, int j);
};

// Always inline: the line of sight and the movement steps call it in their
// innermost loops.
[[gnu::always_inline]] inline int16_t CElevationMap::ElevationAt(float x, float y) const {
  // xi = trunc(x + 0.5) lies in 0..W-1 exactly when -1 < x + 0.5 < W.
  const double xr = static_cast<double>(x) + 0.5;
  const double yr = static_cast<double>(y) + 0.5;
  if (!(xr > -1.0 && xr < m_width && yr > -1.0 && yr < m_height) || m_grid.empty()) return qor::kNotSet;
  // The post at or south-west of the point, and its neighbours, all kept
  // inside the grid.
  const int i = std::clamp(static_cast<int>(x) / 10, 0, m_columns - 1);
  const int j = std::clamp(static_cast<int>(y) / 10, 0, m_rows - 1);
  const int i1 = std::min(i + 1, m_columns - 1);
  const int j1 = std::min(j + 1, m_rows - 1);
  return Bilinear(PostAt(i, j), PostAt(i, j1), PostAt(i1, j), PostAt(i1, j1), x, y, i, j);
}

[[gnu::always_inline]] inline int16_t CElevationMap::ElevationAtViaCell(float x, float y) const {
  const double xd = x;
  const double yd = y;
  // The bounds ElevationInCell asks for; NaN fails them.
  if (xd >= 0.0 && yd >= 0.0 && xd < 10.0 * (m_columns - 1) && yd < 10.0 * (m_rows - 1) &&
      xd < m_width - 0.5 && yd < m_height - 0.5) {
    // Neither is negative here: the division need not round toward zero.
    return ElevationInCell(x, y, static_cast<int>(static_cast<unsigned>(static_cast<int>(x)) / 10u),
                           static_cast<int>(static_cast<unsigned>(static_cast<int>(y)) / 10u));
  }
  return ElevationAt(x, y);
}

[[gnu::always_inline]] inline int16_t CElevationMap::ElevationInCell(float x, float y, int i, int j) const {
  const int16_t* post = m_grid.data() + (static_cast<size_t>(i) * m_rows + j);
  return Bilinear(post[0], post[1], post[m_rows], post[m_rows + 1], x, y, i, j);
}

[[gnu::always_inline]] inline int16_t CElevationMap::Bilinear(int p00, int p01, int p10, int p11, float x,
                                                              float y, int i, int j) {
  const int fx = static_cast<int>(10.0 * x + 0.5) - 100 * i;
  const int fy = static_cast<int>(10.0 * y + 0.5) - 100 * j;
  // Tenths of a metre, every division truncating.
  const int e00 = 10 * p00;
  const int e01 = 10 * p01;
  const int e10 = 10 * p10;
  const int e11 = 10 * p11;
  const int a = e00 + (e01 - e00) * fy / 100;
  const int b = e10 + (e11 - e10) * fy / 100;
  return static_cast<int16_t>((a + fx * (b - a) / 100 + 5) / 10);
}
