/*
 * Carries two connected players from their introductions to an agreed start or an ended setup.
 * Begin sends this side's introduction and then its version text. Run, or a caller using Step,
 * then moves waiting messages through ProcessMessages, which checks the sender, lets React change
 * the members, and has RefreshControls copy them to the widgets. Buttons and messages share two
 * flags: m_done ends the exchange, and m_failed tells whether it ended without a start. On the
 * hosting side SetGame must come before Begin, because the introduction is packed from its values.
 */
#include "net/ui/pre_game_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/app_services.h"
#include "common/archive.h"
#include "common/ui/qt_text.h"
#include "net/chat_line.h"
#include "net/comm_link.h"
#include "net/message.h"
#include "net/session_service.h"
#include "net/ui/chat_log_view.h"
#include "net/ui/event_wait.h"

using namespace qor::net;
using qor::AppServices;
using qor::AppState;
using qor::MsgButtons;
using qor::MsgIcon;
using qor::MsgResult;

namespace {

using qor::Bytes;
using qor::Text;

// A pre-game message is read whole into a buffer of this size.
constexpr size_t kPreGameBuffer = 2000;

// The n limit matters because a payload from the link need not hold a terminator. The bytes 'a',
// 'b', 0, 'x' give "ab", and without a zero all n bytes are taken. An empty payload gives an empty
// string.
std::string LeadingText(const uint8_t* p, size_t n) {
  const auto* end = static_cast<const uint8_t*>(std::memchr(p, 0, n));
  return std::string(reinterpret_cast<const char*>(p), end ? size_t(end - p) : n);
}

}  // namespace

