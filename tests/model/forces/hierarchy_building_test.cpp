// Arrays built from hierarchy files, selections and peers' lists, and the
// carrier groups of a mount order.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/list_file.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/forces/tree_fixtures.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using namespace qor;

using qor::testing::TreeShape;
// Leaves the unit array at the fixture's default, unlike the calls with three arguments in the
// builder's tests.
const auto Element = [](const std::string& name, int unit) { return qor::testing::TreeElement(name, unit); };
template <class T>
std::unique_ptr<T> Node(const std::string& name, const std::vector<std::pair<std::string, int>>& elements) {
  return qor::testing::TreeNode<T>(name, elements);
}

// Friendly "Force": company "A Co" (platoons "A1" with a1 a2, "A2" with
// a3), platoon "P1" (p1), element "HQ" (unit 9).
std::unique_ptr<CHierarchyArray> Force() {
  // The company is completed before it is moved into the array. Child order matters to the tests:
  // c1 comes first in A Co, so A1 is child 1 and A2 child 2.
  auto array = std::make_unique<CHierarchyArray>();
  array->m_name = "Force";
  auto company = Node<CHierarchyCompany>("A Co", {{"c1", 8}});
  company->AdoptChild(Node<CHierarchyPlatoon>("A1", {{"a1", 0}, {"a2", 1}}));
  company->AdoptChild(Node<CHierarchyPlatoon>("A2", {{"a3", 2}}));
  array->AdoptCompany(std::move(company));
  array->AdoptChild(Node<CHierarchyPlatoon>("P1", {{"p1", 3}}));
  array->AddChild(Element("HQ", 9));
  return array;
}

// The fake units hold plain pointers into the two trees, which the struct owns. The members
// declared last are destroyed first, so the trees go before the fakes that point to them.
struct Units {
  Units() {
    app.unitsComponent = &units;
    units.hierarchies[0] = force.get();
    units.hierarchies[1] = enemy.get();
    // Companies and platoons are registered by name so that a selection can find them. The map
    // keeps pointers into the force, so an entry is good only as long as its node lives.
    for (const char* name : {"A Co", "A1", "A2", "P1"}) units.platoons[name] = force->FindUnitNamed(name);
    enemy->m_side = 1;
    enemy->AdoptChild(Node<CHierarchyPlatoon>("E1", {{"e1", 0}}));
    units.platoons["E1"] = enemy->FindUnitNamed("E1");
  }
  qor::testing::FakeApp app;
  qor::testing::FakeUnits units;
  std::unique_ptr<CHierarchyArray> force = Force();
  std::unique_ptr<CHierarchyArray> enemy = std::make_unique<CHierarchyArray>();
};

// Names always come before units in the list, whatever order a test has in mind, and the arrays
// built from it follow that order. Every entry is for side 0.
CTaskOrgArray Selection(std::vector<std::string> names, std::vector<int> unitIndices) {
  CTaskOrgArray list;
  for (const auto& n : names) list.Add(std::make_unique<CHierarchyTaskOrg>(0, 0, n));
  for (int u : unitIndices) list.Add(std::make_unique<CTaskOrg>(u, 0));
  return list;
}

