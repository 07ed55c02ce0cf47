// A friendly mission whose victory conditions (a time limit and an
// objective ellipse) are made through the builder's mission and condition
// dialogs, saved with the scenario and played by the game without windows:
// the game's own end-of-mission test decides it as the conditions say.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "builder/app/qorsmith_doc.h"
#include "builder/forceedit/mission_edit_dialog.h"
#include "builder/mapedit/condition_dialogs.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/mapedit/builder_dialog_app.h"
#include "tools/mapgen/small_scenario.h"
#include "tools/runner/runner.h"

namespace {

namespace fs = std::filesystem;
using qor::testing::As;

std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct Extent {
  int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
};

class MissionConditionsPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::testing::EnsureGuiApp();
    fs::create_directories(base.path() / "Data");
    {
      qor::HeadlessApp writer(base.path());
      std::string error;
      ASSERT_TRUE(qor::mapgen::WriteSmallScenario(options, &error)) << error;
    }
    scenario = (base.path() / "Data" / qor::mapgen::ScenarioFileName(options)).string();
  }

  // Opens the scenario in the builder, gives the friendly mission a victory
  // of a two-minute time limit and an objective ellipse over `ellipse`
  // (friendly at least one, enemy none), and saves it.
  void MakeMission(bool ellipseOverFriendly) {
    qor::testing::BuilderDialogApp app;
    app.GetFolders().SetBase(base.path());
    app.GetFolders().SetCurrentToData();
    app.State().builder = true;
    CScreen screen;
    if (screen.Create(640, 480)) {
      app.SetScreen(&screen);
      app.State().displayReady = true;
    }
    struct Unset {
      qor::testing::BuilderDialogApp& app;
      ~Unset() { app.SetScreen(nullptr); }
    } unset{app};
    CQorsmithDoc doc;
    std::string said;
    const bool opened = doc.OnOpenDocument(scenario);
    for (const auto& m : app.messages) said += m.caption + ": " + m.text + "\n";
    ASSERT_TRUE(opened) << said;
    app.HideClockWindow();
    const Extent friendly = SideExtent(*doc.GetUnits(), 0);
    ASSERT_LT(friendly.left, friendly.right);
    const int margin = 300;
    if (ellipseOverFriendly) {
      app.State().eventEllipse = {true, friendly.left - margin, friendly.top - margin,
                                  friendly.right + margin, friendly.bottom + margin};
    } else {
      // A small ellipse far from both forces.
      app.State().eventEllipse = {true, 10, 10, 60, 60};
    }
    const auto& e = app.State().eventEllipse;
    const CRect box{e.left, e.top, e.right, e.bottom};
    ASSERT_EQ(doc.GetUnits()->CountUnitsInRegion(0, box) > 0, ellipseOverFriendly);
    ASSERT_EQ(doc.GetUnits()->CountUnitsInRegion(1, box), 0);

    const std::vector<std::string>& kinds = CConditionArray::VictoryConditionNames(true);
    auto index = [&](const char* name) {
      return static_cast<int>(std::find(kinds.begin(), kinds.end(), name) - kinds.begin());
    };
    ASSERT_LT(index("Objective Ellipse"), static_cast<int>(kinds.size()));
    // Objective Ellipse first; the chooser then lists the kinds left, the
    // time limit among them one place earlier when it came after it.
    const int timeLimit = index("Time Limit") - (index("Time Limit") > index("Objective Ellipse") ? 1 : 0);
    app.AnswerChoices({index("Objective Ellipse"), timeLimit});
    app.AnswerDialogs({As<CMissionEditDialog>([](CMissionEditDialog& d) {
                         d.SetControlText(CMissionEditDialog::kName, "Hold the start line");
                         EXPECT_TRUE(d.PressButton(CMissionEditDialog::kVictoryAdd));
                         EXPECT_TRUE(d.PressButton(CMissionEditDialog::kVictoryAdd));
                         EXPECT_EQ(d.Rows(CMissionEditDialog::kVictoryConditions).size(), 2u);
                         EXPECT_TRUE(d.PressOK());
                       }),
                       As<CObjectiveEllipseDialog>([](CObjectiveEllipseDialog& d) {
                         d.SetControlText(CObjectiveEllipseDialog::kName, "Start line");
                         d.SetControlText(CObjectiveEllipseDialog::kFriendly, "1");
                         d.SetControlText(CObjectiveEllipseDialog::kEnemy, "0");
                         EXPECT_TRUE(d.PressOK());
                       }),
                       As<CTimeEntryDialog>([](CTimeEntryDialog& d) {
                         d.SetControlText(CTimeEntryDialog::kHours, "0");
                         d.SetControlText(CTimeEntryDialog::kMinutes, "2");
                         EXPECT_TRUE(d.PressOK());
                       })});
    ASSERT_TRUE(doc.EditMission(0));
    const CMission* mission = doc.GetMissions()->GetMission(0);
    ASSERT_NE(mission, nullptr);
    ASSERT_EQ(mission->GetEvents()->FirstEvent(1)->Conditions().GetSize(), 2);

    // The generated scenario keeps its database without a file of its own,
    // and the missions component made for the edit holds a mission for
    // each side: the builder asks for their names.
    const fs::path data = base.path() / "Data";
    app.AnswerFileDialogs({(data / "small.dbs").string(), (data / "small_enemy.msn").string(),
                           (data / "small_friendly.msn").string(), (data / "small_neutral.msn").string(),
                           (data / "small.ams").string()});
    app.messages.clear();
    said.clear();
    const bool saved = doc.OnSaveDocument(scenario);
    for (const auto& m : app.messages) said += m.caption + ": " + m.text + "\n";
    std::string asked;
    for (const auto& f : app.fileDialogs) asked += f.defaultExt + " " + f.initialName + "\n";
    ASSERT_TRUE(saved) << said << asked;
    missionFile = base.path() / "Data" / mission->m_fileName;
    ASSERT_TRUE(fs::exists(missionFile)) << missionFile << "\n" << said;
  }

  static Extent SideExtent(CQorUnits& units, int side) {
    Extent e;
    for (int a = 0; a < units.GetUnitArrayCount(side); ++a) {
      for (const auto& unit : *units.GetUnitArray(side, a)) {
        if (!unit) continue;
        e.left = std::min(e.left, static_cast<int>(unit->m_x));
        e.right = std::max(e.right, static_cast<int>(unit->m_x));
        e.top = std::min(e.top, static_cast<int>(unit->m_y));
        e.bottom = std::max(e.bottom, static_cast<int>(unit->m_y));
      }
    }
    return e;
  }

  qor::runner::Result Play() {
    qor::HeadlessApp game(base.path());
    qor::runner::Options o;
    o.minutes = 4;
    return qor::runner::Run(game, scenario, o);
  }

  qor::testing::TempDir base;
  qor::mapgen::ScenarioOptions options;
  std::string scenario;
  fs::path missionFile;
};

