// The wizard's and the Vantage Suite's menu bars, line by line.
#include "builder/app/builder_menu_tables.h"

namespace qor {

namespace {

// Each row gives a depth, a text and a command id, and a row belongs to the nearest row above it
// that is one level shallower. Friendly at depth 3 falls under Mission at depth 2, which falls
// under Import at depth 1; Order, back at depth 2, falls under Import again. The order of the rows
// therefore carries the structure, and moving a popup row without its children hands them to
// another parent.
const std::vector<BuilderMenuEntry>& WizardFileMenu() {
  // The local static is built once, on the first call, and lives until the program ends, so
  // callers may keep the reference and the bar functions below may take its address. A row with id
  // 0 runs no command: with a text it is a title or a popup, with a null text a separator.
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&File", 0},
      {1, "&New", bid::kWizardFileNew},
      {1, "&Open...", bid::kWizardFileOpen},
      {1, "&Save", bid::kFileSave},
      {1, "&Import", 0},
      {2, "&Map...", bid::kMapOpen},
      {2, "&Database...", bid::kDatabaseOpen},
      {2, "&Obstacles...", bid::kImportObstacles},
      {2, "&Holes...", bid::kImportHoles},
      {2, "&Environment...", bid::kImportEnvironment},
      {2, "M&ission", 0},
      {3, "&Friendly", bid::kImportMissionFriendly},
      {3, "&Enemy", bid::kImportMissionEnemy},
      {3, "&Neutral", bid::kImportMissionNeutral},
      {2, "O&rder...", bid::kImportOrder},
      {2, "Ma&neuver Graphics...", bid::kImportManeuverGraphics},
      {2, "Enemy &SITTEMP", bid::kImportEnemySittemp},
      {1, nullptr, 0},
      {1, "E&xit", bid::kAppExit},
  };
  return table;
}

// Exit shares its id with the wizard's row, so one handler serves both bars. Map and database
// commands stand in menus of their own in this bar, while the wizard's bar reaches its map and
// database opening rows through Import.
const std::vector<BuilderMenuEntry>& VantageFileMenu() {
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&File", 0},
      {1, "E&xit", bid::kAppExit},
  };
  return table;
}

// This table stands apart from the shared ViewMenu that the wizard's bar joins, so a row added
// here shows in the Vantage Suite's bar and not in the wizard's.
const std::vector<BuilderMenuEntry>& VantageViewMenu() {
  // The letter after an ampersand picks the row from the keyboard, so it should differ from the
  // others in the same popup. Under Zoom, Max In holds M, so Max Out takes A; the same letter may
  // be used again in another popup.
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&View", 0},
      {1, "&Overview Map", bid::kViewOverviewMap},
      {1, "&LOS Fan", bid::kViewLosLosFan},
      {1, "O&ptions...", bid::kViewOptions},
      {1, "&Map", 0},
      {2, "&Color", bid::kViewMapColor},
      {2, "C&ontour", bid::kViewMapContour},
      {2, "Contour O&ver Color", bid::kViewMapContourOverColor},
      {1, "&Zoom", 0},
      {2, "&Zoom 1:1", bid::kViewZoomOneToOne},
      {2, "&Max In", bid::kViewZoomMaxIn},
      {2, "Zoom &In", bid::kViewZoomZoomIn},
      {2, "M&ax Out", bid::kViewZoomMaxOut},
      {2, "Zoom &Out", bid::kViewZoomZoomOut},
      {1, nullptr, 0},
      {1, "&Auto Scroll", bid::kViewAutoScroll},
  };
  return table;
}

