#pragma once

#include <memory>
#include <string>

#include "common/archive.h"
#include "common/object.h"
#include "model/forces/task_org.h"

// A task organisation: a selection, group or membership list of units and
// named hierarchy units. Owns its entries. The hierarchy's platoons and
// companies derive from it and override the look-ups.
class CTaskOrgArray : public CObject, public qor::ObArray<CTaskOrg> {
  QOR_DECLARE_SERIAL(CTaskOrgArray)

 public:
  static constexpr int kDefaultKey = 11;

  CTaskOrgArray() = default;
  // Copies key and side, then the entries as Merge does.
  CTaskOrgArray(const CTaskOrgArray& other);
  CTaskOrgArray& operator=(const CTaskOrgArray&) = delete;
  ~CTaskOrgArray() override;

  // Entries with their class records, then the key. The side is not stored.
  void Serialize(CArchive& ar) override;

  // Index of the first unit entry (not a named hierarchy unit) with this unit
  // index whose unit-array index matches, either being negative matching any;
  // -99 when none.
  virtual int FindUnit(int unitIndex, int unitArrayIndex) const;
  // Index of the first named hierarchy entry with exactly this name; -99.
  virtual int FindName(const std::string& name) const;

  // Appends the entry unless an equal one is present: returns its index, or
  // -99 and drops the rejected entry.
  int AddUnique(std::unique_ptr<CTaskOrg> entry);
  // Adds copies of the other list's entries: named hierarchy entries stay
  // named, every other entry becomes a plain CTaskOrg.
  void Merge(const CTaskOrgArray& other);
  // A unit of this list's side was removed from its unit array: its entry
  // goes and the entries behind it in that array move down by one, so that
  // the list still names the same units.
  void RenumberAfterRemoval(int side, int unitArrayIndex, int removedIndex);

  int m_key = kDefaultKey;
  int m_side = 0;  // 0 friendly, 1 enemy, 2 neutral
};

// The lists of a side's task organisation and the player's numbered groups,
// one per key.
class CTaskOrgArrayArray : public CObject, public qor::ObArray<CTaskOrgArray> {
  QOR_DECLARE_SERIAL(CTaskOrgArrayArray)

 public:
  CTaskOrgArrayArray() = default;
  ~CTaskOrgArrayArray() override;

  // Storing first drops every list that is not friendly: only the player's
  // own groups are written.
  void Serialize(CArchive& ar) override;

  // Index of the first list with that key, -99 when none.
  int FindKey(int key) const;
  // Replaces the list of the same key (the new one goes to the end); returns
  // the new list's index.
  int ReplaceOrAdd(std::unique_ptr<CTaskOrgArray> list);
};
