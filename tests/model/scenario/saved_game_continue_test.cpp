#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/forces/unit_ref.h"
#include "model/forces/unit_ref_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/display/display_test_util.h"
#include "tools/mapgen/small_scenario.h"
#include "tools/runner/runner.h"

namespace {

constexpr uint32_t kStepMs = 100;
constexpr float kRate = 8.0f;

// Plays passes until the elapsed game time reaches `until` seconds.
void PlayUntil(qor::HeadlessApp& app, const std::function<void(uint32_t)>& advance, int64_t until) {
  qor::runner::Options options;
  options.stepMs = kStepMs;
  qor::runner::PlayUntil(app, advance, until, options);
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

// --- the play state outside the unit record ------------------------------------------------

// A unit's part of the play that its stored record does not hold.
struct UnitPlay {
  int lastTarget[3] = {-99, -99, -99};
  int shotMarkerTime = 0;
  // unit, array, side, vehicle, target value, threat value, range, unidentified, bearing
  std::vector<std::tuple<int, int, int, int, int, int, int, int, float>> seen;
};

// Every unit's play state, friendly list first, then the enemy and neutral plans.
std::vector<UnitPlay> PlayStates(CQorDoc& doc) {
  std::vector<UnitPlay> out;
  CQorUnits* units = doc.GetUnits();
  if (!units) return out;
  for (int side : {0, 1, 2}) {
    const int plans = side == 0 ? 1 : units->GetPlanCount(side);
    for (int plan = 0; plan < plans; ++plan) {
      CUnitArray* list = side == 0 ? units->GetFriendlyUnits() : units->GetPlan(side, plan);
      for (int i = 0; list && i < list->GetSize(); ++i) {
        const CUnit* u = list->GetUnit(i);
        UnitPlay p;
        p.lastTarget[0] = u->m_lastTargetUnit;
        p.lastTarget[1] = u->m_lastTargetArray;
        p.lastTarget[2] = u->m_lastTargetSide;
        p.shotMarkerTime = u->m_shotMarkerTime;
        for (const auto& r : *u->m_detections)
          p.seen.emplace_back(r->m_unitIndex, r->m_arrayIndex, r->m_side, r->m_vehicleIndex, r->m_targetValue,
                              r->m_threatValue, r->m_range, r->m_unidentified, r->m_bearing);
        out.push_back(std::move(p));
      }
    }
  }
  return out;
}

class SavedPlayState : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::testing::EnsureGuiApp();
    std::filesystem::create_directories(m_base.path() / "Data");
    qor::HeadlessApp writer(m_base.path());
    std::string error;
    ASSERT_TRUE(qor::mapgen::WriteSmallScenario(m_scenario, &error)) << error;
  }
  std::string ScenarioPath() const {
    return (m_base.path() / "Data" / qor::mapgen::ScenarioFileName(m_scenario)).string();
  }
  // The battle played until a unit has just fired at a unit and is still
  // showing its shot, and something is seen.
  void PlayUntilAShotShows(qor::HeadlessApp& app) {
    auto advance = qor::runner::MakeScriptedClock(app);
    ASSERT_TRUE(app.Document().OnOpenDocument(ScenarioPath()));
    app.GetRandom().Seed(7);
    app.GetScenarioClock().SetRate(kRate);
    qor::runner::StartClock(app);
    qor::runner::Options options;
    options.stepMs = kStepMs;
    auto shows = [&] {
      bool shot = false, seen = false;
      for (const UnitPlay& p : PlayStates(app.Document())) {
        shot = shot || (p.lastTarget[0] >= 0 && p.shotMarkerTime > 0);
        seen = seen || !p.seen.empty();
      }
      return shot && seen;
    };
    while (!shows() && app.GetElapsedGameTime().GetTotalSeconds() < 40 * 60) {
      advance(kStepMs);
      qor::runner::RunPass(app, options);
    }
    app.StopScenarioClock();
    ASSERT_TRUE(shows()) << "no shot in 40 game minutes";
  }
  // Writes a saved game as `write` writes it, into the save folder.
  static bool WriteSave(qor::HeadlessApp& app, const std::string& name,
                        const std::function<void(CArchive&)>& write) {
    std::FILE* f = std::fopen((app.GetFolders().Save() / name).c_str(), "wb");
    if (!f) return false;
    {
      CArchive ar(f, CArchive::store, name);
      write(ar);
      ar.Flush();
    }
    return std::fclose(f) == 0;
  }

