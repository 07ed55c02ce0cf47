/*
 * Tests support capabilities of units in play: smoke, aircraft height, vehicle carriers, moving
 * indirect fire, ammunition carriers and observers. A test usually puts a capability record on
 * vehicle 0 with Give, builds units of that vehicle with UnitAt, finds the unit's own capability
 * by its kind, and then runs it with Step or calls it directly. The order matters, because a unit
 * gets its capabilities when it is built. Units that must find each other are entered in the fake
 * unit lookup under the same three numbers their cargo entries use.
 */
#include "model/units/ucap_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_type.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_mobility.h"
#include "model/forces/unit_ref_array.h"
#include "model/units/combat_hits.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_fixtures.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace qor::testing {
namespace {

// Capabilities added to the play database's "Mover" before its units are
// made, on the flat map with the clock running; what the document is asked
// goes to `asked`.
class Support : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests read the loaded vehicle and map straight away, so a failed load has to stop the
    // test here.
    ASSERT_TRUE(fixture.loaded);
    ASSERT_TRUE(flat.loaded);
    fixture.app.SetClockRunning(true);
    fixture.app.SetElapsed(CTimeSpan(60));
    fixture.app.documentServices = &document;
  }
  // The document is declared after the fixture and so is destroyed before it; the app must not
  // keep a pointer to it in between.
  void TearDown() override { fixture.app.documentServices = nullptr; }
  template <class Record>
  Record* Give(std::unique_ptr<Record> record) {
    // The pointer is taken before the move. It stays valid because the vehicle's list owns the
    // record from then on, and tests use it to change the record under units already built.
    Record* kept = record.get();
    fixture.Vehicle(0)->m_capabilities->Add(std::move(record));
    return kept;
  }
  // Builds a unit of vehicle 0 with a path that matches its state. A halted unit has a single node
  // with a stop order at its own position; a moving one has a second node 50 further along x. Path
  // and m_stopped are set together so that they agree.
  std::unique_ptr<CUnit> UnitAt(float x, float y, bool halted) {
    auto u = std::make_unique<CUnit>(db, 0);
    u->m_x = x;
    u->m_y = y;
    u->m_path->RemoveAll();
    u->m_path->Add(std::make_unique<CNode>(x, y, nullptr));
    if (halted) {
      u->m_path->GetAt(0)->AddNodeOrder(node_order::kStop);
    } else {
      u->m_path->Add(std::make_unique<CNode>(x + 50.0f, y, nullptr));
    }
    u->m_stopped = halted ? 1 : 0;
    u->m_timeToMove = 0;
    return u;
  }
  // Runs one Update of the given length on a single capability, with the unit's current heading.
  // Other capabilities of the unit are not stepped, so a result comes from the one under test.
  int Step(CUnitCapability& cap, CUnit& u, int seconds) {
    return cap.Update(0, seconds, CTimeSpan(60), &flat.map, db, nullptr, u.m_heading, &u, &units, 0, 0);
  }
  int Clouds() const {
    // rfind with position 0 matches only at the start of the string, so other requests made to the
    // document are not counted.
    return static_cast<int>(std::count_if(asked.begin(), asked.end(),
                                          [](const std::string& s) { return s.rfind("cloud", 0) == 0; }));
  }

  // The order of these members matters: db points into the fixture, the flat map is built on its
  // app, and the document is built on the list it writes to.
  PlayDatabase fixture;
  CQorDatabase* db = &fixture.db;
  FlatMap flat{fixture.app};
  std::vector<std::string> asked;
  FakeDocument document{asked};
  FakeUnits units;
};

