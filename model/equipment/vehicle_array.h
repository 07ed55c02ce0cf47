#pragma once

#include <memory>
#include <string>

#include "common/archive.h"
#include "common/object.h"
#include "model/equipment/vehicle.h"

class CIFAmmoArray;
class CPieceArray;
class CWeaponArray;

// The vehicle list (".veh"): the vehicle types of a database, in the order
// units name them, with the indirect-fire ammunition they fire.
class CVehicleArray : public CObject, public qor::ObArray<CVehicle> {
  QOR_DECLARE_SERIAL(CVehicleArray)
 public:
  CVehicleArray();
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

 private:
  std::string m_weaponListName = "*.wep";
  std::string m_fileName = "*.veh";
  std::unique_ptr<CIFAmmoArray> m_ifAmmo;
};
