/*
 * Checks the spot reports that tell the player about contacts, kills, artillery, sightings and
 * chemical losses, and the log that keeps them. Free functions build a report from the units,
 * vehicles and weapons involved, or return null when the event does not concern the player's side,
 * which is side 0; side 1 is the enemy and side 2 is neutral. The log owns its reports, passes
 * them on as text lines to a window that can be opened and closed, and turns a chosen line back
 * into reports. The last test fixes the byte layout in which a log is stored.
 */
#include "model/battlefield/spot_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/equipment/vehicle.h"
#include "model/equipment/weapon.h"
#include "model/units/unit.h"
#include "tests/model/battlefield/fire_mission_fixtures.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using namespace qor::testing;

// One row of the builder table. With kind -1, a and b are a map position rounded to whole units;
// with kind 0 they are the two numbers passed to the builder along with the unit. The row owns its
// report and so cannot be copied, which is why the loop takes it by reference.
struct Expected {
  const char* what;
  std::unique_ptr<CSpotReport> report;
  std::string text;
  int score;
  int a, b, kind;
};

class SpotReportTest : public ::testing::Test {
 protected:
  // The temporary folder must be in place before the database is written. Alpha's position is
  // chosen to round down in x and up in y, so 10.4, 20.6 must come out as 10, 21.
  void SetUp() override {
    app.UseTempBase();
    WriteFireDatabase(app, db);
    Place(alpha, "Alpha", 0, 10.4f, 20.6f, 0);
    Place(bravo, "Bravo", 1, 30.0f, 40.0f, 0);
    Place(charlie, "Charlie", 2, 50.0f, 60.0f, 0);
    Place(delta, "Delta", 1, 70.0f, 80.0f, 0);
    Model(m1, "M1", 50);
    Model(t72, "T-72", 10);
    Model(truck, "Truck", 10);
    gun.m_name = "120mm";
  }
  static void Place(CUnit& u, const char* name, int side, float x, float y, int vehicle) {
    u.m_name = name;
    u.m_side = side;
    u.m_x = x;
    u.m_y = y;
    u.m_vehicleIndex = vehicle;
  }
  // The target value goes into the score of a contact or kill report, so the different values for
  // M1 and T-72 show whose value was used.
  static void Model(CVehicle& v, const char* name, int value) {
    v.m_name = name;
    v.m_targetValue = value;
  }
  static std::unique_ptr<CSpotReport> Report(const std::string& text, int seconds) {
    auto r = std::make_unique<CSpotReport>();
    r->m_text = text;
    r->m_time = CTimeSpan(seconds);
    return r;
  }

  FakeApp app;
  CQorDatabase db;
  CUnit alpha, bravo, charlie, delta;
  CVehicle m1, t72, truck;
  CWeapon gun;
  // 125 seconds; each builder in the table must pass it on unchanged as the report's time.
  CTimeSpan t{125};
};

