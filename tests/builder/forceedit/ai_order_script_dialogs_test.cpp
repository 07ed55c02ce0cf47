// The AI order script dialogs driven as the user drives them: nested edits
// on copies, the hierarchy order's order type and target checks, the toggle
// and direction dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "builder/forceedit/ai_order_edit_dialog.h"
#include "builder/forceedit/ai_order_phase_dialogs.h"
#include "builder/forceedit/hierarchy_order_dialog.h"
#include "builder/mapedit/data_reference_dialog.h"
#include "common/archive.h"
#include "model/equipment/qor_database.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/toggle_order.h"
#include "model/scenario/qor_doc.h"
#include "tests/builder/mapedit/builder_dialog_app.h"

namespace {

using qor::testing::As;
using qor::testing::BuilderDialogApp;

// Turns an object into its saved bytes, so that two states of a whole script can be compared at
// once, nested orders included. The flush comes before the return because bytes still held by the
// archive would be missing from the result.
std::vector<uint8_t> Stored(CObject& object) {
  std::vector<uint8_t> bytes;
  CArchive ar(&bytes);
  object.Serialize(ar);
  ar.Flush();
  return bytes;
}

// A script with one phase, one sustain order and one hierarchy order in it.
std::unique_ptr<CUOrdAIOrder> DeepScript() {
  auto order = std::make_unique<CUOrdAIOrder>();
  order->m_orderName = "Attack";
  auto datum = std::make_unique<CUOrdAIOrderData>();
  datum->m_dataName = "Obj";
  // Each child is filled in before it is moved into its parent. After the move the local pointer
  // has given up the object and must not be used to reach it.
  order->Data()->Add(std::move(datum));
  auto phase = std::make_unique<CUOrdAIOrderPhase>();
  phase->m_phaseName = "Move";
  auto sustain = std::make_unique<CUOrdAIOrderPhaseOrder>();
  sustain->m_lastOrderText = "Go";
  auto hierarchy = std::make_unique<CUOrdAIHierarchyOrder>();
  // Toggle bit 0x2 is Hold Fire and target 0x2 is the All box. EditEveryDepth changes both, to 0x2
  // | 0x8 and to 0x10.
  hierarchy->SetOrder(std::make_unique<CUOrdToggleOrder>(0x2));
  hierarchy->m_targetCode = 0x2;
  sustain->HierarchyOrders().Add(std::move(hierarchy));
  phase->SustainOrders().Add(std::move(sustain));
  order->Phases().Add(std::move(phase));
  return order;
}

// Opens every level down to the toggle's bits, changing each on the way;
// the outermost dialog then ends as `outerOk` says.
void EditEveryDepth(BuilderDialogApp& app, bool outerOk) {
  // The answers are queued from the outermost dialog inwards, because each dialog opens the next
  // one while its own PressButton is still running. The code after a PressButton therefore sees
  // the result of every deeper edit.
  app.AnswerDialogs({
      As<CAIOrderEditDialog>([outerOk](CAIOrderEditDialog& d) {
        d.SetControlText(CAIOrderEditDialog::kName, "Renamed");
        d.SelectRow(CAIOrderEditDialog::kPhases, 0);
        EXPECT_TRUE(d.PressButton(CAIOrderEditDialog::kPhaseEdit));
        EXPECT_EQ(d.ControlText(CAIOrderEditDialog::kName), "Renamed") << "read before the edit";
        // The row already carries the name given in the nested phase dialog, although this outer
        // dialog has not ended yet. Its own Cancel must still be able to undo that.
        EXPECT_EQ(d.Rows(CAIOrderEditDialog::kPhases), (std::vector<std::string>{"Moved"}));
        // Both branches of a conditional expression must agree in type, so the result of PressOK
        // is cast to void to match PressCancel.
        outerOk ? (void)d.PressOK() : d.PressCancel();
      }),
      As<CAIOrderPhaseDialog>([](CAIOrderPhaseDialog& d) {
        d.SetControlText(CAIOrderPhaseDialog::kName, "Moved");
        d.SelectRow(CAIOrderPhaseDialog::kSustain, 0);
        EXPECT_TRUE(d.PressButton(CAIOrderPhaseDialog::kSustainEdit));
        EXPECT_EQ(d.Rows(CAIOrderPhaseDialog::kSustain), (std::vector<std::string>{"Went"}));
        EXPECT_TRUE(d.PressOK());
      }),
      As<CAIPhaseOrderDialog>([](CAIPhaseOrderDialog& d) {
        d.SetControlText(CAIPhaseOrderDialog::kText, "Went");
        d.SelectRow(CAIPhaseOrderDialog::kOrders, 0);
        EXPECT_TRUE(d.PressButton(CAIPhaseOrderDialog::kOrderEdit));
        // Hold Fire was carried from the start and Sprint is added one level further down. The
        // space before the last bracket is part of the expected text.
        EXPECT_EQ(d.Rows(CAIPhaseOrderDialog::kOrders),
                  (std::vector<std::string>{"Toggle Order (Hold Fire, Sprint) (Assault Force )"}));
        EXPECT_TRUE(d.PressOK());
      }),
      As<CHierarchyOrderDialog>([](CHierarchyOrderDialog& d) {
        d.SetControlText(1336, "0");                                          // All off
        d.SetControlText(1342, "1");                                          // Assault on
        EXPECT_TRUE(d.PressButton(CHierarchyOrderDialog::kOrderTypeButton));  // chooser: Toggle Order
        EXPECT_TRUE(d.PressOK());
      }),
      As<CToggleOrderDialog>([](CToggleOrderDialog& d) {
        d.SetControlText(1032, "1");  // Sprint
        EXPECT_TRUE(d.PressOK());
      }),
      As<CAddDataReferencesDialog>([](CAddDataReferencesDialog& d) { EXPECT_TRUE(d.PressOK()); }),
  });
  // One choice is queued because only the Order Type button asks for one. Index 0 is Toggle Order,
  // the kind already carried, so that toggle is edited and its 0x2 survives.
  app.AnswerChoices({0});
}

TEST(AIOrderScriptEdit, CancelAtTheOutermostLevelKeepsTheStoredScript) {
  BuilderDialogApp app;
  CQorDatabase db;
  CQorDoc doc;
  std::unique_ptr<CUOrdAIOrder> order = DeepScript();
  const std::vector<uint8_t> before = Stored(*order);
  EditEveryDepth(app, false);
  EXPECT_FALSE(order->EditWithDialog(&db, &doc));
  // Six dialogs means that the whole chain ran and every nested level had ended with OK before the
  // outermost Cancel dropped it.
  EXPECT_EQ(app.dialogsRun.size(), 6u);
  EXPECT_EQ(Stored(*order), before);

  // The same edits with OK reach the stored script at every depth.
  EditEveryDepth(app, true);
  ASSERT_TRUE(order->EditWithDialog(&db, &doc));
  EXPECT_EQ(order->m_orderName, "Renamed");
  auto* phase = static_cast<CUOrdAIOrderPhase*>(order->Phases().GetAt(0));
  EXPECT_EQ(phase->m_phaseName, "Moved");
  auto* sustain = static_cast<CUOrdAIOrderPhaseOrder*>(phase->SustainOrders().GetAt(0));
  EXPECT_EQ(sustain->m_lastOrderText, "Went");
  auto* hierarchy = static_cast<CUOrdAIHierarchyOrder*>(sustain->HierarchyOrders().GetAt(0));
  // The target is rebuilt from the boxes: All was cleared and Assault set, so 0x2 gives way to
  // 0x10.
  EXPECT_EQ(hierarchy->m_targetCode, 0x10);
  // The toggle dialog opened with Hold Fire set and the answer ticked only Sprint, so the old bit
  // stays beside the new one.
  EXPECT_EQ(static_cast<CUOrdToggleOrder*>(hierarchy->GetOrder())->m_standingValue, 0x2 | 0x8);
}

TEST(AIOrderScriptEdit, CancelInANestedDialogDropsOnlyThatLevel) {
  BuilderDialogApp app;
  CQorDatabase db;
  CQorDoc doc;
  std::unique_ptr<CUOrdAIOrder> order = DeepScript();
  app.AnswerDialogs({
      As<CAIOrderEditDialog>([](CAIOrderEditDialog& d) {
        d.SelectRow(CAIOrderEditDialog::kPhases, 0);
        // The nested dialog types a new name and then cancels. The outer dialog stays open and can
        // go on to delete the phase and end with OK.
        d.PressButton(CAIOrderEditDialog::kPhaseEdit);
        // Deleting the last phase leaves an empty list.
        d.SelectRow(CAIOrderEditDialog::kPhases, 0);
        EXPECT_TRUE(d.PressButton(CAIOrderEditDialog::kPhaseDelete));
        EXPECT_TRUE(d.Rows(CAIOrderEditDialog::kPhases).empty());
        EXPECT_TRUE(d.PressOK());
      }),
      As<CAIOrderPhaseDialog>([](CAIOrderPhaseDialog& d) {
        d.SetControlText(CAIOrderPhaseDialog::kName, "Lost");
        d.PressCancel();
      }),
  });
  ASSERT_TRUE(order->EditWithDialog(&db, &doc));
  EXPECT_TRUE(order->Phases().IsEmpty());
  std::string text;
  order->AppendText(text);
  // An empty phase list is still printed under its heading, as the word None, with the tabs and
  // the CR LF line ends being part of the text.
  EXPECT_NE(text.find("\tORDER PHASES:\r\n\r\n\t\tNone\r\n"), std::string::npos);
}

TEST(AIOrderEditDialog, MasksComeFromTheBoxesAndFillAllSetsOnlyBos) {
  BuilderDialogApp app;
  CQorDatabase db;
  CUOrdAIOrder order;
  // The first two masks each join a bit that has a box, 0x1 and 0x8, with one that has none, 0x100
  // and 0x40. An exchange drops the second kind. The BOS mask starts with nothing but a bit that
  // has no box.
  order.m_c2Mask = 0x1 | 0x100;
  order.m_echelonMask = 0x8 | 0x40;
  order.m_bosMask = 0x10000;
  order.m_excludeBosMask = 0x2;
  CAIOrderEditDialog dlg;
  dlg.database = &db;
  dlg.order = &order;
  dlg.Open();
  EXPECT_EQ(dlg.ControlText(1080), "1");
  EXPECT_EQ(dlg.ControlText(1292), "1");
  EXPECT_EQ(dlg.ControlText(1315), "1");
  // Fill All first reads the boxes into the order, which is why the C2 and echelon masks lose
  // their extra bits here, before any OK. It then sets the BOS mask to fourteen bits and leaves
  // the exclude mask alone.
  ASSERT_TRUE(dlg.PressButton(CAIOrderEditDialog::kFillAll));
  EXPECT_EQ(order.m_bosMask, 0x3FFF);
  EXPECT_EQ(order.m_excludeBosMask, 0x2);
  EXPECT_EQ(order.m_c2Mask, 0x1) << "stored from the boxes at once";
  EXPECT_EQ(order.m_echelonMask, 0x8);
  dlg.SetControlText(1080, "0");
  dlg.SetControlText(1083, "1");
  ASSERT_TRUE(dlg.PressOK());
  EXPECT_EQ(order.m_c2Mask, 0);
  // Box 1083 adds 0x1 to the 0x8 that is still ticked, while clearing 1080 has emptied the C2
  // mask.
  EXPECT_EQ(order.m_echelonMask, 0x9);
}

TEST(AIOrderEditDialog, ReducedTemplateKeepsTheMasksAndIgnoresConditions) {
  BuilderDialogApp app;
  CUOrdAIOrder order;
  // 0x10000 has no box, so the full template would drop it on OK. The reduced template has no BOS
  // boxes to read and must leave the whole mask as it was.
  order.m_bosMask = 0x10000 | 0x1;
  order.m_longDescription = "kept";
  CAIOrderEditDialog dlg;
  dlg.templateId = CAIOrderEditDialog::kWizardTemplate;
  dlg.order = &order;
  dlg.Open();
  // A button that the template lacks reports false and changes nothing, and text set on a missing
  // control, as for 1302 below, is ignored in the same way.
  EXPECT_FALSE(dlg.PressButton(CAIOrderEditDialog::kConditionAdd));
  EXPECT_FALSE(dlg.PressButton(CAIOrderEditDialog::kFillAll));
  dlg.SetControlText(CAIOrderEditDialog::kName, "Wizard");
  dlg.SetControlText(1302, "0");  // no such box in this template
  ASSERT_TRUE(dlg.PressOK());
  EXPECT_EQ(order.m_orderName, "Wizard");
  EXPECT_EQ(order.m_bosMask, 0x10001);
  EXPECT_EQ(order.m_longDescription, "kept");
}

TEST(AIOrderEditDialog, ButtonsWithoutSelectionOrContextDoNothing) {
  BuilderDialogApp app;
  CQorDatabase db;
  std::unique_ptr<CUOrdAIOrder> order = DeepScript();
  CAIOrderEditDialog dlg;
  dlg.database = &db;
  dlg.order = order.get();
  dlg.Open();
  const std::vector<uint8_t> before = Stored(*order);
  // kLists pairs each list's title with its edit and remove buttons, so the loop follows that
  // table. No row is selected yet, and that alone makes these buttons refuse.
  for (const auto& list : CAIOrderEditDialog::kLists) {
    EXPECT_FALSE(dlg.PressButton(list.edit)) << list.title;
    EXPECT_FALSE(dlg.PressButton(list.remove)) << list.title;
  }
  // Without a document no Add or Edit acts; Add of data needs the database.
  dlg.SelectRow(CAIOrderEditDialog::kPhases, 0);
  EXPECT_FALSE(dlg.PressButton(CAIOrderEditDialog::kPhaseEdit));
  EXPECT_FALSE(dlg.PressButton(CAIOrderEditDialog::kAbortOrderAdd));
  EXPECT_TRUE(app.dialogsRun.empty());
  EXPECT_EQ(Stored(*order), before);

  // Delete reverts what was typed since the last exchange.
  dlg.SetControlText(CAIOrderEditDialog::kName, "typed");
  dlg.SetControlText(CAIOrderEditDialog::kDescription, "typed too");
  dlg.SelectRow(CAIOrderEditDialog::kData, 0);
  ASSERT_TRUE(dlg.PressButton(CAIOrderEditDialog::kDataDelete));
  // Delete writes the order back to the controls without reading them first, unlike Edit, which
  // keeps typed text. The name returns to "Attack", and the description is empty because
  // DeepScript sets none.
  EXPECT_EQ(dlg.ControlText(CAIOrderEditDialog::kName), "Attack");
  EXPECT_EQ(dlg.ControlText(CAIOrderEditDialog::kDescription), "");
  EXPECT_TRUE(dlg.Rows(CAIOrderEditDialog::kData).empty());
}

TEST(HierarchyOrderDialog, AnAIOrderNeedsATarget) {
  BuilderDialogApp app;
  CUOrdAIHierarchyOrder order;
  order.SetOrder(std::make_unique<CUOrdAIOrder>());
  CHierarchyOrderDialog refused;
  refused.order = &order;
  refused.Open();
  EXPECT_EQ(refused.ControlText(CHierarchyOrderDialog::kOrderType), "AI Order");
  // No target box is ticked, and an AI order may not be stored without a target, so OK reports an
  // error and the dialog stays open.
  EXPECT_FALSE(refused.PressOK());
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().caption, "Error!");
  EXPECT_EQ(app.messages.back().icon, qor::MsgIcon::Error);

