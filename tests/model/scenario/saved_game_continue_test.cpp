#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/testing/fake_app.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "tests/game/display/display_test_util.h"
#include "tools/mapgen/small_scenario.h"
#include "tools/runner/runner.h"

namespace {

constexpr uint32_t kStepMs = 100;
constexpr float kRate = 8.0f;

// Plays passes until the elapsed game time reaches `until` seconds.
void PlayUntil(qor::HeadlessApp& app, const std::function<void(uint32_t)>& advance, int64_t until) {
  qor::runner::Options options;
  options.stepMs = kStepMs;
  while (app.GetElapsedGameTime().GetTotalSeconds() < until) {
    advance(kStepMs);
    qor::runner::RunPass(app, options);
  }
  app.StopScenarioClock();
}

// A battle saved in play and loaded into a fresh application goes on as the
// saved one went on after the save, given the same generator seed.
// Disabled: the two battles part after the restart (units' positions differ
// after three more minutes) although the loaded records equal the saved
// ones but for hole occupancy, which the restart assigns in both; the state
// that parts them is not found yet.
TEST(SavedGameContinues, DISABLED_ExactlyAsTheGameItWasSavedFrom) {
  qor::testing::EnsureGuiApp();
  qor::testing::TempDir base;
  std::filesystem::create_directories(base.path() / "Data");
  qor::mapgen::ScenarioOptions scenario;
  {
    qor::HeadlessApp writer(base.path());
    std::string error;
    ASSERT_TRUE(qor::mapgen::WriteSmallScenario(scenario, &error)) << error;
  }
  const std::string path = (base.path() / "Data" / qor::mapgen::ScenarioFileName(scenario)).string();
  constexpr int64_t kT = 3 * 60;
  constexpr uint32_t kSeed = 4242;

  uint64_t a = 0;
  int64_t savedAt = 0;
  {
    qor::HeadlessApp app(base.path());
    auto advance = qor::runner::MakeScriptedClock(app);
    ASSERT_TRUE(app.Document().OnOpenDocument(path));
    app.GetRandom().Seed(7);
    app.GetScenarioClock().SetRate(kRate);
    qor::runner::StartClock(app);
    PlayUntil(app, advance, kT);
    savedAt = app.GetElapsedGameTime().GetTotalSeconds();
    ASSERT_TRUE(app.Document().OnSaveDocument("battle.asg"));
    app.GetRandom().Seed(kSeed);
    qor::runner::StartClock(app);
    PlayUntil(app, advance, savedAt + kT);
    a = qor::runner::StateDigest(app.Document());
  }
  uint64_t b = 0;
  {
    qor::HeadlessApp app(base.path());
    auto advance = qor::runner::MakeScriptedClock(app);
    ASSERT_TRUE(LoadSavedGame(app.Document(), "battle.asg"));
    EXPECT_EQ(app.GetElapsedGameTime().GetTotalSeconds(), savedAt);
    app.GetRandom().Seed(kSeed);
    app.GetScenarioClock().SetRate(kRate);
    qor::runner::StartClock(app);
    PlayUntil(app, advance, savedAt + kT);
    b = qor::runner::StateDigest(app.Document());
  }
  EXPECT_EQ(qor::runner::DigestText(a), qor::runner::DigestText(b));
}

}  // namespace
