// Every kept input that once broke a parser runs through its fuzz target
// again; a fault shows as a crash or a sanitizer report here.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/testing/fake_app.h"
#include "fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, KeptInputsLoadCleanly) {
  const fs::path root = fs::path(QOR_SOURCE_DIR) / "fuzz" / "regressions";
  int inputs = 0;
  for (const auto& target : qor::fuzz::Targets()) {
    const fs::path folder = root / target.name;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      SCOPED_TRACE(entry.path().string());
      const std::vector<uint8_t> bytes = qor::testing::ReadBytes(entry.path());
      EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0);
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0) << "no regression inputs under " << root;
}

TEST(FuzzRegressions, EveryTargetTakesEmptyAndShortInput) {
  const uint8_t few[] = {0x01, 0x00, 0xFF, 0xFF};
  for (const auto& target : qor::fuzz::Targets()) {
    SCOPED_TRACE(target.name);
    EXPECT_EQ(target.run(few, 0), 0);
    EXPECT_EQ(target.run(few, sizeof few), 0);
  }
}

}  // namespace
