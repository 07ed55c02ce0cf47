// The AI order script dialogs through their real widgets, offscreen: clicks
// and typing reach the controllers, and each dialog is kept as a picture
// under test-output/builder/forceedit.
#include "builder/forceedit/ui/ai_order_script_views.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <numbers>
#include <string>

#include "builder/forceedit/ai_order_edit_dialog.h"
#include "builder/forceedit/ai_order_phase_dialogs.h"
#include "builder/forceedit/hierarchy_order_dialog.h"
#include "common/testing/fake_app.h"
#include "gui/dialog_view.h"
#include "model/equipment/qor_database.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/toggle_order.h"
#include "tests/builder/widget_test_support.h"

namespace qor {
namespace {

// Gives each test a fresh AI order with one data entry, one phase and one abort order, plus
// helpers that reach widgets by control number. The dialogs hold plain pointers to the order and
// database, which the fixture owns.
class AIOrderScriptViews : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget is made. The registration then
    // teaches the view table which widget belongs to which controller.
    testing::EnsureWidgetsApp();
    RegisterAIOrderScriptViews(views);
    order.m_orderName = "Attack";
    order.m_longDescription = "Take the hill";
    order.m_c2Mask = 0x2 | 0x80;  // 0x80: no box
    // 0x4000 lies outside 0x3FFF, the mask that Fill All stores, so the test can see it disappear.
    order.m_bosMask = 0x1 | 0x4000;
    order.m_excludeBosMask = 0x8;
    auto datum = std::make_unique<CUOrdAIOrderData>();
    datum->m_dataName = "Obj";
    order.Data()->Add(std::move(datum));
    auto phase = std::make_unique<CUOrdAIOrderPhase>();
    phase->m_phaseName = "Move";
    order.Phases().Add(std::move(phase));
    auto abort = std::make_unique<CUOrdAIHierarchyOrder>();
    abort->SetOrder(std::make_unique<CUOrdToggleOrder>(0x1));
    abort->m_targetCode = 0x2;
    order.AbortOrders().Add(std::move(abort));
  }
  // Makes the view registered for the controller, without a parent, so the returned pointer owns
  // it. Start runs before the widget is shown. The controller has to outlive the view, which is
  // why tests declare it first.
  std::unique_ptr<DialogView> Show(DialogController& controller) {
    std::unique_ptr<DialogView> view = views.Make(controller, nullptr);
    EXPECT_NE(view, nullptr);
    view->Start();
    view->show();
    return view;
  }
  template <class T>
  T* Child(DialogView& view, int id) {
    // Widgets carry the object name "control" plus their number. The lookup gives null both for a
    // missing number and for a widget of another class.
    T* child = view.findChild<T*>(QString("control%1").arg(id));
    EXPECT_NE(child, nullptr) << id;
    return child;
  }
  void Keep(QWidget& widget, const std::string& name) {
    // The widget is rendered into an image, which needs no visible screen; the .png ending selects
    // the format.
    EXPECT_TRUE(widget.grab().save(
        QString::fromStdString((testing::ArtefactDir("forceedit") / (name + ".png")).string())));
  }
  void Click(DialogView& view, int id) { QTest::mouseClick(Child<QPushButton>(view, id), Qt::LeftButton); }
  // On the box's indicator: a wide box does not take a click beside its text.
  void ClickBox(DialogView& view, int id) {
    auto* box = Child<QCheckBox>(view, id);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  }
  void Type(QLineEdit* edit, const QString& text) {
    // Cleared first, since typed keys would otherwise be added to the old text. The keys go
    // through the event system, so the edit reacts as it does to a user.
    edit->clear();
    QTest::keyClicks(edit, text);
  }

  testing::FakeApp app;
  DialogViews views;
  CQorDatabase db;
  CUOrdAIOrder order;
};

