/*
 * Derives two kinds of AI help map objects from elevation data. One pass compares the corner
 * heights of each 100 m cell and fills a grid; the other sends a BlockScan over each block in
 * eight directions and gathers points with enough view into groups. Both keep their results in
 * local owners and touch the caller's list only after the last progress step, so a cancelled run
 * leaves it as it was.
 */
#include "model/battlefield/ai_help_map_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/dialogs/progress_slice.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"

namespace {

constexpr float kSteepestSlope = 0.335846f;
constexpr float kDiagonal = 141.42136f;  // metres across a 100 m cell
constexpr int kBlock = 200;              // map units: 2 km
constexpr int kPointsPerSBF = 12;
constexpr int kAutoBos = 0x36D;
constexpr int kMoverVehicleOrDismounted = 3;

// The slope is rise over run, so a difference above about 33.6 is steep along a 100 m side, and
// above about 47.5 across the diagonal.
bool Steep(float a, float b, float run) { return std::fabs(a - b) / run > kSteepestSlope; }

struct Offset {
  int x;
  int y;
};

// How a block is scanned toward each direction: from the corner facing
// away, along lines across the direction.
struct ScanPlan {
  int mils;
  Offset start;
  Offset step;
  Offset nextLine;
  Offset alternative;
};

// The diagonal plans need two line moves. For 800 mils the line starts go from (180,180) left to
// (0,180); the next would be at x -20, so the alternative then takes them down to (0,160), (0,140)
// and on.
constexpr ScanPlan kPlans[8] = {
    {0, {0, 180}, {20, 0}, {0, -20}, {0, -20}},       {800, {180, 180}, {20, -20}, {-20, 0}, {0, -20}},
    {1600, {180, 180}, {0, -20}, {-20, 0}, {-20, 0}}, {2400, {180, 0}, {20, 20}, {-20, 0}, {0, -20}},
    {3200, {0, 0}, {20, 0}, {0, 20}, {0, 20}},        {4000, {0, 0}, {-20, 20}, {20, 0}, {0, 20}},
    {4800, {0, 0}, {0, 20}, {20, 0}, {20, 0}},        {5600, {0, 200}, {20, 20}, {0, -20}, {20, 0}},
};

struct Block {
  int x0, y0, width, height;
  bool Holds(int x, int y) const { return x >= x0 && y >= y0 && x < x0 + width && y < y0 + height; }
};

// One direction's search in one block: the positions it made, finished.
class BlockScan {
 public:
  // The counters are not reset between runs, so each scan object serves for one Run.
  BlockScan(CAITerrainArray& list, const CElevationMap& map, const ScanPlan& plan, const Block& block,
            int* running)
      : m_list(list), m_map(map), m_plan(plan), m_block(block), m_running(running) {
    // Points lie 20 units apart, one to 400 square units. A full 200 by 200 block has 100 points
    // and a limit of 50; with 25 points the limit rounds up to 13.
    const int cells = block.width * block.height / 400;
    m_limit = static_cast<int>(float(cells) * 0.5f + 0.5f);
  }

  // The block's positions, or none when half of its points qualified (the
  // whole block is open ground, not a position).
  std::vector<std::unique_ptr<CAITerrainSBF>> Run() {
    Offset line{m_block.x0 + m_plan.start.x, m_block.y0 + m_plan.start.y};
    Offset p = line;
    for (;;) {
      // The count runs over the whole block, not one position, so positions already finished are
      // dropped too. Their numbers stay used in m_running, and later names skip them.
      if (Test(p.x, p.y) && ++m_qualified >= m_limit) {
        m_open.reset();
        return {};
      }
      Offset next{p.x + m_plan.step.x, p.y + m_plan.step.y};
      if (m_block.Holds(next.x, next.y)) {
        p = next;
        continue;
      }
      Offset moved{line.x + m_plan.nextLine.x, line.y + m_plan.nextLine.y};
      if (!m_block.Holds(moved.x, moved.y)) {
        moved = {line.x + m_plan.alternative.x, line.y + m_plan.alternative.y};
        // The four straight plans repeat nextLine as the alternative, so for them the first line
        // start outside the block ends the scan.
        if (!m_block.Holds(moved.x, moved.y)) break;
      }
      line = moved;
      p = line;
    }
    // A last group with fewer than 12 points is kept as well.
    if (m_open) Finish();
    return std::move(m_made);
  }

