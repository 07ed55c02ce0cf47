// The map view's popup menus of a platoon or company symbol and of its path
// nodes: the formation, mission and TACSOP submenus the node fills.
#include <string>
#include <vector>

#include "model/forces/hierarchy_platoon.h"
#include "model/forces/popup_menu.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/units/units_component.h"

namespace {

// BOS flags of the forces that take a support-by-fire or defensive area
// (attack, anti-tank, dismount, recon, rotary wing, troop carriers,
// engineer) and of those that take a position area (artillery, air defense).
constexpr int kSbfForces = 0x72D;
constexpr int kPositionAreaForces = 0x42;
// A submenu lists at most this many names.
constexpr int kMaxMenuNames = 20;

int FindSeparator(const qor::PopupMenu& menu) {
  for (int i = 0; i < menu.GetCount(); ++i) {
    if (menu.GetItem(i)->separator) return i;
  }
  return -1;
}

void AppendNames(qor::PopupMenu* menu, const std::vector<std::string>& names, int firstId, int side) {
  for (int i = 0; i < static_cast<int>(names.size()) && i < kMaxMenuNames; ++i) {
    menu->AppendItem(qor::RenameEchelonWords(names[i], side), firstId + i);
  }
}

}  // namespace

int CHierarchyPlatoon::FillOrderMenus(qor::PopupMenu* menu, qor::UnitsComponent* units, int firstPosition,
                                      int sbfId, int positionAreaId, int formationId, int missionId,
                                      int tacSopId) {
  if (!units || !menu) return 0;
  qor::PopupMenu* popup = menu->GetSubMenu(0);
  qor::PopupMenu* formations = popup ? popup->GetSubMenu(firstPosition) : nullptr;
  if (!formations) return 0;
  if (const CFormationTemplateArray* list = units->GetFormationTemplates()) {
    std::vector<std::string> templates;
    list->ListNames(GetUnitSize(), &templates, m_c2Mask, false);
    if (m_hasLeader) {
      // The areas go after "&None", before its separator.
      if (m_bosFlags & kSbfForces) formations->InsertItem(FindSeparator(*formations), "&SBF/Defense", sbfId);
      if (m_bosFlags & kPositionAreaForces) {
        formations->InsertItem(FindSeparator(*formations), "&Position Area", positionAreaId);
      }
      AppendNames(formations, templates, formationId, m_side);
      if (templates.empty()) formations->RemoveAt(FindSeparator(*formations));
    } else {
      formations->RemoveAt(FindSeparator(*formations));
    }
  }

  CUnitOrderArray* sop = units->GetOrderSOPList();
  if (!sop) return 1;
  std::vector<std::string> orders;
  sop->ListAIOrderNames(&orders, m_c2Mask, GetUnitSize(), m_bosFlags);
  qor::PopupMenu* missions = popup->GetSubMenu(firstPosition + 1);
  if (!missions) return 0;
  if (m_hasLeader && !orders.empty()) {
    AppendNames(missions, orders, missionId, m_side);
  } else {
    missions->RemoveAt(FindSeparator(*missions));
  }
  // Tactical SOPs are offered whether or not the node has a leader.
  qor::PopupMenu* tacSops = popup->GetSubMenu(firstPosition + 2);
  if (!tacSops) return 0;
  tacSops->RemoveAt(0);
  if (orders.empty()) {
    popup->RemoveAt(firstPosition + 2);
  } else {
    AppendNames(tacSops, orders, tacSopId, m_side);
  }
  return 1;
}

int CHierarchyPlatoon::BuildHierarchyMenu(qor::PopupMenu* menu, qor::UnitsComponent* units) {
  return FillOrderMenus(menu, units, 6, 33284, 33286, 33167, 33229, 33289);
}

int CHierarchyPlatoon::BuildNodeMenu(qor::PopupMenu* menu, qor::UnitsComponent* units) {
  return FillOrderMenus(menu, units, 7, 33287, 33288, 33187, 33249, 33309);
}

namespace {

// Where the first popup holds its "&Formation" submenu; -1.
int FormationPosition(const qor::PopupMenu* menu) {
  const qor::PopupMenu* popup = menu ? menu->GetSubMenu(0) : nullptr;
  for (int i = 0; popup && i < popup->GetCount(); ++i) {
    const qor::PopupMenu::Item* item = popup->GetItem(i);
    if (item->popup && item->text == "&Formation") return i;
  }
  return -1;
}

}  // namespace

int CHierarchyPlatoon::FillTreeMenuLists(qor::PopupMenu* menu, qor::UnitsComponent* units) {
  const int at = FormationPosition(menu);
  return at < 0 ? 0 : FillOrderMenus(menu, units, at, 33284, 33286, 33167, 33229, 33289);
}

int CHierarchyPlatoon::FillMapMenuLists(qor::PopupMenu* menu, qor::UnitsComponent* units) {
  const int at = FormationPosition(menu);
  return at < 0 ? 0 : FillOrderMenus(menu, units, at, 33287, 33288, 33187, 33249, 33309);
}
