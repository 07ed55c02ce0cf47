/*
 * Runs the multiplayer menu until the player connects, chooses to set up forces or leaves, then
 * copies the outcome into the application state. Setting up returns true with no session kept,
 * while leaving returns false with both multiplayer flags cleared. A connection fills in sides,
 * names and result flags before the session object is handed to the application and the mission
 * opened.
 */
#include "game/app/multiplayer_entry.h"

#include "game/app/qor_app.h"
#include "game/multiplayer/game_session.h"
#include "net/multiplayer_session.h"

namespace qor {

bool StartMultiplayer(QorApp& app) {
  auto game = std::make_unique<GameSession>(app);
  CMultiplayerSession& session = game->Session();
  AppState& state = app.State();
  bool connected = false;
  while (session.m_menuChoice != net::choice::kNone) {
    if (session.RunMenu(app.GetFolders().Data().string())) {
      connected = true;
      break;
    }
    if (session.m_menuChoice == net::choice::kSetUp) {
      // The forces are set up without a session.
      state.multiplayerSession = false;
      state.multiplayerSetup = true;
      return true;
    }
  }
  app.SetLobbyGame(false);
  if (!connected || session.m_menuChoice == net::choice::kNone) {
    state.multiplayerSession = false;
    state.multiplayerSetup = false;
    return false;
  }
  state.multiplayerSetup = false;
  state.multiplayerSession = true;
  // Side 1 sets both flags, matching the side that TeamName calls "enemy".
  state.playerCommandsEnemy = session.m_side == 1;
  state.enemyTeam = session.m_side == 1;
  state.sessionServer = session.m_server;
  state.screenName = session.m_screenName;
  app.SetLobbyGame(session.m_role == 1);
  state.sessionPlayerNames.clear();
  if (net::SessionService* players = session.Players()) players->ListAllPlayers(state.sessionPlayerNames);
  state.opponentSurrendered = false;
  state.teamSurrendered = false;
  state.sessionMissionWon = false;
  app.m_missionResult = 0;
  app.m_opponentsExited = false;
  const std::string mission = session.m_missionFile;
  // Asked while the game object is still held here, since the move into SetSession leaves the
  // pointer empty. A missing mission still returns true, but no scenario is opened.
  const bool present = game->HaveMissionFile(mission);
  app.SetSession(std::move(game));
  // The mission both players agreed on; only a plain name in the data folder.
  if (present) app.OpenScenarioFile((app.GetFolders().Data() / mission).string());
  return true;
}

}  // namespace qor
