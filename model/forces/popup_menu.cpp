/*
 * Builds context menus as plain data and composes the fixed menus for four menu ids. Each menu
 * owns its submenus, so a menu is a tree that is freed with its root. LoadHierarchyMenu hangs
 * everything under one untitled popup and calls the shared order and formation builders with one
 * of two sets of command ids. Callers can then extend the tree through the raw pointers that
 * AppendPopup and GetSubMenu give out. RenameEchelonWords stands apart and only rewrites words in
 * a name.
 */
#include "model/forces/popup_menu.h"

#include <utility>

#include "common/app_services.h"
#include "common/byte_string.h"

namespace qor {

// The pointer leads into m_items, so appending, inserting or removing an item can leave it
// dangling. Use it before the menu changes.
const PopupMenu::Item* PopupMenu::GetItem(int position) const {
  return position >= 0 && position < GetCount() ? &m_items[position] : nullptr;
}

PopupMenu* PopupMenu::GetSubMenu(int position) const {
  const Item* item = GetItem(position);
  return item ? item->popup.get() : nullptr;
}

void PopupMenu::AppendItem(const std::string& text, int id) {
  m_items.push_back(Item{text, id, false, nullptr});
}

void PopupMenu::AppendSeparator() { m_items.push_back(Item{"", 0, true, nullptr}); }

PopupMenu* PopupMenu::AppendPopup(const std::string& text) {
  m_items.push_back(Item{text, 0, false, std::make_unique<PopupMenu>()});
  // The submenu lives on the heap, so this pointer stays good when m_items grows and moves its
  // items. It dies with its item, for example in RemoveAt.
  return m_items.back().popup.get();
}

void PopupMenu::InsertItem(int position, const std::string& text, int id) {
  // A negative position also means the end: in a menu of 3 items, -1 and 7 both insert at 3.
  if (position < 0 || position > GetCount()) position = GetCount();
  m_items.insert(m_items.begin() + position, Item{text, id, false, nullptr});
}

bool PopupMenu::RemoveAt(int position) {
  if (position < 0 || position >= GetCount()) return false;
  // Erasing a submenu's item destroys the submenu and everything below it.
  m_items.erase(m_items.begin() + position);
  return true;
}

int PopupMenu::FindId(int id) const {
  for (int i = 0; i < GetCount(); ++i) {
    // Separators and submenus are stored with id 0, so without these tests a search for 0 could
    // stop at one of them. The search stays on this level and does not enter submenus.
    if (!m_items[i].separator && !m_items[i].popup && m_items[i].id == id) return i;
  }
  return -1;
}

std::vector<std::string> PopupMenu::Texts() const {
  std::vector<std::string> texts;
  for (const Item& item : m_items) texts.push_back(item.separator ? "-" : item.text);
  return texts;
}

namespace {

// Command ids of the two fixed submenus, hierarchy menu first.
struct OrderIds {
  // The two lists below fill these fields by position, so a field that is added or moved here
  // needs the same change in both. The seventh value, 33281 or 33282, lands in suppress.
  int stop, sprint, holdFire, defilade, smoke, radiate;
  int suppress, marchSpeed, hide, bypass, engage, dismount, noEmplace;
};
constexpr OrderIds kHierarchyIds{33126, 33127, 33128, 33129, 33340, 33406, 33281,
                                 33130, 33131, 33132, 33133, 33134, 33219};
constexpr OrderIds kNodeIds{33135, 33136, 33137, 33138, 33341, 33405, 33282,
                            33139, 33140, 33141, 33142, 33143, 33220};

void AppendOrderPopups(PopupMenu* menu, const OrderIds& ids) {
  PopupMenu* orders = menu->AppendPopup("&Orders");
  orders->AppendItem("&Stop", ids.stop);
  orders->AppendItem("S&print", ids.sprint);
  orders->AppendItem("&Hold Fire", ids.holdFire);
  orders->AppendItem("&Defilade", ids.defilade);
  orders->AppendSeparator();
  orders->AppendItem("S&moke", ids.smoke);
  orders->AppendItem("&Radiate", ids.radiate);
  PopupMenu* sop = menu->AppendPopup("&SOP");
  sop->AppendItem("Suppress", ids.suppress);
  sop->AppendItem("&March Speed", ids.marchSpeed);
  sop->AppendItem("&Hide On Contact", ids.hide);
  sop->AppendItem("&Bypass Obstacles", ids.bypass);
  sop->AppendItem("&Engage On Contact", ids.engage);
  sop->AppendSeparator();
  sop->AppendItem("&Dismount On Contact", ids.dismount);
  sop->AppendItem("D&o Not Emplace", ids.noEmplace);
}

}  // namespace

void AppendFormationPopups(PopupMenu* menu, int noFormationId, int noMissionId) {
  PopupMenu* formation = menu->AppendPopup("&Formation");
  formation->AppendItem("&None", noFormationId);
  formation->AppendSeparator();
  PopupMenu* mission = menu->AppendPopup("Mission");
  mission->AppendItem("&None", noMissionId);
  mission->AppendSeparator();
  // The submenu gets no handle here; a caller reaches it again by position with GetSubMenu.
  menu->AppendPopup("TACSOP")->AppendSeparator();
}

std::unique_ptr<PopupMenu> LoadHierarchyMenu(int menuId) {
  // The two ids of a pair give the same content; only the pair decides which items and command ids
  // are used.
  const bool hierarchy = menuId == 279 || menuId == 280;
  if (!hierarchy && menuId != 281 && menuId != 282) return nullptr;
  auto menu = std::make_unique<PopupMenu>();
  // The caller gets at the items with GetSubMenu(0), since the returned menu holds just this
  // popup.
  PopupMenu* popup = menu->AppendPopup("");
  if (hierarchy) {
    popup->AppendItem("Info...", 33216);
    popup->AppendItem("&Recall Detached", 33212);
    popup->AppendSeparator();
    AppendOrderPopups(popup, kHierarchyIds);
    popup->AppendSeparator();
    AppendFormationPopups(popup, 33165, 33227);
  } else {
    popup->AppendItem("Info...", 33218);
    popup->AppendItem("&Path Edit", 33209);
    popup->AppendSeparator();
    AppendOrderPopups(popup, kNodeIds);
    popup->AppendSeparator();
    popup->AppendItem("&Recall Detached", 33331);
    AppendFormationPopups(popup, 33166, 33228);
  }
  return menu;
}

std::string RenameEchelonWords(std::string name, int side) {
  const int setting = App().GetForceEchelonSetting(side);
  // A negative setting counts as unset and leaves the choice to the side, while any other setting
  // overrules it: side 1 with setting 0 takes the second branch. In the first branch "Platoon 2,
  // Company B" becomes "Company 2, Battalion B".
  if (setting == 1 || (setting < 0 && side == 1)) {
    // Companies first, so that no platoon becomes a battalion.
    ReplaceAll(name, "Company", "Battalion");
    ReplaceAll(name, "Platoon", "Company");
  } else {
    // Platoons keep their word here, so a name with both words can only change in its battalion
    // part.
    ReplaceAll(name, "Battalion", "Company");
  }
  return name;
}

}  // namespace qor
