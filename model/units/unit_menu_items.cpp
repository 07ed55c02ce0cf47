/*
 * Lets the capabilities of a unit edit its context menu without knowing PopupMenu: an adaptor
 * wraps the menu for one call and makes further adaptors for the popups inside it on request. The
 * same code turns a list of names into a popup with consecutive command numbers.
 */
#include "model/units/unit_menu_items.h"

#include <map>

#include "model/forces/popup_menu.h"
#include "model/units/unit.h"
#include "model/units/unit_menu.h"

namespace qor {

namespace {

// The unit menu as the capabilities see it: items by position in a popup.
class PopupUnitMenu : public UnitMenu {
 public:
  explicit PopupUnitMenu(PopupMenu* menu) : m_menu(menu) {}
  int GetItemCount() const override { return m_menu->GetCount(); }
  UnitMenu* GetSubMenu(int position) override {
    PopupMenu* sub = m_menu->GetSubMenu(position);
    if (!sub) return nullptr;
    // The adaptor is kept here because the caller gets a bare pointer, which stays good until that
    // popup is deleted or this adaptor goes.
    auto& adaptor = m_subs[sub];
    if (!adaptor) adaptor = std::make_unique<PopupUnitMenu>(sub);
    return adaptor.get();
  }
  void DeleteItem(int position) override {
    // Look the popup up before removing it: afterwards the position means another item.
    if (PopupMenu* sub = m_menu->GetSubMenu(position)) m_subs.erase(sub);
    m_menu->RemoveAt(position);
  }
  void AppendItem(const std::string& text, int command) override { m_menu->AppendItem(text, command); }
  bool HasCommand(int command) const override { return m_menu->FindId(command) >= 0; }

 private:
  PopupMenu* m_menu;
  std::map<PopupMenu*, std::unique_ptr<PopupUnitMenu>> m_subs;
};

}  // namespace

void AddCapabilityItems(PopupMenu& menu, const CUnit& unit) {
  PopupUnitMenu adaptor(&menu);
  unit.ForwardToCapabilities(&adaptor);
}

std::unique_ptr<PopupMenu> BuildPickListMenu(const std::vector<std::string>& names, int firstId, int limit) {
  auto menu = std::make_unique<PopupMenu>();
  // With firstId 100 and limit 3, five names give commands 100, 101 and 102.
  for (int i = 0; i < static_cast<int>(names.size()) && i < limit; ++i)
    menu->AppendItem(names[static_cast<size_t>(i)], firstId + i);
  return menu;
}

}  // namespace qor
