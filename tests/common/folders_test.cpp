/*
 * Checks how names stored with either slash and in any letter case become real paths below a base
 * folder, and which names are refused. The fixture builds a small tree in a temporary folder and
 * points a Folders object at it. Resolve is asked for files that exist, Target for paths that may
 * still be new. Resolve works from the current folder, which is the data folder until a test moves
 * it.
 */
#include "common/folders.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"

namespace {

namespace fs = std::filesystem;
using qor::Folders;

class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = m_dir.path();
    fs::create_directories(base / "DATA" / "Maps");
    fs::create_directories(base / "savegame");
    Touch(base / "DATA" / "Maps" / "Test.EMP");
    // This file and the next differ only in case and must both exist, so the tree needs a
    // case-sensitive file system.
    Touch(base / "DATA" / "Units.VEH");
    Touch(base / "DATA" / "units.veh");
    Touch(base / "setup.txt");
    folders.SetBase(base);
  }
  static void Touch(const fs::path& p) { qor::testing::WriteBytes(p, {1}); }

  qor::testing::TempDir m_dir;
  fs::path base;
  Folders folders;
};

TEST_F(FoldersTest, FoldersAreFoundInAnyCase) {
  EXPECT_EQ(folders.Data(), base / "DATA");
  EXPECT_EQ(folders.Save(), base / "savegame");
  EXPECT_EQ(folders.Current(), folders.Data());
  folders.SetCurrentToSave();
  EXPECT_EQ(folders.Current(), folders.Save());
  folders.SetCurrentToBase();
  EXPECT_EQ(folders.Resolve("SETUP.TXT"), base / "setup.txt");
}

// A base given relative to the working folder: every folder and resolved
// name is absolute, so a resolved path stays valid when resolved again.
TEST_F(FoldersTest, ARelativeBaseIsHeldAbsolute) {
  const fs::path cwd = fs::current_path();
  fs::current_path(base.parent_path());
  Folders relative;
  relative.SetBase(base.filename());
  // Restored before the checks, so a base still held as a relative name would now be looked up in
  // the wrong place. The working folder belongs to the whole process, so later tests need it back
  // too.
  fs::current_path(cwd);
  EXPECT_TRUE(relative.Base().is_absolute());
  EXPECT_EQ(relative.Data(), base / "DATA");
  EXPECT_EQ(relative.Save(), base / "savegame");
  EXPECT_EQ(relative.Resolve("units.veh"), base / "DATA" / "units.veh");
}

TEST_F(FoldersTest, StoredNamesResolveInTheCurrentFolder) {
  const fs::path map = base / "DATA" / "Maps" / "Test.EMP";
  EXPECT_EQ(folders.Resolve("Maps/Test.EMP"), map);
  EXPECT_EQ(folders.Resolve("maps\\test.emp"), map);
  // Doubled separators and a "." part are skipped.
  EXPECT_EQ(folders.Resolve("MAPS\\\\.\\Test.emp"), map);
  // An exact match wins over one in another case.
  EXPECT_EQ(folders.Resolve("units.veh"), base / "DATA" / "units.veh");
  EXPECT_EQ(folders.Resolve("Units.VEH"), base / "DATA" / "Units.VEH");
  EXPECT_EQ(folders.Resolve("missing.emp"), std::nullopt);
  // Test.EMP is a file, so nothing can lie below it.
  EXPECT_EQ(folders.Resolve("Maps/Test.EMP/x"), std::nullopt);
}

TEST_F(FoldersTest, NamesLeavingTheFolderDoNotOpen) {
  // "Maps\\..\\Units.VEH" would end inside the folder and is refused all the same: a ".." part is
  // enough.
  for (const char* name :
       {"../setup.txt", "..\\setup.txt", "Maps/../../setup.txt", "Maps\\..\\Units.VEH", "/etc/passwd",
        "\\etc\\passwd", "C:\\Data\\Units.VEH", "c:Units.VEH", "", ".", "\\"}) {
    EXPECT_EQ(folders.Resolve(name), std::nullopt) << name;
    EXPECT_EQ(folders.Target(name), std::nullopt) << name;
  }
}

TEST_F(FoldersTest, NamesHoldingANulDoNotOpen) {
  // The check would read the whole name, the file system only its start.
  using namespace std::string_literals;
  // The s suffix keeps the bytes after the NUL, where a plain literal turned into a string would
  // end.
  for (const std::string& name :
       {"Units.VEH\0.htm"s, "Maps/Test.EMP\0"s, "\0Units.VEH"s, "Maps\0/Test.EMP"s}) {
    EXPECT_EQ(folders.Resolve(name), std::nullopt);
    EXPECT_EQ(folders.Target(name), std::nullopt);
  }
}

TEST_F(FoldersTest, TargetOfANewFile) {
  // A folder that exists takes its spelling from the disk; the new last part keeps the one given.
  EXPECT_EQ(folders.Target("maps\\New.emp"), base / "DATA" / "Maps" / "New.emp");
  EXPECT_EQ(folders.Target("MAPS/test.emp"), base / "DATA" / "Maps" / "Test.EMP");  // existing file
  EXPECT_EQ(folders.Target("Pages\\sub\\a.htm"), base / "DATA" / "Pages" / "sub" / "a.htm");
  EXPECT_EQ(Folders::TargetIn(folders.Save(), "game1.sav"), base / "savegame" / "game1.sav");
}

TEST(Folders, FileNameOfAStoredName) {
  EXPECT_EQ(Folders::FileNameOf("a\\b/c.wep"), "c.wep");
  EXPECT_EQ(Folders::FileNameOf("c.wep"), "c.wep");
  EXPECT_EQ(Folders::FileNameOf("dir\\"), "");
}

TEST(Folders, FakeAppMakesATemporaryBase) {
  qor::testing::FakeApp app;
  const fs::path base = app.UseTempBase();
  EXPECT_TRUE(fs::is_directory(base / "Data"));
  EXPECT_EQ(qor::App().GetFolders().Data(), base / "Data");
  EXPECT_EQ(qor::App().GetFolders().Save(), base / "Savegame");
}

}  // namespace
