#include "tools/mapgen/realistic_map.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/random.h"
#include "model/battlefield/elevation_map.h"
#include "tools/mapgen/map_generator.h"

namespace qor::mapgen {

namespace {

constexpr int kSide = 2000;  // map units: 20 km
constexpr float kTwoPi = 6.2831853f;

// The usual mix; every count scales with the wanted number of areas.
constexpr int kRoadPieces = 60;  // six roads of ten pieces
constexpr int kPiecesPerRoad = 10;
constexpr int kRiverPieces = 20;
constexpr int kLakes = 12;
constexpr int kForests = 110;
constexpr int kWoods = 160;
constexpr int kTowns = 12;
constexpr int kBuildingsPerTown = 12;
constexpr int kUsualAreas =
    kRoadPieces + kRiverPieces + kLakes + kForests + kWoods + kTowns * (1 + kBuildingsPerTown);

class Generator {
 public:
  explicit Generator(uint32_t seed) : m_rng(seed * 2654435761u + 977u) {}

  float Unit() { return float(m_rng.Rand()) / float(Random::kRandMax); }
  float In(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  int IntIn(int lo, int hi) { return lo + m_rng.Rand() % (hi - lo + 1); }

 private:
  Random m_rng;
};

// A band of the given half width either side of a polyline: out along one
// side, back along the other.
std::vector<CPoint> Band(const std::vector<CPoint>& line, float halfWidth) {
  std::vector<CPoint> left;
  std::vector<CPoint> right;
  for (size_t i = 0; i < line.size(); ++i) {
    const CPoint& a = line[i > 0 ? i - 1 : i];
    const CPoint& b = line[i + 1 < line.size() ? i + 1 : i];
    float dx = float(b.x - a.x), dy = float(b.y - a.y);
    const float len = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
    const float nx = -dy / len * halfWidth, ny = dx / len * halfWidth;
    left.push_back({line[i].x + int(std::lround(nx)), line[i].y + int(std::lround(ny))});
    right.push_back({line[i].x - int(std::lround(nx)), line[i].y - int(std::lround(ny))});
  }
  left.insert(left.end(), right.rbegin(), right.rend());
  return left;
}

// A meandering line across the map from one edge, cut into pieces of
// `pointsPerPiece` points 50 map units apart; consecutive pieces share a point.
void AddLinePieces(Generator& g, CTerrainArray* terrain, int type, int pieces, float halfWidth,
                   float wiggle) {
  while (pieces > 0) {
    const bool westEast = g.Unit() < 0.5f;
    float x = westEast ? 0.0f : g.In(100, kSide - 100);
    float y = westEast ? g.In(100, kSide - 100) : 0.0f;
    float heading = westEast ? kTwoPi / 4 : 0.0f;  // bearing: east or north
    heading += g.In(-0.3f, 0.3f);
    std::vector<CPoint> line{{int(x), int(y)}};
    for (int piece = 0; piece < kPiecesPerRoad && pieces > 0; ++piece, --pieces) {
      for (int k = 0; k < 4; ++k) {
        heading += g.In(-wiggle, wiggle);
        x += 50.0f * std::sin(heading);
        y += 50.0f * std::cos(heading);
        line.push_back({int(x), int(y)});
      }
      AddArea(terrain, type, Band(line, halfWidth));
      line = {line.back()};
      if (x < 0 || y < 0 || x > kSide || y > kSide) break;
    }
  }
}

// A rough ring of corners about a centre.
std::vector<CPoint> Blob(Generator& g, float cx, float cy, float radius, int corners, float roughness) {
  std::vector<CPoint> points;
  const float start = g.In(0, kTwoPi);
  for (int k = 0; k < corners; ++k) {
    const float a = start + kTwoPi * float(k) / float(corners);
    const float r = radius * g.In(1.0f - roughness, 1.0f + roughness);
    points.push_back({int(cx + r * std::sin(a)), int(cy + r * std::cos(a))});
  }
  return points;
}

int Scaled(int usual, double f) { return int(std::lround(usual * f)); }

}  // namespace

std::unique_ptr<CElevationMap> BuildRealisticMap(const RealisticOptions& options) {
  Generator g(options.seed);
  auto map = std::make_unique<CElevationMap>();
  map->m_name = "realistic.emp";
  map->m_appearance = 3;
  // Hills of a few kilometres over a gentle rise, with ridges between.
  const float p1 = g.In(0, kTwoPi), p2 = g.In(0, kTwoPi), p3 = g.In(0, kTwoPi);
  FillElevation(map.get(), kSide, kSide, [&](float x, float y) {
    return 220.0f + 0.02f * (x + y) + 60.0f * std::sin(x / 310.0f + p1) * std::cos(y / 270.0f + p2) +
           25.0f * std::sin((x + 2 * y) / 130.0f + p3) + 8.0f * std::cos((3 * x - y) / 45.0f);
  });

  CTerrainArray* terrain = map->GetTerrain();
  const TerrainPattern none = Pattern(0, 0, 0, TerrainPattern::kInvisible, true);
  const TerrainPattern water = Pattern(0, 0, 200, TerrainPattern::kSolid, false);
  const TerrainPattern wood = Pattern(0, 110, 0, 2, false);
  const TerrainPattern house = Pattern(120, 40, 30, TerrainPattern::kSolid, false);
  AddType(terrain, "Road", 1.0f, 1.5f, 0, none, none, false, false);
  AddType(terrain, "River", 1.0f, 0.0f, 0, water, water, true, false);
  AddType(terrain, "Lake", 1.0f, -1.0f, 0, water, water, true, false);
  AddType(terrain, "Forest", 0.5f, 0.5f, 15, wood, wood, false, false);
  AddType(terrain, "Wood", 0.7f, 0.7f, 10, wood, wood, false, false);
  AddType(terrain, "Town", 0.8f, 1.0f, 0, none, none, false, false);
  AddType(terrain, "Building", 1.0f, 1.0f, 8, house, house, false, true);

  const double f = options.areas > 0 ? double(options.areas) / kUsualAreas : 1.0;
  const int towns = Scaled(kTowns, f);
  int forests = Scaled(kForests, f);
  const int fixedCount = Scaled(kRoadPieces, f) + Scaled(kRiverPieces, f) + Scaled(kLakes, f) + forests +
                         Scaled(kWoods, f) + towns * (1 + kBuildingsPerTown);
  // Small maps keep their number: forests make up what rounding lost.
  if (options.areas > 0 && fixedCount < options.areas) forests += options.areas - fixedCount;

  AddLinePieces(g, terrain, kRealRoad, Scaled(kRoadPieces, f), 1.5f, 0.25f);
  AddLinePieces(g, terrain, kRealRiver, Scaled(kRiverPieces, f), 3.0f, 0.45f);
  for (int k = Scaled(kLakes, f); k > 0; --k) {
    AddArea(terrain, kRealLake,
            Blob(g, g.In(100, kSide - 100), g.In(100, kSide - 100), g.In(15, 60), g.IntIn(12, 20), 0.25f));
  }
  for (int k = forests; k > 0; --k) {
    AddArea(terrain, kRealForest,
            Blob(g, g.In(0, kSide), g.In(0, kSide), g.In(20, 120), g.IntIn(12, 32), 0.3f));
  }
  for (int k = Scaled(kWoods, f); k > 0; --k) {
    AddArea(terrain, kRealWood, Blob(g, g.In(0, kSide), g.In(0, kSide), g.In(4, 18), g.IntIn(6, 11), 0.3f));
  }
  // Each town, then its houses: a structure is found as the last area at a point.
  for (int t = 0; t < towns; ++t) {
    const float cx = g.In(150, kSide - 150), cy = g.In(150, kSide - 150);
    const float radius = g.In(30, 60);
    AddArea(terrain, kRealTown, Blob(g, cx, cy, radius, 8, 0.15f));
    for (int b = 0; b < kBuildingsPerTown; ++b) {
      const int x = int(cx + g.In(-0.6f, 0.6f) * radius);
      const int y = int(cy + g.In(-0.6f, 0.6f) * radius);
      const int w = g.IntIn(2, 5), h = g.IntIn(2, 5);
      AddArea(terrain, kRealBuilding, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    }
  }
  return map;
}

}  // namespace qor::mapgen
