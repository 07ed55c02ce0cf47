// The order in which a node's vehicles take their formation places, and a
// company's platoons theirs, over the units component's own units.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/game_map.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/scenario/units_fixtures.h"

namespace qor::testing {
namespace {

// Vehicles by sort rank (BOS flags) and protection.
enum Vehicle { kTank, kTeam, kIfv, kScout, kHeavy, kTruck, kLight, kMissing = 99 };

// Builds small platoons over in-memory units, checks the order the sorting functions give them,
// then checks the placement calls that put a node into a named formation. Platoon makes units and
// matching elements side by side, and Install hands the units to the component. Elements refer to
// units by index, so a test calls Platoon first and Install before anything that has to resolve a
// unit. The sorting tests compare element names, while the placement tests look at return values,
// unit positions and the order stored on the node.
class FormationOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture.loaded);
    // Vehicles are addressed by their position in the database list. The fixture brings 0 and 1,
    // so the Add calls below have to follow the enumerators: IFV becomes 2 and Light becomes 6.
    Set(db.GetVehicle(kTank), 0x20, 10);  // rank 4
    Set(db.GetVehicle(kTeam), 0, 1);      // unranked
    Add("IFV", 0x1, 6);                   // rank 3
    Add("Scout", 0x4, 2);                 // rank 2
    Add("Heavy", 0x20, 20);               // rank 4
    Add("Truck", 0, 3);                   // unranked
    Add("Light", 0x20, 10);               // rank 4, the tank's protection
  }
  static void Set(CVehicle* v, int flags, int protection) {
    v->m_bosFlags = flags;
    v->m_protectionValue = protection;
  }
  void Add(const char* name, int flags, int protection) {
    auto v = std::make_unique<CVehicle>();
    v->m_name = name;
    Set(v.get(), flags, protection);
    db.GetVehicleList()->Add(std::move(v));
  }

  // One arrival: the unit's vehicle and what may keep it from a place.
  struct Arrival {
    // Index into the database's vehicles; kMissing (99) lies past the end, which gives a unit
    // without a vehicle record.
    int vehicle;
    // The cases fill these flags by position: {kTank, false, true} is a detached tank. Reordering
    // the fields would change the cases without a compile error.
    bool leader = false;
    bool detached = false;
    bool destroyed = false;  // the unit
    bool mounted = false;    // the element
  };
  // A platoon of the arrivals in order, over fresh friendly units "u0", "u1", ...
  std::unique_ptr<CHierarchyPlatoon> Platoon(const std::vector<Arrival>& arrivals, int firstIndex = 0) {
    // firstIndex has to equal the number of units already waiting in the list, or the elements
    // would refer to units of an earlier platoon.
    auto platoon = std::make_unique<CHierarchyPlatoon>();
    for (size_t k = 0; k < arrivals.size(); ++k) {
      const Arrival& a = arrivals[k];
      const int index = firstIndex + static_cast<int>(k);
      auto unit = std::make_unique<CUnit>(&db, a.vehicle);
      // Destruction is a state of the unit, while leader, detached and mounted belong to the
      // element, so the sort has to consult both objects.
      unit->m_destroyed = a.destroyed ? 1 : 0;
      list->Add(std::move(unit));
      auto element = std::make_unique<CHierarchyElement>();
      element->m_unitIndex = index;
      element->m_unitArrayIndex = 0;
      element->m_name = "u" + std::to_string(index);
      element->m_isLeader = a.leader ? 1 : 0;
      element->m_detached = a.detached ? 1 : 0;
      element->m_mounted = a.mounted ? 1 : 0;
      // Inserting at the current child count appends, which keeps the arrival order that decides
      // ties.
      platoon->InsertChild(platoon->GetChildCount(), std::move(element));
    }
    return platoon;
  }
  // Hands the units made so far to the component.
  void Install() {
    // Units are taken from the front so that they keep their indexes; taking them from the back
    // would reverse the list and break the elements' references. The list is left empty, so the
    // next Platoon can number from u0 again.
    auto owned = std::make_unique<CUnitArray>();
    while (list->GetSize() > 0) owned->Add(list->Detach(0));
    units.SetFriendlyUnits(std::move(owned));
    list = std::make_unique<CUnitArray>();
  }
  static std::vector<std::string> Names(const CHierarchyPlatoon& elements) {
    std::vector<std::string> names;
    for (int i = 0; i < elements.GetChildCount(); ++i) names.push_back(elements.GetChild(i)->m_name);
    return names;
  }

  // Declaration order matters: db refers into fixture, and the units made with its address are
  // destroyed before it.
  TwoVehicleDatabase fixture;
  CQorDatabase& db = fixture.db;
  CQorUnits units;
  std::unique_ptr<CUnitArray> list = std::make_unique<CUnitArray>();
};

