/*
 * Checks the stored form of one fire mission and of a list of missions, byte for byte. A planned
 * mission and its hand-written bytes are the reference: one test stores and loads them directly,
 * and the list tests put the list's count and class tags in front of the same bytes. The last test
 * damages a good list in several ways and expects every load to throw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/fire_mission.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::testing::Layout;
using qor::testing::Load;
using qor::testing::Store;

// Every argument has its counterpart in PlannedMissionBytes, so the two change together. The
// constructor takes the method of control before the order code, the stored record the other way
// round.
CFireMission PlannedMission() {
  return CFireMission(123.5f, -7.25f, 0x100, 3, CTimeSpan(70000), CTimeSpan(86465), 4, 1, 6399,
                      qor::kMethodImmediate, 2, "AB1234");
}

std::vector<uint8_t> PlannedMissionBytes() {
  return Layout()
      .F32(123.5f)
      .F32(-7.25f)
      .I16(0x100)
      .I16(3)
      .I32(70000)
      .I32(86465)
      .I16(4)
      .I16(1)
      .I16(6399)
      .I16(2)  // order code before the method of control
      .I16(4)
      .Str("AB1234")
      .bytes;
}

TEST(FireMissionStorage, RecordHasItsStoredLayoutAndReadsBack) {
  CFireMission planned = PlannedMission();
  EXPECT_EQ(Store(planned), PlannedMissionBytes());

  CFireMission back;
  Load(back, PlannedMissionBytes());
  EXPECT_EQ(back.m_targetX, 123.5f);
  EXPECT_EQ(back.m_targetY, -7.25f);
  EXPECT_EQ(back.m_roundType, 0x100);
  EXPECT_EQ(back.m_ammoIndex, 3);
  EXPECT_EQ(back.m_startTime.GetTotalSeconds(), 70000);
  EXPECT_EQ(back.m_missionTime.GetTotalSeconds(), 86465);
  EXPECT_EQ(back.m_count, 4);
  EXPECT_EQ(back.m_sheafOrSide, 1);
  EXPECT_EQ(back.m_attitude, 6399);
  EXPECT_EQ(back.m_orderCode, 2);
  EXPECT_EQ(back.m_methodOfControl, qor::kMethodImmediate);
  EXPECT_EQ(back.m_label, "AB1234");
  EXPECT_FALSE(back.HasValidMarker());
}

// In 16 bits -99 is 0xFF9D, which would come back as 65437 without sign extension. The load goes
// into a planned mission, so a label or number left over from it would show.
TEST(FireMissionStorage, BurstMarkerValuesComeBackSignExtended) {
  CFireMission burst;
  burst.m_roundType = -99;
  burst.m_ammoIndex = -99;
  burst.m_attitude = -99;
  burst.m_count = -1;
  CFireMission back = PlannedMission();
  Load(back, Store(burst));
  EXPECT_EQ(back.m_roundType, -99);
  EXPECT_EQ(back.m_ammoIndex, -99);
  EXPECT_EQ(back.m_attitude, -99);
  EXPECT_EQ(back.m_count, -1);
  EXPECT_EQ(back.m_label, "");
}

TEST(FireMissionStorage, ListRoundTripsByteForByteAndCopiesDeeply) {
  CFireMissionArray list;
  list.Add(std::make_unique<CFireMission>(PlannedMission()));
  list.Add(std::make_unique<CFireMission>());
  list.m_lastTick = 5;
  list.m_carry = 7;

  // Count 2, then the tag 0xFFFF for a class not yet named, schema 1 and the 12 letters of the
  // class name.
  std::vector<uint8_t> expected = Layout().I16(2).I16(0xFFFF).I16(1).I16(12).bytes;
  expected.insert(expected.end(), {'C', 'F', 'i', 'r', 'e', 'M', 'i', 's', 's', 'i', 'o', 'n'});
  const std::vector<uint8_t> first = PlannedMissionBytes();
  expected.insert(expected.end(), first.begin(), first.end());
  // Low byte first this is 0x8001: the high bit marks a class reference and 1 is the first class
  // named.
  expected.push_back(0x01);  // the class already named: its back-reference
  expected.push_back(0x80);
  const std::vector<uint8_t> empty = Store(*list[1]);
  expected.insert(expected.end(), empty.begin(), empty.end());
  const std::vector<uint8_t> bytes = Store(list);
  EXPECT_EQ(bytes, expected);

  CFireMissionArray back;
  Load(back, bytes);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(Store(back), bytes);
  EXPECT_EQ(back.m_lastTick, 0u);  // clock reads are not stored

  CFireMissionArray copy(list);
  ASSERT_EQ(copy.GetSize(), 2);
  // A shallow copy would share the pointers, and two lists would own the same missions.
  EXPECT_NE(copy[0], list[0]);
  EXPECT_EQ(Store(copy), bytes);
  EXPECT_EQ(copy.m_lastTick, 0u);
}

TEST(FireMissionStorage, DamagedListsFailWithTheArchiveError) {
  CFireMissionArray list;
  list.Add(std::make_unique<CFireMission>(PlannedMission()));
  const std::vector<uint8_t> good = Store(list);

  std::vector<std::vector<uint8_t>> cases;
  // Cuts at every length from one byte to one short of the whole.
  for (size_t cut = 1; cut < good.size(); ++cut) cases.emplace_back(good.begin(), good.begin() + cut);
  auto bad = good;
  // Offset 8 is the name's first letter, after four 16-bit values: count, tag, schema and name
  // length.
  bad[8] = 'X';  // an unknown class name
  cases.push_back(bad);
  bad = good;
  bad[0] = 200;  // more missions than bytes
  cases.push_back(bad);
  // A class that is no fire mission where a mission belongs.
  std::vector<uint8_t> wrong = Layout().I16(1).I16(0xFFFF).I16(1).I16(17).bytes;
  // The name has its stated 17 letters and the two zero bytes are an empty list's count, so only
  // the class itself is wrong.
  for (char c : std::string("CFireMissionArray")) wrong.push_back(static_cast<uint8_t>(c));
  wrong.push_back(0);
  wrong.push_back(0);
  cases.push_back(wrong);
  for (size_t i = 0; i < cases.size(); ++i) {
    CFireMissionArray loaded;
    EXPECT_THROW(Load(loaded, cases[i]), qor::ArchiveError) << i;
  }
}

}  // namespace
