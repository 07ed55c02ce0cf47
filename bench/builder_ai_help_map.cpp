// The builder's AI help map generation and the map export against their
// physical limits measured in the same run: the support-by-fire search on
// the generator's realistic 20 x 20 km map against a bare loop of the same
// elevation, height and sight samples through the terrain index; the
// impassable-cell analysis against a bare loop of four ElevationAt a cell;
// Export Map of the generated map set against a copy of the picture's bytes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/bench_times.h"
#include "bench/generated_map.h"
#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "display/dc.h"
#include "display/gdi_objects.h"
#include "display/screen.h"
#include "model/battlefield/ai_help_map_builder.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain_array.h"
#include "tools/mapgen/realistic_map.h"

namespace {

struct Scene {
  qor::testing::FakeApp app;
  std::unique_ptr<CElevationMap> realistic;
  CScreen screen;
  qor::mapgen::Layout layout;
  CQorGameMap generated;

  Scene() {
    app.UseTempBase();
    realistic = qor::mapgen::BuildRealisticMap();
    qor::bench::LoadGeneratedMap(&layout, &screen, &generated);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_FindSupportByFirePositions(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<CAITerrainArray>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(FindSupportByFirePositions(list.get(), s.realistic.get()));
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FindSupportByFirePositions)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Every lattice point of every direction read along its six rays to the
// end, each sample's ground, height and sight factor through the index:
// the search's samples without its early ends.
void BM_BareSectorSamples(benchmark::State& state) {
  Scene& s = TheScene();
  const CElevationMap& map = *s.realistic;
  const qor::TerrainProbe probe(*map.GetTerrain());
  for (auto _ : state) {
    double sum = 0;
    for (int d = 0; d < 8; ++d) {
      for (int x = 0; x < map.m_width; x += 20) {
        for (int y = 0; y < map.m_height; y += 20) {
          float angle = float((1000 - 800 * d) * 0.0009817478);
          for (int r = 0; r < 6; ++r, angle += 0.174533f) {
            const float dx = std::cos(angle) * 10.0f, dy = std::sin(angle) * 10.0f;
            for (int k = 1; k < 40; ++k) {
              const float sx = x + k * dx, sy = y + k * dy;
              if (sx < 0 || sy < 0 || sx > map.m_width || sy > map.m_height) break;
              int height = 0;
              float sight = 1.0f;
              probe.CoverAt(sx, sy, nullptr, &height, &sight);
              sum += map.ElevationAt(sx, sy) + height + sight;
            }
          }
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BareSectorSamples)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_AnalyzeImpassibleTerrain(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<CAITerrainArray>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(AnalyzeImpassibleTerrain(list.get(), s.realistic.get()));
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AnalyzeImpassibleTerrain)->Unit(benchmark::kMillisecond);

void BM_BareCellCorners(benchmark::State& state) {
  Scene& s = TheScene();
  const CElevationMap& map = *s.realistic;
  const int columns = map.m_width / 10 - 1, rows = map.m_height / 10 - 1;
  for (auto _ : state) {
    long sum = 0;
    for (int i = 0; i < columns; ++i) {
      for (int j = 0; j < rows; ++j) {
        const float x = 10.0f * i, y = 10.0f * j;
        sum += map.ElevationAt(x, y) + map.ElevationAt(x + 10, y) + map.ElevationAt(x + 10, y + 10) +
               map.ElevationAt(x, y + 10);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BareCellCorners)->Unit(benchmark::kMillisecond);

void BM_ComposeExport(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    benchmark::DoNotOptimize(s.generated.ComposeMapPicture(&dc, &bitmap));
    state.PauseTiming();
    dc.DeleteDC();
    bitmap.DeleteObject();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ComposeExport)->Unit(benchmark::kMillisecond);

// The picture's bytes copied once: the least any export must do.
void BM_CopyPictureBytes(benchmark::State& state) {
  Scene& s = TheScene();
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  s.generated.ComposeMapPicture(&dc, &bitmap);
  const qor::BitmapImage& picture = *bitmap.GetImage();
  std::vector<uint32_t> copy(size_t(picture.Width()) * size_t(picture.Height()));
  for (auto _ : state) {
    std::memcpy(copy.data(), picture.Data(), copy.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyPictureBytes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& r) {
    auto ratio = [&](const char* what, const char* a, const char* b) {
      const double x = r.NsPerIteration(a), y = r.NsPerIteration(b);
      if (x > 0 && y > 0)
        std::printf("%s: %.1fx (%.1f ms / %.1f ms, medians)\n", what, x / y, x / 1e6, y / 1e6);
    };
    ratio("SBF search / bare sector samples through the index", "BM_FindSupportByFirePositions",
          "BM_BareSectorSamples");
    ratio("impassable cells / bare four ElevationAt a cell", "BM_AnalyzeImpassibleTerrain",
          "BM_BareCellCorners");
    ratio("export picture / copy of its bytes", "BM_ComposeExport", "BM_CopyPictureBytes");
  });
}
