/*
 * Tests the record of wins and losses kept per player: the file name made from a screen name, the
 * lines written for each mission, and the reading back and counting of those lines.
 */
#include "common/web/player_record.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"

namespace qor {
namespace {

// Only a leading dot is replaced, so ".." becomes "_." and, with the extension, "_..rec". Other
// dots stay, while separators become "_". The name is cut to 64 characters before the extension is
// added.
TEST(PlayerRecord, FileNamesArePlainNamesInTheFolder) {
  const struct {
    std::string screen;
    std::string file;
  } cases[] = {
      {"Sgt Rock", "Sgt Rock.rec"},
      {"../../etc/passwd", "_._.._etc_passwd.rec"},
      {"..", "_..rec"},
      {"a/b\\c:d*e", "a_b_c_d_e.rec"},
      {"", "_.rec"},
      {"\xE9lan", "_lan.rec"},
      {std::string(100, 'x'), std::string(64, 'x') + ".rec"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlayerRecordFileName(c.screen), c.file) << c.screen;
}

TEST(PlayerRecord, LinesRoundTripAndCount) {
  testing::TempDir dir;
  const auto file = dir.path() / "p.rec";
  EXPECT_FALSE(ReadPlayerRecord(file));
  const std::vector<std::string> lines = {PlayerRecordLine(true, "Hill 112", false),
                                          PlayerRecordLine(false, "Hill 112", true), "Win again"};
  EXPECT_EQ(lines[0], "Win in mission 'Hill 112' playing as friendly.");
  EXPECT_EQ(lines[1], "Loss in mission 'Hill 112' playing as enemy.");
  ASSERT_TRUE(WritePlayerRecord(file, lines));
  EXPECT_EQ(ReadPlayerRecord(file), lines);
  int wins = 0, losses = 0;
  CountPlayerRecord(lines, &wins, &losses);
  // "Win again" counts too, so a line needn't be a full mission sentence.
  EXPECT_EQ(wins, 2);
  EXPECT_EQ(losses, 1);
}

TEST(PlayerRecord, ADamagedRecordReadsAsNone) {
  testing::TempDir dir;
  const auto file = dir.path() / "p.rec";
  // Damaged bytes and an empty file must both give no record, rather than part of one.
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{0x05, 0x00, 0x03, 'W', 'i'},
        std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, std::vector<uint8_t>{}}) {
    testing::WriteBytes(file, bytes);
    EXPECT_FALSE(ReadPlayerRecord(file));
  }
}

}  // namespace
}  // namespace qor
