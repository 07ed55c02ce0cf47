// Unit packages on the bundled demo: the file's bytes, the chooser over the
// data folder's packages, the database question, damaged packages refused,
// a package's contents keyed in its platoon's order, and packages added to
// a side with their designations filled in.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "builder/app/qorsmith_doc.h"
#include "builder/forceedit/select_faction_dialog.h"
#include "common/archive.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_name_index.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/orders/node_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/mapedit/builder_dialog_app.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::MsgResult;

// Asked compares whole strings, so this must match the question byte for byte, the \r\n in the
// middle and the double space included.
constexpr const char* kMismatch =
    "The package you selected requires a different database\r\nthan the one currently loaded.  Do you wish "
    "to "
    "continue?";

// Opens the bundled demo in a real CQorsmithDoc for each test. Packages are written to the demo's
// data folder, the answers to choosers and prompts are scripted on demo.app, and what was asked is
// read back from demo.app.messages. Units added by one test do not carry over to the next, since
// GoogleTest builds a new fixture each time.
class UnitPackages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    units = doc.GetUnits();
    db = doc.GetDatabase();
    ASSERT_TRUE(units && db && units->HasHierarchy(1));
    enemy = units->GetPlan(1, 0);
    ASSERT_NE(enemy, nullptr);
    // Asked counts by text over the whole list, so messages from opening the document must not be
    // in it.
    demo.app.messages.clear();
  }
  // "Tank Platoon 2" packaged as it stands, its names given placeholders.
  void Contents(CUnitArray* packageUnits, CHierarchyArray* packageHierarchy) {
    CHierarchyPlatoon* node = units->GetHierarchy(1)->FindUnitNamed("Tank Platoon 2");
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(units->BuildPackageContents(node, packageUnits, packageHierarchy));
    CHierarchyPlatoon* platoon = packageHierarchy->GetPlatoon(0);
    ASSERT_NE(platoon, nullptr);
    // The *bn* marker is what adding the package later replaces by the battalion designation:
    // "3rd" turns this name into "Pkg Platoon/ 3rd", an empty answer into "Pkg Platoon".
    platoon->m_name = "Pkg Platoon*bn*";
    // An element and its unit get the same name, P1*bn*, P2*bn* and so on. Inside a package the
    // units are keyed from 0 in array 0, so k serves both as the unit's index and as the key for
    // FindElementOfUnit.
    for (int k = 0; k < packageUnits->GetSize(); ++k) {
      const std::string name = "P" + std::to_string(k + 1) + "*bn*";
      packageHierarchy->FindElementOfUnit(k, 0, packageHierarchy->m_side, nullptr)->m_name = name;
      packageUnits->GetUnit(k)->m_name = name;
    }
  }
  // Stores a package into memory through the same SerializePackage that reads one back. The
  // strings come by value because that call takes pointers it may write through. Both flags are
  // stored clear, so adding such a package asks for a battalion but not for a platoon.
  std::vector<uint8_t> PackageBytes(std::string display, std::string database, CUnitArray& u,
                                    CHierarchyArray& h) {
    std::vector<uint8_t> bytes;
    bool platoon = false, company = false;
    {
      CArchive ar(&bytes);
      CQorUnits::SerializePackage(ar, &display, &database, &u, &h, &platoon, &company);
      ar.Flush();
    }
    return bytes;
  }
  // Binary mode keeps the bytes from being translated on Windows. Opening for output empties an
  // existing file, so one name can serve several packages in turn.
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(demo.Data() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WritePackage(const std::string& name, const std::string& display, const std::string& database) {
    CUnitArray u;
    CHierarchyArray h;
    Contents(&u, &h);
    WriteFile(name, PackageBytes(display, database, u, h));
  }
  int Asked(const std::string& text) const {
    int n = 0;
    for (const auto& m : demo.app.messages) n += m.text == text ? 1 : 0;
    return n;
  }

  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  CQorUnits* units = nullptr;
  CQorDatabase* db = nullptr;
  CUnitArray* enemy = nullptr;
};