// Follows the masks through the full dialog: shown on opening, filled and stored by the button,
// then rebuilt from the boxes on OK.
TEST_F(AIOrderScriptViews, FullTemplateMasksFillAllAndOk) {
  CAIOrderEditDialog d;
  d.database = &db;
  d.order = &order;
  auto view = Show(d);
  EXPECT_EQ(Child<QListWidget>(*view, CAIOrderEditDialog::kPhases)->item(0)->text(), "Move");
  EXPECT_EQ(Child<QListWidget>(*view, CAIOrderEditDialog::kAbortOrders)->item(0)->text(),
            "Toggle Order (Stopped) (All )");
  EXPECT_TRUE(Child<QCheckBox>(*view, 1081)->isChecked());
  EXPECT_EQ(Child<QPlainTextEdit>(*view, CAIOrderEditDialog::kDescription)->toPlainText(), "Take the hill");
  Keep(*view, "ai_order_edit_290");

  ClickBox(*view, 1083);  // Element
  Click(*view, CAIOrderEditDialog::kFillAll);
  for (const MaskBox& b : kBosBoxes) EXPECT_TRUE(Child<QCheckBox>(*view, b.id)->isChecked()) << b.text;
  EXPECT_FALSE(Child<QCheckBox>(*view, 1305)->isChecked()) << "exclude boxes untouched";
  EXPECT_TRUE(Child<QCheckBox>(*view, 1103)->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(*view, 1080)->isChecked());
  // The old 0x1 | 0x4000 became 0x3FFF before OK was pressed: bits 0 to 13 are set, and 0x4000 is
  // gone because the mask is built anew.
  EXPECT_EQ(order.m_bosMask, 0x3FFF) << "Fill All stores the masks at once";
  ClickBox(*view, 1081);  // Soviet off
  view->accept();
  ASSERT_TRUE(d.IsOk());
  // The mask began as 0x2 | 0x80. Unticking the box removes 0x2, and 0x80 has no box to bring it
  // back, so 0 remains.
  EXPECT_EQ(order.m_c2Mask, 0) << "the foreign bit went with the rebuilt mask";
  EXPECT_EQ(order.m_echelonMask, 0x1);
  EXPECT_EQ(order.m_excludeBosMask, 0x8);
}

TEST_F(AIOrderScriptViews, DeleteRevertsTypingAndButtonsNeedASelection) {
  // The dialog edits a copy with lists of its own, so the deletions below cannot reach the order
  // of the fixture.
  CUOrdAIOrder copy(order);
  CAIOrderEditDialog d;
  d.database = &db;
  d.order = &copy;
  auto view = Show(d);
  // Without a selection Edit and Delete leave every list as it was.
  for (const auto& list : CAIOrderEditDialog::kLists) {
    Click(*view, list.edit);
    Click(*view, list.remove);
  }
  EXPECT_EQ(Child<QListWidget>(*view, CAIOrderEditDialog::kData)->count(), 1);
  EXPECT_EQ(Child<QListWidget>(*view, CAIOrderEditDialog::kPhases)->count(), 1);
  // No sub-dialog was opened either, so the Edit buttons stopped before running one.
  EXPECT_TRUE(app.dialogsRun.empty());

  auto* name = Child<QLineEdit>(*view, CAIOrderEditDialog::kName);
  // This text is never stored: the Delete below fills the controls again from the order, which
  // still says Attack.
  Type(name, "Typed");
  Child<QListWidget>(*view, CAIOrderEditDialog::kPhases)->setCurrentRow(0);
  Click(*view, CAIOrderEditDialog::kPhaseDelete);
  EXPECT_EQ(name->text(), "Attack") << "Delete shows the stored values again";
  EXPECT_EQ(Child<QListWidget>(*view, CAIOrderEditDialog::kPhases)->count(), 0);
  Child<QListWidget>(*view, CAIOrderEditDialog::kAbortOrders)->setCurrentRow(0);
  Click(*view, CAIOrderEditDialog::kAbortOrderDelete);
  EXPECT_EQ(Child<QListWidget>(*view, CAIOrderEditDialog::kAbortOrders)->count(), 0);
  // Cancel: the caller drops the copy, the order keeps its lists.
  view->reject();
  EXPECT_EQ(d.GetResult(), DialogController::Result::Cancel);
  EXPECT_EQ(order.Phases().GetSize(), 1);
  EXPECT_EQ(order.AbortOrders().GetSize(), 1);
}

TEST_F(AIOrderScriptViews, ReducedTemplateShowsNameAndFourLists) {
  CAIOrderEditDialog d;
  d.templateId = CAIOrderEditDialog::kWizardTemplate;
  d.order = &order;
  auto view = Show(d);
  EXPECT_EQ(view->findChild<QWidget*>("control1319"), nullptr);
  EXPECT_EQ(view->findChild<QWidget*>("control1223"), nullptr);
  EXPECT_EQ(view->findChild<QWidget*>("control1302"), nullptr);
  EXPECT_NE(view->findChild<QWidget*>("control1326"), nullptr);
  Keep(*view, "ai_order_edit_334");
  Type(Child<QLineEdit>(*view, CAIOrderEditDialog::kName), "Wizard");
  view->accept();
  ASSERT_TRUE(d.IsOk());
  EXPECT_EQ(order.m_orderName, "Wizard");
  // Without mask boxes there is nothing to rebuild the mask from, so even 0x80 survives, unlike in
  // the full template.
  EXPECT_EQ(order.m_c2Mask, 0x2 | 0x80) << "masks kept as they were";
}

