#pragma once

#include "gui/dialog_view.h"

namespace qor {

// The views of the environment's dialogs: Environment, Weather Event Data,
// the three rule dialogs and Group Training Level. Controls are named
// "control<id>" (radio buttons "control<id>_<index>") for tests.
void RegisterEnvironmentDialogViews(DialogViews& views);

}  // namespace qor
