// The menus that more than one mode's bar shows alike.
#include "builder/app/builder_menu_tables.h"

namespace qor {

// Copies the rows of each menu, in the order given, into a new vector and leaves the shared tables
// untouched. No marker goes between menus, because each table below opens with its own level 0
// row. EventMenu followed by HelpMenu gives 3 + 3 = 6 rows, with the titles at indexes 0 and 3.
std::vector<BuilderMenuEntry> JoinMenus(std::initializer_list<const std::vector<BuilderMenuEntry>*> menus) {
  std::vector<BuilderMenuEntry> bar;
  // The pointers are dereferenced here, so none may be null. An empty table adds nothing, and an
  // empty list gives an empty bar.
  for (const std::vector<BuilderMenuEntry>* m : menus) bar.insert(bar.end(), m->begin(), m->end());
  return bar;
}

// A row holds its level, its text and its command id. Level 0 is the menu's title, and a deeper
// row belongs to the nearest row above it with a lower level. Id 0 marks a row that runs no
// command: a title, a submenu heading or, with null text, a separator. The ampersand stands before
// the mnemonic letter, as in Windows menus.
const std::vector<BuilderMenuEntry>& EditMenu() {
  // Being static, the table is built once and outlives the call, which lets callers pass its
  // address to JoinMenus. The other menus here rely on the same thing.
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&Edit", 0},
      {1, "&Show Path", bid::kEditShowPath},
      {1, "&Undo", bid::kEditUndo},
      {1, nullptr, 0},
      {1, "Cu&t", bid::kEditCut},
      {1, "&Copy", bid::kEditCopy},
      {1, "&Paste", bid::kEditPaste},
      {1, "Paste &In Line", bid::kEditPasteInLine},
      {1, "&Delete", bid::kEditDelete},
  };
  return table;
}

// Going back to a lower level closes a submenu. The null row after Zoom Out has level 1, so it
// separates entries of View itself and is not a sixth item of Zoom.
const std::vector<BuilderMenuEntry>& ViewMenu() {
  // The three Hierarchy Tree ids are the ones the rule table lists under kTree with the arguments
  // 0, 1 and 2. The side hangs on the id, not on the row's place, so reordering rows here does not
  // change it.
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&View", 0},
      {1, "&Echelon", 0},
      {2, "&Companies", bid::kViewEchelonCompanies},
      {2, "&Platoons", bid::kViewEchelonPlatoons},
      {2, "&Vehicles", bid::kViewEchelonVehicles},
      {1, "&Overview Map", bid::kViewOverviewMap},
      {1, "&LOS", 0},
      {2, "&LOS Fan", bid::kViewLosLosFan},
      {2, "&Group LOS", bid::kViewLosGroupLos},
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
      {1, "&Hierarchy Tree", 0},
      {2, "&Friendly...", bid::kViewHierarchyTreeFriendly},
      {2, "&Enemy...", bid::kViewHierarchyTreeEnemy},
      {2, "&Neutral...", bid::kViewHierarchyTreeNeutral},
      {1, nullptr, 0},
      {1, "&Auto Scroll", bid::kViewAutoScroll},
  };
  return table;
}

// The levels around Auto Generate run 2, 3, 3, 2, so the Copy row after SBF's belongs to AI Help
// Map again. A row put in between needs level 3 to stay in the inner submenu.
const std::vector<BuilderMenuEntry>& MapMenu() {
  // Some items have no row in DocCommandRules: Export Map, the four Terrain items, and Copy,
  // Delete, New and Paste of AI Help Map. FindDocCommandRule returns null for them. New List and
  // New are separate ids, and only the former has a rule.
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&Map", 0},
      {1, "&New", 0},
      {2, "&DX Convert...", bid::kMapNewDxConvert},
      {2, "&New Elevation Map...", bid::kMapNewNewElevationMap},
      {2, "&XDM...", bid::kMapNewXdm},
      {2, "&Import Harrow Map...", bid::kMapNewImportHarrowMap},
      {2, "&Export Map...", bid::kMapNewExportMap},
      {1, "&Open...", bid::kMapOpen},
      {1, "&Edit...", bid::kMapEdit},
      {1, "&Save", bid::kMapSave},
      {1, "Save &As...", bid::kMapSaveAs},
      {1, "&Terrain Types", 0},
      {2, "&Open...", bid::kMapTerrainTypesOpen},
      {2, "&Save As...", bid::kMapTerrainTypesSaveAs},
      {2, "&Add...", bid::kMapTerrainTypesAdd},
      {2, "&Edit...", bid::kMapTerrainTypesEdit},
      {2, "&Copy...", bid::kMapTerrainTypesCopy},
      {2, "&Delete...", bid::kMapTerrainTypesDelete},
      {1, "Te&rrain", 0},
      {2, "&Copy", bid::kMapTerrainCopy},
      {2, "&Delete", bid::kMapTerrainDelete},
      {2, "&Paste", bid::kMapTerrainPaste},
      {2, "&New...", bid::kMapTerrainNew},
      {1, "AI &Help Map", 0},
      {2, "&New List", bid::kMapAiHelpMapNewList},
      {2, "&Open...", bid::kMapAiHelpMapOpen},
      {2, "&Save", bid::kMapAiHelpMapSave},
      {2, "Save &As...", bid::kMapAiHelpMapSaveAs},
      {2, "Auto &Generate", 0},
      {3, "&Impassible Regions", bid::kMapAiHelpMapAutoGenerateImpassibleRegions},
      {3, "&SBF's", bid::kMapAiHelpMapAutoGenerateSbfs},
      {2, "&Copy", bid::kMapAiHelpMapCopy},
      {2, "&Delete", bid::kMapAiHelpMapDelete},
      {2, "N&ew...", bid::kMapAiHelpMapNew},
      {2, "&Paste", bid::kMapAiHelpMapPaste},
  };
  return table;
}

