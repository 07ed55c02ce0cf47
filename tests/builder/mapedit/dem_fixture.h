// Small synthetic DEM texts and elevation data files, built from their
// layouts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "builder/mapedit/dem_importer.h"

namespace qor::testing {

// A real in D notation: "0.252000D+06" for 252000.
inline std::string DemReal(double mantissa, int exponent) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6fD%+03d", mantissa, exponent);
  return buffer;
}

struct DemSpec {
  int longitude = -360000;  // arc-seconds
  int latitude = 100800;
  int minimum = 10;
  int maximum = 900;
  int profiles = 1201;
  bool converterInteger = false;
  // The elevation of profile k, row r.
  std::function<int(int, int)> elevation = [](int k, int r) { return (k * 7 + r) % 1000; };
};

inline std::string MakeDem(const DemSpec& spec) {
  std::string t = "SYNTHETIC ONE-DEGREE DEM\n";
  t += " 1 1 0 0\n";
  for (int k = 0; k < 15; ++k) t += " " + DemReal(0.0, 0);
  t += "\n 3 2 4\n";
  // The corners: the south-west one first, in arc-seconds.
  t += " " + DemReal(spec.longitude / 1e6, 6) + " " + DemReal(spec.latitude / 1e6, 6);
  for (int k = 0; k < 6; ++k) t += " " + DemReal(0.1, 6);
  t += "\n " + DemReal(spec.minimum / 1e3, 3) + " " + DemReal(spec.maximum / 1e3, 3);
  t += " " + DemReal(0.0, 0) + "\n 0 3.0 3.0 1.0 1 1201\n";
  if (spec.converterInteger) t += " 7\n";
  for (int k = 0; k < spec.profiles; ++k) {
    t += " 1 " + std::to_string(k + 1) + " 1201 1 ";
    for (int f = 0; f < 5; ++f) t += DemReal(0.5, 2) + " ";
    t += "\n";
    for (int r = 0; r < 1201; ++r) t += std::to_string(spec.elevation(k, r)) + ((r % 20 == 19) ? "\n" : " ");
    t += "\n";
  }
  return t;
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// A data file whose post at column c, row r is z(c, r).
inline std::vector<uint8_t> MakeXdm(int longitude, int latitude, int16_t minimum, int16_t maximum,
                                    const std::function<int(int, int)>& z) {
  std::vector<uint8_t> bytes;
  bytes.reserve(XdmLayout::kFileSize);
  auto put16 = [&](int v) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  auto put32 = [&](int v) {
    put16(v & 0xFFFF);
    put16((v >> 16) & 0xFFFF);
  };
  for (int c = 0; c < 1201; ++c) {
    for (int r = 0; r < 1201; ++r) put16(z(c, r));
  }
  put32(longitude);
  put32(latitude);
  put16(minimum);
  put16(maximum);
  put16(minimum);
  put16(maximum);
  return bytes;
}

}  // namespace qor::testing
