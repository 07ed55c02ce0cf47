// The units component's clipboard on the bundled demo: deleting a
// selection renumbers what follows, detach and rejoin, copies pasted back
// with their names asked for, platoons grafted by the tree's selection, and
// the document's cut that leaves the clipboard empty when nothing was named.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "builder/app/qorsmith_doc.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

using qor::MsgResult;

// Selections built here drive delete, cut, copy and paste on a demo scenario opened anew for each
// test. Named platoon entries come first, with -99 for both indices, then units of list 0 by
// index. Questions come up inside the calls, so the answers are queued before them. Unit indices
// are positions in the enemy's array: a deletion shifts the later ones down, pasted units go on
// the end, and the hierarchy's elements must follow. Most checks therefore compare the array with
// the tree.
std::unique_ptr<CTaskOrgArray> Selection(int side, std::vector<int> units,
                                         std::vector<std::string> nodes = {}) {
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = side;
  for (const std::string& n : nodes) list->Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, n));
  for (int u : units) list->Add(std::make_unique<CTaskOrg>(u, 0));
  return list;
}

// The units, database and enemy pointers are borrowed from the document and are used only while it
// is open.
class UnitClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    units = doc.GetUnits();
    db = doc.GetDatabase();
    // A failed ASSERT in SetUp skips the test body, so the tests can rely on the enemy side having
    // both units and a hierarchy.
    ASSERT_TRUE(units && db && units->HasUnitsLoaded(1) && units->HasHierarchy(1));
    enemy = units->GetPlan(1, 0);
    ASSERT_NE(enemy, nullptr);
    // Drops whatever opening the scenario reported, so that Asked counts only the test's own
    // questions.
    demo.app.messages.clear();
  }
  std::vector<std::string> EnemyNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < enemy->GetSize(); ++i) names.push_back(enemy->GetUnit(i)->m_name);
    return names;
  }
  // Compares the whole text, so a changed wording counts as zero.
  int Asked(const std::string& text) const {
    int n = 0;
    for (const auto& m : demo.app.messages) n += m.text == text ? 1 : 0;
    return n;
  }
  qor::OrderServices Services() {
    qor::OrderServices s;
    s.units = units;
    s.db = db;
    s.map = doc.GetGameMap();
    return s;
  }
  // The tree of a side shown, an item of it selected.
  CHierarchyArray* ShowTree(int side, const std::string& item) {
    CHierarchyArray* h = units->GetHierarchy(side);
    // A tree already on show is left as it is, so a test can call this again just to move the
    // selection.
    if (h && h->GetTree() && !h->GetTree()->IsShown()) units->ShowHierarchyTree(side, db->GetPieceList());
    qor::HierarchyTree* tree = h ? h->GetTree() : nullptr;
    EXPECT_NE(tree, nullptr);
    if (tree) tree->SelectItem(tree->FindItemByText(item));
    return h;
  }

  // Declared before the document, so the demo is destroyed after it.
  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  CQorUnits* units = nullptr;
  CQorDatabase* db = nullptr;
  CUnitArray* enemy = nullptr;
};

// The selection holds indices as they were before the delete, while the callback reports the index
// each unit has at the moment it goes.
TEST_F(UnitClipboard, DeletingASelectionRenumbersTheLaterEntriesOfItsArray) {
  const std::vector<std::string> before = EnemyNames();
  std::vector<std::tuple<int, int, int>> deleted;
  auto list = Selection(1, {2, 5, 7});
  // Answers are queued first, because the question is asked inside DeleteUnits.
  demo.app.AnswerMessages({MsgResult::Yes});
  ASSERT_TRUE(
      units->DeleteUnits(list.get(), false, [&](int s, int a, int u) { deleted.emplace_back(s, a, u); }));
  EXPECT_EQ(Asked("This will permanently delete these units.\nDo you wish to continue?"), 1);
  // 5 is 4 once 2 went, 7 is 5 once 2 and 5 went.
  EXPECT_EQ(deleted, (std::vector<std::tuple<int, int, int>>{{1, 0, 2}, {1, 0, 4}, {1, 0, 5}}));
  std::vector<std::string> expected = before;
  // Erases from the highest index down, so the lower ones still mean the same units.
  for (int i : {7, 5, 2}) expected.erase(expected.begin() + i);
  EXPECT_EQ(EnemyNames(), expected);
}

