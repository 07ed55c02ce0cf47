#pragma once

#include <string>

class CPieceArray;
class CWeaponArray;
class CIFAmmoArray;

// The reference checks the equipment records make of the sound and piece
// lists, so that every record reports a missing piece or sound with the same
// line.
namespace qor {

// True when the application's sound manager holds a sound of that exact name
// in the list of that code (CSoundManager::ListCode).
bool IsSoundDefined(int listCode, const std::string& name);
// True when `pieces` holds that exact name: as a cell of one of its piece
// lists with `inLists`, else as a plain piece.
bool IsPieceDefined(const CPieceArray* pieces, bool inLists, const std::string& name);
int WeaponCount(const CWeaponArray* weapons);
int IFAmmoCount(const CIFAmmoArray* ifAmmo);

// Appends label + shown + ", is undefined\r\n" when `name` is not empty and
// the piece list lacks it (as IsPieceDefined); `shown` is the name the line
// gives, the piece's own by default. True when it appended.
bool ReportPiece(std::string& report, const CPieceArray* pieces, const char* label, const std::string& name,
                 bool inLists = false, const std::string* shown = nullptr);
// The same for a sound of the given list of the application's sound manager.
bool ReportSound(std::string& report, int listCode, const char* label, const std::string& name,
                 const std::string* shown = nullptr);

}  // namespace qor
