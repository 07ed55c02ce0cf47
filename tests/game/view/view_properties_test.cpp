// The player's display options: "view.vpl" byte for byte, damaged files,
// and the View Properties dialog.
#include "gui/view_properties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QtTest/QTest>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/testing/fake_app.h"
#include "gui/view_properties_dialog.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

// Pins down how the display options are stored, repaired and edited. The file tests save default
// options to a temporary folder, read the bytes back, patch or shorten them at fixed offsets, and
// load the result into a fresh object, so a change to the layout shows up as a shifted offset. The
// level tests need no file and check the mapping between zoom factors and the six levels. The
// dialog tests work the real widgets and then read the dialog's own properties or the caller's.
// The application object supplies the folders, settings and scripted message answers, so it has to
// be set up before the code that uses them.
class ViewPropertiesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "Savegame");
    // Saving and File() both go through the application's folders, so the base must point into the
    // temporary folder before the first Save.
    app.GetFolders().SetBase(dir.path());
  }
  std::filesystem::path File() { return app.GetFolders().Save() / "view.vpl"; }
  // The returned bytes serve as the expected image in one test and as the intact starting point
  // that others damage.
  std::vector<uint8_t> SaveDefaults() {
    CViewProperties p;
    EXPECT_TRUE(p.Save());
    return ReadBytes(File());
  }
  // Joins two bytes, low byte first; the cast to int16_t restores the sign, so FD FF reads as -3.
  static int Short(const std::vector<uint8_t>& b, size_t at) { return int16_t(b[at] | (b[at + 1] << 8)); }

  TempDir dir;
  // Declared after the folder, so it is destroyed before the folder it points into.
  FakeApp app;
};

// The common part: 34 bytes and the text "AA0000" (a length byte and six).
constexpr size_t kCommon = 34 + 7;
// Two 16-bit words (picture, icon kind), a 4-byte float and nineteen 16-bit flags: 2 + 2 + 4 + 38
// = 46.
constexpr size_t kLevelRecord = 46;

TEST_F(ViewPropertiesFile, DefaultFileByteForByte) {
  const std::vector<uint8_t> b = SaveDefaults();
  // 41 common bytes and six records of 46 make 317, so an added or dropped field fails here before
  // any offset is read.
  ASSERT_EQ(b.size(), kCommon + 6 * kLevelRecord);
  // Obstacle: 1600 mils, 0 days, 4 hours; fire order: round 1, 0 s, 1 volley,
  // sheaf 0, 1600 mils, 1000 m, 0, 0, "AA0000".
  const int common[] = {1600, 0, 4, 0, 0, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Short(b, 2 * i), common[i]) << i;
  EXPECT_EQ(b[12] | b[13] | b[14] | b[15], 0);
  const int fire[] = {1, 0, 1600, 1000, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Short(b, 16 + 2 * i), fire[i]) << i;
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the two
  // letters A and the zeros would join the length byte.
  EXPECT_EQ(std::string(b.begin() + 28, b.begin() + 35), std::string("\x06"
                                                                     "AA0000"));
  EXPECT_EQ(Short(b, 35), 2) << "default zoom level";
  EXPECT_EQ(Short(b, 37), 1) << "sound";
  EXPECT_EQ(Short(b, 39), 1) << "Auto Scroll";
  // Level 0: picture 0, NATO icons, size 0.25, then the nineteen flags.
  EXPECT_EQ(Short(b, kCommon), 0);
  EXPECT_EQ(Short(b, kCommon + 2), 1);
  float size = 0;
  std::memcpy(&size, &b[kCommon + 4], 4);
  EXPECT_EQ(size, 0.25f);
  // Indexed by position in the record: 1 is the direction arrows, 2 the reserved word, 3 the fire
  // mission log and 13 the turret arrows.
  const int flags[19] = {1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 1};
  for (int i = 0; i < 19; ++i) EXPECT_EQ(Short(b, kCommon + 8 + 2 * i), flags[i]) << "flag " << i;
  // Level 3: contour over colour, NATO icons (the sides' colours readable at
  // every zoom), 0.25, no arrows.
  const size_t l3 = kCommon + 3 * kLevelRecord;
  EXPECT_EQ(Short(b, l3), 2);
  for (int level = 0; level < 6; ++level) EXPECT_EQ(Short(b, kCommon + level * kLevelRecord + 2), 1) << level;
  // The arrows are flags 1 and 13, hence byte offsets 2 and 26 after the 8 bytes that precede the
  // flags. Both are 1 at level 0, so this shows that the defaults differ by level.
  EXPECT_EQ(Short(b, l3 + 8 + 2), 0) << "direction arrows";
  EXPECT_EQ(Short(b, l3 + 8 + 26), 0) << "turret arrows";
}

