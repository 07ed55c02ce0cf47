// The builder started as the program starts it, offscreen: its three modes
// with their menus, toolbar sets and captions, the status panes, the
// colour-depth warning, the marker pictures, File New's first-new rule and
// the toolbar's sizing rule.
#include "builder/app/ui/qorsmith_app.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QToolBar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/builder_bitmaps.h"
#include "builder/app/ui/builder_menus.h"
#include "builder/app/ui/main_frame.h"
#include "common/testing/fake_app.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/sound_manager.h"
#include "tools/mapgen/demo_scenario.h"

namespace {

namespace fs = std::filesystem;
using qor::BuilderMode;

// Creates the one QApplication of the process on the first call and returns the same one
// afterwards. It is never deleted, and argc and argv are static because Qt keeps using them.
QApplication& Application() {
  static int argc = 1;
  static char name[] = "qor_builder_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    // Recent files go to a settings store of this process's own.
    QStandardPaths::setTestModeEnabled(true);
    // The process id keeps test programs running at the same time out of each other's settings.
    // The path is static so that the exit handler can use it without a capture; the handler is
    // registered after the path is built and so runs before it is destroyed.
    static const fs::path settings =
        fs::temp_directory_path() / ("qor_builder_ui_tests_settings_" + std::to_string(::getpid()));
    // The path must be set before any QSettings object is made, as Qt does not apply it to
    // existing ones.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings.string()));
    std::atexit([] {
      // With an error code the removal does not throw, which at exit would end the process.
      std::error_code ec;
      fs::remove_all(settings, ec);
    });
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Screenshots go here and not into the temporary directory, so they can be looked at after the
// run.
fs::path OutputDir() {
  fs::path dir = fs::path(QOR_TEST_OUTPUT_DIR) / "builder";
  fs::create_directories(dir);
  return dir;
}

// The text is passed on as bytes, so the line endings a test writes stay as they are.
void WriteText(const fs::path& file, const std::string& text) {
  qor::testing::WriteBytes(file, std::vector<uint8_t>(text.begin(), text.end()));
}

// A plain strip of `width` x `height` pixels.
void WriteStrip(const fs::path& file, int width, int height) {
  QImage strip(width, height, QImage::Format_RGB32);
  strip.fill(QColor(90, 140, 60));
  ASSERT_TRUE(strip.save(QString::fromStdString(file.string()), "BMP"));
}

// Every test runs the builder in a temporary base directory with its own Data folder. A test first
// changes files there, then calls MakeApp if it needs settings or replies, then Start; resetting
// m_app between starts gives a second run over the same directory.
class Qorsmith : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    m_dir = std::make_unique<qor::testing::TempDir>();
    m_base = m_dir->path();
    fs::create_directories(m_base / "Data");
    // The builder's own pictures are present by default; tests of missing or odd strips remove or
    // overwrite them before starting.
    qor::WriteBuilderInterfaceBitmaps(m_base / "Data");
  }
  void TearDown() override {
    // The application goes first, then events still queued are handled while the temporary
    // directory still exists.
    m_app.reset();
    QApplication::processEvents();
  }

  // Builds the application without starting it. The setup text is written first, so it is on disk
  // when the constructor runs; an empty text writes nothing and leaves an earlier setup.txt in
  // place.
  CQorsmithApp& MakeApp(const std::string& setup = std::string()) {
    if (!setup.empty()) WriteText(m_base / "setup.txt", setup);
    CQorsmithApp::Options options;
    // Messages are answered by script and recorded, which is what Asked and Questions read; a real
    // box would block the run.
    options.scriptedAnswers = true;
    m_app = std::make_unique<CQorsmithApp>(m_base, options);
    return *m_app;
  }
  // Starts the builder as the program does with these arguments after
  // "qorsmith".
  bool Start(const std::vector<std::string>& args = {}) {
    // An application already made by MakeApp is kept with its settings and replies. To start
    // afresh a test must reset m_app before calling this.
    if (!m_app) MakeApp();
    std::vector<std::string> all = {"qorsmith"};
    all.insert(all.end(), args.begin(), args.end());
    const bool started = m_app->InitInstance(all);
    QApplication::processEvents();
    return started;
  }
  // Counts recorded messages whose caption matches exactly, so "Error" does not count "Error!".
  int Asked(const std::string& caption) const {
    int n = 0;
    for (const auto& q : m_app->Questions()) n += q.caption == caption;
    return n;
  }
  // Separators are actions too in Qt, so they are left out of the button count.
  static int Buttons(QToolBar* bar) {
    int n = 0;
    for (QAction* a : bar->actions()) n += !a->isSeparator();
    return n;
  }
  static QStringList TopLevelMenus(QMenuBar* bar) {
    QStringList titles;
    for (QAction* a : bar->actions()) {
      if (a->menu()) titles << a->text().remove('&');
    }
    return titles;
  }

