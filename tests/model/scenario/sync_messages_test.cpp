// The obstacle, hole, breach, smoke and pass records players exchange:
// their bytes, their round trips and what damaged ones may change.
#include "model/scenario/sync_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/smoke.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::PeerRefusal;
using qor::testing::FakeApp;
using qor::testing::PutF32;
using qor::testing::PutI32;
using qor::testing::PutU16;

// Appends the four letters of a record tag without a length or a closing zero, so the tag must
// hold at least four characters. A record's numbers start right behind it, at byte 4.
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A numbering record: scenario (local) key to this player's place.
void AddId(CGlobalMap& map, int localIndex, int localOwner, int index, int side) {
  // Both sub numbers stay 0 because holes and obstacles are told apart here by index and owner
  // alone. The map takes ownership of the record, so callers keep no pointer to it.
  auto r = std::make_unique<CGlobalIndex>();
  r->m_localIndex = localIndex;
  r->m_localSub = 0;
  r->m_localOwner = localOwner;
  r->m_globalIndex = index;
  r->m_globalSub = 0;
  r->m_globalOwner = side;
  map.Add(std::move(r));
}

// The flag picks only the class; the side an obstacle belongs to is decided by the array the
// caller adds it to. The fixture below passes true for sides 1 and 2, so both hold CEnemyObstacle
// objects.
std::unique_ptr<CObstacle> Obstacle(float x, float y, int type, bool enemy) {
  if (enemy)
    return std::make_unique<CEnemyObstacle>(x, y, 1600, 10, 40, 50, type, CTimeSpan(), nullptr, nullptr);
  return std::make_unique<CObstacle>(x, y, 1600, 10, 40, 50, type, CTimeSpan(), nullptr);
}

std::unique_ptr<CHole> Hole(float x, float y, int kind) {
  auto h = std::make_unique<CHole>();
  h->m_x = x;
  h->m_y = y;
  h->m_kind = kind;
  return h;
}

// Fill looks up each hole's scenario number by its place on side 0, and Pack writes a 16-bit count
// and then the entries. An entry is a tag of 4 bytes, index and owner of 2 each, and x, y and kind
// of 4 each: 20 bytes, so two holes give 2 + 2 * 20 = 42.
TEST(SyncPayloads, AHoleListOfTwoHolesIsTwoPlusTwoTimesTwentyBytes) {
  CHoleArray holes;
  holes.Add(Hole(12.5f, 30.0f, CHole::kVehicle));
  holes.Add(Hole(40.0f, 8.25f, CHole::kDismount));
  CGlobalMap ids;
  AddId(ids, 3, 1, 0, 0);  // an enemy player's own hole 0 is the scenario's enemy hole 3
  // This record has the same place 0 but lies on side 1. A lookup that ignored the side could pick
  // it and send index 0, owner 0 instead of index 3, owner 1.
  AddId(ids, 0, 0, 0, 1);
  AddId(ids, 4, 1, 1, 0);
  CSyncHoleListMessage message;
  message.Fill(&holes, &ids);
  std::vector<uint8_t> expected;
  PutU16(expected, 2);
  // The kinds are written as plain numbers, 2 for kVehicle and 1 for kDismount, so renumbering the
  // enum fails here instead of silently changing the bytes between players.
  for (auto [index, x, y, kind] : {std::tuple{3, 12.5f, 30.0f, 2}, std::tuple{4, 40.0f, 8.25f, 1}}) {
    PutTag(expected, "HOLQ");
    PutU16(expected, uint16_t(index));
    PutU16(expected, 1);
    PutF32(expected, x);
    PutF32(expected, y);
    PutI32(expected, kind);
  }
  const std::vector<uint8_t> bytes = message.Pack();
  ASSERT_EQ(bytes.size(), 42u);
  EXPECT_EQ(bytes, expected);

  CSyncHoleListMessage back;
  ASSERT_TRUE(back.Unpack(bytes.data(), bytes.size()));
  ASSERT_EQ(back.m_entries.size(), 2u);
  EXPECT_EQ(back.m_entries[1].index, 4);
  EXPECT_EQ(back.m_entries[1].owner, 1);
  EXPECT_EQ(back.m_entries[1].y, 8.25f);
  EXPECT_EQ(back.m_entries[1].kind, 1);
  // Packing the decoded message again covers the fields that are not compared one by one above.
  EXPECT_EQ(back.Pack(), bytes);

  // A hole without a shared number travels as an all-zero entry; no array
  // sends nothing.
  CGlobalMap none;
  CSyncHoleListMessage unnamed;
  unnamed.Fill(&holes, &none);
  std::vector<uint8_t> zeros(42, 0);
  // The low byte of the count comes first. The count stays 2 although neither hole has a number,
  // so the payload keeps its 42 bytes and each entry its place in the list.
  zeros[0] = 2;
  EXPECT_EQ(unnamed.Pack(), zeros);
  CSyncHoleListMessage empty;
  empty.Fill(nullptr, &ids);
  EXPECT_EQ(empty.Pack(), (std::vector<uint8_t>{0, 0}));
}

