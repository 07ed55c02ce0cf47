#pragma once

namespace qor {

class DialogViews;

// The views of the AI order data dialogs (Order Data Edit, Objective,
// Divide Force, Formation, Force Percentage, Specified Force, Common Weapon
// Range).
void RegisterDataDialogViews(DialogViews& views);

}  // namespace qor