  CHierarchyOrderDialog element;
  element.order = &order;
  element.Open();
  element.SetControlText(1083, "1");
  ASSERT_TRUE(element.PressOK());
  // The same box id has a different meaning per dialog: 1083 is 0x800 in the target code here, but
  // 0x1 in the echelon mask of the AI order dialog.
  EXPECT_EQ(order.m_targetCode, 0x800);
  EXPECT_EQ(order.m_orderMask, 0x80000);
}

// "Order Type..." on a carried toggle: the chosen kind and what is carried
// afterwards, and whether the toggle's own dialog was opened.
TEST(HierarchyOrderDialog, OrderTypeEditsTheSameKindAndReplacesAnother) {
  // A toggle's type mask is its standing bits joined with 0x4000, so 0x2 with Sprint ticked gives
  // 0x2 | 0x4000 | 0x8. Cancel Toggle Order is a different kind and is made anew, so the old 0x2
  // is gone and 0x800000 | 0x8 remains. In the Suppress row the toggle's own bit equals the mask
  // of the chosen kind, yet it must still be replaced.
  const struct {
    int bits;  // the carried toggle's standing value
    const char* chosen;
    const char* carried;
    int carriedMask;
    bool toggleDialog;
  } cases[] = {
      {0x2, "Toggle Order", "Toggle Order", 0x2 | 0x4000 | 0x8, true},
      {0x2, "Cancel Toggle Order", "Cancel Toggle Order", 0x800000 | 0x8, true},
      // A lock bit shares the AI order's bit: the toggle is still no AI order
      // (which, without a document, is refused, so the toggle stays).
      {0x80000, "AI Order", "Toggle Order", 0x80000 | 0x4000, false},
      {0x40000000, "Suppress", "Suppress", 0x40000000, false},
      {0x2, "Detach Units", "Detach Units", 0x8000000, false},
  };
  for (const auto& c : cases) {
    BuilderDialogApp app;
    CUOrdAIHierarchyOrder order;
    order.SetOrder(std::make_unique<CUOrdToggleOrder>(c.bits));
    const auto names = CUnitOrderArray::TypeNames();
    // The index is looked up by name in the list of type names, so the test does not depend on the
    // order of the kinds.
    const int index = static_cast<int>(std::find(names.begin(), names.end(), c.chosen) - names.begin());
    app.AnswerChoices({index});
    // The answer is queued for every row, but rows that open no toggle dialog leave it unused. The
    // count of dialogs run tells the two apart.
    app.AnswerDialogs({As<CToggleOrderDialog>([](CToggleOrderDialog& d) {
      d.SetControlText(1032, "1");
      d.PressOK();
    })});
    CHierarchyOrderDialog dlg;
    dlg.order = &order;
    dlg.Open();
    dlg.SetControlText(1260, "1");
    ASSERT_TRUE(dlg.PressButton(CHierarchyOrderDialog::kOrderTypeButton)) << c.chosen;
    EXPECT_EQ(dlg.ControlText(CHierarchyOrderDialog::kOrderType), c.carried) << c.chosen;
    EXPECT_EQ(dlg.ControlText(1260), "1") << "the boxes were read first";
    EXPECT_EQ(order.GetOrder()->TypeMask(), c.carriedMask) << c.chosen;
    EXPECT_EQ(app.dialogsRun.size(), c.toggleDialog ? 1u : 0u) << c.chosen;
    if (std::string(c.chosen) == "Detach Units") {
      auto* detach = static_cast<CUOrdDetachUnits*>(order.GetOrder());
      // A newly chosen Detach Units order starts with both fields at 1, with no dialog asked to
      // set them.
      EXPECT_EQ(detach->m_kind, 1);
      EXPECT_EQ(detach->m_detach, 1);
    }
  }
}

