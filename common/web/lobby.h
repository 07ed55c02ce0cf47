#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qor::lobby {

// The web lobby's requests and answers. Every request is one GET of a base
// address from the link file with a query whose values are percent-encoded
// in full, so a screen name, mission or chat line can never add a field.
// The lobby is told no session password: a protected game is posted with
// "pass=yes" and an empty password, an open one with "pass=no" and "none";
// the host checks the password when a player joins.

// The largest answer the game reads from the lobby.
constexpr size_t kMaxAnswerBytes = 256 * 1024;

std::string PostGameUrl(const std::string& base, const std::string& screenName,
                        const std::string& missionFile, bool passwordProtected,
                        const std::string& localAddress);
std::string DeletePostUrl(const std::string& base, const std::string& gameFile);
std::string TalkPostUrl(const std::string& base, const std::string& localAddress,
                        const std::string& screenName, const std::string& missionFile);
std::string DeleteTalkUrl(const std::string& base, const std::string& talkId);
std::string ChatPostUrl(const std::string& base, const std::string& talkId, const std::string& message);
std::string PostResultsUrl(const std::string& base, const std::string& screenName, int wins, int losses);

// An id the lobby gave (a posted game, a talk entry): 1 to 64 letters,
// digits, "-" or "_". Anything else is never put into a request or a file
// name.
bool IsValidId(const std::string& id);
// A listed game's file: a valid id followed by ".gam".
bool IsValidGameFile(const std::string& gameFile);
// A host's address as a list may give it: 1 to 64 letters, digits, ".",
// "-" and ":".
bool IsValidAddress(const std::string& address);

// Why an answer was not taken.
enum class AnswerError { None, Empty, TooLarge, NotText, Malformed };
// The text shown for a failure ("" for None).
std::string AnswerErrorText(AnswerError error);

// An answer is text: no byte below a blank but tab, carriage return and line
// feed (bytes from 0x80 are Windows-1252 text), within kMaxAnswerBytes.
AnswerError CheckAnswer(const std::string& body);
// The answer's lines, without their line ends.
std::vector<std::string> SplitLines(const std::string& body);

// The first line of a post or talk answer: what stands before the first
// "|" is dropped, the rest trimmed of "|" at both ends is the id.
struct IdAnswer {
  AnswerError error = AnswerError::None;
  std::string id;
};
IdAnswer ParseIdAnswer(const std::string& body);

// The list's lines as the server list reads them: the last line is dropped,
// and in the first everything before its first "|". Lines that do not give
// a valid game file and address are left out.
struct ListAnswer {
  AnswerError error = AnswerError::None;
  std::vector<std::string> lines;
};
ListAnswer ParseListAnswer(const std::string& body);

// One listed game's six fields; a field without its closing "|" stays empty.
struct ListedGame {
  std::string gameFile, host, missionFile, address, passwordFlag, password;
};
ListedGame ParseListedGame(const std::string& line);

}  // namespace qor::lobby
