/*
 * Checks that a file is replaced as a whole or not at all. WriteFileReplacing hands an open file
 * to a writer callback, and the target changes only if that callback returns true; the tests
 * compare the target's bytes and count the files left in the folder.
 */
#include "common/safe_file.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/archive_error.h"
#include "common/testing/fake_app.h"

namespace {

using qor::testing::ReadBytes;
using qor::testing::TempDir;
using qor::testing::WriteBytes;

// Counts regular files only; a half-written file left beside the target would raise the number.
int FilesIn(const std::filesystem::path& folder) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
  return n;
}

bool WriteText(std::FILE* f, const char* text) { return std::fputs(text, f) >= 0; }

TEST(WriteFileReplacing, ReplacesOnlyWhenTheNewFileIsComplete) {
  TempDir dir;
  const auto target = dir.path() / "game.asg";
  ASSERT_TRUE(qor::WriteFileReplacing(target, [](std::FILE* f) { return WriteText(f, "first"); }));
  EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'f', 'i', 'r', 's', 't'}));
  // The new text is shorter than the old, so any byte left from "first" would show.
  ASSERT_TRUE(qor::WriteFileReplacing(target, [](std::FILE* f) { return WriteText(f, "2"); }));
  EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'2'}));

  // A writer that gives up, or throws, leaves the old file and nothing else.
  EXPECT_FALSE(qor::WriteFileReplacing(target, [](std::FILE* f) {
    WriteText(f, "half");
    return false;
  }));
  // An ArchiveError is turned into false, while the logic_error below passes through to the
  // caller. The lambda needs its return type spelled out because it has no return statement.
  EXPECT_FALSE(qor::WriteFileReplacing(target, [](std::FILE* f) -> bool {
    WriteText(f, "half");
    throw qor::ArchiveError(qor::ArchiveError::Kind::WriteFailed, "disk full", "game.asg", "", 4);
  }));
  EXPECT_THROW(qor::WriteFileReplacing(target, [](std::FILE*) -> bool { throw std::logic_error("bug"); }),
               std::logic_error);
  EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'2'}));
  EXPECT_EQ(FilesIn(dir.path()), 1);

  // A folder that does not exist: nothing made.
  EXPECT_FALSE(qor::WriteFileReplacing(dir.path() / "none" / "x.asg", [](std::FILE* f) { return true; }));
  EXPECT_EQ(FilesIn(dir.path()), 1);
}

}  // namespace
