#pragma once

#include "model/equipment/marker_set.h"

namespace qor {

// Builds the application's marker set from the data folder and hands it to
// the model (the piece array every marker is looked up in). Missing files are
// reported together in the text window and start-up goes on. False, after a
// message, when the data folder is missing ("Invalid Directory") or a
// picture that is present cannot be cut into its frames (damaged, or too
// small for them); start-up then ends.
bool LoadBitmapSet();

}  // namespace qor
