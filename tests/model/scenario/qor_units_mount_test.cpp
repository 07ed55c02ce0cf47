// Boarding cargo onto carriers through the units component.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_capability.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_units.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"
#include "tests/model/units/unit_fixtures.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace qor::testing {
namespace {

// Two carriers (the "Tank", units 0 and 1, at (500, 500)) and teams 2 .. 7
// beside them, all friendly; the teams' platoon in the friendly hierarchy.
class Mount : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture.loaded);
    record = static_cast<CVCapPersonnelCarrier*>(fixture.Vehicle(0)->FindCapability(vcap::kPersonnelCarrier));
    ASSERT_NE(record, nullptr);
    record->m_numberOfDismounts = 3;
    auto list = std::make_unique<CUnitArray>();
    for (int v : {0, 0, 1, 1, 1, 1, 1, 1}) {
      auto unit = std::make_unique<CUnit>(&db, v);
      unit->m_x = 500.0f + 10.0f * static_cast<float>(list->GetSize());
      unit->m_y = 500.0f;
      unit->m_path->ResetToPoint(unit->m_x, unit->m_y, false);
      list->Add(std::move(unit));
    }
    list->SetSideAll(0);
    units.SetFriendlyUnits(std::move(list));
    auto friendly = std::make_unique<CHierarchyArray>();
    auto platoon = std::make_unique<CHierarchyPlatoon>();
    platoon->m_name = "Riders";
    for (int i = 2; i <= 7; ++i) {
      auto element = std::make_unique<CHierarchyElement>();
      element->m_unitIndex = i;
      element->m_unitArrayIndex = 0;
      platoon->InsertChild(platoon->GetChildCount(), std::move(element));
    }
    friendly->AdoptChild(std::move(platoon));
    friendly->SetSide(0);
    units.SetHierarchy(0, std::move(friendly));
    services.units = &units;
    services.db = &db;
    fixture.app.unitsComponent = &units;
    fixture.app.database = &db;
  }
  void TearDown() override {
    fixture.app.unitsComponent = nullptr;
    fixture.app.database = nullptr;
  }

  static std::unique_ptr<CTaskOrgArray> Selection(const std::vector<int>& indices) {
    auto list = std::make_unique<CTaskOrgArray>();
    for (int i : indices) list->Add(std::make_unique<CTaskOrg>(i, 0));
    return list;
  }
  CUnit* Unit(int i) { return units.GetUnit(i, 0, 0); }
  CUCapPersonnelCarrier* Cap(int carrier) {
    return static_cast<CUCapPersonnelCarrier*>(
        Unit(carrier)->m_capabilities->FindCapability(vcap::kPersonnelCarrier));
  }
  // The unit indexes aboard a carrier, in boarding order.
  std::vector<int> Aboard(int carrier) {
    std::vector<int> out;
    for (const auto& entry : Cap(carrier)->m_carried) out.push_back(entry->m_unitIndex);
    std::sort(out.begin(), out.end());
    return out;
  }
  int MountSelections(const std::vector<int>& cargo, const std::vector<int>& carriers) {
    auto c = Selection(cargo);
    auto k = Selection(carriers);
    return units.MountUnits(-99, -99, c.get(), -99, -99, 0, k.get(), true, services);
  }

  TwoVehicleDatabase fixture;
  CQorDatabase& db = fixture.db;
  CQorUnits units;
  OrderServices services;
  CVCapPersonnelCarrier* record = nullptr;
};

