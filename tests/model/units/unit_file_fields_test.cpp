// A unit's stored fields, and its weapons', turrets' and path nodes', are
// read in place where their bytes lie in the load buffer and field by field
// where a record crosses the buffer's end: both read the same values, and a
// damaged record is refused at the same byte.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit_array.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::ArchiveError;
using qor::testing::LoadRecord;
using qor::testing::PutClass;
using qor::testing::PutU16;
using qor::testing::StoreRecord;

// A unit whose every stored field takes a value of its own.
std::unique_ptr<CUnit> VariedUnit(std::mt19937& random, int i) {
  auto word = [&] { return std::uniform_int_distribution<int>(-32768, 32767)(random); };
  auto flag = [&] { return static_cast<int>(random() % 2); };
  auto real = [&] { return std::uniform_real_distribution<float>(-3000.0f, 3000.0f)(random); };
  auto unit = std::make_unique<CUnit>();
  CUnit& u = *unit;
  u.m_speed = real();
  u.m_sprint = flag();
  u.m_mountPending = flag();
  u.m_carrierUnit = static_cast<int>(random());
  u.m_name = "Unit " + std::to_string(i);
  u.m_timeToMove = word();
  u.m_defilade = flag();
  u.m_carrierArray = word();
  u.m_carrierSide = word();
  u.m_defiladeCountdown = word();
  u.m_reservedFlag = flag();
  u.m_suppression = word();
  u.m_fieldOfFireSet = flag();
  u.m_sectorRight = word();
  u.m_sectorLeft = word();
  u.m_marchSpeedSet = flag();
  u.m_maxEngageRange = word();
  u.m_maxEngageRangeSet = flag();
  u.m_hideOnContact = flag();
  u.m_marchSpeed = real();
  u.m_bypassObstacles = flag();
  u.m_engageOnContact = flag();
  u.m_dugIn = flag();
  u.m_holeIndex = word();
  u.m_destroyed = flag();
  u.m_side = word();
  u.m_vehicleIndex = word();
  u.m_x = real();
  u.m_y = real();
  u.m_holdFire = flag();
  u.m_stopped = flag();
  u.m_heading = real();
  u.m_reservedValue = real();
  u.m_lockedCantMoveAtSetup = flag();
  u.m_lockedNoPlayerInput = flag();
  u.m_lockedFireMissionsOnly = flag();
  u.m_lockedInvisible = flag();
  u.m_suppressX = real();
  u.m_suppressY = real();
  u.m_suppressRadius = real();
  u.m_suppressAreaSet = flag();
  u.m_reservedIndex = word();
  u.m_mopp4 = flag();
  u.m_reservedSpan = CTimeSpan(static_cast<int32_t>(random()));
  u.m_moppDegradation = real();
  auto weapon = [&] {
    auto w = std::make_unique<CUnitWeapon>();
    w->m_rounds = word();
    w->m_fireCountdown = word();
    w->m_reloadCountdown = word();
    w->m_roundsInLoad = word();
    return w;
  };
  for (int w = 0; w < i % 3; ++w) u.m_weapons->Add(weapon());
  if (i % 2 == 1) {
    auto turret = std::make_unique<CUCapTurret>();
    turret->m_weapons->Add(weapon());
    turret->m_heading = real();
    turret->m_aimUnitIndex = word();
    turret->m_aimUnitArrayIndex = word();
    turret->m_aimSide = word();
    turret->m_reserved = word();
    turret->m_offset = real();
    u.m_capabilities->Add(std::move(turret));
  }
  for (int n = 0; n < i % 4; ++n) u.m_path->Add(std::make_unique<CNode>(real(), real(), nullptr));
  return unit;
}

// The bytes of a unit file: a first unit whose name of `padding` bytes
// moves the others along the file, then five varied units, the last of
// them at `lastX` when given.
std::vector<uint8_t> ForceBytes(size_t padding, std::optional<float> lastX = std::nullopt) {
  std::mt19937 random(5);
  CUnitArray force;
  force.m_arrayName = "Fields";
  auto first = std::make_unique<CUnit>();
  first->m_name.assign(padding, 'p');
  force.Add(std::move(first));
  for (int i = 0; i < 5; ++i) force.Add(VariedUnit(random, i));
  if (lastX) force.GetAt(force.GetSize() - 1)->m_x = *lastX;
  return StoreRecord(force);
}

