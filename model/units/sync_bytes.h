/*
 * Writes integers and floats low byte first by shifting, and reads them back the same way,
 * whatever the host's byte order. The readers check no length: the caller must know that 2 or 4
 * bytes are there.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// The little-endian fields of the records the players of a multiplayer game
// send each other.
namespace qor::sync {

// Keeps the low 16 bits only: 70000 goes out as 4464.
inline void Put16(std::vector<uint8_t>& out, int v) {
  const auto u = static_cast<uint16_t>(v);
  out.push_back(static_cast<uint8_t>(u & 0xFF));
  out.push_back(static_cast<uint8_t>(u >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  Put32(out, u);
}

// The int16_t cast restores the sign: bytes FE FF give -2, not 65534.
inline int Get16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

inline int32_t Get32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

inline float GetFloat(const uint8_t* p) {
  const auto u = static_cast<uint32_t>(Get32(p));
  float f = 0.0f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

}  // namespace qor::sync
