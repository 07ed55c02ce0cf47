// The builder's document opening and saving the demo scaled to 2,000 units,
// against their floor measured in the same run: reading every file the open
// reads once (one fread each), and writing every file the save writes once
// (the same bytes, each made new and flushed to the disk as the save does).
// The ratios are printed at the end.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "bench/demo_files.h"
#include "bench/files_opened.h"
#include "bench/scaled_units.h"
#include "builder/app/qorsmith_doc.h"
#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

namespace {

namespace fs = std::filesystem;

using qor::bench::FilesOpenedDuring;

std::map<std::string, ino_t> Inodes(const fs::path& folder) {
  std::map<std::string, ino_t> inodes;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat st {};
    if (entry.is_regular_file() && ::stat(entry.path().c_str(), &st) == 0)
      inodes[entry.path().filename().string()] = st.st_ino;
  }
  return inodes;
}

// The demo in a temporary base folder, its two forces' unit files scaled to
// 1,000 units each, opened once by the builder's document to learn what an
// open reads and a save writes.
struct Scene {
  qor::testing::TempDir base;
  std::unique_ptr<qor::testing::FakeApp> app;
  CScreen screen;
  std::unique_ptr<CQorsmithDoc> doc;
  std::string scenario;
  std::vector<std::string> readFiles;
  std::vector<std::string> writtenFiles;
  std::vector<std::vector<uint8_t>> writtenBytes;
  size_t readBytes = 0;
  size_t writeBytes = 0;

  Scene() {
    scenario = qor::bench::WriteDemoBase(base.path());
    app = std::make_unique<qor::testing::FakeApp>();
    app->GetFolders().SetBase(base.path());
    app->State().builder = true;
    if (screen.Create(640, 480)) {
      app->SetScreen(&screen);
      app->State().displayReady = true;
    }
    const fs::path data = base.path() / "Data";
    doc = std::make_unique<CQorsmithDoc>();
    if (!doc->OnOpenDocument(scenario)) Fail("the demo did not open");
    // The scaled forces are written over the demo's unit files.
    CQorUnits* units = doc->GetUnits();
    ScaleAndWrite(units->GetFriendlyUnits(), units->GetFriendlyUnitFile(), 12.0f);
    ScaleAndWrite(units->GetPlan(1, 0), units->GetPlanFiles(1).at(0), -12.0f);
    doc->DeleteContents();

    const std::set<std::string> read = FilesOpenedDuring(data, [&] {
      if (!doc->OnOpenDocument(scenario)) Fail("the scaled demo did not open");
    });
    if (doc->GetUnits()->GetFriendlyUnits()->GetSize() < 1000) Fail("the demo was not scaled");
    for (const std::string& name : read) {
      readFiles.push_back((data / name).string());
      readBytes += fs::file_size(data / name);
    }
    const auto before = Inodes(data);
    if (!doc->OnSaveDocument(scenario)) Fail("the demo was not saved");
    for (const auto& [name, inode] : Inodes(data)) {
      auto it = before.find(name);
      if (it != before.end() && it->second == inode) continue;
      writtenFiles.push_back(name);
      writtenBytes.push_back(qor::testing::ReadBytes(data / name));
      writeBytes += writtenBytes.back().size();
    }
    fs::create_directories(base.path() / "floor");
  }
  ~Scene() {
    doc.reset();
    app->SetScreen(nullptr);
  }

  static void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
  }
  void ScaleAndWrite(CUnitArray* list, const std::string& name, float dx) {
    qor::bench::ScaleUnitList(list, 1000, dx);
    std::vector<uint8_t> bytes;
    {
      CArchive ar(&bytes);
      list->Serialize(ar);
      ar.Flush();
    }
    qor::testing::WriteBytes(base.path() / "Data" / name, bytes);
  }
};

std::unique_ptr<Scene> theScene;

Scene& TheScene() {
  if (!theScene) theScene = std::make_unique<Scene>();
  return *theScene;
}

void BM_BuilderOpen(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    state.PauseTiming();
    scene.doc->DeleteContents();
    qor::bench::SettleFreedMemory();
    state.ResumeTiming();
    benchmark::DoNotOptimize(scene.doc->OnOpenDocument(scene.scenario));
  }
  state.counters["files"] = static_cast<double>(scene.readFiles.size());
  state.counters["MB"] = static_cast<double>(scene.readBytes) / 1e6;
}
BENCHMARK(BM_BuilderOpen)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BuilderSave(benchmark::State& state) {
  Scene& scene = TheScene();
  if (!scene.doc->GetUnits()) scene.doc->OnOpenDocument(scene.scenario);
  for (auto _ : state) benchmark::DoNotOptimize(scene.doc->OnSaveDocument(scene.scenario));
  state.counters["files"] = static_cast<double>(scene.writtenFiles.size());
  state.counters["MB"] = static_cast<double>(scene.writeBytes) / 1e6;
}
BENCHMARK(BM_BuilderSave)->UseRealTime()->Unit(benchmark::kMillisecond);

// Every file the open reads, read whole once.
void BM_ReadFloor(benchmark::State& state) {
  Scene& scene = TheScene();
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    for (const std::string& path : scene.readFiles) {
      std::FILE* f = std::fopen(path.c_str(), "rb");
      if (!f) continue;
      buffer.resize(static_cast<size_t>(fs::file_size(path)));
      benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
      std::fclose(f);
    }
  }
}
BENCHMARK(BM_ReadFloor)->UseRealTime()->Unit(benchmark::kMillisecond);

// Every file the save writes, its bytes written once to a new file that is
// flushed to the disk, as the save makes each.
void BM_WriteFloor(benchmark::State& state) {
  Scene& scene = TheScene();
  const fs::path floor = scene.base.path() / "floor";
  for (auto _ : state) {
    for (size_t i = 0; i < scene.writtenFiles.size(); ++i) {
      const std::vector<uint8_t>& bytes = scene.writtenBytes[i];
      std::FILE* f = std::fopen((floor / scene.writtenFiles[i]).c_str(), "wb");
      if (!f) continue;
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fflush(f);
      ::fsync(::fileno(f));
      std::fclose(f);
    }
  }
}
BENCHMARK(BM_WriteFloor)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication gui(qtArgc, argv);
  const int result = qor::bench::RunBenchmarks(argc, argv, [](const qor::bench::TimesReporter& times) {
    const double open = times.NsPerIteration("BM_BuilderOpen");
    const double save = times.NsPerIteration("BM_BuilderSave");
    const double read = times.NsPerIteration("BM_ReadFloor");
    const double write = times.NsPerIteration("BM_WriteFloor");
    std::printf("\nthe builder's document on the demo scaled to 2,000 units, medians of the repetitions:\n");
    if (open > 0 && read > 0) std::printf("  open / read floor:   %6.2fx\n", open / read);
    if (save > 0 && write > 0) std::printf("  save / write floor:  %6.2fx\n", save / write);
    if (open > 0 && save > 0 && read > 0 && write > 0)
      std::printf("  open and save / floor: %6.2fx (goal: within 4x)\n", (open + save) / (read + write));
  });
  theScene.reset();
  return result;
}
