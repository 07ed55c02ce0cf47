// The environment's dialogs as controllers: the conversions they show and
// store, their checks, and the event list buttons over the working copy.
#include "builder/mapedit/environment_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builder/mapedit/rule_dialogs.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/weather_event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/scenario_rules.h"
#include "tests/builder/mapedit/builder_dialog_app.h"

namespace {

using qor::DialogController;
using qor::testing::As;
using qor::testing::BuilderDialogApp;
using Names = std::vector<std::string>;

// The illumination also serves as a mark that tells apart events sharing one name.
std::unique_ptr<CWeatherEvent> Weather(const std::string& name, int illumination) {
  auto w = std::make_unique<CWeatherEvent>();
  w->m_name = name;
  w->m_illumination = illumination;
  return w;
}

// The cast gives null for an entry that is not a weather event, such as a rule. The tests use the
// result without checking it, so the index must be that of a weather event.
CWeatherEvent* WeatherAt(CEventArray& list, int i) { return dynamic_cast<CWeatherEvent*>(list.GetAt(i)); }

TEST(EnvironmentDialog, WindDirectionShownInMilsAndStoredInRadians) {
  BuilderDialogApp app;
  // A negative direction is rounded toward zero before a turn is added.
  const struct {
    float radians;
    const char* shown;
  } opened[] = {{0.0f, "0"}, {6.2833314f, "6400"}, {-0.5f, "5892"}, {7.0f, "730"}, {3.14159f, "3200"}};
  for (const auto& c : opened) {
    CEnvironmentDialog dlg;
    dlg.windDirection = c.radians;
    dlg.Open();
    EXPECT_EQ(dlg.ControlText(CEnvironmentDialog::kWindDirection), c.shown) << c.radians;
  }
  CEnvironmentDialog dlg;
  dlg.Open();
  dlg.SetControlText(CEnvironmentDialog::kWindDirection, "6400");
  ASSERT_TRUE(dlg.PressOK());
  EXPECT_FLOAT_EQ(dlg.windDirection, 6.2833314f);
  // The stored angle has to convert back to 6400, so that opening and accepting the dialog again
  // does not change a full turn.
  EXPECT_EQ(CEnvironmentDialog::WindMilsFromRadians(dlg.windDirection), 6400);
}

// Each case changes one control of a freshly opened dialog, so a refusal can come from that
// control alone, and FailedControl must name it. The pairs sit on the limits: 100 and 101 for
// humidity, 59 and 60 for minutes.
TEST(EnvironmentDialog, RangesStopOk) {
  BuilderDialogApp app;
  const struct {
    int id;
    const char* text;
    bool accepted;
  } cases[] = {
      {CEnvironmentDialog::kHumidity, "101", false},       {CEnvironmentDialog::kHumidity, "100", true},
      {CEnvironmentDialog::kWindDirection, "6401", false}, {CEnvironmentDialog::kWindSpeed, "5000", true},
      {CEnvironmentDialog::kWindSpeed, "-1", false},       {CEnvironmentDialog::kTemperature, "-40", true},
      {CEnvironmentDialog::kSunsetHour, "24", false},      {CEnvironmentDialog::kEentMinute, "59", true},
      {CEnvironmentDialog::kBmntMinute, "60", false}};
  for (const auto& c : cases) {
    CEnvironmentDialog dlg;
    dlg.Open();
    dlg.SetControlText(c.id, c.text);
    EXPECT_EQ(dlg.PressOK(), c.accepted) << c.id << " " << c.text;
    if (!c.accepted) {
      EXPECT_EQ(dlg.FailedControl(), c.id);
    }
  }
}

// Holds a dialog opened over a list of four entries: a rule between weather events, and two events
// both named Fog, told apart by their illumination of 20 and 30. The list is declared before the
// dialog that points to it, so it outlives the dialog.
class EnvironmentList : public ::testing::Test {
 protected:
  void SetUp() override {
    events.Add(Weather("Rain", 10));
    events.Add(std::make_unique<CRuleForceColor>());
    events.Add(Weather("Fog", 20));
    events.Add(Weather("Fog", 30));
    // The list has to be attached before Open, which fills the rows from it.
    dlg.events = &events;
    dlg.Open();
  }
  // Renames the weather event on the selected line through its dialog.
  void RenameSelected(const std::string& name) {
    // The answer is queued first because pressing Edit runs the weather dialog before it returns.
    app.AnswerDialogs({As<CWeatherEventDialog>([name](CWeatherEventDialog& w) {
      w.SetControlText(CWeatherEventDialog::kName, name);
      w.PressOK();
    })});
    EXPECT_TRUE(dlg.PressButton(CEnvironmentDialog::kEdit));
  }
  BuilderDialogApp app;
  CEventArray events;
  CEnvironmentDialog dlg;
};

TEST_F(EnvironmentList, EditAndDeleteActOnTheLineAsShownAfterARename) {
  EXPECT_EQ(dlg.Rows(), (Names{"Rain", "Force Color Rule", "Fog", "Fog"}));
  dlg.SelectRow(0);
  RenameSelected("Sleet");
  EXPECT_EQ(dlg.Rows(), (Names{"Sleet", "Force Color Rule", "Fog", "Fog"}));
  // The selection survives the refill of the rows, which is why the following Edit and Delete need
  // no new SelectRow.
  EXPECT_EQ(dlg.SelectedRow(), 0);
  // Edit again on the renamed line reaches the same event.
  app.AnswerDialogs({As<CWeatherEventDialog>([](CWeatherEventDialog& w) {
    EXPECT_EQ(w.ControlText(CWeatherEventDialog::kIllumination), "10");
    w.SetControlText(CWeatherEventDialog::kIllumination, "55");
    w.PressOK();
  })});
  EXPECT_TRUE(dlg.PressButton(CEnvironmentDialog::kEdit));
  EXPECT_EQ(WeatherAt(events, 0)->m_illumination, 55);
  EXPECT_TRUE(dlg.PressButton(CEnvironmentDialog::kDelete));
  EXPECT_EQ(dlg.Rows(), (Names{"Force Color Rule", "Fog", "Fog"}));
  EXPECT_EQ(events.GetSize(), 3);
}

// A line is traced back to its event by the text it shows, not by its position. Selecting row 3,
// the Fog with 30, therefore opens the Fog with 20, and Delete removes that one as well, which
// leaves the 30 at index 2.
TEST_F(EnvironmentList, TwoEventsOfOneNameActOnTheFirst) {
  dlg.SelectRow(3);
  app.AnswerDialogs({As<CWeatherEventDialog>([](CWeatherEventDialog& w) {
    EXPECT_EQ(w.ControlText(CWeatherEventDialog::kIllumination), "20");
    w.PressCancel();
  })});
  EXPECT_TRUE(dlg.PressButton(CEnvironmentDialog::kEdit));
  dlg.SelectRow(3);
  EXPECT_TRUE(dlg.PressButton(CEnvironmentDialog::kDelete));
  ASSERT_EQ(events.GetSize(), 3);
  EXPECT_EQ(WeatherAt(events, 2)->m_illumination, 30);
}

TEST_F(EnvironmentList, ALineThatNoLongerFindsItsObjectDoesNothing) {
  dlg.SelectRow(0);
  // The name changes behind the dialog's back, so the row still reads Rain while no entry has that
  // name. PressButton returns true all the same, so its result does not tell whether anything was
  // edited or deleted.
  WeatherAt(events, 0)->m_name = "Renamed elsewhere";
  EXPECT_TRUE(dlg.PressButton(CEnvironmentDialog::kEdit));
  EXPECT_TRUE(app.dialogsRun.empty());
  EXPECT_TRUE(dlg.PressButton(CEnvironmentDialog::kDelete));
  EXPECT_EQ(events.GetSize(), 4);
  dlg.SelectRow(-1);
  EXPECT_TRUE(dlg.PressButton(CEnvironmentDialog::kDelete));
  EXPECT_EQ(events.GetSize(), 4);
}

TEST_F(EnvironmentList, AddReadsTheControlsFirstAndRefills) {
  // Add first moves the control texts into the dialog's fields. A humidity of 150 fails that step,
  // so the list of event kinds is not even offered.
  dlg.SetControlText(CEnvironmentDialog::kHumidity, "150");
  EXPECT_TRUE(dlg.PressButton(CEnvironmentDialog::kAdd));
  EXPECT_TRUE(app.choiceItems.empty());
  dlg.SetControlText(CEnvironmentDialog::kHumidity, "15");
  app.AnswerChoices({3});  // Phase Order, Dismount Radius Rule, Training Level, Weather Event
  app.AnswerDialogs({As<CWeatherEventDialog>([](CWeatherEventDialog& w) {
    w.SetControlText(CWeatherEventDialog::kName, "Snow");
    w.PressOK();
  })});
  EXPECT_TRUE(dlg.PressButton(CEnvironmentDialog::kAdd));
  EXPECT_EQ(dlg.Rows().back(), "Snow");
  // The humidity has reached the field although OK was never pressed, because Add stored it on its
  // way.
  EXPECT_EQ(dlg.humidity, 15);
}

// The dialog edits a copy of the event list, so Cancel must bring back the deleted Rain and drop
// both new rules. The checks on the application state matter just as much: neither the game year
// of 2041 nor the new mount radius may have reached it.
TEST(EnvironmentEditDialogs, DeletedEventAndAddedRuleLeaveNothingOnCancel) {
  BuilderDialogApp app;
  app.State().gameYear = "77";
  CQorEnvironment env;
  env.GetEvents()->Add(Weather("Rain", 10));
  app.AnswerDialogs({As<CEnvironmentDialog>([&app](CEnvironmentDialog& d) {
    d.SelectRow(0);
    d.PressButton(CEnvironmentDialog::kDelete);
    EXPECT_TRUE(d.Rows().empty());
    // Dismount Radius Rule through its dialog, then the game year.
    app.AnswerChoices({1});
    app.AnswerDialogs({As<CDismountRadiusRuleDialog>([](CDismountRadiusRuleDialog& r) {
      r.SetControlText(CDismountRadiusRuleDialog::kMount, "5");
      r.PressOK();
    })});
    d.PressButton(CEnvironmentDialog::kAdd);
    app.AnswerChoices({5});
    app.AnswerText({std::string("2041")});
    d.PressButton(CEnvironmentDialog::kAdd);
    EXPECT_EQ(d.Rows(), (Names{"Dismount Radius Rule", "Game Year Rule"}));
    d.PressCancel();
  })});
  EXPECT_FALSE(env.Edit(nullptr, nullptr));
  ASSERT_EQ(env.GetEvents()->GetSize(), 1);
  EXPECT_EQ(WeatherAt(*env.GetEvents(), 0)->m_name, "Rain");
  EXPECT_EQ(app.State().gameYear, "77");
  EXPECT_EQ(app.State().mountRadius, 60.0f);
  EXPECT_EQ(env.GetForceColorCode(0), -99);
}

TEST(WeatherEventDialog, TimesSplitWithHoursPastADay) {
  BuilderDialogApp app;
  const struct {
    long long seconds;
    const char *hr, *min, *sec;
  } cases[] = {{90000, "25", "0", "0"}, {3725, "1", "2", "5"}, {0, "0", "0", "0"}, {86399, "23", "59", "59"}};
  for (const auto& c : cases) {
    CWeatherEventDialog dlg;
    dlg.startSeconds = c.seconds;
    dlg.Open();
    EXPECT_EQ(dlg.ControlText(CWeatherEventDialog::kStartHour), c.hr) << c.seconds;
    EXPECT_EQ(dlg.ControlText(CWeatherEventDialog::kStartMinute), c.min) << c.seconds;
    EXPECT_EQ(dlg.ControlText(CWeatherEventDialog::kStartSecond), c.sec) << c.seconds;
    ASSERT_TRUE(dlg.PressOK());
    EXPECT_EQ(dlg.startSeconds, c.seconds);
  }
  CWeatherEvent storm;
  app.AnswerDialogs({As<CWeatherEventDialog>([](CWeatherEventDialog& w) {
    w.SetControlText(CWeatherEventDialog::kStopHour, "25");
    w.SetControlText(CWeatherEventDialog::kWindSpeed, "-12345.5");  // any number is taken
    w.SetControlText(CWeatherEventDialog::kReport, "Line one\r\nLine two");
    w.PressOK();
  })});
  ASSERT_TRUE(storm.Edit());
  // Setting the hour alone gives 25 * 3600 = 90000, as the minute and second of a new event's stop
  // time are 0.
  EXPECT_EQ(storm.m_stop.GetTotalSeconds(), 90000);
  EXPECT_EQ(storm.m_windSpeed, -12345.5f);
  EXPECT_EQ(storm.m_reportText, "Line one\r\nLine two");
  // The view reduction was not touched, so it has to pass through the dialog unchanged.
  EXPECT_EQ(storm.m_viewReduction, 1.0f);
}

// --- rules and training levels ----------------------------------------------------------

TEST(RuleDialogs, AllyFactionOutsideTheTableOpensAsIgnoreAndSavesAsMinus99) {
  BuilderDialogApp app;
  CRuleAIIndirectFire rule;
  rule.m_neutral[2] = 5;
  rule.m_enemy[2] = 1;
  app.AnswerDialogs({As<CAIIndirectFireRuleDialog>([](CAIIndirectFireRuleDialog& d) {
    EXPECT_EQ(d.ControlText(CAIIndirectFireRuleDialog::kNeutralAlly), "0");
    EXPECT_EQ(d.ControlText(CAIIndirectFireRuleDialog::kEnemyAlly), "3");
    d.SetControlText(CAIIndirectFireRuleDialog::kEnemyThreat, "75");
    d.PressOK();
  })});
  ASSERT_TRUE(rule.Edit());
  EXPECT_EQ(rule.m_neutral[2], -99);
  EXPECT_EQ(rule.m_enemy[2], 1);
  EXPECT_EQ(rule.m_enemy[0], 75);
}

TEST(RuleDialogs, ForceColourCodesOutsideTheTablesKeptOnCancelDefaultedOnOk) {
  BuilderDialogApp app;
  CRuleForceColor rule;
  rule.m_color[0] = 3;  // no colour of the table
  rule.m_color[1] = 16;
  rule.m_echelon[2] = 7;
  app.AnswerDialogs({As<CForceColorRuleDialog>([](CForceColorRuleDialog& d) {
                       EXPECT_EQ(d.ControlText(CForceColorRuleDialog::kColor[0]), "0");
                       EXPECT_EQ(d.ControlText(CForceColorRuleDialog::kColor[1]), "6");
                       d.PressCancel();
                     }),
                     As<CForceColorRuleDialog>([](CForceColorRuleDialog& d) { d.PressOK(); })});
  EXPECT_FALSE(rule.Edit());
  EXPECT_EQ(rule.m_color[0], 3);
  EXPECT_EQ(rule.m_echelon[2], 7);
  ASSERT_TRUE(rule.Edit());
  EXPECT_EQ(rule.m_color[0], -1);
  EXPECT_EQ(rule.m_color[1], 16);
  EXPECT_EQ(rule.m_echelon[2], -1);
  const int codes[] = {-1, 0, 1, 2, 4, 8, 16};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(CForceColorRuleDialog::ColorIndex(codes[i]), i);
    EXPECT_EQ(CForceColorRuleDialog::ColorCode(i), codes[i]);
  }
}