// The keys apply in turn: leader, higher rank, higher protection, earlier arrival. A leading scout
// of rank 2 (u3) therefore goes ahead of tanks of rank 4.
TEST_F(FormationOrder, VehiclesByLeaderRankProtectionThenArrival) {
  using NameList = std::vector<std::string>;
  const struct {
    const char* what;
    std::vector<Arrival> arrivals;
    // Names follow the arrival positions. For a tank and a heavy, both of rank 4, protection 20
    // beats 10, so u1 comes before u0.
    NameList ranked;
    // Vehicles without a rank go to their own list. For team, truck, team the protections are 1,
    // 3, 1, which gives u1, then u0 and u2 by arrival.
    NameList unranked;
  } cases[] = {
      {"two tanks then a rank-3 vehicle", {{kTank}, {kTank}, {kIfv}}, {"u0", "u1", "u2"}, {}},
      {"a rank-2 leader goes first",
       {{kTank}, {kTank}, {kIfv}, {kScout, true}},
       {"u3", "u0", "u1", "u2"},
       {}},
      {"a rank-3 newcomer after a rank-4 first entry", {{kTank}, {kIfv}, {kTank}}, {"u0", "u2", "u1"}, {}},
      {"a rank-3 first entry before rank-4 newcomers", {{kIfv}, {kTank}, {kTank}}, {"u1", "u2", "u0"}, {}},
      {"equal ranks by protection", {{kTank}, {kHeavy}}, {"u1", "u0"}, {}},
      {"equal protection by arrival", {{kTank}, {kLight}, {kTank}}, {"u0", "u1", "u2"}, {}},
      {"unranked by protection, ties by arrival", {{kTeam}, {kTruck}, {kTeam}}, {}, {"u1", "u0", "u2"}},
      {"an unranked leader first", {{kTruck}, {kTeam, true}}, {}, {"u1", "u0"}},
      {"ranked and unranked apart", {{kTeam}, {kTank}, {kTruck}}, {"u1"}, {"u2", "u0"}},
      {"detached, unavailable and vehicle-less units placed nowhere",
       {{kTank, false, true},
        {kTank, false, false, true},
        {kTank, false, false, false, true},
        {kMissing},
        {kIfv}},
       {"u4"},
       {}},
  };
  for (const auto& c : cases) {
    auto platoon = Platoon(c.arrivals);
    Install();
    FormationLists lists;
    ASSERT_TRUE(SortFormationLists(platoon.get(), &units, &db, &lists)) << c.what;
    EXPECT_EQ(Names(*lists.combatElements), c.ranked) << c.what;
    EXPECT_EQ(Names(*lists.adminElements), c.unranked) << c.what;
    ASSERT_EQ(lists.combatUnits.size(), c.ranked.size()) << c.what;
    for (size_t k = 0; k < c.ranked.size(); ++k) {
      // The unit is looked up again through the element's index, so this catches a unit list that
      // was sorted differently from its element list even when the names are right.
      EXPECT_EQ(lists.combatUnits[k],
                units.GetUnit(lists.combatElements->GetChild(static_cast<int>(k))->m_unitIndex, 0, 0))
          << c.what << ": unit and element at the same position";
    }
  }
}

