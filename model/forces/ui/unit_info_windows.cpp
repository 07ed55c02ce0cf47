/*
 * Drives two modeless windows about one unit: a small dialog with vehicle, speed and status lines,
 * and a tabbed sheet whose pages follow the unit's capabilities. Opening either records the unit's
 * address and builds widgets with placeholder content; a Refresh call has to fill them. Each
 * Refresh looks the unit up again through ShownUnit and closes the window when it is gone,
 * destroyed or invisible. The sheet also refreshes itself when another tab comes to the front.
 */
#include "model/forces/ui/unit_info_windows.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "common/app_services.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_capability.h"
#include "model/units/ui/unit_pages.h"
#include "model/units/unit.h"
#include "model/units/units_component.h"

namespace qor {

void ShownUnit::Set(int unitIndex, int unitArrayIndex, int side, UnitsComponent* units) {
  m_unitIndex = unitIndex;
  m_unitArrayIndex = unitArrayIndex;
  m_side = side;
  const CUnit* unit = units ? units->GetUnit(unitIndex, unitArrayIndex, side) : nullptr;
  // A lookup that finds nothing leaves a null identity, so every later Resolve answers null and
  // the next Refresh closes the window.
  m_identity = unit;
  m_name = unit ? unit->m_name : std::string();
}

CUnit* ShownUnit::Resolve(UnitsComponent* units) const {
  if (!units || !m_identity) return nullptr;
  CUnit* unit = units->GetUnit(m_unitIndex, m_unitArrayIndex, m_side);
  // Pointer and name must both match: after a renumbering the same indices can give another unit,
  // and a new unit may be allocated where the old one stood. A unit renamed while shown therefore
  // counts as gone too.
  return unit && unit == m_identity && unit->m_name == m_name ? unit : nullptr;
}

namespace {

bool IsGoneFromView(const CUnit* unit) { return !unit || unit->m_destroyed || unit->m_lockedInvisible; }

}  // namespace

}  // namespace qor

// --- the unit dialog ---------------------------------------------------------------------------

void CUnitInfoDialog::Open(int unitIndex, int unitArrayIndex, int side, qor::UnitsComponent* units) {
  m_unit.Set(unitIndex, unitArrayIndex, side, units);
  Create("Unit", [this](QDialog* window) {
    auto* grid = new QGridLayout(window);
    grid->addWidget(new QLabel("Vehicle:", window), 0, 0);
    m_vehicleName = new QLabel("Vehicle Name", window);
    grid->addWidget(m_vehicleName, 0, 1);
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(new QLabel("Speed:", window));
    m_speed = new QLabel("####", window);
    m_speed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    speedRow->addWidget(m_speed);
    speedRow->addWidget(new QLabel("m/s", window));
    grid->addLayout(speedRow, 0, 2);
    grid->addWidget(new QLabel("Status", window), 1, 0);
    m_status = new QListWidget(window);
    grid->addWidget(m_status, 2, 0, 1, 3);
    window->resize(420, 200);
  });
  ShowInPlace();
}

bool CUnitInfoDialog::ShowsNothing(qor::UnitsComponent* units) const {
  return qor::IsGoneFromView(m_unit.Resolve(units));
}

void CUnitInfoDialog::Refresh(CQorDatabase* db, qor::UnitsComponent* units) {
  if (!IsOpen()) return;
  CUnit* unit = m_unit.Resolve(units);
  if (qor::IsGoneFromView(unit)) {
    Close();
    return;
  }
  if (!db) return;
  // When no vehicle is found, the name and speed keep their last texts while the status lines are
  // still renewed.
  if (const CVehicle* vehicle = unit->GetVehicle(db)) {
    m_vehicleName->setText(qor::ToQt(vehicle->m_name));
    const float speed = unit->m_speed;
    // Rounds to the nearest whole number: 12.4 becomes 12 and 12.5 becomes 13. Zero, negative,
    // infinite and NaN speeds show 0, and the cap at one million keeps the cast within the range
    // of int.
    const int shown =
        std::isfinite(speed) && speed > 0.0f ? static_cast<int>(std::min(speed, 1.0e6f) + 0.5f) : 0;
    m_speed->setText(QString::number(shown));
  }
  std::vector<std::string> lines;
  unit->GetStatusText(&lines, db);
  qor::RefillList(m_status, lines);
}

