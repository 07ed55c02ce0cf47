/*
 * Pins down how vehicle capabilities are stored and how they answer queries. The storage tests
 * write objects with Store, compare the bytes with a hand-built Layout or read them back with
 * Load, and feed in cut or altered bytes to see which error comes out. The query tests build
 * capabilities directly and check type bits, nested searches, traverse counts and labels. kKinds
 * and EveryKind are paired by position, so a new kind has to go into both at the same place.
 */
#include "model/equipment/vehicle_capability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>

#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "tests/model/equipment/every_capability.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::testing::Layout;
using qor::testing::Load;
using qor::testing::Store;

// Takes over `inner`, so a caller that wants to compare addresses must keep the raw pointer before
// the move. Calls nest from the inside out: the innermost argument ends up deepest in the tree.
std::unique_ptr<CVCapTurret> TurretHolding(std::unique_ptr<CVehicleCapability> inner) {
  auto turret = std::make_unique<CVCapTurret>();
  turret->m_capabilities->Add(std::move(inner));
  return turret;
}

using EveryKindMakers = decltype(qor::testing::EveryCapabilityKind());
// Returns makers rather than objects, so a test gets fresh capabilities whose ownership it can
// pass to a vehicle.
EveryKindMakers EveryKind() { return qor::testing::EveryCapabilityKind(); }

// What a kind must report after loading: its type bit, its runtime class name and its shown name.
// The last two do not follow from each other: CVCapFDC is shown as Fire Direction Center.
struct Kind {
  int bit;
  const char* cls;
  const char* name;
};
// In the order EveryKind makes them.
const Kind kKinds[] = {
    {0x1, "CVCapTurret", "Turret"},
    {0x2, "CVCapDismount", "Dismount"},
    {0x4, "CVCapPersonnelCarrier", "Personnel Carrier"},
    {0x8, "CVCapIndirectFire", "Indirect Fire"},
    {0x10, "CVCapEmplace", "Emplace"},
    {0x20, "CVCapBreacher", "Breacher"},
    {0x40, "CVCapEngineer", "Engineer"},
    {0x80, "CVCapObserver", "Observer"},
    {0x100, "CVCapFDC", "Fire Direction Center"},
    {0x200, "CVCapDFAmmoCarrier", "DF Ammo Carrier"},
    {0x400, "CVCapIFAmmoCarrier", "IF Ammo Carrier"},
    {0x800, "CVCapSmoker", "Smoker"},
    {0x1000, "CVCapFixedWing", "Fixed Wing"},
    {0x2000, "CVCapRotaryWing", "Rotary Wing"},
    {0x4000, "CVCapMineLayer", "Mine Layer"},
    {0x8000, "CVCapAmphibious", "Amphibious"},
    {0x10000, "CVCapVehicleCarrier", "Vehicle Carrier"},
    {0x20000, "CVCapLimitedMobility", "Limited Mobility"},
    {0x40000, "CVCapMovingIndirectFire", "Moving Indirect Fire"},
    {0x80000, "CVCapRadar", "Radar"},
    {0x100000, "CVCapDismountRadar", "Dismount Radar"},
    {0x200000, "CVCapWaterRadar", "Water Radar"},
    {0x400000, "CVCapCounterfireRadar", "Counterfire Radar"},
    {0x800000, "CVCapAirRadar", "Air Radar"},
    {0x1000000, "CVCapRadarDetector", "Radar Detector"},
};

TEST(VehicleCapability, EveryKindRoundTripsInsideAVehicleByteForByte) {
  auto makers = EveryKind();
  // Stops the test on a mismatch, since the loop uses one index for both tables and would
  // otherwise read past the end of kKinds.
  ASSERT_EQ(makers.size(), std::size(kKinds));
  for (size_t i = 0; i < makers.size(); ++i) {
    SCOPED_TRACE(kKinds[i].cls);
    CVehicle vehicle;
    vehicle.m_name = "Carrier";
    vehicle.m_capabilities->Add(makers[i]());
    const auto bytes = Store(vehicle);

    // Starts without the capability, so what the list holds afterwards came from the bytes.
    // Storing it again also covers fields that the checks below do not read.
    CVehicle back;
    Load(back, bytes);
    ASSERT_EQ(back.m_capabilities->GetSize(), 1);
    CVehicleCapability* cap = back.m_capabilities->GetAt(0);
    EXPECT_STREQ(cap->GetRuntimeClass()->m_lpszClassName, kKinds[i].cls);
    EXPECT_EQ(cap->GetTypeBit(), kKinds[i].bit);
    EXPECT_EQ(cap->GetName(), kKinds[i].name);
    EXPECT_EQ(cap->GetRuntimeClass()->m_wSchema, 1);
    EXPECT_EQ(Store(back), bytes);
  }
}

