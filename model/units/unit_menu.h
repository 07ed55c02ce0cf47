#pragma once

#include <string>

namespace qor {

// A popup menu as the unit's context menu needs it: items by position,
// popups inside it, and appended commands. The game's menus implement it.
class UnitMenu {
 public:
  virtual ~UnitMenu() = default;
  virtual int GetItemCount() const = 0;
  // The popup at a position; null when the item there is not a popup or the
  // position is outside the menu.
  virtual UnitMenu* GetSubMenu(int position) = 0;
  // Removes the item at a position (a popup with everything in it).
  virtual void DeleteItem(int position) = 0;
  virtual void AppendItem(const std::string& text, int command) = 0;
  virtual bool HasCommand(int command) const = 0;
};

// Positions in the first popup of the unit's context menu.
namespace unit_menu {
constexpr int kOrders = 6;   // "O&rders"
constexpr int kActions = 7;  // "Actions"
constexpr int kSop = 8;      // "&SOP"
}  // namespace unit_menu

}  // namespace qor
