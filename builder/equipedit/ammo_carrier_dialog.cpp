/*
 * Edits an ammunition carrier on a copy of its entries: EditAmmoCarrier fills the dialog, runs it
 * and writes the entries back only after OK. An entry holds a position in the weapon list or the
 * indirect-fire ammunition list, not a name, so SourceNames looks the names up whenever rows are
 * built or a type is chosen. Each successful button press changes the entries first and then
 * rebuilds the rows from them.
 */
#include "builder/equipedit/ammo_carrier_dialog.h"

#include "builder/equipedit/indirect_fire_dialog.h"
#include "common/app_services.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"
#include "model/equipment/weapon_dialogs.h"

namespace qor {

bool EditAmmoCarrier(CVCapDFAmmoCarrier& carrier, CQorDatabase* db, bool indirect) {
  // Both kinds need the weapon list, as the carriers always have.
  if (!db || !db->AreWeaponsLoaded() || !db->GetWeaponList()) return false;
  CAmmoCarrierDialog dialog(db, indirect);
  dialog.SetFrom(carrier);
  // Cancel returns here, before WriteTo, so the carrier keeps its entries.
  if (!App().RunDialog(dialog)) return false;
  dialog.WriteTo(carrier);
  return true;
}

}  // namespace qor

// Null entries are skipped, so after OK the carrier no longer has them.
void CAmmoCarrierDialog::SetFrom(const CVCapDFAmmoCarrier& carrier) {
  m_entries.clear();
  for (const auto& e : carrier.m_entries) {
    if (e) m_entries.push_back(*e);
  }
}

void CAmmoCarrierDialog::WriteTo(CVCapDFAmmoCarrier& carrier) const {
  carrier.m_entries.clear();
  for (const AmmoEntry& e : m_entries) carrier.m_entries.push_back(std::make_unique<AmmoEntry>(e));
}

bool CAmmoCarrierDialog::SourceNames(std::vector<std::string>& names) const {
  names.clear();
  if (!m_database) return false;
  if (!m_indirect) {
    const CWeaponArray* weapons = m_database->GetWeaponList();
    if (!weapons) return false;
    // A null slot still adds an empty name, because entries refer to positions: in a list of A,
    // null, B the index of B has to stay 2.
    for (const auto& w : *weapons) names.push_back(w ? w->m_name : std::string());
    return true;
  }
  const CVehicleArray* vehicles = m_database->GetVehicleList();
  const CIFAmmoArray* ammo = vehicles ? vehicles->GetIFAmmo() : nullptr;
  if (!ammo) return false;
  for (const auto& a : *ammo) names.push_back(a ? a->GetDisplayName() : std::string());
  return true;
}

void CAmmoCarrierDialog::FillRows() {
  std::vector<std::string> names;
  // Without a source the rows stay as they were.
  if (!SourceNames(names)) return;
  m_rows.clear();
  // An entry of a type the list no longer has keeps a row of its own, so
  // that Edit and Delete act on the entry the row shows.
  for (const AmmoEntry& e : m_entries) {
    // With three names the indexes 0 to 2 are known; -1 or 3 passes a null name, and the row is
    // added all the same.
    const bool known = e.index >= 0 && e.index < static_cast<int>(names.size());
    m_rows.push_back(qor::AmmoRow(known ? &names[static_cast<size_t>(e.index)] : nullptr, "\t", e.number));
  }
  // Checks the old selection against the new row count. Deleting the last of three rows turns
  // selection 2 into -1, while deleting the first leaves 0, now the following entry.
  SelectRow(m_selectedRow);
}

bool CAmmoCarrierDialog::AskEntry(int& index, int& rounds) const {
  std::vector<std::string> names;
  if (!SourceNames(names)) return false;
  const int chosen = qor::App().Choose("Select the ammunition type.", names, -1);
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return false;
  if (!qor::AskNumber("How many rounds are carried?", rounds, 0, 10000)) return false;
  // Set only once both questions are answered.
  index = chosen;
  return true;
}

// True means the entries changed and the rows were rebuilt; a cancelled question, a missing
// selection or an unknown id gives false.
bool CAmmoCarrierDialog::PressButton(int id) {
  const bool selected = m_selectedRow >= 0 && m_selectedRow < static_cast<int>(m_entries.size());
  switch (id) {
    case kAdd: {
      int index = 0;
      int rounds = 0;
      if (!AskEntry(index, rounds)) return false;
      m_entries.push_back(AmmoEntry{index, rounds});
      break;
    }
    case kEdit: {
      if (!selected) return false;
      AmmoEntry& entry = m_entries[static_cast<size_t>(m_selectedRow)];
      // Copies are edited, so a cancel halfway leaves the entry whole.
      int index = entry.index;
      int rounds = entry.number;
      if (!AskEntry(index, rounds)) return false;
      entry = AmmoEntry{index, rounds};
      break;
    }
    case kDelete:
      if (!selected) return false;
      m_entries.erase(m_entries.begin() + m_selectedRow);
      break;
    default: return false;
  }
  FillRows();
  return true;
}
