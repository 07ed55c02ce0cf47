/*
 * Tests the way from part of a side to a reusable package and back into a side. MergeTaskOrg and
 * CopyTaskOrgUnits collect the selected nodes and units, GeneralizePackageNames replaces the
 * specific parts of names with placeholders such as *co* and *bn*, InstantiatePackageNames puts
 * level texts in their place, and AppendCopyOf adds a package to a side under unique names.
 * Questions to the user are answered by the fake application, which must therefore hold its
 * answers before the call that asks. Element indices and the order of the unit list have to agree
 * throughout, since units are found by position.
 */
#include "model/forces/hierarchy_package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "common/testing/fake_app.h"
#include "model/equipment/qor_database.h"
#include "model/forces/faction_members.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/orders/node_order_array.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/forces/tree_fixtures.h"

namespace {

using qor::GeneralizeName;
using qor::testing::FakeApp;
using qor::testing::TreeElement;
using qor::testing::TreeNode;
using qor::testing::TreeShape;

// The Select a Faction dialog answered with a side, or cancelled.
class FactionApp : public FakeApp {
 public:
  bool RunMembersDialog(qor::DialogMembers& members) override {
    // The template is compared first because the cast below is unchecked. Any other dialog, or an
    // empty faction, counts as cancelled.
    if (members.TemplateId() != qor::SelectFactionMembers::kTemplate || !faction) return false;
    static_cast<qor::SelectFactionMembers&>(members).side = *faction;
    return true;
  }
  std::optional<int> faction = 0;
};

TEST(PackageNames, OneNameGeneralised) {
  const std::string unit = "1 / 1 / B / 2-8 CAV";
  struct Case {
    std::string name;
    // A level that isn't kept turns into its placeholder together with the separator in front of
    // it: with both keep flags off, "1 / 1 / B / 2-8 CAV" becomes "1 *plt**co**bn*". With
    // keepPlatoon on, the platoon number stays, giving "1 / 1 *co**bn*".
    bool keepElement, platoonLevel, companyLevel, keepPlatoon, keepCompany;
    std::string expected;
  } cases[] = {
      {unit, true, true, true, true, true, "1 / 1 / B *bn*"},
      {unit, true, true, true, false, false, "1 *plt**co**bn*"},
      {unit, false, false, true, false, false, "*co**bn*"},
      {unit, true, true, true, true, false, "1 / 1 *co**bn*"},
      {"1 / B / 2-8 CAV", false, true, true, true, false, "1 *co**bn*"},
      {"1 / B / 2-8 CAV", false, false, true, false, true, "1 *bn*"},
      {"1 \\ 2 \\ A", true, true, true, true, true, "1 \\ 2 *bn*"},  // the other separator
      {"HQ", true, true, true, true, true, "*bn*"},                  // no separator at all
      {"", true, true, true, true, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        GeneralizeName(c.name, c.keepElement, c.platoonLevel, c.companyLevel, c.keepPlatoon, c.keepCompany),
        c.expected)
        << c.name;
  // The text brings its own leading separator, because the placeholder swallowed the one in the
  // name, and a trailing blank unless it is the last level. An empty level gives an empty text, so
  // no stray separator is left behind.
  EXPECT_EQ(qor::PackageLevelText("B", false), "/ B ");
  EXPECT_EQ(qor::PackageLevelText("2-8 CAV", true), "/ 2-8 CAV");
  EXPECT_EQ(qor::PackageLevelText("", true), "");
}

// A package of one company: the company element, then a platoon of two.
struct Package {
  CHierarchyArray hierarchy;
  CUnitArray units;
  CQorDatabase db;
  int counter = -1;
  // Start values opposite to what the first friendly test expects, so it shows that both flags are
  // really written.
  bool platoonUsed = true, companyUsed = false;

  Package() {
    auto company = TreeNode<CHierarchyCompany>("B / 2-8 CAV", {{"6 / B / 2-8 CAV", 0}});
    // Units are numbered in walk order: 0 for the company's element, 1 and 2 for the platoon's.
    // The stacking test relies on this.
    company->AdoptChild(TreeNode<CHierarchyPlatoon>(
        "1 / B / 2-8 CAV", {{"1 / 1 / B / 2-8 CAV", 1}, {"2 / 1 / B / 2-8 CAV", 2}}));
    hierarchy.AdoptCompany(std::move(company));
    for (int i = 0; i < 3; ++i) {
      auto unit = std::make_unique<CUnit>();
      // Placed away from the stack, so the new positions can't be there by chance.
      unit->m_x = 500.0f;
      unit->m_y = 700.0f;
      units.Add(std::move(unit));
    }
  }
  bool Generalize() {
    return qor::GeneralizePackageNames(hierarchy, &units, &db, nullptr, &db, &counter, &platoonUsed,
                                       &companyUsed);
  }
};

TEST(PackageGeneralization, AFriendlyCompanyWithoutEchelonSettingAsksForCompanyAndBattalion) {
  FactionApp app;
  Package p;
  ASSERT_TRUE(p.Generalize());
  // The platoon number stays and only company and battalion become placeholders: "1 / 1 / B / 2-8
  // CAV" turns into "1 / 1 *co**bn*", and the company "B / 2-8 CAV" into "*co**bn*".
  EXPECT_EQ(TreeShape(p.hierarchy), "[*co**bn*[6 *co**bn* 1 *co**bn*[1 / 1 *co**bn* 2 / 1 *co**bn* ] ] ]");
  EXPECT_FALSE(p.platoonUsed);
  EXPECT_TRUE(p.companyUsed);
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Enter the faction of this package.");
  EXPECT_EQ(app.messages[0].caption, "Question");
  // The units take the names and are stacked in element order.
  EXPECT_EQ(p.counter, 3);
  // The units are stacked at x = 1 and 30 apart in y: 1, 31 and 61.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(p.units.GetUnit(i)->m_x, 1.0f);
    EXPECT_FLOAT_EQ(p.units.GetUnit(i)->m_y, 1.0f + 30.0f * static_cast<float>(i));
  }
  EXPECT_EQ(p.units.GetUnit(2)->m_name, "2 / 1 *co**bn*");

  // The package's hierarchy file stores back byte for byte.
  const std::filesystem::path data = app.UseTempBase() / "Data";
  ASSERT_TRUE(p.hierarchy.SaveAs("package.hra"));
  EXPECT_EQ(p.hierarchy.m_fileName, "package.hra");
  // Read before the second save, which writes to the same file name.
  const std::vector<uint8_t> bytes = qor::testing::ReadBytes(data / "package.hra");
  CHierarchyArray back;
  qor::testing::LoadRecord(back, bytes);
  EXPECT_EQ(TreeShape(back), TreeShape(p.hierarchy));
  ASSERT_TRUE(back.SaveAs("package.hra"));
  EXPECT_EQ(qor::testing::ReadBytes(data / "package.hra"), bytes);
}

TEST(PackageGeneralization, AnEnemyPackageWithoutEchelonSettingDropsThePlatoonLevel) {
  FactionApp app;
  app.faction = 1;
  Package p;
  ASSERT_TRUE(p.Generalize());
  // The company letter is dropped without a placeholder, so "1 / 1 / B / 2-8 CAV" becomes "1 / 1
  // *bn*" and neither the platoon nor the company flag is set.
  EXPECT_EQ(TreeShape(p.hierarchy), "[*bn*[6 *bn* 1 *bn*[1 / 1 *bn* 2 / 1 *bn* ] ] ]");
  EXPECT_FALSE(p.platoonUsed);
  EXPECT_FALSE(p.companyUsed);

  // A friendly faction with an echelon setting shifts as well.
  FactionApp friendly;
  // Index 0 is the friendly side; with the setting on, its names shift in the same way as the
  // enemy's above.
  friendly.echelonSetting[0] = 1;
  Package q;
  ASSERT_TRUE(q.Generalize());
  EXPECT_EQ(q.hierarchy.GetCompany(0)->m_name, "*bn*");
}

TEST(PackageGeneralization, CoincidingNamesAreEditedOrEndTheGeneralization) {
  for (bool cancel : {false, true}) {
    FactionApp app;
    Package p;
    // Two platoons outside a company whose elements generalise alike.
    auto first = TreeNode<CHierarchyPlatoon>("1 / A / X", {{"1 / 1 / A / X", 0}});
    auto second = TreeNode<CHierarchyPlatoon>("2 / A / X", {{"1 / 2 / A / X", 1}});
    p.hierarchy.AdoptChild(std::move(first));
    p.hierarchy.AdoptChild(std::move(second));
    // Answers are used up in the order of the questions: first the platoon's name, then its
    // element's. The cancelled run accepts the first and gives up at the second, so both runs show
    // both errors.
    if (cancel)
      app.AnswerText({"*plt*2*co**bn*", std::nullopt});
    else
      app.AnswerText({"*plt*2*co**bn*", "1b *plt**co**bn*"});
    EXPECT_EQ(p.Generalize(), !cancel);
    // The second platoon's own name, then its element's.
    std::vector<std::string> errors;
    // The faction question is in the same list of messages, so only those with the caption "Error"
    // are compared.
    for (const auto& m : app.messages) {
      if (m.caption == "Error") errors.push_back(m.text);
    }
    const std::string tail = ", already exists.\r\nPlease edit the generalization manually";
    EXPECT_EQ(errors, (std::vector<std::string>{"The generalization of the name, 2 / A / X" + tail,
                                                "The generalization of the name, 1 / 2 / A / X" + tail}));
    if (!cancel) {
      // The package's company is child 0 and the first added platoon child 1, which puts the
      // second at 2.
      EXPECT_EQ(p.hierarchy.GetPlatoon(2)->GetChild(0)->m_name, "1b *plt**co**bn*");
      EXPECT_TRUE(p.platoonUsed);
    }
  }
}

TEST(PackageGeneralization, NothingWithoutUnitsOrContextAndACancelledFaction) {
  FactionApp app;
  Package p;
  EXPECT_FALSE(
      qor::GeneralizePackageNames(p.hierarchy, nullptr, &p.db, nullptr, &p.db, &p.counter, nullptr, nullptr));
  EXPECT_FALSE(qor::GeneralizePackageNames(p.hierarchy, &p.units, &p.db, nullptr, nullptr, &p.counter,
                                           nullptr, nullptr));
  // Missing units or a missing database end the call before the faction is asked for.
  EXPECT_TRUE(app.messages.empty());
  app.faction.reset();
  EXPECT_FALSE(p.Generalize());
  // Cancelling the faction leaves the names as they were.
  EXPECT_EQ(p.hierarchy.GetCompany(0)->m_name, "B / 2-8 CAV");
}

TEST(PackageInstantiation, PlaceholdersReplacedSeparatorsStrippedAndStartTimesHeld) {
  FakeApp app;
  CHierarchyArray side;
  auto company = TreeNode<CHierarchyCompany>("*co**bn*", {{"6 *co**bn*", 0}});
  auto platoon = TreeNode<CHierarchyPlatoon>("*plt**co**bn*", {{"1 *plt**co**bn*", 1}});
  platoon->m_path->Add(std::make_unique<CNode>(5.0f, 5.0f, nullptr));
  company->AdoptChild(std::move(platoon));
  // A platoon whose first node already has a Start Time.
  auto timed = TreeNode<CHierarchyPlatoon>("*plt*2*co**bn*");
  timed->m_path->Add(std::make_unique<CNode>(5.0f, 5.0f, nullptr));
  // This platoon already has the order, so the call must set the time of an existing one; the
  // platoon before it has a node without the order, and there one must be added.
  timed->m_path->GetAt(0)->AddNodeOrder(qor::node_order::kStartTime);
  company->AdoptChild(std::move(timed));
  company->AdoptChild(TreeNode<CHierarchyPlatoon>("*plt*3*co**bn*"));  // an empty path
  side.AdoptCompany(std::move(company));

  qor::InstantiatePackageNames(side, true, true, true, qor::PackageLevelText("", false),
                               qor::PackageLevelText("C", false), qor::PackageLevelText("", true));
  // The platoon and battalion texts are empty and the company text is "/ C ". A separator at the
  // start of a name is stripped, so "*co**bn*" becomes "C ", while "6 *co**bn*" becomes "6 / C "
  // and "*plt*2*co**bn*" becomes "2/ C ". Names keep their trailing blank, hence the double blanks
  // in the shape.
  EXPECT_EQ(TreeShape(side), "[C [6 / C  C [1 / C  ] 2/ C [] 3/ C [] ] ]");
  CHierarchyCompany* c = side.GetCompany(0);
  for (int i : {1, 2}) {
    const CNode* first = c->GetPlatoon(i)->m_path->GetAt(0);
    ASSERT_NE(first, nullptr);
    auto* start = dynamic_cast<CNOrdStartTime*>(first->Orders().FindOrderOfType(qor::node_order::kStartTime));
    ASSERT_NE(start, nullptr) << i;
    // 86313600 seconds are 999 days of 86400 seconds, the same for the added order and the one
    // already there.
    EXPECT_EQ(start->m_startTime.GetTotalSeconds(), 86313600);
  }
  // A path without nodes has nothing to hang a start time on and stays empty.
  EXPECT_EQ(c->GetPlatoon(3)->m_path->GetSize(), 0);

  // Without the company flag "*co*" stays; a unit's name and path too.
  CUnit unit;
  unit.m_name = "1 *plt**co**bn*";
  qor::InstantiateUnitName(unit, false, true, false, "/ 2 ", "/ B ", "/ 2-8 CAV");
  EXPECT_EQ(unit.m_name, "1 / 2 *co*/ 2-8 CAV");
}

TEST(PackageBuilding, ASelectionMergedAndItsUnitsCopiedIntoThePackage) {
  FakeApp app;
  CHierarchyArray side;
  side.m_side = 1;
  side.AddChild(TreeElement("HQ", 0));
  side.AdoptChild(TreeNode<CHierarchyPlatoon>("1 Plt", {{"E1", 1}, {"E2", 2}}));
  CTaskOrgArray selection;
  // Nodes are selected by name, with -99 in place of the unit and its list; single units are
  // selected by their index.
  selection.Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, "1 Plt"));
  selection.Add(std::make_unique<CTaskOrg>(0, 0));
  selection.Add(std::make_unique<CTaskOrg>(7, 0));  // a unit without an element

  CHierarchyArray package;
  EXPECT_EQ(qor::MergeTaskOrg(package, &side, &selection, false), 3);
  EXPECT_EQ(TreeShape(package), "[1 Plt[E1 E2 ] HQ ]");
  EXPECT_EQ(package.m_side, 1);
  // The result is 3 again although nothing is added, so it is not a count of new nodes.
  EXPECT_EQ(qor::MergeTaskOrg(package, &side, &selection, false), 3);  // each only once
  EXPECT_EQ(TreeShape(package), "[1 Plt[E1 E2 ] HQ ]");

  CUnitArray sideUnits;
  for (const char* name : {"hq", "e1", "e2"}) {
    auto unit = std::make_unique<CUnit>();
    unit->m_name = name;
    // A carrier is an index into the side's own unit list and would point at the wrong unit in the
    // package, so the copy is expected to have -99 instead.
    unit->m_carrierUnit = 4;
    sideUnits.Add(std::move(unit));
  }
  CTaskOrgArray units;
  // The package's unit list follows the order of the selection: unit 2 is copied first and becomes
  // 0, unit 0 becomes 1, and the elements of both are renumbered to match.
  for (int i : {2, 0}) units.Add(std::make_unique<CTaskOrg>(i, 0));
  CUnitArray packageUnits;
  ASSERT_TRUE(qor::CopyTaskOrgUnits(sideUnits, 0, &units, &packageUnits, &package));
  ASSERT_EQ(packageUnits.GetSize(), 2);
  EXPECT_EQ(packageUnits.GetUnit(0)->m_name, "e2");
  EXPECT_EQ(packageUnits.GetUnit(0)->m_carrierUnit, -99);
  EXPECT_EQ(package.FindElementByLabel("E2")->m_unitIndex, 0);
  EXPECT_EQ(package.FindElementByLabel("HQ")->m_unitIndex, 1);
  EXPECT_EQ(package.FindElementByLabel("E1")->m_unitIndex, 1);  // not selected: as it was

  // Taken out of the source with the remove flag.
  CHierarchyArray moved;
  // With the remove flag the platoon and "HQ" leave the side, which had nothing else.
  qor::MergeTaskOrg(moved, &side, &selection, true);
  EXPECT_EQ(TreeShape(side), "[]");
}

