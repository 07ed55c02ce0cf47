#pragma once

// When the document's menu commands are available: one rule per family of
// commands, each a test over the scenario's components and the clock
// window, and the table that gives every document command its rule, its
// side or kind, and the menu bars it stands in. Nothing here knows a
// window; the command table asks these as a menu opens and at idle time.

#include <vector>

class CQorsmithDoc;

namespace qor {

enum class UpdateRule {
  kAlways,
  kMap,
  kMapObject,
  kElevation,
  kTerrainTypes,
  kAiHelpMap,
  kDatabase,
  kAnyList,
  kWeaponList,
  kWeapons,
  kVehicleList,
  kVehicles,
  kTwoVehicles,
  kIfAmmunition,
  kWeaponsAndVehicles,
  kPieces,
  kPieceUsers,
  kTree,           // side
  kHierarchyBase,  // side
  kHierarchy,      // side
  kNewUnitArray,
  kUnitArray,       // side
  kUnitArrayUnits,  // side
  kAnyUnitArray,
  kFactionAi,       // side 1 or 2
  kFactionAiOrder,  // side 1 or 2
  kOrderSopList,
  kFormations,  // template kind: 2 platoon, 4 company
  kAnyFormation,
  kTreeSelection,
  kObstacleArray,  // side
  kAnyObstacle,
  kHoleArray,  // side
  kAnyHole,
  kOrder,
  kManeuverGraphics,
  kEnemySittemp,
  kAnyOpordPart,
  kEnvironment,
  kMissions,
  kMissionBase,
  kMission,  // side
  kAnyMission,
  kFmLog,  // side
};

// What the rules read: the document and the application's clock window.
struct RuleInputs {
  const CQorsmithDoc* doc = nullptr;
  bool clockWindowOpen = false;
};

struct RuleResult {
  bool enabled = false;
  bool checked = false;
};

// The rule's answer; `arg` is the side (0 friendly, 1 enemy, 2 neutral) or
// the formation kind where the rule takes one. Without a document only
// Always holds.
RuleResult EvaluateUpdateRule(UpdateRule rule, int arg, const RuleInputs& in);

// The menu bars a document command stands in besides the full one.
enum DocMenuBars : unsigned { kFullOnly = 0, kInWizard = 1, kInVantage = 2 };

struct DocCommandRule {
  int id = 0;
  UpdateRule rule = UpdateRule::kAlways;
  int arg = 0;
  unsigned bars = kFullOnly;
  // The rule ends the view's tools and clears its selection before it
  // answers, so that opening its menu ends a tool mode.
  bool resetsView = false;
  // The item carries a check mark (a window it shows and hides).
  bool checkable = false;
};

// Every command the document owns, with its rule, in menu order.
const std::vector<DocCommandRule>& DocCommandRules();
// The row of a document command; null for any other id.
const DocCommandRule* FindDocCommandRule(int id);

// Commands bound to a handler that does nothing: enabled, without effect.
const std::vector<int>& EmptyDocCommands();

}  // namespace qor
