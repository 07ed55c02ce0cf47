#pragma once

class QDialog;

namespace qor {

class QorApp;

// Runs one of the game's modal dialogs and answers its result. A scripted
// application (tests) shows it and hands it to its dialog driver, which acts
// on it as a player would; a dialog the driver leaves open is cancelled, and
// without a driver the dialog is cancelled unseen.
int ExecDialog(QorApp& app, QDialog& dialog);

}  // namespace qor
