// The builder's Set Base: the Base Time dialog's GMT fields, their ranges,
// and the same fields whatever the machine's time zone.
#include "builder/app/base_time_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "common/scenario_clock.h"
#include "common/testing/fake_app.h"

namespace {

using qor::DialogController;

// Runs under a time zone, putting the old one back afterwards.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    // The old value is copied before setenv runs, because the pointer getenv returns may not
    // survive a change to the environment. m_had tells an unset TZ from one set to empty text, so
    // the destructor knows whether to set it back or remove it.
    if (const char* old = std::getenv("TZ")) m_old = old, m_had = true;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneGuard() {
    if (m_had)
      ::setenv("TZ", m_old.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string m_old;
  bool m_had = false;
};

struct Fields {
  int day, hour, minute, second, month, year;
};

Fields Read(const DialogController& d) {
  // std::stoi throws on text that doesn't start with a number, so a blank field ends the test
  // instead of reading as 0.
  auto n = [&d](int id) { return std::stoi(d.ControlText(id)); };
  return {n(CBaseTimeDialog::kDay),    n(CBaseTimeDialog::kHour),  n(CBaseTimeDialog::kMinute),
          n(CBaseTimeDialog::kSecond), n(CBaseTimeDialog::kMonth), n(CBaseTimeDialog::kYear)};
}

TEST(BaseTime, LateOnNewYearsEveReadsTheSameInEveryTimeZone) {
  // In JST-9, nine hours ahead of GMT, 23:00 on 31 December 2030 is already 08:00 on 1 January
  // 2031, so a local-time conversion anywhere would change day, month and year together.
  for (const char* zone : {"UTC0", "JST-9", "PST8PDT", "NZST-12NZDT"}) {
    SCOPED_TRACE(zone);
    // Declared before the application, so the zone is in force while the application is built and
    // is put back only after it is destroyed.
    ZoneGuard guard(zone);
    qor::testing::FakeApp app;
    CScenarioClock& clock = app.GetScenarioClock();
    Fields shown{};
    // One answer for each of the two edits below: the first fills in the fields and presses OK,
    // the second only reads what the reopened dialog shows.
    app.AnswerDialogs({
        [](DialogController& d) {
          d.SetControlText(CBaseTimeDialog::kDay, "31");
          d.SetControlText(CBaseTimeDialog::kMonth, "12");
          d.SetControlText(CBaseTimeDialog::kYear, "2030");
          d.SetControlText(CBaseTimeDialog::kHour, "23");
          d.SetControlText(CBaseTimeDialog::kMinute, "0");
          d.SetControlText(CBaseTimeDialog::kSecond, "0");
          d.PressOK();
        },
        [&shown](DialogController& d) { shown = Read(d); },
    });
    ASSERT_TRUE(qor::EditClockBaseTime(clock));
    EXPECT_EQ(clock.GetBaseTime().GetTime(), 1924988400);  // 2030-12-31 23:00:00 GMT
    EXPECT_FALSE(qor::EditClockBaseTime(clock)) << "left open: cancelled";
    EXPECT_EQ(shown.day, 31);
    EXPECT_EQ(shown.month, 12);
    EXPECT_EQ(shown.year, 2030);
    EXPECT_EQ(shown.hour, 23);
    EXPECT_EQ(shown.minute, 0);
    EXPECT_EQ(shown.second, 0);
    EXPECT_EQ(clock.GetBaseTime().GetTime(), 1924988400);
    // The window's date-time group follows the new base.
    EXPECT_EQ(clock.Window().gameTimeText.substr(0, 9), "312300DEC");
  }
}

TEST(BaseTime, FieldsOutOfRangeAreRefusedAndCancelChangesNothing) {
  struct Row {
    int id;
    const char* text;
  };
  // Most rows sit just outside a limit, such as hour 24 or second -1, and the last is not a number
  // at all.
  const Row rows[] = {
      {CBaseTimeDialog::kDay, "0"},     {CBaseTimeDialog::kDay, "32"},    {CBaseTimeDialog::kHour, "24"},
      {CBaseTimeDialog::kMinute, "60"}, {CBaseTimeDialog::kSecond, "-1"}, {CBaseTimeDialog::kMonth, "13"},
      {CBaseTimeDialog::kYear, "1969"}, {CBaseTimeDialog::kYear, "2038"}, {CBaseTimeDialog::kHour, "noon"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.id) + " " + row.text);
    qor::testing::FakeApp app;
    CScenarioClock& clock = app.GetScenarioClock();
    // A valid starting time, so the one field a row changes is the only reason for a refusal.
    clock.SetBaseTime(CTime(2011, 4, 5, 3, 7, 0));
    const int64_t before = clock.GetBaseTime().GetTime();
    bool refused = false;
    app.AnswerDialogs({[&row, &refused](DialogController& d) {
      d.SetControlText(row.id, row.text);
      // PressOK returns false when the dialog refuses its fields. The dialog then stays open with
      // no further answer and ends as cancelled, so the edit below returns false too.
      refused = !d.PressOK();
    }});
    EXPECT_FALSE(qor::EditClockBaseTime(clock));
    EXPECT_TRUE(refused);
    EXPECT_EQ(clock.GetBaseTime().GetTime(), before);
  }
}

}  // namespace
