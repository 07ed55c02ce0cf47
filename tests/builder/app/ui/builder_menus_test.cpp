// The builder's menu bars over the command table: the bar of each mode, one
// action per command shared by the bars, enabling by the handler, the keys
// of accelerator table 128 and the recent-file slot.
#include "builder/app/ui/builder_menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <map>

#include "builder/app/builder_commands.h"
#include "gui/command_table.h"

namespace qor {
namespace {

// Qt keeps references to argc and argv for the application's whole life, so they are static. The
// application is made once and never deleted, as widgets of later tests need it too.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "qor_builder_ui_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

// Every command action of the bar with its menu, depth first.
void CollectActions(const QList<QAction*>& actions, std::multimap<int, QAction*>* out) {
  // A submenu is entered but not recorded itself, and separators are dropped, so the result holds
  // only items that carry a command id.
  for (QAction* a : actions) {
    if (a->menu())
      CollectActions(a->menu()->actions(), out);
    else if (!a->isSeparator())
      out->emplace(a->data().toInt(), a);
  }
}

// Each test gets a fresh window and command table, so handlers, texts and recent names set by one
// test do not reach the next.
class BuilderMenuBar : public ::testing::Test {
 protected:
  // A multimap keeps duplicates: an id placed twice in a bar shows up as a count of 2 instead of
  // being silently merged.
  std::multimap<int, QAction*> Actions() {
    std::multimap<int, QAction*> all;
    CollectActions(m_window.menuBar()->actions(), &all);
    return all;
  }
  // Members are initialised in the order of declaration, and a widget cannot be built before the
  // application exists. This member must therefore stay above the window; its value is not used.
  bool m_application = (EnsureApplication(), true);
  QMainWindow m_window;
  CommandTable m_commands{&m_window};
};

TEST_F(BuilderMenuBar, EachModeGetsItsMenusFromTheCommandTable) {
  const std::map<int, QStringList> expected = {
      {128,
       {"File", "Edit", "View", "Map", "Environment", "Database", "Unit", "Obstacle", "Hole", "OPORD",
        "Mission", "Event", "Actions", "Orders", "SOP", "Time", "Help"}},
      {290, {"File", "View", "Map", "Database", "Help"}},
      {289,
       {"File", "Edit", "View", "Component", "Unit", "Obstacle", "Hole", "Event", "Battle Plan", "Actions",
        "Orders", "SOP", "Time", "Help"}},
  };
  for (const auto& [menuId, titles] : expected) {
    SCOPED_TRACE(menuId);
    // The same menu bar is refilled on every pass, so the title check also proves that the menus
    // of the previous mode are gone.
    InstallBuilderMenu(m_window.menuBar(), m_commands, menuId);
    EXPECT_EQ(BuilderTopLevelMenus(menuId), titles);
    QStringList shown;
    for (QAction* top : m_window.menuBar()->actions()) shown << top->text().remove(QLatin1Char('&'));
    EXPECT_EQ(shown, titles);
    // Every item is the command's own action, once, with the bar's text.
    const std::multimap<int, QAction*> actions = Actions();
    for (const BuilderMenuEntry& e : *FindBuilderMenu(menuId)) {
      // Entries with id 0 carry no command, so there is no action to look up.
      if (!e.id) continue;
      EXPECT_EQ(actions.count(e.id), 1u) << e.id;
      auto it = actions.find(e.id);
      ASSERT_NE(it, actions.end()) << e.id;
      EXPECT_EQ(it->second, m_commands.Action(e.id));
      // The recent-file item is left out of the text check because its caption depends on the list
      // of names.
      if (e.id != bid::kFileMru1) {
        EXPECT_EQ(it->second->text(), QString::fromLatin1(e.text));
      }
    }
  }
  // An id without a menu empties the bar instead of leaving the last one in place.
  InstallBuilderMenu(m_window.menuBar(), m_commands, 127);
  EXPECT_TRUE(m_window.menuBar()->actions().isEmpty());
  EXPECT_TRUE(BuilderTopLevelMenus(127).isEmpty());
}

TEST_F(BuilderMenuBar, BarsShareOneActionPerCommand) {
  InstallBuilderMenu(m_window.menuBar(), m_commands, 128);
  QAction* mapOpen = m_commands.Action(bid::kMapOpen);
  EXPECT_EQ(mapOpen->text(), QStringLiteral("&Open..."));
  InstallBuilderMenu(m_window.menuBar(), m_commands, 289);
  // The action stays the same object while its text follows the bar installed last, so a handler
  // set once serves every mode.
  EXPECT_EQ(m_commands.Action(bid::kMapOpen), mapOpen);
  EXPECT_EQ(mapOpen->text(), QStringLiteral("&Map..."));
  InstallBuilderMenu(m_window.menuBar(), m_commands, 290);
  EXPECT_EQ(mapOpen->text(), QStringLiteral("&Open..."));
}

TEST_F(BuilderMenuBar, AnItemIsEnabledOnlyWithItsHandler) {
  InstallBuilderMenu(m_window.menuBar(), m_commands, 128);
  // No handler has been set yet, so every item of the bar must start disabled.
  for (const auto& [id, action] : Actions()) EXPECT_FALSE(action->isEnabled()) << id;
  bool available = true;
  m_commands.SetHandler(
      bid::kMapOpen, [] {},
      [&available] {
        // The flag is captured by reference, so changing it below changes the answer the next time
        // the rule is asked, without setting the handler again.
        return CommandTable::State{available, false};
      });
  EXPECT_TRUE(m_commands.Action(bid::kMapOpen)->isEnabled());
  EXPECT_FALSE(m_commands.Action(bid::kMapSave)->isEnabled());
  // The rule is asked again as the menu opens.
  available = false;
  // Index 3 is the Map menu of bar 128, after File, Edit and View.
  QMenu* map = m_window.menuBar()->actions().at(3)->menu();
  ASSERT_NE(map, nullptr);
  // The signal is sent by hand, which runs the refresh without popping up a menu.
  emit map->aboutToShow();
  EXPECT_FALSE(m_commands.Action(bid::kMapOpen)->isEnabled());
}

// The keys work in every mode, also for commands the mode's bar lacks, and
// the menu shows them.
TEST_F(BuilderMenuBar, AcceleratorsReachTheirCommands) {
  InstallBuilderMenu(m_window.menuBar(), m_commands, 128);
  EXPECT_EQ(m_commands.Action(bid::kFileNew)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  EXPECT_EQ(m_commands.Action(bid::kFileOpen)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  InstallBuilderMenu(m_window.menuBar(), m_commands, 289);
  InstallBuilderAccelerators(&m_window, m_commands);
  int news = 0, opens = 0, escapes = 0;
  m_commands.SetHandler(bid::kFileNew, [&news] { ++news; });
  m_commands.SetHandler(bid::kFileOpen, [&opens] { ++opens; });
  m_commands.SetHandler(bid::kEscape, [&escapes] { ++escapes; });
  m_window.show();
  m_window.activateWindow();
  // Qt delivers window shortcuts only to an active window; without this wait the key presses below
  // could be lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
  QTest::keyClick(&m_window, Qt::Key_N, Qt::ControlModifier);
  QTest::keyClick(&m_window, Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(&m_window, Qt::Key_Escape);
  EXPECT_EQ(news, 1);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(escapes, 1);
  // A disabled command refuses its key.
  m_commands.SetHandler(
      bid::kFileNew, [&news] { ++news; },
      [] {
        return CommandTable::State{false, false};
      });
  // The same key as before, so the count staying at 1 shows that the handler was not run again.
  QTest::keyClick(&m_window, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(news, 1);
}

TEST_F(BuilderMenuBar, RecentFilesFillTheFileMenusSlot) {
  InstallBuilderMenu(m_window.menuBar(), m_commands, 128);
  auto visibleTexts = [this] {
    QStringList texts;
    // The slot covers four consecutive ids from kFileMru1 on, and hidden items are skipped.
    for (int i = 0; i < 4; ++i) {
      QAction* a = m_commands.Action(bid::kFileMru1 + i);
      if (a->isVisible()) texts << a->text();
    }
    return texts;
  };
  // Without names only the first item shows, with its placeholder text.
  EXPECT_EQ(visibleTexts(), QStringList{QStringLiteral("Recent File")});
  SetBuilderRecentFiles(m_commands, {"one.scn", "R&D.scn"});
  // The single ampersand makes the digit the access key; the one inside a file name is doubled so
  // that Qt shows it instead of taking it as a mnemonic.
  EXPECT_EQ(visibleTexts(), (QStringList{"&1 one.scn", "&2 R&&D.scn"}));
  // A new bar keeps the names; the slot's four items follow each other.
  InstallBuilderMenu(m_window.menuBar(), m_commands, 128);
  EXPECT_EQ(visibleTexts(), (QStringList{"&1 one.scn", "&2 R&&D.scn"}));
  const QList<QAction*> file = m_window.menuBar()->actions().at(0)->menu()->actions();
  const int first = file.indexOf(m_commands.Action(bid::kFileMru1));
  ASSERT_GE(first, 0);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(file.indexOf(m_commands.Action(bid::kFileMru1 + i)), first + i);
  // Five names for four items: the fifth is dropped.
  SetBuilderRecentFiles(m_commands, {"a", "b", "c", "d", "e"});
  EXPECT_EQ(visibleTexts().size(), 4);
  // An empty list brings the placeholder back and hides the other three items.
  SetBuilderRecentFiles(m_commands, {});
  EXPECT_EQ(visibleTexts(), QStringList{QStringLiteral("Recent File")});
}

}  // namespace
}  // namespace qor
