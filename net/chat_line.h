#pragma once

#include <cstddef>
#include <string>

namespace qor::net {

// A shown chat line keeps at most this many characters of its text, and a
// chat log (in game and before it) at most this many characters in all.
constexpr size_t kMaxChatText = 400;
constexpr size_t kMaxChatLog = 32768;

// The line a peer's chat text shows as: the name the session knows the
// sender by, `mark` (" [HIM]" where the sender's name is this player's
// own), "->" and the text without the name it claims (whatever stands
// before its first "->"), its control characters and its line ends, cut
// to kMaxChatText. No line end is added.
std::string ShownChatLine(const std::string& senderName, const std::string& text,
                          const std::string& mark = std::string());

// A peer's text as a log shows it: without control characters, cut to
// kMaxChatText.
std::string ChatText(const std::string& text);

// Appends a line to a log; a log grown past kMaxChatLog characters drops
// whole lines from its front down to three quarters of that. The number of
// characters dropped (0 when the line was only appended).
size_t AppendChatLog(std::string& log, const std::string& line);

}  // namespace qor::net
