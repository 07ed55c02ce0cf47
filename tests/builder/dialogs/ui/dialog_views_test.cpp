// The question and file-set dialogs through their real widgets, offscreen:
// what the user clicks and types reaches the controllers, refusals keep the
// dialog open with the focus on the field, and every dialog is kept as a
// picture under test-output/builder/dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "builder/dialogs/ui/file_set_views.h"
#include "common/dialogs/entry_dialogs.h"
#include "common/dialogs/file_set_dialogs.h"
#include "common/testing/fake_app.h"
#include "gui/dialog_view.h"
#include "tests/builder/widget_test_support.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// A test makes a controller, gives it to Show and then drives the widgets by their object names.
// Messages and file dialogs go through the fake app, which records them and gives the answers
// queued beforehand.
class DialogViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureWidgetsApp();
    // Make finds a view for a controller among those registered, so both sets are registered
    // before a test calls Show.
    RegisterEntryDialogViews(views);
    RegisterFileSetDialogViews(views);
    // Data() then lies inside the temporary folder, and the paths given as file dialog answers are
    // built from it.
    app.GetFolders().SetBase(dir.path());
  }
  // The controller's view, opened and shown.
  std::unique_ptr<DialogView> Show(DialogController& controller) {
    // The view has no parent, so the caller's pointer owns it. The controller must outlive it, and
    // whatever the dialog should show at opening is set before Show is called.
    std::unique_ptr<DialogView> view = views.Make(controller, nullptr);
    EXPECT_NE(view, nullptr);
    view->Start();
    view->show();
    return view;
  }
  template <class T>
  T* Child(DialogView& view, const char* name) {
    // The search matches both type and object name, so a widget of that name but another type also
    // counts as missing.
    T* child = view.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  void Keep(DialogView& view, const std::string& name) {
    EXPECT_TRUE(view.grab().save(
        QString::fromStdString((testing::ArtefactDir("dialogs") / (name + ".png")).string())));
  }
  void Type(QLineEdit* edit, const QString& text) {
    // Typing goes through key events as a user's would, and clearing first makes the text replace
    // the old content, not add to it.
    edit->clear();
    QTest::keyClicks(edit, text);
  }

  // Declared first, so the folder is removed only after the app and the views are gone.
  qor::testing::TempDir dir;
  qor::testing::FakeApp app;
  DialogViews views;
};

TEST_F(DialogViewsTest, ChooserShowsSortedRowsOkNeedsARowEscapeCancels) {
  CListChoiceDialog chooser({"zulu", "alpha", "mike"});
  chooser.SetPrompt("Choose the AI Order to edit");
  auto view = Show(chooser);
  auto* list = Child<QListWidget>(*view, "list");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "alpha");
  EXPECT_EQ(list->item(2)->text(), "zulu");
  Keep(*view, "list_choice");
  // No row is selected yet, so OK must leave the dialog visible and its result still Open.
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(chooser.GetResult(), DialogController::Result::Open);
  list->setCurrentRow(2);
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(chooser.IsOk());
  // The index refers to the list as it was given, not to the sorted rows: row 2 shows "zulu",
  // which was passed first, so the result is 0.
  EXPECT_EQ(chooser.m_chosenIndex, 0);

  CListChoiceDialog cancelled({"a", "b"});
  auto second = Show(cancelled);
  QTest::keyClick(second.get(), Qt::Key_Escape);
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(cancelled.GetResult(), DialogController::Result::Cancel);
  EXPECT_EQ(cancelled.m_chosenIndex, -1);
}

TEST_F(DialogViewsTest, NewNameRefuses257Characters) {
  CNewNameDialog dialog;
  auto view = Show(dialog);
  auto* edit = Child<QLineEdit>(*view, "name");
  // 257 is one more than the limit, the shortest name that must be refused.
  edit->setText(QString(257, 'x'));
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(view->isVisible());
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Enter no more than 256 characters.");
  // The same dialog is used again after the refusal, which shows that it can still be corrected
  // and accepted.
  edit->setText("Tank 1");
  Keep(*view, "new_name");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.m_name, "Tank 1");
  EXPECT_TRUE(dialog.IsOk());
}

