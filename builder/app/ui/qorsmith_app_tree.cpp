// The builder's hierarchy tree windows: the Unit Hierarchy window over a
// side's force with the builder's context menus, its commands run through
// the main frame's command table as the menu bar's are.
#include <QAbstractScrollArea>
#include <QTimer>

#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/builder_context_commands.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/command_table.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/popup_menu.h"
#include "model/forces/task_org_array.h"
#include "model/forces/ui/unit_hierarchy_dialog.h"
#include "model/scenario/qor_units.h"

// Builds the hierarchy window for one side's force and links it to the main frame and the map
// view. The window reads menu states from the frame's command table, and PostMenuCommand later
// runs the chosen command on that same table. Selections go to the view's input object through
// SelectTaskOrgInView. The menu provider keeps the raw hierarchy pointer, so the hierarchy must
// outlive the window; a null one gives no window.
std::unique_ptr<qor::HierarchyTreeWindow> CQorsmithApp::CreateHierarchyTreeWindow(
    CHierarchyArray* hierarchy) {
  if (!hierarchy) return nullptr;
  qor::MainWindowLink link;
  link.commandState = [this](int id) {
    if (!m_frame) return qor::MenuCommandState{};
    const qor::CommandTable::State state = m_frame->Commands().StateOf(id);
    return qor::MenuCommandState{state.enabled, state.checked};
  };
  auto window = std::make_unique<CUnitHierarchyDialog>(
      hierarchy, DialogParent(),
      [this]() -> QWidget* {
        CQorsmithView* view = m_frame ? m_frame->MapView() : nullptr;
        return view ? view->viewport() : nullptr;
      },
      std::move(link));
  window->SetMenuProvider([this, hierarchy](const std::string& text) {
    // Looked up each time a menu is built, so the menu uses the document's present units, or null
    // when it has none.
    CQorUnits* units = BuilderDocument().IsPresent(CQorDoc::kUnits) ? BuilderDocument().GetUnits() : nullptr;
    return qor::BuilderContextCommands::BuildTreeItemMenu(*hierarchy, text, units);
  });
  return window;
}

void CQorsmithApp::PostMenuCommand(int commandId) {
  if (!m_frame) return;
  // After the menu that chose it has closed.
  QTimer::singleShot(0, m_frame.get(), [this, commandId] {
    // The frame is also the timer's context object, so Qt drops the call if the frame is destroyed
    // first.
    if (m_frame) m_frame->Commands().Run(commandId);
  });
}

int CQorsmithApp::SelectTaskOrgInView(CHierarchyPlatoon* node, std::unique_ptr<CObject> group, bool centre) {
  CQorsmithView* view = m_frame ? m_frame->MapView() : nullptr;
  auto* list = dynamic_cast<CTaskOrgArray*>(group.get());
  if (!view || !list) return 0;
  // Released only after both checks: on the early return the group still owns the object and frees
  // it. From here the new CTaskOrgArray pointer is the sole owner.
  group.release();
  int bit = 0;
  view->Input().SelectTaskOrg(node, std::unique_ptr<CTaskOrgArray>(list), &bit, centre, centre);
  return bit;
}