// Answering No makes the call return false and leaves the array at its old size.
TEST_F(UnitClipboard, DeletingAsksAndNoKeepsEveryUnit) {
  const int count = enemy->GetSize();
  auto list = Selection(1, {0});
  demo.app.AnswerMessages({MsgResult::No});
  EXPECT_FALSE(units->DeleteUnits(list.get(), false));
  EXPECT_EQ(enemy->GetSize(), count);
}

TEST_F(UnitClipboard, DetachNeedsAPlatoonAndRejoinUndoesIt) {
  CHierarchyArray* h = units->GetHierarchy(1);
  // "Recon" (unit 18) moved directly under the side.
  std::unique_ptr<CHierarchyElement> recon = h->RemoveElementByLabel("Recon");
  ASSERT_TRUE(recon);
  // The element is owned by this test between removal and this call, which hands it back to the
  // side. Outside a platoon it has nothing to detach from, so unit 18 is the case expected to
  // fail.
  h->AddChild(std::move(recon));
  struct Case {
    int unit;
    bool canDetach;
  };
  for (const Case& c : {Case{18, false}, Case{0, true}})
    EXPECT_EQ(units->CanDetach(c.unit, 0, 1), c.canDetach) << c.unit;

  // Detaching sets a flag on the element and does not move it: the level is still 2, inside its
  // platoon. Rejoining clears the flag, so the unit can be detached again.
  units->DetachUnit(0, 0, 1, Services());
  int level = 0;
  const CHierarchyElement* e = h->FindElementOfUnit(0, 0, 1, &level);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->m_detached);
  EXPECT_EQ(level, 2) << "it stays in its platoon";
  EXPECT_FALSE(units->CanDetach(0, 0, 1));
  EXPECT_TRUE(units->CanRejoin(0, 0, 1));
  EXPECT_TRUE(units->RejoinUnit(0, 0, 1, Services()));
  EXPECT_FALSE(h->FindElementOfUnit(0, 0, 1, &level)->m_detached);
  EXPECT_TRUE(units->CanDetach(0, 0, 1));
}

// The tree's selection takes the place of a unit index. "Recon" directly under the side is
// refused; "R11", the element of unit 0, is accepted.
TEST_F(UnitClipboard, TheTreeDetachesOnlyAnElementInsideAPlatoon) {
  CHierarchyArray* h = units->GetHierarchy(1);
  h->AddChild(h->RemoveElementByLabel("Recon"));
  ShowTree(1, "Recon");
  EXPECT_FALSE(units->DetachTreeSelection(Services()));
  ShowTree(1, "R11");
  EXPECT_TRUE(units->DetachTreeSelection(Services()));
  int level = 0;
  EXPECT_TRUE(h->FindElementOfUnit(0, 0, 1, &level)->m_detached);
}

// A selection without units and one with an index past the end both return false, the first as a
// copy and the second as a cut, so the last argument makes no difference here.
TEST_F(UnitClipboard, CopyOfASelectionWithoutUnitsFillsNothing) {
  CUnitArray clipUnits;
  CHierarchyArray clipHierarchy;
  auto empty = Selection(1, {});
  EXPECT_FALSE(doc.CutSelectedUnits(empty.get(), &clipUnits, &clipHierarchy, false));
  auto missing = Selection(1, {999});
  EXPECT_FALSE(doc.CutSelectedUnits(missing.get(), &clipUnits, &clipHierarchy, true));
  EXPECT_TRUE(clipUnits.IsEmpty());
}

