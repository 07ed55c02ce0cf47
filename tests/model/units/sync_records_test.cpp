/*
 * Checks two binary records, engagement and unit destroyed, first as bytes and then by their
 * effect on a scene. The codec test compares encoded bytes with fixed arrays and decodes them
 * again. The fixture behind the other tests ties the shared unit numbers in a record to places in
 * the local scene through a global map, then passes encoded records to the apply functions. Those
 * tests look at the acceptance result, the state of the units and the messages queued for the
 * peers, so units must be placed before a record is applied.
 */
#include "model/units/sync_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/model/units/combat_fixtures.h"

namespace {

using qor::testing::CombatScene;

TEST(SyncRecords, ByteExactAndRoundTrip) {
  const qor::EngagementRecord r{{3, -99, 2}, {258, 1, -1}, 7, 2, 5, 40};
  // After the four tag bytes come ten 16-bit fields, low byte first, 24 bytes in all: 0x9D 0xFF is
  // -99, and 2, 1 is 2 + 1 * 256 = 258.
  const std::vector<uint8_t> engagement = {0x47, 0x4E, 0x45, 0x51,  // tag
                                           3,    0,    0x9D, 0xFF, 2, 0, 2, 1, 1,  0,
                                           0xFF, 0xFF, 7,    0,    2, 0, 5, 0, 40, 0};
  EXPECT_EQ(qor::EncodeEngagement(r), engagement);
  auto back = qor::DecodeEngagement(engagement.data(), engagement.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->shooter.sub, -99);
  EXPECT_EQ(back->target.index, 258);
  EXPECT_EQ(back->target.owner, -1);
  EXPECT_EQ(back->kill, 40);

  // The owner takes four bytes here but two in an engagement: 01 00 01 00 is 1 + 65536 = 65537, a
  // value that 16 bits would cut to 1.
  const std::vector<uint8_t> destroyed = {0x54, 0x53, 0x44, 0x51, 9, 0, 0x9D, 0xFF, 0x01, 0x00, 0x01, 0x00};
  EXPECT_EQ(qor::EncodeUnitDestroyed({9, -99, 65537}), destroyed);
  auto unit = qor::DecodeUnitDestroyed(destroyed.data(), destroyed.size());
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->owner, 65537);
  // A whole record is 12 bytes, so 11 is the longest input that must still be refused.
  for (size_t n : {0u, 11u}) {
    std::vector<uint8_t> bytes(destroyed);
    bytes.resize(n);
    EXPECT_FALSE(qor::DecodeUnitDestroyed(bytes.data(), bytes.size())) << n;
  }
  // Bytes past the record are not read.
  std::vector<uint8_t> longer(destroyed);
  longer.push_back(0xEE);
  EXPECT_TRUE(qor::DecodeUnitDestroyed(longer.data(), longer.size()));
  // The length is that of a whole engagement, so only the null pointer can cause the refusal.
  EXPECT_FALSE(qor::DecodeEngagement(nullptr, 24));
}

// A remote enemy shooter (local 0, 0, 1; shared 5, 0, 1) and our unit
// (local 0, 0, 0; shared 6, 0, 0) in a multiplayer game.
class RemoteEngagement : public ::testing::Test {
 protected:
  RemoteEngagement() {
    scene.fixture.app.State().multiplayerSession = true;
    // The scenario's numbering (the map's local side) to the unit's place
    // here (its global side).
    for (auto [place, shared, side] : {std::tuple{0, 5, 1}, std::tuple{0, 6, 0}}) {
      // Both units stand at place 0, so the side alone tells them apart: shared 5, 0, 1 leads to
      // 0, 0, 1 and shared 6, 0, 0 to 0, 0, 0.
      auto e = std::make_unique<CGlobalIndex>();
      e->m_localIndex = shared;
      e->m_localSub = 0;
      e->m_localOwner = side;
      e->m_globalIndex = place;
      e->m_globalSub = 0;
      e->m_globalOwner = side;
      global.Add(std::move(e));
    }
    scene.units.globalMap = &global;
  }
  bool Apply(const std::vector<uint8_t>& bytes) {
    qor::OrderServices c;
    c.units = &scene.units;
    c.db = scene.db;
    c.map = &scene.flat.map;
    // Every kind of refusal becomes false, so callers learn that a record was refused but not why.
    return qor::ApplyEngagementRecord(bytes.data(), bytes.size(), c, 1, fire) == qor::PeerRefusal::kNone;
  }
  std::vector<uint8_t> Record(int weapon, int hits, int shots, int kill, int shooter = 5) {
    return qor::EncodeEngagement({{shooter, 0, 1}, {6, 0, 0}, weapon, hits, shots, kill});
  }
  CombatScene scene;
  CGlobalMap global;
  // Kept across calls to Apply within a test, so a test that sends many records clears it between
  // them.
  qor::PeerBudget fire = qor::MakeEngagementBudget();
};

