// The application's text question and chooser, asked through the builder's
// one-question dialogs so that every program and the tests answer them
// through RunDialog.
#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"

namespace qor {

bool AppServices::AskText(const std::string& prompt, const std::string& caption, std::string& value) {
  CNewNameDialog dialog;
  dialog.m_prompt = prompt;
  dialog.m_caption = caption;
  dialog.m_name = value;
  if (!RunDialog(dialog)) return false;
  value = dialog.m_name;
  return true;
}

int AppServices::Choose(const std::string& prompt, const std::vector<std::string>& items, int initial) {
  CListChoiceDialog dialog(items);
  dialog.SetPrompt(prompt);
  dialog.m_chosenIndex = initial;
  if (!RunDialog(dialog)) return -1;
  return dialog.m_chosenIndex;
}

}  // namespace qor
