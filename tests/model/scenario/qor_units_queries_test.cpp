// Addresses, counts and the per-side services of the units component over
// lists a test builds in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/equipment/vehicle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/formation_template.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/scenario/units_fixtures.h"

namespace qor::testing {
namespace {

// Fills the units component with small in-memory forces and checks what it answers about them:
// unit addresses, counts by region, contact centres, name lookups, plan loading and deletion. A
// test describes its units as spots, List turns them into units of one side, and the component
// takes ownership. Later changes go through the component's own pointers, so the queries see them
// at once. Much of the checking concerns what is left out, such as destroyed or hidden units, and
// what is returned when a side, plan or name does not exist.
struct Spot {
  std::string name;
  float x = 0.0f;
  float y = 0.0f;
  int vehicle = 0;
};

// Tests call Populate when they need a fixed set of forces on three sides, or install their own
// lists when positions or vehicles matter.
class UnitsQueries : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fixture.loaded); }

  std::unique_ptr<CUnitArray> List(const std::vector<Spot>& spots, int side) {
    auto list = std::make_unique<CUnitArray>();
    for (const Spot& s : spots) {
      auto unit = std::make_unique<CUnit>(&db, s.vehicle);
      unit->m_name = s.name;
      unit->m_x = s.x;
      unit->m_y = s.y;
      list->Add(std::move(unit));
    }
    // Comes after the loop so that it reaches the units just added.
    list->SetSideAll(side);
    return list;
  }
  // Friendly F0..F4; enemy plans of 2 and 3 units; one neutral plan.
  void Populate() {
    // The names carry the address: E1-2 is the unit at index 2 of enemy plan 1, so a wrong lookup
    // shows up in the failure text.
    units.SetFriendlyUnits(List({{"F0"}, {"F1"}, {"F2"}, {"F3"}, {"F4"}}, 0));
    units.AddPlan(1, List({{"E0-0"}, {"E0-1"}}, 1), "e0.unt");
    units.AddPlan(1, List({{"E1-0"}, {"E1-1"}, {"E1-2"}}, 1), "e1.unt");
    units.AddPlan(2, List({{"N0-0"}}, 2), "n0.unt");
  }
  // Turns a missing unit into the text "null", which lets the table compare found and missing
  // units in the same way.
  std::string NameAt(int index, int plan, int side) {
    const CUnit* unit = units.GetUnit(index, plan, side);
    return unit ? unit->m_name : "null";
  }

  TwoVehicleDatabase fixture;
  CQorDatabase& db = fixture.db;
  CQorUnits units;
};

