// The map view's View menu on the bundled demo, offscreen: echelons kept
// per zoom level, the zoom commands' limits, the line-of-sight fan as a
// toggle among the tools, the map pictures and the options dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QObject>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/ui/qorsmith_view.h"
#include "display/screen.h"
#include "gui/command_table.h"
#include "gui/view_properties.h"
#include "gui/view_properties_dialog.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/scenario/qor_units.h"
#include "tests/builder/view/ui/view_on_demo.h"

namespace {

namespace fs = std::filesystem;
namespace bid = qor::bid;

// Runs the View menu's commands through a command table that the view fills, then reads the
// outcome from the view's options and tool state, the map, or the table's own enabled and checked
// state. The fixture opens the demo and builds a fresh table for each test, so a state query and a
// run go through the same registration that the view makes. The zoom tests first bring the map to
// a known factor, because options are kept per level. The last test needs no view: it builds the
// properties dialog directly in each builder form and in the default form.
class ViewMenu : public qor::testing::BuilderViewTest {
 protected:
  // A fatal assertion inside OpenDemoInView returns only from that function, so the check stops
  // here before the view is used to fill the table.
  void SetUp() override {
    OpenDemoInView();
    if (HasFatalFailure()) return;
    commands = std::make_unique<qor::CommandTable>(&owner);
    view->RegisterViewCommands(*commands);
  }
  // The table was filled by the view, so it goes first, while the view and document still stand,
  // and the base then takes those down.
  void TearDown() override {
    commands.reset();
    BuilderViewTest::TearDown();
  }
  bool On(int id) const { return commands->StateOf(id).enabled; }
  bool Checked(int id) const { return commands->StateOf(id).checked; }
  CQorGameMap* Map() { return app.doc->GetGameMap(); }
  // Steps out while the map is above the factor, then in while it is below; from 8 to 1 that is
  // three steps out and none in. A step that returns false ends its loop, so a factor out of reach
  // ends in the assertion and not in an endless loop. The factor must be one the steps land on
  // exactly: asking for 3 from 4 would go to 2, back to 4, and fail.
  void ZoomTo(float factor) {
    while (Map()->GetZoomFactor() > factor && view->StepZoom(-1, false)) {
    }
    while (Map()->GetZoomFactor() < factor && view->StepZoom(+1, false)) {
    }
    ASSERT_FLOAT_EQ(Map()->GetZoomFactor(), factor);
  }

