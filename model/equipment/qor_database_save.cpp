// The database written back: its loaded lists, then its ".dbs" record.
#include "common/data_file.h"
#include "model/equipment/list_file.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

bool CQorDatabase::SaveAs(const std::string& name, bool sortWeapons) {
  // The vehicle save writes the weapon list too, and the weapon list is then
  // written once more on its own: each under its own name.
  if (m_vehiclesLoaded) {
    const std::string own = m_vehicles->GetFileName();
    if (!(sortWeapons ? SaveVehicleListAs(own) : WriteVehicleList(own))) return false;
  }
  if (m_weaponsLoaded && !SaveWeaponList(false)) return false;
  if (m_soundsLoaded) {
    if (CSoundManager* sounds = qor::GetSoundManager()) {
      if (!sounds->SaveAs(qor::IsUnsetDataName(sounds->GetFileName()) ? std::string()
                                                                      : sounds->GetFileName()))
        return false;
      m_soundListName = sounds->GetFileName();
    }
  }
  if (m_piecesLoaded && !SavePieceList()) return false;
  std::string stored = qor::IsUnsetDataName(name) ? std::string() : name;
  const auto store = [this](CArchive& ar, const std::string& as) {
    const std::string own = m_fileName;
    m_fileName = as;
    Serialize(ar);
    m_fileName = own;
  };
  if (!qor::SaveRecordFile(stored, "dbs", store, qor::RefuseProtected(qor::ProtectKind::Database)))
    return false;
  m_fileName = stored;
  return true;
}