TEST(VehicleCapability, TypeBitsAreTheTwentyFiveSingleBits) {
  std::set<int> bits;
  // The set drops duplicates, so 25 elements mean 25 different values. The loop after it shows
  // that they are 1 << 0 to 1 << 24, which leaves no gap and no combined bits.
  for (const Kind& k : kKinds) bits.insert(k.bit);
  EXPECT_EQ(bits.size(), 25u);
  for (int i = 0; i < 25; ++i) EXPECT_TRUE(bits.count(1 << i)) << i;
  // The untyped base answers with the base behaviour.
  CVehicleCapability base;
  // Zero matches nothing in a bit test, so an untyped capability cannot be taken for one of the
  // kinds.
  EXPECT_EQ(base.GetTypeBit(), 0);
  EXPECT_EQ(base.GetName(), "");
  EXPECT_EQ(base.GetMovementFactor(0, 0, 1, 1, 0, nullptr, 1.0f, nullptr, nullptr, nullptr), -99.0f);
  CVehicleCapArray list;
  // This table has 19 names for 25 kinds, so it cannot serve as the full list of names.
  ASSERT_EQ(list.KindNames().size(), 19u);
  EXPECT_EQ(list.KindNames().front(), "Indirect Fire");
  EXPECT_EQ(list.KindNames().back(), "Moving Indirect Fire");
}

// Record layouts whose stored order differs from the order of their fields.
TEST(VehicleCapability, StoredLayoutsKeepTheirOwnOrder) {
  // The reserved pair is stored between the density and the number of mines: after 3, 4, 5, 6 come
  // the flag 1 and the value 9, and the 7 mines close the record.
  CVCapMineLayer mines;
  mines.m_timeToDeploy = 1;
  mines.m_useMinRange = 1;
  mines.m_maxRange = 3;
  mines.m_length = 4;
  mines.m_width = 5;
  mines.m_density = 6;
  mines.m_numberOfMines = 7;
  mines.m_reservedFlag = 1;
  mines.m_reservedValue = 9;
  EXPECT_EQ(Store(mines), Layout().I16(1).I16(1).I16(3).I16(4).I16(5).I16(6).I16(1).I16(9).I16(7).bytes);

  // The gun types are stored as a count followed by the strings. The -1 after them is the default
  // angle, with no choice made.
  CVCapFDC fdc;
  fdc.m_gunTypes = {"A"};
  EXPECT_EQ(Store(fdc), Layout().I16(1).Str("A").I16(-1).I16(0).bytes);

  // The piece name and its two offsets stand in the middle of the record, ahead of the sight
  // percentages. The -6 also checks that a negative offset keeps its sign.
  CVCapObserver observer;
  observer.m_range = 1;
  observer.m_movingRange = 2;
  observer.m_percentIR = 3;
  observer.m_percentNightVision = 4;
  observer.m_coaxial = 1;
  observer.m_laserSpotPieceName = "S";
  observer.m_spotOffsetX = 5;
  observer.m_spotOffsetY = -6;
  EXPECT_EQ(Store(observer), Layout().I16(1).I16(2).Str("S").I16(5).I16(-6).I16(3).I16(4).I16(1).bytes);

  CVCapIndirectFire fire;  // defaults, one round
  fire.m_ifAmmo.push_back(std::make_unique<AmmoEntry>(AmmoEntry{2, 30}));
  // The ammunition closes the record as a count, then index and number per entry: 1, 2, 30. The
  // values before it are the defaults of a new object, so a changed default fails here just as a
  // changed order does.
  Layout ifLayout;
  ifLayout.I16(-99).I16(-99).I16(0).I16(0).I16(0).I16(0).Str("").Str("").Str("").Str("");
  ifLayout.I16(0).I16(0).F32(1.0f).I16(0).I16(0).I16(-99).I16(0).I16(1).I16(2).I16(30);
  EXPECT_EQ(Store(fire), ifLayout.bytes);

  // The two limits are not neighbours: -7 comes third, then the sight percentages 1 and 2, then 8.
  // The flash offsets are stored X first, so 11 precedes 10. The closing 20 is a default, since no
  // field set here has that value.
  CVehicleWeapon weapon;
  weapon.m_percentIR = 1;
  weapon.m_percentNightVision = 2;
  weapon.m_shootMoving = 1;
  weapon.m_ammunition = 4;
  weapon.m_weaponIndex = 5;
  weapon.m_coaxial = 1;
  weapon.m_leftLimit = -7;
  weapon.m_rightLimit = 8;
  weapon.m_flashOffsetY = 10;
  weapon.m_flashOffsetX = 11;
  EXPECT_EQ(Store(weapon),
            Layout().I16(4).I16(1).I16(-7).I16(1).I16(2).I16(8).I16(5).I16(1).I16(11).I16(10).I16(20).bytes);

  CVCapRadarDetector detector;
  // This value does not fit in 16 bits, so the field has to be stored as the 32-bit value that
  // ends the record.
  detector.m_detectedKinds = 0x1000000;
  Layout radar;
  radar.I16(0).F32(1.0f).I16(0).I16(0).I16(-99).I16(-99).F32(0.0f).F32(-99.0f).I16(0).I16(0).I16(0);
  radar.I32(0x1000000);
  EXPECT_EQ(Store(detector), radar.bytes);
}

