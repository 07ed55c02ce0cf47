#pragma once

#include <functional>

#include "model/forces/ui/command_menu.h"

class QWidget;

namespace qor {

// The game's main window as the model's windows reach it. Unset parts (no
// main window): no key is a shortcut, and every command is refused.
struct MainWindowLink {
  // A key (Qt key code and modifiers) through the main window's keyboard
  // shortcuts: true when it is the shortcut of an enabled command, which ran.
  std::function<bool(int key, int modifiers)> translateShortcut;
  // What the update handler of a main-window command answers now.
  std::function<MenuCommandState(int commandId)> commandState;

  bool TranslateShortcut(int key, int modifiers) const {
    return translateShortcut && translateShortcut(key, modifiers);
  }
  MenuCommandState CommandState(int commandId) const {
    return commandState ? commandState(commandId) : MenuCommandState{};
  }
};

// Keys pressed anywhere in `window` (the window and every widget in it, made
// before or after) go first through the main window's keyboard shortcuts
// while `allowed` answers true (always without it); a key a shortcut took
// goes no further, any other key goes on to the window's own handling.
// Lasts as long as the window.
void RouteKeysThroughMainShortcuts(QWidget* window, MainWindowLink link,
                                   std::function<bool()> allowed = nullptr);

}  // namespace qor
