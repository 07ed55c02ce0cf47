/*
 * Lets the player create or join a network session and hands the open session to the caller.
 * DialogOpener wraps ShowConnectionDialog, which runs the create or the join dialog on a list of
 * connections such as GameConnections gives. Either dialog gets its session object from the chosen
 * connection's make function and keeps it until the caller takes it after an accepted result. The
 * join dialog uses one session object both for listing and for joining. The select dialog stands
 * apart as a plain choice from a list of texts.
 */
#include "net/ui/session_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/app_services.h"
#include "common/ui/qt_text.h"
#include "net/tcp_session.h"

namespace {

using qor::Bytes;
using qor::Text;

void Tell(const std::string& text, const std::string& caption = "Error") {
  qor::AfxMessageBox(text, caption, qor::MsgButtons::Ok, qor::MsgIcon::Error);
}

}  // namespace

// --- Select -----------------------------------------------------------------

CSelectDialog::CSelectDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle("Select");
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  m_promptLabel = new QLabel(this);
  m_list = new QListWidget(this);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_ok = new QPushButton("OK", this);
  m_ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  m_refresh = new QPushButton("Refresh", this);
  // Hidden by default; the button has to be made visible before OnRefresh can be reached by a
  // click.
  m_refresh->setVisible(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_refresh);
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_promptLabel);
  layout->addWidget(m_list);
  layout->addLayout(buttons);
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_refresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

// Rows are added in the order of m_items. Clearing the list also drops the selection.
void CSelectDialog::FillList() {
  m_list->clear();
  for (const std::string& item : m_items) m_list->addItem(Text(item));
}