TEST_F(Support, SmokerReleasesEveryTimeToRelease) {
  auto* record = Give(std::make_unique<CVCapSmoker>());
  record->m_timeToRelease = 10;
  record->m_numberOfSmoke = 8;
  record->m_radius = 5.0f;
  record->m_timeToLive = 300;
  record->m_percentIR = 40;
  auto u = UnitAt(20.0f, 20.0f, true);
  auto* smoker = dynamic_cast<CUCapSmoker*>(u->m_capabilities->FindCapability(vcap::kSmoker));
  ASSERT_NE(smoker, nullptr);
  struct Case {
    int period, countdown, seconds, clouds, left;
  };
  // With a period of 10 and 5 left, 25 seconds release at 5, 15 and 25, which makes 3 clouds and a
  // full 10 left. 7 seconds release once at 5 and leave 10 - 2 = 8; 4 seconds release nothing and
  // leave 1. A period of 0 gives one cloud per step, however long the step is.
  for (const Case& c :
       {Case{10, 5, 25, 3, 10}, Case{10, 5, 7, 1, 8}, Case{10, 5, 4, 0, 1}, Case{0, 0, 5, 1, 0}}) {
    SCOPED_TRACE(std::to_string(c.period) + " from " + std::to_string(c.countdown) + " by " +
                 std::to_string(c.seconds));
    // Clouds counts the whole list, so requests of the previous case have to go first.
    asked.clear();
    record->m_timeToRelease = c.period;
    smoker->m_smokeRemaining = 8;
    smoker->m_isSmoking = 1;
    smoker->m_releaseCountdown = c.countdown;
    EXPECT_EQ(Step(*smoker, *u, c.seconds), 0);
    EXPECT_EQ(Clouds(), c.clouds);
    EXPECT_EQ(smoker->m_releaseCountdown, c.left);
    EXPECT_EQ(smoker->m_smokeRemaining, 8 - c.clouds);
    EXPECT_EQ(smoker->m_isSmoking, 1);
  }
  // The last case's cloud carries the unit's position and the record's radius, life and infrared
  // figure.
  EXPECT_EQ(asked.back(), "cloud 20,20 r5 300s ir40");

  // The last of the smoke ends the order.
  record->m_timeToRelease = 10;
  // 25 seconds would be enough for three releases, but only two are left: the count stops at 0 and
  // the smoking flag is cleared.
  smoker->m_smokeRemaining = 2;
  smoker->m_releaseCountdown = 5;
  Step(*smoker, *u, 25);
  EXPECT_EQ(smoker->m_smokeRemaining, 0);
  EXPECT_EQ(smoker->m_isSmoking, 0);

  // Bursts: one per order, counted in the status lines.
  record->m_burstRelease = 1;
  smoker->m_smokeRemaining = 3;
  // The order sets the countdown to 0, dropping what was left of the earlier wait, so a one-second
  // step already releases. In burst mode that single cloud ends the order, leaving 3 - 1 = 2.
  u->SetSmoke(true, db);
  EXPECT_EQ(smoker->m_releaseCountdown, 0);
  asked.clear();
  Step(*smoker, *u, 1);
  EXPECT_EQ(Clouds(), 1);
  EXPECT_EQ(smoker->m_isSmoking, 0);
  EXPECT_EQ(smoker->GetSmokeText(record), "Smoke bursts remaining: 2");
  record->m_burstRelease = 0;
  record->m_timeToRelease = 30;
  smoker->m_smokeRemaining = 6;
  // Without bursts the rest is given as time: 6 releases of 30 seconds are 180 seconds, or 3
  // minutes.
  EXPECT_EQ(smoker->GetSmokeText(record), "Smoke remaining: 3 min");
  EXPECT_EQ(smoker->GetSmokeText(nullptr), "");
  u->m_side = 0;
  std::vector<std::string> lines;
  u->GetStatusText(&lines, db);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Smoke remaining: 3 min"), lines.end());
}