TEST_F(ViewPropertiesFile, ChangedValuesRoundTrip) {
  CViewProperties p;
  p.m_defaultZoomLevel = 4;
  p.m_soundOn = 0;
  p.m_autoScroll = 0;
  p.m_obstacle.attitude = 3200;
  p.m_obstacle.seconds = 59;
  p.m_fireOrder.timeOnTarget = CTimeSpan(3725);
  p.m_fireOrder.label = "ZZ9999";
  p.m_fireOrder.length = 250;
  p.Set(CViewProperties::kMapPicture, 5, 1);
  p.Set(CViewProperties::kTurretArrows, 4, 1);
  p.Set(CViewProperties::kShowAllPaths, 4, 1);
  p.Set(CViewProperties::kHierarchyTree, 0, 0);
  p.SetIconSize(1, 0.875f);
  ASSERT_TRUE(p.Save());
  CViewProperties q;
  ASSERT_TRUE(q.Load());
  EXPECT_EQ(q.m_defaultZoomLevel, 4);
  EXPECT_EQ(q.m_soundOn, 0);
  EXPECT_EQ(q.m_autoScroll, 0);
  EXPECT_EQ(q.m_obstacle.attitude, 3200);
  EXPECT_EQ(q.m_obstacle.seconds, 59);
  EXPECT_EQ(q.m_fireOrder.timeOnTarget.GetTotalSeconds(), 3725);
  EXPECT_EQ(q.m_fireOrder.label, "ZZ9999");
  EXPECT_EQ(q.m_fireOrder.length, 250);
  // Compares every option at every level, so a value written to the wrong slot is caught even
  // where the test set nothing.
  for (int option = 0; option < CViewProperties::kOptionCount; ++option) {
    for (int level = 0; level < kZoomLevels; ++level)
      EXPECT_EQ(q.Get(option, level), p.Get(option, level)) << option << " " << level;
  }
  // Exact comparison works because 0.875 is a sum of powers of two and the file holds a 4-byte
  // float.
  EXPECT_EQ(q.GetIconSize(1), 0.875f);
}

TEST_F(ViewPropertiesFile, FlagWordsReadAsOneAndTheReservedWordIsSkipped) {
  std::vector<uint8_t> b = SaveDefaults();
  b[kCommon + 8 + 2 * 3] = 5;  // fire mission log of level 0
  b[kCommon + 8 + 2 * 2] = 7;  // the reserved word
  b[37] = 5;                   // sound on
  WriteBytes(File(), b);
  CViewProperties p;
  // Starts from the opposite value, so the 1 expected below can only come from the file's 5.
  p.m_soundOn = 0;
  ASSERT_TRUE(p.Load());
  EXPECT_EQ(p.Get(CViewProperties::kFireMissionLog, 0), 1);
  EXPECT_EQ(p.m_soundOn, 1);
  EXPECT_EQ(p.Get(CViewProperties::kEnemySittemp, 0), 0);
}

TEST_F(ViewPropertiesFile, DamagedFilesChangeNothing) {
  const std::vector<uint8_t> good = SaveDefaults();
  // The cuts end in an empty file, half a word, the last fire order word, the label, right after
  // the common part, inside level 0's icon size, and one byte short of the end.
  for (size_t cut : {size_t(0), size_t(1), size_t(27), size_t(30), kCommon, kCommon + 5, good.size() - 1}) {
    WriteBytes(File(), std::vector<uint8_t>(good.begin(), good.begin() + cut));
    CViewProperties p;
    // The file holds level 2. The three longest cuts still contain that word, so a 3 that survives
    // shows that Load assigns nothing until the whole file has been read.
    p.m_defaultZoomLevel = 3;
    EXPECT_FALSE(p.Load()) << cut;
    EXPECT_EQ(p.m_defaultZoomLevel, 3) << cut;
  }
  // A text length far beyond the file.
  std::vector<uint8_t> bad = good;
  bad[28] = 0xFF;
  // Inserted rather than overwritten, so the label's six characters move back to offset 31 and the
  // file grows by two bytes.
  bad.insert(bad.begin() + 29, {0xFF, 0xFF});
  WriteBytes(File(), bad);
  CViewProperties p;
  EXPECT_FALSE(p.Load());
  std::filesystem::remove(File());
  EXPECT_FALSE(p.Load()) << "no file";
}

