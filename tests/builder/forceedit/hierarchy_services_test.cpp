// The document's hierarchy and unit services that open the force editors,
// on the bundled demo: a side's hierarchy made from its units, elements for
// units with their refusals, levels placed by the tree's selection, units
// added and edited through Unit Data, and unit arrays named in Unit Array.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "builder/app/qorsmith_doc.h"
#include "builder/forceedit/hierarchy_element_dialog.h"
#include "builder/forceedit/hierarchy_platoon_dialog.h"
#include "builder/forceedit/unit_array_dialog.h"
#include "builder/forceedit/unit_data_dialog.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"
#include "tools/runner/runner.h"

namespace {

using qor::DialogController;
using qor::MsgResult;
using qor::testing::FakeApp;

FakeApp::DialogAnswer Type(std::vector<std::pair<int, std::string>> texts) {
  return [texts](DialogController& d) {
    for (const auto& [id, text] : texts) d.SetControlText(id, text);
    d.PressOK();
  };
}

std::unique_ptr<CTaskOrgArray> Selection(int side, std::vector<std::pair<int, int>> units) {
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = side;
  for (const auto& [unit, array] : units) list->Add(std::make_unique<CTaskOrg>(unit, array));
  return list;
}

class HierarchyServices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    units = doc.GetUnits();
    db = doc.GetDatabase();
    ASSERT_TRUE(units && db && db->AreVehiclesLoaded() && db->ArePiecesLoaded());
    demo.app.messages.clear();
  }
  void SetWizard(bool on) {
    demo.host.wizard = on;
    demo.app.State().builderWizardMode = on;
  }
  // The enemy side with arrays of the given sizes, units named E<array>.<i>.
  void EnemyArrays(std::vector<int> sizes) {
    while (units->HasUnitsLoaded(1) && units->GetPlanCount(1) > 0) units->CloseUnitArray(1, 0);
    SetWizard(true);
    for (size_t a = 0; a < sizes.size(); ++a) {
      ASSERT_TRUE(doc.NewSideUnitArray(1));
      CUnitArray* array = units->GetPlan(1, static_cast<int>(a));
      for (int i = 0; i < sizes[a]; ++i) {
        auto unit = std::make_unique<CUnit>(db, 0);
        unit->m_name = "E" + std::to_string(a) + "." + std::to_string(i);
        unit->SetSide(1);
        array->Add(std::move(unit));
      }
    }
    SetWizard(false);
  }
  // An empty enemy hierarchy, its tree showing.
  CHierarchyArray* ShownEmptyEnemyHierarchy() {
    demo.app.AnswerMessages({MsgResult::Ok});
    EXPECT_TRUE(doc.NewHierarchy(1, true));
    demo.app.messages.clear();
    EXPECT_EQ(doc.GetTreeHierarchy(), units->GetHierarchy(1));
    return units->GetHierarchy(1);
  }
  void SelectInTree(CHierarchyArray* h, const std::string& text) {
    qor::HierarchyTree* tree = h->GetTree();
    ASSERT_NE(tree, nullptr);
    tree->SelectItem(tree->FindItemByText(text));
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
};

