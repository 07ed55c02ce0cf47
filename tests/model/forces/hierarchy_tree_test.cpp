/*
 * Checks how hierarchy nodes show up as tree items: which picture each one gets, when it is
 * hidden, and how siblings are sorted. Adding a node looks up its symbol name in a list, takes the
 * picture offset from its state and its unit's locks, and keeps the new item's handle in the node.
 * Later updates, replacements and removals work through that stored handle, so a node must have
 * been added before its item can be rewritten. The last test compares the tree's insert with a
 * plain walk over the siblings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/forces/hierarchy_array.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

// Symbol names of the image list: n = 3.
const std::vector<std::string> kNames = {"Tank vehicle", "Inf platoon", "Tank platoon"};
// Each name has eight pictures, so with three names the shared ones start at 24. The mounted
// pictures take 24 to 31 and the destroyed one is 32.
constexpr int kMounted = 8 * 3;
constexpr int kDestroyed = 8 * 3 + 8;

// Holds a fake unit source, a tree and the units themselves. The fake is given plain pointers,
// while m_units owns the units and keeps them alive for the test.
class TreeItems : public ::testing::Test {
 protected:
  CHierarchyElement& AddElement(CHierarchyPlatoon& node, const std::string& name, int unitIndex) {
    auto e = std::make_unique<CHierarchyElement>();
    e->m_name = name;
    e->m_natoPiece = "Tank";
    e->m_unitIndex = unitIndex;
    e->m_unitArrayIndex = 0;
    // Taken before the move, because e is empty afterwards. The reference stays good for as long
    // as the node holds the element.
    CHierarchyElement& ref = *e;
    node.AddChild(std::move(e));
    return ref;
  }
  // Makes the unit at its first request and registers it with the fake; later calls give the same
  // one, so a test can set locks on it after the items were added. The index has to match the
  // element's m_unitIndex.
  CUnit& UnitAt(int index) {
    auto& slot = m_units[index];
    if (!slot) {
      slot = std::make_unique<CUnit>();
      fake.units[{index, 0, 0}] = slot.get();
    }
    return *slot;
  }
  // A missing item is reported and then gives -1, so the caller's comparison fails too instead of
  // reading through null.
  int Image(qor::TreeItem item) const {
    const auto* data = tree.GetItem(item);
    EXPECT_NE(data, nullptr);
    return data ? data->image : -1;
  }

  qor::testing::FakeUnits fake;
  qor::HierarchyTree tree;
  std::map<int, std::unique_ptr<CUnit>> m_units;
};

// The offsets within a symbol's eight pictures are 1 for a platoon leader, 2 for a company leader,
// 3 for greyed, 4 for locked and 7 for both. Destroyed wins over everything else, and being locked
// or detached hides the leader frame.
TEST_F(TreeItems, ElementImagesFollowStateRoleAndLocks) {
  struct Case {
    const char* what;
    int level;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*set)(CHierarchyElement&, CUnit&);
    int expected;  // -1: no item
  };
  const std::vector<Case> cases = {
      {"plain", 2, [](CHierarchyElement&, CUnit&) {}, 0},
      {"platoon leader", 2, [](CHierarchyElement& e, CUnit&) { e.m_isLeader = 1; }, 1},
      {"company leader", 4, [](CHierarchyElement& e, CUnit&) { e.m_isLeader = 1; }, 2},
      {"leader locked against input", 2,
       [](CHierarchyElement& e, CUnit& u) {
         e.m_isLeader = 1;
         u.m_lockedNoPlayerInput = 1;
       },
       7},
      {"fire missions only", 2, [](CHierarchyElement&, CUnit& u) { u.m_lockedFireMissionsOnly = 1; }, 7},
      {"locked at set-up", 2, [](CHierarchyElement&, CUnit& u) { u.m_lockedCantMoveAtSetup = 1; }, 4},
      {"builder's lock", 2, [](CHierarchyElement& e, CUnit&) { e.m_locked = 1; }, 4},
      {"detached leader", 2,
       [](CHierarchyElement& e, CUnit&) {
         e.m_detached = 1;
         e.m_isLeader = 1;
       },
       3},
      {"mounted", 2, [](CHierarchyElement& e, CUnit&) { e.m_mounted = 1; }, kMounted},
      {"mounted leader", 4,
       [](CHierarchyElement& e, CUnit&) {
         e.m_mounted = 1;
         e.m_isLeader = 1;
       },
       kMounted + 2},
      {"destroyed, locked, leader", 2,
       [](CHierarchyElement& e, CUnit& u) {
         e.m_destroyed = 1;
         e.m_locked = 1;
         e.m_isLeader = 1;
         u.m_lockedNoPlayerInput = 1;
       },
       kDestroyed},
      {"symbol not listed", 2, [](CHierarchyElement& e, CUnit&) { e.m_natoPiece = "Other"; }, 0},
      {"invisible", 2, [](CHierarchyElement&, CUnit& u) { u.m_lockedInvisible = 1; }, -1},
  };
  // Each case gets a unit of its own, so a lock set in one case does not carry over to the next.
  int unit = 0;
  for (const Case& c : cases) {
    CHierarchyPlatoon holder;
    CHierarchyElement& e = AddElement(holder, c.what, unit);
    // State and locks have to be set before the item is added, as the picture is chosen at that
    // moment.
    c.set(e, UnitAt(unit));
    // The level tells which leader frame to use: 2 for an element under a platoon, 4 for one under
    // a company.
    e.AddTreeItem(&fake, &tree, kNames, qor::kNoTreeItem, c.level, 0);
    if (c.expected < 0) {
      EXPECT_EQ(e.m_treeItem, qor::kNoTreeItem) << c.what;
    } else {
      EXPECT_EQ(Image(e.m_treeItem), c.expected) << c.what;
      EXPECT_EQ(tree.GetItem(e.m_treeItem)->selectedImage, c.expected) << c.what;
    }
    ++unit;
  }
}

TEST_F(TreeItems, PlatoonAndCompanyImagesAndHiddenNodes) {
  struct Case {
    const char* lock;
    int hasLeader;
    int locked;
    int expected;
  };
  // "Tank platoon" is at index 2, so its pictures start at 16; without a leader it shows 19, and
  // locked against input 23.
  const int i = 8 * 2;  // "Tank platoon"
  const std::vector<Case> cases = {
      {"", 0, 0, i + 3},
      {"Locked Setup", 1, 0, i + 4},
      {"Locked No Input", 1, 0, i + 7},
      {"Locked Fire Missions Only", 1, 0, i + 7},
      {"", 1, 1, i + 4},
      {"", 1, 0, i},
  };
  for (const Case& c : cases) {
    CHierarchyPlatoon platoon;
    platoon.m_name = c.lock;
    platoon.m_natoPiece = "Tank";
    platoon.m_lockText = c.lock;
    platoon.m_hasLeader = c.hasLeader;
    platoon.m_locked = c.locked;
    AddElement(platoon, "E", 50);
    // The result is 1 when the platoon was shown and 0 when it was hidden, as the invisible one
    // below shows.
    EXPECT_EQ(platoon.AddTreeItems(&fake, &tree, kNames, qor::kNoTreeItem), 1);
    EXPECT_EQ(Image(platoon.m_treeItem), c.expected) << c.lock << c.hasLeader << c.locked;
    EXPECT_EQ(tree.GetChildren(platoon.m_treeItem).size(), 1u);
  }

  // An invisible platoon, or a company holding platoons, shows nothing of itself or below.
  qor::HierarchyTree hidden;
  CHierarchyPlatoon platoon;
  // Two lock texts run together: the invisible lock must be found inside the string, not by
  // comparing the whole of it.
  platoon.m_lockText = "Locked SetupLocked Invisible";
  AddElement(platoon, "E", 51);
  EXPECT_EQ(platoon.AddTreeItems(&fake, &hidden, kNames, qor::kNoTreeItem), 0);
  CHierarchyCompany company;
  company.m_lockText = "Locked Invisible";
  // The inner platoon has no lock of its own, so it can only be hidden because its company is.
  auto inner = std::make_unique<CHierarchyPlatoon>();
  AddElement(*inner, "F", 52);
  company.AdoptChild(std::move(inner));
  AddElement(company, "G", 53);
  company.AddTreeItems(&fake, &hidden, kNames, qor::kNoTreeItem);
  EXPECT_EQ(hidden.GetCount(), 0);
  EXPECT_EQ(company.GetPlatoon(0)->m_treeItem, qor::kNoTreeItem);

  // The builder keeps an invisible platoon, shown as one the player cannot order.
  qor::testing::FakeApp app;
  // The same platoon with the same lock text is added again, so the builder setting is what makes
  // it appear. It now has a leader, so offset 7 comes from the lock and not from a missing leader.
  app.State().builder = true;
  platoon.m_hasLeader = 1;
  platoon.m_natoPiece = "Tank";
  EXPECT_EQ(platoon.AddTreeItems(&fake, &hidden, kNames, qor::kNoTreeItem), 1);
  EXPECT_EQ(hidden.GetItem(platoon.m_treeItem)->image, i + 7);
}

TEST_F(TreeItems, CompanyItemsHoldTheirChildrenSortedByName) {
  CHierarchyCompany company;
  company.m_name = "A Co";
  company.m_natoPiece = "Inf";
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  platoon->m_name = "b plt";
  platoon->m_natoPiece = "Tank";
  CHierarchyElement& inPlatoon = AddElement(*platoon, "P1", 60);
  inPlatoon.m_isLeader = 1;
  company.AdoptChild(std::move(platoon));
  CHierarchyElement& own = AddElement(company, "C", 61);
  own.m_isLeader = 1;
  AddElement(company, "a", 62);

  std::vector<std::string> names;
  company.ListSymbolNames(&names);
  // The node comes first, then its children. All three elements use the Tank piece, so "Tank
  // vehicle" is listed once.
  EXPECT_EQ(names, (std::vector<std::string>{"Inf company", "Tank platoon", "Tank vehicle"}));
  // Putting a name in front moves the others up by one: "Inf company" is now at 1, "Tank vehicle"
  // at 3, and the list has four names. The picture numbers below depend on this.
  names.insert(names.begin(), "Inf platoon");
  company.ListSymbolNames(&names);
  EXPECT_EQ(names.size(), 4u) << "names already listed are not added again";

  company.AddTreeItems(&fake, &tree, names, qor::kNoTreeItem);
  std::vector<std::string> order;
  for (qor::TreeItem child : tree.GetChildren(company.m_treeItem)) order.push_back(tree.GetItem(child)->text);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b plt", "C"})) << "sorted among siblings, case aside";
  // The company counts as leaderless although its element C is marked as leader: the picture
  // follows the company's own flag, which this test never sets.
  EXPECT_EQ(Image(company.m_treeItem), 8 + 3) << "no leader";
  EXPECT_EQ(Image(own.m_treeItem), 8 * 3 + 2) << "a company's leader";
  EXPECT_EQ(Image(inPlatoon.m_treeItem), 8 * 3 + 1) << "a platoon's leader";
}

TEST_F(TreeItems, TheArrayRewritesAndReplacesItems) {
  CHierarchyArray array;
  // The update calls take no name list, so they depend on the one kept in the array. It must equal
  // the list the items were added with, or the picture numbers would not agree.
  array.m_symbolNames = kNames;
  auto company = std::make_unique<CHierarchyCompany>();
  company->m_name = "A Co";
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  platoon->m_name = "1 Plt";
  platoon->m_natoPiece = "Tank";
  platoon->m_hasLeader = 1;
  CHierarchyElement& element = AddElement(*platoon, "E1", 70);
  company->AdoptChild(std::move(platoon));
  array.AdoptCompany(std::move(company));
  // A plain pointer into the tree of nodes; the array owns the platoon through its company.
  CHierarchyPlatoon* held = array.FindPlatoon("1 Plt");
  qor::HierarchyTree& items = *array.GetTree();
  // Only the platoon's branch is added, so the company has no item, and the platoon's sits at the
  // top level.
  held->AddTreeItems(&fake, &items, kNames, qor::kNoTreeItem);
  EXPECT_EQ(items.GetItem(element.m_treeItem)->image, 0);

  element.m_destroyed = 1;
  element.m_name = "E1 (lost)";
  array.UpdateElementItem(&fake, &element, 2, "");
  EXPECT_EQ(items.GetItem(element.m_treeItem)->image, kDestroyed);
  EXPECT_EQ(items.GetItem(element.m_treeItem)->text, "E1") << "the text stays without a new text";
  // The last argument only decides whether the text is rewritten. The new text is the element's
  // own name, not "x".
  array.UpdateElementItem(&fake, &element, 2, "x");
  EXPECT_EQ(items.GetItem(element.m_treeItem)->text, "E1 (lost)");

  held->m_lockText = "Locked No Input";
  array.UpdatePlatoonItem(held, "");
  EXPECT_EQ(items.GetItem(held->m_treeItem)->image, 8 * 2 + 7);
  element.m_natoPiece = "Unlisted";
  element.m_destroyed = 0;
  // Adding an unlisted symbol gives picture 0, but an update leaves the old picture, here the
  // destroyed one, even though the element is no longer destroyed.
  array.UpdateElementItem(&fake, &element, 2, "");
  EXPECT_EQ(items.GetItem(element.m_treeItem)->image, kDestroyed) << "an unlisted symbol keeps its image";

  // A replaced item handle is found deep in the tree.
  EXPECT_EQ(array.ReplaceTreeItem(element.m_treeItem, 999), 1);
  EXPECT_EQ(element.m_treeItem, 999);
  // No node holds 12345, so nothing is replaced and the result is 0.
  EXPECT_EQ(array.ReplaceTreeItem(12345, 1), 0);
  EXPECT_EQ(array.ReplaceTreeItem(held->m_treeItem, 998), 1);
  EXPECT_EQ(held->m_treeItem, 998);

  // Invisible units and nodes leave the tree.
  CHierarchyPlatoon other;
  other.m_natoPiece = "Tank";
  CHierarchyElement& e2 = AddElement(other, "E2", 71);
  other.AddTreeItems(&fake, &items, kNames, qor::kNoTreeItem);
  // Saved first, because the update resets the element's handle and the old one is needed to ask
  // the tree about it.
  const qor::TreeItem e2Item = e2.m_treeItem;
  UnitAt(71).m_lockedInvisible = 1;
  array.UpdateElementItem(&fake, &e2, 2, "");
  EXPECT_FALSE(items.Exists(e2Item));
  EXPECT_EQ(e2.m_treeItem, qor::kNoTreeItem);
  const qor::TreeItem otherItem = other.m_treeItem;
  other.m_lockText = "Locked Invisible";
  // The platoon is not a child of the array; it is enough that its item is in the array's tree.
  array.UpdatePlatoonItem(&other, "");
  EXPECT_FALSE(items.Exists(otherItem));

  // Without its tree model (a structural copy) nothing is written.
  CHierarchyArray copy(array, true);
  copy.UpdatePlatoonItem(held, "x");
  // The handle is still the made-up 998, which names no item in the first tree, so the lookup
  // gives null.
  EXPECT_EQ(items.GetItem(held->m_treeItem), nullptr);
}

// The tree's insert against the walk it stands for: each new item goes
// before the first sibling whose text sorts after it (letters folded), also
// among siblings a rewritten text left out of order, and equal texts keep
// the order they came in.
TEST(TreeOrder, InsertsLandWhereTheWalkOverTheSiblingsPutsThem) {
  // Compares with the arguments swapped, so it is true only when a comes strictly after b. Equal
  // texts give false, which lets a new item pass them and land behind. The cast is needed because
  // tolower is undefined for negative char values.
  auto sortsAfter = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  };
  // A plain list that does the walk literally, in linear time, as the measure for the tree's own
  // insert.
  struct Expected {
    std::vector<std::pair<qor::TreeItem, std::string>> items;
    void Insert(qor::TreeItem id, const std::string& text,
                const std::function<bool(const std::string&, const std::string&)>& after) {
      auto at =
          std::find_if(items.begin(), items.end(), [&](const auto& s) { return after(s.second, text); });
      items.insert(at, {id, text});
    }
  };
  qor::HierarchyTree tree;
  const qor::TreeItem parent = tree.InsertItem(qor::kNoTreeItem, "Company", 0, 0);
  Expected top, below;
  // The parent is itself a top-level item, so it has to be in the expected top list before the
  // first text is placed.
  top.items.push_back({parent, "Company"});
  std::vector<std::string> texts;
  // 60 texts over 23 remainders must repeat, and the letter case varies with k: k = 0 gives "PLT
  // 0" and k = 23 gives "plt 0", which are equal once folded.
  for (int k = 0; k < 60; ++k) texts.push_back((k % 3 ? "plt " : "PLT ") + std::to_string((k * 37) % 23));
  texts.insert(texts.end(), {"", "a", "A", "b", "Plt 5", "plt 5", "zz", "Zz"});
  for (size_t k = 0; k < texts.size(); ++k) {
    top.Insert(tree.InsertItem(qor::kNoTreeItem, texts[k], 0, 0), texts[k], sortsAfter);
    below.Insert(tree.InsertItem(parent, texts[k], 0, 0), texts[k], sortsAfter);
    // A text rewritten in place leaves its siblings out of order.
    if (k == 40) {
      // The renamed item stays fourth, although "zzz" belongs near the end. Later texts that would
      // have gone beyond it now stop in front of it, where a search that takes the siblings to be
      // sorted could land elsewhere.
      const qor::TreeItem renamed = below.items[3].first;
      ASSERT_TRUE(tree.SetItemText(renamed, "zzz"));
      below.items[3].second = "zzz";
    }
  }
  for (const Expected* expected : {&top, &below}) {
    std::vector<qor::TreeItem> ids;
    for (const auto& item : expected->items) ids.push_back(item.first);
    EXPECT_EQ(tree.GetChildren(expected == &top ? qor::kNoTreeItem : parent), ids);
  }
  // Emptied and filled again, the top level is in order once more.
  tree.DeleteAllItems();
  // No text is rewritten this time, so a leftover from the disordered siblings before the clearing
  // would show up as a wrong order.
  Expected again;
  for (const std::string& text : texts)
    again.Insert(tree.InsertItem(qor::kNoTreeItem, text, 0, 0), text, sortsAfter);
  std::vector<qor::TreeItem> ids;
  for (const auto& item : again.items) ids.push_back(item.first);
  EXPECT_EQ(tree.GetChildren(qor::kNoTreeItem), ids);
}

}  // namespace
