/*
 * Tests the information pages shown for a unit: that a refresh leaves unchanged lists alone, and
 * that missing data does no harm. The pages are refreshed directly, without a window around them,
 * and their labels and lists are read back. Units, database and the fake behind them come from the
 * force window fixture.
 */
#include "model/units/ui/unit_pages.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <limits>

#include "model/units/ucap_engineering.h"
#include "model/units/ucap_support.h"
#include "tests/model/forces/ui/force_ui_fixture.h"

namespace {

using qor::testing::ForceWindows;

class UnitPages : public ::testing::Test, public ForceWindows {
 protected:
  CUnit& Unit(int i) { return *units[static_cast<size_t>(i)]; }
};

TEST_F(UnitPages, AmmunitionListRepaintsOnlyWhenAFigureChanges) {
  auto carrier = std::make_unique<CUCapDFAmmoCarrier>();
  for (int w = 0; w < 3; ++w) {
    auto entry = std::make_unique<AmmoEntry>();
    entry->index = w;
    entry->number = 10 * (w + 1);
    carrier->m_entries.push_back(std::move(entry));
  }
  // The unit owns the carrier after the move; this pointer serves to change a figure later.
  CUCapDFAmmoCarrier* held = carrier.get();
  Unit(0).m_capabilities->Add(std::move(carrier));

  CUCapDFAmmoCarrierPage page(false);
  page.Refresh(&Unit(0), &base.db, &fake, 0, 0);
  ASSERT_EQ(page.m_ammunition->count(), 3);
  EXPECT_EQ(page.m_ammunition->item(0)->text().left(2), "W0");
  page.m_ammunition->setCurrentRow(2);
  // The item's address shows whether the list was rebuilt, since refilling it would create new
  // items and lose the selected row.
  QListWidgetItem* first = page.m_ammunition->item(0);
  page.Refresh(&Unit(0), &base.db, &fake, 0, 0);
  EXPECT_EQ(page.m_ammunition->item(0), first) << "unchanged lines are not repainted";
  EXPECT_EQ(page.m_ammunition->currentRow(), 2);

  held->m_entries[1]->number = 7;
  page.Refresh(&Unit(0), &base.db, &fake, 0, 0);
  ASSERT_EQ(page.m_ammunition->count(), 3);
  EXPECT_TRUE(page.m_ammunition->item(1)->text().endsWith("7"));

  // The same page in IF mode looks for the other carrier and finds none.
  CUCapDFAmmoCarrierPage ifPage(true);
  EXPECT_EQ(ifPage.Caption(), "IF Ammo Carrier");
  ifPage.Refresh(&Unit(0), &base.db, &fake, 0, 0);
  EXPECT_EQ(ifPage.m_ammunition->count(), 0);
}

TEST_F(UnitPages, PagesWithoutUnitDatabaseOrCapabilityKeepTheirControls) {
  CUnitPage unitPage;
  CUCapEngineerPage engineer;
  CUCapMineLayerPage mines;
  CUCapIndirectFirePage gun;
  CUCapPersonnelCarrierPage vehicles(true);
  for (qor::UnitInfoPage* page :
       std::initializer_list<qor::UnitInfoPage*>{&unitPage, &engineer, &mines, &gun, &vehicles}) {
    page->Refresh(&Unit(2), &base.db, &fake, 2, 0);  // a team: none of these capabilities
    // The second refresh has nothing to read, yet must leave what the first one wrote: the unit
    // page still shows "Team" afterwards.
    page->Refresh(nullptr, nullptr, nullptr, -99, -99);
  }
  EXPECT_EQ(engineer.m_count->text(), "####");
  EXPECT_EQ(mines.m_count->text(), "####");
  EXPECT_EQ(gun.m_ammunition->count(), 0);
  EXPECT_EQ(vehicles.Caption(), "Vehicle Carrier");
  EXPECT_EQ(unitPage.m_vehicleName->text(), "Team");

  // A speed no vehicle reaches, or no number at all, still shows a number.
  for (float speed : {1.0e30f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
    // None of these can simply be converted to an int: one is far too large and one is not a
    // number. The label must still hold text that parses as one.
    Unit(0).m_speed = speed;
    unitPage.Refresh(&Unit(0), &base.db, &fake, 0, 0);
    bool ok = false;
    unitPage.m_speed->text().toInt(&ok);
    EXPECT_TRUE(ok) << speed;
  }

  auto engineerCap = std::make_unique<CUCapEngineer>();
  engineerCap->m_breachesRemaining = 4;
  Unit(2).m_capabilities->Add(std::move(engineerCap));
  // The count is read from the unit's own capability, so it shows even without a database.
  engineer.Refresh(&Unit(2), nullptr, nullptr, 2, 0);
  EXPECT_EQ(engineer.m_count->text(), "4");
}

}  // namespace
