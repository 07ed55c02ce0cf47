// The demo's forces as the builder keeps them: once the builder has opened
// a scenario its unit lists hold what the open works out (times to move,
// the holes the units take, headings), and its save writes that. Opening
// the generated demo in the builder's own document and saving it means an
// unchanged save in the builder writes every bundled file back as it is.
#include <filesystem>

#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "display/screen.h"
#include "tools/mapgen/demo_internal.h"
#include "tools/mapgen/demo_scenario.h"

namespace qor::mapgen {

bool SettleDemoForBuilder(const DemoOptions& options, std::string* error) {
  qor::AppServices& app = App();
  qor::AppState& state = app.State();
  const qor::AppState before = state;
  CScreen* const screen = app.GetScreen();
  // The map's pictures load onto a display, as they do in the builder.
  CScreen own;
  if (!state.displayReady || screen == nullptr) {
    if (!own.Create(64, 64)) {
      if (error) *error = "no display to open the demo's map on";
      return false;
    }
    app.SetScreen(&own);
    state.displayReady = true;
  }
  state.builder = true;
  // Stored names resolve in the data folder, as they do in the builder.
  qor::Folders& folders = app.GetFolders();
  const std::filesystem::path current = folders.Current();
  folders.SetCurrentToData();
  const std::string scenario = (folders.Data() / DemoScenarioFileName(options)).string();
  // No builder window is told: the save is the generator's own.
  qor::BuilderHost* const host = qor::Builder();
  qor::SetBuilder(nullptr);
  bool ok = false;
  {
    CQorsmithDoc doc;
    ok = doc.OnOpenDocument(scenario) && doc.OnSaveDocument(scenario);
  }
  qor::SetBuilder(host);
  folders.SetCurrent(current);
  app.SetScreen(screen);
  state = before;
  if (!ok && error) *error = "the builder could not open and save " + scenario;
  return ok;
}

}  // namespace qor::mapgen
