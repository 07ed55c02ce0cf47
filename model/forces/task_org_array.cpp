/*
 * Searches, merges and stores lists of task organisation entries. Unit entries are matched by
 * their index pair and named hierarchy entries by name, and AddUnique picks the look-up that fits
 * the entry. Merge sends its copies through AddUnique, and the copy constructor relies on Merge.
 * The outer array holds whole lists and finds them by key.
 */
#include "model/forces/task_org_array.h"

#include "common/geometry.h"

QOR_IMPLEMENT_SERIAL(CTaskOrgArray, CObject, 1)
QOR_IMPLEMENT_SERIAL(CTaskOrgArrayArray, CObject, 1)

CTaskOrgArray::CTaskOrgArray(const CTaskOrgArray& other)
    : CObject(other), qor::ObArray<CTaskOrg>(), m_key(other.m_key), m_side(other.m_side) {
  // Null and duplicate entries are dropped on the way, so a copy can be shorter than its source.
  // During construction the virtual look-ups resolve to this class's own versions, even when a
  // derived object is being built.
  Merge(other);
}

CTaskOrgArray::~CTaskOrgArray() = default;

void CTaskOrgArray::Serialize(CArchive& ar) {
  SerializeItems(ar);
  ar.Short(m_key);
}

int CTaskOrgArray::FindUnit(int unitIndex, int unitArrayIndex) const {
  for (int i = 0; i < GetSize(); ++i) {
    const CTaskOrg* e = GetAt(i);
    if (!e || e->IsHierarchyKind() || e->m_unitIndex != unitIndex) continue;
    // The wildcard works from both sides: an entry (4, -1) answers a search for (4, 2), and a
    // search for (4, -1) finds an entry (4, 2).
    if (e->m_unitArrayIndex == unitArrayIndex || e->m_unitArrayIndex < 0 || unitArrayIndex < 0) return i;
  }
  return qor::kNotSet;
}

void CTaskOrgArray::RenumberAfterRemoval(int side, int unitArrayIndex, int removedIndex) {
  if (side != m_side) return;
  for (int i = 0; i < GetSize();) {
    CTaskOrg* e = GetAt(i);
    // The array index must be equal here, with no wildcard. With removedIndex 3, entries 2, 3 and
    // 5 of that array end as 2 and 4.
    if (e && !e->IsHierarchyKind() && e->m_unitArrayIndex == unitArrayIndex) {
      if (e->m_unitIndex == removedIndex) {
        RemoveAt(i);
        // The next entry has moved into slot i, so i must not advance or that entry would be
        // skipped.
        continue;
      }
      if (e->m_unitIndex > removedIndex) --e->m_unitIndex;
    }
    ++i;
  }
}

int CTaskOrgArray::FindName(const std::string& name) const {
  for (int i = 0; i < GetSize(); ++i) {
    const CTaskOrg* e = GetAt(i);
    if (!e || !e->IsHierarchyKind()) continue;
    const auto* h = dynamic_cast<const CHierarchyTaskOrg*>(e);
    if (h && h->m_name == name) return i;
  }
  return qor::kNotSet;
}

int CTaskOrgArray::AddUnique(std::unique_ptr<CTaskOrg> entry) {
  if (!entry) return qor::kNotSet;
  int found;
  if (entry->IsHierarchyKind()) {
    const auto* h = dynamic_cast<const CHierarchyTaskOrg*>(entry.get());
    found = FindName(h ? h->m_name : std::string());
  } else {
    // Because of the wildcard, (4, -1) is refused once (4, 2) is present, and the other way round.
    found = FindUnit(entry->m_unitIndex, entry->m_unitArrayIndex);
  }
  if (found != qor::kNotSet) return qor::kNotSet;
  return Add(std::move(entry));
}

void CTaskOrgArray::Merge(const CTaskOrgArray& other) {
  // Index loop: merging a list into itself sees only the entries it had.
  const int n = other.GetSize();
  for (int i = 0; i < n; ++i) {
    const CTaskOrg* e = other.GetAt(i);
    if (!e) continue;
    std::unique_ptr<CTaskOrg> copy;
    const auto* h = e->IsHierarchyKind() ? dynamic_cast<const CHierarchyTaskOrg*>(e) : nullptr;
    if (h) {
      copy = std::make_unique<CHierarchyTaskOrg>(h->m_unitIndex, h->m_unitArrayIndex, h->m_name);
    } else {
      copy = std::make_unique<CTaskOrg>(e->m_unitIndex, e->m_unitArrayIndex);
    }
    AddUnique(std::move(copy));
  }
}

CTaskOrgArrayArray::~CTaskOrgArrayArray() = default;

void CTaskOrgArrayArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    for (int i = 0; i < GetSize();) {
      // The lists leave the live array, not a copy, so they are gone after storing. Null slots
      // stay.
      if (GetAt(i) && GetAt(i)->m_side != 0) {
        RemoveAt(i);
      } else {
        ++i;
      }
    }
  }
  SerializeItems(ar);
}

int CTaskOrgArrayArray::FindKey(int key) const {
  for (int i = 0; i < GetSize(); ++i) {
    if (GetAt(i) && GetAt(i)->m_key == key) return i;
  }
  return qor::kNotSet;
}

int CTaskOrgArrayArray::ReplaceOrAdd(std::unique_ptr<CTaskOrgArray> list) {
  // The list must not be null. The old one is removed before the new one is added, so the returned
  // index is still right afterwards.
  int old = FindKey(list->m_key);
  if (old != qor::kNotSet) RemoveAt(old);
  return Add(std::move(list));
}
