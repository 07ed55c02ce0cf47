#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/archive_error.h"
#include "common/date_time.h"
#include "common/object.h"
#include "common/small_object_pool.h"

namespace qor {

// The file's little-endian words and floats, from bytes at hand.
inline uint16_t LittleEndian16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }
inline uint32_t LittleEndian32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
inline float FloatFromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

}  // namespace qor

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
  // How a file is read: through a buffer, part by part, or whole into one
  // block that records read from it may keep views into (BytesOwner).
  enum class Reading { Buffered, Whole };

  static constexpr size_t kBufferSize = 4096;
  // Loading reads a file in parts of this size: a few system calls per
  // megabyte. A file read whole grows by parts of this size too.
  static constexpr size_t kLoadBufferSize = 256 * 1024;
  static constexpr int kMaxDepth = 64;

  // On a file that the caller opened ("rb" for load, "wb" for store) and closes
  // after the archive. `name` is the file name reported in errors. Loading
  // reads the file Whole only when asked and when it is of a size to hold.
  CArchive(std::FILE* file, Mode mode, std::string name, Reading reading = Reading::Buffered);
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
  // Loading a file read whole: the block it is in, which a record may share
  // to keep the bytes it read (any pointer into the block stays valid while
  // the block is held). Null otherwise: what a record keeps, it copies.
  const std::shared_ptr<const uint8_t[]>& BytesOwner() const { return m_bytesOwner; }
  // Offset of the next byte read or written.
  uint64_t Position() const;

  // --- raw fields --------------------------------------------------------
  // The fixed-size fields are most of every load: they are read in place
  // from the buffer, and only a field that crosses its end (or the end of
  // the file) goes out of line.
  uint8_t ReadByte() {
    if (m_cur != m_end) [[likely]]
      return *m_cur++;
    uint8_t b;
    ReadSlow(&b, 1);
    return b;
  }
  uint16_t ReadUInt16() {
    if (m_end - m_cur >= 2) [[likely]] {
      const uint16_t v = qor::LittleEndian16(m_cur);
      m_cur += 2;
      return v;
    }
    uint8_t b[2];
    ReadSlow(b, 2);
    return qor::LittleEndian16(b);
  }
  int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
  uint32_t ReadUInt32() {
    uint8_t tmp[4];
    const uint8_t* b = m_cur;
    if (m_end - m_cur >= 4) [[likely]] {
      m_cur += 4;
    } else {
      ReadSlow(tmp, 4);
      b = tmp;
    }
    return qor::LittleEndian32(b);
  }
  int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
  float ReadFloat() { return qor::FloatFromBits(ReadUInt32()); }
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
  void Short(int& v) {
    if (IsStoring()) {
      WriteInt16(static_cast<int16_t>(v));
    } else {
      v = ReadInt16();
    }
  }
  void Short(int16_t& v) {
    if (IsStoring()) {
      WriteInt16(v);
    } else {
      v = ReadInt16();
    }
  }
  void Word(uint16_t& v) {
    if (IsStoring()) {
      WriteUInt16(v);
    } else {
      v = ReadUInt16();
    }
  }
  // A flag stored as 16-bit 0 or 1; any non-zero value reads as set.
  void Flag(bool& v) {
    if (IsStoring()) {
      WriteInt16(v ? 1 : 0);
    } else {
      v = ReadInt16() != 0;
    }
  }
  void Flag(int& v) {
    if (IsStoring()) {
      WriteInt16(v != 0 ? 1 : 0);
    } else {
      v = ReadInt16() != 0 ? 1 : 0;
    }
  }
  void Long(int32_t& v) {
    if (IsStoring()) {
      WriteInt32(v);
    } else {
      v = ReadInt32();
    }
  }
  void DWord(uint32_t& v) {
    if (IsStoring()) {
      WriteUInt32(v);
    } else {
      v = ReadUInt32();
    }
  }
  void Float(float& v) {
    if (IsStoring()) {
      WriteFloat(v);
    } else {
      v = ReadFloat();
    }
  }
  void String(std::string& v);
  void Time(CTime& v);
  void Span(CTimeSpan& v);
  void Point(CPoint& v);
  void Rect(CRect& v);
  void StringArray(std::vector<std::string>& v);
  void WordArray(std::vector<uint16_t>& v);

  // --- fixed-size fields read in place -------------------------------------
  // Loading: the next `n` bytes, counted as read, when they all lie in the
  // buffer; null otherwise, with nothing read.
  const uint8_t* TakeInPlace(size_t n) {
    if (m_mode != load || static_cast<size_t>(m_end - m_cur) < n) return nullptr;
    const uint8_t* p = m_cur;
    m_cur += n;
    return p;
  }
  // A run of `n` bytes of fixed-size fields, read or written by `fields`
  // (a generic callable taking the archive or qor::FieldsInPlace): when
  // loading and the run lies in the buffer, it is read in place with one
  // check of the bytes left instead of one per field.
  template <class Fields>
  void FixedFields(size_t n, Fields&& fields);

  // --- counts and objects ------------------------------------------------
  // An element count; `minBytesEach` is the least each element takes (taken
  // as 1 when given as 0), so that a count beyond the bytes left fails before
  // anything is allocated.
  uint32_t ReadCount(size_t minBytesEach = 1) {
    // A short count whose elements fit in the buffer is taken in place.
    if (m_end - m_cur >= 2) [[likely]] {
      const uint32_t n = m_cur[0] | (m_cur[1] << 8);
      if (n != 0xFFFF &&
          uint64_t{n} * std::max<size_t>(minBytesEach, 1) <= static_cast<size_t>(m_end - m_cur - 2)) {
        m_cur += 2;
        return n;
      }
    }
    return ReadCountSlow(minBytesEach);
  }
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
  // The same for an element of a list of T, made and read in place: the
  // elements of a file's lists are most of its objects, so the list's loop
  // takes this in without a call for each.
  template <class T>
  [[gnu::always_inline]] std::unique_ptr<T> ReadObjectOf() {
    return std::unique_ptr<T>(static_cast<T*>(ReadObjectHere(&T::kClass).release()));
  }
  // ReadObject's work, taken into its caller.
  [[gnu::always_inline]] std::unique_ptr<CObject> ReadObjectHere(const CRuntimeClass* expected) {
    const CRuntimeClass* cls = ReadElementClass(expected);
    if (cls == nullptr) return nullptr;
    DepthGuard depth(*this);
    // A class read from a class record can be made (checked as it was read).
    std::unique_ptr<CObject> obj(cls->m_pfnCreateObject());
    ++m_mapCount;
    ClassScope scope(*this, cls->m_lpszClassName);
    obj->Serialize(*this);
    return obj;
  }
  // For records of one class held in bulk: how many of the next elements,
  // up to `most`, are objects of `cls` named by its class index, as the
  // earlier ones were, with their `size` bytes of fields already in the
  // buffer. Those are counted as read and `run` answers the first; each
  // takes 2 + size bytes, its class tag and then its fields. 0 when the next
  // element is not one: nothing is read, read it the ordinary way.
  // A run may start with a reference to the class by an index read before
  // (as when other records came between): taken as reading it would.
  size_t TakeRecordRunInPlace(const CRuntimeClass* cls, size_t size, size_t most, const uint8_t*& run) {
    if (m_depth >= kMaxDepth || most == 0) return 0;
    if (m_lastClass != cls && !TakeClassReference(cls)) return 0;
    if (m_lastClassIndex >= 0x7FFF) return 0;
    const size_t stride = 2 + size;
    if (m_bytesOwner != nullptr && static_cast<size_t>(m_end - m_cur) / stride < most) {
      ExtendWhole(std::min<uint64_t>(most, BytesLeft() / stride) * stride);
    }
    const size_t fit = std::min(most, static_cast<size_t>(m_end - m_cur) / stride);
    const auto tag = static_cast<uint16_t>(0x8000u | m_lastClassIndex);
    const size_t taken = CountTaggedRecords(m_cur, stride, fit, tag);
    run = m_cur;
    m_cur += taken * stride;
    m_mapCount += static_cast<uint32_t>(taken);
    return taken;
  }
  // The same for an element that a list holds by value: false for a null
  // element, else the stored object's fields read into `obj`. The stored
  // class must be T itself. For records kept in bulk: no object is made.
  template <class T>
  bool ReadObjectInto(T& obj) {
    const CRuntimeClass* cls = ReadElementClass(&T::kClass);
    if (cls == nullptr) return false;
    if (cls != &T::kClass) FailNotHeldByValue(cls);
    DepthGuard depth(*this);
    ++m_mapCount;
    ClassScope scope(*this, cls->m_lpszClassName);
    obj.T::Serialize(*this);
    return true;
  }

  // An object a record owns singly: its own fields, no class record. Counts
  // towards the nesting limit and names the object's class in errors.
  void SerializeInline(CObject& obj) {
    DepthGuard depth(*this);
    ClassScope scope(*this, obj);
    obj.Serialize(*this);
  }

  // Throws an ArchiveError of this archive at the current offset.
  [[noreturn]] void Fail(qor::ArchiveError::Kind kind, const std::string& what) const;

  // Names the class being read in errors for the lifetime of the guard: by
  // name, or as the class of an object, looked up only when an error needs it.
  class ClassScope {
   public:
    ClassScope(CArchive& ar, const char* name) : ClassScope(ar, name, nullptr) {}
    ClassScope(CArchive& ar, const CObject& obj) : ClassScope(ar, nullptr, &obj) {}
    ~ClassScope() {
      m_ar.m_className = m_outerName;
      m_ar.m_classOf = m_outerObject;
    }
    ClassScope(const ClassScope&) = delete;
    ClassScope& operator=(const ClassScope&) = delete;

   private:
    ClassScope(CArchive& ar, const char* name, const CObject* obj)
        : m_ar(ar), m_outerName(ar.m_className), m_outerObject(ar.m_classOf) {
      ar.m_className = name;
      ar.m_classOf = obj;
    }

    CArchive& m_ar;
    const char* m_outerName;
    const CObject* m_outerObject;
  };

 private:
  // Counts one level of nesting for the lifetime of the guard.
  class DepthGuard {
   public:
    explicit DepthGuard(CArchive& ar) : m_ar(ar) {
      if (ar.m_depth >= kMaxDepth) ar.FailTooDeep();
      ++ar.m_depth;
    }
    ~DepthGuard() { --m_ar.m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    CArchive& m_ar;
  };

  void Need(size_t n);
  uint32_t ReadCountSlow(size_t minBytesEach);
  // The bytes from the file's position to its end; 0 when it cannot be told.
  static uint64_t SizeToRead(std::FILE* file);
  // Reads the file whole into a block of its own; false, with nothing read,
  // for a file too large to hold at once.
  bool ReadWhole();
  // A file read whole: reads on until `bytes` are waiting or the file ends.
  void ExtendWhole(size_t bytes);
  // How many of the `most` records at `p`, `stride` bytes apart, begin with
  // `tag`, counted up to the first that does not.
  static size_t CountTaggedRecords(const uint8_t* p, size_t stride, size_t most, uint16_t tag);
  // When the next tag names `cls` by an index read before, makes it the last
  // class named, as reading the tag would; nothing is read.
  bool TakeClassReference(const CRuntimeClass* cls);
  // Reads n bytes across buffer refills; fails at the end of the file.
  void ReadSlow(void* dst, size_t n);
  // Brings the next part of the file into the buffer; false at its end.
  bool FillBuffer();
  [[noreturn]] void FailTooDeep() const;
  [[noreturn]] void FailNotHeldByValue(const CRuntimeClass* cls) const;
  // The class of the next element of an object array, checked against
  // `expected`; null for a null element. The class named by the last class
  // record, named again (as in a run of records of one class), is taken in
  // place.
  const CRuntimeClass* ReadElementClass(const CRuntimeClass* expected) {
    if (m_end - m_cur >= 2) [[likely]] {
      const unsigned tag = m_cur[0] | (m_cur[1] << 8);
      ClassSlot& slot = m_classSlots[tag % kClassSlots];
      if ((tag & 0x8000u) != 0 && slot.tag == tag && (expected == nullptr || Fits(slot, expected))) {
        m_cur += 2;
        m_lastClassIndex = tag & 0x7FFFu;
        m_lastClass = slot.cls;
        return slot.cls;
      }
    }
    return ReadElementClassSlow(expected);
  }
  const CRuntimeClass* ReadElementClassSlow(const CRuntimeClass* expected);
  const CRuntimeClass* ReadClassRecord(uint32_t& objTag, bool& isClass);
  // Whether an index read from the file names a class, and which.
  const CRuntimeClass* LoadedClass(uint32_t index) const;
  // Keeps a class read under a short index where the next tag naming it is
  // found in place: the elements of a file name a few classes in turn.
  void RememberClass(uint32_t index, const CRuntimeClass* cls) {
    if (index >= 0x7FFF) return;
    const auto tag = static_cast<uint16_t>(0x8000u | index);
    m_classSlots[tag % kClassSlots] = ClassSlot{tag, cls};
  }

  Mode m_mode;
  std::string m_name;

  // Loading: either a caller's memory block or a buffered file, read
  // through the window [m_cur, m_end) that starts at offset m_windowPos.
  std::FILE* m_file = nullptr;
  const uint8_t* m_begin = nullptr;
  const uint8_t* m_cur = nullptr;
  const uint8_t* m_end = nullptr;
  uint64_t m_windowPos = 0;
  uint64_t m_size = 0;              // total bytes to load
  uint64_t m_pos = 0;               // bytes produced (storing)
  std::vector<uint8_t> m_buffer;    // file buffer when storing, or when loading inside another load
  uint8_t* m_loadBuffer = nullptr;  // loading from a file: the buffer it is read through
  bool m_sharedBuffer = false;      // m_loadBuffer is the thread's shared load buffer
  std::shared_ptr<const uint8_t[]> m_bytesOwner;  // a file read whole
  size_t m_bufLen = 0;                            // bytes waiting to be written (storing)

  // Storing.
  std::vector<uint8_t>* m_out = nullptr;
  bool m_writeFailed = false;

  // Classes and objects share one index counter from 1.
  uint32_t m_mapCount = 1;
  std::unordered_map<const void*, uint32_t> m_storeMap;
  // Loading: the classes read so far with their indexes, in index order;
  // every other index below m_mapCount is an object (0 the null element).
  std::vector<std::pair<uint32_t, const CRuntimeClass*>> m_loadClasses;
  // The class a class record named last, and its index.
  const CRuntimeClass* m_lastClass = nullptr;
  uint32_t m_lastClassIndex = 0;
  // Classes named by a short tag (0x8000 | index), by the tag's low bits; an
  // empty slot holds tag 0, which names no class.
  struct ClassSlot {
    uint16_t tag = 0;
    const CRuntimeClass* cls = nullptr;
    // A class the slot's class was found derived from: the elements of one
    // list are checked against the same class again and again.
    const CRuntimeClass* fits = nullptr;
  };
  static bool Fits(ClassSlot& slot, const CRuntimeClass* expected) {
    if (slot.fits == expected) return true;
    if (!slot.cls->IsDerivedFrom(expected)) return false;
    slot.fits = expected;
    return true;
  }
  static constexpr size_t kClassSlots = 16;
  ClassSlot m_classSlots[kClassSlots];

  int m_depth = 0;
  // The class being read, for errors: by name, or as the class of an object.
  const char* m_className = nullptr;
  const CObject* m_classOf = nullptr;
};

