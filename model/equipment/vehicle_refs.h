#pragma once

#include <string>

#include "model/equipment/equipment_refs.h"

class CPieceArray;
class CWeaponArray;
class CIFAmmoArray;

// The reference checks of the vehicle records, so that every capability
// reports a missing piece or sound with the same line.
namespace qor {

// True when the piece list holds a plain piece (not a list) of that name.
bool HasPlainPiece(const CPieceArray* pieces, const std::string& name);
int WeaponCount(const CWeaponArray* weapons);
int IFAmmoCount(const CIFAmmoArray* ifAmmo);

// Appends label + name + ", is undefined\r\n" when the name is not empty and
// the piece list lacks it as a plain piece; true when it appended.
bool ReportPiece(std::string& report, const CPieceArray* pieces, const char* label, const std::string& name);
// The same for a sound of the given list of the application's sound manager.
bool ReportSound(std::string& report, int listCode, const char* label, const std::string& name);

}  // namespace qor