TEST(VehicleCapability, FlagsAndAmmunitionCountsReadLeniently) {
  // A flag of 2 reads as set and is written back as 1.
  CVCapAmphibious amphibious;
  // A record with such a flag does not come back byte for byte: 2 goes in and 1 comes out. Byte
  // comparisons after a load hold for flags stored as 0 or 1.
  Load(amphibious, Layout().I16(2).I16(0).I16(0).F32(1.0f).F32(2.0f).bytes);
  EXPECT_EQ(amphibious.m_waterOnly, 1);
  EXPECT_EQ(Store(amphibious), Layout().I16(1).I16(0).I16(0).F32(1.0f).F32(2.0f).bytes);
  // A stored ammunition count of 0 or less is an empty list.
  CVCapDFAmmoCarrier carrier;
  // The entry put in beforehand shows that loading replaces the list. Without the clearing, old
  // ammunition would survive a count of -1.
  carrier.m_entries.push_back(std::make_unique<AmmoEntry>());
  Load(carrier, Layout().I16(-1).bytes);
  EXPECT_TRUE(carrier.m_entries.empty());
}

TEST(VehicleCapability, DamagedRecordsFailCleanly) {
  // A vehicle holding a turret with nested indirect fire, cut at every byte.
  CVehicle vehicle;
  auto fire = std::make_unique<CVCapIndirectFire>();
  fire->m_ifAmmo.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 10}));
  vehicle.m_capabilities->Add(TurretHolding(std::move(fire)));
  const auto bytes = Store(vehicle);
  // `cut` runs from 0 to size - 1, so each prefix shorter than the whole record has to throw, the
  // empty one included.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    CVehicle back;
    EXPECT_THROW(Load(back, part), qor::ArchiveError) << "cut at " << cut;
  }
  // An ammunition count beyond the bytes left fails before allocating.
  CVCapDFAmmoCarrier carrier;
  try {
    // 30000 entries of two 16-bit values would need 120000 bytes, but 4 follow the count.
    Load(carrier, Layout().I16(30000).I16(1).I16(2).bytes);
    ADD_FAILURE() << "no error";
  } catch (const qor::ArchiveError& e) {
    EXPECT_EQ(e.kind(), qor::ArchiveError::Kind::BadCount);
  }
  // A stored class that no class bears, and a capability of another schema.
  CVehicle observed;
  observed.m_capabilities->Add(std::make_unique<CVCapObserver>());
  const auto good = Store(observed);
  const std::string name = "CVCapObserver";
  // Ahead of the class name stand its schema and its length, two bytes each, so at - 4 is the low
  // byte of the schema. Offset at + 12 is the last of the 13 letters; changing it keeps the stored
  // length right and yields a name no class has.
  const auto at = std::search(good.begin(), good.end(), name.begin(), name.end()) - good.begin();
  ASSERT_GT(at, 4);
  const struct {
    size_t offset;
    uint8_t value;
    qor::ArchiveError::Kind kind;
  } damage[] = {{static_cast<size_t>(at) + 12, 'x', qor::ArchiveError::Kind::UnknownClass},
                {static_cast<size_t>(at) - 4, 2, qor::ArchiveError::Kind::BadSchema}};
  for (const auto& d : damage) {
    // Each damage starts from the intact bytes, so the error kind can be traced to that one
    // changed byte.
    auto bad = good;
    bad[d.offset] = d.value;
    CVehicle back;
    try {
      Load(back, bad);
      ADD_FAILURE() << "no error at " << d.offset;
    } catch (const qor::ArchiveError& e) {
      EXPECT_EQ(e.kind(), d.kind) << e.Describe();
    }
  }
  // A capability list holding something that is no capability.
  CVehicleCapArray list;
  std::vector<uint8_t> wrong;
  {
    // The block ends the archive before the bytes are read. The count matches the one object
    // written, so the failure comes from the object's class and not from a short record.
    CArchive ar(&wrong);
    ar.WriteCount(1);
    CWeaponPercentages notACapability;
    ar.WriteObject(&notACapability);
  }
  EXPECT_THROW(Load(list, wrong), qor::ArchiveError);
}

