#pragma once

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/archive_error.h"
#include "common/date_time.h"
#include "common/object.h"

struct CPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const CPoint&) const = default;
};

struct CRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const CRect&) const = default;
};

// The object archive every data file and message is written in: little-endian
// fields, length-prefixed strings, and objects preceded by a class record on a
// class's first use and by a back-reference afterwards.
//
// Reading never trusts the bytes: counts and lengths are checked against the
// bytes left, indices against what was read so far, classes against what the
// caller expects. Any fault throws qor::ArchiveError.
class CArchive {
 public:
  enum Mode { store = 0, load = 1 };

  static constexpr size_t kBufferSize = 4096;
  static constexpr int kMaxDepth = 64;

  // On a file that the caller opened ("rb" for load, "wb" for store) and closes
  // after the archive. `name` is the file name reported in errors.
  CArchive(std::FILE* file, Mode mode, std::string name);
  // Loading from bytes held by the caller.
  CArchive(const uint8_t* data, size_t size, std::string name = "message");
  // Storing into a byte vector held by the caller.
  explicit CArchive(std::vector<uint8_t>* out, std::string name = "message");
  ~CArchive();

  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return m_mode == load; }
  bool IsStoring() const { return m_mode == store; }
  const std::string& GetFileName() const { return m_name; }

  // Writes out what is buffered. Called by the destructor too, but only an
  // explicit call reports a failed write.
  void Flush();
  void Close() { Flush(); }

  // Bytes left to read (loading).
  uint64_t BytesLeft() const;
  // Offset of the next byte read or written.
  uint64_t Position() const;

  // --- raw fields --------------------------------------------------------
  uint8_t ReadByte();
  int16_t ReadInt16();
  uint16_t ReadUInt16();
  int32_t ReadInt32();
  uint32_t ReadUInt32();
  float ReadFloat();
  std::string ReadString();
  void Read(void* dst, size_t n);

  void WriteByte(uint8_t v);
  void WriteInt16(int16_t v);
  void WriteUInt16(uint16_t v);
  void WriteInt32(int32_t v);
  void WriteUInt32(uint32_t v);
  void WriteFloat(float v);
  void WriteString(std::string_view s);
  void Write(const void* src, size_t n);

  // --- fields in both directions (one Serialize reads and writes) ---------
  // A 32-bit integer stored as 16-bit signed, read back sign-extended.
  void Short(int& v);
  void Short(int16_t& v);
  void Word(uint16_t& v);
  // A flag stored as 16-bit 0 or 1; any non-zero value reads as set.
  void Flag(bool& v);
  void Flag(int& v);
  void Long(int32_t& v);
  void DWord(uint32_t& v);
  void Float(float& v);
  void String(std::string& v);
  void Time(CTime& v);
  void Span(CTimeSpan& v);
  void Point(CPoint& v);
  void Rect(CRect& v);
  void StringArray(std::vector<std::string>& v);
  void WordArray(std::vector<uint16_t>& v);

  // --- counts and objects ------------------------------------------------
  // An element count; `minBytesEach` is the least each element takes (taken
  // as 1 when given as 0), so that a count beyond the bytes left fails before
  // anything is allocated.
  uint32_t ReadCount(size_t minBytesEach = 1);
  void WriteCount(uint32_t n);

  // Null, a back-reference, or a class record and the object's fields. An
  // object is known by its address until the archive is destroyed, so every
  // object written must stay alive until then (a new object at a freed
  // address would be written as a reference to the old one).
  void WriteObject(const CObject* obj);
  // Reads an object that the caller will own. Null for a null element. The
  // object must be of `expected` or derived from it. A reference to an object
  // read before is refused: owning lists never share their elements.
  std::unique_ptr<CObject> ReadObject(const CRuntimeClass* expected);
  template <class T>
  std::unique_ptr<T> ReadObjectOf() {
    return std::unique_ptr<T>(static_cast<T*>(ReadObject(&T::kClass).release()));
  }

  // An object a record owns singly: its own fields, no class record. Counts
  // towards the nesting limit and names the object's class in errors.
  void SerializeInline(CObject& obj);

  // Throws an ArchiveError of this archive at the current offset.
  [[noreturn]] void Fail(qor::ArchiveError::Kind kind, const std::string& what) const;

  // Names the class being read in errors for the lifetime of the guard.
  class ClassScope {
   public:
    ClassScope(CArchive& ar, const char* name) : m_ar(ar) { ar.m_classStack.push_back(name); }
    ~ClassScope() { m_ar.m_classStack.pop_back(); }
    ClassScope(const ClassScope&) = delete;
    ClassScope& operator=(const ClassScope&) = delete;

   private:
    CArchive& m_ar;
  };

 private:
  // Counts one level of nesting for the lifetime of the guard.
  class DepthGuard {
   public:
    explicit DepthGuard(CArchive& ar);
    ~DepthGuard() { --m_ar.m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    CArchive& m_ar;
  };

  void Need(size_t n);
  // The next n bytes read: in place when loading from memory, else copied
  // through the file buffer into `tmp`.
  const uint8_t* Take(size_t n, uint8_t* tmp);
  void ReadBuffered(uint8_t* out, size_t n);
  void FillBuffer();
  const CRuntimeClass* ReadClassRecord(uint32_t& objTag, bool& isClass);

  Mode m_mode;
  std::string m_name;

  // Loading: either a caller's memory block or a buffered file.
  std::FILE* m_file = nullptr;
  const uint8_t* m_data = nullptr;  // memory load source
  uint64_t m_size = 0;              // total bytes to load
  uint64_t m_pos = 0;               // bytes consumed or produced
  std::vector<uint8_t> m_buffer;    // file buffer
  size_t m_bufPos = 0;
  size_t m_bufLen = 0;

  // Storing.
  std::vector<uint8_t>* m_out = nullptr;
  bool m_writeFailed = false;

  // Classes and objects share one index counter from 1.
  uint32_t m_mapCount = 1;
  std::unordered_map<const void*, uint32_t> m_storeMap;
  // Load map: index -> class (isClass) or object. Index 0 is the null element.
  struct LoadEntry {
    const CRuntimeClass* cls = nullptr;
    bool isClass = false;
  };
  std::vector<LoadEntry> m_loadArray;

  int m_depth = 0;
  std::vector<const char*> m_classStack;
};

