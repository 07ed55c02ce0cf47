#pragma once

#include "builder/wizard/wizard_welcome_dialog.h"
#include "gui/dialog_view.h"

class QLabel;
class QRadioButton;

namespace qor {

// The welcome page's window: the welcome line, the three choices with the
// chosen one's description, "Next  -->" (OK) and "Exit" (Cancel).
class WizardWelcomeView : public DialogView {
 public:
  WizardWelcomeView(CWizardWelcomeDialog& controller, QWidget* parent);
};

void RegisterWizardDialogViews(DialogViews& views);

}  // namespace qor