// The units leave the side's array and tree together and arrive in both clipboard parts.
TEST_F(UnitClipboard, CutMovesAPlatoonWithItsUnitsIntoTheClipboard) {
  const int count = enemy->GetSize();
  CUnitArray clipUnits;
  CHierarchyArray clipHierarchy;
  auto list = Selection(1, {3, 4, 5}, {"Tank Platoon 2"});
  ASSERT_TRUE(doc.CutSelectedUnits(list.get(), &clipUnits, &clipHierarchy, true));
  EXPECT_TRUE(doc.IsModified());
  ASSERT_EQ(clipUnits.GetSize(), 3);
  EXPECT_EQ(clipUnits.GetUnit(0)->m_name, "R21");
  ASSERT_NE(clipHierarchy.FindUnitNamed("Tank Platoon 2"), nullptr);
  int level = 0;
  // Clipboard elements are renumbered to match the clipboard's own array: enemy units 3, 4 and 5
  // become 0, 1 and 2 there.
  for (int k = 0; k < 3; ++k) EXPECT_NE(clipHierarchy.FindElementOfUnit(k, 0, 1, &level), nullptr) << k;
  EXPECT_EQ(enemy->GetSize(), count - 3);
  EXPECT_EQ(units->GetHierarchy(1)->FindUnitNamed("Tank Platoon 2"), nullptr);
  // -1 means the name was not found.
  EXPECT_EQ(enemy->FindUnitByName("R21", -1), -1);
}

// The last argument of CutSelectedUnits is false, a copy, so the originals keep their names and
// all three pasted units clash.
TEST_F(UnitClipboard, PastingAClashingSetAsksOncePerNameAndACancelCostsThatUnitOnly) {
  CUnitArray clipUnits;
  CHierarchyArray clipHierarchy;
  auto list = Selection(1, {0, 1, 2}, {"Tank Platoon 1"});
  ASSERT_TRUE(doc.CutSelectedUnits(list.get(), &clipUnits, &clipHierarchy, false));
  // Pasted units are added at the end, so this count is the index of the first one.
  const int count = enemy->GetSize();
  // Leaves just the paste's own questions to be counted.
  demo.app.messages.clear();
  // R11 -> X1, R12 cancelled, R13 -> X3; then the platoon's own name.
  demo.app.AnswerText({"X1", std::nullopt, "X3", "Tank Platoon 9"});
  demo.app.AnswerChoices({0});  // the enemy's one array
  CTaskOrgArray pasted;
  ASSERT_TRUE(doc.PasteUnits(&clipUnits, &clipHierarchy, 1, &pasted));
  EXPECT_EQ(Asked("This name has already been used for this faction.\nSelect another one."), 3);
  // Three units were copied and one cancelled, so two arrive.
  ASSERT_EQ(enemy->GetSize(), count + 2);
  EXPECT_EQ(enemy->GetUnit(count)->m_name, "X1");
  EXPECT_EQ(enemy->GetUnit(count + 1)->m_name, "X3");
  const CHierarchyPlatoon* platoon = units->GetHierarchy(1)->FindUnitNamed("Tank Platoon 9");
  ASSERT_NE(platoon, nullptr);
  ASSERT_EQ(platoon->GetChildCount(), 2);
  EXPECT_EQ(platoon->GetChild(0)->m_name, "X1");
  EXPECT_EQ(platoon->GetChild(0)->m_unitIndex, count);
  // The cancelled unit leaves no gap: X3 was third in the clipboard but gets count + 1, and the
  // platoon's element must point there.
  EXPECT_EQ(platoon->GetChild(1)->m_unitIndex, count + 1);
  EXPECT_GE(pasted.FindName("Tank Platoon 9"), 0);
  EXPECT_GE(pasted.FindUnit(count + 1, 0), 0);
  EXPECT_TRUE(doc.IsModified());
}

