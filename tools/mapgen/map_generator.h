#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"

class CElevationMap;
class CTerrainArray;

namespace qor {
class BitmapImage;
struct TerrainPattern;
}  // namespace qor

namespace qor::mapgen {

struct Options {
  uint32_t seed = 1;
  std::string baseName = "demo";  // file names start with it
};

// Where the generator put things, in map units (x east, y north).
struct Layout {
  int width = 600;  // W and H, map units (6 x 4 km)
  int height = 400;
  int tileSize = 100;  // tile-map pixels; one tile-map pixel is one map unit
  int tilesAcross = 6;
  int tilesDown = 4;
  // The road runs west to east through these points.
  std::vector<CPoint> road;
  // The river runs south to north through these centre points.
  std::vector<CPoint> river;
  int riverWidth = 8;
  CPoint forestCentre;
  int forestRadius = 0;
  CPoint townCentre;
  std::vector<CRect> buildings;  // left, top (north), right, bottom (south)
  CPoint sbf;                    // a support-by-fire position on the hill north of the road

  // The road's centre line at x, the river's at y (linear between points).
  float RoadYAt(float x) const;
  float RiverXAt(float y) const;
};

// The file names of a map set.
struct Files {
  std::string gameMap;
  std::string colourTiles;
  std::string contourTiles;
  std::string tileMap;
  std::string elevation;
  std::string aiHelpMap;
};

Files FileNames(const Options& options);
// The layout a seed gives, without writing anything.
Layout MakeLayout(uint32_t seed);

// Writes a consistent map set into the application's data folder: the
// elevation map with its terrain, the colour and contour tile sheets, the
// ".map" tile index, the AI help map and the ".gmp" manifest naming them.
// False with `error` set when a file cannot be written.
// Writes a picture as a 24-bit bitmap file.
bool WriteBitmapFile(std::unique_ptr<BitmapImage> image, const std::string& path);

bool WriteMapSet(const Options& options, Layout* layout, std::string* error);

// A fresh grid of width x height map units with the grid reference of
// generated maps, each post at the elevation `at` gives for its position.
void FillElevation(CElevationMap* map, int width, int height, const std::function<float(float, float)>& at);
// Terrain of generated maps: a pattern, a type (a structure accepts
// dismounts) and an area of the given type, added at the end of the lists.
TerrainPattern Pattern(int r, int g, int b, int style, bool outlineInvisible);
void AddType(CTerrainArray* terrain, const std::string& name, float sight, float move, int height,
             TerrainPattern colour, TerrainPattern contour, bool water, bool structure);
void AddArea(CTerrainArray* terrain, int type, std::vector<CPoint> points);

}  // namespace qor::mapgen
