#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/forces/hierarchy_array.h"

namespace qor::testing {

// An element of a unit, by name.
inline std::unique_ptr<CHierarchyElement> TreeElement(const std::string& name, int unit, int array = 0) {
  auto e = std::make_unique<CHierarchyElement>();
  e->m_name = name;
  e->m_unitIndex = unit;
  e->m_unitArrayIndex = array;
  return e;
}

// A platoon or company of that name holding elements (name, unit index).
template <class T>
std::unique_ptr<T> TreeNode(const std::string& name,
                            const std::vector<std::pair<std::string, int>>& elements = {}, int maxUnits = 0) {
  auto node = std::make_unique<T>();
  node->m_name = name;
  node->m_maxUnits = maxUnits;
  for (const auto& [n, u] : elements) node->AddChild(TreeElement(n, u));
  return node;
}

// The tree's names in child order, each node's children in brackets.
inline std::string TreeShape(const CHierarchyPlatoon& node) {
  std::string s = node.m_name + "[";
  for (int i = 0; i < node.GetChildCount(); ++i) {
    CObject* child = node.GetChildObject(i);
    if (const auto* e = ExactChild<CHierarchyElement>(child)) {
      s += e->m_name + " ";
    } else {
      s += TreeShape(*static_cast<const CHierarchyPlatoon*>(child)) + " ";
    }
  }
  return s + "]";
}

}  // namespace qor::testing