TEST(HierarchyBuilding, SelectionsBecomeStructureOnlyCopies) {
  Units t;
  // Gives a source platoon an order, so that the copies can be shown to leave it out and the full
  // copies at the end to keep it.
  t.force->FindUnitNamed("A1")->m_orders->AddNewOrder(1);
  struct Case {
    const char* what;
    CTaskOrgArray list;
    const char* shape;
  };
  std::vector<Case> cases;
  // The company already covers A1 and unit 0, so both further entries must add nothing. A node
  // appears once, in its highest selected parent.
  cases.push_back({"a company, its platoon and a unit of it", Selection({"A Co", "A1"}, {0}),
                   "[A Co[c1 A1[a1 a2 ] A2[a3 ] ] ]"});
  cases.push_back({"a platoon named twice", Selection({"P1", "P1"}, {}), "[P1[p1 ] ]"});
  // Units selected alone become direct children in the order of selection. Unit 2 is a3, which
  // comes without its platoon A2.
  cases.push_back({"a platoon, units inside and outside it", Selection({}, {9, 2}), "[HQ a3 ]"});
  // E1 can be found by name but belongs to the other side, so it is left out and the rest of the
  // selection is still built.
  cases.push_back(
      {"a platoon of the other side, then a unit", Selection({"E1", "P1"}, {9}), "[P1[p1 ] HQ ]"});
  cases.push_back({"names of nothing", Selection({"nobody"}, {42}), "[]"});
  for (Case& c : cases) {
    CHierarchyArray built(&c.list, &t.units);
    EXPECT_EQ(TreeShape(built), c.shape) << c.what;
    EXPECT_EQ(built.GetTree(), nullptr) << c.what;
  }
  // The copies carry no orders and keep the default key.
  CTaskOrgArray list = Selection({"A Co"}, {});
  CHierarchyArray built(&list, &t.units);
  // The index counts all children, elements included: c1 is child 0, so child 1 is A1, the platoon
  // that was given an order above.
  const CHierarchyPlatoon* copy = built.GetCompany(0)->GetPlatoon(1);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->m_orders->IsEmpty());
  EXPECT_EQ(built.GetCompany(0)->m_key, CTaskOrgArray::kDefaultKey);
  // A null list is allowed and leaves the key at -99, while an array built from a list gives its
  // companies the default key.
  EXPECT_EQ(CHierarchyArray(nullptr, &t.units).m_key, -99);
  // A structure-only copy of a company with orders and a path has neither.
  CHierarchyCompany* source = t.force->GetCompany(0);
  source->m_orders->AddNewOrder(1);
  source->m_path->ResetToPoint(10, 10, false);
  // The second argument asks for the structure alone: names and children at every depth are
  // copied, orders and the path are not.
  CHierarchyCompany shape(*source, true);
  EXPECT_TRUE(shape.m_orders->IsEmpty());
  EXPECT_TRUE(shape.m_path->IsEmpty());
  EXPECT_EQ(TreeShape(shape), "A Co[c1 A1[a1 a2 ] A2[a3 ] ]");

  // Full copies appended keep their orders.
  CHierarchyArray merged;
  merged.m_side = 0;
  merged.AppendCopiesOf(*t.force);
  EXPECT_EQ(TreeShape(merged), "[A Co[c1 A1[a1 a2 ] A2[a3 ] ] P1[p1 ] HQ ]");
  EXPECT_FALSE(merged.FindPlatoon("A1")->m_orders->IsEmpty());
}

TEST(HierarchyBuilding, PathsGoToNodesThatTakeThem) {
  Units t;
  CTaskOrgArray list = Selection({"A Co", "P1"}, {9});
  CHierarchyArray selection(&list, &t.units);
  // This platoon has no counterpart in the force, as if its node had been deleted after the
  // selection was made.
  selection.AdoptChild(Node<CHierarchyPlatoon>("Gone", {}));
  CHierarchyPlatoon* locked = t.force->FindUnitNamed("P1");
  locked->m_lockText = "Locked Invisible";
  // The locked platoon gets a path of its own at 5, 5, so that an overwrite by the point at 50, 50
  // would be noticed.
  locked->m_path->ResetToPoint(5, 5, false);
  CNodeArray path;
  path.ResetToPoint(50, 50, false);
  CQorDatabase db;
  CQorGameMap map;
  OrderServices services{&t.units, nullptr, nullptr, &db, &map};

  // Without a map nothing is applied and the result is 0. This call comes first, because the
  // successful one takes nodes out of the selection.
  EXPECT_EQ(
      selection.ApplyPathToHierarchies(path, true, OrderServices{&t.units, nullptr, nullptr, &db, nullptr}),
      0);
  EXPECT_EQ(selection.ApplyPathToHierarchies(path, true, services), 1);
  EXPECT_EQ(TreeShape(selection), "[HQ Gone[] ]") << "the deleted node's child stays; the locked one leaves";
  ASSERT_EQ(locked->m_path->GetSize(), 1);
  EXPECT_EQ(locked->m_path->GetAt(0)->m_x, 5.0f) << "no path for a locked node";
}

