// The application's part in passing units: the Pass Units items that name
// the team-mates, and what a pass changes for opening a saved game.
#include "game/app/qor_app.h"
#include "game/frame/main_frame.h"
#include "game/frame/main_menu.h"
#include "game/multiplayer/game_session.h"
#include "model/scenario/qor_doc.h"
#include "net/multiplayer_session.h"

namespace qor {

bool QorApp::RebuildPassUnitsMenu() {
  if (!m_frame || !m_session || !m_state.multiplayerSession) return false;
  CMultiplayerSession& session = m_session->Session();
  // A link that is down leaves the items as they were.
  if (!session.ListTeamPlayers()) return false;
  return SetPassUnitsItems(m_frame->menuBar(), m_frame->Commands(), session.m_teamList);
}

bool QorApp::CanOpenSavedGame() {
  if (IsClockRunning() || !IsClockDisplayOn()) return false;
  // Once the hosting player passed units, a saved game opens only before the
  // battle starts.
  if (m_session && m_state.multiplayerSession && IsSessionServer() && m_session->Session().m_unitsPassed) {
    CQorDoc& doc = Document();
    return IsDeploymentPhase() && doc.GetUnits() && doc.IsScenarioMapNamed();
  }
  return true;
}

}  // namespace qor