TEST_F(Support, AircraftHeights) {
  auto* rotor = Give(std::make_unique<CVCapRotaryWing>());
  rotor->m_altitude = 60;
  rotor->m_sprintAltitude = 30;
  rotor->m_landWhenStopped = 1;
  auto heli = UnitAt(20.0f, 20.0f, true);
  auto* heliCap = dynamic_cast<CUCapRotaryWing*>(heli->m_capabilities->FindCapability(vcap::kRotaryWing));
  ASSERT_NE(heliCap, nullptr);
  // Halted over open ground with m_landWhenStopped set, the height drops to 0 and the altitude is
  // that of the ground, 123.
  Step(*heliCap, *heli, 1);
  EXPECT_EQ(heliCap->m_heightAboveGround, 0) << "landed on open ground";
  EXPECT_EQ(heliCap->m_altitude, 123);
  flat.map.GetElevationMap()->GetTerrain()->m_types.GetAt(0)->m_height = 12;
  // The unit and its only node move together, so it still stands on its stop node and only the
  // terrain under it differs. The height is then the record's 60 plus 12 for the trees, 72, and
  // not the sprint altitude.
  heli->m_x = heli->m_path->GetAt(0)->m_x = 120.0f;  // in the forest
  Step(*heliCap, *heli, 1);
  EXPECT_EQ(heliCap->m_heightAboveGround, 72) << "hovering above the trees";
  EXPECT_EQ(heliCap->m_altitude, 123 + 72);
  EXPECT_EQ(heliCap->m_rotorFrame, 0) << "no rotor picture: the frame stays at the first";

  // Vehicle 0 keeps the rotary-wing record as well, so the plane must look up its capability by
  // kind.
  auto* wing = Give(std::make_unique<CVCapFixedWing>());
  wing->m_altitude = 500;
  auto plane = UnitAt(30.0f, 20.0f, true);
  auto* planeCap = dynamic_cast<CUCapFixedWing*>(plane->m_capabilities->FindCapability(vcap::kFixedWing));
  ASSERT_NE(planeCap, nullptr);
  // The orbit point is the plane's own position, which is what lets it stand at height 0.
  planeCap->m_orbitX = 30.0f;
  planeCap->m_orbitY = 20.0f;
  Step(*planeCap, *plane, 1);
  EXPECT_EQ(planeCap->m_heightAboveGround, 0) << "standing at its orbit point";
  EXPECT_TRUE(plane->IsHaltedAtNode());

  // Away from it with its path run out, it flies back.
  planeCap->m_orbitX = 80.0f;
  // The halted plane has no node left to fly to, so the step appends one at the orbit point,
  // clears m_stopped and takes it to the record's 500.
  Step(*planeCap, *plane, 1);
  EXPECT_EQ(planeCap->m_heightAboveGround, 500);
  ASSERT_EQ(plane->m_path->GetSize(), 2);
  EXPECT_EQ(plane->m_path->GetAt(1)->m_x, 80.0f);
  EXPECT_FALSE(plane->m_stopped);
  EXPECT_FALSE(planeCap->CanExecute(4, 0, db));
}

TEST_F(Support, VehicleCarrierLimitsAndStatus) {
  CVCapVehicleCarrier record;
  record.m_numberOfDismounts = 2;
  record.m_carrierFlags = CVCapVehicleCarrier::kNumberLimit;
  CUCapVehicleCarrier carrier;
  auto tank = UnitAt(20.0f, 20.0f, true);
  // The carrier has no database behind it here; the text comes from its cargo list, its flags and
  // its door timer.
  EXPECT_EQ(carrier.GetStatusText(&record, nullptr), "- Carrier empty\r\n- Carrier is closed\r\n");
  carrier.m_carried.Add(std::make_unique<CCarriedUnit>(0, 0, 0));
  EXPECT_EQ(carrier.GetStatusText(&record, nullptr),
            "- Carrier contains personnel/equipment\r\n- Carrier is closed\r\n");
  carrier.m_open = carrier.m_disembarking = 1;
  // A running door timer means the doors are still opening. Once it is 0, the same flags read as
  // units disembarking.
  carrier.m_doorTimer = 3;
  EXPECT_EQ(carrier.GetStatusText(&record, nullptr),
            "- Carrier contains personnel/equipment\r\n"
            "- Carrier is opening to allow personnel/equipment to disembark\r\n");
  carrier.m_doorTimer = 0;
  EXPECT_EQ(carrier.GetStatusText(&record, nullptr),
            "- Carrier contains personnel/equipment\r\n- All personnel/equipment are disembarking from this "
            "carrier\r\n");
  // The second entry reaches the limit of 2, which counts only while kNumberLimit is set: clearing
  // the flags below lets the same full carrier accept again and fills bits with the kinds it
  // carries.
  carrier.m_carried.Add(std::make_unique<CCarriedUnit>(1, 0, 0));
  int bits = 0;
  EXPECT_EQ(carrier.CanAccept(&record, false, &bits, nullptr, nullptr, &units, db), 0) << "two of two aboard";
  EXPECT_EQ(carrier.CanCarry(&record, tank.get(), &units, db), 0);
  record.m_carrierFlags = 0;
  EXPECT_EQ(carrier.CanAccept(&record, false, &bits, nullptr, nullptr, &units, db), 1);
  EXPECT_EQ(bits, record.GetCarryKinds());

  // Mounting asks every carrier the personnel carrier's questions: a vehicle
  // carrier answers them by its own limits and takes vehicles.
  const CUCapPersonnelCarrier& asked = carrier;
  int askedBits = 0;
  EXPECT_TRUE(asked.HasRoom(&units, db, &record, false, &askedBits)) << "no limits set";
  EXPECT_EQ(askedBits, record.GetCarryKinds());
  // The fourth argument asks for an empty carrier, which two entries rule out even with no limits
  // set.
  EXPECT_FALSE(asked.HasRoom(&units, db, &record, true, nullptr)) << "not empty";
  EXPECT_TRUE(asked.CanTake(&record, tank.get(), &units, db)) << "a vehicle boards a vehicle carrier";
  record.m_carrierFlags = CVCapVehicleCarrier::kNumberLimit;
  EXPECT_FALSE(asked.HasRoom(&units, db, &record, false, nullptr)) << "two of two aboard";
  EXPECT_FALSE(asked.CanTake(&record, tank.get(), &units, db));
  record.m_carrierFlags = CVCapVehicleCarrier::kDismountsOnly;
  EXPECT_FALSE(asked.CanTake(&record, tank.get(), &units, db)) << "dismounts only";
  CVCapPersonnelCarrier personnelRecord;
  personnelRecord.m_numberOfDismounts = 5;
  // The record would allow 5, but it is of the personnel kind, so the vehicle carrier refuses it
  // instead of reading limits from it.
  EXPECT_FALSE(asked.HasRoom(&units, db, &personnelRecord, false, nullptr)) << "another kind's record";
}

