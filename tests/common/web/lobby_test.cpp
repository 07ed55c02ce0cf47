/*
 * Tests the text exchanged with the lobby in both directions, without a server. Requests are built
 * as addresses and taken apart again by QueryFields, which decodes them as the receiving side
 * would. Answers are given as literal bodies to ParseIdAnswer and ParseListAnswer, and each listed
 * line then goes to ParseListedGame. The validity checks for ids, game files and addresses also
 * decide what the parsers accept.
 */
#include "common/web/lobby.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/common/web/test_http_server.h"

namespace qor::lobby {
namespace {

using qor::testing::QueryFields;

TEST(LobbyRequests, EveryValueArrivesIntactAndNoPasswordIsSent) {
  // Holds the characters that have a meaning in a query, and a byte outside ASCII. Any of them
  // left unencoded would split or alter a field.
  const std::string name = "R&D = best + co ?#%\xE9";
  const std::string post = PostGameUrl("http://lobby/post.php", name, "Ridge & Vale.kzn", true, "10.0.0.7");
  // A raw space would end the request target early in the HTTP request line.
  EXPECT_EQ(post.find(' '), std::string::npos);
  EXPECT_EQ(QueryFields(post), (std::map<std::string, std::string>{{"name", name},
                                                                   {"file", "Ridge & Vale.kzn"},
                                                                   {"pass", "yes"},
                                                                   {"password", ""},
                                                                   {"ip", "10.0.0.7"}}));
  // The password field says "none" for an open game and is empty for a protected one, so the
  // password itself never appears.
  EXPECT_EQ(QueryFields(PostGameUrl("http://lobby/post.php", "A", "m.kzn", false, "1.2.3.4"))["password"],
            "none");
  EXPECT_EQ(QueryFields(TalkPostUrl("http://l/t", "1.2.3.4", name, "m.kzn")),
            (std::map<std::string, std::string>{{"ip", "1.2.3.4"}, {"server", name}, {"mission", "m.kzn"}}));
  EXPECT_EQ(QueryFields(ChatPostUrl("http://l/c", "42", "Anna->a b&c=d+e")),
            (std::map<std::string, std::string>{{"file", "42"}, {"message", "Anna->a b&c=d+e"}}));
  EXPECT_EQ(QueryFields(PostResultsUrl("http://l/r", name, 2, 1)),
            (std::map<std::string, std::string>{{"screen_name", name}, {"wins", "2"}, {"losses", "1"}}));
  EXPECT_EQ(DeletePostUrl("http://l/d", "1234.gam"), "http://l/d?file=1234.gam");
  EXPECT_EQ(DeleteTalkUrl("http://l/d", "77"), "http://l/d?file=77");
}

TEST(LobbyIds, OnlyPlainIdsGameFilesAndAddresses) {
  for (const char* id : {"1234", "a-b_C9", "x"}) EXPECT_TRUE(IsValidId(id)) << id;
  // "12.gam" fails because an id has no dot; the extension belongs to a game file, which is
  // checked separately.
  for (const char* id : {"", "../x", "a b", "a&b=c", "12.gam", "\xE9", "a/b"})
    EXPECT_FALSE(IsValidId(id)) << id;
  // One character more than the 64 that an id may have at the most would be 65, so this one is too
  // long.
  EXPECT_FALSE(IsValidId(std::string(65, '1')));
  EXPECT_TRUE(IsValidGameFile("1234.gam"));
  // The part before ".gam" must be a valid id itself: it is empty in ".gam" and holds a dot in
  // "1234.gam.gam".
  for (const char* f : {".gam", "1234", "../1.gam", "1234.gam.gam", "12 4.gam"})
    EXPECT_FALSE(IsValidGameFile(f)) << f;
  for (const char* a : {"10.0.0.4", "loop-1", "host.example:2300"}) EXPECT_TRUE(IsValidAddress(a)) << a;
  for (const char* a : {"", "10.0.0.4 ; rm", "a/b", "h?x"}) EXPECT_FALSE(IsValidAddress(a)) << a;
}

TEST(LobbyAnswers, PostAnswerGivesTheIdOrAClearError) {
  // The id is the first field after a bar that isn't empty, so "OK||1234||" gives "1234", and the
  // text before the bar isn't needed, as "|77" shows. Only the first line counts, so a body that
  // starts with a line break is Empty. The literal with the NUL is split because "\0" followed by
  // "3" would be read as one octal escape; its 8 bytes include the NUL.
  const struct {
    std::string body;
    AnswerError error;
    std::string id;
  } cases[] = {
      {"OK|1234|", AnswerError::None, "1234"},
      {"OK||1234||\r\nmore\r\n", AnswerError::None, "1234"},
      {"|77", AnswerError::None, "77"},
      {"", AnswerError::Empty, ""},
      {"\r\nOK|1|", AnswerError::Empty, ""},
      {"no separator", AnswerError::Malformed, ""},
      {"OK|", AnswerError::Malformed, ""},
      {"OK|../../etc|", AnswerError::Malformed, ""},
      {"OK|a b|", AnswerError::Malformed, ""},
      {std::string("OK|12\0"
                   "3|",
                   8),
       AnswerError::NotText, ""},
      {"OK|\x01|", AnswerError::NotText, ""},
      {"OK|" + std::string(kMaxAnswerBytes, '1') + "|", AnswerError::TooLarge, ""},
  };
  for (const auto& c : cases) {
    const IdAnswer answer = ParseIdAnswer(c.body);
    EXPECT_EQ(answer.error, c.error) << c.body.substr(0, 40);
    EXPECT_EQ(answer.id, c.id) << c.body.substr(0, 40);
    if (c.error != AnswerError::None) {
      EXPECT_FALSE(AnswerErrorText(c.error).empty());
    }
  }
}

TEST(LobbyAnswers, ListDropsItsLastLineAndTheFirstLinesHead) {
  const ListAnswer list = ParseListAnswer(
      "Games:|12.gam|Anna|ridge.kzn|10.0.0.1|no|none|\r\n"
      "13.gam|R&D + co|pass.kzn|10.0.0.2|yes|\r\n"
      "../x.gam|Eve|evil.kzn|10.0.0.3|no||\r\n"
      "14.gam|Bad|addr.kzn|10.0.0.3; rm|no||\r\n"
      "end\r\n");
  ASSERT_EQ(list.error, AnswerError::None);
  ASSERT_EQ(list.lines.size(), 2u) << "a bad game file or address is not listed";
  const ListedGame first = ParseListedGame(list.lines[0]);
  EXPECT_EQ(first.gameFile, "12.gam");
  EXPECT_EQ(first.host, "Anna");
  EXPECT_EQ(first.password, "none");
  const ListedGame second = ParseListedGame(list.lines[1]);
  EXPECT_EQ(second.host, "R&D + co");
  EXPECT_EQ(second.passwordFlag, "yes");
  EXPECT_EQ(second.password, "") << "a password without its closing bar";
  // One line lists no game; binary or huge answers list nothing and say why.
  EXPECT_TRUE(ParseListAnswer("|12.gam|Anna|ridge.kzn|10.0.0.1|no||").lines.empty());
  // The length 11 takes in the NUL and the bar after it; without a length the string would stop at
  // the NUL.
  EXPECT_EQ(ParseListAnswer(std::string("|12.gam|A\0|", 11) + "\nend").error, AnswerError::NotText);
  EXPECT_EQ(ParseListAnswer(std::string(kMaxAnswerBytes + 1, '|')).error, AnswerError::TooLarge);
  EXPECT_TRUE(ParseListAnswer("").lines.empty());
}

}  // namespace
}  // namespace qor::lobby