TEST_F(RemoteEngagement, DamagedRecordsCrashNothingAndKillOnlyWithinTheClamps) {
  // The kill table of W0 against our vehicle tops out at 40.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool applied;
    int suppression;  // of our unit afterwards; -1: destroyed
  };
  std::vector<uint8_t> shortRecord = Record(0, 1, 1, 40);
  // Leaves 23 of the 24 bytes.
  shortRecord.pop_back();
  // Bytes past the record are not read (no hit: nothing to roll).
  std::vector<uint8_t> longRecord = Record(0, 0, 1, 40);
  longRecord.push_back(0);
  const Case cases[] = {
      {"short", shortRecord, false, 0},
      {"long", longRecord, true, 0},
      {"unknown shooter", Record(0, 1, 1, 40, 77), false, 0},
      {"weapon 999", Record(999, 1, 1, 40), false, 0},
      {"no hits", Record(0, 0, 1, 40), true, 0},
      // Shots 500 count as 10, hits above shots as the shots; the kill
      // percentage 250 as 40, so 0 hits of 0 shots leave nothing.
      {"shots 500, kill 250, suppress area off", Record(0, 0, 500, 250), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with a fresh budget, so its result does not hang on how many records went
    // before.
    fire.Clear();
    CUnit& shooter = scene.Place(0, 1, 60, 80);
    CUnit& ours = scene.Place(0, 0, 20, 80);
    EXPECT_EQ(Apply(c.bytes), c.applied);
    EXPECT_FALSE(ours.m_destroyed);
    EXPECT_EQ(ours.m_suppression, c.suppression);
    (void)shooter;
  }

  // Hits above the shots and a kill of 250: at most 10 rolls at 40 %.
  scene.db->GetVehicle(0)->m_killPercentages->GetAt(0)->m_left = 0;
  scene.db->GetVehicle(0)->m_killPercentages->GetAt(0)->m_back = 0;
  scene.db->GetVehicle(0)->m_killPercentages->GetAt(0)->m_right = 0;
  scene.db->GetVehicle(0)->m_killPercentages->GetAt(0)->m_front = 0;
  fire.Clear();
  CUnit& shooter = scene.Place(0, 1, 60, 80);
  CUnit& ours = scene.Place(0, 0, 20, 80);
  // The record is accepted, yet the claimed 250 is held to the table's 0 for all four facings, so
  // the outcome does not depend on the dice.
  EXPECT_TRUE(Apply(Record(0, 900, 500, 250)));
  EXPECT_FALSE(ours.m_destroyed) << "a weapon our table says cannot kill never kills";
  // 0 is our unit's place here, not the shared number 6 that the record carried.
  EXPECT_EQ(shooter.m_lastTargetUnit, 0);
  EXPECT_EQ(shooter.m_shotMarkerTime, 2);
}

TEST_F(RemoteEngagement, HitsRollAgainstTheKillPercentage) {
  // Kill 100 within the table: the first hit destroys our unit.
  *scene.db->GetVehicle(0)->m_killPercentages->GetAt(0) = CWeaponPercentages(100, 100, 100, 100, 0);
  scene.Place(0, 1, 60, 80);
  CUnit& ours = scene.Place(0, 0, 20, 80);
  // With 100 on every facing and in the record, the one hit cannot fail its roll, which keeps the
  // test repeatable.
  EXPECT_TRUE(Apply(Record(0, 1, 3, 100)));
  EXPECT_TRUE(ours.m_destroyed);
  ASSERT_EQ(scene.fixture.app.syncSent.size(), 1u) << "its destruction is told to the peers";
  EXPECT_EQ(scene.fixture.app.syncSent[0].first, qor::kUnitDestroyedType);
  auto id = qor::DecodeUnitDestroyed(scene.fixture.app.syncSent[0].second.data(), 12);
  ASSERT_TRUE(id);
  // The message names the unit by its shared number, 6, since its local place 0 would mean nothing
  // to a peer.
  EXPECT_EQ(id->index, 6);

  // Outside a multiplayer game nothing happens.
  scene.fixture.app.State().multiplayerSession = false;
  // The earlier target is already destroyed, so a new one is needed to show that the same record
  // now has no effect.
  CUnit& again = scene.Place(0, 0, 20, 80);
  scene.Place(0, 1, 60, 80);
  Apply(Record(0, 1, 3, 100));
  EXPECT_FALSE(again.m_destroyed);
}

TEST_F(RemoteEngagement, ADestroyedRecordChangesOnlyThePeersUnitOnce) {
  CUnit& theirs = scene.Place(0, 1, 60, 80);
  CUnit& ours = scene.Place(0, 0, 20, 80);
  qor::OrderServices c;
  c.units = &scene.units;
  c.db = scene.db;
  auto apply = [&](const qor::SharedId& id) {
    const auto bytes = qor::EncodeUnitDestroyed(id);
    return qor::ApplyUnitDestroyedRecord(bytes.data(), bytes.size(), c, 1) == qor::PeerRefusal::kNone;
  };
  // Shared 6, 0, 0 does resolve to a unit, so the refusal comes from whose unit it is, not from a
  // failed lookup.
  EXPECT_FALSE(apply({6, 0, 0}));
  EXPECT_FALSE(ours.m_destroyed) << "a peer never destroys our unit";
  EXPECT_TRUE(apply({5, 0, 1}));
  EXPECT_TRUE(theirs.m_destroyed);
  EXPECT_TRUE(scene.fixture.app.syncSent.empty()) << "not sent back to the peers";
  EXPECT_FALSE(apply({5, 0, 1})) << "a second record changes nothing";
  EXPECT_TRUE(scene.fixture.app.syncSent.empty());
  // The map holds only the shared numbers 5 and 6, so 8 leads to no unit.
  EXPECT_FALSE(apply({8, 0, 0})) << "unknown to the shared map";
}

}  // namespace
