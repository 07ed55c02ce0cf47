// The right button and the context menus of the map view: the command id
// families and their list positions, the menus a right release opens (unit,
// marker, pick lists) with their check marks, the right-press chain through
// the tool modes, and commands whose id, index or target is no longer good.
#include "game/view/context_menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/popup_menu.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

// --- the families ----------------------------------------------------------------------------------

TEST(ContextFamilies, IdsMapToListPositionsBothWays) {
  struct Row {
    MenuFamily family;
    bool marker;
    int first;
  };
  const Row rows[] = {
      {MenuFamily::kFormation, false, 33167}, {MenuFamily::kMission, false, 33229},
      {MenuFamily::kTacSop, false, 33289},    {MenuFamily::kFormation, true, 33187},
      {MenuFamily::kMission, true, 33249},    {MenuFamily::kTacSop, true, 33309},
  };
  std::set<int> seen;
  for (const Row& row : rows) {
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(FamilyCommandId(row.family, row.marker, i), row.first + i);
      const FamilyCommand f = DecodeFamilyCommand(row.first + i);
      EXPECT_EQ(f.family, row.family) << row.first + i;
      EXPECT_EQ(f.marker, row.marker) << row.first + i;
      EXPECT_EQ(f.index, i) << row.first + i;
      EXPECT_TRUE(seen.insert(row.first + i).second) << "id used twice: " << row.first + i;
    }
    // Past the twentieth position there is no item of the family.
    EXPECT_EQ(FamilyCommandId(row.family, row.marker, 20), 0);
    const FamilyCommand past = DecodeFamilyCommand(row.first + 20);
    EXPECT_FALSE(past.family == row.family && past.marker == row.marker);
  }
  // The fixed items and their indexes.
  const std::map<int, std::pair<MenuFamily, int>> fixed = {
      {33165, {MenuFamily::kFormation, -1}},  {33284, {MenuFamily::kFormation, -99}},
      {33286, {MenuFamily::kFormation, -88}}, {33227, {MenuFamily::kMission, -1}},
      {33166, {MenuFamily::kFormation, -1}},  {33287, {MenuFamily::kFormation, -99}},
      {33288, {MenuFamily::kFormation, -88}}, {33228, {MenuFamily::kMission, -1}},
  };
  for (const auto& [id, expected] : fixed) {
    const FamilyCommand f = DecodeFamilyCommand(id);
    EXPECT_EQ(f.family, expected.first) << id;
    EXPECT_EQ(f.index, expected.second) << id;
    EXPECT_EQ(f.marker, id == 33166 || id == 33287 || id == 33288 || id == 33228) << id;
    EXPECT_EQ(FamilyCommandId(f.family, f.marker, f.index), id);
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
  // TACSOP has no None, a mission no areas; other ids are no family.
  EXPECT_EQ(FamilyCommandId(MenuFamily::kTacSop, false, -1), 0);
  EXPECT_EQ(FamilyCommandId(MenuFamily::kMission, true, -88), 0);
  for (int id : {33164, 33329, 33001, 33126, 0, -1})
    EXPECT_EQ(DecodeFamilyCommand(id).family, MenuFamily::kNone);
  // The prompts of the families.
  EXPECT_EQ(ContextPrompt(33186), "Order this unit to enter the selected formation.\nFormation");
  EXPECT_EQ(ContextPrompt(33268), "Order this unit to execute this mission.\nMission");
  EXPECT_EQ(ContextPrompt(33328), "Change the SOP behavior for this mission.\nTACSOP");
  EXPECT_EQ(ContextPrompt(33288), ContextPrompt(33286));
}

// --- menus on the map --------------------------------------------------------------------------

// One item of a shown menu.
struct Shown {
  std::string text;
  int id = 0;
  bool enabled = false, checked = false;
};

