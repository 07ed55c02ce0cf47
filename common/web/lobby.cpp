/*
 * Builds the lobby's request addresses and takes its answers apart, without doing any transfer
 * itself. The address builders leave all encoding to http::WithQuery. The parsers first pass the
 * body through CheckAnswer, then split it into lines and cut these at "|". Ids, game files and
 * host addresses from an answer must pass the IsValid functions before they are handed on; the
 * other fields of a listed game are not checked.
 */
#include "common/web/lobby.h"

#include <algorithm>
#include <cctype>

#include "common/web/http_client.h"

namespace qor::lobby {

namespace {

// `allowed` is a plain function pointer, so a lambda passed here can capture nothing. The cast
// keeps bytes from 0x80 from reaching it as negative values.
bool AllOf(const std::string& text, size_t most, bool (*allowed)(unsigned char)) {
  if (text.empty() || text.size() > most) return false;
  return std::all_of(text.begin(), text.end(),
                     [allowed](char c) { return allowed(static_cast<unsigned char>(c)); });
}

// The bound comes first, so the locale has no say over bytes from 0x80.
bool IsPlainAscii(unsigned char b) { return b < 0x80 && std::isalnum(b); }

}  // namespace

std::string PostGameUrl(const std::string& base, const std::string& screenName,
                        const std::string& missionFile, bool passwordProtected,
                        const std::string& localAddress) {
  // With base "b", name "A B" and file "m", an open game's query starts
  // "b?name=A%20B&file=m&pass=no&password=none".
  return http::WithQuery(base, {{"name", screenName},
                                {"file", missionFile},
                                {"pass", passwordProtected ? "yes" : "no"},
                                {"password", passwordProtected ? "" : "none"},
                                {"ip", localAddress}});
}

std::string DeletePostUrl(const std::string& base, const std::string& gameFile) {
  return http::WithQuery(base, {{"file", gameFile}});
}

std::string TalkPostUrl(const std::string& base, const std::string& localAddress,
                        const std::string& screenName, const std::string& missionFile) {
  return http::WithQuery(base, {{"ip", localAddress}, {"server", screenName}, {"mission", missionFile}});
}

std::string DeleteTalkUrl(const std::string& base, const std::string& talkId) {
  return http::WithQuery(base, {{"file", talkId}});
}

std::string ChatPostUrl(const std::string& base, const std::string& talkId, const std::string& message) {
  return http::WithQuery(base, {{"file", talkId}, {"message", message}});
}

std::string PostResultsUrl(const std::string& base, const std::string& screenName, int wins, int losses) {
  return http::WithQuery(
      base,
      {{"screen_name", screenName}, {"wins", std::to_string(wins)}, {"losses", std::to_string(losses)}});
}

bool IsValidId(const std::string& id) {
  return AllOf(id, 64, [](unsigned char b) { return IsPlainAscii(b) || b == '-' || b == '_'; });
}

bool IsValidGameFile(const std::string& gameFile) {
  constexpr std::string_view kExt = ".gam";
  // Refuses ".gam" alone and keeps the subtraction below from wrapping round on shorter names.
  if (gameFile.size() <= kExt.size() ||
      gameFile.compare(gameFile.size() - kExt.size(), kExt.size(), kExt) != 0)
    return false;
  // The limit of 64 applies to the id alone, so a whole name may have 68 bytes. The ending is
  // compared exactly: "a.GAM" is refused.
  return IsValidId(gameFile.substr(0, gameFile.size() - kExt.size()));
}

bool IsValidAddress(const std::string& address) {
  return AllOf(address, 64,
               [](unsigned char b) { return IsPlainAscii(b) || b == '.' || b == '-' || b == ':'; });
}

std::string AnswerErrorText(AnswerError error) {
  switch (error) {
    case AnswerError::None: return "";
    case AnswerError::Empty: return "The lobby's answer was empty.";
    case AnswerError::TooLarge: return "The lobby's answer was too large.";
    case AnswerError::NotText: return "The lobby's answer was not text.";
    case AnswerError::Malformed: return "The lobby's answer could not be understood.";
  }
  // Reached only by a value outside the enum.
  return "";
}

AnswerError CheckAnswer(const std::string& body) {
  // Tested first, so the loop runs over a bounded text. An empty body passes: ParseIdAnswer
  // reports it as Empty, while ParseListAnswer takes it as a list without games.
  if (body.size() > kMaxAnswerBytes) return AnswerError::TooLarge;
  for (char c : body) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F) return AnswerError::NotText;
  }
  return AnswerError::None;
}

std::vector<std::string> SplitLines(const std::string& body) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < body.size()) {
    size_t end = body.find('\n', at);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(at, end - at);
    // Only one carriage return at the end is cut. Empty lines are kept, as the parsers go by
    // position: "a\n\nb" gives three lines, but "a\n" just one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

IdAnswer ParseIdAnswer(const std::string& body) {
  IdAnswer answer;
  answer.error = CheckAnswer(body);
  if (answer.error != AnswerError::None) return answer;
  const std::vector<std::string> lines = SplitLines(body);
  if (lines.empty() || lines.front().empty()) {
    answer.error = AnswerError::Empty;
    return answer;
  }
  const std::string& first = lines.front();
  const size_t bar = first.find('|');
  if (bar == std::string::npos) {
    answer.error = AnswerError::Malformed;
    return answer;
  }
  // For "ok||ab1|" the first bar is at 2, the id begins at 4 and ends at 6, which gives "ab1".
  // With nothing but bars after the first, `begin` is npos and the empty id is refused below.
  const size_t begin = first.find_first_not_of('|', bar);
  const size_t end = first.find_last_not_of('|');
  std::string id = begin == std::string::npos ? std::string() : first.substr(begin, end - begin + 1);
  if (!IsValidId(id)) {
    answer.error = AnswerError::Malformed;
    return answer;
  }
  answer.id = std::move(id);
  return answer;
}

ListedGame ParseListedGame(const std::string& line) {
  ListedGame game;
  // The order here is the order of the fields in a line.
  std::string* fields[] = {&game.gameFile, &game.host,         &game.missionFile,
                           &game.address,  &game.passwordFlag, &game.password};
  size_t at = line.find_first_not_of('|');
  for (std::string* field : fields) {
    if (at == std::string::npos || at >= line.size()) break;
    const size_t bar = line.find('|', at);
    if (bar == std::string::npos) break;  // a field without its closing bar stays empty
    *field = line.substr(at, bar - at);
    at = bar + 1;
  }
  return game;
}

ListAnswer ParseListAnswer(const std::string& body) {
  ListAnswer answer;
  answer.error = CheckAnswer(body);
  if (answer.error != AnswerError::None) return answer;
  std::vector<std::string> lines = SplitLines(body);
  // The last line closes the list; a one-line answer lists no game.
  if (!lines.empty()) lines.pop_back();
  // Comes after the last line is dropped, so a single line is not taken for a game. "2|a.gam|..."
  // becomes "|a.gam|..."; a first line without a bar is emptied and fails the check below.
  if (!lines.empty()) {
    const size_t bar = lines.front().find('|');
    lines.front() = bar == std::string::npos ? std::string() : lines.front().substr(bar);
  }
  for (std::string& line : lines) {
    // Parsed only to check it: the line itself is handed on, and its reader has to split it again.
    const ListedGame game = ParseListedGame(line);
    if (IsValidGameFile(game.gameFile) && IsValidAddress(game.address))
      answer.lines.push_back(std::move(line));
  }
  return answer;
}

}  // namespace qor::lobby
