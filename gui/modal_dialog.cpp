#include "gui/modal_dialog.h"

#include <QDialog>

namespace qor {

int ExecDialog(ModalDialogHost& host, QDialog& dialog) {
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
