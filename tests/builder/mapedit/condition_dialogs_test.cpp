/*
 * Drives the builder's condition dialogs and data reference lists without a user: a test fills a
 * dialog's fields, opens it, types into controls by id, presses buttons and reads the fields back.
 * Values go from the fields to the controls on Open and return on OK or, where a test checks it,
 * on another button. In the last two tests the model runs the dialogs itself through AddCondition,
 * so their answers are queued beforehand in the order in which they will be needed.
 */
#include "builder/mapedit/condition_dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builder/forceedit/edit_dialog_runner.h"
#include "builder/mapedit/data_reference_dialog.h"
#include "common/dialogs/entry_dialogs.h"
#include "common/testing/fake_app.h"
#include "model/orders/ai_order_data.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/condition_force_count.h"
#include "model/scenario/qor_doc.h"
#include "tests/builder/mapedit/builder_dialog_app.h"

namespace {

using qor::DialogController;
using qor::testing::As;
using qor::testing::BuilderDialogApp;
using qor::testing::FakeApp;

std::string Shown(const DialogController& d, int id) { return d.ControlText(id); }

TEST(ConditionDialogs, FillAllChecksEveryBosBoxAndLeavesTheOthers) {
  FakeApp app;
  CConditionEventBoxDialog dlg;
  dlg.missionMask = 0x5;
  dlg.comparisonMask = 0x2;
  dlg.bosMask = 0x3;
  dlg.Open();
  EXPECT_EQ(Shown(dlg, 1260), "1");
  EXPECT_EQ(Shown(dlg, 1291), "0");
  EXPECT_EQ(Shown(dlg, 1310), "1");
  EXPECT_EQ(Shown(dlg, 1304), "0");
  // Control 1342 adds 0x10 to the mission mask, and 0x5 | 0x10 is 0x15. That value is expected
  // right after Fill All and before OK, so the button must take over the boxes as they stand and
  // not lose what was checked by hand.
  dlg.SetControlText(1342, "1");  // Assault checked by hand before Fill All
  EXPECT_TRUE(dlg.PressButton(qor::kFillAllButton));
  for (const qor::MaskBox& b : qor::kBosBoxes) EXPECT_EQ(Shown(dlg, b.id), "1") << b.text;
  EXPECT_EQ(dlg.bosMask, 0x3FFF);
  EXPECT_EQ(dlg.missionMask, 0x15);
  EXPECT_EQ(Shown(dlg, 1292), "1");
  EXPECT_EQ(Shown(dlg, 1261), "0");
  ASSERT_TRUE(dlg.PressOK());
  EXPECT_EQ(dlg.missionMask, 0x15);
  EXPECT_EQ(dlg.comparisonMask, 0x2);
  EXPECT_EQ(dlg.bosMask, 0x3FFF);
}

// A stored code may have several bits, but a radio group shows one button, numbered by the highest
// bit. 0x5 has bits 0 and 2, so button 2 is shown and OK stores 1 << 2, which is 0x4; the lower
// bit is dropped. 0x8000 has no button here, shows -1 for no choice and is stored as 0.
TEST(ConditionDialogs, RadioGroupsHoldTheHigherBit) {
  FakeApp app;
  const struct {
    int code;
    const char* shown;
    int stored;
  } cases[] = {
      {0x5, "2", 0x4}, {0x4000 | 0x1, "14", 0x4000}, {0, "-1", 0}, {0x8000, "-1", 0}, {0x1, "0", 0x1}};
  for (const auto& c : cases) {
    CConditionCallbackDialog dlg;
    dlg.callbackCode = c.code;
    dlg.Open();
    EXPECT_EQ(Shown(dlg, CConditionCallbackDialog::kCode), c.shown) << c.code;
    ASSERT_TRUE(dlg.PressOK());
    EXPECT_EQ(dlg.callbackCode, c.stored) << c.code;
  }
  CConditionUnitStatusDialog status;
  // 0x30 has bits 4 and 5, so button 5 is shown; clearing the choice with -1 stores 0.
  status.capabilityCode = 0x30;
  status.Open();
  EXPECT_EQ(Shown(status, CConditionUnitStatusDialog::kType), "5");
  status.SetControlText(CConditionUnitStatusDialog::kType, "-1");
  ASSERT_TRUE(status.PressOK());
  EXPECT_EQ(status.capabilityCode, 0);
}

// The friendly count must be 1 to 20000, while the enemy count and both counts of the ellipse
// dialog may be 0. The box dialog tests the upper end: 20001 is refused, 20000 taken. Text that is
// no number gets a message of its own instead of the range.
TEST(ConditionDialogs, NumberRangesOfTheNumbersDialogs) {
  FakeApp app;
  CFriendlyNumbersDialog friendly;
  friendly.Open();
  friendly.SetControlText(CFriendlyNumbersDialog::kFriendly, "0");
  EXPECT_FALSE(friendly.PressOK());
  EXPECT_EQ(friendly.FailedControl(), CFriendlyNumbersDialog::kFriendly);
  EXPECT_EQ(app.messages.back().text, qor::IntegerRangeText(1, 20000));

  CEnemyNumbersDialog enemy;
  enemy.Open();
  enemy.SetControlText(CEnemyNumbersDialog::kEnemy, "0");
  EXPECT_TRUE(enemy.PressOK());

  CObjectiveEllipseDialog ellipse;
  ellipse.Open();
  ellipse.SetControlText(CObjectiveEllipseDialog::kFriendly, "0");
  ellipse.SetControlText(CObjectiveEllipseDialog::kEnemy, "0");
  EXPECT_TRUE(ellipse.PressOK());
  EXPECT_EQ(ellipse.numberOfFriendly, 0);

  CPreventPenetrationBoxDialog box;
  box.Open();
  box.SetControlText(CPreventPenetrationBoxDialog::kEnemy, "many");
  EXPECT_FALSE(box.PressOK());
  EXPECT_EQ(app.messages.back().text, qor::IntegerFieldText());
  box.SetControlText(CPreventPenetrationBoxDialog::kEnemy, "20001");
  EXPECT_FALSE(box.PressOK());
  box.SetControlText(CPreventPenetrationBoxDialog::kEnemy, "20000");
  EXPECT_TRUE(box.PressOK());
  EXPECT_EQ(box.numberOfEnemy, 20000);
}

// With no document, or one without units, there are no names to offer. The button still counts as
// handled, asks nothing and keeps the typed text, which it also copies into hierarchyName.
TEST(ConditionDialogs, HierarchyNameWithoutUnitsShowsNothing) {
  FakeApp app;
  CQorDoc doc;
  ASSERT_EQ(doc.GetUnits(), nullptr);
  // The cast gives both items the type CQorDoc*; a bare nullptr beside &doc would leave the list
  // without a single type to deduce.
  for (CQorDoc* context : {static_cast<CQorDoc*>(nullptr), &doc}) {
    CConditionDistanceDialog dlg;
    dlg.context = context;
    dlg.Open();
    dlg.SetControlText(qor::kHierarchyNameEdit, "As typed");
    EXPECT_TRUE(dlg.PressButton(qor::kHierarchyNameButton));
    EXPECT_EQ(Shown(dlg, qor::kHierarchyNameEdit), "As typed");
    EXPECT_EQ(dlg.hierarchyName, "As typed");
  }
  EXPECT_TRUE(app.messages.empty());  // no chooser asked
}

// One press adds the names of the event boxes in list order and passes over the vehicle count
// between them. Presses add up, so duplicates stay.
TEST(DataReferencesDialog, EventBoxVariantAddsEveryBoxAtEachPress) {
  FakeApp app;
  CConditionArray list;
  auto a = std::make_unique<CConditionEventBox>();
  a->m_name = "A";
  list.Add(std::move(a));
  list.Add(std::make_unique<CConditionVehicleCount>());
  auto b = std::make_unique<CConditionEventBox>();
  b->m_name = "B";
  list.Add(std::move(b));
  CAddEventBoxReferencesDialog dlg;
  dlg.eventBoxSource = &list;
  dlg.Open();
  dlg.PressButton(CAddDataReferencesDialog::kAdd);
  dlg.PressButton(CAddDataReferencesDialog::kAdd);
  EXPECT_EQ(dlg.Rows(), (std::vector<std::string>{"A", "B", "A", "B"}));
  ASSERT_TRUE(dlg.PressOK());
  EXPECT_EQ(dlg.names, dlg.Rows());
}

TEST(DataReferencesDialog, AddChoosesADatumDeleteRemovesTheSelection) {
  FakeApp app;
  CUOrdAIOrderDataArray data;
  auto lane = std::make_unique<CUOrdAIOrderDataBreachLane>();
  lane->m_dataName = "Lane";
  data.Add(std::move(lane));
  CAddDataReferencesDialog dlg;
  dlg.names = {"Old"};
  dlg.dataSource = &data;
  dlg.Open();
  EXPECT_EQ(dlg.Rows(), (std::vector<std::string>{"Old"}));
  // One answer for each Add: the datum, a cancel, the datum again. The same name may be listed
  // twice.
  app.AnswerChoices({0, -1, 0});
  dlg.PressButton(CAddDataReferencesDialog::kAdd);
  dlg.PressButton(CAddDataReferencesDialog::kAdd);  // cancelled: nothing
  dlg.PressButton(CAddDataReferencesDialog::kAdd);
  EXPECT_EQ(dlg.names, (std::vector<std::string>{"Old", "Lane", "Lane"}));
  EXPECT_FALSE(dlg.PressButton(CAddDataReferencesDialog::kDelete));  // no selection
  // Delete acts on the selected row; removing row 0, "Old", leaves the two "Lane" rows.
  dlg.SelectRow(0);
  EXPECT_TRUE(dlg.PressButton(CAddDataReferencesDialog::kDelete));
  EXPECT_EQ(dlg.Rows(), (std::vector<std::string>{"Lane", "Lane"}));

  // Without a source Add does nothing; the names are still edited.
  CAddDataReferencesDialog none;
  none.names = {"Only"};
  none.Open();
  none.PressButton(CAddDataReferencesDialog::kAdd);
  none.SelectRow(0);
  none.PressButton(CAddDataReferencesDialog::kDelete);
  ASSERT_TRUE(none.PressOK());
  EXPECT_TRUE(none.names.empty());
}

// The model's edits over the real dialogs.
TEST(ConditionEditWithDialogs, BreachesCompleteRefusesAnEmptyListThenTakesTheDialogs) {
  BuilderDialogApp app;
  CUOrdAIOrderDataArray data;
  auto lane = std::make_unique<CUOrdAIOrderDataBreachLane>();
  lane->m_dataName = "Lane 1";
  data.Add(std::move(lane));
  CConditionArray list;
  app.AnswerChoices({10, 0});  // "Breaches Complete", then the datum
  // The reference dialog is scripted twice because the model does not accept an empty list and
  // asks again. The scripts must stand in the order in which AddCondition runs the dialogs; As
  // fails the test if another class turns up.
  app.AnswerDialogs({As<CAddDataReferencesDialog>([](auto& d) { d.PressOK(); }),
                     As<CAddDataReferencesDialog>([](auto& d) {
                       d.PressButton(CAddDataReferencesDialog::kAdd);
                       d.PressOK();
                     }),
                     As<CConditionNumberOfTargetsDialog>([](auto& d) {
                       d.SetControlText(1262, "1");
                       d.PressOK();
                     }),
                     As<CEnterNumberDialog>([](auto& d) {
                       d.SetControlText(CEnterNumberDialog::kValue, "3");
                       d.PressOK();
                     })});
  ASSERT_TRUE(list.AddCondition(4, nullptr, &data));
  auto* c = dynamic_cast<CConditionBreachesComplete*>(list[0]);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->m_dataReferences, (std::vector<std::string>{"Lane 1"}));
  EXPECT_EQ(c->m_compare, 0x4);
  EXPECT_EQ(c->m_breaches, 3);
  EXPECT_EQ(app.dialogsRun, (std::vector<std::string>{"Add Data References", "Add Data References",
                                                      "Condition Number Of Targets Dialog", "Enter Number"}));
}

