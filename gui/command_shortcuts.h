#pragma once

#include <QKeySequence>
#include <vector>

class QWidget;

namespace qor {

class CommandTable;

// A key of a program's accelerator table and the command it runs.
struct CommandKey {
  QKeySequence key;
  int id = 0;
};

// Every key becomes its command's shortcut, active while the window is
// active; the actions are added to the window so that a command in no menu
// still sees its key. Before a key is matched against the shortcuts the
// enabling of every command is worked out afresh, so a key is refused or
// taken by the same test as the menu item.
void InstallCommandShortcuts(QWidget* window, CommandTable& commands, const std::vector<CommandKey>& keys);

}  // namespace qor