TEST_F(FormationOrder, CompanyPlatoonsByTheirMeans) {
  CHierarchyCompany company;
  company.m_name = "Alpha";
  // Ranked: a tank platoon (mean rank 4), an IFV platoon (3), a heavier
  // IFV platoon; unranked: trucks, and teams; a tank platoon with every
  // element detached has no free element.
  const std::vector<std::vector<Arrival>> platoons = {
      {{kIfv}, {kIfv}},   {{kTeam}, {kTeam}}, {{kTank}, {kTank}},
      {{kIfv}, {kHeavy}}, {{kTruck}},         {{kTank, false, true}, {kTank, false, true}},
  };
  // Running unit index across the platoons. The first three hold two units each, so P3 starts at 6
  // and P4 at 8.
  int next = 0;
  for (size_t i = 0; i < platoons.size(); ++i) {
    auto p = Platoon(platoons[i], next);
    p->m_name = "P" + std::to_string(i);
    next += static_cast<int>(platoons[i].size());
    company.AdoptChild(std::move(p));
  }
  // Installed once after the loop, because the platoons share one friendly list and their indexes
  // run through it.
  Install();
  // These pointers own nothing; the platoons belong to the company, which must outlive both lists.
  std::vector<CHierarchyPlatoon*> ranked;
  std::vector<CHierarchyPlatoon*> unranked;
  SortSubPlatoons(&company, &units, &db, &ranked, &unranked);
  auto names = [](const std::vector<CHierarchyPlatoon*>& list) {
    std::vector<std::string> out;
    for (const CHierarchyPlatoon* p : list) out.push_back(p->m_name);
    return out;
  };
  // P3's mean rank rounds (3 + 4) / 2 up to 4, above P2's protection.
  EXPECT_EQ(names(ranked), (std::vector<std::string>{"P3", "P2", "P0"}));
  // The truck's protection of 3 beats the teams' mean of 1. P5, with both elements detached,
  // appears in neither list.
  EXPECT_EQ(names(unranked), (std::vector<std::string>{"P4", "P1"}));
}

// A refusal is reported as 0 and not as a failure: here for a template of the wrong kind, a null
// node, services left unfilled and names that cannot be used.
TEST_F(FormationOrder, PlacementRefusals) {
  auto platoon = Platoon({{kTank}});
  Install();
  OrderServices services;
  services.units = &units;
  services.db = &db;
  CFormationCompanyTemplate companyShape;
  companyShape.m_name = "Column";
  EXPECT_EQ(units.ApplyFormationTemplate(companyShape, platoon.get(), services), 0) << "a company's template";
  CFormationPlatoonTemplate wedge;
  wedge.m_name = "Wedge";
  EXPECT_EQ(units.ApplyFormationTemplate(wedge, nullptr, services), 0);
  OrderServices none;
  EXPECT_EQ(units.ApplyFormationTemplate(wedge, platoon.get(), none), 0);
  EXPECT_EQ(units.PlaceInFormation("Wedge", platoon.get(), services, 0.0f, 0.0f, true, false, -99.0f, -99.0f,
                                   -99.0f),
            0)
      << "no templates loaded";
  EXPECT_EQ(units.OccupyAreaFormation("Wedge", platoon.get(), services, false, -99.0f, -99.0f, -99.0f), 0)
      << "not an area";
}

TEST_F(FormationOrder, ATemplatePlacementKeepsOrReplacesTheNodesOrder) {
  auto platoon = Platoon({{kTank}, {kIfv}});
  Install();
  // Puts the units at (40, 40) and (50, 50). It has to follow Install, since GetUnit looks in the
  // component.
  for (int i : {0, 1}) units.GetUnit(i, 0, 0)->m_x = units.GetUnit(i, 0, 0)->m_y = 40.0f + 10.0f * i;
  platoon->m_spacing = 5;
  CFormationPlatoonTemplate line;
  line.m_name = "Line";
  for (int i = 0; i < 20; ++i) line.m_combatX[size_t(i)] = float(i);
  CQorGameMap map;
  OrderServices services;
  services.units = &units;
  services.db = &db;
  services.map = &map;
  // Runs before ApplyFormationTemplate because that call leaves an order on the platoon, after
  // which the null check could not hold.
  EXPECT_EQ(units.PlaceNodeWithTemplate(line, platoon.get(), services), 1);
  EXPECT_EQ(platoon->GetFormationOrder(), nullptr) << "a temporary order placed them";
  EXPECT_EQ(units.ApplyFormationTemplate(line, platoon.get(), services), 1);
  ASSERT_NE(platoon->GetFormationOrder(), nullptr);
  EXPECT_EQ(platoon->GetFormationOrder()->m_formationName, "Line");
}

