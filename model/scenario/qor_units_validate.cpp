// The builder's checks of the units component after a load or a database
// change, and the check that no platoon or company name is used by two
// sides.

#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_name_index.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

namespace {

constexpr const char* kSideHeaders[3] = {
    "UNDEFINED VEHICLES FOUND IN FRIENDLY UNIT ARRAY!\r\n\r\n",
    "UNDEFINED VEHICLES FOUND IN ENEMY UNIT ARRAY!\r\n\r\n",
    // The neutral report opens with the enemy's header, as it always has.
    "UNDEFINED VEHICLES FOUND IN ENEMY UNIT ARRAY!\r\n\r\n",
};

// The platoons and companies directly under the hierarchy, each company
// followed by its platoons; elements are not named across sides.
std::vector<CHierarchyPlatoon*> NamedNodes(const CHierarchyArray& hierarchy) {
  std::vector<CHierarchyPlatoon*> nodes;
  for (const auto& child : hierarchy.Children()) {
    if (auto* company = dynamic_cast<CHierarchyCompany*>(child.get())) {
      nodes.push_back(company);
      for (const auto& inner : company->Children()) {
        if (auto* platoon = dynamic_cast<CHierarchyPlatoon*>(inner.get())) nodes.push_back(platoon);
      }
    } else if (auto* platoon = dynamic_cast<CHierarchyPlatoon*>(child.get())) {
      nodes.push_back(platoon);
    }
  }
  return nodes;
}

}  // namespace

void CQorUnits::ValidateWithDatabase(CQorDatabase* db, CQorGameMap* map) {
  std::string reports[3];
  bool found[3] = {false, false, false};
  for (int side : {0, 1, 2}) {
    const std::vector<CUnitArray*> lists = SideLists(side);
    reports[side] = kSideHeaders[side];
    for (size_t plan = 0; plan < lists.size(); ++plan) {
      if (lists[plan]->RebuildInvalidUnits(static_cast<int>(plan), db, &reports[side])) found[side] = true;
      lists[plan]->ReloadGraphicsAll(db);
      lists[plan]->ClampToMapAll(map);
    }
  }
  MakeHierarchyNamesUnique();
  for (int side : {0, 1, 2}) {
    CHierarchyArray* hierarchy = PresentHierarchy(side);
    if (!hierarchy) continue;
    // Symbols built for the former database are built again when drawn.
    hierarchy->ReleaseGraphics();
    // An open tree shows the checked names and symbols.
    qor::HierarchyTreeWindow* window = hierarchy->GetTreeWindow();
    if (window && window->IsOpen()) {
      window->Close();
      window->Open();
      m_treeSide = side;
      m_treeShown = 1;
    }
  }
  RelinkCarriers();
  RefreshHierarchyTrees(db);
  std::string text;
  for (int side : {0, 1, 2}) {
    if (found[side]) text += reports[side] + "\r\n";
  }
  if (!text.empty() && qor::HasApp()) qor::App().ShowTextWindow(text);
}

void CQorUnits::MakeHierarchyNamesUnique() {
  if (!qor::HasApp()) return;
  qor::AppServices& app = qor::App();
  // Each side's names as a walk finds them, made at the walk's start: a
  // side of thousands of nodes is not walked again for every node of the
  // others, and nothing is renamed before the walk starts again.
  std::unique_ptr<qor::HierarchyNameIndex> names[3];
  auto usedElsewhere = [&](const std::string& name, int side) {
    for (int other : {0, 1, 2}) {
      if (other == side) continue;
      const CHierarchyArray* hierarchy = PresentHierarchy(other);
      if (!hierarchy) continue;
      if (!names[other]) names[other] = std::make_unique<qor::HierarchyNameIndex>(*hierarchy);
      if (names[other]->IsUsed(name, nullptr)) return true;
    }
    return false;
  };
  // A rename starts the walk again; a name given is compared only then.
  for (bool renamed = true; renamed;) {
    renamed = false;
    for (auto& index : names) index.reset();
    for (int side = 0; side < 3 && !renamed; ++side) {
      const CHierarchyArray* hierarchy = PresentHierarchy(side);
      if (!hierarchy) continue;
      for (CHierarchyPlatoon* node : NamedNodes(*hierarchy)) {
        while (usedElsewhere(node->m_name, side)) {
          if (app.MessageBox(
                  "This hierarchy name exists in another faction.\nDo you want to choose another one?",
                  "Error!", qor::MsgButtons::YesNo, qor::MsgIcon::Error) != qor::MsgResult::Yes)
            return;
          std::string name = node->m_name;
          if (!app.AskText("Enter a new name", "New Name", name)) return;
          if (name == node->m_name) continue;
          node->m_name = name;
          qor::NoteHierarchyChange();
          UpdatePlatoonTreeItem(node);
          renamed = true;
          break;
        }
        if (renamed) break;
      }
    }
  }
}
