// The map view's Unit menu through the real widget on the bundled demo,
// offscreen: Unit > New with its warning and the overview around it, the
// delete-units mode as a checked toggle, and the Find items.
#include <gtest/gtest.h>

#include <QObject>
#include <memory>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_unit_menu.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/command_table.h"
#include "gui/view_properties.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"
#include "tests/builder/view/ui/view_on_demo.h"

namespace {

namespace bid = qor::bid;
using qor::MsgResult;

// Runs the menu through a CommandTable that the view fills itself, so the tests see the enabled
// and checked states and the actions just as they are registered.
class UnitMenuView : public qor::testing::BuilderViewTest {
 protected:
  void SetUp() override {
    OpenDemoInView();
    // A failed ASSERT inside OpenDemoInView only returns from that helper. Without this check
    // SetUp would go on with a view or document that may not be there.
    if (HasFatalFailure()) return;
    commands = std::make_unique<qor::CommandTable>(&owner);
    view->RegisterViewCommands(*commands);
    view->RegisterUnitMenuCommands(*commands);
    // The open leaves the scenario clock's window shown; the Unit menu
    // waits for it to close.
    app.HideClockWindow();
    // Clears what opening the demo left behind, so that any modified flag or message seen later
    // comes from the command under test.
    app.doc->SetModifiedFlag(false);
    app.messages.clear();
  }
  void TearDown() override {
    // The view registered the commands, so the table goes before the base class destroys the view.
    commands.reset();
    BuilderViewTest::TearDown();
  }
  bool On(int id) const { return commands->StateOf(id).enabled; }
  bool Checked(int id) const { return commands->StateOf(id).checked; }

 public:
  QObject owner;
  std::unique_ptr<qor::CommandTable> commands;
};

TEST_F(UnitMenuView, NewWithUnitsLoadedCancelChangesNothingAndOkEmptiesThem) {
  ASSERT_TRUE(app.doc->HasSideUnits(-1));
  ASSERT_TRUE(On(bid::kUnitNew));
  // The answer has to be in place before Run, since the command asks its question while it runs.
  app.AnswerMessages({MsgResult::Cancel});
  ASSERT_TRUE(commands->Run(bid::kUnitNew));
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text,
            "You are about to destroy the currently loaded units.\nDo you want to continue?");
  EXPECT_TRUE(app.doc->HasSideUnits(-1));
  EXPECT_FALSE(app.doc->IsModified());

  app.AnswerMessages({MsgResult::Ok});
  ASSERT_TRUE(commands->Run(bid::kUnitNew));
  // Unit > New empties the units but keeps a units object in the document, so code that fetches it
  // afterwards doesn't get null.
  ASSERT_NE(app.doc->GetUnits(), nullptr);
  EXPECT_FALSE(app.doc->HasSideUnits(-1));
  EXPECT_TRUE(app.doc->IsModified());
  EXPECT_FALSE(On(bid::kUnitUnitsCopy)) << "no units to copy";
}

TEST_F(UnitMenuView, NewHidesTheOverviewAndItComesBackWhenTheLevelWantsIt) {
  if (!view->HasOverviewBitmaps()) GTEST_SKIP() << "the demo's map has no overview pictures";
  for (bool wanted : {true, false}) {
    view->ShowOverviewMap();
    ASSERT_TRUE(view->IsOverviewShown());
    // The overview option is kept per zoom level, so it is set for the level in use, the one that
    // decides whether the overview returns.
    const int level = qor::ZoomFactorToLevel(app.doc->GetGameMap()->GetZoomFactor());
    view->Properties()->Set(CViewProperties::kOverviewMap, level, wanted ? 1 : 0);
    app.AnswerMessages({MsgResult::Ok});
    ASSERT_TRUE(commands->Run(bid::kUnitNew));
    EXPECT_EQ(view->IsOverviewShown(), wanted) << wanted;
    // Hides the overview again so that both passes begin from the same state.
    view->HideOverviewMap(false);
  }
}

TEST_F(UnitMenuView, DeleteWithoutASelectionOnlyArmsTheModeAndAgainDisarmsIt) {
  // Taken before the mode is switched on and compared after it is off again, to show that the
  // toggle alone deletes no units.
  const int count = app.doc->GetUnits()->GetPlan(1, 0)->GetSize();
  ASSERT_TRUE(On(bid::kUnitUnitsDelete));
  EXPECT_FALSE(Checked(bid::kUnitUnitsDelete));
  ASSERT_TRUE(commands->Run(bid::kUnitUnitsDelete));
  EXPECT_TRUE(Checked(bid::kUnitUnitsDelete));
  EXPECT_TRUE(view->m_tool.unitDelete);
  // The same command switches the mode off; there is no separate one for it.
  ASSERT_TRUE(commands->Run(bid::kUnitUnitsDelete));
  EXPECT_FALSE(Checked(bid::kUnitUnitsDelete));
  EXPECT_EQ(app.doc->GetUnits()->GetPlan(1, 0)->GetSize(), count);
  EXPECT_TRUE(app.messages.empty());
}

TEST_F(UnitMenuView, TheFindItemsAreOfferedAndDoNothing) {
  const int count = app.doc->GetUnits()->GetPlan(1, 0)->GetSize();
  for (int id : {bid::kUnitUnitsFindFriendly, bid::kUnitUnitsFindEnemy, bid::kUnitUnitsFindNeutral}) {
    EXPECT_TRUE(On(id)) << id;
    ASSERT_TRUE(commands->Run(id)) << id;
  }
  EXPECT_FALSE(app.doc->IsModified());
  EXPECT_TRUE(app.messages.empty());
  EXPECT_EQ(app.doc->GetUnits()->GetPlan(1, 0)->GetSize(), count);
  // Unlike Delete, the Find items must not leave a tool mode armed.
  EXPECT_FALSE(view->m_tool.IsToolModeActive());
}

TEST_F(UnitMenuView, PasteIsOffUntilACopyFillsTheClipboard) {
  EXPECT_FALSE(On(bid::kUnitUnitsPasteEnemy));
  EXPECT_FALSE(On(bid::kUnitUnitsCopy)) << "no selection";
  EXPECT_TRUE(On(bid::kUnitAddPackageEnemy));
  EXPECT_TRUE(On(bid::kUnitUnitArrayOpenEnemy));
  // SetUp closed this window. Opening it turns New and the unit array's Open off, while Add
  // Package, enabled above, stays available.
  app.ShowClockWindow();
  EXPECT_FALSE(On(bid::kUnitUnitArrayOpenEnemy)) << "not while the clock window is open";
  EXPECT_FALSE(On(bid::kUnitNew));
  EXPECT_TRUE(On(bid::kUnitAddPackageEnemy));
}

}  // namespace