// The generated scenario with the view, formation templates and AI orders,
// and a menu runner that records each menu and chooses an id (or nothing).
class ContextMenus : public ::testing::Test {
 protected:
  // Whether the scenario's platoons have marker pictures.
  virtual bool Markers() const { return false; }
  void SetUp() override {
    scene = std::make_unique<ViewScene>(4, Markers(), Markers());
    ASSERT_TRUE(scene->opened);
    view = scene->view.get();
    units = scene->Doc().GetUnits();
    ASSERT_NE(units, nullptr);
    // Units are hit where their markers were drawn; no platoon or company
    // marker lies over them unless a test shows them.
    view->m_options.showVehicles = true;
    view->m_options.showPlatoons = view->m_options.showCompanies = false;
    view->m_menuRunner = [this](QMenu& menu, const QPoint&) -> QAction* {
      menus.push_back(Record(menu, ""));
      QAction* chosen = nullptr;
      if (!choose.empty()) {
        const int id = choose.front();
        choose.erase(choose.begin());
        for (QAction* a : CommandActions(menu)) {
          if (a->data().toInt() == id) chosen = a;
        }
      }
      return chosen;
    };
    Render();
  }
  // The generated database has no unit pictures: every unit gets the marker
  // of an unidentified unit, placed where the view shows it.
  void Render() {
    view->RenderNow();
    for (int side : {0, 1}) {
      CUnitArray* list = units->GetUnitArray(side, 0);
      for (int i = 0; list && i < list->GetSize(); ++i) {
        CUnit* u = list->GetUnit(i);
        if (!u->m_marker) u->LoadUnidentifiedMarker(scene->Doc().GetDatabase());
        u->PlaceMarker(scene->Doc().GetGameMap());
      }
    }
  }
  static std::vector<Shown> Record(const QMenu& menu, const std::string& path) {
    std::vector<Shown> out;
    for (QAction* a : menu.actions()) {
      if (a->isSeparator()) continue;
      const std::string text = path + a->text().toStdString();
      if (a->menu()) {
        out.push_back({text + ">", 0, a->isEnabled(), false});
        for (const Shown& s : Record(*a->menu(), text + ">")) out.push_back(s);
      } else {
        out.push_back({text, a->data().toInt(), a->isEnabled(), a->isChecked()});
      }
    }
    return out;
  }
  static const Shown* Find(const std::vector<Shown>& menu, const std::string& text) {
    for (const Shown& s : menu) {
      if (s.text == text) return &s;
    }
    return nullptr;
  }
  CUnit* Friendly(int i) { return units->GetFriendlyUnits()->GetUnit(i); }
  // The viewport point over a map point.
  QPoint At(float x, float y) {
    CPoint p;
    scene->Doc().GetGameMap()->MapToView(x, y, &p.x, &p.y);
    return QPoint(p.x, p.y);
  }
  void RightClick(QPoint p) {
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, p);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, p);
  }
  CHierarchyPlatoon* FirstPlatoon(int side) {
    CHierarchyArray* h = units->GetHierarchy(side);
    return h ? h->FindPlatoon(PlatoonName(side)) : nullptr;
  }
  std::string PlatoonName(int side) {
    CHierarchyArray* h = units->GetHierarchy(side);
    for (int i = 0; h && i < h->GetChildCount(); ++i) {
      auto* node = dynamic_cast<CHierarchyPlatoon*>(h->GetChildObject(i));
      if (node && !dynamic_cast<CHierarchyCompany*>(node)) return node->m_name;
    }
    return {};
  }

  std::unique_ptr<ViewScene> scene;
  CQorView* view = nullptr;
  CQorUnits* units = nullptr;
  std::vector<std::vector<Shown>> menus;
  std::vector<int> choose;
};

TEST_F(ContextMenus, RightReleaseOverAFriendlyUnitOpensItsMenuWithItsChecks) {
  CUnit* unit = Friendly(0);
  ASSERT_NE(unit, nullptr);
  unit->m_holdFire = 1;
  // Move the others away so that only this unit lies under the cursor.
  for (int i = 1; i < units->GetFriendlyUnits()->GetSize(); ++i) Friendly(i)->m_x += 400.0f;
  Render();
  RightClick(At(unit->m_x, unit->m_y));
  ASSERT_EQ(menus.size(), 1u);
  const std::vector<Shown>& menu = menus[0];
  ASSERT_NE(Find(menu, "&Info..."), nullptr);
  ASSERT_NE(Find(menu, "&Orders>&Hold Fire"), nullptr);
  EXPECT_TRUE(Find(menu, "&Orders>&Hold Fire")->checked);
  EXPECT_FALSE(Find(menu, "&Orders>S&print")->checked);
  EXPECT_NE(Find(menu, "&SOP>&Fire Control>F&C Copy"), nullptr);
  EXPECT_FALSE(Find(menu, "&SOP>&Fire Control>F&C Copy")->enabled) << "no fire control to copy";
  EXPECT_EQ(Find(menu, "&Orders>&Creep"), nullptr);

  // Choosing Stop from it toggles the order and leaves the Stop pick mode on.
  choose = {33005};
  RightClick(At(unit->m_x, unit->m_y));
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_TRUE(view->IsOrderPickModeOn(0x1));
  EXPECT_TRUE(view->IsContextMenuBlocked()) << "a pick mode holds the mouse";
  // The next right press ends the mode and opens nothing.
  RightClick(At(unit->m_x, unit->m_y));
  EXPECT_EQ(menus.size(), 2u);
  EXPECT_FALSE(view->IsOrderPickModeOn(0x1));
}

