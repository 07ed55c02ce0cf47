// How a side's array steps its children each pass, weighs its force, elects
// its leaders after a loss and recalls detached elements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_array.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "tests/model/forces/platoon_fixtures.h"
#include "tests/model/forces/tree_fixtures.h"

namespace {

using qor::testing::LogOrder;

// A node of a class derived from the platoon: none of the three hierarchy
// kinds, so no walk visits it.
class OddPlatoon : public CHierarchyPlatoon {
  QOR_DECLARE_DYNAMIC(OddPlatoon)
};
QOR_IMPLEMENT_DYNAMIC(OddPlatoon, CHierarchyPlatoon)

const auto Element = [](const std::string& name, int unit) { return qor::testing::TreeElement(name, unit); };

// Makes a node of the given hierarchy class and sets m_name, by which FindCompany and FindPlatoon
// look it up below. The caller owns the node until it moves it into a company or the array.
template <class T>
std::unique_ptr<T> Named(const std::string& name) {
  auto node = std::make_unique<T>();
  node->m_name = name;
  return node;
}

TEST(HierarchyWalks, EachPassTicksCompaniesWithTheirPlatoonsThenPlatoonsThenTheArray) {
  // Every node holds an element of a unit in play, so that its orders run.
  qor::testing::PlatoonUnits units;
  ASSERT_TRUE(units.base.loaded);
  // Declared before the array so that it outlives the orders holding its address. Its sequence of
  // names shows the order of the walk: a company's platoons come before the company itself, and
  // the array's own orders run last.
  std::vector<std::string> log;
  CHierarchyArray array;
  array.m_name = "Force";
  // Takes the move-only pointer by value and hands it back, so that a node can be made, given its
  // element and adopted in one expression.
  auto node = [](auto made) {
    made->AddChild(Element(made->m_name + " unit", 0));
    return made;
  };
  for (const char* c : {"C1", "C2"}) {
    auto company = Named<CHierarchyCompany>(c);
    for (const char* p : {"a", "b"}) company->AdoptChild(node(Named<CHierarchyPlatoon>(std::string(c) + p)));
    array.AdoptCompany(std::move(company));
  }
  array.AddChild(Element("E1", 0));
  array.AdoptChild(node(Named<CHierarchyPlatoon>("P")));
  array.AdoptChild(node(Named<OddPlatoon>("Odd")));
  array.AddChild(Element("E2", 1));
  for (const char* name : {"C1", "C2"})
    array.FindCompany(name)->m_orders->Add(std::make_unique<LogOrder>(&log));
  for (const char* name : {"C1a", "C1b", "C2a", "C2b", "P"})
    array.FindPlatoon(name)->m_orders->Add(std::make_unique<LogOrder>(&log));
  // Children count in the order added: C1 is 0, C2 1, E1 2, P 3 and Odd 4. The node is reached by
  // position because FindPlatoon does not find it; its order would show in the log if the walk ran
  // it.
  static_cast<CHierarchyPlatoon*>(array.GetChildObject(4))->m_orders->Add(std::make_unique<LogOrder>(&log));
  array.m_orders->Add(std::make_unique<LogOrder>(&log));

  const qor::OrderServices services{&units.fake, nullptr, nullptr, &units.base.db, nullptr};
  EXPECT_EQ(array.OrdersTick(services), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"C1a", "C1b", "C1", "C2a", "C2b", "C2", "P", "Force"}));
  // The odd node is in no look-up or count either.
  EXPECT_EQ(array.FindPlatoon("Odd"), nullptr);
  EXPECT_EQ(array.FindChildByLabel("Odd"), qor::kNotSet);
}

TEST(HierarchyWalks, ForceCentroidWeighsPlatoonsAndUsableElements) {
  qor::testing::PlatoonUnits p;
  ASSERT_TRUE(p.base.loaded);
  CHierarchyArray array;
  auto platoon = std::make_unique<CHierarchyPlatoon>(p.platoon, false);
  // Taking E3 out leaves the platoon three elements and frees unit 3 for the element put directly
  // under the array, so that no unit is weighed twice.
  platoon->RemoveElementByLabel("E3");
  array.AdoptChild(std::move(platoon));
  array.AddChild(Element("E3", 3));
  float x = 0;
  float y = 0;
  // Without a units component nothing can be weighed: the weight is 0 and the coordinate comes
  // back as -99.
  EXPECT_EQ(array.GetForceCentroid(&x, &y, nullptr, &p.base.db), 0);
  EXPECT_EQ(x, -99.0f);

  // The platoon (three units, at its first element) and the element at (80, 80).
  const int weight = array.GetForceCentroid(&x, &y, &p.fake, &p.base.db);
  ASSERT_EQ(weight, 4);
  float px = 0;
  float py = 0;
  array.GetPlatoon(0)->GetPosition(&p.fake, &px, &py, false);
  // The platoon counts as three units standing at its first element: with px at 40, for example,
  // the mean would be (3 * 40 + 80) / 4 = 50.
  EXPECT_FLOAT_EQ(x, (3 * px + 80.0f) / 4);
  EXPECT_FLOAT_EQ(y, (3 * py + 80.0f) / 4);

  // A destroyed element adds nothing, whatever came before it.
  array.GetChild(1)->m_destroyed = 1;
  EXPECT_EQ(array.GetForceCentroid(&x, &y, &p.fake, &p.base.db), 3);
  EXPECT_FLOAT_EQ(x, px);
  EXPECT_FLOAT_EQ(y, py);
}