TEST_F(AIOrderScriptViews, HierarchyToggleAndDirectionDialogs) {
  CUOrdAIHierarchyOrder hierarchy;
  hierarchy.SetOrder(std::make_unique<CUOrdAIOrder>());
  CHierarchyOrderDialog h;
  h.order = &hierarchy;
  auto hview = Show(h);
  EXPECT_EQ(Child<QLineEdit>(*hview, CHierarchyOrderDialog::kOrderType)->text(), "AI Order");
  Keep(*hview, "hierarchy_order_291");
  hview->accept();
  EXPECT_EQ(h.GetResult(), DialogController::Result::Open) << "an AI order without a target stays open";
  // The same control number sets 0x800 in the target here, while in the order dialog it sets 0x1
  // in the echelon mask. With a target given, the second accept goes through.
  ClickBox(*hview, 1083);
  hview->accept();
  EXPECT_TRUE(h.IsOk());
  EXPECT_EQ(hierarchy.m_targetCode, 0x800);

  CToggleOrderDialog t;
  t.bits = 0x2 | 0x80000;
  auto tview = Show(t);
  EXPECT_TRUE(Child<QCheckBox>(*tview, 1347)->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(*tview, 1360)->isChecked());
  Keep(*tview, "toggle_order_292");
  ClickBox(*tview, 1032);
  tview->accept();
  // The ticked box adds 0x8 to the two bits already set, giving 0x8000A.
  EXPECT_EQ(t.bits, 0x2 | 0x8 | 0x80000);

  COrientDirectionDialog o;
  o.direction = static_cast<float>(std::numbers::pi / 2);
  auto oview = Show(o);
  auto* mils = Child<QLineEdit>(*oview, COrientDirectionDialog::kMils);
  // A full circle is 6400 mils, so pi / 2 shows as 1600; the 3200 typed below is half a circle and
  // comes back as pi.
  EXPECT_EQ(mils->text(), "1600");
  Keep(*oview, "orient_direction_310");
  Type(mils, "3200");
  oview->accept();
  EXPECT_NEAR(o.direction, std::numbers::pi, 1e-5);
}

TEST_F(AIOrderScriptViews, PhaseAndPhaseOrderDialogs) {
  auto* phase = static_cast<CUOrdAIOrderPhase*>(order.Phases().GetAt(0));
  phase->m_longDescription = "Advance";
  auto sustain = std::make_unique<CUOrdAIOrderPhaseOrder>();
  sustain->m_lastOrderText = "Go";
  auto carried = std::make_unique<CUOrdAIHierarchyOrder>();
  carried->SetOrder(std::make_unique<CUOrdMount>());
  carried->m_hierarchyName = "1st Plt";
  sustain->HierarchyOrders().Add(std::move(carried));
  // The phase gets a copy, so deleting it in the phase dialog leaves the original alive for the
  // second dialog.
  phase->SustainOrders().Add(std::make_unique<CUOrdAIOrderPhaseOrder>(*sustain));

  CAIOrderPhaseDialog p;
  p.phase = phase;
  auto pview = Show(p);
  EXPECT_EQ(Child<QListWidget>(*pview, CAIOrderPhaseDialog::kSustain)->item(0)->text(), "Go");
  Keep(*pview, "ai_order_phase_293");
  Child<QListWidget>(*pview, CAIOrderPhaseDialog::kSustain)->setCurrentRow(0);
  Click(*pview, CAIOrderPhaseDialog::kSustainDelete);
  EXPECT_EQ(Child<QListWidget>(*pview, CAIOrderPhaseDialog::kSustain)->count(), 0);
  Type(Child<QLineEdit>(*pview, CAIOrderPhaseDialog::kName), "Advance Now");
  pview->accept();
  EXPECT_EQ(phase->m_phaseName, "Advance Now");
  EXPECT_EQ(phase->m_longDescription, "Advance");

  CAIPhaseOrderDialog s;
  s.order = sustain.get();
  auto sview = Show(s);
  // The row shows the name of the order, then the hierarchy it is meant for in brackets.
  EXPECT_EQ(Child<QListWidget>(*sview, CAIPhaseOrderDialog::kOrders)->item(0)->text(), "Mount (1st Plt)");
  Keep(*sview, "ai_phase_order_294");
  ClickBox(*sview, CAIPhaseOrderDialog::kDeleteAfter);
  sview->accept();
  EXPECT_EQ(sustain->m_deleteAfterExecution, 1);
}

}  // namespace
}  // namespace qor
