// The builder's deep copies of units, their lists and unit arrays.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/archive.h"
#include "model/battlefield/fire_mission.h"
#include "model/orders/action_orders.h"
#include "model/orders/node.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_radar.h"
#include "model/units/ucap_support.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::testing::TwoVehicleDatabase;

// Turns an object into its serialized bytes, so two objects can be compared across everything
// Serialize writes, nested lists included. Fields that Serialize doesn't write go unnoticed and
// need checks of their own.
std::vector<uint8_t> Record(CObject& object) {
  std::vector<uint8_t> bytes;
  CArchive out(&bytes, "record");
  object.Serialize(out);
  // Pushes out anything the archive still buffers before the vector is returned; bytes written
  // later would be missing from the result.
  out.Flush();
  return bytes;
}

// A tank of the two-vehicle database with something in every owned list.
std::unique_ptr<CUnit> BusyTank(CQorDatabase* db) {
  auto unit = std::make_unique<CUnit>(db, 0);
  unit->m_name = "A11";
  unit->m_side = 1;
  unit->m_x = 40.0f;
  unit->m_y = 55.0f;
  // A new unit already has one path node, so this becomes index 1 and the path's size becomes 2.
  unit->m_path->Add(std::make_unique<CNode>(60.0f, 70.0f, nullptr));
  unit->m_orders.Add(std::make_unique<CUOrdOrientDirection>());
  unit->m_standingOrders.Add(std::make_unique<CUOrdSuppress>());
  unit->m_detections->InsertByRange(CUnitRef(3, 0, 0));
  unit->m_damageList.Add(std::make_unique<CDamage>());
  // A count the tests can recognise: a copy that shared the weapon would follow later changes to
  // the source instead of keeping 13.
  unit->m_weapons->GetAt(0)->m_rounds = 13;
  unit->m_lockedNoPlayerInput = 1;
  return unit;
}

// Checks ownership in three steps: the pointers must differ, edits to the source must not reach
// the copy, and the copy must still serialize to the same bytes once the source is destroyed.
TEST(UnitCopy, SharesNoOwnedObjectAndOutlivesItsSource) {
  TwoVehicleDatabase fx;
  ASSERT_TRUE(fx.loaded);
  auto source = BusyTank(&fx.db);
  // Taken first, because the source is emptied and deleted before the comparison.
  const std::vector<uint8_t> before = Record(*source);

  auto copy = std::make_unique<CUnit>(*source);
  EXPECT_NE(copy->m_weapons.get(), source->m_weapons.get());
  EXPECT_NE(copy->m_capabilities.get(), source->m_capabilities.get());
  EXPECT_NE(copy->m_path.get(), source->m_path.get());
  EXPECT_NE(copy->m_detections.get(), source->m_detections.get());
  EXPECT_NE(copy->m_weapons->GetAt(0), source->m_weapons->GetAt(0));
  // Index 1 is the node added by BusyTank.
  EXPECT_NE(copy->m_path->GetAt(1), source->m_path->GetAt(1));
  EXPECT_NE(copy->m_orders.GetAt(0), source->m_orders.GetAt(0));
  // Equal sizes are asserted first, since the loop uses one list's size to index both.
  ASSERT_EQ(copy->m_capabilities->GetSize(), source->m_capabilities->GetSize());
  for (int i = 0; i < copy->m_capabilities->GetSize(); ++i)
    EXPECT_NE(copy->m_capabilities->GetAt(i), source->m_capabilities->GetAt(i));

  // Edit, then delete, the source's lists: the copy keeps its own.
  source->m_path->RemoveAll();
  source->m_orders.RemoveAll();
  // If the weapon were shared, the copy would report 1 round below instead of 13.
  source->m_weapons->GetAt(0)->m_rounds = 1;
  source->m_capabilities->RemoveAll();
  source.reset();

  EXPECT_EQ(Record(*copy), before);
  EXPECT_EQ(copy->m_name, "A11");
  EXPECT_EQ(copy->m_path->GetSize(), 2);
  EXPECT_EQ(copy->m_weapons->GetAt(0)->m_rounds, 13);
  // A copy of the copy still works from what the copy holds alone.
  CUnit second(*copy);
  // Dropping the first copy before reading the second shows that no pointer was passed along the
  // chain of copies.
  copy.reset();
  EXPECT_EQ(Record(second), before);
}

