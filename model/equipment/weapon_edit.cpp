// The builder's editors of a weapon and of each kind of weapon attribute.
#include "common/app_services.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/equipment/weapon_dialogs.h"

namespace {

// The attributes' numbers lie in 1..10000.
bool AskNumber(const std::string& prompt, int& value) { return qor::AskNumber(prompt, value, 1, 10000); }

}  // namespace

bool CWeapon::Edit(CQorDatabase* database, CWeaponArray* list, int index) {
  CWeaponDataDialog dialog(database);
  dialog.SetFrom(*this);
  // The dialog comes back with the values as entered until the name is one
  // no other weapon of the list carries.
  while (qor::App().RunDialog(dialog)) {
    const int found =
        list != nullptr ? list->FindWeaponByName(dialog.m_name) : (dialog.m_name.empty() ? -99 : -1);
    if (found == -1 || found == index) {
      dialog.WriteTo(*this);
      return true;
    }
    qor::AfxMessageBox("This weapon name has been used.", "Name Invalid!", qor::MsgButtons::Ok,
                       qor::MsgIcon::Warning);
  }
  return false;
}

bool CWCapTimeOfFlight::Edit() {
  CTimeOfFlightDialog dialog;
  dialog.m_speed = m_speed;
  dialog.m_roundLength = m_roundLength;
  dialog.m_seeking = m_seeking;
  dialog.m_red = m_red;
  dialog.m_green = m_green;
  dialog.m_blue = m_blue;
  if (!qor::App().RunDialog(dialog)) return false;
  m_speed = dialog.m_speed;
  m_roundLength = dialog.m_roundLength;
  m_seeking = dialog.m_seeking;
  m_red = dialog.m_red;
  m_green = dialog.m_green;
  m_blue = dialog.m_blue;
  return true;
}

bool CWCapMinRange::Edit() {
  return AskNumber("Enter the Minimum Range for this weapon in meters/10", m_minRange);
}

bool CWCapADA::Edit() {
  // Both bonuses or neither: Cancel on the second keeps the first too.
  int rotary = m_rotaryWingBonus;
  int fixed = m_fixedWingBonus;
  if (!AskNumber("Enter the pH bonus for rotary wing aircraft", rotary)) return false;
  if (!AskNumber("Enter the pH bonus for fixed wing aircraft", fixed)) return false;
  m_rotaryWingBonus = rotary;
  m_fixedWingBonus = fixed;
  return true;
}

bool CWCapBurstRadius::Edit() {
  CBurstRadiusDialog dialog;
  dialog.m_database = qor::App().GetDatabase();
  dialog.m_munitionType = m_munitionType;
  dialog.m_blastRadius = m_blastRadius;
  dialog.m_lethality = m_lethality;
  dialog.m_impactSound = m_impactSound;
  dialog.m_burstGraphic = m_burstGraphic;
  if (!qor::App().RunDialog(dialog)) return false;
  m_impactSound = dialog.m_impactSound;
  m_burstGraphic = dialog.m_burstGraphic;
  m_blastRadius = dialog.m_blastRadius;
  m_lethality = dialog.m_lethality;
  m_munitionType = dialog.m_munitionType;
  return true;
}
