#pragma once

#include <cstdint>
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