  fs::path m_base;
  std::unique_ptr<qor::testing::TempDir> m_dir;
  // Declared after the temporary directory, so it is destroyed before it even without the reset in
  // TearDown.
  std::unique_ptr<CQorsmithApp> m_app;
};

TEST_F(Qorsmith, StartsInTheModeItsCommandLineAsksFor) {
  const QStringList full = {"File",    "Edit",     "View", "Map",   "Environment", "Database",
                            "Unit",    "Obstacle", "Hole", "OPORD", "Mission",     "Event",
                            "Actions", "Orders",   "SOP",  "Time",  "Help"};
  const QStringList vantage = {"File", "View", "Map", "Database", "Help"};
  const QStringList wizard = {"File",  "Edit",        "View",    "Component", "Unit", "Obstacle", "Hole",
                              "Event", "Battle Plan", "Actions", "Orders",    "SOP",  "Time",     "Help"};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    BuilderMode mode;
    int menu;
    const QStringList* menus;
    const char* caption;
    int buttons;
  };
  // "both" shows /rozorer winning although /vantage comes first. "capitals" shows that the
  // switches are matched by case: neither is recognised, and the result is the wizard mode, as
  // with no arguments.
  const Case cases[] = {
      {"rozorer", {"/rozorer"}, BuilderMode::Full, 128, &full, "Iron Meridian Scenario Builder", 19},
      {"vantage", {"/vantage"}, BuilderMode::Vantage, 290, &vantage, "Iron Meridian Vantage Suite", 5},
      {"both", {"/vantage", "/rozorer"}, BuilderMode::Full, 128, &full, "Iron Meridian Scenario Builder", 19},
      {"capitals",
       {"/ROZORER", "/VANTAGE"},
       BuilderMode::Wizard,
       289,
       &wizard,
       "Iron Meridian Scenario Builder",
       19},
      {"none", {}, BuilderMode::Wizard, 289, &wizard, "Iron Meridian Scenario Builder", 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_app.reset();
    ASSERT_TRUE(Start(c.args));
    CMainFrame* frame = m_app->MainFrame();
    EXPECT_EQ(m_app->Mode(), c.mode);
    EXPECT_EQ(m_app->IsVantageMode(), c.mode == BuilderMode::Vantage);
    EXPECT_EQ(m_app->IsWizardMode(), c.mode == BuilderMode::Wizard);
    EXPECT_EQ(frame->MenuId(), c.menu);
    const QStringList shown = TopLevelMenus(frame->menuBar());
    QStringList expected;
    // The titles are checked twice: against the menu table, so the frame shows the bar its id
    // names, and against the literal list, so a change to the table itself is noticed.
    for (const QString& t : qor::BuilderTopLevelMenus(c.menu)) expected << QString(t).remove('&');
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown, *c.menus);
    EXPECT_EQ(frame->windowTitle().toStdString(), c.caption);
    EXPECT_EQ(Buttons(frame->ToolBar()), c.buttons);
    EXPECT_FALSE(frame->ToolbarBitmap().isNull());
    // Only the Vantage mode gives the window an icon; the other two must leave it null.
    EXPECT_EQ(!frame->windowIcon().isNull(), c.mode == BuilderMode::Vantage);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(m_app->IsDisplayCreated());
    // The commands this window has handlers for are enabled, the Database
    // menu's among them; a list command waits for its list.
    EXPECT_TRUE(frame->Commands().Action(qor::bid::kFileNew)->isEnabled());
    EXPECT_TRUE(frame->Commands().Action(qor::bid::kAppAbout)->isEnabled());
    EXPECT_TRUE(frame->Commands().Action(qor::bid::kFileSave)->isEnabled());
    EXPECT_TRUE(frame->Commands().Action(qor::bid::kDatabaseOpen)->isEnabled());
    EXPECT_FALSE(frame->Commands().Action(qor::bid::kDatabaseWeaponsEdit)->isEnabled());
    // The picture is only for looking at; a failed save does not fail the test.
    frame->grab().save(
        QString::fromStdString((OutputDir() / (std::string("main_window_") + c.name + ".png")).string()));
  }
}

