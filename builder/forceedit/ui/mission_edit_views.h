#pragma once

namespace qor {

class DialogViews;

// The views of Mission Edit (150, and the reduced 333) and Select a Faction.
void RegisterMissionEditViews(DialogViews& views);

}  // namespace qor
