// The context menus' commands by id, and the menus as the builder loads
// them.
#include "builder/view/builder_context_commands.h"

#include <algorithm>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/popup_menu.h"
#include "model/scenario/qor_units.h"

namespace qor {

namespace {

// Sorts a context-menu command id into the unit, tree or map group and hands it to that group's
// run or state method, and assembles the popup menus that carry such ids. Run and State test the
// groups in the same order, so an id always reaches the runner that matches its state. Both give
// up at once when the view's input has no document. The menu builders are static and look up no
// document: LoadContextMenu lays out the fixed items by menu number, and for a platoon or company
// the node then fills in its own lists.
bool InRange(int id, int first) { return id >= first && id < first + bid::kContextListSize; }

// Membership here is what sends an id to the unit menu's methods; its position plays no part in
// that test. The static vector is built on the first call and handed out by reference, so later
// lookups make no copy.
const std::vector<int>& UnitIds() {
  static const std::vector<int> ids = {bid::kUnitMenuEditUnit,
                                       bid::kUnitMenuEditVehicle,
                                       bid::kUnitMenuPathEdit,
                                       bid::kUnitMenuLosFan,
                                       bid::kUnitMenuStop,
                                       bid::kUnitMenuSprint,
                                       bid::kUnitMenuHoldFire,
                                       bid::kUnitMenuDefilade,
                                       bid::kUnitMenuMaxRange,
                                       bid::kUnitMenuFieldOfFire,
                                       bid::kUnitMenuFcCopy,
                                       bid::kUnitMenuFcPaste,
                                       bid::kUnitMenuFcDelete,
                                       bid::kUnitMenuMarchSpeed,
                                       bid::kUnitMenuHideOnContact,
                                       bid::kUnitMenuMount,
                                       bid::kUnitMenuEngageOnContact,
                                       bid::kUnitMenuDismount,
                                       bid::kUnitMenuFireMission,
                                       bid::kUnitMenuDismountOnContact,
                                       bid::kUnitMenuBypassObstacles,
                                       bid::kUnitMenuRadiate,
                                       bid::kUnitMenuSmoke,
                                       bid::kUnitMenuDoNotEmplace,
                                       bid::kUnitMenuSuppress,
                                       bid::kUnitMenuRejoin,
                                       bid::kUnitMenuDetach,
                                       bid::kUnitMenuDeployMines};
  return ids;
}

// Holds the tree ids that stand alone. The numbered Formation, Mission and TACSOP entries are runs
// of consecutive ids and are tested by range in IsTreeId, so only their extra entries, such as the
// two None items, need a row here.
const std::vector<int>& TreeFixedIds() {
  static const std::vector<int> ids = {bid::kTreeMenuAddElement,
                                       bid::kTreeMenuAddPlatoon,
                                       bid::kTreeMenuAddCompany,
                                       bid::kTreeMenuAddElementAtNode,
                                       bid::kTreeMenuAddPlatoonAtNode,
                                       bid::kTreeMenuStop,
                                       bid::kTreeMenuSprint,
                                       bid::kTreeMenuHoldFire,
                                       bid::kTreeMenuDefilade,
                                       bid::kTreeMenuMarchSpeed,
                                       bid::kTreeMenuHideOnContact,
                                       bid::kTreeMenuBypassObstacles,
                                       bid::kTreeMenuEngageOnContact,
                                       bid::kTreeMenuDismountOnContact,
                                       bid::kTreeMenuDoNotEmplace,
                                       bid::kTreeMenuSuppress,
                                       bid::kTreeMenuSmoke,
                                       bid::kTreeMenuRadiate,
                                       bid::kTreeMenuFormationNone,
                                       bid::kTreeMenuMissionNone,
                                       bid::kTreeMenuSbfDefense,
                                       bid::kTreeMenuPositionArea};
  return ids;
}

// An order found in both the tree's and the map's menus has a separate id in each. That is how Run
// knows which node is meant, so a map id must not be put in the tree's list.
const std::vector<int>& MapFixedIds() {
  static const std::vector<int> ids = {bid::kMapMenuStop,
                                       bid::kMapMenuSprint,
                                       bid::kMapMenuHoldFire,
                                       bid::kMapMenuDefilade,
                                       bid::kMapMenuMarchSpeed,
                                       bid::kMapMenuHideOnContact,
                                       bid::kMapMenuBypassObstacles,
                                       bid::kMapMenuEngageOnContact,
                                       bid::kMapMenuDismountOnContact,
                                       bid::kMapMenuDoNotEmplace,
                                       bid::kMapMenuSuppress,
                                       bid::kMapMenuSmoke,
                                       bid::kMapMenuRadiate,
                                       bid::kMapMenuFormationNone,
                                       bid::kMapMenuMissionNone,
                                       bid::kMapMenuSbfDefense,
                                       bid::kMapMenuPositionArea,
                                       bid::kMapMenuPathEdit,
                                       bid::kMapMenuRecallDetached};
  return ids;
}

bool Contains(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A list entry's id is the list's first id plus the entry's index. InRange accepts the first id up
// to, but not including, first + kContextListSize, so the last Formation id taken here is
// kTreeMenuFormation1 + kContextListSize - 1.
bool IsTreeId(int id) {
  return Contains(TreeFixedIds(), id) || InRange(id, bid::kTreeMenuFormation1) ||
         InRange(id, bid::kTreeMenuMission1) || InRange(id, bid::kTreeMenuTacSop1);
}

bool IsMapId(int id) {
  return Contains(MapFixedIds(), id) || InRange(id, bid::kMapMenuFormation1) ||
         InRange(id, bid::kMapMenuMission1) || InRange(id, bid::kMapMenuTacSop1);
}

}  // namespace

// The lambda runs once, on the first call. It takes in every slot of the six numbered lists,
// whether or not a menu fills that slot, so the result does not depend on a node or a document.
const std::vector<int>& BuilderContextCommands::Ids() {
  static const std::vector<int> ids = [] {
    std::vector<int> all = UnitIds();
    all.insert(all.end(), TreeFixedIds().begin(), TreeFixedIds().end());
    all.insert(all.end(), MapFixedIds().begin(), MapFixedIds().end());
    // The outer loop goes by index, so the ids come out interleaved: index 0 of all six lists,
    // then index 1 of all six, and so on. The ids of one list are not neighbours in the result.
    for (int i = 0; i < bid::kContextListSize; ++i) {
      for (int first : {bid::kTreeMenuFormation1, bid::kTreeMenuMission1, bid::kTreeMenuTacSop1,
                        bid::kMapMenuFormation1, bid::kMapMenuMission1, bid::kMapMenuTacSop1})
        all.push_back(first + i);
    }
    return all;
  }();
  return ids;
}

// The cases name commands that have no on or off state to show. Other ids from Ids() count as
// checkable, apart from the TACSOP runs, so a new one-shot command has to be added to these cases
// as well as to its id list.
bool BuilderContextCommands::IsCheckable(int id) {
  switch (id) {
    case bid::kUnitMenuEditUnit:
    case bid::kUnitMenuEditVehicle:
    case bid::kUnitMenuPathEdit:
    case bid::kUnitMenuLosFan:
    case bid::kUnitMenuFcCopy:
    case bid::kUnitMenuFcPaste:
    case bid::kUnitMenuFcDelete:
    case bid::kUnitMenuDismount:
    case bid::kUnitMenuDetach:
    case bid::kUnitMenuRejoin:
    case bid::kTreeMenuAddElement:
    case bid::kTreeMenuAddPlatoon:
    case bid::kTreeMenuAddCompany:
    case bid::kTreeMenuAddElementAtNode:
    case bid::kTreeMenuAddPlatoonAtNode:
    case bid::kMapMenuPathEdit:
    case bid::kMapMenuRecallDetached: return false;
    // The search through Ids() keeps out foreign ids: one that is in none of the lists gives false
    // instead of passing for a command with a check mark.
    default:
      // TACSOP entries are never checked.
      return !InRange(id, bid::kTreeMenuTacSop1) && !InRange(id, bid::kMapMenuTacSop1) && Contains(Ids(), id);
  }
}

// Only routes the id. The tree and map runners ask their own state method first, so for those ids
// a caller need not look at State beforehand. An id from none of the groups returns false and
// changes nothing.
bool BuilderContextCommands::Run(int id) {
  if (!Doc()) return false;
  if (Contains(UnitIds(), id)) return RunUnitCommand(id);
  if (IsTreeId(id)) return RunTreeCommand(id);
  if (IsMapId(id)) return RunMapCommand(id);
  return false;
}

// An empty result has both flags false, so a missing document or an unknown id shows as disabled
// and unchecked.
ContextCommandState BuilderContextCommands::State(int id) const {
  if (!Doc()) return {};
  if (Contains(UnitIds(), id)) return UnitState(id);
  if (IsTreeId(id)) return TreeState(id);
  if (IsMapId(id)) return MapState(id);
  return {};
}

CQorsmithDoc* BuilderContextCommands::Doc() const { return m_input.GetDocument(); }

// Null has two causes: no document, or a document whose units part is not present. Callers must
// allow for it even after Doc() has succeeded; TreeState, for one, then treats the tree as not
// shown.
CQorUnits* BuilderContextCommands::Units() const {
  CQorsmithDoc* doc = Doc();
  return doc && doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
}

// --- the menus ---------------------------------------------------------------------------------

namespace {

// One set of order and SOP ids, so that AppendOrders can lay out the same popups for the tree and
// the map. The two constants below fill it by position, and all fields are plain integers: a
// swapped pair would compile and put the wrong command under a label.
struct OrderIds {
  int stop, sprint, holdFire, defilade, smoke, radiate;
  int suppress, marchSpeed, hide, bypass, engage, dismount, noEmplace;
};
constexpr OrderIds kTreeOrderIds{bid::kTreeMenuStop,
                                 bid::kTreeMenuSprint,
                                 bid::kTreeMenuHoldFire,
                                 bid::kTreeMenuDefilade,
                                 bid::kTreeMenuSmoke,
                                 bid::kTreeMenuRadiate,
                                 bid::kTreeMenuSuppress,
                                 bid::kTreeMenuMarchSpeed,
                                 bid::kTreeMenuHideOnContact,
                                 bid::kTreeMenuBypassObstacles,
                                 bid::kTreeMenuEngageOnContact,
                                 bid::kTreeMenuDismountOnContact,
                                 bid::kTreeMenuDoNotEmplace};
constexpr OrderIds kMapOrderIds{bid::kMapMenuStop,
                                bid::kMapMenuSprint,
                                bid::kMapMenuHoldFire,
                                bid::kMapMenuDefilade,
                                bid::kMapMenuSmoke,
                                bid::kMapMenuRadiate,
                                bid::kMapMenuSuppress,
                                bid::kMapMenuMarchSpeed,
                                bid::kMapMenuHideOnContact,
                                bid::kMapMenuBypassObstacles,
                                bid::kMapMenuEngageOnContact,
                                bid::kMapMenuDismountOnContact,
                                bid::kMapMenuDoNotEmplace};

// The platoon menus' labels differ only in the company's "Engage On Contact".
void AppendOrders(PopupMenu* popup, const OrderIds& ids, bool company) {
  PopupMenu* orders = popup->AppendPopup("&Orders");
  orders->AppendItem("&Stop", ids.stop);
  orders->AppendItem("S&print", ids.sprint);
  orders->AppendItem("&Hold Fire", ids.holdFire);
  orders->AppendItem("&Defilade", ids.defilade);
  orders->AppendSeparator();
  orders->AppendItem("S&moke", ids.smoke);
  orders->AppendItem("&Radiate", ids.radiate);
  PopupMenu* sop = popup->AppendPopup("&SOP");
  // Suppress sits among the SOP items but has no row in the toggle tables of the hierarchy
  // commands. Its id is compared on its own there and stands for a tool with its own flag.
  sop->AppendItem("Suppress", ids.suppress);
  sop->AppendItem("&March Speed", ids.marchSpeed);
  sop->AppendItem("&Hide On Contact", ids.hide);
  sop->AppendItem("&Bypass Obstacles", ids.bypass);
  sop->AppendItem(company ? "&Engage On Contact" : "&Engage on Contact", ids.engage);
  sop->AppendSeparator();
  sop->AppendItem("&Dismount On Contact", ids.dismount);
  sop->AppendItem("D&o Not Emplace", ids.noEmplace);
}

// The four ids are taken in the order of the labels below. They are plain integers, so the order
// of the arguments at both calls is all that ties a label to its command.
void AppendLocked(PopupMenu* popup, int fireMissionsOnly, int invisible, int noMove, int noInput) {
  PopupMenu* locked = popup->AppendPopup("&Locked");
  locked->AppendItem("&Fire Missions Only", fireMissionsOnly);
  locked->AppendItem("&Invisible", invisible);
  locked->AppendItem("&No Move at Setup", noMove);
  locked->AppendItem("No &player Input", noInput);
}

}  // namespace

std::unique_ptr<PopupMenu> BuilderContextCommands::LoadContextMenu(int menuId) {
  // This check is also what allows the switch below to use its default case for the two map menus:
  // past it, only 281 and 282 are left there.
  if (menuId < 277 || menuId > 282) return nullptr;
  auto menu = std::make_unique<PopupMenu>();
  // Everything goes into this single unnamed popup and nothing directly into the outer menu, so
  // code that wants the items has to step down one level first.
  PopupMenu* popup = menu->AppendPopup("");
  switch (menuId) {
    case 277: {
      PopupMenu* add = popup->AppendPopup("Add");
      add->AppendItem("&Element...", bid::kTreeMenuAddElement);
      add->AppendItem("&Platoon...", bid::kTreeMenuAddPlatoon);
      add->AppendItem("&Company...", bid::kTreeMenuAddCompany);
      // With no item selected the paste has its own id, kTreeMenuPasteBelow; menus 279 and 280 use
      // kTreeMenuPaste under the same label.
      popup->AppendItem("&Paste", bid::kTreeMenuPasteBelow);
      popup->AppendSeparator();
      popup->AppendItem("&Recall Detached", bid::kTreeMenuRecallDetached);
      break;
    }
    case 278:
      popup->AppendItem("&Edit...", bid::kTreeMenuEdit);
      popup->AppendItem("&Cut", bid::kTreeMenuCut);
      popup->AppendItem("&Delete", bid::kTreeMenuDelete);
      popup->AppendSeparator();
      // Rejoin carries the same id as Recall Detached in menus 277, 279 and 280. The label differs
      // for an element, but the command sent does not.
      popup->AppendItem("&Rejoin", bid::kTreeMenuRecallDetached);
      popup->AppendItem("De&tach", bid::kTreeMenuDetach);
      break;
    case 279:
    case 280: {
      // The two node menus share one layout. A company (280) can be given a platoon as well as an
      // element but has no Cut; a platoon (279) takes only an element and can be cut.
      const bool company = menuId == 280;
      PopupMenu* add = popup->AppendPopup("&Add");
      add->AppendItem("&Element...", bid::kTreeMenuAddElementAtNode);
      if (company) add->AppendItem("&Platoon...", bid::kTreeMenuAddPlatoonAtNode);
      popup->AppendItem("&Edit...", bid::kTreeMenuEdit);
      if (!company) popup->AppendItem("&Cut", bid::kTreeMenuCut);
      popup->AppendItem("&Paste", bid::kTreeMenuPaste);
      popup->AppendItem("&Delete", bid::kTreeMenuDelete);
      popup->AppendItem("&Create Package...", bid::kTreeMenuCreatePackage);
      popup->AppendSeparator();
      AppendOrders(popup, kTreeOrderIds, company);
      popup->AppendSeparator();
      popup->AppendItem("&Recall Detached", bid::kTreeMenuRecallDetached);
      // Only the ids of the two None entries are passed here. The node's own entries come later,
      // from FillTreeMenuLists, because they depend on the node and its units.
      AppendFormationPopups(popup, bid::kTreeMenuFormationNone, bid::kTreeMenuMissionNone);
      popup->AppendSeparator();
      AppendLocked(popup, bid::kTreeMenuLockedFireMissionsOnly, bid::kTreeMenuLockedInvisible,
                   bid::kTreeMenuLockedNoMoveAtSetup, bid::kTreeMenuLockedNoPlayerInput);
      break;
    }
    default: {
      popup->AppendItem("&Path Edit", bid::kMapMenuPathEdit);
      popup->AppendSeparator();
      AppendOrders(popup, kMapOrderIds, menuId == 282);
      popup->AppendSeparator();
      popup->AppendItem("Recall Detached", bid::kMapMenuRecallDetached);
      AppendFormationPopups(popup, bid::kMapMenuFormationNone, bid::kMapMenuMissionNone);
      popup->AppendSeparator();
      popup->AppendItem("&Create Package...", bid::kMapMenuCreatePackage);
      AppendLocked(popup, bid::kMapMenuLockedFireMissionsOnly, bid::kMapMenuLockedInvisible,
                   bid::kMapMenuLockedNoMoveAtSetup, bid::kMapMenuLockedNoPlayerInput);
      break;
    }
  }
  return menu;
}

// The node chooses its menu number itself. A number outside 277 to 282 yields a null menu, which
// is returned without asking the node to fill anything.
std::unique_ptr<PopupMenu> BuilderContextCommands::BuildTreeMenu(CHierarchyPlatoon& node, CQorUnits* units) {
  std::unique_ptr<PopupMenu> menu = LoadContextMenu(node.GetHierarchyMenuId());
  if (menu) node.FillTreeMenuLists(menu.get(), units);
  return menu;
}

std::unique_ptr<PopupMenu> BuilderContextCommands::BuildMapMenu(CHierarchyPlatoon& node, CQorUnits* units) {
  std::unique_ptr<PopupMenu> menu = LoadContextMenu(node.GetNodeMenuId());
  if (menu) node.FillMapMenuLists(menu.get(), units);
  return menu;
}

// Tries the kinds in a fixed order: element label, then platoon, then company. A text that fits
// more than one kind therefore gets the menu of the first match, and only a platoon or company
// match makes use of the units.
std::unique_ptr<PopupMenu> BuilderContextCommands::BuildTreeItemMenu(const CHierarchyArray& hierarchy,
                                                                     const std::string& text,
                                                                     CQorUnits* units) {
  if (text.empty()) return LoadContextMenu(277);
  if (hierarchy.FindElementByLabel(text)) return LoadContextMenu(278);
  CHierarchyPlatoon* node = hierarchy.FindPlatoon(text);
  if (!node) node = hierarchy.FindCompany(text);
  return node ? BuildTreeMenu(*node, units) : nullptr;
}

void BuilderContextCommands::UseBuilderCapabilityIds(PopupMenu& menu) {
  // The capabilities' own ids of Do Not Emplace and Deploy Mines.
  constexpr std::pair<int, int> kRenamed[] = {{33221, bid::kUnitMenuDoNotEmplace},
                                              {33342, bid::kUnitMenuDeployMines}};
  // Submenus are dealt with first, by recursion, and then this level. Each level needs its own
  // pass because the index from FindId is used on this menu's own items.
  for (int i = 0; i < menu.GetCount(); ++i) {
    if (PopupMenu* sub = menu.GetSubMenu(i)) UseBuilderCapabilityIds(*sub);
  }
  for (const auto& [from, to] : kRenamed) {
    const int at = menu.FindId(from);
    if (at < 0) continue;
    // The text is copied before the item is removed, since it is needed again for the insert.
    // Putting the new item at the same index keeps the menu's order: an item at index 3 is removed
    // and its replacement becomes index 3 again. Only the text and the new id are handed on.
    const std::string text = menu.GetItem(at)->text;
    menu.RemoveAt(at);
    menu.InsertItem(at, text, to);
  }
}

}  // namespace qor
