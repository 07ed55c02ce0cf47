/*
 * Checks how smoke and illumination clouds live together in one CSmokeArray: they age and drift,
 * answer where light or smoke lies, go through storage, come from shells and draw as discs. Time
 * comes from a fake millisecond clock that the first fixture installs in the app, so a test moves
 * time with Pass and then calls Update to let the clouds feel it. The second fixture builds on
 * this with a screen, a small map, a database and two marker pictures. Clouds are addressed by
 * index, and a removed cloud moves the later ones down, which the expectations rely on.
 */
#include "model/battlefield/smoke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/piece_array.h"
#include "tests/display/display_test_util.h"
#include "tests/model/battlefield/fire_mission_fixtures.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using namespace qor::testing;
constexpr double kPi = std::numbers::pi;

class SmokeTest : public ::testing::Test {
 protected:
  // The app takes over the clock, so its raw pointer is saved in ms before the move leaves owned
  // empty. The start time is set before the clock runs, so that setting it does not count as time
  // passing.
  void SetUp() override {
    auto owned = std::make_unique<FakeMilliClock>();
    ms = owned.get();
    app.SetMilliClock(std::move(owned));
    ms->now = 1000;
    app.SetClockRunning(true);
  }
  // Lets `seconds` of game time pass before the next update.
  void Pass(double seconds) { ms->now += static_cast<uint32_t>(std::lround(seconds * 1000)); }

  // Declared before clouds and so destroyed after them. The pointer below is borrowed from the
  // clock handed to app and must not be deleted here.
  FakeApp app;
  FakeMilliClock* ms = nullptr;
  CSmokeArray clouds;
};

// Time to live falls in whole seconds, while drift uses the exact time passed; the fraction left
// by one Update is carried to the next. The first cloud reads 3, then 1 after 2 s, still 1 after
// another 0.5 s, and is gone once the next 0.5 s completes a second.
TEST_F(SmokeTest, CloudsAgeInWholeSecondsAndDriftWithTheWind) {
  clouds.AddCloud(10.0f, 20.0f, 5.0f, 3, 80, nullptr);
  // A stored time is a signed 16-bit number, at most 32767. Once this cloud is gone, the
  // illumination cloud added after it sits at index 1.
  clouds.AddCloud(30.0f, 40.0f, 5.0f, 40000, 80, nullptr);  // beyond a stored time: removed
  clouds.AddIllumCloud(50.0f, 60.0f, 5.0f, 10, 70, nullptr);
  clouds.Update(std::numbers::pi_v<float> / 2, 5.0f);  // no time yet: nothing but drift, of nothing
  ASSERT_EQ(clouds.GetSize(), 2);
  EXPECT_EQ(clouds[0]->m_timeToLive, 3);
  EXPECT_FLOAT_EQ(clouds[0]->m_x, 10.0f);

  Pass(2.0);  // 5 m/s towards the east for 2 s: 10 m, one map unit
  clouds.Update(std::numbers::pi_v<float> / 2, 5.0f);
  EXPECT_EQ(clouds[0]->m_timeToLive, 1);
  EXPECT_NEAR(clouds[0]->m_x, 11.0f, 1e-5);
  EXPECT_NEAR(clouds[0]->m_y, 20.0f, 1e-5);
  EXPECT_EQ(clouds[1]->m_timeToLive, 8);

  Pass(0.5);  // under a second: the time to live stays, the drift goes on
  // Direction 0 drifts towards larger y. 4 m/s for 0.5 s is 2 m, or 0.2 map units of 10 m, so y
  // goes from 20.0 to 20.2.
  clouds.Update(0.0f, 4.0f);
  EXPECT_EQ(clouds[0]->m_timeToLive, 1);
  EXPECT_NEAR(clouds[0]->m_y, 20.2f, 1e-5);

  Pass(0.5);  // the carried half makes the second that ends the first cloud
  clouds.Update(0.0f, 0.0f);
  // Must stop the test on failure: the lines below read index 0, which now holds the former second
  // cloud, down from 8 to 7.
  ASSERT_EQ(clouds.GetSize(), 1);
  EXPECT_EQ(clouds[0]->GetTypeId(), CSmoke::kIllum);
  EXPECT_EQ(clouds[0]->m_timeToLive, 7);
}

