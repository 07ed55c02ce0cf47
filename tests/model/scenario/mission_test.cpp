/*
 * Checks CMission and CQorMissions: storing and loading, reading mission files by name, picking a
 * battle plan at random, and resolving the missions of the three sides. Mission files are real
 * archives written to a temporary data folder, while FakeApp answers the file dialogs and records
 * messages. A failed read must leave the mission as it was. Sides are numbered 0 friendly, 1 enemy
 * and 2 neutral, and the friendly mission is the one that decides the game's end and gives the
 * name.
 */
#include "model/scenario/mission.h"

#include <gtest/gtest.h>

#include "common/archive_error.h"
#include "common/testing/fake_app.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/qor_missions.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::MsgResult;
using qor::testing::FakeApp;
using qor::testing::LoadRecord;
using qor::testing::PutU16;
using qor::testing::StoreRecord;

// The generator's seed whose next rand() is `value`.
uint32_t SeedGiving(int value) {
  // The generator steps as state * 214013 + 2531011 and returns bits 16 to 30 of the new state.
  // This runs one step backwards: subtract the increment, then multiply by the inverse of the
  // factor. The inverse exists because the factor is odd.
  const uint32_t a = 214013u;
  uint32_t inverse = a;  // Newton's iteration for the inverse modulo 2^32
  // An odd number is its own inverse modulo 8, so the start value is right in 3 bits. Each round
  // doubles that: 6, 12, 24, 48, so five rounds are more than enough for 32 bits. Unsigned
  // overflow is the wanted arithmetic here.
  for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
  // The wanted state has `value` in its upper half: 1 becomes 65536, and shifting that down by 16
  // gives 1 again. `value` must lie between 0 and 32767.
  const uint32_t next = static_cast<uint32_t>(value) << 16;
  return (next - 2531011u) * inverse;
}

std::unique_ptr<CMission> Mission(const std::string& name, int direction) {
  auto m = std::make_unique<CMission>();
  m->m_name = name;
  m->m_direction = direction;
  return m;
}

void WriteMission(const std::filesystem::path& path, CMission& mission) {
  qor::testing::WriteBytes(path, StoreRecord(mission));
}

TEST(Mission, RoundTripsItsPairListsFlagsAndDirection) {
  FakeApp app;
  CMission m;
  m.m_fileName = "a.msn", m.m_name = "Take the ridge", m.m_description = "d";
  m.m_victoryMessage = "won", m.m_lossMessage = "lost";
  m.m_unitPlans[0] = {"e1.unt", "e2.unt"};
  m.m_hierarchyPlans[1] = {"n.hra"};
  m.m_listFlag[0] = 1, m.m_listFlag[2] = 1;
  // The numbers include a negative one and, in the next list, both ends of the signed 16-bit
  // range, so a lost sign would show.
  m.m_pairs[0] = {{1, 2}, {-3, 400}};
  m.m_pairs[1] = {{-32768, 32767}};
  m.m_direction = 6400;
  const auto bytes = StoreRecord(m);
  // The tail: three flags, the direction, then each pair list.
  std::vector<uint8_t> tail;
  // Thirteen values of two bytes make 26 bytes: flags 1, 0, 1, then 6400, then count 2 with its
  // four numbers, count 1 with its two, and count 0 for the third list.
  for (int v : {1, 0, 1, 6400, 2, 1, 2, -3, 400, 1, -32768, 32767, 0}) PutU16(tail, static_cast<uint16_t>(v));
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);

  CMission read;
  LoadRecord(read, bytes);
  EXPECT_EQ(read.m_direction, 6400);
  EXPECT_EQ(read.m_pairs[0], (std::vector<CMission::Pair>{{1, 2}, {-3, 400}}));
  EXPECT_EQ(read.m_pairs[1][0].first, -32768);
  EXPECT_TRUE(read.m_pairs[2].empty());
  EXPECT_EQ(read.m_listFlag[2], 1);
  EXPECT_EQ(read.m_unitPlans[0], m.m_unitPlans[0]);
  // Equal bytes on a second store also cover the fields not compared above.
  EXPECT_EQ(StoreRecord(read), bytes);

  // A count of 0 or below reads no records; one beyond the bytes fails.
  auto negative = bytes;
  // The last two bytes are the count of the third pair list; FF FF reads as -1.
  negative[negative.size() - 2] = 0xFF, negative[negative.size() - 1] = 0xFF;
  CMission n;
  LoadRecord(n, negative);
  EXPECT_TRUE(n.m_pairs[2].empty());
  auto beyond = bytes;
  // The low byte comes first, so the count becomes 9 with no bytes left behind it to read.
  beyond[beyond.size() - 2] = 9;
  CMission b;
  EXPECT_THROW(LoadRecord(b, beyond), qor::ArchiveError);
}

