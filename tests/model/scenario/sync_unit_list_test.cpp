// The unit states, destroyed units, engagements and fire missions players
// exchange: their bytes, and what damaged or unentitled ones may change.
#include "model/scenario/sync_unit_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/fire_mission.h"
#include "model/battlefield/global_map.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/sync_fire_mission.h"
#include "model/units/sync_records.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/units/unit_fixtures.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace qor::testing {
namespace {

// Comparisons with NaN are false, so a range test that looks for values below or above the limits
// lets it through. Positions and speeds need a separate test for finite numbers.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The common head of a unit-state record: zero tag, identity, Invisible.
void PutHead(std::vector<uint8_t>& b, int index, int sub, int owner, int invisible) {
  PutI32(b, 0);
  // The cast keeps the low 16 bits, so a sub number of -99 is written as 65437 and comes back as
  // -99 when read as signed. With the 4-byte zero tag the head is 12 bytes, which is already the
  // whole record of an invisible unit.
  for (int v : {index, sub, owner, invisible}) PutU16(b, uint16_t(v));
}

// Builds a record that is visible, not mounted and not destroyed, which is what makes it take the
// longest form of 76 bytes. Its values are within the accepted ranges, so a test can spoil one of
// them and know that this one causes the refusal.
CSyncUnitState FullState(int index, float x, float y) {
  CSyncUnitState s;
  s.m_id = {index, 0, 1};
  s.m_x = x;
  s.m_y = y;
  s.m_heading = 1.5f;
  s.m_suppression = 30;
  s.m_sprint = 1;
  s.m_holdFire = 1;
  s.m_dugIn = 1;
  s.m_speed = 4.25f;
  s.m_mopp4 = 1;
  s.m_moppDegradation = 0.5f;
  s.m_turretHeading = 2.0f;
  s.m_carrierOpen = 1;
  s.m_mountTransition = 1;
  return s;
}

std::vector<uint8_t> ListOf(std::vector<CSyncUnitState> records) {
  CSyncUnitListMessage m;
  m.m_records = std::move(records);
  return m.Pack();
}

// The state of a unit decides how much of it is written. An invisible unit stops after the 12-byte
// head, a mounted one after one more word at 14, a destroyed one after position, heading and
// suppression at 32, and the others run to 76. With the count that makes 2 + 12 + 14 + 32 + 76 =
// 136 bytes.
TEST(SyncUnitPayloads, EveryTypeIsByteExact) {
  // The four record lengths, back to back.
  CSyncUnitState invisible;
  invisible.m_id = {1, 0, 1};
  invisible.m_invisible = 1;
  CSyncUnitState mounted;
  mounted.m_id = {2, -99, 1};
  mounted.m_mounted = 1;
  CSyncUnitState destroyed;
  destroyed.m_id = {3, 0, 1};
  destroyed.m_x = 12.5f;
  destroyed.m_y = 40.0f;
  destroyed.m_heading = 3.0f;
  destroyed.m_destroyed = 1;
  const CSyncUnitState full = FullState(4, 60.0f, 70.0f);
  std::vector<uint8_t> list;
  PutU16(list, 4);
  PutHead(list, 1, 0, 1, 1);
  PutHead(list, 2, -99, 1, 0);
  // The mounted word directly follows the head. A 1 ends the record here, so no position is sent
  // for a unit that is aboard.
  PutU16(list, 1);
  PutHead(list, 3, 0, 1, 0);
  PutU16(list, 0);
  PutU16(list, 0);
  PutF32(list, 12.5f);
  PutF32(list, 40.0f);
  PutF32(list, 3.0f);
  PutU16(list, 1);
  PutU16(list, 0);  // suppression closes the destroyed record
  PutHead(list, 4, 0, 1, 0);
  PutU16(list, 0);
  PutU16(list, 1);  // mounting or dismounting
  PutF32(list, 60.0f);
  PutF32(list, 70.0f);
  PutF32(list, 1.5f);
  PutU16(list, 0);
  // Suppression opens these words, the same place where the destroyed record ends. The zeros are
  // for members that FullState leaves at their defaults; they are written too, so that the record
  // keeps its fixed length.
  for (int v : {30, 1, 0, 0, 1, 0, 1}) PutU16(list, uint16_t(v));
  PutF32(list, 4.25f);
  PutU16(list, 1);
  PutU16(list, 0);
  PutF32(list, 0.5f);
  PutF32(list, 2.0f);
  for (int v : {0, 0, 0, 0, 1, 0, 0, 0}) PutU16(list, uint16_t(v));

  CSyncFireMissionMessage fire;
  fire.m_x = 150.5f;
  fire.m_y = 80.0f;
  fire.m_attitude = 3200;
  fire.m_ammoIndex = 2;
  fire.m_roundType = 4;
  fire.m_enemyTeam = 1;
  // More than 65535, so the value survives only if it travels as a 32-bit number; cut to 16 bits
  // it would come back as 24525.
  fire.m_splashSeconds = 90061;
  fire.m_soundName = "How";
  std::vector<uint8_t> mission = {'F', 'I', 'R', 'Q'};
  PutF32(mission, 150.5f);
  PutF32(mission, 80.0f);
  for (int v : {3200, 2, 4, 1}) PutU16(mission, uint16_t(v));
  PutI32(mission, 90061);
  // The length includes the closing zero: "How" gives 3 + 1 = 4, and the message is 24 + 2 + 4 =
  // 30 bytes long.
  PutU16(mission, 4);
  for (char c : std::string("How")) mission.push_back(uint8_t(c));
  mission.push_back(0);
  CSyncFireMissionMessage silent = fire;
  silent.m_soundName.clear();
  // The first 24 bytes do not depend on the name, so they are reused. An empty name still sends
  // its closing zero, with length 1, which makes 24 + 2 + 1 = 27 bytes.
  std::vector<uint8_t> silentBytes(mission.begin(), mission.begin() + 24);
  PutU16(silentBytes, 1);
  silentBytes.push_back(0);

  struct Case {
    const char* what;
    std::vector<uint8_t> packed;
    std::vector<uint8_t> expected;
    size_t size;
  };
  const Case cases[] = {
      {"unit list of 12, 14, 32 and 76 bytes", ListOf({invisible, mounted, destroyed, full}), list, 136},
      {"empty unit list", ListOf({}), {0, 0}, 2},
      {"fire mission with a sound", fire.Pack(), mission, 30},
      {"fire mission without a sound", silent.Pack(), silentBytes, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.packed.size(), c.size);
    EXPECT_EQ(c.packed, c.expected);
  }

  // Read back, each record advances by its own length.
  CSyncUnitListMessage back;
  // There is no length field between the records. Where the next one begins follows from the flags
  // of the current one, so one wrongly read flag would shift everything behind it.
  ASSERT_TRUE(back.Unpack(list.data(), list.size()));
  ASSERT_EQ(back.m_records.size(), 4u);
  EXPECT_EQ(back.m_records[0].m_length, 12u);
  EXPECT_EQ(back.m_records[1].m_length, 14u);
  EXPECT_EQ(back.m_records[1].m_id.sub, -99);
  EXPECT_EQ(back.m_records[2].m_length, 32u);
  EXPECT_EQ(back.m_records[2].m_x, 12.5f);
  EXPECT_EQ(back.m_records[3].m_length, 76u);
  EXPECT_EQ(back.m_records[3].m_speed, 4.25f);
  EXPECT_EQ(back.m_records[3].m_carrierOpen, 1);
  EXPECT_EQ(back.Pack(), list);
  CSyncFireMissionMessage fireBack;
  ASSERT_TRUE(fireBack.Unpack(mission.data(), mission.size()));
  EXPECT_EQ(fireBack.m_soundName, "How");
  EXPECT_EQ(fireBack.m_splashSeconds, 90061);
  EXPECT_EQ(fireBack.Pack(), mission);
}

TEST(SyncUnitPayloads, ALongListIsCutIntoWholeListsThatFitAFrame) {
  CSyncUnitListMessage m;
  for (int i = 0; i < 500; ++i) m.m_records.push_back(FullState(i, 10.0f, 10.0f));
  const auto frames = m.PackFrames(kSyncPayloadLimit);
  // A frame with 196 full records takes 2 + 196 * 76 = 14898 bytes, so 500 records split into 196,
  // 196 and 108.
  ASSERT_EQ(frames.size(), 3u) << "196 full records fit a frame";
  std::vector<CSyncUnitState> all;
  for (const auto& frame : frames) {
    EXPECT_LE(frame.size(), kSyncPayloadLimit);
    CSyncUnitListMessage part;
    // Each frame is a complete list with its own count and can be read without the others. Joining
    // them in order must give back the records in their old sequence, ending with index 499.
    ASSERT_TRUE(part.Unpack(frame.data(), frame.size()));
    all.insert(all.end(), part.m_records.begin(), part.m_records.end());
  }
  ASSERT_EQ(all.size(), 500u);
  EXPECT_EQ(all[499].m_id.index, 499);
  const std::vector<std::vector<uint8_t>> empty = {{0, 0}};
  // An empty list still gives one frame, holding a count of 0, and not an empty set of frames.
  EXPECT_EQ(CSyncUnitListMessage{}.PackFrames(100), empty);
}

// A session's units: this player's two friendly units (shared 0 and 1 of
// the friendly side) and a peer's three (shared 0..2 of the enemy side,
// here plan 0 of side 1), on the flat map (200 x 100 map units).
class UnitStates : public ::testing::Test {
 protected:
  // Own units stand at x = 20 and 30, the peer's at 120, 130 and 140. The global map is rebuilt
  // only after both arrays are in place, because it numbers the units it finds there, and the
  // tests name units by those numbers.
  UnitStates() {
    fixture.app.State().multiplayerSession = true;
    auto own = std::make_unique<CUnitArray>();
    for (int i = 0; i < 2; ++i) own->Add(Unit(0, 0, 20.0f + 10.0f * float(i)));
    units.SetFriendlyUnits(std::move(own));
    auto theirs = std::make_unique<CUnitArray>();
    theirs->Add(Unit(0, 1, 120.0f));  // Tank: turret and personnel carrier
    theirs->Add(Unit(1, 1, 130.0f));  // Team: dismount
    theirs->Add(Unit(0, 1, 140.0f));
    units.AddPlan(1, std::move(theirs), "e.unt");
    units.RebuildGlobalMap();
  }
  std::unique_ptr<CUnit> Unit(int vehicle, int side, float x) {
    auto u = std::make_unique<CUnit>(&fixture.db, vehicle);
    u->SetSide(side);
    u->m_x = x;
    u->m_y = 50.0f;
    // The path starts at the unit's own position, so unit and path agree before a record moves the
    // unit.
    u->m_path->ResetToPoint(x, 50.0f, false);
    return u;
  }
  CUnit* Own(int i) { return units.GetUnit(i, 0, 0); }
  CUnit* Theirs(int i) { return units.GetUnit(i, 0, 1); }
  // What a peer's record could change, for every unit.
  std::string State() {
    std::string s;
    for (CUnit* u : {Own(0), Own(1), Theirs(0), Theirs(1), Theirs(2)}) {
      s += std::to_string(u->m_x) + "," + std::to_string(u->m_y) + " h" + std::to_string(u->m_heading) +
           " d" + std::to_string(u->m_destroyed) + " s" + std::to_string(u->m_suppression) + " i" +
           std::to_string(u->m_lockedInvisible) + " m" + std::to_string(u->IsMounted()) + "; ";
    }
    return s;
  }
  // Returns the number of records accepted, which does not mean that they have reached the units:
  // outside the deployment phase they wait for ApplyReceivedUnitStates.
  int Receive(const std::vector<uint8_t>& bytes, int senderSide = 1) {
    return units.ReceiveUnitStateList(bytes.data(), bytes.size(), senderSide, &flat.map);
  }

