#pragma once

#include <string>

#include "common/date_time.h"

namespace qor {

// The pieces the builder's report and text exports print numbers and spans
// with. The texts are 8-bit with "\r\n" line ends.

// Exactly two decimals, rounded half away from zero; a value below 1 has no
// integer digits (0.5 is ".50") and a negative value keeps its "-" ("-3.00",
// "-.25").
std::string FormatTwoDecimals(double value);

// "%D Days, %H Hours, %M Minutes, %S Seconds" of the span, or `zeroWord`
// (the reports' "Zero") for a span of no seconds.
std::string FormatReportSpan(CTimeSpan span, const std::string& zeroWord = "Zero");

}  // namespace qor