// The expected bytes are put together by hand, so a change of order or width in the stored form
// shows up even if reading back still works. The order is display name, database name, platoon
// flag, company flag, units, hierarchy, with each flag in a 16-bit word.
TEST_F(UnitPackages, TheFileHoldsItsFieldsInOrderAndReadsBack) {
  CUnitArray u;
  CHierarchyArray h;
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  platoon->m_name = "1*plt*";
  h.AdoptChild(std::move(platoon));
  std::string display = "Tank Platoon", database = "demo.dbs";
  bool platoonFlag = true, companyFlag = false;
  std::vector<uint8_t> bytes;
  {
    CArchive ar(&bytes);
    CQorUnits::SerializePackage(ar, &display, &database, &u, &h, &platoonFlag, &companyFlag);
    ar.Flush();
  }
  std::vector<uint8_t> expected;
  qor::testing::PutStr(expected, "Tank Platoon");
  qor::testing::PutStr(expected, "demo.dbs");
  qor::testing::PutU16(expected, 1);
  qor::testing::PutU16(expected, 0);
  // The arrays' own records follow without an object header.
  const std::vector<uint8_t> unitsRecord = qor::testing::StoreRecord(u);
  const std::vector<uint8_t> hierarchyRecord = qor::testing::StoreRecord(h);
  expected.insert(expected.end(), unitsRecord.begin(), unitsRecord.end());
  expected.insert(expected.end(), hierarchyRecord.begin(), hierarchyRecord.end());
  EXPECT_EQ(bytes, expected);

  // Any non-zero word reads as a set flag.
  bytes[expected.size() - unitsRecord.size() - hierarchyRecord.size() - 2] = 7;
  // The changed byte lies two before the records, in the company flag's word, so the flag stored
  // as false must now read as true while the platoon flag stays true.
  CUnitArray readUnits;
  CHierarchyArray readHierarchy;
  std::string readDisplay, readDatabase;
  bool readPlatoon = false, readCompany = false;
  CArchive in(bytes.data(), bytes.size());
  CQorUnits::SerializePackage(in, &readDisplay, &readDatabase, &readUnits, &readHierarchy, &readPlatoon,
                              &readCompany);
  EXPECT_EQ(in.BytesLeft(), 0u);
  EXPECT_EQ(readDisplay, "Tank Platoon");
  EXPECT_EQ(readDatabase, "demo.dbs");
  EXPECT_TRUE(readPlatoon);
  EXPECT_TRUE(readCompany);
  ASSERT_NE(readHierarchy.GetPlatoon(0), nullptr);
  EXPECT_EQ(readHierarchy.GetPlatoon(0)->m_name, "1*plt*");

  WriteFile("fixture.pkg", expected);
  std::string headerDisplay, headerDatabase;
  ASSERT_TRUE(CQorUnits::ReadPackageHeader("fixture.pkg", &headerDisplay, &headerDatabase));
  EXPECT_EQ(headerDisplay, "Tank Platoon");
  EXPECT_EQ(headerDatabase, "demo.dbs");
  EXPECT_FALSE(CQorUnits::ReadPackageHeader("../fixture.pkg", &headerDisplay, &headerDatabase));
}

// The keys in a package are its own: elements 0, 1 and 2 point at units 0, 1 and 2 of array 0,
// whatever their indices on side 1. The names still read R21, R22 and R23, since this step makes
// no placeholders.
TEST_F(UnitPackages, APlatoonsPackageKeysItsElementsInItsUnitOrder) {
  CUnitArray u;
  CHierarchyArray h;
  CHierarchyPlatoon* node = units->GetHierarchy(1)->FindUnitNamed("Tank Platoon 2");
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(units->BuildPackageContents(node, &u, &h));
  ASSERT_EQ(h.GetChildCount(), 1);
  const CHierarchyPlatoon* platoon = h.GetPlatoon(0);
  ASSERT_NE(platoon, nullptr);
  EXPECT_EQ(platoon->m_name, "Tank Platoon 2");
  ASSERT_EQ(u.GetSize(), 3);
  for (int k = 0; k < 3; ++k) {
    const CHierarchyElement* e = platoon->GetChild(k);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_unitIndex, k);
    EXPECT_EQ(e->m_unitArrayIndex, 0);
    EXPECT_EQ(u.GetUnit(k)->m_name, "R2" + std::to_string(k + 1));
  }
  EXPECT_FALSE(units->BuildPackageContents(nullptr, &u, &h));
}

