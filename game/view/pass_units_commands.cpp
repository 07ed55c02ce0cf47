// The Pass Units items: the selection handed to a team-mate.
#include "game/view/pass_units_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/qor_app.h"
#include "game/multiplayer/game_session.h"
#include "game/multiplayer/sync_receive.h"
#include "game/view/qor_view.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_doc.h"
#include "net/multiplayer_session.h"
#include "net/session_service.h"

namespace qor {

namespace {

QorApp* GameApp() { return HasApp() ? dynamic_cast<QorApp*>(&App()) : nullptr; }

}  // namespace

CommandTable::State PassUnitsState(CQorView& view) {
  QorApp* app = GameApp();
  const ViewToolState& t = view.m_tool;
  const bool enabled = app && app->State().multiplayerSession && app->Session() && app->IsDeploymentPhase() &&
                       !app->IsClockRunning() &&
                       (t.unitsSelected || t.obstaclesSelected || t.holesSelected) && t.selection != nullptr;
  return {enabled, false};
}

bool RunPassUnits(CQorView& view, int teammate) {
  QorApp* app = GameApp();
  CQorDoc* doc = view.GetDocument();
  if (!app || !doc || !PassUnitsState(view).enabled || teammate < 0) return false;
  CMultiplayerSession& session = app->Session()->Session();
  // The item names the team-mate; the pass goes to his number among the
  // session's players, both lists read afresh.
  if (!session.ListTeamPlayers() || size_t(teammate) >= session.m_teamList.size()) return false;
  const std::string name = session.m_teamList[size_t(teammate)];
  std::vector<std::string>& players = app->State().sessionPlayerNames;
  if (net::SessionService* service = session.Players()) {
    players.clear();
    service->ListAllPlayers(players);
  }
  const auto found = std::find(players.begin(), players.end(), name);
  if (found == players.end()) return false;
  const int number = int(found - players.begin());

  // The selection leaves the view (its obstacles and holes unmarked) before
  // what it names may leave the document.
  ViewToolState& t = view.m_tool;
  const CTaskOrgArray selection(*t.selection);
  const bool units = t.unitsSelected;
  const bool obstacles = t.obstaclesSelected;
  const bool holes = t.holesSelected;
  view.ClearSelection();
  // The team-mate sees the units where this player last had them.
  if (units) {
    const std::vector<uint8_t> states = PackOwnUnitList(*app);
    if (!states.empty()) app->SendSyncPayload(net::msg::kUnitList, states);
  }
  if (!doc->PassObjectsToPlayer(number, units, obstacles, holes, &selection)) {
    view.RefreshView(false);
    return false;
  }
  session.MarkUnitsPassed();
  return true;
}

}  // namespace qor
