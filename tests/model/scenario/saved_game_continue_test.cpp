#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"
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

// The stored records of every unit list, in side and plan order.
std::vector<uint8_t> UnitRecords(CQorDoc& doc) {
  std::vector<uint8_t> bytes;
  CQorUnits* units = doc.GetUnits();
  if (!units) return bytes;
  CArchive ar(&bytes);
  for (int side : {0, 1, 2}) {
    const int plans = side == 0 ? 1 : units->GetPlanCount(side);
    for (int plan = 0; plan < plans; ++plan) {
      if (CUnitArray* list = side == 0 ? units->GetFriendlyUnits() : units->GetPlan(side, plan))
        list->Serialize(ar);
    }
  }
  ar.Flush();
  return bytes;
}

// A battle saved in play and loaded into a fresh application goes on as the
// saved one went on after the save, given the same generator seed. The
// loaded units keep the movement state they were saved with (a unit moving
// at the save is not halted by the load's check against the database).
TEST(SavedGameContinues, ExactlyAsTheGameItWasSavedFrom) {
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
  std::vector<uint8_t> saved;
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
    saved = UnitRecords(app.Document());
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
    EXPECT_TRUE(UnitRecords(app.Document()) == saved) << "the loaded units differ from the saved ones";
    app.GetRandom().Seed(kSeed);
    app.GetScenarioClock().SetRate(kRate);
    qor::runner::StartClock(app);
    PlayUntil(app, advance, savedAt + kT);
    b = qor::runner::StateDigest(app.Document());
  }
  EXPECT_EQ(qor::runner::DigestText(a), qor::runner::DigestText(b));
}

}  // namespace