// An obstacle entry is 24 bytes: tag, 16-bit index and owner, x, y, attitude and the time in whole
// seconds. The wire obstacle has index 0 and owner 0 itself, so those two zeros do not mark an
// entry as empty; its tag and values set it apart from the chemical area's zeros.
TEST(SyncPayloads, AnObstacleListSendsChemicalAreasAsZeroEntries) {
  CObstacleArray own;
  own.Add(Obstacle(100.0f, 50.0f, CObstacle::kWire, false));
  own.GetAt(0)->m_attitude = 800;
  own.GetAt(0)->m_time = CTimeSpan(3600);
  own.Add(std::make_unique<CChem>(10.0f, 10.0f, 20, 100, CTimeSpan(600)));
  CGlobalMap ids;
  ids.AddIdentity(2, 0, 0, 0, 0);
  CSyncObstacleListMessage message;
  message.Fill(&own, &ids);
  std::vector<uint8_t> expected;
  PutU16(expected, 2);
  PutTag(expected, "OSBQ");
  PutU16(expected, 0);
  PutU16(expected, 0);
  PutF32(expected, 100.0f);
  PutF32(expected, 50.0f);
  PutI32(expected, 800);
  PutI32(expected, 3600);
  // The chemical area still takes a full entry, without a tag, so it is included in the count of 2
  // and the reader can step over it by the fixed entry length.
  expected.insert(expected.end(), 24, 0);
  const std::vector<uint8_t> bytes = message.Pack();
  EXPECT_EQ(bytes.size(), 2u + 2 * 24);
  EXPECT_EQ(bytes, expected);
  CSyncObstacleListMessage back;
  ASSERT_TRUE(back.Unpack(bytes.data(), bytes.size()));
  EXPECT_EQ(back.m_entries[0].seconds, 3600);
  EXPECT_TRUE(back.m_entries[1].IsEmpty());
  EXPECT_EQ(back.Pack(), bytes);
}

