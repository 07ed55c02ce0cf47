// Unit > Formations: the template commands of the units component.

#include "builder/app/qorsmith_doc.h"
#include "model/equipment/qor_database.h"
#include "model/scenario/qor_units.h"

// Add lists the units component under steps.create, the other commands under steps.needs. The work
// itself goes to RunCommand as a lambda. Without a database, Add and Edit get a null piece list,
// while Copy and Delete take no list at all.
bool CQorsmithDoc::OnFormationTemplate(FormationCommand command, int kind) {
  CommandSteps steps;
  if (command == FormationCommand::kAdd) {
    steps.create = kUnits;
  } else {
    steps.needs = {kUnits};
  }
  return RunCommand(steps, [this, command, kind] {
    CQorDatabase* db = GetDatabase();
    const CPieceArray* pieces = db ? db->GetPieceList() : nullptr;
    switch (command) {
      case FormationCommand::kAdd: return m_units->AddFormationTemplate(kind, pieces);
      case FormationCommand::kEdit: return m_units->EditFormationTemplate(kind, pieces);
      case FormationCommand::kCopy: return m_units->CopyFormationTemplate(kind);
      case FormationCommand::kDelete: return m_units->DeleteFormationTemplate(kind);
    }
    // Reached only by a command value outside the four cases.
    return false;
  });
}
