// Writes a small, consistent map set from a seed, or with "scenario" a small
// scenario on it (two forces meeting, artillery, a minefield, holes,
// weather), or with "demo" the demo scenario and everything the game loads
// with it:
//   qor_mapgen <base folder> [seed] [base name] [scenario [units per side] | demo]
// The files go into the base folder's "Data" folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/app_services.h"
#include "tools/mapgen/demo_scenario.h"
#include "tools/mapgen/map_generator.h"
#include "tools/mapgen/small_scenario.h"

namespace {

// No user to ask: messages go to the error stream, dialogs are cancelled.
class ToolApp : public qor::AppServices {
 public:
  qor::MsgResult MessageBox(const std::string& text, const std::string& caption, qor::MsgButtons,
                            qor::MsgIcon) override {
    std::cerr << caption << ": " << text << "\n";
    return qor::MsgResult::Cancel;
  }
  bool FileDialog(const qor::FileDialogRequest&, std::string&) override { return false; }
  bool PropertyDialog(qor::PropertyDialogRequest&) override { return false; }
  std::string GetForceSymbolName(int, int) override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc >= 5 ? argv[4] : "";
  if (argc < 2 || argc > 6 || (argc >= 5 && kind != "scenario" && kind != "demo") ||
      (kind == "demo" && argc > 5)) {
    std::cerr << "usage: qor_mapgen <base folder> [seed] [base name] [scenario [units per side] | demo]\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(argv[1]) / "Data", ec);
  ToolApp app;
  qor::SetApp(&app);
  app.GetFolders().SetBase(argv[1]);
  qor::mapgen::Options options;
  if (argc >= 3) options.seed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  if (argc >= 4) options.baseName = argv[3];
  std::string error;
  if (kind == "demo") {
    qor::mapgen::DemoOptions demo;
    demo.seed = options.seed;
    if (argc >= 4) demo.baseName = argv[3];
    qor::mapgen::DemoFiles files;
    if (!qor::mapgen::WriteDemoScenario(demo, &files, &error)) {
      std::cerr << "qor_mapgen: " << error << "\n";
      return 1;
    }
    std::cout << "wrote " << files.written.size() << " files, the last "
              << qor::mapgen::DemoScenarioFileName(demo) << ", into " << app.GetFolders().Data().string()
              << "\n";
    return 0;
  }
  if (argc >= 5) {
    qor::mapgen::ScenarioOptions scenario;
    scenario.seed = options.seed;
    scenario.baseName = options.baseName;
    if (argc >= 6) scenario.unitsPerSide = std::atoi(argv[5]);
    if (!qor::mapgen::WriteSmallScenario(scenario, &error)) {
      std::cerr << "qor_mapgen: " << error << "\n";
      return 1;
    }
    std::cout << "wrote " << qor::mapgen::ScenarioFileName(scenario) << " and its files into "
              << app.GetFolders().Data().string() << "\n";
    return 0;
  }
  if (!qor::mapgen::WriteMapSet(options, nullptr, &error)) {
    std::cerr << "qor_mapgen: " << error << "\n";
    return 1;
  }
  std::cout << "wrote " << qor::mapgen::FileNames(options).gameMap << " and its parts into "
            << app.GetFolders().Data().string() << "\n";
  return 0;
}
