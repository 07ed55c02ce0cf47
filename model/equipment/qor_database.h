#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "common/archive.h"
#include "common/object.h"

class CIFAmmo;
class CPiece;
class CPieceArray;
class CVehicle;
class CVehicleArray;
class CWeaponArray;

// The equipment component of a scenario: names the weapon, vehicle, piece and
// sound lists, loads them, owns the first three (the sound list goes to the
// application's sound manager) and answers the look-ups of the other
// subsystems.
class CQorDatabase : public CObject {
  QOR_DECLARE_SERIAL(CQorDatabase)
 public:
  CQorDatabase();
  ~CQorDatabase() override;
  CQorDatabase(const CQorDatabase&) = delete;
  CQorDatabase& operator=(const CQorDatabase&) = delete;

  // The five names, written inline; reading loads nothing.
  void Serialize(CArchive& ar) override;

  // Loads the named lists in the order sound, piece, weapon, vehicle; false
  // at the first that fails (those before it stay loaded).
  bool LoadLists();
  bool LoadSoundList(const std::string& file);
  bool LoadPieceList(const std::string& file);
  bool LoadWeaponList(const std::string& file);
  bool LoadVehicleList(const std::string& file);
  // Writes the loaded lists under their own names (vehicles, weapons,
  // sounds, pieces), then the ".dbs" record under `name` (empty: ask), each
  // through the data-file writer with its save dialog where needed; every
  // name taken is stored. False at the first list or name given up on.
  // `sortWeapons` (the Database menu's saves) first sorts every vehicle's
  // weapons by penetration; the scenario's own saves write the vehicles as
  // the placed units know them.
  bool SaveAs(const std::string& name, bool sortWeapons = false);

  // A ".dbs" record read by name through the data-file chooser (a dialog
  // asking while the name does not open; Cancel gives up), then its lists
  // loaded as a scenario's open loads them; the name opened is kept. False
  // when given up, for a damaged record (reported) or a list not loaded.
  // Meant for a fresh database: the caller drops it on false.
  bool LoadByName(const std::string& name);
  // The same, the record chosen in a "*.dbs" open dialog.
  bool OpenWithDialog() { return LoadByName(std::string()); }

  // --- the builder's Database menu (qor_database_builder_*.cpp) -------------
  // Each asks its own questions and answers false, nothing changed, on No,
  // Cancel or a failed load; a list is replaced only once its successor was
  // built. The loaded flags follow what each command did.
  // Edit...: the Edit Database dialog over the four list names; a changed
  // name is loaded (in the order weapons, vehicles, sounds, pieces). False
  // on Cancel and at the first list that does not load.
  bool EditLists();
  bool EditFileSet() { return EditLists(); }
  // Weapons.
  bool NewWeaponList();
  bool OpenWeaponList();
  bool LoadWeaponsFromFile();
  bool AddWeapon();
  bool EditWeapon();
  bool CopyWeapon();
  bool DeleteWeapon();
  bool SaveWeaponList(bool askName);
  // Vehicles.
  bool NewVehicleList();
  // The vehicle list dropped again (a list a failed command made).
  void DiscardVehicleList();
  bool AddVehicle();
  bool EditVehicle();
  bool EditVehicleAt(int index);
  bool CopyVehicle();
  bool AppendVehicleList();
  // Appends the vehicle list file `name` (the merge questions of a vehicle
  // list naming another weapon list); false when it cannot be read.
  bool AppendVehicleListFile(const std::string& name);
  bool SaveVehicleList();
  // Sorts every vehicle's weapons by penetration, then WriteVehicleList.
  bool SaveVehicleListAs(const std::string& name);
  // Saves the weapon list under its own name, then the vehicle list under
  // `name` (empty: ask), the vehicles in the order they have.
  bool WriteVehicleList(const std::string& name);
  // Each vehicle's weapons in increasing penetration, equal ones in order.
  void SortVehicleWeapons();
  bool CopyVehicleSpecs();
  bool ChangeWeaponPK();
  bool DeleteIFAmmo();
  // Whether the vehicle's piece is in the piece list; else the error box and
  // the undefined-piece report.
  bool CheckVehiclePiece(int index);
  // Sounds (the list is the application's sound manager).
  bool NewSoundList();
  bool OpenSoundList();
  // Kind 1 weapon sounds, 2 artillery, 4 vehicle sounds.
  void RemoveSoundReferences(int soundKind, const std::string& name);
  void SetSoundsLoaded(bool loaded) { m_soundsLoaded = loaded; }
  // Pieces.
  bool NewPieceList();
  bool OpenPieceList();
  bool SavePieceList();
  bool SavePieceListAs(const std::string& name);
  bool AddPiece(bool pieceList);
  bool DeletePiece();

