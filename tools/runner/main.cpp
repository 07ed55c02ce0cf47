// Plays a scenario without windows and prints its state digest:
//   qor_runner <base folder> <scenario file> [seed] [game minutes] [ms per pass] [stop minute]
// The seed is a start time in seconds, as the game seeds its generator from
// the clock.
// The scenario file is looked for in the base folder's "Data" folder when
// it is not a path that exists.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "model/scenario/headless_app.h"
#include "tools/runner/runner.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 7) {
    std::cerr << "usage: qor_runner <base folder> <scenario file> [seed] [game minutes] [ms per pass] "
                 "[stop minute]\n";
    return 2;
  }
  // The offscreen display needs the GUI application, without a screen.
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication gui(argc, argv);
  const std::filesystem::path base = argv[1];
  std::filesystem::path scenario = argv[2];
  std::error_code ec;
  if (!std::filesystem::exists(scenario, ec)) scenario = base / "Data" / scenario;
  qor::runner::Options options;
  if (argc >= 4) options.seed = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
  if (argc >= 5) options.minutes = std::atoi(argv[4]);
  if (argc >= 6) options.stepMs = static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 10));
  if (argc >= 7) options.stopAtMinute = std::atoi(argv[6]);
  qor::HeadlessApp app(base);
  const qor::runner::Result result = qor::runner::Run(app, scenario.string(), options);
  for (const auto& q : app.Questions()) std::cerr << q.caption << ": " << q.text << "\n";
  for (const auto& name : app.FileDialogsAsked()) std::cerr << "asked for a file: " << name << "\n";
  if (!result.opened) {
    std::cerr << "qor_runner: the scenario did not open\n";
    return 1;
  }
  std::cout << "passes " << result.passes << " elapsed " << result.elapsedSeconds << " s destroyed "
            << result.destroyed[0] << "/" << result.destroyed[1] << "/" << result.destroyed[2] << " reports "
            << result.spotReports << " digest " << qor::runner::DigestText(result.digest) << "\n";
  std::cout << "battle plan " << (result.enemyPlan.empty() ? std::string("none") : result.enemyPlan) << "\n";
  if (result.missionOver) std::cout << (result.won ? "mission won" : "mission lost") << "\n";
  return 0;
}
