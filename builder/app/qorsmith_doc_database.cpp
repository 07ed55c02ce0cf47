// The Database menu's commands on the document: they protect the units
// already placed, asking before a change they depend on, re-resolving them
// against the changed database afterwards and removing them when no
// vehicles remain.
#include "builder/app/builder_commands.h"
#include "builder/app/builder_view.h"
#include "builder/app/qorsmith_doc.h"
#include "common/app_services.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/scenario/qor_units.h"

// The options RunDatabaseSteps works through. With all of them left at their defaults a command
// just needs a database and runs its call on it, with nothing asked, rebound or marked.
struct CQorsmithDoc::DatabaseSteps {
  bool resetView = false;
  const char* confirm = nullptr;  // a Yes/No "Warning" asked when units are present
  // Makes a database when there is none; if the call then fails, the new one is dropped again.
  bool createDatabase = false;
  // Has the placed units validated and bound again after a successful call.
  bool rebind = false;
  bool modified = false;
  bool applyViewProperties = false;
};

namespace {

namespace bid = qor::bid;

// Anything but Yes counts as a refusal, so callers can simply return when this is false.
bool AskYesNo(const std::string& text) {
  return qor::App().MessageBox(text, "Warning", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) ==
         qor::MsgResult::Yes;
}

bool AskOkCancel(const std::string& text) {
  return qor::App().MessageBox(text, "Warning", qor::MsgButtons::OkCancel, qor::MsgIcon::Warning) ==
         qor::MsgResult::Ok;
}

void ShowError(const std::string& text) {
  qor::App().MessageBox(text, "Error", qor::MsgButtons::Ok, qor::MsgIcon::Error);
}

constexpr const char* kNoVehicles = "This database has no vehicles.\nDeleting currently loaded units.";
constexpr const char* kDestroyDatabase =
    "You are about to destroy the currently loaded database.\nDo you want to continue?";

}  // namespace

// Carries a database command through its optional steps and returns true just when the call
// succeeded. The call receives a database that is known to exist. The steps after it (rebind,
// mark, view) are skipped on failure, so a failed call does not mark the document here.
bool CQorsmithDoc::RunDatabaseSteps(const DatabaseSteps& steps,
                                    const std::function<bool(CQorDatabase&)>& call) {
  if (steps.resetView) ResetViewTools();
  // The question concerns the placed units, so without units the command goes ahead unasked. It
  // comes before the database is made, and a refusal therefore creates nothing.
  if (steps.confirm && GetUnits() && !AskYesNo(steps.confirm)) return false;
  const bool made = steps.createDatabase && MakeComponent(kDatabase);
  CQorDatabase* db = GetDatabase();
  // This is the way out for commands that do not set createDatabase when no database is loaded.
  if (db == nullptr) return false;
  if (!call(*db)) {
    // The made flag separates a database created a few lines above from one the user already had,
    // which must survive a failed command.
    DropIfMade(kDatabase, made);
    return false;
  }
  if (steps.rebind) RebindDatabase();
  if (steps.modified) SetModifiedFlag(true);
  if (steps.applyViewProperties)
    if (qor::BuilderView* view = GetBuilderView()) view->ApplyViewProperties();
  return true;
}

// Validation comes before rebinding, so that Rebind works with units already checked against the
// changed database. Without units or without a database this does nothing, so callers need not
// test for either.
void CQorsmithDoc::RebindDatabase() {
  if (!GetUnits() || !GetDatabase()) return;
  ValidateUnits();
  Rebind();
}

// For changes that may leave the database without vehicles. Units are kept and re-resolved as long
// as vehicles are loaded; otherwise the user is told and the units component is dropped. The
// message offers no choice, so a question has to be asked before the change.
void CQorsmithDoc::RebindOrRemoveUnits() {
  if (!GetUnits()) return;
  if (GetDatabase() && GetDatabase()->AreVehiclesLoaded()) {
    RebindDatabase();
    return;
  }
  ShowError(kNoVehicles);
  DropComponent(kUnits);
}

// --- services ------------------------------------------------------------------------------------

bool CQorsmithDoc::OpenWeaponList() {
  // Asks nothing and does not rebind. The menu's open command puts its own question before this
  // service and calls RebindDatabase after it.
  DatabaseSteps steps;
  steps.createDatabase = true;
  steps.modified = true;
  return RunDatabaseSteps(steps, [](CQorDatabase& db) { return db.OpenWeaponList(); });
}

