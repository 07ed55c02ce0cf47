// The builder's view properties beside the game's: "default.vpl" of the data
// folder with the builder's own two options in its level records, and the
// game's "view.vpl" left as it is.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "common/testing/fake_app.h"
#include "gui/view_properties.h"

namespace qor::testing {
namespace {

using Owner = ViewPropertiesOwner;

class ViewPropertiesOwners : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "Data");
    std::filesystem::create_directories(dir.path() / "Savegame");
    app.GetFolders().SetBase(dir.path());
  }
  std::filesystem::path BuilderFile() { return app.GetFolders().Data() / "default.vpl"; }
  std::filesystem::path GameFile() { return app.GetFolders().Save() / "view.vpl"; }
  static int Short(const std::vector<uint8_t>& b, size_t at) { return int16_t(b[at] | (b[at + 1] << 8)); }
  // The flag word `flag` (0 to 18) of a level record.
  static size_t Flag(int level, int flag) {
    return kCommon + size_t(level) * kLevelRecord + 8 + 2 * size_t(flag);
  }

  // The common part (the fire order's text "AA0000" included) and a level
  // record: the same sizes for both programs.
  static constexpr size_t kCommon = 34 + 7;
  static constexpr size_t kLevelRecord = 46;

  TempDir dir;
  FakeApp app;
};

TEST_F(ViewPropertiesOwners, BuilderDefaultFileByteForByte) {
  CViewProperties p(Owner::Builder);
  ASSERT_TRUE(p.Save());
  EXPECT_FALSE(std::filesystem::exists(GameFile())) << "the builder writes only its own file";
  const std::vector<uint8_t> b = ReadBytes(BuilderFile());
  ASSERT_EQ(b.size(), kCommon + 6 * kLevelRecord);
  // The common part is the game's.
  CViewProperties game;
  ASSERT_TRUE(game.Save());
  const std::vector<uint8_t> g = ReadBytes(GameFile());
  ASSERT_EQ(g.size(), b.size());
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + kCommon),
            std::vector<uint8_t>(g.begin(), g.begin() + kCommon));
  // Levels 0 and 4: destroyed vehicles, direction arrows, both logs, enemy
  // SITTEMP, FC exclude, grid, graphics, overview, arcs, fire controls, spot
  // report log, tool tips, turret arrows, the three echelons, Show All Paths,
  // Show AI Help Map.
  const int level0[19] = {1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0, 0};
  const int level4[19] = {1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0};
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(Short(b, Flag(0, i)), level0[i]) << "level 0 flag " << i;
    EXPECT_EQ(Short(b, Flag(4, i)), level4[i]) << "level 4 flag " << i;
  }
  EXPECT_EQ(Short(b, kCommon + 4 * kLevelRecord), 2) << "contour over colour";
  float size = 0;
  std::memcpy(&size, &b[kCommon + 4 * kLevelRecord + 4], 4);
  EXPECT_EQ(size, 0.5f);
}

// Each option set alone at one level, stored and read back by the builder:
// the word it lands in and that nothing else moved.
TEST_F(ViewPropertiesOwners, BuilderOptionsRoundTripInTheirWords) {
  struct Case {
    int option;
    int level;
    int word;  // its flag word in the builder's record
  };
  const Case cases[] = {
      {CViewProperties::kEnemyFireMissionLog, 1, 2}, {CViewProperties::kFireMissionLog, 5, 3},
      {CViewProperties::kShowVehicles, 0, 14},       {CViewProperties::kShowAllPaths, 3, 17},
      {CViewProperties::kShowAIHelpMap, 2, 18},      {CViewProperties::kSpotReportLog, 4, 11},
  };
  const CViewProperties defaults(Owner::Builder);
  for (const Case& c : cases) {
    CViewProperties p(Owner::Builder);
    p.Set(c.option, c.level, 1);
    ASSERT_EQ(p.Get(c.option, c.level), 1) << c.option;
    ASSERT_TRUE(p.Save());
    const std::vector<uint8_t> b = ReadBytes(BuilderFile());
    EXPECT_EQ(Short(b, Flag(c.level, c.word)), 1) << c.option;
    CViewProperties q(Owner::Builder);
    ASSERT_TRUE(q.Load());
    for (int option = 0; option < CViewProperties::kBuilderOptionCount; ++option) {
      for (int level = 0; level < kZoomLevels; ++level) {
        const int want = (option == c.option && level == c.level) ? 1 : defaults.Get(option, level);
        EXPECT_EQ(q.Get(option, level), want) << "set " << c.option << ", read " << option << " at " << level;
      }
    }
  }
}

