/*
 * Works the AI order data sheet through its real Qt widgets, as a player would, and then looks at
 * what the platoon keeps. The units component places an order and asks the application to show the
 * sheet; OK comes back through the application's assign hook to the same component, which merges
 * the edited order into the platoon's list. The Sheet fixture ties these objects together and must
 * have a QApplication before any widget exists. The tests at the end use the page classes without
 * a window, the mission page and the placement of the sheet on the screen.
 */
#include "model/orders/ui/ai_order_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ai_order_pages.h"
#include "model/orders/order_services.h"
#include "model/orders/ui/ai_order_data_page_widgets.h"
#include "model/orders/ui/ai_order_mission_page.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"

namespace {

// Creates the one QApplication a process may have on first use and returns the same one
// afterwards. Qt keeps references to argc and argv, so they are static and outlive the call. The
// object is not deleted, so it lasts until the process ends.
QApplication& Application() {
  static int argc = 1;
  static char name[] = "qor_model_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The application as the game has it: the data sheet opens for the order
// the document places, and its OK goes to the units component.
class SheetApp : public qor::testing::FakeApp {
 public:
  CQorUnits* GetUnits() override { return placing; }
  // The fake's own handling runs first and its result is not used. Then the real sheet is opened,
  // without a parent, and a null sheet is reported as false. The pointer is assigned on every
  // call, so a call that opens nothing also clears the sheet remembered from before.
  bool ShowAIOrderSheet(CUOrdAIOrder* order, CHierarchyPlatoon* node, int x, int y, bool saveMode) override {
    FakeApp::ShowAIOrderSheet(order, node, x, y, saveMode);
    sheet = qor::OpenAIOrderSheet(nullptr, nullptr, order, node, x, y, saveMode);
    return !sheet.isNull();
  }
  CQorUnits* placing = nullptr;
  // A QPointer turns null when Qt deletes the sheet, so a test can ask after a closed sheet
  // without touching freed memory.
  QPointer<CUOrdAIOrderSheet> sheet;  // the last one opened
};

// Adds a datum to the order, which owns it, and returns a plain pointer for setting further
// fields. The player flag decides whether the datum may have a page, and the text is built from
// the name so that a test can tell which datum a page speaks for.
template <class T>
T* AddDatum(CUOrdAIOrder& order, const std::string& name, bool player = true) {
  auto datum = std::make_unique<T>();
  datum->m_dataName = name;
  datum->m_playerInput = player ? 1 : 0;
  datum->m_playerEditPageText = "Enter the " + name;
  T* raw = datum.get();
  order.Data()->Add(std::move(datum));
  return raw;
}

class Sheet : public ::testing::Test {
 protected:
  // The QApplication comes first because widgets cannot be made without it. The units component is
  // given to the application twice, once for GetUnits and once for the fake's own member, and both
  // must name the same object.
  Sheet() {
    Application();
    app.placing = &units;
    app.unitsComponent = &units;
    // The OK of a sheet arrives here. The start flag chooses between keeping the order on the node
    // and keeping it and starting it; a nonzero result counts as success.
    app.onAssignAIOrder = [this](CUOrdAIOrder* o, CHierarchyPlatoon* n, bool start) {
      return (start ? units.AssignAndStartPendingAIOrder(o, n, services)
                    : units.AssignPendingAIOrder(o, n, services)) != 0;
    };
    services.db = &db;
    services.map = &map;
    platoon.m_name = "1st Platoon";
    order.m_orderName = "Platoon Attack";
    order.m_echelonMask = qor::echelon::kPlatoon | qor::echelon::kCompany;
  }
  // A sheet left open closes with the test that opened it.
  ~Sheet() override {
    // Runs before the members are destroyed, so the sheet goes while the order, the platoon and
    // the units component still exist. Deferred deletions wait for an event loop that the test
    // does not run, so they are carried out here by hand.
    if (app.sheet) app.sheet->Dismiss();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Every kind with a page, in script order, between data that have none.
  void AddEveryKind() {
    // Sixteen data, of which twelve get a page. SBF, Lanes and Range have no page for their kind,
    // and "Not asked" has one but is not put to the player.
    AddDatum<CUOrdAIOrderDataObjective>(order, "Objective")->m_objectiveName = "Hill";
    AddDatum<CUOrdAIOrderDataSBFLocation>(order, "SBF");  // no page
    AddDatum<CUOrdAIOrderDataDivideForce>(order, "Divide")->m_division = 0x4 | 0x2;
    AddDatum<CUOrdAIOrderDataObstacleLine>(order, "Line")->m_obstacleTypes = 0x1 | 0x8;
    AddDatum<CUOrdAIOrderDataModeOfTravel>(order, "Travel");
    AddDatum<CUOrdAIOrderDataRoute>(order, "Route")->m_useCurrentPath = 1;
    AddDatum<CUOrdAIOrderDataFormation>(order, "Formation")->m_platoonFormation = "Platoon Wedge";
    AddDatum<CUOrdAIOrderDataORP>(order, "ORP");
    AddDatum<CUOrdAIOrderDataForcePercentage>(order, "Percent")->m_percentage = 40;
    AddDatum<CUOrdAIOrderDataTime>(order, "Time")->m_executionTime = CTimeSpan(90005);
    AddDatum<CUOrdAIOrderDataIFPositionArea>(order, "IF Area");
    AddDatum<CUOrdAIOrderDataNumberOfVehicles>(order, "Vehicles")->m_numberOfVehicles = 12;
    AddDatum<CUOrdAIOrderDataSpecifiedForce>(order, "Force")->m_bosFilter = 0x20;
    AddDatum<CUOrdAIOrderDataTime>(order, "Not asked", false);
    AddDatum<CUOrdAIOrderDataBreachLane>(order, "Lanes");         // no page
    AddDatum<CUOrdAIOrderDataCommonWeaponRange>(order, "Range");  // no page
  }

  // The sheet for the order, as the document opens it to keep the order.
  QPointer<CUOrdAIOrderSheet> OpenForSave() {
    // Returns the sheet opened during the call, or null when the order had nothing to ask.
    units.BeginAIOrderDataSheet(&order, services, &platoon, 100.0f, 200.0f);
    return app.sheet;
  }
  // The placed order's datum of that name.
  template <class T>
  T* Placed(const std::string& name) {
    CUOrdAIOrder* placed = units.GetPendingAIOrder();
    return placed ? dynamic_cast<T*>(placed->Data()->FindByName(name)) : nullptr;
  }
  template <class W>
  W* Control(CUOrdAIOrderSheet* sheet, int page, int id) {
    // The number counts pages, not data: SBF has no page, so Divide, the third datum, is page 1.
    // The result is null for a page or control that does not exist and also for a control of
    // another widget type.
    qor::DataPageWidget* widget = sheet->GetPageWidget(page);
    return widget ? dynamic_cast<W*>(widget->Control(id)) : nullptr;
  }
  // The order as the platoon keeps it after OK, found by its name, or null when it was not given.
  // The name here must match the one the fixture sets.
  CUOrdAIOrder* Kept() { return FindNamedOrder0x80000(platoon.m_aiOrders.get(), "Platoon Attack"); }

  SheetApp app;
  CQorDatabase db;
  CQorGameMap map;
  qor::OrderServices services;
  CQorUnits units;
  CHierarchyPlatoon platoon;
  CUOrdAIOrder order;
};

TEST_F(Sheet, OnePagePerDatumAskedInScriptOrder) {
  AddEveryKind();
  QPointer<CUOrdAIOrderSheet> sheet = OpenForSave();
  ASSERT_FALSE(sheet.isNull());
  EXPECT_TRUE(sheet->IsCreated());
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_FALSE(sheet->isModal());
  EXPECT_EQ(app.State().openDialogCount, 1);
  // These names give both the page order and the tab texts. Captions repeat between kinds, for
  // example "Formation" three times, so a page cannot be told by its caption.
  const std::vector<std::string> names = {"Objective", "Divide",  "Line", "Travel",  "Route",    "Formation",
                                          "ORP",       "Percent", "Time", "IF Area", "Vehicles", "Force"};
  const std::vector<std::string> captions = {"Objective",      "Divide Force",     "Obstacle line",
                                             "Mode Of Travel", "Mode Of Travel",   "Formation",
                                             "Formation",      "Force Percentage", "Time",
                                             "Formation",      "Force Percentage", "Specified Force"};
  // Both counts are asserted before the loop, since it indexes the two lists of expected words by
  // page number.
  ASSERT_EQ(sheet->GetPageCount(), static_cast<int>(names.size()));
  ASSERT_EQ(sheet->GetTabs()->count(), sheet->GetPageCount());
  for (int i = 0; i < sheet->GetPageCount(); ++i) {
    EXPECT_EQ(sheet->GetPage(i)->m_dataName, names[size_t(i)]);
    EXPECT_EQ(sheet->GetPage(i)->GetCaption(), captions[size_t(i)]);
    EXPECT_EQ(sheet->GetTabs()->tabText(i).toStdString(), names[size_t(i)]);
    auto* explanation = Control<QLabel>(sheet, i, 1445);
    ASSERT_NE(explanation, nullptr);
    EXPECT_EQ(explanation->text().toStdString(), "Enter the " + names[size_t(i)]);
  }
  EXPECT_EQ(sheet->windowTitle(), "1st Platoon- Platoon Attack");
  // The button says "Save" because the order was opened to be kept. The same sheet opened through
  // BeginAIOrderInput says "Execute".
  EXPECT_EQ(sheet->GetOKButton()->text(), "Save");
  EXPECT_EQ(sheet->GetCancelButton()->text(), "Cancel");

  // What each page shows of its datum.
  EXPECT_EQ(Control<QLineEdit>(sheet, 0, 1229)->text(), "Hill");
  EXPECT_EQ(Control<QCheckBox>(sheet, 1, 1441)->text(), "Breach Force");
  EXPECT_EQ(Control<QCheckBox>(sheet, 1, 1442)->text(), "Support Force");
  EXPECT_TRUE(Control<QCheckBox>(sheet, 1, 1443)->isChecked());
  // The obstacle word 0x1 | 0x8 shows as the boxes 1077 and 1080. Box 1079, which the save test
  // ticks, stands for 0x4.
  EXPECT_TRUE(Control<QCheckBox>(sheet, 2, 1077)->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(sheet, 2, 1078)->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(sheet, 2, 1080)->isChecked());
  // Travel and Route use the same box, 1446, with different words on it, which is why both are
  // looked at.
  EXPECT_EQ(Control<QCheckBox>(sheet, 3, 1446)->text(), "Move Dismounted");
  EXPECT_EQ(Control<QCheckBox>(sheet, 4, 1446)->text(), "Use Current Path");
  EXPECT_TRUE(Control<QCheckBox>(sheet, 4, 1446)->isChecked());
  EXPECT_EQ(Control<QComboBox>(sheet, 5, 1448)->currentText(), "Platoon Wedge");
  EXPECT_EQ(Control<QLineEdit>(sheet, 7, 1401)->text(), "40");
  EXPECT_EQ(Control<QLabel>(sheet, 7, 1451)->text(), "Percentage");
  // 90005 seconds are 25 hours (90000) and 5 seconds. Hours run on past 24 and are not turned into
  // days.
  EXPECT_EQ(Control<QLineEdit>(sheet, 8, 1088)->text(), "25");
  EXPECT_EQ(Control<QLineEdit>(sheet, 8, 1089)->text(), "0");
  EXPECT_EQ(Control<QLineEdit>(sheet, 8, 1090)->text(), "5");
  EXPECT_EQ(Control<QLineEdit>(sheet, 10, 1401)->text(), "12");
  EXPECT_EQ(Control<QLabel>(sheet, 10, 1451)->text(), "Number Of Vehicles");
  EXPECT_EQ(Control<QLabel>(sheet, 10, 1452)->text(), "");
  auto* chosen = Control<QListWidget>(sheet, 11, 1027);
  ASSERT_EQ(chosen->count(), 1);
  // "Recon" is how the filter word 0x20 given in AddEveryKind appears in the list of chosen
  // forces.
  EXPECT_EQ(chosen->item(0)->text(), "Recon");
  EXPECT_EQ(Control<QListWidget>(sheet, 11, 1453)->count(), 24);
}

TEST_F(Sheet, SaveMergesTheEditedOrderIntoTheNodesList) {
  AddEveryKind();
  QPointer<CUOrdAIOrderSheet> sheet = OpenForSave();
  ASSERT_FALSE(sheet.isNull());
  // The player goes through the pages; each is read as he leaves it.
  auto visit = [&](int page) { sheet->GetTabs()->setCurrentIndex(page); };
  visit(0);
  Control<QLineEdit>(sheet, 0, 1229)->setText("Ridge");
  visit(1);
  // The datum keeps the opposite of what the box shows: unticking it stores 1 in
  // m_noBreachOrRightFlank.
  Control<QCheckBox>(sheet, 1, 1441)->setChecked(false);
  visit(2);
  Control<QCheckBox>(sheet, 2, 1079)->setChecked(true);
  visit(4);
  Control<QCheckBox>(sheet, 4, 1446)->setChecked(false);
  visit(6);
  Control<QComboBox>(sheet, 6, 1447)->setCurrentText("Company Line");
  visit(10);
  // The percentage page uses the same control number but stops at 100, so 250 shows that the limit
  // depends on the kind of the datum.
  Control<QLineEdit>(sheet, 10, 1401)->setText("250");  // vehicles go to 10000
  // The time page, read when the player leaves it.
  sheet->GetTabs()->setCurrentIndex(8);
  Control<QLineEdit>(sheet, 8, 1088)->setText("1");
  Control<QLineEdit>(sheet, 8, 1089)->setText("");  // blank is zero
  Control<QLineEdit>(sheet, 8, 1090)->setText("7");
  sheet->GetTabs()->setCurrentIndex(11);
  auto* available = Control<QListWidget>(sheet, 11, 1453);
  // The item must be current before the button is pressed, since the button moves the selected
  // force over. If no item had that text, value(0) would give null and the count of 2 below would
  // not be reached.
  available->setCurrentItem(available->findItems("Companies", Qt::MatchExactly).value(0));
  QTest::mouseClick(Control<QPushButton>(sheet, 11, 1005), Qt::LeftButton);
  EXPECT_EQ(Control<QListWidget>(sheet, 11, 1027)->count(), 2);

  QTest::mouseClick(sheet->GetOKButton(), Qt::LeftButton);
  // After OK the sheet may already be deleted or only be closed and waiting for deletion, so both
  // states are accepted. The button is read only while the object still exists: 1 for OK, 2 for
  // Cancel.
  EXPECT_TRUE(sheet.isNull() || !sheet->IsCreated());
  if (sheet) {
    EXPECT_EQ(sheet->GetLastButton(), 1);
  }
  EXPECT_EQ(app.State().openDialogCount, 0);
  ASSERT_EQ(app.aiOrdersAssigned.size(), 1u);
  EXPECT_FALSE(app.aiOrdersAssigned[0].start);
  EXPECT_FALSE(units.IsAIOrderBeingPlaced());
  // Giving the order does not count as ending the map input; a Cancel does, as the next test
  // shows.
  EXPECT_EQ(app.mapInputsEnded, 0);

  CUOrdAIOrder* kept = Kept();
  ASSERT_NE(kept, nullptr);
  auto datum = [&](const std::string& name) { return kept->Data()->FindByName(name); };
  EXPECT_EQ(static_cast<CUOrdAIOrderDataObjective*>(datum("Objective"))->m_objectiveName, "Ridge");
  EXPECT_EQ(static_cast<CUOrdAIOrderDataDivideForce*>(datum("Divide"))->m_noBreachOrRightFlank, 1);
  EXPECT_EQ(static_cast<CUOrdAIOrderDataDivideForce*>(datum("Divide"))->m_noSupportOrCenter, 0);
  EXPECT_EQ(static_cast<CUOrdAIOrderDataObstacleLine*>(datum("Line"))->m_obstacleTypes, 0x1 | 0x4 | 0x8);
  EXPECT_EQ(static_cast<CUOrdAIOrderDataRoute*>(datum("Route"))->m_useCurrentPath, 0);
  EXPECT_EQ(static_cast<CUOrdAIOrderDataORP*>(datum("ORP"))->m_companyFormation, "Company Line");
  EXPECT_EQ(static_cast<CUOrdAIOrderDataFormation*>(datum("Formation"))->m_platoonFormation, "Platoon Wedge");
  EXPECT_EQ(static_cast<CUOrdAIOrderDataNumberOfVehicles*>(datum("Vehicles"))->m_numberOfVehicles, 250);
  // One hour, blank minutes and 7 seconds: 3600 + 0 + 7 = 3607.
  EXPECT_EQ(static_cast<CUOrdAIOrderDataTime*>(datum("Time"))->m_executionTime.GetTotalSeconds(), 3607);
  auto* force = static_cast<CUOrdAIOrderDataSpecifiedForce*>(datum("Force"));
  EXPECT_EQ(force->m_bosFilter, 0x20);
  // The chosen forces are spread over two words. "Companies" sets 0x2 here, while "Recon" stays as
  // 0x20 in the filter word.
  EXPECT_EQ(force->m_referencedForce, 0x2);
}

TEST_F(Sheet, ExecuteStartsTheOrderCancelLeavesTheNodeAsItWas) {
  AddDatum<CUOrdAIOrderDataTime>(order, "Time");
  ASSERT_EQ(units.BeginAIOrderInput(&order, services, &platoon, 1.0f, 2.0f), 1);
  QPointer<CUOrdAIOrderSheet> sheet = app.sheet;
  ASSERT_FALSE(sheet.isNull());
  EXPECT_EQ(sheet->GetOKButton()->text(), "Execute");
  QTest::mouseClick(sheet->GetOKButton(), Qt::LeftButton);
  ASSERT_EQ(app.aiOrdersAssigned.size(), 1u);
  EXPECT_TRUE(app.aiOrdersAssigned[0].start);
  EXPECT_NE(Kept(), nullptr);

  // A second platoon is needed because the first now keeps the order, which would hide whether the
  // Cancel left anything behind.
  CHierarchyPlatoon other;
  other.m_name = "2nd Platoon";
  ASSERT_EQ(units.BeginAIOrderInput(&order, services, &other, 1.0f, 2.0f), 1);
  sheet = app.sheet;
  ASSERT_FALSE(sheet.isNull());
  // A changed value is in the page when Cancel is pressed, so the missing order below shows that
  // an edit does not get through on its own.
  Control<QLineEdit>(sheet, 0, 1088)->setText("5");
  QTest::mouseClick(sheet->GetCancelButton(), Qt::LeftButton);
  EXPECT_TRUE(sheet.isNull() || !sheet->IsCreated());
  if (sheet) {
    EXPECT_EQ(sheet->GetLastButton(), 2);
  }
  EXPECT_EQ(app.mapInputsEnded, 1);
  EXPECT_EQ(app.aiOrdersAssigned.size(), 1u);
  EXPECT_EQ(FindNamedOrder0x80000(other.m_aiOrders.get(), "Platoon Attack"), nullptr);
  EXPECT_EQ(app.State().openDialogCount, 0);

  // Closing the window is a Cancel.
  units.CancelAIOrderInput();
  ASSERT_EQ(units.BeginAIOrderInput(&order, services, &other, 1.0f, 2.0f), 1);
  app.sheet->close();
  // The count goes from 1 to 2 through closing the window. The direct CancelAIOrderInput call
  // before it adds nothing, as the next test also shows.
  EXPECT_EQ(app.mapInputsEnded, 2);
  EXPECT_EQ(app.aiOrdersAssigned.size(), 1u);
  EXPECT_EQ(app.State().openDialogCount, 0);
}

TEST_F(Sheet, ASheetWhoseOrderWentAwayClosesWithoutGivingIt) {
  AddDatum<CUOrdAIOrderDataTime>(order, "Time");
  QPointer<CUOrdAIOrderSheet> sheet = OpenForSave();
  ASSERT_FALSE(sheet.isNull());
  units.CancelAIOrderInput();  // the document dropped the order
  // OK is pressed although the order behind the sheet is gone. The sheet has to notice that and
  // just close: nothing is assigned and no map input is ended.
  QTest::mouseClick(sheet->GetOKButton(), Qt::LeftButton);
  EXPECT_TRUE(sheet.isNull() || !sheet->IsCreated());
  EXPECT_TRUE(app.aiOrdersAssigned.empty());
  EXPECT_EQ(app.mapInputsEnded, 0);
  EXPECT_EQ(Kept(), nullptr);

  // A sheet left open closes by itself once its order is gone.
  QPointer<CUOrdAIOrderSheet> watched = OpenForSave();
  ASSERT_FALSE(watched.isNull());
  units.CancelAIOrderInput();
  // Waits up to 60 times 50 ms, three seconds in all, and stops as soon as the sheet is gone.
  // qWait runs the event loop, without which the sheet could not notice the loss by itself.
  for (int i = 0; i < 60 && watched && watched->IsCreated(); ++i) QTest::qWait(50);
  EXPECT_TRUE(watched.isNull() || !watched->IsCreated());
  EXPECT_EQ(app.State().openDialogCount, 0);

  // A new order placed closes the sheet of the one before.
  QPointer<CUOrdAIOrderSheet> first = OpenForSave();
  ASSERT_FALSE(first.isNull());
  // The second sheet takes the place of the first, so the number of open dialogs stays at 1 and
  // the OK below gives a single order.
  QPointer<CUOrdAIOrderSheet> second = OpenForSave();
  ASSERT_FALSE(second.isNull());
  EXPECT_TRUE(first.isNull() || !first->IsCreated());
  EXPECT_TRUE(second->IsCreated());
  EXPECT_EQ(app.State().openDialogCount, 1);
  QTest::mouseClick(second->GetOKButton(), Qt::LeftButton);
  EXPECT_EQ(app.aiOrdersAssigned.size(), 1u);
}

// One datum is not put to the player and the other has no page, so there would be no pages to
// show. The order then takes the same way as after a Save, kept and not started.
TEST_F(Sheet, AnOrderWithNothingToAskIsGivenAtOnce) {
  AddDatum<CUOrdAIOrderDataTime>(order, "Time", false);
  AddDatum<CUOrdAIOrderDataSBFLocation>(order, "SBF");
  EXPECT_TRUE(OpenForSave().isNull());
  ASSERT_EQ(app.aiOrdersAssigned.size(), 1u);
  EXPECT_FALSE(app.aiOrdersAssigned[0].start);
  EXPECT_NE(Kept(), nullptr);
  EXPECT_EQ(app.State().openDialogCount, 0);
  // Without an order nothing opens.
  EXPECT_EQ(qor::OpenAIOrderSheet(nullptr, nullptr, nullptr, &platoon, 0, 0, true), nullptr);
}

// A TACSOP is the order given through its data sheet: the sheet opens at
// once, without map input, and its Save keeps the edited order on the node.
TEST_F(Sheet, ATacSopOpensTheDataSheetAndSaveKeepsTheOrder) {
  AddDatum<CUOrdAIOrderDataObjective>(order, "Objective")->m_objectiveName = "Hill";
  // The datum asks for map input on purpose: the test expects no map input to start, so a TACSOP
  // must pass over this flag.
  order.Data()->FindByName("Objective")->m_mouseInput = 1;
  ASSERT_EQ(units.ApplyTacSopToPlatoon(&order, services, &platoon, 100.0f, 200.0f, false), 1);
  QPointer<CUOrdAIOrderSheet> sheet = app.sheet;
  ASSERT_FALSE(sheet.isNull()) << "the sheet opens";
  EXPECT_TRUE(app.aiOrdersAssigned.empty()) << "nothing given before the sheet's Save";
  EXPECT_TRUE(app.mapInputStarts.empty()) << "no map input";
  EXPECT_TRUE(units.IsAIOrderBeingPlaced());
  EXPECT_EQ(sheet->GetOKButton()->text(), "Save");
  Control<QLineEdit>(sheet, 0, 1229)->setText("Ridge");
  QTest::mouseClick(sheet->GetOKButton(), Qt::LeftButton);
  ASSERT_EQ(app.aiOrdersAssigned.size(), 1u);
  EXPECT_FALSE(app.aiOrdersAssigned[0].start);
  ASSERT_NE(Kept(), nullptr);
  EXPECT_EQ(static_cast<CUOrdAIOrderDataObjective*>(Kept()->Data()->FindByName("Objective"))->m_objectiveName,
            "Ridge");
}

TEST_F(Sheet, RefusedValuesKeepThePlayerOnThePageButOKStillCloses) {
  AddDatum<CUOrdAIOrderDataForcePercentage>(order, "Percent")->m_percentage = 30;
  AddDatum<CUOrdAIOrderDataTime>(order, "Time");
  QPointer<CUOrdAIOrderSheet> sheet = OpenForSave();
  ASSERT_FALSE(sheet.isNull());
  struct Case {
    int page, id;
    const char* text;
    const char* message;
  };
  // A number outside the range and a text that is no number get different messages. Hours go to
  // 999, minutes and seconds to 59.
  const Case cases[] = {
      {0, 1401, "101", "Please enter an integer between 0 and 100."},
      {0, 1401, "-5", "Please enter an integer between 0 and 100."},
      {0, 1401, "ten", "Please enter an integer."},
      {1, 1088, "1000", "Please enter an integer between 0 and 999."},
      {1, 1089, "60", "Please enter an integer between 0 and 59."},
      {1, 1090, "-1", "Please enter an integer between 0 and 59."},
  };
  for (const Case& c : cases) {
    app.messages.clear();
    sheet->GetTabs()->setCurrentIndex(c.page);
    auto* edit = Control<QLineEdit>(sheet, c.page, c.id);
    const QString before = edit->text();
    edit->setText(c.text);
    // The order has exactly two pages, so 1 - page is the other one. The refused value must bring
    // the current tab back to the page it was typed on.
    sheet->GetTabs()->setCurrentIndex(1 - c.page);
    ASSERT_EQ(app.messages.size(), 1u) << c.text;
    EXPECT_EQ(app.messages[0].text, c.message);
    EXPECT_EQ(sheet->GetTabs()->currentIndex(), c.page);
    // Puts back the accepted text, or the next case would be stopped with a message of its own
    // when it changes the page.
    edit->setText(before);
  }
  sheet->GetTabs()->setCurrentIndex(0);
  Control<QLineEdit>(sheet, 0, 1401)->setText("500");
  app.messages.clear();
  QTest::mouseClick(sheet->GetOKButton(), Qt::LeftButton);
  // OK reports the bad value once and closes all the same. The 500 is dropped and not cut down to
  // 100, so the datum keeps its earlier 30.
  EXPECT_EQ(app.messages.size(), 1u);
  EXPECT_TRUE(sheet.isNull() || !sheet->IsCreated());
  ASSERT_NE(Kept(), nullptr);
  EXPECT_EQ(
      static_cast<CUOrdAIOrderDataForcePercentage*>(Kept()->Data()->FindByName("Percent"))->m_percentage, 30);
}

TEST_F(Sheet, TheTitleAndFormationsGoOneEchelonUpWhereTheSideSaysSo) {
  // With this setting words are raised by one echelon for display and lowered again when read. The
  // stored "Platoon Column" shows as "Company Column", and the chosen "Battalion Wedge" is kept as
  // "Company Wedge". The platoon's own name in the title is not raised, and the order is still
  // found under its stored name.
  app.echelonSetting[0] = 1;
  AddDatum<CUOrdAIOrderDataFormation>(order, "Formation")->m_platoonFormation = "Platoon Column";
  QPointer<CUOrdAIOrderSheet> sheet = OpenForSave();
  ASSERT_FALSE(sheet.isNull());
  EXPECT_EQ(sheet->windowTitle(), "1st Platoon- Company Attack");
  EXPECT_EQ(Control<QLabel>(sheet, 0, 1449)->text(), "Company");
  EXPECT_EQ(Control<QLabel>(sheet, 0, 1450)->text(), "Battalion");
  EXPECT_EQ(Control<QComboBox>(sheet, 0, 1448)->currentText(), "Company Column");
  Control<QComboBox>(sheet, 0, 1447)->setCurrentText("Battalion Wedge");
  QTest::mouseClick(sheet->GetOKButton(), Qt::LeftButton);
  ASSERT_NE(Kept(), nullptr);
  auto* formation = static_cast<CUOrdAIOrderDataFormation*>(Kept()->Data()->FindByName("Formation"));
  EXPECT_EQ(formation->m_platoonFormation, "Platoon Column");
  EXPECT_EQ(formation->m_companyFormation, "Company Wedge");
}

// The pages' own exchange, without a window.
TEST(DataPages, TimeAndForcesToAndFromTheirWords) {
  // RefreshControls splits the time into the three fields and OnOK puts it together again. The
  // time is set to 0 in between, so the 90005 must come from the fields: 25 * 3600 + 0 * 60 + 5. A
  // negative time shows as zeros.
  CUOrdAIOrderDataTimePage time;
  time.m_time = 90005;
  time.RefreshControls();
  EXPECT_EQ(time.m_hours, 25);
  EXPECT_EQ(time.m_minutes, 0);
  EXPECT_EQ(time.m_seconds, 5);
  time.m_time = 0;
  time.OnOK();
  EXPECT_EQ(time.m_time, 90005);
  time.m_time = -40;  // a damaged file
  time.RefreshControls();
  EXPECT_EQ(time.m_hours + time.m_minutes + time.m_seconds, 0);

  CUOrdAIOrderDataSpecifiedForcePage force;
  // Set by hand because OnOK writes the words only when the page has a window, as the end of this
  // test shows.
  force.m_hasWindow = true;
  force.RefreshControls();
  EXPECT_TRUE(force.m_chosen.empty());
  // Choosing reports false for a force already chosen, and taking one back reports false for an
  // unknown name. A repeated choice does no harm, so the loop below may choose Recon again.
  EXPECT_TRUE(force.Choose("Recon"));
  EXPECT_FALSE(force.Choose("Recon"));
  EXPECT_FALSE(force.Unchoose("Nonsense"));
  force.OnOK();
  EXPECT_EQ(force.m_bosFilter, 0x20);
  EXPECT_EQ(force.m_referencedForce, 0);
  for (const auto& c : CUOrdAIOrderDataSpecifiedForcePage::Choices()) force.Choose(c.name);
  force.OnOK();
  // With everything chosen the words have 11 and 14 bits set, 25 together. That agrees with the
  // sheet test, where 24 forces are available beside the one chosen.
  EXPECT_EQ(force.m_referencedForce, 0x7FF);
  EXPECT_EQ(force.m_bosFilter, 0x3FFF);
  // Without a window the OK step leaves the words.
  force.m_hasWindow = false;
  // With the list emptied, an OnOK that did its work would write 0; the unchanged 0x3FFF shows
  // that it did not.
  force.m_chosen.clear();
  force.OnOK();
  EXPECT_EQ(force.m_bosFilter, 0x3FFF);
}

TEST(DataPages, DivideForceLabelsFollowTheDivisionWord) {
  struct Case {
    int division;
    std::vector<std::string> labels;  // breach, support, assault, defend
  };
  // An empty label means that the division has no such part. With no bit set the words change to
  // flanks, center and reserve, and 0x1 alone gives no labels at all.
  const Case cases[] = {
      {0x1, {"", "", "", ""}},
      {0x1 | 0x2 | 0x4, {"Breach Force", "Support Force", "Assault Force", "Indirect Fire Force"}},
      {0x8, {"", "Support Force", "", "Indirect Fire Force"}},
      {0x10, {"", "", "Assault Force", "Indirect Fire Force"}},
      {0x0, {"Right Flank", "Center", "Left Flank", "Reserve"}},
  };
  for (const Case& c : cases) {
    CUOrdAIOrderDataDivideForcePage page;
    page.m_division = c.division;
    page.m_noSupportOrCenter = 1;
    page.RefreshControls();
    EXPECT_EQ((std::vector<std::string>{page.m_labelBreach, page.m_labelSupport, page.m_labelAssault,
                                        page.m_labelDefend}),
              c.labels)
        << c.division;
    // The boxes show the opposite of the stored flags: m_noSupportOrCenter is 1, so that box is
    // off, and the untouched breach flag leaves its box on. This holds for every division, also
    // where the label is empty.
    EXPECT_TRUE(page.m_checkBreach);
    EXPECT_FALSE(page.m_checkSupport);
  }
}

TEST(DataPages, ADatumMakesItsPageOnlyWhenThePlayerIsAsked) {
  CUOrdAIOrderDataTime time;
  EXPECT_EQ(time.CreatePage(nullptr, nullptr), nullptr);
  CUOrdAIOrderDataFormation formation;
  formation.m_playerInput = 1;
  EXPECT_EQ(formation.CreatePage(nullptr, nullptr), nullptr);  // needs a node
  // A page of another kind changes nothing.
  time.m_playerInput = 1;
  time.m_executionTime = CTimeSpan(60);
  // The unique_ptr would own a page if one were made; a freshly made datum does not ask the
  // player, so there is none.
  std::unique_ptr<CObject> page(CUOrdAIOrderDataObjective().CreatePage(nullptr, nullptr));
  EXPECT_EQ(page, nullptr);
  CUOrdAIOrderDataObjectivePage objective;
  // A page of the wrong kind and a null page are both passed over, which leaves the 60 seconds as
  // they were.
  time.ReadPage(&objective);
  time.ReadPage(nullptr);
  EXPECT_EQ(time.m_executionTime.GetTotalSeconds(), 60);
}

TEST(MissionPage, ShowsTheRunningOrderAndItsFirstPhaseOneEchelonUp) {
  Application();
  qor::testing::FakeApp app;
  // Without an order the page keeps the words it was built with.
  CUOrdAIOrderPage empty;
  empty.OnInitDialog();
  EXPECT_EQ(empty.GetOrderDescription()->text(), "Order Description");
  EXPECT_EQ(empty.GetPhaseBox()->title(), "Phase Name");

  CUOrdAIOrder order;
  order.m_longDescription = "The Platoon attacks with its company.";
  CUOrdAIOrderPage page;
  page.SetOrder(&order);
  page.OnInitDialog();
  // Each word goes up once: "Platoon" becomes "Company" and the original "company" becomes
  // "battalion", with the capitals kept. Replacing in the wrong order would raise the first word
  // twice.
  EXPECT_EQ(page.GetOrderDescription()->text(), "The Company attacks with its battalion.");
  EXPECT_EQ(page.GetPhaseBox()->title(), "Current Phase");
  EXPECT_EQ(page.GetPhaseDescription()->text(), "None.");
  auto phase = std::make_unique<CUOrdAIOrderPhase>();
  phase->m_phaseName = "Platoon Move";
  phase->m_longDescription = "Each platoon moves.";
  order.Phases().Add(std::move(phase));
  // Filling the page a second time picks up the phase added since, where "None." stood before.
  page.OnInitDialog();
  EXPECT_EQ(page.GetPhaseBox()->title(), "Company Move");
  EXPECT_EQ(page.GetPhaseDescription()->text(), "Each company moves.");
}

TEST(SheetPlacement, NearTheEdgesTheSheetShiftsByItsOwnSize) {
  struct Case {
    int px, py, x, y;
  };
  // Worked for a sheet of 300 x 200 on a screen of 1024 x 768. At x = 900 the right edge would be
  // 1200, so it moves left by 300 to 600. At (1500, 1200) that still gives (1200, 1000), which is
  // off the screen, so it ends at 1024 - 300 = 724 and 768 - 200 = 568.
  const Case cases[] = {
      {100, 100, 100, 100},   // fits
      {900, 100, 600, 100},   // right edge: left by its width
      {100, 700, 100, 500},   // bottom edge: up by its height
      {900, 700, 600, 500},   // both
      {-50, -20, 0, 0},       // never negative
      {1500, 1200, 724, 568}  // off the screen: kept on it
  };
  for (const Case& c : cases) {
    const QPoint at = qor::PlaceSheet(c.px, c.py, 300, 200, 1024, 768);
    EXPECT_EQ(at, QPoint(c.x, c.y)) << c.px << "," << c.py;
  }
  // A sheet larger than the screen sits at 0, 0.
  EXPECT_EQ(qor::PlaceSheet(10, 10, 2000, 2000, 1024, 768), QPoint(0, 0));
}

}  // namespace