TEST(HierarchyOrderDialog, AddingNeedsTheDialogAndTheReferences) {
  BuilderDialogApp app;
  // An empty list still counts as a data list, so the references are asked for. Passing nullptr
  // instead skips them.
  CUOrdAIOrderDataArray data;
  CUnitOrderArray list;
  // Cancel in the dialog: nothing added.
  app.AnswerDialogs({As<CHierarchyOrderDialog>([](CHierarchyOrderDialog& d) { d.PressCancel(); })});
  EXPECT_FALSE(list.AddHierarchyOrder(nullptr, &data));
  // Cancel in the references that follow: not added either.
  app.AnswerDialogs({As<CHierarchyOrderDialog>([](CHierarchyOrderDialog& d) { d.PressOK(); }),
                     As<CAddDataReferencesDialog>([](CAddDataReferencesDialog& d) { d.PressCancel(); })});
  EXPECT_FALSE(list.AddHierarchyOrder(nullptr, &data));
  // Without a data list no references are asked.
  app.AnswerDialogs({As<CHierarchyOrderDialog>([](CHierarchyOrderDialog& d) { d.PressOK(); })});
  EXPECT_TRUE(list.AddHierarchyOrder(nullptr, nullptr));
  EXPECT_EQ(list.GetSize(), 1);
  // The four runs are one for the first Cancel, two for the order and its refused references, and
  // one for the order that was added.
  EXPECT_EQ(app.dialogsRun.size(), 4u);
}

