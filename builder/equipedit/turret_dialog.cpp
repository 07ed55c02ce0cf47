/*
 * Copies a turret into a dialog, lets the user edit the copies and writes them back once the
 * dialog is accepted. EditTurret fixes the order: construct, SetFrom, run, then WriteTo on
 * success. Inside the dialog the add and edit buttons first pull in the typed values, then change
 * a working array, then rebuild the rows. Rows and selections are derived from those arrays, so a
 * change to an array has to be followed by FillRows.
 */
#include "builder/equipedit/turret_dialog.h"

#include "builder/equipedit/vehicle_weapon_dialog.h"
#include "builder/equipedit/weapon_kill_percentages_dialog.h"
#include "common/app_services.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/equipment/weapon_dialogs.h"

namespace qor {

// A null name list is treated as an empty one. On false the turret has not been touched, because
// WriteTo is the step that changes it.
bool EditTurret(CVCapTurret& turret, const std::vector<std::string>* weaponNames, CQorDatabase* db) {
  CTurretDialog dialog(weaponNames ? *weaponNames : std::vector<std::string>(), db);
  dialog.SetFrom(turret);
  if (!App().RunDialog(dialog)) return false;
  dialog.WriteTo(turret);
  return true;
}

}  // namespace qor

// The three arrays start out empty, not null, so the accessors and WriteTo can dereference them
// even if SetFrom finds nothing to copy.
CTurretDialog::CTurretDialog(std::vector<std::string> weaponNames, CQorDatabase* database)
    : m_weaponNames(std::move(weaponNames)),
      m_database(database),
      m_weapons(std::make_unique<CVehicleWeaponArray>()),
      m_kills(std::make_unique<CKillPercentageArray>()),
      m_capabilities(std::make_unique<CVehicleCapArray>()) {
  m_pieces = database ? database->GetPieceList() : nullptr;
}

// Defined here because destroying the unique_ptr members needs the complete array types, which the
// header only forward declares.
CTurretDialog::~CTurretDialog() = default;

void CTurretDialog::SetFrom(const CVCapTurret& t) {
  m_height = t.m_height;
  m_length = t.m_length;
  m_width = t.m_width;
  m_turnSpeed = t.m_turnSpeed;
  m_leftLimit = t.m_leftLimit;
  m_rightLimit = t.m_rightLimit;
  m_pieceName = t.m_pieceName;
  m_viewDirection = t.m_viewDirection;
  // An array the turret lacks is skipped, which leaves the empty one made by the constructor.
  if (t.m_turretWeapons) m_weapons = std::make_unique<CVehicleWeaponArray>(*t.m_turretWeapons);
  if (t.m_killTable) m_kills = std::make_unique<CKillPercentageArray>(*t.m_killTable);
  if (t.m_capabilities) m_capabilities = std::make_unique<CVehicleCapArray>(*t.m_capabilities);
}

void CTurretDialog::WriteTo(CVCapTurret& t) const {
  t.m_height = m_height;
  t.m_length = m_length;
  t.m_width = m_width;
  t.m_turnSpeed = m_turnSpeed;
  t.m_leftLimit = m_leftLimit;
  t.m_rightLimit = m_rightLimit;
  t.m_pieceName = m_pieceName;
  t.m_viewDirection = m_viewDirection;
  // Deep copies keep dialog and turret independent. Afterwards the turret owns all three arrays,
  // even where it had none before.
  t.m_turretWeapons = std::make_unique<CVehicleWeaponArray>(*m_weapons);
  t.m_killTable = std::make_unique<CKillPercentageArray>(*m_kills);
  t.m_capabilities = std::make_unique<CVehicleCapArray>(*m_capabilities);
}

void CTurretDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Float(kHeight, m_height, 0, 500);
  dx.Float(kLength, m_length, 0, 500);
  dx.Float(kWidth, m_width, 0, 500);
  dx.Int(kTurnSpeed, m_turnSpeed, 0, 3200);
  // The default limit of -99 lies within -3200 to 3200, so an unedited value stays in range.
  dx.Int(kLeftLimit, m_leftLimit, -3200, 3200);
  dx.Int(kRightLimit, m_rightLimit, -3200, 3200);
  dx.Text(kPiece, m_pieceName);
  dx.Check(kViewDirection, m_viewDirection);
}

void CTurretDialog::OnInitDialog() {
  CapabilityDialog::OnInitDialog();
  FillRows();
}

// Weapon rows are used by index, attribute rows by their text, since sorting breaks the link
// between row and array position. Selecting the old rows again drops a selection that no longer
// fits: with row 2 selected and two rows left, it becomes -1.
void CTurretDialog::FillRows() {
  std::vector<std::string> names;
  m_capabilities->GetAttributeNames(&names);
  m_attributeRows = qor::SortedRows(std::move(names));
  m_weaponRows = qor::MountRows(m_weapons.get(), m_weaponNames);
  SelectWeapon(m_selectedWeapon);
  SelectAttribute(m_selectedAttribute);
}

void CTurretDialog::SelectWeapon(int row) {
  m_selectedWeapon = row >= 0 && row < static_cast<int>(m_weaponRows.size()) ? row : -1;
}

void CTurretDialog::SelectAttribute(int row) {
  m_selectedAttribute = row >= 0 && row < static_cast<int>(m_attributeRows.size()) ? row : -1;
}

bool CTurretDialog::PressButton(int id) {
  bool changed = false;
  switch (id) {
    case kPieceButton: ChoosePiece(m_pieceName); return true;
    case kAddWeapon: changed = UpdateData(true) && m_weapons->AddVehicleWeapon(m_weaponNames); break;
    case kEditWeapon:
      // The order matters: rejected input or a missing selection stops here, before the weapon's
      // editor opens.
      changed = UpdateData(true) && m_selectedWeapon >= 0 &&
                m_weapons->EditVehicleWeapon(m_selectedWeapon, m_weaponNames);
      break;
    case kDeleteWeapon:
      // The kill list stays: it follows the weapon list, not the mounts.
      changed = m_selectedWeapon >= 0 && m_weapons->DeleteVehicleWeapon(m_selectedWeapon);
      FillRows();
      return changed;
    case kAddAttribute:
      changed =
          UpdateData(true) && m_capabilities->AddAttribute(&m_weaponNames, m_database, m_kills->GetSize());
      break;
    case kEditAttribute:
      changed = UpdateData(true) && m_selectedAttribute >= 0 &&
                m_capabilities->EditAttribute(m_attributeRows[static_cast<size_t>(m_selectedAttribute)],
                                              &m_weaponNames, m_database);
      break;
    case kDeleteAttribute:
      // Deleting reads none of the edit fields, so UpdateData is not called and unfinished text
      // cannot block it.
      changed = m_selectedAttribute >= 0 &&
                m_capabilities->DeleteAttribute(m_attributeRows[static_cast<size_t>(m_selectedAttribute)]);
      FillRows();
      return changed;
    case kKillOdds: {
      if (!UpdateData(true)) return false;
      // This dialog gets the working kill list itself, and true is returned however it closes. The
      // turret still sees nothing until WriteTo.
      CWeaponKillPercentagesDialog kills(m_kills.get(), m_weaponNames);
      qor::App().RunDialog(kills);
      return true;
    }
    default: return false;
  }
  if (changed) FillRows();
  return changed;
}