  TwoVehicleDatabase fixture;
  // Built from the application inside fixture. Members are initialised in the order they are
  // declared, so fixture has to stay above this line.
  FlatMap flat{fixture.app};
  CQorUnits units;
};

TEST_F(UnitStates, OwnUnitsAreSentWithTheLengthTheirStateGives) {
  // Gives the two own units different record forms: the second is invisible and takes 12 bytes,
  // while the first takes the full 76.
  Own(1)->m_lockedInvisible = 1;
  Own(0)->m_suppression = 20;
  auto* turret = dynamic_cast<CUCapTurret*>(Own(0)->m_capabilities->FindCapability(vcap::kTurret));
  ASSERT_NE(turret, nullptr);
  // The turret's heading lives in the capability and not in the unit, so packing has to fetch it
  // from there to fill m_turretHeading.
  turret->m_heading = 0.75f;
  const auto frames = units.PackUnitStateList(kSyncPayloadLimit);
  ASSERT_EQ(frames.size(), 1u);
  CSyncUnitListMessage m;
  ASSERT_TRUE(m.Unpack(frames[0].data(), frames[0].size()));
  ASSERT_EQ(m.m_records.size(), 2u);
  EXPECT_EQ(frames[0].size(), 2u + 76u + 12u);
  EXPECT_EQ(m.m_records[0].m_id.index, 0);
  EXPECT_EQ(m.m_records[0].m_id.owner, 0);
  EXPECT_EQ(m.m_records[0].m_suppression, 20);
  EXPECT_EQ(m.m_records[0].m_turretHeading, 0.75f);
  EXPECT_EQ(m.m_records[1].m_invisible, 1);
  Own(0)->m_destroyed = 1;
  // The destroyed unit now takes the 32-byte form, so the frame shrinks from 90 to 46 bytes.
  EXPECT_EQ(units.PackUnitStateList(kSyncPayloadLimit)[0].size(), 2u + 32u + 12u);
}

TEST_F(UnitStates, TheLatestStateOfEachPeerUnitIsKeptAndAppliedOnThePass) {
  // With time elapsed the mission is running, so Receive only stores the states and the units move
  // when the pass applies them.
  fixture.app.SetElapsed(CTimeSpan(60));
  CSyncUnitState move = FullState(0, 150.0f, 60.0f);
  EXPECT_EQ(Receive(ListOf({move})), 1);
  EXPECT_EQ(Theirs(0)->m_x, 120.0f) << "while the mission runs, states wait for the pass";
  move.m_x = 160.0f;
  CSyncUnitState aboard;
  aboard.m_id = {1, 0, 1};
  aboard.m_mounted = 1;
  EXPECT_EQ(Receive(ListOf({move, aboard})), 2);
  // Three records have arrived, but two were for the same unit. The later one replaces the
  // earlier, so two states are kept and the unit goes to x = 160 without stopping at 150.
  ASSERT_EQ(units.GetReceivedStates()->GetSize(), 2);
  EXPECT_EQ(units.ApplyReceivedUnitStates(&flat.map), 2);
  EXPECT_EQ(Theirs(0)->m_x, 160.0f);
  EXPECT_EQ(Theirs(0)->m_suppression, 30);
  EXPECT_EQ(Theirs(0)->m_speed, 4.25f);
  EXPECT_TRUE(Theirs(0)->m_dugIn);
  auto* carrier = dynamic_cast<CUCapPersonnelCarrier*>(
      Theirs(0)->m_capabilities->FindCapability(vcap::kPersonnelCarrier));
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->m_open, 1);
  // The mounted record names no carrier. The unit counts as mounted, yet no carrier here is found
  // to hold it.
  EXPECT_TRUE(Theirs(1)->IsMounted());
  EXPECT_FALSE(Theirs(1)->IsRidingCarrier(&units)) << "aboard no carrier of this map";
  // Off again: the passenger is no longer aboard.
  CSyncUnitState off = FullState(1, 135.0f, 55.0f);
  Receive(ListOf({off}));
  units.ApplyReceivedUnitStates(&flat.map);
  EXPECT_FALSE(Theirs(1)->IsMounted());
  EXPECT_EQ(Theirs(1)->m_x, 135.0f);
  // A destroyed record keeps the last full state's values.
  CSyncUnitState dead;
  dead.m_id = {0, 0, 1};
  dead.m_x = 170.0f;
  dead.m_y = 60.0f;
  dead.m_destroyed = 1;
  Receive(ListOf({dead}));
  units.ApplyReceivedUnitStates(&flat.map);
  EXPECT_TRUE(Theirs(0)->m_destroyed);
  EXPECT_EQ(Theirs(0)->m_x, 170.0f);
}

