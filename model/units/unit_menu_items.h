#pragma once

#include <memory>
#include <string>
#include <vector>

class CUnit;

namespace qor {

class PopupMenu;

// A unit's capabilities add their items (Mount, Fire Mission, Smoke ...) to
// its loaded context menu, whose first popup holds the Orders, Actions and
// SOP popups at their fixed positions; an Actions popup left empty goes.
// Both programs' unit menus take their entries this way.
void AddCapabilityItems(PopupMenu& menu, const CUnit& unit);

// A pick list's popup: one item per name, at most `limit`, item i carrying
// command firstId + i.
std::unique_ptr<PopupMenu> BuildPickListMenu(const std::vector<std::string>& names, int firstId, int limit);

}  // namespace qor
