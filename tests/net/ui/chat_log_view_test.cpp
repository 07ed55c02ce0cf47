// A chat log window grows by appending: the lines laid out stay, and the
// log keeps a bounded size however much arrives.
#include "net/ui/chat_log_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <string>
#include <vector>

#include "net/chat_line.h"

namespace {

using namespace qor::net;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "qor_net_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

TEST(ChatLogView, LinesAreAppendedAndTheLogStaysBounded) {
  EnsureApplication();
  QPlainTextEdit edit;
  std::string log;
  std::string shown;
  struct Change {
    int at, removed, added;
  };
  std::vector<Change> changes;
  QObject::connect(edit.document(), &QTextDocument::contentsChange, [&](int at, int removed, int added) {
    changes.push_back({at, removed, added});
  });
  const std::string line = ShownChatLine("Cora", "Cora->" + std::string(15000, 'x')) + "\r\n";
  EXPECT_EQ(line.size(), 6 + kMaxChatText + 2) << "a long line is cut";
  int appended = 0;
  for (int i = 0; i < 200; ++i) {
    const size_t dropped = AppendChatLog(log, line);
    EXPECT_LE(log.size(), kMaxChatLog);
    const int before = edit.document()->characterCount();
    changes.clear();
    ShowChatLog(&edit, log, shown);
    if (dropped > 0) continue;
    ++appended;
    // Only the new line was laid out, at the end.
    ASSERT_FALSE(changes.empty());
    for (const Change& c : changes) {
      EXPECT_EQ(c.removed, 0) << i;
      EXPECT_GE(c.at, before - 1) << i;
    }
  }
  EXPECT_GT(appended, 150);
  // The window shows the log, its line ends as its own.
  EXPECT_EQ(size_t(edit.toPlainText().size()), log.size() - log.size() / line.size());
}

}  // namespace