// The file is found although the case of its name differs, and the mission takes the name found on
// disk, not the one stored inside it. The loaded list replaces the two events a new mission starts
// with, leaving the single loss event.
TEST(Mission, ReadFromAFileHoldsExactlyItsStoredEvents) {
  FakeApp app;
  const auto data = app.UseTempBase() / "Data";
  CMission stored;
  auto events = std::make_unique<CEventArray>();
  events->Add(std::make_unique<CEventPlayerLoss>());
  stored.SetEvents(std::move(events));
  stored.m_fileName = "old name.msn";
  WriteMission(data / "Loss.MSN", stored);

  CMission m;
  ASSERT_TRUE(ReadMissionFile(m, "loss.msn"));
  EXPECT_EQ(m.m_fileName, "Loss.MSN");
  ASSERT_EQ(m.GetEvents()->GetSize(), 1);
  EXPECT_EQ(dynamic_cast<CEvent*>(m.GetEvents()->GetAt(0))->GetEventKind(), 2);
  EXPECT_TRUE(app.fileDialogs.empty());

  // A new mission has a victory and then a loss event.
  CMission fresh;
  ASSERT_EQ(fresh.GetEvents()->GetSize(), 2);
  EXPECT_EQ(dynamic_cast<CEvent*>(fresh.GetEvents()->GetAt(0))->GetName(), "Player Victory");
  EXPECT_EQ(dynamic_cast<CEvent*>(fresh.GetEvents()->GetAt(1))->GetName(), "Player Loss");
}

TEST(Mission, MissingAndDamagedFilesFailCleanly) {
  FakeApp app;
  const auto data = app.UseTempBase() / "Data";
  CMission m;
  m.m_name = "kept";
  // Missing: the dialog asks; Cancel gives up.
  EXPECT_FALSE(ReadMissionFile(m, "gone.msn"));
  // No answer was scripted for this dialog, so it counts as cancelled.
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "msn");
  // Missing, then a file chosen in the dialog.
  CMission good;
  good.m_name = "chosen";
  WriteMission(data / "good.msn", good);
  // Scripted before the read, because the dialog opens inside the call.
  app.AnswerFileDialogs({(data / "good.msn").string()});
  EXPECT_TRUE(ReadMissionFile(m, "gone.msn"));
  EXPECT_EQ(m.m_name, "chosen");
  // Just the file name is kept, although the dialog returned a full path.
  EXPECT_EQ(m.m_fileName, "good.msn");

  // Damaged: reported, or quiet; the mission as it was.
  auto bytes = StoreRecord(good);
  // The archive ends with three empty pair lists of two bytes each. Cutting three bytes takes away
  // the last count and half of the one before, so the read fails at its very end, when nearly
  // everything has been read.
  bytes.resize(bytes.size() - 3);
  qor::testing::WriteBytes(data / "cut.msn", bytes);
  m.m_name = "kept";
  app.messages.clear();
  EXPECT_FALSE(ReadMissionFile(m, "cut.msn"));
  EXPECT_EQ(app.messages.size(), 1u);
  // With true as the third argument the failure is the same but unreported, so the message count
  // stays at 1.
  EXPECT_FALSE(ReadMissionFile(m, "cut.msn", true));
  EXPECT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(m.m_name, "kept");
  EXPECT_EQ(app.fileDialogs.size(), 2u);  // none for a file that opened
}

