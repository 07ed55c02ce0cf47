// Re-saving through the real program, offscreen, in its full mode: the
// bundled demo opened with File > Open and saved with File > Save writes
// every file as it was bundled, and a scenario the builder made (the
// wizard's new scenario with units, paths, a hierarchy, obstacles and a
// mission), opened and saved unchanged, writes the same bytes again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/forceedit/unit_data_dialog.h"
#include "gui/command_table.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/scenario/condition_victory.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/widget_test_support.h"
#include "tests/builder/wizard/wizard_fixture.h"
#include "tools/mapgen/demo_scenario.h"

namespace {

namespace fs = std::filesystem;
using qor::MsgResult;
using qor::testing::FolderSnapshot;

size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// Every file of `expected` is in `actual` with the same bytes, and
// `actual` holds no other.
void ExpectSameFiles(const FolderSnapshot& expected, const FolderSnapshot& actual) {
  for (const auto& [name, entry] : expected.files) {
    auto it = actual.files.find(name);
    if (it == actual.files.end()) {
      ADD_FAILURE() << name << " is gone";
      continue;
    }
    EXPECT_TRUE(it->second.bytes == entry.bytes)
        << name << " differs from byte " << FirstDifference(entry.bytes, it->second.bytes) << " ("
        << entry.bytes.size() << " bytes before, " << it->second.bytes.size() << " after)";
  }
  for (const auto& [name, entry] : actual.files) EXPECT_TRUE(expected.files.count(name)) << name << " is new";
}

class ResaveInProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::testing::EnsureWidgetsApp();
    // Recent files go to a store of this test's own.
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((m_settings.path() / "settings").string()));
    fs::copy(qor::testing::BundledDemoBase(), m_base.path(), fs::copy_options::recursive);
  }
  void TearDown() override { Stop(); }

  // The program as its command line starts it: no word the wizard mode,
  // "/rozorer" every editor.
  void Start(const std::vector<std::string>& args) {
    Stop();
    CQorsmithApp::Options options;
    options.answers = &script;
    m_app = std::make_unique<CQorsmithApp>(m_base.path(), options);
    std::vector<std::string> all = {"qorsmith"};
    all.insert(all.end(), args.begin(), args.end());
    ASSERT_TRUE(m_app->InitInstance(all));
    QApplication::processEvents();
  }
  void Stop() {
    m_app.reset();
    QApplication::processEvents();
  }
  qor::CommandTable& Commands() { return m_app->MainFrame()->Commands(); }
  fs::path Data() const { return m_base.path() / "Data"; }

  // File > Open on the scenario, then File > Save, in the full mode.
  void OpenAndSave(const fs::path& scenario) {
    Start({"/rozorer"});
    ASSERT_FALSE(m_app->IsWizardMode());
    script.messages.clear();
    script.AnswerFileDialogs({scenario.string()});
    ASSERT_TRUE(Commands().Run(qor::bid::kFileOpen));
    CQorsmithDoc& doc = m_app->BuilderDocument();
    ASSERT_EQ(doc.GetPathName(), scenario.string());
    for (const auto& m : script.messages)
      ADD_FAILURE() << "asked on opening: " << m.caption << ": " << m.text;
    script.messages.clear();
    ASSERT_TRUE(Commands().Run(qor::bid::kFileSave));
    for (const auto& m : script.messages) ADD_FAILURE() << "asked on saving: " << m.caption << ": " << m.text;
    EXPECT_FALSE(doc.IsModified());
  }

  qor::testing::TempDir m_settings;
  qor::testing::TempDir m_base;
  qor::testing::WizardApp script;
  std::unique_ptr<CQorsmithApp> m_app;
};

TEST_F(ResaveInProgram, TheBundledDemoSavedUnchangedKeepsEveryBundledByte) {
  const FolderSnapshot bundled = FolderSnapshot::Take(qor::testing::BundledDemoBase() / "Data");
  const FolderSnapshot before = FolderSnapshot::Take(Data());
  OpenAndSave(Data() / "Demo.kzn");
  const FolderSnapshot after = FolderSnapshot::Take(Data());
  ExpectSameFiles(bundled, after);
  // The save wrote the scenario's files again, not merely left them.
  const std::vector<std::string> written = before.WrittenSince(after);
  for (const char* name :
       {"Demo.kzn", "Demo.gmp", "Demo.dbs", "Demo.unl", "Demo_friendly.unt", "Demo_enemy.unt",
        "Demo_friendly.hra", "Demo.obs", "Demo.env", "Demo.ams", "Demo_friendly.msn", "Demo.opd"})
    EXPECT_NE(std::find(written.begin(), written.end(), name), written.end()) << name << " was not written";
}