TEST(HierarchyPassing, ListsTravelAndRebuildTheTree) {
  Units t;
  // The sender lists platoon A1 with its two elements and the HQ.
  CTaskOrgArray list = Selection({"A1", "HQ"}, {0, 1});
  std::vector<std::string> names;
  std::vector<int> counts;
  // Fills two parallel lists, depth first: a name and the number of direct children that follow
  // it. A1 has 2, and a1, a2 and HQ have 0. Units 0 and 1 are in the selection as well but are
  // listed once, below A1.
  t.force->CollectPassedUnits(&list, &names, &counts);
  EXPECT_EQ(names, (std::vector<std::string>{"A1", "a1", "a2", "HQ"}));
  EXPECT_EQ(counts, (std::vector<int>{2, 0, 0, 0}));

  CHierarchyArray received;
  received.m_side = 1;
  // The nodes are moved and not copied: A1 and HQ leave the force and take on side 1 of the
  // receiver. Parents left behind, such as A Co, stay with their other children.
  received.RebuildPassedUnits(1, t.force.get(), &names, &counts);
  EXPECT_EQ(TreeShape(received), "[A1[a1 a2 ] HQ ]");
  EXPECT_EQ(received.FindPlatoon("A1")->m_side, 1);
  EXPECT_EQ(TreeShape(*t.force), "Force[A Co[c1 A2[a3 ] ] P1[p1 ] ]");

  // A company with a platoon of two elements, then a further element.
  Units u;
  CHierarchyArray company;
  // Read with the counts, A Co takes two children: A2, which itself takes a3, and then c1. With
  // those counts used up, p1 lands at the top level. A1 is not named and does not come along.
  const std::vector<std::string> n2 = {"A Co", "A2", "a3", "c1", "p1"};
  const std::vector<int> c2 = {2, 1, 0, 0, 0};
  // Without the counts nothing may be moved, which is also why the same source can serve the next
  // call.
  company.RebuildPassedUnits(0, u.force.get(), &n2, nullptr);
  EXPECT_EQ(TreeShape(company), "[]") << "no counts list";
  company.RebuildPassedUnits(0, u.force.get(), &n2, &c2);
  EXPECT_EQ(TreeShape(company), "[A Co[A2[a3 ] c1 ] p1 ]");
}

