#pragma once

// Context menus of the game's windows (the map view's, the force tree's)
// shown with the main window's commands: each item is a command id whose
// update handler enables it and sets its check mark as the menu opens.
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace qor {

class PopupMenu;

// The popup's items as actions carrying their command ids (data), with the
// status tips `prompt` gives for the ids ("text\ntip"; none when null); a
// submenu with nothing in it is disabled.
void FillQMenu(QMenu& menu, const PopupMenu& popup, const std::function<std::string(int)>& prompt);
// Every command action in the menu and its submenus.
std::vector<QAction*> CommandActions(const QMenu& menu);

// What a command's update handler answers.
struct MenuCommandState {
  bool enabled = false;
  bool checked = false;
};
// Every command action of the menu enabled and ticked as `state` answers for
// its id.
void UpdateCommandActions(const QMenu& menu, const std::function<MenuCommandState(int)>& state);
// The command id of the chosen action when it may run: an enabled command
// action; 0 for none.
int ChosenCommand(const QAction* chosen);

// Shows a menu at a screen point and answers the action chosen (null when
// none was). Tests replace it to look at the menu and choose.
using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& global)>;
// A context menu's whole tracking: the popup's items made (with their
// prompts), enabled and ticked by `state`, shown at the screen point (by
// `runner` when set) and the command chosen answered when it may run; 0
// when the menu was dismissed.
int TrackCommandMenu(QWidget* parent, const PopupMenu& popup, const QPoint& global,
                     const std::function<std::string(int)>& prompt,
                     const std::function<MenuCommandState(int)>& state, const MenuRunner& runner);

}  // namespace qor
