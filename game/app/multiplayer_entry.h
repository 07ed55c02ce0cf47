#pragma once

namespace qor {

class QorApp;

// The start menu's Multiplayer choice: the multiplayer menu and, when the
// player starts or joins a session, the game that follows. False when no
// session was started.
bool StartMultiplayer(QorApp& app);

}  // namespace qor
