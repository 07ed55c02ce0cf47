#pragma once

#include <memory>
#include <string>
#include <vector>

class CHierarchyArray;
class CHierarchyPlatoon;
class CQorsmithDoc;
class CQorUnits;
class CTaskOrgArray;
class CUnit;

namespace qor {

class BuilderInput;
class PopupMenu;

// The state a context command shows in its menu.
struct ContextCommandState {
  bool enabled = false;
  bool checked = false;
};

// The commands of the builder view's context menus: the unit menu (274), the
// hierarchy tree's menus (277 to 280, acting on the tree's selected item)
// and the map menus of a platoon or company (281, 282, acting on the node
// the menu was opened for). The unit and the node are found again by
// identity when a command runs; one gone since its menu opened makes the
// command do nothing. Window-free, over the view's input and its tool state.
class BuilderContextCommands {
 public:
  explicit BuilderContextCommands(BuilderInput& input) : m_input(input) {}

  // Every command id handled here, and those that carry a check mark.
  static const std::vector<int>& Ids();
  static bool IsCheckable(int id);
  // Runs the command when it is enabled; false when nothing was done.
  bool Run(int id);
  ContextCommandState State(int id) const;

  // --- the menus (builder_context_menus.cpp) -------------------------------------------
  // The tree's menus 277 (no item), 278 (an element), 279 (a platoon), 280
  // (a company) and the map menus 281, 282 as loaded: one top-level popup;
  // null for any other id.
  static std::unique_ptr<PopupMenu> LoadContextMenu(int menuId);
  // A platoon's or company's tree menu or map menu with its Formation,
  // Mission and TACSOP lists filled by the node.
  static std::unique_ptr<PopupMenu> BuildTreeMenu(CHierarchyPlatoon& node, CQorUnits* units);
  static std::unique_ptr<PopupMenu> BuildMapMenu(CHierarchyPlatoon& node, CQorUnits* units);
  // The tree window's menu for the item of that text in a side's
  // hierarchy: 277 for no item (empty text), 278 for an element, 279 or 280
  // filled by the platoon or company; null for a text the hierarchy lacks.
  static std::unique_ptr<PopupMenu> BuildTreeItemMenu(const CHierarchyArray& hierarchy,
                                                      const std::string& text, CQorUnits* units);

  // The capability items carry the game's ids where the builder's menu has
  // its own (Do Not Emplace, Deploy Mines).
  static void UseBuilderCapabilityIds(PopupMenu& menu);

 private:
  // --- the unit menu (builder_context_unit.cpp) -------------------------------------
  bool RunUnitCommand(int id);
  ContextCommandState UnitState(int id) const;
  // --- the tree's and the map's platoon menus (builder_context_hierarchy.cpp) -----
  bool RunTreeCommand(int id);
  ContextCommandState TreeState(int id) const;
  bool RunMapCommand(int id);
  ContextCommandState MapState(int id) const;
  // The units of a changed node become the selection: the row's order tool
  // first switched on when it is off (`toolBit`, 0 none).
  void ShowNodeUnits(CHierarchyPlatoon* node, std::unique_ptr<CTaskOrgArray> list, int toolBit);
  // The order tool of a bit switched on as its main-menu command does: the
  // tools end, the tool goes on, the toolbar shows set 4, the selection goes.
  void SwitchOrderToolOn(int bit);
  bool IsOrderToolOn(int bit) const;

  CQorsmithDoc* Doc() const;
  CQorUnits* Units() const;

  BuilderInput& m_input;
};

}  // namespace qor
