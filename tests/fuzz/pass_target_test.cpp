// The pass target over the passes its seeds hold: a sound pass of each kind
// is taken (and the game reopened for the next), damaged ones change
// nothing; the target's own checks abort on anything lost or doubled.
#include <gtest/gtest.h>

#include <vector>

#include "fuzz/fuzz_targets.h"
#include "model/scenario/sync_messages.h"

namespace qor::fuzz {
int PassedObjects(const uint8_t* data, size_t size);
}  // namespace qor::fuzz

namespace {

std::vector<uint8_t> Behind(uint8_t kind, const CSyncPassMessage& pass) {
  std::vector<uint8_t> bytes{kind};
  const std::vector<uint8_t> payload = pass.Pack();
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

TEST(PassTarget, TakesSoundPassesAndSurvivesDamagedOnes) {
  CSyncPassMessage units(CSyncPassMessage::kUnits);
  units.m_sender = "Ann";
  units.m_objects = {{1, 0, 0}, {3, 0, 0}, {1, 0, 0}};
  CSyncPassMessage wire(CSyncPassMessage::kObstacles);
  wire.m_objects = {{0, 0, 0}};
  CSyncPassMessage dug(CSyncPassMessage::kHoles);
  dug.m_objects = {{1, 0, 0}, {0, 0, 1}};
  for (const std::vector<uint8_t>& input : {Behind(0, units), Behind(1, wire), Behind(2, dug)}) {
    EXPECT_EQ(qor::fuzz::PassedObjects(input.data(), input.size()), 0);
    for (size_t cut = 1; cut < input.size(); cut += 3)
      EXPECT_EQ(qor::fuzz::PassedObjects(input.data(), cut), 0) << cut;
  }
}

}  // namespace
