// The demo scenario written into a base folder for the benchmarks that play
// it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/testing/fake_app.h"
#include "tools/mapgen/demo_scenario.h"

namespace qor::bench {

// Writes the demo into the base folder (its "Data" and "Savegame" made
// first); the scenario file's full path. Ends the program when it cannot.
inline std::string WriteDemoBase(const std::filesystem::path& base) {
  std::filesystem::create_directories(base / "Data");
  std::filesystem::create_directories(base / "Savegame");
  qor::testing::FakeApp writer;
  writer.GetFolders().SetBase(base);
  qor::mapgen::DemoOptions options;
  qor::mapgen::DemoFiles files;
  std::string error;
  if (!qor::mapgen::WriteDemoScenario(options, &files, &error)) {
    std::fprintf(stderr, "the demo was not written: %s\n", error.c_str());
    std::exit(1);
  }
  return (base / "Data" / qor::mapgen::DemoScenarioFileName(options)).string();
}

}  // namespace qor::bench