TEST(VehicleCapability, TurretTreeIsSearchedDepthFirst) {
  CVCapTurret empty;
  // GetAllTypeBits includes the turret itself, while FindNested looks just at what is inside it.
  // An empty turret therefore reports 0x1 and yet finds no 0x1.
  EXPECT_EQ(empty.GetAllTypeBits(), 0x1);
  EXPECT_EQ(empty.FindNested(0x1), nullptr);
  EXPECT_FLOAT_EQ(empty.GetVolume(), 1.0f);

  auto fire = std::make_unique<CVCapIndirectFire>();
  // Kept before ownership moves into the tree, to prove that the searches return the stored object
  // itself from two levels down.
  CVehicleCapability* inner = fire.get();
  auto outer = TurretHolding(TurretHolding(std::move(fire)));
  EXPECT_EQ(outer->FindNested(0x8), inner);
  EXPECT_EQ(outer->GetAllTypeBits(), 0x9);

  CVehicleCapArray list;
  list.Add(std::move(outer));
  // GetTypeBits stays at the top level and sees the outer turret alone. GetAllTypeBits goes down
  // the tree: 0x1 | 0x1 | 0x8 gives 0x9. Find goes down as well and returns null for a kind that
  // is nowhere in it.
  EXPECT_EQ(list.GetTypeBits(), 0x1);
  EXPECT_EQ(list.GetAllTypeBits(), 0x9);
  EXPECT_EQ(list.Find(0x8), inner);
  EXPECT_EQ(list.Find(0x80), nullptr);
}

TEST(VehicleCapability, CarryKindsFollowTheCarrierFlags) {
  // Flag 0x100 narrows the result to 0x4 and 0x80 narrows it to 0x10000. With neither set both
  // kinds remain, 0x10004, and other bits such as 0x8 | 0x2 change nothing.
  const struct {
    int flags;
    int kinds;
  } cases[] = {{0x100, 0x4}, {0x80, 0x10000}, {0, 0x10004}, {0x8 | 0x2, 0x10004}};
  for (const auto& c : cases) {
    CVCapVehicleCarrier carrier;
    carrier.m_carrierFlags = c.flags;
    EXPECT_EQ(carrier.GetCarryKinds(), c.kinds) << c.flags;
  }
  EXPECT_EQ(CVCapPersonnelCarrier().GetCarryKinds(), 0x4);
}

