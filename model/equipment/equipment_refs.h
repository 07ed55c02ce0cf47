#pragma once

#include <string>

class CPieceArray;

// Look-ups the equipment checks make of the sound and piece lists.
namespace qor {

// True when the application's sound manager holds a sound of that exact name
// in the list of that code (CSoundManager::ListCode).
bool IsSoundDefined(int listCode, const std::string& name);
// True when a piece list of `pieces` has a cell of that exact name.
bool IsPieceCellDefined(const CPieceArray* pieces, const std::string& name);

}  // namespace qor