TEST(HierarchyWalks, LosingALeaderElectsAgainAndRecomputesFireDirection) {
  qor::testing::PlatoonUnits p;
  ASSERT_TRUE(p.base.loaded);
  CHierarchyArray array;
  array.AdoptChild(std::make_unique<CHierarchyPlatoon>(p.platoon, false));
  p.fake.hierarchies[0] = &array;
  CHierarchyPlatoon* platoon = array.GetPlatoon(0);
  for (int i = 0; i < 4; ++i) {
    // All four may lead, and the lowest rank number wins: child 0 with rank 1 at first, child 1
    // with rank 2 once child 0 is lost.
    platoon->GetChild(i)->m_platoonLeaderCapable = 1;
    platoon->GetChild(i)->m_rank = i + 1;
  }
  array.ElectAllLeaders(&p.base.db, &p.fake);
  ASSERT_EQ(platoon->GetLeaderElement(), platoon->GetChild(0));
  platoon->GetChild(2)->m_fireDirection = 1;  // left over from before

  // The unit is marked destroyed before the array is told. MarkDestroyed then flags the element,
  // takes its leadership away and elects anew, all in one call.
  p.Unit(0).m_destroyed = 1;
  EXPECT_EQ(array.MarkDestroyed(0, 0, 0, &p.base.db, &p.fake), 1);
  EXPECT_EQ(platoon->GetChild(0)->m_destroyed, 1);
  EXPECT_EQ(platoon->GetChild(0)->m_isLeader, 0);
  EXPECT_EQ(platoon->GetChild(1)->m_isLeader, 1);
  EXPECT_EQ(platoon->GetChild(2)->m_fireDirection, 0) << "recomputed: no unit directs fire";
}

TEST(HierarchyWalks, RecallFollowsTheRememberedContextItem) {
  qor::testing::PlatoonUnits p;
  struct Case {
    const char* what;
    const char* context;
    const char* selected;  // nullptr: nothing selected
    int result;
    const char* stillDetached;
  };
  const Case cases[] = {
      {"no context: everything", "", nullptr, 1, ""},
      {"an element of a platoon", "E1", "E1", 1, "HQ E2 "},
      {"an element under the array", "HQ", "HQ", 1, "E1 E2 "},
      {"a platoon", "1 Plt", "1 Plt", 1, "HQ "},
      {"a context but no selection", "1 Plt", nullptr, 0, "HQ E1 E2 "},
  };
  for (const Case& c : cases) {
    // A new array and platoon copy for each case keep one recall from clearing flags that the next
    // case relies on. E1, E2 and HQ all start detached.
    CHierarchyArray array;
    auto platoon = std::make_unique<CHierarchyPlatoon>(p.platoon, false);
    platoon->GetChild(1)->m_detached = 1;
    platoon->GetChild(2)->m_detached = 1;
    array.AdoptChild(std::move(platoon));
    array.AddChild(Element("HQ", 3));
    array.GetChild(1)->m_detached = 1;
    qor::HierarchyTree* tree = array.GetTree();
    const qor::OrderServices services{&p.fake, &p.obstacles, nullptr, &p.base.db, nullptr};
    EXPECT_EQ(array.RecallAllDetached(nullptr, services, 2), 0) << "hidden window";
    tree->SetShown(true);
    tree->SetContextText(c.context);
    // The tree is not filled from the array; one item with the wanted label is enough to select.
    // With a context but no selection nothing is recalled.
    if (c.selected) tree->SelectItem(tree->InsertItem(qor::kNoTreeItem, c.selected, 0, 0));
    EXPECT_EQ(array.RecallAllDetached(nullptr, services, 2), c.result) << c.what;
    // Names are gathered in a fixed order with a space after each, so recalling only E1 leaves "HQ
    // E2 " and recalling the platoon leaves "HQ ".
    std::string detached;
    for (const char* name : {"HQ", "E1", "E2"}) {
      if (array.FindElementByLabel(name)->m_detached) detached += std::string(name) + " ";
    }
    EXPECT_EQ(detached, c.stillDetached) << c.what;
  }
}

}  // namespace
