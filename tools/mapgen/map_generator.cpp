/*
 * Builds one 600 x 400 unit map from a seed and writes its six files. MakeLayout fixes where the
 * road, river, forest, town and houses lie, and the elevation posts, terrain areas, both pictures
 * and the AI help map are derived from that one Layout, which is what keeps them in agreement.
 * WriteMapSet runs the steps in order: elevation first, because painting reads heights and terrain
 * from it, then the tile sheets, tile index and AI help map, and last the manifest that names
 * them. Random draws come from seeded streams, so adding or reordering a draw changes what later
 * draws in that stream produce.
 */
#include "tools/mapgen/map_generator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/app_services.h"
#include "common/geometry.h"
#include "common/random.h"
#include "display/bitmap_image.h"
#include "display/dc.h"
#include "display/dib.h"
#include "display/gdi_objects.h"
#include "display/tile_map.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"

namespace qor::mapgen {

namespace {

// Terrain type indexes, in list order.
enum TypeIndex { kRoad, kRiver, kForest, kTown, kBuilding };

constexpr int kSheetColumns = 5;
// Must exceed tilesAcross * tilesDown, here 6 x 4 = 24, because tile numbers run from 1 to that
// product and index slots in the sheet.
constexpr int kTileCount = 25;  // tile 0 stays unused: a cell of 0 draws nothing
constexpr int kRoadHalfWidth = 3;

// Linear interpolation along a polyline whose points must be in ascending key order, since the
// first segment ending at or after t is used. Outside the line the nearest end value holds, and an
// empty line gives 0. With points (0,180) and (50,186), x = 25 gives f = 0.5 and so 183.
float Lerp(const std::vector<CPoint>& pts, float t, bool byX) {
  // Points ordered along x (road) or y (river).
  auto key = [&](const CPoint& p) { return float(byX ? p.x : p.y); };
  auto val = [&](const CPoint& p) { return float(byX ? p.y : p.x); };
  if (pts.empty()) return 0;
  if (t <= key(pts.front())) return val(pts.front());
  for (size_t i = 1; i < pts.size(); ++i) {
    if (t <= key(pts[i])) {
      float k0 = key(pts[i - 1]), k1 = key(pts[i]);
      // Two points with the same key would divide by zero; f = 0 takes the earlier one's value
      // instead.
      float f = k1 > k0 ? (t - k0) / (k1 - k0) : 0;
      return val(pts[i - 1]) + f * (val(pts[i]) - val(pts[i - 1]));
    }
  }
  return val(pts.back());
}

// Both ends are included: RandIn(rng, 170, 210) takes the remainder by 41 and so gives 170 to 210.
// hi must not be below lo, or the divisor can become zero.
int RandIn(Random& rng, int lo, int hi) { return lo + rng.Rand() % (hi - lo + 1); }

// A band of the given half width either side of a polyline.
std::vector<CPoint> Band(const std::vector<CPoint>& line, int halfWidth, bool alongX) {
  std::vector<CPoint> out;
  for (const CPoint& p : line)
    out.push_back(alongX ? CPoint{p.x, p.y + halfWidth} : CPoint{p.x - halfWidth, p.y});
  // Going back along the other side makes one closed outline that doesn't cross itself. The offset
  // is along an axis, not square to the line: a road point (0,180) with half width 3 gives (0,183)
  // on the way out and (0,177) on the way back.
  for (auto it = line.rbegin(); it != line.rend(); ++it) {
    out.push_back(alongX ? CPoint{it->x, it->y - halfWidth} : CPoint{it->x + halfWidth, it->y});
  }
  return out;
}

// Makes the height grid and then the terrain on it. The generator is seeded differently from
// MakeLayout's, so the draws here don't disturb the layout; the two wave phases are drawn before
// the forest radii, and that order is part of the result.
std::unique_ptr<CElevationMap> BuildElevation(const Layout& l, uint32_t seed, const std::string& name) {
  Random rng(seed * 7919u + 13u);
  auto map = std::make_unique<CElevationMap>();
  map->m_name = name;
  map->m_originEasting = 4150;
  map->m_originNorthing = 2870;
  map->m_appearance = 3;  // grassland
  float p1 = float(rng.Rand() % 628) / 100.0f, p2 = float(rng.Rand() % 628) / 100.0f;
  FillElevation(map.get(), l.width, l.height, [&](float x, float y) {
    // Distance from the river's centre line in steps of 25 units. The ground is lowered by 20 at
    // the centre and by about 7 at 25 units, so the river lies in a valley that follows its bends.
    float valley = (x - l.RiverXAt(y)) / 25.0f;
    return 180.0f + 35.0f * std::sin(x / 95.0f + p1) * std::cos(y / 80.0f + p2) + 0.08f * y -
           20.0f * std::exp(-valley * valley);
  });

  CTerrainArray* terrain = map->GetTerrain();
  // The types must be added in TypeIndex order: an area stores its type as a position in this
  // list, so a type inserted in the middle would turn the later areas into something else.
  AddType(terrain, "Road", 1.0f, 1.5f, 0, Pattern(0, 0, 0, TerrainPattern::kInvisible, true),
          Pattern(0, 0, 0, TerrainPattern::kInvisible, true), false, false);
  AddType(terrain, "River", 1.0f, 0.0f, 0, Pattern(0, 0, 160, TerrainPattern::kInvisible, false),
          Pattern(0, 0, 255, TerrainPattern::kInvisible, false), true, false);
  AddType(terrain, "Forest", 0.5f, 0.5f, 15, Pattern(0, 80, 0, 2, false), Pattern(0, 140, 0, 2, false), false,
          false);
  AddType(terrain, "Town", 0.8f, 1.0f, 0, Pattern(128, 64, 0, TerrainPattern::kInvisible, false),
          Pattern(128, 64, 0, TerrainPattern::kInvisible, false), false, false);
  AddType(terrain, "Building", 1.0f, 1.0f, 8, Pattern(120, 40, 30, TerrainPattern::kSolid, false),
          Pattern(0, 0, 0, TerrainPattern::kSolid, false), false, true);

  AddArea(terrain, kRoad, Band(l.road, kRoadHalfWidth, true));
  AddArea(terrain, kRiver, Band(l.river, l.riverWidth / 2, false));
  std::vector<CPoint> forest;
  // Sixteen corners around the centre, each at 0.8 to just under 1.2 times the radius, so 40 to
  // almost 60 units for a radius of 50. The angle only grows, which keeps the ragged outline from
  // crossing itself.
  for (int k = 0; k < 16; ++k) {
    float a = float(k) * 6.2831853f / 16.0f;
    float r = float(l.forestRadius) * (0.8f + 0.4f * float(rng.Rand() % 100) / 100.0f);
    forest.push_back({l.forestCentre.x + int(r * std::sin(a)), l.forestCentre.y + int(r * std::cos(a))});
  }
  AddArea(terrain, kForest, forest);
  const CPoint& t = l.townCentre;
  AddArea(terrain, kTown,
          {{t.x - 44, t.y - 28}, {t.x + 44, t.y - 28}, {t.x + 44, t.y + 28}, {t.x - 44, t.y + 28}});
  for (const CRect& b : l.buildings) {
    AddArea(terrain, kBuilding, {{b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}, {b.left, b.top}});
  }
  return map;
}

struct Rgb {
  int r, g, b;
};

// Shading and grain can push a channel outside 0 to 255, so it is clamped before packing;
// otherwise it could wrap or spill into another channel.
uint32_t Pixel(Rgb c) {
  return PixelOf(RGB(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255)));
}

// The terrain under a tile-map pixel, by the areas themselves: -1 for none.
int TypeAt(const CTerrainArray* terrain, float x, float y) {
  // Areas overlap, and the first hit wins. Houses stand inside the town, so they come before it,
  // and the road comes before the river, so that the crossing is painted as a bridge.
  static const int kOrder[] = {kBuilding, kRoad, kRiver, kForest, kTown};
  for (int type : kOrder) {
    for (const auto& area : terrain->m_areas) {
      if (area->m_typeIndex == type && area->ContainsPoint(x, y)) return type;
    }
  }
  return -1;
}

// The two whole-map pictures, one tile-map pixel per map unit, row 0 north.
void PaintMap(const Layout& l, const CElevationMap& map, BitmapImage* colour, BitmapImage* contour) {
  const CTerrainArray* terrain = map.GetTerrain();
  // Types and levels are worked out for the whole map first, because the contour and edge tests
  // below look at the pixels to the right and below, which a single pass wouldn't have reached
  // yet.
  std::vector<int> types(size_t(l.width) * size_t(l.height));
  std::vector<int> levels(types.size());
  auto at = [&](int tx, int ty) { return size_t(ty) * size_t(l.width) + size_t(tx); };
  for (int ty = 0; ty < l.height; ++ty) {
    for (int tx = 0; tx < l.width; ++tx) {
      // Samples the middle of the pixel and turns the rows over, since map y grows northwards:
      // with height 400, row 0 is y = 399.5 and row 399 is y = 0.5.
      float x = float(tx) + 0.5f, y = float(l.height - ty) - 0.5f;
      types[at(tx, ty)] = TypeAt(terrain, x, y);
      levels[at(tx, ty)] = map.ElevationAt(x, y) / 10;
    }
  }
  for (int ty = 0; ty < l.height; ++ty) {
    uint32_t* crow = colour->Row(ty);
    uint32_t* krow = contour->Row(ty);
    for (int tx = 0; tx < l.width; ++tx) {
      int type = types[at(tx, ty)];
      int e = map.ElevationAt(float(tx) + 0.5f, float(l.height - ty) - 0.5f);
      int shade = (e - 180) / 2;
      // A texture from -4 to 4 computed from the position alone, so it uses up no random draws and
      // repeats exactly.
      int grain = ((tx * 7 + ty * 13) ^ (tx * ty)) % 9 - 4;
      Rgb c{120 + shade, 170 + shade + grain, 80 + shade};
      if (type == kBuilding) c = {150, 60, 40};
      if (type == kRoad) c = {110, 110, 110};
      if (type == kRiver) c = {40, 90, 200 + grain};
      if (type == kForest) c = {25, 95 + 3 * grain, 35};
      if (type == kTown) c = {205, 190, 150 + grain};
      crow[tx] = Pixel(c);

      // Contour picture: ground in the contour background colour (the key
      // of contour over colour), a brown line where the 10 m level
      // changes (darker every 50 m), the river's and road's edges and the
      // buildings.
      int level = levels[at(tx, ty)];
      // The last column and row have no neighbour, so they compare with themselves and draw no
      // line along the map's border.
      int right = tx + 1 < l.width ? levels[at(tx + 1, ty)] : level;
      int below = ty + 1 < l.height ? levels[at(tx, ty + 1)] : level;
      Rgb k{165, 165, 115};
      if (right != level || below != level) {
        // The highest of the three levels names the contour being crossed: between levels 19 and
        // 20 it is 20, the 200 m line, which divides by 5 and is drawn dark; between 18 and 19 it
        // is the lighter 190 m line.
        int top = std::max({level, right, below});
        k = top % 5 == 0 ? Rgb{110, 55, 20} : Rgb{170, 110, 60};
      }
      // True for a pixel of the wanted type with a different type on one of its four sides. The
      // map's border doesn't count as a side, so a road running off the map isn't closed there.
      auto edge = [&](int want) {
        if (type != want) return false;
        return (tx + 1 < l.width && types[at(tx + 1, ty)] != want) ||
               (tx > 0 && types[at(tx - 1, ty)] != want) ||
               (ty + 1 < l.height && types[at(tx, ty + 1)] != want) ||
               (ty > 0 && types[at(tx, ty - 1)] != want);
      };
      if (edge(kRiver)) k = {0, 0, 255};
      if (edge(kRoad) || type == kBuilding) k = {0, 0, 0};
      if (edge(kForest)) k = {0, 140, 0};
      krow[tx] = Pixel(k);
    }
  }
}

// Cuts a whole-map picture into the sheet's tiles.
std::unique_ptr<BitmapImage> MakeSheet(const Layout& l, const BitmapImage& picture,
                                       const std::vector<int>& cells) {
  const int ts = l.tileSize;
  int rows = (kTileCount + kSheetColumns - 1) / kSheetColumns;
  auto sheet = std::make_unique<BitmapImage>(kSheetColumns * ts, rows * ts);
  sheet->Fill(PixelOf(kColorKeyMagenta));
  for (int r = 0; r < l.tilesDown; ++r) {
    for (int c = 0; c < l.tilesAcross; ++c) {
      // The cell holds the sheet slot its map square is copied to. Slot 7 is column 2, row 1, so
      // its pixels start at (200,100). Slots no cell names, such as 0, keep the magenta fill.
      int n = cells[size_t(r * l.tilesAcross + c)];
      int sx = (n % kSheetColumns) * ts, sy = (n / kSheetColumns) * ts;
      for (int y = 0; y < ts; ++y) {
        const uint32_t* src = picture.Row(r * ts + y) + c * ts;
        std::copy(src, src + ts, sheet->Row(sy + y) + sx);
      }
    }
  }
  return sheet;
}

}  // namespace

