#pragma once

#include <string>

#include "common/archive.h"
#include "model/equipment/if_ammo.h"

class CPieceArray;

// The indirect-fire rounds of a database, owned. Stored as the plain object
// array inside the vehicle list; its order is part of the data, since
// capabilities name rounds by position.
class CIFAmmoArray : public CObject, public qor::ObArray<CIFAmmo> {
  QOR_DECLARE_SERIAL(CIFAmmoArray)
 public:
  CIFAmmoArray() = default;
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // Every round is asked; true when any appended a line.
  bool ReportUndefinedSounds(std::string& report) const;
  // Appends one block for rounds whose burst graphic is no cell of any piece
  // list; true when there was one.
  bool ReportUndefinedPieces(std::string& report, const CPieceArray* pieces) const;
  // The index lines of all rounds, writing each round's page.
  std::string BuildIndexRows(CQorDatabase* db) const;
  // Deletes the rounds' pages that the database wrote.
  void DeletePages(CQorDatabase* db) const;
};
