/*
 * Keeps a text widget in step with a growing log by comparing raw text and inserting only the new
 * tail.
 */
#include "net/ui/chat_log_view.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "common/ui/qt_text.h"

namespace qor::net {

namespace {

QString LogText(const std::string& s) {
  QString text = qor::Text(s);
  text.remove(QLatin1Char('\r'));
  return text;
}

}  // namespace

void ShowChatLog(QPlainTextEdit* edit, const std::string& log, std::string& shown) {
  if (!edit) return;
  // The comparison uses the raw text, carriage returns included: with "a\r\n" shown and
  // "a\r\nb\r\n" in the log, only "b" and a line feed are inserted.
  if (log.size() >= shown.size() && log.compare(0, shown.size(), shown) == 0) {
    if (log.size() > shown.size()) {
      QTextCursor end(edit->document());
      end.movePosition(QTextCursor::End);
      end.insertText(LogText(log.substr(shown.size())));
    }
  } else {
    edit->setPlainText(LogText(log));
  }
  shown = log;
  if (QScrollBar* bar = edit->verticalScrollBar()) bar->setValue(bar->maximum());
}

}  // namespace qor::net