// Both record types come to 36 bytes by different layouts. A breach is tag 4, flag 4, four 16-bit
// words and five floats: 4 + 4 + 8 + 20. A smoke record is tag 4, flag 4, two floats, six words,
// one 32-bit number and two words: 4 + 4 + 8 + 12 + 4 + 4.
TEST(SyncPayloads, BreachAndLaidObstacleRecordsAreThirtySixBytes) {
  CSyncBreachMessage breach;
  // The sub number -99 does not travel. Only index 7, owner 1 and lane 2 are written, followed by
  // a zero word, which is why the checks after Unpack compare index and owner but not sub.
  breach.m_record = {true, {7, -99, 1}, 2, 10.0f, 20.0f, 30.0f, 40.0f, 4.5f};
  std::vector<uint8_t> expected;
  PutTag(expected, "BBRQ");
  PutI32(expected, 1);
  PutU16(expected, 7);
  PutU16(expected, 1);
  PutU16(expected, 2);
  PutU16(expected, 0);
  for (float f : {10.0f, 20.0f, 30.0f, 40.0f, 4.5f}) PutF32(expected, f);
  const std::vector<uint8_t> bytes = breach.Pack();
  ASSERT_EQ(bytes.size(), 36u);
  EXPECT_EQ(bytes, expected);
  CSyncBreachMessage backBreach;
  ASSERT_TRUE(backBreach.Unpack(bytes.data(), bytes.size()));
  EXPECT_EQ(backBreach.m_record.object.index, 7);
  EXPECT_EQ(backBreach.m_record.object.owner, 1);
  EXPECT_EQ(backBreach.m_record.laneIndex, 2);
  EXPECT_EQ(backBreach.m_record.width, 4.5f);
  EXPECT_EQ(backBreach.Pack(), bytes);

  FakeApp app;
  // FillObstacle takes the sender's team from the application state, so the flag must be set
  // before the call. It comes out as the word 1 at byte 32.
  app.State().enemyTeam = true;
  CSyncSmokeMessage laid;
  laid.FillObstacle(150.0f, 60.0f, 20, 80, 40, 3200);
  expected.clear();
  PutTag(expected, "SMKQ");
  PutI32(expected, 1);
  PutF32(expected, 150.0f);
  PutF32(expected, 60.0f);
  // For a laid obstacle the words from byte 16 on are width, length, density and attitude. The
  // 32-bit number at byte 28 stays 0, because only a cloud uses it.
  for (int v : {20, 80, 40, 3200, 0, 0}) PutU16(expected, uint16_t(v));
  PutI32(expected, 0);
  PutU16(expected, 1);
  PutU16(expected, 0);
  ASSERT_EQ(laid.Pack().size(), 36u);
  EXPECT_EQ(laid.Pack(), expected);
  CSyncSmokeMessage backLaid;
  ASSERT_TRUE(backLaid.Unpack(expected.data(), expected.size()));
  EXPECT_TRUE(backLaid.m_obstacle);
  EXPECT_EQ(backLaid.m_first, 20);
  EXPECT_EQ(backLaid.m_second, 80);
  EXPECT_EQ(backLaid.m_third, 40);
  EXPECT_EQ(backLaid.m_attitude, 3200);
  EXPECT_EQ(backLaid.m_enemyTeam, 1);
  EXPECT_EQ(backLaid.Pack(), expected);

  CSyncSmokeMessage cloud;
  cloud.FillCloud(150.0f, 60.0f, 25, 120, 70, 1);
  expected.clear();
  PutTag(expected, "SMKQ");
  PutI32(expected, 0);
  PutF32(expected, 150.0f);
  PutF32(expected, 60.0f);
  // A cloud reuses the same 36 bytes differently: its words start with 120 and 70, the cloud kind
  // sits in the fifth word, and the radius 25 goes into the 32-bit number at byte 28. Unpack must
  // therefore read the flag at byte 4 before it can tell where m_first comes from.
  for (int v : {120, 70, 0, 0, 1, 0}) PutU16(expected, uint16_t(v));
  PutI32(expected, 25);
  // The team word is 0 although the application state still has enemyTeam set: a cloud carries no
  // team.
  PutU16(expected, 0);
  PutU16(expected, 0);
  EXPECT_EQ(cloud.Pack(), expected);
  CSyncSmokeMessage backCloud;
  ASSERT_TRUE(backCloud.Unpack(expected.data(), expected.size()));
  EXPECT_FALSE(backCloud.m_obstacle);
  EXPECT_EQ(backCloud.m_first, 25);
  EXPECT_EQ(backCloud.m_cloudKind, 1);
  EXPECT_EQ(backCloud.Pack(), expected);
}

