/*
 * Turns a PopupMenu tree into a Qt menu, shows it and gives back the command id that was picked.
 * TrackCommandMenu sets the order: fill the menu, update the actions, run it, read the choice. The
 * id travels in each action's data, which is also how command actions are told from other entries.
 */
#include "model/forces/ui/command_menu.h"

#include <QAction>
#include <QMenu>

#include "model/forces/popup_menu.h"
#include "model/units/ui/unit_pages.h"

namespace qor {

void FillQMenu(QMenu& menu, const PopupMenu& popup, const std::function<std::string(int)>& prompt) {
  for (int i = 0; i < popup.GetCount(); ++i) {
    const PopupMenu::Item* item = popup.GetItem(i);
    if (item->separator) {
      menu.addSeparator();
    } else if (item->popup) {
      QMenu* sub = menu.addMenu(ToQt(item->text));
      FillQMenu(*sub, *item->popup, prompt);
      // This has to follow the recursive call, since the submenu is still empty before it.
      sub->setEnabled(!sub->isEmpty());
    } else {
      QAction* action = menu.addAction(ToQt(item->text));
      action->setData(item->id);
      const std::string tip = prompt ? prompt(item->id) : std::string();
      // Only the part before the first line break is used; without a break, find gives npos and
      // the whole text is taken.
      if (!tip.empty()) action->setStatusTip(ToQt(tip.substr(0, tip.find('\n'))));
    }
  }
}

std::vector<QAction*> CommandActions(const QMenu& menu) {
  std::vector<QAction*> out;
  for (QAction* action : menu.actions()) {
    // A submenu's own action is left out and its commands take its place, so the result keeps menu
    // order.
    if (QMenu* sub = action->menu()) {
      std::vector<QAction*> inner = CommandActions(*sub);
      out.insert(out.end(), inner.begin(), inner.end());
    } else if (!action->isSeparator() && action->data().isValid()) {
      out.push_back(action);
    }
  }
  return out;
}

void UpdateCommandActions(const QMenu& menu, const std::function<MenuCommandState(int)>& state) {
  for (QAction* action : CommandActions(menu)) {
    const MenuCommandState s = state(action->data().toInt());
    action->setEnabled(s.enabled);
    // A tick needs a checkable action, so this comes first. Unticked commands become plain items
    // again.
    action->setCheckable(s.checked);
    action->setChecked(s.checked);
  }
}

int ChosenCommand(const QAction* chosen) {
  // 0 stands for no command, so an item with id 0 cannot be told from a dismissed menu.
  if (!chosen || !chosen->isEnabled() || !chosen->data().isValid()) return 0;
  return chosen->data().toInt();
}

int TrackCommandMenu(QWidget* parent, const PopupMenu& popup, const QPoint& global,
                     const std::function<std::string(int)>& prompt,
                     const std::function<MenuCommandState(int)>& state, const MenuRunner& runner) {
  QMenu menu(parent);
  FillQMenu(menu, popup, prompt);
  if (state) UpdateCommandActions(menu, state);
  QAction* chosen = runner ? runner(menu, global) : menu.exec(global);
  // The chosen action belongs to the local menu, so its id is read out before the menu is
  // destroyed on return.
  return ChosenCommand(chosen);
}

}  // namespace qor
