/*
 * Loads a RIFF/WAVE file into memory, finds its format and sample data, and plays it through a
 * sound device buffer. Create reads and parses the file, makes the buffer and fills it; Play works
 * only after that has succeeded. The file image stays in memory because a lost buffer is refilled
 * from it.
 */
#include "model/equipment/wave_buffer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/app_services.h"

namespace qor {

namespace {

// Multi-byte values are stored low byte first: the bytes 44 AC (hex) give 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A lost buffer is restored and refilled; a device that keeps losing it
// must not hang the game.
constexpr int kLostRetries = 8;

}  // namespace

bool ParseWaveImage(const uint8_t* image, size_t size, WaveLayout& layout) {
  layout = WaveLayout{};
  if (size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) return false;
  // Kept in 64 bits so that adding 32-bit sizes from the file cannot wrap round and pass the
  // bounds checks.
  const uint64_t riffEnd = 8 + static_cast<uint64_t>(U32(image + 4));
  uint64_t at = 12;
  while (at < riffEnd) {
    if (at + 8 > size) return false;
    const uint8_t* chunk = image + at;
    const uint64_t bodySize = U32(chunk + 4);
    const uint64_t body = at + 8;
    if (body + bodySize > size) return false;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // Only the first format chunk counts. Offset 0 can mean "not found yet" because a chunk body
      // starts at byte 20 or later.
      if (layout.formatOffset == 0) {
        // Only PCM plays; its block takes at least 16 bytes.
        if (bodySize < 16) return false;
        const uint8_t* f = image + body;
        layout.format.formatTag = U16(f);
        layout.format.channels = U16(f + 2);
        layout.format.samplesPerSec = U32(f + 4);
        layout.format.avgBytesPerSec = U32(f + 8);
        layout.format.blockAlign = U16(f + 12);
        layout.format.bitsPerSample = U16(f + 14);
        if (layout.format.formatTag != WaveFormat::kPcm) return false;
        layout.formatOffset = static_cast<size_t>(body);
        // The chunks may come in either order; here the data came first.
        if (layout.dataOffset != 0 && layout.dataSize != 0) return true;
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (layout.dataOffset == 0 || layout.dataSize == 0) {
        layout.dataOffset = static_cast<size_t>(body);
        layout.dataSize = static_cast<uint32_t>(bodySize);
        if (layout.formatOffset != 0) return true;
      }
    }
    // Chunks are padded to an even length: a body of 5 bytes takes up 6, and the size field does
    // not count the pad byte.
    at = body + bodySize + (bodySize & 1);
  }
  return false;
}

}  // namespace qor

CWaveBuffer::CWaveBuffer() = default;

CWaveBuffer::~CWaveBuffer() = default;

void CWaveBuffer::Release() {
  m_buffer.reset();
  m_image.clear();
  m_image.shrink_to_fit();
  m_created = false;
}

int CWaveBuffer::Create(const std::string& fileName, qor::SoundDevice* device) {
  if (m_created) Release();
  m_fileName = fileName;
  if (!ReadFile()) return 0;
  // Checked after reading, so without a device the image and layout are still loaded although the
  // result is 0.
  if (device == nullptr) return 0;
  m_buffer = device->CreateBuffer(m_layout.format, m_layout.dataSize);
  if (!m_buffer) return 0;
  if (!Fill()) {
    m_buffer.reset();
    return 0;
  }
  m_created = true;
  return 1;
}

int CWaveBuffer::ReadFile() {
  namespace fs = std::filesystem;
  std::optional<fs::path> path = qor::App().GetFolders().Resolve(m_fileName);
  std::error_code ec;
  if (!path || !fs::is_regular_file(*path, ec)) return 0;
  uintmax_t size = fs::file_size(*path, ec);
  if (ec) return 0;
  std::FILE* f = std::fopen(path->c_str(), "rb");
  if (f == nullptr) return 0;
  m_image.assign(static_cast<size_t>(size), 0);
  // An empty file skips the read and is then turned down by the parser, which needs at least 12
  // bytes.
  size_t got = size > 0 ? std::fread(m_image.data(), 1, m_image.size(), f) : 0;
  std::fclose(f);
  if (got != m_image.size()) {
    m_image.clear();
    return 0;
  }
  return ParseWave();
}

int CWaveBuffer::ParseWave() { return qor::ParseWaveImage(m_image.data(), m_image.size(), m_layout) ? 1 : 0; }

int CWaveBuffer::Fill() {
  if (!m_buffer) return 0;
  const uint8_t* data = m_image.data() + m_layout.dataOffset;
  // A lost buffer is restored and the whole sample data written again; a plain failure or a failed
  // restore ends the attempts at once.
  for (int attempt = 0; attempt < qor::kLostRetries; ++attempt) {
    qor::SoundResult r = m_buffer->Write(data, m_layout.dataSize);
    if (r == qor::SoundResult::Ok) return 1;
    if (r == qor::SoundResult::Failed || !m_buffer->Restore()) return 0;
  }
  return 0;
}

int CWaveBuffer::Play(bool looping) {
  if (!m_created) return 0;
  for (int attempt = 0; attempt < qor::kLostRetries; ++attempt) {
    qor::SoundResult r = m_buffer->Play(looping);
    if (r != qor::SoundResult::Lost) return r == qor::SoundResult::Ok ? 1 : 0;
    // Fill does the restoring as well as the writing, after which playing is tried again. With 8
    // tries in each loop, one call makes at most 8 plays and 64 writes.
    if (!Fill()) return 0;
  }
  return 0;
}
