#pragma once

#include "common/dialog_members.h"

namespace qor {

// The environment's dialogs made from their members (Environment, Weather
// Event Data, the rule dialogs, Group Training Level), run through
// App().RunDialog and the members taken back on OK. False for any other
// template.
bool RunEnvironmentMembersDialog(DialogMembers& members);

}  // namespace qor
