/*
 * Builds the list of button texts for four toolbar strips from a throwaway command table and hands
 * it to the two-argument WriteInterfaceBitmaps, which does the writing.
 */
#include "game/frame/toolbar_bitmaps.h"

#include <QAction>
#include <QObject>

#include "game/frame/main_frame.h"
#include "gui/command_table.h"
#include "gui/interface_bitmaps.h"

namespace qor {

std::vector<std::filesystem::path> WriteInterfaceBitmaps(const std::filesystem::path& dataFolder) {
  // Texts of the button commands, as the main window names them.
  QObject owner;
  CommandTable names(&owner);
  CMainFrame::NameCommands(names);
  std::vector<ToolbarStrip> strips = {{"admin_mod_toolbar_base.bmp", {}},
                                      {"admin_mod_toolbar_path.bmp", {}},
                                      {"admin_mod_toolbar_fm.bmp", {}},
                                      {"admin_mod_toolbar_orders.bmp", {}}};
  // Runs parallel to strips: modes[i] supplies the buttons of strips[i], so both lists must keep
  // the same order and length.
  const int modes[] = {CMainFrame::kBase, CMainFrame::kPathEdit, CMainFrame::kFireMission,
                       CMainFrame::kOrders};
  for (size_t i = 0; i < strips.size(); ++i) {
    for (int id : CMainFrame::ButtonSet(modes[i])) {
      // An id of 0 names no command and adds no text.
      if (id) strips[i].commands.push_back(names.Action(id)->text());
    }
  }
  return WriteInterfaceBitmaps(dataFolder, strips);
}

}  // namespace qor
