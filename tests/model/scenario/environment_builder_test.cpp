// The builder's edits of the environment, its rules and training levels,
// and the ".env" file the builder writes as the game reads it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/weather_event.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/scenario/environment_dialog_members.h"
#include "model/scenario/event_array.h"
#include "model/scenario/scenario_rules.h"
#include "tests/model/scenario/members_dialog_app.h"

namespace {

using qor::testing::Cancel;
using qor::testing::MembersDialogApp;
using qor::testing::Ok;

// Makes a year rule holding the given text, ready to be handed over to an event list.
std::unique_ptr<CRuleGameYear> Year(const std::string& text) {
  auto y = std::make_unique<CRuleGameYear>();
  y->m_year = text;
  return y;
}

// Changes made in the dialog must stay in its own copies until OK. The script alters a value and
// the list, then cancels, and neither the environment nor the application may show a trace of it.
TEST(EnvironmentEdit, CancelKeepsValuesListAndApplicationSettings) {
  MembersDialogApp app;
  app.State().gameYear = "88";
  app.State().mountRadius = 75.0f;
  CQorEnvironment env;
  env.m_temperature = 41;
  env.GetEvents()->Add(std::make_unique<CWeatherEvent>());
  app.AnswerMembers({[](qor::DialogMembers& d) {
    // The cast to a reference throws if another dialog opens, so a wrong dialog cannot pass
    // unnoticed.
    auto& m = dynamic_cast<qor::EnvironmentMembers&>(d);
    m.temperature = 99;
    // Removes the weather event from the dialog's list. The checks after Edit still find it in the
    // environment, which shows that the two lists are separate.
    m.events->RemoveAt(0);
    auto radius = std::make_unique<CRuleDismountRadius>();
    radius->m_radii[2] = 10.0f;
    m.events->Add(std::move(radius));
    m.events->Add(Year("2041"));
    // Returning false stands for Cancel, true for OK.
    return false;
  }});
  EXPECT_FALSE(env.Edit(nullptr, nullptr));
  EXPECT_EQ(env.m_temperature, 41);
  ASSERT_EQ(env.GetEvents()->GetSize(), 1);
  EXPECT_NE(dynamic_cast<CWeatherEvent*>(env.GetEvents()->GetAt(0)), nullptr);
  EXPECT_EQ(app.State().gameYear, "88");
  EXPECT_EQ(app.State().mountRadius, 75.0f);
}

TEST(EnvironmentEdit, OkStoresValuesAndRenewsTheRulesFromTheAcceptedList) {
  MembersDialogApp app;
  // Leftover settings from before the edit. Accepting must clear them even where the new list has
  // no rule for them.
  app.State().gameYear = "old";
  app.State().personnelDismountRadius = 99.0f;
  CQorEnvironment env;
  CEventArray* before = env.GetEvents();
  app.AnswerMembers({[](qor::DialogMembers& d) {
    auto& m = dynamic_cast<qor::EnvironmentMembers&>(d);
    m.humidity = 80;
    m.windDirection = 1.5f;
    m.bmntHour = 5;
    m.eentMinute = 45;
    m.night = 1;
    m.events->Add(Year("19"));
    auto radius = std::make_unique<CRuleDismountRadius>();
    // Sets one radius of the rule and leaves the other two at their "keep the default" value.
    radius->m_radii[1] = 12.0f;
    m.events->Add(std::move(radius));
    m.events->Add(Year("2041"));  // the later one of a kind counts
    return true;
  }});
  ASSERT_TRUE(env.Edit(nullptr, nullptr));
  EXPECT_EQ(env.m_humidity, 80);
  EXPECT_EQ(env.m_windDirection, 1.5f);
  EXPECT_EQ(env.m_bmnt.hour, 5);
  EXPECT_EQ(env.m_eent.minute, 45);
  EXPECT_TRUE(env.m_night);
  // OK replaces the whole list object, so a pointer obtained from GetEvents before an edit must
  // not be used afterwards. Here it is compared by address alone.
  EXPECT_NE(env.GetEvents(), before);
  EXPECT_EQ(env.GetEvents()->GetSize(), 3);
  EXPECT_EQ(app.State().gameYear, "2041");
  // The old 99 is gone although the rule says nothing about this radius: defaults are restored
  // first, and then the rule's own values apply.
  EXPECT_EQ(app.State().personnelDismountRadius, 30.0f);  // back to its default
  EXPECT_EQ(app.State().vehicleDismountRadius, 12.0f);
  EXPECT_EQ(app.State().mountRadius, 60.0f);
}

// A year rule's text appears in the clock unchanged, whatever its length. Without a rule the clock
// falls back to two digits of the real year, so 2024 shows as 24.
TEST(EnvironmentEdit, TheClockShowsTheGameYearAsEntered) {
  MembersDialogApp app;
  app.GetScenarioClock().SetBaseTime(CTime(2024, 3, 5, 14, 30, 0));
  const struct {
    const char* year;
    const char* shown;
  } cases[] = {{"98", "051430MAR98"}, {"2041", "051430MAR2041"}, {"", "051430MAR24"}};
  for (const auto& c : cases) {
    // The environment is new for each case but the application is shared. The last case therefore
    // also shows that accepting a list without a year rule removes the "2041" left by the case
    // before.
    CQorEnvironment env;
    const std::string year = c.year;
    app.AnswerMembers({[year](qor::DialogMembers& d) {
      auto* m = dynamic_cast<qor::EnvironmentMembers*>(&d);
      if (!year.empty()) m->events->Add(Year(year));
      return true;
    }});
    ASSERT_TRUE(env.Edit(nullptr, nullptr));
    EXPECT_EQ(app.GetScenarioClock().GetGameTimeText(), c.shown) << c.year;
  }
}

TEST(BuilderEnvironmentFile, NameFileAndPrepare) {
  CQorEnvironment env;
  // The extension is added to the plain name, and the space inside the name is kept.
  env.NameFile("Fulda Gap");
  EXPECT_EQ(env.m_name, "Fulda Gap.env");
  EXPECT_TRUE(env.Prepare());
}

// Fills an environment with different kinds of list entries, saves it, loads it into a second
// object and saves that again. Comparing the bytes of both files catches a field that is lost or
// altered on the way, even one that has no check of its own here.
TEST(BuilderEnvironmentFile, WrittenByTheBuilderReadsBackInTheGameByteForByte) {
  MembersDialogApp app;
  const auto data = app.UseTempBase() / "Data";
  CQorEnvironment env;
  env.m_name = "weather.env";  // the record holds the name it is saved under
  env.m_temperature = -12;
  env.m_windSpeed = 7.5f;
  // Compared for exact equality after loading, so the value must pass through the file without
  // rounding or being brought into another range.
  env.m_windDirection = 6.2833314f;
  env.m_moonUp = true;
  env.m_sunset = {17, 20};
  auto storm = std::make_unique<CWeatherEvent>();
  storm->m_name = "Storm";
  storm->m_reportText = "Heavy rain\r\nfrom the west";
  // Times beyond one day must survive: 90000 seconds is 25 hours and 93600 is 26.
  storm->m_start = CTimeSpan(90000);
  storm->m_stop = CTimeSpan(93600);
  storm->m_windDirection = 4800;
  storm->m_viewReduction = 0.4f;
  // The list takes ownership, and the local pointer is empty from here on.
  env.GetEvents()->Add(std::move(storm));
  auto level = std::make_unique<CTrainingLevelTaskOrgArray>();
  level->m_name = "Reservists";
  level->Add(std::make_unique<CTaskOrg>(4, 1));
  level->m_factors[0] = 0.6f;
  env.GetEvents()->Add(std::move(level));
  auto colour = std::make_unique<CRuleForceColor>();
  colour->m_color[0] = 2;
  env.GetEvents()->Add(std::move(colour));
  env.GetEvents()->Add(Year("85"));
  env.GetEvents()->Add(std::make_unique<CRuleAIIndirectFire>());
  env.GetEvents()->Add(std::make_unique<CRuleDismountRadius>());
  ASSERT_TRUE(env.SaveAs("weather.env"));
  // Keeps the first file's bytes as the reference for the second save.
  const auto written = qor::testing::ReadBytes(data / "weather.env");

  CQorEnvironment game;
  // Loading reports success as 1, and the six entries must come back in the order they were added.
  ASSERT_EQ(game.LoadFile("weather.env"), 1);
  EXPECT_EQ(game.m_temperature, -12);
  EXPECT_EQ(game.m_windDirection, 6.2833314f);
  EXPECT_EQ(game.m_sunset.minute, 20);
  ASSERT_EQ(game.GetEvents()->GetSize(), 6);
  EXPECT_EQ(dynamic_cast<CWeatherEvent*>(game.GetEvents()->GetAt(0))->m_stop.GetTotalSeconds(), 93600);
  // The colour is asked of the environment, which has to find the rule in the loaded list.
  EXPECT_EQ(game.GetForceColorCode(0), 2);
  // Opened in the builder, edited with OK and nothing changed, it writes
  // the same bytes again: the list went through the copies both ways.
  app.AnswerMembers({Ok<qor::EnvironmentMembers>()});
  ASSERT_TRUE(game.Edit(nullptr, nullptr));
  ASSERT_TRUE(game.SaveAs("again.env"));
  EXPECT_EQ(qor::testing::ReadBytes(data / "again.env"), written);
}

// --- the rules' editors --------------------------------------------------------------

TEST(RuleEdit, ValuesTakenOnOkAndKeptOnCancel) {
  // The answers are used in order: the first Edit gets OK and the second gets Cancel. The value 50
  // seen after the second comes from the first.
  MembersDialogApp app;
  CRuleAIIndirectFire fire;
  app.AnswerMembers({Ok<qor::AIIndirectFireRuleMembers>([](auto& m) {
                       m.neutral[0] = 50;
                       m.enemy[1] = 30;
                     }),
                     Cancel()});
  ASSERT_TRUE(fire.Edit());
  EXPECT_EQ(fire.m_neutral[0], 50);
  EXPECT_EQ(fire.m_enemy[1], 30);
  EXPECT_FALSE(fire.Edit());
  EXPECT_EQ(fire.m_neutral[0], 50);

  CRuleDismountRadius radius;
  app.AnswerMembers({Ok<qor::DismountRadiusRuleMembers>([](auto& m) { m.radii[0] = 15.0f; })});
  ASSERT_TRUE(radius.Edit());
  EXPECT_EQ(radius.m_radii[0], 15.0f);
  EXPECT_EQ(radius.m_radii[1], -99.0f);
  // -99.0 keeps the application's default for that radius.
  app.State().personnelDismountRadius = 1.0f;
  // The rule's 15 replaces the current 1.0 for personnel, while the untouched vehicle entry of -99
  // leads to the default of 30.
  app.ApplyDismountRadiusRule(radius.m_radii);
  EXPECT_EQ(app.State().personnelDismountRadius, 15.0f);
  EXPECT_EQ(app.State().vehicleDismountRadius, 30.0f);

  CRuleForceColor colour;
  // The dialog calls these flags promotion and the rule stores them as m_echelon, so a change to
  // either name has to keep this pairing.
  app.AnswerMembers({Ok<qor::ForceColorRuleMembers>([](auto& m) {
    m.color[2] = 16;
    m.promotion[1] = 1;
  })});
  ASSERT_TRUE(colour.Edit());
  EXPECT_EQ(colour.m_color[2], 16);
  EXPECT_EQ(colour.m_echelon[1], 1);
}

// An answer without a value means the question was cancelled, while an empty string is a real
// answer. The first keeps "85" and the second clears it.
TEST(RuleEdit, GameYearExplainsThenAsksForTheText) {
  MembersDialogApp app;
  CRuleGameYear year;
  year.m_year = "85";
  app.AnswerText({std::nullopt, std::string()});
  EXPECT_FALSE(year.Edit());
  EXPECT_EQ(year.m_year, "85");
  // The explanation comes up before the text is asked for, so it is there even for the cancelled
  // attempt.
  ASSERT_GE(app.messages.size(), 2u);
  EXPECT_EQ(app.messages[0].caption, "Game Year Rule");
  EXPECT_EQ(
      app.messages[0].text,
      "Enter the text that you want to\r\nappear for the 'year' in the Game Clock.\r\nThe year will appear "
      "exactly as entered here (use only two\r\ndigits to duplicate the normal year format).");
  EXPECT_EQ(app.messages[0].buttons, qor::MsgButtons::Ok);
  EXPECT_TRUE(year.Edit());
  EXPECT_EQ(year.m_year, "");
}

// --- training levels -------------------------------------------------------------------

class TrainingLevels : public ::testing::Test {
 protected:
  // The group deliberately holds unit (7, 1) twice and one entry known by name, so that copying it
  // exercises both the removal of duplicates and the lookup by name.
  void SetUp() override {
    level.m_name = "Old";
    level.Add(std::make_unique<CTaskOrg>(1, 0));
    group.m_key = 4;
    group.m_side = 2;
    group.Add(std::make_unique<CTaskOrg>(7, 1));
    group.Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, "B Co"));
    group.Add(std::make_unique<CTaskOrg>(7, 1));
  }
  MembersDialogApp app;
  CTrainingLevelTaskOrgArray level;
  CTaskOrgArray group;
};

