#include "common/archive.h"

#include <algorithm>
#include <cassert>
#include <cstring>

using qor::ArchiveError;
using Kind = qor::ArchiveError::Kind;

namespace {
// A file read whole is held in memory at once: larger ones are read part by part.
constexpr uint64_t kMaxWholeFile = uint64_t{256} << 20;

// The load buffer of this thread, kept from one file to the next. Making and
// freeing a buffer of that size for every file costs more than reading a
// small file (and makes the allocator sort its free lists each time); a load
// that starts while another is reading on the same thread makes its own.
struct SharedLoadBuffer {
  std::unique_ptr<uint8_t[]> data;
  bool busy = false;
};
thread_local SharedLoadBuffer t_loadBuffer;
}  // namespace

namespace qor {

ArchiveError::ArchiveError(Kind kind, std::string what, std::string file, std::string cls, uint64_t offset)
    : std::runtime_error(std::move(what)),
      m_kind(kind),
      m_file(std::move(file)),
      m_class(std::move(cls)),
      m_offset(offset) {}

std::string ArchiveError::Describe() const {
  std::string s = what();
  if (!m_file.empty()) s += " in " + m_file;
  if (!m_class.empty()) s += ", reading " + m_class;
  s += ", at byte " + std::to_string(m_offset);
  return s;
}

}  // namespace qor

CArchive::CArchive(std::FILE* file, Mode mode, std::string name, Reading reading)
    : m_mode(mode), m_name(std::move(name)), m_file(file) {
  assert(file != nullptr && "open the file before its archive");
  if (mode == load && reading == Reading::Whole && ReadWhole()) return;
  if (mode == load) {
    if (!t_loadBuffer.busy) {
      if (!t_loadBuffer.data) t_loadBuffer.data = std::make_unique_for_overwrite<uint8_t[]>(kLoadBufferSize);
      t_loadBuffer.busy = true;
      m_sharedBuffer = true;
      m_loadBuffer = t_loadBuffer.data.get();
    } else {
      m_buffer.resize(kLoadBufferSize);
      m_loadBuffer = m_buffer.data();
    }
  } else {
    m_buffer.resize(kBufferSize);
  }
  m_begin = m_cur = m_end = m_loadBuffer;
  if (mode == load) m_size = SizeToRead(file);
}

uint64_t CArchive::SizeToRead(std::FILE* file) {
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return end >= here ? static_cast<uint64_t>(end - here) : 0;
}

bool CArchive::ReadWhole() {
  const uint64_t size = SizeToRead(m_file);
  if (size > kMaxWholeFile) return false;
  // Not cleared first: every byte used is read into it. The file comes in
  // part by part, each read while it is fresh in the processor's cache.
  std::shared_ptr<uint8_t[]> block(new uint8_t[std::max<uint64_t>(size, 1)]);
  m_size = size;
  m_begin = m_cur = m_end = block.get();
  m_bytesOwner = std::move(block);
  return true;
}

void CArchive::ExtendWhole(size_t bytes) {
  while (static_cast<size_t>(m_end - m_cur) < bytes && FillBuffer()) {
  }
}

CArchive::CArchive(const uint8_t* data, size_t size, std::string name)
    : m_mode(load), m_name(std::move(name)), m_begin(data), m_cur(data), m_end(data + size), m_size(size) {}

CArchive::CArchive(std::vector<uint8_t>* out, std::string name)
    : m_mode(store), m_name(std::move(name)), m_out(out) {}

CArchive::~CArchive() {
  if (m_sharedBuffer) t_loadBuffer.busy = false;
  if (m_mode == store && m_file != nullptr && m_bufLen > 0) {
    std::fwrite(m_buffer.data(), 1, m_bufLen, m_file);
  }
}

void CArchive::Flush() {
  if (m_mode != store || m_file == nullptr) return;
  if (m_bufLen > 0) {
    if (std::fwrite(m_buffer.data(), 1, m_bufLen, m_file) != m_bufLen) m_writeFailed = true;
    m_bufLen = 0;
  }
  if (std::fflush(m_file) != 0) m_writeFailed = true;
  if (m_writeFailed) Fail(Kind::WriteFailed, "The file could not be written");
}