TEST_F(ViewPropertiesFile, UnusableLevelsAndSizesAreMended) {
  struct Case {
    int16_t level;
    float size;
    int wantLevel;
    float wantSize;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Levels are clamped to 0 to 5, so 9 becomes 5 and -3 becomes 0. Sizes are not clamped: NaN, -1
  // and 1e30 all fall back to level 0's default of 0.25, while 1.0 is still accepted.
  const Case cases[] = {{9, 0.5f, 5, 0.5f},   {-3, 0.5f, 0, 0.5f},  {32767, nan, 5, 0.25f},
                        {2, -1.0f, 2, 0.25f}, {2, 1e30f, 2, 0.25f}, {1, 1.0f, 1, 1.0f}};
  for (const Case& c : cases) {
    std::vector<uint8_t> b = SaveDefaults();
    std::memcpy(&b[35], &c.level, 2);
    std::memcpy(&b[kCommon + 4], &c.size, 4);
    WriteBytes(File(), b);
    CViewProperties p;
    // Unlike a truncated file, one with bad values still loads.
    ASSERT_TRUE(p.Load());
    EXPECT_EQ(p.m_defaultZoomLevel, c.wantLevel) << c.level;
    EXPECT_EQ(p.GetIconSize(0), c.wantSize) << c.size;
  }
}

TEST(ViewPropertiesLevels, FactorsNamesAndZoomHelpers) {
  const float factors[] = {0.25f, 0.5f, 1, 2, 4, 8};
  for (int l = 0; l < kZoomLevels; ++l) {
    EXPECT_EQ(ZoomFactorToLevel(factors[l]), l);
    EXPECT_EQ(ZoomLevelToFactor(l), factors[l]);
  }
  // Factors must match exactly; 3 is not rounded to level 3 or 4, and -99 means no such level.
  EXPECT_EQ(ZoomFactorToLevel(3.0f), -99);
  EXPECT_EQ(ZoomLevelToFactor(6), -99.0f);
  EXPECT_STREQ(ZoomLevelName(2), "Normal (~1:50,000)");
  CViewProperties p;
  EXPECT_TRUE(p.GetGridLinesAtZoom(8.0f));
  EXPECT_FALSE(p.GetGridLinesAtZoom(3.0f));
  p.SetMapPictureAtZoom(1, 0.5f);
  EXPECT_EQ(p.Get(CViewProperties::kMapPicture, 1), 1);
  p.SetMapPictureAtZoom(1, 3.0f);  // no level: nothing
  p.Set(CViewProperties::kGridLines, 4, 0);
  p.m_autoScroll = 0;
  // Resets one level's record only, so the grid lines return while Auto Scroll keeps its 0.
  p.ResetLevel(4);
  EXPECT_EQ(p.Get(CViewProperties::kGridLines, 4), 1);
  EXPECT_EQ(p.m_autoScroll, 0) << "the common values stay";
}

// The dialog, driven as the player drives it.
class ViewPropertiesDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureWidgetsApp(); }
  FakeApp app;
};

TEST_F(ViewPropertiesDialogTest, SliderTextAndStoredSize) {
  CViewPropertiesDialog dialog;
  CViewProperties p;
  p.SetIconSize(2, 0.6234f);
  dialog.SetProperties(p, 2);
  EXPECT_EQ(dialog.LevelText()->text(), "Normal (~1:50,000)");
  // The slider shows the size times 200: 0.6234 gives 124.68, which the slider rounds to 125 and
  // the text cuts to 124. Going back, 75 stores 75 / 200 = 0.375.
  EXPECT_EQ(dialog.Slider()->value(), 125);
  EXPECT_EQ(dialog.PercentText()->text(), "124%") << "the text truncates";
  dialog.Slider()->setValue(75);
  EXPECT_EQ(dialog.PercentText()->text(), "75%");
  dialog.StoreLevel();
  EXPECT_EQ(dialog.Properties().GetIconSize(2), 0.375f);
  // Levels wrap both ways and keep what was stored.
  dialog.StepLevel(-1);
  dialog.StepLevel(-1);
  dialog.StepLevel(-1);
  EXPECT_EQ(dialog.CurrentLevel(), 5);
  EXPECT_EQ(dialog.LevelText()->text(), "Maximum Zoom In (~1:6,250)");
  // From level 5 one step wraps to 0 and two more reach level 2, whose 75% must come from the
  // stored size.
  dialog.StepLevel(+1);
  EXPECT_EQ(dialog.CurrentLevel(), 0);
  dialog.StepLevel(+1);
  dialog.StepLevel(+1);
  EXPECT_EQ(dialog.PercentText()->text(), "75%");
}

