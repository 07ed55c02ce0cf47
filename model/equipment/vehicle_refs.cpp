/*
 * Checks whether the pieces and sounds named in vehicle records exist and adds a report line for a
 * missing one. A null list counts as empty: its count is 0 and no piece is found in it.
 */
#include "model/equipment/vehicle_refs.h"

#include "model/equipment/if_ammo_array.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/weapon_array.h"

namespace qor {

bool HasPlainPiece(const CPieceArray* pieces, const std::string& name) {
  // The search gives a position, so 0 is a hit too.
  return pieces && pieces->FindNamedPiece(false, name) >= 0;
}

int WeaponCount(const CWeaponArray* weapons) { return weapons ? weapons->GetSize() : 0; }
int IFAmmoCount(const CIFAmmoArray* ifAmmo) { return ifAmmo ? ifAmmo->GetSize() : 0; }

bool ReportPiece(std::string& report, const CPieceArray* pieces, const char* label, const std::string& name) {
  // An empty name means that nothing is referenced, so it is not reported.
  if (name.empty() || HasPlainPiece(pieces, name)) return false;
  report += label + name + ", is undefined\r\n";
  return true;
}

bool ReportSound(std::string& report, int listCode, const char* label, const std::string& name) {
  if (name.empty() || IsSoundDefined(listCode, name)) return false;
  report += label + name + ", is undefined\r\n";
  return true;
}

}  // namespace qor