namespace qor {

// Fixed-size fields read from bytes known to lie in the buffer: the archive's
// forms for each field, without a check of the bytes left. Loading only.
class FieldsInPlace {
 public:
  explicit FieldsInPlace(const uint8_t* p) : m_p(p) {}
  static constexpr bool IsLoading() { return true; }
  static constexpr bool IsStoring() { return false; }
  const uint8_t* Position() const { return m_p; }

  uint16_t ReadUInt16() {
    const uint16_t v = LittleEndian16(m_p);
    m_p += 2;
    return v;
  }
  int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
  uint32_t ReadUInt32() {
    const uint32_t v = LittleEndian32(m_p);
    m_p += 4;
    return v;
  }
  int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
  float ReadFloat() { return qor::FloatFromBits(ReadUInt32()); }

  void Short(int& v) { v = ReadInt16(); }
  void Short(int16_t& v) { v = ReadInt16(); }
  void Word(uint16_t& v) { v = ReadUInt16(); }
  void Flag(bool& v) { v = ReadInt16() != 0; }
  void Flag(int& v) { v = ReadInt16() != 0 ? 1 : 0; }
  void Long(int32_t& v) { v = ReadInt32(); }
  void DWord(uint32_t& v) { v = ReadUInt32(); }
  void Float(float& v) { v = ReadFloat(); }
  void Span(CTimeSpan& v) { v = CTimeSpan(ReadInt32()); }