 public:
  // Declared before the table that is given its address, so that it is destroyed after it.
  QObject owner;
  std::unique_ptr<qor::CommandTable> commands;
};

TEST_F(ViewMenu, WithUnitsButNoHierarchyOnlyVehiclesIsOffered) {
  CQorUnits* units = app.doc->GetUnits();
  ASSERT_TRUE(units && units->HasUnits(-1));
  EXPECT_TRUE(On(bid::kViewEchelonVehicles));
  // The units stay loaded; only the hierarchies of the three sides go, which separates the
  // vehicles command from the two that need a hierarchy.
  for (int side = 0; side < 3; ++side) units->SetHierarchy(side, nullptr);
  EXPECT_TRUE(On(bid::kViewEchelonVehicles));
  EXPECT_FALSE(On(bid::kViewEchelonCompanies));
  EXPECT_FALSE(On(bid::kViewEchelonPlatoons));
  // Compared with the option and not with a fixed value, since the test does not choose the zoom
  // level or what is shown there.
  EXPECT_EQ(Checked(bid::kViewEchelonVehicles), view->m_options.showVehicles);
}

// Both starting values are read and not assumed. The toggle at factor 1 must survive a trip to
// factor 2 and back, while the value at 2 stays as it was. The second run at 1 shows that the
// command flips the value both ways.
TEST_F(ViewMenu, EchelonsChangedAtOneLevelComeBackOnlyThere) {
  ZoomTo(2.0f);
  const bool atTwo = view->m_options.showVehicles;
  ZoomTo(1.0f);
  const bool atOne = view->m_options.showVehicles;
  ASSERT_TRUE(commands->Run(bid::kViewEchelonVehicles));
  EXPECT_EQ(view->m_options.showVehicles, !atOne);
  EXPECT_EQ(Checked(bid::kViewEchelonVehicles), !atOne);
  ZoomTo(2.0f);
  EXPECT_EQ(view->m_options.showVehicles, atTwo) << "the next level keeps its own";
  ZoomTo(1.0f);
  EXPECT_EQ(view->m_options.showVehicles, !atOne);
  ASSERT_TRUE(commands->Run(bid::kViewEchelonVehicles));
  EXPECT_EQ(view->m_options.showVehicles, atOne);
}

// Walks the whole range: 1 to 8, one step out to 4, then 0.25 and back to 1. At each stop, the
// commands that could not move the map any further must be off, and those in the other direction
// must come back.
TEST_F(ViewMenu, ZoomCommandsStopAtTheirLimits) {
  ZoomTo(1.0f);
  EXPECT_FALSE(On(bid::kViewZoomOneToOne));
  ASSERT_TRUE(commands->Run(bid::kViewZoomMaxIn));
  EXPECT_FLOAT_EQ(Map()->GetZoomFactor(), 8.0f);
  EXPECT_FALSE(On(bid::kViewZoomMaxIn));
  EXPECT_FALSE(On(bid::kViewZoomZoomIn));
  // Run reports false for a disabled command, so the keyboard path is held to the same limit as
  // the menu entry.
  EXPECT_FALSE(commands->Run(bid::kViewZoomZoomIn)) << "a key while disabled does nothing";
  EXPECT_TRUE(On(bid::kViewZoomOneToOne));
  ASSERT_TRUE(commands->Run(bid::kViewZoomZoomOut));
  EXPECT_FLOAT_EQ(Map()->GetZoomFactor(), 4.0f);
  EXPECT_TRUE(On(bid::kViewZoomMaxIn));
  EXPECT_TRUE(On(bid::kViewZoomZoomIn));
  ASSERT_TRUE(commands->Run(bid::kViewZoomMaxOut));
  EXPECT_FLOAT_EQ(Map()->GetZoomFactor(), 0.25f);
  EXPECT_FALSE(On(bid::kViewZoomMaxOut));
  EXPECT_FALSE(On(bid::kViewZoomZoomOut));
  ASSERT_TRUE(commands->Run(bid::kViewZoomOneToOne));
  EXPECT_FLOAT_EQ(Map()->GetZoomFactor(), 1.0f);
  EXPECT_FALSE(On(bid::kViewZoomOneToOne));
}

// The mode is read from the tool state and the tick from the table, so a tick that lags behind the
// mode shows up as a failure.
TEST_F(ViewMenu, LosFanIsAToggleThatEndsTheOtherTools) {
  ASSERT_TRUE(On(bid::kViewLosLosFan));
  ASSERT_TRUE(commands->Run(bid::kViewLosLosFan));
  EXPECT_TRUE(view->m_tool.losFanMode);
  EXPECT_TRUE(Checked(bid::kViewLosLosFan));
  EXPECT_FLOAT_EQ(view->m_tool.fanY, -99.0f);
  ASSERT_TRUE(commands->Run(bid::kViewLosLosFan));
  EXPECT_FALSE(view->m_tool.losFanMode);
  EXPECT_FALSE(Checked(bid::kViewLosLosFan));
  // Chosen while Show Path is on: that tool goes, the fan comes.
  view->m_tool.pathEdit = true;
  ASSERT_TRUE(commands->Run(bid::kViewLosLosFan));
  EXPECT_FALSE(view->m_tool.pathEdit);
  EXPECT_TRUE(view->m_tool.losFanMode);
  // Group LOS: enabled, no effect.
  EXPECT_TRUE(On(bid::kViewLosGroupLos));
  // Run reports true although nothing changes, and the fan chosen before must still be on
  // afterwards.
  EXPECT_TRUE(commands->Run(bid::kViewLosGroupLos));
  EXPECT_TRUE(view->m_tool.losFanMode);
}

TEST_F(ViewMenu, MapPicturesFollowTheNamedBitmapsAndTheSetting) {
  // Both names are a precondition: without them the demo could not show that the setting alone
  // turns the combined picture off.
  ASSERT_FALSE(Map()->m_colourTileName.empty());
  ASSERT_FALSE(Map()->m_contourTileName.empty());
  EXPECT_TRUE(On(bid::kViewMapContourOverColor));
  ASSERT_TRUE(commands->Run(bid::kViewMapContour));
  EXPECT_EQ(Map()->GetDisplayMode(), CQorGameMap::kContour);
  EXPECT_TRUE(Checked(bid::kViewMapContour));
  EXPECT_FALSE(Checked(bid::kViewMapColor));
  ASSERT_TRUE(commands->Run(bid::kViewMapColor));
  EXPECT_EQ(Map()->GetDisplayMode(), CQorGameMap::kColour);
  // Set after the table was filled and with no new registration, so the state must be worked out
  // when it is asked for. The map is in colour at this point, so a refused command has to leave it
  // there.
  app.GetSettings().Set("[disable contour over color]", "TRUE");
  EXPECT_FALSE(On(bid::kViewMapContourOverColor));
  EXPECT_FALSE(commands->Run(bid::kViewMapContourOverColor));
  EXPECT_EQ(Map()->GetDisplayMode(), CQorGameMap::kColour);
}

TEST_F(ViewMenu, OptionsWaitForTheClockAndCancelChangesNothing) {
  app.GetScenarioClock().Start();
  EXPECT_FALSE(On(bid::kViewOptions));
  app.GetScenarioClock().Stop();
  ASSERT_TRUE(On(bid::kViewOptions));
  const CQorsmithView::Options before = view->m_options;
  CViewProperties kept(qor::ViewPropertiesOwner::Builder);
  kept.CopyFrom(view->Properties());
  bool shown = false;
  // Queued before the command runs, because the modal dialog holds Run until it closes; the
  // callback fires inside the dialog's own event loop. A fatal assertion in the lambda leaves only
  // the lambda, so the flag tells the test body whether the dialog was really reached.
  QTimer::singleShot(0, [&shown] {
    auto* dialog = dynamic_cast<CViewPropertiesDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetForm(), CViewPropertiesDialog::kBuilderFull);
    shown = true;
    // Flips a box so that the cancel has a change to throw away; without it the comparisons below
    // would hold even if cancel stored the form.
    dialog->CheckBox(CViewProperties::kGridLines)
        ->setChecked(!dialog->CheckBox(CViewProperties::kGridLines)->isChecked());
    dialog->reject();
  });
  ASSERT_TRUE(commands->Run(bid::kViewOptions));
  EXPECT_TRUE(shown);
  // Compares every option at every zoom level, not just the current one, so an edit that leaked
  // into another level is caught too.
  for (int level = 0; level < qor::kZoomLevels; ++level)
    for (int option = 0; option < kept.OptionCount(); ++option)
      EXPECT_EQ(view->Properties()->Get(option, level), kept.Get(option, level)) << level << "/" << option;
  EXPECT_EQ(view->m_options.gridLines, before.gridLines);
  EXPECT_EQ(view->m_options.showVehicles, before.showVehicles);
}

