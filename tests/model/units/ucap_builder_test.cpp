// The builder's capability operations: a team's dismount time when it is
// put on a carrier, and fire missions planned with the fire-mission tool.

#include <gtest/gtest.h>

#include <memory>

#include "common/dialogs/entry_dialogs.h"
#include "model/battlefield/fire_mission.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_indirect_fire.h"
#include "tests/model/battlefield/fire_mission_fixtures.h"

namespace {

using qor::testing::FakeApp;

// FakeApp plays one scripted answer, so the second call finds none and the time stays at 1 x 3600
// + 2 x 60 + 3 = 3723 s. Once the scenario clock has started, EditDismountTime opens no dialog,
// which is why the run count stays at 2. It then sets 86313600 s, which is 999 days of 86400 s.
TEST(UCapBuilder, DismountTimeAskedUnlessTheClockRuns) {
  FakeApp app;
  CUCapDismount team;
  team.m_dismountTime = CTimeSpan(0, 0, 5, 0);
  app.AnswerDialogs({[](qor::DialogController& d) {
    EXPECT_EQ(d.ControlText(CTimeEntryDialog::kMinutes), "5");
    d.SetControlText(CTimeEntryDialog::kHours, "1");
    d.SetControlText(CTimeEntryDialog::kMinutes, "2");
    d.SetControlText(CTimeEntryDialog::kSeconds, "3");
    d.PressOK();
  }});
  team.EditDismountTime();
  EXPECT_EQ(team.m_dismountTime.GetTotalSeconds(), 3723);
  team.EditDismountTime();  // Escape keeps the time
  EXPECT_EQ(team.m_dismountTime.GetTotalSeconds(), 3723);
  EXPECT_EQ(app.dialogsRun.size(), 2u);

  app.StartScenarioClock();
  team.EditDismountTime();
  EXPECT_EQ(team.m_dismountTime.GetTotalSeconds(), 86313600);
  EXPECT_EQ(app.dialogsRun.size(), 2u);
}

TEST(UCapBuilder, PlannedFireMissionsTakeTheLastFireOrder) {
  FakeApp app;
  app.UseTempBase();
  CQorDatabase db;
  qor::testing::WriteFireDatabase(app, db);
  CUCapIndirectFire gun;
  auto he = std::make_unique<AmmoEntry>();
  he->index = qor::testing::kAmmoHE;
  he->number = 12;
  gun.m_ammunition.push_back(std::move(he));

  qor::FireOrderSettings& order = app.State().fireOrder;
  // A round type the gun has no entry for must give 0 and leave the queue as it was. The HE order
  // further down then starts from an empty list.
  order.roundType = qor::kMunitionSmoke;  // none carried
  EXPECT_EQ(gun.PlanFireMission(10.0f, 20.0f, &db), 0);
  EXPECT_EQ(gun.m_missions->GetSize(), 0);

  order.roundType = qor::kMunitionHE;
  order.volleys = 3;
  order.timeOnTarget = CTimeSpan(0, 1, 0, 0);
  order.methodOfControl = qor::kMethodTimeOnTarget;
  ASSERT_EQ(gun.PlanFireMission(10.0f, 20.0f, &db), 1);
  // The time on target stays at one hour while the method changes. The second mission must still
  // get time 0, so the stored hour counts under the time-on-target method and not under this one.
  order.methodOfControl = 0;
  ASSERT_EQ(gun.PlanFireMission(30.0f, 40.0f, &db), 1);
  ASSERT_EQ(gun.m_missions->GetSize(), 2);
  const CFireMission* tot = gun.m_missions->GetAt(0);
  EXPECT_EQ(tot->m_targetX, 10.0f);
  EXPECT_EQ(tot->m_roundType, qor::kMunitionHE);
  EXPECT_EQ(tot->m_ammoIndex, qor::testing::kAmmoHE);
  EXPECT_EQ(tot->m_count, 3);
  EXPECT_EQ(tot->m_missionTime.GetTotalSeconds(), 3600);
  EXPECT_EQ(gun.m_missions->GetAt(1)->m_missionTime.GetTotalSeconds(), 0);
  // The kind name comes padded with blanks to eight characters.
  EXPECT_EQ(gun.m_missions->GetAt(1)->GetAmmoKindName(), "HE      ");
}

}  // namespace
