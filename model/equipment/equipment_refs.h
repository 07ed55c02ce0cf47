#pragma once

#include <string>

class CPieceArray;

// Look-ups the equipment checks make of the sound and piece lists.
namespace qor {

// The sound lists of the sound manager, by their list codes.
constexpr int kWeaponSounds = 1;
constexpr int kArtillerySounds = 2;
constexpr int kVehicleSounds = 4;

// True when the application's sound manager holds a sound of that exact name
// in the list of that code.
bool IsSoundDefined(int listCode, const std::string& name);
// True when a piece list of `pieces` has a cell of that exact name.
bool IsPieceCellDefined(const CPieceArray* pieces, const std::string& name);

}  // namespace qor