TEST_F(DialogViewsTest, EnterNumberRefusesOutOfBoundsWithTheFocusBack) {
  CEnterNumberDialog dialog;
  dialog.m_minimum = 0;
  dialog.m_maximum = 10000;
  auto view = Show(dialog);
  view->activateWindow();
  auto* edit = Child<QLineEdit>(*view, "value");
  Keep(*view, "enter_number");
  Type(edit, "10001");
  // Focus is moved to the button first; otherwise the edit would still have it from before, and
  // the focus check below would prove nothing.
  view->OkButton()->setFocus();
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(view->isVisible());
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Please enter an integer between 0 and 10000.");
  EXPECT_EQ(view->focusWidget(), edit);
  // The refused number stays in the field for the user to correct.
  EXPECT_EQ(edit->text(), "10001");
  // The maximum itself is allowed: 10001 was refused, 10000 is taken.
  Type(edit, "10000");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.m_value, 10000);

  CEnterFloatDialog floating;
  auto second = Show(floating);
  Keep(*second, "enter_float");
  Type(Child<QLineEdit>(*second, "value"), "10.9");
  QTest::mouseClick(second->OkButton(), Qt::LeftButton);
  EXPECT_FLOAT_EQ(floating.m_value, 10.9f);
}

TEST_F(DialogViewsTest, TimeEntryHasNoCancelButEscapeCancels) {
  CTimeEntryDialog dialog;
  // 90061 seconds is 25 hours, 1 minute and 1 second (90000 + 60 + 1). The hours field shows 25,
  // so hours are not carried over into days.
  dialog.m_total = 90061;
  auto view = Show(dialog);
  EXPECT_EQ(Child<QLineEdit>(*view, "hours")->text(), "25");
  Keep(*view, "time_entry");
  for (QPushButton* b : view->findChildren<QPushButton*>()) EXPECT_NE(b->text(), "Cancel");
  // An edit is made before Escape so that the unchanged total shows the typed 3 was dropped.
  Type(Child<QLineEdit>(*view, "hours"), "3");
  QTest::keyClick(view.get(), Qt::Key_Escape);
  EXPECT_EQ(dialog.GetResult(), DialogController::Result::Cancel);
  EXPECT_EQ(dialog.m_total, 90061);
}

TEST_F(DialogViewsTest, EffectsTableKeepsItsRange) {
  CIFEffectsDialog dialog;
  auto view = Show(dialog);
  Keep(*view, "if_effects");
  // 101 is just past the upper bound and 100, typed next, is the bound itself, so the pair pins
  // the limit as inclusive.
  Type(Child<QLineEdit>(*view, "nuke"), "101");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(app.messages.back().text, "Please enter an integer between 0 and 100.");
  Type(Child<QLineEdit>(*view, "nuke"), "100");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.m_nuclear, 100);
}

