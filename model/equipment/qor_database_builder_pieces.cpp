// The Database menu's piece and sound list commands, the Edit Database
// dialog over the four list names, and the check that a vehicle has a piece.
#include "common/app_services.h"
#include "common/data_file.h"
#include "common/dialogs/file_set_dialogs.h"
#include "model/equipment/list_file.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

namespace {

bool AskOkCancel(const std::string& text) {
  return qor::AfxMessageBox(text, "Warning!", qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) ==
         qor::MsgResult::Ok;
}

// A list name the dialog changed: not empty and not the current one.
bool Changed(const std::string& entered, const std::string& current) {
  return !entered.empty() && entered != current;
}

}  // namespace

// Lists are loaded in a fixed order, and each name is updated only once its own list has loaded. A
// failed load stops there and returns false, so changes already made to earlier lists stay in
// place. If only the sound and piece names were edited and the piece load fails, the new sound
// list remains. Cancelling the dialog changes nothing.
bool CQorDatabase::EditLists() {
  CEditDatabaseDialog dialog;
  dialog.m_weapons = m_weaponListName;
  dialog.m_vehicles = m_vehicleListName;
  dialog.m_sounds = m_soundListName;
  dialog.m_pieces = m_pieceListName;
  if (!qor::App().RunDialog(dialog)) return false;
  if (Changed(dialog.m_weapons, m_weaponListName)) {
    if (!LoadWeaponList(dialog.m_weapons)) return false;
    // The name comes from the loaded list rather than from the dialog text, so the database
    // records what the list itself holds.
    m_weaponListName = m_weapons->m_fileName;
  }
  if (Changed(dialog.m_vehicles, m_vehicleListName)) {
    if (!LoadVehicleList(dialog.m_vehicles)) return false;
    m_vehicleListName = m_vehicles->GetFileName();
  }
  if (Changed(dialog.m_sounds, m_soundListName)) {
    if (!LoadSoundList(dialog.m_sounds)) return false;
    if (CSoundManager* sounds = qor::GetSoundManager()) m_soundListName = sounds->GetFileName();
  }
  if (Changed(dialog.m_pieces, m_pieceListName)) {
    if (!LoadPieceList(dialog.m_pieces)) return false;
    m_pieceListName = m_pieces->GetFileName();
  }
  return true;
}

bool CQorDatabase::CheckVehiclePiece(int index) {
  const CVehicle* vehicle = GetVehicle(index);
  // FindPiece gives an index, so 0 is a valid hit and only a negative result means no match. A bad
  // vehicle index or an absent piece array ends in the same error message.
  if (vehicle && m_pieces && m_pieces->FindPiece(vehicle->m_pieceGraphic) >= 0) return true;
  qor::AfxMessageBox("This vehicle does not have a loaded graphic piece available.", "Error",
                     qor::MsgButtons::Ok, qor::MsgIcon::Error);
  ReportUndefinedPieces();
  return false;
}

// --- sounds --------------------------------------------------------------------------------------

bool CQorDatabase::NewSoundList() {
  if (!m_soundsLoaded) return false;
  if (qor::AfxMessageBox("This will erase any previously loaded sounds.\nAre you sure you want to continue?",
                         "Warning", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) != qor::MsgResult::Yes)
    return false;
  // The replacement manager is empty, so the loaded flag and the list name are reset with it;
  // SaveAs then skips the sound list.
  qor::SetSoundManager(std::make_unique<CSoundManager>());
  m_soundsLoaded = false;
  m_soundListName.clear();
  ReportUndefinedSounds();
  return true;
}

bool CQorDatabase::OpenSoundList() {
  if (m_soundsLoaded && !AskOkCancel("This will destroy the current sound list.")) return false;
  // Asked separately from the first warning because weapons and vehicles refer to sounds by name,
  // and those references are kept even when the new list lacks them.
  if ((m_weaponsLoaded || m_vehiclesLoaded) &&
      !AskOkCancel(
          "You are about to change your the database Sound List.\nUndefined sounds will not be erased."))
    return false;
  // The list is opened into a separate manager, so a cancelled or failed dialog leaves the current
  // sounds installed.
  auto sounds = std::make_unique<CSoundManager>();
  if (!sounds->OpenWithDialog()) return false;
  // Must be read before the move below, after which the local pointer is null.
  m_soundListName = sounds->GetFileName();
  qor::SetSoundManager(std::move(sounds));
  m_soundsLoaded = true;
  ReportUndefinedSounds();
  return true;
}

