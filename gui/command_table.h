#pragma once

#include <QString>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QObject;

namespace qor {

// The game's commands by identifier: one action each, shared by the menus and
// the toolbar, with the handler that runs it and the test that enables it (and
// sets its check mark). A command without a handler stays disabled, so a
// button whose window is not built yet cannot be pressed.
class CommandTable {
 public:
  struct State {
    bool enabled = true;
    bool checked = false;
  };
  using Handler = std::function<void()>;
  using Updater = std::function<State()>;

  explicit CommandTable(QObject* owner) : m_owner(owner) {}

  // The command's action, made on first use with the text.
  QAction* Action(int id, const QString& text = QString());
  // Sets what the command does and when it is available; a later call for
  // the same command replaces both. Checkable when `checkable`.
  void SetHandler(int id, Handler handler, Updater updater = nullptr, bool checkable = false);
  bool HasHandler(int id) const;
  // Runs the command as a click would: only when it is enabled now.
  bool Run(int id);
  // Enabling and check marks of every command from their tests.
  void UpdateAll();
  State StateOf(int id) const;
  // Work the command asks for when a menu holding it opens, before the
  // menu's enabling is worked out (never at idle or for a key).
  void SetMenuOpenAction(int id, Handler action);
  void RunMenuOpenActions(const std::vector<int>& ids);

 private:
  struct Entry {
    QAction* action = nullptr;
    Handler handler;
    Updater updater;
    Handler menuOpen;
  };
  QObject* m_owner;
  std::map<int, Entry> m_entries;
};

}  // namespace qor