TEST(HierarchyPassing, DamagedListsMoveNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<int> counts;
  };
  // The lists come from a peer, so they are checked as a whole before the first node moves. In
  // {"A1", "a1"} with {2, 0}, two children are announced but one name is left. In the last case
  // the counts put A2 inside A1, a depth the tree does not allow.
  const std::vector<Case> cases = {
      {"empty", {}, {}},
      {"lengths differ", {"A1", "a1"}, {1}},
      {"a negative count", {"A1", "a1"}, {-1, 0}},
      {"a count beyond the names left", {"A1", "a1"}, {2, 0}},
      {"a platoon inside a platoon", {"A1", "P1"}, {1, 0}},
      {"a company inside a company", {"A Co", "A Co 2"}, {1, 0}},
      {"a platoon nested under a company's platoon", {"A Co", "A1", "A2"}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    Units t;
    // The second company makes the name in the nesting case a real one, so the refusal comes from
    // the shape and not from an unknown name.
    t.force->AdoptCompany(Node<CHierarchyCompany>("A Co 2", {}));
    const std::string before = TreeShape(*t.force);
    CHierarchyArray received;
    received.RebuildPassedUnits(0, t.force.get(), &c.names, &c.counts);
    EXPECT_EQ(received.GetChildCount(), 0) << c.what;
    EXPECT_EQ(TreeShape(*t.force), before) << c.what;
  }
  // A name the source does not hold is skipped and counts for nothing.
  Units t;
  // P1 expects one child. The unknown name takes no place, so p1 still fills it instead of ending
  // up beside P1.
  const std::vector<std::string> names = {"P1", "elsewhere", "p1"};
  const std::vector<int> counts = {1, 0, 0};
  CHierarchyArray received;
  received.RebuildPassedUnits(0, t.force.get(), &names, &counts);
  EXPECT_EQ(TreeShape(received), "[P1[p1 ] ]");

  // Of two elements of one name, the one handed over leaves.
  Units u;
  // Now two elements are called HQ: unit 9 at the top and unit 7 in P1. The transfer has to go by
  // the pointer, since a search by name could take the wrong one.
  u.force->FindUnitNamed("P1")->AddChild(Element("HQ", 7));
  CHierarchyElement* second = u.force->FindUnitNamed("P1")->GetChild(1);
  CHierarchyArray to;
  EXPECT_EQ(to.TransferElement(u.force.get(), second), 0);
  EXPECT_EQ(TreeShape(*u.force), "Force[A Co[c1 A1[a1 a2 ] A2[a3 ] ] P1[p1 ] HQ ]");
  EXPECT_EQ(to.GetChild(0)->m_unitIndex, 7);
}