  // --- the kill-percentage exchange files (qor_database_kill_exchange.cpp) --
  // Six comma-separated files in the save folder named after the database:
  // base "_front", "_rear", "_left", "_right", "_top", "_if_effects" ".csv".
  // Export writes them from the loaded lists; import reads all six into
  // copies of both lists and takes the copies only when every file read.
  bool ExportKillPercentages();
  bool ImportKillPercentages();
  // The reader of the import, on the lists given (copies): false at the
  // first file missing (the user is told which) or row refused (the user
  // is told the file and line).
  bool ReadKillPercentageFiles(CVehicleArray* vehicles, CWeaponArray* weapons);
  // The base of the six names: the own name in lower case without ".dbs".
  std::string KillFileBase() const;
  static const char* const kKillFileAspects[6];

  // Null for an index outside the list or when the list is not loaded.
  CVehicle* GetVehicle(int index) const;
  CIFAmmo* GetIFAmmo(int index) const;
  CPiece* GetVehiclePiece(int index) const;
  CPiece* GetPieceOfVehicle(const CVehicle* vehicle) const;

  // Show the vehicle part and then the weapon part of the report in the text
  // window; false (and nothing shown) when neither found anything.
  bool ReportUndefinedSounds();
  bool ReportUndefinedPieces();

  // Writes "index.htm" into the save folder from the data folder's template,
  // and with it the page of every vehicle, round and weapon; false when the
  // template does not load or the index could not be written (it is not
  // marked written then).
  bool BuildIndexPage();
  // Shows the page of the vehicle at the index, or the index page; nothing
  // without a viewer or before the index page was written.
  void ShowSpecPage(int vehicleIndex);
  bool IsIndexPageWritten() const { return m_indexPageWritten; }

  // The pages this database wrote in this run, by page file name; only
  // these are ever deleted.
  void NotePageWritten(const std::string& page, const std::filesystem::path& path);
  bool WrotePage(const std::string& page) const { return m_writtenPages.count(page) != 0; }
  // Deletes a page this database wrote; nothing for any other name.
  void DeleteWrittenPage(const std::string& page);

  // The loaded lists; null while their flag is clear.
  CWeaponArray* GetWeaponList() const { return m_weaponsLoaded ? m_weapons.get() : nullptr; }
  CVehicleArray* GetVehicleList() const { return m_vehiclesLoaded ? m_vehicles.get() : nullptr; }
  CPieceArray* GetPieceList() const { return m_pieces.get(); }
  bool AreWeaponsLoaded() const { return m_weaponsLoaded; }
  bool AreVehiclesLoaded() const { return m_vehiclesLoaded; }
  bool ArePiecesLoaded() const { return m_piecesLoaded; }
  bool AreSoundsLoaded() const { return m_soundsLoaded; }

  std::string m_fileName;  // the ".dbs" name
  std::string m_weaponListName;
  std::string m_vehicleListName;
  std::string m_pieceListName;
  std::string m_soundListName;

 private:
  // Asks for the database's own name when it is unset (the exchange files
  // are named after it); false on Cancel.
  bool AskKillFileName(bool import);
  // Deletes the record pages and the index page written, and whatever else
  // this database wrote.
  void DeletePages();

  std::unique_ptr<CWeaponArray> m_weapons;
  std::unique_ptr<CVehicleArray> m_vehicles;
  std::unique_ptr<CPieceArray> m_pieces;  // always exists
  bool m_weaponsLoaded = false;
  bool m_vehiclesLoaded = false;
  bool m_piecesLoaded = false;
  bool m_soundsLoaded = false;
  bool m_indexPageWritten = false;
  std::map<std::string, std::filesystem::path> m_writtenPages;
};
