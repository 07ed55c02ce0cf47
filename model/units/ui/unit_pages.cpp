/*
 * Builds the tabs of the unit information sheet and copies a unit's state into them. Each page
 * constructor lays out its controls once and keeps pointers to those that change; Refresh then
 * reads the unit, or the one capability the page is about, and writes its text there. Model text
 * passes through ToQt on its way to a control. The unit and carrier pages refill their lists
 * whenever Refresh finds its data, while the ammunition pages go through UpdateListIfChanged. When
 * a needed pointer or capability is missing, Refresh returns early and the controls keep their
 * last text.
 */
#include "model/units/ui/unit_pages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "common/ui/qt_text.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_capability.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/unit.h"
#include "model/units/unit_cap_array.h"

namespace qor {

QString ToQt(const std::string& text) { return Text(text); }

std::string FromQt(const QString& text) { return Bytes(text); }

// Lines come back as displayed: RefillList has turned each tab into four spaces, so a model line
// with a tab does not equal the line read back here. A null list gives an empty vector.
std::vector<std::string> ListLines(const QListWidget* list) {
  std::vector<std::string> lines;
  if (!list) return lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(FromQt(list->item(i)->text()));
  return lines;
}

void RefillList(QListWidget* list, const std::vector<std::string>& lines) {
  if (!list) return;
  // Read before clear(), which empties the list and takes the selection with it; the value is put
  // back once the new lines are in.
  const int top = list->verticalScrollBar()->value();
  list->clear();
  for (const std::string& line : lines) {
    // The model's lines set their columns with tabs.
    list->addItem(ToQt(line).replace('\t', "    "));
  }
  list->verticalScrollBar()->setValue(top);
}

bool UpdateListIfChanged(QListWidget* list, const std::vector<std::string>& lines) {
  if (!list) return false;
  // The counts are compared first, so the loop can index `lines` by list position. An empty list
  // and no lines count as the same.
  bool same = list->count() == static_cast<int>(lines.size());
  for (int i = 0; same && i < list->count(); ++i) {
    // The model's line needs the same tab replacement as in RefillList; without it a line with a
    // tab would differ at every call and the list would be refilled each time.
    same = list->item(i)->text() == ToQt(lines[static_cast<size_t>(i)]).replace('\t', "    ");
  }
  if (same) return false;
  RefillList(list, lines);
  return true;
}

namespace {

// Half up for the speed field; a value out of any sensible range shows as its bound.
QString SpeedText(float speed) {
  // NaN, both infinities, zero and negative speeds show "0".
  if (!std::isfinite(speed) || speed <= 0.0f) return "0";
  // Capped before the cast, because converting a float beyond the range of int is undefined. Below
  // the cap, 12.5 becomes 13.0 and shows "13", while 0.4 becomes 0.9 and shows "0".
  if (speed > 1.0e6f) speed = 1.0e6f;
  return QString::number(static_cast<int>(speed + 0.5f));
}

// The group is a child of the page and the label a child of the group, so Qt deletes both with the
// page and the caller must not. `page` is passed besides `into` because `into` may be a layout not
// yet attached to the page.
QLabel* StatusBox(QWidget* page, QLayout* into) {
  auto* group = new QGroupBox("Status", page);
  auto* label = new QLabel(group);
  label->setWordWrap(true);
  auto* inner = new QVBoxLayout(group);
  inner->addWidget(label);
  into->addWidget(group);
  return label;
}

// Takes two grid rows, the title in `row` and the list in `row + 1`, so callers must leave both
// free.
QListWidget* TitledList(const QString& title, QWidget* page, QGridLayout* grid, int row, int column) {
  grid->addWidget(new QLabel(title, page), row, column);
  auto* list = new QListWidget(page);
  grid->addWidget(list, row + 1, column);
  return list;
}

}  // namespace

}  // namespace qor

using qor::FromQt;
using qor::ToQt;

// --- the unit page -------------------------------------------------------------------------------