// A carrier whose cargo names itself and, through a second carrier, itself
// again: each unit counts once.
TEST_F(Support, CargoWalksEndOnLoops) {
  fixture.Vehicle(0)->m_width = 2;
  fixture.Vehicle(0)->m_length = 5;
  Give(std::make_unique<CVCapVehicleCarrier>())->m_carriedUnitsCanFire = 1;
  auto a = UnitAt(20.0f, 20.0f, true);
  auto b = UnitAt(30.0f, 20.0f, true);
  // The lookup holds plain pointers; the units stay owned by the test. The numbers are those of
  // the cargo entries added below.
  units.units[{0, 0, 0}] = a.get();
  units.units[{1, 0, 0}] = b.get();
  auto* ca = dynamic_cast<CUCapVehicleCarrier*>(a->m_capabilities->FindCapability(vcap::kVehicleCarrier));
  auto* cb = dynamic_cast<CUCapVehicleCarrier*>(b->m_capabilities->FindCapability(vcap::kVehicleCarrier));
  ASSERT_TRUE(ca && cb);
  // Entry 0 names the carrier itself and entry 1 appears twice, while the second carrier names the
  // first again. A walk that did not remember the units it had visited would count twice or never
  // end.
  for (int i : {0, 1, 1}) ca->m_carried.Add(std::make_unique<CCarriedUnit>(i, 0, 0));
  cb->m_carried.Add(std::make_unique<CCarriedUnit>(0, 0, 0));
  EXPECT_EQ(ca->CargoUnits(&units), std::vector<CUnit*>{b.get()});
  // Each vehicle covers 2 x 5 = 10, so two units counted once give 20.
  EXPECT_FLOAT_EQ(a->GetArea(&units, db), 20.0f) << "itself and the second carrier, once each";

  // Carried units fire from the carrier, seeing what it sees.
  a->m_heading = 1.0f;
  a->m_detections->Add(std::make_unique<CUnitRef>(4, 0, 1));
  CarriedFireStep step{a.get(), &units, db, &flat.map, nullptr, nullptr};
  // Before it fires, a carried unit takes over the carrier's position, heading and detections, so
  // b moves from 30 to 20 and gains the one detection.
  ca->FireStep(step);
  EXPECT_EQ(b->m_x, 20.0f);
  EXPECT_EQ(b->m_heading, 1.0f);
  EXPECT_EQ(b->m_detections->GetSize(), 1);
  EXPECT_EQ(a->m_x, 20.0f) << "the entry naming the carrier is passed over";
}

