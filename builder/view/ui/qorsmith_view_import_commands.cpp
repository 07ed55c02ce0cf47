// The wizard menu's File > Import of obstacles, holes, maneuver graphics and
// the enemy SITTEMP: the view's own open command, then the component named
// after the scenario, so that File > Save writes the scenario's own files.
#include "builder/app/builder_host.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/ui/qorsmith_view.h"
#include "builder/wizard/wizard_imports.h"
#include "gui/command_table.h"

void CQorsmithView::RegisterImportCommands(qor::CommandTable& c) {
  using qor::WizardImport;
  const std::pair<WizardImport, std::function<void()>> imports[] = {
      {WizardImport::kObstacles, [this] { OnObstacleArrayOpen(); }},
      {WizardImport::kHoles, [this] { OnHoleArrayOpen(); }},
      {WizardImport::kManeuverGraphics, [this] { OnOverlayGraphicsOpen(0); }},
      {WizardImport::kEnemySittemp, [this] { OnOverlayGraphicsOpen(1); }},
  };
  for (const auto& entry : imports) {
    const WizardImport kind = entry.first;
    std::function<void()> open = entry.second;
    ViewCommand v;
    v.action = [this, kind, open](bool) {
      // Whatever the open step did, a present component takes the names.
      open();
      CQorsmithDoc* doc = GetBuilderDocument();
      qor::BuilderHost* host = qor::Builder();
      if (doc && host)
        qor::NameImportedComponent(*doc, kind, host->GetScenarioFileTitle(), host->GetScenarioDisplayName());
    };
    v.enabled = [this, kind] {
      const CQorsmithDoc* doc = GetBuilderDocument();
      return doc && qor::IsWizardImportEnabled(*doc, kind);
    };
    SetViewCommand(c, qor::WizardImportCommand(kind), std::move(v));
  }
}