TEST_F(UnitsQueries, AddressesResolveOrGiveNull) {
  Populate();
  const struct {
    int index, plan, side;
    const char* expected;
  } cases[] = {
      {3, 7, 0, "F3"},  // the friendly side ignores the plan index
      {3, 0, 0, "F3"},   {-1, 0, 0, "null"}, {5, 0, 0, "null"}, {1, 0, 1, "E0-1"},
      {2, 1, 1, "E1-2"}, {2, 0, 1, "null"},  {0, 2, 1, "null"}, {0, -1, 1, "null"},
      {0, 0, 2, "N0-0"}, {0, 1, 2, "null"},  {0, 0, 3, "null"}, {0, 0, -1, "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameAt(c.index, c.plan, c.side), c.expected) << c.index << "," << c.plan << "," << c.side;
  }
  EXPECT_EQ(units.GetUnitArrayCount(0), 1);
  EXPECT_EQ(units.GetUnitArrayCount(1), 2);
  EXPECT_EQ(units.GetUnitCount(1, 1), 3);
  // This call takes the side first, and unlike GetUnit it does not ignore the plan index of the
  // friendly side: plan 1 gives 0 although five friendly units exist.
  EXPECT_EQ(units.GetUnitCount(0, 1), 0);
  EXPECT_NE(units.GetUnitPath(0, 0, 0), nullptr);
  EXPECT_EQ(units.GetUnitPath(9, 0, 0), nullptr);

  // A side whose plans are dropped resolves nothing.
  units.ClearPlans(1);
  EXPECT_EQ(units.GetUnit(0, 0, 1), nullptr);
  EXPECT_TRUE(units.GetPlanFiles(1).empty());
  // Side -1 still answers true after the enemy plans are gone, as friendly and neutral units
  // remain.
  EXPECT_TRUE(units.HasUnits(-1));
  EXPECT_FALSE(units.HasUnits(1));
}

TEST_F(UnitsQueries, RegionCountsRoundPositionsAndKeepLeftAndTopEdges) {
  // The position rounds to (100, 50), which lies exactly on the edges of the boxes below.
  units.SetFriendlyUnits(List({{"edge", 99.6f, 50.0f}}, 0));
  const struct {
    CRect box;
    int expected;
  } cases[] = {
      {{100, 50, 110, 60}, 1},  // x 99.6 counts at 100: on the left edge, the top edge too
      {{90, 40, 100, 60}, 0},   // the right edge is out
      {{90, 40, 110, 50}, 0},   // the bottom edge is out
      {{110, 60, 100, 50}, 1},  // corners in any order
  };
  for (const auto& c : cases) {
    EXPECT_EQ(units.CountUnitsInRect(0, c.box), c.expected) << c.box.left << "," << c.box.top;
  }
  // The ellipse inscribed in the box: its centre in, its corner out.
  EXPECT_EQ(units.CountUnitsInRegion(0, UnitRegion{{80, 30, 120, 70}, true}), 1);
  // The box has its centre at (119.5, 69.5) and half-axes of 20.5. The unit is 19.5 away on both
  // axes, and twice (19.5 / 20.5) squared is about 1.8, above 1, so it is outside the ellipse. As
  // a rectangle the same box holds it.
  EXPECT_EQ(units.CountUnitsInRegion(0, UnitRegion{{99, 49, 140, 90}, true}), 0);
  EXPECT_EQ(units.CountUnitsInRegion(0, UnitRegion{{99, 49, 140, 90}, false}), 1);
  // The conditions ask through the units interface: the ellipse of the box.
  UnitsComponent& component = units;
  // The corners are given in reverse here, and the unit is still found.
  EXPECT_EQ(component.CountUnitsInRegion(0, CRect{120, 70, 80, 30}), 1);
  EXPECT_EQ(component.CountUnitsInRegion(0, CRect{99, 49, 140, 90}), 0);
  EXPECT_EQ(component.CountUnitsInRect(0, CRect{99, 49, 140, 90}), 1);
  EXPECT_EQ(component.CountLiveUnits(0), 1);
  // A side without units and a side number out of range both count as 0.
  EXPECT_EQ(units.CountUnitsInRect(1, {0, 0, 500, 500}), 0) << "side not loaded";
  EXPECT_EQ(units.CountUnitsInRect(3, {0, 0, 500, 500}), 0);
}

TEST_F(UnitsQueries, FriendlyUnitsInARectangle) {
  // The search covers 5 to 20 on both axes. The unit at 20 is in and the one at 21 is out, so the
  // far edges belong to this rectangle, unlike in CountUnitsInRect.
  units.SetFriendlyUnits(List({{"in", 10, 10}, {"edge", 20, 20}, {"out", 21, 10}, {"dead", 15, 15}}, 0));
  units.GetFriendlyUnits()->GetUnit(3)->m_destroyed = 1;
  // Stands inside the rectangle, to show that a search for the friendly side does not pick it up.
  units.AddPlan(1, List({{"enemy", 12, 12}}, 1), "e.unt");
  std::unique_ptr<CTaskOrgArray> found = units.FindUnitsInRect(20, 20, 5, 5, true, false, false);
  EXPECT_EQ(found->m_side, 0);
  ASSERT_EQ(found->GetSize(), 2) << "the friendly side only, edges in, units in play";
  EXPECT_EQ(found->GetAt(0)->m_unitIndex, 0);
  EXPECT_EQ(found->GetAt(1)->m_unitIndex, 1);
  EXPECT_TRUE(units.FindUnitsInRect(20, 20, 5, 5, false, false, false)->IsEmpty());
  CQorUnits none;
  // A component with no units answers with an empty list and not with null, so the result can be
  // used directly.
  EXPECT_TRUE(none.FindUnitsInRect(0, 0, 50, 50, true, true, true)->IsEmpty());
}

TEST_F(UnitsQueries, CountsSkipUnitsOutOfPlay) {
  units.SetFriendlyUnits(List({{"live", 10, 10}, {"dead", 10, 10}, {"hidden", 10, 10}, {"held", 10, 10}}, 0));
  CUnitArray& list = *units.GetFriendlyUnits();
  list.GetUnit(1)->m_destroyed = 1;
  // An invisibility lock takes a unit out of the counts just as destruction does, which leaves
  // "live" and "held".
  list.GetUnit(2)->m_lockedInvisible = 1;
  list.GetUnit(3)->m_lockedNoPlayerInput = 1;  // a lock that keeps it in play
  EXPECT_EQ(units.CountUnitsInRect(0, {0, 0, 20, 20}), 2);
  EXPECT_EQ(units.CountLiveUnits(0), 2);
  EXPECT_EQ(units.CountLiveUnits(1), 0);
}

TEST_F(UnitsQueries, ForceCountsByVehicle) {
  Populate();
  units.GetFriendlyUnits()->GetUnit(1)->m_vehicleIndex = 1;
  units.GetFriendlyUnits()->GetUnit(2)->m_destroyed = 1;
  // The unit still counts towards the total but has no row in the table: four live units, yet the
  // rows add up to 2 + 1 = 3.
  units.GetFriendlyUnits()->GetUnit(3)->m_vehicleIndex = 7;  // not in the database
  // Starts at -1 so that a value left unwritten would be noticed.
  int total = -1;
  int second = -1;
  std::vector<int> table;
  ASSERT_EQ(units.CountForces(0, &db, &total, &second, &table), 1);
  EXPECT_EQ(total, 4);
  EXPECT_EQ(second, 4);
  EXPECT_EQ(table, (std::vector<int>{2, 1}));
  ASSERT_EQ(units.CountForces(1, &db, &total, &second, &table), 1);
  EXPECT_EQ(total, 5) << "every enemy plan";
  // Emptied first, so that the check below shows the refused calls add no rows.
  table.clear();
  units.ClearPlans(2);
  EXPECT_EQ(units.CountForces(2, &db, &total, &second, &table), 0);
  EXPECT_EQ(units.CountForces(3, &db, &total, &second, &table), 0);
  EXPECT_TRUE(table.empty());
  CQorDatabase empty;
  EXPECT_EQ(units.CountForces(0, &empty, &total, &second, &table), 0);
}

TEST_F(UnitsQueries, ContactsInAreaOfTheEnemyCountFriendlyAndNeutralTogether) {
  // F0, F1 and the dead unit lie in the small box, "far" lies near the corner of the large one,
  // and F1 is the one team.
  units.SetFriendlyUnits(List({{"F0", 10, 10}, {"F1", 12, 10, 1}, {"far", 98, 98}, {"dead", 10, 12}}, 0));
  units.GetFriendlyUnits()->GetUnit(3)->m_destroyed = 1;
  units.AddPlan(2, List({{"N0", 11, 11}}, 2), "n.unt");
  CUnitRefArray& friendly = *units.GetContactList(CQorUnits::kFriendlySeenByEnemy);
  CUnitRefArray& neutral = *units.GetContactList(CQorUnits::kNeutralSeenByEnemy);
  // The destroyed unit is listed as a contact too, so leaving it out is the work of the count and
  // not of the list.
  for (int i = 0; i < 4; ++i) friendly.Add(std::make_unique<CUnitRef>(i, 0, 0));
  neutral.Add(std::make_unique<CUnitRef>(0, 0, 2));
  neutral.Add(std::make_unique<CUnitRef>(0, 0, 0));  // F0 again: counted once
  // F0, F1 and N0 make 3: the dead unit is dropped and the second reference to F0 adds nothing.
  EXPECT_EQ(units.CountContactsInArea(0, 0, 20, 20, false, 0, 0, &db, 1), 3);
  UnitsComponent& component = units;
  EXPECT_EQ(component.CountContactsInArea(CRect{20, 20, 0, 0}, false, 0, 0, &db, nullptr, 1), 3);
  EXPECT_EQ(units.CountContactsInArea(0, 0, 100, 100, false, 0, 0, &db, 1), 4);
  // The ellipse of a box whose corner holds the far unit.
  EXPECT_EQ(units.CountContactsInArea(60, 60, 100, 100, false, 0, 0, &db, 1), 1);
  // For this ellipse the centre is (80, 80) and the half-axes are 20. The unit at (98, 98) is 0.9
  // of the way out on both axes, and 0.81 + 0.81 exceeds 1.
  EXPECT_EQ(units.CountContactsInArea(60, 60, 100, 100, true, 0, 0, &db, 1), 0);
  // Only teams.
  db.GetVehicle(1)->m_bosFlags = bos::kDismount;
  EXPECT_EQ(units.CountContactsInArea(0, 0, 20, 20, false, bos::kDismount, 0, &db, 1), 1);
  EXPECT_EQ(units.CountContactsInArea(0, 0, 20, 20, false, 0, 0, &db, 0), 0) << "side 0 sees no enemy";
  EXPECT_EQ(units.CountContactsInArea(0, 0, 20, 20, false, 0, 0, &db, 5), 0);
}

TEST_F(UnitsQueries, UnitsWithACapability) {
  units.AddPlan(1, List({{"tank"}, {"team", 0, 0, 1}}, 1), "a.unt");
  units.AddPlan(1, List({{"tank2"}, {"dead"}}, 1), "b.unt");
  units.GetPlan(1, 1)->GetUnit(1)->m_destroyed = 1;
  std::unique_ptr<CTaskOrgArray> observers = units.CollectUnitsWithCapability(&db, 1, 0, vcap::kObserver);
  EXPECT_EQ(observers->m_side, 1);
  ASSERT_EQ(observers->GetSize(), 2);
  EXPECT_EQ(observers->GetAt(1)->m_unitIndex, 0);
  // Units are gathered across the side's plans, so the unit index alone is ambiguous; the array
  // index tells which plan it belongs to.
  EXPECT_EQ(observers->GetAt(1)->m_unitArrayIndex, 1);
  db.GetVehicle(1)->m_bosFlags = bos::kDismount;
  // Passing capability 0 leaves the vehicle's BOS flag as the deciding condition, so the team is
  // the match.
  std::unique_ptr<CTaskOrgArray> teams = units.CollectUnitsWithCapability(&db, 1, bos::kDismount, 0);
  ASSERT_EQ(teams->GetSize(), 1);
  EXPECT_EQ(teams->GetAt(0)->m_unitIndex, 1);
}

TEST_F(UnitsQueries, CentresOfContactsInAnArea) {
  // The friendly side sees two enemies and a neutral inside the area's
  // ellipse and one enemy outside it.
  units.AddPlan(1, List({{"a", 10, 10}, {"b", 30, 10}, {"out", 95, 95}}, 1), "e.unt");
  units.AddPlan(2, List({{"n", 20, 40}}, 2), "n.unt");
  CUnitRefArray& enemy = *units.GetContactList(CQorUnits::kEnemySeenByFriendly);
  for (int i = 0; i < 3; ++i) enemy.Add(std::make_unique<CUnitRef>(i, 0, 1));
  units.GetContactList(CQorUnits::kNeutralSeenByFriendly)->Add(std::make_unique<CUnitRef>(0, 0, 2));
  // An empty hierarchy is enough to serve as the node that both calls require.
  units.SetHierarchy(0, std::make_unique<CHierarchyArray>());
  CHierarchyPlatoon* node = units.GetHierarchy(0);

  float x = -1.0f;
  float y = -1.0f;
  units.GetUnitsCentreInArea(CRect{0, 0, 50, 50}, 0, node, &db, &x, &y);
  // Mean of (10, 10), (30, 10) and (20, 40): x is 60 / 3 and y is 60 / 3. The contact at (95, 95)
  // is outside.
  EXPECT_FLOAT_EQ(x, 20.0f);
  EXPECT_FLOAT_EQ(y, 20.0f);
  // The friendly side's lists count only their unidentified contacts.
  units.GetContactCentreInArea(0, 0, 50, 50, 0, node, &db, &x, &y);
  // With no contact that qualifies the outputs become 0, which differs from the refusals below,
  // where they keep their old values.
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  // Marks the contact at (30, 10), which then makes up the centre by itself.
  enemy.GetAt(1)->m_unidentified = 1;
  units.GetContactCentreInArea(0, 0, 50, 50, 0, node, &db, &x, &y);
  EXPECT_FLOAT_EQ(x, 30.0f);
  EXPECT_FLOAT_EQ(y, 10.0f);
  // An empty area or no node leaves the outputs alone.
  x = y = 7.0f;
  // Left and right are both 5, so the area has no width.
  units.GetContactCentreInArea(5, 5, 5, 50, 0, node, &db, &x, &y);
  units.GetUnitsCentreInArea(CRect{0, 0, 50, 50}, 0, nullptr, &db, &x, &y);
  EXPECT_EQ(x, 7.0f);
}

TEST_F(UnitsQueries, SelectionStatistics) {
  units.SetFriendlyUnits(List({{"tank"}, {"team", 0, 0, 1}}, 0));
  db.GetVehicle(0)->m_speed = 12.0f;
  db.GetVehicle(1)->m_speed = 3.0f;
  CTaskOrgArray list;
  list.Add(std::make_unique<CTaskOrg>(0, 0));
  list.Add(std::make_unique<CTaskOrg>(1, 0));
  // A hierarchy entry among the unit entries does not disturb the results, which stay the speeds
  // of the two vehicles.
  list.Add(std::make_unique<CHierarchyTaskOrg>(0, 0, "1st"));
  EXPECT_FLOAT_EQ(units.GetSlowestSpeed(&list, &db, false), 3.0f);
  // The lock changes the answer only under the strict flag: the slow team is then skipped and the
  // tank's 12 remains.
  units.GetFriendlyUnits()->GetUnit(1)->m_lockedNoPlayerInput = 1;
  EXPECT_FLOAT_EQ(units.GetSlowestSpeed(&list, &db, false), 3.0f);
  EXPECT_FLOAT_EQ(units.GetSlowestSpeed(&list, &db, true), 12.0f) << "strict skips the locked team";
  units.GetFriendlyUnits()->GetUnit(0)->m_destroyed = 1;
  units.GetFriendlyUnits()->GetUnit(1)->m_destroyed = 1;
  // 10000 is the answer when no unit contributes a speed, as for a null list, so a caller has to
  // read it as "nothing found" and not as a real speed.
  EXPECT_EQ(units.GetSlowestSpeed(&list, &db, false), 10000.0f);
  EXPECT_EQ(units.GetSlowestSpeed(nullptr, &db, false), 10000.0f);
  EXPECT_EQ(units.GetMoverClasses(&list, &db), 0) << "destroyed units have no mover class";
  EXPECT_EQ(units.CountCarrierPlaces(1, nullptr, &db), 0);
}

// A side's hierarchy holding one platoon of the given name.
std::unique_ptr<CHierarchyArray> Hierarchy(int side, const std::string& platoonName, int bos = 0) {
  auto hierarchy = std::make_unique<CHierarchyArray>();
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  platoon->m_name = platoonName;
  platoon->m_bosFlags = bos;
  hierarchy->AdoptChild(std::move(platoon));
  hierarchy->SetSide(side);
  return hierarchy;
}

TEST_F(UnitsQueries, PlatoonsByNameFriendlyFirst) {
  // The enemy hierarchy is installed first, so finding the friendly platoon shows that the search
  // goes by side and not by order of installation.
  units.SetHierarchy(1, Hierarchy(1, "Alpha"));
  units.SetHierarchy(0, Hierarchy(0, "Alpha"));
  units.SetHierarchy(2, Hierarchy(2, "Flyers", bos::kRotaryWing));
  CHierarchyPlatoon* found = units.FindPlatoonByName("Alpha");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->m_side, 0);
  EXPECT_EQ(units.FindPlatoonByName("Nobody"), nullptr);
  EXPECT_EQ(units.IsUnitOrPlatoonGrounded("Alpha", -99, -99, 0), 1);
  EXPECT_EQ(units.IsUnitOrPlatoonGrounded("Flyers", -99, -99, 0), 0);
  // An unknown name is answered as grounded, so a result of 1 does not prove that the platoon
  // exists.
  EXPECT_EQ(units.IsUnitOrPlatoonGrounded("Nobody", -99, -99, 0), 1);

  int meanRange = 0;
  int threat = 0;
  float measure = 0.0f;
  // Starts at 7 to show that it is overwritten: for an unknown platoon the flags become 0 while
  // the other outputs become -99.
  int bosFlags = 7;
  units.GetPlatoonOrderState("Nobody", &db, &meanRange, &threat, nullptr, &measure, &bosFlags);
  EXPECT_EQ(meanRange, -99);
  EXPECT_EQ(threat, -99);
  EXPECT_EQ(measure, -99.0f);
  EXPECT_EQ(bosFlags, 0);
  // Outputs a caller does not want may be null.
  units.GetPlatoonOrderState("Alpha", &db, nullptr, nullptr, nullptr, nullptr, nullptr);
  units.GetPlatoonPosition("Alpha", &db, nullptr, nullptr);
  int ifRange = 0;
  float tubes = 0.0f;
  units.GetPlatoonPosition("Nobody", &db, &ifRange, &tubes);
  EXPECT_EQ(ifRange, -99);
  EXPECT_EQ(tubes, -99.0f);

  // The hierarchy is answered whatever its flag; its flag's place with it.
  int* flag = nullptr;
  EXPECT_EQ(units.GetHierarchy(2, &flag), units.GetHierarchy(2));
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(*flag, 1);
  EXPECT_EQ(units.GetHierarchy(3, &flag), nullptr);
  // An invalid side also clears the flag pointer, so the one from the previous call does not
  // linger.
  EXPECT_EQ(flag, nullptr);
}

