#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/archive.h"

namespace qor::testing {

// The bytes an object's own record writes (no class record around it).
template <class T>
std::vector<uint8_t> StoreRecord(T& obj) {
  std::vector<uint8_t> bytes;
  {
    CArchive ar(&bytes);
    obj.Serialize(ar);
    ar.Flush();
  }
  return bytes;
}

// Reads an object's own record; the record must take every byte.
template <class T>
void LoadRecord(T& obj, const std::vector<uint8_t>& bytes) {
  CArchive ar(bytes.data(), bytes.size());
  obj.Serialize(ar);
  if (ar.BytesLeft() != 0) ar.Fail(ArchiveError::Kind::BadValue, "bytes left after the record");
}

// Little-endian building blocks for byte-exact fixtures.
inline void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutI32(std::vector<uint8_t>& b, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  PutU16(b, static_cast<uint16_t>(u & 0xFFFF));
  PutU16(b, static_cast<uint16_t>(u >> 16));
}
inline void PutF32(std::vector<uint8_t>& b, float v) {
  int32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  PutI32(b, bits);
}
inline void PutStr(std::vector<uint8_t>& b, std::string_view s) {
  b.push_back(static_cast<uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}
// A class record on first use: new-class tag, schema 1, name.
inline void PutClass(std::vector<uint8_t>& b, std::string_view name) {
  PutU16(b, 0xFFFF);
  PutU16(b, 1);
  PutU16(b, static_cast<uint16_t>(name.size()));
  b.insert(b.end(), name.begin(), name.end());
}

}  // namespace qor::testing
