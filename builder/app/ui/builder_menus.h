#pragma once

#include <QStringList>

class QMenuBar;
class QWidget;

namespace qor {

class CommandTable;

// The menu bar of a builder menu id (128 full, 289 wizard, 290 Vantage
// Suite), every item the command table's action of its id, which takes the
// item's text and shows its key from accelerator table 128. A command stays
// disabled until its handler is registered; each menu brings the enabling
// and check marks up to date as it opens. An unknown id leaves the bar empty.
void InstallBuilderMenu(QMenuBar* bar, CommandTable& commands, int menuId);

// Accelerator table 128 on the commands' actions, active anywhere in the
// window and in every mode; a key is refused when its command is disabled.
void InstallBuilderAccelerators(QWidget* window, CommandTable& commands);

// The bar's top-level menu titles without mnemonics, in order.
QStringList BuilderTopLevelMenus(int menuId);

// Fills the File menu's recent-file slot with up to four file names as
// "&1 name" ... (none: the slot's "Recent File" placeholder alone).
void SetBuilderRecentFiles(CommandTable& commands, const QStringList& files);

}  // namespace qor
