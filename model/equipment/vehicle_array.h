#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/equipment/vehicle.h"

class CIFAmmoArray;
class CKillPercentageArray;
class CQorDatabase;
class CPieceArray;
class CWeaponArray;

// The vehicle list (".veh"): the vehicle types of a database, in the order
// units name them, with the indirect-fire ammunition they fire.
class CVehicleArray : public CObject, public qor::ObArray<CVehicle> {
  QOR_DECLARE_SERIAL(CVehicleArray)
 public:
  CVehicleArray();
  // A deep copy: both file names, the ammunition list and every entry that
  // holds a vehicle, in order.
  CVehicleArray(const CVehicleArray& other);
  CVehicleArray& operator=(const CVehicleArray&) = delete;
  ~CVehicleArray() override;
  void Serialize(CArchive& ar) override;

  // Reads the list from the named file in the data folder, asking for
  // another while it does not open; `name` becomes the name that opened.
  // False when the user gave up or the file is damaged; the list is then
  // unchanged.
  bool LoadFile(std::string& name);

  const std::string& GetWeaponListName() const { return m_weaponListName; }
  void SetWeaponListName(const std::string& name) { m_weaponListName = name; }
  const std::string& GetFileName() const { return m_fileName; }
  void SetFileName(const std::string& name) { m_fileName = name; }
  CIFAmmoArray* GetIFAmmo() const { return m_ifAmmo.get(); }

  // Removes weapons, kill entries and ammunition the lists do not define;
  // true when a vehicle changed. The builder shows what was removed.
  bool RemoveUndefinedWeapons(const CWeaponArray* weapons);
  // Set the report to the undefined sounds (pieces); empty and false when
  // there are none.
  bool ReportUndefinedSounds(std::string& report) const;
  bool ReportUndefinedPieces(std::string& report, const CPieceArray* pieces) const;
  // The index lines of all vehicles, writing each vehicle's page.
  std::string BuildIndexRows(CQorDatabase* db) const;
  // Deletes the vehicles' pages that the database wrote.
  void DeletePages(CQorDatabase* db) const;

  // --- the builder's vehicle list (choosers over the names in list order) ---
  // -99 for an empty name, else the first vehicle of exactly that name, else -1.
  int FindVehicleByName(const std::string& name) const;
  // A new vehicle with a copy of the kill-list template, edited until its
  // name is free; true when appended.
  bool AddVehicle(const std::vector<std::string>& weaponNames, CQorDatabase* database,
                  const CKillPercentageArray& killTemplate);
  // The chosen vehicle (or the one at `index`) filled up to the weapon list
  // and edited with the name check.
  bool EditVehicle(const CWeaponArray* weapons, CQorDatabase* database);
  bool EditVehicleAt(int index, const CWeaponArray* weapons, CQorDatabase* database);
  // Edits until the name is the vehicle's own or free; a cancelled edit
  // restores the vehicle as it was before the first dialog.
  bool EditWithNameCheck(int index, const std::vector<std::string>& weaponNames, CQorDatabase* database);
  // Appends a copy of the source's vehicle at `index`, asking about a name
  // in use (ignore it, or give another); true when appended.
  bool MergeVehicle(const CVehicleArray& source, int index);
  void MergeVehicleList(const CVehicleArray& source);
  // Copy...: a chosen vehicle copied under a new name and opened in its
  // editor; true when the copy was appended.
  bool CopyVehicle(const CWeaponArray* weapons, CQorDatabase* database);
  // Called on an incoming list: brings its vehicles from `incoming` onto
  // `current`, appending the weapons `current` lacks (asking about names in
  // use), and renumbers every weapon reference and kill list.
  void MergeWeaponLists(CWeaponArray& current, const CWeaponArray& incoming);
  // Called on an incoming list: its ammunition types merged into `current`
  // by display name (new ones appended) and every entry renumbered.
  void MergeIFAmmoList(CIFAmmoArray& current);
  // Append: the incoming list's ammunition, optionally its weapons
  // (`mergeWeapons`), then its vehicles merged into this list.
  void AppendVehicleList(CVehicleArray& incoming, CWeaponArray* current, const CWeaponArray* incomingWeapons,
                         bool mergeWeapons);
  // Asks which vehicle to delete and with which to replace it in the units:
  // the index to remove, or -99. `replacement` is given as it will be after
  // the removal (-99 for none); `carrier` is 1 when the vehicle carries or
  // dismounts others.
  int DeleteVehicle(int& carrier, int& replacement) const;
  // Copy pK's: the kill list and effects of one chosen vehicle onto another.
  bool CopyKillValues();
  // Copy Specs: the specs of one chosen vehicle onto another, then
  // the destination opened in its editor.
  bool CopySpecs(const CWeaponArray* weapons, CQorDatabase* database);
  // Change Weapon pK: a change asked for and added to every vehicle's entry
  // of the weapon.
  bool ChangeWeaponPK(int weaponIndex);
  // The weapon list changed: a copy of the weapon at `index` was appended,
  // the weapon at `index` was deleted, or weapons were added.
  void OnWeaponCopied(int index);
  void OnWeaponDeleted(int index);
  void SyncKillPercentages(const CWeaponArray* weapons);
  // A vehicle sound (kind 4) left the sound list: no vehicle keeps it.
  void ClearSound(int soundKind, const std::string& name);
  bool AddIFAmmo(CQorDatabase* database);
  bool DeleteIFAmmo(const CWeaponArray* weapons);
  // The vehicle's row of a kill-percentage exchange file; empty for a bad index.
  std::string GetCsvRow(int vehicleIndex, int aspect) const;
  // The vehicles' names in list order (a missing vehicle gives an empty name).
  std::vector<std::string> GetNames() const;

 private:
  std::string m_weaponListName = "*.wep";
  std::string m_fileName = "*.veh";
  std::unique_ptr<CIFAmmoArray> m_ifAmmo;
};
