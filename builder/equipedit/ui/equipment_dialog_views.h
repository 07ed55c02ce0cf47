#pragma once

namespace qor {

class DialogViews;

// The views of the equipment editor's dialogs: Weapon Data and its
// attribute dialogs, Indirect Fire Ammunition Data and its effect dialogs,
// Select Sound Type and the piece list dialog.
void RegisterEquipmentDialogViews(DialogViews& views);

}  // namespace qor
