#pragma once

#include <array>

#include "common/archive.h"
#include "common/geometry.h"
#include "common/object.h"

namespace qor {
// Six 32-bit fields stored as six 16-bit values, read back sign-extended:
// the stored form the global index shares with the scenario rules.
void SerializeSixShorts(CArchive& ar, const std::array<int*, 6>& values);
}  // namespace qor

// One object's numbering inside this program (index, sub-list, owner) and
// the numbering every peer of a shared battle agrees on. Every value is -99
// until set.
class CGlobalIndex : public CObject {
  QOR_DECLARE_SERIAL(CGlobalIndex)
 public:
  CGlobalIndex() = default;

  // The six values, local then global, 16 bits each.
  void Serialize(CArchive& ar) override;

  int m_localIndex = qor::kNotSet;
  int m_localSub = qor::kNotSet;
  int m_localOwner = qor::kNotSet;
  int m_globalIndex = qor::kNotSet;
  int m_globalSub = qor::kNotSet;
  int m_globalOwner = qor::kNotSet;
};

// The translation table between local and global numberings of a
// component's holes, obstacles or units.
//
// A record matches (index, sub, owner) on one side when its index and owner
// there equal the arguments and the subs agree: a negative sub on either
// part, or owner 0, matches any sub.
class CGlobalMap : public CObject, public qor::ObArray<CGlobalIndex> {
  QOR_DECLARE_SERIAL(CGlobalMap)
 public:
  CGlobalMap() = default;
  CGlobalMap(const CGlobalMap&) = delete;
  CGlobalMap& operator=(const CGlobalMap&) = delete;
  ~CGlobalMap() override;

  void Serialize(CArchive& ar) override;

  // The first matching record in list order, or null.
  CGlobalIndex* FindByGlobal(int index, int sub, int owner) const;
  CGlobalIndex* FindByLocal(int index, int sub, int owner) const;

  // Appends `count` records numbered 0.. alike on both sides.
  void AddIdentity(int count, int localSub, int localOwner, int globalSub, int globalOwner);
  // For i = 0 .. count-1: the record found by (i, sub, owner), on the global
  // side when `byGlobal` is non-zero else on the local side, takes global
  // number (i, newSub, newOwner).
  void RebindGlobal(int count, int sub, int owner, int newSub, int newOwner, int byGlobal);
  // After the object of that global number was removed: the global indexes
  // at or above it in the same owner and sub move down by one. The caller
  // removes the object's own record.
  void CloseGlobalGap(int index, int sub, int owner);
};
