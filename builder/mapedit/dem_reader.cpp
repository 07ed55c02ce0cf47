/*
 * Reads the numbers of a DEM text in one forward pass, with m_pos as the shared cursor. Nothing
 * moves back, so ReadHeader has to come first and ReadProfile is then called once per profile, as
 * many times as BandOf gives for the header's latitude. The number readers report a failure
 * through Fail, and the methods above them pass the false on.
 */
#include "builder/mapedit/dem_reader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qor {

namespace {

// Tests the characters directly, so the result depends neither on the locale nor on the sign of
// char.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

bool ApplyDemExponent(double mantissa, std::string_view field, double* value) {
  if (field.size() < 2) return false;
  // "D+06" loses its letter, then its plus sign, which from_chars does not accept, and "06" gives
  // 6. A mantissa of 0.252 then becomes about 252000.
  std::string_view digits = field.substr(1);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int exponent = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  *value = mantissa * std::pow(10.0, exponent);
  return true;
}

DemReader::Band DemReader::BandOf(int32_t latitude) {
  // Widened before taking the absolute value, since the lowest int32 has no positive counterpart
  // in 32 bits.
  const long long a = std::llabs(static_cast<long long>(latitude));
  Band band{1201, 1};
  // The limits are 50, 70, 75 and 80 degrees in arc-seconds. Each later match replaces the earlier
  // one, so they must stay in rising order: 252000 passes the first two and gives 401 profiles
  // with 3 repeats.
  if (a >= 180000) band = {601, 2};
  if (a >= 252000) band = {401, 3};
  if (a >= 270000) band = {301, 4};
  if (a >= 288000) band = {201, 6};
  return band;
}

// Returns false so that a reader can fail in one statement. The message gives the cursor's
// position, so m_pos must still stand at the faulty word.
bool DemReader::Fail(const char* what) {
  m_error = std::string(what) + " at byte " + std::to_string(m_pos);
  return false;
}

void DemReader::SkipSpace() {
  while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) ++m_pos;
}

bool DemReader::ReadInt(long long* value) {
  SkipSpace();
  if (m_pos >= m_text.size()) return Fail("The file ends");
  size_t p = m_pos;
  if (m_text[p] == '+') ++p;
  const char* first = m_text.data() + p;
  const char* last = m_text.data() + m_text.size();
  const auto [end, ec] = std::from_chars(first, last, *value);
  // The number must end at white space or at the end of the text. "12.5" is refused here;
  // otherwise 12 would be taken and ".5" left for the next read.
  if (ec != std::errc() || (end < last && !IsSpace(*end))) return Fail("A word that is not a whole number");
  m_pos = static_cast<size_t>(end - m_text.data());
  return true;
}

bool DemReader::ReadPlainReal(double* value) {
  SkipSpace();
  if (m_pos >= m_text.size()) return Fail("The file ends");
  size_t p = m_pos;
  if (m_text[p] == '+') ++p;
  const char* first = m_text.data() + p;
  const char* last = m_text.data() + m_text.size();
  const auto [end, ec] = std::from_chars(first, last, *value, std::chars_format::general);
  // from_chars also accepts "inf" and "nan", which the second test refuses.
  if (ec != std::errc() || !std::isfinite(*value)) return Fail("A word that is not a number");
  m_pos = static_cast<size_t>(end - m_text.data());
  return true;
}

