/*
 * Keeps the author's choice among three ways to begin and the texts that go with it.
 * Initialisation fills the welcome line and the description of the preset choice; each recognised
 * button press then updates the member, the radio group and the description together. OnOK reads
 * the controls back and marks the page confirmed.
 */
#include "builder/wizard/wizard_welcome_dialog.h"

std::string CWizardWelcomeDialog::DescriptionText(int choice) {
  switch (choice) {
    case 1:
      return "Choose this selection to create a new scenario using an existing scenario as a framework.  "
             "The Scenario Wizard will guide you through the process of selecting an old scenario, selecting "
             "a name for your new scenario, and copying the required data.";
    case 2:
      return "Choose this selection to open an existing scenario.  "
             "The Scenario Wizard will open this scenario and prepare it for editing.  "
             "If you open a scenario that ships with Quorvast, a copy will be made for editing.";
    // Any other value gets the text of choice 0, the same choice OnOK falls back to.
    default:
      return "Choose this selection to create an all new scenario.  "
             "The Scenario Wizard will guide you through the process of naming your scenario and adding all "
             "of the building blocks to create a basic scenario.";
  }
}

std::string CWizardWelcomeDialog::WelcomeText() const {
  return "Welcome to " + m_gameTitle +
         " Scenario Builder.  Select one of the options below to begin using the " + m_gameTitle +
         " Scenario Wizard.";
}

void CWizardWelcomeDialog::DoDataExchange(qor::DataExchange& dx) { dx.Radio(kChoiceGroup, m_choice); }

void CWizardWelcomeDialog::OnInitDialog() {
  SetControlText(kWelcome, WelcomeText());
  ShowDescription();
}

bool CWizardWelcomeDialog::PressButton(int id) {
  // Translates control ids to group positions: 1072 gives 2, for example. An unknown id gives -1
  // and changes nothing.
  const int choice = id == kNewScenario ? 0 : id == kCopyScenario ? 1 : id == kOpenScenario ? 2 : -1;
  if (choice < 0) return false;
  m_choice = choice;
  // The group's control holds the position as text; kept in step, it lets UpdateData(true) in OnOK
  // read the same choice back.
  SetControlText(kChoiceGroup, std::to_string(choice));
  ShowDescription();
  return true;
}

bool CWizardWelcomeDialog::OnOK() {
  // When the exchange fails, m_notConfirmed stays true.
  if (!UpdateData(true)) return false;
  if (m_choice < 0 || m_choice > 2) m_choice = 0;
  m_notConfirmed = false;
  return true;
}

void CWizardWelcomeDialog::ShowDescription() { SetControlText(kDescription, DescriptionText(m_choice)); }
