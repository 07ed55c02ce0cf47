/*
 * Checks how the dialogs for AI order data turn their boxes, lists and number fields into stored
 * words, rectangles and distances, and which input they refuse. The earlier cases open a dialog
 * object directly, set controls by id, press OK and read its fields. The last two go through
 * AddDatum and Edit instead, which run several dialogs in a row, so their answers are queued
 * beforehand in the order the dialogs will appear.
 */
#include "builder/forceedit/ai_order_data_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/forceedit/edit_dialog_runner.h"
#include "builder/mapedit/data_reference_dialog.h"
#include "common/dialogs/entry_dialogs.h"
#include "common/testing/fake_app.h"
#include "model/orders/ai_order_data.h"
#include "model/orders/ai_order_data_kinds.h"
#include "tests/builder/mapedit/builder_dialog_app.h"

namespace {

using qor::DialogController;
using qor::testing::As;
using qor::testing::BuilderDialogApp;
using qor::testing::FakeApp;

TEST(ForcePercentageDialog, WordsComeFromTheBoxesAlone) {
  FakeApp app;
  CForcePercentageDialog dlg;
  dlg.referencedForce = 0x800;  // a bit no box stands for
  dlg.label = "Number Of Vehicles";
  dlg.value = 7;
  dlg.Open();
  EXPECT_EQ(dlg.ControlText(CForcePercentageDialog::kLabel), "Number Of Vehicles");
  EXPECT_EQ(dlg.ControlText(CForcePercentageDialog::kValue), "7");
  dlg.SetControlText(1291, "1");  // Company
  dlg.SetControlText(1341, "1");  // Breach
  ASSERT_TRUE(dlg.PressOK());
  // The two ticked boxes make up 0x6. The starting 0x800 is gone because OK builds the word anew
  // from the boxes instead of merging it with the old value.
  EXPECT_EQ(dlg.referencedForce, 0x6);
  EXPECT_EQ(dlg.bosWord, 0);

  CForcePercentageDialog bad;
  bad.Open();
  bad.SetControlText(CForcePercentageDialog::kValue, "ten");
  EXPECT_FALSE(bad.PressOK());
  EXPECT_EQ(bad.FailedControl(), CForcePercentageDialog::kValue);

  CSpecifiedForceDialog specified;
  specified.referencedForce = 0x2;
  specified.Open();
  EXPECT_TRUE(specified.PressButton(qor::kFillAllButton));
  // The button changes the field at once, without OK: 0x3FFF is the low fourteen bits. The force
  // word beside it keeps its 0x2.
  EXPECT_EQ(specified.bosWord, 0x3FFF);
  EXPECT_EQ(specified.referencedForce, 0x2);
}

TEST(CommonWeaponRangeDialog, FactionFromThePairsOfBoxes) {
  FakeApp app;
  // Every row fits one sum: enemy counts 1, neutral counts 2 and friendly adds nothing. Enemy with
  // neutral gives 3, friendly with neutral gives 2, and no box at all reads the same as friendly,
  // 0.
  const struct {
    bool friendly, enemy, neutral;
    int faction;
  } cases[] = {{true, false, false, 0}, {true, true, false, 1},   {false, true, true, 3},
               {false, false, true, 2}, {false, false, false, 0}, {true, false, true, 2}};
  for (const auto& c : cases) {
    CCommonWeaponRangeDialog dlg;
    // Starting from 1 means that the rows expecting 0, 2 or 3 can pass only if OK really wrote the
    // field.
    dlg.faction = 1;
    dlg.Open();
    dlg.SetControlText(CCommonWeaponRangeDialog::kFriendly, c.friendly ? "1" : "0");
    dlg.SetControlText(CCommonWeaponRangeDialog::kEnemy, c.enemy ? "1" : "0");
    dlg.SetControlText(CCommonWeaponRangeDialog::kNeutral, c.neutral ? "1" : "0");
    ASSERT_TRUE(dlg.PressOK());
    EXPECT_EQ(dlg.faction, c.faction) << c.friendly << c.enemy << c.neutral;
  }
  const struct {
    int faction;
    const char* boxes;  // friendly, enemy, neutral
  } opening[] = {{0, "100"}, {1, "010"}, {2, "001"}, {3, "011"}};
  for (const auto& o : opening) {
    CCommonWeaponRangeDialog dlg;
    dlg.faction = o.faction;
    dlg.Open();
    // The three box texts are joined in the order friendly, enemy, neutral, so faction 3 must open
    // as "011".
    const std::string shown = dlg.ControlText(CCommonWeaponRangeDialog::kFriendly) +
                              dlg.ControlText(CCommonWeaponRangeDialog::kEnemy) +
                              dlg.ControlText(CCommonWeaponRangeDialog::kNeutral);
    EXPECT_EQ(shown, o.boxes) << o.faction;
  }
}

TEST(DivideForceDialog, OneMissionAndOneEchelon) {
  FakeApp app;
  CDivideForceDialog dlg;
  dlg.word = 0x2 | 0x1 | 0x8 | 0x40;  // two of each: the higher ones show
  dlg.Open();
  EXPECT_EQ(dlg.ControlText(CDivideForceDialog::kMission), "4");
  EXPECT_EQ(dlg.ControlText(CDivideForceDialog::kEchelon), "1");
  ASSERT_TRUE(dlg.PressOK());
  // Echelon 1 stands for 0x2 and mission 4 for 0x40, which together make 0x42. The lower bit of
  // each pair, 0x1 and 0x8, is lost on OK.
  EXPECT_EQ(dlg.word, 0x42);
  dlg.Open();
  // A mission of -1 means no selection and adds no bit, so echelon 0 alone leaves 0x1.
  dlg.SetControlText(CDivideForceDialog::kMission, "-1");
  dlg.SetControlText(CDivideForceDialog::kEchelon, "0");
  ASSERT_TRUE(dlg.PressOK());
  EXPECT_EQ(dlg.word, 0x1);
}

TEST(ObjectiveDataDialog, OpeningTakesTheSelectedEllipse) {
  FakeApp app;
  CObjectiveDataDialog without;
  without.Open();
  // rfind with position 0 can match only at the start, so this compares the beginning of the
  // message and leaves the rest open.
  EXPECT_EQ(app.messages.back().text.rfind("No Event Ellipse has been selected.", 0), 0u);
  // The ellipse is read when a dialog opens, so it has to be set before the second one does.
  app.State().eventEllipse = {true, 1, 2, 3, 4};
  CObjectiveDataDialog with;
  with.Open();
  EXPECT_EQ(app.messages.back().text,
            "The objective ellipse has been set to the currently selected Event Ellipse dimensions.");
  EXPECT_EQ(app.messages.back().caption, "Error!");
  EXPECT_EQ(with.right, 3);
  with.SetControlText(CObjectiveDataDialog::kMaxWidth, "5001");
  // A refused OK leaves the dialog usable, so the same object can be corrected to the limit, 5000,
  // and pressed again.
  EXPECT_FALSE(with.PressOK());
  with.SetControlText(CObjectiveDataDialog::kMaxWidth, "5000");
  EXPECT_TRUE(with.PressOK());
}

// The Objective datum added over the real dialogs; No to the question keeps
// the rectangle the dialog took.
TEST(DataEditWithDialogs, ObjectiveKeepsTheEllipseTheDialogTook) {
  BuilderDialogApp app;
  app.State().eventEllipse = {true, 10, 20, 30, 40};
  CUOrdAIOrderDataArray list;
  app.AnswerChoices({0});
  // Messages are answered in the order they come: Ok for the notice that the ellipse was taken,
  // then No for the question after it.
  app.AnswerMessages({qor::MsgResult::Ok, qor::MsgResult::No});
  app.AnswerDialogs({As<CAddDataReferencesDialog>([](auto& d) { d.PressOK(); }),
                     As<COrderDataEditDialog>([](auto& d) {
                       d.SetControlText(COrderDataEditDialog::kName, "Obj 1");
                       d.PressOK();
                     }),
                     As<CObjectiveDataDialog>([](auto& d) { d.PressOK(); })});
  ASSERT_TRUE(list.AddDatum(nullptr, &list));
  auto* obj = dynamic_cast<CUOrdAIOrderDataObjective*>(list[0]);
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->m_dataName, "Obj 1");
  EXPECT_EQ(obj->m_rect, (CRect{10, 20, 30, 40}));
  EXPECT_EQ(obj->m_playerInput, 0);
}

