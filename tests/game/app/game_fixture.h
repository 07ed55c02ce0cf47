#pragma once

// A game started in a fresh base folder: interface bitmaps of known colours
// in its "Data" folder, the small generated scenario when asked for, the
// application with scripted answers and a scripted millisecond clock.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QStandardPaths>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "game/app/qor_app.h"

namespace qor::gametest {

QApplication& Application();

// Colour of toolbar image `i` of a mode's strip, and of illumination icon `i`.
QColor ToolbarColour(int mode, int i);
QColor IconColour(int i);
// A 24-bit bitmap file of `images` side-by-side images of w x h, each filled
// with colour(i).
void WriteStrip(const std::filesystem::path& file, int images, int w, int h, QColor (*colour)(int, int),
                int mode);
// The toolbar strips of the four modes (w x h per image) and the seven
// illumination icons.
void WriteInterfaceBitmaps(const std::filesystem::path& data, int w = 16, int h = 15);
// Where tests keep pictures for people to look at.
std::filesystem::path OutputDir();

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The application in the base folder (made once per test): `setup` is
  // written as "setup.txt" first.
  QorApp& MakeApp(const std::string& setup = std::string());
  // Writes the small scenario into the data folder, with marker pictures for
  // the platoons when asked; its full path.
  std::string WriteScenario(int unitsPerSide = 4, bool platoonMarkers = false);
  // The small scenario with a friendly mission that is won (or lost) once
  // `seconds` of game time have passed; its full path.
  std::string WriteMissionScenario(bool won, int seconds);
  // Starts the game as the program does with these arguments after "qor".
  bool Start(const std::vector<std::string>& args = {});
  // Moves the scripted millisecond clock on.
  void Advance(uint32_t ms) { m_clock->now += ms; }
  // Questions asked so far under a caption.
  int Asked(const std::string& caption) const;

  std::filesystem::path m_base;
  std::unique_ptr<testing::TempDir> m_dir;
  std::unique_ptr<QorApp> m_app;
  testing::FakeMilliClock* m_clock = nullptr;
};

}  // namespace qor::gametest
