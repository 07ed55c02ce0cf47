#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_company.h"
#include "model/forces/popup_menu.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/forces/company_fixtures.h"

namespace {

using qor::testing::CompanyUnits;
using Texts = std::vector<std::string>;

std::string ChildNames(const CHierarchyCompany& company) {
  std::string out;
  for (int i = 0; i < company.GetChildCount(); ++i) {
    const CHierarchyPlatoon* p = company.GetPlatoon(i);
    const CHierarchyElement* e = company.GetChild(i);
    out += (i ? "," : "") + (p ? p->m_name : e ? e->m_name : std::string("?"));
  }
  return out;
}

TEST(CompanyOrders, SortPlatoonsByEngineersThenProtection) {
  qor::testing::TwoVehicleDatabase base;
  qor::testing::FakeUnits units;
  base.Vehicle(0)->m_protectionValue = 7;             // tanks
  base.Vehicle(1)->m_bosFlags = qor::bos::kEngineer;  // teams are engineers
  std::vector<std::unique_ptr<CUnit>> held;
  CHierarchyCompany company;
  auto addPlatoon = [&](const std::string& name, int kind, int count) {
    auto p = std::make_unique<CHierarchyPlatoon>();
    p->m_name = name;
    for (int i = 0; i < count; ++i) {
      const int index = static_cast<int>(held.size());
      held.push_back(std::make_unique<CUnit>(&base.db, kind));
      units.units[{index, 0, 0}] = held.back().get();
      p->AddChild(CompanyUnits::Element(name + std::to_string(i), index));
    }
    company.AdoptChild(std::move(p));
  };
  company.AddChild(CompanyUnits::Element("Solo", 99));
  addPlatoon("None", 0, 2);
  addPlatoon("Three", 1, 3);
  addPlatoon("Five", 1, 5);
  int count = -1;
  company.SortPlatoons(&units, nullptr, &count);
  EXPECT_EQ(count, -1) << "nothing without a database";
  company.SortPlatoons(&units, &base.db, &count);
  EXPECT_EQ(ChildNames(company), "Five,Three,None,Solo");
  EXPECT_EQ(count, 1);

  // Without engineers the higher mean protection goes first; an empty
  // platoon has 0.
  addPlatoon("Empty", 0, 0);
  addPlatoon("Tanks", 0, 1);
  company.SortPlatoons(&units, &base.db, &count);
  EXPECT_EQ(ChildNames(company), "Five,Three,None,Tanks,Empty,Solo");
  EXPECT_EQ(count, 3);
}

TEST(CompanyOrders, ChildLeaderPositionAsksOnlyTheFirstPlatoon) {
  CompanyUnits s;
  s.Named("E3").m_isLeader = 1;
  s.Named("E3").m_platoonLeaderCapable = 1;
  s.Named("E0").m_detached = 1;
  float x = 0.0f;
  float y = 0.0f;
  // 1 Plt has no leader but a usable element, E1 at (20, 20).
  EXPECT_EQ(s.co->GetChildLeaderPosition(&x, &y, &s.fake), 1);
  EXPECT_FLOAT_EQ(x, 20.0f);
  EXPECT_FLOAT_EQ(y, 20.0f);
  // Neither leader nor usable element: no position, though 2 Plt's leader has one.
  s.Named("E1").m_detached = 1;
  EXPECT_EQ(s.co->GetChildLeaderPosition(&x, &y, &s.fake), 1);
  EXPECT_FLOAT_EQ(x, -99.0f);
  EXPECT_FLOAT_EQ(y, -99.0f);
  // Without units component: the number of children.
  EXPECT_EQ(s.co->GetChildLeaderPosition(&x, &y, nullptr), 5);
  EXPECT_FLOAT_EQ(x, -99.0f);
}

TEST(CompanyOrders, MenusOfACompany) {
  CompanyUnits s;
  CUnitOrderArray sop;
  auto order = std::make_unique<CUOrdAIOrder>();
  order->m_orderName = "Company Attack";
  order->m_echelonMask = 4;
  sop.Add(std::move(order));
  s.fake.sopList = &sop;
  s.fake.AddTemplate(4, 0, "Company Wedge");
  s.co->m_bosFlags = 0x1 | 0x2;

  // The only command-capable element's unit is invisible: no leader.
  s.Named("HQ").m_companyCommandCapable = 1;
  s.Named("HQ").m_rank = 0;
  s.Unit(2).m_lockedInvisible = 1;
  s.co->ElectLeaders(&s.array, &s.fake);
  EXPECT_EQ(s.co->m_hasLeader, 0);
  auto menu = qor::LoadHierarchyMenu(s.co->GetHierarchyMenuId());
  ASSERT_EQ(s.co->BuildHierarchyMenu(menu.get(), &s.fake), 1);
  EXPECT_EQ(menu->GetSubMenu(0)->GetSubMenu(6)->Texts(), (Texts{"&None"}));
  EXPECT_EQ(menu->GetSubMenu(0)->GetSubMenu(7)->Texts(), (Texts{"&None"}));

  // With a leader, 25 company templates list 20, with the node menu's ids.
  s.Unit(2).m_lockedInvisible = 0;
  s.co->ElectLeaders(&s.array, &s.fake);
  ASSERT_EQ(s.co->m_hasLeader, 1);
  s.fake.ClearTemplates();
  for (int i = 0; i < 25; ++i) s.fake.AddTemplate(4, 0, "Line " + std::to_string(i));
  auto node = qor::LoadHierarchyMenu(s.co->GetNodeMenuId());
  ASSERT_EQ(s.co->BuildNodeMenu(node.get(), &s.fake), 1);
  const qor::PopupMenu& formations = *node->GetSubMenu(0)->GetSubMenu(7);
  ASSERT_EQ(formations.GetCount(), 4 + 20);
  EXPECT_EQ(formations.GetItem(4)->id, 33187);
  EXPECT_EQ(formations.GetItem(23)->text, "Line 19");
  EXPECT_EQ(node->GetSubMenu(0)->GetSubMenu(8)->GetItem(2)->id, 33249);

  // No template for the company's C2 mask: the areas follow "&None" with no separator.
  s.fake.ClearTemplates();
  s.fake.AddTemplate(4, 8, "Other C2");
  s.co->m_c2Mask = 1;
  auto areas = qor::LoadHierarchyMenu(280);
  ASSERT_EQ(s.co->BuildHierarchyMenu(areas.get(), &s.fake), 1);
  EXPECT_EQ(areas->GetSubMenu(0)->GetSubMenu(6)->Texts(), (Texts{"&None", "&SBF/Defense", "&Position Area"}));

  // Echelon words: the enemy without a setting goes one level up; the
  // friendly side with setting 0 turns battalions into companies.
  s.fake.ClearTemplates();
  for (const char* name : {"Platoon Wedge", "Company Line", "Battalion Box"}) s.fake.AddTemplate(4, 0, name);
  s.co->m_c2Mask = 0;
  struct Case {
    int side;
    int setting;
    Texts names;
  };
  for (const Case& c : {Case{1, -99, {"Company Wedge", "Battalion Line", "Battalion Box"}},
                        Case{0, 0, {"Platoon Wedge", "Company Line", "Company Box"}}}) {
    s.co->m_side = c.side;
    s.base.app.echelonSetting[c.side] = c.setting;
    auto m = qor::LoadHierarchyMenu(280);
    ASSERT_EQ(s.co->BuildHierarchyMenu(m.get(), &s.fake), 1);
    const qor::PopupMenu& f = *m->GetSubMenu(0)->GetSubMenu(6);
    const Texts all = f.Texts();
    const Texts listed(all.end() - 3, all.end());
    EXPECT_EQ(listed, c.names) << c.side;
  }
}

// A company where E3 of 2 Plt is detached, the company has a path and
// the XO leads; the company's order list holds Hold Fire.
struct RecallScene : CompanyUnits {
  RecallScene() {
    Named("XO").m_companyCommandCapable = 1;
    Named("XO").m_rank = 0;
    co->ElectLeaders(&array, &fake);
    Named("E3").m_detached = 1;
    co->m_path->Add(std::make_unique<CNode>(60.0f, 60.0f, nullptr));
    co->m_path->Add(std::make_unique<CNode>(90.0f, 60.0f, nullptr));
    co->m_orders->AddNewOrder(0x4002);
  }
  bool Reissued(const CHierarchyPlatoon* node) const {
    for (const auto& o : fake.ordersToPlatoons) {
      if (o.node == node && o.bit == 0x200 && !o.on) return true;
    }
    return false;
  }
};

TEST(CompanyOrders, RecallWithAndWithoutACompanyFormation) {
  {
    // Without a formation the platoon recalls its own: E3 takes 2 Plt's orders.
    RecallScene s;
    EXPECT_EQ(s.co->RecallAllDetached(&s.array, s.services, 4), 1);
    EXPECT_EQ(s.Named("E3").m_detached, 0);
    EXPECT_FALSE(s.Unit(3).IsToggleOn(0x2));
    EXPECT_EQ(s.co->RecallAllDetached(&s.array, s.services, 4), 0) << "nothing left to recall";
  }
  {
    // Under a company formation the unit takes the company's orders.
    RecallScene s;
    s.co->m_orders->AddOrder(std::make_unique<CUOrdCompanyFormation>("Line"));
    EXPECT_EQ(s.co->RecallAllDetached(&s.array, s.services, 4), 1);
    EXPECT_EQ(s.Named("E3").m_detached, 0);
    EXPECT_TRUE(s.Unit(3).IsToggleOn(0x2));
  }
  {
    // By name: the platoon and the company issue their paths; the holes
    // are bound again.
    RecallScene s;
    EXPECT_EQ(s.co->RecallDetachedByName("E4", &s.array, s.services, 4), 0) << "E4 is not detached";
    EXPECT_EQ(s.holes.reassigned, 0);
    EXPECT_EQ(s.co->RecallDetachedByName("E3", &s.array, s.services, 4), 1);
    EXPECT_TRUE(s.Reissued(s.p2));
    EXPECT_TRUE(s.Reissued(s.co));
    EXPECT_GT(s.holes.reassigned, 0);
  }
  {
    // By name under a formation: the formation is applied again, the path
    // is not issued.
    RecallScene s;
    s.fake.AddTemplate(4, 0, "Line");
    s.co->m_orders->AddOrder(std::make_unique<CUOrdCompanyFormation>("Line"));
    EXPECT_EQ(s.co->RecallDetachedByName("E3", &s.array, s.services, 4), 1);
    EXPECT_TRUE(s.Called("place Line"));
    EXPECT_TRUE(s.Unit(3).IsToggleOn(0x2));
    EXPECT_GT(s.holes.reassigned, 0);
  }
  {
    // Held at a Stop once play began: nothing is issued, the holes still are.
    RecallScene s;
    s.base.app.SetElapsed(CTimeSpan(30));
    s.co->m_path->GetAt(0)->SetStop(false, CTimeSpan(0));
    EXPECT_EQ(s.co->RecallDetachedByName("E3", &s.array, s.services, 4), 1);
    EXPECT_FALSE(s.Reissued(s.co));
    EXPECT_GT(s.holes.reassigned, 0);
  }
}

TEST(CompanyOrders, AssignAIOrderRestartsOrReplaces) {
  CompanyUnits s;
  auto running = std::make_unique<CUOrdAIOrder>();
  running->m_orderName = "Attack";
  CUOrdAIOrder* kept = running.get();
  s.co->m_orders->AddOrder(std::move(running));
  auto platoonOrder = std::make_unique<CUOrdAIOrder>();
  platoonOrder->m_orderName = "Screen";
  s.p1->m_orders->AddOrder(std::move(platoonOrder));

  CUOrdAIOrder attack;
  attack.m_orderName = "Attack";
  EXPECT_EQ(s.co->AssignAIOrder(&attack, s.services), 1);
  EXPECT_EQ(s.co->m_orders->FindAIOrder(), kept) << "restarted in place";
  EXPECT_NE(s.p1->m_orders->FindAIOrder(), nullptr);
  EXPECT_NE(s.co->m_aiOrders->FindNamedAIOrder("Attack"), nullptr);

  // An order whose start fails: no AI order stays, the platoons' are gone.
  CUOrdAIOrder broken;
  broken.m_orderName = "Defend";
  broken.Phases().Add(std::make_unique<CUOrdSuppress>());
  EXPECT_EQ(s.co->AssignAIOrder(&broken, s.services), 0);
  EXPECT_EQ(s.co->m_orders->FindAIOrder(), nullptr);
  EXPECT_EQ(s.p1->m_orders->FindAIOrder(), nullptr);
  EXPECT_NE(s.co->m_aiOrders->FindNamedAIOrder("Defend"), nullptr) << "kept in the store";
  EXPECT_EQ(s.co->AssignAIOrder(nullptr, s.services), 0);
}

TEST(CompanyOrders, PathsAndMountingCompanies) {
  CompanyUnits s;
  s.Named("XO").m_companyCommandCapable = 1;
  s.Named("XO").m_rank = 0;
  s.Named("E0").m_platoonLeaderCapable = 1;
  s.Named("E0").m_rank = 0;
  s.co->ElectLeaders(&s.array, &s.fake);
  CNodeArray nodes;
  nodes.Add(std::make_unique<CNode>(100.0f, 100.0f, nullptr));
  nodes.Add(std::make_unique<CNode>(200.0f, 100.0f, nullptr));
  EXPECT_EQ(s.co->SetPath(nodes, {}), 0);
  EXPECT_EQ(s.co->SetPath(nodes, s.services), 1);
  ASSERT_EQ(s.co->m_path->GetSize(), 2);
  // 1 Plt starts from its leader (10, 10); 2 Plt from its first unit (40, 40).
  ASSERT_EQ(s.p1->m_path->GetSize(), 2);
  EXPECT_FLOAT_EQ(s.p1->m_path->GetAt(0)->m_x, 10.0f);
  EXPECT_FLOAT_EQ(s.p1->m_path->GetAt(1)->m_x, 200.0f);
  EXPECT_FLOAT_EQ(s.p2->m_path->GetAt(0)->m_x, 40.0f);
  const auto& march = s.fake.ordersToPlatoons.back();
  EXPECT_EQ(march.bit, 0x200);
  EXPECT_EQ(march.node, s.co);
  EXPECT_FLOAT_EQ(march.x, -99.0f);

  // A company whose node of its name is mounting has not halted at a stop.
  qor::UnitTestContext c;
  c.units = &s.fake;
  c.db = &s.base.db;
  int examined = 0;
  s.co->m_orders->AddOrder(std::make_unique<CUOrdMount>());
  EXPECT_EQ(s.co->CountUnitsMeeting(qor::unit_test::kHaltedAtStopNoMount, false, false, c, &examined), 0);
  EXPECT_EQ(examined, 1);
  EXPECT_EQ(s.co->CountUnitsMeeting(qor::unit_test::kHaltedAtStopNoMount, false, false, {}, &examined), 0);
}

}  // namespace
