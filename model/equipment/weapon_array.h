#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "model/equipment/weapon.h"

class CKillPercentageArray;
class CPieceArray;
class CQorDatabase;

// The weapon list (".wep"): the weapons of a database, owned, in the order
// vehicles refer to them.
class CWeaponArray : public CObject, public qor::ObArray<CWeapon> {
  QOR_DECLARE_SERIAL(CWeaponArray)
 public:
  CWeaponArray() = default;
  // A deep copy of every entry that holds a weapon, with the name and the
  // stored maximum.
  CWeaponArray(const CWeaponArray& other);
  // Storing computes the largest penetration first.
  void Serialize(CArchive& ar) override;

  // Reads the list from the named file in the data folder, asking for
  // another file while it does not open. False when the user gave up, or
  // when the file is damaged (the user is told); the list is unchanged then.
  bool LoadFile(const std::string& fileName);

  // Sets the report to the weapons whose firing sound the application's sound
  // manager does not know; empty and false when there are none.
  bool ReportUndefinedSounds(std::string& report) const;
  // Sets the report to what the weapons' attributes find undefined; empty
  // and false when there is nothing.
  bool ReportUndefinedPieces(std::string& report, const CPieceArray* pieces) const;

  // The index lines of all weapons, writing each weapon's page.
  std::string BuildIndexRows(CQorDatabase* db) const;
  // Deletes the weapons' pages that the database wrote.
  void DeletePages(CQorDatabase* db) const;

  // Pads the kill table with blank entries to one per weapon; the number of
  // weapons. A null table is left alone.
  int PadKillPercentages(CKillPercentageArray* list) const;

  // The largest penetration of all weapons, 0 for an empty list.
  int ComputeLargestPenetration() const;

  // --- the builder's list commands (choosers over the names in list order) ---
  // Index of the first weapon named exactly `name`; -99 for an empty name,
  // -1 when none.
  int FindWeaponByName(const std::string& name) const;
  // A new weapon edited in the Weapon Data dialog; true when appended.
  bool AddWeapon(CQorDatabase* database);
  // The chosen weapon edited in place; false when nothing was chosen.
  bool EditWeapon(CQorDatabase* database);
  // A copy of the chosen weapon appended under a new name; `chosen` holds
  // the source's index as soon as one was chosen.
  bool CopyWeapon(int& chosen);
  // Asks, then removes the chosen weapon: its index, or -1.
  int DeleteWeapon();
  // Appends a copy of the source's weapon at `index`, asking about a name
  // already used (ignore it, or give it a new one); true when appended.
  bool MergeWeapon(const CWeaponArray& source, int index);
  // MergeWeapon for every weapon of the source in order.
  void MergeWeaponList(const CWeaponArray& source);
  // Append: a weapon list file chosen in the data folder merged in; false on
  // Cancel, or when the file is no readable weapon list (the user is told
  // and nothing changes).
  bool ImportWeaponList();
  // Writes the list under `fileName` (empty, unset or protected: the save
  // dialog asks); true when written, the list then named after the file.
  bool SaveAs(const std::string& fileName);
  void SetListName(const std::string& fileName) { m_fileName = fileName; }
  // Every weapon firing the sound of exactly that name gets none.
  void ClearSound(const std::string& name);
  // Empties `names`, then every weapon's name in order; nothing for null.
  void GetNameList(std::vector<std::string>* names) const;
  // The chooser of the pK change: the chosen index, -99 on Cancel.
  int ChooseWeapon() const;
  // The header row of the kill-percentage exchange files: ",A,B,\r\n";
  // empty for an empty list.
  std::string GetCsvHeader() const;

  std::string m_fileName = "*.wep";
  int m_largestPenetration = 0;  // as last stored or read
};
