/*
 * Loads the equipment lists a scenario names and answers look-ups in them. Each loader asks before
 * replacing a loaded list, reads the file into a new object and swaps it in only after a
 * successful read, so a failed read keeps the old list. The loaded flags, not the pointers, tell
 * whether a list counts as present. A change of weapons also prunes the loaded vehicles, while new
 * sounds or pieces only lead to a report of undefined names.
 */
#include "model/equipment/qor_database.h"

#include "common/app_services.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

QOR_IMPLEMENT_SERIAL(CQorDatabase, CObject, 1)

namespace {
// A question before a list is replaced; true when the user goes on.
bool Confirm(const std::string& text) {
  return qor::AfxMessageBox(text, "Warning!", qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) ==
         qor::MsgResult::Ok;
}
}  // namespace

// The piece array exists from the start but is empty, with m_piecesLoaded still false.
CQorDatabase::CQorDatabase() : m_pieces(std::make_unique<CPieceArray>()) {}

CQorDatabase::~CQorDatabase() { DeletePages(); }

// The order of these calls is the record's layout, for reading and writing alike, and it is not
// the order LoadLists uses.
void CQorDatabase::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CQorDatabase");
  ar.String(m_weaponListName);
  ar.String(m_vehicleListName);
  ar.String(m_pieceListName);
  ar.String(m_soundListName);
  ar.String(m_fileName);
}

// An empty name skips its list and counts as no failure. Sounds and pieces come before weapons and
// vehicles, so on a fresh database their loaders find no dependent list and ask nothing. After
// each load the name is taken back from the list itself.
bool CQorDatabase::LoadLists() {
  if (!m_soundListName.empty()) {
    if (!LoadSoundList(m_soundListName)) return false;
    if (CSoundManager* sounds = qor::GetSoundManager()) m_soundListName = sounds->GetFileName();
  }
  if (!m_pieceListName.empty()) {
    if (!LoadPieceList(m_pieceListName)) return false;
    m_pieceListName = m_pieces->GetFileName();
  }
  if (!m_weaponListName.empty()) {
    if (!LoadWeaponList(m_weaponListName)) return false;
    m_weaponListName = m_weapons->m_fileName;
  }
  if (!m_vehicleListName.empty()) {
    if (!LoadVehicleList(m_vehicleListName)) return false;
    m_vehicleListName = m_vehicles->GetFileName();
  }
  return true;
}

bool CQorDatabase::LoadSoundList(const std::string& file) {
  if (m_soundsLoaded && !Confirm("This will destroy the current sound list.")) return false;
  // Weapons and vehicles refer to sounds by name, so a second question is asked when either is
  // loaded.
  if ((m_weaponsLoaded || m_vehiclesLoaded) &&
      !Confirm(
          "You are about to change your the database Sound List.\nUndefined sounds will not be erased.")) {
    return false;
  }
  auto sounds = std::make_unique<CSoundManager>();
  if (!sounds->LoadFile(file)) return false;
  // The name must be read before the next line gives the list away to the application.
  m_soundListName = sounds->GetFileName();
  qor::SetSoundManager(std::move(sounds));
  m_soundsLoaded = true;
  ReportUndefinedSounds();
  return true;
}

bool CQorDatabase::LoadPieceList(const std::string& file) {
  if (m_piecesLoaded && !Confirm("This will destroy the current piece list.")) return false;
  if ((m_weaponsLoaded || m_vehiclesLoaded) &&
      !Confirm("You are about to change the Piece Array.\nUndefined peices will not be erased.")) {
    return false;
  }
  auto pieces = std::make_unique<CPieceArray>();
  if (!pieces->LoadFile(file)) return false;
  m_pieces = std::move(pieces);
  m_piecesLoaded = true;
  m_pieceListName = m_pieces->GetFileName();
  // The report checks against m_pieces, so it has to follow the swap. What it finds does not make
  // the load fail.
  ReportUndefinedPieces();
  return true;
}

bool CQorDatabase::LoadWeaponList(const std::string& file) {
  if (m_weaponsLoaded && !Confirm("This will destroy the current weapon list.")) return false;
  auto weapons = std::make_unique<CWeaponArray>();
  if (!weapons->LoadFile(file)) return false;
  m_weapons = std::move(weapons);
  m_weaponsLoaded = true;
  m_weaponListName = file;
  // Loaded vehicles refer to weapons of the replaced list, so they are pruned against the new one
  // and renamed to it.
  if (m_vehiclesLoaded) {
    m_vehicles->RemoveUndefinedWeapons(m_weapons.get());
    m_vehicles->SetWeaponListName(file);
  }
  return true;
}

