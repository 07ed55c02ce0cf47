#pragma once

#include "gui/command_table.h"

class CQorView;

namespace qor {

// Multiplayer > Pass Units, item n: the view's selected units, obstacles or
// holes go to the team-mate of that number (0 the first in the session's
// team list). False when nothing was passed.
bool RunPassUnits(CQorView& view, int teammate);
// One test for all the items: in a session, in the deployment phase with
// the clock stopped, with a selection of units, obstacles or holes.
CommandTable::State PassUnitsState(CQorView& view);

}  // namespace qor
