// The demo with its forces scaled up, played with detection on one thread
// and on several: the state, detection lists included, is the same after
// every pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/scaled_units.h"
#include "common/testing/fake_app.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "tests/display/display_test_util.h"
#include "tools/mapgen/demo_scenario.h"
#include "tools/runner/runner.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoDetectionThreads, TheScaledDemoPlaysTheSameOnOneThreadAndOnSeveral) {
  qor::testing::EnsureGuiApp();
  qor::testing::TempDir base;
  fs::create_directories(base.path() / "Data");
  std::string scenario;
  {
    // The writing application lives in this block alone, so it is gone before the first
    // HeadlessApp is made; the scenario's path is what the runs below take from it.
    qor::testing::FakeApp writer;
    writer.GetFolders().SetBase(base.path());
    const qor::mapgen::DemoOptions options;
    qor::mapgen::DemoFiles files;
    std::string error;
    ASSERT_TRUE(qor::mapgen::WriteDemoScenario(options, &files, &error)) << error;
    scenario = (base.path() / "Data" / qor::mapgen::DemoScenarioFileName(options)).string();
  }
  std::vector<std::string> digests[2];
  int64_t sightings = 0;
  for (int run = 0; run < 2; ++run) {
    qor::HeadlessApp app(base.path());
    // Run 0 uses one thread and run 1 four; seed, length and step are the same, so a difference
    // between the digests comes from the thread count.
    app.GetSettings().Set("[detection threads]", run == 0 ? "1" : "4");
    qor::runner::Options options;
    options.seed = 3;
    options.minutes = 1;
    options.stepMs = 250;
    options.afterPass = [&](int pass) {
      CQorUnits* units = app.Document().GetUnits();
      // The forces are scaled after pass 0, when the document is open. That pass returns before
      // the digest is taken, so digests[run] starts with pass 1.
      if (pass == 0) {
        // Half each side, every unit within sight of the other side.
        qor::bench::ScaleUnitList(units->GetFriendlyUnits(), 300, 12.0f);
        qor::bench::ScaleUnitList(units->GetPlan(1, 0), 300, -12.0f);
        return;
      }
      digests[run].push_back(qor::runner::DigestText(qor::runner::StateDigest(app.Document())));
      // Summed in the first run as proof that detection had work to do: two runs that saw nothing
      // would also agree.
      if (run == 0) {
        for (const auto& unit : *units->GetFriendlyUnits()) sightings += unit->m_detections->GetSize();
      }
    };
    const qor::runner::Result result = qor::runner::Run(app, scenario, options);
    ASSERT_TRUE(result.opened);
  }
  ASSERT_GT(digests[0].size(), 10u);
  // Comparing the vectors checks the number of passes as well as the digest after each one.
  EXPECT_EQ(digests[0], digests[1]);
  EXPECT_GT(sightings, 0) << "the sides see each other";
}

}  // namespace