TEST_F(HierarchyServices, AutoGenerateGivesOneElementPerUnitKeyedByItsArray) {
  EnemyArrays({3, 4});
  demo.app.AnswerMessages({MsgResult::Ok});  // replace the loaded enemy hierarchy
  ASSERT_TRUE(doc.NewHierarchy(1, false));
  const CHierarchyArray* h = units->GetHierarchy(1);
  ASSERT_EQ(h->GetChildCount(), 7);
  for (int a = 0; a < 2; ++a) {
    for (int i = 0; i < (a == 0 ? 3 : 4); ++i) {
      int level = 0;
      const CHierarchyElement* e = h->FindElementOfUnit(i, a, 1, &level);
      ASSERT_NE(e, nullptr) << a << "." << i;
      EXPECT_EQ(level, 8);
      EXPECT_EQ(e->m_name, "E" + std::to_string(a) + "." + std::to_string(i));
    }
  }
  EXPECT_EQ(doc.GetTreeHierarchy(), h) << "the new hierarchy's tree is shown";
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(HierarchyServices, ElementForAUnitRefusals) {
  EnemyArrays({2});
  CHierarchyArray* h = ShownEmptyEnemyHierarchy();
  ASSERT_NE(units->AddElementForUnit(CTaskOrg(0, 0), h, h, db), nullptr);

  // A second element for unit 0: its name is taken, and after a new name
  // the unit's own element still refuses it.
  demo.app.AnswerMessages({MsgResult::Yes});
  demo.app.AnswerText({std::string("Fresh")});
  EXPECT_EQ(units->AddElementForUnit(CTaskOrg(0, 0), h, h, db), nullptr);
  EXPECT_EQ(Asked("This element name already exists.\nDo you want to choose another one?"), 1);
  EXPECT_EQ(Asked("This unit already has an associated element"), 1);
  EXPECT_EQ(h->GetChildCount(), 1);

  // A platoon holding its Max Units refuses without a word.
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  platoon->m_name = "Full";
  platoon->m_maxUnits = 0;
  CHierarchyPlatoon* full = platoon.get();
  h->AdoptChild(std::move(platoon));
  demo.app.messages.clear();
  EXPECT_EQ(units->AddElementForUnit(CTaskOrg(1, 0), full, h, db), nullptr);
  EXPECT_TRUE(demo.app.messages.empty());
  full->m_maxUnits = -99;  // no limit
  EXPECT_NE(units->AddElementForUnit(CTaskOrg(1, 0), full, h, db), nullptr);

  // A unit that does not exist gets none.
  EXPECT_EQ(units->AddElementForUnit(CTaskOrg(9, 0), h, h, db), nullptr);
}

// Where a new level lands, by the tree's selection and the menu's form.
TEST_F(HierarchyServices, LevelsArePlacedByTheTreeSelection) {
  EnemyArrays({4});
  CHierarchyArray* h = ShownEmptyEnemyHierarchy();
  auto company = std::make_unique<CHierarchyCompany>();
  company->m_name = "Co";
  company->m_maxUnits = -99;
  h->AdoptCompany(std::move(company));
  h->FillTree(units);

  // A platoon at the selected company (tree menu), the selected units
  // joining it on Yes.
  SelectInTree(h, "Co");
  demo.app.AnswerDialogs(
      {Type({{CHierarchyPlatoonDialog::kName, "P1"}, {CHierarchyPlatoonDialog::kMaxUnits, "-99"}})});
  demo.app.AnswerMessages({MsgResult::Yes});
  auto two = Selection(1, {{0, 0}, {1, 0}});
  ASSERT_TRUE(doc.AddHierarchyLevelAtNode(2, two.get()));
  CHierarchyCompany* co = nullptr;
  CHierarchyPlatoon* p1 = h->FindPlatoonAndCompany("P1", &co);
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(co, h->FindCompany("Co"));
  EXPECT_EQ(p1->GetChildCount(), 2);
  EXPECT_EQ(Asked("Do you wish to add the selected units to the new hierarchy?"), 1);

  // The menu bar's form puts the next platoon at the top level; No keeps
  // the units out.
  SelectInTree(h, "Co");
  demo.app.AnswerDialogs(
      {Type({{CHierarchyPlatoonDialog::kName, "P2"}, {CHierarchyPlatoonDialog::kMaxUnits, "-99"}})});
  demo.app.AnswerMessages({MsgResult::No});
  auto other = Selection(1, {{2, 0}});
  ASSERT_TRUE(doc.AddHierarchyLevel(2, other.get()));
  co = nullptr;
  CHierarchyPlatoon* p2 = h->FindPlatoonAndCompany("P2", &co);
  ASSERT_NE(p2, nullptr);
  EXPECT_EQ(co, nullptr);
  EXPECT_EQ(p2->GetChildCount(), 0);

  // Elements for the units under the selected platoon; an element request
  // answered No adds nothing.
  SelectInTree(h, "P2");
  demo.app.AnswerMessages({MsgResult::Yes});
  ASSERT_TRUE(doc.AddHierarchyLevelAtNode(1, other.get()));
  EXPECT_EQ(p2->GetChildCount(), 1);
  auto last = Selection(1, {{3, 0}});
  demo.app.AnswerMessages({MsgResult::No});
  EXPECT_FALSE(doc.AddHierarchyLevelAtNode(1, last.get()));
  EXPECT_EQ(h->FindElementOfUnit(3, 0, 1, nullptr), nullptr);

  // A cancelled dialog adds nothing.
  const uint64_t before = qor::runner::StateDigest(doc);
  EXPECT_FALSE(doc.AddHierarchyLevel(4, nullptr));
  EXPECT_EQ(qor::runner::StateDigest(doc), before);
}

TEST_F(HierarchyServices, InTheWizardANewPlatoonGetsNoElements) {
  EnemyArrays({2});
  CHierarchyArray* h = ShownEmptyEnemyHierarchy();
  SetWizard(true);
  demo.app.AnswerDialogs(
      {Type({{CHierarchyPlatoonDialog::kName, "W"}, {CHierarchyPlatoonDialog::kMaxUnits, "-99"}})});
  auto two = Selection(1, {{0, 0}, {1, 0}});
  ASSERT_TRUE(doc.AddHierarchyLevel(2, two.get()));
  EXPECT_TRUE(demo.app.messages.empty()) << "nothing asked";
  ASSERT_NE(h->FindPlatoon("W"), nullptr);
  EXPECT_EQ(h->FindPlatoon("W")->GetChildCount(), 0);
  EXPECT_FALSE(doc.AddHierarchyLevel(1, two.get())) << "an element request fails in the wizard";
}

TEST_F(HierarchyServices, EditTreeItemEditsTheSelectedElement) {
  EnemyArrays({1});
  CHierarchyArray* h = ShownEmptyEnemyHierarchy();
  ASSERT_NE(units->AddElementForUnit(CTaskOrg(0, 0), h, h, db), nullptr);
  h->FillTree(units);
  doc.SetModifiedFlag(false);
  EXPECT_FALSE(doc.EditTreeItem()) << "nothing selected";
  SelectInTree(h, "E0.0");
  demo.app.AnswerDialogs({Type({{CHierarchyElementDialog::kName, "Lead"}})});
  ASSERT_TRUE(doc.EditTreeItem());
  EXPECT_EQ(h->GetChild(0)->m_name, "Lead");
  EXPECT_TRUE(doc.IsModified());
}

// Adding a unit: the element question, the Unit Data dialog, the element.
TEST_F(HierarchyServices, AddUnitWithItsElementAndItsUndo) {
  EnemyArrays({1});
  CHierarchyArray* h = ShownEmptyEnemyHierarchy();
  demo.app.AnswerMessages({MsgResult::Yes});
  demo.app.AnswerDialogs({Type({{CUnitDataDialog::kName, "Added"}})});
  int array = qor::kNotSet;
  const int index = doc.AddUnit(1, &array);
  ASSERT_EQ(index, 1);
  EXPECT_EQ(array, 0);
  EXPECT_EQ(units->GetPlan(1, 0)->GetAt(1)->m_name, "Added");
  EXPECT_NE(h->FindElementOfUnit(1, 0, 1, nullptr), nullptr);

  // An element name already used, and the rename refused: no unit either.
  h->FindElementOfUnit(1, 0, 1, nullptr)->m_name = "Clash";
  const uint64_t before = qor::runner::StateDigest(doc);
  demo.app.AnswerMessages({MsgResult::Yes, MsgResult::No});
  demo.app.AnswerDialogs({Type({{CUnitDataDialog::kName, "Clash"}})});
  EXPECT_EQ(doc.AddUnit(1, &array), -99);
  EXPECT_EQ(units->GetPlan(1, 0)->GetSize(), 2);
  EXPECT_EQ(qor::runner::StateDigest(doc), before);
  EXPECT_EQ(Asked("This element name already exists.\nDo you want to choose another one?"), 1);
}

TEST_F(HierarchyServices, UnitArraysAreNamedInTheUnitArrayDialog) {
  EnemyArrays({1});  // array "1"
  // A used name, then a free one.
  demo.app.AnswerDialogs(
      {Type({{CUnitArrayDialog::kName, "1"}}), Type({{CUnitArrayDialog::kName, "Second"}})});
  ASSERT_TRUE(doc.NewSideUnitArray(1));
  EXPECT_EQ(Asked("This name has been used.\nChoose another.\n"), 1);
  ASSERT_EQ(units->GetPlanCount(1), 2);
  EXPECT_EQ(units->GetPlan(1, 1)->m_arrayName, "Second");
  EXPECT_EQ(units->GetPlan(1, 1)->m_auxName, db->m_fileName);
  // Cancelled: no array.
  EXPECT_FALSE(doc.NewSideUnitArray(1));
  EXPECT_EQ(units->GetPlanCount(1), 2);
  // Renaming the chosen array.
  demo.app.AnswerChoices({0});
  demo.app.AnswerDialogs({Type({{CUnitArrayDialog::kName, "Renamed"}})});
  EXPECT_TRUE(units->RenameUnitArray(1));
  EXPECT_EQ(units->GetPlan(1, 0)->m_arrayName, "Renamed");
}

TEST_F(HierarchyServices, EditUnitThroughUnitData) {
  EnemyArrays({2});
  demo.app.AnswerDialogs({Type({{CUnitDataDialog::kName, "Edited"}})});
  ASSERT_TRUE(doc.EditUnit(1, 0, 1));
  EXPECT_EQ(units->GetPlan(1, 0)->GetAt(1)->m_name, "Edited");
  EXPECT_FALSE(doc.EditUnit(0, 5, 1)) << "no such array";
  demo.app.AnswerChoices({0, 0});  // the array, then the unit
  demo.app.AnswerDialogs({Type({{CUnitDataDialog::kName, "Chosen"}})});
  ASSERT_TRUE(doc.EditSideUnits(1));
  EXPECT_EQ(units->GetPlan(1, 0)->GetAt(0)->m_name, "Chosen");
}

}  // namespace

