#pragma once

namespace qor {

class QorApp;

// Starts the scenario builder ("qorsmith" in the game program's folder) in
// the base folder, as a program of its own. When it is not there, or does
// not start, the player is told that it is not installed; false then.
bool StartScenarioBuilder(QorApp& app);

}  // namespace qor
