/*
 * Maps the dialog's sound type to a radio button and back, so type 4 selects button 0 and OK turns
 * 0 into 4 again.
 */
#include "model/equipment/select_sound_type_dialog.h"

int CSelectSoundTypeDialog::ChoiceOf(int soundType) {
  switch (soundType) {
    case 4: return 0;
    case 1: return 1;
    case 2: return 2;
    default: return -1;
  }
}

int CSelectSoundTypeDialog::SoundTypeOf(int choice) {
  switch (choice) {
    case 0: return 4;
    case 1: return 1;
    default: return 2;
  }
}

void CSelectSoundTypeDialog::DoDataExchange(qor::DataExchange& dx) {
  SetControlText(kPrompt, m_prompt);
  dx.Radio(kChoice, m_choice);
}

void CSelectSoundTypeDialog::OnInitDialog() {
  // The preset type picks the button; an unknown one picks none.
  m_choice = ChoiceOf(m_soundType);
  // Copies m_choice to the controls, so the choice has to be set first.
  UpdateData(false);
}

bool CSelectSoundTypeDialog::OnOK() {
  if (!UpdateData(true)) return false;
  m_soundType = SoundTypeOf(m_choice);
  return true;
}