// With no rows to pick, both answers must end alike: 0 would take the first row if there were one,
// and -1 is a cancelled chooser. The count of 2 shows that the empty chooser is still put up.
TEST_F(UnitPackages, AFolderWithoutPackagesListsNothingAndNeitherButtonOpens) {
  CUnitArray u;
  CHierarchyArray h;
  for (int answer : {0, -1}) {
    demo.app.AnswerChoices({answer});
    EXPECT_FALSE(units->OpenPackage(1, &h, &u, nullptr, nullptr, db)) << answer;
    ASSERT_FALSE(demo.app.choiceItems.empty());
    EXPECT_TRUE(demo.app.choiceItems.back().empty());
  }
  EXPECT_EQ(Asked("Select the package to open."), 2);
}

// broken.pkg has two bytes, fewer than the two flag words alone need. blank.pkg is well formed but
// has an empty display name, so it would show as an empty row. Both must be left out, which makes
// index 0 the good package.
TEST_F(UnitPackages, APackageWhoseHeaderCannotBeReadIsNeverListed) {
  WritePackage("good.pkg", "Good Package", db->m_fileName);
  WriteFile("broken.pkg", {3, 'a'});
  WriteFile("blank.pkg", PackageBytes("", db->m_fileName, *std::make_unique<CUnitArray>(),
                                      *std::make_unique<CHierarchyArray>()));
  CUnitArray u;
  CHierarchyArray h;
  demo.app.AnswerChoices({0});
  ASSERT_TRUE(units->OpenPackage(1, &h, &u, nullptr, nullptr, db));
  EXPECT_EQ(demo.app.choiceItems.back(), std::vector<std::string>{"Good Package"});
  EXPECT_EQ(u.GetSize(), 3);
  EXPECT_EQ(Asked(kMismatch), 0);
}

// The same package is opened twice. No gives false and leaves the units array empty; Yes goes on
// and opens it. The question must come up on both runs, so the first answer is not remembered.
TEST_F(UnitPackages, APackageForAnotherDatabaseAsksFirst) {
  WritePackage("other.pkg", "Other", "other.dbs");
  CUnitArray u;
  CHierarchyArray h;
  demo.app.AnswerChoices({0, 0});
  demo.app.AnswerMessages({MsgResult::No, MsgResult::Yes});
  EXPECT_FALSE(units->OpenPackage(1, &h, &u, nullptr, nullptr, db));
  EXPECT_TRUE(u.IsEmpty());
  EXPECT_TRUE(units->OpenPackage(1, &h, &u, nullptr, nullptr, db));
  EXPECT_EQ(Asked(kMismatch), 2);
}

