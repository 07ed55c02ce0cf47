/*
 * Maps a menu id to its table of entries and searches those tables for a command's place. Each
 * table is a flat list in which depth alone expresses the nesting, so a path is rebuilt by walking
 * the entries in order.
 */
#include "builder/app/builder_commands.h"

#include "builder/app/builder_menu_tables.h"

namespace qor {

const std::vector<BuilderMenuEntry>* FindBuilderMenu(int menuId) {
  switch (menuId) {
    case static_cast<int>(BuilderMenuId::Full): return &FullBuilderMenu();
    case static_cast<int>(BuilderMenuId::Wizard): return &WizardBuilderMenu();
    case static_cast<int>(BuilderMenuId::Vantage): return &VantageBuilderMenu();
    default: return nullptr;
  }
}

const std::vector<BuilderMenuEntry>& BuilderMenu(BuilderMenuId menu) {
  // Needs one of the three named enum values; each has a case in the switch, so the pointer is not
  // null.
  return *FindBuilderMenu(static_cast<int>(menu));
}

std::string BuilderMenuPath(BuilderMenuId menu, int id) {
  // Submenus carry id 0, so a search for 0 would stop at a title.
  if (id == 0) return {};
  std::vector<std::string> titles;
  for (const BuilderMenuEntry& e : BuilderMenu(menu)) {
    if (!e.text) continue;
    // Cuts the trail back to the entry's parents: after Map > New, an entry "&Open..." at depth 1
    // keeps only "Map" and gives "Map > Open...".
    titles.resize(static_cast<size_t>(e.depth));
    std::string title;
    for (const char* c = e.text; *c; ++c)
      if (*c != '&') title += *c;
    titles.push_back(title);
    if (e.id != id) continue;
    std::string path;
    for (const std::string& t : titles) path += (path.empty() ? "" : " > ") + t;
    return path;
  }
  return {};
}

const std::vector<BuilderAccelerator>& BuilderAccelerators() {
  static const std::vector<BuilderAccelerator> table = {
      {"Ctrl+N", bid::kFileNew}, {"Ctrl+O", bid::kFileOpen},   {"Ctrl+C", bid::kEditCopy},
      {"Ctrl+X", bid::kEditCut}, {"Ctrl+V", bid::kEditPaste},  {"Ctrl+I", bid::kEditPasteInLine},
      {"Del", bid::kEditDelete}, {"P", bid::kEditShowPath},    {"F", bid::kActionsFireMission},
      {"G", bid::kTimeStart},    {"S", bid::kTimeStop},        {"M", bid::kViewOverviewMap},
      {"O", bid::kViewOptions},  {"X", bid::kViewZoomZoomOut}, {"Z", bid::kViewZoomZoomIn},
      {"Esc", bid::kEscape},
  };
  return table;
}

}  // namespace qor
