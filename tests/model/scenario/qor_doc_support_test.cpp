// The document's mine, ammunition and fire-mission operations for the view
// on their main paths: the generated small scenario opened in the headless
// application, with a mortar, an engineer mine layer and a supply truck
// added to the friendly force.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_weapon.h"
#include "tests/display/display_test_util.h"
#include "tests/model/scenario/kzn_fixture.h"
#include "tools/mapgen/small_scenario.h"

namespace {

// The members are declared so that destruction runs in the right direction: app goes before base,
// so the application is gone before the temporary folder it was opened on. The units and db
// pointers are borrowed from the open document and are valid only while app lives.
class SupportOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::testing::EnsureGuiApp();
    std::filesystem::create_directories(base.path() / "Data");
    {
      // The writing application lives only inside this block. It creates the scenario files under
      // base and is destroyed before the headless application starts on the same folder.
      qor::testing::FakeApp writer;
      writer.GetFolders().SetBase(base.path());
      writer.GetFolders().SetCurrentToData();
      std::string error;
      ASSERT_TRUE(qor::mapgen::WriteSmallScenario(options, &error)) << error;
    }
    app = std::make_unique<qor::HeadlessApp>(base.path());
    const std::string scenario = (base.path() / "Data" / qor::mapgen::ScenarioFileName(options)).string();
    ASSERT_TRUE(doc().OnOpenDocument(scenario));
    units = doc().GetUnits();
    db = doc().GetDatabase();
    ASSERT_NE(units, nullptr);
    // The extra units go straight into the friendly array of the open document, so they get
    // indexes behind the generated ones. An index of -99 means that no unit was made.
    support = qor::testing::AddSupportUnits(db, units->GetFriendlyUnits(), 100.0f, 100.0f);
    ASSERT_NE(support.mortar, -99) << "the scenario's database has a gun";
    // The flag is cleared last, so that a test sees only the modifications it causes itself.
    doc().SetModifiedFlag(false);
  }
  CQorDoc& doc() { return app->Document(); }
  CUnit* Unit(int index) { return units->GetUnit(index, 0, 0); }
  static CTaskOrgArray Friendly(std::initializer_list<int> indexes) {
    CTaskOrgArray list;
    list.m_side = 0;
    for (int i : indexes) list.Add(std::make_unique<CTaskOrg>(i, 0));
    return list;
  }

  qor::testing::TempDir base;
  qor::mapgen::ScenarioOptions options;
  std::unique_ptr<qor::HeadlessApp> app;
  CQorUnits* units = nullptr;
  CQorDatabase* db = nullptr;
  qor::testing::SupportUnits support;
};

// With unit index -99 the document searches the selection, and with a real index it uses that
// unit, so the selection may be null. The truck in front of the mine layer is passed over, which
// is why the mixed list still answers 1.
TEST_F(SupportOperations, TheFirstMineLayerOfTheSelectionTakesThePoint) {
  CTaskOrgArray none = Friendly({support.supply});
  EXPECT_EQ(doc().LayMinesAt(-99, 0, 0, &none, 150.0f, 120.0f), 0) << "no mine layer";
  EXPECT_FALSE(doc().IsModified());
  CTaskOrgArray both = Friendly({support.supply, support.mineLayer});
  EXPECT_EQ(doc().LayMinesAt(-99, 0, 0, &both, 150.0f, 120.0f), 1);
  EXPECT_TRUE(doc().IsModified());
  EXPECT_EQ(doc().LayMinesAt(-99, 0, 0, &both, 150.0f, 120.0f), 0) << "laying there already";
  EXPECT_EQ(doc().LayMinesAt(support.mineLayer, 0, 0, nullptr, 400.0f, 400.0f), 0) << "out of reach";
}

TEST_F(SupportOperations, TheSupplyTruckRearmsAUnitWithinReach) {
  CUnit* tank = Unit(0);
  // The distance is measured from x = 180 on the line y = 100. A gap of 50 lies within the reach
  // of 60, while the gap of 70 used further down does not.
  tank->m_x = 180.0f + 50.0f;
  tank->m_y = 100.0f;
  // Emptying the weapon makes the later check conclusive: a count above zero can come only from
  // the transfer.
  tank->m_weapons->GetAt(0)->m_rounds = 0;
  EXPECT_EQ(doc().TransferAmmunition(0, 0, nullptr, support.supply, 0, 0, nullptr), 1);
  EXPECT_GT(tank->m_weapons->GetAt(0)->m_rounds, 0);
  EXPECT_TRUE(doc().IsModified());
  doc().SetModifiedFlag(false);
  tank->m_x = 180.0f + 70.0f;
  tank->m_weapons->GetAt(0)->m_rounds = 0;
  EXPECT_EQ(doc().TransferAmmunition(0, 0, nullptr, support.supply, 0, 0, nullptr), 0) << "beyond 60";
  EXPECT_FALSE(doc().IsModified());
}

