// The sides of a multiplayer session: which lists each player ends up
// commanding, and where the global index map says every unit went.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/game_map.h"
#include "model/battlefield/global_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/scenario/units_fixtures.h"

namespace qor::testing {
namespace {

struct SessionCase {
  const char* name;
  bool server;
  bool playsEnemy;
  std::vector<int> enemyPlans;    // units per plan
  std::vector<int> neutralPlans;  // units per plan
  // Expected afterwards.
  int friendly;
  std::vector<int> enemyAfter;
  std::vector<int> neutralAfter;
  // A unit's record by its place as read: its global address afterwards.
  int localIndex, localPlan, localSide;
  int globalIndex, globalPlan, globalSide;
};

class SessionSides : public ::testing::TestWithParam<SessionCase> {
 protected:
  std::unique_ptr<CUnitArray> List(int count, int side) {
    auto list = std::make_unique<CUnitArray>();
    for (int i = 0; i < count; ++i) list->Add(std::make_unique<CUnit>(&fixture.db, 0));
    list->SetSideAll(side);
    return list;
  }
  // One platoon holding an element per unit of each plan.
  static std::unique_ptr<CHierarchyArray> Force(int side, const std::vector<int>& plans) {
    auto hierarchy = std::make_unique<CHierarchyArray>();
    auto platoon = std::make_unique<CHierarchyPlatoon>();
    platoon->m_name = "Force " + std::to_string(side);
    for (size_t p = 0; p < plans.size(); ++p) {
      for (int i = 0; i < plans[p]; ++i) {
        auto element = std::make_unique<CHierarchyElement>();
        element->m_unitIndex = i;
        element->m_unitArrayIndex = int(p);
        platoon->InsertChild(platoon->GetChildCount(), std::move(element));
      }
    }
    hierarchy->AdoptChild(std::move(platoon));
    hierarchy->SetSide(side);
    return hierarchy;
  }
  static int CountElements(CHierarchyArray* hierarchy) {
    int n = 0;
    for (int c = 0; hierarchy && c < hierarchy->GetChildCount(); ++c) {
      if (auto* platoon = dynamic_cast<CHierarchyPlatoon*>(hierarchy->GetChildObject(c)))
        n += platoon->GetChildCount();
      else
        ++n;
    }
    return n;
  }

  TwoVehicleDatabase fixture;
  CQorUnits units;
  CQorGameMap map;
};

TEST_P(SessionSides, ArrangesTheSidesForThisPlayer) {
  const SessionCase& c = GetParam();
  ASSERT_TRUE(fixture.loaded);
  AppState& state = fixture.app.State();
  state.multiplayerSession = true;
  state.sessionServer = c.server;
  state.playerCommandsEnemy = c.playsEnemy;

  units.SetFriendlyUnits(List(2, 0));
  units.SetHierarchy(0, Force(0, {2}));
  for (size_t p = 0; p < c.enemyPlans.size(); ++p) units.AddPlan(1, List(c.enemyPlans[p], 1), "e.unt");
  if (!c.enemyPlans.empty()) units.SetHierarchy(1, Force(1, c.enemyPlans));
  for (size_t p = 0; p < c.neutralPlans.size(); ++p) units.AddPlan(2, List(c.neutralPlans[p], 2), "n.unt");
  if (!c.neutralPlans.empty()) units.SetHierarchy(2, Force(2, c.neutralPlans));
  int enemyUnits = 0;
  for (int n : c.enemyPlans) enemyUnits += n;

  units.ArrangeSidesForSession(&fixture.db, &map);

  CUnitArray* friendly = units.GetFriendlyUnits();
  EXPECT_EQ(friendly ? friendly->GetSize() : 0, c.friendly);
  std::vector<int> enemy, neutral;
  for (int p = 0; p < units.GetPlanCount(1); ++p) enemy.push_back(units.GetPlan(1, p)->GetSize());
  for (int p = 0; p < units.GetPlanCount(2); ++p) neutral.push_back(units.GetPlan(2, p)->GetSize());
  EXPECT_EQ(enemy, c.enemyAfter);
  EXPECT_EQ(neutral, c.neutralAfter);
  for (int i = 0; friendly && i < friendly->GetSize(); ++i) EXPECT_EQ(friendly->GetUnit(i)->m_side, 0);

  CGlobalMap* global = units.GetGlobalMap();
  ASSERT_NE(global, nullptr);
  const CGlobalIndex* record = global->FindByLocal(c.localIndex, c.localPlan, c.localSide);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_globalIndex, c.globalIndex);
  EXPECT_EQ(record->m_globalSub, c.globalPlan);
  EXPECT_EQ(record->m_globalOwner, c.globalSide);

  if (c.playsEnemy) {
    // The merged force keeps one element per unit: none copied twice.
    EXPECT_EQ(CountElements(units.GetHierarchy(0)), enemyUnits);
    for (const auto& r : global->Elements()) {
      if (r->m_localOwner != 1) continue;
      EXPECT_EQ(r->m_globalOwner, 0);
      EXPECT_EQ(r->m_globalSub, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionSides,
    ::testing::Values(
        // The host commanding the friendly side gains the neutral units.
        SessionCase{"HostFriendly", true, false, {2, 1}, {1}, 3, {2, 1}, {}, 0, 0, 2, 2, 0, 0},
        // The enemy commander: three enemy plans become one friendly force,
        // the scenario's friendly list his only enemy plan.
        SessionCase{"HostEnemy", true, true, {1, 1, 1}, {}, 3, {2}, {}, 0, 2, 1, 2, 0, 0},
        // A joined player waits with his own force on the neutral side.
        SessionCase{"Joined", false, false, {1}, {}, 0, {1}, {2}, 1, 0, 0, 1, 0, 2}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qor::testing