TEST_F(UnitStates, InTheDeploymentPhaseStatesApplyAtOnce) {
  // Elapsed time 0 means the deployment phase. Receive then applies the states itself, which is
  // why no call to ApplyReceivedUnitStates follows.
  fixture.app.SetElapsed(CTimeSpan(0));
  Receive(ListOf({FullState(2, 180.0f, 80.0f)}));
  EXPECT_EQ(Theirs(2)->m_x, 180.0f);
}

TEST_F(UnitStates, DamagedOrUnentitledListsChangeNothingTheyMustNot) {
  // In the deployment phase an accepted record moves its unit at once, so a record wrongly let
  // through would show in State() and not sit unnoticed among the kept states.
  fixture.app.SetElapsed(CTimeSpan(0));
  const std::vector<uint8_t> good = ListOf({FullState(2, 180.0f, 80.0f)});
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
  std::vector<uint8_t> countBeyond = good;
  // The list holds one valid record of 76 bytes but claims two. The expected result is 0, so the
  // record in front is not applied either: a list whose count does not match its bytes is refused
  // whole.
  countBeyond[0] = 2;
  std::vector<uint8_t> negative = good;
  // Turns the count 1 into 0x8001, which is -32767 as a signed 16-bit number.
  negative[1] = 0x80;
  auto at = [](int index, int sub, int owner, float x, float y) {
    CSyncUnitState s = FullState(index, x, y);
    s.m_id = {index, sub, owner};
    return s;
  };
  CSyncUnitState wild = FullState(2, 180.0f, 80.0f);
  wild.m_suppression = 5000;
  CSyncUnitState fast = FullState(2, 180.0f, 80.0f);
  fast.m_speed = kInf;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int senderSide;
  };
  // The cuts fall at different depths of the 78 bytes: 2 leaves only the count, 11 ends inside the
  // 12-byte head, and 60 leaves 58 of the 76 bytes a full record needs. The position cases use a
  // map of 200 x 100, so x = 500 and x = -3 lie outside it.
  const Case cases[] = {
      {"empty", {}, 1},
      {"one byte", {1}, 1},
      {"count only", cut(2), 1},
      {"record cut in its head", cut(11), 1},
      {"full record cut short", cut(60), 1},
      {"count beyond the bytes", countBeyond, 1},
      {"negative count", negative, 1},
      {"identity without a record", ListOf({at(9, 0, 1, 180.0f, 80.0f)}), 1},
      {"this player's own unit", ListOf({at(0, 0, 0, 180.0f, 80.0f)}), 1},
      {"a unit the sender does not command", ListOf({at(2, 0, 1, 180.0f, 80.0f)}), 2},
      {"x not finite", ListOf({at(2, 0, 1, kNaN, 80.0f)}), 1},
      {"y infinite", ListOf({at(2, 0, 1, 180.0f, kInf)}), 1},
      {"off the map", ListOf({at(2, 0, 1, 500.0f, 80.0f)}), 1},
      {"negative position", ListOf({at(2, 0, 1, -3.0f, 80.0f)}), 1},
      {"suppression beyond 100", ListOf({wild}), 1},
      {"speed infinite", ListOf({fast}), 1},
  };
  const std::string before = State();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Receive(c.bytes, c.senderSide), 0);
    EXPECT_EQ(State(), before);
  }
  // A sound record beside a bad one still applies.
  EXPECT_EQ(Receive(ListOf({at(9, 0, 1, 1.0f, 1.0f), FullState(2, 180.0f, 80.0f)})), 1);
  // The unknown identity 9 costs only its own record; the valid one behind it is still applied.
  EXPECT_EQ(Theirs(2)->m_x, 180.0f);
}

