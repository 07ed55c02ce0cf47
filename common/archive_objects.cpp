// The archive's objects: class records, object indices and the objects
// themselves.
#include <algorithm>
#include <cassert>
#include <memory>
#include <string>

#include "common/archive.h"

using Kind = qor::ArchiveError::Kind;

namespace {
// The tag values share one 16-bit space. Bit 15 separates classes from objects, 0 is a null
// element, and 0x7FFF says that a 32-bit tag follows with its class bit in bit 31.
constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint32_t kBigClassTag = 0x80000000u;
constexpr uint16_t kBigObjectTag = 0x7FFF;
// Indices beyond this cannot be real: an object takes at least two bytes.
constexpr uint32_t kMaxIndex = 0x7FFFFFFFu;
}  // namespace

// Counts how many records from p on, at most `most`, begin with `tag` in little-endian order,
// stopping at the first that differs. Nothing here checks bounds, so the caller must ensure that
// the first two bytes of all `most` records can be read.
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
    // A mismatch somewhere in the block leaves n and p at its start, and the loop below finds the
    // exact record. With tags matching in 10 records and not in the 11th, one block gives 8 and
    // the loop adds 2.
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

// Only peeks: m_cur stays on the tag even when the result is true. False is no error; it also
// covers fewer than two buffered bytes and the 32-bit form, whose marker 0x7FFF has bit 15 clear.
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

void CArchive::WriteObject(const CObject* obj) {
  if (obj == nullptr) {
    WriteUInt16(kNullTag);
    return;
  }
  // Objects and classes share this map and one counter, so an index belongs to one or the other.
  if (auto it = m_storeMap.find(obj); it != m_storeMap.end()) {
    uint32_t index = it->second;
    // 0x7FFE is the last index in the short form, since 0x7FFF is the marker itself. For classes
    // the same limit keeps kClassTag | index from becoming 0xFFFF, the new class tag.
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
    // The class takes its number before its object: with the counter at 5, a new class becomes 5
    // and its first object 6. Reading depends on the same order.
    m_storeMap[cls] = m_mapCount++;
  }
  // Entered before Serialize, so an object that reaches itself again through its members is
  // written as an index instead of recursing.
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
    // Moves the class bit from 15 to 31 so both forms are tested alike: 0x8005 becomes 0x80000005.
    // The new class tag becomes 0x80007FFF, which is why it is recognised by `tag` below and not
    // by `full`.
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
    // Appending with a rising counter keeps m_loadClasses sorted by index, which the binary search
    // in LoadedClass needs.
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

// Returns null for an index that belongs to an object or was never given out. The class used last
// is tried before the search.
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
  // Past this block cls is dereferenced, so Fail must not return.
  if (!isClass) {
    if (objTag == 0) return nullptr;
    // Every nonzero object index fails here; the test only picks the message, telling an index
    // that names no object read so far from a second reference to one that was.
    if (objTag > kMaxIndex || objTag >= m_mapCount || LoadedClass(objTag) != nullptr) {
      Fail(Kind::BadIndex, "Object index " + std::to_string(objTag) + " not read before");
    }
    Fail(Kind::BadIndex, "Object " + std::to_string(objTag) + " referenced twice");
  }
  // A null `expected` accepts any class.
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
