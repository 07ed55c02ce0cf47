#pragma once

#include <string>
#include <vector>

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
  // A deep copy of every entry, in order.
  CIFAmmoArray(const CIFAmmoArray& other);
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // --- the builder's list commands (choosers over the display names) -------
  // A new round edited until its display name is unused; true when appended.
  bool AddIFAmmo(CQorDatabase* database);
  // The chosen round edited on a copy that replaces it on OK.
  bool EditIFAmmo(CQorDatabase* database);
  // Asks, then removes the chosen round: its index, or -1.
  int DeleteIFAmmo();
  // The first index other than `exclude` whose display name is the round's;
  // -1 when none.
  int FindIFAmmo(const CIFAmmo* ammo, int exclude) const;
  // The first index of that display name; -99 when none.
  int FindIFAmmoByName(const std::string& displayName) const;
  // Appends the display names of the rounds whose munition bits share none
  // with `mask`, in order.
  void GetIFAmmoNames(std::vector<std::string>* names, int mask) const;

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