// In each case the header reads well enough for the chooser to list the file, but the contents
// must be refused. The side's unit count and the selection are checked after the refusal, so a
// package added in part would show up.
TEST_F(UnitPackages, DamagedPackagesAreRefusedByNameAndReachNoSide) {
  CUnitArray u;
  CHierarchyArray h;
  Contents(&u, &h);
  const std::vector<uint8_t> good = PackageBytes("Damaged", db->m_fileName, u, h);
  // Half the bytes still cover the header, but the arrays after it break off.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  CUnitArray badKeyUnits;
  CHierarchyArray badKeyHierarchy;
  Contents(&badKeyUnits, &badKeyHierarchy);
  // The package holds units 0 to 2, so key 7 points past the end.
  badKeyHierarchy.GetPlatoon(0)->GetChild(2)->m_unitIndex = 7;
  CUnitArray oddUnits;
  CHierarchyArray oddHierarchy;
  Contents(&oddUnits, &oddHierarchy);
  oddUnits.GetUnit(0)->m_name = "P1*plt*";  // no platoon level was generalised
  struct Case {
    const char* why;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"truncated", truncated},
      {"key beyond the units", PackageBytes("Damaged", db->m_fileName, badKeyUnits, badKeyHierarchy)},
      {"placeholder of a level not generalised",
       PackageBytes("Damaged", db->m_fileName, oddUnits, oddHierarchy)},
  };
  for (const Case& c : cases) {
    WriteFile("damaged.pkg", c.bytes);
    const int count = enemy->GetSize();
    demo.app.messages.clear();
    demo.app.AnswerChoices({0});
    CTaskOrgArray selection;
    EXPECT_FALSE(doc.AddUnitPackage(1, &selection)) << c.why;
    EXPECT_EQ(Asked("The package damaged.pkg cannot be read."), 1) << c.why;
    EXPECT_EQ(enemy->GetSize(), count) << c.why;
    EXPECT_TRUE(selection.IsEmpty()) << c.why;
  }
}

// Gives the start-time order on the first node of a unit's path, or null if there is no path, no
// first node or no such order. dynamic_cast of a null pointer is null, so the last case needs no
// test of its own.
const CNOrdStartTime* StartTimeOf(const CUnit& unit) {
  const CNode* first = unit.m_path ? unit.m_path->GetAt(0) : nullptr;
  return first ? dynamic_cast<const CNOrdStartTime*>(
                     const_cast<CNode*>(first)->Orders().FindOrderOfType(qor::node_order::kStartTime))
               : nullptr;
}

// One package goes to the enemy and then to the friendly side. Designation "3rd" fills *bn* as "/
// 3rd", giving "P1/ 3rd"; an empty designation removes the marker and leaves "P1". A start-time
// order is expected on the enemy side and must be absent on the friendly one.
TEST_F(UnitPackages, AddedToTheEnemyItsUnitsWait999DaysAndToTheFriendlyTheyDoNot) {
  WritePackage("tanks.pkg", "Tanks", db->m_fileName);
  struct Case {
    int side;
    const char* battalion;
    const char* unitName;
    const char* platoonName;
    bool held;
  } cases[] = {
      {1, "3rd", "P1/ 3rd", "Pkg Platoon/ 3rd", true},
      {0, "", "P1", "Pkg Platoon", false},
  };
  for (const Case& c : cases) {
    CUnitArray* dest = c.side == 0 ? units->GetFriendlyUnits() : enemy;
    ASSERT_NE(dest, nullptr);
    const int count = dest->GetSize();
    demo.app.messages.clear();
    demo.app.AnswerChoices({0});
    demo.app.AnswerText({c.battalion});
    CTaskOrgArray selection;
    ASSERT_TRUE(doc.AddUnitPackage(c.side, &selection)) << c.side;
    EXPECT_EQ(Asked("Enter a battalion and regiment for units and hierarchies in this package."), 1);
    EXPECT_EQ(Asked("Enter a platoon for units and hierarchies in this package."), 0) << "flag clear";
    ASSERT_EQ(dest->GetSize(), count + 3) << c.side;
    // Units are appended, so the old size is the index of the first new one and count + 2 that of
    // the last.
    const CUnit* first = dest->GetUnit(count);
    EXPECT_EQ(first->m_name, c.unitName);
    EXPECT_EQ(StartTimeOf(*first) != nullptr, c.held) << c.side;
    if (c.held) {
      // 999 days of 86400 seconds are 86313600 seconds.
      EXPECT_EQ(StartTimeOf(*first)->m_startTime.GetTotalSeconds(), 86313600);
    }
    EXPECT_NE(units->GetHierarchy(c.side)->FindUnitNamed(c.platoonName), nullptr) << c.side;
    EXPECT_GE(selection.FindUnit(count + 2, 0), 0);
    EXPECT_GE(selection.FindName(c.platoonName), 0);
  }
}

