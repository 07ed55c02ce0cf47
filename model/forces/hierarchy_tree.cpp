/*
 * Keeps a forest of labelled items in a map keyed by handle: an item holds its parent's handle and
 * the ordered handles of its children, and the top-level handles sit in a list of their own. An
 * insert finds its place among the siblings by text. A rewritten text leaves the item where it
 * stands and marks its parent as possibly out of order, which changes how later inserts under that
 * parent search. Successful edits fire the change hook after the data is updated, so a listener
 * reads the new state.
 */
#include "model/forces/hierarchy_tree.h"

#include <algorithm>
#include <cctype>

namespace qor {
namespace {

// Byte-wise, letters folded: a sort order that does not depend on the locale.
bool SortsAfter(const std::string& a, const std::string& b) {
  // The ranges are swapped on purpose: this asks whether b comes before a. Equal texts give false,
  // so a new item lands behind its equals: "Bravo" put into "Alpha", "bravo", "Delta" takes index
  // 2. The casts matter because tolower is undefined for negative char values.
  return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::vector<TreeItem>* HierarchyTree::ChildList(TreeItem parent) {
  if (parent == kNoTreeItem) return &m_roots;
  auto it = m_items.find(parent);
  return it == m_items.end() ? nullptr : &it->second.children;
}

TreeItem HierarchyTree::InsertItem(TreeItem parent, const std::string& text, int image, int selectedImage) {
  std::vector<TreeItem>* siblings = ChildList(parent);
  if (!siblings) return kNoTreeItem;
  auto sortsAfter = [&](TreeItem s) { return SortsAfter(m_items.at(s).text, text); };
  // In order, the siblings that do not sort after the text come first: the
  // first that does is found by halving, as the walk would find it.
  auto place = m_unordered.count(parent) != 0
                   ? std::find_if(siblings->begin(), siblings->end(), sortsAfter)
                   : std::partition_point(siblings->begin(), siblings->end(),
                                          [&](TreeItem s) { return !sortsAfter(s); });
  const TreeItem id = m_next++;
  siblings->insert(place, id);
  m_items[id] = Item{parent, text, image, selectedImage, {}};
  Changed();
  return id;
}

bool HierarchyTree::DeleteItem(TreeItem item) {
  auto it = m_items.find(item);
  if (it == m_items.end()) return false;
  // A copy, because each recursive call erases its own handle from this item's child list while
  // the loop runs.
  const std::vector<TreeItem> children = it->second.children;
  for (TreeItem child : children) DeleteItem(child);
  if (std::vector<TreeItem>* siblings = ChildList(m_items.at(item).parent)) {
    siblings->erase(std::remove(siblings->begin(), siblings->end(), item), siblings->end());
  }
  // The item goes after its children, so no child is left pointing at a parent that is gone.
  m_items.erase(item);
  m_unordered.erase(item);
  Changed();
  return true;
}

void HierarchyTree::DeleteAllItems() {
  m_items.clear();
  m_roots.clear();
  // The handle counter is not reset, so handles from before the clear match no later item.
  m_unordered.clear();
  Changed();
}

bool HierarchyTree::SetItemText(TreeItem item, const std::string& text) {
  auto it = m_items.find(item);
  if (it == m_items.end()) return false;
  // An unchanged text keeps the order intact and needs no mark. A mark stays until the parent is
  // deleted or the tree is cleared.
  if (it->second.text != text) m_unordered.insert(it->second.parent);
  it->second.text = text;
  Changed();
  return true;
}

bool HierarchyTree::SetItemImage(TreeItem item, int image, int selectedImage) {
  auto it = m_items.find(item);
  if (it == m_items.end()) return false;
  it->second.image = image;
  it->second.selectedImage = selectedImage;
  Changed();
  return true;
}

void HierarchyTree::SetShown(bool shown) {
  if (m_shown == shown) return;
  m_shown = shown;
  if (m_onShown) m_onShown(shown);
}

const HierarchyTree::Item* HierarchyTree::GetItem(TreeItem item) const {
  auto it = m_items.find(item);
  return it == m_items.end() ? nullptr : &it->second;
}

std::string HierarchyTree::GetItemText(TreeItem item) const {
  const Item* it = GetItem(item);
  return it ? it->text : std::string();
}

TreeItem HierarchyTree::FindItemByText(const std::string& text) const {
  // A stack filled in reverse, so the first item is popped first and its children come before its
  // next sibling: with roots A and B and C under A, the visit runs A, C, B.
  std::vector<TreeItem> pending(m_roots.rbegin(), m_roots.rend());
  while (!pending.empty()) {
    const TreeItem item = pending.back();
    pending.pop_back();
    const Item* data = GetItem(item);
    if (!data) continue;
    if (data->text == text) return item;
    pending.insert(pending.end(), data->children.rbegin(), data->children.rend());
  }
  return kNoTreeItem;
}

const std::vector<TreeItem>& HierarchyTree::GetChildren(TreeItem parent) const {
  // Static, so the reference returned for an unknown parent outlives the call.
  static const std::vector<TreeItem> kNone;
  if (parent == kNoTreeItem) return m_roots;
  const Item* it = GetItem(parent);
  return it ? it->children : kNone;
}

}  // namespace qor
