#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace qor::testing {

// A copy of a file image with `bytes` written over it from `at`.
inline std::vector<uint8_t> Patched(std::vector<uint8_t> b, size_t at, std::initializer_list<uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
  return b;
}

// Pieces of WAV files, built byte by byte so tests can damage them.
inline void PutU16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// A chunk: id, size, body, and the pad byte after an odd body.
inline std::vector<uint8_t> Chunk(const std::string& id, const std::vector<uint8_t>& body, bool pad = true) {
  std::vector<uint8_t> b(id.begin(), id.end());
  PutU32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (pad && body.size() % 2 == 1) b.push_back(0);
  return b;
}

// A format block: PCM mono 16-bit 22050 Hz unless told otherwise.
inline std::vector<uint8_t> FormatBody(uint16_t tag = 1, uint16_t channels = 1, uint16_t bits = 16,
                                       size_t length = 16) {
  std::vector<uint8_t> b;
  PutU16(b, tag);
  PutU16(b, channels);
  PutU32(b, 22050);
  PutU32(b, 22050u * channels * bits / 8);
  PutU16(b, channels * bits / 8);
  PutU16(b, bits);
  b.resize(length, 0);
  return b;
}

// "RIFF", the size of what follows, "WAVE", the chunks.
inline std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  PutU32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

inline std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A playable WAV whose samples spell `samples` (see RecordingSoundOutput).
inline std::vector<uint8_t> NamedWave(const std::string& samples) {
  return Riff({Chunk("fmt ", FormatBody(1, 1, 8)), Chunk("data", Bytes(samples))});
}

}  // namespace qor::testing
