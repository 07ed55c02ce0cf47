#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "net/ui/session_dialogs.h"

class QGroupBox;
class QRadioButton;

// The multiplayer menu: join, create, find an opponent, network, record,
// scenario set-up or back to the main menu. Every button but "Find
// Opponent..." ends it with its choice.
class CMultiplayerMenuDialog : public QDialog {
 public:
  explicit CMultiplayerMenuDialog(QWidget* parent = nullptr);
  int m_choice = 0;
  // "Find Opponent...": opens the commanders' list; false when it could not.
  std::function<bool()> openCommandersList;
  std::string m_commandersAddress;
  void Choose(int choice);
  void OnFindOpponent();
  QPushButton* Button(const QString& text) const;

 protected:
  void reject() override { Choose(0); }
};

// The games the lobby lists, one line per game; OK takes the chosen game's
// address, file, mission and password.
class CServerListDialog : public CSelectDialog {
 public:
  explicit CServerListDialog(std::vector<std::string> answerLines, QWidget* parent = nullptr);
  // Cuts the lobby's lines into the six field lists and the shown lines.
  void BuildList();
  void OnServerOK();
  // Asks for a password; false on Cancel (the password dialog unless replaced).
  std::function<bool(std::string&)> askPassword;
  // Requests the lobby list again: the listed games' lines as the lobby's
  // list answer gives them (read by lobby::ParseListAnswer); false when no
  // answer came.
  std::function<bool(std::vector<std::string>&)> requestList;

  std::vector<std::string> m_answerLines;
  std::vector<std::string> m_gameFiles, m_hosts, m_missionFiles, m_addresses, m_passwordFlags, m_passwords;
  std::string m_address, m_gameFile, m_missionFile, m_password;

 protected:
  void OnRefresh() override;
  void showEvent(QShowEvent* event) override;
};
