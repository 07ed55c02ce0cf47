// "view.vpl" through the map view's own loading, then used as the game uses
// it: applied at every zoom level of a view over the small scenario (the
// map picture, the windows its options open, icon sizes handed to the
// units) with a frame drawn at each, and stored back; then the same bytes
// as the builder's "default.vpl", read and drawn by the builder's view.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "fuzz/fuzz_targets.h"
#include "game/view/qor_view.h"
#include "gui/marker_bitmaps.h"
#include "gui/view_properties.h"
#include "model/scenario/headless_app.h"
#include "tools/mapgen/small_scenario.h"

namespace qor::fuzz {

namespace fs = std::filesystem;

namespace {

// One small scenario open under a map view, made once per program.
struct ViewWorld {
  ViewWorld() {
    if (!qApp) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      static int argc = 1;
      static char name[] = "fuzz_vpl";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
    AppServices* previous = HasApp() ? &App() : nullptr;
    fs::create_directories(base.path() / "Data");
    fs::create_directories(base.path() / "Savegame");
    mapgen::ScenarioOptions options;
    options.unitsPerSide = 2;
    {
      testing::FakeApp writer;
      writer.GetFolders().SetBase(base.path());
      writer.GetFolders().SetCurrentToData();
      std::string error;
      if (!mapgen::WriteSmallScenario(options, &error)) std::abort();
    }
    app = std::make_unique<HeadlessApp>(base.path(), 160, 120);
    app->SetDefaultReply(MsgResult::No);
    LoadBitmapSet();
    view = std::make_unique<CQorView>();
    view->resize(160, 120);
    if (!app->Document().OnOpenDocument(
            (app->GetFolders().Data() / mapgen::ScenarioFileName(options)).string()))
      std::abort();
    SetApp(previous);
  }

  // The view outlives the program: its windows cannot be torn down once
  // Qt's own statics are gone at exit.
  ~ViewWorld() { (void)view.release(); }

  testing::TempDir base;
  std::unique_ptr<HeadlessApp> app;
  std::unique_ptr<CQorView> view;
};

std::vector<uint8_t> Stored(CViewProperties& p) {
  std::vector<uint8_t> bytes;
  CArchive ar(&bytes);
  p.Serialize(ar);
  ar.Flush();
  return bytes;
}

void Write(const fs::path& file, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// What loaded stores bytes that load again into the same.
void StoresWhatItHolds(CViewProperties& loaded) {
  const std::vector<uint8_t> first = Stored(loaded);
  CViewProperties again(loaded.Owner());
  {
    CArchive ar(first.data(), first.size(), "again.vpl");
    again.Serialize(ar);
  }
  if (Stored(again) != first) std::abort();
}

}  // namespace

int ViewPropertiesFile(const uint8_t* data, size_t size) {
  static ViewWorld world;
  AppServices* previous = HasApp() ? &App() : nullptr;
  SetApp(world.app.get());
  Write(world.app->GetFolders().Save() / CViewProperties::kFileName, data, size);

  CQorView& view = *world.view;
  if (view.LoadViewProperties()) StoresWhatItHolds(*view.Properties());
  // The default level, then every level in turn, each applied and drawn.
  view.ApplyViewProperties();
  view.ApplyDefaultZoom();
  view.RenderNow();
  view.StepZoom(-99, true);
  for (int level = 0; level < kZoomLevels; ++level) {
    view.RenderNow();
    view.StepZoom(+1, false);
  }
  view.StoreViewSettings(false);
  view.CloseOverviewMap();
  // The same bytes as the builder's "default.vpl", whose level records
  // differ from the game's.
  Write(world.app->GetFolders().Data() / CViewProperties::kBuilderFileName, data, size);
  CViewProperties builder(ViewPropertiesOwner::Builder);
  if (builder.Load()) StoresWhatItHolds(builder);
  SetApp(previous);
#ifdef QOR_FUZZ_BUILDER_VIEW
  // And through the builder's own view, which applies and draws them.
  BuilderViewPropertiesFile(data, size);
#endif
  return 0;
}

}  // namespace qor::fuzz
