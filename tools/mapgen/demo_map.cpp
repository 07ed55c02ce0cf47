// The demo's 20 x 20 km map set: the realistic ground model with the battle
// box cleared, pictures at two map units a pixel, and an AI help map.
#include <algorithm>
#include <cmath>
#include <memory>

#include "common/app_services.h"
#include "display/bitmap_image.h"
#include "display/gdi_types.h"
#include "display/tile_map.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_index.h"
#include "tools/mapgen/demo_scenario.h"
#include "tools/mapgen/map_generator.h"
#include "tools/mapgen/realistic_map.h"

namespace qor::mapgen {

namespace {

// Builds the demo's ground and writes its map files, with WriteDemoMap driving the helpers in
// order. The generated areas are cleared from the battle box, a copse is added and the heights are
// reshaped before anything is painted, so the pictures and the AI help map follow the final
// ground. PaintMap fills two full-size pictures, MakeSheet cuts them into numbered tiles, and the
// tile map lists the same numbers in the same order. The game map file comes last and names the
// others. The first failed write ends the run with false; files written before it stay.
constexpr int kScale = 2;  // map units per picture pixel
constexpr int kTile = 100;
// The side has to divide evenly: 2000 map units make 1000 pixels and so 10 tiles, while a
// remainder would be cut off at the east and south edges.
constexpr int kTilesAcross = DemoLayout::kSide / kScale / kTile;  // 10
constexpr int kSheetColumns = 10;
// Tiles 1 to 100 plus the unused 0 need 101 cells, so tile 100 falls into an eleventh row.
constexpr int kSheetRows = 11;  // tile 0 stays unused: a cell of 0 draws nothing

// Compares bounding boxes only, and touching edges count as overlapping. The box's top is its
// larger y, since map y grows northwards.
bool Overlaps(const CTerrain& a, const CRect& box) {
  return a.m_maxX >= box.left && a.m_minX <= box.right && a.m_maxY >= box.bottom && a.m_minY <= box.top;
}

// Smooths the battle box into a gentle rise towards the defenders' ridge,
// blending into the hills around it over 150 map units.
void ShapeBattleGround(CElevationMap* map, const DemoLayout& l) {
  const CRect& b = l.battleBox;
  const int cols = DemoLayout::kSide / 10;
  // The extremes start inverted and are gathered anew over all the posts visited, because the
  // reshaping can remove the old highest or lowest one.
  int lo = 32767, hi = -32768;
  for (int i = 0; i < cols; ++i) {
    for (int j = 0; j < cols; ++j) {
      const float x = float(i * 10), y = float(j * 10);
      // The distance to the box along one axis: positive on either side of it, 0 within its span.
      // A post inside the box thus gets d = 0.
      const float dx = std::max({float(b.left) - x, x - float(b.right), 0.0f});
      const float dy = std::max({float(b.bottom) - y, y - float(b.top), 0.0f});
      const float d = std::sqrt(dx * dx + dy * dy);
      int v = map->PostAt(i, j);
      if (d < 150.0f) {
        // The weight is 1 inside the box and falls to 0 at 150 units out; at d = 75 a post takes
        // half its old height and half the new one, so no step shows at the box's edge.
        const float w = 1.0f - d / 150.0f;
        // A bell-shaped ridge running north to south, 12 high at 50 units east of the objective's
        // left edge and about 4.4 high 120 units to either side.
        const float ridge = 12.0f * std::exp(-std::pow((x - float(l.objective.left + 50)) / 120.0f, 2.0f));
        const float flat = 190.0f + 0.01f * (x - float(b.left)) + ridge;
        v = int(std::lround(float(v) * (1.0f - w) + flat * w));
      }
      map->SetPost(i, j, int16_t(v));
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  map->m_minElevation = lo;
  map->m_maxElevation = hi;
}

struct Rgb {
  int r, g, b;
};

// Clamps each channel first, since shade and grain are added to the base colours without a limit.
uint32_t Pixel(Rgb c) {
  return PixelOf(RGB(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255)));
}

// The topmost kind of ground at a map point: buildings over roads over water
// over woods over towns; -1 open ground.
int KindAt(const CTerrainArray& terrain, int x, int y) {
  // The table is indexed by the area's type, so its order and length must follow RealisticType up
  // to kRealBuilding.
  static constexpr int kRank[] = {5, 4, 4, 2, 2, 1, 6};  // by RealisticType
  int best = -1, bestRank = 0;
  const TerrainIndex& index = terrain.GetIndex();
  for (const TerrainIndex::Entry& e : index.At(x, y)) {
    if (!index.MayHold(e, x, y)) continue;
    const int type = index.AreaOf(e)->m_typeIndex;
    // The rank is compared before the outline is tested, which spares that test for areas that
    // could not win. Once a road (5) is found, a wood (2) is passed over here. Among equal ranks
    // the first one found stays.
    if (type < 0 || type > kRealBuilding || kRank[type] <= bestRank) continue;
    if (!index.OutlineHolds(e, x, y)) continue;
    best = type;
    bestRank = kRank[type];
  }
  return best;
}

// Works in two passes: the first samples kind, height and level for each pixel, the second draws.
// The drawing looks at neighbours to the right and below, which a single pass would not have
// sampled yet.
void PaintMap(const CElevationMap& map, BitmapImage* colour, BitmapImage* contour) {
  const CTerrainArray& terrain = *map.GetTerrain();
  const int n = DemoLayout::kSide / kScale;
  std::vector<int> kinds(size_t(n) * size_t(n)), levels(kinds.size()), heights(kinds.size());
  auto at = [&](int px, int py) { return size_t(py) * size_t(n) + size_t(px); };
  for (int py = 0; py < n; ++py) {
    for (int px = 0; px < n; ++px) {
      // Samples the middle of the pixel's 2 x 2 map units. Picture rows run southwards while map y
      // runs northwards, so row 0 reads y = 1999 and row 999 reads y = 1.
      const int x = px * kScale + 1, y = DemoLayout::kSide - py * kScale - 1;
      kinds[at(px, py)] = KindAt(terrain, x, y);
      heights[at(px, py)] = map.ElevationAt(float(x), float(y));
      levels[at(px, py)] = heights[at(px, py)] / 10;
    }
  }
  for (int py = 0; py < n; ++py) {
    uint32_t* crow = colour->Row(py);
    uint32_t* krow = contour->Row(py);
    for (int px = 0; px < n; ++px) {
      const int kind = kinds[at(px, py)];
      // Higher ground is lighter: a height of 220 gives shade 10 and, before grain, the colour
      // (135, 178, 95).
      const int shade = (heights[at(px, py)] - 190) / 3;
      // A speckle from -3 to 3 worked out from the pixel's position alone, so the same ground
      // gives the same picture on each run.
      const int grain = ((px * 7 + py * 13) ^ (px * py)) % 7 - 3;
      Rgb c{125 + shade, 168 + shade + grain, 85 + shade};
      switch (kind) {
        case kRealRoad: c = {112, 108, 100}; break;
        case kRealRiver:
        case kRealLake: c = {45, 95, 195 + grain}; break;
        case kRealForest: c = {30, 92 + 3 * grain, 38}; break;
        case kRealWood: c = {60, 120 + 3 * grain, 55}; break;
        case kRealTown: c = {200, 188, 150 + grain}; break;
        case kRealBuilding: c = {150, 62, 42}; break;
        default: break;
      }
      crow[px] = Pixel(c);
      // The contour sheet: a line where the 10 m level changes, darker
      // every 50 m, and the edges of water, roads, woods and buildings.
      const int level = levels[at(px, py)];
      const int right = px + 1 < n ? levels[at(px + 1, py)] : level;
      const int below = py + 1 < n ? levels[at(px, py + 1)] : level;
      Rgb k{165, 165, 115};
      if (right != level || below != level) {
        // The line belongs to the higher of the levels that meet. Heights 199 and 201 are levels
        // 19 and 20, so the line stands for 200 and, 20 being a multiple of 5, is drawn dark.
        const int top = std::max({level, right, below});
        k = top % 5 == 0 ? Rgb{110, 55, 20} : Rgb{170, 110, 60};
      }
      const bool edge =
          (px + 1 < n && kinds[at(px + 1, py)] != kind) || (py + 1 < n && kinds[at(px, py + 1)] != kind) ||
          (px > 0 && kinds[at(px - 1, py)] != kind) || (py > 0 && kinds[at(px, py - 1)] != kind);
      // Drawn after the contour lines and over them. Open ground is left out, so an outline lies
      // on the area's own side; a town's border gets no colour here and keeps the contour pixel.
      if (edge && kind != -1) {
        if (kind == kRealRiver || kind == kRealLake) k = {0, 0, 255};
        if (kind == kRealRoad || kind == kRealBuilding) k = {0, 0, 0};
        if (kind == kRealForest || kind == kRealWood) k = {0, 140, 0};
      }
      krow[px] = Pixel(k);
    }
  }
}

// Copies the picture's tiles into their numbered cells; cell 0 and the nine cells after tile 100
// keep the key colour.
std::unique_ptr<BitmapImage> MakeSheet(const BitmapImage& picture) {
  auto sheet = std::make_unique<BitmapImage>(kSheetColumns * kTile, kSheetRows * kTile);
  sheet->Fill(PixelOf(kColorKeyMagenta));
  for (int r = 0; r < kTilesAcross; ++r) {
    for (int c = 0; c < kTilesAcross; ++c) {
      // Numbers run row by row from 1, as in the list WriteDemoMap gives the tile map; both must
      // change together. The north-western tile is cell 1 at (100, 0), the south-eastern one cell
      // 100 at (0, 1000).
      const int cell = r * kTilesAcross + c + 1;
      const int sx = (cell % kSheetColumns) * kTile, sy = (cell / kSheetColumns) * kTile;
      for (int y = 0; y < kTile; ++y) {
        const uint32_t* src = picture.Row(r * kTile + y) + c * kTile;
        std::copy(src, src + kTile, sheet->Row(sy + y) + sx);
      }
    }
  }
  return sheet;
}

AIRoutePoint RoutePoint(int x, int y) { return {x, y, 0, 0}; }

std::unique_ptr<CAITerrainArray> BuildAIHelpMap(const CElevationMap& map, const DemoLayout& l,
                                                const std::string& name) {
  auto ai = std::make_unique<CAITerrainArray>();
  // Lakes are regions no vehicle enters.
  for (const auto& area : map.GetTerrain()->m_areas) {
    if (area->m_typeIndex != kRealLake) continue;
    auto region = std::make_unique<CAITerrainRegion>();
    region->m_points = area->GetPoints();
    region->m_flags = 0x01;
    region->m_secondFlag = true;
    // Recompute comes after the points and flags are filled in and before the move, which leaves
    // the local pointer empty.
    region->Recompute();
    ai->Add(std::move(region));
  }
  // The attack's axis and a northern bypass, usable by every mover.
  auto axis = std::make_unique<CAITerrainRoute>();
  for (int x : {l.battleBox.left, l.orp.x, l.minefield.x - 40, l.objective.left})
    axis->m_points.push_back(RoutePoint(x, l.minefield.y));
  axis->m_flags = 0xF;
  axis->Recompute();
  ai->Add(std::move(axis));
  auto bypass = std::make_unique<CAITerrainRoute>();
  for (CPoint p :
       {CPoint{l.orp.x, l.orp.y}, CPoint{l.sbf.x, l.sbf.y + 40}, CPoint{l.objective.right, l.sbf.y}})
    bypass->m_points.push_back(RoutePoint(p.x, p.y));
  bypass->m_flags = 0x3;
  bypass->Recompute();
  ai->Add(std::move(bypass));
  // Support-by-fire positions overlooking the objective from the north-west
  // and the south-west.
  for (int dy : {0, -240}) {
    auto sbf = std::make_unique<CAITerrainSBF>();
    for (int dx : {-10, 0, 10}) {
      sbf->m_x.push_back(float(l.sbf.x + dx));
      sbf->m_y.push_back(float(l.sbf.y + dy));
      // The four lists are parallel, one entry per position. The angles are 135 and 45 degrees:
      // taken clockwise from north, south-east from the northern group and north-east from the
      // southern one.
      sbf->m_angle.push_back(dy == 0 ? 2.3561945f : 0.7853982f);  // towards the objective
      sbf->m_bos.push_back(0x1 | 0x4);
    }
    sbf->Recompute();
    ai->Add(std::move(sbf));
  }
  // Buildings are impassable to vehicles.
  auto grid = std::make_unique<CAITerrainImpassibleMap>();
  const int cells = DemoLayout::kSide / 10;
  grid->SetSize(cells, cells);
  for (const auto& area : map.GetTerrain()->m_areas) {
    if (area->m_typeIndex != kRealBuilding) continue;
    // Walks the building's bounding box, not its outline, in half-cell steps, so no cell between
    // the first and last sample is jumped over.
    for (int x = area->m_minX; x <= area->m_maxX; x += 5) {
      for (int y = area->m_minY; y <= area->m_maxY; y += 5) {
        // The sign is tested before dividing because -3 / 10 is 0 in C++ and would mark cell 0. A
        // coordinate of 2000 gives cell 200, which is past the end.
        if (x >= 0 && y >= 0 && x / 10 < cells && y / 10 < cells) grid->SetCell(x / 10, y / 10, 0x01);
      }
    }
  }
  ai->Add(std::move(grid));
  ai->SetName(name);
  return ai;
}

}  // namespace

bool WriteDemoMap(const DemoOptions& options, const DemoLayout& l, DemoFiles* files, std::string* error) {
  const std::string& base = options.baseName;
  const std::string empName = base + ".emp", colourName = base + "_colour.bmp",
                    contourName = base + "_contour.bmp", mapName = base + ".map", aimName = base + ".aim",
                    gmpName = base + ".gmp";
  Folders& folders = App().GetFolders();
  // Returns false so that a caller can report and leave in one statement; `error` may be null.
  auto fail = [&](const std::string& what) {
    if (error) *error = "cannot write " + what;
    return false;
  };
  auto dataPath = [&](const std::string& name) { return (folders.Data() / name).string(); };

  RealisticOptions realistic;
  realistic.seed = options.seed;
  std::unique_ptr<CElevationMap> map = BuildRealisticMap(realistic);
  map->m_name = empName;
  CTerrainArray* terrain = map->GetTerrain();
  // The battle box is open ground; one copse on the attacker's northern flank.
  for (int i = terrain->m_areas.GetSize() - 1; i >= 0; --i) {
    // Runs from the last area to the first, so that a removal does not shift the ones still to be
    // checked.
    if (Overlaps(*terrain->m_areas.GetAt(i), l.battleBox)) terrain->m_areas.RemoveAt(i);
  }
  const CPoint copse{l.sbf.x - 60, l.sbf.y + 70};
  std::vector<CPoint> ring;
  for (int k = 0; k < 14; ++k) {
    const float a = float(k) * 6.2831853f / 14.0f;
    // The radius varies from 28 to 36 with the seed, giving an uneven but repeatable outline. With
    // seed 0 the first three corners lie at 28, 35 and 33.
    const float r = 28.0f + float((options.seed + unsigned(k) * 7u) % 9u);
    ring.push_back({copse.x + int(r * std::sin(a)), copse.y + int(r * std::cos(a))});
  }
  // Added after the clearing, which would otherwise remove the copse if it reached the battle box.
  AddArea(terrain, kRealWood, ring);
  ShapeBattleGround(map.get(), l);
  map->ComputeGridLineOffsets();
  if (!map->SaveFile(empName)) return fail(empName);
  files->Add(empName);

  const int n = DemoLayout::kSide / kScale;
  BitmapImage colour(n, n), contour(n, n);
  PaintMap(*map, &colour, &contour);
  if (!WriteBitmapFile(MakeSheet(colour), dataPath(colourName))) return fail(colourName);
  if (!WriteBitmapFile(MakeSheet(contour), dataPath(contourName))) return fail(contourName);
  files->Add(colourName);
  files->Add(contourName);

  std::vector<int32_t> cells;
  for (int c = 1; c <= kTilesAcross * kTilesAcross; ++c) cells.push_back(c);
  CTileMap tileMap(nullptr, nullptr);
  if (!tileMap.SetCells(kTilesAcross, kTilesAcross, cells) || !tileMap.WriteFile(dataPath(mapName).c_str()))
    return fail(mapName);
  files->Add(mapName);

  if (!BuildAIHelpMap(*map, l, aimName)->StoreFile(dataPath(aimName))) return fail(aimName);
  files->Add(aimName);

  CQorGameMap gameMap;
  gameMap.m_tileWidth = kTile;
  gameMap.m_tileHeight = kTile;
  // Counts all 110 cells of the sheet, including the blank ones, and not just the 100 the tile map
  // uses.
  gameMap.m_tileCount = kSheetColumns * kSheetRows;
  gameMap.m_name = gmpName;
  gameMap.m_colourTileName = colourName;
  gameMap.m_tileMapName = mapName;
  gameMap.m_elevationName = empName;
  gameMap.m_contourTileName = contourName;
  gameMap.m_aiHelpMapName = aimName;
  if (!gameMap.SaveFile(gmpName)) return fail(gmpName);
  files->Add(gmpName);
  return true;
}

}  // namespace qor::mapgen
