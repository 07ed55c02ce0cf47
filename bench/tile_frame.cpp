// A full-screen frame drawn from tiles, against one plain blit of the back
// buffer: what the map layer costs per frame over the frame's own copy.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "common/random.h"
#include "common/testing/fake_app.h"
#include "game/display/dc.h"
#include "game/display/dib.h"
#include "game/display/gdi_objects.h"
#include "game/display/screen.h"
#include "game/display/sprite_sheet.h"
#include "game/display/surface.h"
#include "game/display/tile_map.h"

namespace {

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;
constexpr int kTile = 32;
constexpr int kSheetColumns = 8;
constexpr int kSheetRows = 8;

struct Scene {
  qor::testing::FakeApp app;
  qor::testing::TempDir dir;
  CScreen screen;
  CSpriteSheet sheet;
  std::unique_ptr<CTileMap> map;
  std::unique_ptr<CSurface> window;  // where a plain blit of the back buffer goes

  Scene() {
    screen.Create(kScreenW, kScreenH);
    // A sheet of 64 tiles with a little pattern in each, written as a bitmap file.
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kSheetColumns * kTile, kSheetRows * kTile);
    dc.SelectObject(&bitmap);
    for (int y = 0; y < kSheetRows * kTile; ++y)
      for (int x = 0; x < kSheetColumns * kTile; ++x)
        dc.SetPixel(x, y, RGB(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    CDib dib(&dc, 24, false);
    std::string path = (dir.path() / "tiles.bmp").string();
    dib.WritePath(path);
    sheet.LoadSheet(&screen, path.c_str(), kTile, kTile, kSheetColumns * kSheetRows);
    // A map larger than the screen, with every kind of cell.
    qor::Random random(7);
    const int w = 100, h = 60;
    std::vector<int32_t> cells(w * h);
    for (int32_t& c : cells) c = 1 + random.Rand() % (kSheetColumns * kSheetRows - 1);
    map = std::make_unique<CTileMap>(&sheet, &screen);
    map->SetCells(w, h, std::move(cells));
    map->SetScroll(37, 21);
    window = std::make_unique<CSurface>(&screen, kScreenW, kScreenH);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void PlainBlit(benchmark::State& state) {
  Scene& s = TheScene();
  CSurface* back = s.screen.GetBackBuffer();
  back->m_srcRect = CRect{0, 0, kScreenW, kScreenH};
  for (auto _ : state) {
    back->BltFastAt(0, 0, s.window.get());
    benchmark::ClobberMemory();
  }
}

void TileFrame(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    s.map->DrawUnscaled(s.screen.GetBackBuffer(), false);
    benchmark::ClobberMemory();
  }
}

void TileFrameScaled(benchmark::State& state) {
  Scene& s = TheScene();
  s.map->m_scale = 0.75f;
  for (auto _ : state) {
    s.map->DrawScaled(s.screen.GetBackBuffer(), false);
    benchmark::ClobberMemory();
  }
  s.map->m_scale = 1.0f;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("plain_blit_1920x1080", PlainBlit);
  benchmark::RegisterBenchmark("tile_frame_1920x1080", TileFrame);
  benchmark::RegisterBenchmark("tile_frame_1920x1080_scale_0.75", TileFrameScaled);
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double base = times.NsPerIteration("plain_blit_1920x1080");
    if (base <= 0) return;
    for (const char* name : {"tile_frame_1920x1080", "tile_frame_1920x1080_scale_0.75"}) {
      const double t = times.NsPerIteration(name);
      if (t > 0) std::printf("%s / plain blit: %.2f\n", name, t / base);
    }
  });
}
