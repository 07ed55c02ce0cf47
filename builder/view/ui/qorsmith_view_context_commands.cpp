// The context menus' commands on the command table: the unit menu, the
// hierarchy tree's menus and the map's platoon and company menus. Their
// work and rules are the window-free controller's.
#include <memory>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_context_commands.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/command_table.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"

namespace {

// The tree menus' cut buffer: the unit array and hierarchy the last Cut
// handed back, kept for as long as the view (a Paste merges copies of them,
// so the same cut pastes again).
struct TreeCutBuffer {
  std::unique_ptr<CUnitArray> units;
  std::unique_ptr<CHierarchyArray> hierarchy;
};

}  // namespace

void CQorsmithView::RegisterContextMenuCommands(qor::CommandTable& commands) {
  for (int id : qor::BuilderContextCommands::Ids()) {
    commands.SetHandler(
        id,
        [this, id] {
          // A key or a stale menu may arrive while the item is disabled;
          // the controller refuses it then.
          qor::BuilderContextCommands(Input()).Run(id);
        },
        [this, id]() -> qor::CommandTable::State {
          const qor::ContextCommandState s = qor::BuilderContextCommands(Input()).State(id);
          return {s.enabled, s.checked};
        },
        qor::BuilderContextCommands::IsCheckable(id));
  }

  RegisterTreeClipboardCommands(commands);
}

void CQorsmithView::RegisterTreeClipboardCommands(qor::CommandTable& commands) {
  namespace bid = qor::bid;
  auto buffer = std::make_shared<TreeCutBuffer>();
  auto units = [this]() -> CQorUnits* {
    CQorsmithDoc* doc = GetBuilderDocument();
    return doc && doc->IsPresent(CQorDoc::kUnits) ? doc->GetUnits() : nullptr;
  };
  auto database = [this]() -> CQorDatabase* {
    CQorsmithDoc* doc = GetBuilderDocument();
    return doc && doc->IsPresent(CQorDoc::kDatabase) ? doc->GetDatabase() : nullptr;
  };
  // Cut (mode 0) and Delete (mode 1): the component asks its own
  // questions; what it hands back replaces the buffer (Delete hands back
  // nothing, so the buffer is empty after it).
  auto exchange = [this, buffer, units, database](bool deleteItem) {
    CQorUnits* u = units();
    CQorDatabase* db = database();
    if (!u || !db) return;
    std::unique_ptr<CHierarchyArray> hierarchy;
    std::unique_ptr<CUnitArray> cutUnits;
    if (!u->CutHierarchyItem(db, &hierarchy, &cutUnits, deleteItem)) return;
    buffer->units.reset();
    buffer->hierarchy.reset();
    if (hierarchy && cutUnits) {
      buffer->units = std::move(cutUnits);
      buffer->hierarchy = std::move(hierarchy);
    }
    GetBuilderDocument()->SetModifiedFlag(true);
    RefreshView(false);
  };
  auto treeSelected = [units]() -> qor::CommandTable::State {
    CQorUnits* u = units();
    return {u && u->HasTreeSelection(), false};
  };
  commands.SetHandler(
      bid::kTreeMenuCut, [exchange] { exchange(false); }, treeSelected);
  commands.SetHandler(
      bid::kTreeMenuDelete, [exchange] { exchange(true); }, treeSelected);
  // Paste: the buffer's pair only when it holds both, else the component's
  // own cut item; at the selected node (279, 280) or at the top (277).
  auto paste = [this, buffer, units, database](bool atNode) {
    CQorUnits* u = units();
    CQorDatabase* db = database();
    CQorsmithDoc* doc = GetBuilderDocument();
    CQorGameMap* map = doc && doc->IsPresent(CQorDoc::kGameMap) ? doc->GetGameMap() : nullptr;
    if (!u || !db || !map) return;
    const bool both = buffer->units && buffer->hierarchy;
    std::unique_ptr<CTaskOrgArray> selection;
    if (!u->PasteHierarchyItem(db, map, &selection, both ? buffer->hierarchy.get() : nullptr,
                               both ? buffer->units.get() : nullptr, atNode))
      return;
    if (selection) {
      ClearSelection();
      m_tool.selection = std::move(selection);
      m_tool.selectionFlag = true;
      ApplyIconStyleToUnits();
      ApplyIconSizeToUnits();
      RefreshView(false);
    }
    doc->SetModifiedFlag(true);
  };
  auto pasteState = [buffer, units](bool needSelection) -> qor::CommandTable::State {
    CQorUnits* u = units();
    const bool held = buffer->units && buffer->hierarchy;
    return {u && (!needSelection || u->HasTreeSelection()) && (u->HasCutHierarchy() || held), false};
  };
  commands.SetHandler(
      bid::kTreeMenuPaste, [paste] { paste(true); }, [pasteState] { return pasteState(true); });
  commands.SetHandler(
      bid::kTreeMenuPasteBelow, [paste] { paste(false); }, [pasteState] { return pasteState(false); });

  // The element menu's Detach, the document's.
  commands.SetHandler(
      bid::kTreeMenuDetach,
      [this] {
        if (CQorsmithDoc* doc = GetBuilderDocument(); doc && doc->DetachFromTree()) RefreshView(false);
      },
      [this]() -> qor::CommandTable::State {
        CQorsmithDoc* doc = GetBuilderDocument();
        return {doc && doc->CanDetachFromTree(), false};
      });

  // A platoon's or company's map menu: the node the menu was opened for
  // written as a unit package.
  commands.SetHandler(
      bid::kMapMenuCreatePackage,
      [this] {
        CQorsmithDoc* doc = GetBuilderDocument();
        CHierarchyPlatoon* node = Input().ContextNode();
        if (doc && node) doc->CreateUnitPackage(node, this);
      },
      [this]() -> qor::CommandTable::State {
        CQorsmithDoc* doc = GetBuilderDocument();
        CHierarchyPlatoon* node = Input().ContextNode();
        return {doc && doc->GetUnits() && doc->GetDatabase() && CQorUnits::ApplyToHierarchyNode(node, this),
                false};
      });
}
