#pragma once

#include <QKeySequence>
#include <QString>
#include <string>
#include <vector>

class QMenuBar;
class QWidget;

namespace qor {

class CommandTable;

// One item of the main menu: a command (id and text), a separator (id 0,
// no text) or a submenu (id 0, its title and items).
struct MainMenuItem {
  int id = 0;
  const char* text = nullptr;
  std::vector<MainMenuItem> items;
};

// The game's main menu in order: one entry per menu of the menu bar, each
// a submenu of items. Every command appears once.
const std::vector<MainMenuItem>& MainMenuLayout();

// The menu bar made from the layout, each item the command table's action
// for its id (which takes the menu's text). Each menu brings the enabling
// and check marks up to date as it opens.
void BuildMainMenu(QMenuBar* bar, CommandTable& commands);

// The Multiplayer menu's "&Pass Units" submenu takes one item per name, in
// order, each the pass command of that place (at most twenty); the items
// are left alone when they already are these. True when they changed.
bool SetPassUnitsItems(QMenuBar* bar, CommandTable& commands, const std::vector<std::string>& names);

// The accelerator table: key and command.
struct Accelerator {
  QKeySequence key;
  int id = 0;
};
const std::vector<Accelerator>& AcceleratorTable();

// Every accelerator becomes its action's shortcut, active while the main
// window is active. Before a key is matched against the shortcuts the
// enabling of every command is worked out afresh, so a key is refused or
// taken by the same test as the menu item.
void InstallAccelerators(QWidget* window, CommandTable& commands);

}  // namespace qor