// What loading the bytes through a file gives: the list stored again, or
// the error's kind and offset.
struct Loaded {
  std::vector<uint8_t> stored;
  std::optional<std::pair<ArchiveError::Kind, uint64_t>> error;
};

Loaded LoadFromFile(const std::filesystem::path& path, CArchive::Reading reading) {
  Loaded out;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ADD_FAILURE() << "cannot open " << path;
    return out;
  }
  try {
    CUnitArray force;
    {
      CArchive ar(file, CArchive::load, "force.unt", reading);
      force.Serialize(ar);
    }
    out.stored = StoreRecord(force);
  } catch (const ArchiveError& e) {
    out.error = std::make_pair(e.kind(), e.offset());
  }
  std::fclose(file);
  return out;
}

Loaded LoadFromMemory(const std::vector<uint8_t>& bytes) {
  Loaded out;
  try {
    CUnitArray force;
    LoadRecord(force, bytes);
    out.stored = StoreRecord(force);
  } catch (const ArchiveError& e) {
    out.error = std::make_pair(e.kind(), e.offset());
  }
  return out;
}

// The end of the file's first part falls at every byte of the varied units
// in turn: the unit, weapon, turret or node whose fields cross it is read
// field by field, the others in place, and every load gives back the same
// bytes; a unit beyond every map is refused at the same byte either way.
TEST(UnitFileFields, ReadTheSameInPlaceAndAcrossTheEndOfTheBuffer) {
  qor::testing::FakeApp app;
  const auto path = app.UseTempBase() / "Data" / "force.unt";
  // How far the varied units reach: the first unit's name is cut by one
  // byte more each time, from the padding that puts them past the part's end.
  const size_t reach = ForceBytes(0).size();
  const size_t padding = CArchive::kLoadBufferSize;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (size_t cut = 0; cut <= reach; ++cut) {
    SCOPED_TRACE("padding " + std::to_string(padding - cut));
    // The last unit's position lies near the end: only there is it beyond every map.
    std::vector<std::optional<float>> lastX = {std::nullopt};
    if (cut + 200 > reach) lastX.push_back(nan);
    for (std::optional<float> badX : lastX) {
      const std::vector<uint8_t> bytes = ForceBytes(padding - cut, badX);
      qor::testing::WriteBytes(path, bytes);
      const Loaded memory = LoadFromMemory(bytes);
      if (badX) {
        ASSERT_TRUE(memory.error.has_value());
        EXPECT_EQ(memory.error->first, ArchiveError::Kind::BadValue);
      } else {
        ASSERT_FALSE(memory.error.has_value());
        ASSERT_EQ(memory.stored, bytes);
      }
      for (CArchive::Reading reading : {CArchive::Reading::Whole, CArchive::Reading::Buffered}) {
        const Loaded file = LoadFromFile(path, reading);
        ASSERT_EQ(file.error, memory.error);
        ASSERT_EQ(file.stored, memory.stored);
      }
    }
  }
}

// A class named by its index where an earlier list took it and this one
// does not: refused, however often the class fitted before.
TEST(UnitFileFields, AClassThatFittedOneListIsRefusedInAnother) {
  std::vector<uint8_t> b;
  PutU16(b, 1);
  PutClass(b, "CUnit");  // index 1, the unit 2
  PutU16(b, 2);
  PutClass(b, "CUnitWeapon");  // index 3, the weapon 4
  for (int w = 0; w < 4; ++w) PutU16(b, 0);
  PutU16(b, 0x8003);  // the second weapon, by its class's index
  for (int w = 0; w < 4; ++w) PutU16(b, 0);
  PutU16(b, 1);       // the capabilities
  PutU16(b, 0x8003);  // a weapon where a capability belongs
  for (int w = 0; w < 4; ++w) PutU16(b, 0);
  CUnitArray array;
  try {
    LoadRecord(array, b);
    ADD_FAILURE() << "a weapon read as a capability";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::WrongClass) << e.what();
  }
}

}  // namespace
