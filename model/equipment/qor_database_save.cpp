// The database written back: its loaded lists, then its ".dbs" record.
#include "common/data_file.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

namespace {

// One list under its own name; the name taken when asked is returned in it.
bool SaveList(std::string& name, const char* ext, CObject& list,
              const std::function<bool(const std::string&)>& accept = nullptr) {
  std::string stored = qor::IsUnsetDataName(name) ? std::string() : name;
  if (!qor::SaveDataObject(stored, ext, list, accept)) return false;
  name = stored;
  return true;
}

}  // namespace

bool CQorDatabase::SaveAs(const std::string& name) {
  if (CVehicleArray* vehicles = GetVehicleList()) {
    std::string listName = vehicles->GetFileName();
    if (!SaveList(listName, "veh", *vehicles, qor::RefuseProtected(qor::ProtectKind::VehicleList)))
      return false;
    vehicles->SetFileName(listName);
    m_vehicleListName = listName;
  }
  if (CWeaponArray* weapons = GetWeaponList()) {
    if (!SaveList(weapons->m_fileName, "wep", *weapons, qor::RefuseProtected(qor::ProtectKind::WeaponList)))
      return false;
    m_weaponListName = weapons->m_fileName;
  }
  if (m_soundsLoaded) {
    if (CSoundManager* sounds = qor::GetSoundManager()) {
      std::string listName = sounds->GetFileName();
      if (!SaveList(listName, "smg", *sounds)) return false;
      sounds->SetFileName(listName);
      m_soundListName = listName;
    }
  }
  if (m_piecesLoaded && m_pieces) {
    std::string listName = m_pieces->GetFileName();
    if (!SaveList(listName, "pca", *m_pieces)) return false;
    m_pieces->SetFileName(listName);
    m_pieceListName = listName;
  }
  std::string stored = qor::IsUnsetDataName(name) ? std::string() : name;
  if (!qor::SaveDataObject(stored, "dbs", *this, qor::RefuseProtected(qor::ProtectKind::Database)))
    return false;
  m_fileName = stored;
  return true;
}
