#include "common/dialogs/progress_slice.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"

namespace {

struct StepClock : qor::MilliClock {
  uint32_t Now() const override { return *now; }
  uint32_t* now;
};

// Events run and Cancel is read once a slice has passed, not at every step.
TEST(ProgressSlice, LooksOncePerSliceAndStopsOnCancel) {
  qor::testing::FakeApp app;
  uint32_t now = 1000;
  auto clock = std::make_unique<StepClock>();
  clock->now = &now;
  app.SetMilliClock(std::move(clock));
  app.cancelProgressAt = 60;
  int pumped = 0;
  app.onPump = [&] { return ++pumped % 3 != 0; };  // three events queued each look

  qor::ProgressSlice progress("Generating the AI help map...");
  ASSERT_NE(app.progressWindow, nullptr);
  EXPECT_EQ(app.progressWindow->reasons, (std::vector<std::string>{"Generating the AI help map..."}));
  for (int cell = 0; cell < 100; ++cell) EXPECT_TRUE(progress.Step(10));  // within one slice
  EXPECT_TRUE(app.progressWindow->shown.empty());
  EXPECT_EQ(pumped, 0);
  now += qor::ProgressSlice::kSliceMs;
  EXPECT_TRUE(progress.Step(30));
  EXPECT_EQ(app.progressWindow->shown, (std::vector<int>{30}));
  EXPECT_EQ(pumped, 3);
  now += qor::ProgressSlice::kSliceMs;
  EXPECT_FALSE(progress.Step(60));  // Cancel pressed while the events ran
  EXPECT_TRUE(progress.IsCancelled());
  EXPECT_FALSE(progress.Step(61));
}

TEST(ProgressSlice, RunsToTheEndWithoutAWindow) {
  qor::testing::FakeApp app;
  app.progressWindowAvailable = false;
  qor::ProgressSlice progress("Importing...");
  EXPECT_FALSE(progress.HasWindow());
  EXPECT_TRUE(progress.Flush(100));
  EXPECT_EQ(app.pumpedEvents, 0);
}

}  // namespace