namespace qor {

// Reads a whole object array of elements of class T (or derived): count,
// then each element. Null elements are kept as null.
template <class T>
std::vector<std::unique_ptr<T>> ReadObjects(CArchive& ar) {
  // Each element takes at least its 16-bit tag.
  uint32_t n = ar.ReadCount(2);
  std::vector<std::unique_ptr<T>> items;
  items.reserve(n);
  for (uint32_t i = 0; i < n; ++i) items.push_back(ar.ReadObjectOf<T>());
  return items;
}

template <class T>
void WriteObjects(CArchive& ar, const std::vector<std::unique_ptr<T>>& items) {
  ar.WriteCount(static_cast<uint32_t>(items.size()));
  for (const auto& p : items) ar.WriteObject(p.get());
}

// An owning list of persistent objects, stored as the framework's object
// array. Loading replaces the contents only when the whole array was read.
template <class T>
class ObArray {
 public:
  using Items = std::vector<std::unique_ptr<T>>;

  int GetSize() const { return static_cast<int>(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  // Null for an index outside the list.
  T* GetAt(int i) const {
    return (i >= 0 && i < GetSize()) ? m_items[static_cast<size_t>(i)].get() : nullptr;
  }
  T* operator[](int i) const { return GetAt(i); }
  int Add(std::unique_ptr<T> item) {
    m_items.push_back(std::move(item));
    return GetSize() - 1;
  }
  void InsertAt(int i, std::unique_ptr<T> item) {
    assert(i >= 0 && i <= GetSize());
    m_items.insert(m_items.begin() + i, std::move(item));
  }
  std::unique_ptr<T> Detach(int i) {
    assert(i >= 0 && i < GetSize());
    std::unique_ptr<T> p = std::move(m_items[static_cast<size_t>(i)]);
    m_items.erase(m_items.begin() + i);
    return p;
  }
  void RemoveAt(int i) {
    assert(i >= 0 && i < GetSize());
    m_items.erase(m_items.begin() + i);
  }
  void RemoveAll() { m_items.clear(); }
  Items& Elements() { return m_items; }
  const Items& Elements() const { return m_items; }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

  // The object array, then the list's file name: the form of the list files
  // that remember the name they were loaded from. Neither the elements nor
  // the name change unless both were read.
  void SerializeItemsAndName(CArchive& ar, std::string& name) {
    if (ar.IsStoring()) {
      WriteObjects(ar, m_items);
      ar.WriteString(name);
    } else {
      Items items = ReadObjects<T>(ar);
      std::string read = ar.ReadString();
      m_items = std::move(items);
      name = std::move(read);
    }
  }
  void SerializeItems(CArchive& ar) {
    if (ar.IsStoring()) {
      WriteObjects(ar, m_items);
    } else {
      m_items = ReadObjects<T>(ar);
    }
  }

 protected:
  Items m_items;
};

}  // namespace qor