// A full circle is 6400 units, while the heading is in radians, so kHalfPi turns the sector by
// 1600. Inside the sector the count is 0. Outside, the expected values equal the distance from the
// sector's middle divided by its width, cut to a whole number, plus one. For -800..800 the width
// is 1600: bearing 1000 gives 0 + 1 = 1 and 2000 gives 1 + 1 = 2.
TEST(VehicleCapability, TraverseCounts) {
  const float kHalfPi = 1.5707963f;
  // A limit of -99 on either side means no limit, so bearing 3000 counts 0 there. The rear sector
  // has width 400 and middle 3200: bearing 2801 is 399 away and gives 1, 2800 is 400 away and
  // gives 2, and 0 is 3200 away and gives 8 + 1 = 9.
  const struct {
    int left, right;
    float heading;
    int bearing;
    int expected;
  } cases[] = {
      {-800, 800, 0.0f, 700, 0},
      {-800, 800, 0.0f, 1000, 1},
      {-800, 800, 0.0f, 2000, 2},
      {-800, 800, 0.0f, -3000, 2},
      {-800, 800, 0.0f, -800, 0},
      {-800, 800, 0.0f, 6400 + 700, 0},
      {-800, 800, kHalfPi, 1600, 0},
      {-800, 800, kHalfPi, 0, 2},
      {-99, 800, 0.0f, 3000, 0},
      {-800, -99, 0.0f, 3000, 0},
      // A sector across the rear: w = -6000 becomes 400; bearings behind are
      // inside, steps count from the rear: one just outside a limit, the
      // most dead ahead.
      {3000, -3000, 0.0f, 3200, 0},
      {3000, -3000, 0.0f, -3100, 0},
      {3000, -3000, 0.0f, 3000, 0},
      {3000, -3000, 0.0f, 2999, 1},
      {3000, -3000, 0.0f, -2999, 1},
      {3000, -3000, 0.0f, 2801, 1},
      {3000, -3000, 0.0f, 2800, 2},
      {3000, -3000, 0.0f, 1000, 6},
      {3000, -3000, 0.0f, 0, 9},
      {3000, -3000, 0.0f, -1000, 6},
  };
  for (const auto& c : cases) {
    CVCapIndirectFire fire;
    fire.m_leftLimit = c.left;
    fire.m_rightLimit = c.right;
    EXPECT_EQ(fire.GetTraverseCount(c.heading, c.bearing), c.expected)
        << c.left << ".." << c.right << " heading " << c.heading << " bearing " << c.bearing;
  }

  CVCapIndirectFire noGraphic;
  noGraphic.m_leftLimit = -800;
  noGraphic.m_rightLimit = 800;
  noGraphic.m_noGraphicTraverse = 1;
  // The bearing lies outside -800..800, so the 0 comes from the flag and not from the sector.
  EXPECT_EQ(noGraphic.GetTraverseCount(0.0f, 3000), 0);

  CVCapMovingIndirectFire moving;
  moving.m_leftLimit = -800;
  moving.m_rightLimit = 800;
  EXPECT_EQ(moving.GetTraverseCount(0.0f, 2000), 2);
  moving.m_noGraphicTraverse = 1;
  EXPECT_EQ(moving.GetTraverseCount(0.0f, 2000), 0);
  // Both flags are set from here on, and m_noTraverse wins: a bearing outside the limits gives
  // -99, one inside still 0. Callers must check for -99 before using the result as a number of
  // steps.
  moving.m_noTraverse = 1;
  EXPECT_EQ(moving.GetTraverseCount(0.0f, 2000), -99);
  EXPECT_EQ(moving.GetTraverseCount(0.0f, 100), 0);
}

TEST(VehicleCapability, FireDirectionMatchesTheAngleOfFire) {
  CVCapIndirectFire high;
  high.m_highAngle = 1;
  CVCapIndirectFire low;
  // A new center has no angle chosen and directs both kinds of fire. Once it is set to 1, it
  // directs just the capability whose own m_highAngle is 1.
  CVCapFDC fdc;
  EXPECT_TRUE(fdc.Directs(high));
  EXPECT_TRUE(fdc.Directs(low));
  fdc.m_highAngle = 1;
  EXPECT_TRUE(fdc.Directs(high));
  EXPECT_FALSE(fdc.Directs(low));
}

TEST(VehicleCapability, ListLabelsSightAndPieces) {
  CVehicleCapArray list;
  EXPECT_EQ(list.GetUnidentifiedName(), "");
  EXPECT_EQ(list.GetNightSightPercent(true), 0);

  auto observer = std::make_unique<CVCapObserver>();
  observer->m_percentIR = 60;
  observer->m_percentNightVision = 20;
  observer->m_laserSpotPieceName = "Spot";
  list.Add(std::move(observer));
  list.Add(nullptr);  // skipped everywhere
  EXPECT_EQ(list.GetUnidentifiedName(), "Unidentified laser observer vehicle");
  // The argument picks the sight: true reads m_percentIR, false reads m_percentNightVision.
  EXPECT_EQ(list.GetNightSightPercent(true), 60);
  EXPECT_EQ(list.GetNightSightPercent(false), 20);

  auto fire = std::make_unique<CVCapIndirectFire>();
  fire->m_muzzleFlashPieceNames[0] = "Flash";
  fire->m_muzzleFlashPieceNames[2] = "Spot";
  list.Add(std::move(fire));
  // Names are added to what the vector already holds, without repeats: Flash is there from the
  // start, and Spot occurs in both the observer and the indirect fire but comes out once. Flash
  // names left empty are not collected.
  std::vector<std::string> names{"Flash"};
  list.CollectPieceNames(&names);
  EXPECT_EQ(names, (std::vector<std::string>{"Flash", "Spot"}));

  // The dismount stands last, behind the laser observer, yet its label wins. The label thus does
  // not simply follow the order of the list.
  list.Add(std::make_unique<CVCapDismount>());
  EXPECT_EQ(list.GetUnidentifiedName(), "Unidentified dismount");
}

}  // namespace