// A level made from a group takes its entries and key, but starts with an empty name and neutral
// factors. Three entries go in and two come out, which puts "B Co" at index 1.
TEST_F(TrainingLevels, ANewLevelCopiesTheGroupWithEverySkillAtOne) {
  CTrainingLevelTaskOrgArray made(group);
  EXPECT_TRUE(made.m_name.empty());
  for (float f : made.m_factors) EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(made.GetSize(), 2);  // the duplicate dropped
  EXPECT_EQ(made.m_key, 4);
  EXPECT_EQ(made.FindName("B Co"), 1);
  // Copying a level, unlike making one from a group, carries the changed factors over.
  made.m_factors[3] = 0.25f;
  CTrainingLevelTaskOrgArray copy(made);
  EXPECT_EQ(copy.m_factors[3], 0.25f);
  EXPECT_EQ(copy.GetSize(), 2);
}

// The question comes before the editor. Cancel ends the edit there, No edits name and skills but
// keeps the old units, and Yes also takes over the units of the group.
TEST_F(TrainingLevels, TheReplaceQuestionDecidesTheUnits) {
  const struct {
    qor::MsgResult answer;
    bool edited;
    int unitFound;  // index of unit 1 of the old entries, -99 once replaced
  } cases[] = {
      {qor::MsgResult::Cancel, false, 0}, {qor::MsgResult::No, true, 0}, {qor::MsgResult::Yes, true, -99}};
  for (const auto& c : cases) {
    CTrainingLevelTaskOrgArray t;
    t.m_name = "Old";
    t.Add(std::make_unique<CTaskOrg>(1, 0));
    // Forgets the editors run by earlier cases, so that the count below belongs to this case.
    app.membersRun.clear();
    app.AnswerMessages({c.answer});
    app.AnswerMembers({Ok<qor::TrainingLevelMembers>([](auto& m) {
      m.name = "New";
      m.skills[7] = 0.5f;
    })});
    EXPECT_EQ(t.Edit(&group), c.edited);
    EXPECT_EQ(
        app.messages.back().text,
        "Do you wish to replace the units in this Training Level object with those currently selected as a "
        "group?");
    EXPECT_EQ(app.messages.back().buttons, qor::MsgButtons::YesNoCancel);
    EXPECT_EQ(app.membersRun.size(), c.edited ? 1u : 0u);
    EXPECT_EQ(t.m_name, c.edited ? "New" : "Old");
    EXPECT_EQ(t.m_factors[7], c.edited ? 0.5f : 1.0f);
    // Old unit 1 is found at index 0 unless the units were replaced, and then the search gives
    // -99.
    EXPECT_EQ(t.FindUnit(1, 0), c.unitFound);
    // With Yes the side and key come from the group along with its two distinct entries.
    if (c.answer == qor::MsgResult::Yes) {
      EXPECT_EQ(t.GetSize(), 2);
      EXPECT_EQ(t.m_side, 2);
      EXPECT_EQ(t.m_key, 4);
    }
    if (!c.edited) app.AnswerMembers({});  // the unused answer stays queued
  }
}

TEST_F(TrainingLevels, NoGroupAsksNoQuestion) {
  app.AnswerMembers({Cancel()});
  EXPECT_FALSE(level.Edit(nullptr));
  EXPECT_TRUE(app.messages.empty());
  // One editor ran, directly and without a question before it. Its cancellation leaves the old
  // name.
  EXPECT_EQ(app.membersRun, (std::vector<int>{339}));
  EXPECT_EQ(level.m_name, "Old");
}

}  // namespace
