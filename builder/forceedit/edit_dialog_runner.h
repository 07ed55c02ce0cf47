#pragma once

#include "common/dialog_members.h"

namespace qor {

// The builder's answer to AppServices::RunMembersDialog: the condition, data
// reference, AI order data and entry dialogs made from the members, run
// through App().RunDialog, and the members taken back on OK. False for a
// template the builder has no dialog for.
bool RunEditMembersDialog(DialogMembers& members);

}  // namespace qor