// Each run-time field is first given a value other than its reset value, so a copy constructor
// that simply carried it over would fail here. The stored fields checked at the end must survive.
TEST(UnitCopy, StartsWithTheRunTimeStateReset) {
  TwoVehicleDatabase fx;
  ASSERT_TRUE(fx.loaded);
  auto source = BusyTank(&fx.db);
  source->m_clockStamp = 777;
  source->m_fireClockStamp = 778;
  source->m_carryMs = 12;
  source->m_previousX = 9.0f;
  source->m_lastTargetUnit = 4;
  source->m_lastTargetSide = 1;
  source->m_pendingCarriedUnit = 2;
  source->m_shotMarkerTime = 30;
  source->m_toggleBit = 0x10;
  // The sprite and its valid flag have to be reset together; a flag left true beside a null sprite
  // would promise a sprite that isn't there.
  source->m_toggleSprite = std::make_unique<CSprite>();
  source->m_toggleSpriteValid = true;
  source->m_hullArrowValid = true;
  source->m_markerPlaced = true;

  const CUnit copy(*source);
  EXPECT_EQ(copy.m_clockStamp, 0u);
  EXPECT_EQ(copy.m_fireClockStamp, 0u);
  EXPECT_EQ(copy.m_carryMs, 0);
  EXPECT_EQ(copy.m_previousX, 0.0f);
  // Unit references reset to -99 and not to 0, because 0 is a valid unit number.
  EXPECT_EQ(copy.m_lastTargetUnit, -99);
  EXPECT_EQ(copy.m_lastTargetSide, -99);
  EXPECT_EQ(copy.m_pendingCarriedUnit, -99);
  EXPECT_EQ(copy.m_shotMarkerTime, 0);
  EXPECT_EQ(copy.m_toggleBit, 0);
  EXPECT_EQ(copy.m_toggleSprite, nullptr);
  EXPECT_FALSE(copy.m_toggleSpriteValid);
  EXPECT_FALSE(copy.m_hullArrowValid);
  EXPECT_FALSE(copy.m_markerPlaced);
  // The stored state is the source's.
  EXPECT_EQ(copy.m_lockedNoPlayerInput, 1);
  EXPECT_EQ(copy.m_side, 1);
}

TEST(UnitCopy, MarkersAreMadeAnewOnTheSameSheet) {
  // Made without a database, which still gives the unit a marker sprite to copy.
  auto sheetless = std::make_unique<CUnit>();
  sheetless->m_marker->m_scale = 0.5f;
  sheetless->m_marker->m_frame = 3;
  const CUnit copy(*sheetless);
  ASSERT_NE(copy.m_marker, nullptr);
  EXPECT_NE(copy.m_marker.get(), sheetless->m_marker.get());
  // The sprite is duplicated, but both point to the same sheet; scale and frame are carried over.
  EXPECT_EQ(copy.m_marker->GetSheet(), sheetless->m_marker->GetSheet());
  EXPECT_EQ(copy.m_marker->m_scale, 0.5f);
  EXPECT_EQ(copy.m_marker->m_frame, 3);

  // A unit without a marker must copy to one without a marker, neither dereferencing the null
  // pointer nor making a default sprite.
  sheetless->m_marker.reset();
  const CUnit bare(*sheetless);
  EXPECT_EQ(bare.m_marker, nullptr);
}

