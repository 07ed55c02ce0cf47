// The builder's editors of the scenario's rules: each runs its dialog over
// the rule's values and writes them back on OK.

#include <string>

#include "common/app_services.h"
#include "model/scenario/environment_dialog_members.h"
#include "model/scenario/scenario_rules.h"

bool CRuleAIIndirectFire::Edit() {
  qor::AIIndirectFireRuleMembers members;
  for (int i = 0; i < 3; ++i) {
    members.neutral[i] = m_neutral[i];
    members.enemy[i] = m_enemy[i];
  }
  // The dialog edits a copy, so leaving here on anything but OK keeps all six values as they were.
  if (!qor::App().RunMembersDialog(members)) return false;
  for (int i = 0; i < 3; ++i) {
    m_neutral[i] = members.neutral[i];
    m_enemy[i] = members.enemy[i];
  }
  return true;
}

// Both loops keep the index order of personnel dismount, vehicle dismount and mount, which is also
// the order Serialize uses.
bool CRuleDismountRadius::Edit() {
  qor::DismountRadiusRuleMembers members;
  for (int i = 0; i < 3; ++i) members.radii[i] = m_radii[i];
  if (!qor::App().RunMembersDialog(members)) return false;
  for (int i = 0; i < 3; ++i) m_radii[i] = members.radii[i];
  return true;
}

bool CRuleForceColor::Edit() {
  qor::ForceColorRuleMembers members;
  for (int i = 0; i < 3; ++i) {
    members.color[i] = m_color[i];
    // The dialog's promotion is the rule's echelon shift, paired with the colour of the same side
    // index.
    members.promotion[i] = m_echelon[i];
  }
  if (!qor::App().RunMembersDialog(members)) return false;
  for (int i = 0; i < 3; ++i) {
    m_color[i] = members.color[i];
    m_echelon[i] = members.promotion[i];
  }
  return true;
}

bool CRuleGameYear::Edit() {
  qor::App().MessageBox(
      "Enter the text that you want to\r\nappear for the 'year' in the Game Clock.\r\n"
      "The year will appear exactly as entered here (use only two\r\ndigits to duplicate the normal year "
      "format).",
      "Game Year Rule", qor::MsgButtons::Ok, qor::MsgIcon::None);
  // The prompt starts from the present text and works on a copy, so declining it leaves m_year
  // alone. The text is not checked for length or digits.
  std::string text = m_year;
  if (!qor::App().AskText("Enter a new name", "New Name", text)) return false;
  m_year = text;
  return true;
}
