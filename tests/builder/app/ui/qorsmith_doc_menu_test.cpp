// The builder's menus as the program shows them, offscreen: each mode's
// bar holds exactly its document commands, the vehicle menu ends a tool
// mode as it opens, the clock's commands and the Base Time window.
#include "builder/app/ui/qorsmith_doc_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "builder/app/base_time_dialog.h"
#include "builder/app/builder_commands.h"
#include "builder/app/builder_update_rules.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/builder_bitmaps.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/command_table.h"
#include "gui/dialog_view.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/widget_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace bid = qor::bid;

// Each test works on its own copy of the demo base. Start builds the program on that copy, and
// OpenDemo, Commands and View reach through m_app, so they are valid only after a Start.
class BuilderMenusOnDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its QApplication before a widget is made, so this comes ahead of all other setup.
    qor::testing::EnsureWidgetsApp();
    // Recent files go to a store of this test's own.
    QStandardPaths::setTestModeEnabled(true);
    // A QSettings object keeps the path that was in force when it was created, so the path is set
    // before Start builds the program.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((m_dir.path() / "settings").string()));
    // The program runs on a copy, so whatever a test makes it write leaves the bundled demo as it
    // was.
    fs::copy(qor::testing::BundledDemoBase(), m_dir.path(), fs::copy_options::recursive);
    qor::WriteBuilderInterfaceBitmaps(m_dir.path() / "Data");
  }
  void TearDown() override {
    // The program goes first, while its folder still exists, and then the events it left pending
    // are delivered before the next test.
    m_app.reset();
    QApplication::processEvents();
  }
  bool Start(const std::vector<std::string>& args) {
    // The running program is destroyed before the next is built. Assigning over m_app would
    // construct the new one while the old was still alive, and the mode test calls Start three
    // times.
    m_app.reset();
    CQorsmithApp::Options options;
    options.scriptedAnswers = true;
    m_app = std::make_unique<CQorsmithApp>(m_dir.path(), options);
    // The first word takes the place of the program's name, as in argv, so an empty args still
    // gives a list of one.
    std::vector<std::string> all = {"qorsmith"};
    all.insert(all.end(), args.begin(), args.end());
    const bool started = m_app->InitInstance(all);
    // Events posted during startup are handled here, so a test sees the menus and windows settled.
    QApplication::processEvents();
    return started;
  }
  bool OpenDemo() { return m_app->OpenDocumentFile((m_dir.path() / "Data" / "Demo.kzn").string()); }
  qor::CommandTable& Commands() { return m_app->MainFrame()->Commands(); }
  CQorsmithView* View() { return m_app->MainFrame()->MapView(); }

  // Walks a menu depth first. An action that opens a submenu adds only that submenu's entries, and
  // one without data, such as a separator, is skipped. A command found twice counts once.
  static void Collect(QMenu* menu, std::set<int>* ids) {
    for (QAction* a : menu->actions()) {
      if (a->menu())
        Collect(a->menu(), ids);
      else if (a->data().isValid())
        ids->insert(a->data().toInt());
    }
  }
  std::set<int> ShownIds() {
    std::set<int> ids;
    for (QAction* a : m_app->MainFrame()->menuBar()->actions())
      if (a->menu()) Collect(a->menu(), &ids);
    return ids;
  }
  // The submenu of that title under a menu of the bar.
  QMenu* Submenu(const QString& top, const QString& title) {
    for (QAction* a : m_app->MainFrame()->menuBar()->actions()) {
      // text() returns a copy, so removing the mnemonic mark leaves the action itself unchanged:
      // "&Database" compares as "Database".
      if (!a->menu() || a->text().remove('&') != top) continue;
      for (QAction* b : a->menu()->actions())
        if (b->menu() && b->text().remove('&') == title) return b->menu();
    }
    return nullptr;
  }

  // Declared before m_app because members are destroyed in reverse order: the folder must outlast
  // the program that uses it.
  qor::testing::TempDir m_dir;
  std::unique_ptr<CQorsmithApp> m_app;
};

TEST_F(BuilderMenusOnDemo, EachModeShowsExactlyItsDocumentCommands) {
  struct Mode {
    std::vector<std::string> args;
    unsigned mark;  // 0: every document command of a bar
  };
  // Each row pairs a command line with the bit its rules carry in r.bars; the full mode has no bit
  // of its own and uses 0.
  const Mode modes[] = {{{"/rozorer"}, 0}, {{}, qor::kInWizard}, {{"/vantage"}, qor::kInVantage}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.mark);
    ASSERT_TRUE(Start(m.args));
    std::set<int> wanted, shown;
    const std::set<int> all = ShownIds();
    for (const qor::DocCommandRule& r : qor::DocCommandRules()) {
      // Only commands that have a rule are compared, so other entries of the bar cannot fail the
      // test.
      if (all.count(r.id)) shown.insert(r.id);
      // These three tree commands are never wanted on a bar, whatever their rule says. If a bar
      // did show one, it would be in shown but not in wanted, and the test would fail.
      const bool context =
          r.id == bid::kTreeMenuEdit || r.id == bid::kTreeMenuDelete || r.id == bid::kTreeMenuCut;
      // A rule whose bars hold both bits is wanted in the wizard and in the vantage mode alike;
      // with mark 0 the bits are not looked at.
      if (!context && (m.mark == 0 || (r.bars & m.mark))) wanted.insert(r.id);
    }
    EXPECT_EQ(shown, wanted);
  }
}

