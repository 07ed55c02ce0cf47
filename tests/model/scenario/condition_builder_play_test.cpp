// Victory conditions made with the builder's edits, stored and read back as
// a mission stores them, are evaluated by the game's own tests.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/scenario/condition_array.h"
#include "model/scenario/condition_dialog_members.h"
#include "model/scenario/condition_victory.h"
#include "model/units/unit.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/scenario/members_dialog_app.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::testing::MembersDialogApp;
using qor::testing::Ok;

TEST(ConditionsMadeInTheBuilder, AreEvaluatedByTheGame) {
  MembersDialogApp app;
  app.UseTempBase();
  app.State().eventEllipse = {true, 0, 100, 100, 0};
  CConditionArray made;
  app.AnswerChoices({0, 3});  // Objective Ellipse, then Time Limit of those left
  app.AnswerMembers({Ok<qor::ObjectiveEllipseMembers>([](auto& m) { m.numberOfFriendly = 1; }),
                     Ok<qor::TimeEntryMembers>([](auto& m) { m.totalSeconds = 600; })});
  ASSERT_TRUE(made.AddCondition(2, nullptr, nullptr));
  ASSERT_TRUE(made.AddCondition(2, nullptr, nullptr));

  CConditionArray loaded;
  qor::testing::LoadRecord(loaded, qor::testing::StoreRecord(made));
  ASSERT_EQ(loaded.GetSize(), 2);

  qor::testing::FakeUnits units;
  CUnit inside;
  inside.m_x = 50.0f;
  inside.m_y = 50.0f;
  qor::VictoryContext context;
  context.units = &units;
  context.elapsed = CTimeSpan(601);
  EXPECT_FALSE(loaded[0]->IsMet(context));  // nobody on the objective yet
  units.units[{0, 0, 0}] = &inside;
  EXPECT_TRUE(loaded[0]->IsMet(context));
  EXPECT_TRUE(loaded[1]->IsMet(context));
  context.elapsed = CTimeSpan(599);
  EXPECT_FALSE(loaded[1]->IsMet(context));
  EXPECT_FALSE(loaded.Evaluate(context, 0));
  context.elapsed = CTimeSpan(700);
  EXPECT_TRUE(loaded.Evaluate(context, 0));
}

}  // namespace