// Side 2 starts with neither units nor hierarchy. Cancelling the designation must leave it that
// way, with no plan, no hierarchy and nothing selected, even though a readable package had already
// been chosen.
TEST_F(UnitPackages, ACancelledDesignationLeavesASideWithoutArraysAsItWas) {
  ASSERT_FALSE(units->HasUnitsLoaded(2));
  ASSERT_FALSE(units->HasHierarchy(2));
  WritePackage("tanks.pkg", "Tanks", db->m_fileName);
  demo.host.wizard = true;
  demo.app.State().builderWizardMode = true;
  demo.app.AnswerChoices({0});
  // nullopt is a cancelled prompt. An empty string is a valid designation, as the friendly case
  // above shows, so the two must not be confused.
  demo.app.AnswerText({std::nullopt});
  CTaskOrgArray selection;
  EXPECT_FALSE(doc.AddUnitPackage(2, &selection));
  EXPECT_FALSE(units->HasUnitsLoaded(2));
  EXPECT_EQ(units->GetPlanCount(2), 0);
  EXPECT_FALSE(units->HasHierarchy(2));
  EXPECT_TRUE(selection.IsEmpty());
}

// Two texts are scripted: the empty name is refused with the NULL name message, then "Tanks" is
// taken and the faction question follows. With that question cancelled the call gives false, and
// the enemy's units and the data folder must be as before.
TEST_F(UnitPackages, CreatingAPackageAsksForANonEmptyNameAndLeavesNothingWhenCancelled) {
  CHierarchyPlatoon* node = units->GetHierarchy(1)->FindUnitNamed("Tank Platoon 2");
  const int count = enemy->GetSize();
  demo.app.AnswerText({"", "Tanks"});
  // The faction question is cancelled unseen by this application.
  int context = 0;
  EXPECT_FALSE(units->CreateUnitPackage(node, db, doc.GetGameMap(), &context));
  EXPECT_EQ(Asked("Enter the long display name for this package."), 1);
  EXPECT_EQ(Asked("You may not use a NULL name for a package"), 1);
  EXPECT_EQ(Asked("Enter the faction of this package."), 1);
  EXPECT_EQ(enemy->GetSize(), count);
  for (const auto& entry : std::filesystem::directory_iterator(demo.Data()))
    EXPECT_NE(entry.path().extension(), ".pkg");
  EXPECT_FALSE(units->CreateUnitPackage(nullptr, db, doc.GetGameMap(), &context));
}

// What a platoon is for its package: its name, and each element's name
// with its unit's name and vehicle, in the platoon's order.
struct PlatoonShape {
  std::string name;
  std::vector<std::tuple<std::string, std::string, int>> elements;
  // The defaulted comparison goes through the vector in order, so the same elements in another
  // order count as a different platoon.
  bool operator==(const PlatoonShape&) const = default;
};

// An element without a unit is left out silently, so the test below also checks that the shape has
// three elements.
PlatoonShape ShapeOf(const CHierarchyPlatoon& platoon, CQorUnits& units, int side) {
  PlatoonShape shape{platoon.m_name, {}};
  for (int k = 0; k < platoon.GetChildCount(); ++k) {
    const CHierarchyElement* e = platoon.GetChild(k);
    const CUnit* unit = e ? units.GetUnit(e->m_unitIndex, e->m_unitArrayIndex, side) : nullptr;
    if (unit) shape.elements.emplace_back(e->m_name, unit->m_name, unit->m_vehicleIndex);
  }
  return shape;
}