TEST_F(SpotReportTest, BuildersGiveTheirTextsScoresAndPlaces) {
  CIFAmmo shell;
  shell.m_name = "M107";
  CFireMission impact;
  // Rounds to 100 and 0, the place expected when a report falls back on the round's target point.
  impact.m_targetX = 99.5f;
  impact.m_targetY = 0.4f;
  impact.m_sheafOrSide = 1;
  impact.m_ammoIndex = kAmmoHE;  // lethality 1.6 rounds to 2
  // Expected contact scores are 256 plus the target vehicle's value, 256 + 10 = 266 or 256 + 50 =
  // 306, and kills are 512 plus it, 522 or 562. The impact is 128 + 2 = 130. The artillery effects
  // take no vehicle argument, only the database, and score 20 above the same two bases. A munition
  // is named only if it is given together with a point; with x = -1 the text falls back to
  // incoming artillery.
  Expected cases[] = {
      {"contact, friendly firer", qor::MakeFireContactReport(&alpha, &m1, 3, 0, &bravo, &t72, &gun, t),
       "Alpha is firing on an enemy T-72 with 120mm.", 266, 3, 0, 0},
      {"contact, friendly target", qor::MakeFireContactReport(&bravo, &t72, 4, 1, &alpha, &m1, &gun, t),
       "Alpha is taking fire from an enemy T-72.", 306, 30, 40, -1},
      {"kill, friendly firer", qor::MakeKillReport(&alpha, &m1, 3, 0, &bravo, &t72, &gun, t),
       "Alpha has destroyed an enemy T-72 with 120mm.", 522, 3, 0, 0},
      {"kill, friendly target", qor::MakeKillReport(&bravo, &t72, 4, 1, &alpha, &m1, &gun, t),
       "Alpha was destroyed by an enemy T-72.", 562, 10, 21, -1},
      {"impact", qor::MakeArtilleryImpactReport(&impact, &db, t), "Enemy artillery impact detected.", 130,
       100, 0, -1},
      {"destroyed by a named munition",
       qor::MakeArtilleryEffectReport(true, &alpha, 3, 0, &impact, &db, t, &shell, 5.0f, 6.0f),
       "Alpha was destroyed by a M107.", 532, 5, 6, -1},
      {"destroyed by artillery",
       qor::MakeArtilleryEffectReport(true, &alpha, 3, 0, &impact, &db, t, nullptr, 5, 6),
       "Alpha was destroyed by incoming artillery.", 532, 100, 0, -1},
      {"suppressed by a named munition",
       qor::MakeArtilleryEffectReport(false, &alpha, 3, 0, &impact, &db, t, &shell, 5.0f, 6.0f),
       "Alpha is being suppressed by a M107.", 276, 3, 0, 0},
      {"suppressed, no point",
       qor::MakeArtilleryEffectReport(false, &alpha, 3, 0, &impact, &db, t, &shell, -1, 6),
       "Alpha is being suppressed by incoming artillery.", 276, 3, 0, 0},
      {"sighting of an enemy", qor::MakeSightingReport(false, &alpha, &bravo, &t72, t),
       "Alpha has detected an enemy T-72.", 10, 30, 40, -1},
      {"sighting of a neutral", qor::MakeSightingReport(false, &alpha, &charlie, &truck, t),
       "Alpha has detected a(n) Truck.", 2, 50, 60, -1},
      {"unidentified sighting", qor::MakeSightingReport(true, &alpha, &bravo, &t72, t),
       "Alpha has detected an unknown vehicle or team.", 30, 30, 40, -1},
      {"chemical", qor::MakeChemicalReport(&alpha, &m1, t), "Alpha (M1) was destroyed by chemical agents.",
       562, 10, 21, -1},
  };
  for (const Expected& c : cases) {
    // Stops at a null report, since the checks after it read through the pointer.
    ASSERT_NE(c.report, nullptr) << c.what;
    EXPECT_EQ(c.report->m_text, c.text) << c.what;
    EXPECT_EQ(c.report->m_score, c.score) << c.what;
    EXPECT_EQ(std::make_tuple(c.report->m_a, c.report->m_b, c.report->m_kind),
              std::make_tuple(c.a, c.b, c.kind))
        << c.what;
    EXPECT_EQ(c.report->m_time, t) << c.what;
  }
}

// Each call lacks one thing a report needs. Bravo, Charlie and Delta are not on side 0, so nothing
// between them is told, nor what Bravo sees or suffers. Alpha is on side 0, but the empty database
// has no vehicle for it.
TEST_F(SpotReportTest, EventsThePlayerHasNoPartInAreNotReported) {
  CFireMission friendlyRound;
  friendlyRound.m_ammoIndex = kAmmoHE;
  CFireMission unknownRound;
  unknownRound.m_sheafOrSide = 2;
  unknownRound.m_ammoIndex = 99;
  CQorDatabase empty;
  EXPECT_EQ(qor::MakeFireContactReport(&bravo, &t72, 0, 1, &charlie, &truck, &gun, t), nullptr);
  EXPECT_EQ(qor::MakeKillReport(&bravo, &t72, 0, 1, &delta, &t72, &gun, t), nullptr);
  EXPECT_EQ(qor::MakeArtilleryImpactReport(&friendlyRound, &db, t), nullptr);
  EXPECT_EQ(qor::MakeArtilleryImpactReport(&unknownRound, &db, t), nullptr);
  EXPECT_EQ(qor::MakeArtilleryEffectReport(true, &bravo, 0, 1, &friendlyRound, &db, t, nullptr, 1, 1),
            nullptr);
  EXPECT_EQ(qor::MakeArtilleryEffectReport(true, &alpha, 0, 0, &friendlyRound, &empty, t, nullptr, 1, 1),
            nullptr);
  EXPECT_EQ(qor::MakeSightingReport(false, &bravo, &alpha, &m1, t), nullptr);
  EXPECT_EQ(qor::MakeChemicalReport(&bravo, &t72, t), nullptr);
}

