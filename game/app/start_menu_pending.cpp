// Until the start menu exists: the player is told how to open a mission and
// the program goes on without one. The start menu replaces this file.
#include "game/app/qor_app.h"
#include "game/app/start_menu.h"

namespace qor {

bool RunStartDialog(QorApp& app) {
  if (!app.IsMissionOpen()) {
    app.MessageBox(
        "The start menu is not available yet.\r\nStart Qor with a scenario file (.kzn) on its command line, "
        "or "
        "drop one on the main window.",
        "Start Menu", MsgButtons::Ok, MsgIcon::Information);
  }
  return true;
}

}  // namespace qor
