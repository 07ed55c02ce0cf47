// Units, their paths, orders, weapons and capabilities take their blocks
// from the small-object pool: a force loaded again after another was freed
// in pieces, in no particular order, reads back byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit_array.h"
#include "tests/model/archive_bytes.h"

namespace {

// A force of varied units: paths of 1 to 5 nodes with every kind of order,
// weapons, turrets with and without guns, carriers.
std::vector<uint8_t> ForceBytes(int units) {
  CUnitArray force;
  force.m_arrayName = "Reloaded";
  force.m_fileName = "force.unt";  // a loaded list keeps the name it was opened by
  for (int i = 0; i < units; ++i) {
    auto unit = std::make_unique<CUnit>();
    unit->m_name = i % 7 == 0 ? "A unit with a name too long for a short string " + std::to_string(i)
                              : "U" + std::to_string(i);
    unit->m_vehicleIndex = i % 5;
    unit->m_x = static_cast<float>(i % 30) * 25.0f;
    unit->m_y = static_cast<float>(i / 30) * 25.0f;
    for (int w = 0; w < i % 4; ++w) {
      auto weapon = std::make_unique<CUnitWeapon>();
      weapon->m_rounds = 10 * w + i;
      unit->m_weapons->Add(std::move(weapon));
    }
    if (i % 2 == 0) {
      auto turret = std::make_unique<CUCapTurret>();
      turret->m_weapons->Add(std::make_unique<CUnitWeapon>());
      if (i % 6 == 0) {
        auto gun = std::make_unique<CUCapIndirectFire>();
        gun->m_ammunition.push_back(std::make_unique<AmmoEntry>(AmmoEntry{i % 3, 20 + i}));
        turret->m_capabilities->Add(std::move(gun));
      }
      unit->m_capabilities->Add(std::move(turret));
    }
    if (i % 3 == 0) unit->m_capabilities->Add(std::make_unique<CUCapPersonnelCarrier>());
    for (int n = 0; n < 1 + i % 5; ++n) {
      auto node = std::make_unique<CNode>(unit->m_x + static_cast<float>(n) * 40.0f, unit->m_y, nullptr);
      if (n % 2 == 0) node->SetStop(n % 4 == 0, CTimeSpan(60 * n + i));
      if (n == 1) node->SetFormationOrder("Wedge", "Wedge Marker");
      if (n == 3) {
        auto toggle = std::make_unique<CNOrdToggleOrder>();
        toggle->SetToggle(0x10, i % 2 == 0);
        node->Orders().AddOrder(std::move(toggle));
      }
      unit->m_path->Add(std::move(node));
    }
    force.Add(std::move(unit));
  }
  return qor::testing::StoreRecord(force);
}

TEST(UnitFileReload, AForceLoadedAgainAfterAnotherWasFreedInPiecesReadsBackTheSame) {
  qor::testing::FakeApp app;
  const auto file = app.UseTempBase() / "Data" / "force.unt";
  const std::vector<uint8_t> bytes = ForceBytes(300);
  qor::testing::WriteBytes(file, bytes);

  std::mt19937 random(3);
  CUnitArray first;
  ASSERT_EQ(LoadUnitFile(&first, "force.unt"), 1);
  ASSERT_EQ(first.GetSize(), 300);
  EXPECT_EQ(qor::testing::StoreRecord(first), bytes);
  // Parts of the first force go in no particular order: some paths, some
  // nodes' orders, some weapon lists, then every other unit.
  for (int i = 0; i < first.GetSize(); i += 3) first.GetAt(i)->m_path->RemoveAll();
  for (int i = 1; i < first.GetSize(); i += 4) {
    for (const auto& node : *first.GetAt(i)->m_path) node->Orders().RemoveAll();
  }
  for (int i = 2; i < first.GetSize(); i += 5) first.GetAt(i)->m_weapons->RemoveAll();
  std::vector<int> order(static_cast<size_t>(first.GetSize()));
  for (int i = 0; i < first.GetSize(); ++i) order[static_cast<size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), random);
  for (size_t k = 0; k < order.size(); k += 2) first.Elements()[static_cast<size_t>(order[k])].reset();

  CUnitArray second;
  ASSERT_EQ(LoadUnitFile(&second, "force.unt"), 1);
  EXPECT_EQ(qor::testing::StoreRecord(second), bytes);
  first.RemoveAll();
  CUnitArray third;
  ASSERT_EQ(LoadUnitFile(&third, "force.unt"), 1);
  EXPECT_EQ(qor::testing::StoreRecord(third), bytes);
  EXPECT_EQ(qor::testing::StoreRecord(second), bytes);
}

}  // namespace
