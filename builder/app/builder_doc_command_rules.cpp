// The document's commands with their rules, in the order of the full
// menu. Side triples are friendly, enemy, neutral.
#include "builder/app/builder_commands.h"
#include "builder/app/builder_update_rules.h"

namespace qor {

namespace {

using R = UpdateRule;
constexpr unsigned W = kInWizard;
constexpr unsigned V = kInVantage;

// Rows are appended one by one, and the lines that touch t.back() change only the row added just
// before them. Such a line has to stay directly behind its add call, and the id it is meant for
// has to be the last in that call's list.
std::vector<DocCommandRule> MakeRules() {
  std::vector<DocCommandRule> t;
  // The bars argument replaces kFullOnly rather than adding to it, so a row passed V carries V
  // alone. The rule's argument is 0 for these rows, and both flags start out false.
  auto add = [&t](std::initializer_list<int> ids, R rule, unsigned bars = kFullOnly) {
    for (int id : ids) t.push_back({id, rule, 0, bars, false, false});
  };
  // One id per side, friendly first; the side is the rule's argument.
  auto sides = [&t](std::initializer_list<int> ids, R rule, unsigned bars = kFullOnly, bool check = false) {
    // The count restarts at 0 on each call and follows the position in the list: for the unit
    // array edits, friendly gets 0, enemy 1 and neutral 2. Ids listed in another order would be
    // paired with the wrong side, and the friendly id can't be left out without shifting the
    // others.
    int side = 0;
    for (int id : ids) t.push_back({id, rule, side++, bars, false, check});
  };
  using namespace bid;
  // Map
  add({kMapNewDxConvert, kMapNewNewElevationMap, kMapNewXdm, kMapNewImportHarrowMap, kMapOpen}, R::kAlways,
      V);
  // Reaches kMapOpen alone, the last id of the list above; the four kMapNew ids before it keep V.
  // An id added after kMapOpen would take the wider mask in its place.
  t.back().bars = W | V;
  add({kMapSave, kMapSaveAs, kMapEdit}, R::kMap, V);
  add({kMapTerrainTypesOpen, kMapTerrainTypesAdd}, R::kElevation, V);
  add({kMapTerrainTypesSaveAs, kMapTerrainTypesEdit, kMapTerrainTypesCopy, kMapTerrainTypesDelete},
      R::kTerrainTypes, V);
  add({kMapAiHelpMapNewList, kMapAiHelpMapOpen}, R::kMapObject, V);
  add({kMapAiHelpMapSave, kMapAiHelpMapSaveAs}, R::kAiHelpMap, V);
  add({kMapAiHelpMapAutoGenerateImpassibleRegions, kMapAiHelpMapAutoGenerateSbfs}, R::kElevation, V);
  // Database
  add({kDatabaseNew}, R::kAlways, V);
  // The rule is the same as for kDatabaseNew, but bars are set per call, so the extra W needs a
  // call of its own.
  add({kDatabaseOpen}, R::kAlways, W | V);
  add({kDatabaseSave, kDatabaseSaveAs}, R::kAnyList, V);
  add({kDatabaseEdit}, R::kDatabase, V);
  add({kDatabaseWeaponsNewList, kDatabaseWeaponsOpen, kDatabaseWeaponsAdd}, R::kAlways, V);
  add({kDatabaseWeaponsAppend, kDatabaseWeaponsSave, kDatabaseWeaponsSaveAs}, R::kWeaponList, V);
  add({kDatabaseWeaponsEdit, kDatabaseWeaponsCopy, kDatabaseWeaponsDelete}, R::kWeapons, V);
  add({kDatabaseVehiclesNewList}, R::kWeapons, V);
  t.back().resetsView = true;
  add({kDatabaseVehiclesOpen}, R::kAlways, V);
  add({kDatabaseVehiclesAppend}, R::kVehicleList, V);
  add({kDatabaseVehiclesSave, kDatabaseVehiclesSaveAs, kDatabaseVehiclesEdit, kDatabaseVehiclesCopy},
      R::kVehicles, V);
  // Shares its rule and bars with the four vehicle rows above, but stands in its own call so that
  // the resetsView line below marks the deletion without marking save, edit or copy.
  add({kDatabaseVehiclesDelete}, R::kVehicles, V);
  t.back().resetsView = true;
  add({kDatabaseVehiclesAdd}, R::kWeapons, V);
  add({kDatabaseVehiclesCopyPks}, R::kTwoVehicles, V);
  add({kDatabaseVehiclesChangeWeaponPk, kDatabaseVehiclesPkListExport, kDatabaseVehiclesPkListImport},
      R::kWeaponsAndVehicles, V);
  add({kDatabaseVehiclesIfAmmoAdd}, R::kWeapons, V);
  add({kDatabaseVehiclesIfAmmoEdit, kDatabaseVehiclesIfAmmoDelete, kDatabaseVehiclesIfAmmoCopy},
      R::kIfAmmunition, V);
  add({kDatabaseSoundsScrubSounds}, R::kAlways, V);
  add({kDatabasePiecesNewList, kDatabasePiecesOpen, kDatabasePiecesAddPiece, kDatabasePiecesAddPieceList},
      R::kAlways, V);
  add({kDatabasePiecesSave, kDatabasePiecesSaveAs, kDatabasePiecesDelete, kDatabasePiecesEditList},
      R::kPieces, V);
  add({kDatabasePiecesScrubPieces}, R::kPieceUsers, V);
  // Unit
  add({kUnitSave, kUnitSaveAs}, R::kAnyUnitArray);
  // Written out because sides would number the enemy 0 when no friendly id leads the list. The 1
  // and 2 are the numbers that sides gives enemy and neutral elsewhere.
  t.push_back({kUnitUnitArrayNewListEnemy, R::kNewUnitArray, 1, kFullOnly, false, false});
  t.push_back({kUnitUnitArrayNewListNeutral, R::kNewUnitArray, 2, kFullOnly, false, false});
  sides({kUnitUnitArrayEditFriendly, kUnitUnitArrayEditEnemy, kUnitUnitArrayEditNeutral}, R::kUnitArray);
  sides({kUnitUnitArraySaveFriendly, kUnitUnitArraySaveEnemy, kUnitUnitArraySaveNeutral}, R::kUnitArrayUnits);
  sides({kUnitUnitArraySaveAsFriendly, kUnitUnitArraySaveAsEnemy, kUnitUnitArraySaveAsNeutral},
        R::kUnitArrayUnits);
  sides({kUnitHierarchyNewListFriendly, kUnitHierarchyNewListEnemy, kUnitHierarchyNewListNeutral},
        R::kHierarchyBase);
  sides({kUnitHierarchyAutoGenerateFriendly, kUnitHierarchyAutoGenerateEnemy,
         kUnitHierarchyAutoGenerateNeutral},
        R::kHierarchyBase);
  sides({kUnitHierarchySaveFriendly, kUnitHierarchySaveEnemy, kUnitHierarchySaveNeutral}, R::kHierarchy);
  sides({kUnitHierarchySaveAsFriendly, kUnitHierarchySaveAsEnemy, kUnitHierarchySaveAsNeutral},
        R::kHierarchy);
  // Again only enemy and neutral, so the argument is spelled out. Creation goes by kFactionAi,
  // while edit and delete share kFactionAiOrder, each with its own side number.
  t.push_back({kUnitHierarchyFactionAiCreateEnemy, R::kFactionAi, 1, W, false, false});
  t.push_back({kUnitHierarchyFactionAiCreateNeutral, R::kFactionAi, 2, W, false, false});
  t.push_back({kUnitHierarchyFactionAiEditEnemy, R::kFactionAiOrder, 1, W, false, false});
  t.push_back({kUnitHierarchyFactionAiEditNeutral, R::kFactionAiOrder, 2, W, false, false});
  t.push_back({kUnitHierarchyFactionAiDeleteEnemy, R::kFactionAiOrder, 1, W, false, false});
  t.push_back({kUnitHierarchyFactionAiDeleteNeutral, R::kFactionAiOrder, 2, W, false, false});
  add({kUnitAiOrdersNewList, kUnitAiOrdersOpen, kUnitAiOrdersAdd}, R::kAlways);
  add({kUnitAiOrdersSave, kUnitAiOrdersSaveAs, kUnitAiOrdersEdit, kUnitAiOrdersCopy, kUnitAiOrdersDelete,
       kUnitAiOrdersTextList},
      R::kOrderSopList);
  add({kUnitFormationsNewList, kUnitFormationsOpen, kUnitFormationsAddPlatoon, kUnitFormationsAddCompany},
      R::kAlways);
  // The argument is not a side here: edit, copy and delete all carry 2, and the company rows below
  // all carry 4. Passing these lists to sides would number them 0, 1, 2 and lose the difference
  // between platoon and company.
  for (int id : {kUnitFormationsEditPlatoon, kUnitFormationsCopyPlatoon, kUnitFormationsDeletePlatoon})
    t.push_back({id, R::kFormations, 2, kFullOnly, false, false});
  for (int id : {kUnitFormationsEditCompany, kUnitFormationsCopyCompany, kUnitFormationsDeleteCompany})
    t.push_back({id, R::kFormations, 4, kFullOnly, false, false});
  add({kUnitFormationsSave, kUnitFormationsSaveAs}, R::kAnyFormation);
  // Obstacle
  add({kObstacleObstacleArrayConvertEnemyToFriendly, kObstacleObstacleArrayConvertFriendlyToEnemy},
      R::kMapObject, W);
  sides({kObstacleObstacleArraySaveFriendly, kObstacleObstacleArraySaveEnemy,
         kObstacleObstacleArraySaveNeutral},
        R::kObstacleArray);
  sides({kObstacleObstacleArraySaveAsFriendly, kObstacleObstacleArraySaveAsEnemy,
         kObstacleObstacleArraySaveAsNeutral},
        R::kObstacleArray);
  // Unlike the per-side saves above, both of these rows carry the argument 0, which here does not
  // mean friendly.
  add({kObstacleSave, kObstacleSaveAs}, R::kAnyObstacle);
  add({kObstacleAppend}, R::kAlways);
  // Hole
  sides({kHoleHoleArraySaveFriendly, kHoleHoleArraySaveEnemy, kHoleHoleArraySaveNeutral}, R::kHoleArray);
  sides({kHoleHoleArraySaveAsFriendly, kHoleHoleArraySaveAsEnemy, kHoleHoleArraySaveAsNeutral},
        R::kHoleArray);
  add({kHoleSave, kHoleSaveAs}, R::kAnyHole);
  add({kHoleAppend}, R::kAlways);
  // Environment
  add({kEnvironmentOpen}, R::kAlways);
  add({kEnvironmentEdit}, R::kAlways, W);
  add({kEnvironmentSave, kEnvironmentSaveAs}, R::kEnvironment);
  // OPORD
  add({kOpordOrderOpen}, R::kAlways);
  add({kOpordOrderEdit}, R::kAlways, W);
  add({kOpordOrderSave, kOpordOrderSaveAs}, R::kOrder);
  add({kOpordManeuverGraphicsSave, kOpordManeuverGraphicsSaveAs}, R::kManeuverGraphics);
  add({kOpordEnemySittempSave, kOpordEnemySittempSaveAs}, R::kEnemySittemp);
  add({kOpordSave, kOpordSaveAs}, R::kAnyOpordPart);
  // Mission
  add({kMissionOpen, kMissionOpenFriendly, kMissionOpenEnemy, kMissionOpenNeutral}, R::kMissionBase);
  add({kMissionEdit}, R::kMissions);
  add({kMissionEditFriendly, kMissionEditEnemy, kMissionEditNeutral}, R::kAlways, W);
  add({kMissionSave, kMissionSaveAs}, R::kAnyMission);
  sides({kMissionSaveFriendly, kMissionSaveEnemy, kMissionSaveNeutral}, R::kMission);
  sides({kMissionSaveAsFriendly, kMissionSaveAsEnemy, kMissionSaveAsNeutral}, R::kMission);
  // Actions, View, Time
  sides({kActionsFmLogFriendly, kActionsFmLogEnemy, kActionsFmLogNeutral}, R::kFmLog, W, true);
  sides({kViewHierarchyTreeFriendly, kViewHierarchyTreeEnemy, kViewHierarchyTreeNeutral}, R::kTree, W, true);
  add({kTimeAddTimeToUnits, kTimeSubtractTimeFromUnits}, R::kAlways);
  // The hierarchy element context menus.
  add({kTreeMenuEdit}, R::kAlways);
  add({kTreeMenuDelete, kTreeMenuCut}, R::kTreeSelection);
  return t;
}

}  // namespace

// The table is built on the first call and kept until the program ends. It is const and never
// resized, so row pointers from FindDocCommandRule stay valid.
const std::vector<DocCommandRule>& DocCommandRules() {
  static const std::vector<DocCommandRule> rules = MakeRules();
  return rules;
}

// Scans from the front and stops at the first match, so a second row for the same id would have no
// effect here. An id without a row, such as kMapNewExportMap, gives null, and callers must test
// for that.
const DocCommandRule* FindDocCommandRule(int id) {
  for (const DocCommandRule& r : DocCommandRules())
    if (r.id == id) return &r;
  return nullptr;
}

// These ids have rows in the rule table as well: four stand under kAlways, while
// kDatabaseVehiclesIfAmmoCopy stands under kIfAmmunition. Taking an id out of one list leaves it
// in the other.
const std::vector<int>& EmptyDocCommands() {
  static const std::vector<int> ids = {bid::kTimeAddTimeToUnits, bid::kTimeSubtractTimeFromUnits,
                                       bid::kObstacleAppend, bid::kHoleAppend,
                                       bid::kDatabaseVehiclesIfAmmoCopy};
  return ids;
}

}  // namespace qor