// Create Package... on the tree's platoon through the Select a Faction
// dialog: the faction chosen decides which levels become placeholders and
// so which designations adding the package asks for; the file is written
// in the data folder under the name the save dialog gave, and added back
// it gives the same platoon with its units.
TEST_F(UnitPackages, CreatePackageWritesTheTreesPlatoonAndAddPackageGivesItBack) {
  // The levels run from small to large: platoon 2, company B, battalion 1-64 AR. Faction 0 turns
  // them into three markers, while faction 1 takes "2 / B" together as the company and has two.
  const std::string kPlatoon = "2 / B / 1-64 AR";
  struct Case {
    int faction;
    bool platoonFlag, companyFlag;
    std::string platoonName, firstElementName;  // as stored
    // The answers stand in the order of the prompts: platoon if its flag is set, then company,
    // then battalion. For faction 1 there is no platoon prompt, and "2 / B" answers the company
    // one.
    std::vector<std::optional<std::string>> designations;
  } cases[] = {
      {0, true, true, "*plt**co**bn*", "1 *plt**co**bn*", {"2", "B", "1-64 AR"}},
      // The enemy's platoons stand a level higher: the platoon is its company.
      {1, false, true, "*co**bn*", "1 *co**bn*", {"2 / B", "1-64 AR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faction);
    CQorsmithDoc fresh;
    ASSERT_TRUE(fresh.OnOpenDocument(demo.Scenario()));
    CQorUnits* u = fresh.GetUnits();
    CUnitArray* dest = u->GetPlan(1, 0);
    CHierarchyArray* h = u->GetHierarchy(1);
    CHierarchyPlatoon* node = h->FindUnitNamed("Tank Platoon 2");
    ASSERT_NE(node, nullptr);
    // Named in the levels a package generalises.
    node->m_name = kPlatoon;
    for (int k = 0; k < node->GetChildCount(); ++k) {
      CHierarchyElement* e = node->GetChild(k);
      e->m_name = std::to_string(k + 1) + " / " + kPlatoon;
      u->GetUnit(e->m_unitIndex, e->m_unitArrayIndex, 1)->m_name = e->m_name;
    }
    // The names were written straight into the fields, so the change is noted before the platoon
    // is looked up by its new name.
    qor::NoteHierarchyChange();
    const PlatoonShape before = ShapeOf(*node, *u, 1);
    ASSERT_EQ(before.elements.size(), 3u);
    // Called after the renaming, so that the tree's item carries the new text and can be found by
    // it. The item selected here is the one CreatePackageFromTree packages.
    u->ShowHierarchyTree(1, fresh.GetDatabase()->GetPieceList());
    qor::HierarchyTree* tree = h->GetTree();
    ASSERT_NE(tree, nullptr);
    tree->SelectItem(tree->FindItemByText(kPlatoon));

    // A second fake application that can run the real dialogs. It gets the demo's data folder,
    // screen and display state, so a package saved through it lies where the chooser later looks.
    qor::testing::BuilderDialogApp dialogs;
    dialogs.GetFolders().SetBase(demo.Data().parent_path());
    dialogs.GetFolders().SetCurrentToData();
    dialogs.State().builder = true;
    dialogs.SetScreen(demo.app.GetScreen());
    dialogs.State().displayReady = demo.app.State().displayReady;
    const std::string file = "tanks" + std::to_string(c.faction) + ".pkg";
    dialogs.AnswerText({"Tank Platoon Package"});
    dialogs.AnswerDialogs({qor::testing::As<CSelectFactionDialog>([&](CSelectFactionDialog& d) {
      EXPECT_EQ(d.Caption(), "Select a Faction");
      d.SetControlText(CSelectFactionDialog::kFaction, std::to_string(c.faction));
      EXPECT_TRUE(d.PressOK());
    })});
    dialogs.AnswerFileDialogs({(demo.Data() / file).string()});
    int context = 0;
    ASSERT_TRUE(fresh.CanCreatePackageFromTree(&context));
    ASSERT_TRUE(fresh.CreatePackageFromTree(&context));
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs.back().defaultExt, "pkg");

    // The file as written: header, the faction's flags, the generalised names.
    ASSERT_TRUE(std::filesystem::exists(demo.Data() / file));
    CUnitArray storedUnits;
    CHierarchyArray storedHierarchy;
    std::string display, database;
    bool platoonFlag = false, companyFlag = false;
    {
      std::vector<uint8_t> bytes = qor::testing::ReadBytes(demo.Data() / file);
      CArchive in(bytes.data(), bytes.size());
      CQorUnits::SerializePackage(in, &display, &database, &storedUnits, &storedHierarchy, &platoonFlag,
                                  &companyFlag);
      EXPECT_EQ(in.BytesLeft(), 0u);
    }
    EXPECT_EQ(display, "Tank Platoon Package");
    EXPECT_EQ(database, fresh.GetDatabase()->m_fileName);
    EXPECT_EQ(platoonFlag, c.platoonFlag);
    EXPECT_EQ(companyFlag, c.companyFlag);
    ASSERT_NE(storedHierarchy.GetPlatoon(0), nullptr);
    EXPECT_EQ(storedHierarchy.GetPlatoon(0)->m_name, c.platoonName);
    ASSERT_EQ(storedUnits.GetSize(), 3);
    EXPECT_EQ(storedUnits.GetUnit(0)->m_name, c.firstElementName);
    EXPECT_EQ(ShapeOf(*node, *u, 1), before) << "the tree's platoon keeps its names";

    // The originals renamed out of the way, the package added back.
    node->m_name = "Old platoon";
    // With the old names gone, a lookup of kPlatoon can find just the platoon that the package
    // brings in.
    for (int k = 0; k < node->GetChildCount(); ++k) {
      CHierarchyElement* e = node->GetChild(k);
      e->m_name = "Old " + std::to_string(k);
      u->GetUnit(e->m_unitIndex, e->m_unitArrayIndex, 1)->m_name = e->m_name;
    }
    qor::NoteHierarchyChange();
    const int count = dest->GetSize();
    dialogs.AnswerChoices({0});
    for (const auto& designation : c.designations) dialogs.AnswerText({designation});
    CTaskOrgArray selection;
    ASSERT_TRUE(fresh.AddUnitPackage(1, &selection));
    ASSERT_EQ(dest->GetSize(), count + 3);
    const CHierarchyPlatoon* added = h->FindUnitNamed(kPlatoon);
    ASSERT_NE(added, nullptr);
    // Filling the markers must undo the generalising exactly: "2", "B" and "1-64 AR" rebuild "2 /
    // B / 1-64 AR", and so do "2 / B" and "1-64 AR".
    EXPECT_EQ(ShapeOf(*added, *u, 1), before);
    for (int k = 0; k < added->GetChildCount(); ++k) {
      // The package's keys 0, 1 and 2 are moved up by the old size of the array, so the new
      // elements point at the appended units and not at the originals.
      EXPECT_EQ(added->GetChild(k)->m_unitIndex, count + k);
      EXPECT_GE(selection.FindUnit(count + k, 0), 0);
    }
    EXPECT_GE(selection.FindName(kPlatoon), 0);
    // The next case's chooser lists its own package alone.
    std::filesystem::remove(demo.Data() / file);
  }
}

// Both the node and the context pointer have to be there. The last row passes the hierarchy array
// itself, which converts to a platoon pointer, so the refusal depends on the kind of node and not
// on null alone.
TEST_F(UnitPackages, OnlyAPlatoonOrCompanyWithUnitsCanBePackaged) {
  int context = 0;
  CHierarchyArray* h = units->GetHierarchy(1);
  struct Case {
    const CHierarchyPlatoon* node;
    const void* data;
    bool can;
  } cases[] = {
      {h->FindUnitNamed("Tank Platoon 2"), &context, true},
      {h->FindUnitNamed("1st Tank Company"), &context, true},
      {h->FindUnitNamed("Tank Platoon 2"), nullptr, false},
      {nullptr, &context, false},
      {h, &context, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CQorUnits::ApplyToHierarchyNode(c.node, c.data), c.can);
}

}  // namespace