uint64_t CArchive::BytesLeft() const { return m_mode == load ? m_size - Position() : 0; }

uint64_t CArchive::Position() const {
  return m_mode == load ? m_windowPos + static_cast<uint64_t>(m_cur - m_begin) : m_pos;
}

void CArchive::Fail(Kind kind, const std::string& what) const {
  const char* name = m_classOf != nullptr ? m_classOf->GetRuntimeClass()->m_lpszClassName : m_className;
  std::string cls = name == nullptr ? std::string() : std::string(name);
  throw ArchiveError(kind, what, m_name, cls, Position());
}

void CArchive::FailTooDeep() const { Fail(Kind::TooDeep, "Objects nested too deeply"); }

void CArchive::Need(size_t n) {
  if (BytesLeft() < n) Fail(Kind::EndOfFile, "Unexpected end of file");
}

bool CArchive::FillBuffer() {
  if (m_file == nullptr || m_mode != load) return false;
  if (m_bytesOwner != nullptr) {
    // A file read whole: its next part goes after the others, which stay.
    const uint64_t filled = static_cast<uint64_t>(m_end - m_begin);
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kLoadBufferSize, m_size - filled));
    const size_t got = want == 0 ? 0 : std::fread(const_cast<uint8_t*>(m_end), 1, want, m_file);
    m_end += got;
    return got > 0;
  }
  m_windowPos += static_cast<uint64_t>(m_end - m_begin);
  // Never past the size found at opening: the counts were checked against it.
  const size_t want = static_cast<size_t>(std::min<uint64_t>(kLoadBufferSize, m_size - m_windowPos));
  const size_t got = want == 0 ? 0 : std::fread(m_loadBuffer, 1, want, m_file);
  m_begin = m_cur = m_loadBuffer;
  m_end = m_begin + got;
  return got > 0;
}

void CArchive::Read(void* dst, size_t n) {
  Need(n);
  ReadSlow(dst, n);
}

void CArchive::ReadSlow(void* dst, size_t n) {
  if (m_mode != load || BytesLeft() < n) Fail(Kind::EndOfFile, "Unexpected end of file");
  auto* out = static_cast<uint8_t*>(dst);
  while (n > 0) {
    if (m_cur == m_end && !FillBuffer()) Fail(Kind::EndOfFile, "Unexpected end of file");
    const size_t take = std::min(n, static_cast<size_t>(m_end - m_cur));
    std::memcpy(out, m_cur, take);
    m_cur += take;
    out += take;
    n -= take;
  }
}

void CArchive::Write(const void* src, size_t n) {
  const auto* in = static_cast<const uint8_t*>(src);
  m_pos += n;
  if (m_out != nullptr) {
    m_out->insert(m_out->end(), in, in + n);
    return;
  }
  while (n > 0) {
    if (m_bufLen == m_buffer.size()) {
      if (std::fwrite(m_buffer.data(), 1, m_bufLen, m_file) != m_bufLen) m_writeFailed = true;
      m_bufLen = 0;
    }
    size_t take = std::min(n, m_buffer.size() - m_bufLen);
    std::memcpy(m_buffer.data() + m_bufLen, in, take);
    m_bufLen += take;
    in += take;
    n -= take;
  }
}

void CArchive::WriteByte(uint8_t v) { Write(&v, 1); }

void CArchive::WriteUInt16(uint16_t v) {
  uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  Write(b, 2);
}

void CArchive::WriteInt16(int16_t v) { WriteUInt16(static_cast<uint16_t>(v)); }

void CArchive::WriteUInt32(uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                  static_cast<uint8_t>(v >> 24)};
  Write(b, 4);
}

void CArchive::WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }

void CArchive::WriteFloat(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  WriteUInt32(bits);
}