// Captions repeat across the submenus: Save stands here five times, once for the database and once
// each for weapons, vehicles, sounds and pieces. Only the id tells them apart, so a caption can't
// serve as a key.
const std::vector<BuilderMenuEntry>& DatabaseMenu() {
  // Of the sound ids only kDatabaseSoundsScrubSounds has a row in the rule table, and among the
  // vehicle ids kDatabaseVehiclesCopySpecs has none. A new item here gets no rule until one is
  // added there.
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&Database", 0},
      {1, "&New...", bid::kDatabaseNew},
      {1, "&Open...", bid::kDatabaseOpen},
      {1, "&Save", bid::kDatabaseSave},
      {1, "Save &As...", bid::kDatabaseSaveAs},
      {1, "&Edit...", bid::kDatabaseEdit},
      {1, "&Weapons", 0},
      {2, "&New List", bid::kDatabaseWeaponsNewList},
      {2, "&Open...", bid::kDatabaseWeaponsOpen},
      {2, "&Add...", bid::kDatabaseWeaponsAdd},
      {2, "A&ppend...", bid::kDatabaseWeaponsAppend},
      {2, "&Edit...", bid::kDatabaseWeaponsEdit},
      {2, "&Copy...", bid::kDatabaseWeaponsCopy},
      {2, "&Delete...", bid::kDatabaseWeaponsDelete},
      {2, "&Save", bid::kDatabaseWeaponsSave},
      {2, "Sa&ve As...", bid::kDatabaseWeaponsSaveAs},
      {1, "&Vehicles", 0},
      {2, "&New List...", bid::kDatabaseVehiclesNewList},
      {2, "&Open...", bid::kDatabaseVehiclesOpen},
      {2, "&Add", bid::kDatabaseVehiclesAdd},
      {2, "A&ppend", bid::kDatabaseVehiclesAppend},
      {2, "&Edit", bid::kDatabaseVehiclesEdit},
      {2, "&Copy...", bid::kDatabaseVehiclesCopy},
      {2, "&Delete...", bid::kDatabaseVehiclesDelete},
      {2, "&Save", bid::kDatabaseVehiclesSave},
      {2, "Sa&ve As...", bid::kDatabaseVehiclesSaveAs},
      {2, "Cop&y pK's...", bid::kDatabaseVehiclesCopyPks},
      {2, "Change &Weapon pK...", bid::kDatabaseVehiclesChangeWeaponPk},
      {2, "pK &List", 0},
      {3, "&Export...", bid::kDatabaseVehiclesPkListExport},
      {3, "&Import...", bid::kDatabaseVehiclesPkListImport},
      {2, "&IF Ammo", 0},
      {3, "&Add...", bid::kDatabaseVehiclesIfAmmoAdd},
      {3, "&Edit...", bid::kDatabaseVehiclesIfAmmoEdit},
      {3, "&Delete...", bid::kDatabaseVehiclesIfAmmoDelete},
      {3, "&Copy...", bid::kDatabaseVehiclesIfAmmoCopy},
      {2, "&Copy Specs...", bid::kDatabaseVehiclesCopySpecs},
      {1, "So&unds", 0},
      {2, "&New List", bid::kDatabaseSoundsNewList},
      {2, "&Open...", bid::kDatabaseSoundsOpen},
      {2, "&Add...", bid::kDatabaseSoundsAdd},
      {2, "&Delete...", bid::kDatabaseSoundsDelete},
      {2, "&Save", bid::kDatabaseSoundsSave},
      {2, "Sa&ve As...", bid::kDatabaseSoundsSaveAs},
      {2, "S&crub Sounds...", bid::kDatabaseSoundsScrubSounds},
      {1, "&Pieces", 0},
      {2, "&New List", bid::kDatabasePiecesNewList},
      {2, "&Open...", bid::kDatabasePiecesOpen},
      {2, "&Add", 0},
      {3, "&Piece...", bid::kDatabasePiecesAddPiece},
      {3, "Piece &List...", bid::kDatabasePiecesAddPieceList},
      {2, "&Delete", bid::kDatabasePiecesDelete},
      {2, "&Edit List...", bid::kDatabasePiecesEditList},
      {2, "&Save", bid::kDatabasePiecesSave},
      {2, "Sa&ve As...", bid::kDatabasePiecesSaveAs},
      {2, "Scrub &Pieces...", bid::kDatabasePiecesScrubPieces},
  };
  return table;
}