TEST(OrientDirectionDialog, MilsRoundTrip) {
  BuilderDialogApp app;
  CUOrdOrientDirection orient;
  app.AnswerDialogs({As<COrientDirectionDialog>([](COrientDirectionDialog& d) {
    // A full circle is 6400 mils, so 1600 is a quarter turn and is stored as pi / 2 radians. The
    // check allows a small difference for the conversion.
    d.SetControlText(COrientDirectionDialog::kMils, "1600");
    d.SetControlText(COrientDirectionDialog::kCommon, "1");
    d.PressOK();
  })});
  ASSERT_TRUE(orient.Edit(nullptr));
  EXPECT_NEAR(orient.m_heading, std::numbers::pi / 2, 1e-6);
  EXPECT_EQ(orient.m_useMissionDirection, 1);

  // The text is copied out of the answer and checked after Edit has returned. Reading 1600 again
  // shows that the stored radians convert back without losing a mil.
  std::string shown;
  app.AnswerDialogs({As<COrientDirectionDialog>([&shown](COrientDirectionDialog& d) {
    shown = d.ControlText(COrientDirectionDialog::kMils);
    d.SetControlText(COrientDirectionDialog::kMils, "north");
    EXPECT_FALSE(d.PressOK()) << "not an integer";
    // The refused OK leaves the dialog open, so the answer has to end it with Cancel. The heading
    // then keeps its earlier value.
    d.PressCancel();
  })});
  EXPECT_FALSE(orient.Edit(nullptr));
  EXPECT_EQ(shown, "1600");
  EXPECT_NEAR(orient.m_heading, std::numbers::pi / 2, 1e-6);
}

TEST(ToggleOrderDialog, BitsFromTheTwentyBoxesAlone) {
  BuilderDialogApp app;
  CToggleOrderDialog dlg;
  dlg.bits = 0x1 | 0x400000 | 0x8000;  // 0x8000 has no box
  dlg.Open();
  EXPECT_EQ(dlg.ControlText(1346), "1");
  EXPECT_EQ(dlg.ControlText(1363), "1");
  dlg.SetControlText(1359, "1");
  ASSERT_TRUE(dlg.PressOK());
  // Ticking 1359 adds 0x40000000 to the two bits whose boxes were already set, while 0x8000 is
  // lost because the word is built from the boxes.
  EXPECT_EQ(dlg.bits, 0x1 | 0x400000 | 0x40000000);
}

}  // namespace