TEST(HierarchyMounting, PassengersPreferACarrierOfTheirOwnPlatoon) {
  qor::testing::TwoVehicleDatabase base;
  ASSERT_TRUE(base.loaded);
  qor::testing::FakeUnits units;
  std::vector<std::unique_ptr<CUnit>> unitList;
  // 0 carrier of platoon B, 1 carrier of platoon A, 2 and 3 teams of A.
  const int kinds[] = {0, 0, 1, 1};
  const float x[] = {10, 50, 20, 60};
  // The list owns the units and the fake looks them up by a key that starts with the unit's index.
  // The positions are set here because they decide the order of loading later.
  for (int i = 0; i < 4; ++i) {
    unitList.push_back(std::make_unique<CUnit>(&base.db, kinds[i]));
    unitList.back()->m_x = x[i];
    unitList.back()->m_y = 10;
    units.units[{i, 0, 0}] = unitList.back().get();
  }
  CHierarchyCompany passengers;
  passengers.m_name = "Co";
  passengers.AdoptChild(Node<CHierarchyPlatoon>("B", {{"b0", 0}}));
  // Passengers and carriers are matched through this company: unit 1 is a carrier and shares
  // platoon A with the teams 2 and 3, while carrier 0 is in B.
  passengers.AdoptChild(Node<CHierarchyPlatoon>("A", {{"a1", 1}, {"a2", 2}, {"a3", 3}}));

  // Builds untouched groups for each part of the test. In each group child 0 is the carrier and
  // child 1 the empty platoon that receives the load, which is why the checks ask for
  // GetPlatoon(1).
  auto groups = [&] {
    auto result = std::make_unique<CHierarchyArray>();
    for (int carrier : {0, 1}) {
      auto group = std::make_unique<CHierarchyCompany>();
      group->AddChild(Element("carrier", carrier));
      group->AdoptChild(std::make_unique<CHierarchyPlatoon>());
      result->AdoptCompany(std::move(group));
    }
    return result;
  };
  units.carriers[unitList[0].get()].dismountRoom = 1;
  units.carriers[unitList[1].get()].dismountRoom = 1;

  auto result = groups();
  auto team = Element("a3", 3);
  // The element is passed by reference: on success the group takes it over and the caller's
  // pointer becomes null. The result 1 means it was placed and is not a group index, as the later
  // case with group 0 shows.
  EXPECT_EQ(result->AssignPassenger(team, &passengers, &units, &base.db), 1);
  EXPECT_EQ(team, nullptr);
  auto closer = Element("a2", 2);
  // The own platoon outweighs distance: a2 at 20 is 10 away from B's carrier at 10 and 30 away
  // from A's at 50, yet it goes to A's.
  EXPECT_EQ(result->AssignPassenger(closer, &passengers, &units, &base.db), 1);
  const CHierarchyPlatoon* loadA = result->GetCompany(1)->GetPlatoon(1);
  ASSERT_EQ(loadA->GetChildCount(), 2) << "both went to platoon A's carrier";
  EXPECT_EQ(loadA->GetChild(0)->m_name, "a3") << "a3 at 10 from the carrier, a2 at 30";
  EXPECT_EQ(loadA->GetChild(1)->m_name, "a2");

  // Without room in A's carrier, B's takes the passenger.
  units.carriers.erase(unitList[1].get());
  auto other = groups();
  auto late = Element("a2", 2);
  EXPECT_EQ(other->AssignPassenger(late, &passengers, &units, &base.db), 1);
  EXPECT_EQ(other->GetCompany(0)->GetPlatoon(1)->GetChildCount(), 1);
  // A vehicle carrier's count limit of 0 refuses the group outright.
  units.carriers.clear();
  auto none = groups();
  auto refused = Element("a2", 2);
  EXPECT_EQ(none->AssignPassenger(refused, &passengers, &units, &base.db), 0);
  // A refused passenger stays with the caller, so it is not lost when no carrier takes it.
  EXPECT_NE(refused, nullptr);

  // Planned groups: one per carrier, led by it; the teams ride with A's carrier.
  units.carriers[unitList[0].get()].dismountRoom = 1;
  units.carriers[unitList[1].get()].dismountRoom = 1;
  auto carrierNode = Node<CHierarchyPlatoon>("Carriers", {{"c0", 0}, {"c1", 1}});
  CHierarchyArray planned;
  // Without passengers there is nothing to plan: the result is 0, and the same array can be used
  // for the next call.
  EXPECT_EQ(planned.PlanMountGroups(carrierNode.get(), nullptr, &units, &base.db), 0);
  EXPECT_EQ(planned.PlanMountGroups(carrierNode.get(), &passengers, &units, &base.db), 1);
  // The passengers list a2 before a3, so the reversed order shows the sorting by distance. The
  // carriers are units 0 and 1 and also occur among the passengers, but they are not loaded as b0
  // and a1.
  EXPECT_EQ(TreeShape(planned), "[[c0 [] ] [c1 [a3 a2 ] ] ]") << "the nearer team first";
  EXPECT_EQ(planned.GetCompany(1)->GetChild(0)->m_isLeader, 1);
  EXPECT_EQ(planned.GetCompany(1)->GetChild(0)->m_companyCommandCapable, 1);
}

