/*
 * Keeps the chat log and the unsent line as strings, apart from the widgets that show them.
 * Received lines and the player's own both go through AppendChatLog into m_logText, and Refresh
 * copies it to the widget only while shown, so lines that arrive while hidden appear at the next
 * Show.
 */
#include "net/ui/chat_window.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/app_services.h"
#include "common/ui/qt_text.h"
#include "net/chat_line.h"
#include "net/multiplayer_session.h"
#include "net/ui/chat_log_view.h"
#include "net/ui/pre_game_dialog.h"

CChatWnd::CChatWnd(qor::AppServices& app, CMultiplayerSession& session, QWidget* owner)
    : QDialog(owner), m_app(app), m_session(session) {
  setWindowTitle("Chat Log");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  m_entry = new CKeyFilterEdit(this);
  m_send = new QPushButton("Send", this);
  m_send->setAutoDefault(false);
  row->addWidget(m_entry, 1);
  row->addWidget(m_send);
  layout->addLayout(row);
  m_log = new QPlainTextEdit(this);
  m_log->setReadOnly(true);
  layout->addWidget(m_log, 1);
  resize(480, 160);
  connect(m_send, &QPushButton::clicked, this, [this] { OnSend(); });
}

CChatWnd::~CChatWnd() {
  // A window destroyed while open still gives back its share of openWindowCount.
  if (m_shown) Hide();
}

void CChatWnd::Show() {
  if (m_shown) return;
  ++m_app.State().openWindowCount;
  m_entry->m_target = 1;
  m_entry->onReturn = [this] { OnSend(); };
  // Set before Refresh below, which does nothing while this is false.
  m_shown = true;
  m_entry->setText(qor::Text(m_entryText));
  if (placeAt) move(placeAt());
  show();
  Refresh();
}

void CChatWnd::Hide() {
  if (!m_shown) return;
  if (m_app.State().openWindowCount > 0) --m_app.State().openWindowCount;
  m_entryText = qor::Bytes(m_entry->text());
  hide();
  m_shown = false;
}

// Escape and closing the window come through here, so they also keep the unsent text and lower the
// count.
void CChatWnd::reject() { Hide(); }

void CChatWnd::Refresh() {
  if (!m_shown) return;
  qor::net::ShowChatLog(m_log, m_logText, m_shownLog);
}

void CChatWnd::AddLine(const std::string& line) {
  qor::net::AppendChatLog(m_logText, line);
  Refresh();
}

void CChatWnd::OnSend() {
  m_entryText = qor::Bytes(m_entry->text());
  qor::net::AppendChatLog(m_logText, m_session.SendChat(m_entryText));
  m_entryText.clear();
  m_entry->clear();
  Refresh();
}