TEST_F(ContextMenus, TwoUnitsUnderTheCursorGiveAPickListThatOpensTheChosenUnitsMenu) {
  CUnit* a = Friendly(0);
  CUnit* b = Friendly(1);
  ASSERT_TRUE(a && b);
  b->m_x = a->m_x;
  b->m_y = a->m_y;
  b->m_sprint = 1;
  Render();
  choose = {32994};  // "Unit2"
  RightClick(At(a->m_x, a->m_y));
  ASSERT_EQ(menus.size(), 2u) << "the pick list, then the unit's menu";
  ASSERT_GE(menus[0].size(), 2u);
  EXPECT_EQ(menus[0][0].id, 32993);
  EXPECT_EQ(menus[0][1].text, b->m_name);
  EXPECT_TRUE(Find(menus[1], "&Orders>S&print")->checked) << "the second unit's menu";
  EXPECT_EQ(view->m_context.unitPickList, nullptr) << "the list goes with its command";
  // Unit8 with no list, or past a list's end, does nothing.
  EXPECT_FALSE(view->RunContextCommand(33000));
  view->m_context.unitPickList = std::make_unique<CTaskOrgArray>();
  view->m_context.unitPickList->Add(std::make_unique<CTaskOrg>(0, 0));
  EXPECT_FALSE(view->RunContextCommand(33000));
  EXPECT_EQ(view->m_context.unitPickList, nullptr);
  EXPECT_EQ(menus.size(), 2u);
}

TEST_F(ContextMenus, RightPressStepsBackThroughTheToolModesInOrder) {
  const QPoint empty(5, 5);  // nothing there
  ViewToolState& t = view->m_tool;
  // LOS fan: all modes end.
  view->StartLosFanFromUnit(0, 0, 0);
  RightClick(empty);
  EXPECT_FALSE(t.losFanMode);
  // During a unit move the press adds a fan from the point and the move goes on.
  t.singleUnitMove = true;
  RightClick(empty);
  EXPECT_TRUE(t.losFanMode);
  EXPECT_EQ(t.losUnit, -99);
  EXPECT_TRUE(t.singleUnitMove);
  t.singleUnitMove = false;
  view->CancelToolModes();
  // An order pick mode ends.
  view->StartOrderPickMode(0x2);
  RightClick(empty);
  EXPECT_FALSE(view->IsOrderPickModeOn(0x2));
  // Upload steps back from the receiver to the carrier.
  t.uploadMode = t.uploadStage2 = true;
  t.carrierUnit = 0;
  RightClick(empty);
  EXPECT_TRUE(t.uploadMode);
  EXPECT_TRUE(t.uploadStage1);
  EXPECT_FALSE(t.uploadStage2);
  EXPECT_EQ(t.carrierUnit, -99);
  view->CancelToolModes();
  // Field of fire: the picked unit goes, the pick stays.
  view->StartPickWithUnit(0x100, 0, 0, 0);
  RightClick(empty);
  EXPECT_TRUE(t.fieldOfFirePick);
  EXPECT_EQ(t.fieldOfFireUnit, -99);
  // Without a picked unit, on empty ground: consumed, no menu, still on.
  RightClick(empty);
  EXPECT_TRUE(t.fieldOfFirePick);
  view->CancelToolModes();
  // Suppress with a picked unit: undone.
  view->StartPickWithUnit(0x10000, 0, 0, 0);
  RightClick(empty);
  EXPECT_EQ(t.suppressUnit, -99);
  view->CancelToolModes();
  EXPECT_TRUE(menus.empty()) << "no press meant for a mode opens a menu";
  // A double click's release opens nothing either.
  CUnit* unit = Friendly(0);
  QTest::mouseDClick(view->viewport(), Qt::RightButton, {}, At(unit->m_x, unit->m_y));
  EXPECT_TRUE(menus.empty());
}