TEST_F(Qorsmith, OwnsItsServicesAsTheBuilder) {
  MakeApp();
  EXPECT_TRUE(m_app->State().builder);
  EXPECT_NE(qor::GetSoundManager(), nullptr);
  // No setup.txt has been written here, so this value and the radius below are the defaults.
  EXPECT_EQ(m_app->GetSettings().GetString("[link file name]"), "link.txt");
  EXPECT_EQ(m_app->State().mountRadius, 60.0f);
  ASSERT_TRUE(Start({"/rozorer"}));
  m_app->SetClockTime(90);
  // The clock is set in seconds, and 90 comes back unchanged as the elapsed total.
  EXPECT_EQ(m_app->GetScenarioClock().GetElapsed().GetTotalSeconds(), 90);
  m_app->StartClock();
  EXPECT_TRUE(m_app->IsClockRunning());
  m_app->StopClock();
  EXPECT_FALSE(m_app->IsClockRunning());
  EXPECT_FALSE(m_app->IsClockWindowOpen());
  EXPECT_TRUE(m_app->ShowLoggedUnit());
  EXPECT_TRUE(m_app->RunIdleStep());
}

TEST_F(Qorsmith, PrintPutsTheViewsFrameOnOnePage) {
  ASSERT_TRUE(Start({"/rozorer"}));
  const fs::path pdf = m_base / "print.pdf";
  // Printing goes to a file, so the test needs no printer and can read the result.
  m_app->SetPrintToFile(pdf);
  ASSERT_TRUE(m_app->MainFrame()->Commands().Run(qor::bid::kFilePrint));
  ASSERT_TRUE(fs::exists(pdf));
  const std::vector<uint8_t> bytes = qor::testing::ReadBytes(pdf);
  ASSERT_GT(bytes.size(), 4u);
  // A PDF file begins with these four bytes, so this tells a real document from an empty or
  // foreign file.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "%PDF");
  EXPECT_EQ(Asked("Error!"), 0);
}

TEST_F(Qorsmith, TheAboutBoxCarriesTheModesTitle) {
  for (const auto& [arg, title] :
       {std::pair<std::string, std::string>{"/vantage", "Iron Meridian Vantage Suite"},
        {"/rozorer", "Iron Meridian Scenario Builder"}}) {
    m_app.reset();
    ASSERT_TRUE(Start({arg}));
    CAboutDialog dialog(m_app->MainFrame(), m_app->AboutInfo());
    EXPECT_EQ(dialog.windowTitle().toStdString(), title);
    EXPECT_EQ(dialog.TitleLabel()->text().toStdString(), title);
  }
}

TEST_F(Qorsmith, StatusPanesByTheClockSetting) {
  ASSERT_TRUE(Start({"/rozorer"}));
  // Without the setting the panes are 0 and 59137 to 59139. With it, pane 0 is followed by 59144
  // to 59146 and then 59143, in that order.
  EXPECT_EQ(m_app->MainFrame()->StatusBar()->PaneIds(), (std::vector<int>{0, 59137, 59138, 59139}));
  // The setting has to be on disk before the application is made, hence a new one instead of a
  // change to the running one.
  m_app.reset();
  MakeApp("[no clock dialog]true\n");
  ASSERT_TRUE(Start({"/rozorer"}));
  EXPECT_EQ(m_app->MainFrame()->StatusBar()->PaneIds(), (std::vector<int>{0, 59144, 59145, 59146, 59143}));
}