// Weapons hold a single kind of sound, so only the name is passed to them; for any other kind the
// vehicles are also told which one to clear. Lists that are not loaded are left alone.
void CQorDatabase::RemoveSoundReferences(int soundKind, const std::string& name) {
  if (soundKind == CSoundManager::kWeaponList) {
    if (m_weaponsLoaded) m_weapons->ClearSound(name);
  } else if (m_vehiclesLoaded) {
    m_vehicles->ClearSound(soundKind, name);
  }
}

// --- pieces --------------------------------------------------------------------------------------

bool CQorDatabase::NewPieceList() {
  if (m_piecesLoaded &&
      qor::AfxMessageBox("This will erase the current list.  Are you sure?", "NOTICE", qor::MsgButtons::YesNo,
                         qor::MsgIcon::Warning) != qor::MsgResult::Yes)
    return false;
  m_pieces = std::make_unique<CPieceArray>();
  // An empty new list is not saved with the database until a piece is added.
  m_piecesLoaded = false;
  ReportUndefinedPieces();
  return true;
}

bool CQorDatabase::OpenPieceList() {
  if (m_piecesLoaded && !AskOkCancel("This will destroy the current piece list.")) return false;
  if ((m_weaponsLoaded || m_vehiclesLoaded) &&
      !AskOkCancel("You are about to change the Piece Array.\nUndefined peices will not be erased."))
    return false;
  auto pieces = std::make_unique<CPieceArray>();
  // Filled apart from m_pieces, so backing out keeps the current array and its name.
  if (!CPieceArray::OpenWithDialog(pieces.get())) return false;
  m_pieces = std::move(pieces);
  m_piecesLoaded = true;
  m_pieceListName = m_pieces->GetFileName();
  m_pieces->ReportMissingFiles();
  ReportUndefinedPieces();
  return true;
}

bool CQorDatabase::SavePieceList() { return m_pieces && SavePieceListAs(m_pieces->GetFileName()); }

// The new name is adopted by the array and the database only after the file is written, so a
// failed save leaves both names as they were. An unset name is handed on as an empty string.
bool CQorDatabase::SavePieceListAs(const std::string& name) {
  if (!m_pieces) return false;
  std::string stored = qor::IsUnsetDataName(name) ? std::string() : name;
  CPieceArray& pieces = *m_pieces;
  // The list holds the name it is written under.
  const auto store = [&pieces](CArchive& ar, const std::string& as) {
    // The name is swapped just for the Serialize call and then put back, because at this point the
    // write may still fail.
    const std::string own = pieces.GetFileName();
    pieces.SetFileName(as);
    pieces.Serialize(ar);
    pieces.SetFileName(own);
  };
  if (!qor::SaveRecordFile(stored, "pca", store)) return false;
  pieces.SetFileName(stored);
  m_pieceListName = stored;
  return true;
}

bool CQorDatabase::AddPiece(bool pieceList) {
  // Remembers whether this call raised the loaded flag. On cancel, a list that was already loaded
  // keeps its flag, while an empty new list goes back to false and stays out of the save.
  const bool setHere = !m_piecesLoaded;
  m_piecesLoaded = true;
  CPieceArray::NewPieceAnswers answers;
  std::unique_ptr<CPiece> piece;
  if (CPieceArray::AskNewPiece(answers)) {
    if (pieceList) {
      auto list =
          std::make_unique<CPieceList>(answers.bitmapFile, answers.pieceName, answers.rows, answers.columns,
                                       answers.cellCount, answers.enemy, std::vector<std::string>());
      // Declining the names dialog discards the half-built list and leaves piece null, which is
      // handled below like a cancelled first dialog.
      if (CPieceArray::EditPieceListNames(list.get())) piece = std::move(list);
    } else {
      piece = std::make_unique<CPiece>(answers.bitmapFile, answers.pieceName, answers.rows, answers.columns,
                                       answers.cellCount, answers.enemy);
    }
  }
  if (!piece) {
    if (setHere) m_piecesLoaded = false;
    return false;
  }
  // The array takes ownership of the piece; a CPieceList goes in through the same base pointer as
  // a plain CPiece.
  m_pieces->Add(std::move(piece));
  return true;
}

bool CQorDatabase::DeletePiece() {
  if (!CPieceArray::DeletePieceWithChooser(m_pieces.get())) return false;
  ReportUndefinedPieces();
  // Removing the last piece drops the flag, so SaveAs no longer writes the list, the same state
  // NewPieceList leaves.
  if (m_pieces->GetSize() == 0) m_piecesLoaded = false;
  return true;
}