// The builder's three forms of View Properties: both FM logs, the "Build
// Version Only" group, no Hierarchy Tree; OK stores the builder's options.
TEST(ViewPropertiesForms, TheBuildersFormsCarryItsOwnOptions) {
  // Qt widgets need an application object before the first one is constructed.
  qor::testing::EnsureWidgetsApp();
  qor::testing::FakeApp app;
  for (int form : {CViewPropertiesDialog::kBuilderFull, CViewPropertiesDialog::kBuilderWizard,
                   CViewPropertiesDialog::kBuilderVantage}) {
    // Names the form in the failure message, since the same checks run for all three.
    SCOPED_TRACE(form);
    CViewPropertiesDialog dialog(nullptr, form);
    CViewProperties p(qor::ViewPropertiesOwner::Builder);
    dialog.SetProperties(p, 2);
    ASSERT_NE(dialog.CheckBox(CViewProperties::kEnemyFireMissionLog), nullptr);
    EXPECT_EQ(dialog.CheckBox(CViewProperties::kEnemyFireMissionLog)->text(), "Enemy FM Log");
    EXPECT_EQ(dialog.CheckBox(CViewProperties::kFireMissionLog)->text(), "Friendly FM Log");
    EXPECT_EQ(dialog.CheckBox(CViewProperties::kHierarchyTree), nullptr);
    QCheckBox* aiMap = dialog.CheckBox(CViewProperties::kShowAIHelpMap);
    ASSERT_NE(aiMap, nullptr);
    auto* group = qobject_cast<QGroupBox*>(aiMap->parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Build Version Only");
    const int enemyLog = p.Get(CViewProperties::kEnemyFireMissionLog, 2);
    // Sets the box to the opposite of the stored value, so the result must differ whatever the
    // default is: a stored 0 is ticked and must read 1, any other value is cleared and must read
    // 0.
    dialog.CheckBox(CViewProperties::kEnemyFireMissionLog)->setChecked(enemyLog == 0);
    aiMap->setChecked(true);
    dialog.show();
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(
        (qor::testing::ArtefactDir("view") / ("view_properties_" + std::to_string(form) + ".png"))
            .string())));
    // The values are read back at level 2, the level handed to SetProperties above, through the
    // dialog's own properties.
    dialog.accept();
    EXPECT_EQ(dialog.Properties().Get(CViewProperties::kEnemyFireMissionLog, 2), enemyLog == 0 ? 1 : 0);
    EXPECT_EQ(dialog.Properties().Get(CViewProperties::kShowAIHelpMap, 2), 1);
  }
  // The game's form keeps its one log.
  CViewPropertiesDialog game;
  // A dialog built without a form lacks the enemy log and has the hierarchy tree, the reverse of
  // the builder's forms, and its one log has the shorter label.
  EXPECT_EQ(game.CheckBox(CViewProperties::kEnemyFireMissionLog), nullptr);
  EXPECT_NE(game.CheckBox(CViewProperties::kHierarchyTree), nullptr);
  EXPECT_EQ(game.CheckBox(CViewProperties::kFireMissionLog)->text(), "FM Log");
}

}  // namespace
