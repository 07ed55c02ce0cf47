#pragma once

#include <string>
#include <vector>

#include "model/forces/ui/info_window.h"

class QLabel;
class QListWidget;
class QTabWidget;
class CQorDatabase;
class CUnit;

namespace qor {
class UnitsComponent;
class UnitInfoPage;

// The unit a window shows, by its address. The window never keeps the unit
// itself between refreshes: it looks it up afresh and closes when the
// address no longer names the unit it showed (deleted, or the lists
// renumbered).
class ShownUnit {
 public:
  void Set(int unitIndex, int unitArrayIndex, int side, UnitsComponent* units);
  // The unit, or null when it is gone.
  CUnit* Resolve(UnitsComponent* units) const;
  int m_unitIndex = -99;
  int m_unitArrayIndex = -99;
  int m_side = -99;

 private:
  const void* m_identity = nullptr;  // compared, never followed
  std::string m_name;
};

}  // namespace qor

// "Unit": the modeless window about a unit of another side: its vehicle,
// speed and status lines.
class CUnitInfoDialog : public qor::InfoWindowBase {
 public:
  explicit CUnitInfoDialog(QWidget* parent = nullptr) : InfoWindowBase(parent) {}

  // Makes the window when it is closed and takes the unit.
  void Open(int unitIndex, int unitArrayIndex, int side, qor::UnitsComponent* units);
  // Closes itself when the unit is gone, destroyed or invisible; else shows
  // its vehicle, speed and status.
  void Refresh(CQorDatabase* db, qor::UnitsComponent* units);

  const qor::ShownUnit& GetUnit() const { return m_unit; }
  // Its unit is gone, destroyed or invisible.
  bool ShowsNothing(qor::UnitsComponent* units) const;
  QLabel* m_vehicleName = nullptr;
  QLabel* m_speed = nullptr;
  QListWidget* m_status = nullptr;

 private:
  qor::ShownUnit m_unit;
};

// "Unit": the property sheet about a friendly unit: the unit page and one
// page per capability that has something to show.
class CInfoSheet : public qor::InfoWindowBase {
 public:
  explicit CInfoSheet(QWidget* parent = nullptr) : InfoWindowBase(parent) {}

  // Makes the window when it is closed and takes the unit.
  void Show(int unitIndex, int unitArrayIndex, int side, qor::UnitsComponent* units);
  // Closes itself when the unit is gone, destroyed or invisible; else adds
  // and removes the capability pages by the unit's capabilities and
  // refreshes the active page.
  void Refresh(CQorDatabase* db, qor::UnitsComponent* units);

  const qor::ShownUnit& GetUnit() const { return m_unit; }
  // While open: the tabs and the tab texts in order.
  QTabWidget* GetTabs() const { return m_tabs; }
  std::vector<std::string> TabTexts() const;
  // The page at a tab; null outside them.
  qor::UnitInfoPage* PageAt(int tab) const;

 private:
  void OnClosed() override;

  qor::ShownUnit m_unit;
  QTabWidget* m_tabs = nullptr;
  // Unit, personnel carrier, vehicle carrier, engineer, mine layer,
  // indirect fire, DF ammunition carrier, IF ammunition carrier.
  std::vector<qor::UnitInfoPage*> m_pages;
};
