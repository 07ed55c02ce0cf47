#pragma once

class QLineEdit;

namespace qor {

// Whole-number edits of the model's dialogs, exchanged as the dialogs'
// data exchange does: a text that is not a whole number, or one outside
// minimum..maximum, is refused with the standard message ("Please enter an
// integer." or "Please enter an integer between 0 and 100.") through the
// application's message box; the edit then takes the focus with its text
// selected and `value` keeps what it held.
bool ReadIntegerField(QLineEdit* edit, int minimum, int maximum, int* value, bool blankIsZero = false);
// The same without a range.
bool ReadIntegerField(QLineEdit* edit, int* value);
void WriteIntegerField(QLineEdit* edit, int value);

}  // namespace qor
