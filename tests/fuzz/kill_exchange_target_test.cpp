// The csv fuzz target on its seed and on damaged forms of it: each import
// ends cleanly, a failed one leaving the database as it was (the target
// aborts otherwise).
#include <gtest/gtest.h>

#include "fuzz/fuzz_targets.h"

namespace {

TEST(KillExchangeTarget, SeedAndDamagedFormsEndCleanly) {
  const std::vector<uint8_t> seed = qor::fuzz::KillExchangeSeed();
  ASSERT_FALSE(seed.empty());
  const qor::fuzz::Target* target = qor::fuzz::FindTarget("csv");
  ASSERT_NE(target, nullptr);
  std::vector<std::vector<uint8_t>> inputs = {seed, {}};
  for (size_t cut : {seed.size() / 3, seed.size() / 2, seed.size() - 3})
    inputs.emplace_back(seed.begin(), seed.begin() + cut);
  std::vector<uint8_t> word = seed;
  for (auto& b : word)
    if (b == '7') b = 'x';
  inputs.push_back(word);
  for (const auto& input : inputs) EXPECT_EQ(target->run(input.data(), input.size()), 0);
}

}  // namespace
