/*
 * Checks the popup menus of platoons and companies, first as loaded with their fixed items, then
 * after the Build calls have filled in formation, mission and TACSOP names. The names come from
 * the templates and the SOP list of a units component, filtered by echelon and reworded for the
 * side. Item ids are checked as well as texts, because the hierarchy menu and the node menu use
 * separate id ranges for the same names. A menu has to be loaded before it is built, since
 * building works on the submenus already in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_company.h"
#include "model/forces/popup_menu.h"
#include "model/orders/ai_order.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using Texts = std::vector<std::string>;

// Separators appear in the list as id 0.
std::vector<int> Ids(const qor::PopupMenu& menu) {
  std::vector<int> ids;
  for (int i = 0; i < menu.GetCount(); ++i) ids.push_back(menu.GetItem(i)->id);
  return ids;
}

// A units component with platoon and company templates and an SOP list of
// AI orders for platoons and companies.
struct MenuScene {
  // The scene links its own members by address, so a copy would still point into the scene it was
  // made from.
  MenuScene() {
    app.unitsComponent = &units;
    units.sopList = &sop;
    // 25 templates are more than the 20 names a submenu takes, so the limit is reached.
    for (int i = 0; i < 25; ++i) units.AddTemplate(2, 0, "Wedge " + std::to_string(i));
    units.AddTemplate(4, 0, "Company Column");
    AddOrder("Attack By Fire Platoon", 2);
    // The mask, not the name, decides who is offered an order: with mask 2 this one goes to
    // platoons in spite of the word Battalion.
    AddOrder("Battalion Screen", 2);
    AddOrder("Company Defend", 4);
  }
  void AddOrder(const std::string& name, int echelons) {
    auto ai = std::make_unique<CUOrdAIOrder>();
    ai->m_orderName = name;
    ai->m_echelonMask = echelons;
    sop.Add(std::move(ai));  // a list of AI orders, kept side by side
  }
  qor::testing::FakeApp app;
  qor::testing::FakeUnits units;
  CUnitOrderArray sop;
};

TEST(PlatoonMenus, LoadedMenusHoldTheFixedItems) {
  auto hierarchy = qor::LoadHierarchyMenu(279);
  ASSERT_NE(hierarchy, nullptr);
  const qor::PopupMenu& h = *hierarchy->GetSubMenu(0);
  EXPECT_EQ(h.Texts(), (Texts{"Info...", "&Recall Detached", "-", "&Orders", "&SOP", "-", "&Formation",
                              "Mission", "TACSOP"}));
  // Submenus are addressed by item position with separators counted, so position 3 is "&Orders".
  EXPECT_EQ(Ids(*h.GetSubMenu(3)), (std::vector<int>{33126, 33127, 33128, 33129, 0, 33340, 33406}));
  EXPECT_EQ(h.GetSubMenu(4)->Texts(),
            (Texts{"Suppress", "&March Speed", "&Hide On Contact", "&Bypass Obstacles", "&Engage On Contact",
                   "-", "&Dismount On Contact", "D&o Not Emplace"}));
  auto node = qor::LoadHierarchyMenu(282);
  ASSERT_NE(node, nullptr);
  const qor::PopupMenu& n = *node->GetSubMenu(0);
  // Here "&Recall Detached" stands after the second separator, which puts formation, mission and
  // TACSOP at 7, 8 and 9 instead of 6, 7 and 8.
  EXPECT_EQ(n.Texts(), (Texts{"Info...", "&Path Edit", "-", "&Orders", "&SOP", "-", "&Recall Detached",
                              "&Formation", "Mission", "TACSOP"}));
  EXPECT_EQ(Ids(*n.GetSubMenu(4)), (std::vector<int>{33282, 33139, 33140, 33141, 33142, 0, 33143, 33220}));
  EXPECT_EQ(n.GetItem(6)->id, 33331);
  EXPECT_EQ(qor::LoadHierarchyMenu(278), nullptr);
}

TEST(PlatoonMenus, PlatoonWithLeaderListsAreasTemplatesAndOrders) {
  MenuScene scene;
  CHierarchyPlatoon platoon;
  platoon.m_hasLeader = 1;
  platoon.m_bosFlags = 0x1 | 0x2;  // attack and artillery: both areas
  auto menu = qor::LoadHierarchyMenu(platoon.GetHierarchyMenuId());
  ASSERT_EQ(platoon.BuildHierarchyMenu(menu.get(), &scene.units), 1);
  const qor::PopupMenu& popup = *menu->GetSubMenu(0);
  const qor::PopupMenu& formations = *popup.GetSubMenu(6);
  // The four items before the names are "&None", the two areas and the separator. The areas go in
  // front of the separator that was loaded with the menu.
  ASSERT_EQ(formations.GetCount(), 4 + 20) << "at most 20 names";
  EXPECT_EQ(formations.GetItem(1)->text, "&SBF/Defense");
  EXPECT_EQ(formations.GetItem(1)->id, 33284);
  EXPECT_EQ(formations.GetItem(2)->text, "&Position Area");
  EXPECT_EQ(formations.GetItem(2)->id, 33286);
  EXPECT_TRUE(formations.GetItem(3)->separator);
  EXPECT_EQ(formations.GetItem(4)->text, "Wedge 0");
  EXPECT_EQ(formations.GetItem(4)->id, 33167);
  // The ids run on from 33167, so the twentieth name gets 33167 + 19 = 33186. The node menu starts
  // at 33187, and a twenty-first name would run into its range.
  EXPECT_EQ(formations.GetItem(23)->id, 33186);
  // The friendly side without an echelon setting: battalions become companies.
  EXPECT_EQ(popup.GetSubMenu(7)->Texts(), (Texts{"&None", "-", "Attack By Fire Platoon", "Company Screen"}));
  EXPECT_EQ(popup.GetSubMenu(7)->GetItem(2)->id, 33229);
  EXPECT_EQ(popup.GetSubMenu(8)->Texts(), (Texts{"Attack By Fire Platoon", "Company Screen"}));
  EXPECT_EQ(popup.GetSubMenu(8)->GetItem(1)->id, 33290);

  // The same platoon's node menu, on the enemy side with no setting: one
  // echelon up.
  platoon.m_side = 1;
  platoon.m_bosFlags = 0x40;  // air defense: only the position area
  auto nodeMenu = qor::LoadHierarchyMenu(platoon.GetNodeMenuId());
  ASSERT_EQ(platoon.BuildNodeMenu(nodeMenu.get(), &scene.units), 1);
  const qor::PopupMenu& nodePopup = *nodeMenu->GetSubMenu(0);
  EXPECT_EQ(nodePopup.GetSubMenu(7)->GetItem(1)->text, "&Position Area");
  EXPECT_EQ(nodePopup.GetSubMenu(7)->GetItem(1)->id, 33288);
  EXPECT_EQ(nodePopup.GetSubMenu(7)->GetItem(3)->id, 33187);
  EXPECT_EQ(nodePopup.GetSubMenu(8)->Texts(),
            (Texts{"&None", "-", "Attack By Fire Company", "Battalion Screen"}));
  // Again 20 above the hierarchy menu's first mission id, 33229.
  EXPECT_EQ(nodePopup.GetSubMenu(8)->GetItem(2)->id, 33249);
  EXPECT_EQ(nodePopup.GetSubMenu(9)->GetItem(0)->id, 33309);

  // An echelon setting of 1 shifts the friendly side up too.
  scene.app.echelonSetting[0] = 1;
  // Each word moves up once: Platoon becomes Company and is not carried on to Battalion, and
  // Battalion stays as it is.
  EXPECT_EQ(qor::RenameEchelonWords("Platoon Company Battalion", 0), "Company Battalion Battalion");
  scene.app.echelonSetting[1] = 0;
  // A setting of 0 replaces the enemy side's default of one echelon up.
  EXPECT_EQ(qor::RenameEchelonWords("Platoon Company Battalion", 1), "Platoon Company Company");
}

TEST(PlatoonMenus, WithoutLeaderOnlyNoneAndTacSops) {
  MenuScene scene;
  CHierarchyPlatoon platoon;
  platoon.m_bosFlags = 0x1;
  auto menu = qor::LoadHierarchyMenu(279);
  ASSERT_EQ(platoon.BuildHierarchyMenu(menu.get(), &scene.units), 1);
  const qor::PopupMenu& popup = *menu->GetSubMenu(0);
  // With no names to follow it, the loaded separator is removed too.
  EXPECT_EQ(popup.GetSubMenu(6)->Texts(), (Texts{"&None"}));
  EXPECT_EQ(popup.GetSubMenu(7)->Texts(), (Texts{"&None"}));
  EXPECT_EQ(popup.GetSubMenu(8)->Texts(), (Texts{"Attack By Fire Platoon", "Company Screen"}));

  // An empty SOP list offers no names: the TACSOP submenu goes.
  CHierarchyCompany company;
  // The company has a leader, so the missing mission names can only come from the emptied SOP
  // list.
  company.m_hasLeader = 1;
  scene.sop.RemoveAll();
  auto companyMenu = qor::LoadHierarchyMenu(company.GetHierarchyMenuId());
  ASSERT_EQ(company.BuildHierarchyMenu(companyMenu.get(), &scene.units), 1);
  const qor::PopupMenu& cp = *companyMenu->GetSubMenu(0);
  // One item fewer than the nine loaded, as TACSOP is gone.
  EXPECT_EQ(cp.GetCount(), 8);
  EXPECT_EQ(cp.GetSubMenu(6)->Texts(), (Texts{"&None", "-", "Company Column"}));
  EXPECT_EQ(cp.GetSubMenu(7)->Texts(), (Texts{"&None"}));

  // Without templates the formation submenu stays as loaded; without the
  // units component nothing is filled.
  scene.units.templates = nullptr;
  auto plain = qor::LoadHierarchyMenu(279);
  ASSERT_EQ(platoon.BuildHierarchyMenu(plain.get(), &scene.units), 1);
  EXPECT_EQ(plain->GetSubMenu(0)->GetSubMenu(6)->Texts(), (Texts{"&None", "-"}));
  EXPECT_EQ(platoon.BuildHierarchyMenu(plain.get(), nullptr), 0);
  qor::PopupMenu empty;
  EXPECT_EQ(platoon.BuildHierarchyMenu(&empty, &scene.units), 0) << "a missing submenu";
}

}  // namespace
