/*
 * Supplies the data behind the map view's context menus: command id families, toggle tables,
 * status-bar prompts and the unit menu's layout. Ids tie these together, as a menu item carries
 * one, ToggleBit turns it into an order bit and ContextPrompt into a text. MenuUnit and MenuNode
 * remember what a menu was opened for, and Resolve must be called again when a command runs
 * because the unit or node may be gone by then. The tables are built once and shared.
 */
#include "game/view/context_menus.h"

#include <QAction>
#include <QMenu>
#include <map>

#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/popup_menu.h"
#include "model/forces/task_org_array.h"
#include "model/forces/ui/info_windows.h"
#include "model/units/ui/unit_pages.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace qor {

namespace {

// The game's lists of the tree's and the markers' menus.
const std::vector<FamilyIds> kFamilies = {
    {MenuFamily::kFormation, false, ctx::kTreeFormationFirst, ctx::kTreeFormationNone, ctx::kTreePositionArea,
     ctx::kTreeSbf},
    {MenuFamily::kMission, false, ctx::kTreeMissionFirst, ctx::kTreeMissionNone, 0, 0},
    {MenuFamily::kTacSop, false, ctx::kTreeTacSopFirst, 0, 0, 0},
    {MenuFamily::kFormation, true, ctx::kNodeFormationFirst, ctx::kNodeFormationNone, ctx::kNodePositionArea,
     ctx::kNodeSbf},
    {MenuFamily::kMission, true, ctx::kNodeMissionFirst, ctx::kNodeMissionNone, 0, 0},
    {MenuFamily::kTacSop, true, ctx::kNodeTacSopFirst, 0, 0, 0},
};

const char* const kFormationPrompt = "Order this unit to enter the selected formation.\nFormation";
const char* const kMissionPrompt = "Order this unit to execute this mission.\nMission";
const char* const kTacSopPrompt = "Change the SOP behavior for this mission.\nTACSOP";

// Prompts for commands with an id of their own. The map is built on the first call and then
// reused, so the references handed out stay valid.
const std::map<int, const char*>& FixedPrompts() {
  static const std::map<int, const char*> prompts = [] {
    std::map<int, const char*> p;
    // Each pass fills one set of ids, first the tree's and then the markers', so both menus show
    // the same text.
    for (bool marker : {false, true}) {
      p[marker ? ctx::kNodePositionArea : ctx::kTreePositionArea] =
          "Order this unit to occupy a Position Area.\nPosition Area";
      p[marker ? ctx::kNodeSbf : ctx::kTreeSbf] =
          "Order this unit to assume a Support By Fire Position, Firing Line, or a defensive "
          "position.\nSBF/ Defense";
      p[marker ? ctx::kNodeFormationNone : ctx::kTreeFormationNone] =
          "Cancel any active formations for this unit.\nCancel Formation";
      p[marker ? ctx::kNodeMissionNone : ctx::kTreeMissionNone] =
          "Cancel any active mission for this unit.\nCancel Mission";
    }
    // The plain numbers from here to Do Not Emplace are the ids in NodeOrderToggles. The tree's
    // and unit menu's toggles have no entry, so ContextPrompt gives an empty text for them.
    p[33135] = "Stop or start movement for this unit and its sub-units.\nStop";
    p[33136] = "Order this hierarchy and its sub-units to begin or end sprinting.\nSprint";
    p[33137] = "Order this unit and its sub-units to begin or end holding fire.\nHold Fire";
    p[33138] = "Order this unit and its sub-units to enter or leave defilade.\nDefilade";
    p[33341] = "Order the units in this platoon or company to begin or stop generating smoke.\nSmoke";
    p[33405] = "Order the units in this platoon or company to begin or stop emitting radar waves.\nRadiate";
    p[33139] = "Order this unit's sub-units to move at the speed of the slowest sub-unit.\nMarch Speed";
    p[33140] =
        "Instruct this unit and its sub-units to hide (enter defilade, stop, stop sprinting), if "
        "engaged.\nHide On Contact";
    p[33141] =
        "Instruct this unit and its sub-units to attempt to bypass natural and man-made obstacles it "
        "encounters.\nBypass Obstacles.";
    p[33142] =
        "Instruct this unit and its sub-units to prepare to engage (i.e. stop, leave hold fire, stop "
        "sprinting), if engaged.\nEngage on Contact";
    p[33143] =
        "Instruct this unit and its sub-units to dismount its carried elements if engaged.\nDismount On "
        "Contact";
    p[33220] = "Instruct this unit and its sub-units not to emplace when it stops.\nDo Not Emplace";
    p[ctx::kNodeSuppress] = "Order this unit's sub-units to suppress an area with direct fire.\nSuppress";
    p[ctx::kNodeInfo] = "Open an information window for this element\nHierarchy Info";
    p[ctx::kNodePathEdit] = "Edit the path for this element.\nPath Edit";
    p[ctx::kNodeRecall] =
        "Recall those elements which are temporarily not responding to orders from this platoon or "
        "company.\nRecall";
    return p;
  }();
  return prompts;
}

}  // namespace

