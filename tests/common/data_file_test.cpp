/*
 * Exercises saving into the data folder against a scratch directory and a scripted application.
 * The fixture builds a Data/Maps tree and hands out writer callbacks, so a test can compare the
 * bytes on disk, the name handed back and the dialogs shown after one save. Dialog answers are
 * queued before the call and used up in order; with none left, a dialog counts as cancelled. The
 * later tests cover asking for a name without saving, testing whether a name can be written, and
 * recognising a name that was never chosen.
 */
#include "common/data_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/testing/fake_app.h"

namespace {

namespace fs = std::filesystem;
using qor::testing::ReadBytes;
using qor::testing::WriteBytes;

// Saving under a stored name: the name as it stands, or one asked for.
class SaveDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(m_dir.path() / "Data" / "Maps");
    app.GetFolders().SetBase(m_dir.path());
    // Read only after SetBase, because the data folder lies under the base.
    data = app.GetFolders().Data();
  }
  // A writer of the bytes "new"; counts its calls.
  std::function<bool(std::FILE*)> Writer(bool succeed = true) {
    // The lambda captures this, so it must not outlive the fixture. It puts out its bytes even
    // when told to fail, so a failed save has already produced output that must not reach the old
    // file.
    return [this, succeed](std::FILE* f) {
      ++writes;
      std::fputs("new", f);
      return succeed;
    };
  }

  qor::testing::TempDir m_dir;
  qor::testing::FakeApp app;
  fs::path data;
  int writes = 0;
};

TEST_F(SaveDataFileTest, AStoredNameIsWrittenInTheDataFolderWithoutADialog) {
  WriteBytes(data / "Maps" / "Ridge.GMP", {'o', 'l', 'd'});
  std::string name = "maps\\ridge.gmp";  // as a file made on Windows names it
  app.GetFolders().SetCurrentToSave();
  ASSERT_TRUE(qor::SaveDataFile(name, "gmp", Writer()));
  // The lookup ignores letter case and takes the backslash as a separator, so the bytes land in
  // the existing Ridge.GMP instead of a second file beside it.
  EXPECT_EQ(ReadBytes(data / "Maps" / "Ridge.GMP"), (std::vector<uint8_t>{'n', 'e', 'w'}));
  EXPECT_TRUE(app.fileDialogs.empty());
  EXPECT_EQ(name, "maps\\ridge.gmp");
}

// A name made up for a new title keeps its own letters: the file that
// differs from it only in letter case keeps its bytes (even one that cannot
// be written in place), no dialog asks, and a later save of the name
// finds the new file first.
TEST_F(SaveDataFileTest, ANewNameNeverReplacesAFileInOtherLetterCases) {
  const std::vector<uint8_t> kOld = {'o', 'l', 'd'};
  const std::vector<uint8_t> kNew = {'n', 'e', 'w'};
  WriteBytes(data / "Maps" / "Ridge.GMP", kOld);
  WriteBytes(data / "Demo.unt", kOld);
  fs::create_directories(data / "demo.hra");
  WriteBytes(data / "demo.hra" / "inner", kOld);
  // Each name differs from something on disk only in letter case, so the test needs a file system
  // that tells cases apart. The third collides with a folder, not a file.
  const struct {
    const char* name;
    fs::path file;
  } cases[] = {
      {"DEMO.unt", data / "DEMO.unt"},
      {"maps\\ridge.gmp", data / "Maps" / "ridge.gmp"},  // its folder still found in any case
      {"DEMO.hra", data / "DEMO.hra"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text comes back unchanged, yet the same "maps\\ridge.gmp" replaces Ridge.GMP when it is
    // a plain stored name. What marks a name as new is therefore not visible in the string.
    std::string name = qor::NewDataName(c.name);
    EXPECT_EQ(name, c.name);
    EXPECT_TRUE(qor::CanWriteDataFile(name));
    ASSERT_TRUE(qor::SaveDataFile(name, "unt", Writer()));
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(ReadBytes(c.file), kNew);
  }
  EXPECT_TRUE(app.fileDialogs.empty());
  EXPECT_EQ(ReadBytes(data / "Maps" / "Ridge.GMP"), kOld);
  EXPECT_EQ(ReadBytes(data / "Demo.unt"), kOld);
  EXPECT_EQ(ReadBytes(data / "demo.hra" / "inner"), kOld);

  // Both spellings now exist. Putting the old bytes back into DEMO.unt shows which one the plain
  // name reaches: the exact match wins over Demo.unt.
  WriteBytes(data / "DEMO.unt", kOld);
  std::string again = "DEMO.unt";
  ASSERT_TRUE(qor::SaveDataFile(again, "unt", Writer()));
  EXPECT_EQ(ReadBytes(data / "DEMO.unt"), kNew);
  EXPECT_EQ(ReadBytes(data / "Demo.unt"), kOld);
}

TEST_F(SaveDataFileTest, AnEmptyOrEscapingNameIsAskedForAndTheChoiceNamesTheFile) {
  for (std::string start : {std::string(), std::string("../outside.gmp"), std::string("/tmp/abs.gmp")}) {
    // The record of dialogs grows across the loop, and the size check below expects just this
    // round's one.
    app.fileDialogs.clear();
    app.AnswerFileDialogs({(data / "Maps" / "New.gmp").string()});
    std::string name = start;
    ASSERT_TRUE(qor::SaveDataFile(name, "gmp", Writer())) << start;
    // The chosen absolute path is stored relative to the data folder, with a forward slash.
    EXPECT_EQ(name, "Maps/New.gmp");
    ASSERT_EQ(app.fileDialogs.size(), 1u);
    EXPECT_FALSE(app.fileDialogs[0].open);
    EXPECT_EQ(app.fileDialogs[0].defaultExt, "gmp");
    // The unusable name is not offered again; the dialog starts from a wildcard built from the
    // extension.
    EXPECT_EQ(app.fileDialogs[0].initialName, (data / "*.gmp").string());
  }
  EXPECT_FALSE(fs::exists(m_dir.path() / "outside.gmp"));
}

TEST_F(SaveDataFileTest, OutsideTheDataFolderIsRefusedAndCancelGivesUp) {
  // The first answer is refused with a message and the question is put again; the nullopt then
  // cancels, which makes two dialogs but one message.
  app.AnswerFileDialogs({(m_dir.path() / "elsewhere.gmp").string(), std::nullopt});
  std::string name;
  EXPECT_FALSE(qor::SaveDataFile(name, "gmp", Writer()));
  EXPECT_EQ(app.fileDialogs.size(), 2u);
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].caption, "Error!");
  EXPECT_FALSE(fs::exists(m_dir.path() / "elsewhere.gmp"));
  EXPECT_EQ(writes, 0);
  EXPECT_TRUE(name.empty());
}