// No plan is one of the choices, so a side with one plan has two outcomes and a side with two
// plans has three. The borders fit rand * (plans + 1) / 32767: with two plans, 21844 * 3 = 65532
// stays below 65534 and picks the first, while 21845 * 3 = 65535 picks the second. The top value
// 32767 would give 3 and still gets the last plan. One draw serves all four names.
TEST(Mission, BattlePlansUnderScriptedRandValues) {
  FakeApp app;
  CMission m;
  m.m_unitPlans[0] = {"e1.unt"};
  m.m_holePlans[0] = {"e1.hoa"};
  m.m_obstaclePlans[0] = {"e1.eob"};
  m.m_hierarchyPlans[0] = {"e1.hra"};
  m.m_unitPlans[1] = {"n1.unt", "n2.unt"};
  m.m_holePlans[1] = {"n1.hoa", "n2.hoa"};
  m.m_obstaclePlans[1] = {"n1.eob"};  // a damaged file's shorter list
  m.m_hierarchyPlans[1] = {"n1.hra", "n2.hra"};
  struct Case {
    int side, rand;
    const char *unit, *hole, *obstacle, *hierarchy;
  } cases[] = {
      {1, 0, "", "", "", ""},
      {1, 16383, "", "", "", ""},
      {1, 16384, "e1.unt", "e1.hoa", "e1.eob", "e1.hra"},
      {1, 32767, "e1.unt", "e1.hoa", "e1.eob", "e1.hra"},
      {2, 10922, "", "", "", ""},
      {2, 10923, "n1.unt", "n1.hoa", "n1.eob", "n1.hra"},
      {2, 21844, "n1.unt", "n1.hoa", "n1.eob", "n1.hra"},
      {2, 21845, "n2.unt", "n2.hoa", "", "n2.hra"},
      {2, 32767, "n2.unt", "n2.hoa", "", "n2.hra"},
      {0, 32767, "", "", "", ""},
  };
  for (const Case& c : cases) {
    // Seeded again for each case, because every draw moves the generator on.
    app.GetRandom().Seed(SeedGiving(c.rand));
    // Filled beforehand to show that the call empties the names when no plan is chosen.
    std::string unit = "x", hole = "x", obstacle = "x", hierarchy = "x";
    m.PickBattlePlan(c.side, &unit, &hole, &obstacle, &hierarchy);
    EXPECT_EQ(unit, c.unit) << c.side << " " << c.rand;
    EXPECT_EQ(hole, c.hole) << c.side << " " << c.rand;
    EXPECT_EQ(obstacle, c.obstacle) << c.side << " " << c.rand;
    EXPECT_EQ(hierarchy, c.hierarchy) << c.side << " " << c.rand;
  }
}

// Writes four missions with different names and directions, so a test can tell from either which
// file was read. The missions object starts out empty.
class Missions : public ::testing::Test {
 protected:
  void SetUp() override {
    data = app.UseTempBase() / "Data";
    for (auto [file, name, direction] :
         {std::tuple{"f.msn", "Friendly", 1600}, std::tuple{"e.msn", "Enemy", 4800},
          std::tuple{"n.msn", "Neutral", 3200}, std::tuple{"f2.msn", "Second", 100}}) {
      auto m = Mission(name, direction);
      WriteMission(data / file, *m);
    }
  }
  FakeApp app;
  std::filesystem::path data;
  CQorMissions missions;
};

