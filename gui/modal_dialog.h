#pragma once

#include <functional>

class QDialog;

namespace qor {

// What a program's modal dialogs run under: shown to the user, or, in a
// scripted program (tests), handed to a driver that acts on them as a user
// would.
class ModalDialogHost {
 public:
  using DialogDriver = std::function<void(QDialog&)>;
  virtual bool IsScripted() const = 0;
  virtual const DialogDriver& GetDialogDriver() const = 0;
  // Around every box the host runs, nested boxes included: a program whose
  // loop runs in real time holds its clock while a box is up.
  virtual void ModalBoxOpened() = 0;
  virtual void ModalBoxClosed() = 0;

 protected:
  ~ModalDialogHost() = default;
};

// Runs one of the program's modal dialogs and answers its result. A scripted
// host shows it and hands it to its dialog driver, which acts on it as a
// player would; a dialog the driver leaves open is cancelled, and without a
// driver the dialog is cancelled unseen.
int ExecDialog(ModalDialogHost& host, QDialog& dialog);

}  // namespace qor
