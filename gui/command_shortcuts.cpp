#include "gui/command_shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "gui/command_table.h"

namespace qor {

namespace {

// Works out every command's enabling before a key is matched against the
// shortcuts, as a menu does when it opens.
class ShortcutRefresher : public QObject {
 public:
  ShortcutRefresher(QWidget* window, CommandTable& commands)
      : QObject(window), m_window(window), m_commands(commands) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride && m_window && m_window->isActiveWindow())
      m_commands.UpdateAll();
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> m_window;
  CommandTable& m_commands;
};

}  // namespace

void InstallCommandShortcuts(QWidget* window, CommandTable& commands, const std::vector<CommandKey>& keys) {
  for (const CommandKey& k : keys) {
    QAction* action = commands.Action(k.id);
    action->setShortcut(k.key);
    action->setShortcutContext(Qt::WindowShortcut);
    if (!window->actions().contains(action)) window->addAction(action);
  }
  qApp->installEventFilter(new ShortcutRefresher(window, commands));
}

}  // namespace qor
