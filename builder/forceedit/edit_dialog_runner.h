#pragma once

#include "common/app_services.h"
#include "common/dialog_members.h"

namespace qor {

// The builder's answer to AppServices::RunMembersDialog: the condition, data
// reference, AI order data and entry dialogs made from the members, run
// through App().RunDialog, and the members taken back on OK. False for a
// template the builder has no dialog for.
bool RunEditMembersDialog(DialogMembers& members);

// One such dialog: the dialog is its members, preset from the caller's and
// read back after OK.
template <class Dialog, class Members>
bool RunMembersAs(DialogMembers& members) {
  auto& in = static_cast<Members&>(members);
  Dialog dialog;
  static_cast<Members&>(dialog) = in;
  if (!App().RunDialog(dialog)) return false;
  in = static_cast<Members&>(dialog);
  return true;
}

}  // namespace qor
