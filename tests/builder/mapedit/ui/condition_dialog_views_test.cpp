// The condition and AI order data dialogs through their real widgets,
// offscreen: clicks reach the controllers, and every dialog is kept as a
// picture under test-output/builder/mapedit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "builder/forceedit/ai_order_data_dialogs.h"
#include "builder/forceedit/ui/ai_order_data_dialog_views.h"
#include "builder/mapedit/condition_dialogs.h"
#include "builder/mapedit/data_reference_dialog.h"
#include "builder/mapedit/ui/condition_form_view.h"
#include "common/testing/fake_app.h"
#include "gui/dialog_view.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_array.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// QApplication keeps references to argc and argv for its whole life, so they are static. There can
// be just one application in a process, hence the qApp test, and it is deliberately not deleted
// between tests.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "qor_builder_ui_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

// Saving a picture does not create missing directories, so the path is made first. Calling this
// again is harmless, as create_directories accepts a directory that exists.
fs::path OutputDir() {
  fs::path dir = fs::path(QOR_TEST_OUTPUT_DIR) / "builder" / "mapedit";
  fs::create_directories(dir);
  return dir;
}

// Fixture with both families of views, conditions and order data, registered in one registry, so
// Show can open a dialog of either kind.
class ConditionViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    RegisterConditionDialogViews(views);
    RegisterDataDialogViews(views);
  }
  // Uses EXPECT because ASSERT cannot return from a function with a result. A missing view is
  // reported with its caption and comes back as null, so the callers assert before dereferencing.
  // The controller must outlive the view, which the tests ensure by declaring it first.
  std::unique_ptr<DialogView> Show(DialogController& controller) {
    std::unique_ptr<DialogView> view = views.Make(controller, nullptr);
    EXPECT_NE(view, nullptr) << controller.Caption();
    if (!view) return view;
    view->Start();
    view->show();
    return view;
  }
  // Widgets here are named "control" followed by the id. A missing one is reported by id, but null
  // is still returned.
  template <class T>
  T* Child(DialogView& view, int id) {
    T* child = view.findChild<T*>(QString("control%1").arg(id));
    EXPECT_NE(child, nullptr) << id;
    return child;
  }
  void Keep(DialogView& view, const std::string& name) {
    EXPECT_TRUE(view.grab().save(QString::fromStdString((OutputDir() / (name + ".png")).string())));
  }

  qor::testing::FakeApp app;
  DialogViews views;
};

// Fill All reaches the boxes in kBosBoxes and no others: the BOS mask grows from 0x1 to 0x3FFF,
// while the comparison mask stays 0x8.
TEST_F(ConditionViewsTest, FillAllLeavesMissionAndComparisonBoxes) {
  CConditionEventBoxDialog dlg;
  dlg.missionMask = 0x4;
  dlg.comparisonMask = 0x8;
  dlg.bosMask = 0x1;
  auto view = Show(dlg);
  ASSERT_TRUE(view);
  EXPECT_TRUE(Child<QCheckBox>(*view, 1341)->isChecked());
  // This tick is made by hand before Fill All, so the test also shows that a user's choice
  // survives it. It adds bit 0 to the mission mask, 0x4 becoming 0x5.
  QTest::mouseClick(Child<QCheckBox>(*view, 1260), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(*view, kFillAllButton), Qt::LeftButton);
  for (const MaskBox& b : kBosBoxes) EXPECT_TRUE(Child<QCheckBox>(*view, b.id)->isChecked()) << b.text;
  EXPECT_TRUE(Child<QCheckBox>(*view, 1293)->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(*view, 1261)->isChecked());
  Keep(*view, "condition_event_box_331");
  view->accept();
  EXPECT_TRUE(dlg.IsOk());
  EXPECT_EQ(dlg.missionMask, 0x5);
  EXPECT_EQ(dlg.comparisonMask, 0x8);
  EXPECT_EQ(dlg.bosMask, 0x3FFF);
}

// Radio buttons can show just one code, while the stored value has two bits set. Bit 6 (0x40) wins
// over bit 1 (0x2), and accepting writes back 0x40 alone, so the lower bit is lost.
TEST_F(ConditionViewsTest, CallbackOpensOnTheHigherBit) {
  CConditionCallbackDialog dlg;
  dlg.callbackCode = 0x2 | 0x40;
  auto view = Show(dlg);
  ASSERT_TRUE(view);
  // A radio button's name carries its bit number after the group id, a form that Child cannot
  // build from one integer.
  auto* dismounted = view->findChild<QRadioButton*>("control1424_6");
  ASSERT_NE(dismounted, nullptr);
  EXPECT_TRUE(dismounted->isChecked());
  EXPECT_FALSE(view->findChild<QRadioButton*>("control1424_1")->isChecked());
  Keep(*view, "condition_callback_306");
  view->accept();
  EXPECT_EQ(dlg.callbackCode, 0x40);
}