TEST_F(SaveDataFileTest, AFailedWriteKeepsTheOldFileAndAsksAgain) {
  WriteBytes(data / "a.gmp", {'o', 'l', 'd'});
  std::string name = "a.gmp";
  EXPECT_FALSE(qor::SaveDataFile(name, "gmp", Writer(false)));  // the dialog is cancelled
  EXPECT_EQ(ReadBytes(data / "a.gmp"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(name, "a.gmp");
}

TEST_F(SaveDataFileTest, ANameTheCallerRefusesIsAskedAgain) {
  app.AnswerFileDialogs({(data / "shipped.gmp").string(), (data / "mine.gmp").string()});
  std::string name;
  // The check is given the stored, relative name rather than the full path. Refusing it leaves no
  // file behind and moves on to the second answer.
  ASSERT_TRUE(qor::SaveDataFile(name, "gmp", Writer(),
                                [](const std::string& stored) { return stored != "shipped.gmp"; }));
  EXPECT_EQ(name, "mine.gmp");
  EXPECT_FALSE(fs::exists(data / "shipped.gmp"));
  EXPECT_TRUE(fs::exists(data / "mine.gmp"));
}

TEST_F(SaveDataFileTest, AskingAloneWritesNothingAndCancelLeavesTheName) {
  app.AnswerFileDialogs({(data / "Maps" / "new.gmp").string(), std::nullopt});
  std::string name = "*.gmp";
  ASSERT_TRUE(qor::AskSaveDataName(name, "gmp"));
  EXPECT_EQ(name, "Maps/new.gmp");
  EXPECT_FALSE(fs::exists(data / "Maps" / "new.gmp"));
  EXPECT_FALSE(qor::AskSaveDataName(name, "gmp"));
  EXPECT_EQ(name, "Maps/new.gmp");
  ASSERT_EQ(app.fileDialogs.size(), 2u);
  EXPECT_FALSE(app.fileDialogs[0].open);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "gmp");
}

TEST_F(SaveDataFileTest, TheWritableTestNeverTouchesTheFile) {
  WriteBytes(data / "kept.gmp", {'o', 'l', 'd'});
  EXPECT_TRUE(qor::CanWriteDataFile("kept.gmp"));
  EXPECT_EQ(ReadBytes(data / "kept.gmp"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // A new name needs only a writable folder, and is not made by the test.
  EXPECT_TRUE(qor::CanWriteDataFile("Maps/fresh.gmp"));
  EXPECT_FALSE(fs::exists(data / "Maps" / "fresh.gmp"));
  EXPECT_FALSE(qor::CanWriteDataFile("../outside.gmp"));
  // A missing folder makes the name unwritable, even though it lies inside the data folder.
  EXPECT_FALSE(qor::CanWriteDataFile("NoSuchFolder/x.gmp"));
}

TEST_F(SaveDataFileTest, UnsetNamesAreEmptyOrTheWildcardDefault) {
  EXPECT_TRUE(qor::IsUnsetDataName(""));
  EXPECT_TRUE(qor::IsUnsetDataName("*.gmp"));
  EXPECT_FALSE(qor::IsUnsetDataName("ridge.gmp"));
}

}  // namespace
