/*
 * Fixes the exact wording of numbers and time spans in reports, by comparing the formatted text
 * with literals.
 */
#include "common/report_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportText, TwoDecimalsDropTheLeadingZeroAndKeepTheSign) {
  const struct {
    double value;
    // Rounding comes before the leading zero is dropped: 0.996 becomes "1.00" and keeps its digit,
    // while 0.004 becomes ".00".
    const char* text;
  } cases[] = {
      {12.5, "12.50"},    {0.5, ".50"},      {-3.0, "-3.00"}, {0.0, ".00"},     {1.0, "1.00"},
      {0.004, ".00"},     {0.996, "1.00"},   {-0.25, "-.25"}, {9.996, "10.00"}, {123456.78, "123456.78"},
      {99.999, "100.00"}, {-12.5, "-12.50"},
  };
  for (const auto& c : cases) EXPECT_EQ(qor::FormatTwoDecimals(c.value), c.text) << c.value;
}

TEST(ReportText, SpansReadInDaysHoursMinutesSecondsOrTheZeroWord) {
  // Only a span of zero gives the word, which the caller may replace. Otherwise the four parts are
  // written out, with days unpadded and the rest in two digits.
  EXPECT_EQ(qor::FormatReportSpan(CTimeSpan(0)), "Zero");
  EXPECT_EQ(qor::FormatReportSpan(CTimeSpan(0), "None"), "None");
  EXPECT_EQ(qor::FormatReportSpan(CTimeSpan(1, 1, 1, 1)), "1 Days, 01 Hours, 01 Minutes, 01 Seconds");
  EXPECT_EQ(qor::FormatReportSpan(CTimeSpan(59)), "0 Days, 00 Hours, 00 Minutes, 59 Seconds");
  EXPECT_EQ(qor::FormatReportSpan(CTimeSpan(12, 23, 0, 5)), "12 Days, 23 Hours, 00 Minutes, 05 Seconds");
}

}  // namespace