// The game's instance holds none of the builder's options: setting them
// changes nothing, and its file is the game's whatever the builder wrote.
TEST_F(ViewPropertiesOwners, GameFileHoldsNoBuilderOption) {
  CViewProperties plain;
  ASSERT_TRUE(plain.Save());
  const std::vector<uint8_t> before = ReadBytes(GameFile());
  CViewProperties game;
  EXPECT_EQ(game.OptionCount(), CViewProperties::kOptionCount);
  for (int option : {int(CViewProperties::kEnemyFireMissionLog), int(CViewProperties::kShowAIHelpMap)}) {
    for (int level = 0; level < kZoomLevels; ++level) game.Set(option, level, 1);
    EXPECT_EQ(game.Get(option, 2), 0) << option;
  }
  game.SetAIHelpMapAtZoom(1, 1.0f);
  EXPECT_EQ(game.GetOverlayFlagsAtZoom(1.0f), 1) << "grid lines only";
  CViewProperties builder(Owner::Builder);
  builder.Set(CViewProperties::kEnemyFireMissionLog, 0, 1);
  ASSERT_TRUE(builder.Save());
  ASSERT_TRUE(game.Save());
  EXPECT_EQ(ReadBytes(GameFile()), before);
  EXPECT_EQ(Short(before, Flag(0, 2)), 0) << "the game's reserved word";
  // A game instance reading the builder's bytes takes the enemy log's word
  // as its reserved word, and a builder instance keeps its owner when it
  // takes a game instance's values.
  WriteBytes(GameFile(), ReadBytes(BuilderFile()));
  ASSERT_TRUE(game.Load());
  EXPECT_EQ(game.Get(CViewProperties::kFireMissionLog, 0), 0);
  builder.CopyFrom(&game);
  EXPECT_EQ(builder.Owner(), Owner::Builder);
  EXPECT_STREQ(builder.FileName(), "default.vpl");
}

TEST_F(ViewPropertiesOwners, OverlayFlagsByZoom) {
  CViewProperties p(Owner::Builder);
  EXPECT_EQ(p.GetOverlayFlagsAtZoom(0.3f), 0);
  EXPECT_EQ(p.GetOverlayFlagsAtZoom(1.0f), 1);
  p.SetAIHelpMapAtZoom(1, 1.0f);
  EXPECT_EQ(p.GetOverlayFlagsAtZoom(1.0f), 3);
  EXPECT_EQ(p.GetOverlayFlagsAtZoom(2.0f), 1) << "another level";
  p.SetAIHelpMapAtZoom(1, 3.0f);  // no level: nothing
  p.Set(CViewProperties::kGridLines, 2, 0);
  EXPECT_EQ(p.GetOverlayFlagsAtZoom(1.0f), 2);
  // A copy carries the builder's arrays.
  const CViewProperties copy(p);
  EXPECT_EQ(copy.GetOverlayFlagsAtZoom(1.0f), 2);
  EXPECT_EQ(copy.Owner(), Owner::Builder);
}

// Damaged builder files: cut at every boundary, in the middle of a value,
// or with a text length beyond the file. None loads, none changes a value.
TEST_F(ViewPropertiesOwners, DamagedBuilderFilesChangeNothing) {
  CViewProperties written(Owner::Builder);
  written.Set(CViewProperties::kShowAIHelpMap, 5, 1);
  ASSERT_TRUE(written.Save());
  const std::vector<uint8_t> good = ReadBytes(BuilderFile());
  std::vector<std::vector<uint8_t>> damaged;
  for (size_t cut :
       {size_t(0), size_t(1), size_t(27), size_t(30), kCommon, kCommon + 5, Flag(2, 18), Flag(5, 18) + 1}) {
    damaged.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(cut));
  }
  std::vector<uint8_t> longText = good;
  longText[28] = 0xFF;
  longText.insert(longText.begin() + 29, {0xFF, 0xFF});
  damaged.push_back(longText);
  for (size_t i = 0; i < damaged.size(); ++i) {
    WriteBytes(BuilderFile(), damaged[i]);
    CViewProperties p(Owner::Builder);
    p.m_defaultZoomLevel = 3;
    p.Set(CViewProperties::kEnemyFireMissionLog, 1, 1);
    EXPECT_FALSE(p.Load()) << "row " << i;
    EXPECT_EQ(p.m_defaultZoomLevel, 3) << "row " << i;
    EXPECT_EQ(p.Get(CViewProperties::kEnemyFireMissionLog, 1), 1) << "row " << i;
    EXPECT_EQ(p.Get(CViewProperties::kShowAIHelpMap, 5), 0) << "row " << i;
  }
  // Flag words other than 0 read as on; the file in the save folder is not
  // the builder's.
  std::vector<uint8_t> loud = good;
  loud[Flag(0, 2)] = 9;
  WriteBytes(BuilderFile(), loud);
  CViewProperties p(Owner::Builder);
  ASSERT_TRUE(p.Load());
  EXPECT_EQ(p.Get(CViewProperties::kEnemyFireMissionLog, 0), 1);
  EXPECT_EQ(p.Get(CViewProperties::kShowAIHelpMap, 5), 1);
  std::filesystem::remove(BuilderFile());
  WriteBytes(GameFile(), good);
  EXPECT_FALSE(p.Load()) << "no default.vpl in the data folder";
}

}  // namespace
}  // namespace qor::testing
