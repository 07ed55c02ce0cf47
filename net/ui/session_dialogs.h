#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/comm_link.h"
#include "net/session_service.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qor::net {

// A way to reach other players: the session layer it makes.
struct SessionConnection {
  std::string name;
  std::function<std::unique_ptr<SessionService>()> make;
};

// Tries at the password of a session before the join gives up.
constexpr int kPasswordTries = 3;

}  // namespace qor::net

// The generic list chooser: a prompt, a list, OK and Cancel, and a Refresh
// button that a derived chooser shows and fills in.
class CSelectDialog : public QDialog {
 public:
  explicit CSelectDialog(QWidget* owner = nullptr);

  void SetPrompt(const std::string& prompt) { m_prompt = prompt; }
  std::vector<std::string> m_items;
  std::string m_chosenText;
  int m_chosenIndex = -1;

  QListWidget* List() const { return m_list; }
  QPushButton* RefreshButton() const { return m_refresh; }
  QPushButton* OkButton() const { return m_ok; }
  // Takes the selection; nothing happens without one.
  void OnOK();

 protected:
  void showEvent(QShowEvent* event) override;
  virtual void OnRefresh() {}
  void FillList();

 private:
  std::string m_prompt = "Choose the weapon to edit from list";
  QLabel* m_promptLabel;
  QListWidget* m_list;
  QPushButton* m_ok;
  QPushButton* m_refresh;
};

// Asks for a session's password.
class CPasswordDialog : public QDialog {
 public:
  explicit CPasswordDialog(QWidget* parent = nullptr);
  std::string Password() const;
  QLineEdit* Entry() const { return m_entry; }

 private:
  QLineEdit* m_entry;
};

// "Create Session": a connection, a session name and Create.
class CCreateSessionDialog : public QDialog {
 public:
  CCreateSessionDialog(std::vector<qor::net::SessionConnection> connections, std::string playerName,
                       std::string password, QWidget* parent = nullptr);
  // The session created, once the dialog ended with Create.
  std::unique_ptr<qor::net::SessionService> TakeSession() { return std::move(m_session); }
  void OnCreate();

  QComboBox* Connections() const { return m_connections; }
  QLineEdit* SessionName() const { return m_name; }
  QPushButton* CreateButton() const { return m_create; }

 private:
  std::vector<qor::net::SessionConnection> m_available;
  std::string m_playerName;
  std::string m_password;
  std::unique_ptr<qor::net::SessionService> m_session;
  QComboBox* m_connections;
  QLineEdit* m_name;
  QPushButton* m_create;
};

// "Network Sessions": lists the sessions of a connection and joins one.
class CNetworkSessionsDialog : public QDialog {
 public:
  // The first join goes without a password; a session that asks for one
  // gets what the player types.
  CNetworkSessionsDialog(std::vector<qor::net::SessionConnection> connections, std::string playerName,
                         QWidget* parent = nullptr);
  // The session joined, once the dialog ended with Join.
  std::unique_ptr<qor::net::SessionService> TakeSession() {
    return m_joined ? std::move(m_session) : nullptr;
  }

  void OnRefresh();
  void OnJoin();
  void OnPlayers();
  // Asks for a password (the password dialog unless a test replaces it);
  // false on Cancel.
  std::function<bool(std::string& password)> askPassword;
  // Shows the players of a session (the Players dialog unless replaced).
  std::function<void(const std::vector<std::string>& names)> showPlayers;

  QRadioButton* AllSessions() const { return m_all; }
  QRadioButton* AvailableSessions() const { return m_available; }
  QComboBox* Connections() const { return m_connections; }
  QListWidget* Sessions() const { return m_sessions; }
  QPushButton* JoinButton() const { return m_join; }
  QPushButton* PlayersButton() const { return m_players; }
  QPushButton* RefreshButton() const { return m_refresh; }
  QLineEdit* Address() const { return m_address; }
  const std::vector<qor::net::SessionInfo>& Listed() const { return m_listed; }

 private:
  // The session layer of the chosen connection, made once; false (told)
  // when it cannot be made.
  bool MakeSession();
  std::vector<qor::net::SessionConnection> m_connectionList;
  std::string m_playerName;
  std::unique_ptr<qor::net::SessionService> m_session;
  int m_initialised = -1;
  bool m_joined = false;
  std::vector<qor::net::SessionInfo> m_listed;
  QRadioButton* m_all;
  QRadioButton* m_available;
  QComboBox* m_connections;
  QListWidget* m_sessions;
  QLineEdit* m_address;
  QPushButton* m_join;
  QPushButton* m_players;
  QPushButton* m_refresh;
};

namespace qor::net {

// The connections the game offers: sessions over TCP on the settings'
// discovery port.
std::vector<SessionConnection> GameConnections();
// Runs "Create Session" when creating, else "Network Sessions"; the session
// created or joined, or null.
std::unique_ptr<SessionService> ShowConnectionDialog(bool creating,
                                                     const std::vector<SessionConnection>& connections,
                                                     const OpenRequest& request, QWidget* parent);
// The opener of a dialog link: the connection dialogs over these connections.
SessionOpener DialogOpener(std::vector<SessionConnection> connections, QWidget* parent);

}  // namespace qor::net
