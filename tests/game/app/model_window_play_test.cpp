// What a player meets in the windows beside the map: the Vehicle Specs
// viewer from the Help menu and the unit menu, the force tree's place under
// the menus, its keys and its menus, and the information sheets' keys, all
// through the game's real windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <filesystem>
#include <map>
#include <string>

#include "game/app/game_view.h"
#include "game/app/qor_app.h"
#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "game/view/context_menus.h"
#include "game/view/qor_view.h"
#include "gui/command_table.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/html_document.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/ui/vehicle_specs_dialog.h"
#include "model/equipment/vehicle.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/ui/hierarchy_info_sheet.h"
#include "model/forces/ui/info_windows.h"
#include "model/forces/ui/unit_hierarchy_dialog.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {
namespace {

// Drives the game's real windows with simulated clicks and key presses on a mission scenario and
// checks what the player would see. StartWithPages has to come first in a test, because it makes
// the app, opens the mission and fills view and units, which the other helpers and the tests read.
// Context menus do not wait for a user: a runner lambda handed to the view or the tree receives
// the menu, inspects its actions and returns the chosen one, or null for none. The zoom factor
// serves as evidence that a key typed in another window reached the main window's shortcuts.
class ModelWindowPlay : public GameTest {
 protected:
  // The game on the small scenario with a mission (the equipment pages are
  // written as a mission opens), the page templates in its data folder.
  void StartWithPages() {
    // The app comes first because its folders say where the templates go, and the copying comes
    // before Start because the pages are written during the opening. Overwriting lets a template
    // that is already there be replaced instead of raising an error.
    MakeApp();
    const std::filesystem::path templates = std::filesystem::path(QOR_SOURCE_DIR) / "data" / "templates";
    for (const auto& entry : std::filesystem::directory_iterator(templates))
      std::filesystem::copy_file(entry.path(), m_app->GetFolders().Data() / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(Start({WriteMissionScenario(true, 3600)}));
    QApplication::processEvents();
    view = dynamic_cast<CQorView*>(m_app->View()->Widget());
    ASSERT_NE(view, nullptr);
    units = m_app->Document().GetUnits();
    ASSERT_NE(units, nullptr);
  }
  // The friendly force tree, open.
  CUnitHierarchyDialog* OpenTree() {
    CHierarchyArray* hierarchy = units->GetHierarchy(0);
    auto* tree = dynamic_cast<CUnitHierarchyDialog*>(hierarchy->GetTreeWindow());
    // ShowHierarchyTree is a toggle, so it is called only when the tree is closed; calling it on
    // an open tree would close it. The window is fetched again afterwards because there may have
    // been none before the call.
    if (!tree || !tree->IsOpen()) {
      units->ShowHierarchyTree(0, m_app->Document().GetDatabase()->GetPieceList());
      tree = dynamic_cast<CUnitHierarchyDialog*>(hierarchy->GetTreeWindow());
    }
    QApplication::processEvents();
    return tree && tree->IsOpen() ? tree : nullptr;
  }
  // Takes the first platoon in child order, trying each top-level entry as a platoon and then as a
  // company whose own children are searched. It looks no deeper than that and returns null when
  // nothing is found, so callers assert the result.
  CHierarchyPlatoon* FirstPlatoon() {
    CHierarchyArray* hierarchy = units->GetHierarchy(0);
    for (int i = 0; i < hierarchy->GetChildCount(); ++i) {
      if (CHierarchyPlatoon* p = hierarchy->GetPlatoon(i)) return p;
      if (CHierarchyCompany* c = hierarchy->GetCompany(i)) {
        for (int j = 0; j < c->GetChildCount(); ++j)
          if (CHierarchyPlatoon* p = c->GetPlatoon(j)) return p;
      }
    }
    return nullptr;
  }
  float Zoom() { return m_app->Document().GetGameMap()->GetZoomFactor(); }

  // Both are borrowed from the app, not owned here, and stay null until StartWithPages has run.
  CQorView* view = nullptr;
  CQorUnits* units = nullptr;
};

TEST_F(ModelWindowPlay, VehicleSpecsOpensFromTheHelpMenuAndFromTheUnitMenu) {
  StartWithPages();
  CommandTable& commands = m_app->MainFrame()->Commands();
  // Refreshes the enabled states first, since triggering a disabled QAction does nothing and the
  // viewer would not appear.
  commands.UpdateAll();
  ASSERT_TRUE(commands.Action(cmd::kVehicleSpecs)->isEnabled());
  commands.Action(cmd::kVehicleSpecs)->trigger();
  CVehicleSpecsDialog* viewer = m_app->SpecsViewer();
  ASSERT_NE(viewer, nullptr) << "Help > Vehicle Specs shows the viewer";
  ASSERT_NE(viewer->GetWindow(), nullptr);
  EXPECT_TRUE(viewer->GetWindow()->isVisible());
  EXPECT_EQ(viewer->GetPageName(), "index.htm");
  EXPECT_FALSE(viewer->GetBrowser()->toPlainText().isEmpty()) << "the index page was written and read";

  // The unit menu's item, enabled, shows the unit's own vehicle.
  CUnit* unit = units->GetFriendlyUnits()->GetUnit(0);
  ASSERT_NE(unit, nullptr);
  const CVehicle* vehicle = m_app->Document().GetDatabase()->GetVehicle(unit->m_vehicleIndex);
  ASSERT_NE(vehicle, nullptr);
  bool enabled = false;
  // Stands in for the popup: returning the action counts as the player choosing it, while null
  // would close the menu without a choice. The enabled state is noted here, while the menu still
  // exists.
  view->m_menuRunner = [&](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* a : CommandActions(menu))
      if (a->data().toInt() == ctx::kUnitSpecs) {
        enabled = a->isEnabled();
        return a;
      }
    return nullptr;
  };
  view->ShowUnitMenu(0, 0, 0, QPoint(5, 5));
  EXPECT_TRUE(enabled);
  // The viewer held since the Help menu step showed index.htm, so a changed page name proves that
  // the unit menu steers this same window.
  EXPECT_EQ(viewer->GetPageName(), RecordPageFileName(PageKind::kVehicle, vehicle->m_name));
  EXPECT_TRUE(viewer->GetWindow()->isVisible());
}

TEST_F(ModelWindowPlay, TheTreeStandsUnderTheMenuBarAndTheToolbar) {
  StartWithPages();
  CUnitHierarchyDialog* tree = OpenTree();
  ASSERT_NE(tree, nullptr);
  // The frame geometry includes the title bar and is in screen coordinates, so the bars' own
  // corners are mapped to the screen before comparing.
  const QRect frame = tree->GetWindow()->frameGeometry();
  CMainFrame* main = m_app->MainFrame();
  const QRect bar(main->menuBar()->mapToGlobal(QPoint(0, 0)), main->menuBar()->size());
  const QRect tools(main->ToolBar()->mapToGlobal(QPoint(0, 0)), main->ToolBar()->size());
  EXPECT_FALSE(frame.intersects(bar)) << "over the menu bar";
  EXPECT_FALSE(frame.intersects(tools)) << "over the toolbar";
  EXPECT_EQ(frame.top(), view->viewport()->mapToGlobal(QPoint(0, 0)).y()) << "on the view's client top";
  EXPECT_EQ(frame.left(), 0);
}

TEST_F(ModelWindowPlay, KeysTypedInTheTreeAreTheMainWindowsShortcutsFirst) {
  StartWithPages();
  CUnitHierarchyDialog* tree = OpenTree();
  ASSERT_NE(tree, nullptr);
  QWidget* treeView = tree->GetTree();

  // Z is Zoom In.
  const float before = Zoom();
  // Brings the command states up to date before the key is sent, so that Zoom In is known to be
  // available.
  m_app->MainFrame()->Commands().UpdateAll();
  ASSERT_TRUE(m_app->MainFrame()->Commands().StateOf(cmd::kZoomIn).enabled);
  QTest::keyClick(treeView, Qt::Key_Z);
  EXPECT_GT(Zoom(), before);

  // Esc ends a pick mode and leaves the tree open.
  ASSERT_TRUE(m_app->MainFrame()->Commands().Run(cmd::kSprint));
  ASSERT_TRUE(view->IsOrderPickModeOn(0x8));
  QTest::keyClick(treeView, Qt::Key_Escape);
  // Lets queued events run, so a close that was merely posted would show up in the checks below.
  QApplication::processEvents();
  EXPECT_FALSE(view->IsOrderPickModeOn(0x8));
  EXPECT_TRUE(tree->IsOpen());
  ASSERT_NE(tree->GetWindow(), nullptr);
  EXPECT_TRUE(tree->GetWindow()->isVisible());

  // The tree's own keys stay its own: Down moves its current item.
  QTreeWidgetItem* current = tree->GetTree()->currentItem();
  QTest::keyClick(treeView, Qt::Key_Down);
  EXPECT_NE(tree->GetTree()->currentItem(), current);
}

TEST_F(ModelWindowPlay, KeysTypedInAnInformationSheetAreTheMainWindowsShortcutsFirst) {
  StartWithPages();
  CHierarchyPlatoon* platoon = FirstPlatoon();
  ASSERT_NE(platoon, nullptr);
  view->InfoWindows().ShowNode(platoon->m_name, m_app->Document().GetDatabase(), units);
  QDialog* sheet = view->InfoWindows().HierarchySheet().GetWindow();
  ASSERT_NE(sheet, nullptr);
  // The key goes to the list inside the sheet, which would otherwise use a letter to search its
  // items, just as a QDialog would close itself on Esc.
  QListWidget* list = sheet->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  const float before = Zoom();
  m_app->MainFrame()->Commands().UpdateAll();
  QTest::keyClick(list, Qt::Key_Z);
  EXPECT_GT(Zoom(), before);

  ASSERT_TRUE(m_app->MainFrame()->Commands().Run(cmd::kSprint));
  QTest::keyClick(list, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(view->IsOrderPickModeOn(0x8));
  EXPECT_TRUE(view->InfoWindows().HierarchySheet().IsOpen()) << "Esc is the game's, not the sheet's";

  // The window about another side's unit takes the same route.
  view->InfoWindows().ShowUnit(0, 0, 1, m_app->Document().GetDatabase(), units);
  QDialog* dialog = view->InfoWindows().UnitDialog().GetWindow();
  ASSERT_NE(dialog, nullptr);
  // Z has already raised the zoom above its starting value, so X has room to lower it.
  const float zoomed = Zoom();
  m_app->MainFrame()->Commands().UpdateAll();
  QTest::keyClick(dialog, Qt::Key_X);
  EXPECT_LT(Zoom(), zoomed);
}

TEST_F(ModelWindowPlay, TheTreesMenusAreGreyedAndTickedByTheCommandsUpdateHandlers) {
  StartWithPages();
  CUnitHierarchyDialog* tree = OpenTree();
  ASSERT_NE(tree, nullptr);
  CHierarchyPlatoon* platoon = FirstPlatoon();
  ASSERT_NE(platoon, nullptr);
  QTreeWidgetItem* item = tree->GetTree()->ItemNamed(platoon->m_name);
  ASSERT_NE(item, nullptr);
  // Selects the platoon first, so the menu opened below is about it. Item rectangles are in
  // viewport coordinates, hence the click on the viewport.
  QTest::mouseClick(tree->GetTree()->viewport(), Qt::LeftButton, {},
                    tree->GetTree()->visualItemRect(item).center());
  // Both maps go from command id to enabled and checked, one as the menu shows them and one as the
  // command table answers.
  std::map<int, std::pair<bool, bool>> shown;
  std::map<int, std::pair<bool, bool>> handlers;
  tree->SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
    CommandTable& commands = m_app->MainFrame()->Commands();
    for (QAction* a : CommandActions(menu)) {
      const int id = a->data().toInt();
      shown[id] = {a->isEnabled(), a->isChecked()};
      const CommandTable::State s = commands.StateOf(id);
      handlers[id] = {s.enabled, s.checked};
    }
    // Choosing nothing keeps any command from running, so the test only reads the states.
    return nullptr;
  });
  const QPoint at = tree->GetTree()->visualItemRect(item).center();
  QTest::mouseClick(tree->GetTree()->viewport(), Qt::RightButton, {}, at);
  // Two empty maps would compare equal, so the menu must have offered something.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown, handlers);
  // Counts disabled items: states of enabled, disabled, enabled give 0 + 1 + 0 = 1. At least one
  // is needed, or a menu that never greys anything could pass.
  int greyed = 0;
  for (const auto& [id, state] : shown) greyed += state.first ? 0 : 1;
  EXPECT_GT(greyed, 0) << "some item of the menu is refused (Recall Detached with nothing detached)";
}

}  // namespace
}  // namespace qor::gametest