TEST_F(Qorsmith, WarnsOfADisplayDeeperThanTwentyFourBits) {
  ASSERT_TRUE(Start());
  // The depth comes from a replaceable source, so the result does not depend on the machine's
  // display. 24 is the highest depth without a warning.
  m_app->SetScreenDepthSource([] { return 24; });
  m_app->CheckColorDepth();
  EXPECT_EQ(Asked("Warning!"), 0);
  m_app->SetScreenDepthSource([] { return 32; });
  m_app->CheckColorDepth();
  ASSERT_EQ(Asked("Warning!"), 1);
  // The last message recorded is the warning just counted.
  const auto& q = m_app->Questions().back();
  EXPECT_EQ(q.icon, qor::MsgIcon::Warning);
  EXPECT_EQ(
      q.text,
      "Qor Scenario Builder is designed for use with displays set to 24-bit color\r\nor below.  Your display "
      "is currently set to 32-bit color.  For best\r\nperformance, reduce your color depth before using Qor "
      "Scenario Builder.\r\nTo do so, exit Qor Scenario Builder, right-click on the Desktop, select\r\n"
      "'Properties' and the 'Settings' tab, and change the setting in 'Color\r\nQuality' to 24-bit or less.");

  m_app.reset();
  // This setting silences the warning even at 32 bits, and its value is accepted in capitals.
  MakeApp("[disable contour over color]TRUE\n");
  ASSERT_TRUE(Start());
  m_app->SetScreenDepthSource([] { return 32; });
  m_app->CheckColorDepth();
  EXPECT_EQ(Asked("Warning!"), 0);
}

TEST_F(Qorsmith, TheFirstFileNewTakesTheFrameworksPath) {
  // Start-up's own File New, before the mode is known, is the first.
  ASSERT_TRUE(Start());
  // Start-up without a file has already used up the first New, so the call below is treated as a
  // later one.
  EXPECT_FALSE(m_app->IsFirstNewPending());
  EXPECT_FALSE(m_app->DoFileNew());  // the wizard's New from here on
  EXPECT_FALSE(m_app->DoFileOpen());
  m_app.reset();
  ASSERT_TRUE(Start({"/rozorer"}));
  EXPECT_TRUE(m_app->DoFileNew());
  // In full mode a later New succeeds as well; the first-new rule makes a difference only in the
  // wizard mode above.
  EXPECT_TRUE(m_app->DoFileNew());
  EXPECT_EQ(m_app->MainFrame()->windowTitle().toStdString(), "Iron Meridian Scenario Builder");
  m_app.reset();
  ASSERT_TRUE(Start({"/vantage"}));
  EXPECT_TRUE(m_app->DoFileNew());
  // In the Vantage mode New succeeds but Open returns false.
  EXPECT_FALSE(m_app->DoFileOpen());
  EXPECT_EQ(m_app->MainFrame()->windowTitle().toStdString(), "Iron Meridian Vantage Suite");
}

TEST_F(Qorsmith, AScenarioThatDoesNotOpenLeavesTheEmptyDocument) {
  MakeApp();
  // Opening the missing file raises a message whose text does not matter here, so every message
  // gets the same reply.
  m_app->SetDefaultReply(qor::MsgResult::Ok);
  ASSERT_TRUE(Start({"/rozorer", (m_base / "Data" / "missing.kzn").string()}));
  EXPECT_FALSE(m_app->Questions().empty());
  // The failed open leaves no map behind, and the caption keeps its plain form without a file
  // name.
  EXPECT_EQ(m_app->BuilderDocument().GetGameMap(), nullptr);
  EXPECT_EQ(m_app->MainFrame()->windowTitle().toStdString(), "Iron Meridian Scenario Builder");
  // A file named in place of start-up's File New: in wizard mode the first
  // File New is still the framework's.
  m_app.reset();
  MakeApp();
  m_app->SetDefaultReply(qor::MsgResult::Ok);
  // No mode switch is given, so the file name alone leaves the builder in wizard mode.
  ASSERT_TRUE(Start({(m_base / "Data" / "missing.kzn").string()}));
  EXPECT_TRUE(m_app->IsWizardMode());
  // The file took the place of start-up's New, so the first one is still unused. The next call
  // uses it and returns true; the one after returns false.
  EXPECT_TRUE(m_app->IsFirstNewPending());
  EXPECT_TRUE(m_app->DoFileNew());
  EXPECT_FALSE(m_app->DoFileNew());
}