// A platoon elects its leader when an element joins it: only one that the
// author made able to lead and gave a rank (a new element has none) in its
// Hierarchy Element Data window.
TEST_F(HierarchyServices, APlatoonIsLedOnlyByAnElementAbleToLeadWithARank) {
  EnemyArrays({3});
  CHierarchyArray* h = ShownEmptyEnemyHierarchy();
  for (int i = 0; i < 3; ++i) ASSERT_NE(units->AddElementForUnit(CTaskOrg(i, 0), h, h, db), nullptr);
  SetWizard(true);
  demo.app.AnswerDialogs(
      {Type({{CHierarchyPlatoonDialog::kName, "W"}, {CHierarchyPlatoonDialog::kMaxUnits, "4"}})});
  ASSERT_TRUE(doc.AddHierarchyLevel(2, nullptr));
  const CHierarchyPlatoon* w = h->FindPlatoon("W");
  ASSERT_NE(w, nullptr);
  struct Row {
    const char* element;
    const char* rank;
    bool able;
    bool leads;
  };
  for (const Row& r :
       {Row{"E0.0", "-99", true, false}, Row{"E0.1", "1", false, false}, Row{"E0.2", "2", true, true}}) {
    SelectInTree(h, r.element);
    demo.app.AnswerDialogs({[r](DialogController& d) {
      d.SetControlText(CHierarchyElementDialog::kRank, r.rank);
      d.SetControlText(CHierarchyElementDialog::kPlatoonLeaderCapable, r.able ? "1" : "0");
      d.PressButton(CHierarchyElementDialog::kPlatoonLeaderCapable);
      d.PressOK();
    }});
    ASSERT_TRUE(doc.EditTreeItem()) << r.element;
    int top = 0;
    ASSERT_TRUE(h->MoveByName(r.element, "W", &top, units, nullptr, nullptr, db)) << r.element;
    EXPECT_EQ(w->m_hasLeader != 0, r.leads) << r.element;
    const CHierarchyElement* leader = w->GetLeaderElement();
    EXPECT_EQ(leader ? leader->m_name : std::string(), r.leads ? r.element : "") << r.element;
  }
}