// The wizard's new scenario on the demo's map, given forces by Unit > Add
// (the Unit Data dialog answered), paths, a company of two platoons on
// each side, the demo's friendly obstacles imported, and a friendly
// mission with a victory of an objective held for a time; File > Save.
class BuilderMadeScenario : public ResaveInProgram {
 protected:
  static constexpr const char* kTitle = "Ridge Run";

  void Make() {
    Start({});
    ASSERT_TRUE(m_app->IsWizardMode());
    script.AnswerDialogs({qor::testing::Choose(CWizardWelcomeDialog::kNewScenario),
                          qor::testing::Name(kTitle), qor::testing::Name("The Ridge Run")});
    script.AnswerFileDialogs({(Data() / "Demo.gmp").string()});
    script.replies["OPORD..."] = {MsgResult::No};
    ASSERT_TRUE(m_app->RunStartupWizard());
    CQorsmithDoc& doc = m_app->BuilderDocument();
    ASSERT_TRUE(doc.GetUnits() && doc.GetMissions() && doc.GetObstacles());

    const qor::mapgen::DemoLayout layout;
    for (int side : {0, 1}) {
      // Fractional places and headings: what a click on the map gives.
      const float x0 = side == 0 ? 1110.37f : 702.81f;
      const float goal = side == 0 ? 1080.5f : 905.25f;
      for (int i = 0; i < 3; ++i) {
        script.AnswerDialogs({[side, i](qor::DialogController& d) {
          d.SetControlText(CUnitDataDialog::kName, (side == 0 ? "Blue " : "Red ") + std::to_string(i + 1));
          d.PressOK();
        }});
        int array = qor::kNotSet;
        const int index = doc.AddUnit(side, &array);
        ASSERT_EQ(index, i);
        // Placed by a click on the map, then a path drawn from it with
        // two clicks, as the map tools do it.
        const float x = x0 + 7.13f * static_cast<float>(i);
        const float y = 1003.9f + 41.7f * static_cast<float>(i);
        ASSERT_TRUE(doc.MoveUnitTo(index, array, side, x, y, false));
        ASSERT_NE(doc.GetUnitPath(index, array, side), nullptr);
        CNodeArray path(*doc.GetUnitPath(index, array, side));
        path.InsertClamped(1, goal - 33.3f, y + 12.6f, nullptr, doc.GetGameMap());
        path.InsertClamped(2, goal, 1000.0f + 10.1f * static_cast<float>(i), nullptr, doc.GetGameMap());
        ASSERT_TRUE(doc.ApplyPathToUnit(index, array, side, &path));
        // Starting orders from the order tools: the first unit of each side
        // leaves its halt at the start, the second holds its fire, the third
        // goes into defilade.
        ASSERT_TRUE(doc.ToggleUnitOrder(index, array, side, i == 0 ? 0x1 : i == 1 ? 0x2 : 0x4));
      }
      // A company of two platoons, the first led by its first unit.
      CHierarchyArray* made = doc.GetUnits()->GetHierarchy(side, nullptr);
      ASSERT_NE(made, nullptr);
      auto hierarchy = std::make_unique<CHierarchyArray>();
      hierarchy->m_name = side == 0 ? "Task Force Blue" : "Red Battalion";
      hierarchy->m_side = side;
      hierarchy->m_fileName = made->m_fileName;
      auto company = std::make_unique<CHierarchyCompany>();
      company->m_name = side == 0 ? "A Coy" : "1 Coy";
      company->m_side = side;
      for (int p = 0; p < 2; ++p) {
        auto platoon = std::make_unique<CHierarchyPlatoon>();
        platoon->m_name = company->m_name + " " + std::to_string(p + 1) + " Plt";
        platoon->m_side = side;
        platoon->m_hasLeader = 1;
        for (int u : p == 0 ? std::vector<int>{0, 1} : std::vector<int>{2}) {
          auto element = std::make_unique<CHierarchyElement>();
          element->m_name = (side == 0 ? "Blue " : "Red ") + std::to_string(u + 1);
          element->m_unitIndex = u;
          element->m_unitArrayIndex = 0;
          element->m_isLeader = u == 0 || u == 2;
          element->m_platoonLeaderCapable = 1;
          element->m_rank = element->m_isLeader ? 1 : 2;
          platoon->AddChild(std::move(element));
        }
        company->AddChild(std::move(platoon));
      }
      hierarchy->AddChild(std::move(company));
      doc.GetUnits()->SetHierarchy(side, std::move(hierarchy));
    }

    // The demo's friendly obstacles, renamed after the title.
    script.AnswerFileDialogs({(Data() / "Demo_friendly.fob").string()});
    ASSERT_TRUE(Commands().Run(qor::bid::kImportObstacles));

    // The friendly mission: hold the objective for twenty minutes.
    CMission* mission = doc.GetMissions()->GetMission(0);
    ASSERT_NE(mission, nullptr);
    mission->m_name = "Hold the ford";
    mission->m_description = "Hold the ford\r\nuntil relieved.";
    mission->m_victoryMessage = "The ford is held.";
    mission->m_lossMessage = "The ford is lost.";
    mission->m_direction = 4800;
    CEvent* victory = mission->GetEvents()->FirstEvent(1);
    ASSERT_NE(victory, nullptr);
    auto hold = std::make_unique<CConditionObjectiveEllipse>();
    hold->m_left = layout.objective.left;
    hold->m_top = layout.objective.top;
    hold->m_right = layout.objective.right;
    hold->m_bottom = layout.objective.bottom;
    hold->m_minFriendly = 1;
    hold->m_maxEnemy = 0;
    hold->m_name = "OBJ FORD";
    victory->Conditions().Add(std::move(hold));
    auto time = std::make_unique<CConditionTimeLimit>();
    time->m_limit = CTimeSpan(0, 0, 20, 0);
    victory->Conditions().Add(std::move(time));
    doc.SetModifiedFlag(true);

    script.messages.clear();
    ASSERT_TRUE(Commands().Run(qor::bid::kFileSave));
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(fs::exists(Data() / (std::string(kTitle) + ".kzn")));
  }
};

