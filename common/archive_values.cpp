// The archive's strings, framework values and counts.
#include <algorithm>
#include <string>
#include <vector>

#include "common/archive.h"

using Kind = qor::ArchiveError::Kind;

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