TEST(DataEditWithDialogs, OrpDistanceTakesMinus99AndRefusesZero) {
  BuilderDialogApp app;
  CUOrdAIOrderDataORP orp;
  app.AnswerDialogs({As<CAddDataReferencesDialog>([](auto& d) { d.PressOK(); }),
                     As<COrderDataEditDialog>([](auto& d) { d.PressOK(); }),
                     As<CFormationDataDialog>([](auto& d) { d.PressOK(); }),
                     As<CEnterNumberDialog>([](auto& d) {
                       // Zero is refused with the range message and the number dialog runs a
                       // second time, opening with 0 shown, so two answers are queued for it. The
                       // -99 given then is accepted although it lies outside 1 to 10000.
                       d.SetControlText(CEnterNumberDialog::kValue, "0");
                       d.PressOK();
                     }),
                     As<CEnterNumberDialog>([](auto& d) {
                       EXPECT_EQ(d.ControlText(CEnterNumberDialog::kValue), "0");
                       d.SetControlText(CEnterNumberDialog::kValue, "-99");
                       d.PressOK();
                     })});
  ASSERT_TRUE(orp.Edit(nullptr, nullptr));
  EXPECT_EQ(orp.m_defaultDistance, -99.0f);
  EXPECT_EQ(app.messages.back().text, qor::IntegerRangeText(1, 10000));
}

}  // namespace
