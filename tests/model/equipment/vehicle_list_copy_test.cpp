// A vehicle list holding every kind of capability: loaded from its file,
// its lists replaced by the builder's copies, saved again byte for byte,
// and loaded as the game loads it.
#include <gtest/gtest.h>

#include "common/testing/fake_app.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_array.h"
#include "tests/model/equipment/every_capability.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

TEST(VehicleListCopies, EveryKindCopiedStoresBackByteForByteAndLoads) {
  qor::testing::FakeApp app;
  const auto data = app.UseTempBase() / "Data";
  CVehicleArray list;
  for (const char* name : {"Carrier", "Gun"}) {
    auto v = std::make_unique<CVehicle>();
    v->m_name = name;
    v->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(40, 30, 20, 10, 5));
    v->m_killPercentages->Add(nullptr);
    for (const auto& make : qor::testing::EveryCapabilityKind()) v->m_capabilities->Add(make());
    list.Add(std::move(v));
  }
  list.SetFileName("every.veh");
  const auto bytes = qor::testing::Store(list);
  qor::testing::WriteBytes(data / "every.veh", bytes);

  auto loaded = std::make_unique<CVehicleArray>();
  std::string name = "every.veh";
  ASSERT_TRUE(loaded->LoadFile(name));
  // The builder edits copies and puts them back on OK; the loaded lists go.
  for (const auto& v : *loaded) {
    v->m_capabilities = std::make_unique<CVehicleCapArray>(*v->m_capabilities);
    v->m_killPercentages = std::make_unique<CKillPercentageArray>(*v->m_killPercentages);
  }
  const auto saved = qor::testing::Store(*loaded);
  EXPECT_EQ(saved, bytes);
  loaded.reset();

  qor::testing::WriteBytes(data / "saved.veh", saved);
  CVehicleArray game;
  name = "saved.veh";
  ASSERT_TRUE(game.LoadFile(name));
  ASSERT_EQ(game.GetSize(), 2);
  EXPECT_EQ(game.GetAt(1)->m_capabilities->GetSize(), 25);
  EXPECT_EQ(game.GetAt(1)->m_capabilities->GetTypeBits(), 0x1FFFFFF);
  EXPECT_EQ(game.GetAt(0)->m_killPercentages->GetKillPercentage(0, 1), 40);
}

}  // namespace
