// Mission Edit and Select a Faction through their real widgets, offscreen;
// each kept as a picture under test-output/builder/forceedit.
#include "builder/forceedit/ui/mission_edit_views.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "builder/forceedit/mission_edit_dialog.h"
#include "builder/forceedit/select_faction_dialog.h"
#include "common/testing/fake_app.h"
#include "gui/dialog_view.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/mission_dialog_members.h"
#include "tests/builder/widget_test_support.h"

namespace qor {
namespace {

using D = CMissionEditDialog;

// The dialog works on a MissionEditMembers the fixture owns, so the tests read the outcome there
// and not in the controller. Deleting a plan changes the members at once, while the direction and
// the texts are checked after an accepted OK. SetUp fills in two enemy plans, one neutral plan and
// a victory and a loss event, which feed the dialog's lists.
class MissionEditViews : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureWidgetsApp();
    RegisterMissionEditViews(views);
    members.name = "Hold the Iron Ridge";
    members.direction = 4800;
    // Stored texts break lines with CR LF, while the text widget gives back a bare LF, so the
    // dialog has to convert both ways.
    members.description = "Task Force 1 defends the ridge.\r\nHold for forty minutes.";
    members.victoryMessage = "The ridge is held.";
    members.lossMessage = "The ridge is lost.";
    // Index 0 is the enemy and 1 the neutral side. Entries at the same position in the four lists
    // form one plan, so the enemy list shows two rows, not eight.
    members.unitPlans[0] = {"Demo_enemy.unt", "Demo_enemy.unt"};
    members.holePlans[0] = {"Demo_enemy.hoa", "Demo_enemy.hoa"};
    members.obstaclePlans[0] = {"Demo_enemy.eob", "Demo_enemy.eob"};
    members.hierarchyPlans[0] = {"Demo_enemy.hra", "Demo_enemy.hra"};
    members.unitPlans[1] = {"Demo_neutral.unt"};
    members.holePlans[1] = {""};
    members.obstaclePlans[1] = {"Demo_neutral.fob"};
    members.hierarchyPlans[1] = {""};
    auto victory = std::make_unique<CEventPlayerVictory>();
    // The condition goes in before the event is handed over, since the move below leaves victory
    // empty.
    victory->Conditions().Add(CreateConditionOfType(ConditionTypeFromName("Time Limit")));
    members.events->Add(std::move(victory));
    members.events->Add(std::make_unique<CEventPlayerLoss>());
  }
  std::unique_ptr<DialogView> Show(DialogController& controller) {
    std::unique_ptr<DialogView> view = views.Make(controller, nullptr);
    EXPECT_NE(view, nullptr);
    view->Start();
    view->show();
    return view;
  }
  template <class T>
  T* Child(DialogView& view, const char* name) {
    T* child = view.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // The picture format follows from the .png ending.
  void Keep(QWidget& widget, const std::string& name) {
    EXPECT_TRUE(widget.grab().save(
        QString::fromStdString((testing::ArtefactDir("forceedit") / (name + ".png")).string())));
  }

  testing::FakeApp app;
  DialogViews views;
  MissionEditMembers members;
};

TEST_F(MissionEditViews, TheFullTemplateEditsTextsAndDeletesASelectedPlan) {
  D d(members, false);
  auto view = Show(d);
  auto* enemy = Child<QListWidget>(*view, "enemy files");
  ASSERT_EQ(enemy->count(), 2);
  EXPECT_EQ(Child<QListWidget>(*view, "victory conditions")->item(0)->text(), "Time Limit");
  EXPECT_EQ(Child<QPlainTextEdit>(*view, "description")->toPlainText(),
            "Task Force 1 defends the ridge.\nHold for forty minutes.");
  Keep(*view, "mission_edit");

  // Delete acts on the selected row, so a row has to be chosen first.
  enemy->setCurrentRow(1);
  QTest::mouseClick(Child<QPushButton>(*view, "enemy files Delete"), Qt::LeftButton);
  EXPECT_EQ(enemy->count(), 1);
  // Checked before OK is pressed: the plan is already gone from the members.
  EXPECT_EQ(members.unitPlans[0].size(), 1u);

  auto* direction = Child<QLineEdit>(*view, "direction");
  direction->clear();
  QTest::keyClicks(direction, "6401");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(view->isVisible());
  direction->clear();
  // Zero is a legal direction, and replacing 6401 with it lets the same dialog close.
  QTest::keyClicks(direction, "0");
  Child<QPlainTextEdit>(*view, "loss message")->setPlainText("Lost.\nAll of it.");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(d.IsOk());
  EXPECT_EQ(members.direction, 0);
  // The typed LF is stored as CR LF.
  EXPECT_EQ(members.lossMessage, "Lost.\r\nAll of it.");
  // An untouched text comes back unchanged, with its CR neither lost nor doubled.
  EXPECT_EQ(members.description, "Task Force 1 defends the ridge.\r\nHold for forty minutes.");
}

// With the second argument true the plan lists are not built at all, and OK must then leave the
// plans in the members alone.
TEST_F(MissionEditViews, TheReducedTemplateHasNoPlanLists) {
  D d(members, true);
  auto view = Show(d);
  // Calls findChild directly, because Child would report the missing widget as a failure.
  EXPECT_EQ(view->findChild<QListWidget*>("enemy files"), nullptr);
  EXPECT_EQ(view->findChild<QListWidget*>("neutral files"), nullptr);
  EXPECT_NE(view->findChild<QListWidget*>("loss conditions"), nullptr);
  Keep(*view, "mission_edit_reduced");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(d.IsOk());
  EXPECT_EQ(members.unitPlans[0].size(), 2u);
}

TEST_F(MissionEditViews, SelectAFactionStartsOnFriendly) {
  CSelectFactionDialog d;
  auto view = Show(d);
  EXPECT_TRUE(Child<QRadioButton>(*view, "Friendly")->isChecked());
  Keep(*view, "select_faction");
  Child<QRadioButton>(*view, "Enemy")->click();
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  // Enemy is side 1.
  EXPECT_EQ(d.side, 1);
}

}  // namespace
}  // namespace qor
