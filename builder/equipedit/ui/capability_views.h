#pragma once

namespace qor {

class DialogViews;

// The views of the equipment editor's capability dialogs and of Weapon Kill
// Percentages.
void RegisterCapabilityDialogViews(DialogViews& views);

}  // namespace qor
