#pragma once

#include <string>
#include <vector>

class CPieceArray;

namespace qor {

// The names a piece chooser offers: every name of every piece list of the
// database's pieces, in order; plain pieces add none.
std::vector<std::string> ListChoosablePieceNames(const CPieceArray* pieces);

// The list chooser over a copy of the names with "Choose a Piece from the
// List"; on OK the chosen name goes into `field` (true).
bool ChoosePieceName(const std::vector<std::string>& names, std::string& field);

}  // namespace qor