TEST(HierarchyFile, LoadsIntoAFreshArrayOrLeavesTheOldOne) {
  qor::testing::FakeApp app;
  app.UseTempBase();
  auto force = Force();
  force->m_key = -99;
  force->m_maxUnits = -99;
  force->m_side = 2;
  force->m_hasLeader = 1;
  // Setting m_side changes the array alone; SetSide carries the value down, and the check on A1
  // after loading depends on that.
  force->SetSide(2);
  std::vector<uint8_t> bytes = qor::testing::StoreRecord(*force);
  // ASSERT_NE inside the lambda leaves just the lambda, so a file that can't be opened is reported
  // but does not stop the test.
  auto write = [&](const std::string& name, const std::vector<uint8_t>& b) {
    std::FILE* f = std::fopen((app.GetFolders().Data() / name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
  };
  write("force.hra", bytes);
  // Half of the bytes break off inside the record, so reading starts normally and fails midway
  // with part of a tree built.
  write("cut.hra", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));

  std::unique_ptr<CHierarchyArray> target = std::make_unique<CHierarchyArray>();
  ASSERT_EQ(LoadHierarchyPackage(target, "force.hra"), 1);
  EXPECT_EQ(TreeShape(*target), TreeShape(*force));
  EXPECT_EQ(target->m_key, -99);
  EXPECT_EQ(target->m_maxUnits, -99);
  EXPECT_EQ(target->m_side, 2);
  EXPECT_EQ(target->m_hasLeader, 1);
  EXPECT_EQ(target->FindPlatoon("A1")->m_side, 2);
  EXPECT_EQ(target->m_fileName, "force.hra");
  EXPECT_NE(target->GetTree(), nullptr);

  // The address is kept to prove that a failed load leaves the caller's array in place: the file
  // is read into a separate array that replaces the target only when it is complete.
  CHierarchyArray* kept = target.get();
  EXPECT_THROW(LoadHierarchyPackage(target, "cut.hra"), ArchiveError);
  EXPECT_EQ(target.get(), kept) << "the partial array is dropped";
  // A missing file asks for another; Cancel gives up with 0.
  EXPECT_EQ(LoadHierarchyPackage(target, "missing.hra"), 0);
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "hra");
  EXPECT_EQ(app.fileDialogs[0].initialName, "*.hra");
  EXPECT_EQ(target.get(), kept);
}

// A tree of another shape than array > company > platoon > element (any
// level may be skipped) is a damaged file: refused with the list-file message.
TEST(HierarchyFile, TreesOfTheWrongShapeAreRefused) {
  qor::testing::FakeApp app;
  app.UseTempBase();
  struct Case {
    const char* what;
    std::function<void(CHierarchyArray&)> damage;
  };
  const Case cases[] = {
      {"company under a company",
       [](CHierarchyArray& a) {
         // AddChild takes the company as a plain child and does not object, which lets the test
         // store a tree of a shape that the reader has to refuse.
         a.GetCompany(0)->AddChild(Node<CHierarchyCompany>("X", {{"x", 20}}));
       }},
      {"company under a platoon",
       [](CHierarchyArray& a) {
         a.FindPlatoon("P1")->AddChild(Node<CHierarchyCompany>("X", {{"x", 20}}));
       }},
      {"platoon under a platoon",
       [](CHierarchyArray& a) {
         a.FindPlatoon("A1")->AddChild(Node<CHierarchyPlatoon>("X", {{"x", 20}}));
       }},
      {"array under the array", [](CHierarchyArray& a) { a.AddChild(std::make_unique<CHierarchyArray>()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto force = Force();
    c.damage(*force);
    qor::testing::WriteBytes(app.GetFolders().Data() / "shape.hra", qor::testing::StoreRecord(*force));
    std::unique_ptr<CHierarchyArray> target;
    // The exception is caught by hand because its kind is checked too. ADD_FAILURE is reached only
    // if the load did not throw.
    try {
      LoadHierarchyPackage(target, "shape.hra");
      ADD_FAILURE() << "loaded";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), ArchiveError::Kind::WrongClass);
    }
    EXPECT_EQ(target, nullptr);
    // Clearing the list makes the count of 1 below apply to LoadListFile alone. That function
    // turns the exception into a message and returns false, while LoadHierarchyPackage passes it
    // on.
    app.messages.clear();
    std::string opened;
    CHierarchyArray read;
    EXPECT_FALSE(qor::LoadListFile(
        "shape.hra", "hra", [&](CArchive& ar) { read.Serialize(ar); }, opened));
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].caption, "Error!");
  }
  // The right shape, every level skipped somewhere, still loads.
  qor::testing::WriteBytes(app.GetFolders().Data() / "shape.hra", qor::testing::StoreRecord(*Force()));
  std::unique_ptr<CHierarchyArray> target;
  EXPECT_EQ(LoadHierarchyPackage(target, "shape.hra"), 1);
}

}  // namespace