// Destroyed and engagement records by the unit they name.
TEST_F(UnitStates, DestroyedRecordsOnlyForTheSendersOwnUnits) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int senderSide;
    bool applied;
  };
  std::vector<uint8_t> longer = EncodeUnitDestroyed({2, 0, 1});
  longer.push_back(7);
  // The order matters, because all cases work on the same units. The fifth destroys the peer's
  // unit 2, and the sixth is refused only because that unit is already destroyed.
  const Case cases[] = {
      {"short", std::vector<uint8_t>(11, 0), 1, false},
      {"unknown identity", EncodeUnitDestroyed({9, 0, 1}), 1, false},
      {"this player's own unit", EncodeUnitDestroyed({0, 0, 0}), 1, false},
      {"a team-mate's unit from an opponent", EncodeUnitDestroyed({2, 0, 1}), 2, false},
      {"the sender's unit, with bytes past the record", longer, 1, true},
      {"the same unit again", EncodeUnitDestroyed({2, 0, 1}), 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(units.ReceiveUnitDestroyed(c.bytes.data(), c.bytes.size(), c.senderSide, &fixture.db, &flat.map,
                                         nullptr, nullptr) == PeerRefusal::kNone,
              c.applied);
  }
  EXPECT_FALSE(Own(0)->m_destroyed);
  EXPECT_TRUE(Theirs(2)->m_destroyed);
  // Each player reports the destruction he decides himself. Sending a received one on again would
  // make the players echo it to each other.
  EXPECT_TRUE(fixture.app.syncSent.empty()) << "a destruction a peer reported is not reported back";
}