TEST_F(ViewPropertiesDialogTest, OkStoresAndCancelLeavesEverything) {
  for (bool ok : {true, false}) {
    CViewProperties p;
    p.m_obstacle.attitude = 100;
    // Queued before EditOptions, which blocks in the modal dialog's event loop; the timer fires
    // inside that loop and closes the dialog from there.
    QTimer::singleShot(0, [ok] {
      auto* dialog = dynamic_cast<CViewPropertiesDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->Slider()->setValue(150);
      dialog->CheckBox(CViewProperties::kGridLines)->setChecked(false);
      dialog->MapRadio(1)->setChecked(true);
      if (ok)
        dialog->accept();
      else
        dialog->reject();
    });
    // Factor 4 selects level 4, whose defaults (size 0.5, grid lines on, picture 2) are what a
    // cancelled edit must leave.
    const int answer = p.EditOptions(4.0f, nullptr);
    EXPECT_EQ(answer, ok ? 1 : 0);
    EXPECT_EQ(p.GetIconSize(4), ok ? 0.75f : 0.5f);
    EXPECT_EQ(p.Get(CViewProperties::kGridLines, 4), ok ? 0 : 1);
    EXPECT_EQ(p.Get(CViewProperties::kMapPicture, 4), ok ? 1 : 2);
    EXPECT_EQ(p.m_obstacle.attitude, 100);
  }
}

TEST_F(ViewPropertiesDialogTest, CopyToAllAndResetsAskFirst) {
  CViewPropertiesDialog dialog;
  CViewProperties p;
  p.m_obstacle.attitude = 100;
  p.m_autoScroll = 0;
  dialog.SetProperties(p, 1);
  dialog.CheckBox(CViewProperties::kRangeArcs)->setChecked(false);
  // Scripts one answer, used up by the next click; the answer must be in place beforehand because
  // the click asks at once.
  app.AnswerMessages({MsgResult::No});
  dialog.Button("Apply Current to All Views")->click();
  EXPECT_EQ(dialog.Properties().Get(CViewProperties::kRangeArcs, 4), 1) << "declined";
  dialog.Button("Apply Current to All Views")->click();  // unscripted: Yes
  for (int l = 0; l < kZoomLevels; ++l) EXPECT_EQ(dialog.Properties().Get(CViewProperties::kRangeArcs, l), 0);
  ASSERT_GE(app.messages.size(), 2u);
  EXPECT_EQ(app.messages.back().caption, "Warning!");
  app.AnswerMessages({MsgResult::Cancel});
  dialog.Button("Set Current Back to Default")->click();
  EXPECT_EQ(dialog.Properties().Get(CViewProperties::kRangeArcs, 1), 0);
  // Unscripted, so it is confirmed: level 1 gets its default back, while level 2 keeps the 0
  // copied to it earlier.
  dialog.Button("Set Current Back to Default")->click();
  EXPECT_EQ(dialog.Properties().Get(CViewProperties::kRangeArcs, 1), 1);
  EXPECT_EQ(dialog.Properties().Get(CViewProperties::kRangeArcs, 2), 0);
  EXPECT_TRUE(dialog.CheckBox(CViewProperties::kRangeArcs)->isChecked());
  dialog.Button("Set All Back to Default")->click();
  EXPECT_EQ(dialog.Properties().Get(CViewProperties::kRangeArcs, 2), 1);
  EXPECT_EQ(dialog.Properties().m_obstacle.attitude, 1600) << "the common values too";
  EXPECT_EQ(dialog.Properties().m_autoScroll, 1);
  EXPECT_EQ(app.messages.back().caption, "Question?");
}

TEST_F(ViewPropertiesDialogTest, LabelsFollowTheSettings) {
  // Set before the dialog is built, since the labels are checked without any SetProperties call.
  app.GetSettings().Set("[NATO replacement text]", "Symbols");
  app.GetSettings().Set("[enemy SITTEMP replacement text]", "Threat");
  app.GetSettings().Set("[disable contour over color]", "TRUE");
  CViewPropertiesDialog dialog;
  EXPECT_EQ(dialog.IconRadio(1)->text(), "Symbols");
  EXPECT_EQ(dialog.CheckBox(CViewProperties::kEnemySittemp)->text(), "Threat");
  // Radio 2 is the contour over colour picture, which the setting makes unavailable.
  EXPECT_FALSE(dialog.MapRadio(2)->isEnabled());
  EXPECT_EQ(dialog.windowTitle(), "View Properties");
}

}  // namespace
}  // namespace qor::testing
