// The environment's dialogs through their real widgets, offscreen: clicks
// reach the controllers, the nested editors answer from a script, and each
// window is kept as a picture under test-output/builder/mapedit.
#include "builder/mapedit/ui/environment_dialog_views.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

#include "builder/mapedit/environment_dialog.h"
#include "builder/mapedit/rule_dialogs.h"
#include "gui/dialog_view.h"
#include "model/battlefield/environment.h"
#include "model/battlefield/weather_event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/scenario_rules.h"
#include "tests/builder/mapedit/builder_dialog_app.h"
#include "tests/builder/widget_test_support.h"

namespace qor {
namespace {

using testing::As;

// The scripted builder, except that the Environment dialog opens in its
// window and the test works it with clicks.
class WindowedEnvironmentApp : public testing::BuilderDialogApp {
 public:
  // Stands in for a modal run. The Environment dialog gets a real window when a callback is set;
  // other dialogs, such as the weather event and rule editors opened from it, still take their
  // queued answers from the base class.
  bool RunDialog(DialogController& d) override {
    if (!dynamic_cast<CEnvironmentDialog*>(&d) || !onEnvironment) return BuilderDialogApp::RunDialog(d);
    std::unique_ptr<DialogView> view = views->Make(d, nullptr);
    view->Start();
    view->show();
    // The callback runs inside RunDialog, so whatever it captures by reference must live until the
    // run returns.
    onEnvironment(*view);
    // A callback that neither accepted nor rejected would leave the dialog open, so it is closed
    // as a cancel.
    if (d.GetResult() == DialogController::Result::Open) view->reject();
    return d.IsOk();
  }
  // Borrowed from the fixture, and needed before a dialog can open in a window.
  const DialogViews* views = nullptr;
  std::function<void(DialogView&)> onEnvironment;
};

std::unique_ptr<CWeatherEvent> Weather(const std::string& name, int illumination) {
  auto w = std::make_unique<CWeatherEvent>();
  w->m_name = name;
  w->m_illumination = illumination;
  return w;
}

class EnvironmentViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureWidgetsApp();
    RegisterEnvironmentDialogViews(views);
    // Both are members of the fixture, so the address stays good for the whole test.
    app.views = &views;
  }
  std::unique_ptr<DialogView> Show(DialogController& controller) {
    std::unique_ptr<DialogView> view = views.Make(controller, nullptr);
    EXPECT_NE(view, nullptr) << controller.Caption();
    if (!view) return view;
    view->Start();
    view->show();
    return view;
  }
  template <class T>
  static T* Child(DialogView& view, int id) {
    T* child = view.findChild<T*>(QString("control%1").arg(id));
    EXPECT_NE(child, nullptr) << id;
    return child;
  }
  static void Click(DialogView& view, int id) {
    QTest::mouseClick(Child<QPushButton>(view, id), Qt::LeftButton);
  }
  // Selects by a real click. A list receives mouse events on its viewport, and visualItemRect is
  // in viewport coordinates, so the click must go there. The row has to exist.
  static void SelectLine(DialogView& view, int row) {
    QListWidget* list = Child<QListWidget>(view, CEnvironmentDialog::kList);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  static QStringList Lines(DialogView& view) {
    QStringList lines;
    QListWidget* list = Child<QListWidget>(view, CEnvironmentDialog::kList);
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }
  // Replaces the text by keystrokes, which go through any validator on the field, unlike setText.
  static void Type(DialogView& view, int id, const QString& text) {
    QLineEdit* edit = Child<QLineEdit>(view, id);
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  static void Keep(DialogView& view, const std::string& name) {
    EXPECT_TRUE(view.grab().save(
        QString::fromStdString((testing::ArtefactDir("mapedit") / (name + ".png")).string())));
  }

  WindowedEnvironmentApp app;
  DialogViews views;
};

// The list shows names, so a rename must change both the line and the way back from that line to
// its event.
TEST_F(EnvironmentViewsTest, ARenamedWeatherEventIsEditedAndDeletedByItsNewLine) {
  CEventArray events;
  events.Add(Weather("Rain", 10));
  events.Add(std::make_unique<CRuleGameYear>());
  CEnvironmentDialog dlg;
  dlg.events = &events;
  auto view = Show(dlg);
  ASSERT_TRUE(view);
  EXPECT_EQ(Lines(*view), (QStringList{"Rain", "Game Year Rule"}));

  SelectLine(*view, 0);
  // The script is queued before Edit is clicked, since the nested dialog opens and finishes within
  // that click.
  app.AnswerDialogs({As<CWeatherEventDialog>([](CWeatherEventDialog& w) {
    w.SetControlText(CWeatherEventDialog::kName, "Sleet");
    w.PressOK();
  })});
  Click(*view, CEnvironmentDialog::kEdit);
  EXPECT_EQ(Lines(*view), (QStringList{"Sleet", "Game Year Rule"}));
  Keep(*view, "environment_284");

  SelectLine(*view, 0);
  // The renamed line must open the same event: the new name appears with the old illumination of
  // 10. Cancelling then leaves it as it is.
  app.AnswerDialogs({As<CWeatherEventDialog>([](CWeatherEventDialog& w) {
    EXPECT_EQ(w.ControlText(CWeatherEventDialog::kName), "Sleet");
    EXPECT_EQ(w.ControlText(CWeatherEventDialog::kIllumination), "10");
    w.PressCancel();
  })});
  Click(*view, CEnvironmentDialog::kEdit);
  // Show bypasses RunDialog, so the count covers just the two nested edits.
  EXPECT_EQ(app.dialogsRun.size(), 2u);
  SelectLine(*view, 0);
  Click(*view, CEnvironmentDialog::kDelete);
  EXPECT_EQ(Lines(*view), (QStringList{"Game Year Rule"}));
  // The array itself has lost the weather event before the window is accepted, leaving the game
  // year rule.
  ASSERT_EQ(events.GetSize(), 1);
  view->accept();
  EXPECT_TRUE(dlg.IsOk());
}

// A line is matched to its event by name, so duplicates resolve to the first in the array. The
// second line is selected, yet the event with illumination 20 goes and the one with 30 stays.
TEST_F(EnvironmentViewsTest, TwoWeatherEventsOfOneNameActOnTheFirst) {
  CEventArray events;
  events.Add(Weather("Fog", 20));
  events.Add(Weather("Fog", 30));
  CEnvironmentDialog dlg;
  dlg.events = &events;
  auto view = Show(dlg);
  ASSERT_TRUE(view);
  EXPECT_EQ(Lines(*view), (QStringList{"Fog", "Fog"}));
  SelectLine(*view, 1);
  Click(*view, CEnvironmentDialog::kDelete);
  ASSERT_EQ(events.GetSize(), 1);
  EXPECT_EQ(dynamic_cast<CWeatherEvent*>(events.GetAt(0))->m_illumination, 30);
}

// Makes one deletion and three additions in the window, then cancels. The event list, the
// application state and the force colour must all be as they were before.
TEST_F(EnvironmentViewsTest, DeletedEventAndAddedRulesAreGoneOnCancel) {
  // Values unlike those typed below, so that a rule left in force after the cancel would show.
  app.State().gameYear = "77";
  app.State().personnelDismountRadius = 25.0f;
  CQorEnvironment env;
  env.GetEvents()->Add(Weather("Rain", 10));
  app.onEnvironment = [this](DialogView& view) {
    SelectLine(view, 0);
    Click(view, CEnvironmentDialog::kDelete);
    EXPECT_TRUE(Lines(view).isEmpty());
    app.AnswerChoices({1});  // Dismount Radius Rule
    app.AnswerDialogs({As<CDismountRadiusRuleDialog>([](CDismountRadiusRuleDialog& r) {
      r.SetControlText(CDismountRadiusRuleDialog::kPersonnel, "5");
      r.PressOK();
    })});
    Click(view, CEnvironmentDialog::kAdd);
    // A rule already added drops out of the choices, moving the later ones up. That is why index 4
    // means Force Color here and Game Year on the next press.
    app.AnswerChoices({4});  // Force Color Rule, once the radius rule is there
    app.AnswerDialogs({As<CForceColorRuleDialog>([](CForceColorRuleDialog& r) {
      r.SetControlText(CForceColorRuleDialog::kColor[0], "2");
      r.PressOK();
    })});
    Click(view, CEnvironmentDialog::kAdd);
    app.AnswerChoices({4});  // Game Year Rule
    // The game year is asked for as a line of text and not through a rule dialog, so it needs
    // another kind of answer.
    app.AnswerText({std::string("2041")});
    Click(view, CEnvironmentDialog::kAdd);
    EXPECT_EQ(Lines(view), (QStringList{"Dismount Radius Rule", "Force Color Rule", "Game Year Rule"}));
    view.reject();
  };
  EXPECT_FALSE(env.Edit(nullptr, nullptr));
  ASSERT_EQ(env.GetEvents()->GetSize(), 1);
  EXPECT_EQ(dynamic_cast<CWeatherEvent*>(env.GetEvents()->GetAt(0))->m_name, "Rain");
  EXPECT_EQ(app.State().gameYear, "77");
  EXPECT_EQ(app.State().personnelDismountRadius, 25.0f);
  // No force colour is set, which the code reports as -99.
  EXPECT_EQ(env.GetForceColorCode(0), -99);
}

// Nought and 6400 mils are the same bearing, but the typed number must come back unchanged and not
// be folded into the other. The first run stores the value and the second reads it from a new
// window.
TEST_F(EnvironmentViewsTest, WindDirectionRoundTripsAtNoughtAndSixFourHundredMils) {
  for (const char* mils : {"0", "6400"}) {
    CQorEnvironment env;
    app.onEnvironment = [mils](DialogView& view) {
      Type(view, CEnvironmentDialog::kWindDirection, mils);
      view.accept();
    };
    ASSERT_TRUE(env.Edit(nullptr, nullptr)) << mils;
    // Replaces the callback before the second Edit, which would otherwise type the value again.
    app.onEnvironment = [mils](DialogView& view) {
      EXPECT_EQ(Child<QLineEdit>(view, CEnvironmentDialog::kWindDirection)->text(), mils);
      view.reject();
    };
    EXPECT_FALSE(env.Edit(nullptr, nullptr));
    if (std::string(mils) == "6400") {
      // Slightly more than two pi (about 6.2831853), so the conversion does not use an exact full
      // circle.
      EXPECT_FLOAT_EQ(env.m_windDirection, 6.2833314f);
    }
  }
}

TEST_F(EnvironmentViewsTest, WeatherEventAtTwentyFiveHoursShownAndStored) {
  CWeatherEventDialog dlg;
  dlg.name = "Night rain";
  dlg.report = "Rain after midnight\r\nof the second day.";
  // 90000 seconds is 25 times 3600. Hours count on past midnight, so the field shows 25 and not 1.
  dlg.startSeconds = 90000;
  auto view = Show(dlg);
  ASSERT_TRUE(view);
  EXPECT_EQ(Child<QLineEdit>(*view, CWeatherEventDialog::kStartHour)->text(), "25");
  EXPECT_EQ(Child<QLineEdit>(*view, CWeatherEventDialog::kStartMinute)->text(), "0");
  EXPECT_EQ(Child<QLineEdit>(*view, CWeatherEventDialog::kViewReduction)->text(), "1");
  EXPECT_EQ(Child<QLineEdit>(*view, CWeatherEventDialog::kWaterMove)->text(), "-99");
  Keep(*view, "weather_event_340");
  // Only the stop time is typed: 25:30 is 90000 + 1800 = 91800 seconds. The untouched start fields
  // must convert back to 90000.
  Type(*view, CWeatherEventDialog::kStopHour, "25");
  Type(*view, CWeatherEventDialog::kStopMinute, "30");
  view->accept();
  ASSERT_TRUE(dlg.IsOk());
  EXPECT_EQ(dlg.startSeconds, 90000);
  EXPECT_EQ(dlg.stopSeconds, 91800);
  // The report's line ends are the file's own, not the window's.
  EXPECT_EQ(dlg.report, "Rain after midnight\r\nof the second day.");
}

TEST_F(EnvironmentViewsTest, RuleAndTrainingLevelWindows) {
  CAIIndirectFireRuleDialog fire;
  // A value is planted where the window permits no choice. The first button is ticked and
  // disabled, and accepting replaces the 5 with -99.
  fire.neutral[2] = 5;
  auto fireView = Show(fire);
  ASSERT_TRUE(fireView);
  QRadioButton* ignore = fireView->findChild<QRadioButton*>("control1084_0");
  ASSERT_NE(ignore, nullptr);
  EXPECT_TRUE(ignore->isChecked());
  EXPECT_FALSE(ignore->isEnabled());
  Keep(*fireView, "ai_indirect_fire_rule_347");
  fireView->accept();
  EXPECT_EQ(fire.neutral[2], -99);

  CDismountRadiusRuleDialog radius;
  auto radiusView = Show(radius);
  ASSERT_TRUE(radiusView);
  Keep(*radiusView, "dismount_radius_rule_341");

  CForceColorRuleDialog colour;
  // Colour value 8 selects the button with suffix 5, so the suffix is not the colour value itself.
  colour.color[1] = 8;
  auto colourView = Show(colour);
  ASSERT_TRUE(colourView);
  EXPECT_TRUE(colourView->findChild<QRadioButton*>("control1545_5")->isChecked());
  Keep(*colourView, "force_color_rule_348");

  CTrainingLevelDialog level;
  auto levelView = Show(level);
  ASSERT_TRUE(levelView);
  // Skill fields have consecutive ids, so this is skills[5]. The limit of 100 is inclusive: 101 is
  // refused and 100 is stored.
  Type(*levelView, CTrainingLevelDialog::kFirstSkill + 5, "101");
  levelView->accept();
  EXPECT_FALSE(level.IsOk());
  Keep(*levelView, "group_training_level_339");
  Type(*levelView, CTrainingLevelDialog::kFirstSkill + 5, "100");
  levelView->accept();
  EXPECT_TRUE(level.IsOk());
  EXPECT_EQ(level.skills[5], 100.0f);
}

}  // namespace
}  // namespace qor