// Neither id has a row in DocCommandRules, so a lookup there gives null for both.
const std::vector<BuilderMenuEntry>& EventMenu() {
  static const std::vector<BuilderMenuEntry> table = {
      {0, "E&vent", 0},
      {1, "&Box", bid::kEventBox},
      {1, "&Ellipse", bid::kEventEllipse},
  };
  return table;
}

// The FM Log ids get their side from the rule table, 0 for friendly, 1 for enemy and 2 for
// neutral. The five commands outside that submenu have no row there.
const std::vector<BuilderMenuEntry>& ActionsMenu() {
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&Actions", 0},
      {1, "&Fire Mission", bid::kActionsFireMission},
      {1, "Fire &Order...", bid::kActionsFireOrder},
      {1, "FM &Log", 0},
      {2, "&Friendly...", bid::kActionsFmLogFriendly},
      {2, "&Enemy...", bid::kActionsFmLogEnemy},
      {2, "&Neutral...", bid::kActionsFmLogNeutral},
      {1, nullptr, 0},
      {1, "&Mount", bid::kActionsMount},
      {1, "&Dismount", bid::kActionsDismount},
      {1, "D&eploy Mines", bid::kActionsDeployMines},
  };
  return table;
}

// A flat menu: all seven items sit at level 1 under the title, and none of them has a row in the
// document's rule table.
const std::vector<BuilderMenuEntry>& OrdersMenu() {
  static const std::vector<BuilderMenuEntry> table = {
      {0, "O&rders", 0},
      {1, "&Stop", bid::kOrdersStop},
      {1, "S&print", bid::kOrdersSprint},
      {1, "&Hold Fire", bid::kOrdersHoldFire},
      {1, "&Defilade", bid::kOrdersDefilade},
      {1, "S&moke", bid::kOrdersSmoke},
      {1, "&Radiate", bid::kOrdersRadiate},
      {1, "&Creep", bid::kOrdersCreep},
  };
  return table;
}

// Fire Control holds the five level 2 rows, and Suppress closes it by returning to level 1. Moving
// Suppress above one of those rows would make it the parent of the rows that follow.
const std::vector<BuilderMenuEntry>& SopMenu() {
  static const std::vector<BuilderMenuEntry> table = {
      {0, "&SOP", 0},
      {1, "Fire &Control", 0},
      {2, "&Max Range", bid::kSopFireControlMaxRange},
      {2, "&Field of Fire", bid::kSopFireControlFieldOfFire},
      {2, "F&C Copy", bid::kSopFireControlFcCopy},
      {2, "FC &Paste", bid::kSopFireControlFcPaste},
      {2, "FC &Delete", bid::kSopFireControlFcDelete},
      {1, "&Suppress", bid::kSopSuppress},
      {1, nullptr, 0},
      {1, "&March Speed", bid::kSopMarchSpeed},
      {1, "&Hide on Contact", bid::kSopHideOnContact},
      {1, "&Engage On Contact", bid::kSopEngageOnContact},
      {1, "&Bypass Obstacle", bid::kSopBypassObstacle},
      {1, "D&ismount On Contact", bid::kSopDismountOnContact},
      {1, "D&o Not Emplace", bid::kSopDoNotEmplace},
  };
  return table;
}

// About carries kAppAbout rather than an id with the kHelp prefix, so a search by that prefix
// finds only Online Help.
const std::vector<BuilderMenuEntry>& HelpMenu() {
  static const std::vector<BuilderMenuEntry> table = {
      {0, "He&lp", 0},
      {1, "&About Qorsmith...", bid::kAppAbout},
      {1, "&Online Help", bid::kHelpOnlineHelp},
  };
  return table;
}

}  // namespace qor