TEST_F(ContextMenus, PathEditTargetTogglesANodesStopAndBlocksMenus) {
  CUnit* unit = Friendly(0);
  ASSERT_TRUE(view->StartPathEditForUnit(0, 0, 0));
  ASSERT_NE(view->m_tool.workingPath, nullptr);
  ASSERT_GT(view->m_tool.workingPath->GetSize(), 1);
  CNode* node = view->m_tool.workingPath->GetAt(1);
  const bool had = node->HasStop();
  Render();
  RightClick(At(node->m_x, node->m_y));
  EXPECT_NE(node->HasStop(), had);
  RightClick(At(unit->m_x, unit->m_y));
  EXPECT_TRUE(menus.empty()) << "path edit with a target holds the mouse";
}

TEST_F(ContextMenus, MarkerMenuGivesFormationsAndTogglesToTheNode) {
  // Templates and AI orders whose names show the echelon rewrite.
  auto templates = std::make_unique<CFormationTemplateArray>();
  for (const char* name : {"Platoon Wedge", "Battalion Line"}) {
    auto t = std::make_unique<CFormationPlatoonTemplate>();
    t->m_name = name;
    templates->Add(std::move(t));
  }
  auto company = std::make_unique<CFormationCompanyTemplate>();
  company->m_name = "Company Column";
  templates->Add(std::move(company));
  units->SetFormationTemplates(std::move(templates));
  auto sop = std::make_unique<CUnitOrderArray>();
  auto order = std::make_unique<CUOrdAIOrder>();
  order->m_orderName = "Company Screen";
  order->m_echelonMask = 2 | 4;
  sop->Add(std::move(order));
  units->SetOrderSOPList(std::move(sop));

  for (int side : {0, 1}) {
    CHierarchyPlatoon* platoon = FirstPlatoon(side);
    ASSERT_NE(platoon, nullptr) << side;
    platoon->m_hasLeader = 1;
    platoon->m_bosFlags = 0x1;
    menus.clear();
    view->ShowNodeMenu(platoon, QPoint(10, 10));
    ASSERT_EQ(menus.size(), 1u);
    const std::vector<Shown>& menu = menus[0];
    ASSERT_NE(Find(menu, "&Formation>&SBF/Defense"), nullptr);
    if (side == 0) {
      // Friendly, no setting: battalions become companies, platoons stay.
      EXPECT_NE(Find(menu, "&Formation>Platoon Wedge"), nullptr);
      EXPECT_NE(Find(menu, "&Formation>Company Line"), nullptr);
      EXPECT_NE(Find(menu, "Mission>Company Screen"), nullptr);
      EXPECT_EQ(Find(menu, "Mission>Company Screen")->id, 33249);
      EXPECT_EQ(Find(menu, "TACSOP>Company Screen")->id, 33309);
    } else {
      // Enemy, no setting: one echelon up.
      EXPECT_NE(Find(menu, "&Formation>Company Wedge"), nullptr);
      EXPECT_NE(Find(menu, "Mission>Battalion Screen"), nullptr);
    }
    EXPECT_EQ(Find(menu, "&Formation>&None")->id, 33166);
  }

  // A company's tree menu: its own templates and orders, rewritten alike.
  for (int side : {0, 1}) {
    CHierarchyCompany company;
    company.m_side = side;
    company.m_hasLeader = 1;
    company.m_bosFlags = 0x1;
    auto loaded = LoadHierarchyMenu(company.GetHierarchyMenuId());
    ASSERT_EQ(company.BuildHierarchyMenu(loaded.get(), units), 1);
    QMenu shown;
    FillQMenu(shown, *loaded->GetSubMenu(0));
    const std::vector<Shown> menu = Record(shown, "");
    const char* column = side == 0 ? "&Formation>Company Column" : "&Formation>Battalion Column";
    ASSERT_NE(Find(menu, column), nullptr) << side;
    EXPECT_EQ(Find(menu, column)->id, 33167);
    EXPECT_EQ(Find(menu, "&Formation>Platoon Wedge"), nullptr) << "platoon templates are not a company's";
    const char* screen = side == 0 ? "TACSOP>Company Screen" : "TACSOP>Battalion Screen";
    ASSERT_NE(Find(menu, screen), nullptr) << side;
    EXPECT_EQ(Find(menu, screen)->id, 33289);
  }

  // The Stop toggle from the friendly platoon's marker menu.
  CHierarchyPlatoon* platoon = FirstPlatoon(0);
  choose = {33135};
  menus.clear();
  view->ShowNodeMenu(platoon, QPoint(10, 10));
  EXPECT_TRUE(view->IsOrderPickModeOn(0x1));
  EXPECT_TRUE(view->m_tool.unitsSelected);
  ASSERT_NE(view->m_tool.selection, nullptr);
  EXPECT_GT(view->m_tool.selection->GetSize(), 0);
  menus.clear();
  view->ShowNodeMenu(platoon, QPoint(10, 10));
  EXPECT_TRUE(Find(menus[0], "&Orders>&Stop")->checked);
  // Sprint next: Stop's mode gives way to Sprint's.
  EXPECT_TRUE(view->RunContextCommand(33136));
  EXPECT_TRUE(view->IsOrderPickModeOn(0x8));
  EXPECT_FALSE(view->IsOrderPickModeOn(0x1));

  // A formation past the end of the list is refused and changes nothing.
  view->CancelToolModes();
  EXPECT_FALSE(view->RunContextCommand(33187 + 19));
  EXPECT_FALSE(view->m_tool.unitsSelected);
  // The first template is taken by the node; Formation None leaves a running
  // mode alone, a formation item ends it.
  view->StartOrderPickMode(0x4);
  EXPECT_TRUE(view->RunContextCommand(33166));
  EXPECT_TRUE(view->IsOrderPickModeOn(0x4));
  EXPECT_TRUE(view->RunContextCommand(33187));
  EXPECT_FALSE(view->IsOrderPickModeOn(0x4));
  EXPECT_TRUE(view->m_tool.unitsSelected);
}

