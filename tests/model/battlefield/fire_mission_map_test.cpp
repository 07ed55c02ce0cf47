/*
 * Checks fire missions together with a loaded map: log lines, finding a mission by a point, rounds
 * received over a link, volleys, and the markers drawn on screen. FireMissionMapTest loads a small
 * map and a database of rounds, and puts recorders in place of sound output and the link, so
 * results can be read from their logs. FireMissionMarkerTest adds piece strips of plain colours,
 * so one pixel tells which frame was drawn. The sound manager and the marker pieces are global,
 * and the fixtures reset them after a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_sound_output.h"
#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/surface.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_capability.h"
#include "tests/display/display_test_util.h"
#include "tests/model/battlefield/fire_mission_fixtures.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/equipment/equipment_fixtures.h"
#include "tools/mapgen/map_generator.h"

namespace {

using namespace qor::testing;

// Rounds on the small map (200 x 100 map units), with a sound manager that
// knows the artillery sound "HE.wav".
class FireMissionMapTest : public ::testing::Test {
 protected:
  // The steps depend on one another: the wave files are written before LoadSounds runs, and the
  // screen is created before LoadParts is given it.
  FireMissionMapTest() : set(app) {
    auto out = std::make_unique<RecordingSoundOutput>();
    output = out.get();
    app.SetSoundOutput(std::move(out));
    for (const char* name : {"pick.wav", "notify.wav", "HE.wav"}) {
      WriteBytes(app.GetFolders().Data() / name, NamedWave(name));
    }
    auto sounds = std::make_unique<CSoundManager>();
    sounds->GetArtillerySounds().Add(std::make_unique<CSound>("HE.wav"));
    sounds->LoadSounds();
    qor::SetSoundManager(std::move(sounds));
    screen.Create(400, 300);
    map.LoadFile("small.gmp");
    EXPECT_EQ(map.LoadParts(&screen), 1);
    WriteFireDatabase(app, db);
    app.fireMissionLink = &link;
  }
  // The manager is global, so it would outlive the test. A destructor's body runs before the
  // members go, so the manager is released while app still exists.
  ~FireMissionMapTest() override { qor::SetSoundManager(nullptr); }

  // A link that hands back what the test put in it.
  struct ScriptedLink : qor::FireMissionLink {
    void SendRound(const CFireMission& round, const std::string& sound) override {
      sent.push_back(sound + " " + ScriptedDocument::Where(round));
    }
    // Ignores the bytes and fills out even when it returns false, so a receiver has to go by the
    // return value, not by what out holds.
    bool ReadRound(const uint8_t*, size_t, qor::ReceivedRound* out) override {
      *out = next;
      return readable;
    }
    qor::ReceivedRound next;
    bool readable = true;
    std::vector<std::string> sent;
  };

  FakeApp app;
  // Members are initialised in the order declared, whatever the constructor lists, so the
  // temporary base is in place before set is built from app.
  std::filesystem::path base = app.UseTempBase();
  SmallMapSet set;
  RecordingSoundOutput* output = nullptr;
  CScreen screen;
  CQorGameMap map;
  CQorDatabase db;
  ScriptedLink link;
};

TEST_F(FireMissionMapTest, LogLinesOfTheSidesRoundsInTheAir) {
  CFireMissionArray inFlight;
  auto he = std::make_unique<CFireMission>();
  he->m_targetX = 20.4f;
  he->m_targetY = 30.6f;
  he->m_roundType = 0x1;
  // 65 seconds appear as 0, 00:01:05. The count is still 0, which the log shows as in the air; the
  // smoke round has a count of 2 and shows as a splash.
  he->m_missionTime = CTimeSpan(65);
  inFlight.Add(std::move(he));
  auto smoke = std::make_unique<CFireMission>();
  smoke->m_targetX = 50.0f;
  smoke->m_roundType = 0x10;
  smoke->m_count = 2;
  smoke->m_missionTime = CTimeSpan(1, 2, 3, 4);
  inFlight.Add(std::move(smoke));
  auto enemy = std::make_unique<CFireMission>();
  enemy->m_sheafOrSide = 1;
  inFlight.Add(std::move(enemy));

  std::vector<std::string> lines;
  std::vector<qor::FireLogPoint> points;
  inFlight.AppendLogLines(0, &map, lines, points);
  const CElevationMap* emp = map.GetElevationMap();
  ASSERT_NE(emp, nullptr);
  const std::string grid = emp->GridReferenceText(20.4f, 30.6f);
  EXPECT_NE(grid, "Off of map");
  EXPECT_EQ(lines, (std::vector<std::string>{"In the air...       \t" + grid + "\tHE      \t\t0, 00:01:05",
                                             "Splash!             \t" + emp->GridReferenceText(50.0f, 0.0f) +
                                                 "\tSmoke   \t1, 02:03:04"}));
  // Points are rounded to whole units, 20.4 to 20 and 30.6 to 31, while the grid text matches the
  // unrounded position. The round of side 1 adds neither a line nor a point, as the log was asked
  // for side 0.
  EXPECT_EQ(points, (std::vector<qor::FireLogPoint>{{20, 31, -1, -1}, {50, 0, -1, -1}}));
}

TEST_F(FireMissionMapTest, MissionsAreFoundNearTheirTargetFromTheLast) {
  CFireMissionArray queue;
  for (float x : {100.0f, 104.0f, 150.0f}) {
    auto m = std::make_unique<CFireMission>();
    m->m_targetX = x;
    m->m_targetY = 50.0f;
    queue.Add(std::move(m));
  }
  EXPECT_EQ(queue.FindMissionAt(102.0f, 52.0f, &map), 1);  // near both: the later one
  // The reach is less than 6 units on an axis: 95 is 5 from the first target and finds it, 94 is 6
  // away and does not, nor does a point 6 away in y. Nothing found gives -99, since 0 is a valid
  // index.
  EXPECT_EQ(queue.FindMissionAt(95.0f, 50.0f, &map), 0);
  EXPECT_EQ(queue.FindMissionAt(94.0f, 50.0f, &map), -99);
  EXPECT_EQ(queue.FindMissionAt(100.0f, 56.0f, &map), -99);
  EXPECT_EQ(queue.FindMissionAt(100.0f, 50.0f, nullptr), -99);
  EXPECT_EQ(queue.RemoveMissionAt(150.0f, 50.0f, &map), 2);
  EXPECT_EQ(queue.GetSize(), 2);
  EXPECT_EQ(queue.RemoveMissionAt(150.0f, 50.0f, &map), -99);
}

TEST_F(FireMissionMapTest, AReceivedRoundIsCheckedBeforeItIsAdded) {
  qor::ReceivedRound good;
  good.x = 100.0f;
  good.y = 50.0f;
  good.attitude = 1600;
  good.ammoIndex = kAmmoHE;
  good.roundType = 0x1;
  good.splashTime = CTimeSpan(40);
  good.side = 1;
  good.soundName = "HE.wav";
  const std::vector<uint8_t> bytes(40, 0);

  CFireMissionArray inFlight;
  link.next = good;
  inFlight.ReceiveMission(bytes.data(), bytes.size(), &db, &map, 1);
  ASSERT_EQ(inFlight.GetSize(), 1);
  const CFireMission& r = *inFlight[0];
  EXPECT_LE(std::fabs(r.m_targetX - 100.0f), 5.0f);
  EXPECT_LE(std::fabs(r.m_targetY - 50.0f), 5.0f);
  EXPECT_EQ(r.m_missionTime.GetTotalSeconds(), 40);
  EXPECT_EQ(r.m_sheafOrSide, 1);
  EXPECT_EQ(r.m_attitude, 1600);
  EXPECT_EQ(output->log().played, std::vector<std::string>{"HE.wav"});

  // A sound the list does not hold is not played; the round still flies.
  link.next.soundName = "nope.wav";
  inFlight.ReceiveMission(bytes.data(), bytes.size(), &db, &map, 1);
  EXPECT_EQ(inFlight.GetSize(), 2);
  EXPECT_EQ(output->log().played.size(), 1u);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A case damages one field of a good round, so a refusal can be put down to that field. The
  // lambdas capture nothing, which lets them be plain function pointers; the not-a-number and
  // infinite values therefore come in as arguments.
  struct Case {
    const char* what;
    void (*damage)(qor::ReceivedRound&, float, float);
  } cases[] = {
      {"side 3", [](qor::ReceivedRound& m, float, float) { m.side = 3; }},
      {"side -1", [](qor::ReceivedRound& m, float, float) { m.side = -1; }},
      {"two round bits", [](qor::ReceivedRound& m, float, float) { m.roundType = 0x3; }},
      {"no round bit", [](qor::ReceivedRound& m, float, float) { m.roundType = 0; }},
      {"unlisted bit", [](qor::ReceivedRound& m, float, float) { m.roundType = 0x400; }},
      {"negative type", [](qor::ReceivedRound& m, float, float) { m.roundType = -99; }},
      {"ammunition beyond the list", [](qor::ReceivedRound& m, float, float) { m.ammoIndex = 8; }},
      {"negative ammunition", [](qor::ReceivedRound& m, float, float) { m.ammoIndex = -1; }},
      {"x not a number", [](qor::ReceivedRound& m, float n, float) { m.x = n; }},
      {"y infinite", [](qor::ReceivedRound& m, float, float i) { m.y = i; }},
      {"west of the map", [](qor::ReceivedRound& m, float, float) { m.x = -0.5f; }},
      {"north of the map", [](qor::ReceivedRound& m, float, float) { m.y = 100.5f; }},
      {"east of the map", [](qor::ReceivedRound& m, float, float) { m.x = 200.5f; }},
  };
  // Index 8 is the first past the eight rounds of the database, and 0x400 is the bit above the
  // highest one used there. The map is 200 by 100, so the last three cases lie half a unit
  // outside; -0.5 cut to a whole number would be 0 and seem to be on the map.
  for (const Case& c : cases) {
    link.next = good;
    c.damage(link.next, nan, inf);
    CFireMissionArray list;
    list.ReceiveMission(bytes.data(), bytes.size(), &db, &map, 1);
    EXPECT_EQ(list.GetSize(), 0) << c.what;
  }
  link.next = good;
  CFireMissionArray list;
  // The link again offers a good round, and one condition at a time is broken: no bytes, an
  // unreadable message, no map, no database, no link. In the unreadable case the good round is
  // still handed out, so adding it would mean the return value was ignored.
  list.ReceiveMission(nullptr, 40, &db, &map, 1);
  link.readable = false;
  list.ReceiveMission(bytes.data(), bytes.size(), &db, &map, 1);
  link.readable = true;
  list.ReceiveMission(bytes.data(), bytes.size(), &db, nullptr, 1);
  list.ReceiveMission(bytes.data(), bytes.size(), nullptr, &map, 1);
  app.fireMissionLink = nullptr;
  list.ReceiveMission(bytes.data(), bytes.size(), &db, &map, 1);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(output->log().played.size(), 1u);
}

TEST_F(FireMissionMapTest, AVolleyIsAnnouncedOnlyInASession) {
  ScriptedGun gun;
  CVCapIndirectFire record;
  record.m_timeOfFlight = 10;
  record.m_accuracy = 1000.0f;
  record.m_fireSoundName = "gun.wav";
  std::vector<std::string> calls;
  ScriptedDocument doc(calls);
  app.documentServices = &doc;
  float heading = 0;
  for (bool session : {false, true}) {
    app.State().multiplayerSession = session;
    CFireMissionArray queue;
    queue.AddMission(std::make_unique<CFireMission>(20.0f, 30.0f, 0x1, kAmmoHE, CTimeSpan(), CTimeSpan(), 1,
                                                    0, 0, 0, 0, ""));
    // Both passes share the gun, so its cycle is set to ready again; the step then fires at once
    // instead of counting down.
    gun.FinishCountDown();
    EXPECT_EQ(queue.StepFirstMission(CTimeSpan(5), 0, 0, 0, &gun, &record, &db, true, &heading, 0), 5 | 16);
  }
  EXPECT_EQ(doc.inFlight.GetSize(), 2);
  // Both rounds fly, but one was sent, the one fired in the session. The link gets the record's
  // firing sound, gun.wav, while the splash below plays HE.wav.
  EXPECT_EQ(link.sent, std::vector<std::string>{"gun.wav 20,30"});
  // The splash plays the ammunition's sound.
  bool changed = false;
  ScriptedUnits units(calls);
  EXPECT_TRUE(doc.inFlight[0]->UpdateInFlight(CTimeSpan(20), &map, &db, &units, &changed));
  EXPECT_EQ(output->log().played, std::vector<std::string>{"HE.wav"});
}

// A strip of 8 x 8 cells, each filled with its colour, its top-left
// pixel magenta.
void WriteStrip(const std::filesystem::path& path, const std::vector<uint32_t>& colours) {
  auto image = std::make_unique<qor::BitmapImage>(8 * static_cast<int>(colours.size()), 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < image->Width(); ++x) image->Row(y)[x] = colours[static_cast<size_t>(x / 8)];
  }
  for (size_t c = 0; c < colours.size(); ++c) image->Row(0)[c * 8] = 0xFFFF00FFu;
  qor::mapgen::WriteBitmapFile(std::move(image), path.string());
}

class FireMissionMarkerTest : public FireMissionMapTest {
 protected:
  void SetUp() override {
    app.SetScreen(&screen);
    map.Zoom(-88, nullptr);
    const auto data = app.GetFolders().Data();
    WriteStrip(data / "fm.bmp", {0xFFFF0000u, 0xFF808080u});
    // As frames these are dark red, yellow, orange and white. "Burst" is the second name in the
    // list below, so it is frame 1, yellow; the tests tell frames apart by these colours.
    WriteStrip(data / "burst.bmp", {0xFF400000u, 0xFFFFFF00u, 0xFFFF8000u, 0xFFFFFFFFu});
    auto pieces = std::make_unique<CPieceArray>();
    pieces->Add(
        std::make_unique<CPieceList>("fm.bmp", "Fire Missions", 1, 2, 2, false,
                                     std::vector<std::string>{"Fire Mission Red", "Fire Mission Grey"}));
    qor::SetMarkerPieces(std::move(pieces));
    db.GetPieceList()->Add(std::make_unique<CPieceList>(
        "burst.bmp", "Bursts", 1, 4, 4, false, std::vector<std::string>{"Smoke", "Burst", "B2", "B3"}));
    screen.GetBackBuffer()->Fill(kBackground);
  }
  // Runs before the fixture's destructor, so the global pieces are released while the screen and
  // map still exist.
  void TearDown() override { qor::SetMarkerPieces(nullptr); }
  COLORREF At(float x, float y) const {
    int vx = 0, vy = 0;
    EXPECT_TRUE(map.MapToView(x, y, &vx, &vy));
    return screen.GetBackBuffer()->GetPixel(vx + 1, vy + 1);
  }
  static constexpr COLORREF kBackground = RGB(0, 0, 96);
};

TEST_F(FireMissionMarkerTest, PlannedMissionsDrawTheirLinesAndMarkers) {
  CFireMissionArray queue;
  queue.AddMission(std::make_unique<CFireMission>(150.0f, 80.0f, 0x1, kAmmoHE, CTimeSpan(), CTimeSpan(), 1, 0,
                                                  0, 0, 0, ""));
  queue.AddMission(std::make_unique<CFireMission>(40.0f, 70.0f, 0x1, kAmmoHE, CTimeSpan(), CTimeSpan(), 1, 0,
                                                  0, 0, 0, ""));
  queue.DrawPlanned(100.0f, 20.0f, &map, &db);
  EXPECT_EQ(At(150.0f, 80.0f), RGB(255, 0, 0));     // the next mission
  EXPECT_EQ(At(40.0f, 70.0f), RGB(128, 128, 128));  // a later one
  EXPECT_TRUE(queue[0]->HasValidMarker());
  // Halfway along the next mission's line its light pen shows.
  int ux = 0, uy = 0, tx = 0, ty = 0;
  ASSERT_TRUE(map.MapToView(100.0f, 20.0f, &ux, &uy));
  ASSERT_TRUE(map.MapToView(150.0f, 80.0f, &tx, &ty));
  int light = 0;
  // The drawn line may pass a pixel beside the computed midpoint, so the 3 by 3 pixels around it
  // are searched and one hit is enough.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      light += screen.GetBackBuffer()->GetPixel((ux + tx) / 2 + dx, (uy + ty) / 2 + dy) == RGB(255, 128, 128);
    }
  }
  EXPECT_GT(light, 0);
  EXPECT_TRUE(screen.GetBackBuffer()->SavePng(OutputPath("fire_missions_planned.png")));

  // At the smallest zoom a marker covers more than the 6 map units around its
  // point: a click on it finds the mission.
  map.Zoom(-99, nullptr);
  queue.DrawPlanned(100.0f, 20.0f, &map, &db);
  // 158 is 8 units from the target at 150, too far for the search by point, so the marker must
  // have given the hit. At y 20 the click is outside both.
  EXPECT_EQ(queue.FindMissionAt(158.0f, 80.0f, &map), 0);
  EXPECT_EQ(queue.FindMissionAt(158.0f, 20.0f, &map), -99);

  // Without the interface pieces there is no marker, and the mission is found by its point only.
  qor::SetMarkerPieces(std::make_unique<CPieceArray>());
  // Drawing again is what brings the marker up to date, here to none, so the click that worked
  // before now finds nothing.
  queue.DrawPlanned(100.0f, 20.0f, &map, &db);
  EXPECT_FALSE(queue[0]->HasValidMarker());
  EXPECT_EQ(queue.FindMissionAt(158.0f, 80.0f, &map), -99);
}

TEST_F(FireMissionMarkerTest, SplashesShowTheirBurstFramesAndBurstsShowAtOnce) {
  CFireMissionArray inFlight;
  inFlight.AddInFlight(CFireMission::MakeInFlight(60.0f, 50.0f, 0, kAmmoHE, 0x1, CTimeSpan(10), 0, 1000.0f),
                       &db);
  CFireMission& round = *inFlight[0];
  ASSERT_TRUE(round.HasValidMarker());
  EXPECT_EQ(round.GetMarker()->m_frame, 0);  // the frame before the named one, while in the air
  inFlight.Draw(&map, &db);
  EXPECT_EQ(At(60.0f, 50.0f), kBackground);  // nothing shown in the air
  std::vector<std::string> effects;
  ScriptedUnits units(effects);
  bool changed = false;
  // The time equals the round's mission time of 10, which is enough for the splash; the marker
  // moves from frame 0 to 1, and the draw below shows yellow.
  ASSERT_TRUE(round.UpdateInFlight(CTimeSpan(10), &map, &db, &units, &changed));
  EXPECT_EQ(round.GetMarker()->m_frame, 1);
  inFlight.Draw(&map, &db);
  EXPECT_EQ(At(60.0f, 50.0f), RGB(255, 255, 0));

  CWeapon mortar;
  auto burstCap = std::make_unique<CWCapBurstRadius>();
  burstCap->m_impactSound = "HE.wav";
  burstCap->m_burstGraphic = "Burst";
  mortar.m_capabilities.Add(std::move(burstCap));
  // MakeBurst plays its sound itself and starts on the named frame, so it shows without an update,
  // unlike the round above, which had to reach its time first.
  inFlight.Add(CFireMission::MakeBurst(140.0f, 50.0f, &mortar, &db, CTimeSpan(20)));
  EXPECT_EQ(output->log().played, (std::vector<std::string>{"HE.wav", "HE.wav"}));  // the splash, the burst
  EXPECT_EQ(effects.size(), 1u);
  CFireMission& burst = *inFlight[1];
  ASSERT_TRUE(burst.HasValidMarker());
  inFlight.Draw(&map, &db);
  EXPECT_EQ(At(140.0f, 50.0f), RGB(255, 255, 0));  // at once, the named frame
  for (int frame : {2, 3}) {
    // Both calls pass the same time, 21, so the frame advances by one per update and not by the
    // clock.
    ASSERT_TRUE(burst.UpdateInFlight(CTimeSpan(21), &map, &db, &units, &changed));
    EXPECT_EQ(burst.GetMarker()->m_frame, frame);
  }
  inFlight.Draw(&map, &db);
  EXPECT_EQ(At(140.0f, 50.0f), RGB(255, 255, 255));
  EXPECT_TRUE(screen.GetBackBuffer()->SavePng(OutputPath("fire_missions_splash.png")));
  // Frame 3 was the last of the strip; the next update returns false, which marks the burst as
  // finished.
  EXPECT_FALSE(burst.UpdateInFlight(CTimeSpan(22), &map, &db, &units, &changed));
  EXPECT_EQ(effects.size(), 1u);  // the burst had no effect of its own
}

}  // namespace
