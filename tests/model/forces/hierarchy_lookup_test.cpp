/*
 * Checks how a hierarchy tree finds, renumbers and hands over its nodes, by index, by unit and by
 * name. EnemyForce builds one fixed tree out of Node and Elements, and the tests that use it make
 * their own copy, so removals and renumbering in one don't affect another. An element carries a
 * unit index and a unit-array index: on the enemy side both must match, on the friendly side the
 * second is ignored. Integer look-ups report a miss as -99 and pointer look-ups as nullptr. The
 * special platoon is in the tree to show which look-ups pass over nodes of an unexpected class.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "model/forces/hierarchy_array.h"
#include "tests/model/forces/tree_fixtures.h"

namespace {

// A node of a kind derived from the platoon that is none of the three
// hierarchy classes.
class SpecialPlatoon : public CHierarchyPlatoon {
  // Together with the implement macro below, this gives the class runtime class information of its
  // own, which is what lets the exact-class accessors tell it from an ordinary platoon.
  QOR_DECLARE_DYNAMIC(SpecialPlatoon)
};
QOR_IMPLEMENT_DYNAMIC(SpecialPlatoon, CHierarchyPlatoon)

const auto Element = [](const std::string& name, int unit, int array) {
  return qor::testing::TreeElement(name, unit, array);
};

// Works for platoon and company types alike. The elements are taken by value and moved into the
// node one after another, so their order in the vector is their child index.
template <class T>
std::unique_ptr<T> Node(const std::string& name,
                        std::vector<std::unique_ptr<CHierarchyElement>> elements = {}) {
  auto node = std::make_unique<T>();
  node->m_name = name;
  for (auto& e : elements) node->AddChild(std::move(e));
  return node;
}

// Takes plain tuples of name, unit and unit-array index, because an initializer_list gives only
// const access to its items and unique_ptrs could not be moved out of it.
std::vector<std::unique_ptr<CHierarchyElement>> Elements(
    std::initializer_list<std::tuple<const char*, int, int>> list) {
  std::vector<std::unique_ptr<CHierarchyElement>> v;
  for (const auto& [name, unit, array] : list) v.push_back(Element(name, unit, array));
  return v;
}

// An enemy force:
//   0 company "A Co": element "A6" (unit 4 of plan 1), platoon "A1" (units 5
//     of plan 1 and 6 of plan 2), platoon "A2" (unit 7 of plan 1)
//   1 platoon "1 Plt": units 4 of plan 2 and 8 of any plan (-99)
//   2 element "HQ" (unit 9 of plan 1)
//   3 element "XO" (unit 2 of plan 1)
//   4 a special platoon "Odd" (unit 10 of plan 1)
std::unique_ptr<CHierarchyArray> EnemyForce() {
  auto array = std::make_unique<CHierarchyArray>();
  array->m_name = "Force";
  // Set before any child comes in, since a node that is adopted takes the side of its new holder.
  array->SetSide(1);
  auto company = Node<CHierarchyCompany>("A Co", Elements({{"A6", 4, 1}}));
  company->AdoptChild(Node<CHierarchyPlatoon>("A1", Elements({{"A11", 5, 1}, {"A12", 6, 2}})));
  company->AdoptChild(Node<CHierarchyPlatoon>("A2", Elements({{"A21", 7, 1}})));
  array->AdoptCompany(std::move(company));
  array->AdoptChild(Node<CHierarchyPlatoon>("1 Plt", Elements({{"P1", 4, 2}, {"P2", 8, -99}})));
  array->AddChild(Element("HQ", 9, 1));
  array->AddChild(Element("XO", 2, 1));
  array->AdoptChild(Node<SpecialPlatoon>("Odd", Elements({{"O1", 10, 1}})));
  return array;
}

TEST(HierarchyLookups, PlatoonFindsUnitsChildrenAndHandsOverRemovedElements) {
  // "P2" and "P3" share unit 8. "P2" is held with -99 and stands first, so asking for unit 8 of
  // plan 3 returns child 1 although "P3" at 2 matches exactly.
  auto platoon = Node<CHierarchyPlatoon>("1 Plt", Elements({{"P1", 4, 2}, {"P2", 8, -99}, {"P3", 8, 3}}));
  struct Case {
    int side, unit, array, expected;
  };
  const std::vector<Case> cases = {
      {0, 4, 7, 0},    // friendly: any unit-array index
      {1, 4, 7, -99},  // enemy: the plan must match
      {1, 4, 2, 0},    //
      {1, 4, -1, 0},   // a negative index asked matches any
      {1, 8, 3, 1},    // a negative index held matches any, first wins
      {1, 5, 2, -99},
  };
  for (const Case& c : cases) {
    // The side is switched on the same platoon, so the friendly and enemy cases differ in nothing
    // but the matching rule.
    platoon->m_side = c.side;
    EXPECT_EQ(platoon->FindUnit(c.unit, c.array), c.expected) << c.side << " " << c.unit << " " << c.array;
  }

  EXPECT_EQ(platoon->GetChild(-1), nullptr);
  // The platoon has three children, so 3 is the first index past the end; both ends of the range
  // give nullptr and no failure.
  EXPECT_EQ(platoon->GetChild(3), nullptr);
  EXPECT_EQ(platoon->GetChild(2)->m_name, "P3");
  EXPECT_EQ(platoon->FindChildByLabel("P2"), 1);
  EXPECT_EQ(platoon->FindChildByLabel("p2"), -99) << "names compare case-sensitively";
  EXPECT_TRUE(platoon->HasChildNamed("P3"));

  // Ownership passes to the caller and the platoon closes the gap. Asking again for the same name
  // gives nullptr.
  std::unique_ptr<CHierarchyElement> taken = platoon->RemoveElementByLabel("P2");
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->m_unitIndex, 8) << "the removed element lives on with its new owner";
  EXPECT_EQ(platoon->GetChildCount(), 2);
  EXPECT_EQ(platoon->FindElementByLabel("P2"), nullptr);
  EXPECT_EQ(platoon->RemoveElementByLabel("P2"), nullptr);
}

// The result is the element's index in its direct holder, and the two outputs say where that
// holder is. Unit 6 of plan 2 is "A12": child 1 of "A1", which is child 1 of the company after
// element "A6", and the company is child 0 of the array. A level that does not apply is -99.
TEST(HierarchyLookups, UnitsAreLocatedInCompaniesPlatoonsAndUnderTheArray) {
  auto array = EnemyForce();
  struct Case {
    int unit, plan, index, platoon, company;
  };
  const std::vector<Case> cases = {
      {4, 1, 0, -99, 0},      // directly in the company
      {6, 2, 1, 1, 0},        // in a platoon of the company
      {8, 5, 1, 1, -99},      // in a platoon under the array
      {9, 1, 2, -99, -99},    // directly under the array
      {6, 1, -99, -99, -99},  // wrong plan
      {10, 1, -99, -99, -99}  // only in the special platoon, which no walk visits
  };
  for (const Case& c : cases) {
    // Starting from 0 shows that the call writes -99 itself for a level that does not apply, also
    // when the unit is not found.
    int platoon = 0, company = 0;
    EXPECT_EQ(array->LocateUnit(c.unit, c.plan, &platoon, &company), c.index) << c.unit;
    EXPECT_EQ(platoon, c.platoon) << c.unit;
    EXPECT_EQ(company, c.company) << c.unit;
  }

  int level = 0;
  // The level tells the kind of holder: 4 for an element directly in a company, 8 for one directly
  // under the array and, further down, 2 for one in a company's platoon.
  EXPECT_EQ(array->FindElementOfUnit(4, 1, 1, &level)->m_name, "A6");
  EXPECT_EQ(level, 4);
  EXPECT_EQ(array->FindElementOfUnit(9, 1, 1, &level)->m_name, "HQ");
  EXPECT_EQ(level, 8);
  EXPECT_EQ(array->FindElementOfUnit(9, 1, 0, &level), nullptr) << "another side";
  // A container is a platoon or a company. "HQ" hangs directly under the array, which does not
  // count as one, so unit 9 gives nullptr.
  EXPECT_EQ(array->GetContainerOfUnit(7, 1)->m_name, "A2");
  EXPECT_EQ(array->GetContainerOfUnit(4, 1)->m_name, "A Co");
  EXPECT_EQ(array->GetContainerOfUnit(9, 1), nullptr);

  // The company's own look-up does not reach into its platoons.
  const CHierarchyCompany* company = array->GetCompany(0);
  EXPECT_EQ(company->FindUnit(5, 1), -99);
  int platoon = 0;
  // Returns the element's index in the platoon, while the output is the platoon's child index in
  // the company: 1, because "A6" takes index 0.
  EXPECT_EQ(company->FindUnitInPlatoons(5, 1, &platoon), 0);
  EXPECT_EQ(platoon, 1);

  // The friendly force has one unit list: the plan asked for is ignored.
  CHierarchyArray friendly;
  auto fc = Node<CHierarchyCompany>("B Co");
  fc->AdoptChild(Node<CHierarchyPlatoon>("B1", Elements({{"B11", 3, 0}})));
  friendly.AdoptCompany(std::move(fc));
  // "B11" is held with unit-array index 0 and asked for with 7, and is still found.
  EXPECT_EQ(friendly.FindElementOfUnit(3, 7, 0, &level)->m_name, "B11");
  EXPECT_EQ(level, 2);
}

TEST(HierarchyLookups, RemovingAUnitRenumbersOnlyItsList) {
  auto names = [](const CHierarchyArray& a) {
    std::vector<int> units;
    // The names fix the order of the expected vectors. All of them must exist in the tree, because
    // the result of the look-up is used without a null check.
    for (const char* n : {"A6", "A11", "A12", "A21", "P1", "P2", "HQ", "XO"}) {
      units.push_back(a.FindElementByLabel(n)->m_unitIndex);
    }
    return units;
  };
  auto enemy = EnemyForce();
  enemy->RenumberAfterUnitRemoved(4, 1, 2);
  EXPECT_EQ(names(*enemy), (std::vector<int>{4, 5, 6, 7, 4, 8, 9, 2})) << "another side: untouched";
  // On the enemy side only plan 1 and elements held with -99 move. "A6" goes 4 to 3, "A11" 5 to 4,
  // "A21" 7 to 6, "P2" 8 to 7 and "HQ" 9 to 8. "A12" and "P1" belong to plan 2 and stay, and "XO"
  // at 2 is below the removed unit.
  enemy->RenumberAfterUnitRemoved(4, 1, 1);
  EXPECT_EQ(names(*enemy), (std::vector<int>{3, 4, 6, 6, 4, 7, 8, 2}));
  // Reached through the untyped accessor and a cast, because GetPlatoon goes by the exact class
  // and would return nullptr for this child.
  const CHierarchyPlatoon* odd = static_cast<const CHierarchyPlatoon*>(enemy->GetChildObject(4));
  EXPECT_EQ(odd->GetChild(0)->m_unitIndex, 10) << "no walk visits the special platoon";

  auto friendly = EnemyForce();
  friendly->SetSide(0);
  EXPECT_EQ(friendly->GetCompany(0)->GetPlatoon(1)->m_side, 0) << "the side reaches the whole tree";
  // The friendly side ignores the plan, so "A12" and "P1" now move too, 6 to 5 and 4 to 3,
  // although their unit-array index is 2.
  friendly->RenumberAfterUnitRemoved(4, 1, 0);
  EXPECT_EQ(names(*friendly), (std::vector<int>{3, 4, 5, 6, 3, 7, 8, 2}));
}

TEST(HierarchyLookups, NamesAreFoundInWalkOrder) {
  auto array = EnemyForce();
  // Element look-ups: under the array, its platoons, then the companies.
  EXPECT_EQ(array->FindElementByLabel("A12")->m_unitIndex, 6);
  EXPECT_EQ(array->FindElementByLabel("O1"), nullptr);
  EXPECT_EQ(array->FindPlatoon("A2")->GetChildCount(), 1);
  EXPECT_EQ(array->FindPlatoon("A Co"), nullptr) << "companies are not platoons";
  EXPECT_EQ(array->FindPlatoon("Odd"), nullptr);
  EXPECT_EQ(array->FindCompany("A Co"), array->GetCompany(0));
  // Looks for platoons and companies alike and returns whichever carries the name.
  EXPECT_EQ(array->FindUnitNamed("A1"), array->GetCompany(0)->GetPlatoon(1));
  EXPECT_EQ(array->FindUnitNamed("A Co"), array->GetCompany(0));
  CHierarchyCompany* holder = nullptr;
  EXPECT_EQ(array->FindPlatoonAndCompany("A2", &holder)->m_name, "A2");
  EXPECT_EQ(holder, array->GetCompany(0));
  // The platoon sits directly under the array, so the holder left over from the call before must
  // be cleared to nullptr.
  EXPECT_EQ(array->FindPlatoonAndCompany("1 Plt", &holder)->m_name, "1 Plt");
  EXPECT_EQ(holder, nullptr);
  // Looks at direct children only: "A1" is inside the company and gives -99.
  EXPECT_EQ(array->FindChildByLabel("XO"), 3);
  EXPECT_EQ(array->FindChildByLabel("A Co"), 0);
  EXPECT_EQ(array->FindChildByLabel("A1"), -99);
  // Asked of the array, this reaches platoons inside companies but does not count a company's own
  // name, the opposite of what FindChildByLabel does for these two names.
  EXPECT_TRUE(array->HasChildNamed("A2"));
  EXPECT_FALSE(array->HasChildNamed("A Co"));

  struct Where {
    const char* name;
    const char* element;
    const char* platoon;
    const char* company;
  };
  const std::vector<Where> places = {
      {"HQ", "HQ", nullptr, nullptr},        {"A6", "A6", nullptr, "A Co"},
      {"P2", "P2", "1 Plt", nullptr},        {"A21", "A21", "A2", "A Co"},
      {"A1", nullptr, "A1", "A Co"},         {"1 Plt", nullptr, "1 Plt", nullptr},
      {"nobody", nullptr, nullptr, nullptr},
  };
  for (const Where& w : places) {
    // Both outputs start out pointing at the array itself, so an expected nullptr proves that the
    // call cleared them and did not just leave them alone.
    CHierarchyPlatoon* platoon = array.get();
    CHierarchyCompany* company = array.get();
    const CHierarchyElement* e = array->FindElementByName(w.name, &platoon, &company);
    // A dash stands for nullptr on both sides, so a missing node can be compared as a string.
    EXPECT_EQ(e ? e->m_name : "-", w.element ? w.element : "-") << w.name;
    EXPECT_EQ(platoon ? platoon->m_name : "-", w.platoon ? w.platoon : "-") << w.name;
    EXPECT_EQ(company ? company->m_name : "-", w.company ? w.company : "-") << w.name;
  }

  int index = -1;
  // Gives the direct holder and the child's index in it, for elements, platoons and companies.
  // "A2" has index 2 in the company, after "A6" and "A1". "O1" has no parent to report because its
  // platoon is passed over.
  EXPECT_EQ(array->FindParentOf("A12", &index)->m_name, "A1");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(array->FindParentOf("A2", &index)->m_name, "A Co");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(array->FindParentOf("A Co", &index), array.get());
  EXPECT_EQ(index, 0);
  EXPECT_EQ(array->FindParentOf("XO", &index), array.get());
  EXPECT_EQ(index, 3);
  EXPECT_EQ(array->FindParentOf("O1", &index), nullptr);
}

TEST(HierarchyLookups, TypedAccessorsGoByTheExactClass) {
  auto array = EnemyForce();
  for (int i = 0; i < array->GetChildCount(); ++i) {
    // Adds up how many of the three typed accessors accept the child. Exactly one does for an
    // ordinary child, and none for the special platoon at index 4.
    const int kinds = (array->GetChild(i) != nullptr) + (array->GetPlatoon(i) != nullptr) +
                      (array->GetCompany(i) != nullptr);
    EXPECT_EQ(kinds, i == 4 ? 0 : 1) << "child " << i;
  }
  EXPECT_EQ(array->GetCompany(-1), nullptr);
  EXPECT_EQ(array->GetPlatoon(5), nullptr);
  const CHierarchyCompany* company = array->GetCompany(0);
  EXPECT_NE(company->GetChild(0), nullptr);
  EXPECT_EQ(company->GetChild(1), nullptr) << "a platoon is not an element";
  EXPECT_NE(company->GetPlatoon(1), nullptr);
}

TEST(HierarchyLookups, NameTakenIgnoresTheNodeAskedAbout) {
  auto array = EnemyForce();
  CHierarchyPlatoon* a2 = array->FindPlatoon("A2");
  // The node to ignore is told by identity, not by name: "A2" is free for the platoon that already
  // has it and taken for anyone else.
  EXPECT_FALSE(array->IsNameTaken("A2", a2));
  EXPECT_TRUE(array->IsNameTaken("A2", nullptr));
  EXPECT_TRUE(array->IsNameTaken("A Co", a2));
  EXPECT_FALSE(array->IsNameTaken("A Co", array->GetCompany(0)));
  EXPECT_FALSE(array->IsNameTaken("new", nullptr));
  // An element and a platoon sharing a name: ignoring one still finds the other.
  array->FindPlatoon("1 Plt")->AddChild(Element("A2", 11, 1));
  // The name now belongs to a platoon and to an element in "1 Plt", so whichever of the two is
  // ignored, the other still counts.
  EXPECT_TRUE(array->IsNameTaken("A2", a2));
  EXPECT_TRUE(array->IsNameTaken("A2", array->FindElementByLabel("A2")));
}

TEST(HierarchyLookups, AdoptedNodesTakeTheSideAndRemovalsHandOverOwnership) {
  auto array = EnemyForce();
  auto platoon = Node<CHierarchyPlatoon>("New");
  // A side other than the array's 1, so the check after adoption shows that the value was
  // overwritten.
  platoon->m_side = 2;
  const int at = array->GetCompany(0)->AdoptChild(std::move(platoon));
  // The new platoon is appended after "A6", "A1" and "A2".
  EXPECT_EQ(at, 3);
  EXPECT_EQ(array->GetCompany(0)->GetPlatoon(3)->m_side, 1);
  auto element = Element("Loose", 1, 1);
  element->m_unitArrayIndex = 2;
  EXPECT_EQ(array->AddChild(std::move(element)), 5);

  // Asked of the array, the removal reaches into the company, and the platoon leaves with its two
  // elements still in it.
  std::unique_ptr<CHierarchyPlatoon> a1 = array->RemovePlatoon("A1");
  ASSERT_NE(a1, nullptr);
  EXPECT_EQ(a1->GetChildCount(), 2);
  EXPECT_EQ(array->FindPlatoon("A1"), nullptr);
  std::unique_ptr<CHierarchyCompany> company = array->RemoveCompany("A Co");
  ASSERT_NE(company, nullptr);
  // The array had five children and "Loose" made six; taking out the company leaves five.
  EXPECT_EQ(array->GetChildCount(), 5);
  std::unique_ptr<CHierarchyElement> p2 = array->RemoveElementByLabel("P2");
  ASSERT_NE(p2, nullptr);
  EXPECT_EQ(array->FindPlatoon("1 Plt")->GetChildCount(), 1);
}

}  // namespace