TEST_F(MissionConditionsPlay, TheGameWinsTheMissionAtItsTimeLimitWithTheObjectiveHeld) {
  ASSERT_NO_FATAL_FAILURE(MakeMission(true));
  // The mission file the builder wrote reads and stores back to its bytes.
  const std::vector<uint8_t> written = Bytes(missionFile);
  {
    qor::HeadlessApp reader(base.path());
    CMission read;
    ASSERT_TRUE(ReadMissionFile(read, missionFile.filename().string()));
    ASSERT_TRUE(read.SaveFile(missionFile.filename().string()));
  }
  EXPECT_EQ(Bytes(missionFile), written);

  const qor::runner::Result first = Play();
  ASSERT_TRUE(first.opened);
  EXPECT_TRUE(first.missionOver);
  EXPECT_EQ(first.won, 1);
  EXPECT_GE(first.elapsedSeconds, 120);
  EXPECT_LT(first.elapsedSeconds, 140);
  const qor::runner::Result second = Play();
  EXPECT_EQ(second.digest, first.digest);
}

TEST_F(MissionConditionsPlay, AnObjectiveNobodyHoldsIsNotWonAtTheTimeLimit) {
  ASSERT_NO_FATAL_FAILURE(MakeMission(false));
  const qor::runner::Result result = Play();
  ASSERT_TRUE(result.opened);
  EXPECT_FALSE(result.missionOver && result.won == 1);
  // Played on past the time limit.
  if (!result.missionOver) {
    EXPECT_GE(result.elapsedSeconds, 200);
  }
}

}  // namespace