// A command that acts on one side has a separate id for each side, so the id alone tells the
// handler which side is meant. Friendly, Enemy and Neutral keep the order of the sides 0, 1 and 2
// in the update rules.
const std::vector<BuilderMenuEntry>& WizardUnitMenu() {
  // Copy, Cut and Delete have one id each, while Paste has one per side. Faction AI goes down to
  // depth 4 (Hierarchy, Faction AI, Create, Enemy) and lists enemy and neutral alone, the sides 1
  // and 2 that the faction AI rules are meant for.
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&Unit", 0},
      {1, "&Add...", 0},
      {2, "&Friendly...", bid::kUnitUnitsAddFriendly},
      {2, "&Enemy...", bid::kUnitUnitsAddEnemy},
      {2, "&Neutral...", bid::kUnitUnitsAddNeutral},
      {1, "Add &Package", 0},
      {2, "&Friendly...", bid::kUnitAddPackageFriendly},
      {2, "&Enemy...", bid::kUnitAddPackageEnemy},
      {2, "&Neutral...", bid::kUnitAddPackageNeutral},
      {1, "&Open Hierarchy", 0},
      {2, "&Friendly...", bid::kUnitHierarchyOpenFriendly},
      {2, "&Enemy...", bid::kUnitHierarchyOpenEnemy},
      {2, "&Neutral...", bid::kUnitHierarchyOpenNeutral},
      {1, "Open &Units", 0},
      {2, "&Friendly...", bid::kUnitUnitArrayOpenFriendly},
      {2, "&Enemy...", bid::kUnitUnitArrayOpenEnemy},
      {2, "&Neutral...", bid::kUnitUnitArrayOpenNeutral},
      {1, "&Remove Units", 0},
      {2, "&Friendly", bid::kUnitUnitArrayRemoveFriendly},
      {2, "&Enemy...", bid::kUnitUnitArrayRemoveEnemy},
      {2, "&Neutral...", bid::kUnitUnitArrayRemoveNeutral},
      {1, "&Edit...", 0},
      {2, "&Friendly...", bid::kUnitUnitsEditFriendly},
      {2, "&Enemy...", bid::kUnitUnitsEditEnemy},
      {2, "&Neutral...", bid::kUnitUnitsEditNeutral},
      {1, "&Copy", bid::kUnitUnitsCopy},
      {1, "Cu&t", bid::kUnitUnitsCut},
      {1, "Pa&ste", 0},
      {2, "&Friendly", bid::kUnitUnitsPasteFriendly},
      {2, "&Enemy...", bid::kUnitUnitsPasteEnemy},
      {2, "&Neutral...", bid::kUnitUnitsPasteNeutral},
      {1, "&Delete", bid::kUnitUnitsDelete},
      {1, "&Hierarchy", 0},
      {2, "&Add", 0},
      {3, "&Platoon...", bid::kUnitHierarchyAddPlatoon},
      {3, "&Company...", bid::kUnitHierarchyAddCompany},
      {2, "&Faction AI", 0},
      {3, "&Create", 0},
      {4, "&Enemy", bid::kUnitHierarchyFactionAiCreateEnemy},
      {4, "&Neutral", bid::kUnitHierarchyFactionAiCreateNeutral},
      {3, "&Edit", 0},
      {4, "&Enemy", bid::kUnitHierarchyFactionAiEditEnemy},
      {4, "&Neutral", bid::kUnitHierarchyFactionAiEditNeutral},
      {3, "&Delete", 0},
      {4, "&Enemy", bid::kUnitHierarchyFactionAiDeleteEnemy},
      {4, "&Neutral", bid::kUnitHierarchyFactionAiDeleteNeutral},
      {1, "&Locked", 0},
      {2, "&Fire Missions Only", bid::kUnitLockedFireMissionsOnly},
      {2, "&Invisible", bid::kUnitLockedInvisible},
      {2, "&No Move at Setup", bid::kUnitLockedNoMoveAtSetup},
      {2, "No &player Input", bid::kUnitLockedNoPlayerInput},
  };
  return table;
}

// Adding needs a side and so opens a popup, while Delete and Open are single commands. Convert
// names both ends in each id, and runs between friendly and enemy; neutral has no row there.
const std::vector<BuilderMenuEntry>& WizardObstacleMenu() {
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&Obstacle", 0},
      {1, "&Add...", 0},
      {2, "&Friendly...", bid::kObstacleObstaclesAddFriendly},
      {2, "&Enemy...", bid::kObstacleObstaclesAddEnemy},
      {2, "&Neutral...", bid::kObstacleObstaclesAddNeutral},
      {1, "&Block Add", 0},
      {2, "&Friendly...", bid::kObstacleObstaclesBlockAddFriendly},
      {2, "&Enemy...", bid::kObstacleObstaclesBlockAddEnemy},
      {2, "&Neutral...", bid::kObstacleObstaclesBlockAddNeutral},
      {1, "&Delete", bid::kObstacleObstaclesDelete},
      {1, "&Open...", bid::kObstacleObstacleArrayOpen},
      {1, "&Convert", 0},
      {2, "&Friendly to Enemy", bid::kObstacleObstacleArrayConvertFriendlyToEnemy},
      {2, "&Enemy to Friendly", bid::kObstacleObstacleArrayConvertEnemyToFriendly},
  };
  return table;
}

// The rows follow the obstacle menu up to Open, but with ids of their own, so a change to one
// menu's commands does not carry over to the other.
const std::vector<BuilderMenuEntry>& WizardHoleMenu() {
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&Hole", 0},
      {1, "&Add...", 0},
      {2, "&Friendly...", bid::kHoleHolesAddFriendly},
      {2, "&Enemy...", bid::kHoleHolesAddEnemy},
      {2, "&Neutral...", bid::kHoleHolesAddNeutral},
      {1, "&Block Add", 0},
      {2, "&Friendly...", bid::kHoleHolesBlockAddFriendly},
      {2, "&Enemy...", bid::kHoleHolesBlockAddEnemy},
      {2, "&Neutral...", bid::kHoleHolesBlockAddNeutral},
      {1, "&Delete", bid::kHoleHolesDelete},
      {1, "&Open...", bid::kHoleHoleArrayOpen},
  };
  return table;
}