bool CQorsmithDoc::LoadVehicleList(const std::string& fileName) {
  // The units question is asked before any step is run, so a refusal leaves no freshly made
  // database behind.
  if (GetUnits() && qor::App().MessageBox(
                        "Loading a new Vehicle Array may alter the currently loaded units.\nDo you wish to "
                        "continue?",
                        "Warning", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) != qor::MsgResult::Yes)
    return false;
  DatabaseSteps steps;
  steps.createDatabase = true;
  steps.rebind = true;
  steps.modified = true;
  // Capturing the name by reference is enough because RunDatabaseSteps makes the call before it
  // returns and keeps no copy of the function.
  return RunDatabaseSteps(steps, [&fileName](CQorDatabase& db) { return db.LoadVehicleList(fileName); });
}

bool CQorsmithDoc::OpenSoundList() {
  DatabaseSteps steps;
  steps.createDatabase = true;
  steps.modified = true;
  return RunDatabaseSteps(steps, [](CQorDatabase& db) { return db.OpenSoundList(); });
}

bool CQorsmithDoc::NewSoundList() {
  DatabaseSteps steps;
  steps.createDatabase = true;
  steps.modified = true;
  return RunDatabaseSteps(steps, [](CQorDatabase& db) { return db.NewSoundList(); });
}

bool CQorsmithDoc::NoteSoundListPresent() {
  DatabaseSteps steps;
  steps.createDatabase = true;
  steps.modified = true;
  // The call cannot fail, so a database made for it is kept. The sounds-loaded flag is set and no
  // list is opened or created by this service.
  return RunDatabaseSteps(steps, [](CQorDatabase& db) {
    db.SetSoundsLoaded(true);
    return true;
  });
}

// Without a database this returns false, as there is nothing to remove references from. With one,
// the document is marked modified whether or not a reference to the sound was found.
bool CQorsmithDoc::RemoveSoundReferences(int soundKind, const std::string& waveName) {
  DatabaseSteps steps;
  steps.modified = true;
  return RunDatabaseSteps(steps, [&](CQorDatabase& db) {
    db.RemoveSoundReferences(soundKind, waveName);
    return true;
  });
}

// --- commands with steps of their own ------------------------------------------------------------

bool CQorsmithDoc::OnDatabaseNewOrOpen(bool open) {
  // The reset comes before the questions, so the view tools are reset even if the user then
  // declines.
  ResetViewTools();
  if (GetUnits() &&
      !AskYesNo(open ? "Changing the Database may alter\n or delete currently loaded units.\nDo you "
                       "wish to continue?"
                     : "Deleteing the current databse\nwill delete the currently loaded units.\nDo "
                       "you wish to continue?"))
    return false;
  // A second, separate question: the first is about the units, this one about the database itself.
  // With both loaded the user has to answer Yes and then OK.
  if (GetDatabase() && !AskOkCancel(kDestroyDatabase)) return false;
  // The new database is prepared apart from the old one. If the open dialog fails, the command
  // ends with the current database and units still in place.
  auto fresh = std::make_unique<CQorDatabase>();
  if (open && !fresh->OpenWithDialog()) return false;
  // The old database is dropped before the new one is stored. The presence flag is set by hand
  // because the object is moved in directly and not made by MakeComponent.
  DropComponent(kDatabase);
  m_database = std::move(fresh);
  m_present[kDatabase] = 1;
  // Units can survive an opened database if it has vehicles for them. A new database gives them
  // nothing to resolve against, so there they are dropped outright.
  if (open) {
    RebindOrRemoveUnits();
  } else if (GetUnits()) {
    DropComponent(kUnits);
  }
  SetModifiedFlag(true);
  if (open)
    if (qor::BuilderView* view = GetBuilderView()) view->ApplyViewProperties();
  return true;
}

// Adds an entry through the given call and makes sure a vehicle list exists first. If the list had
// to be made for this and the add fails, the list is discarded again; a list that was already
// there is kept.
bool CQorsmithDoc::AddToVehicleList(const std::function<bool(CQorDatabase&)>& call) {
  CQorDatabase* db = GetDatabase();
  if (db == nullptr) return false;
  const bool existed = db->AreVehiclesLoaded();
  // The list is made through the menu command, so its question about the units applies here too
  // and a refusal ends the add. That command changes the existing database without replacing it,
  // so db stays valid afterwards.
  if (!existed && !OnDatabaseCommand(qor::bid::kDatabaseVehiclesNewList)) return false;
  // The call has to stand first: with existed on the left, the short circuit would skip the add
  // whenever a list was already loaded.
  if (call(*db) || existed) {
    SetModifiedFlag(true);
    return true;
  }
  db->DiscardVehicleList();
  return false;
}

