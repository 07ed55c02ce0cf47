/*
 * Runs the multiplayer menu and the list of games from the lobby. In the menu, a click either ends
 * the dialog with a number in m_choice or, for the opponent search, calls a callback and leaves
 * the dialog open. In the server list, BuildList parses the answer lines into parallel lists, and
 * OnServerOK uses the chosen row as the index into them and copies that game's fields into the
 * result members before accepting. OnRefresh replaces the lines and runs the same parse again.
 */
#include "net/ui/multiplayer_menu.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/app_services.h"
#include "common/web/lobby.h"

using qor::MsgButtons;
using qor::MsgIcon;

// --- menu ----------------------------------------------------------------------------------------

CMultiplayerMenuDialog::CMultiplayerMenuDialog(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::FramelessWindowHint);
  auto* layout = new QVBoxLayout(this);
  // A negative value marks the button that leaves the menu open; the others are passed to Choose,
  // where 0 also makes the result Rejected.
  const std::pair<const char*, int> buttons[] = {
      {"Join Game...", 1}, {"Create Game...", 2},    {"Find Opponent...", -1}, {"Network...", 16},
      {"Record...", 4},    {"Scenario Setup...", 8}, {"Main Menu...", 0}};
  for (const auto& [text, value] : buttons) {
    auto* button = new QPushButton(text, this);
    button->setAutoDefault(false);
    layout->addWidget(button);
    const int v = value;
    connect(button, &QPushButton::clicked, this, [this, v] {
      if (v < 0)
        OnFindOpponent();
      else
        Choose(v);
    });
  }
}

QPushButton* CMultiplayerMenuDialog::Button(const QString& text) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

void CMultiplayerMenuDialog::Choose(int choice) {
  // Stored before done(), whose signals may lead a caller to read it. done() does not call
  // reject(), so the override that calls Choose(0) cannot loop.
  m_choice = choice;
  done(choice == 0 ? QDialog::Rejected : QDialog::Accepted);
}

void CMultiplayerMenuDialog::OnFindOpponent() {
  const bool opened = openCommandersList && openCommandersList();
  if (opened) return;
  const std::string text =
      "There was an error while attempting to access the Qor Commander's List.\nGo to:\n\n    " +
      m_commandersAddress + "\n\nTo find players to compete against in the Qor Arena.";
  if (qor::HasApp()) qor::App().MessageBox(text, "Error", MsgButtons::Ok, MsgIcon::Information);
}

// --- server list ---------------------------------------------------------------------------------

CServerListDialog::CServerListDialog(std::vector<std::string> answerLines, QWidget* parent)
    : CSelectDialog(parent), m_answerLines(std::move(answerLines)) {
  setWindowTitle("Select a server");
  SetPrompt("Select a server");
  BuildList();
  // Earlier connections on the button are dropped so that a click reaches only OnServerOK, which
  // must fill the results before the dialog closes.
  disconnect(OkButton(), nullptr, nullptr, nullptr);
  connect(OkButton(), &QPushButton::clicked, this, [this] { OnServerOK(); });
  disconnect(List(), &QListWidget::itemDoubleClicked, nullptr, nullptr);
  connect(List(), &QListWidget::itemDoubleClicked, this, [this] { OnServerOK(); });
}

// Each line adds one entry to every list, so index r means the same game in all of them; clearing
// them together keeps this true after a refresh.
void CServerListDialog::BuildList() {
  m_items.clear();
  for (auto* list : {&m_gameFiles, &m_hosts, &m_missionFiles, &m_addresses, &m_passwordFlags, &m_passwords})
    list->clear();
  for (const std::string& line : m_answerLines) {
    const qor::lobby::ListedGame game = qor::lobby::ParseListedGame(line);
    m_gameFiles.push_back(game.gameFile);
    m_hosts.push_back(game.host);
    m_missionFiles.push_back(game.missionFile);
    m_addresses.push_back(game.address);
    m_passwordFlags.push_back(game.passwordFlag);
    m_passwords.push_back(game.password);
    m_items.push_back("Player:  " + game.host + "\t\tMission:  " + game.missionFile + "\t\t" +
                      (game.passwordFlag == "yes" ? "Password Required" : ""));
  }
}

void CServerListDialog::showEvent(QShowEvent* event) {
  CSelectDialog::showEvent(event);
  RefreshButton()->setVisible(true);
  RefreshButton()->setEnabled(true);
}

void CServerListDialog::OnRefresh() {
  std::vector<std::string> lines;
  if (!requestList || !requestList(lines)) {
    if (qor::HasApp()) qor::App().MessageBox("No Servers Present", "Qor", MsgButtons::Ok, MsgIcon::None);
    return;
  }
  // Read before the list is refilled. The row number is kept, not the game: row 2 is selected
  // again only if the new list has at least three rows.
  const int selected = List()->currentRow();
  m_answerLines = std::move(lines);
  BuildList();
  FillList();
  if (selected >= 0 && selected < List()->count()) List()->setCurrentRow(selected);
}

void CServerListDialog::OnServerOK() {
  const int row = List()->currentRow();
  if (row < 0 || size_t(row) >= m_items.size()) return;
  const size_t r = size_t(row);
  // A password from an earlier run of the dialog must not stay for a game that needs none.
  m_password.clear();
  if (m_passwordFlags[r] == "yes") {
    std::string typed;
    bool ok = false;
    if (askPassword) {
      ok = askPassword(typed);
    } else {
      CPasswordDialog dialog(this);
      ok = dialog.exec() == QDialog::Accepted;
      typed = dialog.Password();
    }
    if (ok) {
      // Our lobby is never told a password: the typed one then goes to the
      // host, which checks it. A list that does carry one is checked here.
      if (!m_passwords[r].empty() && typed != m_passwords[r]) {
        if (qor::HasApp())
          qor::App().MessageBox("The password you entered was incorrect.", "Error", MsgButtons::Ok,
                                MsgIcon::Error);
        // The dialog stays open for another try, with the address and file results untouched.
        return;
      }
      m_password = typed;
    }
  }
  m_address = m_addresses[r];
  m_gameFile = m_gameFiles[r];
  m_missionFile = m_missionFiles[r];
  m_chosenIndex = row;
  m_chosenText = m_items[r];
  accept();
}
