/*
 * Moves whole numbers between line edits and ints. Both ReadIntegerField forms go through Read,
 * which tests the text, then the limits of int, then the caller's range, and stores the value only
 * when all pass.
 */
#include "model/equipment/ui/field_exchange.h"

#include <QLineEdit>
#include <QString>
#include <climits>
#include <string>

#include "common/app_services.h"
#include "common/dialogs/dialog_controller.h"

namespace qor {

namespace {

void Refuse(QLineEdit* edit, const std::string& text) {
  AfxMessageBox(text, "", MsgButtons::Ok, MsgIcon::Warning);
  edit->setFocus();
  edit->selectAll();
}

// A null edit or value gives false without a message. A blank taken as zero is still
// range-checked, so limits of 1 to 10 refuse it.
bool Read(QLineEdit* edit, int minimum, int maximum, bool ranged, int* value, bool blankIsZero) {
  if (!edit || !value) return false;
  const QString text = edit->text().trimmed();
  bool ok = false;
  // Parsed wider than int so that 3000000000 is refused below instead of being cut down to a wrong
  // number.
  long long number = text.toLongLong(&ok);
  if (!ok && blankIsZero && text.isEmpty()) {
    number = 0;
    ok = true;
  }
  if (!ok || number < INT_MIN || number > INT_MAX) {
    Refuse(edit, IntegerFieldText());
    return false;
  }
  if (ranged && (number < minimum || number > maximum)) {
    Refuse(edit, IntegerRangeText(minimum, maximum));
    return false;
  }
  *value = static_cast<int>(number);
  return true;
}

}  // namespace

bool ReadIntegerField(QLineEdit* edit, int minimum, int maximum, int* value, bool blankIsZero) {
  return Read(edit, minimum, maximum, true, value, blankIsZero);
}

bool ReadIntegerField(QLineEdit* edit, int* value) { return Read(edit, 0, 0, false, value, false); }

void WriteIntegerField(QLineEdit* edit, int value) {
  if (edit) edit->setText(QString::number(value));
}

}  // namespace qor
