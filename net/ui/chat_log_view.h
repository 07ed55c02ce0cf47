#pragma once

#include <string>

class QPlainTextEdit;

namespace qor::net {

// Brings a read-only log window up to `log`, whose text `shown` holds what
// the window shows now: what was added at the end is appended (the lines
// already laid out stay as they are); only a log whose front was dropped
// is laid out anew. Line ends show as the window's own. Scrolls to the end.
void ShowChatLog(QPlainTextEdit* edit, const std::string& log, std::string& shown);

}  // namespace qor::net
