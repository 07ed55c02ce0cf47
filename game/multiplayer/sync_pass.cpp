// Units, obstacles and holes another player passed to this one.
#include <string>
#include <vector>

#include "game/app/qor_app.h"
#include "game/multiplayer/game_session.h"
#include "game/multiplayer/sync_receive.h"
#include "model/scenario/qor_doc.h"
#include "net/multiplayer_session.h"
#include "net/session_service.h"

namespace qor {

void ReceivePassedObjects(QorApp& app, int type, const uint8_t* bytes, size_t length, uint32_t sender) {
  GameSession* game = app.Session();
  if (!game || !app.State().multiplayerSession || !bytes) return;
  CMultiplayerSession& session = game->Session();
  // Only a team-mate hands objects over; the notice names him as the
  // session knows him, whatever name his archive carries.
  if (!session.IsTeamMateSender(sender)) {
    ++session.m_refused;
    return;
  }
  net::SessionService* players = session.Players();
  std::string name = players ? players->PlayerName(sender) : std::string();
  std::vector<uint8_t> payload(bytes, bytes + length);
  // The lists change shape: never inside a pass of the loop.
  app.RunWhenNoPass([&app, type, payload = std::move(payload), name = std::move(name)] {
    app.Document().ReceivePassedObjects(type, payload.data(), payload.size(), name);
  });
}

}  // namespace qor
