#pragma once

#include <string>

#include "common/dialogs/dialog_controller.h"

// Select Sound Type: which of the three sound lists is meant. The caller may
// replace the prompt and preset the sound type (a list code: 4 vehicle, 1
// weapon, 2 artillery/mortar) and reads it back after OK.
class CSelectSoundTypeDialog : public qor::DialogController {
 public:
  enum : int { kChoice = 1064, kPrompt = 1068 };
  std::string Caption() const override { return "Select Sound Type"; }

  // The radio index of a sound type (4 -> 0, 1 -> 1, 2 -> 2, else -1) and
  // the sound type of an index (0 -> 4, 1 -> 1, anything else 2).
  static int ChoiceOf(int soundType);
  static int SoundTypeOf(int choice);

  std::string m_prompt = "Select the type of sound which you wish to add to the Sound List.";
  int m_soundType = 4;
  int m_choice = -1;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;
};
