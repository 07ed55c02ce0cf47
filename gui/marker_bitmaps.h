#pragma once

#include <cstddef>
#include <cstdint>

#include "model/equipment/marker_set.h"

namespace qor {

// Builds the application's marker set from the data folder and hands it to
// the model (the piece array every marker is looked up in). Missing files are
// reported together in the text window and start-up goes on. False, after a
// message, when the data folder is missing ("Invalid Directory") or a
// picture that is present cannot be cut into its frames (damaged, or too
// small for them); start-up then ends.
bool LoadBitmapSet();

// Which of the game's marker pictures a program loads: the first `sheets`
// sheets and the first `pieces` single pieces; `damagedEndsStartUp` false
// reports a damaged picture with the missing ones (one text window) and goes
// on without its pictures (true then, also without a data folder).
struct MarkerSetChoice {
  size_t sheets = SIZE_MAX;
  size_t pieces = SIZE_MAX;
  bool damagedEndsStartUp = true;
};
bool LoadBitmapSet(const MarkerSetChoice& choice);

}  // namespace qor
