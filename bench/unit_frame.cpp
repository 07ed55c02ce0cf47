// One frame of the units of a battle: 500 units, each with its hold-fire
// marker, a suppression marker, a lock marker and a three-node path drawn
// with its blocked points looked for, against drawing as many plain sprites
// at the same places, the least a frame of unit markers can cost. The ratio
// of the two is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "common/random.h"
#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_sprite.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/orders/node.h"
#include "model/units/unit_array.h"
#include "tests/model/equipment/piece_fixtures.h"
#include "tests/model/units/unit_fixtures.h"
#include "tools/mapgen/map_generator.h"

namespace {

constexpr int kUnits = 500;
constexpr int kCell = 24;

// The number of names sets both the width of markers.bmp and the counts given to its piece list,
// so the two stay in step when a name is added.
const std::vector<std::string>& MarkerNames() {
  static const std::vector<std::string> names = {"Hold Fire Red",    "Locked FM Red",   "Go Node Grey",
                                                 "Stop Node Grey",   "Go Node Red",     "Blocked Path Green",
                                                 "Locked Input Red", "Locked Setup Red"};
  return names;
}

void WriteSheet(const std::string& path, int cells) {
  auto sheet = std::make_unique<qor::BitmapImage>(cells * kCell, kCell);
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < cells * kCell; ++x) {
      // Leaves a 20 x 20 block at the lower right of each cell, with key colour on its left and
      // top. The red part steps by 40 and starts again after six cells, so cell 6 has the colour
      // of cell 0.
      const bool edge = x % kCell < 4 || y < 4;
      sheet->Row(y)[x] = qor::PixelOf(edge ? kColorKeyMagenta : RGB(40 * (x / kCell % 6), 120, 200));
    }
  }
  qor::mapgen::WriteBitmapFile(std::move(sheet), path);
}

struct Scene {
  CScreen screen;  // outlives every picture
  qor::testing::TwoVehicleDatabase base;
  CQorGameMap map;
  CUnitArray units;
  std::vector<std::unique_ptr<CSprite>> plain;