TEST_F(ConditionViewsTest, FriendlyRefusesZeroEnemyAcceptsIt) {
  CFriendlyNumbersDialog friendly;
  auto fv = Show(friendly);
  ASSERT_TRUE(fv);
  auto* edit = Child<QLineEdit>(*fv, CFriendlyNumbersDialog::kFriendly);
  // Key clicks insert into the present text, so the field is emptied first. Unlike setText, they
  // pass through the widget's own key handling.
  edit->clear();
  QTest::keyClicks(edit, "0");
  fv->accept();
  EXPECT_FALSE(friendly.IsOk());
  // A refused accept must leave the window open for correction.
  EXPECT_TRUE(fv->isVisible());
  Keep(*fv, "condition_friendly_numbers_286");
  fv->reject();

  CEnemyNumbersDialog enemy;
  auto ev = Show(enemy);
  ASSERT_TRUE(ev);
  Child<QLineEdit>(*ev, CEnemyNumbersDialog::kEnemy)->setText("0");
  Keep(*ev, "condition_enemy_numbers_285");
  ev->accept();
  EXPECT_TRUE(enemy.IsOk());
}

// With no units to choose from, the name button neither clears the typed text nor raises a
// message.
TEST_F(ConditionViewsTest, HierarchyNameWithoutUnitsKeepsTheText) {
  CConditionUnitStatusDialog dlg;
  auto view = Show(dlg);
  ASSERT_TRUE(view);
  auto* edit = Child<QLineEdit>(*view, kHierarchyNameEdit);
  QTest::keyClicks(edit, "1st PLT");
  QTest::mouseClick(Child<QPushButton>(*view, kHierarchyNameButton), Qt::LeftButton);
  EXPECT_EQ(edit->text(), "1st PLT");
  EXPECT_TRUE(app.messages.empty());
  Keep(*view, "condition_unit_status_307");
  view->reject();
}

TEST_F(ConditionViewsTest, EventBoxReferencesAddEveryBoxPerPress) {
  // The dialog borrows this list through a plain pointer, so the list is declared first and
  // outlives it.
  CConditionArray list;
  for (const char* n : {"A", "B"}) {
    auto box = std::make_unique<CConditionEventBox>();
    box->m_name = n;
    list.Add(std::move(box));
  }
  CAddEventBoxReferencesDialog dlg;
  dlg.eventBoxSource = &list;
  auto view = Show(dlg);
  ASSERT_TRUE(view);
  auto* add = Child<QPushButton>(*view, CAddDataReferencesDialog::kAdd);
  // Each press appends the whole source list without looking for duplicates, so two presses give
  // A, B, A, B.
  QTest::mouseClick(add, Qt::LeftButton);
  QTest::mouseClick(add, Qt::LeftButton);
  auto* rows = Child<QListWidget>(*view, 1417);
  ASSERT_EQ(rows->count(), 4);
  EXPECT_EQ(rows->item(2)->text(), "A");
  // Row 1 is the first B. Deleting goes by row and not by name, which leaves A, A, B with the
  // second B still there.
  rows->setCurrentRow(1);
  QTest::mouseClick(Child<QPushButton>(*view, CAddDataReferencesDialog::kDelete), Qt::LeftButton);
  EXPECT_EQ(rows->count(), 3);
  Keep(*view, "data_references_302");
  view->accept();
  EXPECT_EQ(dlg.names, (std::vector<std::string>{"A", "A", "B"}));
}

// Every dialog, as it first shows.
TEST_F(ConditionViewsTest, EveryDialogHasAView) {
  // The controllers are named locals because the table below holds only pointers to them.
  CObjectiveEllipseDialog d151;
  CPreventPenetrationBoxDialog d287;
  CConditionHierarchyCountDialog d303;
  CConditionDistanceDialog d305;
  CConditionNumberOfTargetsDialog d308;
  CConditionNumberOfBreachersDialog d309;
  CConditionCompareEventBoxesDialog d330;
  COrderDataEditDialog d295;
  CObjectiveDataDialog d296;
  CDivideForceDialog d297;
  CFormationDataDialog d298;
  CForcePercentageDialog d299;
  // The text is set before the view is made, so that it is there when the window first shows.
  d299.label = "Vehicle Count";
  CSpecifiedForceDialog d301;
  CCommonWeaponRangeDialog d304;
  // Pairs a controller with its picture's name. A new dialog needs a line here to have its
  // registration and title checked.
  const std::pair<DialogController*, const char*> all[] = {{&d151, "condition_objective_ellipse_151"},
                                                           {&d287, "condition_penetration_box_287"},
                                                           {&d303, "condition_hierarchy_count_303"},
                                                           {&d305, "condition_distance_305"},
                                                           {&d308, "condition_number_of_targets_308"},
                                                           {&d309, "condition_number_of_breachers_309"},
                                                           {&d330, "condition_compare_event_boxes_330"},
                                                           {&d295, "data_order_data_edit_295"},
                                                           {&d296, "data_objective_296"},
                                                           {&d297, "data_divide_force_297"},
                                                           {&d298, "data_formation_298"},
                                                           {&d299, "data_force_percentage_299"},
                                                           {&d301, "data_specified_force_301"},
                                                           {&d304, "data_common_weapon_range_304"}};
  for (const auto& [dialog, name] : all) {
    auto view = Show(*dialog);
    ASSERT_TRUE(view) << name;
    EXPECT_EQ(view->windowTitle().toStdString(), dialog->Caption());
    Keep(*view, name);
    view->reject();
  }
  // The caption of control 1404 comes from the controller and is not fixed in the view, so a
  // second wording is tried.
  CForcePercentageDialog label;
  label.label = "Number Of Vehicles";
  auto view = Show(label);
  EXPECT_EQ(view->findChild<QLabel*>("control1404")->text(), "Number Of Vehicles");
}

}  // namespace
}  // namespace qor
