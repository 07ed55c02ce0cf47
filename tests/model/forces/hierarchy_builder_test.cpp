// The builder's hierarchy edits: one element per unit, unique names through
// the New Name dialog, merges, cut and delete, name lists and locks.

#include "model/forces/hierarchy_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_name_index.h"
#include "tests/model/forces/tree_fixtures.h"

namespace {

using qor::MsgResult;
using qor::testing::FakeApp;
using qor::testing::TreeElement;
using qor::testing::TreeNode;
using qor::testing::TreeShape;

// CountMessages compares whole strings, so both texts must match the builder's wording character
// for character, line break included. A changed wording makes the counts 0 and also lets the
// checks for no message pass.
constexpr const char* kUnitHasElement = "This unit already has an associated element";
constexpr const char* kElementTaken = "This element name already exists.\nDo you want to choose another one?";

// Counts exact matches among the messages the fake app has recorded so far. The list keeps growing
// during a test, so a count covers earlier steps as well.
int CountMessages(const FakeApp& app, const std::string& text) {
  return static_cast<int>(
      std::count_if(app.messages.begin(), app.messages.end(), [&](const auto& m) { return m.text == text; }));
}

// An enemy side (unit-array indexes count there):
//   side[ E0(u0 a1)  P1[ E1(u1 a1) ]  C1[ E2(u2 a1)  P2[ E3(u3 a1) ] ] ]
struct Side {
  // Each parent is filled before it is moved into the side, because the local pointer is empty
  // after the move. SetSide runs again at the end, when the whole tree is in place.
  Side() {
    side.m_name = "Side";
    side.SetSide(1);
    side.AddChild(TreeElement("E0", 0, 1));
    auto p1 = TreeNode<CHierarchyPlatoon>("P1");
    p1->AddChild(TreeElement("E1", 1, 1));
    side.AdoptChild(std::move(p1));
    auto c1 = TreeNode<CHierarchyCompany>("C1");
    c1->AddChild(TreeElement("E2", 2, 1));
    auto p2 = TreeNode<CHierarchyPlatoon>("P2");
    p2->AddChild(TreeElement("E3", 3, 1));
    c1->AdoptChild(std::move(p2));
    side.AdoptCompany(std::move(c1));
    side.SetSide(1);
  }
  CHierarchyCompany* C1() { return side.FindCompany("C1"); }
  CHierarchyPlatoon* P1() { return side.FindPlatoon("P1"); }
  // P2 sits inside C1, yet the lookup starts at the side, so it relies on FindPlatoon searching
  // the companies too. Each accessor searches again on every call and gives null once its node has
  // left the side.
  CHierarchyPlatoon* P2() { return side.FindPlatoon("P2"); }
  CHierarchyArray side;
};

// One attempt to add an element for a unit. The answer depends on which node receives it, since a
// node looks at itself and what is below it, not at its parents or siblings.
struct UnitCase {
  const char* receiver;  // "side", "C1" or "P2"
  int unit;
  int array;
  bool refused;
};

TEST(HierarchyBuilder, OneElementPerUnitAtEachLevel) {
  const UnitCase cases[] = {
      {"side", 3, 1, true},                         // deep in a company's platoon
      {"side", 0, 1, true},                         // directly under the side
      {"side", 3, 2, false},                        // another unit array
      {"side", 3, -99, true},                       // a wildcard matches any array
      {"C1", 3, 1, true},                           // in the company's platoon
      {"C1", 2, 1, true},                           // the company's own element
      {"C1", 1, 1, false},                          // only in another platoon of the side
      {"P2", 3, 1, true},     {"P2", 2, 1, false},  // the company's element is above the platoon
      {"P2", 9, 1, false},
  };
  // Each case gets a fresh app and tree, because an accepted element would occupy its unit and
  // recorded messages would add up across cases.
  for (const UnitCase& c : cases) {
    FakeApp app;
    Side s;
    // The three node types meet in their common base CHierarchyPlatoon, so a single AddChild call
    // serves the side, a company and a platoon.
    CHierarchyPlatoon* receiver = std::string(c.receiver) == "side" ? &s.side
                                  : std::string(c.receiver) == "C1" ? s.C1()
                                                                    : s.P2();
    const int before = receiver->GetChildCount();
    // The name "New" is free everywhere, so a refusal can come from the unit alone. An accepted
    // element goes to the end: P2 holds one child, so unit 2 of array 1 gets index 1 there.
    const int index = receiver->AddChild(TreeElement("New", c.unit, c.array), true);
    SCOPED_TRACE(std::string(c.receiver) + " unit " + std::to_string(c.unit) + " array " +
                 std::to_string(c.array));
    if (c.refused) {
      EXPECT_EQ(index, -99);
      EXPECT_EQ(receiver->GetChildCount(), before);
      EXPECT_EQ(CountMessages(app, kUnitHasElement), 1);
    } else {
      EXPECT_EQ(index, before);
      EXPECT_EQ(CountMessages(app, kUnitHasElement), 0);
    }
  }
}

TEST(HierarchyBuilder, RefusalWithoutReportShowsNothingAndTheSideMatchesAnyArrayWhenFriendly) {
  FakeApp app;
  Side s;
  EXPECT_EQ(s.side.AddChild(TreeElement("New", 3, 1), false), -99);
  EXPECT_TRUE(app.messages.empty());
  s.side.SetSide(0);  // the friendly side has one unit list
  // The same unit 3 in array 2 is accepted in the table above, where the side is 1. With side 0
  // the array index no longer tells units apart, so E3 counts as the holder of unit 3.
  EXPECT_EQ(s.side.AddChild(TreeElement("New", 3, 2), false), -99);
}

TEST(HierarchyBuilder, UsedElementNameAnsweredNoLeavesTheTreeUnchanged) {
  FakeApp app;
  Side s;
  const std::string before = TreeShape(s.side);
  app.AnswerMessages({MsgResult::No});
  // Unit 7 is free, so the unit check passes and the refusal comes from the name E3, which is
  // already used deep inside C1.
  auto element = TreeElement("E3", 7, 1);
  EXPECT_EQ(s.side.AddChild(std::move(element), true), -99);
  EXPECT_EQ(TreeShape(s.side), before);
  EXPECT_EQ(CountMessages(app, kElementTaken), 1);
}

TEST(HierarchyBuilder, UsedElementNameEnteredAgainAsksAgain) {
  FakeApp app;
  Side s;
  app.AnswerMessages({MsgResult::Yes, MsgResult::Yes});
  // The loop runs twice: E3 is taken, Yes, P1 entered; P1 is taken, Yes, E9 entered and free. That
  // gives two questions, and both queues are used up in step.
  app.AnswerText({std::string("P1"), std::string("E9")});  // a platoon's name is taken too
  const int index = s.side.AddChild(TreeElement("E3", 7, 1), true);
  ASSERT_GE(index, 0);
  EXPECT_EQ(s.side.GetChild(index)->m_name, "E9");
  EXPECT_EQ(CountMessages(app, kElementTaken), 2);

  // Cancel in the New Name dialog gives up; the element keeps its name.
  FakeApp second;
  second.AnswerMessages({MsgResult::Yes});
  second.AnswerText({std::nullopt});
  // This element is in no tree. EnsureUniqueElementName works on the caller's object, checks its
  // name against the tree and would write the new name into it, so a cancelled dialog must leave
  // the name as it was.
  CHierarchyElement kept;
  kept.m_name = "E1";
  EXPECT_FALSE(s.P1()->EnsureUniqueElementName(kept));
  EXPECT_EQ(kept.m_name, "E1");
}

TEST(HierarchyBuilder, PlatoonAndCompanyNamesAreMadeUniqueWithEverythingBelow) {
  FakeApp app;
  Side s;
  // A platoon named like an element of the company, holding an element
  // named like the company's other platoon.
  auto platoon = TreeNode<CHierarchyPlatoon>("E2", {{"P2", 5}});
  // The replies are used from the top down: the platoon E2 clashes with the company's element and
  // becomes P3, then its element P2 clashes with the company's platoon and becomes E5. The
  // element's question has its own text, so the platoon text is counted once.
  app.AnswerMessages({MsgResult::Yes, MsgResult::Yes});
  app.AnswerText({std::string("P3"), std::string("E5")});
  const int index = s.C1()->AddPlatoon(std::move(platoon));
  ASSERT_GE(index, 0);
  CHierarchyPlatoon* added = s.C1()->GetPlatoon(index);
  EXPECT_EQ(added->m_name, "P3");
  EXPECT_EQ(added->GetChild(0)->m_name, "E5");
  EXPECT_EQ(added->m_side, 1);
  EXPECT_EQ(CountMessages(app, "This platoon name already exists.\nDo you want to choose another one?"), 1);

  // Below a company only its own nodes count unless the side is given.
  EXPECT_GE(s.C1()->AddPlatoon(TreeNode<CHierarchyPlatoon>("P4", {{"E0", 6}})), 0);
  app.AnswerMessages({MsgResult::No});
  // E1 lives in P1, outside C1. Passing the side widens the search to the whole tree, so the clash
  // is found and the No refuses the platoon together with its element.
  EXPECT_EQ(qor::AddPlatoonInSide(*s.C1(), TreeNode<CHierarchyPlatoon>("P5", {{"E1", 7}}), &s.side), -99);
  EXPECT_EQ(qor::AddElementInSide(*s.P1(), TreeElement("E2", 13, 1), true, &s.side),
            -99);  // answered Yes, then nothing entered

  auto company = TreeNode<CHierarchyCompany>("C1", {{"E0", 8}});
  app.AnswerMessages({MsgResult::Yes, MsgResult::No});
  app.AnswerText({std::string("C2")});
  // The first Yes renames the company to C2, then the clash of its element E0 is answered No. One
  // refused name below rejects the whole company, so no C2 may appear in the side.
  EXPECT_EQ(s.side.AddCompany(std::move(company)), -99);  // the element rename was refused
  EXPECT_EQ(s.side.FindCompany("C2"), nullptr);
}

TEST(HierarchyBuilder, NameIndexAnswersAsTheWalkAndFollowsChanges) {
  Side s;
  const std::vector<std::string> names = {"Side", "E0", "E1", "E2", "E3", "P1", "P2", "C1", "X", ""};
  // IsNameUsed answers from the index and IsNameTaken walks the tree; both must agree for each
  // name and ignored node. The empty name is checked apart, because the index has to report it as
  // used.
  auto check = [&](const CObject* ignore) {
    for (const auto& n : names) {
      if (n.empty()) {
        EXPECT_TRUE(s.side.IsNameUsed(n, ignore));
        continue;
      }
      EXPECT_EQ(s.side.IsNameUsed(n, ignore), s.side.IsNameTaken(n, ignore)) << n;
    }
  };
  check(nullptr);
  check(s.P2());
  // A node leaves, another joins, one is renamed in the tree window: the
  // index follows each change.
  s.P1()->DetachChild(0);
  check(nullptr);
  EXPECT_FALSE(s.side.IsNameUsed("E1", nullptr));
  s.P2()->AddChild(TreeElement("X", 12, 1));
  EXPECT_TRUE(s.side.IsNameUsed("X", nullptr));
  // Removing the company takes P2, E2, E3 and the X just added with it, so the index has to drop
  // names at every depth and not just C1.
  s.side.RemoveCompany("C1");
  check(nullptr);
  EXPECT_FALSE(s.side.IsNameUsed("E3", nullptr));
}

TEST(HierarchyBuilder, MergeRefusesElementsOfUnitsTheTargetHas) {
  FakeApp app;
  Side s;
  auto platoon = TreeNode<CHierarchyPlatoon>("P9");
  platoon->AddChild(TreeElement("A", 3, 1));  // the target has unit 3
  platoon->AddChild(TreeElement("B", 11, 1));
  // The merge still succeeds when an element is dropped for its unit: A goes with one message, and
  // B moves up to index 0. Only a name that is given up makes the call fail, as with the company
  // below.
  EXPECT_TRUE(platoon->PrepareForMerge(&s.side));
  ASSERT_EQ(platoon->GetChildCount(), 1);
  EXPECT_EQ(platoon->GetChild(0)->m_name, "B");
  EXPECT_EQ(CountMessages(app, kUnitHasElement), 1);

  // A company whose platoon's name is given up is refused whole.
  auto company = TreeNode<CHierarchyCompany>("C9");
  company->AdoptChild(TreeNode<CHierarchyPlatoon>("P1"));
  app.AnswerMessages({MsgResult::No});
  EXPECT_FALSE(company->PrepareForMerge(&s.side));
}

TEST(HierarchyBuilder, CutAndDeleteOfTheSelectedNode) {
  FakeApp app;
  Side s;
  qor::HierarchyTree* tree = s.side.GetTree();
  ASSERT_NE(tree, nullptr);
  s.side.FillTree(nullptr);
  tree->SetShown(true);
  // The item is looked up by its text each time, since nodes leave the tree window between the
  // steps.
  auto select = [&](const std::string& name) { tree->SelectItem(tree->FindItemByText(name)); };

  select("C1");
  // The second argument chooses between cutting (false) and deleting (true). The same company that
  // is refused here is removed further down with true.
  EXPECT_FALSE(s.side.RemoveSelected(nullptr, false));  // a company is not cut
  EXPECT_NE(s.side.FindCompany("C1"), nullptr);

  select("E1");
  ASSERT_TRUE(s.side.RemoveSelected(nullptr, false));
  // The kind tells which type the pending node has, 1 for an element and 2 for a platoon. It has
  // to be checked before the static_cast, which does no check of its own.
  EXPECT_EQ(s.side.GetPendingKind(), 1);
  EXPECT_EQ(static_cast<const CHierarchyElement*>(s.side.GetPendingNode())->m_name, "E1");
  EXPECT_EQ(s.side.FindElementByLabel("E1"), nullptr);
  EXPECT_EQ(tree->FindItemByText("E1"), qor::kNoTreeItem);

  select("P2");
  ASSERT_TRUE(s.side.RemoveSelected(nullptr, false));  // the first cut node goes
  EXPECT_EQ(s.side.GetPendingKind(), 2);
  EXPECT_EQ(static_cast<const CHierarchyPlatoon*>(s.side.GetPendingNode())->m_name, "P2");

  select("C1");
  ASSERT_TRUE(s.side.RemoveSelected(nullptr, true));
  EXPECT_EQ(s.side.FindCompany("C1"), nullptr);
  // E1 was cut from P1, P2 left with E3, and C1 was deleted with E2. That leaves E0 and a P1 that
  // stays although it is empty.
  EXPECT_EQ(TreeShape(s.side), "Side[E0 P1[] ]");

  tree->SelectItem(qor::kNoTreeItem);
  EXPECT_FALSE(s.side.RemoveSelected(nullptr, true));
}

TEST(HierarchyBuilder, ListNamesAndUnitArrayClamp) {
  Side s;
  std::vector<std::string> names;
  s.side.ListNames(&names);
  // The order is depth first: a node's own name, then its children with all they hold, starting
  // with the side itself.
  EXPECT_EQ(names, (std::vector<std::string>{"Side", "E0", "P1", "E1", "C1", "E2", "P2", "E3"}));

  s.side.FindElementByLabel("E0")->m_unitArrayIndex = 5;
  s.side.FindElementByLabel("E3")->m_unitArrayIndex = -1;
  // With 3 arrays the valid indexes are 0 to 2, so 5 becomes 2. The first argument decides about
  // -1: false keeps it, true turns it into 0, while the valid index 1 of E1 is left alone.
  s.side.SetUnitArrayList(false, 3);
  EXPECT_EQ(s.side.FindElementByLabel("E0")->m_unitArrayIndex, 2);
  EXPECT_EQ(s.side.FindElementByLabel("E3")->m_unitArrayIndex, -1);
  s.side.SetUnitArrayList(true, 3);
  EXPECT_EQ(s.side.FindElementByLabel("E3")->m_unitArrayIndex, 0);
  EXPECT_EQ(s.side.FindElementByLabel("E1")->m_unitArrayIndex, 1);
}

TEST(HierarchyBuilder, LockBitsReadFromTheNode) {
  struct LockCase {
    int locked;
    const char* text;
    int mask;
    bool any;
    bool forMask;
  };
  // "any" is the answer for editing as a whole, "forMask" the answer for the given bits. "Locked
  // No Input" matches mask 2 but not 4, while "Locked Fire Missions Only" locks even for mask 0.
  const LockCase cases[] = {
      {0, "", 2, false, false},
      {1, "", 2, true, false},  // the Locked flag is no lock bit
      {0, "Locked No Input", 2, true, true},
      {0, "Locked No Input", 4, true, false},
      {0, "Locked Setup Locked Invisible", 8, true, true},
      {0, "Locked Fire Missions Only", 0, true, true},
  };
  for (const LockCase& c : cases) {
    CHierarchyPlatoon p;
    p.m_locked = c.locked;
    p.m_lockText = c.text;
    EXPECT_EQ(p.IsLockedForEditing(), c.any) << c.text;
    EXPECT_EQ(p.IsLockedFor(c.mask), c.forMask) << c.text << " " << c.mask;
  }
  EXPECT_EQ(CHierarchyPlatoon::LockBitOfCommand(0x80000), 1);
  EXPECT_EQ(CHierarchyPlatoon::LockBitOfCommand(0x100000), 2);
  EXPECT_EQ(CHierarchyPlatoon::LockBitOfCommand(0x200000), 4);
  // The lock bit equals the command shifted right by 19 places: 0x80000 gives 1 and 0x400000 gives
  // 8. The low bits 0x1234 are shifted out and must not change the result.
  EXPECT_EQ(CHierarchyPlatoon::LockBitOfCommand(0x400000 | 0x1234), 8);

  // Unlike a platoon's IsLockedFor, an element's IsLocked does follow the m_locked flag, even with
  // no object and a mask of 0.
  CHierarchyElement e;
  EXPECT_FALSE(e.IsLocked(nullptr, 0));
  e.m_locked = 1;
  EXPECT_TRUE(e.IsLocked(nullptr, 0));
}

TEST(HierarchyBuilder, DetachedElementsBelowACompany) {
  Side s;
  EXPECT_FALSE(s.C1()->HasDetachedElement());
  CHierarchyElement* e3 = s.side.FindElementByLabel("E3");
  e3->m_detached = 1;
  EXPECT_TRUE(s.C1()->HasDetachedElement());
  EXPECT_TRUE(s.P2()->HasDetachedElement());
  // A destroyed element no longer counts as detached, although its m_detached flag is still set.
  e3->m_destroyed = 1;
  EXPECT_FALSE(s.C1()->HasDetachedElement());
}

// Binary mode keeps the bytes free of line-end conversion. A file that can't be opened gives an
// empty vector, so the callers assert that saving worked before they compare.
std::vector<char> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The item texts of the tree in the order it shows them.
std::vector<std::string> TreeTexts(CHierarchyArray& side) {
  side.FillTree(nullptr);
  std::vector<std::string> texts;
  const qor::HierarchyTree* tree = side.GetTree();
  // The vector serves as a stack, so siblings are pushed in reverse: for X and Y, Y goes in first
  // and X comes out first, followed by everything below X. Both iterators have to belong to the
  // same list, which needs GetChildren to return a reference.
  std::vector<qor::TreeItem> pending(tree->GetChildren(qor::kNoTreeItem).rbegin(),
                                     tree->GetChildren(qor::kNoTreeItem).rend());
  while (!pending.empty()) {
    const qor::TreeItem item = pending.back();
    pending.pop_back();
    texts.push_back(tree->GetItemText(item));
    const auto& children = tree->GetChildren(item);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return texts;
}

TEST(HierarchyBuilder, AnEditedHierarchySavesAndReadsBackToTheSameBytesAndTree) {
  FakeApp app;
  // The Data folder has to exist before SaveAs, and the files are read back from there.
  const std::filesystem::path data = app.UseTempBase() / "Data";
  std::filesystem::create_directories(data);
  Side s;
  app.AnswerMessages({MsgResult::Yes});
  app.AnswerText({std::string("E1 B")});
  // The element's name is used elsewhere in the side only: with the side
  // given it is renamed.
  ASSERT_GE(qor::AddPlatoonInSide(*s.C1(), TreeNode<CHierarchyPlatoon>("P3", {{"E1", 9}}), &s.side), 0);
  ASSERT_GE(s.side.AddChild(TreeElement("E10", 10, 1), true), 0);
  s.side.FindElementByLabel("E0")->m_rank = 2;
  ASSERT_TRUE(s.side.SaveAs("edited.hra"));
  const std::vector<char> first = FileBytes(data / "edited.hra");

  std::unique_ptr<CHierarchyArray> read;
  ASSERT_EQ(LoadHierarchyPackage(read, "edited.hra"), 1);
  EXPECT_EQ(TreeShape(*read), TreeShape(s.side));
  EXPECT_EQ(TreeTexts(*read), TreeTexts(s.side));
  EXPECT_NE(read->FindElementByLabel("E1 B"), nullptr);
  // Saving the copy again compares everything the file holds, including values such as the rank of
  // E0 that the checks by name would not show.
  ASSERT_TRUE(read->SaveAs("again.hra"));
  EXPECT_EQ(FileBytes(data / "again.hra"), first);
}

}  // namespace
