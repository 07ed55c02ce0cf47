#pragma once

#include <QDialog>
#include <QPoint>
#include <functional>
#include <string>

class CKeyFilterEdit;
class CMultiplayerSession;
class QPlainTextEdit;
class QPushButton;

namespace qor {
class AppServices;
}  // namespace qor

// "Chat Log": the players' lines during a multiplayer mission. The session's
// game keeps one for the whole session; hiding and showing it keeps the log.
// A line typed here goes to every other player (and the lobby's talk entry
// of a posted game) through the session.
class CChatWnd : public QDialog {
 public:
  CChatWnd(qor::AppServices& app, CMultiplayerSession& session, QWidget* owner);
  ~CChatWnd() override;

  void Show();
  void Hide();
  // Puts the log into the window and scrolls to its last line (when shown).
  void Refresh();
  // Appends a received line (with its line end) and refreshes; the log
  // keeps at most qor::net::kMaxChatLog characters.
  void AddLine(const std::string& line);
  void OnSend();
  bool IsShown() const { return m_shown; }

  // Where the window's top left corner goes when it opens (screen
  // co-ordinates): the left edge of the screen at the map's top.
  std::function<QPoint()> placeAt;

  CKeyFilterEdit* Entry() const { return m_entry; }
  QPlainTextEdit* Log() const { return m_log; }
  QPushButton* SendButton() const { return m_send; }

  std::string m_logText;
  std::string m_entryText;

 protected:
  void reject() override;

 private:
  qor::AppServices& m_app;
  CMultiplayerSession& m_session;
  bool m_shown = false;
  // The log as the window shows it.
  std::string m_shownLog;
  CKeyFilterEdit* m_entry;
  QPlainTextEdit* m_log;
  QPushButton* m_send;
};
