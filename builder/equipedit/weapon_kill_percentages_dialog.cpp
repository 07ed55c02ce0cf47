/*
 * Walks through a kill table one weapon at a time, editing the caller's table directly. Show loads
 * an entry into the members and controls, and StoreCurrent reads the controls back into the entry
 * at m_current. Stepping and OK both store first, so m_current must keep naming the weapon on
 * screen.
 */
#include "builder/equipedit/weapon_kill_percentages_dialog.h"

#include <utility>

#include "model/equipment/kill_percentage_array.h"

CWeaponKillPercentagesDialog::CWeaponKillPercentagesDialog(CKillPercentageArray* list,
                                                           std::vector<std::string> weaponNames)
    : m_list(list), m_names(std::move(weaponNames)) {}

void CWeaponKillPercentagesDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kWeaponName, m_weaponName);
  dx.Int(kFront, m_front, 0, 100);
  dx.Int(kBack, m_back, 0, 100);
  dx.Int(kRight, m_right, 0, 100);
  dx.Int(kLeft, m_left, 0, 100);
  dx.Int(kTop, m_top, 0, 100);
}

void CWeaponKillPercentagesDialog::OnInitDialog() { Show(0); }

void CWeaponKillPercentagesDialog::Show(int weapon) {
  m_current = weapon;
  m_weaponName = weapon >= 0 && weapon < static_cast<int>(m_names.size())
                     ? m_names[static_cast<size_t>(weapon)]
                     : std::string();
  CWeaponPercentages entry;
  // The entry is reset after a failed lookup so that no values of the previous weapon remain on
  // screen.
  if (!m_list || !m_list->GetValues(weapon, entry)) entry = CWeaponPercentages();
  m_front = entry.m_front;
  m_back = entry.m_back;
  m_right = entry.m_right;
  m_left = entry.m_left;
  m_top = entry.m_top;
  UpdateData(false);
}

bool CWeaponKillPercentagesDialog::StoreCurrent() {
  if (!UpdateData(true)) return false;
  if (CWeaponPercentages* entry = m_list ? m_list->GetAt(m_current) : nullptr) {
    *entry = CWeaponPercentages(m_front, m_back, m_right, m_left, m_top);
  }
  return true;
}

bool CWeaponKillPercentagesDialog::PressButton(int id) {
  if (id != kNext && id != kPrevious) return false;
  // The press counts as handled even when the input is rejected, but the dialog stays on this
  // weapon, as Show would overwrite what was typed.
  if (!StoreCurrent()) return true;
  const int count = static_cast<int>(m_names.size());
  // With five names, Next from 4 gives 5 % 5 = 0 and Back from 0 gives 4 % 5 = 4. Adding count
  // keeps the left side from going negative, where % would yield -1. The check on count avoids a
  // division by zero.
  if (count > 0) Show(id == kNext ? (m_current + 1) % count : (m_current + count - 1) % count);
  return true;
}

bool CWeaponKillPercentagesDialog::OnOK() { return StoreCurrent(); }