// --- the unit sheet --------------------------------------------------------------------------------

namespace {

// The pages in the sheet's order, with the capability bits that call for each.
constexpr int kPageBits[] = {
    -1,  // the unit page, always
    qor::vcap::kPersonnelCarrier,
    qor::vcap::kVehicleCarrier,
    qor::vcap::kEngineer,
    qor::vcap::kMineLayer,
    qor::vcap::kIndirectFire | qor::vcap::kMovingIndirectFire,
    qor::vcap::kDFAmmoCarrier,
    qor::vcap::kIFAmmoCarrier,
};

}  // namespace

void CInfoSheet::Show(int unitIndex, int unitArrayIndex, int side, qor::UnitsComponent* units) {
  m_unit.Set(unitIndex, unitArrayIndex, side, units);
  Create("Unit", [this](QDialog* window) {
    auto* layout = new QVBoxLayout(window);
    m_tabs = new QTabWidget(window);
    layout->addWidget(m_tabs);
    // Refresh pairs this list with kPageBits by index, so both must keep the same order and
    // length.
    m_pages = {new CUnitPage(window),
               new CUCapPersonnelCarrierPage(false, window),
               new CUCapPersonnelCarrierPage(true, window),
               new CUCapEngineerPage(window),
               new CUCapMineLayerPage(window),
               new CUCapIndirectFirePage(window),
               new CUCapDFAmmoCarrierPage(false, window),
               new CUCapDFAmmoCarrierPage(true, window)};
    // These pages are already children of the window; one left visible without a tab would be
    // drawn over the sheet.
    for (size_t i = 1; i < m_pages.size(); ++i) m_pages[i]->hide();
    m_tabs->addTab(m_pages[0], m_pages[0]->Caption());
    // A page brought to the front shows the unit as it is now, from the
    // document's components as they are now.
    QObject::connect(m_tabs, &QTabWidget::currentChanged, window, [this](int) {
      if (qor::HasApp()) Refresh(qor::App().GetDatabase(), qor::App().GetUnitsComponent());
    });
    window->resize(560, 260);
  });
  ShowInPlace();
}

void CInfoSheet::OnClosed() {
  // The pages die with their parent window, so only the pointers are dropped; TabTexts and PageAt
  // then answer empty and null.
  m_tabs = nullptr;
  m_pages.clear();
}

std::vector<std::string> CInfoSheet::TabTexts() const {
  std::vector<std::string> texts;
  for (int i = 0; m_tabs && i < m_tabs->count(); ++i) texts.push_back(qor::FromQt(m_tabs->tabText(i)));
  return texts;
}

qor::UnitInfoPage* CInfoSheet::PageAt(int tab) const {
  return m_tabs ? dynamic_cast<qor::UnitInfoPage*>(m_tabs->widget(tab)) : nullptr;
}

void CInfoSheet::Refresh(CQorDatabase* db, qor::UnitsComponent* units) {
  if (!IsOpen()) return;
  CUnit* unit = m_unit.Resolve(units);
  if (qor::IsGoneFromView(unit)) {
    Close();
    return;
  }
  GetWindow()->setWindowTitle(qor::ToQt(unit->m_name));
  const int bits = unit->GetCapabilityBits();
  // Adding or removing a page moves the current tab: no refresh on the way.
  const bool blocked = m_tabs->blockSignals(true);
  for (size_t i = 1; i < m_pages.size(); ++i) {
    qor::UnitInfoPage* page = m_pages[i];
    // One matching bit is enough: the page at index 5 is wanted for either indirect fire bit.
    const bool wanted = (bits & kPageBits[i]) != 0;
    const int at = m_tabs->indexOf(page);
    if (wanted && at < 0) {
      m_tabs->addTab(page, page->Caption());
    } else if (!wanted && at >= 0) {
      // removeTab does not delete the page, so it can be added again if the capability returns.
      m_tabs->removeTab(at);
      page->hide();
    }
  }
  m_tabs->blockSignals(blocked);
  // Only the front page is refreshed; the others wait for the tab change that shows them. If a
  // removal switched tabs while signals were blocked, this call fills the new front page.
  if (qor::UnitInfoPage* page = PageAt(m_tabs->currentIndex()))
    page->Refresh(unit, db, units, m_unit.m_unitIndex, m_unit.m_unitArrayIndex);
}
