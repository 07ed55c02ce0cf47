// The builder's map authoring targets on the inputs their seeds are made
// from, whole and cut: each runs through and uses what it read.
#include <gtest/gtest.h>

#include "fuzz/fuzz_targets.h"
#include "model/battlefield/terrain_array.h"
#include "tests/builder/mapedit/dem_fixture.h"
#include "tests/model/battlefield/harrow_fixture.h"

namespace qor::fuzz {
namespace {

std::vector<uint8_t> TypeList() {
  qor::ObArray<CTerrainType> types;
  for (int k = 0; k < 3; ++k) types.Add(std::make_unique<CTerrainType>());
  std::vector<uint8_t> bytes;
  CArchive ar(&bytes);
  types.SerializeItems(ar);
  ar.Flush();
  return bytes;
}

TEST(MapEditTargets, RunOnTheirSeedsWholeAndCut) {
  testing::DemSpec spec;
  spec.latitude = 288000;
  spec.profiles = 201;
  const std::string dem = testing::MakeDem(spec);
  const std::pair<const char*, std::vector<uint8_t>> inputs[] = {
      {"dem", std::vector<uint8_t>(dem.begin(), dem.end())},
      {"xdm", testing::MakeXdm(0, 0, 0, 100, [](int c, int r) { return (c + r) % 100; })},
      {"harrow", testing::HarrowFile(false, true, [](int x, int y) { return x + y; })},
      {"ttp", TypeList()},
  };
  for (const auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    const Target* target = FindTarget(name);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->run(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(target->run(bytes.data(), bytes.size() / 2), 0);
    EXPECT_EQ(target->run(bytes.data(), 0), 0);
  }
}

}  // namespace
}  // namespace qor::fuzz
