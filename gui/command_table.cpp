/*
 * Keeps one entry per command id in a map and makes the QAction, the handler and the state test of
 * that entry work as one. Entries come into being through Action, and SetHandler then gives them
 * behaviour. A click arrives by the triggered signal and a call in code by Run; both copy the
 * handler, run it and then refresh every action with UpdateAll.
 */
#include "gui/command_table.h"

#include <QAction>

namespace qor {

QAction* CommandTable::Action(int id, const QString& text) {
  Entry& e = m_entries[id];
  if (!e.action) {
    e.action = new QAction(text, m_owner);
    e.action->setData(id);
    e.action->setEnabled(false);
    QObject::connect(e.action, &QAction::triggered, e.action, [this, id] {
      // Looked up by id at each trigger, so a handler set after the action was made is the one
      // that runs.
      auto it = m_entries.find(id);
      if (it != m_entries.end() && it->second.handler) {
        // A copy: the handler may replace itself.
        Handler run = it->second.handler;
        run();
      }
      // Qt has already flipped the mark of a checkable action by now; this sets it back to what
      // StateOf reports.
      UpdateAll();
    });
  } else if (!text.isEmpty() && e.action->text().isEmpty()) {
    e.action->setText(text);
  }
  return e.action;
}

void CommandTable::SetHandler(int id, Handler handler, Updater updater, bool checkable) {
  QAction* action = Action(id);
  Entry& e = m_entries[id];
  e.handler = std::move(handler);
  e.updater = std::move(updater);
  action->setCheckable(checkable);
  const State s = StateOf(id);
  action->setEnabled(s.enabled);
  if (checkable) action->setChecked(s.checked);
}

bool CommandTable::HasHandler(int id) const {
  auto it = m_entries.find(id);
  return it != m_entries.end() && it->second.handler != nullptr;
}

CommandTable::State CommandTable::StateOf(int id) const {
  auto it = m_entries.find(id);
  if (it == m_entries.end() || !it->second.handler) return {false, false};
  // Without an updater the default State applies: enabled and unchecked.
  return it->second.updater ? it->second.updater() : State{};
}

bool CommandTable::Run(int id) {
  if (!StateOf(id).enabled) return false;
  Handler run = m_entries[id].handler;
  run();
  UpdateAll();
  return true;
}

void CommandTable::SetMenuOpenAction(int id, Handler action) {
  // Makes the action first, since UpdateAll dereferences the action of every entry.
  Action(id);
  m_entries[id].menuOpen = std::move(action);
}

void CommandTable::RunMenuOpenActions(const std::vector<int>& ids) {
  for (int id : ids) {
    auto it = m_entries.find(id);
    if (it == m_entries.end() || !it->second.menuOpen) continue;
    Handler run = it->second.menuOpen;
    run();
  }
}

void CommandTable::UpdateAll() {
  for (auto& [id, e] : m_entries) {
    const State s = StateOf(id);
    if (e.action->isEnabled() != s.enabled) e.action->setEnabled(s.enabled);
    if (e.action->isCheckable() && e.action->isChecked() != s.checked) e.action->setChecked(s.checked);
  }
}

}  // namespace qor