CUnitPage::CUnitPage(QWidget* parent) : qor::UnitInfoPage(parent) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Vehicle:", this), 0, 0);
  m_vehicleName = new QLabel("Vehicle Name", this);
  grid->addWidget(m_vehicleName, 0, 1);
  auto* speedRow = new QHBoxLayout;
  speedRow->addWidget(new QLabel("Speed:", this));
  m_speed = new QLabel("####", this);
  m_speed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  speedRow->addWidget(m_speed);
  speedRow->addWidget(new QLabel("m/s", this));
  grid->addLayout(speedRow, 0, 2);
  m_status = qor::TitledList("Status", this, grid, 1, 0);
  // TitledList has put the list in column 0 alone; adding it again moves it so that it spans
  // columns 0 and 1, leaving column 2 to the weapons.
  grid->addWidget(m_status, 2, 0, 1, 2);
  m_weapons = qor::TitledList("Weapons", this, grid, 1, 2);
}

void CUnitPage::Refresh(CUnit* unit, CQorDatabase* db, qor::UnitsComponent*, int, int) {
  if (!unit || !db) return;
  CVehicle* vehicle = unit->GetVehicle(db);
  // Without the vehicle record nothing is written, not even the speed, so the page does not mix
  // two units' data.
  if (!vehicle) return;
  m_vehicleName->setText(ToQt(vehicle->m_name));
  m_speed->setText(qor::SpeedText(unit->m_speed));
  std::vector<std::string> status;
  unit->GetStatusText(&status, db);
  qor::RefillList(m_status, status);
  std::vector<std::string> weapons;
  unit->ListWeaponLines(&weapons, vehicle, db);
  qor::RefillList(m_weapons, weapons);
}

// --- carriers ---------------------------------------------------------------------------------------

CUCapPersonnelCarrierPage::CUCapPersonnelCarrierPage(bool vehicleCarrier, QWidget* parent)
    : qor::UnitInfoPage(parent), m_vehicleCarrier(vehicleCarrier) {
  auto* grid = new QGridLayout(this);
  m_carried = qor::TitledList("Carried Units", this, grid, 0, 0);
  auto* side = new QVBoxLayout;
  m_statusText = qor::StatusBox(this, side);
  grid->addLayout(side, 1, 1);
}

void CUCapPersonnelCarrierPage::Refresh(CUnit* unit, CQorDatabase* db, qor::UnitsComponent* units, int, int) {
  if (!unit || !db || !units) return;
  // The mode given to the constructor picks the capability here and the tab's text in Caption, so
  // the two agree.
  const int bit = m_vehicleCarrier ? qor::vcap::kVehicleCarrier : qor::vcap::kPersonnelCarrier;
  CUnitCapability* cap = unit->m_capabilities->FindCapability(bit);
  // Both kinds are personnel carriers underneath; the vehicle carrier answers
  // with its own limits.
  auto* carrier = dynamic_cast<CUCapPersonnelCarrier*>(cap);
  // dynamic_cast passes a null through, so this one test covers both a missing capability and one
  // of another type.
  if (!carrier) return;
  std::vector<std::string> names;
  carrier->ListCarriedNames(names, units);
  qor::RefillList(m_carried, names);
  // The unit's capability holds the state of play; its counterpart in the vehicle record is looked
  // up for the status text.
  CVCapPersonnelCarrier* vcap = carrier->FindVehicleCap(db, unit->m_vehicleIndex);
  m_statusText->setText(ToQt(carrier->GetStatusText(vcap, units)));
}

// --- engineer and mine layer ---------------------------------------------------------------------

namespace {

// Shared layout of the engineer and mine layer pages. The two labels go back through `count` and
// `status` into the page's own fields, so both must be valid addresses.
void CountAndStatus(QWidget* page, const QString& label, QLabel** count, QLabel** status) {
  auto* layout = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(label, page));
  *count = new QLabel("####", page);
  row->addWidget(*count);
  // The stretch takes the spare width and keeps the number next to its label.
  row->addStretch();
  layout->addLayout(row);
  *status = qor::StatusBox(page, layout);
}

}  // namespace

