/*
 * Small helpers that tell the sides apart and put questions to the user. Plan flags are read from
 * the application on each call; without one, no plan counts as open.
 */
#include "model/scenario/side_file_set.h"

namespace qor {

bool IsBattlePlanOpen(int side) {
  if (!HasApp()) return false;
  const AppState& state = App().State();
  return side == 1 ? state.enemyPlanOpen : side == 2 ? state.neutralPlanOpen : false;
}

const char* SideWord(int side) { return side == 0 ? "Friendly" : side == 1 ? "Enemy" : "Neutral"; }

bool AskWarningYesNo(const std::string& text) {
  return App().MessageBox(text, "Warning!", MsgButtons::YesNo, MsgIcon::Warning) == MsgResult::Yes;
}

}  // namespace qor
