/*
 * Runs a carrier and its passengers through boarding, unloading, cancelling and the checks that
 * allow them. The fixture registers one carrier as unit 0 and twelve teams after it in a fake
 * units component, which the carrier's methods use to turn indexes into units. Outside the
 * deployment phase a load or unload is a dialogue: LoadCargo or UnloadCargo starts the countdowns,
 * StepTimers runs them down and returns a bit when one is done, and the same call with its last
 * argument true completes the step. In the deployment phase, where each test begins, the change
 * happens at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/battlefield/game_map.h"
#include "model/equipment/vcap_carriers.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_support.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/units/unit_fixtures.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace qor::testing {
namespace {

// A carrier (the "Tank" of the two-vehicle database: capacity 12, 3 s to
// open, 10 s to mount, 6 s to dismount, 2 s to close) at (500, 500) and
// teams 1 .. 12 of side 0 in the units component.
class Mounting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.loaded);
    record = static_cast<CVCapPersonnelCarrier*>(data.Vehicle(0)->FindCapability(vcap::kPersonnelCarrier));
    record->m_numberOfDismounts = 12;
    record->m_timeToOpen = 3;
    record->m_timeToMount = 10;
    record->m_timeToDismount = 6;
    record->m_timeToClose = 2;
    carrier = std::make_unique<CUnit>(&data.db, 0);
    carrier->m_x = carrier->m_y = 500.0f;
    carrier->m_path->ResetToPoint(500.0f, 500.0f, false);
    units.units[{0, 0, 0}] = carrier.get();
    // Index 0 is the carrier, so teams[i - 1] is unit i: a test that boards unit 1 looks at
    // teams[0].
    for (int i = 1; i <= 12; ++i) {
      teams.push_back(std::make_unique<CUnit>(&data.db, 1));
      teams.back()->m_name = "Team " + std::to_string(i);
      units.units[{i, 0, 0}] = teams.back().get();
    }
    data.app.unitsComponent = &units;
  }
  // Members are destroyed in reverse order, so units goes before data. Clearing the pointer keeps
  // the app from holding a dead component while data is torn down.
  void TearDown() override { data.app.unitsComponent = nullptr; }

  CUCapPersonnelCarrier* Cap(CUnit& unit) {
    return static_cast<CUCapPersonnelCarrier*>(unit.m_capabilities->FindCapability(vcap::kPersonnelCarrier));
  }
  // Fills the carried list directly, with no timers and without setting a carrier reference on the
  // teams. A test that needs the passenger's side of the link calls SetCarrierRef itself.
  void Board(int count) {
    for (int i = 1; i <= count; ++i) Cap(*carrier)->m_carried.Add(std::make_unique<CCarriedUnit>(i, 0, 0));
  }
  // Any test that wants the timers to run must call this first; with no time elapsed, loads and
  // unloads finish at once.
  void LeaveDeployment() { data.app.SetElapsed(CTimeSpan(10)); }
  // The bearing from the carrier to the unit, in 0 .. 2 pi.
  float BearingOf(const CUnit& unit) const {
    // With x as the first argument, zero points along +y and the angle grows toward +x. A tiny
    // negative value from rounding is left as it is, since wrapping it to almost 2 pi would fail
    // the comparison with a bearing of 0.
    float a = std::atan2(unit.m_x - carrier->m_x, unit.m_y - carrier->m_y);
    return a < -1e-4f ? a + 6.2831855f : a;
  }

  TwoVehicleDatabase data;
  FakeUnits units;
  CVCapPersonnelCarrier* record = nullptr;
  std::unique_ptr<CUnit> carrier;
  std::vector<std::unique_ptr<CUnit>> teams;
};

TEST_F(Mounting, UnloadingSpreadsPassengersAroundTheCarrier) {
  struct Case {
    int carried;
    float step;
  };
  // Twelve passengers share the whole circle, 2 pi / 12 being about 0.5236. Three get about pi /
  // 4, or 0.785, and not a third of the circle.
  for (const Case c : {Case{12, 0.52345f}, Case{3, 0.78517f}}) {
    SCOPED_TRACE(c.carried);
    Cap(*carrier)->m_carried.RemoveAll();
    Board(c.carried);
    ObArray<CCarriedUnit> released;
    EXPECT_EQ(carrier->UnloadCargo(&data.db, &released, 0, 0, false), 1);
    ASSERT_EQ(released.GetSize(), c.carried);  // all at once in the deployment phase
    EXPECT_TRUE(Cap(*carrier)->m_carried.IsEmpty());
    EXPECT_NEAR(Cap(*carrier)->m_placementStep, c.step, 1e-5f);
    for (int i = 0; i < c.carried; ++i) {
      CUnit& team = *teams[static_cast<size_t>(i)];
      // Board filled only the carrier's list. The team is marked as mounted here so that
      // PlaceDismounted has a link to undo, which the IsMounted check then sees.
      team.SetCarrierRef(0, 0, 0, true);
      ASSERT_TRUE(team.PlaceDismounted(carrier.get(), &data.db, nullptr, i + 1, 0));
      EXPECT_FALSE(team.IsMounted());
      EXPECT_NEAR(std::hypot(team.m_x - 500.0f, team.m_y - 500.0f), 30.0f, 1e-3f);
      // Each placement moves the angle on by one step. With twelve aboard, i = 3 gives 3 x
      // 0.52345, about 1.57, which is straight along +x.
      EXPECT_NEAR(BearingOf(team), static_cast<float>(i) * c.step, 1e-3f) << i;
    }
  }
  // A carrier that never unloaded spreads them by a third of a circle.
  Cap(*carrier)->m_placementStep = 0.0f;
  Cap(*carrier)->m_placementAngle = 0.0f;
  // Without a step the first passenger already stands a third of the way round, at 2.094, and the
  // second at 4.189. After a real unload the first one stands at 0.
  ASSERT_TRUE(teams[0]->PlaceDismounted(carrier.get(), &data.db, nullptr, 1, 0));
  EXPECT_NEAR(BearingOf(*teams[0]), 2.0943952f, 1e-3f);
  ASSERT_TRUE(teams[1]->PlaceDismounted(carrier.get(), &data.db, nullptr, 2, 0));
  EXPECT_NEAR(BearingOf(*teams[1]), 4.1887904f, 1e-3f);
}

TEST_F(Mounting, CarrierReferencesToNoUnitAreDroppedAfterLoading) {
  CUnitArray list;
  // Team 1 rides the carrier; team 2 names a carrier that is not there; the
  // carrier itself keeps its own reference to a missing unit.
  teams[0]->SetCarrierRef(0, 0, 0, true);
  teams[1]->SetCarrierRef(40, 0, 0, true);
  carrier->SetCarrierRef(41, 0, 0, true);
  ASSERT_TRUE(teams[1]->IsMounted());
  // Ownership moves into the list, which holds team 1, team 2 and the carrier at 0, 1 and 2. The
  // units component still points at the same objects, so lookups by index keep working, but these
  // three fixture pointers are null from here on.
  std::unique_ptr<CUnit> kept[] = {std::move(teams[0]), std::move(teams[1]), std::move(carrier)};
  for (auto& u : kept) list.Add(std::move(u));
  // The references to units 40 and 41 are the two dropped. Being a carrier does not spare the last
  // one: its m_carrierUnit goes back to -99 as well.
  EXPECT_EQ(list.ClearMissingCarrierRefsAll(&units), 2);
  EXPECT_TRUE(list.GetUnit(0)->IsMounted()) << "its carrier exists";
  EXPECT_FALSE(list.GetUnit(1)->IsMounted());
  EXPECT_FALSE(list.GetUnit(1)->IsUnavailable(0)) << "no longer counted aboard";
  EXPECT_EQ(list.GetUnit(2)->m_carrierUnit, -99);
  EXPECT_EQ(list.ClearMissingCarrierRefsAll(nullptr), 0);
}

TEST_F(Mounting, TheDeploymentPhaseBoardsAtOnce) {
  CUnit& team = *teams[0];
  EXPECT_TRUE(team.CanBoard(&data.db, &units, vcap::kPersonnelCarrier, 0, 0.0f, false, true));
  // The last argument false asks for a mount that still has to be carried out. In the deployment
  // phase it counts as done at once; the same call after LeaveDeployment leaves the team in
  // transition.
  team.SetCarrierRef(0, 0, 0, false);
  EXPECT_TRUE(team.IsMounted());
  ASSERT_TRUE(carrier->LoadCargo(1, 0, 0, 0, 0, &units, &data.db, false));
  EXPECT_EQ(Cap(*carrier)->m_carried.GetSize(), 1);
  // The door and mounting steps are skipped altogether, so neither flag may be left set.
  EXPECT_EQ(Cap(*carrier)->m_open + Cap(*carrier)->m_mounting, 0);
  EXPECT_FALSE(team.CanBoard(&data.db, &units, vcap::kPersonnelCarrier, 0, 0.0f, false, true));
  // A vehicle does not ride a personnel carrier; weight and area limits hold.
  EXPECT_FALSE(teams[1]->CanBoard(&data.db, &units, vcap::kVehicleCarrier, 0, 0.0f, false, true));
  // Set on the vehicle record the teams share. The limit is inclusive: a weight of 50 is refused
  // at 49 and accepted at 50.
  data.Vehicle(1)->m_weight = 50;
  EXPECT_FALSE(teams[1]->CanBoard(&data.db, &units, vcap::kPersonnelCarrier, 49, 0.0f, false, true));
  EXPECT_TRUE(teams[1]->CanBoard(&data.db, &units, vcap::kPersonnelCarrier, 50, 0.0f, false, true));

  // Outside it the team walks to its carrier first: pending, not mounted.
  LeaveDeployment();
  teams[1]->SetCarrierRef(0, 0, 0, false);
  EXPECT_FALSE(teams[1]->IsMounted());
  EXPECT_TRUE(teams[1]->IsMountTransition());
  EXPECT_TRUE(teams[1]->CanBoard(&data.db, &units, vcap::kPersonnelCarrier, 0, 0.0f, true, false));
}

// Load: door 3 s, mount 10 s, then closing 2 s; saved half-way and
// reloaded, the load completes after what was left of the countdown.
TEST_F(Mounting, ALoadRunsOnTimersAndSurvivesASave) {
  LeaveDeployment();
  teams[0]->SetCarrierRef(0, 0, 0, false);
  ASSERT_TRUE(carrier->LoadCargo(1, 0, 0, 0, 0, &units, &data.db, false));
  CUCapPersonnelCarrier& cap = *Cap(*carrier);
  EXPECT_EQ(cap.m_doorTimer, 3);
  EXPECT_EQ(cap.m_mountTimer, 10);
  EXPECT_TRUE(carrier->IsMountTransition());
  // While the mount is running, the unit to let go is the one still getting aboard.
  EXPECT_EQ(carrier->GetUnitToRelease(&units), 1);
  // The countdowns run one after the other: 5 s use up the 3 s of the door and 2 s of the mount,
  // leaving 10 - 2 = 8. Nothing is complete yet, so the result is 0.
  EXPECT_EQ(cap.StepTimers(5), 0);
  EXPECT_EQ(cap.m_mountTimer, 8);

  CUnit reloaded;
  // Stored with 8 s of mounting left. The reloaded unit must bring back the flags, the mounting
  // unit and the countdown, or the 7 + 1 seconds below would not end the mount exactly.
  LoadRecord(reloaded, StoreRecord(*carrier));
  CUCapPersonnelCarrier& copy = *Cap(reloaded);
  EXPECT_EQ(copy.m_open + copy.m_mounting, 2);
  EXPECT_EQ(copy.m_mountingUnit, 1);
  EXPECT_EQ(copy.StepTimers(7), 0);
  EXPECT_EQ(copy.StepTimers(1), 0x4);
  // The indexes of -99 name no unit, because the completing call takes the one remembered in
  // m_mountingUnit. That field is then cleared to -99 and the door starts its 2 s of closing.
  ASSERT_TRUE(reloaded.LoadCargo(-99, -99, -99, 0, 0, &units, &data.db, true));
  ASSERT_EQ(copy.m_carried.GetSize(), 1);
  EXPECT_EQ(copy.m_carried.GetAt(0)->m_unitIndex, 1);
  EXPECT_EQ(copy.m_mountingUnit, -99);
  EXPECT_EQ(copy.m_doorTimer, 2);
  // The end of closing needs no answer from the caller: StepTimers clears m_open by itself and
  // returns 0.
  EXPECT_EQ(copy.StepTimers(2), 0);
  EXPECT_EQ(copy.m_open, 0);
  std::vector<std::string> names;
  copy.ListCarriedNames(names, &units);
  EXPECT_EQ(names, std::vector<std::string>{"Team 1"});
}

TEST_F(Mounting, UnloadingOneAtATimeClosesAfterTheLast) {
  LeaveDeployment();
  Board(2);
  ObArray<CCarriedUnit> released;
  carrier->UnloadCargo(&data.db, &released, 0, 0, false);
  CUCapPersonnelCarrier& cap = *Cap(*carrier);
  EXPECT_TRUE(released.IsEmpty());
  EXPECT_EQ(cap.m_doorTimer, 3);
  EXPECT_EQ(cap.m_dismountTimer, 6);
  // One step of 9 s runs through 3 s of opening and 6 s of dismounting. The bit 0x2 tells the
  // caller to fetch the passenger with UnloadCargo, last argument true.
  EXPECT_EQ(cap.StepTimers(9), 0x2);
  carrier->UnloadCargo(&data.db, &released, 0, 0, true);
  ASSERT_EQ(released.GetSize(), 1);
  EXPECT_EQ(released.GetAt(0)->m_unitIndex, 2);  // the last aboard leaves first
  // The door is already open, so the next passenger needs only the 6 s to dismount.
  EXPECT_EQ(cap.m_dismountTimer, 6);
  EXPECT_EQ(cap.StepTimers(6), 0x2);
  // The list is empty after this one, so the same call ends the unload and starts the closing in
  // place of another dismount.
  carrier->UnloadCargo(&data.db, &released, 0, 0, true);
  EXPECT_EQ(cap.m_disembarking, 0);
  EXPECT_EQ(cap.m_doorTimer, 2);
  EXPECT_EQ(cap.StepTimers(2), 0);
  EXPECT_EQ(cap.m_open, 0);
}

TEST_F(Mounting, ADrivingCarrierNeedsItsMovingOptions) {
  LeaveDeployment();
  Board(1);
  CQorGameMap map;
  // The moving options are read from a vehicle carrier capability, even though the teams ride the
  // personnel carrier. The vehicle's list owns the object after the move, and options only borrows
  // it to change the fields for each case.
  auto vc = std::make_unique<CVCapVehicleCarrier>();
  CVCapVehicleCarrier* options = vc.get();
  data.Vehicle(0)->m_capabilities->Add(std::move(vc));
  struct Case {
    bool halted;
    int mountMoving;
    int dismountMoving;
    bool canLoad;
    bool canUnload;
  };
  // A halted carrier needs neither option. On the move each option opens its own direction only:
  // m_mountMoving allows loading and m_dismountMoving allows unloading.
  for (const Case c : {Case{true, 0, 0, true, true}, Case{false, 0, 0, false, false},
                       Case{false, 1, 0, true, false}, Case{false, 0, 1, false, true}}) {
    SCOPED_TRACE(::testing::Message() << c.halted << c.mountMoving << c.dismountMoving);
    carrier->m_stopped = c.halted ? 1 : 0;
    options->m_mountMoving = c.mountMoving;
    options->m_dismountMoving = c.dismountMoving;
    EXPECT_EQ(carrier->CanLoadOrUnload(&data.db, true, false, &units, &map, true, false, nullptr), c.canLoad);
    EXPECT_EQ(carrier->CanLoadOrUnload(&data.db, false, true, &units, &map, true, false, nullptr),
              c.canUnload);
  }
  // An open carrier is busy; a locked one takes no orders.
  carrier->m_stopped = 1;
  Cap(*carrier)->m_open = 1;
  EXPECT_FALSE(carrier->CanLoadOrUnload(&data.db, true, false, &units, &map, true, false, nullptr));
  Cap(*carrier)->m_open = 0;
  carrier->m_lockedNoPlayerInput = 1;
  EXPECT_FALSE(carrier->CanLoadOrUnload(&data.db, true, false, &units, &map, true, false, nullptr));
  // With the sixth argument false the lock does not count, so the same locked carrier may load.
  EXPECT_TRUE(carrier->CanLoadOrUnload(&data.db, true, false, &units, &map, false, false, nullptr));
}

TEST_F(Mounting, ALandedAircraftOnHighGroundTakesCargo) {
  LeaveDeployment();
  CQorGameMap map;
  carrier->m_stopped = 1;
  auto made = std::make_unique<CUCapRotaryWing>();
  CUCapRotaryWing* rotor = made.get();
  carrier->m_capabilities->Add(std::move(made));
  rotor->m_altitude = 300;  // the ground lies at 300 m
  rotor->m_heightAboveGround = 0;
  EXPECT_TRUE(carrier->CanLoadOrUnload(&data.db, true, false, &units, &map, true, false, nullptr));
  // 360 over ground at 300 m is 60 above it, so the aircraft is flying and takes nothing aboard,
  // although m_stopped is still set. The case before shows that altitude alone does not decide
  // this.
  rotor->m_altitude = 360;
  rotor->m_heightAboveGround = 60;
  EXPECT_FALSE(carrier->CanLoadOrUnload(&data.db, true, false, &units, &map, true, false, nullptr));
}

TEST_F(Mounting, CancellingReleasesTheMountingUnit) {
  LeaveDeployment();
  ASSERT_TRUE(carrier->LoadCargo(1, 0, 0, 0, 0, &units, &data.db, false));
  int u = 0;
  int a = 0;
  int s = 0;
  // Returns the unit that was getting aboard and writes its three indexes to u, a and s, so the
  // caller can undo the passenger's side of the link.
  EXPECT_EQ(carrier->ReleaseCarrierLinks(&units, &data.db, &u, &a, &s), teams[0].get());
  EXPECT_EQ(std::make_tuple(u, a, s), std::make_tuple(1, 0, 0));
  EXPECT_EQ(Cap(*carrier)->m_mounting, 0);
  // The door had begun to open, so its countdown is replaced by the 2 s of closing.
  EXPECT_EQ(Cap(*carrier)->m_doorTimer, 2);  // closing

  ASSERT_TRUE(carrier->LoadCargo(2, 0, 0, 0, 0, &units, &data.db, false));
  // This command bit stops the load too, but names no unit: u goes to -99 and not to 2. The bit
  // 0x4 further down is not taken as a cancel.
  EXPECT_TRUE(carrier->CancelCommand(&units, &data.db, 0x8000, &u, &a, &s));
  EXPECT_EQ(u, -99);
  EXPECT_EQ(Cap(*carrier)->m_mounting, 0);
  EXPECT_FALSE(carrier->CancelCommand(&units, &data.db, 0x4, &u, &a, &s));

  // An idle carrier just ends up closed.
  Cap(*carrier)->m_open = 0;
  carrier->ResetCarrierLoading(&data.db);
  EXPECT_EQ(Cap(*carrier)->m_open, 0);

  // A loading carrier that moves on lets the waiting unit go.
  ASSERT_TRUE(carrier->LoadCargo(3, 0, 0, 0, 0, &units, &data.db, false));
  // Node 0 no longer holds the carrier, so it counts as moving on. StepSeconds reports that with
  // 0x10 and leaves the index of the unit to let go in m_pendingCarriedUnit.
  carrier->m_path->GetAt(0)->ClearStopAndStartTime();
  EXPECT_EQ(carrier->StepSeconds(1, CTimeSpan(10), nullptr, &data.db, nullptr, &units, 0, 0), 0x10);
  EXPECT_EQ(carrier->m_pendingCarriedUnit, 3);
}

TEST_F(Mounting, RoomToDismountOnTheGround) {
  // The small map with a region at x 60..80, y 66..74 that blocks vehicles
  // but lets teams through; the carrier stands in its middle.
  FlatMap flat(data.app);
  ASSERT_TRUE(flat.loaded);
  ASSERT_EQ(flat.map.LoadAIHelpMap("wall.aim"), 1);
  // The fixture's capability of an unknown kind has the team bit among its
  // own: a plain one keeps the tank a ground vehicle.
  data.Vehicle(0)->m_capabilities->Elements()[1] = std::make_unique<CVehicleCapability>();
  data.app.State().vehicleDismountRadius = 3.0f;
  data.app.State().personnelDismountRadius = 3.0f;
  carrier->m_x = 70.0f;
  carrier->m_y = 70.0f;
  // Uses the same vehicle as the carrier, so this passenger is a ground vehicle and the region
  // blocks it.
  CUnit tank(&data.db, 0);
  units.units[{20, 0, 0}] = &tank;
  CUCapPersonnelCarrier& cap = *Cap(*carrier);
  cap.m_carried.Add(std::make_unique<CCarriedUnit>(20, 0, 0));
  EXPECT_TRUE(cap.CanDismountAt(70.0f, 70.0f, &data.db, &flat.map, &units));  // deployment phase
  LeaveDeployment();
  // With a radius of 3 around (70, 70) the tank needs x and y from 67 to 73, which lies wholly
  // inside the blocked region. At (20, 20) the ground is open.
  EXPECT_FALSE(cap.CanDismountAt(70.0f, 70.0f, &data.db, &flat.map, &units));
  EXPECT_FALSE(carrier->CarrierCanDismountAt(&units, &data.db, &flat.map));
  EXPECT_TRUE(cap.CanDismountAt(20.0f, 20.0f, &data.db, &flat.map, &units));
  cap.m_placementStep = 1.0f;
  EXPECT_FALSE(tank.PlaceDismounted(carrier.get(), &data.db, &flat.map, 20, 0));
  EXPECT_NEAR(cap.m_placementAngle, 1.0f, 1e-6f);  // the next one tries further round
  cap.m_carried.Add(std::make_unique<CCarriedUnit>(1, 0, 0));
  // Team 1 is now the last aboard and the region lets it through, so the check passes although the
  // tank still cannot stand here.
  EXPECT_TRUE(carrier->CarrierCanDismountAt(&units, &data.db, &flat.map));
}

TEST_F(Mounting, WeightsAndRoom) {
  data.Vehicle(0)->m_weight = 1000;
  data.Vehicle(1)->m_weight = 10;
  Board(3);
  // Three teams of 10 each. Without a units component the entries cannot be turned into units, so
  // they weigh nothing.
  EXPECT_EQ(Cap(*carrier)->GetLoadWeight(&units, &data.db), 30);
  EXPECT_EQ(Cap(*carrier)->GetLoadWeight(nullptr, &data.db), 0);
  // An entry naming the carrier itself counts nothing and ends the walk.
  Cap(*carrier)->m_carried.Add(std::make_unique<CCarriedUnit>(0, 0, 0));
  EXPECT_EQ(carrier->GetWeight(&units, &data.db), 1030);
  // Room counts entries and not weight: 12 less the three teams and the carrier's own entry leaves
  // 8.
  EXPECT_EQ(carrier->GetCarryRoom(&data.db, &units), 8);
  int p = 0;
  int f = 0;
  int w = 0;
  float area = 0.0f;
  int n = 0;
  EXPECT_TRUE(carrier->GetCarrierLoadStatus(&data.db, &units, &p, &f, &w, &area, &n));
  EXPECT_EQ(std::make_tuple(p, f, w, n), std::make_tuple(8, 0, -99, -99));
  // A unit without a carrier capability fails and resets the outputs to -99, so the 8 from the
  // call before cannot be mistaken for its room.
  EXPECT_FALSE(CUnit().GetCarrierLoadStatus(&data.db, &units, &p, &f, &w, &area, &n));
  EXPECT_EQ(p, -99);

  // Entries go to the front of the carrier that takes the unit.
  carrier->AddCarriedUnit(CCarriedUnit(5, 0, 0), &units, &data.db);
  EXPECT_EQ(Cap(*carrier)->m_carried.GetAt(0)->m_unitIndex, 5);
  carrier->AddCarriedUnit(CCarriedUnit(0, 0, 0), &units, &data.db);  // a vehicle
  // Four entries and team 5 make five; unit 0 is a vehicle and was not taken aboard.
  EXPECT_EQ(Cap(*carrier)->m_carried.GetSize(), 5);
}

TEST_F(Mounting, PlatoonConditions) {
  CUnit& team = *teams[0];
  struct Case {
    const CUnit* unit;
    int condition;
    bool expected;
  };
  team.SetCarrierRef(0, 0, 0, true);
  Board(12);
  // Each condition is a single bit, so 3 and 65, which combine two, are never met here although
  // the carrier meets 1 alone. Team 2 carries nobody and still meets both 4 and 64: the load
  // conditions do not hold back a unit that is no carrier.
  const Case cases[] = {
      {&team, 1, true},          {teams[1].get(), 1, false}, {carrier.get(), 1, true},
      {&team, 2, false},         {teams[1].get(), 2, true},  {carrier.get(), 4, true},
      {teams[1].get(), 4, true}, {carrier.get(), 64, false}, {teams[1].get(), 64, true},
      {carrier.get(), 8, true},  {carrier.get(), 16, true},  {carrier.get(), 32, true},
      {carrier.get(), 3, false}, {carrier.get(), 65, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.unit->MeetsPlatoonCondition(&units, &data.db, c.condition), c.expected) << c.condition;
  }
  EXPECT_FALSE(carrier->MeetsPlatoonCondition(&units, nullptr, 1));
  // Emptying the carrier turns both answers round: 4, met when full, now fails, and 64 now holds.
  Cap(*carrier)->m_carried.RemoveAll();
  EXPECT_FALSE(carrier->MeetsPlatoonCondition(&units, &data.db, 4));
  EXPECT_TRUE(carrier->MeetsPlatoonCondition(&units, &data.db, 64));
}

TEST_F(Mounting, DismountOnContactStartsTheUnload) {
  LeaveDeployment();
  Board(2);
  Cap(*carrier)->m_dismountOnContact = 1;
  carrier->OnFiredUpon(data.Vehicle(1), 0, 0, data.Vehicle(0), &data.db, 0, 10.0f);
  // Being fired upon only starts the unload. The door still needs its 3 s, so nobody has left yet.
  EXPECT_EQ(Cap(*carrier)->m_disembarking, 1);
  EXPECT_EQ(Cap(*carrier)->m_doorTimer, 3);
}

}  // namespace
}  // namespace qor::testing
