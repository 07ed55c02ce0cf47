// The equipment files: the weapon, vehicle, piece and sound lists, the
// whole database, and a wave file played through the sound output.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "common/archive.h"
#include "common/testing/fake_sound_output.h"
#include "fuzz/fuzz_support.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/wave_buffer.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"

namespace qor::fuzz {

int Weapons(const uint8_t* data, size_t size) {
  Place("fuzz.wep", data, size);
  CWeaponArray list;
  if (!list.LoadFile("fuzz.wep")) return 0;
  StoresWhatItHolds(list);
  int largest = 0;
  for (int i = 0; i < list.GetSize(); ++i) {
    if (list.GetAt(i)) largest = std::max(largest, list.GetAt(i)->m_penetration);
  }
  (void)largest;
  return 0;
}

int Vehicles(const uint8_t* data, size_t size) {
  Place("fuzz.veh", data, size);
  CVehicleArray list;
  std::string name = "fuzz.veh";
  if (!list.LoadFile(name)) return 0;
  StoresWhatItHolds(list);
  for (int i = 0; i < list.GetSize(); ++i) {
    const CVehicle* v = list.GetAt(i);
    if (!v) continue;
    (void)v->GetMoverClass();
    (void)v->GetUnidentifiedName();
    (void)v->GetTotalHeight();
  }
  list.RemoveUndefinedWeapons(nullptr);
  return 0;
}

int Pieces(const uint8_t* data, size_t size) {
  Place("fuzz.pca", data, size);
  CPieceArray list;
  if (!list.LoadFile("fuzz.pca")) return 0;
  StoresWhatItHolds(list);
  (void)list.FindPiece("Tank");
  return 0;
}

int Sounds(const uint8_t* data, size_t size) {
  Place("fuzz.smg", data, size);
  // The builder keeps the list without opening its wave files.
  Application().State().builder = true;
  CSoundManager sounds;
  if (!sounds.LoadFile("fuzz.smg")) return 0;
  StoresWhatItHolds(sounds);
  return 0;
}

int Database(const uint8_t* data, size_t size) {
  Application();
  CQorDatabase db;
  try {
    CArchive ar(data, size, "fuzz.dbs");
    db.Serialize(ar);
  } catch (const ArchiveError&) {
    return 0;
  }
  StoresWhatItHolds(db);
  return 0;
}

int Wave(const uint8_t* data, size_t size) {
  Place("fuzz.wav", data, size);
  static testing::RecordingSoundOutput output;
  static std::unique_ptr<SoundDevice> device = output.CreateDevice();
  CWaveBuffer buffer;
  if (buffer.Create("fuzz.wav", device.get())) buffer.Play(false);
  return 0;
}

}  // namespace qor::fuzz

namespace qor::fuzz {

// The rows of the kill-percentage exchange files, read into a vehicle with
// a turret holding a turret, for every aspect; a row that reads must write
// back the row it read.
int KillRows(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (int aspect = -1; aspect <= 6; ++aspect) {
    CVehicle v;
    v.m_name.push_back('V');  // not assigned from a literal: GCC 12 warns falsely (-Wrestrict) on that here
    for (int i = 0; i < 3; ++i) v.m_killPercentages->Add(std::make_unique<CWeaponPercentages>(i, i, i, i, i));
    auto inner = std::make_unique<CVCapTurret>();
    inner->m_killTable->Add(std::make_unique<CWeaponPercentages>());
    auto outer = std::make_unique<CVCapTurret>();
    outer->m_killTable->Add(nullptr);
    outer->m_killTable->Add(std::make_unique<CWeaponPercentages>());
    outer->m_capabilities->Add(std::move(inner));
    v.m_capabilities->Add(std::move(outer));
    std::istringstream in(text);
    if (!v.ImportCsvRow(in, aspect)) continue;
    const std::string row = v.GetCsvRow(aspect);
    std::istringstream again(row);
    if (!v.ImportCsvRow(again, aspect) || v.GetCsvRow(aspect) != row) abort();
  }
  return 0;
}

}  // namespace qor::fuzz