TEST_F(Support, MovingIndirectFireCountsDownOnTheMove) {
  auto* record = Give(std::make_unique<CVCapMovingIndirectFire>());
  for (bool halted : {false, true}) {
    for (int onlyMoving : {0, 1}) {
      SCOPED_TRACE(std::string(halted ? "halted" : "moving") + (onlyMoving ? ", only moving" : ""));
      record->m_shootMovingOnly = onlyMoving;
      auto u = UnitAt(20.0f, 20.0f, halted);
      u->m_suppression = 50;
      auto* gun =
          dynamic_cast<CUCapIndirectFire*>(u->m_capabilities->FindCapability(vcap::kMovingIndirectFire));
      ASSERT_NE(gun, nullptr);
      gun->m_cycle.traversing = true;
      gun->m_cycle.traverseSeconds = 10;
      Step(*gun, *u, 3);
      // The timers stop in just one of the four cases: a halted unit whose record allows fire only
      // on the move. CanFireNow must give the same answer as the timers.
      const bool runs = !(halted && onlyMoving);
      // Where the timers may not run the preparation is dropped.
      EXPECT_EQ(gun->m_cycle.traversing, runs);
      if (runs) {
        // 10 - 3 = 7, with the suppression of 50 set above making no difference.
        EXPECT_EQ(gun->m_cycle.traverseSeconds, 7) << "suppressed, it goes on all the same";
      }
      EXPECT_EQ(gun->CanFireNow(halted, fixture.Vehicle(0)), runs);
    }
  }
}

TEST_F(Support, AmmunitionEntriesOutsideOrEmptyAreSkipped) {
  auto* record = Give(std::make_unique<CVCapDFAmmoCarrier>());
  // Indices -1 and 9 lie outside the weapon list and index 0 has no rounds, so only weapon 1 with
  // its 7 rounds can be listed. The entries are added before the unit is built, because the unit's
  // carrier starts with a copy of them.
  for (auto [index, rounds] : {std::pair{-1, 5}, {0, 0}, {1, 7}, {9, 4}}) {
    record->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{index, rounds}));
  }
  ASSERT_TRUE(fixture.db.LoadWeaponList("play.wep"));
  auto u = UnitAt(20.0f, 20.0f, true);
  auto* carrier = dynamic_cast<CUCapDFAmmoCarrier*>(u->m_capabilities->FindCapability(vcap::kDFAmmoCarrier));
  ASSERT_NE(carrier, nullptr);
  std::vector<std::string> lines{"old"};
  carrier->ListAmmunition(&lines, db);
  // The line "old" is gone: the list is rebuilt, not added to.
  EXPECT_EQ(lines, std::vector<std::string>{"W1\t\t7"});

  // Refilled from another carrier up to the full load.
  auto supplier = UnitAt(30.0f, 20.0f, true);
  auto* stock =
      dynamic_cast<CUCapDFAmmoCarrier*>(supplier->m_capabilities->FindCapability(vcap::kDFAmmoCarrier));
  carrier->m_entries[2]->number = 2;
  // The full load is 7 and 2 are held, so 5 are taken and the supplier keeps 7 - 5 = 2. Entries
  // are addressed by position here; position 2 is the one for weapon 1.
  EXPECT_TRUE(carrier->ResupplyFrom(stock, fixture.Vehicle(0), db));
  EXPECT_EQ(carrier->m_entries[2]->number, 7);
  EXPECT_EQ(stock->m_entries[2]->number, 2);
  EXPECT_EQ(carrier->m_entries[1]->number, 0) << "nothing to take from an empty entry";
}

