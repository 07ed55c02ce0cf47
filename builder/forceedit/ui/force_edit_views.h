#pragma once

namespace qor {

class DialogViews;

// The views of the force editors' dialogs: Hierarchy Element Data,
// Hierarchy Platoon Data, Unit Data and Unit Array.
void RegisterForceEditViews(DialogViews& views);

}  // namespace qor