bool DemReader::ReadDemReal(double* value) {
  SkipSpace();
  if (m_pos >= m_text.size()) return Fail("The file ends");
  size_t p = m_pos;
  if (m_text[p] == '+') ++p;
  const char* first = m_text.data() + p;
  const char* last = m_text.data() + m_text.size();
  double mantissa = 0.0;
  // Fixed: the mantissa stops before the exponent field's letter.
  const auto [end, ec] = std::from_chars(first, last, mantissa, std::chars_format::fixed);
  if (ec != std::errc()) return Fail("A word that is not a number");
  // The cursor moves past the mantissa before the exponent is checked, so an error message points
  // at the exponent field.
  m_pos = static_cast<size_t>(end - m_text.data());
  if (m_text.size() - m_pos < 4) return Fail("The file ends in an exponent field");
  const std::string_view field = m_text.substr(m_pos, 4);
  double scaled = 0.0;
  if (!ApplyDemExponent(mantissa, field, &scaled) || !std::isfinite(scaled)) {
    return Fail("An exponent field that is not a number");
  }
  // The same value read from the text as one number, so that a corner of
  // whole arc-seconds ("0.252000D+06") is not truncated one second short.
  std::string whole(first, end);
  // The field's letter is replaced by "e", which from_chars understands: "0.252000" and "+06"
  // become "0.252000e+06", read as exactly 252000. If this second reading fails, the scaled value
  // is used.
  whole += 'e';
  whole.append(field.substr(1));
  double exact = 0.0;
  const auto [wend, wec] = std::from_chars(whole.data(), whole.data() + whole.size(), exact);
  *value = wec == std::errc() && wend == whole.data() + whole.size() ? exact : scaled;
  // No white space is needed after the field, so numbers that run together, as in
  // "0.1D+01-0.2D+01", are still read as two.
  m_pos += 4;
  return true;
}

bool DemReader::ReadInts(int count) {
  long long v = 0;
  for (int k = 0; k < count; ++k) {
    if (!ReadInt(&v)) return false;
  }
  return true;
}

// Checks and passes over count reals, and stores the first one only when the caller gives a place
// for it.
bool DemReader::ReadDemReals(int count, double* first) {
  double v = 0.0;
  for (int k = 0; k < count; ++k) {
    if (!ReadDemReal(&v)) return false;
    if (k == 0 && first != nullptr) *first = v;
  }
  return true;
}

bool DemReader::SkipDescription() {
  // Up to 143 characters, ending early at a line end.
  size_t n = 0;
  while (n < 143 && m_pos < m_text.size()) {
    const char c = m_text[m_pos++];
    ++n;
    if (c == '\n') break;
  }
  return true;
}

namespace {

int32_t ToInt32(double v) {
  // Casting a double outside the int range is undefined in C++, so a value too high becomes the
  // int32 maximum and one too low becomes 0. Others lose their fraction.
  if (!(v > -2147483648.0 && v < 2147483648.0)) return v > 0 ? std::numeric_limits<int32_t>::max() : 0;
  return static_cast<int32_t>(v);
}

int16_t ToInt16(double v) {
  // As a 32-bit value first, then its low 16 bits, as a short takes it.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(ToInt32(v))));
}

}  // namespace

// The values are taken strictly by position, so the counts and their order must match the layout.
// The header is filled only after everything has been read, and a failure leaves the caller's copy
// unchanged.
bool DemReader::ReadHeader(Header* header, bool converterInteger) {
  SkipDescription();
  if (!ReadInts(4) || !ReadDemReals(15) || !ReadInts(3)) return false;
  double corner[8];
  for (double& c : corner) {
    if (!ReadDemReal(&c)) return false;
  }
  double minimum = 0.0;
  double maximum = 0.0;
  if (!ReadDemReal(&minimum) || !ReadDemReal(&maximum) || !ReadDemReals(1) || !ReadInts(1)) return false;
  double plain = 0.0;
  // These three have no exponent field. ReadDemReal would take the four characters after each one
  // as its exponent.
  for (int k = 0; k < 3; ++k) {
    if (!ReadPlainReal(&plain)) return false;
  }
  if (!ReadInts(2)) return false;
  if (converterInteger && !ReadInts(1)) return false;
  header->longitude = ToInt32(corner[0]);
  header->latitude = ToInt32(corner[1]);
  header->minimum = ToInt16(minimum);
  header->maximum = ToInt16(maximum);
  return true;
}

// The buffer must hold kPostsPerProfile values, and a failure can leave it partly filled. The nine
// numbers before the elevations only have to be readable; their values are not used.
bool DemReader::ReadProfile(int16_t* elevations) {
  if (!ReadInts(4) || !ReadDemReals(5)) return false;
  long long v = 0;
  for (int k = 0; k < kPostsPerProfile; ++k) {
    if (!ReadInt(&v)) return false;
    // Keeps the low 16 bits, so 65535 is stored as -1.
    elevations[k] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v)));
  }
  return true;
}

}  // namespace qor
