/*
 * Tests the link file, a text of lines that each hold a bracketed key and its value.
 * ReadDownloadAddress makes a first pass for the address to download from, and ReadLinkValues a
 * second pass for the other keys. RefreshLinkFile joins them: it finds the address, fetches
 * through a callback, checks the bytes and replaces the local file before reading the values. The
 * fixture supplies the callback, so no network is used.
 */
#include "common/web/link_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/testing/fake_app.h"

namespace qor {
namespace {

// Binary mode keeps "\r\n" as written, so files can be compared byte for byte. A file that can't
// be opened gives an empty string.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file. The temporary stream is closed at the end of the statement, so the text
// is there for the next call to read.
void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(LinkFile, PassesReadKeysWhereverTheyStand) {
  const std::string text =
      "http://a.invalid/dir[text download link]\r\n"
      "[help menu link]http://help.invalid\r\n"
      "x[about text link]y\r\n"
      "[arena get list link]http://list.invalid[arena post game link]http://post.invalid\r\n";
  EXPECT_EQ(ReadDownloadAddress(text), "http://a.invalid/dir");
  const auto values = ReadLinkValues(text);
  EXPECT_EQ(values.at("[help menu link]"), "http://help.invalid");
  // The key is cut out and the text on both sides is joined, "x" and "y" giving "xy".
  EXPECT_EQ(values.at("[about text link]"), "xy");
  // Keys are removed in table order: the later one is still in the line
  // while the earlier one takes its value.
  EXPECT_EQ(values.at("[arena post game link]"),
            "[arena get list link]http://list.invalidhttp://post.invalid");
  EXPECT_EQ(values.at("[arena get list link]"), "http://list.invalidhttp://post.invalid");
  // The download key belongs to the first pass and is not among the values.
  EXPECT_EQ(values.count("[text download link]"), 0u);
}

// The version line stands after the empty line, so the second pass never reaches it, while the
// first pass still finds the download address further down.
TEST(LinkFile, AnEmptyLineEndsTheSecondPassButNotTheFirst) {
  const std::string text =
      "[help menu link]h\n\n[version message]1.33\n[text download link]http://d.invalid\n";
  const auto values = ReadLinkValues(text);
  EXPECT_EQ(values.count("[version message]"), 0u);
  EXPECT_EQ(values.at("[help menu link]"), "h");
  EXPECT_EQ(ReadDownloadAddress(text), "http://d.invalid");
}

TEST(LinkFile, OnlyBoundedTextOfKnownKeysIsAccepted) {
  const std::string good =
      "[text download link]http://d.invalid\r\n[help menu link]http://[::1]/help\r\n\r\n";
  // Brackets alone don't refuse a line: "[::1]" inside an address passes, while "[run this]" is
  // taken for an unknown key. The length 20 keeps the NUL in the string: 16 characters of key,
  // then "a", NUL, "b" and "\r". Bytes above 0x7F are accepted as text, control bytes are not.
  const struct {
    std::string bytes;
    bool accepted;
  } cases[] = {
      {good, true},
      {"", false},
      {"\r\n  \r\n", false},
      {std::string("[help menu link]a\0b\r\n", 20), false},
      {"[help menu link]\x01\x02\r\n", false},
      {"[help menu link]" + std::string(kMaxLinkLineBytes, 'a') + "\r\n", false},
      {std::string(kMaxLinkFileBytes / 20, '\n') + "[help menu link]x\n" +
           std::string(kMaxLinkFileBytes, ' '),
       false},
      {"[help menu link]x\r\n[run this program]y\r\n", false},
      {"[help menu link]x [run this]\r\n", false},
      {"<html><body>Not Found</body></html>", false},
      {"[version message]1.33 \xE9t\xE9\r\n", true},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(IsAcceptableLinkFile(c.bytes, &why), c.accepted) << c.bytes.substr(0, 60) << " " << why;
  }
}

class RefreshLinkFileTest : public ::testing::Test {
 protected:
  testing::TempDir m_dir;
  std::vector<std::string> m_asked;
  std::optional<std::string> m_answer;
  // The callback reads m_answer when it is called, so a test may change the answer afterwards. An
  // empty m_answer stands for a failed download. It holds a pointer to the fixture and must not
  // outlive it.
  LinkFetch Fetch() {
    return [this](const std::string& address) {
      m_asked.push_back(address);
      return m_answer;
    };
  }
};

TEST_F(RefreshLinkFileTest, AGoodDownloadReplacesTheFileBeforeTheSecondPass) {
  WriteText(m_dir.path() / "link.txt",
            "[text download link]http://d.invalid/links\r\n[help menu link]old\r\n");
  m_answer = "[text download link]http://d.invalid/links\r\n[help menu link]new\r\n[version message]2\r\n";
  bool downloaded = false;
  const auto values = RefreshLinkFile(m_dir.path(), "link.txt", "", Fetch(), &downloaded);
  EXPECT_TRUE(downloaded);
  // The file name is added to the address after a slash, and the address is asked once.
  EXPECT_EQ(m_asked, std::vector<std::string>{"http://d.invalid/links/link.txt"});
  EXPECT_EQ(values.at("[help menu link]"), "new");
  EXPECT_EQ(values.at("[version message]"), "2");
  EXPECT_EQ(ReadText(m_dir.path() / "link.txt"), *m_answer);
}

TEST_F(RefreshLinkFileTest, ARefusedOrMissingDownloadKeepsTheOldFile) {
  const std::string old = "[text download link]http://d.invalid\r\n[help menu link]old\r\n";
  // No answer, binary bytes and an unknown key must all end the same way. The literal is split
  // after "\x7F" because the "E" would otherwise be read as another hex digit.
  for (std::optional<std::string> answer : {std::optional<std::string>{},
                                            std::optional<std::string>{"\x7F"
                                                                       "ELF binary"},
                                            std::optional<std::string>{"[unknown key]x\r\n"}}) {
    WriteText(m_dir.path() / "link.txt", old);
    m_answer = answer;
    // Starts as true, so the check below proves that the call itself sets it to false.
    bool downloaded = true;
    const auto values = RefreshLinkFile(m_dir.path(), "link.txt", "", Fetch(), &downloaded);
    EXPECT_FALSE(downloaded);
    EXPECT_EQ(values.at("[help menu link]"), "old");
    EXPECT_EQ(ReadText(m_dir.path() / "link.txt"), old);
  }
}

TEST_F(RefreshLinkFileTest, TheDefaultAddressServesWhenTheFileNamesNone) {
  // No local file at all: the default address is asked, and the download
  // becomes the link file.
  m_answer = "[help menu link]fresh\r\n";
  const auto values = RefreshLinkFile(m_dir.path(), "LINK.TXT", "http://default.invalid", Fetch());
  EXPECT_EQ(m_asked, std::vector<std::string>{"http://default.invalid/LINK.TXT"});
  EXPECT_EQ(values.at("[help menu link]"), "fresh");
  // Without a default nobody is asked.
  m_asked.clear();
  // m_answer still holds "fresh", so reading "local" shows that the value came from this file.
  WriteText(m_dir.path() / "LINK.TXT", "[help menu link]local\r\n");
  EXPECT_EQ(RefreshLinkFile(m_dir.path(), "LINK.TXT", "", Fetch()).at("[help menu link]"), "local");
  EXPECT_TRUE(m_asked.empty());
}

// The outside file exists and is well formed, so only its name can be the reason for refusal. It
// names a download address and m_answer is acceptable, so a read would show up in m_asked and a
// write in the file's text.
TEST_F(RefreshLinkFileTest, ANameLeavingTheBaseFolderReadsAndWritesNothing) {
  std::filesystem::create_directories(m_dir.path() / "base");
  WriteText(m_dir.path() / "outside.txt", "[text download link]http://d.invalid\r\n[help menu link]x\r\n");
  m_answer = "[help menu link]y\r\n";
  EXPECT_TRUE(RefreshLinkFile(m_dir.path() / "base", "../outside.txt", "", Fetch()).empty());
  EXPECT_TRUE(m_asked.empty());
  EXPECT_EQ(ReadText(m_dir.path() / "outside.txt"),
            "[text download link]http://d.invalid\r\n[help menu link]x\r\n");
}

}  // namespace
}  // namespace qor