TEST(SyncPayloads, APassArchiveIsReadOnlyThroughItsChecks) {
  FakeApp app;
  CSyncPassMessage pass(CSyncPassMessage::kHoles);
  pass.m_sender = "Ann";
  pass.m_objects = {{2, 0, 1}, {5, 0, 2}};
  const std::vector<uint8_t> bytes = pass.Pack();
  // The receiver derives the kind from the message type, 22 for holes, and gives it to the
  // constructor before any byte is read.
  CSyncPassMessage back(CSyncPassMessage::KindOfType(22));
  ASSERT_TRUE(back.Unpack(bytes.data(), bytes.size()));
  EXPECT_EQ(back.m_kind, CSyncPassMessage::kHoles);
  EXPECT_EQ(back.Type(), 22);
  EXPECT_EQ(back.m_sender, "Ann");
  ASSERT_EQ(back.m_objects.size(), 2u);
  EXPECT_EQ(back.m_objects[1].index, 5);
  EXPECT_EQ(back.m_objects[1].owner, 2);
  EXPECT_EQ(CSyncPassMessage::KindOfType(21), CSyncPassMessage::kObstacles);
  EXPECT_EQ(CSyncPassMessage::KindOfType(11), CSyncPassMessage::kUnits);

  // Cut anywhere, or holding another class than CCarriedUnit: refused.
  for (size_t n = 0; n < bytes.size(); ++n) {
    CSyncPassMessage cut;
    EXPECT_FALSE(cut.Unpack(bytes.data(), n)) << n;
    EXPECT_TRUE(cut.m_objects.empty());
  }
  std::vector<uint8_t> wrongClass;
  {
    // Writes a sender, two empty arrays and then one CContact, so the archive is well formed and
    // the class of its object is what has to be refused.
    CArchive ar(&wrongClass);
    std::string sender = "Eve";
    ar.String(sender);
    std::vector<std::string> names;
    ar.StringArray(names);
    std::vector<uint16_t> values;
    ar.WordArray(values);
    qor::ObArray<CContact> contacts;
    contacts.Add(std::make_unique<CContact>(1.0f, 2.0f));
    contacts.SerializeItems(ar);
    ar.Flush();
  }
  // The target still holds the pass read before. A refused archive must not overwrite any of it,
  // so the sender stays "Ann" and does not become "Eve".
  EXPECT_FALSE(back.Unpack(wrongClass.data(), wrongClass.size()));
  EXPECT_EQ(back.m_sender, "Ann");
  EXPECT_EQ(back.m_objects.size(), 2u);

  // The length travels as 16 bits: a pass that would reach 32768 bytes is
  // not sent.
  app.State().multiplayerSession = true;
  // SendTo takes a place in this list: 1 is "Bob", 2 has an empty name and 3 lies past the end.
  // Only the first can be sent to.
  app.State().sessionPlayerNames = {"Ann", "Bob", ""};
  EXPECT_TRUE(pass.SendTo(1));
  EXPECT_FALSE(pass.SendTo(2));  // no name
  EXPECT_FALSE(pass.SendTo(3));
  CSyncPassMessage huge(CSyncPassMessage::kObstacles);
  // Six thousand objects take the archive past 32767 bytes, the largest length a signed 16-bit
  // number can hold. The size check below proves that the refusal is tested with a pass of that
  // size.
  huge.m_objects.assign(6000, qor::SharedId{1, 0, 1});
  EXPECT_GE(huge.Pack().size(), 32768u);
  EXPECT_FALSE(huge.SendTo(1));
  // Only the pass to "Bob" reached the application; the refused sends left no entry behind.
  ASSERT_EQ(app.syncSentTo.size(), 1u);
  EXPECT_EQ(app.syncSentTo[0].player, "Bob");
  EXPECT_EQ(app.syncSentTo[0].payload, bytes);
}

