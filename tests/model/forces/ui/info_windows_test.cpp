/*
 * Checks the unit and hierarchy info windows against a small fake force, with real Qt widgets.
 * Each test changes the force directly, through a unit, a platoon or the fake unit lookup, and
 * then calls Refresh, because an open window learns of a change only in such a pass or when a tab
 * comes to the front. The texts, tabs and open states are then read back from the widgets. The
 * force and the application state belong to the ForceWindows base, so each test starts with fresh
 * ones.
 */
#include "model/forces/ui/info_windows.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include "model/forces/ui/hierarchy_info_sheet.h"
#include "model/forces/ui/unit_info_windows.h"
#include "model/orders/ai_order.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_support.h"
#include "model/units/ui/unit_pages.h"
#include "tests/model/forces/ui/force_ui_fixture.h"

namespace {

using qor::testing::ForceWindows;
using Lines = std::vector<std::string>;

// The windows are a member here while the force and the application are in a base class, so the
// windows are destroyed first, while what they show still exists.
class InfoWindowsTest : public ::testing::Test, public ForceWindows {
 public:
  CUnit& Unit(int i) { return *units[static_cast<size_t>(i)]; }
  void Refresh() { windows.Refresh(&base.db, &fake); }
  // Null when no page is there or the first page is of another class, so a test asserts it once
  // before reading the page's widgets.
  CUnitPage* UnitPage() { return dynamic_cast<CUnitPage*>(windows.UnitSheet().PageAt(0)); }

