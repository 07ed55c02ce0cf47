/*
 * Checks a unit's record: what it takes from its vehicle when built, how it is compared with the
 * database, what a game reset keeps, and when it counts as unavailable. The tests share a fixture
 * with two vehicles, a tank at index 0 with a turret and a personnel carrier, and a dismount team
 * at index 1. The comparison with the database also writes to the unit: one that fits gets its
 * countdown and halt state back from the vehicle, and one that does not fit is reported by text
 * appended to the caller's string.
 */
#include "model/units/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/units/ucap_carriers.h"
#include "model/units/ucap_support.h"
#include "model/units/ucap_turret.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::testing::LoadRecord;
using qor::testing::StoreRecord;

class UnitRecord : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fixture.loaded); }
  qor::testing::TwoVehicleDatabase fixture;
  CQorDatabase& db = fixture.db;
};

// Accepts null, so an empty slot shows up as a failed comparison and not as a crash.
const CRuntimeClass* ClassOf(const CObject* o) { return o ? o->GetRuntimeClass() : nullptr; }

TEST_F(UnitRecord, BuiltFromAVehicleRecord) {
  CUnit tank(&db, 0);
  ASSERT_EQ(tank.m_capabilities->GetSize(), 3);
  EXPECT_EQ(ClassOf(tank.m_capabilities->GetAt(0)), &CUCapTurret::kClass);
  EXPECT_EQ(ClassOf(tank.m_capabilities->GetAt(1)), &CUnitCapability::kClass) << "a kind no class serves";
  EXPECT_EQ(ClassOf(tank.m_capabilities->GetAt(2)), &CUCapPersonnelCarrier::kClass);
  // The observer sits inside the turret, next to the turret's own weapon, yet its bit appears
  // among the capability bits of the whole unit.
  auto* turret = static_cast<CUCapTurret*>(tank.m_capabilities->GetAt(0));
  ASSERT_EQ(turret->m_capabilities->GetSize(), 1);
  EXPECT_EQ(ClassOf(turret->m_capabilities->GetAt(0)), &CUCapObserver::kClass);
  ASSERT_EQ(turret->m_weapons->GetSize(), 1);
  EXPECT_EQ(turret->m_weapons->GetAt(0)->m_rounds, 30);
  EXPECT_EQ(tank.GetCapabilityBits(),
            qor::vcap::kTurret | qor::vcap::kObserver | qor::vcap::kPersonnelCarrier);

  ASSERT_EQ(tank.m_weapons->GetSize(), 2);
  EXPECT_EQ(tank.m_weapons->GetAt(0)->m_rounds, 20);
  EXPECT_EQ(tank.m_weapons->GetAt(0)->m_roundsInLoad, 3);
  EXPECT_EQ(tank.m_weapons->GetAt(1)->m_rounds, 8);
  EXPECT_EQ(tank.m_weapons->GetAt(1)->m_roundsInLoad, 2);
  EXPECT_EQ(tank.m_weapons->GetAt(1)->m_weaponIndex, -99);

  EXPECT_EQ(tank.m_stopped, 1);
  EXPECT_EQ(tank.m_timeToMove, 7);
  EXPECT_EQ(tank.m_defiladeCountdown, 11);
  EXPECT_EQ(tank.m_vehicleIndex, 0);
  ASSERT_EQ(tank.m_path->GetSize(), 1);
  EXPECT_EQ(tank.m_path->GetAt(0)->m_x, 0.0f);
  EXPECT_EQ(tank.m_path->GetAt(0)->m_y, 0.0f);
  EXPECT_EQ(tank.m_path->GetAt(0)->Orders().GetTypeBits(), qor::node_order::kStop);

  std::string report;
  // True means that the unit does not fit, false that it does and that the text is left alone.
  EXPECT_TRUE(tank.CheckAgainstDatabase(&db, report));
  EXPECT_EQ(report, "the Unit and Vehicle Capability Arrays are not correctly aligned");

  CUnit team(&db, 1);
  report.clear();
  // Values put out of step on purpose: the check has to bring them back to 1 and 3.
  team.m_stopped = 0;
  team.m_timeToMove = 99;
  EXPECT_FALSE(team.CheckAgainstDatabase(&db, report));
  EXPECT_EQ(report, "");
  EXPECT_EQ(team.m_timeToMove, 3) << "a fitting unit is refreshed from its vehicle";
  EXPECT_EQ(team.m_stopped, 1);
}