// Browse puts the chosen bare name in its field; the other fields keep what
// was typed (Edit Game Map) or are refilled from the stored names (Edit
// Database).
TEST_F(DialogViewsTest, FileSetBrowseFillsItsFieldAsEachDialogDoes) {
  const fs::path data = app.GetFolders().Data();
  CEditGameMapDialog map;
  auto mapView = Show(map);
  Keep(*mapView, "edit_game_map");
  Type(Child<QLineEdit>(*mapView, "edit1006"), "typed.map");
  // The answer must be queued before the click, because the file dialog is asked for while the
  // click is being handled.
  app.AnswerFileDialogs({(data / "ridge.aim").string()});
  QTest::mouseClick(Child<QPushButton>(*mapView, "browse1013"), Qt::LeftButton);
  // The answer was a full path; the field gets only its last part.
  EXPECT_EQ(Child<QLineEdit>(*mapView, "edit1009")->text(), "ridge.aim");
  EXPECT_EQ(Child<QLineEdit>(*mapView, "edit1006")->text(), "typed.map");

  CEditDatabaseDialog database;
  auto dbView = Show(database);
  Keep(*dbView, "edit_database");
  Type(Child<QLineEdit>(*dbView, "edit1004"), "typed.wep");
  app.AnswerFileDialogs({(data / "armour.veh").string()});
  QTest::mouseClick(Child<QPushButton>(*dbView, "browse1076"), Qt::LeftButton);
  EXPECT_EQ(Child<QLineEdit>(*dbView, "edit1072")->text(), "armour.veh");
  // The typed name is lost here: the refill puts the stored "*.wep" back over "typed.wep".
  EXPECT_EQ(Child<QLineEdit>(*dbView, "edit1004")->text(), "*.wep");
  // Cancel in the file dialog keeps what was typed.
  Type(Child<QLineEdit>(*dbView, "edit1073"), "typed.smg");
  // No answer is queued for this click, and the fake app then acts as if the user had cancelled.
  QTest::mouseClick(Child<QPushButton>(*dbView, "browse1078"), Qt::LeftButton);
  EXPECT_EQ(Child<QLineEdit>(*dbView, "edit1073")->text(), "typed.smg");

  CEditObstacleListDialog sides;
  sides.m_prompt = "Specify file names for the Hole Arrays which make up this Hole List.";
  auto sidesView = Show(sides);
  Keep(*sidesView, "edit_obstacle_list");
  app.AnswerFileDialogs({(data / "holes.hoa").string()});
  QTest::mouseClick(Child<QPushButton>(*sidesView, "browse1100"), Qt::LeftButton);
  EXPECT_EQ(Child<QLineEdit>(*sidesView, "edit1098")->text(), "holes.hoa");
  // The default extension passed to the file dialog is "eob" even with the hole prompt, and a
  // chosen name with another extension is taken as it is.
  EXPECT_EQ(app.fileDialogs.back().defaultExt, "eob");

  CEditOpordDialog opord;
  auto opordView = Show(opord);
  Keep(*opordView, "edit_opord");
  app.AnswerFileDialogs({(data / "plan.ord").string()});
  QTest::mouseClick(Child<QPushButton>(*opordView, "browse1201"), Qt::LeftButton);
  EXPECT_EQ(Child<QLineEdit>(*opordView, "edit1000")->text(), "plan.ord");

  COrderPageDialog page;
  auto pageView = Show(page);
  Keep(*pageView, "operations_order");
  EXPECT_FALSE(pageView->OkButton()->isDefault());
  Type(Child<QLineEdit>(*pageView, "mission"), "Hold");
  app.AnswerFileDialogs({(data / "orders.htm").string()});
  QTest::mouseClick(Child<QPushButton>(*pageView, "browse"), Qt::LeftButton);
  EXPECT_EQ(Child<QLineEdit>(*pageView, "page")->text(), "orders.htm");
  // This page keeps the other fields on Browse, as Edit Game Map does.
  EXPECT_EQ(Child<QLineEdit>(*pageView, "mission")->text(), "Hold");
}

TEST_F(DialogViewsTest, UnitListRefusesNamesInUseWithItsTwoTexts) {
  const fs::path data = app.GetFolders().Data();
  CEditUnitListDialog dialog("f.unt", {"e.unt"}, {"n.unt"}, "a.frm", "a.sop");
  auto view = Show(dialog);
  Keep(*view, "edit_unit_list");
  // Three answers for three clicks on Add: e.unt is already in the enemy list, f.unt is the
  // dialog's first argument, and x.unt is new.
  app.AnswerFileDialogs({(data / "e.unt").string(), (data / "f.unt").string(), (data / "x.unt").string()});
  auto* add = Child<QPushButton>(*view, "add1086");
  QTest::mouseClick(add, Qt::LeftButton);
  // The first click alone brings both messages, as e.unt fails both checks.
  ASSERT_EQ(app.messages.size(), 2u);
  EXPECT_EQ(app.messages[0].text, "This file name has already been added");
  EXPECT_EQ(app.messages[1].text,
            "You have already selected this unit arry for use\nin the current unit list");
  QTest::mouseClick(add, Qt::LeftButton);
  // f.unt adds one message, so the count goes from 2 to 3; the third click then adds x.unt.
  ASSERT_EQ(app.messages.size(), 3u);
  EXPECT_EQ(app.messages[2].caption, "Error!");
  QTest::mouseClick(add, Qt::LeftButton);
  auto* enemy = Child<QListWidget>(*view, "list1085");
  ASSERT_EQ(enemy->count(), 2);
  EXPECT_EQ(enemy->item(1)->text(), "x.unt");
  enemy->setCurrentRow(0);
  QTest::mouseClick(Child<QPushButton>(*view, "delete1087"), Qt::LeftButton);
  // Deleting row 0 takes out e.unt. The controller's list has already changed although OK was not
  // pressed.
  EXPECT_EQ(dialog.m_enemy, (std::vector<std::string>{"x.unt"}));
}

}  // namespace
}  // namespace qor