// The separators inside OPORD are at depth 2, like the rows they divide. At depth 1 such a row
// would close the popup and put the line in Component itself, leaving the drawing rows after it
// without their parent.
const std::vector<BuilderMenuEntry>& ComponentMenu() {
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&Component", 0},
      {1, "&Environment...", bid::kEnvironmentEdit},
      {1, "&OPORD", 0},
      {2, "&Edit", 0},
      {3, "&Order...", bid::kOpordOrderEdit},
      {3, "&Maneuver Graphics...", bid::kOpordManeuverGraphicsEdit},
      {3, "&Enemy SITTEMP...", bid::kOpordEnemySittempEdit},
      {2, nullptr, 0},
      {2, "&Pen", bid::kOpordPen},
      {2, "&Line", bid::kOpordLine},
      {2, "Pen &Width...", bid::kOpordPenWidth},
      {2, "&Rectangle", bid::kOpordRectangle},
      {2, "&Circle", bid::kOpordCircle},
      {2, "&Text", bid::kOpordText},
      {2, nullptr, 0},
      {2, "C&ut", bid::kOpordCut},
      {2, "C&opy", bid::kOpordCopy},
      {2, "P&aste", bid::kOpordPaste},
      {2, "U&ndo", bid::kOpordUndo},
      {1, "&Mission", 0},
      {2, "&Edit Friendly", bid::kMissionEditFriendly},
      {2, "E&dit Enemy", bid::kMissionEditEnemy},
      {2, "Edit &Neutral", bid::kMissionEditNeutral},
  };
  return table;
}

// Plans are offered for enemy and neutral alone, which agrees with the update rules: they count
// plans for those two sides and read the friendly units as a single list.
const std::vector<BuilderMenuEntry>& BattlePlanMenu() {
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&Battle Plan", 0},
      {1, "&New", 0},
      {2, "&Enemy", bid::kMissionBattlePlanNewEnemy},
      {2, "&Neutral", bid::kMissionBattlePlanNewNeutral},
      {1, "&Open", 0},
      {2, "&Enemy...", bid::kMissionBattlePlanOpenEnemy},
      {2, "&Neutral", bid::kMissionBattlePlanOpenNeutral},
      {1, "&Close", 0},
      {2, "&Enemy", bid::kMissionBattlePlanCloseEnemy},
      {2, "&Neutral", bid::kMissionBattlePlanCloseNeutral},
      {1, "&Delete", 0},
      {2, "&Enemy...", bid::kMissionBattlePlanDeleteEnemy},
      {2, "&Neutral...", bid::kMissionBattlePlanDeleteNeutral},
  };
  return table;
}

// Each compression step is a command of its own, from 1/1 to 8/1, so a new step needs both a row
// here and an id with a handler.
const std::vector<BuilderMenuEntry>& WizardTimeMenu() {
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&Time", 0},
      {1, "&Clock", bid::kTimeClock},
      {1, "&Start", bid::kTimeStart},
      {1, "S&top", bid::kTimeStop},
      {1, "&Reset", bid::kTimeReset},
      {1, "Set &Index...", bid::kTimeSetIndex},
      {1, "Com&pression", 0},
      {2, "&1/1", bid::kTimeCompression1},
      {2, "&2/1", bid::kTimeCompression2},
      {2, "&4/1", bid::kTimeCompression4},
      {2, "&8/1", bid::kTimeCompression8},
      {1, nullptr, 0},
      {1, "Set &Base...", bid::kTimeSetBase},
  };
  return table;
}

}  // namespace

// The fourteen menus appear in the bar in the order listed. Those shared with other bars come from
// their own functions, so an edit to one of them shows in each bar that joins it.
const std::vector<BuilderMenuEntry>& WizardBuilderMenu() {
  // An initializer list cannot hold references, so the menus go in by address. Those addresses
  // outlive the join because each menu defined here is a local static, and the joined bar is
  // itself built once.
  static const std::vector<BuilderMenuEntry> table =
      JoinMenus({&WizardFileMenu(), &EditMenu(), &ViewMenu(), &ComponentMenu(), &WizardUnitMenu(),
                 &WizardObstacleMenu(), &WizardHoleMenu(), &EventMenu(), &BattlePlanMenu(), &ActionsMenu(),
                 &OrdersMenu(), &SopMenu(), &WizardTimeMenu(), &HelpMenu()});
  return table;
}

// Of the five menus, Help is the one that also stands in the wizard's bar; File and View are this
// bar's own tables.
const std::vector<BuilderMenuEntry>& VantageBuilderMenu() {
  static const std::vector<BuilderMenuEntry> table =
      JoinMenus({&VantageFileMenu(), &VantageViewMenu(), &MapMenu(), &DatabaseMenu(), &HelpMenu()});
  return table;
}

}  // namespace qor
