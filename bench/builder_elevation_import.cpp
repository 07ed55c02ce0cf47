// The builder's elevation import and pictures against their physical
// limits measured in the same run: a DEM turned into the data file against
// one read of the DEM and one write of the data file; a 5000 x 5000 map
// filled from the data against a bare loop of the same bilinear reads over
// the posts in memory; both pictures of the generator's map at interval 1
// against a bare loop of the same ElevationAt calls.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "builder/mapedit/dem_importer.h"
#include "builder/mapedit/map_production_dialog.h"
#include "builder/mapedit/region_chooser_dialog.h"
#include "common/testing/fake_app.h"
#include "display/dc.h"
#include "display/gdi_objects.h"
#include "model/battlefield/elevation_map.h"
#include "tests/builder/mapedit/dem_fixture.h"
#include "tools/mapgen/realistic_map.h"

namespace {

namespace fs = std::filesystem;

// Dialog 102 confirmed at its defaults (a 5000 x 5000 map), the chooser
// cancelled.
void AnswerWholeMap(qor::testing::FakeApp& app) {
  app.AnswerDialogs({[](qor::DialogController& d) { d.PressOK(); }, nullptr});
}

struct Scene {
  qor::testing::FakeApp app;
  fs::path dem, xdm;
  std::vector<uint8_t> demBytes;
  std::unique_ptr<CDemImporter> importer;
  std::unique_ptr<CElevationMap> realistic;

  Scene() {
    const fs::path base = app.UseTempBase();
    dem = base / "area.dem";
    xdm = base / "area.xdm";
    qor::testing::DemSpec spec;
    spec.elevation = [](int k, int r) {
      return static_cast<int>(300 + 200 * std::sin(k * 0.01) * std::cos(r * 0.013));
    };
    const std::string text = qor::testing::MakeDem(spec);
    demBytes.assign(text.begin(), text.end());
    qor::testing::WriteText(dem, text);
    Convert();
    app.AnswerFileDialogs({xdm.string()});
    int result = 0;
    importer = std::make_unique<CDemImporter>(&result);
    realistic = qor::mapgen::BuildRealisticMap();
  }
  bool Convert() {
    app.AnswerFileDialogs({dem.string(), xdm.string()});
    app.AnswerMessages({qor::MsgResult::No});
    CDemImporter converter;
    return converter.ConvertDemToDataFile();
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_DemToDataFile(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    if (!s.Convert()) state.SkipWithError("conversion failed");
  }
}
BENCHMARK(BM_DemToDataFile)->Unit(benchmark::kMillisecond);

void BM_ReadDemWriteData(benchmark::State& state) {
  Scene& s = TheScene();
  std::vector<uint8_t> in(s.demBytes.size());
  std::vector<uint8_t> out(qor::XdmLayout::kFileSize, 1);
  const fs::path copy = s.xdm.parent_path() / "plain.xdm";
  for (auto _ : state) {
    std::FILE* f = std::fopen(s.dem.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(in.data(), 1, in.size(), f));
    std::fclose(f);
    std::FILE* g = std::fopen(copy.c_str(), "wb");
    std::fwrite(out.data(), 1, out.size(), g);
    std::fclose(g);
  }
}
BENCHMARK(BM_ReadDemWriteData)->Unit(benchmark::kMillisecond);

void BM_CreateElevationMap(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    state.PauseTiming();
    auto map = std::make_unique<CElevationMap>();
    AnswerWholeMap(s.app);
    state.ResumeTiming();
    if (!s.importer->CreateElevationMap(map.get())) state.SkipWithError("fill failed");
    state.PauseTiming();
    map.reset();
    qor::bench::SettleFreedMemory();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreateElevationMap)->Unit(benchmark::kMillisecond);

// The same 500 x 500 bilinear reads at the same places, nothing else.
void BM_BareBilinearReads(benchmark::State& state) {
  Scene& s = TheScene();
  const std::vector<int16_t>& posts = s.importer->Posts();
  const double a = 4.0 * 0.00098174706, ca = std::cos(a), sa = std::sin(a);
  std::vector<int16_t> out(500 * 500);
  for (auto _ : state) {
    for (int i = 0; i < 500; ++i) {
      for (int j = 0; j < 500; ++j) {
        const double u = (1000.0 + 100.0 * (i * ca + j * sa)) / 75.0;
        const double v = (1000.0 + 100.0 * (j * ca - i * sa)) * 0.010808473;
        const int f = std::clamp(static_cast<int>(u), 0, 1199), g = std::clamp(static_cast<int>(v), 0, 1199);
        const double fu = u - f, fv = v - g;
        const int16_t* p = posts.data() + 1201 * f + g;
        const double e0 = p[0] + fu * (p[1201] - p[0]);
        const double e1 = p[1] + fu * (p[1202] - p[1]);
        out[500 * i + j] = static_cast<int16_t>(e0 + (e1 - e0) * fv + 0.5);
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BareBilinearReads)->Unit(benchmark::kMillisecond);

void BM_BothPictures(benchmark::State& state) {
  Scene& s = TheScene();
  CElevationMap& map = *s.realistic;
  const CSize size = map.PictureSize(1.0f);
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy);
  dc.SelectObject(&bitmap);
  for (auto _ : state) {
    map.PaintColorPicture(&dc, 1.0f);
    map.PaintContourPicture(&dc, 1.0f, 1, 1, RGB(82, 82, 8), RGB(165, 165, 115));
  }
}
BENCHMARK(BM_BothPictures)->Unit(benchmark::kMillisecond);

// The ElevationAt calls both pictures make: four corners a cell for the
// colour picture, and for each contour level the two ends of up to four
// edges a cell.
void BM_BareElevationReads(benchmark::State& state) {
  Scene& s = TheScene();
  const CElevationMap& map = *s.realistic;
  const int columns = map.m_width / 10, rows = map.m_height / 10;
  const int levels = (map.m_maxElevation - map.FirstContourLevel(1)) / 10 + 1;
  for (auto _ : state) {
    long sum = 0;
    for (int pass = 0; pass < 1 + 2 * levels; ++pass) {
      for (int i = 0; i + 1 < columns; ++i) {
        for (int j = 0; j + 1 < rows; ++j) {
          const float x = 10.0f * i, y = 10.0f * j;
          sum += map.ElevationAt(x, y) + map.ElevationAt(x + 10, y) + map.ElevationAt(x, y + 10) +
                 map.ElevationAt(x + 10, y + 10);
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BareElevationReads)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& r) {
    auto ratio = [&](const char* what, const char* a, const char* b) {
      const double x = r.NsPerIteration(a), y = r.NsPerIteration(b);
      if (x > 0 && y > 0)
        std::printf("%s: %.1fx (%.1f ms / %.1f ms, medians)\n", what, x / y, x / 1e6, y / 1e6);
    };
    ratio("DEM to data file / one read of the DEM and one write of the data file", "BM_DemToDataFile",
          "BM_ReadDemWriteData");
    ratio("5000 x 5000 map from the data / bare bilinear reads", "BM_CreateElevationMap",
          "BM_BareBilinearReads");
    ratio("both pictures at interval 1 / bare ElevationAt loop", "BM_BothPictures", "BM_BareElevationReads");
  });
}
