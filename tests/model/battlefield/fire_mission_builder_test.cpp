// The builder's fire-mission steps: copies, the clock test's step and the
// range test of a unit's first planned mission.
#include <gtest/gtest.h>

#include <memory>

#include "model/battlefield/fire_mission.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_array.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::testing::Store;

// The target lies at (30, 40), which is 50 from the origin; the range test depends on that.
std::unique_ptr<CFireMission> Mission(int64_t due, int count, int ammoIndex = 0) {
  return std::make_unique<CFireMission>(30.0f, 40.0f, 1, ammoIndex, CTimeSpan(0), CTimeSpan(due), count, 2,
                                        1600, qor::kMethodTimeOnTarget, 7, "AB1234");
}

TEST(FireMissionClockTest, AMissionStaysThreeStepsFromItsTimeOn) {
  CFireMission m = *Mission(60, 0);
  // From the due time on, a call adds one to the count, and the call that takes it to 4 returns
  // false: 60, 61 and 62 give 1, 2 and 3, then 63 ends the mission.
  const struct {
    int64_t elapsed;
    bool stays;
    int count;
  } steps[] = {{59, true, 0}, {60, true, 1}, {61, true, 2}, {62, true, 3}, {63, false, 4}};
  for (const auto& s : steps) {
    EXPECT_EQ(m.StepClockTest(CTimeSpan(s.elapsed)), s.stays) << s.elapsed;
    EXPECT_EQ(m.m_count, s.count) << s.elapsed;
  }
}

TEST(FireMissionClockTest, TheListDropsEachMissionThatIsDone) {
  CFireMissionArray list;
  list.Add(Mission(60, 0));
  list.Add(nullptr);
  list.Add(Mission(60, 3));  // goes at its first step
  list.Add(Mission(100, 0));
  EXPECT_EQ(list.StepClockTest(CTimeSpan(60)), 1);
  // The mission that entered with 3 went to 4 and is gone. The null entry stays and keeps its
  // place, so the mission due at 100 is now at index 2.
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.GetAt(0)->m_count, 1);
  EXPECT_EQ(list.GetAt(2)->m_count, 0);
  for (int64_t t : {61, 62}) EXPECT_EQ(list.StepClockTest(CTimeSpan(t)), 0);
  EXPECT_EQ(list.StepClockTest(CTimeSpan(63)), 1);
  EXPECT_EQ(list.GetSize(), 2);
}

TEST(FireMissionCopies, ACopyContinuesTheCountWithoutAMarker) {
  CFireMission source = *Mission(60, 0);
  source.StepClockTest(CTimeSpan(60));
  source.StepClockTest(CTimeSpan(61));
  CFireMission copy(source);
  EXPECT_EQ(Store(copy), Store(source));
  EXPECT_EQ(copy.m_count, 2);
  EXPECT_FALSE(copy.HasValidMarker());
  // The copy goes on from 2, so it has one step left before the one that ends it. The source keeps
  // its own count.
  EXPECT_TRUE(copy.StepClockTest(CTimeSpan(62)));
  EXPECT_FALSE(copy.StepClockTest(CTimeSpan(63)));
  EXPECT_EQ(source.m_count, 2);

  CFireMissionArray list;
  list.Add(Mission(10, 1));
  list.Add(Mission(20, 2));
  CFireMissionArray copied(list);
  ASSERT_EQ(copied.GetSize(), 2);
  EXPECT_NE(copied.GetAt(0), list.GetAt(0));
  EXPECT_EQ(Store(copied), Store(list));
}

TEST(FireMissionRange, FirstBeyondRangeByTheSelectedAmmunition) {
  CIFAmmoArray ammo;
  auto shortRound = std::make_unique<CIFAmmo>();
  shortRound->m_range = 50;  // the target is 50 from the origin
  ammo.Add(std::move(shortRound));
  auto longRound = std::make_unique<CIFAmmo>();
  longRound->m_range = 51;
  ammo.Add(std::move(longRound));
  ammo.Add(nullptr);

  // A target exactly at the range counts as beyond it: 50 against 50 is true, 50 against 51 is
  // false. Index 2 is a null entry, and 3 and -1 lie outside the list; without a round to measure
  // by, the answer is false.
  const struct {
    int ammoIndex;
    bool beyond;
  } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {-1, false}};
  for (const auto& c : cases) {
    CFireMissionArray list;
    list.Add(Mission(0, 0, c.ammoIndex));
    EXPECT_EQ(list.IsFirstBeyondRange(0.0f, 0.0f, &ammo), c.beyond) << c.ammoIndex;
  }
  CFireMissionArray empty;
  EXPECT_FALSE(empty.IsFirstBeyondRange(0, 0, &ammo));
  // The null entry is not passed over: the second mission would be beyond the range of round 0,
  // but the first place alone decides.
  CFireMissionArray nullFirst;
  nullFirst.Add(nullptr);
  nullFirst.Add(Mission(0, 0));
  EXPECT_FALSE(nullFirst.IsFirstBeyondRange(0, 0, &ammo));
}

}  // namespace