bool CQorsmithDoc::OnVehiclesDelete() {
  ResetViewTools();
  if (GetUnits() && !AskYesNo("Deleting a vehicle from the Vehicle Array\nmay alter the currently loaded "
                              "units.\nDo you wish to continue?"))
    return false;
  CQorDatabase* db = GetDatabase();
  CVehicleArray* vehicles = db ? db->GetVehicleList() : nullptr;
  if (vehicles == nullptr) return false;
  // DeleteVehicle fills in these two along with the index it returns. The carrier value decides
  // whether units are unloaded, and the replacement is passed on to the renumbering.
  int carrier = 0;
  int replacement = -99;
  // This selects the vehicle but does not take it out of the array; RemoveAt below does that. A
  // negative index means nothing was selected, and the command ends with nothing removed.
  const int index = vehicles->DeleteVehicle(carrier, replacement);
  if (index < 0) return false;
  // What units of a carrier hold is let go before the vehicle leaves.
  if (carrier && GetUnits()) m_units->UnloadUnitsOfVehicle(index, db, GetGameMap());
  // The unloading above needs the index while it still stands for the carrier, and the renumbering
  // below needs the array already shortened. The removal therefore belongs between the two.
  vehicles->RemoveAt(index);
  // Marked modified, unlike before: the deletion must not be lost unasked.
  SetModifiedFlag(true);
  // With the last vehicle gone no replacement can exist, so the units are dropped and the
  // renumbering is skipped. The command still counts as done.
  if (vehicles->GetSize() == 0) {
    ShowError("No vehicles remain in the Vehicle Array.\nDeleting all currently loaded units.");
    if (GetUnits()) DropComponent(kUnits);
    return true;
  }
  // Removing an entry moves the later ones down. With ten vehicles and index 3 removed, the former
  // entries 4 to 9 are found at 3 to 8, so the indexes stored in units have to be adjusted to
  // match.
  if (GetUnits()) m_units->RenumberVehicleIndexes(index, replacement, db, GetGameMap());
  return true;
}

// --- the menu --------------------------------------------------------------------------------------