  qor::InfoWindows windows{nullptr};
};

// Follows one unit sheet through several refresh passes: first the tabs as capabilities come and
// go, then which pages a pass rewrites.
TEST_F(InfoWindowsTest, FriendlyUnitSheetShowsItsPagesAndFollowsCapabilities) {
  Unit(0).m_speed = 2.5f;
  windows.ShowUnit(0, 0, 0, &base.db, &fake);
  CInfoSheet& sheet = windows.UnitSheet();
  ASSERT_TRUE(sheet.IsOpen());
  EXPECT_FALSE(windows.UnitDialog().IsOpen());
  EXPECT_EQ(sheet.GetWindow()->windowTitle(), "Unit 0");
  EXPECT_EQ(sheet.TabTexts(), (Lines{"Unit", "Personnel Carrier"})) << "the tank carries personnel";
  ASSERT_NE(UnitPage(), nullptr);
  EXPECT_EQ(UnitPage()->m_vehicleName->text(), "Tank");
  EXPECT_EQ(UnitPage()->m_speed->text(), "3") << "2.5 m/s rounds half up";
  EXPECT_EQ(UnitPage()->m_weapons->count(), 3) << "two hull weapons and the turret's";
  EXPECT_GT(UnitPage()->m_status->count(), 0);

  // Capabilities gained go to the end in the sheet's order; lost ones leave.
  Unit(0).m_capabilities->Add(std::make_unique<CUCapIFAmmoCarrier>());
  // The capabilities are added as ammunition carrier, indirect fire, engineer, but the tabs must
  // come out the other way round. This shows that the sheet's own order decides and not the order
  // in the unit.
  Unit(0).m_capabilities->Add(std::make_unique<CUCapIndirectFire>());
  auto engineer = std::make_unique<CUCapEngineer>();
  engineer->m_breachesRemaining = 2;
  Unit(0).m_capabilities->Add(std::move(engineer));
  Refresh();
  EXPECT_EQ(sheet.TabTexts(),
            (Lines{"Unit", "Personnel Carrier", "Engineer", "Indirect Fire", "IF Ammo Carrier"}));
  // The three added last are ammunition carrier, indirect fire and engineer, so size - 3 is the
  // index of the first of them.
  Unit(0).m_capabilities->RemoveAt(Unit(0).m_capabilities->GetSize() - 3);  // the IF ammunition carrier
  Refresh();
  EXPECT_EQ(sheet.TabTexts(), (Lines{"Unit", "Personnel Carrier", "Engineer", "Indirect Fire"}));

  // The active page follows a pass; the others when brought to the front.
  Unit(0).m_speed = 4.5f;
  Refresh();
  // 4.5 gives 5 and 2.5 gave 3 above; rounding halves to the even number would show 4 and 2.
  EXPECT_EQ(UnitPage()->m_speed->text(), "5");
  // Tab 2 is the engineer page after the removal. Bringing it forward also puts the unit page
  // behind, which the next speed change depends on.
  sheet.GetTabs()->setCurrentIndex(2);
  auto* engineerPage = dynamic_cast<CUCapEngineerPage*>(sheet.PageAt(2));
  ASSERT_NE(engineerPage, nullptr);
  EXPECT_EQ(engineerPage->m_count->text(), "2");
  Unit(0).m_speed = 7.0f;
  Refresh();
  EXPECT_EQ(UnitPage()->m_speed->text(), "5") << "a page behind is not refreshed";
  // No Refresh call here: the tab change alone must bring the waiting 7 into the page.
  sheet.GetTabs()->setCurrentIndex(0);
  EXPECT_EQ(UnitPage()->m_speed->text(), "7");

  sheet.GetWindow()->resize(520, 260);
  EXPECT_TRUE(sheet.GetWindow()->grab().save(QString(QOR_TEST_OUTPUT_DIR) + "/unit_info_sheet.png"));
}

// The address differs from the friendly unit's only in the side, the last number of the key, so
// the side alone decides between sheet and dialog.
TEST_F(InfoWindowsTest, OtherSidesUnitGetsTheUnitDialog) {
  fake.units[{0, 0, 1}] = &Unit(2);
  Unit(2).m_speed = 1.49f;
  // Opens the sheet first, so that the second call has something to replace.
  windows.ShowUnit(0, 0, 0, &base.db, &fake);
  windows.ShowUnit(0, 0, 1, &base.db, &fake);
  EXPECT_FALSE(windows.UnitSheet().IsOpen()) << "the sheet gives way to the dialog";
  CUnitInfoDialog& dialog = windows.UnitDialog();
  ASSERT_TRUE(dialog.IsOpen());
  EXPECT_EQ(dialog.GetWindow()->windowTitle(), "Unit");
  EXPECT_EQ(dialog.m_vehicleName->text(), "Team");
  EXPECT_EQ(dialog.m_speed->text(), "1");
  EXPECT_GT(dialog.m_status->count(), 0);
  // One and not two: the sheet that gave way must have been taken off the count.
  EXPECT_EQ(app.State().openWindowCount, 1);
}

// Checks that the echelon word is worked out anew at each pass from the side's setting and the
// node's flags, in the tab as well as in the order's texts.
TEST_F(InfoWindowsTest, HierarchySheetNamesTheEchelonAndShowsTheMission) {
  windows.ShowNode("1 Plt", &base.db, &fake);
  CHierarchyInfoSheet& sheet = windows.HierarchySheet();
  ASSERT_TRUE(sheet.IsOpen());
  EXPECT_EQ(sheet.GetWindow()->windowTitle(), "1 Plt");
  EXPECT_EQ(sheet.TabTexts(), Lines{"Platoon"});
  EXPECT_EQ(qor::ListLines(sheet.GetInfoPage()->m_subordinates).size(), 2u);

  // One echelon up for the side; a recon company is a troop.
  app.echelonSetting[0] = 1;
  CHierarchyPlatoon* platoon = array.FindPlatoon("1 Plt");
  // The order's texts say platoon; with the side's setting at 1 the sheet must show "Company
  // Attack" and "The company attacks.", keeping the capital or small letter of the replaced word.
  auto order = std::make_unique<CUOrdAIOrder>();
  order->m_orderName = "Platoon Attack";
  order->m_longDescription = "The platoon attacks.";
  platoon->m_orders->Elements().push_back(std::move(order));
  Refresh();
  EXPECT_EQ(sheet.TabTexts(), (Lines{"Company", "Company Attack"}));
  sheet.GetTabs()->setCurrentIndex(1);
  EXPECT_EQ(sheet.GetOrderPage()->GetOrderDescription()->text(), "The company attacks.");
  EXPECT_EQ(sheet.GetOrderPage()->GetPhaseBox()->title(), "Current Phase");
  EXPECT_EQ(sheet.GetOrderPage()->GetPhaseDescription()->text(), "None.");

  windows.ShowNode("A Co", &base.db, &fake);
  co->m_bosFlags = 0x20 | 0x2;
  // -99 means no shift: the company is named as a company again, here in its recon form, and the
  // platoon below as a platoon.
  app.echelonSetting[0] = -99;
  Refresh();
  EXPECT_EQ(sheet.TabTexts(), Lines{"Troop"});

  // The order done, its page goes.
  platoon->m_orders->Elements().clear();
  windows.ShowNode("1 Plt", &base.db, &fake);
  EXPECT_EQ(sheet.TabTexts(), Lines{"Platoon"});
}

// Two comparisons are told apart: UpdateListIfContentChanged ignores the order of the lines,
// UpdateListIfChanged does not need a rewrite for equal lines. Both return whether they rewrote
// the list.
TEST_F(InfoWindowsTest, ListsRewriteOnlyWhenTheirContentChanges) {
  QListWidget list;
  qor::RefillList(&list, {"a", "b", "c"});
  // A rewrite would lose this selection, so the row still being 1 below proves that the list was
  // left alone.
  list.setCurrentRow(1);
  EXPECT_FALSE(qor::UpdateListIfContentChanged(&list, {"c", "a", "b"})) << "only the order changed";
  EXPECT_FALSE(qor::UpdateListIfChanged(&list, {"a", "b", "c"}));
  EXPECT_EQ(list.currentRow(), 1) << "the selection stays";
  EXPECT_TRUE(qor::UpdateListIfChanged(&list, {"a", "b", "d"}));
  EXPECT_EQ(qor::ListLines(&list), (Lines{"a", "b", "d"}));
  EXPECT_TRUE(qor::UpdateListIfContentChanged(&list, {"a", "b"}));
  // A missing list counts as unchanged.
  EXPECT_FALSE(qor::UpdateListIfChanged(nullptr, {"x"}));
}

TEST_F(InfoWindowsTest, WindowsCloseWhenWhatTheyShowGoes) {
  // A destroyed unit, a unit taken out, its address given to another unit.
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas can capture nothing and get the fixture as their
    // argument.
    void (*change)(InfoWindowsTest&);
  };
  for (const Case& c : {Case{"destroyed", [](InfoWindowsTest& t) { t.Unit(0).m_destroyed = 1; }},
                        Case{"invisible", [](InfoWindowsTest& t) { t.Unit(0).m_lockedInvisible = 1; }},
                        Case{"removed",
                             [](InfoWindowsTest& t) {
                               t.fake.units.erase({0, 0, 0});
                             }},
                        Case{"renumbered", [](InfoWindowsTest& t) {
                               // The address still finds a unit, but another one, so the sheet has
                               // to compare the unit itself and not just ask whether the address
                               // is in use.
                               t.fake.units[{0, 0, 0}] = &t.Unit(1);
                             }}}) {
    // Each case spoils the same unit or its address, so all three are put right before the next
    // sheet opens.
    Unit(0).m_destroyed = 0;
    Unit(0).m_lockedInvisible = 0;
    fake.units[{0, 0, 0}] = &Unit(0);
    windows.ShowUnit(0, 0, 0, &base.db, &fake);
    ASSERT_TRUE(windows.UnitSheet().IsOpen()) << c.what;
    c.change(*this);
    Refresh();
    EXPECT_FALSE(windows.UnitSheet().IsOpen()) << c.what;
  }