class ContextMenusOnMarkers : public ContextMenus {
 protected:
  bool Markers() const override { return true; }
};

TEST_F(ContextMenusOnMarkers, RightReleaseOverAPlatoonMarkerOpensTheMarkersMenu) {
  view->m_options.showPlatoons = true;
  view->m_options.showVehicles = false;
  Render();
  CHierarchyPlatoon* platoon = units->GetHierarchy(0)->GetPlatoon(0);
  ASSERT_NE(platoon, nullptr);
  float x = 0, y = 0;
  ASSERT_TRUE(platoon->GetPosition(units, &x, &y, false));
  int px = 0, py = 0;
  scene->Doc().GetGameMap()->GetElevationMap()->MapToPixel(x, y, &px, &py);
  view->CenterOnMapPixel(px, py);
  Render();
  const QPoint p = At(x, y);
  int side = 0;
  ASSERT_NE(scene->Doc().FindPlatoonAtPoint(p.x(), p.y(), &side, true, false, false, false), nullptr);
  RightClick(p);
  ASSERT_EQ(menus.size(), 1u);
  const std::vector<Shown>& menu = menus[0];
  ASSERT_NE(Find(menu, "Info..."), nullptr);
  EXPECT_EQ(Find(menu, "Info...")->id, 33218);
  ASSERT_NE(Find(menu, "&Orders>&Stop"), nullptr);
  EXPECT_EQ(Find(menu, "&Orders>&Stop")->id, 33135);
  EXPECT_TRUE(Find(menu, "&Orders>&Stop")->enabled);
  EXPECT_EQ(view->ContextNode(), platoon);
}

TEST_F(ContextMenus, CommandsWhoseTargetIsGoneDoNothing) {
  CUnit* unit = Friendly(0);
  // The unit menu's target, then the unit goes (the document is emptied).
  view->m_context.target.Set(0, 0, 0, units);
  view->m_context.contextNode.Set(FirstPlatoon(0));
  ASSERT_NE(view->ContextNode(), nullptr);
  ASSERT_TRUE(view->ContextCommandState(33001).enabled);
  const std::string name = unit->m_name;
  unit->m_name = "someone else";  // another unit now under the address
  EXPECT_FALSE(view->RunContextCommand(33005));
  EXPECT_FALSE(view->IsOrderPickModeOn(0x1));
  unit->m_name = name;
  scene->Doc().DeleteContents();
  EXPECT_EQ(view->ContextNode(), nullptr);
  for (int id : {33005, 33135, 33187, 33249, 33309, 33218, 33209, 33331, 33282, 33144, 32993}) {
    EXPECT_FALSE(view->RunContextCommand(id)) << id;
    EXPECT_FALSE(view->ContextCommandState(id).checked) << id;
  }
  // Ids of no context command, and Pass Units without a session.
  for (int id : {0, -5, 33400, 33347, 33366}) EXPECT_FALSE(view->RunContextCommand(id)) << id;
  EXPECT_FALSE(view->ContextCommandState(33347).enabled);
  EXPECT_TRUE(menus.empty());
}

}  // namespace
}  // namespace qor::testing
