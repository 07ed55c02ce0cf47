// The builder's "default.vpl" through the builder's own map view: loaded,
// applied at every zoom level of a view over the small scenario with a
// frame drawn at each, and stored back on close.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "builder/app/qorsmith_doc.h"
#include "builder/view/ui/qorsmith_view.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "fuzz/fuzz_targets.h"
#include "gui/view_properties.h"
#include "tools/mapgen/small_scenario.h"

namespace qor::fuzz {

namespace fs = std::filesystem;

namespace {

// Hands out a builder document wherever the application's document is asked for; the application
// owns it, so it lives as long as the application does.
class BuilderViewApp : public testing::FakeApp {
 public:
  CQorDoc* GetDocument() override { return doc.get(); }
  std::unique_ptr<CQorsmithDoc> doc = std::make_unique<CQorsmithDoc>();
};

// Members are destroyed in reverse order, so the folder held by base outlives the screen and the
// application that use it. In the constructor the folders are set before the scenario is written,
// and the screen is in place before the document opens.
struct BuilderViewWorld {
  BuilderViewWorld() {
    AppServices* previous = HasApp() ? &App() : nullptr;
    fs::create_directories(base.path() / "Data");
    fs::create_directories(base.path() / "Savegame");
    app.GetFolders().SetBase(base.path());
    app.GetFolders().SetCurrentToData();
    app.State().builder = true;
    mapgen::ScenarioOptions options;
    options.unitsPerSide = 2;
    std::string error;
    if (!mapgen::WriteSmallScenario(options, &error)) std::abort();
    if (!screen.Create(160, 120)) std::abort();
    app.SetScreen(&screen);
    app.State().displayReady = true;
    if (!app.doc->OnOpenDocument((app.GetFolders().Data() / mapgen::ScenarioFileName(options)).string()))
      std::abort();
    // Puts back the application found at the start of this body; the target makes this world's
    // application current itself.
    SetApp(previous);
  }

  testing::TempDir base;
  BuilderViewApp app;
  CScreen screen;
};

// Opening with "wb" empties the file, so nothing of a longer earlier input remains; a size of 0
// skips fwrite and leaves an empty file.
void Write(const fs::path& file, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace

void BuilderViewPropertiesFile(const uint8_t* data, size_t size) {
  static BuilderViewWorld world;
  AppServices* previous = HasApp() ? &App() : nullptr;
  SetApp(&world.app);
  // Written anew for every input, since closing the view in the previous run stored over the same
  // file.
  Write(world.app.GetFolders().Data() / CViewProperties::kBuilderFileName, data, size);
  {
    CQorsmithView view;
    view.resize(160, 120);
    view.LoadViewProperties();
    view.OnUpdate();
    view.RestoreZoomLevel();
    view.ApplyViewProperties();
    view.RenderNow();
    // Steps far down first, so the loop starts from the same end whatever zoom level the file
    // restored. Each pass draws before it steps, so the last step comes after the last frame.
    view.StepZoom(-99, true);
    for (int level = 0; level < kZoomLevels; ++level) {
      view.RenderNow();
      view.StepZoom(+1, false);
    }
    view.StoreViewSettings(false);
  }  // closing stores "default.vpl"
  CViewProperties stored(ViewPropertiesOwner::Builder);
  if (!stored.Load()) std::abort();  // what the view wrote always reads back
  SetApp(previous);
}

}  // namespace qor::fuzz