// What a peer's records may change on this player's map: objects of the
// other sides by their scenario numbering; never his own side's positions.
class ReceivedRecords : public ::testing::Test {
 protected:
  // Each side gets one obstacle and one hole at x = 100, 200 and 300 for sides 0, 1 and 2, all at
  // y = 50. The objects go in before the global maps are rebuilt, so that they can be named as
  // index 0 of their side.
  ReceivedRecords() {
    app.State().multiplayerSession = true;
    for (int side : {0, 1, 2}) {
      obstacles.CreateSideArray(side)->Add(
          Obstacle(100.0f + 100.0f * float(side), 50, CObstacle::kMineField, side != 0));
      holes.CreateSideArray(side)->Add(Hole(100.0f + 100.0f * float(side), 50, CHole::kVehicle));
    }
    obstacles.RebuildGlobalMap();
    holes.RebuildGlobalMap();
    // A numbering record that names a place beyond the arrays.
    AddId(*obstacles.GetGlobalMap(), 9, 1, 999, 1);
    // Identity 9 of side 1 is found in the numbering but leads past an array of one object, while
    // identity 7 is not found at all. The damaged payloads use both, so the lookup and the check
    // of the place it yields are tested apart.
    AddId(*holes.GetGlobalMap(), 9, 1, 999, 1);
  }
  // Positions and lanes of every object, to compare before and after.
  std::string State() {
    // Flattening everything to text lets one comparison cover all three sides. The array size is
    // included so that an added obstacle shows even if the others stay as they were. Smoke clouds
    // are not part of it and need their own check.
    std::string s;
    for (int side : {0, 1, 2}) {
      for (const auto& o : *obstacles.GetSideArray(side)) {
        s += std::to_string(o->m_x) + "," + std::to_string(o->m_y) + "," + std::to_string(o->m_attitude) +
             "," + std::to_string(o->m_time.GetTotalSeconds()) + " lanes " +
             std::to_string(o->GetBreaches()->GetSize()) + "; ";
      }
      for (const auto& h : *holes.GetSideArray(side)) {
        s += std::to_string(h->m_x) + "," + std::to_string(h->m_y) + " k" + std::to_string(h->m_kind) + "; ";
      }
      s += std::to_string(obstacles.GetSideArray(side)->GetSize()) + " | ";
    }
    return s;
  }
  static std::vector<uint8_t> ObstacleList(std::vector<CSyncObstacleListMessage::Entry> entries) {
    CSyncObstacleListMessage m;
    // Going through Pack gives bad values a correct layout, so a refusal comes from the value and
    // not from a malformed payload.
    m.m_entries = std::move(entries);
    return m.Pack();
  }
  static std::vector<uint8_t> HoleList(std::vector<CSyncHoleListMessage::Entry> entries) {
    CSyncHoleListMessage m;
    m.m_entries = std::move(entries);
    return m.Pack();
  }
  static std::vector<uint8_t> Breach(int index, int owner, int lane, float x1) {
    CSyncBreachMessage m;
    // Both ends share the same x and run from y = 40 to y = 60, so the lane points due north and
    // its angle is known to be 0.
    m.m_record = {true, {index, -99, owner}, lane, x1, x1, 40.0f, 60.0f, 4.0f};
    return m.Pack();
  }

  FakeApp app;
  CQorObstacles obstacles;
  CQorHoles holes;
  CQorGameMap map;
  CSmokeArray smoke;
};

