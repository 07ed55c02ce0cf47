/*
 * Answers whether a menu command is enabled and whether it carries a check mark, by looking at the
 * document's parts. EvaluateUpdateRule is the single way in: it turns away a missing document,
 * then sends each rule to a small test above it. The tests build on one another, from "the part
 * exists" to "its list has entries", and check each pointer before going deeper. The rules for
 * unit arrays and faction AI also fail while the clock window is open. Nothing is stored between
 * calls, so each answer reflects the document as it stands.
 */
#include "builder/app/builder_update_rules.h"

#include <algorithm>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain_array.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_tree.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

namespace qor {

namespace {

using Doc = CQorsmithDoc;

// --- map ------------------------------------------------------------------------------------

bool MapFlag(const Doc& d) { return d.IsPresent(Doc::kGameMap); }
// Asks for the object itself, where the test above reads the document's presence flag; the two are
// separate rules.
bool MapObject(const Doc& d) { return d.GetGameMap() != nullptr; }
bool Elevation(const Doc& d) { return MapObject(d) && d.GetGameMap()->GetElevationMap(); }
// Needs the whole chain of map, elevation map and terrain, and then at least one terrain type; a
// terrain array with no types does not count.
bool TerrainTypes(const Doc& d) {
  if (!Elevation(d)) return false;
  const CTerrainArray* terrain = d.GetGameMap()->GetElevationMap()->GetTerrain();
  return terrain && terrain->m_types.GetSize() > 0;
}
bool AiHelpMap(const Doc& d) { return MapObject(d) && d.GetGameMap()->GetAIHelpMap(); }

// --- database ---------------------------------------------------------------------------------

bool DatabaseFlag(const Doc& d) { return d.IsPresent(Doc::kDatabase); }
const CQorDatabase* Db(const Doc& d) { return d.GetDatabase(); }
// One loaded list of the four is enough, whether or not it has entries.
bool AnyList(const Doc& d) {
  const CQorDatabase* db = Db(d);
  return db && (db->AreWeaponsLoaded() || db->AreVehiclesLoaded() || db->AreSoundsLoaded() ||
                db->ArePiecesLoaded());
}
bool WeaponList(const Doc& d) { return Db(d) && Db(d)->GetWeaponList(); }
// A missing list counts as 0, so callers can compare the count without testing for the list first.
int WeaponCount(const Doc& d) { return WeaponList(d) ? Db(d)->GetWeaponList()->GetSize() : 0; }
bool VehicleList(const Doc& d) { return Db(d) && Db(d)->GetVehicleList(); }
int VehicleCount(const Doc& d) { return VehicleList(d) ? Db(d)->GetVehicleList()->GetSize() : 0; }
bool IfAmmunition(const Doc& d) {
  if (!VehicleList(d)) return false;
  const CIFAmmoArray* ammo = Db(d)->GetVehicleList()->GetIFAmmo();
  return ammo && ammo->GetSize() > 0;
}
// Needs the loaded flag, the list and at least one piece, so a loaded but empty list fails.
bool Pieces(const Doc& d) {
  const CQorDatabase* db = Db(d);
  return db && db->ArePiecesLoaded() && db->GetPieceList() && db->GetPieceList()->GetSize() > 0;
}
bool PieceUsers(const Doc& d) { return WeaponList(d) || VehicleList(d); }

// --- units ------------------------------------------------------------------------------------

CQorUnits* Units(const Doc& d) { return d.GetUnits(); }
// Gives null both without units and when the side has no hierarchy. HasHierarchy is asked before
// GetHierarchy, and callers need to test just the one pointer.
CHierarchyArray* SideHierarchy(const Doc& d, int side) {
  CQorUnits* units = Units(d);
  return units && units->HasHierarchy(side) ? units->GetHierarchy(side) : nullptr;
}
bool HierarchyBase(const Doc& d, int side) { return Db(d) && Units(d) && Units(d)->HasUnits(side); }
RuleResult Tree(const Doc& d, int side) {
  // The side's tree is made with its hierarchy; the window behind it only
  // once the tree is first shown, so the tree stands for it here.
  CHierarchyArray* h = SideHierarchy(d, side);
  // An empty result means disabled and unchecked. Past this point the command is enabled, and the
  // check mark follows whether the tree is shown.
  if (!HierarchyBase(d, side) || !h || !h->GetTree()) return {};
  return {true, h->GetTree()->IsShown()};
}
bool NewUnitArray(const RuleInputs& in) {
  return in.doc->IsScenarioMapNamed() && in.doc->HasVehicleData() && !in.clockWindowOpen;
}
// For enemy and neutral, loaded units are not enough: at least one plan must exist. One empty plan
// satisfies this rule but not UnitArrayUnits.
bool UnitArray(const RuleInputs& in, int side) {
  CQorUnits* units = Units(*in.doc);
  if (in.clockWindowOpen || !units || !units->HasUnitsLoaded(side)) return false;
  return side == 0 || units->GetPlanCount(side) > 0;
}
bool UnitArrayUnits(const RuleInputs& in, int side) {
  CQorUnits* units = Units(*in.doc);
  if (in.clockWindowOpen || !units || !units->HasUnitsLoaded(side)) return false;
  if (side == 0) return units->GetFriendlyUnits() && !units->GetFriendlyUnits()->IsEmpty();
  // Any one plan with units is enough, and null plans are skipped. With three plans of which the
  // first is null, the second empty and the third filled, the answer is true at index 2; with no
  // plans the loop does not run and the answer is false.
  for (int plan = 0; plan < units->GetPlanCount(side); ++plan) {
    const CUnitArray* list = units->GetPlan(side, plan);
    if (list && !list->IsEmpty()) return true;
  }
  return false;
}
bool AnyUnitArray(const RuleInputs& in) {
  CQorUnits* units = Units(*in.doc);
  return !in.clockWindowOpen && units &&
         (units->HasUnitsLoaded(0) || units->HasUnitsLoaded(1) || units->HasUnitsLoaded(2));
}
bool FactionAi(const RuleInputs& in, int side) {
  CQorUnits* units = Units(*in.doc);
  return !in.clockWindowOpen && units && units->HasUnitsLoaded(side) && SideHierarchy(*in.doc, side);
}
// Builds on FactionAi, so the clock window blocks it too, and SideHierarchy is known to be
// non-null afterwards.
bool FactionAiOrder(const RuleInputs& in, int side) {
  if (!FactionAi(in, side)) return false;
  const CHierarchyArray* h = SideHierarchy(*in.doc, side);
  return h->m_aiOrders && h->m_aiOrders->GetSize() > 0;
}
bool OrderSopList(const Doc& d) {
  CQorUnits* units = Units(d);
  const CUnitOrderArray* list = units ? units->GetOrderSOPList() : nullptr;
  return list && list->GetSize() > 0;
}
// Looks for one template of the given kind, 2 for platoon or 4 for company, and passes over null
// entries.
bool Formations(const Doc& d, int kind) {
  CQorUnits* units = Units(d);
  if (!units || !units->HasFormationTemplates()) return false;
  const CFormationTemplateArray* list = units->GetFormationTemplates();
  if (!list) return false;
  for (int i = 0; i < list->GetSize(); ++i)
    if (list->GetAt(i) && list->GetAt(i)->GetKind() == kind) return true;
  return false;
}
bool TreeSelection(const Doc& d) { return Units(d) && Units(d)->HasTreeSelection(); }

// --- obstacles, holes, operations order, environment, missions ------------------------------

bool ObstacleArray(const Doc& d, int side) {
  const CObstacleArray* a = d.GetObstacles() ? d.GetObstacles()->GetSideArray(side) : nullptr;
  return a && !a->IsEmpty();
}
bool AnyObstacle(const Doc& d) { return ObstacleArray(d, 0) || ObstacleArray(d, 1) || ObstacleArray(d, 2); }
bool HoleArray(const Doc& d, int side) {
  const CHoleArray* a = d.GetHoles() ? d.GetHoles()->GetSideArray(side) : nullptr;
  return a && !a->IsEmpty();
}
bool AnyHole(const Doc& d) { return HoleArray(d, 0) || HoleArray(d, 1) || HoleArray(d, 2); }
bool Order(const Doc& d) { return d.GetOpord() && d.GetOpord()->GetOrder(); }
bool Overlay(const Doc& d, int slot) { return d.GetOpord() && d.GetOpord()->GetOverlay(slot); }
bool AnyOpordPart(const Doc& d) { return d.GetOpord() && d.GetOpord()->HasContent(); }
// The mission object alone is not enough; the side's own presence flag must be set as well. A side
// outside 0 to 2 gives false.
bool MissionLoaded(const Doc& d, int side) {
  const CQorMissions* m = d.GetMissions();
  if (!m || !m->GetMission(side)) return false;
  switch (side) {
    case 0: return m->m_friendlyPresent != 0;
    case 1: return m->m_enemyPresent != 0;
    case 2: return m->m_neutralPresent != 0;
    default: return false;
  }
}
bool AnyMission(const Doc& d) { return d.GetMissions() && d.GetMissions()->HasContent(); }
RuleResult FmLog(const Doc& d, int side) {
  if (!d.HasSideUnits(side)) return {};
  const CQorUnits* units = Units(d);
  // The log belongs to one side at a time, so with the log open for side 1 the enemy row is
  // checked while the friendly row is enabled without a mark.
  return {true, units->HasFireMissionLog() && units->GetFireMissionLogSide() == side};
}

// Wraps a plain yes or no for the rules that have no check mark; Tree and FmLog build their own
// results instead.
RuleResult On(bool enabled) { return {enabled, false}; }

}  // namespace

RuleResult EvaluateUpdateRule(UpdateRule rule, int arg, const RuleInputs& in) {
  // Answered before the document is looked at, so these commands stay enabled with no document
  // open.
  if (rule == UpdateRule::kAlways) return On(true);
  // The tests that take RuleInputs dereference its document without checking, so this return must
  // stay ahead of the switch.
  if (!in.doc) return {};
  const Doc& d = *in.doc;
  // There is no default case, which lets a compiler warn when a new rule is added to the enum
  // without a case here.
  switch (rule) {
    case UpdateRule::kAlways: return On(true);
    case UpdateRule::kMap: return On(MapFlag(d));
    case UpdateRule::kMapObject: return On(MapObject(d));
    case UpdateRule::kElevation: return On(Elevation(d));
    case UpdateRule::kTerrainTypes: return On(TerrainTypes(d));
    case UpdateRule::kAiHelpMap: return On(AiHelpMap(d));
    case UpdateRule::kDatabase: return On(DatabaseFlag(d));
    case UpdateRule::kAnyList: return On(AnyList(d));
    case UpdateRule::kWeaponList: return On(WeaponList(d));
    case UpdateRule::kWeapons: return On(WeaponCount(d) > 0);
    case UpdateRule::kVehicleList: return On(VehicleList(d));
    case UpdateRule::kVehicles: return On(VehicleCount(d) > 0);
    case UpdateRule::kTwoVehicles: return On(VehicleCount(d) > 1);
    case UpdateRule::kIfAmmunition: return On(IfAmmunition(d));
    case UpdateRule::kWeaponsAndVehicles: return On(WeaponCount(d) > 0 && VehicleCount(d) > 0);
    case UpdateRule::kPieces: return On(Pieces(d));
    case UpdateRule::kPieceUsers: return On(PieceUsers(d));
    case UpdateRule::kTree: return Tree(d, arg);
    case UpdateRule::kHierarchyBase: return On(HierarchyBase(d, arg));
    case UpdateRule::kHierarchy: return On(SideHierarchy(d, arg) != nullptr);
    case UpdateRule::kNewUnitArray: return On(NewUnitArray(in));
    case UpdateRule::kUnitArray: return On(UnitArray(in, arg));
    case UpdateRule::kUnitArrayUnits: return On(UnitArrayUnits(in, arg));
    case UpdateRule::kAnyUnitArray: return On(AnyUnitArray(in));
    case UpdateRule::kFactionAi: return On(FactionAi(in, arg));
    case UpdateRule::kFactionAiOrder: return On(FactionAiOrder(in, arg));
    case UpdateRule::kOrderSopList: return On(OrderSopList(d));
    case UpdateRule::kFormations: return On(Formations(d, arg));
    // Covers the platoon and company kinds; a template of another kind does not enable it.
    case UpdateRule::kAnyFormation: return On(Formations(d, 2) || Formations(d, 4));
    case UpdateRule::kTreeSelection: return On(TreeSelection(d));
    case UpdateRule::kObstacleArray: return On(ObstacleArray(d, arg));
    case UpdateRule::kAnyObstacle: return On(AnyObstacle(d));
    case UpdateRule::kHoleArray: return On(HoleArray(d, arg));
    case UpdateRule::kAnyHole: return On(AnyHole(d));
    case UpdateRule::kOrder: return On(Order(d));
    // Overlay slot 0 holds the maneuver graphics and slot 1 the enemy SITTEMP.
    case UpdateRule::kManeuverGraphics: return On(Overlay(d, 0));
    case UpdateRule::kEnemySittemp: return On(Overlay(d, 1));
    case UpdateRule::kAnyOpordPart: return On(AnyOpordPart(d));
    case UpdateRule::kEnvironment: return On(d.IsPresent(Doc::kEnvironment));
    case UpdateRule::kMissions: return On(d.IsPresent(Doc::kMissions));
    case UpdateRule::kMissionBase: return On(Units(d) && d.IsScenarioMapNamed());
    case UpdateRule::kMission: return On(MissionLoaded(d, arg));
    case UpdateRule::kAnyMission: return On(AnyMission(d));
    case UpdateRule::kFmLog: return FmLog(d, arg);
  }
  // Reached just for a value outside the enum, which leaves the command disabled.
  return {};
}

}  // namespace qor
