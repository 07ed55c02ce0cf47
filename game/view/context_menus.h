#pragma once

// The map view's context menus: the unit menus, the pick lists, the markers'
// and the hierarchy tree's menus with their command id families, and the
// prompts the status bar shows for those commands.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/forces/family_commands.h"
#include "model/forces/ui/command_menu.h"
#include "model/units/unit_menu_items.h"

class CHierarchyPlatoon;
class CTaskOrgArray;
class CUnit;
class QAction;
class QMenu;
class QPoint;

namespace qor {

class InfoWindows;
class PopupMenu;
class UnitsComponent;

namespace ctx {

// Unit menus (a friendly unit; the Info and Specs items for the others).
constexpr int kUnitInfo = 33001;
constexpr int kUnitSpecs = 33002;
constexpr int kUnitPathEdit = 33003;
constexpr int kUnitLosFan = 33004;
constexpr int kUnitStop = 33005;
constexpr int kUnitSprint = 33006;
constexpr int kUnitHoldFire = 33007;
constexpr int kUnitDefilade = 33008;
constexpr int kUnitMaxRange = 33009;
constexpr int kUnitFieldOfFire = 33010;
constexpr int kFcCopy = 33011;
constexpr int kFcPaste = 33012;
constexpr int kFcDelete = 33013;
constexpr int kUnitMarchSpeed = 33014;
constexpr int kUnitHideOnContact = 33015;
constexpr int kUnitMount = 33016;
constexpr int kUnitEngageOnContact = 33017;
constexpr int kUnitDismount = 33018;
constexpr int kUnitFireMission = 33019;
constexpr int kUnitDismountOnContact = 33020;
constexpr int kUnitBypassObstacles = 33021;
constexpr int kUnitRadiate = 33022;
constexpr int kUnitSmoke = 33023;
constexpr int kUnitCreep = 33027;
constexpr int kUnitDoNotEmplace = 33221;
constexpr int kUnitSuppress = 33280;
constexpr int kUnitRejoin = 33332;
constexpr int kUnitDetach = 33337;
constexpr int kUnitUpload = 33339;
constexpr int kUnitDeployMines = 33342;

// Pick lists and the teammates of Pass Units.
constexpr int kUnitPickFirst = 32993;  // "Unit1" .. "Unit8"
constexpr int kNodePickFirst = 33144;  // "H1" .. "H8"
constexpr int kPickListSize = 8;
constexpr int kPassUnitsFirst = 33347;  // PASSUNITS1 .. PASSUNITS20
constexpr int kPassUnitsCount = 20;

// The hierarchy tree's menus (a platoon or company, an element, no item).
constexpr int kTreeInfo = 33216;
constexpr int kTreeRejoin = 33212;  // "&Rejoin" of an element, "&Recall Detached" else
constexpr int kTreeDetach = 33329;
constexpr int kTreeSuppress = 33281;
constexpr int kTreeFormationNone = 33165;
constexpr int kTreeSbf = 33284;
constexpr int kTreePositionArea = 33286;
constexpr int kTreeFormationFirst = 33167;
constexpr int kTreeMissionNone = 33227;
constexpr int kTreeMissionFirst = 33229;
constexpr int kTreeTacSopFirst = 33289;

// A platoon or company marker's menu on the map.
constexpr int kNodeInfo = 33218;
constexpr int kNodePathEdit = 33209;
constexpr int kNodeRecall = 33331;
constexpr int kNodeSuppress = 33282;
constexpr int kNodeFormationNone = 33166;
constexpr int kNodeSbf = 33287;
constexpr int kNodePositionArea = 33288;
constexpr int kNodeFormationFirst = 33187;
constexpr int kNodeMissionNone = 33228;
constexpr int kNodeMissionFirst = 33249;
constexpr int kNodeTacSopFirst = 33309;

constexpr int kEsc = 33367;

// Items a formation, mission or TACSOP submenu lists at most.
constexpr int kFamilySize = 20;

// The index a menu item hands the document.
constexpr int kIndexNone = -1;
constexpr int kIndexPositionArea = -88;
constexpr int kIndexSbf = -99;

// Menus of the markers and the tree.
constexpr int kPlatoonMapMenu = 281;
constexpr int kCompanyMapMenu = 282;

}  // namespace ctx

// The family and index of one of the game's command ids; family kNone for
// any other id.
FamilyCommand DecodeFamilyCommand(int id);
// The command id of a family's index; 0 for an index the family has not
// (a list position past 19, Position Area for a mission, None for TACSOP).
int FamilyCommandId(MenuFamily family, bool marker, int index);

// An order or standing-order toggle of a menu: its command id and order bit.
struct OrderToggle {
  int id;
  int bit;
};
// The unit menu's order and SOP toggles (their pick mode follows the bit).
const std::vector<OrderToggle>& UnitOrderToggles();
// The tree's toggles (Suppress apart).
const std::vector<OrderToggle>& TreeOrderToggles();
// The marker menu's toggles (Suppress apart).
const std::vector<OrderToggle>& NodeOrderToggles();
// The bit of a toggle id in a table; 0 when the id is not there.
int ToggleBit(const std::vector<OrderToggle>& table, int id);

// The status-bar prompt of a context command ("text\ntip"); empty for none.
std::string ContextPrompt(int id);

// Menu 274 of a friendly unit as loaded (the Orders, Actions and SOP popups
// at positions 6, 7 and 8, which the unit's capabilities fill), or menu 277
// of a unit of another side: one top-level popup.
std::unique_ptr<PopupMenu> LoadUnitMenu(bool friendly);

// The popup's items as actions carrying their command ids (data), their
// prompts as status tips; a submenu with nothing in it is disabled.
void FillQMenu(QMenu& menu, const PopupMenu& popup);

// A unit or node a menu was opened for, kept by address and name: a
// command looks it up afresh and does nothing once it is gone.
struct MenuUnit {
  int unit = -99, plan = 0, side = 0;
  std::string name;
  const void* identity = nullptr;  // compared, never followed
  void Set(int index, int planIndex, int sideIndex, UnitsComponent* units);
  CUnit* Resolve(UnitsComponent* units) const;
};
struct MenuNode {
  std::string name;
  int side = -1;
  void Set(const CHierarchyPlatoon* node);
  CHierarchyPlatoon* Resolve(UnitsComponent* units) const;
};

// The map view's state of the right button and its menus.
struct ViewContextState {
  ViewContextState();
  ~ViewContextState();
  // A right press (or double click) acted: the next release opens nothing.
  bool rightPressConsumed = false;
  MenuUnit target;       // the unit whose menu was shown last
  MenuNode contextNode;  // the platoon or company whose marker menu was shown last
  // The lists behind an open pick list, and where it opened (viewport).
  std::unique_ptr<CTaskOrgArray> unitPickList;
  std::vector<MenuNode> nodePickList;
  bool nodePickListOwned = false;
  int pickX = 0, pickY = 0;
  std::unique_ptr<InfoWindows> infoWindows;
};

}  // namespace qor