TEST(UnitCopy, TurretCopyHoldsCopiesOfItsWeaponsAndNestedCapabilities) {
  TwoVehicleDatabase fx;
  ASSERT_TRUE(fx.loaded);
  CUnit tank(&fx.db, 0);
  // Vehicle 0 has to list its turret first, with one weapon and one nested capability. The asserts
  // stop the test before anything is indexed if the database changes.
  auto* turret = dynamic_cast<CUCapTurret*>(tank.m_capabilities->GetAt(0));
  ASSERT_NE(turret, nullptr);
  ASSERT_EQ(turret->m_weapons->GetSize(), 1);
  ASSERT_EQ(turret->m_capabilities->GetSize(), 1);
  turret->m_heading = 1.25f;
  turret->m_weapons->GetAt(0)->m_rounds = 17;
  static_cast<CUCapObserver*>(turret->m_capabilities->GetAt(0))->m_value = 42;

  auto copy = std::make_unique<CUCapTurret>(*turret);
  // Must be recorded before the source turret is removed, as the turret pointer dangles after
  // that.
  const std::vector<uint8_t> expected = Record(*turret);
  EXPECT_NE(copy->m_weapons.get(), turret->m_weapons.get());
  EXPECT_NE(copy->m_capabilities.get(), turret->m_capabilities.get());
  EXPECT_NE(copy->m_capabilities->GetAt(0), turret->m_capabilities->GetAt(0));
  tank.m_capabilities->RemoveAll();  // the source turret goes

  EXPECT_EQ(Record(*copy), expected);
  EXPECT_EQ(copy->m_heading, 1.25f);
  EXPECT_EQ(copy->m_weapons->GetAt(0)->m_rounds, 17);
  // The checked cast shows that the nested capability was copied as its real class and not reduced
  // to the base class.
  auto* observer = dynamic_cast<CUCapObserver*>(copy->m_capabilities->GetAt(0));
  ASSERT_NE(observer, nullptr);
  EXPECT_EQ(observer->m_value, 42);
}