TEST(PackageImport, AppendedWithUniqueNamesOrNotAtAll) {
  FakeApp app;
  CHierarchyArray side;
  side.AdoptChild(TreeNode<CHierarchyPlatoon>("1 Plt", {{"E1", 1}}));
  // Makes a fresh package for each attempt; its platoon "1 Plt" and its loose element "E1" both
  // clash with names in the side, while "E9" does not.
  auto imported = [] {
    auto package = std::make_unique<CHierarchyArray>();
    package->AdoptChild(TreeNode<CHierarchyPlatoon>("1 Plt", {{"E9", 9}}));
    package->AddChild(TreeElement("E1", 8));
    return package;
  };
  auto refused = imported();
  // Cancelling at the first clash must leave the side as it was, with no part of the package
  // appended.
  app.AnswerText({std::nullopt});
  EXPECT_FALSE(qor::AppendCopyOf(side, refused.get(), nullptr));
  EXPECT_EQ(TreeShape(side), "[1 Plt[E1 ] ]");

  auto package = imported();
  app.AnswerText({"2 Plt", "E8"});
  // The new names are asked for in order: "1 Plt" becomes "2 Plt" and "E1" becomes "E8". The
  // platoon goes under the side, while the loose element goes into the platoon given as the last
  // argument.
  ASSERT_TRUE(qor::AppendCopyOf(side, package.get(), side.GetPlatoon(0)));
  EXPECT_EQ(TreeShape(side), "[1 Plt[E1 E8 ] 2 Plt[E9 ] ]");
}

}  // namespace
