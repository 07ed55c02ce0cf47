#pragma once

#include <string>

#include "common/dialogs/dialog_controller.h"

// The Scenario Wizard's welcome page: the three ways to begin (radio group
// over control 1155: 0 an all-new scenario, 1 a new one from an existing
// scenario, 2 opening one), the chosen way's description and the welcome
// line with the game title. "Next  -->" is OK; "Exit" is Cancel.
class CWizardWelcomeDialog : public qor::DialogController {
 public:
  enum : int {
    kNewScenario = 1155,
    kCopyScenario = 1156,
    kOpenScenario = 1072,
    kDescription = 1094,
    kWelcome = 1068,
    kNext = 1071,
    kExit = 2,
  };
  // The radio group's control is the first button's id.
  static constexpr int kChoiceGroup = kNewScenario;

  explicit CWizardWelcomeDialog(std::string gameTitle) : m_gameTitle(std::move(gameTitle)) {}
  std::string Caption() const override { return "Scenario Wizard"; }

  // The description shown for a choice (0, 1 or 2).
  static std::string DescriptionText(int choice);
  std::string WelcomeText() const;

  // A radio button pressed (kNewScenario, kCopyScenario, kOpenScenario):
  // the choice and its description.
  bool PressButton(int id) override;

  int m_choice = 0;
  // Stays true until "Next  -->" closes the page.
  bool m_notConfirmed = true;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  void ShowDescription();

  std::string m_gameTitle;
};
