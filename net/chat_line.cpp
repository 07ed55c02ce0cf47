#include "net/chat_line.h"

namespace qor::net {

namespace {

// Line ends and other control characters would let one line pass for
// several, under any name.
std::string Printable(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u != 127) out.push_back(c);
  }
  return out;
}

}  // namespace

std::string ChatText(const std::string& text) {
  std::string out = Printable(text);
  if (out.size() > kMaxChatText) out.resize(kMaxChatText);
  return out;
}

std::string ShownChatLine(const std::string& senderName, const std::string& text, const std::string& mark) {
  std::string said = text;
  if (const size_t arrow = said.find("->"); arrow != std::string::npos) said.erase(0, arrow + 2);
  return Printable(senderName) + mark + "->" + ChatText(said);
}

size_t AppendChatLog(std::string& log, const std::string& line) {
  log += line;
  if (log.size() <= kMaxChatLog) return 0;
  // Whole lines go, a quarter of the log at once, so that a window showing
  // it lays the whole log out again only now and then; a log of one
  // over-long line keeps its end.
  size_t cut = log.size() - kMaxChatLog * 3 / 4;
  if (const size_t end = log.find('\n', cut); end != std::string::npos && end + 1 < log.size()) cut = end + 1;
  log.erase(0, cut);
  return cut;
}

}  // namespace qor::net