TEST_F(BuilderMenusOnDemo, OpeningTheVehiclesMenuEndsAToolModeAndTheSelection) {
  ASSERT_TRUE(Start({"/rozorer"}));
  ASSERT_TRUE(OpenDemo());
  CQorsmithView* view = View();
  // The flags are set directly, so the test needs no mouse work on the map to get into a tool
  // mode.
  view->m_tool.pathEdit = true;
  view->m_tool.selectionFlag = true;
  QMenu* weapons = Submenu("Database", "Weapons");
  ASSERT_NE(weapons, nullptr);
  // Emitting the signal by hand runs what is connected to it without opening a popup. Weapons goes
  // first as the control: it shows that the vehicle menu, not just any menu, ends the mode.
  Q_EMIT weapons->aboutToShow();
  EXPECT_TRUE(view->m_tool.pathEdit) << "another menu leaves the tool";
  QMenu* vehicles = Submenu("Database", "Vehicles");
  ASSERT_NE(vehicles, nullptr);
  Q_EMIT vehicles->aboutToShow();
  EXPECT_FALSE(view->m_tool.pathEdit);
  EXPECT_FALSE(view->m_tool.selectionFlag);
}

TEST_F(BuilderMenusOnDemo, OnlyTheChosenCompressionIsChecked) {
  ASSERT_TRUE(Start({"/rozorer"}));
  const int ids[] = {bid::kTimeCompression1, bid::kTimeCompression2, bid::kTimeCompression4,
                     bid::kTimeCompression8};
  EXPECT_TRUE(Commands().StateOf(bid::kTimeCompression1).checked);
  ASSERT_TRUE(Commands().Run(bid::kTimeCompression4));
  EXPECT_EQ(m_app->GetScenarioClock().GetRate(), 4.0f);
  // All four are checked after the change, so the test also fails if the first compression,
  // checked at the start, stays checked.
  for (int id : ids) EXPECT_EQ(Commands().StateOf(id).checked, id == bid::kTimeCompression4) << id;
  // The table's state and the QAction the user sees are separate readings, and both must follow
  // the command.
  EXPECT_TRUE(Commands().Action(bid::kTimeCompression4)->isChecked());
}

TEST_F(BuilderMenusOnDemo, TheClockWindowTakesAndGivesBackTheUnits) {
  ASSERT_TRUE(Start({"/rozorer"}));
  EXPECT_FALSE(Commands().StateOf(bid::kTimeClock).enabled) << "no units yet";
  ASSERT_TRUE(OpenDemo());
  CQorsmithDoc& doc = m_app->BuilderDocument();
  ASSERT_TRUE(Commands().StateOf(bid::kTimeClock).enabled);
  EXPECT_FALSE(Commands().StateOf(bid::kTimeSetIndex).enabled);
  EXPECT_TRUE(Commands().StateOf(bid::kUnitSave).enabled);

  ASSERT_TRUE(Commands().Run(bid::kTimeClock));
  EXPECT_TRUE(m_app->IsClockWindowOpen());
  EXPECT_TRUE(Commands().StateOf(bid::kTimeClock).checked);
  EXPECT_TRUE(Commands().StateOf(bid::kTimeSetIndex).enabled);
  EXPECT_FALSE(Commands().StateOf(bid::kUnitSave).enabled) << "no unit saves while the clock test is on";
  CQorUnits* first = doc.GetUnitsSnapshot();
  ASSERT_NE(first, nullptr);
  // The clock is moved off zero so that the zero expected after closing proves a reset.
  m_app->SetClockTime(120);

  // The same command closes the window when it is open. Closing drops the snapshot and sets the
  // elapsed time back to 0.
  ASSERT_TRUE(Commands().Run(bid::kTimeClock));
  EXPECT_FALSE(m_app->IsClockWindowOpen());
  EXPECT_EQ(doc.GetUnitsSnapshot(), nullptr);
  EXPECT_EQ(m_app->GetScenarioClock().GetElapsed().GetTotalSeconds(), 0);
  EXPECT_FALSE(Commands().StateOf(bid::kTimeClock).checked);

  // Opening again must take a new snapshot, since the last one was given up on closing.
  ASSERT_TRUE(Commands().Run(bid::kTimeClock));
  EXPECT_NE(doc.GetUnitsSnapshot(), nullptr);
  // Running, the clock command and Set Index wait.
  m_app->StartClock();
  EXPECT_FALSE(Commands().StateOf(bid::kTimeClock).enabled);
  EXPECT_FALSE(Commands().StateOf(bid::kTimeSetIndex).enabled);
  // The clock is stopped so that TearDown does not destroy the program with it running.
  m_app->StopClock();
}

TEST_F(BuilderMenusOnDemo, TheBaseTimeWindowShowsItsGmtFields) {
  ASSERT_TRUE(Start({"/rozorer"}));
  // The controller is declared before its view, so it is destroyed after it. Its fields are filled
  // before the view is made and started, which is how they reach the edits.
  CBaseTimeDialog controller;
  controller.m_day = 31;
  controller.m_month = 12;
  controller.m_year = 2030;
  controller.m_hour = 23;
  std::unique_ptr<qor::DialogView> view = m_app->DialogViews().Make(controller, nullptr);
  ASSERT_NE(view, nullptr);
  view->Start();
  view->show();
  EXPECT_EQ(view->windowTitle(), "Base Time");
  auto* day = view->findChild<QLineEdit*>("day");
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->text(), "31");
  EXPECT_EQ(view->findChild<QLineEdit*>("hour")->text(), "23");
  // grab renders the widget without a screen, and save returns false if the picture cannot be
  // written, which fails the test.
  EXPECT_TRUE(view->grab().save(
      QString::fromStdString((qor::testing::ArtefactDir("app") / "base_time_dialog.png").string())));
}

}  // namespace