bool CQorsmithDoc::OnDatabaseCommand(int id) {
  DatabaseSteps s;
  // The steps are captured by reference, so a case can set its options after this line, as long as
  // it does so before calling run.
  auto run = [this, &s](const std::function<bool(CQorDatabase&)>& call) { return RunDatabaseSteps(s, call); };
  switch (id) {
    case bid::kDatabaseNew: return OnDatabaseNewOrOpen(false);
    case bid::kDatabaseOpen: return OnDatabaseNewOrOpen(true);
    case bid::kDatabaseSave:
    case bid::kDatabaseSaveAs:
      return run([this, id](CQorDatabase& db) {
        // Plain Save passes the current file name and Save As an empty one. If the write fails,
        // the units keep their weapon links and the database name they had.
        if (!db.SaveAs(id == bid::kDatabaseSave ? db.m_fileName : std::string(), true)) return false;
        if (GetUnits()) {
          // The placed units' weapons follow their vehicles' sorted weapons.
          m_units->RelinkUnitWeapons(&db);
          // The name is read after the save, so the units record the one the database holds then.
          m_units->SetDatabaseName(db.m_fileName);
        }
        return true;
      });
    case bid::kDatabaseEdit:
      s.resetView = true;
      s.confirm =
          "Changing the Database may alter\nor delete currently loaded units.\nDo you wish to continue?";
      s.modified = true;
      return run([this](CQorDatabase& db) {
        if (!db.EditFileSet()) return false;
        // This is done inside the call and the rebind option stays off, because the edited file
        // set may have no vehicles left and the units must then be removed.
        RebindOrRemoveUnits();
        return true;
      });
    // Weapons.
    case bid::kDatabaseWeaponsNewList:
      s.confirm =
          "Erasing all weapons from the Weapon Array\nmay alter the currently loaded units.\nDo you wish to "
          "continue?";
      s.createDatabase = s.rebind = s.modified = true;
      return run([](CQorDatabase& db) { return db.NewWeaponList(); });
    case bid::kDatabaseWeaponsOpen:
      if (GetUnits() && !AskYesNo("Changing all weapons in the Weapon Array\nmay alter the currently loaded "
                                  "units.\nDo you wish to continue?"))
        return false;
      // OpenWeaponList makes a database if needed and marks the document, but leaves the units
      // unbound to the new weapons. That is why the rebind follows here.
      if (!OpenWeaponList()) return false;
      RebindDatabase();
      return true;
    case bid::kDatabaseWeaponsAdd:
      s.createDatabase = s.rebind = s.modified = true;
      return run([](CQorDatabase& db) { return db.AddWeapon(); });
    case bid::kDatabaseWeaponsAppend:
      // Appending neither asks nor rebinds, and it needs a database that is already loaded.
      s.modified = true;
      return run([](CQorDatabase& db) { return db.LoadWeaponsFromFile(); });
    case bid::kDatabaseWeaponsEdit:
      s.modified = true;
      return run([this](CQorDatabase& db) {
        if (!db.EditWeapon()) return false;
        // After an edit the units just have their weapons linked again; the full validation that
        // follows a deletion is not run.
        if (GetUnits()) m_units->RelinkUnitWeapons(&db);
        return true;
      });
    case bid::kDatabaseWeaponsCopy:
      s.modified = true;
      return run([](CQorDatabase& db) { return db.CopyWeapon(); });
    case bid::kDatabaseWeaponsDelete:
      s.confirm =
          "Deleting a weapon from the Weapon Array\r\nmay alter the currently loaded units.\r\nDo you wish "
          "to continue?";
      s.rebind = s.modified = true;
      return run([](CQorDatabase& db) { return db.DeleteWeapon(); });
    case bid::kDatabaseWeaponsSave: return run([](CQorDatabase& db) { return db.SaveWeaponList(false); });
    case bid::kDatabaseWeaponsSaveAs: return run([](CQorDatabase& db) { return db.SaveWeaponList(true); });
    // Vehicles.
    case bid::kDatabaseVehiclesNewList:
      s.resetView = true;
      s.confirm =
          "Erasing the currently loaded database\nwill delete the currently loaded units.\nDo you wish to "
          "continue?";
      s.modified = true;
      return run([this](CQorDatabase& db) {
        // The units are dropped after the new list has been made, so a failure here keeps them.
        if (!db.NewVehicleList()) return false;
        if (GetUnits()) DropComponent(kUnits);
        return true;
      });
    case bid::kDatabaseVehiclesOpen:
      ResetViewTools();
      if (GetUnits() &&
          !AskYesNo("Changing the Vehicle Array\nmay alter the currently loaded units.\nDo you wish "
                    "to continue?"))
        return false;
      if (!LoadVehicleList(std::string())) return false;
      RebindDatabase();
      return true;
    case bid::kDatabaseVehiclesAdd: return AddToVehicleList([](CQorDatabase& db) { return db.AddVehicle(); });
    case bid::kDatabaseVehiclesIfAmmoAdd:
      // A missing vehicle list makes this return false, which AddToVehicleList treats like any
      // other failed add.
      return AddToVehicleList([](CQorDatabase& db) {
        CVehicleArray* vehicles = db.GetVehicleList();
        return vehicles && vehicles->AddIFAmmo(&db);
      });
    case bid::kDatabaseVehiclesAppend:
      s.modified = true;
      return run([](CQorDatabase& db) { return db.AppendVehicleList(); });
    case bid::kDatabaseVehiclesEdit:
      s.resetView = true;
      s.confirm =
          "Editing a vehicle from the Vehicle Array\nmay alter the currently loaded units.\nDo you wish to "
          "continue?";
      // Besides rebinding the units, an edited vehicle has the view properties applied again, the
      // one list command here that asks for this.
      s.rebind = s.modified = s.applyViewProperties = true;
      return run([](CQorDatabase& db) { return db.EditVehicle(); });
    case bid::kDatabaseVehiclesCopy:
      s.modified = true;
      return run([](CQorDatabase& db) { return db.CopyVehicle(); });
    case bid::kDatabaseVehiclesDelete: return OnVehiclesDelete();
    case bid::kDatabaseVehiclesSave:
    case bid::kDatabaseVehiclesSaveAs:
      return run([this, id](CQorDatabase& db) {
        if (!(id == bid::kDatabaseVehiclesSave ? db.SaveVehicleList() : db.SaveVehicleListAs(std::string())))
          return false;
        // The weapons are linked again after a successful save, as they are when the whole
        // database is saved.
        if (GetUnits()) m_units->RelinkUnitWeapons(&db);
        return true;
      });
    case bid::kDatabaseVehiclesCopyPks:
      s.modified = true;
      return run(
          [](CQorDatabase& db) { return db.GetVehicleList() && db.GetVehicleList()->CopyKillValues(); });
    case bid::kDatabaseVehiclesChangeWeaponPk:
      s.modified = true;
      return run([](CQorDatabase& db) { return db.ChangeWeaponPK(); });
    case bid::kDatabaseVehiclesPkListExport:
      return run([](CQorDatabase& db) { return db.ExportKillPercentages(); });
    case bid::kDatabaseVehiclesPkListImport:
      // Marked modified, unlike before: imported values must not be lost unasked.
      s.modified = true;
      return run([](CQorDatabase& db) { return db.ImportKillPercentages(); });
    case bid::kDatabaseVehiclesIfAmmoEdit:
      s.rebind = s.modified = true;
      return run([](CQorDatabase& db) {
        CVehicleArray* vehicles = db.GetVehicleList();
        // The chain stops at the first missing object, so without a vehicle list or an IF ammo
        // array the command returns false with no rebind and no mark.
        return vehicles && vehicles->GetIFAmmo() && vehicles->GetIFAmmo()->EditIFAmmo(&db);
      });
    case bid::kDatabaseVehiclesIfAmmoDelete:
      s.confirm =
          "Deleting an IF ammo item from the Vehicle Array\r\nmay alter the currently loaded units.\r\nDo "
          "you wish to continue?";
      s.rebind = s.modified = true;
      return run([](CQorDatabase& db) { return db.DeleteIFAmmo(); });
    case bid::kDatabaseVehiclesCopySpecs: return CopyVehicleSpecs();
    // Sounds and pieces.
    case bid::kDatabaseSoundsScrubSounds:
      // The message also appears when no database is loaded, because the test is then false as
      // well. The command reports success either way.
      if (GetDatabase() && GetDatabase()->ReportUndefinedSounds()) return true;
      qor::App().MessageBox("No undefined sounds found", "Scrub Sounds", qor::MsgButtons::Ok,
                            qor::MsgIcon::Information);
      return true;
    case bid::kDatabasePiecesNewList:
      s.resetView = true;
      s.confirm =
          "Erasing all pieces from the Piece Array\nmay make some units invisible.\nDo you wish to continue?";
      // No database has to be loaded beforehand, since one is made on demand. It is dropped again
      // if NewPieceList fails.
      s.createDatabase = s.rebind = s.modified = true;
      return run([](CQorDatabase& db) { return db.NewPieceList(); });
    case bid::kDatabasePiecesOpen:
      s.resetView = true;
      s.confirm =
          "Changing all pieces in the Piece Array\nmay make some units invisible.\nDo you wish to continue?";
      s.createDatabase = s.rebind = s.modified = true;
      return run([](CQorDatabase& db) { return db.OpenPieceList(); });
    case bid::kDatabasePiecesAddPiece:
    case bid::kDatabasePiecesAddPieceList:
      s.createDatabase = s.rebind = s.modified = true;
      // Both menu entries share one call; the flag is true for adding a piece list and false for a
      // single piece.
      return run([id](CQorDatabase& db) { return db.AddPiece(id == bid::kDatabasePiecesAddPieceList); });
    case bid::kDatabasePiecesDelete:
      s.resetView = true;
      s.confirm =
          "Deleting a piece from the Piece Array\nmay make some currently loaded units invisible.\nDo you "
          "wish to continue?";
      s.rebind = s.modified = true;
      return run([](CQorDatabase& db) { return db.DeletePiece(); });
    case bid::kDatabasePiecesEditList:
      s.resetView = true;
      s.confirm =
          "Changing a piece list in the Piece Array\nmay make some currently loaded units invisible.\nDo "
          "you wish to continue?";
      s.rebind = s.modified = true;
      // EditPieceList is called on the class and is given the list as an argument, unlike the
      // neighbouring commands, which go through the database.
      return run([](CQorDatabase& db) { return CPieceArray::EditPieceList(db.GetPieceList()); });
    case bid::kDatabasePiecesSave: return run([](CQorDatabase& db) { return db.SavePieceList(); });
    case bid::kDatabasePiecesSaveAs:
      return run([](CQorDatabase& db) { return db.SavePieceListAs(std::string()); });
    case bid::kDatabasePiecesScrubPieces:
      if (GetDatabase() && GetDatabase()->ReportUndefinedPieces()) return true;
      qor::App().MessageBox("No undefined pieces found", "Scrub Pieces", qor::MsgButtons::Ok,
                            qor::MsgIcon::Information);
      return true;
    // An id not handled above changes nothing and is reported as not done.
    default: return false;
  }
}
