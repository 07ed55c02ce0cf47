// When the document's menu commands are available: every rule over an
// empty scenario, each component alone, the bundled demo with its lists
// filled, the clock window open, and the menu bars that hold the commands.
#include "builder/app/builder_update_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_tree.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

using qor::DocCommandRule;
using qor::UpdateRule;
using qor::testing::BuilderOnDemo;

class TestDoc : public CQorsmithDoc {
 public:
  using CQorDoc::DropComponent;
};

// Every document command's state, by id.
std::map<int, qor::RuleResult> States(const CQorsmithDoc& doc, bool clockWindowOpen) {
  std::map<int, qor::RuleResult> out;
  for (const DocCommandRule& r : qor::DocCommandRules())
    out[r.id] = qor::EvaluateUpdateRule(r.rule, r.arg, {&doc, clockWindowOpen});
  return out;
}

std::set<int> Enabled(const std::map<int, qor::RuleResult>& states) {
  std::set<int> ids;
  for (const auto& [id, s] : states)
    if (s.enabled) ids.insert(id);
  return ids;
}

std::set<int> AlwaysIds() {
  std::set<int> ids;
  for (const DocCommandRule& r : qor::DocCommandRules())
    if (r.rule == UpdateRule::kAlways) ids.insert(r.id);
  return ids;
}

class UpdateRulesTest : public ::testing::Test {
 protected:
  UpdateRulesTest() {
    demo.app.State().enemyPlanOpen = false;
    demo.app.State().neutralPlanOpen = false;
  }
  void Open() {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    demo.app.messages.clear();
  }
  // Only this component kept of the opened demo.
  void KeepOnly(CQorDoc::Component keep) {
    for (int c = 0; c < CQorDoc::kCount; ++c)
      if (c != keep) doc.DropComponent(static_cast<CQorDoc::Component>(c));
  }
  bool Rule(UpdateRule rule, int arg = 0, bool clock = false) const {
    return qor::EvaluateUpdateRule(rule, arg, {&doc, clock}).enabled;
  }
  BuilderOnDemo demo;
  TestDoc doc;
};

TEST_F(UpdateRulesTest, WithNoComponentExactlyTheAlwaysItemsAreEnabled) {
  doc.OnNewDocument();
  EXPECT_EQ(Enabled(States(doc, false)), AlwaysIds());
  // The clock window changes nothing without units.
  EXPECT_EQ(Enabled(States(doc, true)), AlwaysIds());
  // Among them the openers and the list starters.
  for (int id : {qor::bid::kMapOpen, qor::bid::kDatabaseOpen, qor::bid::kDatabaseWeaponsNewList,
                 qor::bid::kUnitAiOrdersNewList, qor::bid::kUnitFormationsOpen, qor::bid::kEnvironmentOpen})
    EXPECT_TRUE(AlwaysIds().count(id)) << id;
  // Without a document only Always holds.
  EXPECT_TRUE(qor::EvaluateUpdateRule(UpdateRule::kAlways, 0, {}).enabled);
  EXPECT_FALSE(qor::EvaluateUpdateRule(UpdateRule::kMap, 0, {}).enabled);
}

// Each component alone: the rules of its own family may hold, the rules
// of every other family that needs another component do not.
struct AloneRow {
  const char* name;
  CQorDoc::Component component;
  std::vector<std::pair<UpdateRule, int>> holds;
  std::vector<std::pair<UpdateRule, int>> fails;
};

class ComponentAloneTest : public UpdateRulesTest, public ::testing::WithParamInterface<AloneRow> {};

TEST_P(ComponentAloneTest, OnlyItsOwnRulesHold) {
  const AloneRow& row = GetParam();
  Open();
  KeepOnly(row.component);
  for (auto [rule, arg] : row.holds) EXPECT_TRUE(Rule(rule, arg)) << static_cast<int>(rule) << "/" << arg;
  for (auto [rule, arg] : row.fails) EXPECT_FALSE(Rule(rule, arg)) << static_cast<int>(rule) << "/" << arg;
}