// The prompt and the items are read here, not in the constructor, so the owner must set them
// before the dialog is shown.
void CSelectDialog::showEvent(QShowEvent* event) {
  m_promptLabel->setText(Text(m_prompt));
  FillList();
  // Moves the dialog's centre onto the centre of the usable screen area. With an area of 1920 by
  // 1080 at the origin and a dialog of 400 by 300, the centres are (959, 539) and (199, 149), so
  // it moves to (760, 390).
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

void CSelectDialog::OnOK() {
  const QListWidgetItem* item = m_list->currentItem();
  // With nothing selected, or an empty text, the dialog stays open.
  if (item == nullptr || !item->isSelected() || item->text().isEmpty()) return;
  m_chosenText = Bytes(item->text());
  for (size_t i = 0; i < m_items.size(); ++i) {
    // The index is found by text, so of several equal items the first one's index is stored.
    // Without a match m_chosenIndex keeps its value.
    if (m_items[i] == m_chosenText) {
      m_chosenIndex = int(i);
      break;
    }
  }
  accept();
}

// --- Password ---------------------------------------------------------------

CPasswordDialog::CPasswordDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Enter");
  auto* prompt = new QLabel("This sever is encrypted.\nPlease enter the password.", this);
  m_entry = new QLineEdit(this);
  m_entry->setEchoMode(QLineEdit::Password);
  // A session keeps passwords of up to 14 characters.
  m_entry->setMaxLength(int(qor::net::kMaxPassword));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(m_entry);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The entry hides the characters only on screen; its text is still what was typed. The dialog must
// still exist when this is called.
std::string CPasswordDialog::Password() const { return Bytes(m_entry->text()); }

// --- Create Session ---------------------------------------------------------

CCreateSessionDialog::CCreateSessionDialog(std::vector<qor::net::SessionConnection> connections,
                                           std::string playerName, std::string password, QWidget* parent)
    : QDialog(parent),
      m_available(std::move(connections)),
      m_playerName(std::move(playerName)),
      m_password(std::move(password)) {
  setWindowTitle("Create Session");
  m_connections = new QComboBox(this);
  for (const auto& c : m_available) m_connections->addItem(Text(c.name));
  // With no connections the index is -1, and OnCreate then does nothing.
  m_connections->setCurrentIndex(m_available.empty() ? -1 : 0);
  m_name = new QLineEdit(this);
  m_name->setMaxLength(int(qor::net::kMaxSessionName));
  m_create = new QPushButton("Create", this);
  m_create->setDefault(true);
  auto* close = new QPushButton("Close", this);
  auto* form = new QFormLayout;
  form->addRow("Service Provider", m_connections);
  form->addRow("Session Name", m_name);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_create);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  connect(m_create, &QPushButton::clicked, this, [this] { OnCreate(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The new session stays in a local variable until it is created. After a failure it is destroyed
// on return and the dialog stays open for another try.
void CCreateSessionDialog::OnCreate() {
  const int index = m_connections->currentIndex();
  if (index < 0 || size_t(index) >= m_available.size()) return;
  std::unique_ptr<qor::net::SessionService> session = m_available[size_t(index)].make();
  if (!session) {
    Tell("Error initializing DirectPlay object.");
    return;
  }
  // The entry limits characters, while this cut limits the bytes they turn into, which may be
  // more.
  const std::string name = Bytes(m_name->text()).substr(0, qor::net::kMaxSessionName);
  // The player name comes from the caller and has no field here, so its length is checked before
  // the session is asked to create anything.
  if (m_playerName.empty() || m_playerName.size() > qor::net::kMaxPlayerName) {
    Tell("Could not create player.");
    return;
  }
  if (!session->Create(name, qor::net::kMaxPlayers, m_password, m_playerName)) {
    Tell("Could not create session.");
    return;
  }
  m_session = std::move(session);
  accept();
}

// --- Network Sessions -------------------------------------------------------

CNetworkSessionsDialog::CNetworkSessionsDialog(std::vector<qor::net::SessionConnection> connections,
                                               std::string playerName, QWidget* parent)
    : QDialog(parent), m_connectionList(std::move(connections)), m_playerName(std::move(playerName)) {
  setWindowTitle("Network Sessions");
  m_all = new QRadioButton("All Sessions", this);
  m_available = new QRadioButton("Available Sessions", this);
  m_available->setChecked(true);
  m_connections = new QComboBox(this);
  for (const auto& c : m_connectionList) m_connections->addItem(Text(c.name));
  m_connections->setCurrentIndex(m_connectionList.empty() ? -1 : 0);
  m_sessions = new QListWidget(this);
  // A host the listing does not reach (beyond the local network): "host"
  // or "host:port".
  m_address = new QLineEdit(this);
  m_address->setMaxLength(255);
  m_join = new QPushButton("Join", this);
  m_join->setDefault(true);
  m_players = new QPushButton("Players", this);
  // Enabled by OnRefresh once a listing has found a session.
  m_players->setEnabled(false);
  m_refresh = new QPushButton("Refresh", this);
  auto* close = new QPushButton("Close", this);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Connections", this), 0, 0);
  grid->addWidget(m_connections, 0, 1, 1, 2);
  grid->addWidget(m_all, 1, 1);
  grid->addWidget(m_available, 1, 2);
  grid->addWidget(new QLabel("Sessions", this), 2, 0);
  grid->addWidget(m_sessions, 3, 0, 1, 3);
  grid->addWidget(new QLabel("Address", this), 4, 0);
  grid->addWidget(m_address, 4, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_join);
  buttons->addWidget(m_players);
  buttons->addWidget(m_refresh);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // Returns false when the player cancels and leaves the password as it was. OnJoin asks through
  // this member, so another way of asking can be put in its place.
  askPassword = [this](std::string& password) {
    CPasswordDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) return false;
    password = dialog.Password();
    return true;
  };
  // Blocks until the list is closed. The widgets belong to the local dialog and go away with it.
  showPlayers = [this](const std::vector<std::string>& names) {
    QDialog dialog(this);
    dialog.setWindowTitle("Players");
    auto* list = new QListWidget(&dialog);
    for (const std::string& n : names) list->addItem(Text(n));
    auto* closeButton = new QPushButton("Close", &dialog);
    auto* box = new QVBoxLayout(&dialog);
    box->addWidget(list);
    box->addWidget(closeButton);
    connect(closeButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.exec();
  };
  connect(m_refresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
  connect(m_join, &QPushButton::clicked, this, [this] { OnJoin(); });
  connect(m_players, &QPushButton::clicked, this, [this] { OnPlayers(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Makes sure m_session belongs to the connection chosen in the combo box. m_initialised holds the
// index it was made from, or -1 after a failure. The same choice keeps the session, while going
// from 0 to 1 makes a new one in its place.
bool CNetworkSessionsDialog::MakeSession() {
  const int index = m_connections->currentIndex();
  if (index < 0 || size_t(index) >= m_connectionList.size()) return false;
  if (index != m_initialised || !m_session) {
    m_session = m_connectionList[size_t(index)].make();
    m_initialised = m_session ? index : -1;
    if (!m_session) {
      Tell("Error initializing DirectPlay object.");
      m_players->setEnabled(false);
      return false;
    }
  }
  return true;
}

void CNetworkSessionsDialog::OnRefresh() {
  // The rows and m_listed are emptied together before anything can fail, so a failed refresh
  // leaves no old entries. Afterwards row i shows m_listed[i], which OnPlayers and OnJoin depend
  // on.
  m_sessions->clear();
  m_listed.clear();
  if (!MakeSession()) return;
  m_listed = m_session->Enumerate(qor::net::kListTimeout, m_all->isChecked());
  for (const qor::net::SessionInfo& s : m_listed) m_sessions->addItem(Text(s.name));
  m_players->setEnabled(!m_listed.empty());
  // Selects the first session, so that Join and Players work without a click in the list.
  if (!m_listed.empty()) m_sessions->setCurrentRow(0);
}

void CNetworkSessionsDialog::OnPlayers() {
  const int row = m_sessions->currentRow();
  // The row is -1 when nothing is selected. The names shown are those of the last refresh; the
  // session is not asked again.
  if (row < 0 || size_t(row) >= m_listed.size()) return;
  showPlayers(m_listed[size_t(row)].playerNames);
}

void CNetworkSessionsDialog::OnJoin() {
  // An address typed in goes before the list.
  const std::string address = Bytes(m_address->text().trimmed());
  // Both routes become one function of the password, so the retry loop below serves them alike.
  std::function<qor::net::JoinResult(const std::string&)> join;
  if (!address.empty()) {
    // An address needs no listing before it, so the session may have to be made here.
    if (!MakeSession()) return;
    join = [this, address](const std::string& password) {
      return m_session->JoinAddress(address, password, m_playerName, qor::net::kJoinTimeout);
    };
  } else {
    const int row = m_sessions->currentRow();
    if (row < 0 || size_t(row) >= m_listed.size() || !m_session) return;
    // The entry is captured as a copy, so every password try goes to the same session. The row is
    // joined through m_session as it stands, without going through MakeSession again.
    join = [this, session = m_listed[size_t(row)]](const std::string& password) {
      return m_session->Join(session, password, m_playerName);
    };
  }
  // The first try goes without a password, as the player may not need one.
  std::string password;
  qor::net::JoinResult r = join(password);
  // The try without a password is not counted. If kPasswordTries were 3, the player would be asked
  // at 0, 1 and 2, and a third wrong answer would end the loop at 3. The result is then still
  // WrongPassword, so the code below rejects the dialog.
  for (int tries = 0; r == qor::net::JoinResult::WrongPassword; ++tries) {
    if (tries == qor::net::kPasswordTries) {
      Tell("The password you entered was incorrect.");
      break;
    }
    if (!askPassword(password)) return;  // back to the dialog
    r = join(password);
  }
  // A taken name closes the dialog, because the player name is given by the caller and cannot be
  // changed here.
  if (r == qor::net::JoinResult::NameTaken) {
    Tell("Could not create player.");
    reject();
    return;
  }
  if (r != qor::net::JoinResult::Joined) {
    Tell("Could not join session.");
    reject();
    return;
  }
  m_joined = true;
  accept();
}

namespace qor::net {

// The port is read once, when the list is built, and copied into the maker; a later change of the
// setting needs a new list. Without an application object the default port is used. Each call of
// the maker builds a separate TcpSession.
std::vector<SessionConnection> GameConnections() {
  const uint16_t port = HasApp() ? DiscoveryPort(App().GetSettings()) : kDefaultDiscoveryPort;
  return {SessionConnection{"TCP/IP session on the local network", [port] {
                              TcpOptions options;
                              options.discoveryPort = port;
                              // Players beyond the listing's reach join at
                              // the host's address and this port.
                              options.sessionPort = port;
                              return std::unique_ptr<SessionService>(std::make_unique<TcpSession>(options));
                            }}};
}

// Returns null when the player cancels. A session that was made only for listing is then destroyed
// along with the dialog.
std::unique_ptr<SessionService> ShowConnectionDialog(bool creating,
                                                     const std::vector<SessionConnection>& connections,
                                                     const OpenRequest& request, QWidget* parent) {
  if (creating) {
    // Only creating uses the request's password. The join dialog asks for one when the session
    // demands it.
    CCreateSessionDialog dialog(connections, request.playerName, request.password, parent);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return dialog.TakeSession();
  }
  CNetworkSessionsDialog dialog(connections, request.playerName, parent);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  return dialog.TakeSession();
}

// The opener owns its copy of the connections and can be called repeatedly. The parent is kept as
// a bare pointer, so it must live as long as the opener is in use.
SessionOpener DialogOpener(std::vector<SessionConnection> connections, QWidget* parent) {
  return [connections = std::move(connections), parent](const OpenRequest& request) {
    return ShowConnectionDialog(!request.joining, connections, request, parent);
  };
}

}  // namespace qor::net