void CKeyFilterEdit::keyPressEvent(QKeyEvent* event) {
  // Without an onReturn handler the key goes to QLineEdit like any other.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onReturn) {
    onReturn();
    // The key must stop here. QLineEdit would pass it on to the dialog, where it presses the
    // default button, which is Start Game in the setup window.
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// The application and the link are kept as references, so both must outlive the dialog. Nothing is
// sent here; that waits for Begin.
CPreGameDlg::CPreGameDlg(qor::AppServices& app, CMessage& link, bool hosting, std::string screenName,
                         int wins, int losses, std::string versionText, QWidget* parent)
    : QDialog(parent),
      m_app(app),
      m_link(link),
      m_hosting(hosting),
      m_screenName(std::move(screenName)),
      m_wins(wins),
      m_losses(losses),
      m_versionText(std::move(versionText)) {
  setWindowTitle("Multiplayer Setup");
  m_mission = new QLabel(this);
  m_ownSide = new QLabel(this);
  m_opponentSide = new QLabel(this);
  m_opponentNameLabel = new QLabel(this);
  m_winsLabel = new QLabel(this);
  m_lossesLabel = new QLabel(this);
  m_log = new QPlainTextEdit(this);
  m_log->setReadOnly(true);
  m_entry = new CKeyFilterEdit(this);
  m_entry->m_target = 0;
  m_entry->onReturn = [this] { OnSend(); };
  m_send = new QPushButton("Send", this);
  m_start = new QPushButton("Start Game", this);
  m_start->setDefault(true);
  // Stays disabled until the opponent's version text matches ours; RefreshControls then enables
  // it.
  m_start->setEnabled(false);
  m_cancel = new QPushButton("Cancel", this);

  auto* own = new QGroupBox("You will play as...", this);
  (new QVBoxLayout(own))->addWidget(m_ownSide);
  auto* theirs = new QGroupBox("Opponent will play as...", this);
  (new QVBoxLayout(theirs))->addWidget(m_opponentSide);
  auto* about = new QGroupBox("About your opponent...", this);
  auto* grid = new QGridLayout(about);
  grid->addWidget(new QLabel("Screen Name:", about), 0, 0);
  grid->addWidget(m_opponentNameLabel, 0, 1);
  grid->addWidget(new QLabel("Wins:", about), 1, 0);
  grid->addWidget(m_winsLabel, 1, 1);
  grid->addWidget(new QLabel("Losses:", about), 2, 0);
  grid->addWidget(m_lossesLabel, 2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_mission);
  auto* sides = new QHBoxLayout;
  sides->addWidget(own);
  sides->addWidget(theirs);
  sides->addWidget(about);
  layout->addLayout(sides);
  layout->addWidget(m_log);
  layout->addWidget(new QLabel("Type your message below.", this));
  auto* entryRow = new QHBoxLayout;
  entryRow->addWidget(m_entry);
  entryRow->addWidget(m_send);
  layout->addLayout(entryRow);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_start);
  buttons->addWidget(m_cancel);
  layout->addLayout(buttons);
  connect(m_send, &QPushButton::clicked, this, [this] { OnSend(); });
  connect(m_start, &QPushButton::clicked, this, [this] { OnStartGame(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancelGame(); });
  RefreshControls();
}

CPreGameDlg::~CPreGameDlg() { CloseWait(); }

// Any team other than 1 counts as 0, and the opponent gets the other one: team 1 gives 1 and 0,
// team 5 gives 0 and 1.
void CPreGameDlg::SetGame(const std::string& missionFile, const std::string& missionName, int option1,
                          int option2, int team) {
  m_missionFile = missionFile;
  m_missionName = missionName;
  m_option1 = option1;
  m_option2 = option2;
  m_team = team == 1 ? 1 : 0;
  m_opponentTeam = 1 - m_team;
  RefreshControls();
}

// Must run after a change to the members, as the widgets do not follow them by themselves.
void CPreGameDlg::RefreshControls() {
  m_mission->setText(Text(m_missionName));
  m_ownSide->setText(m_team == 1 ? "Enemy" : "Friendly");
  m_opponentSide->setText(m_opponentTeam == 1 ? "Enemy" : "Friendly");
  m_opponentNameLabel->setText(Text(m_opponentName));
  m_winsLabel->setText(QString::number(m_opponentWins));
  m_lossesLabel->setText(QString::number(m_opponentLosses));
  ShowChatLog(m_log, m_chatLog, m_shownLog);
  m_start->setEnabled(m_versionVerified);
}

// For messages whose type says everything: the payload is a single zero byte. An empty destination
// is sent with 0 as the fourth argument, a named one with 1.
void CPreGameDlg::SendByte(int type, const std::string& destination) {
  const uint8_t zero = 0;
  m_link.SendFramedMessage(&zero, 1, type, destination.empty() ? 0 : 1, destination);
}

bool CPreGameDlg::Begin() {
  std::vector<uint8_t> intro;
  {
    // The archive takes its values by reference, since the same calls read them back in React, so
    // the members are copied into locals first. The inner block ends the archive before the bytes
    // are sent.
    CArchive ar(&intro);
    int wins = m_wins;
    int losses = m_losses;
    int team = m_team;
    std::string name = m_screenName;
    if (m_hosting) {
      int zero = 0;
      std::string mission = m_missionName;
      std::string file = m_missionFile;
      int second = m_option2;
      int first = m_startOption;
      // The order of fields is the format. The kHostIntro case in React reads them in just this
      // order, so a change here needs the same change there.
      ar.Short(first);
      ar.Short(wins);
      ar.Short(losses);
      ar.String(name);
      ar.String(mission);
      ar.Short(second);
      ar.Short(team);
      ar.String(file);
      (void)zero;
    } else {
      // The joiner's order differs from the host's: the name stands between wins and losses.
      ar.Short(wins);
      ar.String(name);
      ar.Short(losses);
      ar.Short(team);
    }
    ar.Flush();
  }
  if (!m_link.SendFramedMessage(intro.data(), int(intro.size()),
                                m_hosting ? pregame::kHostIntro : pregame::kJoinerIntro, 0, "")) {
    m_app.MessageBox("Could not send init message", "Error", MsgButtons::Ok, MsgIcon::Error);
    // With m_done set, a later Step or cancel returns at once. The window count has not been
    // raised yet, so there is nothing to take back.
    m_failed = true;
    m_done = true;
    return false;
  }
  // Goes after the introduction, because the other side drops a version from a player who has not
  // introduced himself. The size includes the terminator: a text of 5 characters is sent as 6
  // bytes.
  m_link.SendFramedMessage(reinterpret_cast<const uint8_t*>(m_versionText.c_str()),
                           int(m_versionText.size() + 1), pregame::kVersion, 0, "");
  // Each way of ending the dialog takes this count back once.
  ++m_app.State().openWindowCount;
  RefreshControls();
  show();
  return true;
}

bool CPreGameDlg::Run() {
  if (!Begin()) return false;
  qor::net::EventWait step;
  while (!m_done) {
    step.Next();
    Step();
  }
  return !m_failed;
}

// Messages are handled before the link is checked, so an answer that arrived just before a
// disconnect still counts.
void CPreGameDlg::Step() {
  if (m_done) return;
  ProcessMessages();
  // ProcessMessages has already closed the wait, lowered the window count and hidden the window;
  // going on would lower the count twice.
  if (m_done) return;
  if (!m_link.IsConnected()) {
    m_app.MessageBox("Connection Lost", "Qor", MsgButtons::Ok, MsgIcon::Error);
    m_failed = true;
    m_done = true;
  } else if (m_waiting && m_waitCancelled) {
    // Cancelling the wait ends the whole setup as failed, not just the request.
    CloseWait();
    m_failed = true;
    m_done = true;
  }
  if (m_done) {
    CloseWait();
    if (m_app.State().openWindowCount > 0) --m_app.State().openWindowCount;
    hide();
  }
}

// Once m_done is set the loop leaves later messages in the link. That matters because the same
// type numbers mean other things during play.
void CPreGameDlg::ProcessMessages() {
  std::vector<uint8_t> buffer(kReceiveBufferSize);
  while (!m_done && m_link.PendingCount(0) > 0) {
    int length = 0;
    uint32_t sender = 0;
    const int type = m_link.ReadMessage(buffer.data(), buffer.size(), &length, &sender);
    if (type == 0) break;
    // The receive buffer takes the link's full size, but a message of 2001 bytes or more is
    // dropped here and the next one is read.
    if (length < 0 || size_t(length) > kPreGameBuffer) continue;  // too big for the dialog's buffer
    if (!FromEntitledSender(type, sender)) {
      ++m_refused;
      continue;
    }
    const bool known = React(type, buffer.data(), size_t(length), sender);
    RefreshControls();
    // An unknown type ends this round; what is still waiting is read on the next call.
    if (!known) break;
  }
  if (m_done) {
    CloseWait();
    if (m_app.State().openWindowCount > 0) --m_app.State().openWindowCount;
    hide();
  }
}

// Gives null when the link does not run over a session. FromEntitledSender then refuses every
// message.
SessionService* CPreGameDlg::Players() const {
  auto* transport = dynamic_cast<CSessionLink*>(m_link.GetTransport());
  return transport ? transport->Session() : nullptr;
}

bool CPreGameDlg::FromEntitledSender(int type, uint32_t sender) {
  SessionService* players = Players();
  // Our own messages, and ids the session has no name for, are refused before the type is looked
  // at.
  if (!players || sender == players->OwnId() || players->PlayerName(sender).empty()) return false;
  if (type == pregame::kJoinRequest) return true;
  // The first accepted introduction fixes the opponent. A second one from him is still taken and
  // overwrites his details, while one from a third player is refused.
  if (m_opponentKnown) return sender == m_opponentId;
  // Nothing counts before the other player introduced himself; a joiner
  // takes the host's introduction only from the session's host.
  if (type != (m_hosting ? pregame::kJoinerIntro : pregame::kHostIntro)) return false;
  if (!m_hosting) {
    // The session's first player (its lowest number) hosts it.
    uint32_t host = sender;
    // With players 1, 2 and 3, an introduction from 3 gives host 1 and is refused; one from 1
    // passes.
    for (const PlayerInfo& p : players->Players()) host = std::min(host, p.id);
    if (sender != host) return false;
  }
  return true;
}

// Returns false for an unknown type alone. A damaged payload returns true, so the round goes on
// without it. Those cases read into locals first and touch the members only after the whole
// payload was read.
bool CPreGameDlg::React(int type, const uint8_t* p, size_t n, uint32_t sender) {
  switch (type) {
    case pregame::kHostIntro: {
      int first = 0, wins = 0, losses = 0, second = 0, team = 0;
      std::string name, mission, file;
      try {
        CArchive ar(p, n, "setup");
        ar.Short(first);
        ar.Short(wins);
        ar.Short(losses);
        ar.String(name);
        ar.String(mission);
        ar.Short(second);
        ar.Short(team);
        ar.String(file);
      } catch (const qor::ArchiveError&) {
        return true;
      }
      m_opponentId = sender;
      m_opponentKnown = true;
      m_opponentName = name;
      m_missionName = mission;
      // The cast takes the low 16 bits as a signed number, so 65535 becomes -1.
      m_opponentWins = int16_t(wins);
      m_opponentLosses = int16_t(losses);
      m_missionFile = file;
      // The host's side decides ours: host team 1 makes us 0, shown as "Friendly" against "Enemy".
      m_opponentTeam = team == 1 ? 1 : 0;
      m_team = 1 - m_opponentTeam;
      // Only a zero is taken over; any other value leaves the option as it stands.
      if (first == 0) m_startOption = 0;
      if (second == 0) m_option2 = 0;
      return true;
    }
    case pregame::kJoinerIntro: {
      int wins = 0, losses = 0, team = 0;
      std::string name;
      try {
        CArchive ar(p, n, "setup");
        ar.Short(wins);
        ar.String(name);
        ar.Short(losses);
        ar.Short(team);
      } catch (const qor::ArchiveError&) {
        return true;
      }
      m_opponentId = sender;
      m_opponentKnown = true;
      m_opponentName = name;
      m_opponentWins = int16_t(wins);
      m_opponentLosses = int16_t(losses);
      return true;
    }
    case pregame::kVersion: {
      const std::string version = LeadingText(p, n);
      // The texts must be equal byte for byte. A different one is put in the chat log, where the
      // player can read it, and Start Game stays disabled.
      if (version == m_versionText)
        m_versionVerified = true;
      else
        AppendChatLog(m_chatLog, ChatText(version));
      return true;
    }
    case pregame::kStartRequest:
      // Each side checks the version for itself, so a request can arrive before this side has a
      // match.
      if (!m_versionVerified) {
        m_app.MessageBox(
            "Harrow can not verify that you have the same version as your opponent.\nStart aborted.", "Error",
            MsgButtons::Ok, MsgIcon::Error);
        SendByte(pregame::kStartRefused);
        return true;
      }
      if (m_app.MessageBox(m_opponentName + " requested to start the game.\nDo you concur?", "Qor Start",
                           MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes) {
        SendByte(pregame::kStartAccepted);
        // m_failed stays false, so Run returns true on this side; the other side ends when it
        // reads the acceptance.
        m_done = true;
      } else {
        SendByte(pregame::kStartRefused);
      }
      return true;
    case pregame::kStartAccepted:
      if (!m_waiting) return true;  // nobody asked
      CloseWait();
      m_done = true;
      return true;
    case pregame::kStartRefused:
      if (!m_waiting) return true;
      // Only the wait ends; the setup goes on and the player may ask again.
      CloseWait();
      m_app.MessageBox(m_opponentName + " has refused your request to start.", "Qor", MsgButtons::Ok,
                       MsgIcon::Warning);
      return true;
    case pregame::kCancel:
      m_app.MessageBox(m_opponentName + " has canceled.", "Qor", MsgButtons::Ok, MsgIcon::Warning);
      m_failed = true;
      m_done = true;
      return true;
    case pregame::kChat: {
      // Under the name the session knows the sender by, as one line.
      const std::string real = Players() ? Players()->PlayerName(sender) : std::string();
      AppendChatLog(m_chatLog,
                    ShownChatLine(real, LeadingText(p, n), real == m_screenName ? " [HIM]" : "") + "\r\n");
      return true;
    }
    case pregame::kJoinRequest: {
      std::string name;
      int word = 0, team = 0;
      try {
        CArchive ar(p, n, "join");
        ar.String(name);
        ar.Short(word);
        ar.Short(team);
      } catch (const qor::ArchiveError&) {
        return true;
      }
      // With an opponent known, only a request for our own team is answered. If m_team is 0, a
      // request for team 1 gets no reply and one for team 0 is refused.
      if (team != m_team && !m_opponentName.empty()) return true;
      // The refusal is addressed by player name, so a request without one cannot be answered.
      if (!name.empty())
        m_link.SendFramedMessage(reinterpret_cast<const uint8_t*>(m_screenName.c_str()),
                                 int(m_screenName.size() + 1), pregame::kJoinRefused, 1, name);
      return true;
    }
    // Toggles flip the local value, so the same message twice restores it: 1, 0, 1. The three
    // option 3 messages set a fixed value and can be repeated without effect.
    case pregame::kToggleStartOption: m_startOption = m_startOption ? 0 : 1; return true;
    case pregame::kToggleOption2: m_option2 = m_option2 ? 0 : 1; return true;
    case pregame::kOption3High: m_option3 = 2; return true;
    case pregame::kOption3Mid: m_option3 = 1; return true;
    case pregame::kOption3Low: m_option3 = 0; return true;
    default: return false;
  }
}

// For the name ACE and the text "hi", our log gets "ACE->  hi" and the opponent is sent "ACE->hi".
// The mark " [HIM]" is added when both players have the same name.
void CPreGameDlg::OnSend() {
  const std::string message = Bytes(m_entry->text());
  const std::string local = m_screenName + "->  " + message + "\r\n";
  const std::string sent =
      m_screenName + (m_opponentName == m_screenName ? " [HIM]" : "") + "->" + message + "\r\n";
  m_link.SendFramedMessage(reinterpret_cast<const uint8_t*>(sent.c_str()), int(sent.size() + 1),
                           pregame::kChat, 0, "");
  // Our own line has to be added here, since FromEntitledSender refuses messages that carry our
  // own id.
  AppendChatLog(m_chatLog, local);
  m_entry->clear();
  RefreshControls();
}

void CPreGameDlg::OnStartGame() {
  if (m_done) return;
  if (!m_versionVerified) {
    m_app.MessageBox("Qor can not verify that you have the same version as your opponent.\nStart aborted.",
                     "Error", MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  SendByte(pregame::kStartRequest);
  // Removes the wait of an earlier request. It also clears m_waiting, so it has to come before
  // that flag is set below.
  CloseWait();
  m_waitCancelled = false;
  auto* wait = new QDialog(this);
  wait->setWindowTitle("Please Wait...");
  auto* layout = new QVBoxLayout(wait);
  layout->addWidget(new QLabel(Text("Waiting for " + m_opponentName + " to answer your request."), wait));
  auto* cancel = new QPushButton("Cancel", wait);
  layout->addWidget(cancel);
  connect(cancel, &QPushButton::clicked, this, [this] { m_waitCancelled = true; });
  // Covers Escape and the window's close button. Both handlers only set a flag, and the next Step
  // acts on it.
  connect(wait, &QDialog::rejected, this, [this] { m_waitCancelled = true; });
  m_wait = wait;
  // Shown without blocking, so that Step can go on reading the link for the answer.
  wait->show();
  m_waiting = true;
}

// The Cancel button, Escape and the close button all lead here. The check of m_done keeps the
// message and the window count to one time each.
void CPreGameDlg::OnCancelGame() {
  if (m_done) return;
  SendByte(pregame::kCancel);
  m_done = true;
  m_failed = true;
  CloseWait();
  if (m_app.State().openWindowCount > 0) --m_app.State().openWindowCount;
  hide();
}

void CPreGameDlg::CloseWait() {
  m_waiting = false;
  if (m_wait) {
    QDialog* wait = m_wait;
    // The member is cleared before the window is hidden. Deletion is left to the event loop, as a
    // handler of that window may still be running.
    m_wait = nullptr;
    wait->hide();
    wait->deleteLater();
  }
}

void CPreGameDlg::closeEvent(QCloseEvent* event) {
  OnCancelGame();
  event->accept();
}

// Does not call QDialog::reject; the result is read from m_failed, and OnCancelGame hides the
// window.
void CPreGameDlg::reject() { OnCancelGame(); }
