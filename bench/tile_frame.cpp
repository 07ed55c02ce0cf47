// A full 1920 x 1080 frame of the map view: the tile layer, then 500 keyed
// unit sprites, at zoom 1 and 0.75 with tiles of 32 and 100 pixels, against
// one plain blit of the whole frame.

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
#include "display/dc.h"
#include "display/dib.h"
#include "display/gdi_objects.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "display/surface.h"
#include "display/tile_map.h"

namespace {

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;
constexpr int kSheetColumns = 8;
constexpr int kSheetRows = 8;
constexpr int kSprites = 500;
constexpr int kFrame = 40;  // unit frame, pixels
constexpr int kFrameColumns = 4;
// Each size is also the key of its sheet and map in Scene and a part of the benchmark's name, so a
// size added here is built, run and printed with no other change.
const int kTileSizes[] = {32, 100};
const float kZooms[] = {1.0f, 0.75f};

// Writes a picture drawn pixel by pixel as a bitmap file.
template <class Colour>
std::string WriteSheet(const std::filesystem::path& path, int w, int h, Colour colour) {
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, w, h);
  dc.SelectObject(&bitmap);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dc.SetPixel(x, y, colour(x, y));
  CDib dib(&dc, 24, false);
  dib.WritePath(path.string());
  return path.string();
}

// The maps and sprites are made from plain pointers to the sheets and the screen. Members are
// destroyed in reverse order, so these users must stay declared after what they point to.
struct Scene {
  qor::testing::FakeApp app;
  qor::testing::TempDir dir;
  CScreen screen;
  CSpriteSheet units;
  std::map<int, std::unique_ptr<CSpriteSheet>> tiles;
  std::map<int, std::unique_ptr<CTileMap>> maps;
  std::vector<std::unique_ptr<CSprite>> sprites;
  std::unique_ptr<CSurface> window;  // where a plain blit of the back buffer goes

  Scene() {
    screen.Create(kScreenW, kScreenH);
    // The constant seed gives the same cells and sprite places on every run, which keeps the times
    // comparable.
    qor::Random random(7);
    for (int tile : kTileSizes) {
      auto sheet = std::make_unique<CSpriteSheet>();
      const std::string path =
          WriteSheet(dir.path() / ("tiles" + std::to_string(tile) + ".bmp"), kSheetColumns * tile,
                     kSheetRows * tile, [](int x, int y) { return RGB(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF); });
      sheet->LoadSheet(&screen, path.c_str(), tile, tile, kSheetColumns * kSheetRows);
      // A map larger than the screen at either zoom.
      const int w = 4 * kScreenW / tile, h = 4 * kScreenH / tile;
      // Tiles of 32 give 240 x 135 = 32400 cells. Tiles of 100 give 76 x 43, still 7600 x 4300
      // pixels against the 2560 x 1440 that zoom 0.75 shows.
      std::vector<int32_t> cells(static_cast<size_t>(w * h));
      for (int32_t& c : cells) c = 1 + random.Rand() % (kSheetColumns * kSheetRows - 1);
      auto map = std::make_unique<CTileMap>(sheet.get(), &screen);
      map->SetCells(w, h, std::move(cells));
      // Neither offset is a multiple of 32 or 100, so the view starts inside a tile rather than on
      // a tile's edge.
      map->SetScroll(37, 21);
      // Moving the owner leaves the sheet at the same address, so the pointer given to the map
      // still holds.
      tiles[tile] = std::move(sheet);
      maps[tile] = std::move(map);
    }
    // Unit frames: a coloured body on magenta, the key.
    const std::string unitPath = WriteSheet(
        dir.path() / "units.bmp", kFrameColumns * kFrame, kFrameColumns * kFrame, [](int x, int y) {
          const int fx = x % kFrame, fy = y % kFrame;
          // The body covers 5 to 35 across and 9 to 31 down, 31 x 23 of the 40 x 40 pixels, so
          // over half of each frame is key colour.
          const bool body = fx > 4 && fx < kFrame - 4 && fy > 8 && fy < kFrame - 8;
          return body ? RGB(40 + x, 80, 30 + y) : kColorKeyMagenta;
        });
    units.LoadSheet(&screen, unitPath.c_str(), kFrameColumns, kFrameColumns, kFrameColumns * kFrameColumns);
    units.SetColorKey(MatchSurfaceColor(&units, kColorKeyMagenta));
    for (int i = 0; i < kSprites; ++i) {
      auto sprite = std::make_unique<CSprite>(&units);
      sprite->m_frame = i % (kFrameColumns * kFrameColumns);
      // Gives -20 to 1939 across and, below, -20 to 1099 down, so some sprites lie over the
      // screen's edges.
      sprite->m_x = random.Rand() % (kScreenW + kFrame) - kFrame / 2;
      sprite->m_y = random.Rand() % (kScreenH + kFrame) - kFrame / 2;
      sprites.push_back(std::move(sprite));
    }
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

void Frame(benchmark::State& state, int tile, float zoom) {
  Scene& s = TheScene();
  // The tile must be one of kTileSizes: operator[] would add a null map for any other size, and
  // this line dereferences it.
  CTileMap& map = *s.maps[tile];
  CSurface* back = s.screen.GetBackBuffer();
  map.m_scale = zoom;
  // The scene is shared by all the runs and keeps the zoom of the last one, so both scales are set
  // again before timing starts.
  for (auto& sprite : s.sprites) sprite->m_scale = zoom;
  for (auto _ : state) {
    // The exact comparison holds because the zoom comes unchanged from kZooms.
    if (zoom == 1.0f) {
      map.DrawUnscaled(back, false);
    } else {
      map.DrawScaled(back, false);
    }
    for (auto& sprite : s.sprites) sprite->Draw(back);
    benchmark::ClobberMemory();
  }
}

// Registration and the final table both build the name here, for example
// "frame/tile:32/zoom:0.75", so the lookup finds the run.
std::string FrameName(int tile, float zoom) {
  char name[64];
  std::snprintf(name, sizeof name, "frame/tile:%d/zoom:%.2f", tile, zoom);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("plain_blit_1920x1080", PlainBlit);
  for (int tile : kTileSizes) {
    for (float zoom : kZooms) benchmark::RegisterBenchmark(FrameName(tile, zoom).c_str(), Frame, tile, zoom);
  }
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double base = times.NsPerIteration("plain_blit_1920x1080");
    // Without a positive time for the plain blit there is nothing to divide by, so no table is
    // printed.
    if (base <= 0) return;
    std::printf("\nframe of tiles and %d keyed sprites / one plain full-frame blit\n", kSprites);
    for (int tile : kTileSizes) {
      for (float zoom : kZooms) {
        const double t = times.NsPerIteration(FrameName(tile, zoom));
        if (t > 0) std::printf("%-28s %.2f\n", FrameName(tile, zoom).c_str(), t / base);
      }
    }
  });
}
