#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "common/archive.h"

namespace qor::testing {

// Bytes written from a list of parts: numbers are single bytes, strings their
// characters (no length).
inline std::vector<uint8_t> Bytes(std::initializer_list<std::variant<int, const char*>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) {
    if (std::holds_alternative<int>(p)) {
      out.push_back(static_cast<uint8_t>(std::get<int>(p)));
    } else {
      for (const char* c = std::get<const char*>(p); *c != '\0'; ++c) out.push_back(static_cast<uint8_t>(*c));
    }
  }
  return out;
}

// Little-endian fields for hand-built record layouts.
struct Layout {
  std::vector<uint8_t> bytes;
  Layout& I16(int v) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    return *this;
  }
  Layout& I32(int32_t v) { return I16(v & 0xFFFF).I16((v >> 16) & 0xFFFF); }
  Layout& F32(float f) {
    int32_t v;
    std::memcpy(&v, &f, 4);
    return I32(v);
  }
  Layout& Str(const std::string& s) {
    bytes.push_back(static_cast<uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
};

// What an object writes through its own Serialize.
template <class T>
std::vector<uint8_t> Store(T& obj) {
  std::vector<uint8_t> bytes;
  CArchive ar(&bytes);
  obj.Serialize(ar);
  return bytes;
}

// Reads an object through its own Serialize; throws on damaged bytes.
template <class T>
void Load(T& obj, const std::vector<uint8_t>& bytes) {
  CArchive ar(bytes.data(), bytes.size());
  obj.Serialize(ar);
}

}  // namespace qor::testing
