#pragma once

#include <QPointer>
#include <functional>

#include "builder/mapedit/dem_importer.h"
#include "model/battlefield/map_authoring_ui.h"

class QDialog;
class QProgressDialog;
class QWidget;

namespace qor {

// The builder's answers to map authoring on its windows: the Please Wait
// window, the small dialogs and the import's two dialogs, each a view over
// its controller. The application hands it out (GetMapAuthoringUi) and
// passes it to the New Elevation Map command. `run` shows a modal dialog
// and answers its result (the program's modal runner; exec() when unset).
class QtMapAuthoring : public MapAuthoringUi, public DemImportDialogs {
 public:
  explicit QtMapAuthoring(QWidget* parent, std::function<int(QDialog&)> run = nullptr);
  ~QtMapAuthoring() override;

  void BeginWait(const std::string& text) override;
  void SetWaitProgress(int percent) override;
  bool WaitCancelled() override;
  void EndWait() override;
  bool AskContourInterval(int* tens) override;
  bool AskNumber(const std::string& prompt, double* value, int minimum, int maximum) override;
  bool AskAppearance(int* appearance) override;
  bool EditTerrainType(TerrainTypeValues* values) override;
  bool EditStructure(CTTCapStructure* structure) override;
  bool MapProduction(CMapProductionDialog& dialog) override;
  void ChooseRegion(CRegionChooserDialog& chooser) override;

 private:
  int Run(QDialog& dialog);

  QWidget* m_parent;
  std::function<int(QDialog&)> m_run;
  QPointer<QProgressDialog> m_wait;
};

}  // namespace qor
