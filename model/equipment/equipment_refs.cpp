/*
 * Checks that the piece and sound names stored in equipment records exist in their lists, and
 * appends one uniform line to a report for each that does not.
 */
#include "model/equipment/equipment_refs.h"

#include "model/equipment/if_ammo_array.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/weapon_array.h"

namespace qor {

bool IsSoundDefined(int listCode, const std::string& name) {
  const CSoundManager* sounds = GetSoundManager();
  // Index 0 is a real hit, hence the test for >= 0; without a sound manager every name counts as
  // undefined.
  return sounds != nullptr && sounds->FindSound(listCode, name) >= 0;
}

bool IsPieceDefined(const CPieceArray* pieces, bool inLists, const std::string& name) {
  return pieces != nullptr && pieces->FindNamedPiece(inLists, name) >= 0;
}

int WeaponCount(const CWeaponArray* weapons) { return weapons ? weapons->GetSize() : 0; }
int IFAmmoCount(const CIFAmmoArray* ifAmmo) { return ifAmmo ? ifAmmo->GetSize() : 0; }

bool ReportPiece(std::string& report, const CPieceArray* pieces, const char* label, const std::string& name,
                 bool inLists, const std::string* shown) {
  // An empty name means no reference and is never reported, while a null piece list gets each
  // non-empty name reported.
  if (name.empty() || IsPieceDefined(pieces, inLists, name)) return false;
  report += label + (shown ? *shown : name) + ", is undefined\r\n";
  return true;
}

bool ReportSound(std::string& report, int listCode, const char* label, const std::string& name,
                 const std::string* shown) {
  if (name.empty() || IsSoundDefined(listCode, name)) return false;
  report += label + (shown ? *shown : name) + ", is undefined\r\n";
  return true;
}

}  // namespace qor