 private:
  const uint8_t* m_p;
};

}  // namespace qor

template <class Fields>
void CArchive::FixedFields(size_t n, Fields&& fields) {
  if (const uint8_t* p = TakeInPlace(n)) {
    qor::FieldsInPlace in(p);
    fields(in);
    assert(in.Position() == p + n && "a run's size is the sum of its fields' sizes");
  } else {
    fields(*this);
  }
}

namespace qor {

// What a list does with the null elements an object array may hold: keep
// them (lists whose every walk skips nulls) or drop them as they are read
// (lists whose operations use every element).
enum class NullElements { Keep, Drop };

// The vector an owning list keeps its elements in; lists made by the
// thousand keep it in pool storage (PooledElements).
template <class T, class Alloc = std::allocator<std::unique_ptr<T>>>
using OwnedElements = std::vector<std::unique_ptr<T>, Alloc>;
template <class T>
using PooledElements = PoolAllocator<std::unique_ptr<T>>;

// Reads a whole object array of elements of class T (or derived), count
// and then each element, onto the end of `items`. Taken into the list that
// reads: a file holds many short lists.
template <class T, class Alloc>
[[gnu::always_inline]] inline void ReadObjectsInto(CArchive& ar, OwnedElements<T, Alloc>& items,
                                                   NullElements nulls = NullElements::Keep) {
  // Each element takes at least its 16-bit tag.
  const uint32_t n = ar.ReadCount(2);
  if (n == 0) return;
  items.reserve(items.size() + n);
  for (uint32_t i = 0; i < n; ++i) {
    std::unique_ptr<T> item = ar.ReadObjectOf<T>();
    if (item || nulls == NullElements::Keep) items.push_back(std::move(item));
  }
}

// The same into a list of its own.
template <class T, class Alloc = std::allocator<std::unique_ptr<T>>>
OwnedElements<T, Alloc> ReadObjects(CArchive& ar, NullElements nulls = NullElements::Keep) {
  OwnedElements<T, Alloc> items;
  ReadObjectsInto<T, Alloc>(ar, items, nulls);
  return items;
}

template <class T, class Alloc>
void WriteObjects(CArchive& ar, const std::vector<std::unique_ptr<T>, Alloc>& items) {
  ar.WriteCount(static_cast<uint32_t>(items.size()));
  for (const auto& p : items) ar.WriteObject(p.get());
}

// An owning list of persistent objects, stored as the framework's object
// array. Loading replaces the contents only when the whole array was read.
template <class T, class Alloc = std::allocator<std::unique_ptr<T>>>
class ObArray {
 public:
  using Items = OwnedElements<T, Alloc>;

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

  void SerializeItems(CArchive& ar, NullElements nulls = NullElements::Keep) {
    if (ar.IsStoring()) {
      WriteObjects(ar, m_items);
    } else if (m_items.empty()) {
      // A list being loaded is most often a fresh one: read straight into
      // it, and emptied again when the read fails, as it was.
      try {
        ReadObjectsInto<T, Alloc>(ar, m_items, nulls);
      } catch (...) {
        m_items.clear();
        throw;
      }
    } else {
      m_items = ReadObjects<T, Alloc>(ar, nulls);
    }
  }

  // The object array, then the list's file name: the form of the list files
  // that remember the name they were loaded from. Neither the elements nor
  // the name change unless both were read.
  void SerializeItemsAndName(CArchive& ar, std::string& name, NullElements nulls = NullElements::Keep) {
    if (ar.IsStoring()) {
      WriteObjects(ar, m_items);
      ar.WriteString(name);
    } else {
      Items items = ReadObjects<T, Alloc>(ar, nulls);
      std::string read = ar.ReadString();
      m_items = std::move(items);
      name = std::move(read);
    }
  }

 protected:
  Items m_items;
};

}  // namespace qor