TEST_F(UnitStates, AnEngagementNeedsTheShootersKeptStateAndMovesItThereFirst) {
  // The first identity is the shooter, the peer's unit 0, and the second is the target, this
  // player's unit 0.
  const std::vector<uint8_t> shot = EncodeEngagement({{0, 0, 1}, {0, 0, 0}, 1, 0, 1, 0});
  auto engage = [&](const std::vector<uint8_t>& b, int side) {
    return units.ReceiveEngagement(b.data(), b.size(), side, &fixture.db, &flat.map, nullptr, nullptr) ==
           PeerRefusal::kNone;
  };
  EXPECT_FALSE(engage(shot, 1)) << "no state of the shooter yet";
  // The mission must be running here. In the deployment phase the state would move the unit at
  // once, and the later check of x = 165 could not show that the engagement did it.
  fixture.app.SetElapsed(CTimeSpan(60));
  Receive(ListOf({FullState(0, 165.0f, 90.0f)}));
  EXPECT_FALSE(engage(EncodeEngagement({{0, 0, 0}, {0, 0, 1}, 1, 0, 1, 0}), 1))
      << "our unit never fires here";
  EXPECT_FALSE(engage(shot, 2)) << "an opponent's unit from a team-mate";
  EXPECT_FALSE(engage(std::vector<uint8_t>(shot.begin(), shot.end() - 1), 1));
  // The same bytes are accepted once the sender and the kept state are right. The refusals before
  // it have not used up or removed that state.
  EXPECT_TRUE(engage(shot, 1));
  // The unit stood at x = 120 until now, since its state was only kept and no pass has applied it.
  EXPECT_EQ(Theirs(0)->m_x, 165.0f) << "the shooter fires from its kept position";
  EXPECT_EQ(Theirs(0)->m_lastTargetUnit, 0);
}