TEST_F(Qorsmith, MarkerFramesByNameAndOneReportOfTheMissingSheet) {
  MakeApp();
  qor::mapgen::DemoFiles files;
  std::string error;
  ASSERT_TRUE(qor::mapgen::WriteGamePictures(&files, &error)) << error;
  fs::remove(m_base / "Data" / "admin_PathMarker.bmp");
  ASSERT_TRUE(Start({"/rozorer"}));
  CPieceArray* pieces = qor::GetMarkerPieces();
  ASSERT_NE(pieces, nullptr);
  // Starts at -1 so that a lookup which fails to set the cell cannot pass as a valid one.
  int cell = -1;
  // The return value is the piece's index, negative if the name is unknown; the frame within the
  // picture comes back through the pointer.
  EXPECT_GE(pieces->FindPieceInLists("Radiate Red", &cell), 0);
  EXPECT_EQ(cell, 52);
  EXPECT_GE(pieces->FindPieceInLists("Yellow Battalion", &cell), 0);
  EXPECT_EQ(cell, 25);
  EXPECT_GE(pieces->FindPiece("Hole Marker Blue"), 0);
  // The builder leaves out the unidentified icons, the direction arrows and
  // the unknown-unit pieces.
  EXPECT_LT(pieces->FindPiece("Hull Direction Arrow Blue"), 0);
  EXPECT_LT(pieces->FindPiece("Unknown Vehicle Green"), 0);
  EXPECT_EQ(pieces->GetSize(), 11);
  // All missing pictures are gathered into one text window instead of one window each.
  ASSERT_EQ(m_app->TextWindowsShown().size(), 1u);
  const std::string& report = m_app->TextWindowsShown()[0];
  EXPECT_NE(report.find("admin_PathMarker.bmp"), std::string::npos);
  EXPECT_EQ(report.find("admin_UnitMarker.bmp"), std::string::npos);
  EXPECT_EQ(report.find("admin_unidentified_nato.bmp"), std::string::npos);
}

// The sizing rule: image = strip width / buttons by its height, button 7
// wider and 6 taller.
TEST_F(Qorsmith, ToolbarSizesFollowTheStripAndTheSet) {
  struct Case {
    const char* file;
    int width;
    int height;
    int mode;
    QSize image;
    QSize button;
    int buttons;
  };
  // The division drops the remainder. For mode 2, 100 / 23 gives images 4 wide, so a button is 4 +
  // 7 = 11 by 15 + 6 = 21. For mode 8, 356 / 21 gives 16, and the 20 pixels left over are ignored.
  const Case cases[] = {
      {"admin_mod_toolbar_build_base.bmp", 300, 16, 0, {15, 16}, {22, 22}, 19},
      {"admin_mod_toolbar_build_path.bmp", 480, 20, 1, {20, 20}, {27, 26}, 24},
      {"admin_mod_toolbar_build_fm.bmp", 100, 15, 2, {4, 15}, {11, 21}, 23},
      {"admin_mod_toolbar_build_orders.bmp", 27 * 16, 15, 4, {16, 15}, {23, 21}, 27},
      {"admin_mod_toolbar_build_graphics.bmp", 21 * 16 + 20, 15, 8, {16, 15}, {23, 21}, 21},
  };
  // The strips must be in place before the start, because the base strip is loaded then.
  for (const Case& c : cases) WriteStrip(m_base / "Data" / c.file, c.width, c.height);
  ASSERT_TRUE(Start({"/rozorer"}));
  CMainFrame* frame = m_app->MainFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(frame->SetToolBarMode(c.mode));
    EXPECT_EQ(frame->ImageSize(), c.image);
    EXPECT_EQ(frame->ButtonSize(), c.button);
    EXPECT_EQ(Buttons(frame->ToolBar()), c.buttons);
    EXPECT_EQ(frame->GetToolBarMode(), c.mode);
  }
  // Mode 3 has no set; a missing strip refuses the switch: the toolbar stays.
  EXPECT_FALSE(frame->SetToolBarMode(3));
  // This strip was loaded successfully in the loop above, so the refusal shows that the file is
  // read again at each switch.
  fs::remove(m_base / "Data" / "admin_mod_toolbar_build_path.bmp");
  EXPECT_FALSE(frame->SetToolBarMode(1));
  // Mode 8 was the last one set in the loop; both the mode number and its 21 buttons survive the
  // two refusals.
  EXPECT_EQ(frame->GetToolBarMode(), 8);
  EXPECT_EQ(Buttons(frame->ToolBar()), 21);
  QSize button;
  EXPECT_FALSE(frame->ComputeToolbarSizes(3, &button, nullptr));
}