// Every field away from its default.
void Scramble(CUnit& u) {
  u.m_name = "Alpha";
  u.m_side = 1;
  u.m_x = 5.0f;
  u.m_y = 6.0f;
  u.m_destroyed = 1;
  u.m_speed = 3.0f;
  u.m_sprint = u.m_mountPending = u.m_defilade = u.m_reservedFlag = u.m_fieldOfFireSet = 1;
  u.m_carrierUnit = u.m_carrierArray = u.m_carrierSide = 2;
  u.m_timeToMove = u.m_defiladeCountdown = 40;
  u.m_suppression = 50;
  u.m_sectorRight = 100;
  u.m_sectorLeft = 200;
  u.m_marchSpeedSet = u.m_maxEngageRangeSet = u.m_hideOnContact = u.m_bypassObstacles = 1;
  u.m_maxEngageRange = 300;
  u.m_marchSpeed = 4.0f;
  u.m_engageOnContact = u.m_dugIn = u.m_holdFire = u.m_stopped = 1;
  u.m_holeIndex = 3;
  u.m_heading = 1.0f;
  u.m_reservedValue = 2.0f;
  u.m_lockedCantMoveAtSetup = u.m_lockedNoPlayerInput = u.m_lockedFireMissionsOnly = u.m_lockedInvisible = 1;
  u.m_suppressX = u.m_suppressY = u.m_suppressRadius = 9.0f;
  u.m_suppressAreaSet = u.m_mopp4 = 1;
  u.m_reservedIndex = 4;
  u.m_reservedSpan = CTimeSpan(60);
  u.m_moppDegradation = 0.5f;
  u.m_lastTargetUnit = u.m_lastTargetArray = u.m_lastTargetSide = 1;
  u.m_shotMarkerTime = 5;
  // The reset has to reach the owned objects too, so the path, the detections and a weapon are
  // changed as well. The unit passed in needs at least one weapon.
  u.m_path->Add(std::make_unique<CNode>(9.0f, 9.0f, nullptr));
  u.m_detections->InsertByRange(CUnitRef(1, 1, 1));
  u.m_weapons->GetAt(0)->m_fireCountdown = 6;
}

TEST_F(UnitRecord, ResetForGameKeepsOnlyWhoAndWhere) {
  CUnit unit(&db, 1);
  Scramble(unit);
  unit.ResetForGame(&db, nullptr);

  // The expected unit is a new one given only the name, side, position and destroyed flag. Both
  // are compared as stored bytes, so a stored field that the reset forgets shows up as a
  // difference.
  CUnit expected(&db, 1);
  // A new team starts with 3 and 1 here, but a reset one is free to move at once.
  expected.m_timeToMove = 0;
  expected.m_stopped = 0;
  expected.m_name = "Alpha";
  expected.m_side = 1;
  expected.m_x = 5.0f;
  expected.m_y = 6.0f;
  expected.m_destroyed = 1;
  expected.m_path->ResetToPoint(5.0f, 6.0f, true);
  EXPECT_EQ(StoreRecord(unit), StoreRecord(expected));
  EXPECT_TRUE(unit.m_detections->IsEmpty());
  EXPECT_EQ(unit.m_lastTargetUnit, -99);
  EXPECT_EQ(unit.m_shotMarkerTime, 0);
  ASSERT_EQ(unit.m_path->GetSize(), 1);
  EXPECT_EQ(unit.m_path->GetAt(0)->m_x, 5.0f);
  EXPECT_EQ(unit.m_weapons->GetAt(0)->m_rounds, 10);
}

TEST_F(UnitRecord, SideChangesDropTheCarrierAndHoldStops) {
  CUnit unit(&db, 1);
  unit.m_carrierUnit = 3;
  unit.m_carrierArray = 0;
  unit.m_carrierSide = 1;
  unit.m_mountPending = 1;
  auto* team = static_cast<CUCapDismount*>(unit.m_capabilities->GetAt(0));
  team->m_carrierUnit = 3;
  team->m_carrierSide = 1;
  // The carrier's side and the new side are both 1, so the reference holds. On side 2 it would
  // point to another side's unit, and it is dropped in the unit and in its Dismount capability.
  unit.SetSide(1);
  EXPECT_EQ(unit.m_carrierUnit, 3);
  EXPECT_EQ(team->m_carrierUnit, 3);
  unit.SetSide(2);
  EXPECT_EQ(unit.m_carrierUnit, -99);
  EXPECT_EQ(unit.m_mountPending, 0);
  EXPECT_EQ(team->m_carrierUnit, -99);
  EXPECT_NE(unit.m_path->GetAt(0)->Orders().FirstStartTime(), nullptr) << "a non-friendly stop is held";
  unit.SetSide(0);
  EXPECT_EQ(unit.m_path->GetAt(0)->Orders().FirstStartTime(), nullptr);
}

