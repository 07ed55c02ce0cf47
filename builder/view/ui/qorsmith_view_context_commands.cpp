// The context menus' commands on the command table: the unit menu, the
// hierarchy tree's menus and the map's platoon and company menus. Their
// work and rules are the window-free controller's.
#include "builder/view/builder_context_commands.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/command_table.h"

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
}