 private:
  // A point that fails leaves the open position open, so one group can span a gap of blocked or
  // short-sighted ground.
  bool Test(int x, int y) {
    const float fx = float(x), fy = float(y);
    CAITerrain* found = nullptr;
    if (m_list.FindBlockingAt(fx, fy, &found, kMoverVehicleOrDismounted)) return false;
    if (m_map.IsStructureBlocking(fx, fy, kMoverVehicleOrDismounted)) return false;
    float visible = 0.0f;
    if (!m_map.SectorVisibility(fx, fy, m_plan.mils, 200.0f, 400.0f, &visible)) return false;
    if (!m_open) {
      m_open = std::make_unique<CAITerrainSBF>();
      m_open->SetName("auto_SBF_" + std::to_string(*m_running));
      m_open->m_currentBos = kAutoBos;
      // Mils to radians: 1600 mils become about 1.5708, a quarter turn. Angle and BOS must be set
      // before AddPoint, which gives them to the points.
      m_open->m_currentAngle = float(m_plan.mils * 0.0009817478);
      m_open->m_viewRange = 200.0f;
      m_sum = 0.0f;
      m_points = 0;
    }
    m_open->AddPoint(fx, fy);
    m_sum += visible;
    if (++m_points == kPointsPerSBF) Finish();
    return true;
  }

  void Finish() {
    m_open->m_viewRange = m_sum / float(m_points);
    // AddPoint leaves a trailing copy of the last point for drawing; this drops it. Moving m_open
    // away below leaves it null, which makes the next good point start a new group.
    m_open->RemoveLastPoint();
    ++*m_running;
    m_made.push_back(std::move(m_open));
  }

  CAITerrainArray& m_list;
  const CElevationMap& m_map;
  const ScanPlan& m_plan;
  Block m_block;
  int* m_running;
  int m_limit = 0;
  int m_qualified = 0;
  std::unique_ptr<CAITerrainSBF> m_open;
  float m_sum = 0.0f;
  int m_points = 0;
  std::vector<std::unique_ptr<CAITerrainSBF>> m_made;
};

}  // namespace

bool AnalyzeImpassibleTerrain(CAITerrainArray* list, CElevationMap* map) {
  if (list == nullptr || map == nullptr) return false;
  qor::ProgressSlice progress("Analyzing Impassible Terrain");
  // Each cell reads corners 10 units further on, so the last column is left out: 500 units give 49
  // columns, and the furthest corner read is at 490. A map under 10 units gives -1, which SetSize
  // turns into an empty grid.
  const int columns = map->m_width / 10 - 1;
  const int rows = map->m_height / 10 - 1;
  auto grid = std::make_unique<CAITerrainImpassibleMap>();
  grid->SetSize(columns, rows);
  for (int i = 0; i < columns; ++i) {
    const float x = float(10 * i);
    for (int j = 0; j < rows; ++j) {
      const float y = float(10 * j);
      const float sw = map->ElevationAt(x, y), se = map->ElevationAt(x + 10, y);
      const float ne = map->ElevationAt(x + 10, y + 10), nw = map->ElevationAt(x, y + 10);
      if (Steep(se, sw, 100) || Steep(ne, se, 100) || Steep(nw, ne, 100) || Steep(sw, nw, 100) ||
          Steep(ne, sw, kDiagonal) || Steep(se, nw, kDiagonal)) {
        grid->SetCell(i, j, 1);
      }
    }
    if (!progress.Step(columns > 0 ? i * 100 / columns : 100)) return false;
  }
  list->Add(std::move(grid));
  return true;
}

bool FindSupportByFirePositions(CAITerrainArray* list, CElevationMap* map) {
  if (list == nullptr || map == nullptr) return false;
  const int width = map->m_width, height = map->m_height;
  // Rounded up so that the edge is covered: a width of 450 gives three blocks, the last one 50
  // wide.
  const int blockColumns = (width + kBlock - 1) / kBlock;
  const int blockRows = (height + kBlock - 1) / kBlock;
  qor::ProgressSlice progress("Finding SBF's");
  std::vector<std::unique_ptr<CAITerrainSBF>> found;
  int running = 0;
  for (int d = 0; d < 8; ++d) {
    for (int row = 0; row < blockRows; ++row) {
      for (int column = 0; column < blockColumns; ++column) {
        const Block block{column * kBlock, row * kBlock, std::min(kBlock, width - column * kBlock),
                          std::min(kBlock, height - row * kBlock)};
        BlockScan scan(*list, *map, kPlans[d], block, &running);
        // Held back until all scans are done, because the scans query the list while they run.
        for (auto& sbf : scan.Run()) found.push_back(std::move(sbf));
      }
      if (!progress.Step((d * blockRows + row) * 100 / (blockRows * 8))) return false;
    }
  }
  for (auto& sbf : found) list->Add(std::move(sbf));
  return true;
}