TEST_F(Missions, ResolveInOrderFriendlyEnemyNeutralAndSetTheHeadings) {
  missions.m_friendlyFile = "F.MSN";
  missions.m_enemyFile = "e.msn";
  missions.m_neutralFile = "n.msn";
  ASSERT_EQ(missions.ResolveMissions(), 1);
  EXPECT_EQ(missions.GetMissionName(), "Friendly");
  EXPECT_EQ(missions.m_friendlyFile, "f.msn");  // the name as read
  EXPECT_EQ(missions.m_friendlyPresent + missions.m_enemyPresent + missions.m_neutralPresent, 3);
  // The direction is scaled to an angle: 1600 * 0.0009817478 is about 1.5708.
  EXPECT_DOUBLE_EQ(app.GetMissionHeading(0), 1600 * 0.0009817478);
  // The enemy's 4800 comes out as -1600, which is 6400 lower.
  EXPECT_DOUBLE_EQ(app.GetMissionHeading(1), -1600 * 0.0009817478);
  // The state keeps the direction as stored, without scaling.
  EXPECT_EQ(app.State().missionDirection[2], 3200);

  // The first failure stops the walk: the enemy's dialog is cancelled and
  // the neutral mission is not read.
  CQorMissions other;
  other.m_friendlyFile = "f2.msn";
  other.m_enemyFile = "missing.msn";
  other.m_neutralFile = "n.msn";
  // A marker that would turn into 3200 if the neutral mission were read after all.
  app.State().missionDirection[2] = 9;
  EXPECT_EQ(other.ResolveMissions(), 0);
  // The friendly mission was read before the failure and stays in place.
  EXPECT_EQ(other.GetMissionName(), "Second");
  EXPECT_EQ(other.GetMission(1), nullptr);
  EXPECT_EQ(other.GetMission(2), nullptr);
  EXPECT_EQ(app.State().missionDirection[2], 9);
  // One dialog in the whole test, for the missing enemy file; the first object's reads needed
  // none.
  EXPECT_EQ(app.fileDialogs.size(), 1u);
}

TEST_F(Missions, ASecondLoadReplacesTheFirst) {
  // A marker for the enemy side, which loading a friendly mission must not change.
  app.State().missionDirection[1] = 77;
  ASSERT_EQ(missions.LoadMission(0, "f.msn"), 1);
  ASSERT_EQ(missions.LoadMission(0, "f2.msn"), 1);
  EXPECT_EQ(missions.GetMissionName(), "Second");
  EXPECT_EQ(missions.m_friendlyFile, "f2.msn");
  EXPECT_EQ(app.State().missionDirection[0], 100);
  EXPECT_EQ(app.State().missionDirection[1], 77);  // only the friendly side named
  // Side numbers outside 0 to 2 are refused with 0, in loading as well as in setting.
  EXPECT_EQ(missions.LoadMission(3, "f.msn"), 0);
  EXPECT_EQ(missions.SetMission(5, Mission("x", 0)), 0);
}

TEST_F(Missions, WithoutAFriendlyMissionNothingIsDecidedOrChosen) {
  // An enemy mission is present, so the empty results below come from the missing friendly one and
  // not from an empty object.
  ASSERT_EQ(missions.LoadMission(1, "e.msn"), 1);
  int won = -1;
  EXPECT_EQ(missions.CheckGameEnd(&won, qor::VictoryContext{}), 0);
  EXPECT_EQ(won, -1);
  EXPECT_EQ(missions.GetMissionName(), "");
  std::string unit = "x", hole = "x", obstacle = "x", hierarchy = "x";
  // Gives the enemy mission a plan that could be picked, so the empty names mean that no choice
  // was made.
  missions.GetMission(1)->m_unitPlans[0] = {"e.unt"};
  missions.PickBattlePlan(1, &unit, &hole, &obstacle, &hierarchy);
  EXPECT_EQ(unit + hole + obstacle + hierarchy, "");
  // A friendly mission whose victory event has no conditions is won.
  missions.SetMission(0, Mission("Now", 0));
  // The new mission brings its own victory and loss events without conditions, and an empty
  // victory event counts as met.
  EXPECT_EQ(missions.CheckGameEnd(&won, qor::VictoryContext{}), 1);
  EXPECT_EQ(won, 1);
}

}  // namespace
