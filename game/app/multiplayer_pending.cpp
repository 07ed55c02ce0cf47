// Until multiplayer exists: the start menu's Multiplayer choice tells the
// player so and the menu shows again. The multiplayer session replaces this
// file.
#include "game/app/multiplayer_entry.h"
#include "game/app/qor_app.h"

namespace qor {

bool StartMultiplayer(QorApp& app) {
  app.State().multiplayerSession = false;
  app.State().multiplayerSetup = false;
  app.MessageBox("Multiplayer is not available yet.", "Multiplayer", MsgButtons::Ok, MsgIcon::Information);
  return false;
}

}  // namespace qor