// The paste adds to the caller's selection only what it does not hold
// yet: an entry of any unit list (a negative list index) holds that unit,
// a named entry its platoon, and what the selection had keeps its place.
TEST_F(UnitClipboard, APasteAddsToTheSelectionOnlyWhatItDoesNotHold) {
  // A cut frees the names, so this paste asks for none and needs only the choice of array.
  CUnitArray clipUnits;
  CHierarchyArray clipHierarchy;
  auto list = Selection(1, {3, 4, 5}, {"Tank Platoon 2"});
  ASSERT_TRUE(doc.CutSelectedUnits(list.get(), &clipUnits, &clipHierarchy, true));
  // Taken after the cut, so the three pasted units will be count, count + 1 and count + 2.
  const int count = enemy->GetSize();
  CTaskOrgArray selection;
  // List index -1 still counts as holding the first pasted unit, so no second entry with list
  // index 0 is added for it.
  selection.Add(std::make_unique<CTaskOrg>(count, -1));
  selection.Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, "Tank Platoon 2"));
  selection.Add(std::make_unique<CTaskOrg>(count + 1, 0));
  // A duplicate on purpose: the paste neither removes it nor adds a third.
  selection.Add(std::make_unique<CTaskOrg>(count + 1, 0));
  demo.app.AnswerChoices({0});
  ASSERT_TRUE(doc.PasteUnits(&clipUnits, &clipHierarchy, 1, &selection));
  ASSERT_EQ(enemy->GetSize(), count + 3);
  std::vector<std::tuple<bool, int, int, std::string>> entries;
  // Flattens the entries to tuples so that one comparison covers kind, indices, name and order.
  // Plain unit entries get an empty name.
  for (const auto& e : selection) {
    const auto* named = dynamic_cast<const CHierarchyTaskOrg*>(e.get());
    entries.emplace_back(e->IsHierarchyKind(), e->m_unitIndex, e->m_unitArrayIndex,
                         named ? named->m_name : "");
  }
  const std::vector<std::tuple<bool, int, int, std::string>> expected = {
      {false, count, -1, ""},    {true, -99, -99, "Tank Platoon 2"}, {false, count + 1, 0, ""},
      {false, count + 1, 0, ""}, {false, count + 2, 0, ""},
  };
  // Only count + 2 was not held by the selection, so it is the single new entry, at the end.
  EXPECT_EQ(entries, expected);
  // The test never sets the side; the paste does.
  EXPECT_EQ(selection.m_side, 1);
}

// The item selected in the tree decides where the platoon goes. The same clipboard serves both
// rounds, so a paste must leave it usable. By the second round the first has put the names back in
// use, hence the new names.
TEST_F(UnitClipboard, APlatoonPastedAtACompanyGoesInsideItAndAtAPlatoonToTheTop) {
  CUnitArray clipUnits;
  CHierarchyArray clipHierarchy;
  auto list = Selection(1, {3, 4, 5}, {"Tank Platoon 2"});
  ASSERT_TRUE(doc.CutSelectedUnits(list.get(), &clipUnits, &clipHierarchy, true));
  struct Case {
    const char* at;
    bool inCompany;
  };
  int round = 0;
  for (const Case& c : {Case{"2nd Motor Rifle Company", true}, Case{"Motor Rifle Platoon", false}}) {
    CHierarchyArray* h = ShowTree(1, c.at);
    const std::string name = "Moved " + std::to_string(round);
    // The names are free after the cut; the second paste renames its copies.
    if (round == 1) demo.app.AnswerText({"S1", "S2", "S3", name});
    demo.app.AnswerChoices({0});
    // Starts empty and is filled by the call with a selection of what was pasted.
    std::unique_ptr<CTaskOrgArray> pasted;
    ASSERT_TRUE(units->PasteHierarchyItem(db, doc.GetGameMap(), &pasted, &clipHierarchy, &clipUnits, true))
        << c.at;
    const std::string found = round == 0 ? "Tank Platoon 2" : name;
    // Stays null unless the platoon is found inside a company, which is how the two places are
    // told apart.
    CHierarchyCompany* company = nullptr;
    ASSERT_NE(h->FindPlatoonAndCompany(found, &company), nullptr) << c.at;
    EXPECT_EQ(company != nullptr, c.inCompany) << c.at;
    if (company) {
      EXPECT_EQ(company->m_name, c.at);
    }
    ASSERT_TRUE(pasted);
    EXPECT_GE(pasted->FindName(found), 0);
    ++round;
  }
}