// The search takes the first illumination cloud in list order whose disc holds the point, rim
// included. At x = 110 both flares qualify, at distances 10 and 5, and the earlier one wins
// although the other is nearer. At x = 112 the distances are 12 and 7, so the second is found. A
// miss sets the output value to -99 too.
TEST_F(SmokeTest, FlaresAreFoundUnderTheirDisc) {
  clouds.AddCloud(0.0f, 0.0f, 50.0f, 60, 80, nullptr);
  clouds.AddIllumCloud(100.0f, 0.0f, 10.0f, 60, 70, nullptr);
  clouds.AddIllumCloud(105.0f, 0.0f, 10.0f, 60, 30, nullptr);
  int value = 0;
  EXPECT_EQ(clouds.FindIllumAt(110.0f, 0.0f, &value), 1);  // on the rim of the first
  EXPECT_EQ(value, 70);
  EXPECT_EQ(clouds.FindIllumAt(112.0f, 0.0f, &value), 2);
  EXPECT_EQ(value, 30);
  EXPECT_EQ(clouds.FindIllumAt(0.0f, 0.0f, &value), -99);  // smoke gives no light
  EXPECT_EQ(value, -99);
}

TEST_F(SmokeTest, SmokeOnABearingAddsEveryCloudAcrossIt) {
  clouds.AddCloud(0.0f, 100.0f, 10.0f, 60, 80, nullptr);  // due north
  clouds.AddCloud(0.0f, 300.0f, 10.0f, 60, 80, nullptr);  // beyond it
  clouds.AddIllumCloud(0.0f, 50.0f, 30.0f, 60, 99, nullptr);
  clouds.AddCloud(0.0f, -100.0f, 10.0f, 60, 40, nullptr);  // due south
  struct Case {
    float x, y, bearing;
    int sum;
  } cases[] = {
      {0, 0, 0.0f, 160},
      {0, 0, 0.05f, 80},  // inside the near cloud's 0.1 rad only
      {0, 0, 0.2f, 0},
      {0, 0, static_cast<float>(kPi - 0.05), 40},
      {0, 0, static_cast<float>(-kPi + 0.05), 40},  // across the wrap at +-pi
      {0, 0, static_cast<float>(kPi / 2), 0},
      {0, 100, 2.5f, 80},  // at a cloud's centre it covers every bearing
      {0, 100, 0.0f, 160},
  };
  // From (0, 100) the near cloud counts at bearing 2.5 as well as 0; at 0 the far one, now 200
  // units off, adds its 80.
  for (const Case& c : cases) {
    EXPECT_EQ(clouds.SmokeOnBearing(c.x, c.y, c.bearing, 0), c.sum) << c.x << "," << c.y << " " << c.bearing;
  }
}

