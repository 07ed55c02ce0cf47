/*
 * Renders numbers and time spans as report text; a number is rounded by magnitude to whole
 * hundredths first, then split into digits, so a carry reaches the whole part.
 */
#include "common/report_text.h"

#include <cmath>
#include <cstdint>

namespace qor {

std::string FormatTwoDecimals(double value) {
  const bool negative = std::signbit(value) && value != 0.0;
  // Round on the hundredths so that 12.499 and 12.5 land where the eye expects.
  const int64_t hundredths = static_cast<int64_t>(std::fabs(value) * 100.0 + 0.5);
  const int64_t whole = hundredths / 100;
  const int64_t fraction = hundredths % 100;
  std::string text = negative ? "-" : "";
  // No leading zero below one: -0.5 becomes 50 hundredths and gives "-.50".
  if (whole > 0) text += std::to_string(whole);
  text += '.';
  text += static_cast<char>('0' + fraction / 10);
  text += static_cast<char>('0' + fraction % 10);
  return text;
}

std::string FormatReportSpan(CTimeSpan span, const std::string& zeroWord) {
  if (span.GetTotalSeconds() == 0) return zeroWord;
  return span.Format("%D Days, %H Hours, %M Minutes, %S Seconds");
}

}  // namespace qor