  qor::testing::TempDir m_base;
  qor::mapgen::ScenarioOptions m_scenario;
};

// The unit a unit last fired at, the seconds its shot still shows (a unit
// that has just fired is seen more easily) and what each unit sees (the
// next pass's orders and observers go by it) come back from Save Game as
// they were, field by field.
TEST_F(SavedPlayState, LastTargetsShotMarkersAndDetectionListsSurviveSaveAndLoad) {
  std::vector<UnitPlay> saved;
  uint64_t savedDigest = 0;
  {
    qor::HeadlessApp app(m_base.path());
    PlayUntilAShotShows(app);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.Document().OnSaveDocument("play.asg"));
    saved = PlayStates(app.Document());
    app.GetRandom().Seed(99);
    savedDigest = qor::runner::StateDigest(app.Document());
  }
  qor::HeadlessApp app(m_base.path());
  ASSERT_TRUE(LoadSavedGame(app.Document(), "play.asg"));
  const std::vector<UnitPlay> loaded = PlayStates(app.Document());
  ASSERT_EQ(loaded.size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    SCOPED_TRACE("unit " + std::to_string(i));
    const UnitPlay& a = saved[i];
    const UnitPlay& b = loaded[i];
    EXPECT_EQ(b.lastTarget[0], a.lastTarget[0]) << "last target";
    EXPECT_EQ(b.lastTarget[1], a.lastTarget[1]) << "last target's list";
    EXPECT_EQ(b.lastTarget[2], a.lastTarget[2]) << "last target's side";
    EXPECT_EQ(b.shotMarkerTime, a.shotMarkerTime) << "shot marker time";
    EXPECT_TRUE(b.seen == a.seen) << "detection list";
  }
  app.GetRandom().Seed(99);
  EXPECT_EQ(qor::runner::DigestText(qor::runner::StateDigest(app.Document())),
            qor::runner::DigestText(savedDigest));
}

// Files without the play state load as before; a damaged play state fails
// the load.
TEST_F(SavedPlayState, FilesWithoutItLoadAndADamagedOneIsRefused) {
  {
    qor::HeadlessApp app(m_base.path());
    PlayUntilAShotShows(app);
    if (HasFatalFailure()) return;
    CQorDoc& doc = app.Document();
    // An older save: the records alone. A session's save: three words after them.
    ASSERT_TRUE(WriteSave(app, "older.asg", [&](CArchive& ar) { SerializeSaveGame(doc, ar); }));
    ASSERT_TRUE(WriteSave(app, "session.asg", [&](CArchive& ar) {
      SerializeSaveGame(doc, ar);
      for (int16_t v : {0, 0, 1}) ar.WriteInt16(v);
    }));
    // The play state's tag and a list count that fits no units.
    ASSERT_TRUE(WriteSave(app, "damaged.asg", [&](CArchive& ar) {
      SerializeSaveGame(doc, ar);
      ar.WriteInt32(0x31535051);
      ar.WriteInt32(1000);
    }));
  }
  struct Case {
    const char* file;
    bool loads;
  };
  for (const Case& c : {Case{"older.asg", true}, Case{"session.asg", true}, Case{"damaged.asg", false}}) {
    SCOPED_TRACE(c.file);
    qor::HeadlessApp again(m_base.path());
    EXPECT_EQ(LoadSavedGame(again.Document(), c.file), c.loads);
  }
}

}  // namespace
