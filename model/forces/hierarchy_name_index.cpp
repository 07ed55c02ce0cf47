/*
 * Builds a lookup from names to the nodes of one side's tree and stamps it with the change counter
 * read at that moment. Changes to a tree raise the counter, so an index whose stamp differs from
 * the current one is out of date. The index owns no nodes, and IsUsed only compares their
 * pointers.
 */
#include "model/forces/hierarchy_name_index.h"

#include <atomic>

#include "model/forces/hierarchy_array.h"

namespace qor {

namespace {
std::atomic<uint64_t> g_stamp{1};

void IndexPlatoon(const CHierarchyPlatoon& node, std::unordered_multimap<std::string, const CObject*>& out) {
  // Called for the side and its companies too, to take the elements they hold directly.
  for (int i = 0; i < node.GetChildCount(); ++i) {
    if (const CHierarchyElement* e = node.GetChild(i)) out.emplace(e->m_name, e);
  }
}
}  // namespace

void NoteHierarchyChange() { g_stamp.fetch_add(1, std::memory_order_relaxed); }
uint64_t HierarchyChangeStamp() { return g_stamp.load(std::memory_order_relaxed); }

HierarchyNameIndex::HierarchyNameIndex(const CHierarchyArray& side) : m_stamp(HierarchyChangeStamp()) {
  // The same nodes the walk finds: every element, the platoons of the side
  // and of its companies, and the companies.
  IndexPlatoon(side, m_nodes);
  for (int i = 0; i < side.GetChildCount(); ++i) {
    if (const CHierarchyCompany* c = side.GetCompany(i)) {
      m_nodes.emplace(c->m_name, c);
      IndexPlatoon(*c, m_nodes);
      for (int j = 0; j < c->GetChildCount(); ++j) {
        if (const CHierarchyPlatoon* p = c->GetPlatoon(j)) {
          m_nodes.emplace(p->m_name, p);
          IndexPlatoon(*p, m_nodes);
        }
      }
    } else if (const CHierarchyPlatoon* p = side.GetPlatoon(i)) {
      m_nodes.emplace(p->m_name, p);
      IndexPlatoon(*p, m_nodes);
    }
  }
}

bool HierarchyNameIndex::IsUsed(const std::string& name, const CObject* ignore) const {
  auto [first, last] = m_nodes.equal_range(name);
  for (auto it = first; it != last; ++it) {
    // Names may repeat: with two nodes named A1, ignoring one still finds the other.
    if (it->second != ignore) return true;
  }
  return false;
}

}  // namespace qor
