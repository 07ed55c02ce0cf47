#include "common/archive.h"

#include <algorithm>
#include <cassert>
#include <cstring>

using qor::ArchiveError;
using Kind = qor::ArchiveError::Kind;

namespace {
constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint32_t kBigClassTag = 0x80000000u;
constexpr uint16_t kBigObjectTag = 0x7FFF;
// Indices beyond this cannot be real: an object takes at least two bytes.
constexpr uint32_t kMaxIndex = 0x7FFFFFFFu;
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

size_t CArchive::CountTaggedRecords(const uint8_t* p, size_t stride, size_t most, uint16_t tag) {
  auto tagAt = [](const uint8_t* at) { return static_cast<unsigned>(at[0] | (at[1] << 8)); };
  size_t n = 0;
  // Eight at a time with one branch: a run is most often a whole table.
  constexpr size_t kBlock = 8;
  while (most - n >= kBlock) {
    const uint8_t* q = p;
    unsigned diff = tagAt(q) ^ tag;
    diff |= tagAt(q += stride) ^ tag;
    diff |= tagAt(q += stride) ^ tag;
    diff |= tagAt(q += stride) ^ tag;
    diff |= tagAt(q += stride) ^ tag;
    diff |= tagAt(q += stride) ^ tag;
    diff |= tagAt(q += stride) ^ tag;
    diff |= tagAt(q += stride) ^ tag;
    if (diff != 0) break;
    n += kBlock;
    p = q + stride;
  }
  while (n < most && tagAt(p) == tag) {
    ++n;
    p += stride;
  }
  return n;
}

bool CArchive::TakeClassReference(const CRuntimeClass* cls) {
  if (m_end - m_cur < 2) return false;
  const unsigned tag = m_cur[0] | (m_cur[1] << 8);
  // A class index in the short form; 0xFFFF is a new class record.
  if ((tag & kClassTag) == 0 || tag == kNewClassTag) return false;
  const uint32_t index = tag & ~kClassTag;
  if (LoadedClass(index) != cls) return false;
  m_lastClassIndex = index;
  m_lastClass = cls;
  return true;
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

// Length forms: one byte under 255; else 0xFF and a 16-bit length under
// 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length. 0xFF 0xFFFE marks a string of
// 16-bit characters, which is read and narrowed.
std::string CArchive::ReadString() {
  bool wide = false;
  uint32_t len = ReadByte();
  if (len == 0xFF) {
    len = ReadUInt16();
    if (len == 0xFFFE) {
      wide = true;
      len = ReadByte();
      if (len == 0xFF) {
        len = ReadUInt16();
        if (len == 0xFFFF) len = ReadUInt32();
      }
    } else if (len == 0xFFFF) {
      len = ReadUInt32();
    }
  }
  uint64_t bytes = wide ? uint64_t{len} * 2 : len;
  if (bytes > BytesLeft()) Fail(Kind::BadCount, "String length beyond the end of the file");
  if (!wide && len <= static_cast<size_t>(m_end - m_cur)) {
    // Most strings lie in the buffer: made from it in one step.
    std::string s(reinterpret_cast<const char*>(m_cur), len);
    m_cur += len;
    return s;
  }
  std::string s(len, '\0');
  if (!wide) {
    Read(s.data(), len);
    return s;
  }
  for (uint32_t i = 0; i < len; ++i) {
    uint16_t c = ReadUInt16();
    s[i] = c < 0x100 ? static_cast<char>(c) : '?';
  }
  return s;
}

void CArchive::WriteString(std::string_view s) {
  size_t len = s.size();
  if (len < 255) {
    WriteByte(static_cast<uint8_t>(len));
  } else if (len < 0xFFFE) {
    WriteByte(0xFF);
    WriteUInt16(static_cast<uint16_t>(len));
  } else {
    WriteByte(0xFF);
    WriteUInt16(0xFFFF);
    WriteUInt32(static_cast<uint32_t>(len));
  }
  Write(s.data(), len);
}

void CArchive::String(std::string& v) {
  if (IsStoring()) {
    WriteString(v);
    return;
  }
  // A short narrow string lying in the buffer goes straight into v.
  if (m_end - m_cur >= 1 && *m_cur < 0xFF && static_cast<size_t>(m_end - m_cur) > *m_cur) {
    const size_t len = *m_cur;
    v.assign(reinterpret_cast<const char*>(m_cur + 1), len);
    m_cur += 1 + len;
    return;
  }
  v = ReadString();
}

void CArchive::Time(CTime& v) {
  if (IsStoring()) {
    WriteUInt32(static_cast<uint32_t>(v.GetTime()));
  } else {
    // Stored as the framework's 32-bit time value, signed.
    v = CTime(ReadInt32());
  }
}

void CArchive::Span(CTimeSpan& v) {
  if (IsStoring()) {
    WriteInt32(static_cast<int32_t>(v.GetTotalSeconds()));
  } else {
    v = CTimeSpan(ReadInt32());
  }
}

void CArchive::Point(CPoint& v) {
  Long(v.x);
  Long(v.y);
}

void CArchive::Rect(CRect& v) {
  Long(v.left);
  Long(v.top);
  Long(v.right);
  Long(v.bottom);
}

void CArchive::StringArray(std::vector<std::string>& v) {
  if (IsStoring()) {
    WriteCount(static_cast<uint32_t>(v.size()));
    for (const std::string& s : v) WriteString(s);
  } else {
    uint32_t n = ReadCount(1);
    std::vector<std::string> items;
    items.reserve(n);
    for (uint32_t i = 0; i < n; ++i) items.push_back(ReadString());
    v = std::move(items);
  }
}

void CArchive::WordArray(std::vector<uint16_t>& v) {
  if (IsStoring()) {
    WriteCount(static_cast<uint32_t>(v.size()));
    for (uint16_t w : v) WriteUInt16(w);
  } else {
    uint32_t n = ReadCount(2);
    std::vector<uint16_t> items(n);
    for (uint32_t i = 0; i < n; ++i) items[i] = ReadUInt16();
    v = std::move(items);
  }
}

uint32_t CArchive::ReadCountSlow(size_t minBytesEach) {
  uint32_t n = ReadUInt16();
  if (n == 0xFFFF) n = ReadUInt32();
  if (uint64_t{n} * std::max<size_t>(minBytesEach, 1) > BytesLeft()) {
    Fail(Kind::BadCount, "Count of " + std::to_string(n) + " beyond the end of the file");
  }
  return n;
}

void CArchive::WriteCount(uint32_t n) {
  if (n < 0xFFFF) {
    WriteUInt16(static_cast<uint16_t>(n));
  } else {
    WriteUInt16(0xFFFF);
    WriteUInt32(n);
  }
}

void CArchive::WriteObject(const CObject* obj) {
  if (obj == nullptr) {
    WriteUInt16(kNullTag);
    return;
  }
  if (auto it = m_storeMap.find(obj); it != m_storeMap.end()) {
    uint32_t index = it->second;
    if (index < kBigObjectTag) {
      WriteUInt16(static_cast<uint16_t>(index));
    } else {
      WriteUInt16(kBigObjectTag);
      WriteUInt32(index);
    }
    return;
  }
  const CRuntimeClass* cls = obj->GetRuntimeClass();
  // A class that cannot be created from its name would make a file that
  // cannot be read back.
  assert(cls->m_pfnCreateObject != nullptr && CRuntimeClass::FromName(cls->m_lpszClassName) == cls);
  if (auto it = m_storeMap.find(cls); it != m_storeMap.end()) {
    uint32_t index = it->second;
    if (index < kBigObjectTag) {
      WriteUInt16(static_cast<uint16_t>(kClassTag | index));
    } else {
      WriteUInt16(kBigObjectTag);
      WriteUInt32(kBigClassTag | index);
    }
  } else {
    WriteUInt16(kNewClassTag);
    WriteUInt16(cls->m_wSchema);
    size_t len = std::strlen(cls->m_lpszClassName);
    WriteUInt16(static_cast<uint16_t>(len));
    Write(cls->m_lpszClassName, len);
    m_storeMap[cls] = m_mapCount++;
  }
  m_storeMap[obj] = m_mapCount++;
  // The same limit as reading, so that nothing is saved that cannot be loaded.
  DepthGuard depth(*this);
  const_cast<CObject*>(obj)->Serialize(*this);
}

// Reads a tag and, for a class, its record. Returns the class, or null with
// `objTag` set to an object index (0 for a null element).
const CRuntimeClass* CArchive::ReadClassRecord(uint32_t& objTag, bool& isClass) {
  uint16_t tag = ReadUInt16();
  uint32_t full;
  if (tag == kBigObjectTag) {
    full = ReadUInt32();
  } else {
    full = (static_cast<uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);
  }
  if ((full & kBigClassTag) == 0) {
    isClass = false;
    objTag = full;
    return nullptr;
  }
  isClass = true;
  if (tag == kNewClassTag) {
    uint16_t schema = ReadUInt16();
    uint16_t len = ReadUInt16();
    if (len > BytesLeft()) Fail(Kind::BadCount, "Class name beyond the end of the file");
    std::string name(len, '\0');
    Read(name.data(), len);
    const CRuntimeClass* cls = CRuntimeClass::FromName(name);
    if (cls == nullptr || cls->m_pfnCreateObject == nullptr) {
      Fail(Kind::UnknownClass, "Unknown class " + name);
    }
    if (cls->m_wSchema != schema) {
      Fail(Kind::BadSchema, "Schema " + std::to_string(schema) + " of class " + name + " is not " +
                                std::to_string(cls->m_wSchema));
    }
    m_lastClassIndex = m_mapCount;
    m_lastClass = cls;
    RememberClass(m_mapCount, cls);
    m_loadClasses.emplace_back(m_mapCount++, cls);
    return cls;
  }
  uint32_t index = full & ~kBigClassTag;
  const CRuntimeClass* cls = LoadedClass(index);
  if (cls == nullptr) Fail(Kind::BadIndex, "Class index " + std::to_string(index) + " not read before");
  m_lastClassIndex = index;
  m_lastClass = cls;
  RememberClass(index, cls);
  return cls;
}

const CRuntimeClass* CArchive::LoadedClass(uint32_t index) const {
  if (m_lastClass != nullptr && m_lastClassIndex == index) return m_lastClass;
  auto it = std::lower_bound(m_loadClasses.begin(), m_loadClasses.end(), index,
                             [](const auto& entry, uint32_t i) { return entry.first < i; });
  return it != m_loadClasses.end() && it->first == index ? it->second : nullptr;
}

const CRuntimeClass* CArchive::ReadElementClassSlow(const CRuntimeClass* expected) {
  uint32_t objTag = 0;
  bool isClass = false;
  const CRuntimeClass* cls = ReadClassRecord(objTag, isClass);
  if (!isClass) {
    if (objTag == 0) return nullptr;
    if (objTag > kMaxIndex || objTag >= m_mapCount || LoadedClass(objTag) != nullptr) {
      Fail(Kind::BadIndex, "Object index " + std::to_string(objTag) + " not read before");
    }
    Fail(Kind::BadIndex, "Object " + std::to_string(objTag) + " referenced twice");
  }
  if (expected != nullptr && !cls->IsDerivedFrom(expected)) {
    Fail(Kind::WrongClass, std::string("Found ") + cls->m_lpszClassName + " where " +
                               expected->m_lpszClassName + " was expected");
  }
  return cls;
}

void CArchive::FailNotHeldByValue(const CRuntimeClass* cls) const {
  Fail(Kind::WrongClass, std::string("Found ") + cls->m_lpszClassName + " where only its base can be held");
}

std::unique_ptr<CObject> CArchive::ReadObject(const CRuntimeClass* expected) {
  return ReadObjectHere(expected);
}
