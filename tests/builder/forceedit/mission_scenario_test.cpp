// The demo's friendly mission edited in the builder, its battle plans named
// after a new title and the scenario saved; the game then opens it and the
// enemy side takes one of the two plans.
#include <gtest/gtest.h>

#include <filesystem>

#include "builder/app/qorsmith_doc.h"
#include "builder/forceedit/mission_edit_dialog.h"
#include "display/screen.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/mapedit/builder_dialog_app.h"

namespace {

namespace fs = std::filesystem;
using D = CMissionEditDialog;
using qor::MsgResult;
using qor::testing::As;

// Works one generator step backwards. With the step state = state * 214013 + 2531011 and the draw
// taken from bit 16 up, the state after the step must be value << 16; subtracting the increment
// and multiplying by the inverse of the factor gives the seed. For 32767 the target is 2147418112,
// less the increment 2144887101. Unsigned arithmetic wraps modulo 2^32, as the inverse requires.
uint32_t SeedGiving(int value) {
  const uint32_t a = 214013u;
  uint32_t inverse = a;
  // Each pass doubles the number of correct low bits. An odd number is its own inverse modulo 8,
  // so they go 3, 6, 12, 24, 48, past the 32 needed; a further pass changes nothing.
  for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
  return ((static_cast<uint32_t>(value) << 16) - 2531011u) * inverse;
}

TEST(MissionScenario, PlansEditedAndRenamedHereArePickedByTheGame) {
  qor::testing::EnsureGuiApp();
  qor::testing::TempDir base;
  fs::copy(qor::testing::BundledDemoBase(), base.path(), fs::copy_options::recursive);
  const fs::path data = base.path() / "Data";
  const std::string scenario = (data / "Demo.kzn").string();
  qor::testing::BuilderDialogApp app;
  qor::testing::FakeBuilderHost host;
  app.GetFolders().SetBase(base.path());
  app.GetFolders().SetCurrentToData();
  app.State().builder = true;
  CScreen screen;
  if (screen.Create(640, 480)) {
    app.SetScreen(&screen);
    app.State().displayReady = true;
  }
  int southUnits = 0;
  {
    CQorsmithDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(scenario));
    CMission* friendly = doc.GetMissions()->GetMission(0);
    ASSERT_EQ(friendly->m_unitPlans[0], (std::vector<std::string>{"Demo_enemy.unt", "Demo_enemy_north.unt"}));
    // The southern plan deleted and added again: it becomes the second.
    app.AnswerFileDialogs({(data / "Demo_enemy.unt").string(), (data / "Demo_enemy.eob").string(),
                           (data / "Demo_enemy.hoa").string(), (data / "Demo_enemy.hra").string()});
    // One Yes for each of the obstacle, hole and hierarchy files, matching the choosers after the
    // unit file.
    app.AnswerMessages({MsgResult::Yes, MsgResult::Yes, MsgResult::Yes});
    app.AnswerDialogs({As<D>([](D& d) {
      d.SelectRow(D::kEnemyFiles, 0);
      EXPECT_TRUE(d.PressButton(D::kEnemyDelete));
      EXPECT_TRUE(d.PressButton(D::kEnemyAdd));
      d.SetControlText(D::kName, "Hold the Iron Ridge again");
      EXPECT_TRUE(d.PressOK());
    })});
    ASSERT_TRUE(doc.EditMission(0));
    doc.RenameMissionPlanFiles("Iron");
    // Names are numbered by place in the list: the northern plan moved up to 0 and the southern
    // one, added last, got 1.
    EXPECT_EQ(friendly->m_unitPlans[0], (std::vector<std::string>{"Iron_enemy_0.unt", "Iron_enemy_1.unt"}));
    EXPECT_EQ(friendly->m_hierarchyPlans[0][1], "Iron_enemy_1.hra");
    for (const auto& m : app.messages) EXPECT_EQ(m.caption.find("Warning"), std::string::npos) << m.text;
    ASSERT_TRUE(doc.OnSaveDocument(scenario));
    // A null plan counts as zero, which the assertion after this block rejects.
    southUnits = doc.GetUnits()->GetPlan(1, 0) ? doc.GetUnits()->GetPlan(1, 0)->GetSize() : 0;
  }
  ASSERT_GT(southUnits, 0);
  EXPECT_TRUE(fs::exists(data / "Iron_enemy_1.unt"));

  // The game's run: plan 2 of 2, then plan 1 of 2.
  app.State().builder = false;
  struct Pick {
    int value;
    std::string unitFile;
  } picks[] = {{32767, "Iron_enemy_1.unt"}, {16384, "Iron_enemy_0.unt"}};
  for (const Pick& pick : picks) {
    CQorDoc game;
    ASSERT_TRUE(game.OnOpenDocument(scenario));
    ASSERT_EQ(game.GetMissions()->GetMission(0)->m_name, "Hold the Iron Ridge again");
    // Seeded after the scenario is open, so that nothing drawn while loading can use up the chosen
    // value before the pick.
    app.GetRandom().Seed(SeedGiving(pick.value));
    game.PickBattlePlan(1);
    EXPECT_EQ(game.m_planUnitFile[0], pick.unitFile);
    ASSERT_NE(game.GetUnits()->GetPlan(1, 0), nullptr);
    if (pick.value == 32767) {
      EXPECT_EQ(game.GetUnits()->GetPlan(1, 0)->GetSize(), southUnits);
    }
  }
  // The screen is declared after the application and so is destroyed first; the application must
  // not keep a pointer to it.
  app.SetScreen(nullptr);
}

}  // namespace