  Scene() {
    std::string error;
    qor::mapgen::Layout layout;
    // The tests run in order and stop at the first failure. Only WriteMapSet is given the error
    // string, so the message has a reason only when that step fails. It also receives the layout
    // whose size bounds the units' places below.
    if (!base.loaded || !screen.Create(1280, 960) ||
        !qor::mapgen::WriteMapSet({3, "bench"}, &layout, &error)) {
      std::fprintf(stderr, "the scene could not be made: %s\n", error.c_str());
      std::exit(1);
    }
    base.app.SetScreen(&screen);
    if (!map.LoadFile("bench.gmp") || !map.LoadParts(&screen)) {
      std::fprintf(stderr, "the generated map did not load\n");
      std::exit(1);
    }
    // Zoom and scroll are settled before the loop below, because each plain sprite is placed
    // through the map just once. Changing the view later would leave those sprites at their old
    // places while the units are drawn through the map afresh.
    map.Zoom(-88, nullptr);
    map.Zoom(1, nullptr);
    map.ScrollToMapPixel(0, 0);

    const auto data = base.app.GetFolders().Data();
    WriteSheet((data / "markers.bmp").string(), int(MarkerNames().size()));
    WriteSheet((data / "suppression.bmp").string(), 10);
    WriteSheet((data / "tank.bmp").string(), 36);
    auto markers = std::make_unique<CPieceArray>();
    const int n = int(MarkerNames().size());
    // The counts must agree with the sheets written above: n cells for the markers, 10 for the
    // suppression marker and 36 for the tank.
    markers->Add(std::make_unique<CPieceList>("markers.bmp", "Markers", 1, n, n, false, MarkerNames()));
    markers->Add(std::make_unique<CPiece>("suppression.bmp", "Suppression Marker Yellow", 1, 10, 10, false));
    qor::SetMarkerPieces(std::move(markers));
    CPieceArray pieces;
    pieces.Add(qor::testing::Plain("TankPic", "tank.bmp", 1, 36, 36));
    // The list goes through a file because the database takes its pieces by file name. It has to
    // be written, then loaded, then preloaded, and all of that is done before any frame is timed.
    qor::testing::WriteFile(data / "pieces.pca", pieces);
    base.db.LoadPieceList("pieces.pca");
    base.db.GetPieceList()->PreloadPieces({"TankPic"});
    // Every unit below is made with vehicle 0, so this one entry is changed before the first unit
    // exists. RemoveAt(1) needs at least two capabilities in the fixture's vehicle.
    CVehicle* tank = base.db.GetVehicle(0);
    tank->m_capabilities->RemoveAt(1);
    tank->m_pieceGraphic = "TankPic";

    // Units over the visible part of the map, each with a path of three
    // nodes within 60 map units of it, the last a stop.
    qor::Random random(9);
    // Maps a draw of 0 to 32767 onto 20 to extent - 20. With an extent of 1000 the largest draw
    // gives 20 + 960 = 980.
    auto coord = [&](int extent) { return 20.0f + float(random.Rand()) / 32767.0f * float(extent - 40); };
    for (int i = 0; i < kUnits; ++i) {
      auto unit = std::make_unique<CUnit>(&base.db, 0);
      unit->m_x = coord(layout.width);
      unit->m_y = coord(layout.height);
      // Headings run from 0 to 6.2 in steps of 0.1, just short of two pi, so the hull arrows point
      // in many directions.
      unit->m_heading = float(i % 63) * 0.1f;
      unit->m_holdFire = 1;
      unit->m_suppression = 30 + i % 70;
      unit->m_lockedFireMissionsOnly = 1;
      unit->m_path->ResetToPoint(unit->m_x, unit->m_y, false);
      // Order type 1 is taken off the first node and put on the last one through the stop array,
      // so a path does not begin with a stop.
      unit->m_path->GetAt(0)->Orders().RemoveOrdersOfType(1);
      CNodeOrderArray none, stop;
      stop.AddNodeOrder(1);
      // Moves a coordinate by -60 to +60. The third node is drawn around the second, so the spread
      // adds up: from x = 300 the second lies in 240 to 360 and the third in 180 to 420.
      auto near = [&](float v) { return v - 60.0f + float(random.Rand() % 121); };
      const float x1 = near(unit->m_x), y1 = near(unit->m_y);
      unit->m_path->Add(std::make_unique<CNode>(x1, y1, &none));
      unit->m_path->Add(std::make_unique<CNode>(near(x1), near(y1), &stop));
      units.Add(std::move(unit));
      auto sprite = qor::MakeNamedPieceSprite(*base.db.GetPieceList(), "TankPic");
      // The unit has been moved into the array and the local pointer is null by now, so its place
      // is read back by index. One unit is added per pass, which makes i its index.
      qor::PlaceSpriteAtMapPoint(*sprite, &map, units.GetAt(i)->m_x, units.GetAt(i)->m_y);
      plain.push_back(std::move(sprite));
    }
  }
};

// The scene is built on the first call, and each benchmark makes that call before its timed loop,
// so the setup is not measured.
Scene& TheScene() {
  static const std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  return *scene;
}

void BM_PlainSprites(benchmark::State& state) {
  Scene& s = TheScene();
  // Draws on the map's own surface, at the units' places.
  CSurface* back = s.map.GetDrawSurface();
  for (auto _ : state) {
    for (auto& sprite : s.plain) sprite->Draw(back);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_PlainSprites)->Unit(benchmark::kMicrosecond);

void BM_UnitFrame(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    s.units.DrawPathsAll(&s.map);
    // Units are drawn after the paths and so come out on top of them. The arguments must match
    // those in BM_UnitMarkers, or the two halves no longer describe this frame.
    s.units.DrawUnits(&s.map, &s.base.db, 0, 0, nullptr, 0x2, CUnit::kDrawHullArrow);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_UnitFrame)->Unit(benchmark::kMicrosecond);

// The two halves of the frame apart: the paths (legs, node markers, blocked
// points looked for) and the units' own markers (with the hull arrows).
void BM_UnitPaths(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    s.units.DrawPathsAll(&s.map);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_UnitPaths)->Unit(benchmark::kMicrosecond);

void BM_UnitMarkers(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    s.units.DrawUnits(&s.map, &s.base.db, 0, 0, nullptr, 0x2, CUnit::kDrawHullArrow);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_UnitMarkers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double base = times.NsPerIteration("BM_PlainSprites");
    const double frame = times.NsPerIteration("BM_UnitFrame");
    // Both times are needed, so a run that leaves one of the two out prints no ratio. A frame of
    // 900 us over 300 us of plain sprites prints 3.00.
    if (base > 0 && frame > 0) std::printf("unit frame / plain sprites: %.2f\n", frame / base);
  });
}