  // The platoon deleted while its sheet is open behind a unit sheet.
  fake.units[{0, 0, 0}] = &Unit(0);
  windows.ShowNode("2 Plt", &base.db, &fake);
  windows.UnitSheet().Show(1, 0, 0, &fake);
  auto gone = co->RemoveChildPlatoon("2 Plt");
  ASSERT_NE(gone, nullptr);
  // The removed platoon is still alive in the returned pointer; only this deletes it, before the
  // sheet gets its next pass.
  gone.reset();
  Refresh();
  EXPECT_FALSE(windows.HierarchySheet().IsOpen());
  EXPECT_TRUE(windows.UnitSheet().IsOpen());

  // No components at all, then the document's contents go.
  windows.UnitSheet().Refresh(nullptr, nullptr);
  // With no database and no units there is nothing to look up, and the sheet must close.
  EXPECT_FALSE(windows.UnitSheet().IsOpen());
  windows.ShowUnit(1, 0, 0, &base.db, &fake);
  windows.ShowNode("", &base.db, &fake);
  windows.CloseAll();
  EXPECT_FALSE(windows.AnyOpen());
  // Every window opened in this test must have been counted out again, whichever way it closed.
  EXPECT_EQ(app.State().openWindowCount, 0);
  // A unit that never existed opens nothing that lasts.
  windows.ShowUnit(42, 0, 0, &base.db, &fake);
  EXPECT_FALSE(windows.AnyOpen());
}

}  // namespace