// Add returns the index of the new report. At 256 entries the oldest is dropped first, so the
// index stays at 255 and r1 becomes the front of both the log and the window.
TEST_F(SpotReportTest, TheLogKeepsTheLast256AndFillsItsWindow) {
  CSpotReportArray log;
  EXPECT_FALSE(log.IsLogWindowOpen());
  log.ToggleLogWindow();
  ASSERT_TRUE(log.IsLogWindowOpen());
  // Read after the window has been opened, because the lines checked below are those of the open
  // window.
  FakeApp::FakeLineList* window = app.spotReportLog;
  for (int i = 0; i < 256; ++i) EXPECT_EQ(log.Add(Report("r" + std::to_string(i), i)), i);
  EXPECT_EQ(window->lines.size(), 256u);
  // 90061 s is 86400 + 3600 + 60 + 1, so the line must start with 1 day, 01:01:01.
  EXPECT_EQ(log.Add(Report("last", 90061)), 255);
  ASSERT_EQ(log.GetSize(), 256);
  EXPECT_EQ(log[0]->m_text, "r1");
  EXPECT_EQ(window->lines.front(), "0, 00:00:01        r1");
  EXPECT_EQ(window->lines.back(), "1, 01:01:01        last");

  log.ToggleLogWindow();
  EXPECT_FALSE(log.IsLogWindowOpen());
  app.spotReportLogAvailable = false;  // a program without the window
  log.ToggleLogWindow();
  EXPECT_FALSE(log.IsLogWindowOpen());
  // The log keeps taking reports with no window to show them; it is full, so the index is again
  // 255.
  EXPECT_EQ(log.Add(Report("unseen", 1)), 255);
}

// A line carries no index, so it is matched by its whole text, time and message together. The
// first and third reports give the same line and are both shown, as pointers to the log's own
// objects. 65 s appears as 00:01:05.
TEST_F(SpotReportTest, ChoosingALineShowsEveryReportOfThatLine) {
  CSpotReportArray log;
  log.Add(Report("Alpha has detected an enemy T-72.", 65));
  log.Add(Report("Bravo", 65));
  log.Add(Report("Alpha has detected an enemy T-72.", 65));
  log.ToggleLogWindow();
  app.spotReportLog->choose("0, 00:01:05        Alpha has detected an enemy T-72.");
  EXPECT_EQ(app.spotReportsShown, (std::vector<const CSpotReport*>{log[0], log[2]}));
  app.spotReportLog->choose("");
  // One space instead of eight between time and text, so this line matches no report; like the
  // empty line, it leaves the two shown before in place.
  app.spotReportLog->choose("0, 00:01:05 Bravo");
  EXPECT_EQ(app.spotReportsShown.size(), 2u);
}

TEST_F(SpotReportTest, ALogRoundTripsByteForByte) {
  CSpotReportArray log;
  auto r = std::make_unique<CSpotReport>();
  r->m_a = 3;
  r->m_b = -1;
  r->m_kind = 0;
  r->m_text = "Hi";
  r->m_score = 562;
  // More than 16 bits can hold, so a time cut down to 16 bits would not come back as 70000.
  r->m_time = CTimeSpan(70000);
  log.Add(std::move(r));
  log.Add(std::make_unique<CSpotReport>(*log[0]));  // the copy the pending report makes
  const std::vector<uint8_t> bytes = Store(log);
  Layout expected;
  expected.I16(2).I16(0xFFFF).I16(1).I16(11);
  for (char c : std::string("CSpotReport")) expected.bytes.push_back(static_cast<uint8_t>(c));
  expected.I16(3).I16(-1).I16(0).Str("Hi").I16(562).I32(70000);
  // The second report's class is already in the stream, so its tag is 0x8000 plus the class's
  // number, 1, in place of the full header. It is a separate object, so its fields are written out
  // again although they are equal.
  expected.I16(0x8001).I16(3).I16(-1).I16(0).Str("Hi").I16(562).I32(70000);
  EXPECT_EQ(bytes, expected.bytes);
  CSpotReportArray back;
  Load(back, bytes);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[1]->m_b, -1);
  EXPECT_EQ(Store(back), bytes);

  // The count of 2 comes first, so even a cut exactly between the two reports is an error and not
  // a shorter log.
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    CSpotReportArray loaded;
    EXPECT_THROW(Load(loaded, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut)), qor::ArchiveError)
        << cut;
  }
  // A new report holds -99 in its numbers and an empty text.
  CSpotReport fresh;
  EXPECT_EQ(std::make_tuple(fresh.m_a, fresh.m_b, fresh.m_kind, fresh.m_score, fresh.m_text),
            std::make_tuple(-99, -99, -99, -99, std::string()));
}

}  // namespace
