/*
 * Checks time spans and calendar times that are both built on a count of seconds. Spans are
 * formatted and summed, times are split in UTC and put together again, and the results are
 * compared with fixed values and with gmtime_r.
 */
#include "common/date_time.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(CTimeSpan, FormatsOfTheClockAndReports) {
  struct Case {
    int64_t seconds;
    const char* clock;   // "%D, %H:%M:%S"
    const char* day;     // "Day %D, %H:%M:%S"
    const char* report;  // "%D days, %H hours, %M minutes, %S seconds"
  };
  // Days are unpadded and the other parts take two digits: 90061 is 86400 + 3600 + 60 + 1, so "1,
  // 01:01:01".
  const Case cases[] = {
      {0, "0, 00:00:00", "Day 0, 00:00:00", "0 days, 00 hours, 00 minutes, 00 seconds"},
      {59, "0, 00:00:59", "Day 0, 00:00:59", "0 days, 00 hours, 00 minutes, 59 seconds"},
      {86399, "0, 23:59:59", "Day 0, 23:59:59", "0 days, 23 hours, 59 minutes, 59 seconds"},
      {90061, "1, 01:01:01", "Day 1, 01:01:01", "1 days, 01 hours, 01 minutes, 01 seconds"},
      {100 * 86400 + 7, "100, 00:00:07", "Day 100, 00:00:07", "100 days, 00 hours, 00 minutes, 07 seconds"},
  };
  for (const Case& c : cases) {
    CTimeSpan s(c.seconds);
    EXPECT_EQ(s.Format("%D, %H:%M:%S"), c.clock);
    EXPECT_EQ(s.Format("Day %D, %H:%M:%S"), c.day);
    EXPECT_EQ(s.Format("%D days, %H hours, %M minutes, %S seconds"), c.report);
  }
  EXPECT_EQ(CTimeSpan(1, 2, 3, 4).GetTotalSeconds(), 93784);
  EXPECT_EQ(CTimeSpan(59).Format("100%%"), "100%");
}

TEST(CTime, BreaksDownInUtc) {
  struct Case {
    int64_t t;
    const char* text;
    int dayOfWeek;
  };
  // Times before 1970 must round down, so -1 is the last second of the day before. The 1900 rows
  // straddle a 29 February that did not exist, while 2000 has one. Weekdays count from Sunday as
  // 1.
  const Case cases[] = {
      {0, "1970-01-01 00:00:00", 5},
      {-1, "1969-12-31 23:59:59", 4},
      {951825600, "2000-02-29 12:00:00", 3},
      {-58060800, "1968-02-29 00:00:00", 5},
      {-2203891200, "1900-03-01 00:00:00", 5},
      {-2203891201, "1900-02-28 23:59:59", 4},
      {-2147483648LL, "1901-12-13 20:45:52", 6},
      {2147483647, "2038-01-19 03:14:07", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CTime t(c.t);
    EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), c.text);
    EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek);
    EXPECT_EQ(CTime(t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(), t.GetSecond()), t);
  }
}

TEST(CTime, AgreesWithTheCLibraryOverThe32BitRange) {
  // The step is 90 days, 29 minutes and 37 seconds, so the clock parts vary along with the date.
  for (int64_t t = -2147483648LL; t <= 2147483647LL; t += 7777777) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    ASSERT_NE(gmtime_r(&tt, &tm), nullptr);
    CTime c(t);
    ASSERT_EQ(c.GetYear(), tm.tm_year + 1900) << t;
    ASSERT_EQ(c.GetMonth(), tm.tm_mon + 1) << t;
    ASSERT_EQ(c.GetDay(), tm.tm_mday) << t;
    ASSERT_EQ(c.GetHour(), tm.tm_hour) << t;
    ASSERT_EQ(c.GetMinute(), tm.tm_min) << t;
    ASSERT_EQ(c.GetSecond(), tm.tm_sec) << t;
    ASSERT_EQ(c.GetDayOfWeek(), tm.tm_wday + 1) << t;
  }
}

TEST(CTime, NamesAndArithmetic) {
  CTime t(1999, 12, 31, 13, 5, 9);
  EXPECT_EQ(t.Format("%A %a %B %b %y %j %I %p"), "Friday Fri December Dec 99 365 01 PM");
  // 13:05:09 plus 10:54:51 is exactly 24:00:00, which carries through day, month and year.
  CTime next = t + CTimeSpan(0, 10, 54, 51);
  EXPECT_EQ(next.Format("%Y-%m-%d %H:%M:%S"), "2000-01-01 00:00:00");
  EXPECT_EQ((next - t).GetTotalSeconds(), 39291);
}

}  // namespace