TEST_F(Mount, CargoAlternatesBetweenCarriers) {
  ASSERT_EQ(MountSelections({2, 3, 4, 5, 6}, {0, 1}), 1);
  EXPECT_EQ(Aboard(0), (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(Aboard(1), (std::vector<int>{3, 5}));
  for (int i : {2, 3, 4, 5, 6}) EXPECT_TRUE(Unit(i)->IsMounted()) << i;
  EXPECT_FALSE(Unit(7)->IsMounted());
}

TEST_F(Mount, AFullCarrierIsPassedOver) {
  // Carrier 1 already holds units 6 and 7: room for one more.
  for (int i : {6, 7}) {
    Cap(1)->m_carried.Add(std::make_unique<CCarriedUnit>(i, 0, 0));
    Unit(i)->SetCarrierRef(1, 0, 0, true);
  }
  ASSERT_EQ(MountSelections({2, 3, 4, 5}, {0, 1}), 1);
  // 2 -> 0, 3 -> 1 (now full), 4 -> 0, 5: carrier 1 passed over, carrier 0.
  EXPECT_EQ(Aboard(0), (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(Aboard(1), (std::vector<int>{3, 6, 7}));
}

TEST_F(Mount, TheDeploymentPhaseMarksTheElementsMounted) {
  ASSERT_EQ(units.MountUnits(2, 0, nullptr, 0, 0, 0, nullptr, false, services), 1);
  EXPECT_EQ(Aboard(0), (std::vector<int>{2}));
  int level = 0;
  const CHierarchyElement* element = units.GetHierarchy(0)->FindElementOfUnit(2, 0, 0, &level);
  ASSERT_NE(element, nullptr);
  EXPECT_NE(element->m_mounted, 0);
}

TEST_F(Mount, InBattleTheCargoMustBeHaltedAtAStopWithinTheMountRadius) {
  fixture.app.SetElapsed(CTimeSpan(10));
  // Unit 2 stands 20 from carrier 0, unit 7 70 from it (the radius is 60).
  Unit(0)->Halt(0, 0, &db);
  Unit(2)->m_stopped = 0;  // on its way
  ASSERT_FALSE(Unit(2)->IsHaltedAtNode());
  ASSERT_EQ(units.MountUnits(2, 0, nullptr, 0, 0, 0, nullptr, false, services), 1);
  EXPECT_FALSE(Unit(2)->IsMountTransition()) << "a moving cargo unit does not board";
  EXPECT_EQ(Cap(0)->m_mounting, 0);
  Unit(2)->Halt(2, 0, &db);
  Unit(7)->Halt(7, 0, &db);
  ASSERT_TRUE(Unit(2)->IsHaltedAtNode());
  ASSERT_EQ(units.MountUnits(7, 0, nullptr, 0, 0, 0, nullptr, false, services), 1);
  EXPECT_FALSE(Unit(7)->IsMountTransition()) << "out of the mount radius";
  EXPECT_EQ(Cap(0)->m_mounting, 0);
  ASSERT_EQ(units.MountUnits(2, 0, nullptr, 0, 0, 0, nullptr, false, services), 1);
  EXPECT_EQ(Cap(0)->m_mountingUnit, 2) << "the load starts";
  EXPECT_TRUE(Unit(2)->IsMountTransition()) << "boarding, not yet aboard";
  EXPECT_TRUE(Cap(0)->m_carried.IsEmpty());
  // The carrier's timers run out in a later tick; the pass takes the team
  // aboard and tells its platoon.
  int bits = 0;
  for (int second = 0; second < 100 && !(bits & 0x4); ++second) bits = Cap(0)->StepTimers(1);
  ASSERT_NE(bits & 0x4, 0);
  units.ApplyTickResults(bits, 0, 0, 0, nullptr, nullptr, nullptr, &db, nullptr);
  EXPECT_EQ(Aboard(0), (std::vector<int>{2}));
  EXPECT_TRUE(Unit(2)->IsMounted());
  int level = 0;
  const CHierarchyElement* element = units.GetHierarchy(0)->FindElementOfUnit(2, 0, 0, &level);
  ASSERT_NE(element, nullptr);
  EXPECT_NE(element->m_mounted, 0);
}

TEST_F(Mount, TheDeploymentPhaseAsksNeitherAHaltNorTheRadius) {
  // Unit 7 stands 70 from carrier 0 (the radius is 60) and is on its way.
  Unit(7)->m_stopped = 0;
  ASSERT_FALSE(Unit(7)->IsHaltedAtNode());
  ASSERT_EQ(units.MountUnits(7, 0, nullptr, 0, 0, 0, nullptr, false, services), 1);
  EXPECT_EQ(Aboard(0), (std::vector<int>{7}));
  EXPECT_TRUE(Unit(7)->IsMounted());
}

TEST_F(Mount, InBattleADismountWithoutForceWaitsForOpenGround) {
  // The small map's region at x 60..80, y 66..74 blocks vehicles; carrier 0
  // holds tank 1, and the dismount radius keeps every place beside the
  // carrier inside the region when it stands in the middle.
  FlatMap flat(fixture.app);
  ASSERT_TRUE(flat.loaded);
  ASSERT_EQ(flat.map.LoadAIHelpMap("wall.aim"), 1);
  fixture.Vehicle(0)->m_capabilities->Elements()[1] = std::make_unique<CVehicleCapability>();
  fixture.app.State().vehicleDismountRadius = 3.0f;
  fixture.app.State().personnelDismountRadius = 3.0f;
  fixture.app.SetElapsed(CTimeSpan(10));
  struct Case {
    const char* what;
    float at;  // the carrier's x and y
    bool force;
    int result;
    int unloading;
  };
  const Case cases[] = {
      {"the site refuses", 70.0f, false, 0, 0},
      {"forced where the site refuses", 70.0f, true, 1, 1},
      {"open ground", 20.0f, false, 1, 1},
  };
  for (const Case& c : cases) {
    CUCapPersonnelCarrier* cap = Cap(0);
    cap->m_carried.RemoveAll();
    cap->m_carried.Add(std::make_unique<CCarriedUnit>(1, 0, 0));
    Unit(1)->SetCarrierRef(0, 0, 0, true);
    cap->m_disembarking = cap->m_open = 0;
    Unit(0)->m_x = Unit(0)->m_y = c.at;
    EXPECT_EQ(units.DismountUnit(0, 0, 0, &db, &flat.map, c.force), c.result) << c.what;
    EXPECT_EQ(cap->m_disembarking, c.unloading) << c.what;
    // In battle the passengers leave one by one as the carrier's ticks say.
    EXPECT_EQ(Aboard(0), (std::vector<int>{1})) << c.what;
  }
}

TEST_F(Mount, NothingToWorkOnIsRefused) {
  auto none = Selection({});
  EXPECT_EQ(units.MountUnits(-99, -99, none.get(), -99, -99, 0, nullptr, true, services), 0) << "no carrier";
  EXPECT_EQ(units.MountUnits(-99, -99, nullptr, 0, 0, 0, nullptr, false, services), 0) << "no cargo";
  auto carriers = Selection({0});
  EXPECT_EQ(units.MountUnits(-99, -99, none.get(), -99, -99, 0, carriers.get(), false, services), 0)
      << "carrier selection not to be used";
  // A unit given as its own carrier does not board itself.
  EXPECT_EQ(units.MountUnits(0, 0, nullptr, 0, 0, 0, nullptr, false, services), 1);
  EXPECT_TRUE(Aboard(0).empty());
}

}  // namespace
}  // namespace qor::testing