TEST_F(SupportOperations, FireMissionsOfOneUnitOrASelectionReachTheLog) {
  EXPECT_FALSE(doc().HasFireMissionLog());
  // The log has to be shown before missions are ordered, because the test later reads the planned
  // mission from its lines.
  units->ShowFireMissionLog(0, doc().GetGameMap(), doc().GetFireMissions());
  EXPECT_TRUE(doc().HasFireMissionLog());

  EXPECT_EQ(doc().OrderFireMission(support.supply, 0, 0, 300.0f, 200.0f), 0) << "no gun";
  EXPECT_FALSE(doc().IsModified());
  EXPECT_EQ(doc().OrderFireMission(support.mortar, 0, 0, 300.0f, 200.0f), 1);
  EXPECT_TRUE(doc().IsModified());
  float x = 0, y = 0;
  // Planned missions are numbered from 0. This one was ordered directly for the mortar, and the
  // order for the selection below adds number 1 behind it.
  ASSERT_TRUE(Unit(support.mortar)->GetPlannedMissionPoint(0, &x, &y));
  EXPECT_FLOAT_EQ(x, 300.0f);
  const std::vector<std::string>* lines = app->FireMissionLogLines();
  ASSERT_NE(lines, nullptr);
  EXPECT_FALSE(lines->empty()) << "the log shows the planned mission";

  doc().SetModifiedFlag(false);
  CTaskOrgArray selection = Friendly({support.supply, support.mortar});
  // One gun in the list is enough for an answer of 1, and the truck beside it does not make the
  // order fail. A list of trucks alone answers 0 at the end of the test.
  EXPECT_EQ(doc().OrderFireMissionForSelection(&selection, 320.0f, 200.0f), 1);
  EXPECT_TRUE(doc().IsModified());
  EXPECT_TRUE(Unit(support.mortar)->GetPlannedMissionPoint(1, &x, &y));

  // Added missions: the single-unit form leaves the modified flag alone.
  doc().SetModifiedFlag(false);
  EXPECT_EQ(doc().AddUnitFireMission(support.mortar, 0, 0, 340.0f, 200.0f), 1);
  EXPECT_FALSE(doc().IsModified());
  EXPECT_EQ(doc().AddUnitFireMission(support.supply, 0, 0, 340.0f, 200.0f), 0);
  EXPECT_EQ(doc().AddFireMissionForSelection(&selection, 360.0f, 200.0f), 1);
  EXPECT_TRUE(doc().IsModified());
  CTaskOrgArray trucks = Friendly({support.supply});
  EXPECT_EQ(doc().AddFireMissionForSelection(&trucks, 360.0f, 200.0f), 0);
}

TEST_F(SupportOperations, TheGunUnderTheCursorAndItsMarkersChangeNothing) {
  // Markers are hit only once drawn on a map with its pictures, which the
  // headless application does not load: no gun is found, and the drawing
  // services run their main paths without touching the game.
  CQorGameMap* map = doc().GetGameMap();
  int vx = 0, vy = 0;
  ASSERT_TRUE(map->MapToView(100.0f, 100.0f, &vx, &vy));
  int plan = -1;
  int side = -1;
  doc().DrawUnits(0, 0, true);
  EXPECT_EQ(doc().FindFireUnitAt(vx, vy, &plan, &side, true), -99);
  // The side is passed by pointer, so it is set again before the second search. This time the
  // search is asked for the enemy side.
  side = 1;
  EXPECT_EQ(doc().FindFireUnitAt(vx, vy, &plan, &side, true), -99) << "only the friendly side fires";
  const std::string ammo = Unit(support.mortar)->GetCurrentIFAmmoName(db);
  EXPECT_FALSE(ammo.empty()) << "the mortar is ready for the fire order's rounds";
  doc().DrawFunctionMarkers(0x8, -99, -99, -99, ammo, 0, true, false, false);
  CTaskOrgArray guns = Friendly({support.mortar});
  doc().DrawIndirectFireRanges(&guns, 0x10);
  EXPECT_FALSE(doc().IsModified());
  float x = 0, y = 0;
  EXPECT_FALSE(Unit(support.mortar)->GetPlannedMissionPoint(0, &x, &y)) << "drawing plans nothing";
}

}  // namespace