TEST_F(ReceivedRecords, WellFormedRecordsMoveThePeersObjects) {
  // Each sender moves his own side's obstacles only.
  const std::vector<uint8_t> list =
      ObstacleList({{0, 1, 210.0f, 55.0f, 800, 60}, {}, {0, 2, 310.0f, 65.0f, 0, 0}});
  // The length is 2 + 3 * 24 = 74. With sender 1 only the first entry counts: the empty one in the
  // middle is passed over and the one for side 2 is left for its own sender, so the obstacle there
  // stays at y = 50.
  EXPECT_EQ(obstacles.ApplyObstacleList(list.data(), 74, &map, 1), 1);
  EXPECT_EQ(obstacles.GetObstacle(0, 2)->m_y, 50.0f);
  EXPECT_EQ(obstacles.ApplyObstacleList(list.data(), 74, &map, 2), 1);
  EXPECT_EQ(obstacles.GetObstacle(0, 1)->m_x, 210.0f);
  EXPECT_EQ(obstacles.GetObstacle(0, 1)->m_attitude, 800);
  EXPECT_EQ(obstacles.GetObstacle(0, 1)->m_time.GetTotalSeconds(), 60);
  EXPECT_EQ(obstacles.GetObstacle(0, 2)->m_y, 65.0f);
  // One hole makes 2 + 20 = 22 bytes. The temporary vector lives until the end of the full
  // expression, so its data stays valid during the call.
  EXPECT_EQ(holes.ApplyHoleList(HoleList({{0, 2, 333.0f, 44.0f, CHole::kDismount}}).data(), 22, &map, 1), 0);
  EXPECT_EQ(holes.ApplyHoleList(HoleList({{0, 2, 333.0f, 44.0f, CHole::kDismount}}).data(), 22, &map, 2), 1);
  EXPECT_EQ(holes.GetHoleArrayItem(0, 2)->m_x, 333.0f);
  EXPECT_EQ(holes.GetHoleArrayItem(0, 2)->m_kind, CHole::kDismount);

  // A lane through this player's own mine field, then the same lane again
  // and one beyond the list: updated, then one appended.
  const std::vector<uint8_t> breach = Breach(0, 0, 0, 100.0f);
  // Unlike a list entry, a breach may name an obstacle of side 0, because peers can cut lanes
  // through this player's obstacles. The first call adds lane 0 and the second finds it and
  // updates it.
  ASSERT_EQ(obstacles.ApplyBreachRecord(breach.data(), breach.size(), &map), PeerRefusal::kNone);
  ASSERT_EQ(obstacles.ApplyBreachRecord(breach.data(), breach.size(), &map), PeerRefusal::kNone);
  const CBreachArray* lanes = obstacles.GetObstacle(0, 0)->GetBreaches();
  ASSERT_EQ(lanes->GetSize(), 1);
  EXPECT_EQ(lanes->GetAt(0)->m_width, 4.0f);
  EXPECT_EQ(lanes->GetAt(0)->m_angle, 0.0f);  // due north
  // Lane 5000 lies far past the one lane present. It is appended as lane 1; the array must not
  // grow to the number the peer sent.
  const std::vector<uint8_t> far = Breach(0, 0, 5000, 101.0f);
  ASSERT_EQ(obstacles.ApplyBreachRecord(far.data(), far.size(), &map), PeerRefusal::kNone);
  ASSERT_EQ(lanes->GetSize(), 2);
  EXPECT_EQ(lanes->GetAt(1)->m_x1, 101.0f);
}

