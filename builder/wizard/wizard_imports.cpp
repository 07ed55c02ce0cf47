/*
 * Maps each wizard import to its menu command, to the condition that enables it and to the
 * document component it fills. An import the document can open itself runs through
 * RunDocumentImport, which opens first and then names the component. For the other kinds the
 * caller opens the file and calls NameImportedComponent afterwards. The open step comes first
 * because naming acts on whatever component the document holds at that moment.
 */
#include "builder/wizard/wizard_imports.h"

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "model/battlefield/environment.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"

namespace qor {

int WizardImportCommand(WizardImport kind) {
  switch (kind) {
    case WizardImport::kObstacles: return bid::kImportObstacles;
    case WizardImport::kHoles: return bid::kImportHoles;
    case WizardImport::kEnvironment: return bid::kImportEnvironment;
    case WizardImport::kMissionFriendly: return bid::kImportMissionFriendly;
    case WizardImport::kMissionEnemy: return bid::kImportMissionEnemy;
    case WizardImport::kMissionNeutral: return bid::kImportMissionNeutral;
    case WizardImport::kOrder: return bid::kImportOrder;
    case WizardImport::kManeuverGraphics: return bid::kImportManeuverGraphics;
    case WizardImport::kEnemySittemp: return bid::kImportEnemySittemp;
  }
  // Reached only by a value outside the enum. Without a default label the compiler can warn when a
  // new kind has no case.
  return 0;
}

bool IsDocumentImport(WizardImport kind) {
  switch (kind) {
    case WizardImport::kEnvironment:
    case WizardImport::kMissionFriendly:
    case WizardImport::kMissionEnemy:
    case WizardImport::kMissionNeutral:
    case WizardImport::kOrder: return true;
    default: return false;
  }
}

bool IsWizardImportEnabled(const CQorsmithDoc& doc, WizardImport kind) {
  // The map is asked about only for kinds the document cannot open itself, so a new kind left out
  // of IsDocumentImport needs a named map.
  return IsDocumentImport(kind) || doc.IsScenarioMapNamed();
}

bool RunDocumentImport(CQorsmithDoc& doc, WizardImport kind, const std::string& fileTitle,
                       const std::string& displayName) {
  bool opened = false;
  switch (kind) {
    case WizardImport::kEnvironment: opened = doc.OnEnvironmentOpen(); break;
    // The argument is the side: 0 friendly, 1 enemy, 2 neutral.
    case WizardImport::kMissionFriendly: opened = doc.OnMissionOpen(0); break;
    case WizardImport::kMissionEnemy: opened = doc.OnMissionOpen(1); break;
    case WizardImport::kMissionNeutral: opened = doc.OnMissionOpen(2); break;
    case WizardImport::kOrder: opened = doc.OnOpordOrderOpen(); break;
    // Leaves before the naming step, so a kind without a document open step changes no names here.
    default: return false;
  }
  // A component that was there before takes the scenario's names even when
  // nothing new was opened.
  NameImportedComponent(doc, kind, fileTitle, displayName);
  return opened;
}

void NameImportedComponent(CQorsmithDoc& doc, WizardImport kind, const std::string& fileTitle,
                           const std::string& displayName) {
  // Before the wizard named the scenario there is nothing to name after.
  if (fileTitle.empty()) return;
  // A component the document does not hold comes back null and is skipped, so a failed import into
  // an empty document names nothing.
  switch (kind) {
    case WizardImport::kObstacles:
      if (CQorObstacles* obstacles = doc.GetObstacles()) obstacles->NameFileSet(fileTitle);
      break;
    case WizardImport::kHoles:
      if (CQorHoles* holes = doc.GetHoles()) holes->NameFileSet(fileTitle);
      break;
    case WizardImport::kEnvironment:
      if (CQorEnvironment* env = doc.GetEnvironmentComponent()) env->NameFile(fileTitle);
      break;
    // The three sides share one missions component and the naming call takes no side, so importing
    // one side's mission names the set as a whole. The order, its graphics and the SITTEMP share
    // the OPORD component in the same way.
    case WizardImport::kMissionFriendly:
    case WizardImport::kMissionEnemy:
    case WizardImport::kMissionNeutral:
      if (CQorMissions* missions = doc.GetMissions()) missions->NameFileSet(fileTitle, displayName);
      break;
    case WizardImport::kOrder:
    case WizardImport::kManeuverGraphics:
    case WizardImport::kEnemySittemp:
      if (CQorOpord* opord = doc.GetOpord()) opord->NameFileSet(fileTitle, displayName);
      break;
  }
}

}  // namespace qor
