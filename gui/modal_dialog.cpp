#include "gui/modal_dialog.h"

#include <QDialog>

namespace qor {

namespace {

// Tells the host a box is up for as long as it stands.
class BoxUp {
 public:
  explicit BoxUp(ModalDialogHost& host) : m_host(host) { m_host.ModalBoxOpened(); }
  ~BoxUp() { m_host.ModalBoxClosed(); }
  BoxUp(const BoxUp&) = delete;
  BoxUp& operator=(const BoxUp&) = delete;

 private:
  ModalDialogHost& m_host;
};

}  // namespace

int ExecDialog(ModalDialogHost& host, QDialog& dialog) {
  const BoxUp up(host);
  if (!host.IsScripted()) return dialog.exec();
  // A copy: the driver may set the next one while it runs.
  const ModalDialogHost::DialogDriver driver = host.GetDialogDriver();
  if (!driver) return QDialog::Rejected;
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  driver(dialog);
  if (dialog.isVisible()) dialog.reject();
  return dialog.result();
}

}  // namespace qor