// This player's states go out at most every kUnitListIntervalMs of real
// time, however fast the loop passes.
TEST_F(UnitStates, OwnStatesGoOutAtAFixedRealTimeRate) {
  auto clock = std::make_unique<FakeMilliClock>();
  // The application takes ownership of the clock, so the plain pointer is fetched before the move.
  // It stays usable for as long as the application holds that clock.
  FakeMilliClock* ms = clock.get();
  fixture.app.SetMilliClock(std::move(clock));
  ms->now = 5000;
  // Ten passes within the same millisecond send one list: the first goes out without waiting, and
  // the others find that no time has gone by.
  for (int pass = 0; pass < 10; ++pass) units.SendUnitStateList();
  EXPECT_EQ(fixture.app.syncSent.size(), 1u);
  // Tests both sides of the limit: one millisecond short of the interval sends nothing, and the
  // next millisecond sends the second list.
  ms->now += kUnitListIntervalMs - 1;
  units.SendUnitStateList();
  EXPECT_EQ(fixture.app.syncSent.size(), 1u);
  ms->now += 1;
  units.SendUnitStateList();
  ASSERT_EQ(fixture.app.syncSent.size(), 2u);
  EXPECT_EQ(fixture.app.syncSent[1].first, CSyncUnitListMessage::kType);
  // A second of passes every 10 ms sends five lists.
  for (int pass = 0; pass < 100; ++pass) {
    ms->now += 10;
    units.SendUnitStateList();
  }
  // The two lists from before plus five from this second. The clock moves in steps of 10 ms, so
  // the count follows the time gone by and not the number of passes.
  EXPECT_EQ(fixture.app.syncSent.size(), 7u);
}