TEST_F(SmokeTest, TheArrayHasItsStoredLayoutAndFailsCleanlyWhenDamaged) {
  clouds.AddCloud(1.5f, -2.0f, 15.0f, 120, 80, nullptr);
  clouds.AddIllumCloud(3.0f, 4.0f, 40.0f, 32767, -1, nullptr);
  // The stream is a 16-bit count, then for each cloud a class tag and its fields. 0xFFFF announces
  // a class not met before in the stream, followed by schema, name length and name; the second
  // cloud is of another class, so it needs the full header again.
  const std::vector<uint8_t> bytes = Store(clouds);
  Layout expected;
  expected.I16(2).I16(0xFFFF).I16(1).I16(6);
  for (char c : std::string("CSmoke")) expected.bytes.push_back(static_cast<uint8_t>(c));
  expected.F32(1.5f).F32(-2.0f).F32(15.0f).I16(120).I16(80);
  expected.I16(0xFFFF).I16(1).I16(6);
  for (char c : std::string("CIllum")) expected.bytes.push_back(static_cast<uint8_t>(c));
  expected.F32(3.0f).F32(4.0f).F32(40.0f).I16(32767).I16(-1);
  EXPECT_EQ(bytes, expected.bytes);

  CSmokeArray back;
  Load(back, bytes);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[1]->GetTypeId(), CSmoke::kIllum);
  EXPECT_EQ(back[1]->m_value, -1);
  // The marker is not part of the stored record, so a loaded cloud has none until one is created.
  EXPECT_EQ(back[0]->GetMarker(), nullptr);
  EXPECT_EQ(Store(back), bytes);

  std::vector<std::vector<uint8_t>> cases;
  // Takes each proper prefix of at least one byte, so the data ends once inside every field and
  // also between the two clouds.
  for (size_t cut = 1; cut < bytes.size(); ++cut) cases.emplace_back(bytes.begin(), bytes.begin() + cut);
  auto bad = bytes;
  // Count, tag, schema and name length take two bytes each, so index 8 is the first letter of the
  // class name, which then reads XSmoke and matches no class.
  bad[8] = 'X';  // "CSmoXe"
  cases.push_back(bad);
  bad = bytes;
  bad[0] = 90;  // more clouds than bytes
  cases.push_back(bad);
  Layout wrong;  // a fire mission where a cloud belongs
  wrong.I16(1).I16(0xFFFF).I16(1).I16(12);
  for (char c : std::string("CFireMission")) wrong.bytes.push_back(static_cast<uint8_t>(c));
  // The record is complete and its class name is real, so reading it succeeds as such; what must
  // fail is the check that the object is a cloud.
  CFireMission mission;
  const auto record = Store(mission);
  wrong.bytes.insert(wrong.bytes.end(), record.begin(), record.end());
  cases.push_back(wrong.bytes);
  for (size_t i = 0; i < cases.size(); ++i) {
    CSmokeArray loaded;
    // One cloud is put in beforehand, so that a failed load which had already emptied or extended
    // the list would show in the size.
    loaded.AddCloud(0, 0, 1, 1, 1, nullptr);
    EXPECT_THROW(Load(loaded, cases[i]), qor::ArchiveError) << i;
    EXPECT_EQ(loaded.GetSize(), 1) << i;  // unchanged
  }
}

// Clouds from shells, and their disc markers, on the small map.
class SmokeOnMapTest : public SmokeTest {
 protected:
  SmokeOnMapTest() : set(app) {}
  // The base SetUp comes first because it installs the clock. A failed ASSERT here leaves SetUp at
  // once, and the test body is then not run.
  void SetUp() override {
    SmokeTest::SetUp();
    ASSERT_TRUE(screen.Create(400, 300));
    app.SetScreen(&screen);
    ASSERT_EQ(map.LoadFile("small.gmp"), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);
    WriteFireDatabase(app, db);
    // The interface pieces: a grey and a yellow picture, 64 pixels square.
    for (auto [file, colour] : {std::pair{"smoke.bmp", 0xFF808080u}, std::pair{"illum.bmp", 0xFFFFFF40u}}) {
      auto image = std::make_unique<qor::BitmapImage>(64, 64);
      image->Fill(colour);
      qor::mapgen::WriteBitmapFile(std::move(image), (app.GetFolders().Data() / file).string());
    }
    auto pieces = std::make_unique<CPieceArray>();
    pieces->Add(std::make_unique<CPiece>("smoke.bmp", "Smoke Grey", 1, 1, 1, false));
    pieces->Add(std::make_unique<CPiece>("illum.bmp", "Illum Yellow", 1, 1, 1, false));
    qor::SetMarkerPieces(std::move(pieces));
  }
  // The pieces are set through a free function and are not held by the fixture, so they are
  // cleared here to keep them from reaching the next test.
  void TearDown() override { qor::SetMarkerPieces(nullptr); }

  // Members are initialised in the order of declaration, so app already has its temporary folder
  // when set is built from it.
  std::filesystem::path base = app.UseTempBase();
  SmallMapSet set;
  CScreen screen;
  CQorGameMap map;
  CQorDatabase db;
};