TEST_F(UnitsQueries, FormationNames) {
  // The same name gets an answer further down, once a template array has been installed, although
  // no template in it has that name.
  EXPECT_EQ(units.GetFormationName(".Position Area."), "") << "no templates";
  auto templates = std::make_unique<CFormationTemplateArray>();
  auto wedge = std::make_unique<CFormationPlatoonTemplate>();
  wedge->m_name = "Wedge";
  wedge->m_markerPieceName = "Formation Wedge";
  templates->Add(std::move(wedge));
  units.SetFormationTemplates(std::move(templates));
  EXPECT_EQ(units.GetFormationName("Wedge"), "Formation Wedge");
  EXPECT_EQ(units.GetFormationName(".Position Area."), "Formation Position Area Red");
  EXPECT_EQ(units.GetFormationName(".SBF/Defense."), "Formation Support By Fire Red");
  EXPECT_EQ(units.GetFormationName("Line"), "");
}

TEST_F(UnitsQueries, OnlyPlanReplacesTheSidesPlans) {
  Populate();
  // Written with side 0 on purpose; loading it for another side has to give the units that side.
  WriteFile(fixture.data / "only.unt", *List({{"O0"}, {"O1"}}, 0));
  // The friendly side is refused although the file exists.
  EXPECT_EQ(units.LoadOnlyPlan(0, "only.unt"), 0);
  // Loading a missing file asks for another one; the empty answer stands for a cancelled dialog
  // and lets the test run without a user.
  fixture.app.AnswerFileDialogs({std::nullopt});
  EXPECT_EQ(units.LoadOnlyPlan(1, "missing.unt"), 0);
  EXPECT_EQ(units.GetPlanCount(1), 2) << "a failed load changes nothing";
  ASSERT_EQ(units.LoadOnlyPlan(1, "only.unt"), 1);
  EXPECT_EQ(units.GetPlanCount(1), 1);
  EXPECT_EQ(units.GetPlanFiles(1), (std::vector<std::string>{"only.unt"}));
  EXPECT_EQ(NameAt(1, 0, 1), "O1");
  EXPECT_EQ(units.GetUnit(1, 0, 1)->m_side, 1);
  // A side without plans gets its first.
  CQorUnits fresh;
  ASSERT_EQ(fresh.LoadOnlyPlan(2, "only.unt"), 1);
  EXPECT_TRUE(fresh.HasUnitsLoaded(2));
  EXPECT_EQ(fresh.GetUnit(0, 0, 2)->m_side, 2);
}

