/*
 * Collects the names held by the piece lists in a piece array, and puts the one a user picks into
 * the caller's string.
 */
#include "builder/forceedit/piece_choice.h"

#include "common/app_services.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"

namespace qor {

std::vector<std::string> ListChoosablePieceNames(const CPieceArray* pieces) {
  std::vector<std::string> names;
  // A null array offers no names.
  if (!pieces) return names;
  for (const auto& piece : *pieces) {
    if (const auto* list = dynamic_cast<const CPieceList*>(piece.get())) list->AppendCellNames(names);
  }
  return names;
}

bool ChoosePieceName(const std::vector<std::string>& names, std::string& field) {
  if (!HasApp()) return false;
  const std::vector<std::string> offered = names;
  const int index = App().Choose("Choose a Piece from the List", offered, -1);
  // Cancelling, or an index outside the names, leaves `field` as it was.
  if (index < 0 || index >= static_cast<int>(offered.size())) return false;
  field = offered[static_cast<size_t>(index)];
  return true;
}

}  // namespace qor