// Posts stand 10 units apart, so 600 x 400 units give 60 x 40 posts, the last at (590,390). The
// lowest and highest are gathered from the rounded values while filling, which saves a second
// pass.
void FillElevation(CElevationMap* map, int width, int height, const std::function<float(float, float)>& at) {
  map->m_originSquare = "NV";
  map->m_northSquare = "NA";
  map->m_eastSquare = "PV";
  map->m_northEastSquare = "PA";
  map->CreateGrid(width, height);
  int lo = 32767, hi = -32768;
  for (int i = 0; i < width / 10; ++i) {
    for (int j = 0; j < height / 10; ++j) {
      int v = static_cast<int>(std::lround(at(float(i * 10), float(j * 10))));
      map->SetPost(i, j, int16_t(v));
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  map->m_minElevation = lo;
  map->m_maxElevation = hi;
  map->ComputeGridLineOffsets();
}

TerrainPattern Pattern(int r, int g, int b, int style, bool outlineInvisible) {
  TerrainPattern p;
  p.red = r;
  p.green = g;
  p.blue = b;
  p.style = style;
  p.outlineInvisible = outlineInvisible;
  return p;
}

void AddType(CTerrainArray* terrain, const std::string& name, float sight, float move, int height,
             TerrainPattern colour, TerrainPattern contour, bool water, bool structure) {
  auto type = std::make_unique<CTerrainType>();
  type->m_name = name;
  type->m_sightFactor = sight;
  type->m_moveFactor = move;
  type->m_height = height;
  type->m_colour = colour;
  type->m_contour = contour;
  if (water) type->m_attributes.Add(std::make_unique<CTTCapWater>());
  if (structure) {
    auto s = std::make_unique<CTTCapStructure>();
    s->m_accept[CTTCapStructure::kDismount] = true;
    s->m_canShoot[CTTCapStructure::kDismount] = true;
    s->m_indirectFire[CTTCapStructure::kDismount] = 0.5f;
    s->m_directFire[CTTCapStructure::kDismount] = 0.5f;
    s->m_size[CTTCapStructure::kDismount] = 0.5f;
    s->m_altitude[CTTCapStructure::kDismount] = 3;
    type->m_attributes.Add(std::move(s));
  }
  // Comes after both patterns have been assigned.
  type->SetPattern(true);
  terrain->m_types.Add(std::move(type));
}

// The type is a position in the terrain's type list and isn't checked here, so the matching
// AddType has to come first or follow in the agreed order.
void AddArea(CTerrainArray* terrain, int type, std::vector<CPoint> points) {
  auto area = std::make_unique<CTerrain>();
  area->m_typeIndex = type;
  area->SetPoints(std::move(points));
  terrain->m_areas.Add(std::move(area));
}

bool WriteBitmapFile(std::unique_ptr<BitmapImage> image, const std::string& path) {
  CBitmap bitmap;
  bitmap.Adopt(std::move(image));
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return false;
  // The image is read through the device context. The old bitmap is selected back before
  // returning, whether or not the write succeeded, so that ours is no longer selected when it is
  // destroyed.
  CBitmap* old = dc.SelectObject(&bitmap);
  bool ok = CDib(&dc, 24, false).WritePath(path);
  dc.SelectObject(old);
  return ok;
}

namespace {

std::unique_ptr<CAITerrainArray> BuildAIHelpMap(const Layout& l, const std::string& name) {
  auto ai = std::make_unique<CAITerrainArray>();
  // The river stops vehicles; the road's bridge is a route inside it.
  auto river = std::make_unique<CAITerrainRegion>();
  // One unit wider on each side than the painted river: 5 units from the centre line instead of 4.
  river->m_points = Band(l.river, l.riverWidth / 2 + 1, false);
  river->m_flags = 0x01;
  river->m_secondFlag = true;
  auto bridge = std::make_unique<CAITerrainRoute>();
  // Where the road meets the river (the river hardly moves over the road's width).
  int crossing = int(l.RiverXAt(l.RoadYAt(l.RiverXAt(l.RoadYAt(0)))));
  // The bridge reaches 20 units either side of the crossing, well past the banks of the river
  // region, so the route begins and ends on dry ground.
  for (int dx : {-20, 20}) {
    int x = crossing + dx;
    bridge->m_points.push_back({x, int(l.RoadYAt(float(x))), 0, 0});
  }
  bridge->m_flags = 0xF;
  bridge->Recompute();
  // The bridge is recomputed before ownership passes to the river, and the river only after it
  // holds the bridge.
  river->m_subObjects->Add(std::move(bridge));
  river->Recompute();
  ai->Add(std::move(river));

  auto road = std::make_unique<CAITerrainRoute>();
  for (const CPoint& p : l.road) road->m_points.push_back({p.x, p.y, 0, 0});
  road->m_flags = 0xF;
  road->Recompute();
  ai->Add(std::move(road));

  auto sbf = std::make_unique<CAITerrainSBF>();
  // Two places 10 units apart. The four lists run in parallel, so each place adds one entry to
  // every list.
  for (int dx : {-5, 5}) {
    sbf->m_x.push_back(float(l.sbf.x + dx));
    sbf->m_y.push_back(float(l.sbf.y));
    sbf->m_angle.push_back(3.1415927f);  // facing south, over the road
    sbf->m_bos.push_back(0x1 | 0x4);
  }
  sbf->Recompute();
  ai->Add(std::move(sbf));

  auto grid = std::make_unique<CAITerrainImpassibleMap>();
  grid->SetSize(l.width / 10, l.height / 10);
  for (const CRect& b : l.buildings) {
    // Steps of 5 are half a grid cell, so a house lying across a cell border can mark both sides:
    // with left = 246 the samples 246 and 251 mark columns 24 and 25.
    for (int x = b.left; x < b.right; x += 5) {
      for (int y = b.bottom; y < b.top; y += 5) grid->SetCell(x / 10, y / 10, 0x01);
    }
  }
  ai->Add(std::move(grid));
  ai->SetName(name);
  return ai;
}

}  // namespace

float Layout::RoadYAt(float x) const { return Lerp(road, x, true); }
float Layout::RiverXAt(float y) const { return Lerp(river, y, false); }

Files FileNames(const Options& o) {
  // Filled by position, so the order must follow the fields of Files.
  return {o.baseName + ".gmp", o.baseName + "_colour.bmp", o.baseName + "_contour.bmp",
          o.baseName + ".map", o.baseName + ".emp",        o.baseName + ".aim"};
}

// Every position comes from one random stream, in the order written here. The river stays between
// x = 85 and 175 and the town begins at 236 or later, so the two can't meet.
Layout MakeLayout(uint32_t seed) {
  Random rng(seed);
  Layout l;
  int roadY = RandIn(rng, 170, 210);
  // The loop includes the far edge, so the road has points from x = 0 to 600 and interpolation
  // covers the whole width.
  for (int x = 0; x <= l.width; x += 50) l.road.push_back({x, roadY + RandIn(rng, -6, 6)});
  int riverX = RandIn(rng, 100, 160);
  float phase = float(rng.Rand() % 628) / 100.0f;
  for (int y = 0; y <= l.height; y += 40) {
    l.river.push_back({riverX + int(15.0f * std::sin(float(y) / 60.0f + phase)), y});
  }
  l.forestRadius = 50;
  l.forestCentre = {RandIn(rng, 420, 480), RandIn(rng, 290, 320)};
  // The town and its houses lie on even map units, the corners of map-bitmap
  // pixels, so their outlines fall on the edges of the pictures' houses.
  auto even = [](int v) { return v & ~1; };
  int tx = even(RandIn(rng, 280, 340));
  l.townCentre = {tx, even(int(l.RoadYAt(float(tx))))};
  // Two rows of houses, one each side of the road.
  for (int i = 0; i < 4; ++i) {
    // Houses are 8 x 8 units, 18 apart, with the southern row shifted 4 east. For tx = 300 the
    // first northern house spans x 266 to 274 and the first southern one 270 to 278. Both start 6
    // units from the road's centre line, outside its half width of 3.
    int x = tx - 34 + 18 * i;
    int y = even(int(l.RoadYAt(float(x + 3))));
    l.buildings.push_back({x, y + 14, x + 8, y + 6});
    l.buildings.push_back({x + 4, y - 6, x + 12, y - 14});
  }
  // The cap keeps the position at least 20 units inside the northern edge if the map is made
  // lower; at height 400 the road's y plus 120 is at most 330.
  l.sbf = {RandIn(rng, 200, 260), std::min(roadY + 120, l.height - 20)};
  return l;
}

// Stops at the first file that fails, leaving those already written in place. The layout is handed
// out only on success, and both pointers may be null.
bool WriteMapSet(const Options& options, Layout* layoutOut, std::string* error) {
  Files files = FileNames(options);
  Layout l = MakeLayout(options.seed);
  Folders& folders = App().GetFolders();
  auto fail = [&](const std::string& what) {
    if (error) *error = "cannot write " + what;
    return false;
  };
  auto dataPath = [&](const std::string& name) {
    folders.SetCurrentToData();
    auto p = folders.Target(name);
    return p ? p->string() : std::string();
  };

  std::unique_ptr<CElevationMap> elevation = BuildElevation(l, options.seed, files.elevation);
  if (!elevation->SaveFile(files.elevation)) return fail(files.elevation);

  auto colour = std::make_unique<BitmapImage>(l.width, l.height);
  auto contour = std::make_unique<BitmapImage>(l.width, l.height);
  PaintMap(l, *elevation, colour.get(), contour.get());

  // Tiles 1..24 in an order of the seed's: the ".map" is what puts them right.
  std::vector<int> cells;
  for (int n = 1; n <= l.tilesAcross * l.tilesDown; ++n) cells.push_back(n);
  Random rng(options.seed ^ 0x5A5Au);
  // A shuffle from the back: entry i - 1 is swapped with one at or before it, so each number from
  // 1 to 24 still occurs exactly once and no two map squares share a slot. Both sheets use the
  // same order, which lets one tile index serve them both.
  for (size_t i = cells.size(); i > 1; --i) std::swap(cells[i - 1], cells[size_t(rng.Rand()) % i]);
  if (!WriteBitmapFile(MakeSheet(l, *colour, cells), dataPath(files.colourTiles)))
    return fail(files.colourTiles);
  if (!WriteBitmapFile(MakeSheet(l, *contour, cells), dataPath(files.contourTiles)))
    return fail(files.contourTiles);

  CTileMap tileMap(nullptr, nullptr);
  if (!tileMap.SetCells(l.tilesAcross, l.tilesDown, std::vector<int32_t>(cells.begin(), cells.end())) ||
      !tileMap.WriteFile(dataPath(files.tileMap).c_str())) {
    return fail(files.tileMap);
  }

  if (!BuildAIHelpMap(l, files.aiHelpMap)->StoreFile(dataPath(files.aiHelpMap))) return fail(files.aiHelpMap);

  CQorGameMap gameMap;
  gameMap.m_tileWidth = l.tileSize;
  gameMap.m_tileHeight = l.tileSize;
  gameMap.m_tileCount = kTileCount;
  gameMap.m_name = files.gameMap;
  gameMap.m_colourTileName = files.colourTiles;
  gameMap.m_tileMapName = files.tileMap;
  gameMap.m_elevationName = files.elevation;
  gameMap.m_contourTileName = files.contourTiles;
  gameMap.m_aiHelpMapName = files.aiHelpMap;
  // Written last, so a manifest saved by this run names parts that have already been written.
  if (!gameMap.SaveFile(files.gameMap)) return fail(files.gameMap);
  if (layoutOut) *layoutOut = l;
  return true;
}

}  // namespace qor::mapgen