TEST_F(Qorsmith, TheVantageSuitesOwnSetOnItsStrip) {
  // Three spare pixels test the rounding down: 123 / 5 gives 24, so a button is 24 + 7 = 31 by 18
  // + 6 = 24.
  WriteStrip(m_base / "Data" / "admin_mod_toolbar_build_base_vantage.bmp", 5 * 24 + 3, 18);
  ASSERT_TRUE(Start({"/vantage"}));
  CMainFrame* frame = m_app->MainFrame();
  EXPECT_EQ(frame->ImageSize(), QSize(24, 18));
  EXPECT_EQ(frame->ButtonSize(), QSize(31, 24));
  // This count includes separators: five buttons and two separators.
  EXPECT_EQ(frame->ToolBar()->actions().size(), 7);
  // The other modes keep their own sets in the Vantage Suite too.
  ASSERT_TRUE(frame->SetToolBarMode(4));
  EXPECT_EQ(Buttons(frame->ToolBar()), 27);
}

TEST_F(Qorsmith, AMissingBaseStripLeavesPlainButtons) {
  // Removed before the start, since the base set is loaded while the frame is built.
  fs::remove(m_base / "Data" / "admin_mod_toolbar_build_base.bmp");
  ASSERT_TRUE(Start({"/rozorer"}));
  CMainFrame* frame = m_app->MainFrame();
  EXPECT_EQ(Buttons(frame->ToolBar()), 19);
  // Separators need no exception here, as they have no icon either.
  for (QAction* a : frame->ToolBar()->actions()) EXPECT_TRUE(a->icon().isNull());
  // Named once, in the one report of missing pictures (the markers' too).
  ASSERT_EQ(m_app->TextWindowsShown().size(), 1u);
  // The report names both the file and the setting that points to it, so the user can mend either
  // one.
  const std::string& report = m_app->TextWindowsShown()[0];
  EXPECT_NE(
      report.find("'admin_mod_toolbar_build_base.bmp', named in the setting, '[base build toolbar bitmap]'"),
      std::string::npos);
  EXPECT_NE(report.find("admin_UnitMarker.bmp"), std::string::npos);
  EXPECT_EQ(report.find("admin_mod_toolbar_build_path.bmp"), std::string::npos);
}

TEST_F(Qorsmith, ProtectedNamesAreReadAtStartUpAndRefusedInTheVantageSuite) {
  // The list is written before the start because it is read only then. It names a map and a
  // database but no weapon list.
  WriteText(m_base / "protect.txt", "[Game Map Name]demo\r\n[Database Name]database1\r\n");
  ASSERT_TRUE(Start({"/vantage"}));
  // The entry "demo" matches "Demo.GMP": neither case nor extension counts. The refusal also
  // raises one "Error" message.
  EXPECT_TRUE(m_app->IsProtectedGameMapName("Demo.GMP"));
  EXPECT_EQ(Asked("Error"), 1);
  EXPECT_TRUE(m_app->IsProtectedDatabaseName("database1.dbs"));
  // The same base name as the protected database, but each kind of file is checked against its own
  // entry.
  EXPECT_FALSE(m_app->IsProtectedWeaponListName("database1.wep"));
  m_app.reset();
  ASSERT_TRUE(Start({"/rozorer"}));
  // protect.txt is still on disk, so it is the mode alone that lifts the protection, and no
  // message is raised.
  EXPECT_FALSE(m_app->IsProtectedGameMapName("demo.gmp"));
  EXPECT_EQ(Asked("Error"), 0);
}

}  // namespace
