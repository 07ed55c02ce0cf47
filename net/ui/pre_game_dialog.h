#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

namespace qor {
class AppServices;
}  // namespace qor
class CMessage;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor::net {
class SessionService;
// The pre-game messages; their numbers mean other things during play.
namespace pregame {
constexpr int kHostIntro = 1;
constexpr int kCancel = 2;
constexpr int kToggleStartOption = 4;
constexpr int kStartRequest = 8;
constexpr int kJoinRequest = 17;
constexpr int kJoinRefused = 20;
constexpr int kToggleOption2 = 32;
constexpr int kOption3High = 64;
constexpr int kOption3Mid = 128;
constexpr int kOption3Low = 256;
constexpr int kStartRefused = 1024;
constexpr int kStartAccepted = 2048;
constexpr int kJoinerIntro = 4096;
constexpr int kVersion = 8192;
constexpr int kChat = 0x4000;
}  // namespace pregame
}  // namespace qor::net

// A chat entry line: Return runs its window's Send, then edits as usual.
class CKeyFilterEdit : public QLineEdit {
 public:
  explicit CKeyFilterEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
  // 0: in the "Multiplayer Setup" window; 1: in the "Chat Log" window.
  int m_target = 0;
  std::function<void()> onReturn;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// "Multiplayer Setup": two connected players agree on the mission, see each
// other's side and record, check that both programs are the same version,
// chat, and start. It reads the link itself; Run loops until one player's
// start request was accepted (true) or either player cancelled or the link
// dropped (false). Begin and Step let a caller drive two dialogs in turn.
class CPreGameDlg : public QDialog {
 public:
  CPreGameDlg(qor::AppServices& app, CMessage& link, bool hosting, std::string screenName, int wins,
              int losses, std::string versionText, QWidget* parent = nullptr);
  ~CPreGameDlg() override;

  // The game the hosting player brings; a joiner learns it from the host.
  void SetGame(const std::string& missionFile, const std::string& missionName, int option1, int option2,
               int team);

  bool Run();
  // Sends the introduction and version and shows the window; false when
  // the introduction could not be sent (the dialog has then failed).
  bool Begin();
  // One round: waiting messages, the link's state, the wait dialog.
  void Step();
  bool IsDone() const { return m_done; }
  bool Failed() const { return m_failed; }

  void OnSend();
  void OnStartGame();
  void OnCancelGame();

  // Values, in the dialog's order.
  bool m_versionVerified = false;
  std::string m_missionFile;
  bool m_waiting = false;
  bool m_failed = false;
  bool m_done = false;
  int m_opponentWins = 0;
  int m_opponentLosses = 0;
  int m_team = 0;
  int m_opponentTeam = 1;
  int m_startOption = 1;
  std::string m_opponentName;
  std::string m_missionName;
  std::string m_chatLog;
  int m_option1 = 1;
  int m_option2 = 1;
  int m_option3 = 1;
  // Messages dropped for coming from a player who may not send them.
  int m_refused = 0;

  QPushButton* StartButton() const { return m_start; }
  QPushButton* SendButton() const { return m_send; }
  CKeyFilterEdit* Entry() const { return m_entry; }
  QPlainTextEdit* ChatLog() const { return m_log; }
  QLabel* OwnSide() const { return m_ownSide; }
  QLabel* OpponentSide() const { return m_opponentSide; }
  QLabel* OpponentName() const { return m_opponentNameLabel; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void ProcessMessages();
  // Whether the sender may send a message of that type now: the other
  // player's introduction fixes who the opponent is (the host's comes from
  // the session's host), and everything after it comes from him alone; a
  // join request is any player's.
  bool FromEntitledSender(int type, uint32_t sender);
  qor::net::SessionService* Players() const;
  bool React(int type, const uint8_t* payload, size_t length, uint32_t sender);
  void SendByte(int type, const std::string& destination = "");
  void RefreshControls();
  void CloseWait();

  qor::AppServices& m_app;
  CMessage& m_link;
  bool m_hosting;
  std::string m_screenName;
  int m_wins;
  int m_losses;
  std::string m_versionText;
  // The opponent's player in the session, once he introduced himself.
  uint32_t m_opponentId = 0;
  bool m_opponentKnown = false;
  // The chat log as its window shows it.
  std::string m_shownLog;
  QPointer<QDialog> m_wait;
  bool m_waitCancelled = false;
  QPushButton* m_send;
  QPushButton* m_start;
  QPushButton* m_cancel;
  CKeyFilterEdit* m_entry;
  QLabel* m_mission;
  QLabel* m_ownSide;
  QLabel* m_opponentSide;
  QLabel* m_opponentNameLabel;
  QLabel* m_winsLabel;
  QLabel* m_lossesLabel;
  QPlainTextEdit* m_log;
};