// Calls the two-argument overload with this game's id table; it is not recursion.
FamilyCommand DecodeFamilyCommand(int id) { return DecodeFamilyCommand(id, kFamilies); }

int FamilyCommandId(MenuFamily family, bool marker, int index) {
  return FamilyCommandId(family, marker, index, kFamilies);
}

// March Speed has no row here, so ToggleBit gives 0 for kUnitMarchSpeed, while the tree and marker
// tables map their own ids for it to 0x200.
const std::vector<OrderToggle>& UnitOrderToggles() {
  static const std::vector<OrderToggle> table = {
      {ctx::kUnitStop, 0x1},
      {ctx::kUnitSprint, 0x8},
      {ctx::kUnitHoldFire, 0x2},
      {ctx::kUnitDefilade, 0x4},
      {ctx::kUnitSmoke, 0x20},
      {ctx::kUnitRadiate, 0x40},
      {ctx::kUnitHideOnContact, 0x400},
      {ctx::kUnitBypassObstacles, 0x1000},
      {ctx::kUnitEngageOnContact, 0x800},
      {ctx::kUnitDismountOnContact, 0x2000},
      {ctx::kUnitDoNotEmplace, 0x4000},
  };
  return table;
}

// The bits are those of the marker table and only the ids differ: 0x1 is 33126 here and 33135
// there. A new order needs a row in each table whose menu offers it.
const std::vector<OrderToggle>& TreeOrderToggles() {
  static const std::vector<OrderToggle> table = {
      {33126, 0x1},   {33127, 0x8},   {33128, 0x2},    {33129, 0x4},   {33340, 0x20},   {33406, 0x40},
      {33130, 0x200}, {33131, 0x400}, {33132, 0x1000}, {33133, 0x800}, {33134, 0x2000}, {33219, 0x4000},
  };
  return table;
}

const std::vector<OrderToggle>& NodeOrderToggles() {
  static const std::vector<OrderToggle> table = {
      {33135, 0x1},   {33136, 0x8},   {33137, 0x2},    {33138, 0x4},   {33341, 0x20},   {33405, 0x40},
      {33139, 0x200}, {33140, 0x400}, {33141, 0x1000}, {33142, 0x800}, {33143, 0x2000}, {33220, 0x4000},
  };
  return table;
}

// No row has a zero bit, so 0 can only mean that the id is not a toggle of this table. For
// example, 33139 in the marker table gives 0x200, but 0 in the tree's.
int ToggleBit(const std::vector<OrderToggle>& table, int id) {
  for (const OrderToggle& t : table) {
    if (t.id == id) return t.bit;
  }
  return 0;
}

// Fixed ids are looked up first; what is left is decoded as a list item, and all items of a family
// share one prompt. With 20 items, the tree's formations run from 33167 to 33186, just below the
// markers' first at 33187.
std::string ContextPrompt(int id) {
  const auto& fixed = FixedPrompts();
  if (auto it = fixed.find(id); it != fixed.end()) return it->second;
  const FamilyCommand f = DecodeFamilyCommand(id);
  // Negative indexes stand for None, Position Area and SBF, whose prompts come from the fixed map,
  // so one that gets this far has no text.
  if (f.index < 0) return {};
  switch (f.family) {
    case MenuFamily::kFormation: return kFormationPrompt;
    case MenuFamily::kMission: return kMissionPrompt;
    case MenuFamily::kTacSop: return kTacSopPrompt;
    default: return {};
  }
}

