#pragma once

#include <memory>
#include <string>

#include "model/forces/ui/main_shortcuts.h"

class QWidget;
class CHierarchyInfoSheet;
class CInfoSheet;
class CQorDatabase;
class CUnitInfoDialog;

namespace qor {
class UnitsComponent;

// The information windows the map view owns, one of each: the unit sheet
// for a friendly unit, the unit dialog for a unit of another side, the
// hierarchy sheet for a platoon or company. The view's Info command opens
// one, its refresh refreshes the open ones, and when the document's
// contents go it resets them, so that none outlives what it shows.
class InfoWindows {
 public:
  // `parent`: the map view, whose bottom the windows sit on; keys typed in
  // any of the three go first through `mainWindow`'s shortcuts.
  explicit InfoWindows(QWidget* parent, const MainWindowLink& mainWindow = {});
  ~InfoWindows();
  InfoWindows(const InfoWindows&) = delete;
  InfoWindows& operator=(const InfoWindows&) = delete;

  // The Info command on a unit: the hierarchy sheet closes; a friendly unit
  // gets the unit sheet (the unit dialog closes), another side's the unit
  // dialog (the sheet closes); the window is shown and refreshed and the
  // pick sound plays.
  void ShowUnit(int unitIndex, int unitArrayIndex, int side, CQorDatabase* db, UnitsComponent* units);
  // The Info command on a platoon or company, by its name.
  void ShowNode(const std::string& name, CQorDatabase* db, UnitsComponent* units);
  // Refreshes the first open window, in the order unit sheet, unit dialog,
  // hierarchy sheet (the view's refresh rule).
  void Refresh(CQorDatabase* db, UnitsComponent* units);
  // Every window closed: the document's contents go.
  void CloseAll();
  bool AnyOpen() const;

  CInfoSheet& UnitSheet() { return *m_sheet; }
  CUnitInfoDialog& UnitDialog() { return *m_dialog; }
  CHierarchyInfoSheet& HierarchySheet() { return *m_hierarchy; }

 private:
  std::unique_ptr<CInfoSheet> m_sheet;
  std::unique_ptr<CUnitInfoDialog> m_dialog;
  std::unique_ptr<CHierarchyInfoSheet> m_hierarchy;
};

}  // namespace qor
