#pragma once

namespace qor {

class DialogViews;

// The views of the AI order script dialogs: AI Order Edit (both templates),
// Hierarchy Order, Toggle Order Edit, AI Order Phase Edit, AI Phase Order
// Edit and Orient Direction.
void RegisterAIOrderScriptViews(DialogViews& views);

}  // namespace qor