TEST_F(ReceivedRecords, ALaidObstacleJoinsTheSideOfTheSendersTeam) {
  struct Case {
    bool ownEnemyTeam;
    int senderEnemyTeam;
    int side;
  };
  // The result depends only on whether the two teams match: equal flags give side 2, different
  // flags give side 1. A receiver with true and a sender with 1 are on one team, hence side 2.
  const Case cases[] = {{false, 0, 2}, {false, 1, 1}, {true, 1, 2}, {true, 0, 1}};
  float x = 500.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ownEnemyTeam << " " << c.senderEnemyTeam);
    // One application state plays both players. It holds the sender's team while the message is
    // filled and this player's team while the record is applied, so the order of these assignments
    // matters.
    app.State().enemyTeam = c.senderEnemyTeam != 0;
    CSyncSmokeMessage laid;
    laid.FillObstacle(x, 50.0f, 20, 80, 40, 1600);
    app.State().enemyTeam = c.ownEnemyTeam;
    const std::vector<uint8_t> bytes = laid.Pack();
    // The old size is also the index of the new obstacle, since it is appended at the end of its
    // side's array.
    const int before = obstacles.GetSideArray(c.side)->GetSize();
    ASSERT_EQ(obstacles.ApplySmokeRecord(bytes.data(), bytes.size(), &smoke, &map, c.side),
              PeerRefusal::kNone);
    ASSERT_EQ(obstacles.GetSideArray(c.side)->GetSize(), before + 1);
    const CObstacle* o = obstacles.GetObstacle(before, c.side);
    EXPECT_EQ(o->m_x, x);
    EXPECT_EQ(o->m_width, 20);
    EXPECT_EQ(o->m_length, 80);
    EXPECT_EQ(o->m_density, 40);
    // The obstacle counts as an enemy one on side 2 as well, even though its sender is on this
    // player's team.
    EXPECT_EQ(o->IsEnemy(), 1);
    x += 100.0f;
  }
  CSyncSmokeMessage cloud;
  cloud.FillCloud(150.0f, 60.0f, 25, 120, 70, 1);
  const std::vector<uint8_t> bytes = cloud.Pack();
  ASSERT_EQ(obstacles.ApplySmokeRecord(bytes.data(), bytes.size(), &smoke, &map, 1), PeerRefusal::kNone);
  ASSERT_EQ(smoke.GetSize(), 1);
  EXPECT_EQ(smoke.GetAt(0)->m_radius, 25.0f);
  EXPECT_EQ(smoke.GetAt(0)->m_timeToLive, 120);
  EXPECT_EQ(smoke.GetAt(0)->GetTypeId(), CSmoke::kSmoke);
}