TEST_F(BuilderMadeScenario, OpenedAndSavedUnchangedWritesTheSameBytes) {
  ASSERT_NO_FATAL_FAILURE(Make());
  // Closing the program writes its view settings into the data folder too.
  Stop();
  const FolderSnapshot made = FolderSnapshot::Take(Data());
  for (const char* file :
       {"Ridge Run.kzn", "Ridge Run_friendly.unt", "Ridge Run_enemy.unt", "Ridge Run_friendly.hra",
        "Ridge Run_enemy.hra", "Ridge Run_friendly.fob", "Ridge Run_friendly.msn"})
    EXPECT_TRUE(made.files.count(file)) << file;

  OpenAndSave(Data() / "Ridge Run.kzn");
  // What was opened is what was made.
  CQorsmithDoc& doc = m_app->BuilderDocument();
  ASSERT_TRUE(doc.GetUnits() && doc.GetUnits()->GetFriendlyUnits() && doc.GetMissions());
  EXPECT_EQ(doc.GetUnits()->GetFriendlyUnits()->GetSize(), 3);
  EXPECT_EQ(doc.GetUnits()->GetPlan(1, 0)->GetSize(), 3);
  ASSERT_NE(doc.GetUnitPath(1, 0, 0), nullptr);
  EXPECT_EQ(doc.GetUnitPath(1, 0, 0)->GetSize(), 3);
  ASSERT_NE(doc.GetMissions()->GetMission(0), nullptr);
  EXPECT_EQ(doc.GetMissions()->GetMission(0)->m_name, "Hold the ford");
  Stop();
  const FolderSnapshot again = FolderSnapshot::Take(Data());
  ExpectSameFiles(made, again);
  // Every file of the scenario was written again.
  const std::vector<std::string> written = made.WrittenSince(again);
  for (const auto& [name, entry] : made.files) {
    if (name.rfind(kTitle, 0) != 0) continue;
    EXPECT_NE(std::find(written.begin(), written.end(), name), written.end()) << name << " was not written";
  }
}

}  // namespace