TEST_F(SmokeOnMapTest, ShellsMakeOneCloudOfTheirEffect) {
  // One round produces both clouds below, so the method called, not the ammo index, decides which
  // type is added. Each call returns the index of its new cloud.
  CFireMission round;
  round.m_targetX = 70.0f;
  round.m_targetY = 30.0f;
  round.m_ammoIndex = kAmmoSmoke;
  EXPECT_EQ(clouds.AddSmokeFromShell(&round, &db, &map), 0);
  EXPECT_EQ(clouds.AddIllumFromShell(&round, &db, &map), 1);
  ASSERT_EQ(clouds.GetSize(), 2);
  EXPECT_EQ(clouds[0]->GetTypeId(), CSmoke::kSmoke);
  EXPECT_EQ(std::make_tuple(clouds[0]->m_x, clouds[0]->m_y, clouds[0]->m_radius, clouds[0]->m_timeToLive,
                            clouds[0]->m_value),
            std::make_tuple(70.0f, 30.0f, 15.0f, 120, 80));
  EXPECT_EQ(clouds[1]->GetTypeId(), CSmoke::kIllum);
  EXPECT_EQ(std::make_tuple(clouds[1]->m_radius, clouds[1]->m_timeToLive, clouds[1]->m_value),
            std::make_tuple(40.0f, 60, 70));

  // Nothing without the map's elevation, the database or an effect.
  CQorGameMap bare;
  EXPECT_EQ(clouds.AddSmokeFromShell(&round, &db, &bare), -99);
  EXPECT_EQ(clouds.AddSmokeFromShell(&round, nullptr, &map), -99);
  EXPECT_EQ(clouds.AddSmokeFromShell(nullptr, &db, &map), -99);
  // No ammunition has index 99, so there is no effect to look up. The size checked at the end
  // shows that none of the failed calls left a cloud behind.
  round.m_ammoIndex = 99;
  EXPECT_EQ(clouds.AddIllumFromShell(&round, &db, &map), -99);
  EXPECT_EQ(clouds.GetSize(), 2);
}

TEST_F(SmokeOnMapTest, DiscMarkersKeyTheirCornersAndDrawAtTheCloud) {
  map.Zoom(-88, nullptr);
  clouds.AddCloud(100.0f, 50.0f, 20.0f, 60, 80, &map);
  clouds.AddCloud(10.0f, 10.0f, 0.0f, 60, 80, &map);   // too small to see
  clouds.AddCloud(10.0f, 10.0f, -5.0f, 60, 80, &map);  // no disc at all
  // The disc's side is the radius times the zoom factor, rounded to nearest by adding 0.5 before
  // the cast: a factor of 1.26 would give 25.2, then 25.7, then 25. It is computed after Zoom, as
  // the clouds were added after it.
  const int d = static_cast<int>(20.0f * map.GetZoomFactor() + 0.5f);
  ASSERT_NE(clouds[0]->GetMarker(), nullptr);
  EXPECT_EQ(clouds[1]->GetMarker(), nullptr);
  EXPECT_EQ(clouds[2]->GetMarker(), nullptr);
  const CSpriteSheet* sheet = clouds[0]->GetMarkerSheet();
  ASSERT_EQ(sheet->GetWidth(), d);
  ASSERT_EQ(sheet->GetHeight(), d);
  // The disc touches the sides of its square sheet but not the corners, which hold the key colour.
  // The point one row below the top middle is already inside the disc.
  EXPECT_EQ(sheet->GetPixel(0, 0), kColorKeyMagenta);
  EXPECT_EQ(sheet->GetPixel(d - 1, d - 1), kColorKeyMagenta);
  EXPECT_EQ(sheet->GetPixel(d / 2, d / 2), RGB(128, 128, 128));
  EXPECT_EQ(sheet->GetPixel(d / 2, 1), RGB(128, 128, 128));

  CSurface* back = screen.GetBackBuffer();
  // Blue differs from both the grey disc and the magenta key, so a pixel tells whether the disc,
  // the key or the background is showing.
  back->Fill(RGB(0, 0, 160));
  clouds.Draw(&map);
  int cx = 0, cy = 0;
  ASSERT_TRUE(map.MapToView(100.0f, 50.0f, &cx, &cy));
  EXPECT_EQ(back->GetPixel(cx, cy), RGB(128, 128, 128));
  EXPECT_EQ(back->GetPixel(cx - d / 2 + 1, cy - d / 2 + 1), RGB(0, 0, 160));  // a keyed corner
  EXPECT_EQ(back->GetPixel(cx + d, cy), RGB(0, 0, 160));
  EXPECT_TRUE(back->SavePng(OutputPath("smoke_disc.png")));

  // Without its piece a cloud has no marker and draws nothing.
  qor::SetMarkerPieces(std::make_unique<CPieceArray>());
  // The first cloud already has a marker, so this also shows that making markers anew drops the
  // old one when its picture is missing.
  clouds.CreateAllMarkers(&map);
  EXPECT_EQ(clouds[0]->GetMarker(), nullptr);
}

}  // namespace
