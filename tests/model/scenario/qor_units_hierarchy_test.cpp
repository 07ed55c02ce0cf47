// The units component's services over hierarchies and carriers: the
// post-step of each pass, carrier chains and whether a carrier takes a
// node's units.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vehicle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/orders/node.h"
#include "model/scenario/qor_units.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/scenario/units_fixtures.h"

namespace qor::testing {
namespace {

// Checks three services of the units component that cross hierarchies and carriers: passing unit
// paths up to platoons, releasing linked carriers, and judging whether a carrier can take a
// platoon. List makes the units of a side and Force makes a hierarchy whose elements refer to them
// by index, so both have to agree on the numbering. Tests hand ownership to the component and keep
// raw pointers to watch the results. A derived fixture adds a third vehicle and two prepared
// loads.
class UnitsHierarchies : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fixture.loaded); }

  std::unique_ptr<CUnitArray> List(const std::vector<int>& vehicles, int side) {
    auto list = std::make_unique<CUnitArray>();
    for (int v : vehicles) list->Add(std::make_unique<CUnit>(&db, v));
    // Set after the loop so that it reaches the units just added.
    list->SetSideAll(side);
    return list;
  }
  // A platoon of the side holding elements of the units, in a new hierarchy.
  static std::unique_ptr<CHierarchyArray> Force(int side, const std::string& name,
                                                const std::vector<int>& unitIndices,
                                                CHierarchyPlatoon** platoonOut = nullptr) {
    auto hierarchy = std::make_unique<CHierarchyArray>();
    auto platoon = std::make_unique<CHierarchyPlatoon>();
    platoon->m_name = name;
    for (int i : unitIndices) {
      auto element = std::make_unique<CHierarchyElement>();
      element->m_unitIndex = i;
      element->m_unitArrayIndex = 0;
      element->m_name = name + " " + std::to_string(i);
      platoon->InsertChild(platoon->GetChildCount(), std::move(element));
    }
    // Taken before the move, which leaves the unique_ptr empty; the pointer stays usable while the
    // hierarchy owns the platoon.
    CHierarchyPlatoon* raw = platoon.get();
    hierarchy->AdoptChild(std::move(platoon));
    hierarchy->SetSide(side);
    if (platoonOut) *platoonOut = raw;
    return hierarchy;
  }

  TwoVehicleDatabase fixture;
  CQorDatabase& db = fixture.db;
  CQorUnits units;
};

