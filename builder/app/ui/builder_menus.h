#pragma once

#include <QStringList>

class QMenuBar;
class QWidget;

namespace qor {

class CommandTable;

// Builds the menu bar `menuId` (128, 289 or 290): every item an action of
// the command table, one action per command identifier.
void InstallBuilderMenu(QMenuBar* bar, CommandTable& commands, int menuId);
// The keys of accelerator table 128 on the window.
void InstallBuilderAccelerators(QWidget* window, CommandTable& commands);
// The titles of the menu bar's top-level menus, in order.
QStringList BuilderTopLevelMenus(int menuId);

}  // namespace qor
