/*
 * Steps a carrier's door, dismount and mount timers, and checks its capacity, its status text, the
 * loss of its cargo and the cancelling of a transfer. StepTimers spends the seconds it is given on
 * the door first and then on the passenger, and reports a finished passenger as a result bit.
 * Cargo is held as unit numbers and not as pointers, so destroying a carrier looks its load up
 * through the units object. The value -99 stands for no unit, no carrier or no answer throughout.
 */
#include "model/units/ucap_carriers.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/equipment/vcap_carriers.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_fixtures.h"

namespace qor::testing {
namespace {

TEST(CarrierTimers, DoorThenPassengerThenClose) {
  CUCapPersonnelCarrier carrier;
  EXPECT_EQ(carrier.StepTimers(4), 0);  // closed
  carrier.m_open = 1;
  carrier.m_disembarking = 1;
  carrier.m_doorTimer = 3;
  carrier.m_dismountTimer = 5;
  // Of the 4 seconds, 3 finish the door and the spare one goes to the passenger, taking the
  // dismount timer from 5 to 4. The next 4 seconds bring it to 0, and bit 0x2 reports that.
  EXPECT_EQ(carrier.StepTimers(4), 0);
  EXPECT_EQ(carrier.m_dismountTimer, 4);
  EXPECT_EQ(carrier.StepTimers(4), 0x2);

  carrier.m_disembarking = 0;
  carrier.m_doorTimer = 2;
  EXPECT_EQ(carrier.StepTimers(1), 0);
  EXPECT_EQ(carrier.m_open, 1);
  EXPECT_EQ(carrier.StepTimers(1), 0);
  EXPECT_EQ(carrier.m_open, 0);

  carrier.m_open = carrier.m_mounting = 1;
  carrier.m_mountTimer = 2;
  EXPECT_EQ(carrier.StepTimers(3), 0x4);
}

TEST(CarrierTimers, TeamAsksToLeaveAfterItsDismountTime) {
  CUCapDismount team;
  team.m_dismountTime = CTimeSpan(100);
  // The clock is past the dismount time here, but a team without a carrier has nothing to leave.
  // With a carrier set, the time must be passed and not just reached: 100 gives 0 and 101 gives
  // 0x8.
  EXPECT_EQ(team.Update(0, 1, CTimeSpan(200), nullptr, nullptr, nullptr, 0.0f, nullptr, nullptr, 0, 0), 0);
  team.m_carrierUnit = 4;
  team.m_carrierArray = 0;
  team.m_carrierSide = 0;
  EXPECT_EQ(team.Update(0, 1, CTimeSpan(100), nullptr, nullptr, nullptr, 0.0f, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(team.Update(0, 1, CTimeSpan(101), nullptr, nullptr, nullptr, 0.0f, nullptr, nullptr, 0, 0), 0x8);
  team.SetSide(1);
  EXPECT_EQ(team.m_carrierUnit, -99);
}

TEST(CarrierCapacity, StatusRoomAndTeamsOnly) {
  CVCapPersonnelCarrier record;
  record.m_numberOfDismounts = 6;
  CUCapPersonnelCarrier carrier;
  EXPECT_EQ(carrier.GetStatusText(&record, nullptr), "- Carrier empty\r\n- Carrier is closed\r\n");
  for (int i = 0; i < 6; ++i) carrier.m_carried.Add(std::make_unique<CCarriedUnit>(i, 0, 0));
  EXPECT_EQ(carrier.GetStatusText(&record, nullptr), "- Carrier full\r\n- Carrier is closed\r\n");
  EXPECT_EQ(carrier.GetFreeCapacity(&record), 0);
  // Without a vehicle record there is no capacity to count from, so the answer is -99 and not 0,
  // which would mean full.
  EXPECT_EQ(carrier.GetFreeCapacity(nullptr), -99);
  int bits = 0;
  EXPECT_FALSE(carrier.HasRoom(nullptr, nullptr, &record, false, &bits));
  // Five of six places are now taken. The check passes with the fourth argument false and fails
  // with it true, while the carrier is still closed.
  carrier.m_carried.RemoveAt(0);
  EXPECT_TRUE(carrier.HasRoom(nullptr, nullptr, &record, false, &bits));
  EXPECT_EQ(bits, vcap::kPersonnelCarrier);
  EXPECT_FALSE(carrier.HasRoom(nullptr, nullptr, &record, true, nullptr));
  carrier.m_open = 1;
  carrier.m_disembarking = 1;
  EXPECT_EQ(carrier.GetStatusText(&record, nullptr),
            "- Carrier contains personnel\r\n- All personnel are disembarking from this carrier\r\n");

  CUnit team;
  team.m_capabilities->Add(std::make_unique<CUCapDismount>());
  CUnit tank;
  EXPECT_TRUE(carrier.CanTake(&record, &team, nullptr, nullptr));
  EXPECT_FALSE(carrier.CanTake(&record, &tank, nullptr, nullptr));
}

// A carrier (0) holding itself, a team (1) and a second carrier (2) that
// holds the first again: each is destroyed once.
TEST(CarrierCargo, DestroyingACarrierWalksItsCargoOnce) {
  FakeUnits units;
  CUnit first;
  CUnit team;
  CUnit second;
  auto makeCarrier = [](CUnit& unit, std::initializer_list<int> cargo) {
    auto carrier = std::make_unique<CUCapPersonnelCarrier>();
    for (int i : cargo) carrier->m_carried.Add(std::make_unique<CCarriedUnit>(i, 0, 0));
    unit.m_capabilities->Add(std::move(carrier));
  };
  // The cargo forms two loops, 0 in 0 and 0 in 2 in 0. A walk that did not stop at units already
  // destroyed would never end; three marks show that it does.
  makeCarrier(first, {0, 1, 2});
  makeCarrier(second, {0});
  units.units[{0, 0, 0}] = &first;
  units.units[{1, 0, 0}] = &team;
  units.units[{2, 0, 0}] = &second;
  first.Destroy(0, 0, &units, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(team.m_destroyed && second.m_destroyed);
  EXPECT_EQ(units.markedDestroyed.size(), 3u);
}

TEST(CarrierCargo, CancellingATransferReleasesTheMountingUnitAndCloses) {
  TwoVehicleDatabase data;
  CUCapPersonnelCarrier carrier;
  EXPECT_EQ(carrier.CancelTransfer(&data.db, 0), -99);  // nothing runs
  carrier.m_open = carrier.m_mounting = carrier.m_disembarking = 1;
  carrier.m_mountingUnit = 7;
  carrier.m_doorTimer = 5;
  EXPECT_EQ(carrier.CancelTransfer(&data.db, 1), -99);  // a team has no carrier
  // The result names the unit that was mounting, so the caller can release it. The running door
  // time of 5 is replaced, and the next step closes the door.
  EXPECT_EQ(carrier.CancelTransfer(&data.db, 0), 7);
  EXPECT_EQ(carrier.m_mounting + carrier.m_disembarking, 0);
  EXPECT_EQ(carrier.m_mountingUnit, -99);
  EXPECT_EQ(carrier.m_doorTimer, 0);  // the record's closing time
  EXPECT_EQ(carrier.StepTimers(1), 0);
  EXPECT_EQ(carrier.m_open, 0);
}

}  // namespace
}  // namespace qor::testing