TEST_F(UnitsHierarchies, PostStepOfTheFriendlyForceOnlyInAMultiplayerGame) {
  units.SetFriendlyUnits(List({0}, 0));
  units.AddPlan(1, List({0}, 1), "e.unt");
  // Both units get a path, so a platoon path that is still empty after the pass means its force
  // was skipped.
  for (CUnit* unit : {units.GetUnit(0, 0, 0), units.GetUnit(0, 0, 1)})
    unit->m_path->Add(std::make_unique<CNode>(50.0f, 60.0f, nullptr));
  CHierarchyPlatoon* own = nullptr;
  CHierarchyPlatoon* theirs = nullptr;
  units.SetHierarchy(0, Force(0, "Own", {0}, &own));
  units.SetHierarchy(1, Force(1, "Theirs", {0}, &theirs));
  ASSERT_EQ(units.FindHierarchyEntry(0, 0, 1)->m_name, "Theirs 0");
  int level = 0;
  ASSERT_NE(units.FindHierarchyEntry(0, 0, 1, &level), nullptr);
  // The element lies two steps below the side's hierarchy: hierarchy, platoon, element.
  EXPECT_EQ(level, 2);

  // The multiplayer pass has to come first: the single-player pass fills the enemy platoon's path,
  // and the check that it is empty would then fail.
  fixture.app.State().multiplayerSession = true;
  // The result is 1 in both modes, so only the paths tell which forces were stepped.
  EXPECT_EQ(units.PostStepHierarchies(&db, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(own->m_path->GetSize(), units.GetUnit(0, 0, 0)->m_path->GetSize())
      << "the platoon took its unit's path";
  EXPECT_TRUE(theirs->m_path->IsEmpty());

  fixture.app.State().multiplayerSession = false;
  EXPECT_EQ(units.PostStepHierarchies(&db, nullptr, nullptr, nullptr), 1);
  EXPECT_FALSE(theirs->m_path->IsEmpty());
}

TEST_F(UnitsHierarchies, CarrierChainReleasedFromItsFirst) {
  // Each tank's carrier has the next unit mounting; the last names a carrier.
  units.SetFriendlyUnits(List({0, 0, 0}, 0));
  fixture.app.SetElapsed(CTimeSpan(30));  // past the deployment phase
  // A capability that is not found stays null through the cast, which lets the loop below assert
  // on it before use.
  auto carrierOf = [&](int i) {
    return static_cast<CUCapPersonnelCarrier*>(
        units.GetUnit(i, 0, 0)->m_capabilities->FindCapability(vcap::kPersonnelCarrier));
  };
  // Links unit 0 to unit 1 and unit 1 to unit 2 as the load being mounted.
  for (int i : {0, 1}) {
    ASSERT_NE(carrierOf(i), nullptr);
    carrierOf(i)->m_mounting = 1;
    carrierOf(i)->m_mountingUnit = i + 1;
    carrierOf(i)->m_mountingUnitArray = 0;
    carrierOf(i)->m_mountingSide = 0;
  }
  units.GetUnit(2, 0, 0)->m_carrierUnit = 1;
  units.GetUnit(2, 0, 0)->m_carrierArray = 0;
  units.GetUnit(2, 0, 0)->m_carrierSide = 0;

  // Called for unit 0 alone; the changes to units 1 and 2 show that the release follows the links.
  units.LinkCarrierChain(&db, 0, 0, 0);
  EXPECT_EQ(carrierOf(0)->m_mounting, 0);
  EXPECT_EQ(carrierOf(1)->m_mounting, 0) << "the second released";
  EXPECT_EQ(units.GetUnit(2, 0, 0)->m_carrierUnit, -99) << "the third released";

  // A ring of links ends.
  carrierOf(0)->m_mounting = carrierOf(1)->m_mounting = 1;
  // Carrier 1 now points back at unit 0. Nothing is asserted afterwards: the test passes if the
  // call returns.
  carrierOf(1)->m_mountingUnit = 0;
  units.LinkCarrierChain(&db, 0, 0, 0);
  // A null database and an index beyond the three units must simply return.
  units.LinkCarrierChain(nullptr, 5, 0, 0);
}

// Provides two carriers, unit 0 with seats for teams and unit 1 with a vehicle hold, and the two
// loads they are asked to take.
class CarrierLoads : public UnitsHierarchies {
 protected:
  void SetUp() override {
    UnitsHierarchies::SetUp();
    // Vehicle 2: a carrier of vehicles under limits.
    auto hauler = std::make_unique<CVehicle>();
    hauler->m_name = "Hauler";
    auto cap = std::make_unique<CVCapVehicleCarrier>();
    // Kept so that a test can change the limits after the capability has moved into the vehicle.
    vehicleCarrier = cap.get();
    hauler->m_capabilities->Add(std::move(cap));
    db.GetVehicleList()->Add(std::move(hauler));
    CVehicle* tank = db.GetVehicle(0);
    // Weight 100 and an area of 2 x 3 = 6 are the tank's share in the limit cases below.
    tank->m_weight = 100;
    tank->m_width = 2.0f;
    tank->m_length = 3.0f;
    CVehicle* team = db.GetVehicle(1);
    team->m_weight = 10;
    static_cast<CVCapPersonnelCarrier*>(tank->FindCapability(vcap::kPersonnelCarrier))->m_numberOfDismounts =
        2;
    // Carriers 0 (tank) and 1 (hauler); a load of a tank and a team, and a
    // load of three teams.
    units.SetFriendlyUnits(List({0, 2, 0, 1, 1, 1, 1}, 0));
    // In the list above, unit 2 is a tank and units 3 to 6 are teams, so this load mixes one of
    // each.
    units.SetHierarchy(0, Force(0, "Mixed", {2, 3}, &mixed));
    CHierarchyArray* hierarchy = units.GetHierarchy(0);
    auto teams = std::make_unique<CHierarchyPlatoon>();
    teams->m_name = "Teams";
    for (int i : {4, 5, 6}) {
      auto element = std::make_unique<CHierarchyElement>();
      element->m_unitIndex = i;
      element->m_unitArrayIndex = 0;
      teams->InsertChild(teams->GetChildCount(), std::move(element));
    }
    threeTeams = teams.get();
    hierarchy->AdoptChild(std::move(teams));
  }
  // Receives what remains of the carrier's limits once the load is counted; -99 marks a limit that
  // does not apply.
  struct Limits {
    int room = 0, mask = 0, count = 0;
    float weight = 0.0f, area = 0.0f;
  };
  bool Carry(int carrier, CHierarchyPlatoon* load, Limits* out) {
    // CanCarry takes weight before count, unlike the field order of Limits.
    return units.CanCarry(units.GetUnit(carrier, 0, 0), load, &db, &out->room, &out->mask, &out->weight,
                          &out->count, &out->area);
  }

  CVCapVehicleCarrier* vehicleCarrier = nullptr;
  CHierarchyPlatoon* mixed = nullptr;
  CHierarchyPlatoon* threeTeams = nullptr;
};

TEST_F(CarrierLoads, SeatsTakeTeamsFirst) {
  Limits left;
  EXPECT_FALSE(Carry(0, threeTeams, &left)) << "two seats, three teams, no room for vehicles";
  static_cast<CVCapPersonnelCarrier*>(db.GetVehicle(0)->FindCapability(vcap::kPersonnelCarrier))
      ->m_numberOfDismounts = 3;
  EXPECT_TRUE(Carry(0, threeTeams, &left));
  // Three seats less three teams leaves none.
  EXPECT_EQ(left.room, 0);
  EXPECT_FALSE(Carry(0, mixed, &left)) << "a tank rides only in a vehicle carrier";
  EXPECT_FALSE(
      units.CanCarry(nullptr, mixed, &db, &left.room, &left.mask, &left.weight, &left.count, &left.area));
}

TEST_F(CarrierLoads, VehicleCarrierLimits) {
  // The refused cases start from these flags and tighten or add one condition, so a wrong result
  // points to one limit.
  const int limits =
      CVCapVehicleCarrier::kWeightLimit | CVCapVehicleCarrier::kAreaLimit | CVCapVehicleCarrier::kNumberLimit;
  const struct {
    const char* what;
    int flags, weight;
    // The load needs 6 + 1 = 7, so 6.5 refuses it. Likewise a weight limit of 105 is below 100 +
    // 10, and one place is too few for two units.
    float area;
    int count;
    bool expected;
  } cases[] = {
      {"within every limit", limits, 200, 10.0f, 5, true},
      {"no dismounts aboard", limits | CVCapVehicleCarrier::kNoDismounts, 200, 10.0f, 5, false},
      {"too heavy", limits, 105, 10.0f, 5, false},
      {"too large", limits, 200, 6.5f, 5, false},
      {"one place", limits, 200, 10.0f, 1, false},
      {"no limits", 0, 0, 0.0f, 0, true},
  };
  for (const auto& c : cases) {
    vehicleCarrier->m_carrierFlags = c.flags;
    vehicleCarrier->m_weightLimit = c.weight;
    vehicleCarrier->m_areaLimit = c.area;
    vehicleCarrier->m_numberOfDismounts = c.count;
    Limits left;
    EXPECT_EQ(Carry(1, mixed, &left), c.expected) << c.what;
    if (c.expected && c.flags) {
      // What the load consumed: a tank of 100 and 6 m2 and a team of 10 and 1 m2.
      EXPECT_FLOAT_EQ(left.weight, 90.0f) << c.what;
      // 10 less 7 leaves 3; in the same way weight goes from 200 to 90 and places from 5 to 3.
      EXPECT_FLOAT_EQ(left.area, 3.0f) << c.what;
      EXPECT_EQ(left.count, 3) << c.what;
    }
    // With no flag set, the zero limits are not applied, so the load is accepted.
    if (c.expected && !c.flags) {
      EXPECT_EQ(left.weight, -99.0f);
      EXPECT_EQ(left.count, -99);
    }
  }
}

}  // namespace
}  // namespace qor::testing
