#pragma once

#include <string>

class CQorsmithDoc;

namespace qor {

// The wizard menu's File > Import: a component file of another scenario
// loaded, then the component's files given the current scenario's names,
// so that File > Save writes the scenario's own set and leaves the imported
// files alone.
enum class WizardImport {
  kObstacles,
  kHoles,
  kEnvironment,
  kMissionFriendly,
  kMissionEnemy,
  kMissionNeutral,
  kOrder,
  kManeuverGraphics,
  kEnemySittemp,
};

// The command id of an import.
int WizardImportCommand(WizardImport kind);
// Obstacles, Holes, Maneuver Graphics and Enemy SITTEMP need the scenario's
// map named; the others are always available.
bool IsWizardImportEnabled(const CQorsmithDoc& doc, WizardImport kind);
// Whether the document itself has the import's open step (environment,
// the three missions, the order); the other four open through the view.
bool IsDocumentImport(WizardImport kind);
// The document's open step of an import, then the naming. False when the
// open step was refused, cancelled or failed; the naming runs either way.
bool RunDocumentImport(CQorsmithDoc& doc, WizardImport kind, const std::string& fileTitle,
                       const std::string& displayName);
// The naming step alone (after the view's open step): the imported
// component, when present, named after the file title (the missions and the
// order also take the display name). Nothing without a title.
void NameImportedComponent(CQorsmithDoc& doc, WizardImport kind, const std::string& fileTitle,
                           const std::string& displayName);

}  // namespace qor