// A saved game in play checks its units against the database again: the
// carriers keep what they handed out; only set-up (or a changed list) fills
// them.
TEST_F(Support, AmmunitionCarriersRefillOnlyAtSetUp) {
  for (bool indirect : {false, true}) {
    SCOPED_TRACE(indirect ? "IF" : "DF");
    std::unique_ptr<CVCapDFAmmoCarrier> made;
    // The indirect kind is held through the direct-fire record type, so both passes share the code
    // below. Records stay on the vehicle, so in the second pass the unit has both kinds and the
    // lookup needs the right bit.
    if (indirect) {
      made = std::make_unique<CVCapIFAmmoCarrier>();
    } else {
      made = std::make_unique<CVCapDFAmmoCarrier>();
    }
    made->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 9}));
    CVCapDFAmmoCarrier* record = Give(std::move(made));
    auto u = UnitAt(20.0f, 20.0f, true);
    const int bit = indirect ? vcap::kIFAmmoCarrier : vcap::kDFAmmoCarrier;
    auto* carrier = dynamic_cast<CUCapDFAmmoCarrier*>(u->m_capabilities->FindCapability(bit));
    ASSERT_NE(carrier, nullptr);
    // Stands for 7 of the 9 rounds handed out, so a refill would show.
    carrier->m_entries[0]->number = 2;
    std::string report;
    EXPECT_FALSE(u->CheckAgainstDatabase(db, report));
    EXPECT_EQ(carrier->m_entries[0]->number, 2) << "in play";
    // The record now has one entry more than the unit. Lists that differ are replaced whole, so
    // the first entry goes back to 9 even with the clock running.
    record->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{1, 4}));
    u->CheckAgainstDatabase(db, report);
    ASSERT_EQ(carrier->m_entries.size(), 2u) << "a changed list takes the full load";
    EXPECT_EQ(carrier->m_entries[0]->number, 9);
    carrier->m_entries[0]->number = 2;
    // A stopped clock and no elapsed time are what count as set-up; the list itself is unchanged
    // this time.
    fixture.app.SetClockRunning(false);
    fixture.app.SetElapsed(CTimeSpan(0));
    u->CheckAgainstDatabase(db, report);
    EXPECT_EQ(carrier->m_entries[0]->number, 9) << "set-up";
    // The next pass needs the game in play again.
    fixture.app.SetClockRunning(true);
    fixture.app.SetElapsed(CTimeSpan(60));
  }
}

// An upload: the carrier's rounds fill the receiver's weapons up to their
// load and leave the carrier; a unit without a carrier, or a carrier facing
// itself, passes nothing.
TEST_F(Support, UploadFillsTheReceiversWeapons) {
  auto* record = Give(std::make_unique<CVCapDFAmmoCarrier>());
  record->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{1, 5}));
  fixture.Vehicle(0)->m_weapons->GetAt(1)->m_ammunition = 10;
  auto supplier = UnitAt(20.0f, 20.0f, true);
  auto receiver = UnitAt(30.0f, 20.0f, true);
  auto* stock =
      dynamic_cast<CUCapDFAmmoCarrier*>(supplier->m_capabilities->FindCapability(vcap::kDFAmmoCarrier));
  ASSERT_NE(stock, nullptr);
  receiver->m_weapons->GetAt(1)->m_rounds = 7;

  // In spite of its name the call moves rounds and does not just test. The weapon lacks 10 - 7 =
  // 3, so the carrier goes from 5 to 2.
  EXPECT_TRUE(supplier->CanTransferAmmo(receiver.get(), db));
  EXPECT_EQ(receiver->m_weapons->GetAt(1)->m_rounds, 10);
  EXPECT_EQ(stock->m_entries[0]->number, 2);
  receiver->m_weapons->GetAt(1)->m_rounds = 0;
  EXPECT_TRUE(supplier->CanTransferAmmo(receiver.get(), db));
  EXPECT_EQ(receiver->m_weapons->GetAt(1)->m_rounds, 2) << "never more than the carrier holds";
  EXPECT_EQ(stock->m_entries[0]->number, 0);

  stock->m_entries[0]->number = 5;
  // Stock is put back first, so the refusal is due to supplier and receiver being the same unit
  // and not to an empty carrier.
  EXPECT_FALSE(supplier->CanTransferAmmo(supplier.get(), db));
  EXPECT_EQ(stock->m_entries[0]->number, 5);
  EXPECT_FALSE(supplier->CanTransferAmmo(nullptr, db));
  auto team = std::make_unique<CUnit>(db, 1);
  EXPECT_FALSE(team->CanTransferAmmo(receiver.get(), db)) << "no carrier";
  EXPECT_FALSE(receiver->CanTakeAmmunitionFrom(stock, nullptr)) << "no database";
}