CUCapEngineerPage::CUCapEngineerPage(QWidget* parent) : qor::UnitInfoPage(parent) {
  CountAndStatus(this, "Breaches Remaining:", &m_count, &m_statusText);
}

void CUCapEngineerPage::Refresh(CUnit* unit, CQorDatabase*, qor::UnitsComponent*, int, int) {
  // The database is not needed on this page, so a null one does not stop the refresh.
  auto* engineer =
      unit ? dynamic_cast<CUCapEngineer*>(unit->m_capabilities->FindCapability(qor::vcap::kEngineer))
           : nullptr;
  if (!engineer) return;
  m_count->setText(QString::number(engineer->m_breachesRemaining));
  m_statusText->setText(ToQt(engineer->GetStatusText()));
}

CUCapMineLayerPage::CUCapMineLayerPage(QWidget* parent) : qor::UnitInfoPage(parent) {
  CountAndStatus(this, "Minefields Remaining:", &m_count, &m_statusText);
}

void CUCapMineLayerPage::Refresh(CUnit* unit, CQorDatabase*, qor::UnitsComponent*, int, int) {
  auto* layer =
      unit ? dynamic_cast<CUCapMineLayer*>(unit->m_capabilities->FindCapability(qor::vcap::kMineLayer))
           : nullptr;
  if (!layer) return;
  m_count->setText(QString::number(layer->m_minefieldsRemaining));
  m_statusText->setText(ToQt(layer->GetStatusText()));
}

// --- fire support --------------------------------------------------------------------------------

CUCapIndirectFirePage::CUCapIndirectFirePage(QWidget* parent) : qor::UnitInfoPage(parent) {
  auto* grid = new QGridLayout(this);
  m_ammunition = qor::TitledList("Ammunition", this, grid, 0, 0);
  auto* side = new QVBoxLayout;
  m_statusText = qor::StatusBox(this, side);
  grid->addLayout(side, 1, 1);
}

void CUCapIndirectFirePage::Refresh(CUnit* unit, CQorDatabase* db, qor::UnitsComponent*, int, int) {
  if (!unit || !db) return;
  CUnitCapability* cap = unit->m_capabilities->FindCapability(qor::vcap::kIndirectFire);
  // The moving gun is looked up only when there is no fixed one; a unit with both shows the fixed
  // gun.
  if (!cap) cap = unit->m_capabilities->FindCapability(qor::vcap::kMovingIndirectFire);
  auto* gun = dynamic_cast<CUCapIndirectFire*>(cap);
  if (!gun) return;
  std::vector<std::string> lines;
  gun->ListAmmunition(&lines, db);
  // Rewritten only on a change, so the user's selection survives refreshes in which no round was
  // spent.
  qor::UpdateListIfChanged(m_ammunition, lines);
  m_statusText->setText(ToQt(gun->GetStatusText(db, unit)));
}

CUCapDFAmmoCarrierPage::CUCapDFAmmoCarrierPage(bool indirectFire, QWidget* parent)
    : qor::UnitInfoPage(parent), m_indirectFire(indirectFire) {
  auto* layout = new QVBoxLayout(this);
  auto* titles = new QHBoxLayout;
  titles->addWidget(new QLabel("Ammunition", this));
  titles->addStretch();
  titles->addWidget(new QLabel("Number", this));
  layout->addLayout(titles);
  m_ammunition = new QListWidget(this);
  layout->addWidget(m_ammunition);
}

void CUCapDFAmmoCarrierPage::Refresh(CUnit* unit, CQorDatabase* db, qor::UnitsComponent*, int, int) {
  if (!unit || !db) return;
  // ListAmmunition is called through the base class, so either carrier kind serves without a cast.
  CUnitCapability* carrier = unit->m_capabilities->FindCapability(m_indirectFire ? qor::vcap::kIFAmmoCarrier
                                                                                 : qor::vcap::kDFAmmoCarrier);
  if (!carrier) return;
  std::vector<std::string> lines;
  carrier->ListAmmunition(&lines, db);
  qor::UpdateListIfChanged(m_ammunition, lines);
}