TEST_F(UnitsQueries, DeletingAUnit) {
  Populate();
  units.SetHierarchy(1, std::make_unique<CHierarchyArray>());
  // The carrier reference of a unit after the one removed moves down.
  units.GetPlan(1, 0)->GetUnit(0)->m_carrierUnit = 2;
  // Together with the lines around it, this makes E0-0 name E1-2 as its carrier, a reference that
  // crosses from one plan to another.
  units.GetPlan(1, 0)->GetUnit(0)->m_carrierArray = 1;
  units.GetPlan(1, 0)->GetUnit(0)->m_carrierSide = 1;

  // The fourth argument of DeleteUnit asks for confirmation, and answering No must leave the list
  // untouched.
  fixture.app.AnswerMessages({MsgResult::No});
  EXPECT_EQ(units.DeleteUnit(1, 1, 1, true, false), 0);
  EXPECT_EQ(units.GetUnitCount(1, 1), 3) << "answered No";
  ASSERT_EQ(fixture.app.messages.size(), 1u);
  EXPECT_EQ(fixture.app.messages[0].text,
            "This will permanently delete this unit.\nDo you wish to continue?.");
  EXPECT_EQ(fixture.app.messages[0].caption, "Warning!");

  // Removing index 1 moves E1-2 from 2 to 1, and E0-0's carrier reference has to follow or it
  // would point past the end of the list.
  EXPECT_EQ(units.DeleteUnit(1, 1, 1, false, false), 1);
  EXPECT_EQ(NameAt(1, 1, 1), "E1-2");
  EXPECT_EQ(units.GetPlan(1, 0)->GetUnit(0)->m_carrierUnit, 1);
  // Without a hierarchy still removed; outside the list nothing.
  EXPECT_EQ(units.DeleteUnit(0, 0, 2, false, false), 1);
  EXPECT_EQ(units.GetUnitCount(2, 0), 0);
  EXPECT_EQ(units.DeleteUnit(7, 0, 0, false, false), 0);
  EXPECT_EQ(units.DeleteUnit(0, 5, 1, false, false), 0);
  // A kept unit is handed back.
  std::unique_ptr<CUnit> kept;
  // With the fifth argument set, the unit leaves the list but is not destroyed; ownership passes
  // to the caller.
  EXPECT_EQ(units.DeleteUnit(0, 0, 0, false, true, &kept), 1);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->m_name, "F0");

  int plan = 1;
  int* flag = nullptr;
  EXPECT_EQ(units.GetSideUnitList(2, &plan, &flag), nullptr) << "no second neutral plan";
  plan = 0;
  EXPECT_EQ(units.GetSideUnitList(2, &plan, &flag), units.GetPlan(2, 0));
  EXPECT_EQ(*flag, 1);
  EXPECT_EQ(units.GetSideUnitList(0, &plan, &flag), units.GetFriendlyUnits());
  // The plan argument is also an output: for the friendly side, which has a single list, it is set
  // to -99.
  EXPECT_EQ(plan, -99);
}

}  // namespace
}  // namespace qor::testing
