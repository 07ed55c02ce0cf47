#pragma once

// What the builder's widget tests share: the one widgets application of
// the test program and the folder their pictures are kept in.
#include <QApplication>
#include <filesystem>
#include <string>

namespace qor::testing {

// Made once for the program, before the first widget.
inline void EnsureWidgetsApp() {
  static int argc = 1;
  static char name[] = "qor_builder_ui_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

// test-output/builder/<part>, made when missing: pictures for a person to
// look at.
inline std::filesystem::path ArtefactDir(const std::string& part) {
  std::filesystem::path dir = std::filesystem::path(QOR_TEST_OUTPUT_DIR) / "builder" / part;
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace qor::testing
