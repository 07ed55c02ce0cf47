#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class CQorDatabase;
class CUnit;

namespace qor {
class UnitsComponent;

// Model text (Windows-1252 bytes) for a control, and a control's text back.
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

// The list's lines, as the model's texts.
std::vector<std::string> ListLines(const QListWidget* list);
// Empties the list and adds the lines in order; the top line stays where it was.
void RefillList(QListWidget* list, const std::vector<std::string>& lines);
// Refills only when the lines differ from what the list holds, position by
// position, so that a list refreshed many times a second neither flickers
// nor loses its selection. True when it was refilled.
bool UpdateListIfChanged(QListWidget* list, const std::vector<std::string>& lines);

// A page of the unit information sheet: it shows, it changes nothing. The
// sheet hands it the unit (resolved afresh for every refresh, never kept
// between them) and refreshes it while it is the active page.
class UnitInfoPage : public QWidget {
 public:
  explicit UnitInfoPage(QWidget* parent = nullptr) : QWidget(parent) {}
  // The tab's text.
  virtual QString Caption() const = 0;
  // Leaves the controls as they are without a unit, a database or the
  // capability the page shows.
  virtual void Refresh(CUnit* unit, CQorDatabase* db, UnitsComponent* units, int unitIndex,
                       int unitArrayIndex) = 0;
};

}  // namespace qor

// "Unit": vehicle name, speed, status lines and weapon lines.
class CUnitPage : public qor::UnitInfoPage {
 public:
  explicit CUnitPage(QWidget* parent = nullptr);
  QString Caption() const override { return "Unit"; }
  void Refresh(CUnit* unit, CQorDatabase* db, qor::UnitsComponent* units, int unitIndex,
               int unitArrayIndex) override;

  QLabel* m_vehicleName;
  QLabel* m_speed;
  QListWidget* m_status;
  QListWidget* m_weapons;
};

// "Personnel Carrier", or in vehicle-carrier mode the vehicle carrier: the
// carried units' names and the carrier's status.
class CUCapPersonnelCarrierPage : public qor::UnitInfoPage {
 public:
  CUCapPersonnelCarrierPage(bool vehicleCarrier, QWidget* parent = nullptr);
  QString Caption() const override { return m_vehicleCarrier ? "Vehicle Carrier" : "Personnel Carrier"; }
  void Refresh(CUnit* unit, CQorDatabase* db, qor::UnitsComponent* units, int unitIndex,
               int unitArrayIndex) override;

  bool m_vehicleCarrier;
  QListWidget* m_carried;
  QLabel* m_statusText;
};

// "Engineer": breaches remaining and the engineer's status.
class CUCapEngineerPage : public qor::UnitInfoPage {
 public:
  explicit CUCapEngineerPage(QWidget* parent = nullptr);
  QString Caption() const override { return "Engineer"; }
  void Refresh(CUnit* unit, CQorDatabase* db, qor::UnitsComponent* units, int unitIndex,
               int unitArrayIndex) override;

  QLabel* m_count;
  QLabel* m_statusText;
};

// "Mine Layer": minefields remaining and the mine layer's status.
class CUCapMineLayerPage : public qor::UnitInfoPage {
 public:
  explicit CUCapMineLayerPage(QWidget* parent = nullptr);
  QString Caption() const override { return "Mine Layer"; }
  void Refresh(CUnit* unit, CQorDatabase* db, qor::UnitsComponent* units, int unitIndex,
               int unitArrayIndex) override;

  QLabel* m_count;
  QLabel* m_statusText;
};

// "Indirect Fire": the gun's ammunition lines and status, of the fixed gun
// or else the moving one.
class CUCapIndirectFirePage : public qor::UnitInfoPage {
 public:
  explicit CUCapIndirectFirePage(QWidget* parent = nullptr);
  QString Caption() const override { return "Indirect Fire"; }
  void Refresh(CUnit* unit, CQorDatabase* db, qor::UnitsComponent* units, int unitIndex,
               int unitArrayIndex) override;

  QListWidget* m_ammunition;
  QLabel* m_statusText;
};

// "DF Ammo Carrier", or in IF mode the indirect-fire ammunition carrier
// (its tab "IF Ammo Carrier"): the rounds carried.
class CUCapDFAmmoCarrierPage : public qor::UnitInfoPage {
 public:
  CUCapDFAmmoCarrierPage(bool indirectFire, QWidget* parent = nullptr);
  QString Caption() const override { return m_indirectFire ? "IF Ammo Carrier" : "DF Ammo Carrier"; }
  void Refresh(CUnit* unit, CQorDatabase* db, qor::UnitsComponent* units, int unitIndex,
               int unitArrayIndex) override;

  bool m_indirectFire;
  QListWidget* m_ammunition;
};