const AloneRow kAlone[] = {
    {"Map",
     CQorDoc::kGameMap,
     {{UpdateRule::kMap, 0}, {UpdateRule::kMapObject, 0}, {UpdateRule::kElevation, 0}},
     {{UpdateRule::kDatabase, 0},
      {UpdateRule::kAnyList, 0},
      {UpdateRule::kMissionBase, 0},
      {UpdateRule::kFmLog, 0}}},
    {"Database",
     CQorDoc::kDatabase,
     {{UpdateRule::kDatabase, 0},
      {UpdateRule::kAnyList, 0},
      {UpdateRule::kWeaponList, 0},
      {UpdateRule::kWeapons, 0},
      {UpdateRule::kVehicles, 0},
      {UpdateRule::kWeaponsAndVehicles, 0},
      {UpdateRule::kPieceUsers, 0}},
     {{UpdateRule::kMap, 0},
      {UpdateRule::kHierarchyBase, 0},
      {UpdateRule::kTree, 0},
      {UpdateRule::kNewUnitArray, 0},
      {UpdateRule::kAnyUnitArray, 0}}},
    {"Units",
     CQorDoc::kUnits,
     {{UpdateRule::kAnyUnitArray, 0},
      {UpdateRule::kUnitArray, 0},
      {UpdateRule::kUnitArrayUnits, 0},
      {UpdateRule::kFmLog, 0}},
     // Without a database the hierarchy starters and trees wait; without
     // a map no mission opens.
     {{UpdateRule::kHierarchyBase, 0},
      {UpdateRule::kTree, 0},
      {UpdateRule::kMissionBase, 0},
      {UpdateRule::kNewUnitArray, 0},
      {UpdateRule::kDatabase, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Rules, ComponentAloneTest, ::testing::ValuesIn(kAlone),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateRulesTest, TheFilledDemoEnablesItsListsAndSides) {
  Open();
  CQorUnits* units = doc.GetUnits();
  ASSERT_NE(units, nullptr);
  EXPECT_TRUE(Rule(UpdateRule::kNewUnitArray));
  EXPECT_TRUE(Rule(UpdateRule::kMissionBase));
  for (int side = 0; side < 3; ++side) {
    SCOPED_TRACE(side);
    EXPECT_EQ(Rule(UpdateRule::kFmLog, side), units->HasUnits(side));
    EXPECT_EQ(Rule(UpdateRule::kHierarchyBase, side), units->HasUnits(side));
    EXPECT_EQ(Rule(UpdateRule::kHierarchy, side), units->HasHierarchy(side));
  }
  // Two vehicle types at least in the demo's list; one is too few.
  EXPECT_TRUE(Rule(UpdateRule::kTwoVehicles));
}

TEST_F(UpdateRulesTest, FormationKindsAndFactionOrdersNeedAnEntryOfTheirOwn) {
  Open();
  CQorUnits* units = doc.GetUnits();
  auto templates = std::make_unique<CFormationTemplateArray>();
  templates->Add(std::make_unique<CFormationPlatoonTemplate>());
  units->SetFormationTemplates(std::move(templates));
  EXPECT_TRUE(Rule(UpdateRule::kFormations, 2));
  EXPECT_FALSE(Rule(UpdateRule::kFormations, 4));
  EXPECT_TRUE(Rule(UpdateRule::kAnyFormation));

  // Faction AI on a side with plans and a hierarchy: Create before any
  // order, Edit and Delete once one exists.
  int sides = 0;
  for (int side : {1, 2}) {
    if (!units->HasUnitsLoaded(side) || !units->HasHierarchy(side)) continue;
    ++sides;
    SCOPED_TRACE(side);
    EXPECT_TRUE(Rule(UpdateRule::kFactionAi, side));
    CHierarchyArray* h = units->GetHierarchy(side);
    const bool had = h->m_aiOrders->GetSize() > 0;
    EXPECT_EQ(Rule(UpdateRule::kFactionAiOrder, side), had);
    h->m_aiOrders->Add(std::make_unique<CUOrdAIOrder>());
    EXPECT_TRUE(Rule(UpdateRule::kFactionAiOrder, side));
    EXPECT_FALSE(Rule(UpdateRule::kFactionAiOrder, side, true));
  }
  EXPECT_GT(sides, 0) << "the demo has a computer side with plans and a hierarchy";
}

TEST_F(UpdateRulesTest, TheTreeItemIsCheckedWhileItsTreeIsShown) {
  Open();
  CQorUnits* units = doc.GetUnits();
  int side = -1;
  for (int s = 0; s < 3 && side < 0; ++s)
    if (units->HasUnits(s) && units->HasHierarchy(s)) side = s;
  ASSERT_GE(side, 0) << "the demo has a side with units and a hierarchy";
  qor::RuleResult r = qor::EvaluateUpdateRule(UpdateRule::kTree, side, {&doc, false});
  EXPECT_TRUE(r.enabled);
  EXPECT_FALSE(r.checked);
  units->GetHierarchy(side)->GetTree()->SetShown(true);
  r = qor::EvaluateUpdateRule(UpdateRule::kTree, side, {&doc, false});
  EXPECT_TRUE(r.enabled);
  EXPECT_TRUE(r.checked);
}

// While the clock window is open only the Unit Array items, Unit > Save,
// Save As and the Faction AI items change; every one of them that was
// enabled goes off.
TEST_F(UpdateRulesTest, TheClockWindowDisablesOnlyTheUnitArrayAndFactionItems) {
  Open();
  const std::map<int, qor::RuleResult> off = States(doc, false);
  const std::map<int, qor::RuleResult> on = States(doc, true);
  const std::set<UpdateRule> clocked = {UpdateRule::kNewUnitArray,   UpdateRule::kUnitArray,
                                        UpdateRule::kUnitArrayUnits, UpdateRule::kAnyUnitArray,
                                        UpdateRule::kFactionAi,      UpdateRule::kFactionAiOrder};
  int changed = 0;
  for (const DocCommandRule& r : qor::DocCommandRules()) {
    SCOPED_TRACE(r.id);
    if (clocked.count(r.rule)) {
      EXPECT_FALSE(on.at(r.id).enabled);
      changed += off.at(r.id).enabled;
    } else {
      EXPECT_EQ(on.at(r.id).enabled, off.at(r.id).enabled);
    }
  }
  EXPECT_GT(changed, 0);
  EXPECT_FALSE(on.at(qor::bid::kUnitSave).enabled);
  EXPECT_TRUE(off.at(qor::bid::kUnitSave).enabled);
}

// A command whose component was absent and whose call failed leaves it
// absent, so its rules stay false.
TEST_F(UpdateRulesTest, AFailedOpenLeavesItsRulesFalse) {
  doc.OnNewDocument();
  demo.app.AnswerFileDialogs({});  // the open dialog cancelled
  EXPECT_FALSE(doc.OnOpordOrderOpen());
  EXPECT_FALSE(doc.IsPresent(CQorDoc::kOpord));
  EXPECT_FALSE(Rule(UpdateRule::kOrder));
  EXPECT_FALSE(Rule(UpdateRule::kAnyOpordPart));
  EXPECT_FALSE(doc.IsModified());
}

// The table against the menu bars: the full bar holds every document
// command, the wizard's and the Vantage Suite's exactly those marked for
// them.
TEST(DocCommandRules, EachBarHoldsExactlyItsDocumentCommands) {
  using qor::BuilderMenuId;
  std::set<int> doc;
  for (const DocCommandRule& r : qor::DocCommandRules()) doc.insert(r.id);
  EXPECT_EQ(doc.size(), qor::DocCommandRules().size()) << "each command has one row";
  const std::pair<BuilderMenuId, unsigned> bars[] = {{BuilderMenuId::Full, 0},
                                                     {BuilderMenuId::Wizard, qor::kInWizard},
                                                     {BuilderMenuId::Vantage, qor::kInVantage}};
  for (auto [bar, mark] : bars) {
    SCOPED_TRACE(static_cast<int>(bar));
    std::set<int> shown, wanted;
    for (const qor::BuilderMenuEntry& e : qor::BuilderMenu(bar))
      if (e.id && doc.count(e.id)) shown.insert(e.id);
    for (const DocCommandRule& r : qor::DocCommandRules()) {
      // The tree menus' items are context-menu commands, in no bar.
      if (r.id == qor::bid::kTreeMenuEdit || r.id == qor::bid::kTreeMenuDelete ||
          r.id == qor::bid::kTreeMenuCut)
        continue;
      if (mark == 0 || (r.bars & mark)) wanted.insert(r.id);
    }
    EXPECT_EQ(shown, wanted);
  }
}

TEST(DocCommandRules, TheEmptyCommandsAreEnabledRows) {
  for (int id : qor::EmptyDocCommands()) {
    const DocCommandRule* r = qor::FindDocCommandRule(id);
    ASSERT_NE(r, nullptr) << id;
    EXPECT_TRUE(r->rule == UpdateRule::kAlways || r->rule == UpdateRule::kIfAmmunition) << id;
  }
  EXPECT_EQ(qor::FindDocCommandRule(qor::bid::kFileNew), nullptr);
  EXPECT_TRUE(qor::FindDocCommandRule(qor::bid::kDatabaseVehiclesDelete)->resetsView);
  EXPECT_TRUE(qor::FindDocCommandRule(qor::bid::kDatabaseVehiclesNewList)->resetsView);
}

}  // namespace