TEST_F(ReceivedRecords, DamagedPayloadsChangeNothingTheyMustNot) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<uint8_t> countBeyond = ObstacleList({{0, 1, 210.0f, 55.0f, 800, 60}});
  // The list claims two entries but has bytes for one, 26 instead of 50. The entry it does hold
  // would be valid, so the expected result of 0 shows that such a list is refused whole.
  countBeyond[0] = 2;
  std::vector<uint8_t> holeCountBeyond = HoleList({{0, 1, 210.0f, 55.0f, 1}});
  holeCountBeyond[0] = 0xFF;
  std::vector<uint8_t> negativeCount = HoleList({});
  // Sets the top bit of the 16-bit count, which turns 0 into -32768 when read as signed.
  negativeCount[1] = 0x80;
  std::vector<uint8_t> shortBreach = Breach(0, 1, 0, 200.0f);
  shortBreach.pop_back();
  std::vector<uint8_t> badKind = [] {
    CSyncSmokeMessage m;
    m.FillCloud(150.0f, 60.0f, 25, 120, 70, 1);
    std::vector<uint8_t> b = m.Pack();
    // Byte 4 is the low byte of the flag behind the tag, where 1 means a laid obstacle and 0 a
    // cloud. The value 7 is neither.
    b[4] = 7;
    return b;
  }();
  auto laidAt = [](float x, float y) {
    CSyncSmokeMessage m;
    m.FillObstacle(x, y, 20, 80, 40, 1600);
    return m.Pack();
  };
  auto cloudOf = [](float x, int radius) {
    CSyncSmokeMessage m;
    m.FillCloud(x, 60.0f, radius, 120, 70, 1);
    return m.Pack();
  };

  enum Kind { kObstacleList, kHoleList, kBreach, kSmoke };
  struct Case {
    const char* what;
    Kind kind;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"short list", kObstacleList, {1}},
      {"empty payload", kHoleList, {}},
      {"count beyond the bytes", kObstacleList, countBeyond},
      {"hole count beyond the bytes", kHoleList, holeCountBeyond},
      {"negative count", kHoleList, negativeCount},
      {"unknown identity", kObstacleList, ObstacleList({{7, 1, 210.0f, 55.0f, 800, 60}})},
      {"unknown hole", kHoleList, HoleList({{7, 2, 210.0f, 55.0f, 1}})},
      {"index 999", kObstacleList, ObstacleList({{9, 1, 210.0f, 55.0f, 800, 60}})},
      {"hole index 999", kHoleList, HoleList({{9, 1, 210.0f, 55.0f, 1}})},
      {"x NaN", kObstacleList, ObstacleList({{0, 1, nan, 55.0f, 800, 60}})},
      {"hole y infinite", kHoleList, HoleList({{0, 1, 5.0f, std::numeric_limits<float>::infinity(), 1}})},
      {"negative x", kHoleList, HoleList({{0, 1, -5.0f, 5.0f, 1}})},
      {"hole kind 7", kHoleList, HoleList({{0, 1, 5.0f, 5.0f, 7}})},
      {"attitude beyond the circle", kObstacleList, ObstacleList({{0, 1, 210.0f, 55.0f, 70000, 60}})},
      {"negative time", kObstacleList, ObstacleList({{0, 1, 210.0f, 55.0f, 800, -5}})},
      {"own side 0 obstacle", kObstacleList, ObstacleList({{0, 0, 210.0f, 55.0f, 800, 60}})},
      {"own side 0 hole", kHoleList, HoleList({{0, 0, 210.0f, 55.0f, 1}})},
      {"short breach", kBreach, shortBreach},
      {"breach of an unknown obstacle", kBreach, Breach(7, 1, 0, 200.0f)},
      {"breach at index 999", kBreach, Breach(9, 1, 0, 200.0f)},
      {"breach x NaN", kBreach, Breach(0, 1, 0, nan)},
      {"terrain breach without terrain", kBreach,
       [] {
         CSyncBreachMessage m;
         m.m_record = {false, {0, -99, -99}, 0, 1.0f, 2.0f, 3.0f, 4.0f, 4.0f};
         return m.Pack();
       }()},
      {"smoke of unknown kind", kSmoke, badKind},
      {"laid obstacle at NaN", kSmoke, laidAt(nan, 50.0f)},
      {"laid obstacle off the map", kSmoke, laidAt(-1.0f, 50.0f)},
      {"cloud of no radius", kSmoke, cloudOf(150.0f, 0)},
      {"short smoke", kSmoke, std::vector<uint8_t>(35, 0)},
  };
  // Taken once before the loop, so each payload is compared with the untouched start and not with
  // what the one before it left.
  const std::string before = State();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    switch (c.kind) {
      case kObstacleList:
        // The list calls return how many entries they applied, here 0, while the single-record
        // calls return a reason; for those, any value other than kNone passes.
        EXPECT_EQ(obstacles.ApplyObstacleList(c.bytes.data(), c.bytes.size(), &map, 1), 0);
        break;
      case kHoleList: EXPECT_EQ(holes.ApplyHoleList(c.bytes.data(), c.bytes.size(), &map, 1), 0); break;
      case kBreach:
        EXPECT_NE(obstacles.ApplyBreachRecord(c.bytes.data(), c.bytes.size(), &map), PeerRefusal::kNone);
        break;
      case kSmoke:
        EXPECT_NE(obstacles.ApplySmokeRecord(c.bytes.data(), c.bytes.size(), &smoke, &map, 1),
                  PeerRefusal::kNone);
        break;
    }
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(smoke.IsEmpty());
  }
  // A list with a bad entry still applies its good ones.
  const std::vector<uint8_t> mixed =
      ObstacleList({{0, 0, 1.0f, 1.0f, 0, 0}, {0, 1, nan, 1.0f, 0, 0}, {0, 2, 333.0f, 44.0f, 0, 0}});
  // The sender is side 2, so the entry for side 0 and the one with NaN are skipped and the third
  // is applied. A wrong value costs only its own entry, unlike a wrong count.
  EXPECT_EQ(obstacles.ApplyObstacleList(mixed.data(), mixed.size(), &map, 2), 1);
  EXPECT_EQ(obstacles.GetObstacle(0, 2)->m_x, 333.0f);
  EXPECT_EQ(obstacles.GetObstacle(0, 0)->m_x, 100.0f);
}

}  // namespace
