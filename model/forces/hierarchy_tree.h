#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qor {

// A handle of an item in a hierarchy tree; 0 is no item, and as a parent it
// stands for the root. Handles are never reused, so a handle kept after its
// item went away finds nothing.
using TreeItem = int;
constexpr TreeItem kNoTreeItem = 0;

// The items a side's hierarchy shows in its tree window: each with a parent,
// a text and an image (normal and selected), kept sorted by text among its
// siblings. The window draws from it; without a window it is all there is.
class HierarchyTree {
 public:
  struct Item {
    TreeItem parent = kNoTreeItem;
    std::string text;
    int image = 0;
    int selectedImage = 0;
    std::vector<TreeItem> children;  // in display order
  };

  // Inserts in sorted place among the parent's children: after every
  // sibling whose text does not sort after it, letters compared without
  // case. No item when the parent does not exist.
  TreeItem InsertItem(TreeItem parent, const std::string& text, int image, int selectedImage);
  // Removes the item and everything below it; false when there is no such item.
  bool DeleteItem(TreeItem item);
  void DeleteAllItems();
  bool SetItemText(TreeItem item, const std::string& text);
  bool SetItemImage(TreeItem item, int image, int selectedImage);

  // Null when there is no such item.
  const Item* GetItem(TreeItem item) const;
  bool Exists(TreeItem item) const { return GetItem(item) != nullptr; }
  // The children of an item, or the top-level items for kNoTreeItem.
  const std::vector<TreeItem>& GetChildren(TreeItem parent) const;
  int GetCount() const { return static_cast<int>(m_items.size()); }
  // The item's text; empty when there is no such item.
  std::string GetItemText(TreeItem item) const;
  // The first item with exactly that text, in display order; none.
  TreeItem FindItemByText(const std::string& text) const;

  // What the window sets: whether it is shown, the selected item (none when
  // nothing is selected) and the text of the item last right-clicked (empty
  // when that click hit no item, or before any).
  bool IsShown() const { return m_shown; }
  // Tells the shown hook when the state changes.
  void SetShown(bool shown);
  TreeItem GetSelectedItem() const { return Exists(m_selected) ? m_selected : kNoTreeItem; }
  void SelectItem(TreeItem item) { m_selected = item; }
  const std::string& GetContextText() const { return m_contextText; }
  void SetContextText(const std::string& text) { m_contextText = text; }

  // Called after the items change (inserted, deleted, text or image
  // rewritten): the window redraws from the model. Empty: nothing.
  void SetChangeHook(std::function<void()> hook) { m_onChange = std::move(hook); }
  // Called when the shown state changes, with the new state.
  void SetShownHook(std::function<void(bool)> hook) { m_onShown = std::move(hook); }

 private:
  std::vector<TreeItem>* ChildList(TreeItem parent);
  void Changed() const {
    if (m_onChange) m_onChange();
  }

  std::map<TreeItem, Item> m_items;
  std::vector<TreeItem> m_roots;
  // The parents (kNoTreeItem: the top level) whose children may be out of
  // order since a text was rewritten: an insert there walks them all; the
  // others are in order and an insert finds its place by halving.
  std::set<TreeItem> m_unordered;
  TreeItem m_next = 1;
  bool m_shown = false;
  TreeItem m_selected = kNoTreeItem;
  std::string m_contextText;
  std::function<void()> m_onChange;
  std::function<void(bool)> m_onShown;
};

}  // namespace qor