// The node needs an order of the requested name and the component a template of that name. The
// calls add one missing piece at a time, so the expected result changes from 0 to 1 only once both
// exist.
TEST_F(FormationOrder, ACompanyPlacedAsOneFormationFlattensItsPlatoons) {
  CHierarchyCompany company;
  company.m_name = "Alpha";
  company.m_spacing = 5;
  auto p0 = Platoon({{kTank}, {kTank}}, 0);
  // Starts at 2 because the first platoon used units 0 and 1; the detached tank is therefore unit
  // 3.
  auto p1 = Platoon({{kIfv}, {kTank, false, true}}, 2);
  company.AdoptChild(std::move(p0));
  company.AdoptChild(std::move(p1));
  Install();
  // With a common starting point, a later distance between two units can come only from the
  // placement, and a unit left out is recognised by still standing at (40, 40).
  for (int i = 0; i < 4; ++i) units.GetUnit(i, 0, 0)->m_x = units.GetUnit(i, 0, 0)->m_y = 40.0f;
  auto templates = std::make_unique<CFormationTemplateArray>();
  auto line = std::make_unique<CFormationPlatoonTemplate>();
  line->m_name = "Line";
  for (int i = 0; i < 20; ++i) line->m_combatX[size_t(i)] = 10.0f * float(i);
  templates->Add(std::move(line));
  units.SetFormationTemplates(std::move(templates));
  CQorGameMap map;
  OrderServices services;
  services.units = &units;
  services.db = &db;
  services.map = &map;

  EXPECT_EQ(units.PlaceNodeAsOneFormation("Line", &company, services), 0) << "no order of that name";
  company.m_orders->AddOrder(std::make_unique<CUOrdPlatoonFormation>("Column"));
  EXPECT_EQ(units.PlaceNodeAsOneFormation("Column", &company, services), 0) << "no template of that name";
  company.m_orders->AddOrder(std::make_unique<CUOrdPlatoonFormation>("Line"));
  CHierarchyArray side;
  // The side hierarchy gets a matching order too, so its refusal comes from the kind of node and
  // not from a missing order.
  side.m_orders->AddOrder(std::make_unique<CUOrdPlatoonFormation>("Line"));
  EXPECT_EQ(units.PlaceNodeAsOneFormation("Line", &side, services), 0) << "a side hierarchy";
  EXPECT_EQ(units.PlaceNodeAsOneFormation("Line", nullptr, services), 0);

  ASSERT_EQ(units.PlaceNodeAsOneFormation("Line", &company, services), 1);
  // The three units in play of both platoons stand on three places of one
  // line; the detached one keeps its place.
  auto apart = [&](int a, int b) {
    const CUnit* ua = units.GetUnit(a, 0, 0);
    const CUnit* ub = units.GetUnit(b, 0, 0);
    // Adds the differences on both axes, so the check holds whichever way the line runs on the
    // map.
    return std::abs(ua->m_x - ub->m_x) + std::abs(ua->m_y - ub->m_y) > 1.0f;
  };
  EXPECT_TRUE(apart(0, 1));
  EXPECT_TRUE(apart(0, 2)) << "the second platoon's unit takes a place of the same line";
  EXPECT_TRUE(apart(1, 2));
  EXPECT_FLOAT_EQ(units.GetUnit(3, 0, 0)->m_x, 40.0f);
  EXPECT_FLOAT_EQ(units.GetUnit(3, 0, 0)->m_y, 40.0f);
}

}  // namespace
}  // namespace qor::testing