// One capability of every kind, each with something of its own set.
CUnitCapArray EveryKind() {
  // The order matters: the copy is compared with this list index by index. Fields are set before
  // each Add, because the move leaves the local pointer null.
  CUnitCapArray list;
  auto turret = std::make_unique<CUCapTurret>();
  // The turret has lists of its own, so copying the outer list has to recurse. The nested smoker
  // doesn't count towards the 25 entries.
  turret->m_weapons->Add(std::make_unique<CUnitWeapon>());
  turret->m_capabilities->Add(std::make_unique<CUCapSmoker>());
  turret->m_offset = 0.5f;
  list.Add(std::move(turret));
  auto dismount = std::make_unique<CUCapDismount>();
  dismount->m_carrierUnit = 4;
  // Days, hours, minutes, seconds: 2 minutes 5 seconds, or 125 seconds.
  dismount->m_dismountTime = CTimeSpan(0, 0, 2, 5);
  list.Add(std::move(dismount));
  auto carrier = std::make_unique<CUCapPersonnelCarrier>();
  // A list with an entry in it, so that a copy which left the carried units behind would change
  // the serialized record.
  carrier->m_carried.Add(std::make_unique<CCarriedUnit>(2, 0, 1));
  carrier->m_doorTimer = 6;
  list.Add(std::move(carrier));
  auto gun = std::make_unique<CUCapIndirectFire>();
  // Entries are held by unique_ptr, so each needs a new object in the copy. The second value is
  // the number of rounds, 40 here.
  gun->m_ammunition.push_back(std::make_unique<AmmoEntry>(AmmoEntry{1, 40}));
  gun->m_missions->AddMission(std::make_unique<CFireMission>());
  gun->m_reserved3 = 9;
  list.Add(std::move(gun));
  auto emplace = std::make_unique<CUCapEmplace>(true);
  emplace->m_displaceCountdown = 8;
  list.Add(std::move(emplace));
  auto breacher = std::make_unique<CUCapBreacher>();
  breacher->m_breachAngle = 0.75f;
  list.Add(std::move(breacher));
  auto engineer = std::make_unique<CUCapEngineer>();
  engineer->m_breachesRemaining = 3;
  engineer->m_obstacleIndex = 5;
  list.Add(std::move(engineer));
  auto observer = std::make_unique<CUCapObserver>();
  observer->m_designatedX = 12.0f;
  list.Add(std::move(observer));
  list.Add(std::make_unique<CUCapFDC>());
  auto df = std::make_unique<CUCapDFAmmoCarrier>();
  df->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 100}));
  list.Add(std::move(df));
  auto ifc = std::make_unique<CUCapIFAmmoCarrier>();
  ifc->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{2, 20}));
  list.Add(std::move(ifc));
  auto smoker = std::make_unique<CUCapSmoker>();
  smoker->m_smokeRemaining = 4;
  list.Add(std::move(smoker));
  auto fixed = std::make_unique<CUCapFixedWing>();
  fixed->m_orbitX = 300.0f;
  list.Add(std::move(fixed));
  auto rotary = std::make_unique<CUCapRotaryWing>();
  rotary->m_rotorFrame = 2;
  list.Add(std::move(rotary));
  auto mines = std::make_unique<CUCapMineLayer>();
  mines->m_minefieldsRemaining = 2;
  list.Add(std::move(mines));
  list.Add(std::make_unique<CUCapAmphibious>());
  auto vehicles = std::make_unique<CUCapVehicleCarrier>();
  // Different numbers from the personnel carrier's entry, so the two carried lists can't be
  // mistaken for each other in the record.
  vehicles->m_carried.Add(std::make_unique<CCarriedUnit>(7, 1, 1));
  list.Add(std::move(vehicles));
  list.Add(std::make_unique<CUCapLimitedMobility>());
  auto moving = std::make_unique<CUCapMovingIndirectFire>();
  moving->m_unloading = 1;
  list.Add(std::move(moving));
  list.Add(std::make_unique<CUCapRadar>());
  list.Add(std::make_unique<CUCapDismountRadar>());
  list.Add(std::make_unique<CUCapWaterRadar>());
  list.Add(std::make_unique<CUCapCounterfireRadar>());
  list.Add(std::make_unique<CUCapAirRadar>());
  auto detector = std::make_unique<CUCapRadarDetector>();
  detector->m_isRadiating = 1;
  list.Add(std::move(detector));
  return list;
}

TEST(UnitCopy, CapabilityListOfEveryKindCopiesInOrder) {
  auto source = std::make_unique<CUnitCapArray>(EveryKind());
  // Asserted because the loop below runs to a fixed 25. A kind added to EveryKind or dropped from
  // it needs these numbers changed too.
  ASSERT_EQ(source->GetSize(), 25);
  auto copy = std::make_unique<CUnitCapArray>(*source);
  ASSERT_EQ(copy->GetSize(), 25);
  for (int i = 0; i < 25; ++i) {
    EXPECT_NE(copy->GetAt(i), source->GetAt(i));
    // Type bit and runtime class are both compared, so an entry copied as the wrong class is
    // reported with its index.
    EXPECT_EQ(copy->GetAt(i)->GetTypeBit(), source->GetAt(i)->GetTypeBit()) << i;
    EXPECT_EQ(copy->GetAt(i)->GetRuntimeClass(), source->GetAt(i)->GetRuntimeClass()) << i;
  }
  const std::vector<uint8_t> expected = Record(*source);
  // The source goes before the copy is serialized, so anything still shared would be read after
  // its release.
  source.reset();
  EXPECT_EQ(Record(*copy), expected);
}

// A capability of a class outside the 25 kinds (none is registered).
class StrayCapability : public CUnitCapability {
 public:
  // The value is 1 << 25. The class doesn't override GetRuntimeClass, so it reports the same class
  // as the plain placeholder and only this bit tells the two apart.
  int GetTypeBit() const override { return 0x2000000; }
};

