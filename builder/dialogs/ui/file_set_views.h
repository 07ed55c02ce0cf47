#pragma once

namespace qor {

class DialogViews;

// The views of the file-set dialogs (Edit Game Map, Edit Database, the side
// file-set dialog, Edit OPORD, Operations Order, Edit Unit List).
void RegisterFileSetDialogViews(DialogViews& views);

}  // namespace qor
