// The builder's menu bars and accelerators over the command table's actions.
#include "builder/app/ui/builder_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "builder/app/builder_commands.h"
#include "gui/command_shortcuts.h"
#include "gui/command_table.h"

namespace qor {

namespace {

constexpr int kRecentFileCount = 4;

QKeySequence KeyOf(int id) {
  for (const BuilderAccelerator& a : BuilderAccelerators())
    if (a.id == id) return QKeySequence::fromString(QString::fromLatin1(a.key), QKeySequence::PortableText);
  return {};
}

QString StripMnemonic(const char* text) {
  QString s = QString::fromLatin1(text);
  s.remove(QLatin1Char('&'));
  return s;
}

void AddCommand(QMenu* menu, CommandTable& commands, const BuilderMenuEntry& e) {
  QAction* action = commands.Action(e.id);
  // The menu's text is the command's own; the toolbar's tips follow it. The
  // recent-file slot keeps the names the application gave it.
  if (e.id != bid::kFileMru1 || action->text().isEmpty()) action->setText(QString::fromLatin1(e.text));
  const QKeySequence key = KeyOf(e.id);
  if (!key.isEmpty()) {
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  menu->addAction(action);
  if (e.id != bid::kFileMru1) return;
  // The rest of the recent-file slot: hidden until the application names
  // its files.
  for (int i = 1; i < kRecentFileCount; ++i) {
    QAction* more = commands.Action(bid::kFileMru1 + i);
    if (more->text().isEmpty()) more->setVisible(false);
    menu->addAction(more);
  }
}

}  // namespace

void InstallBuilderMenu(QMenuBar* bar, CommandTable& commands, int menuId) {
  bar->clear();
  const std::vector<BuilderMenuEntry>* table = FindBuilderMenu(menuId);
  if (!table) return;
  // The open menus from the bar's own down to the current line's parent.
  std::vector<QMenu*> open;
  for (const BuilderMenuEntry& e : *table) {
    if (e.depth == 0) {
      QMenu* m = bar->addMenu(QString::fromLatin1(e.text));
      // The update handlers run as the menu opens.
      QObject::connect(m, &QMenu::aboutToShow, m, [&commands] { commands.UpdateAll(); });
      open.assign(1, m);
      continue;
    }
    if (open.empty() || e.depth > static_cast<int>(open.size())) continue;  // a line without its menu
    open.resize(static_cast<size_t>(e.depth));
    QMenu* parent = open.back();
    if (!e.text) {
      parent->addSeparator();
    } else if (e.id == 0) {
      QMenu* sub = parent->addMenu(QString::fromLatin1(e.text));
      // A submenu's own items may ask for work before their rules run.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [&commands, sub] {
        std::vector<int> ids;
        for (QAction* a : sub->actions())
          if (a->data().isValid()) ids.push_back(a->data().toInt());
        commands.RunMenuOpenActions(ids);
        commands.UpdateAll();
      });
      open.push_back(sub);
    } else {
      AddCommand(parent, commands, e);
    }
  }
}

void InstallBuilderAccelerators(QWidget* window, CommandTable& commands) {
  std::vector<CommandKey> keys;
  for (const BuilderAccelerator& a : BuilderAccelerators())
    keys.push_back({QKeySequence::fromString(QString::fromLatin1(a.key), QKeySequence::PortableText), a.id});
  InstallCommandShortcuts(window, commands, keys);
}

QStringList BuilderTopLevelMenus(int menuId) {
  QStringList titles;
  if (const std::vector<BuilderMenuEntry>* table = FindBuilderMenu(menuId))
    for (const BuilderMenuEntry& e : *table)
      if (e.depth == 0) titles << StripMnemonic(e.text);
  return titles;
}

void SetBuilderRecentFiles(CommandTable& commands, const QStringList& files) {
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* action = commands.Action(bid::kFileMru1 + i);
    if (i < files.size()) {
      QString name = files[i];
      name.replace(QLatin1Char('&'), QStringLiteral("&&"));
      action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
      action->setVisible(true);
    } else {
      action->setText(i == 0 ? QStringLiteral("Recent File") : QString());
      action->setVisible(i == 0);
    }
  }
}

}  // namespace qor
