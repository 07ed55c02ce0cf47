// The Obstacle and Hole menus of the builder's map view: adding one object
// that follows the mouse until a click, a block that moves as the
// selection, the delete modes, the side arrays' and lists' files; and the
// rules of those commands and of Mission > Battle Plan.
#include "builder/app/builder_commands.h"
#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "common/geometry.h"
#include "display/tile_map.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/task_org_array.h"

namespace qor {

namespace {

// Turns one of three menu ids into side 0, 1 or 2, and gives -1 for an id outside the group.
// Callers without a friendly command pass -1 in that place.
int SideOf(int id, int friendly, int enemy, int neutral) {
  if (id == friendly) return 0;
  if (id == enemy) return 1;
  if (id == neutral) return 2;
  return -1;
}

}  // namespace

// Gives the y of the northern edge for a new block, from the elevation map if there is one and
// otherwise from the tile map. A tile map 101 pixels high at a ratio of 0.3 gives 60.6, and the
// added half makes the truncation round it to 61.
int BuilderInput::BlockStartY(const CQorGameMap* map) {
  if (!map) return kNotSet;
  // Both the name and the loaded object are required; a name alone falls through to the tile map.
  if (!map->m_elevationName.empty() && map->GetElevationMap()) return map->GetElevationMap()->m_height;
  if (!map->m_tileMapName.empty() && map->GetTileMap())
    return TruncToInt(float(map->GetTileMap()->m_pixelHeight) * 2.0f * map->GetMapTileRatio() + 0.5f);
  return kNotSet;
}

// The obstacle joins the document at once. Its index and side are then kept so that the mouse
// steps can find it while it follows the cursor.
bool BuilderInput::AddObstacleCommand(int side) {
  BuilderToolState& t = m_tool;
  if (!m_doc) return false;
  // Comes first so that it ends the previous step and not the placing set up below.
  CancelToolModes(false);
  const int index = m_doc->AddObstacle(side);
  // Nothing was added, so no placing mode is entered; the earlier tool has ended all the same.
  if (index == kNotSet) return false;
  t.placeObstacle = index;
  t.placeObstacleSide = side;
  t.obstaclePlace = true;
  t.obstacleDelete = false;
  Refresh();
  return true;
}

// Works as AddObstacleCommand does, but with its own index, side and flags, so the two kinds are
// never confused while placing.
bool BuilderInput::AddHoleCommand(int side) {
  BuilderToolState& t = m_tool;
  if (!m_doc) return false;
  CancelToolModes(false);
  const int index = m_doc->AddHole(side);
  if (index == kNotSet) return false;
  t.placeHole = index;
  t.placeHoleSide = side;
  t.holePlace = true;
  t.holeDelete = false;
  Refresh();
  return true;
}

// Makes the new rows the current selection and starts moving it as a group. The tool state owns
// the selection array.
bool BuilderInput::BlockAddObstaclesCommand(int side) {
  BuilderToolState& t = m_tool;
  if (!m_doc) return false;
  CancelToolModes(false);
  ClearSelection();
  std::unique_ptr<CTaskOrgArray> block = m_doc->BlockAddObstacleRows(side);
  // The former selection is already gone at this point, even though no block was added.
  if (!block) return false;
  t.selection = std::move(block);
  t.selectionFlag = t.obstaclesSelected = true;
  // Runs after the array has been stored, and gets a plain pointer because ownership stays with
  // the tool state.
  m_doc->SelectObstaclesInRect(t.selection.get());
  t.obstacleGroupMove = true;
  // The rows lie along the northern edge: the first move brings the block
  // from there to the cursor.
  t.moveX = 0.0f;
  // With a start of (0, 1536) and a first move to (200, 1400), the block has to shift by 200 and
  // -136.
  t.moveY = float(BlockStartY(Map()));
  Refresh();
  return true;
}

// The hole version of the block command: holesSelected and holeGroupMove are set in place of the
// obstacle flags, and the starting point is found the same way.
bool BuilderInput::BlockAddHolesCommand(int side) {
  BuilderToolState& t = m_tool;
  if (!m_doc) return false;
  CancelToolModes(false);
  ClearSelection();
  std::unique_ptr<CTaskOrgArray> block = m_doc->BlockAddHoleRows(side);
  if (!block) return false;
  t.selection = std::move(block);
  t.selectionFlag = t.holesSelected = true;
  m_doc->SelectHolesInRect(t.selection.get());
  t.holeGroupMove = true;
  t.moveX = 0.0f;
  t.moveY = float(BlockStartY(Map()));
  Refresh();
  return true;
}

// Switches the delete mode on or off. When switching on, obstacles already selected are deleted
// first and the mode is then armed for further clicks; when switching off, nothing is deleted.
bool BuilderInput::DeleteObstaclesCommand() {
  BuilderToolState& t = m_tool;
  if (!m_doc) return false;
  const bool armed = t.obstacleDelete;
  if (!armed && t.obstaclesSelected && t.selection && m_doc->DeleteSelectedObstacles(t.selection.get()))
    Refresh();
  CancelToolModes(false);
  ClearSelection();
  // Uses the state saved before CancelToolModes, which ends the mode and so could no longer tell
  // whether it had been on.
  t.obstacleDelete = !armed;
  Refresh();
  return true;
}

// The same switch for holes: a hole selection is deleted when the mode is turned on, and an
// obstacle selection is merely cleared.
bool BuilderInput::DeleteHolesCommand() {
  BuilderToolState& t = m_tool;
  if (!m_doc) return false;
  const bool armed = t.holeDelete;
  if (!armed && t.holesSelected && t.selection && m_doc->DeleteSelectedHoles(t.selection.get())) Refresh();
  CancelToolModes(false);
  ClearSelection();
  t.holeDelete = !armed;
  Refresh();
  return true;
}

// The list and array commands: the tools end and the selection goes, since
// the objects it names may be replaced.
bool BuilderInput::RunArrayCommand(const std::function<bool()>& call) {
  // The cleanup comes before the call because the call may free objects the selection points to.
  // It is not undone if the call changes nothing, and the call's result is passed on.
  if (!m_doc) return false;
  CancelToolModes(false);
  ClearSelection();
  const bool changed = call();
  Refresh();
  return changed;
}

// The lambda may capture by reference because RunArrayCommand calls it before returning and does
// not keep it.
bool BuilderInput::NewObstacleArrayCommand(int side) {
  return RunArrayCommand([&] { return m_doc->NewObstacleArray(side, false); });
}
bool BuilderInput::NewHoleArrayCommand(int side) {
  return RunArrayCommand([&] { return m_doc->NewHoleArray(side, false); });
}
bool BuilderInput::OpenObstacleListCommand() {
  return RunArrayCommand([&] { return m_doc->OpenObstacleList(); });
}
bool BuilderInput::OpenHoleListCommand() {
  return RunArrayCommand([&] { return m_doc->OpenHoleList(); });
}
bool BuilderInput::EditHoleListCommand() {
  return RunArrayCommand([&] { return m_doc->EditHoleList(); });
}
bool BuilderInput::OpenObstacleArrayCommand() {
  return RunArrayCommand([&] { return m_doc->OpenObstacleArray(); });
}
bool BuilderInput::OpenHoleArrayCommand() {
  return RunArrayCommand([&] { return m_doc->OpenHoleArray(); });
}

bool BuilderInput::EditObstacleListCommand() {
  // Obstacle > Edit... keeps the selection (the obstacles stay unless a
  // side's file is replaced, and then the markers are the document's).
  if (!m_doc) return false;
  CancelToolModes(false);
  const bool changed = m_doc->EditObstacleList();
  // This is why RunArrayCommand is not used here: that one would clear the selection before
  // knowing whether anything changed.
  if (changed) ClearSelection();
  Refresh();
  return changed;
}

// Tests the commands that exist per side first, then those of the battle plans, then the single
// ones. An id that none of them knows is disabled.
bool BuilderInput::IsObstacleCommandEnabled(int id) const {
  if (!m_doc) return false;
  const bool named = m_doc->IsScenarioMapNamed();
  const bool idle = !IsToolModeActive();
  // Only membership in a group matters here, so any result from 0 up will do; the side itself is
  // not used.
  if (SideOf(id, bid::kObstacleObstaclesAddFriendly, bid::kObstacleObstaclesAddEnemy,
             bid::kObstacleObstaclesAddNeutral) >= 0 ||
      SideOf(id, bid::kObstacleObstaclesBlockAddFriendly, bid::kObstacleObstaclesBlockAddEnemy,
             bid::kObstacleObstaclesBlockAddNeutral) >= 0 ||
      SideOf(id, bid::kObstacleObstacleArrayNewListFriendly, bid::kObstacleObstacleArrayNewListEnemy,
             bid::kObstacleObstacleArrayNewListNeutral) >= 0 ||
      SideOf(id, bid::kHoleHolesAddFriendly, bid::kHoleHolesAddEnemy, bid::kHoleHolesAddNeutral) >= 0 ||
      SideOf(id, bid::kHoleHolesBlockAddFriendly, bid::kHoleHolesBlockAddEnemy,
             bid::kHoleHolesBlockAddNeutral) >= 0 ||
      SideOf(id, bid::kHoleHoleArrayNewListFriendly, bid::kHoleHoleArrayNewListEnemy,
             bid::kHoleHoleArrayNewListNeutral) >= 0)
    return named && idle;
  // A plan is opened or deleted among those the missions list.
  const int planSide = SideOf(id, -1, bid::kMissionBattlePlanOpenEnemy, bid::kMissionBattlePlanOpenNeutral);
  // There is no friendly command in these groups, so a match gives 1 or 2. That is why the tests
  // below ask for more than 0.
  const int deleteSide =
      SideOf(id, -1, bid::kMissionBattlePlanDeleteEnemy, bid::kMissionBattlePlanDeleteNeutral);
  // An id matches at most one of the two groups, so the positive value is the side to ask about.
  if (planSide > 0 || deleteSide > 0)
    return m_doc->IsPresent(CQorDoc::kMissions) &&
           m_doc->HasMissionPlans(planSide > 0 ? planSide : deleteSide);
  const int closeSide =
      SideOf(id, -1, bid::kMissionBattlePlanCloseEnemy, bid::kMissionBattlePlanCloseNeutral);
  // Closing depends on the builder's open plans and not on what the document lists.
  if (closeSide > 0) return Builder() && Builder()->IsBattlePlanOpen(closeSide);
  switch (id) {
    case bid::kObstacleObstaclesDelete: return m_doc->HasAnyObstacles() && idle;
    case bid::kHoleHolesDelete: return m_doc->HasAnyHoles() && idle;
    case bid::kObstacleOpen:
    case bid::kObstacleObstacleArrayOpen:
    case bid::kHoleOpen: return named;
    case bid::kObstacleEdit: return m_doc->IsPresent(CQorDoc::kObstacles);
    case bid::kHoleEdit: return m_doc->IsPresent(CQorDoc::kHoles);
    // The services refuse what they cannot do without a map.
    case bid::kHoleHoleArrayOpen:
    case bid::kMissionBattlePlanNewEnemy:
    case bid::kMissionBattlePlanNewNeutral: return true;
    default: return false;
  }
}

// Only the two delete modes show a check mark; the placing and block moves have none.
bool BuilderInput::IsObstacleCommandChecked(int id) const {
  if (id == bid::kObstacleObstaclesDelete) return m_tool.obstacleDelete;
  if (id == bid::kHoleHolesDelete) return m_tool.holeDelete;
  return false;
}

}  // namespace qor