// Four entries go in and three come out. The plain base object is kept at index 1, the stray is
// dropped, and the entry after it moves up from index 3 to 2.
TEST(UnitCopy, PlaceholderKeepsItsPlaceAndStrangersAreSkipped) {
  CUnitCapArray source;
  source.Add(std::make_unique<CUCapSmoker>());
  source.Add(std::make_unique<CUnitCapability>());  // a vehicle capability no class serves
  source.Add(std::make_unique<StrayCapability>());
  source.Add(std::make_unique<CUCapFDC>());
  const CUnitCapArray copy(source);
  ASSERT_EQ(copy.GetSize(), 3);
  EXPECT_EQ(copy.GetAt(0)->GetTypeBit(), qor::vcap::kSmoker);
  EXPECT_EQ(copy.GetAt(1)->GetRuntimeClass(), &CUnitCapability::kClass);
  EXPECT_EQ(copy.GetAt(2)->GetTypeBit(), qor::vcap::kFDC);
}

// The copy owns new ammunition entries and a new mission list, while the fire direction starts
// again at zero although the source holds 2.0.
TEST(UnitCopy, IndirectFireCopyOwnsItsMissionsAndAmmunition) {
  CUCapIndirectFire gun;
  gun.m_ammunition.push_back(std::make_unique<AmmoEntry>(AmmoEntry{1, 40}));
  gun.m_ammunition.push_back(nullptr);  // an empty entry is skipped
  gun.m_missions->AddMission(std::make_unique<CFireMission>());
  gun.m_fireDirection = 2.0f;
  const CUCapIndirectFire copy(gun);
  // Two entries in the source, one of them null, give a size of 1, so the copy's ammunition can be
  // dereferenced without a null check.
  ASSERT_EQ(copy.m_ammunition.size(), 1u);
  EXPECT_NE(copy.m_ammunition[0].get(), gun.m_ammunition[0].get());
  EXPECT_EQ(copy.m_ammunition[0]->number, 40);
  ASSERT_EQ(copy.m_missions->GetSize(), 1);
  EXPECT_NE(copy.m_missions.get(), gun.m_missions.get());
  EXPECT_NE(copy.m_missions->GetAt(0), gun.m_missions->GetAt(0));
  EXPECT_EQ(copy.m_fireDirection, 0.0f);
  EXPECT_FALSE(copy.m_markerLoaded);
}

// Unlike the ammunition list above, a unit array keeps its null entries: they hold a position, and
// dropping one would shift the index of the units after it.
TEST(UnitArrayCopy, HoldsCopiesOfEveryUnitInOrderWithTheNames) {
  TwoVehicleDatabase fx;
  ASSERT_TRUE(fx.loaded);
  auto source = std::make_unique<CUnitArray>();
  source->m_fileName = "plan.unt";
  source->m_arrayName = "Enemy Plan";
  source->m_arrayValue = 3;
  source->m_auxValue = 7;
  for (const char* name : {"A", "B", "C"}) {
    auto unit = BusyTank(&fx.db);
    // BusyTank names each unit A11; separate names let the loop below detect a changed order.
    unit->m_name = name;
    source->Add(std::move(unit));
  }
  // An empty slot at the end, which both Serialize and the copy have to cope with.
  source->Add(nullptr);
  const std::vector<uint8_t> expected = Record(*source);

  auto copy = std::make_unique<CUnitArray>(*source);
  ASSERT_EQ(copy->GetSize(), 4);
  // Stops at 3 because the fourth entry is null and can't be asked for its name.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(copy->GetAt(i), source->GetAt(i));
    EXPECT_EQ(copy->GetAt(i)->m_name, source->GetAt(i)->m_name);
  }
  EXPECT_EQ(copy->GetAt(3), nullptr);
  EXPECT_EQ(copy->m_fileName, "plan.unt");
  EXPECT_EQ(copy->m_arrayName, "Enemy Plan");
  // As in the unit tests, the source is gone before the copy is serialized, so the match can't
  // depend on shared units.
  source.reset();
  EXPECT_EQ(Record(*copy), expected);
}

}  // namespace