bool CQorDatabase::LoadVehicleList(const std::string& file) {
  if (m_vehiclesLoaded && !Confirm("This will destroy the current vehicle list.")) return false;
  auto vehicles = std::make_unique<CVehicleArray>();
  std::string used = file;
  if (!vehicles->LoadFile(used)) return false;
  // The weapon indexes of the new list refer to the weapon list it names.
  const std::string wanted = vehicles->GetWeaponListName();
  // A vehicle list brings its weapon list along. With the same weapon list loaded nothing is
  // asked; with another, Yes loads the wanted one and No keeps the current one; with none, the
  // wanted one is loaded without this question. A weapon load that fails, or is declined at its
  // own question, returns before the new vehicles are taken over.
  if (m_weaponsLoaded) {
    if (m_weapons->m_fileName != wanted &&
        qor::AfxMessageBox("Do you want to reload the weapon list.", "Warning!", qor::MsgButtons::YesNo,
                           qor::MsgIcon::Question) == qor::MsgResult::Yes &&
        !LoadWeaponList(wanted)) {
      return false;
    }
  } else if (!LoadWeaponList(wanted)) {
    return false;
  }
  m_vehicles = std::move(vehicles);
  m_vehiclesLoaded = true;
  m_vehicleListName = used;
  // With the old weapon list kept, weapons it does not define are dropped.
  m_vehicles->RemoveUndefinedWeapons(m_weapons.get());
  // The vehicles now name the weapon list really held, which after No differs from the one in
  // their file.
  m_vehicles->SetWeaponListName(m_weapons->m_fileName);
  return true;
}

CVehicle* CQorDatabase::GetVehicle(int index) const {
  return m_vehiclesLoaded && m_vehicles ? m_vehicles->GetAt(index) : nullptr;
}

CIFAmmo* CQorDatabase::GetIFAmmo(int index) const {
  if (!m_vehiclesLoaded || !m_vehicles || !m_vehicles->GetIFAmmo()) return nullptr;
  return m_vehicles->GetIFAmmo()->GetAt(index);
}

// Needs both lists loaded, whereas GetPieceOfVehicle works from any vehicle given to it and looks
// at no flag.
CPiece* CQorDatabase::GetVehiclePiece(int index) const {
  if (!m_vehiclesLoaded || !m_piecesLoaded) return nullptr;
  return GetPieceOfVehicle(GetVehicle(index));
}

CPiece* CQorDatabase::GetPieceOfVehicle(const CVehicle* vehicle) const {
  if (!vehicle || !m_pieces) return nullptr;
  // The link from vehicle to piece is the graphic's name, looked up anew at each call, so it
  // survives a replaced piece list.
  const int index = m_pieces->FindPiece(vehicle->m_pieceGraphic);
  return index < 0 ? nullptr : m_pieces->GetPiece(index);
}

bool CQorDatabase::ReportUndefinedSounds() {
  std::string text;
  bool any = false;
  if (m_vehiclesLoaded && m_vehicles->ReportUndefinedSounds(text)) any = true;
  if (m_weaponsLoaded) {
    std::string weapons;
    if (m_weapons->ReportUndefinedSounds(weapons)) any = true;
    // The weapon text is appended whether or not it reported anything; `any` alone decides if the
    // window opens.
    text += weapons;
  }
  if (!any) return false;
  qor::App().ShowTextWindow(text);
  return true;
}

// Works as ReportUndefinedSounds does, but hands over the current piece array to check the names
// against.
bool CQorDatabase::ReportUndefinedPieces() {
  std::string text;
  bool any = false;
  if (m_vehiclesLoaded && m_vehicles->ReportUndefinedPieces(text, m_pieces.get())) any = true;
  if (m_weaponsLoaded) {
    std::string weapons;
    if (m_weapons->ReportUndefinedPieces(weapons, m_pieces.get())) any = true;
    text += weapons;
  }
  if (!any) return false;
  qor::App().ShowTextWindow(text);
  return true;
}
