#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

class CHierarchyArray;
class CObject;

namespace qor {

// Every change to a force tree that can add, remove or rename a node bumps
// one stamp; a side's name index made under an older stamp is made again
// before it answers. The tree's mutators and the renames call it.
void NoteHierarchyChange();
uint64_t HierarchyChangeStamp();

// The names of a side's elements, platoons and companies, for the builder's
// unique-name checks: a side of thousands of nodes answers each question
// without walking its tree. It answers as the walk of
// CHierarchyArray::IsNameTaken does.
class HierarchyNameIndex {
 public:
  explicit HierarchyNameIndex(const CHierarchyArray& side);
  // Whether a node other than `ignore` bears the name.
  bool IsUsed(const std::string& name, const CObject* ignore) const;
  uint64_t Stamp() const { return m_stamp; }

 private:
  std::unordered_multimap<std::string, const CObject*> m_nodes;
  uint64_t m_stamp = 0;
};

}  // namespace qor