// With No the units stay in the array and the caller's clipboard stays empty. The units object
// holds the cut item itself, as HasCutHierarchy shows.
TEST_F(UnitClipboard, TheTreesCutWithoutItsUnitsKeepsTheItemForItsOwnPaste) {
  ShowTree(1, "Tank Platoon 1");
  std::unique_ptr<CHierarchyArray> clipHierarchy;
  std::unique_ptr<CUnitArray> clipUnits;
  const int count = enemy->GetSize();
  demo.app.AnswerMessages({MsgResult::No});
  ASSERT_TRUE(units->CutHierarchyItem(db, &clipHierarchy, &clipUnits, false));
  EXPECT_EQ(Asked("Do you wish to cut units as well as hierarchies?"), 1);
  EXPECT_EQ(enemy->GetSize(), count);
  EXPECT_TRUE(units->HasCutHierarchy());
  EXPECT_FALSE(clipHierarchy);
}

TEST_F(UnitClipboard, TheTreesDeleteWithItsUnitsLeavesNoClipboard) {
  ShowTree(1, "Tank Platoon 1");
  // Both clipboards start filled, so the checks below show that the call empties them.
  std::unique_ptr<CHierarchyArray> clipHierarchy = std::make_unique<CHierarchyArray>();
  std::unique_ptr<CUnitArray> clipUnits = std::make_unique<CUnitArray>();
  const int count = enemy->GetSize();
  // The same call as the cut, but with true as its last argument it deletes: the platoon's three
  // units go, and nothing is kept for a paste.
  demo.app.AnswerMessages({MsgResult::Yes, MsgResult::Yes});
  ASSERT_TRUE(units->CutHierarchyItem(db, &clipHierarchy, &clipUnits, true));
  EXPECT_EQ(Asked("Are you sure you want to delete these units and hierarchies?"), 1);
  EXPECT_EQ(enemy->GetSize(), count - 3);
  EXPECT_FALSE(clipHierarchy);
  EXPECT_FALSE(clipUnits);
  EXPECT_EQ(units->GetHierarchy(1)->FindUnitNamed("Tank Platoon 1"), nullptr);
}

// The first answer decides whether the platoons go too, the second confirms the delete. No then
// Yes removes the three units and leaves "Tank Platoon 1" in the tree without children.
TEST_F(UnitClipboard, DeleteSelectedUnitsWithNoKeepsThePlatoons) {
  auto list = Selection(1, {0, 1, 2}, {"Tank Platoon 1"});
  const int count = enemy->GetSize();
  demo.app.AnswerMessages({MsgResult::No, MsgResult::Yes});
  ASSERT_TRUE(doc.DeleteSelectedUnits(list.get()));
  EXPECT_EQ(enemy->GetSize(), count - 3);
  const CHierarchyPlatoon* platoon = units->GetHierarchy(1)->FindUnitNamed("Tank Platoon 1");
  ASSERT_NE(platoon, nullptr);
  EXPECT_EQ(platoon->GetChildCount(), 0);
}

}  // namespace

namespace {

// Yes to both takes the named platoon along with its units, and the question then speaks of units
// and hierarchies.
TEST_F(UnitClipboard, DeleteSelectedUnitsWithYesTakesThePlatoonsToo) {
  auto list = Selection(1, {0, 1, 2}, {"Tank Platoon 1"});
  const int count = enemy->GetSize();
  demo.app.AnswerMessages({MsgResult::Yes, MsgResult::Yes});
  ASSERT_TRUE(doc.DeleteSelectedUnits(list.get()));
  EXPECT_EQ(Asked("Are you sure you want to delete these units and hierarchies?"), 1);
  EXPECT_EQ(enemy->GetSize(), count - 3);
  EXPECT_EQ(units->GetHierarchy(1)->FindUnitNamed("Tank Platoon 1"), nullptr);
  // A platoon that was not in the selection stays.
  EXPECT_NE(units->GetHierarchy(1)->FindUnitNamed("Tank Platoon 2"), nullptr);
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
