/*
 * Prepares what a game test runs on: one Qt application for the whole process, and for each test a
 * fresh base folder with generated bitmaps. The game application is made on request, and writing a
 * scenario or starting the game makes it if it is not there yet. A setup text therefore has to be
 * given to MakeApp before either of those. Mission scenarios extend the small scenario file by
 * appending a record to it, and teardown takes the application down before the folder it works in.
 */
#include "tests/game/app/game_fixture.h"

#include <unistd.h>

#include <QSettings>
#include <cstdlib>
#include <fstream>

#include "common/archive.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/condition_victory.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_missions.h"
#include "tests/model/archive_bytes.h"
#include "tools/mapgen/small_scenario.h"

namespace qor::gametest {

QApplication& Application() {
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so all three are
  // static.
  static int argc = 1;
  static char name[] = "qor_game_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    // Recent files and other settings go to a test location of this
    // process's own: ctest runs the tests of one program side by side.
    QStandardPaths::setTestModeEnabled(true);
    // Being static, the path needs no capture in the exit handler. It is constructed before the
    // handler is registered, so it is destroyed only after the handler has run.
    static const std::filesystem::path settings =
        std::filesystem::temp_directory_path() / ("qor_game_tests_settings_" + std::to_string(::getpid()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings.string()));
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(settings, ec);
    });
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Green stays in range for the strips written here: the longest has 34 images, and image 33 gives
// 200 - 165 = 35.
QColor ToolbarColour(int mode, int i) {
  return QColor((i * 9 + mode * 40) % 256, 200 - i * 5, (i * 37) % 256);
}

QColor IconColour(int i) { return QColor(20 + i * 30, 250 - i * 30, 100 + i * 20); }

namespace {
QColor IconColourOf(int i, int) { return IconColour(i); }
QColor ToolbarColourOf(int i, int mode) { return ToolbarColour(mode, i); }

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
}  // namespace

void WriteStrip(const std::filesystem::path& file, int images, int w, int h, QColor (*colour)(int, int),
                int mode) {
  const int width = images * w;
  // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3)
  // & ~3 makes it 16.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + stride * h);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, width);
  // A positive height means rows are stored bottom up. The order does not show here, since the
  // colour depends only on the image number.
  Put32(b, h);
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, stride * h);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = 0; y < h; ++y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < width; ++x) {
      // Integer division turns the pixel column into the image number: with w = 16, columns 16 to
      // 31 belong to image 1.
      const QColor c = colour(x / w, mode);
      row[x * 3] = c.blue();
      row[x * 3 + 1] = c.green();
      row[x * 3 + 2] = c.red();
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  testing::WriteBytes(file, b);
}

void WriteInterfaceBitmaps(const std::filesystem::path& data, int w, int h) {
  WriteStrip(data / "admin_mod_toolbar_base.bmp", 26, w, h, ToolbarColourOf, 0);
  WriteStrip(data / "admin_mod_toolbar_path.bmp", 31, w, h, ToolbarColourOf, 1);
  WriteStrip(data / "admin_mod_toolbar_fm.bmp", 28, w, h, ToolbarColourOf, 2);
  // The mode passed here is 4, not 3, so expected colours for this strip must come from
  // ToolbarColour(4, i).
  WriteStrip(data / "admin_mod_toolbar_orders.bmp", 34, w, h, ToolbarColourOf, 4);
  WriteStrip(data / "admin_mod_illumination_icons.bmp", 7, 12, 14, IconColourOf, 0);
}

std::filesystem::path OutputDir() {
  std::filesystem::path dir = std::filesystem::path(QOR_TEST_OUTPUT_DIR) / "game";
  std::filesystem::create_directories(dir);
  return dir;
}

void GameTest::SetUp() {
  Application();
  m_dir = std::make_unique<testing::TempDir>();
  m_base = m_dir->path();
  std::filesystem::create_directories(m_base / "Data");
  WriteInterfaceBitmaps(m_base / "Data");
}

void GameTest::TearDown() {
  m_app.reset();
  // Objects given to deleteLater wait for an event loop, which may not run again in a test; this
  // deletes them now, before the folder goes.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_dir.reset();
}

QorApp& GameTest::MakeApp(const std::string& setup) {
  if (!setup.empty()) {
    std::ofstream out(m_base / "setup.txt", std::ios::binary);
    out << setup;
  }
  // The old application is destroyed before the new one is constructed, so the two never exist
  // together.
  m_app.reset();
  QorApp::Options options;
  options.desktopSound = false;
  options.scriptedAnswers = true;
  m_app = std::make_unique<QorApp>(m_base, options);
  auto clock = std::make_unique<testing::FakeMilliClock>();
  clock->now = 1000;
  // The raw pointer is taken before ownership moves to the application. Advance uses it, so it
  // must not outlive that application's clock.
  m_clock = clock.get();
  m_app->SetMilliClock(std::move(clock));
  m_app->SetDefaultReply(MsgResult::No);
  return *m_app;
}

std::string GameTest::WriteScenario(int unitsPerSide, bool platoonMarkers) {
  if (!m_app) MakeApp();
  mapgen::ScenarioOptions options;
  options.unitsPerSide = unitsPerSide;
  options.platoonMarkers = platoonMarkers;
  std::string error;
  EXPECT_TRUE(mapgen::WriteSmallScenario(options, &error)) << error;
  return (m_app->GetFolders().Data() / mapgen::ScenarioFileName(options)).string();
}

// The mission holds one event, victory or loss, whose sole condition is the time limit.
std::string GameTest::WriteMissionScenario(bool won, int seconds) {
  const std::string path = WriteScenario();
  const std::filesystem::path data = m_app->GetFolders().Data();
  CMission mission;
  mission.m_name = "Ridge";
  auto events = std::make_unique<CEventArray>();
  std::unique_ptr<CEvent> event;
  if (won) {
    event = std::make_unique<CEventPlayerVictory>();
  } else {
    event = std::make_unique<CEventPlayerLoss>();
  }
  auto limit = std::make_unique<CConditionTimeLimit>();
  limit->m_limit = CTimeSpan(seconds);
  event->Conditions().Add(std::move(limit));
  events->Add(std::move(event));
  mission.SetEvents(std::move(events));
  testing::WriteBytes(data / "ridge.msn", testing::StoreRecord(mission));
  for (const char* name : {"results.htm", "counts.htm", "qor_logo.jpg"}) {
    std::filesystem::copy_file(std::filesystem::path(QOR_SOURCE_DIR) / "data" / "templates" / name,
                               data / name, std::filesystem::copy_options::overwrite_existing);
  }
  // The missions component is the scenario file's last record.
  std::vector<uint8_t> kzn = testing::ReadBytes(path);
  kzn[14] = 1;
  kzn[15] = 0;
  CQorMissions missions;
  missions.m_friendlyFile = "ridge.msn";
  const std::vector<uint8_t> record = testing::StoreRecord(missions);
  // The record goes at the very end, after everything the scenario writer stored, because the
  // missions are read last.
  kzn.insert(kzn.end(), record.begin(), record.end());
  testing::WriteBytes(path, kzn);
  return path;
}

bool GameTest::Start(const std::vector<std::string>& args) {
  if (!m_app) MakeApp();
  std::vector<std::string> all = {"qor"};
  all.insert(all.end(), args.begin(), args.end());
  return m_app->InitInstance(all);
}

int GameTest::Asked(const std::string& caption) const {
  int n = 0;
  // Each comparison adds 1 or 0, so only exact caption matches count.
  for (const auto& q : m_app->Questions()) n += q.caption == caption;
  return n;
}

}  // namespace qor::gametest