std::unique_ptr<PopupMenu> LoadUnitMenu(bool friendly) {
  auto menu = std::make_unique<PopupMenu>();
  PopupMenu* popup = menu->AppendPopup("");
  popup->AppendItem("&Info...", ctx::kUnitInfo);
  popup->AppendItem("&Vehicle Specs...", ctx::kUnitSpecs);
  // A unit of another side gets only the two information items, so no orders can be given from its
  // menu.
  if (!friendly) return menu;
  // Separators take up positions too: Info 0, Specs 1, separator 2, Path Edit 3, LOS Fan 4,
  // separator 5. That puts Orders at 6, Actions at 7 and SOP at 8, so adding an item above them
  // shifts the places the capabilities rely on.
  popup->AppendSeparator();
  popup->AppendItem("&Path Edit", ctx::kUnitPathEdit);
  popup->AppendItem("&LOS Fan", ctx::kUnitLosFan);
  popup->AppendSeparator();
  // The capabilities add their items to these three popups by position.
  PopupMenu* orders = popup->AppendPopup("&Orders");
  orders->AppendItem("&Stop", ctx::kUnitStop);
  orders->AppendItem("S&print", ctx::kUnitSprint);
  orders->AppendItem("&Hold Fire", ctx::kUnitHoldFire);
  orders->AppendItem("&Defilade", ctx::kUnitDefilade);
  // The capabilities replace the placeholder, or drop the popup.
  popup->AppendPopup("Actions")->AppendSeparator();
  PopupMenu* sop = popup->AppendPopup("&SOP");
  PopupMenu* fire = sop->AppendPopup("&Fire Control");
  fire->AppendItem("&Max Range", ctx::kUnitMaxRange);
  fire->AppendItem("&Field of Fire", ctx::kUnitFieldOfFire);
  fire->AppendItem("F&C Copy", ctx::kFcCopy);
  fire->AppendItem("FC &Paste", ctx::kFcPaste);
  fire->AppendItem("FC &Delete", ctx::kFcDelete);
  sop->AppendItem("&Suppress", ctx::kUnitSuppress);
  sop->AppendItem("&March Speed", ctx::kUnitMarchSpeed);
  sop->AppendItem("&Hide On Contact", ctx::kUnitHideOnContact);
  sop->AppendItem("&Bypass Obstacles", ctx::kUnitBypassObstacles);
  sop->AppendItem("&Engage on Contact", ctx::kUnitEngageOnContact);
  popup->AppendSeparator();
  popup->AppendItem("Rejoin", ctx::kUnitRejoin);
  popup->AppendItem("&Detach", ctx::kUnitDetach);
  return menu;
}

// Passes ContextPrompt along as the source of the status tips.
void FillQMenu(QMenu& menu, const PopupMenu& popup) { FillQMenu(menu, popup, ContextPrompt); }

// The indexes are stored even when no unit is found, but identity is then null and Resolve will
// refuse it.
void MenuUnit::Set(int index, int planIndex, int sideIndex, UnitsComponent* units) {
  unit = index;
  plan = planIndex;
  side = sideIndex;
  const CUnit* found = units ? units->GetUnit(index, planIndex, sideIndex) : nullptr;
  identity = found;
  name = found ? found->m_name : std::string();
}

// The indexes may point at another unit once the lists have changed, so the address must match as
// well. The name is compared too, because a new unit can be given a deleted one's address.
CUnit* MenuUnit::Resolve(UnitsComponent* units) const {
  if (!units || !identity || unit < 0 || plan < 0 || side < 0) return nullptr;
  CUnit* found = units->GetUnit(unit, plan, side);
  return found && found == identity && found->m_name == name ? found : nullptr;
}

// A null node leaves an empty name and side -1, either of which makes Resolve return null.
void MenuNode::Set(const CHierarchyPlatoon* node) {
  name = node ? node->m_name : std::string();
  side = node ? node->m_side : -1;
}

// Finds the node by side and name alone, without an address. Platoons are searched before
// companies, so a platoon wins if both share a name.
CHierarchyPlatoon* MenuNode::Resolve(UnitsComponent* units) const {
  if (!units || name.empty() || side < 0) return nullptr;
  CHierarchyArray* hierarchy = units->GetHierarchy(side);
  if (!hierarchy) return nullptr;
  if (CHierarchyPlatoon* platoon = hierarchy->FindPlatoon(name)) return platoon;
  return hierarchy->FindCompany(name);
}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// destroying them needs the full definitions included above.
ViewContextState::ViewContextState() = default;
ViewContextState::~ViewContextState() = default;

}  // namespace qor
