#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qor {

// A context menu without a window: items with their texts and command ids,
// separators and submenus, addressed by position. The map view shows it.
class PopupMenu {
 public:
  struct Item {
    std::string text;
    int id = 0;
    bool separator = false;
    std::unique_ptr<PopupMenu> popup;  // set for a submenu
  };

  int GetCount() const { return static_cast<int>(m_items.size()); }
  // Null outside 0..count-1.
  const Item* GetItem(int position) const;
  // The submenu at the position; null for a plain item or outside the menu.
  PopupMenu* GetSubMenu(int position) const;
  void AppendItem(const std::string& text, int id);
  void AppendSeparator();
  // Appends an empty submenu and gives it.
  PopupMenu* AppendPopup(const std::string& text);
  // Inserts before the position (at the end when it is past the last).
  void InsertItem(int position, const std::string& text, int id);
  // False outside the menu.
  bool RemoveAt(int position);
  // Position of the first item with that command id; -1.
  int FindId(int id) const;
  // The items' texts in order, "-" for a separator.
  std::vector<std::string> Texts() const;

 private:
  std::vector<Item> m_items;
};

// The hierarchy menus 279 and 280 and the path-node menus 281 and 282 as
// loaded: one top-level popup holding the fixed items. Null for any other id.
std::unique_ptr<PopupMenu> LoadHierarchyMenu(int menuId);

// Appends the "&Formation" and "Mission" submenus (each "&None" and a
// separator) and the "TACSOP" submenu (a separator) that a node fills.
void AppendFormationPopups(PopupMenu* menu, int noFormationId, int noMissionId);

// A template or AI order name as shown to the side: with the side's echelon
// setting 1 (or unset for the enemy) companies become battalions and
// platoons companies, otherwise battalions become companies.
std::string RenameEchelonWords(std::string name, int side);

}  // namespace qor