// A fire mission by its own length field; what a damaged one adds.
TEST(SyncFireMission, DamagedPayloadsAreDropped) {
  CSyncFireMissionMessage m;
  m.m_x = 10.0f;
  m.m_y = 20.0f;
  m.m_soundName = "Howitzer";
  // The name "Howitzer" takes 8 + 1 bytes behind a 26-byte front part, 35 in all. The length word
  // sits at bytes 24 and 25, low byte first, and the cases below change those two.
  const std::vector<uint8_t> good = m.Pack();
  auto with = [&](size_t at, uint8_t v) {
    std::vector<uint8_t> b = good;
    b[at] = v;
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // A length is accepted only if it is positive, fits the bytes that are there and ends on a zero.
  // The header cut at 25 bytes splits the length word itself, 0x80 at byte 25 makes it negative,
  // and 40 asks for more than the 9 bytes of text.
  const Case cases[] = {
      {"empty", {}},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 25)},
      {"text cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"length zero", with(24, 0)},
      {"length negative", with(25, 0x80)},
      {"length beyond the bytes", with(24, 40)},
      {"text without its zero", with(good.size() - 1, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSyncFireMissionMessage back = m;
    // The target starts with a name that none of the payloads contains, so a refused message that
    // had already stored part of its text would be noticed.
    back.m_soundName = "kept";
    EXPECT_FALSE(back.Unpack(c.bytes.data(), c.bytes.size()));
    EXPECT_EQ(back.m_soundName, "kept");
  }
  // A short name fits well under 32 bytes; trailing bytes are not read.
  CSyncFireMissionMessage shortName;
  shortName.m_soundName = "a";
  std::vector<uint8_t> bytes = shortName.Pack();
  // The front part of 26 bytes plus "a" and its zero. The 'z' added next lies outside the length,
  // so it does not become part of the name.
  EXPECT_EQ(bytes.size(), 28u);
  bytes.push_back('z');
  CSyncFireMissionMessage back;
  ASSERT_TRUE(back.Unpack(bytes.data(), bytes.size()));
  EXPECT_EQ(back.m_soundName, "a");
  // A zero inside the length ends the name there.
  std::vector<uint8_t> inner = good;
  // The text starts at byte 26, so this overwrites the 'i' of "Howitzer". The length still says 9
  // and the last byte is still zero, so the message is accepted and only the name gets shorter.
  inner[26 + 3] = 0;
  ASSERT_TRUE(back.Unpack(inner.data(), inner.size()));
  EXPECT_EQ(back.m_soundName, "How");
}

TEST(SyncFireMission, TheSendersTeamGivesTheSideHere) {
  FakeApp app;
  CSyncFireMissionMessage m;
  // The rule matches the one for laid obstacles: equal teams give side 2, different teams give
  // side 1. Received() compares the team in the message with this player's own, so the application
  // state has to be set before the call.
  for (auto [own, sender, side] :
       {std::tuple{false, 0, 2}, std::tuple{false, 1, 1}, std::tuple{true, 1, 2}, std::tuple{true, 0, 1}}) {
    app.State().enemyTeam = own;
    m.m_enemyTeam = sender;
    EXPECT_EQ(m.Received().side, side);
  }
}

}  // namespace
}  // namespace qor::testing