TEST_F(UnitRecord, AvailabilityAndLocks) {
  struct Case {
    const char* what;
    void (*set)(CUnit&);
    int lockBits;
    bool unavailable;
  };
  // The lock bits name the locks the caller asks about: 0x380000 is 0x80000 + 0x100000 + 0x200000.
  // Destroyed and invisible count even when no bits are given. In the fire missions case both
  // locks are set and asked about, and the unit still stays available.
  const Case cases[] = {
      {"in play", [](CUnit&) {}, 0x380000, false},
      {"destroyed", [](CUnit& u) { u.m_destroyed = 1; }, 0, true},
      {"invisible", [](CUnit& u) { u.m_lockedInvisible = 1; }, 0, true},
      {"no input, not asked", [](CUnit& u) { u.m_lockedNoPlayerInput = 1; }, 0, false},
      {"no input, asked", [](CUnit& u) { u.m_lockedNoPlayerInput = 1; }, 0x100000, true},
      {"fire missions only wins",
       [](CUnit& u) { u.m_lockedFireMissionsOnly = u.m_lockedCantMoveAtSetup = 1; }, 0x280000, false},
      {"set-up lock", [](CUnit& u) { u.m_lockedCantMoveAtSetup = 1; }, 0x80000, true},
      {"a team aboard",
       [](CUnit& u) { static_cast<CUCapDismount*>(u.m_capabilities->GetAt(0))->m_carrierUnit = 2; }, 0, true},
      {"a team on its way",
       [](CUnit& u) {
         auto* t = static_cast<CUCapDismount*>(u.m_capabilities->GetAt(0));
         // A carrier together with the dismounted flag means that the team has not boarded yet.
         t->m_carrierUnit = 2;
         t->m_dismounted = 1;
       },
       0, false},
  };
  for (const Case& c : cases) {
    CUnit unit(&db, 1);
    c.set(unit);
    EXPECT_EQ(unit.IsUnavailable(c.lockBits), c.unavailable) << c.what;
  }
  CUnit tank(&db, 0);
  tank.m_carrierUnit = 2;
  EXPECT_TRUE(tank.IsMounted());
  tank.m_mountPending = 1;
  EXPECT_FALSE(tank.IsMounted());
}

TEST_F(UnitRecord, DatabaseCheckWithoutAVehicleToBuildFrom) {
  struct Case {
    const char* what;
    bool emptyList;
    bool noDatabase;
    int vehicleIndex;
    const char* reason;
    int indexAfter;
  };
  // An index beyond the list is cut to the last vehicle, so 7 becomes 1 with two vehicles, and
  // with an empty list 0 becomes 0 - 1 = -1. A negative index is left as it is.
  const Case cases[] = {
      {"no lists", false, true, 0, "DATABASE NOT COMPLETE", 0},
      {"beyond the list", false, false, 7, "the vehicle referenced in the unit is not defined", 1},
      {"negative", false, false, -3, "the vehicle referenced in the unit is not defined", -3},
      {"empty list", true, false, 0, "VEHICLE DATABASE EMPTY", -1},
  };
  for (const Case& c : cases) {
    CQorDatabase none;
    CVehicleArray* list = db.GetVehicleList();
    std::unique_ptr<CVehicle> held[2];
    if (c.emptyList) {
      // Taken from the back, so that index 0 still names the first vehicle, and added again in
      // list order below, since the cases share one database.
      held[1] = list->Detach(1);
      held[0] = list->Detach(0);
    }
    CUnit unit;
    unit.m_vehicleIndex = c.vehicleIndex;
    // The starting x shows that the reason is appended and not assigned.
    std::string report = "x";
    EXPECT_TRUE(unit.CheckAgainstDatabase(c.noDatabase ? &none : &db, report)) << c.what;
    EXPECT_EQ(report, std::string("x") + c.reason) << c.what;
    EXPECT_EQ(unit.m_vehicleIndex, c.indexAfter) << c.what;
    if (c.emptyList) {
      list->Add(std::move(held[0]));
      list->Add(std::move(held[1]));
    }
  }
}

TEST_F(UnitRecord, WithoutTheVehicleRecordAUnitKeepsItsDefaults) {
  for (int index : {-5, 2}) {
    CUnit unit(&db, index);
    EXPECT_EQ(unit.m_vehicleIndex, index);
    EXPECT_TRUE(unit.m_weapons->IsEmpty());
    EXPECT_TRUE(unit.m_capabilities->IsEmpty());
    EXPECT_EQ(unit.m_stopped, 1);
    EXPECT_EQ(unit.m_path->GetSize(), 1);
    EXPECT_FALSE(unit.m_markerValid);
  }
  CUnit loose(nullptr, 0);
  EXPECT_EQ(loose.m_path->GetSize(), 1);
}

TEST_F(UnitRecord, MarkersNeedTheVehiclePicture) {
  CUnit unit(&db, 0);
  // The fixture's database has no pieces: no marker, and nothing to scale.
  EXPECT_FALSE(unit.LoadMarkerGraphics(&db, 0.5f));
  EXPECT_EQ(unit.m_marker, nullptr);
  unit.SetMarkerScale(2.0f);
  EXPECT_EQ(unit.GetMarkerScale(), 1.0f);
  CUnit read;
  EXPECT_NE(read.m_marker, nullptr) << "a read unit starts with a blank marker";
  read.SetMarkerScale(0.75f);
  EXPECT_EQ(read.GetMarkerScale(), 0.75f);
  // A failed load also drops the blank marker, so the pointer can be null afterwards even on a
  // unit that had one.
  EXPECT_FALSE(read.LoadMarkerGraphics(&db, 1.0f));
  EXPECT_EQ(read.m_marker, nullptr);
}

}  // namespace
