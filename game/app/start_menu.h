#pragma once

namespace qor {

class QorApp;

// The start menu between missions: begin a mission, load a saved one,
// multiplayer, the builder or exit; repeats until a choice succeeds. False
// when the player chose Exit.
bool RunStartDialog(QorApp& app);

}  // namespace qor
