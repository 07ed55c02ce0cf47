/*
 * Turns the text of an edit field into a number, or into the message to show when the text does
 * not qualify. The two parsers do the strict reading, and the Check functions add range and
 * message on top of them. Each numeric check parses into a local first and assigns the caller's
 * value only on success, so a refused text leaves that value as it was.
 */
#include "builder/mapedit/field_checks.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace qor {

namespace {

// Strips spaces and tabs at both ends; blank text comes back empty, which the parsers then refuse.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool ParseInteger(const std::string& text, long long* value) {
  std::string t = Trimmed(text);
  // std::from_chars does not accept a leading plus, so one is removed here: "+5" reads as 5, while
  // "++5" still fails.
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  if (t.empty()) return false;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), *value);
  // The end test refuses trailing characters: "12x" parses as 12 but stops at the x. A number too
  // large for long long fails through ec.
  return ec == std::errc() && end == t.data() + t.size();
}

bool ParseNumber(const std::string& text, double* value) {
  std::string t = Trimmed(text);
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  if (t.empty()) return false;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), *value, std::chars_format::general);
  // The general format also reads "inf" and "nan"; isfinite keeps both out, so the range
  // comparisons never see a NaN.
  return ec == std::errc() && end == t.data() + t.size() && std::isfinite(*value);
}

}  // namespace

std::string NumberText(double value) {
  char buffer[64];
  // %g keeps six significant digits and drops trailing zeros: 500.0 gives "500" and 1234567.0
  // gives "1.23457e+06".
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::optional<std::string> CheckInteger(const std::string& text, long long* value) {
  long long v = 0;
  if (!ParseInteger(text, &v)) return std::string("Please enter an integer.");
  *value = v;
  return std::nullopt;
}

std::optional<std::string> CheckInteger(const std::string& text, long long minimum, long long maximum,
                                        long long* value) {
  long long v = 0;
  // Both bounds are inclusive, and unreadable text gets the same message as a number out of range.
  if (!ParseInteger(text, &v) || v < minimum || v > maximum) {
    return "Please enter an integer between " + std::to_string(minimum) + " and " + std::to_string(maximum) +
           ".";
  }
  *value = v;
  return std::nullopt;
}

std::optional<std::string> CheckNumber(const std::string& text, double* value) {
  double v = 0.0;
  if (!ParseNumber(text, &v)) return std::string("Please enter a number.");
  *value = v;
  return std::nullopt;
}

std::optional<std::string> CheckNumber(const std::string& text, double minimum, double maximum,
                                       double* value) {
  double v = 0.0;
  if (!ParseNumber(text, &v) || v < minimum || v > maximum) {
    return "Please enter a number between " + NumberText(minimum) + " and " + NumberText(maximum) + ".";
  }
  *value = v;
  return std::nullopt;
}

std::optional<std::string> CheckMaxChars(const std::string& text, size_t most) {
  // The length is counted in bytes; a text of exactly `most` passes.
  if (text.size() > most) return "Please enter no more than " + std::to_string(most) + " characters.";
  return std::nullopt;
}

}  // namespace qor
