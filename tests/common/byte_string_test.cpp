/*
 * Checks the byte-string helpers on small literals: replacing, slicing, searching, case folding,
 * ordering and conversion to and from Unicode. Text is one Windows-1252 byte per character, so
 * letters above 0x7F are written as hex escapes.
 */
#include "common/byte_string.h"

#include <gtest/gtest.h>

namespace {

TEST(ByteString, ReplaceAll) {
  struct Case {
    const char* text;
    const char* what;
    const char* with;
    const char* result;
    int count;
  };
  // An empty search text matches nothing: the count is 0 and the string stays unchanged.
  const Case cases[] = {
      {"<b>*name*</b>*name*", "*name*", "M1A1", "<b>M1A1</b>M1A1", 2},
      {"aaa", "aa", "b", "ba", 1},            // left to right, no overlaps
      {"abab", "ab", "abab", "abababab", 2},  // the replacement is not searched again
      {"abc", "", "x", "abc", 0},
      {"abc", "d", "x", "abc", 0},
      {"\r\n\r\n", "\r\n", "", "", 2},
  };
  for (const Case& c : cases) {
    std::string s = c.text;
    EXPECT_EQ(qor::ReplaceAll(s, c.what, c.with), c.count) << c.text;
    EXPECT_EQ(s, c.result);
  }
}

TEST(ByteString, MidLeftRightClip) {
  EXPECT_EQ(qor::Mid("hello", 1, 3), "ell");
  EXPECT_EQ(qor::Mid("hello", 3, 10), "lo");
  EXPECT_EQ(qor::Mid("hello", 5, 2), "");
  EXPECT_EQ(qor::Mid("hello", 10, 2), "");
  // A negative start becomes 0 without shortening the count: three characters come back, not one.
  EXPECT_EQ(qor::Mid("hello", -2, 3), "hel");
  // A length computed from a search that failed gives nothing.
  EXPECT_EQ(qor::Mid("hello", 2, qor::Find("hello", "z") - 2), "");
  EXPECT_EQ(qor::Mid("hello", 2), "llo");
  EXPECT_EQ(qor::Mid("hello", -1), "hello");
  EXPECT_EQ(qor::Left("hello", 2), "he");
  EXPECT_EQ(qor::Left("hello", 9), "hello");
  EXPECT_EQ(qor::Left("hello", -1), "");
  EXPECT_EQ(qor::Right("hello", 3), "llo");
  EXPECT_EQ(qor::Right("hello", 9), "hello");
  EXPECT_EQ(qor::Right("hello", 0), "");
}

TEST(ByteString, Find) {
  EXPECT_EQ(qor::Find("abcabc", "c"), 2);
  EXPECT_EQ(qor::Find("abcabc", "c", 3), 5);
  EXPECT_EQ(qor::Find("abcabc", "d"), -1);
  // A start past the end finds nothing, while a negative one searches from 0.
  EXPECT_EQ(qor::Find("abc", "a", 10), -1);
  EXPECT_EQ(qor::Find("abc", "a", -4), 0);
}

TEST(ByteString, CaseOfWindows1252Letters) {
  // é/É, ÿ/Ÿ, š/Š, œ/Œ, ž/Ž pair up; ÷ and × are not letters; ß has no capital.
  EXPECT_EQ(qor::CompareNoCase("\xE9t\xE9", "\xC9T\xC9"), 0);
  EXPECT_EQ(qor::CompareNoCase("\xFF\x9A\x9C\x9E", "\x9F\x8A\x8C\x8E"), 0);
  // These two differ by 0x20, just as \xE9 and \xC9 do, so folding by that offset alone would
  // wrongly pair them.
  EXPECT_NE(qor::CompareNoCase("\xF7", "\xD7"), 0);
  EXPECT_TRUE(
      qor::EqualsNoCase("Stra\xDF"
                        "e",
                        "STRA\xDF"
                        "E"));
  EXPECT_FALSE(qor::EqualsNoCase("abc", "abcd"));
  // Folding decides this: by raw bytes 'a' (0x61) would sort after 'A' (0x41).
  EXPECT_LT(qor::CompareNoCase("abc", "ABD"), 0);
  EXPECT_LT(qor::CompareNoCase("ab", "ABC"), 0);
  EXPECT_GT(qor::CompareNoCase("b", "A"), 0);
  EXPECT_EQ(qor::ToUpper("stra\xDF"
                         "e \xE0\xF7\xFF"),
            "STRA\xDF"
            "E \xC0\xF7\x9F");
  EXPECT_EQ(qor::ToLower("\xC0\xD7\x9FZ"), "\xE0\xD7\xFFz");
  // Exact comparison is by byte value.
  EXPECT_LT(qor::Compare("B", "a"), 0);
  EXPECT_EQ(qor::Compare("\xE9", "\xE9"), 0);
  // Bytes must compare as unsigned; as a signed char, \xE9 would be negative and sort before 'z'.
  EXPECT_GT(qor::Compare("\xE9", "z"), 0);
}

// \xE9 becomes two UTF-8 bytes and \x80, the euro sign, three; \x81 has no character assigned and
// becomes '?'.
TEST(ByteString, Utf8ForDisplay) { EXPECT_EQ(qor::ToUtf8("a\xE9\x80\x81"), "a\xC3\xA9\xE2\x82\xAC?"); }

TEST(ByteString, CharactersBackToWindows1252) {
  struct Case {
    char16_t c;
    char byte;
  } cases[] = {{u'a', 'a'}, {0xE9, '\xE9'}, {0x20AC, '\x80'}, {0x0178, '\x9F'}, {0x0081, '?'}, {0x65E5, '?'}};
  // The cast makes a failure print the character's numeric code.
  for (const Case& c : cases) EXPECT_EQ(qor::ToWindows1252(c.c), c.byte) << int(c.c);
}

}  // namespace
