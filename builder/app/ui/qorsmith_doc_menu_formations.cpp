// Unit > Formations: the template commands of both kinds.

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/qorsmith_doc_menu.h"

namespace qor {

// Registers the commands from a table, so a further one needs only a new row.
void RegisterFormationCommands(CommandTable& c, CQorsmithApp& app) {
  using F = CQorsmithDoc::FormationCommand;
  struct Row {
    int id;
    F command;
    // Tells the two template kinds apart: 2 for platoon, 4 for company.
    int kind;
  };
  static constexpr Row kRows[] = {
      {bid::kUnitFormationsAddPlatoon, F::kAdd, 2},       {bid::kUnitFormationsAddCompany, F::kAdd, 4},
      {bid::kUnitFormationsEditPlatoon, F::kEdit, 2},     {bid::kUnitFormationsEditCompany, F::kEdit, 4},
      {bid::kUnitFormationsCopyPlatoon, F::kCopy, 2},     {bid::kUnitFormationsCopyCompany, F::kCopy, 4},
      {bid::kUnitFormationsDeletePlatoon, F::kDelete, 2}, {bid::kUnitFormationsDeleteCompany, F::kDelete, 4},
  };
  for (const Row& r : kRows) {
    // Command and kind are copied so that the handler holds plain values: Edit Company, for
    // example, calls OnFormationTemplate with kEdit and 4.
    const F command = r.command;
    const int kind = r.kind;
    SetDocCommand(c, app, r.id, [command, kind](CQorsmithDoc& d) { d.OnFormationTemplate(command, kind); });
  }
}

}  // namespace qor
