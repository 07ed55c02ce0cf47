#include "game/dialogs/modal_dialog.h"

#include <QDialog>

#include "game/app/box_clock_hold.h"
#include "game/app/qor_app.h"

namespace qor {

int ExecDialog(QorApp& app, QDialog& dialog) {
  const PassBoxClockHold hold(app);
  if (!app.IsScripted()) return dialog.exec();
  // A copy: the driver may set the next one while it runs.
  const QorApp::DialogDriver driver = app.GetDialogDriver();
  if (!driver) return QDialog::Rejected;
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  driver(dialog);
  if (dialog.isVisible()) dialog.reject();
  return dialog.result();
}

}  // namespace qor
