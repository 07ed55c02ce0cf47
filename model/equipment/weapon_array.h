#pragma once

#include <string>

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

  std::string m_fileName = "*.wep";
  int m_largestPenetration = 0;  // as last stored or read
};