TEST(TrainingLevelDialog, EverySkillLiesBetweenATinyFractionAndAHundred) {
  BuilderDialogApp app;
  // Zero is refused while 0.00001 is accepted, so the lower limit lies just above zero; 100 itself
  // is still allowed. Skills 0 and 7 are tried as well as 5, to show that the same limits hold for
  // other controls in the row.
  const struct {
    int skill;
    const char* text;
    bool accepted;
  } cases[] = {{5, "0", false}, {5, "101", false}, {5, "0.00001", true}, {5, "100", true},
               {0, "0", false}, {7, "150", false}, {0, "0.5", true},     {3, "-1", false}};
  for (const auto& c : cases) {
    CTrainingLevelDialog dlg;
    dlg.Open();
    // The skill controls have consecutive identifiers, so a skill's number added to the first
    // identifier gives its control.
    dlg.SetControlText(CTrainingLevelDialog::kFirstSkill + c.skill, c.text);
    EXPECT_EQ(dlg.PressOK(), c.accepted) << c.skill << " " << c.text;
  }
  CTrainingLevelDialog named;
  named.Open();
  EXPECT_EQ(named.ControlText(CTrainingLevelDialog::kFirstSkill), "1");
  // An empty name does not stop OK, unlike a skill outside its limits.
  named.SetControlText(CTrainingLevelDialog::kName, "");
  EXPECT_TRUE(named.PressOK());
}

}  // namespace
