// Interim menu bars: File (New, Open..., Save, Print..., the recent files,
// Exit) and Help (About) of each bar, until the full menu tables land.
#include "builder/app/ui/builder_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "builder/app/builder_commands.h"
#include "gui/command_table.h"

namespace qor {

QStringList BuilderTopLevelMenus(int menuId) {
  switch (static_cast<BuilderMenuId>(menuId)) {
    case BuilderMenuId::Full:
      return {"&File",    "&Edit",     "&View", "&Map",  "E&nvironment", "&Database",
              "&Unit",    "&Obstacle", "&Hole", "OPORD", "M&ission",     "E&vent",
              "&Actions", "&Orders",   "&SOP",  "&Time", "&Help"};
    case BuilderMenuId::Vantage: return {"&File", "&View", "&Map", "&Database", "&Help"};
    case BuilderMenuId::Wizard:
      return {"&File",  "&Edit",        "&View",    "&Component", "&Unit", "&Obstacle", "&Hole",
              "E&vent", "&Battle Plan", "&Actions", "&Orders",    "&SOP",  "&Time",     "&Help"};
  }
  return {};
}

void InstallBuilderMenu(QMenuBar* bar, CommandTable& commands, int menuId) {
  bar->clear();
  QMenu* file = bar->addMenu("&File");
  const bool vantage = menuId == static_cast<int>(BuilderMenuId::Vantage);
  if (!vantage) {
    file->addAction(commands.Action(bid::kFileNew, "&New\tCtrl+N"));
    file->addAction(commands.Action(bid::kFileOpen, "&Open...\tCtrl+O"));
    file->addAction(commands.Action(bid::kFileSave, "&Save\tCtrl+S"));
    if (menuId == static_cast<int>(BuilderMenuId::Full)) {
      file->addSeparator();
      file->addAction(commands.Action(bid::kFilePrint, "&Print...\tCtrl+P"));
      file->addSeparator();
      for (int i = 0; i < 4; ++i) file->addAction(commands.Action(bid::kFileMru1 + i, "Recent File"));
    }
    file->addSeparator();
  }
  file->addAction(commands.Action(bid::kAppExit, "E&xit"));
  const QStringList titles = BuilderTopLevelMenus(menuId);
  for (int i = 1; i + 1 < titles.size(); ++i) bar->addMenu(titles[i]);
  QMenu* help = bar->addMenu("&Help");
  help->addAction(commands.Action(bid::kAppAbout, "&About..."));
}

void InstallBuilderAccelerators(QWidget* window, CommandTable& commands) {
  const struct {
    int id;
    QKeySequence keys;
  } keys[] = {{bid::kFileNew, QKeySequence(Qt::CTRL | Qt::Key_N)},
              {bid::kFileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
              {bid::kFileSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
              {bid::kFilePrint, QKeySequence(Qt::CTRL | Qt::Key_P)}};
  for (const auto& k : keys) {
    QAction* action = commands.Action(k.id);
    action->setShortcut(k.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
  }
}

}  // namespace qor