TEST(ConditionEditWithDialogs, EventKindsThroughTheirDialogs) {
  BuilderDialogApp app;
  CConditionArray list;
  app.AnswerChoices({2, 3});  // "Friendly Numbers", then "Time Limit" of those left
  app.AnswerDialogs({As<CFriendlyNumbersDialog>([](auto& d) {
                       d.SetControlText(CFriendlyNumbersDialog::kFriendly, "0");
                       // A refused OK leaves the dialog usable, so the same script can type a
                       // valid number and press again.
                       EXPECT_FALSE(d.PressOK());
                       d.SetControlText(CFriendlyNumbersDialog::kFriendly, "4");
                       d.PressOK();
                     }),
                     As<CTimeEntryDialog>([](auto& d) {
                       d.SetControlText(CTimeEntryDialog::kHours, "1");
                       d.SetControlText(CTimeEntryDialog::kMinutes, "30");
                       d.PressOK();
                     })});
  ASSERT_TRUE(list.AddCondition(2, nullptr, nullptr));
  ASSERT_TRUE(list.AddCondition(2, nullptr, nullptr));
  EXPECT_EQ(static_cast<CConditionFriendlyNumbers*>(list[0])->m_count, 4);
  // 1 hour and 30 minutes are 3600 + 1800 = 5400 seconds.
  EXPECT_EQ(static_cast<CConditionTimeLimit*>(list[1])->m_limit.GetTotalSeconds(), 5400);
}

}  // namespace