// A hit on an unprotected carrier kills the first unit aboard that the
// weapon's table lets it kill, and only that one.
TEST_F(Support, HitsOnTheCarrierReachTheCargo) {
  auto* record = Give(std::make_unique<CVCapVehicleCarrier>());
  record->m_carrierFlags = CVCapVehicleCarrier::kUnprotected;
  CVehicle* vehicle = fixture.Vehicle(0);
  vehicle->m_killPercentages = std::make_unique<CKillPercentageArray>();
  // One row of the table per weapon index: weapon 0 has no chance to kill and weapon 1 has 100 in
  // its first column, which keeps the outcome free of chance.
  vehicle->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(0, 0, 0, 0, 0));
  vehicle->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(100, 0, 0, 0, 0));
  auto carrier = UnitAt(20.0f, 20.0f, true);
  auto first = UnitAt(40.0f, 20.0f, true);
  auto second = UnitAt(50.0f, 20.0f, true);
  units.units[{0, 0, 0}] = carrier.get();
  units.units[{1, 0, 0}] = first.get();
  units.units[{2, 0, 0}] = second.get();
  auto* cap =
      dynamic_cast<CUCapVehicleCarrier*>(carrier->m_capabilities->FindCapability(vcap::kVehicleCarrier));
  // The carrier's own entry comes first, so a hit that did not pass it over would destroy the
  // carrier instead of its cargo.
  for (int i : {0, 1, 2}) cap->m_carried.Add(std::make_unique<CCarriedUnit>(i, 0, 0));
  DirectHit hit;
  hit.aspect = 1;
  hit.target = carrier.get();
  hit.targetVehicle = vehicle;
  hit.units = &units;
  hit.db = db;
  hit.weaponIndex = 0;
  EXPECT_FALSE(cap->OnHit(hit)) << "weapon 0 kills nothing";
  hit.weaponIndex = 1;
  // The unit killed is moved from 40 to the carrier's 20 and leaves the cargo list, which shrinks
  // from 3 entries to 2.
  EXPECT_TRUE(cap->OnHit(hit));
  EXPECT_TRUE(first->m_destroyed);
  EXPECT_FALSE(second->m_destroyed);
  EXPECT_FALSE(carrier->m_destroyed) << "the entry naming the carrier is passed over";
  EXPECT_EQ(first->m_x, 20.0f);
  EXPECT_EQ(cap->m_carried.GetSize(), 2);
}

TEST_F(Support, ObserverDesignatesUntilItsNextStep) {
  auto* record = Give(std::make_unique<CVCapObserver>());
  auto u = UnitAt(20.0f, 20.0f, true);
  auto* observer = dynamic_cast<CUCapObserver*>(u->m_capabilities->FindCapability(vcap::kObserver));
  ASSERT_NE(observer, nullptr);
  EXPECT_TRUE(u->IsObserverReady());
  // The result -99 only says there is no heading to turn to. The target is designated all the
  // same, which is why the observer is no longer ready.
  EXPECT_EQ(observer->DesignateTarget(db, 0, 30.0f, 30.0f, 20.0f, 20.0f), -99.0f)
      << "the laser is not coaxial";
  EXPECT_FALSE(u->IsObserverReady());
  EXPECT_EQ(observer->m_designatedX, 30.0f);
  record->m_coaxial = 1;
  // From (20, 20) to (30, 30) both differences are 10, which gives an eighth of a turn, pi / 4.
  EXPECT_FLOAT_EQ(observer->DesignateTarget(db, 0, 30.0f, 30.0f, 20.0f, 20.0f), 0.7853982f);
  Step(*observer, *u, 1);
  EXPECT_TRUE(observer->IsFree()) << "a designation lasts until the next step";

  // A held observation follows the removal of units of its side.
  observer->m_observedUnit = 5;
  observer->m_observedArray = 2;
  observer->m_observedSide = 1;
  // Unit 3 of the same array and side is removed, so the units after it move down and 5 becomes 4.
  // Removing unit 4 itself, further down, ends the observation with -99.
  observer->RenumberUnitRefs(0, 1, 2, 3);
  EXPECT_EQ(observer->m_observedUnit, 4);
  observer->RenumberUnitRefs(0, 1, 1, 0);
  EXPECT_EQ(observer->m_observedUnit, 4) << "another array of that side";
  observer->RenumberUnitRefs(0, 1, 2, 4);
  EXPECT_EQ(observer->m_observedUnit, -99);
}

}  // namespace
}  // namespace qor::testing
