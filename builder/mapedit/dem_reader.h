#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

// A one-degree DEM in its text layout, read as whitespace-separated numbers
// (not by column) from the bytes of the whole file. Every read answers false
// at the end of the text or at a word that is not a number; Error() then
// says where.
class DemReader {
 public:
  static constexpr int kPostsPerProfile = 1201;

  explicit DemReader(std::string_view text) : m_text(text) {}

  struct Header {
    int32_t longitude = 0;  // south-west corner, arc-seconds
    int32_t latitude = 0;
    int16_t minimum = 0;
    int16_t maximum = 0;
  };
  // The header; `converterInteger` reads the one more integer some DEM
  // converters write after it.
  bool ReadHeader(Header* header, bool converterInteger);
  // One profile's elevations, south to north.
  bool ReadProfile(int16_t* elevations);

  // How the latitude band of the corner samples the data: profiles read and
  // the times each but the last is written, so that 1201 columns result.
  struct Band {
    int profiles;
    int repeats;
  };
  static Band BandOf(int32_t latitude);

  const std::string& Error() const { return m_error; }

 private:
  bool ReadInt(long long* value);
  // A real in D notation: the mantissa and then a four-character exponent
  // field ("D+06") whose first character is dropped.
  bool ReadDemReal(double* value);
  bool ReadPlainReal(double* value);
  bool ReadInts(int count);
  bool ReadDemReals(int count, double* first = nullptr);
  bool SkipDescription();
  bool Fail(const char* what);
  void SkipSpace();

  std::string_view m_text;
  size_t m_pos = 0;
  std::string m_error;
};

// 10 raised to what remains of the exponent field once its first character
// is dropped, times the mantissa; false when that is not a whole number.
bool ApplyDemExponent(double mantissa, std::string_view field, double* value);

}  // namespace qor
