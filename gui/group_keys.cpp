/*
 * Turns a key press into a unit-group digit: the plain key value is tried first, then, under
 * Shift, the key's position and last its symbol.
 */
#include "gui/group_keys.h"

#include <QKeyEvent>

namespace qor {

int GroupDigitOfKey(const QKeyEvent& event) {
  const int key = event.key();
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
  static const int shifted[10] = {
      Qt::Key_ParenRight, Qt::Key_Exclam,      Qt::Key_At,        Qt::Key_NumberSign, Qt::Key_Dollar,
      Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,   Qt::Key_ParenLeft};
  if (event.modifiers() & Qt::ShiftModifier) {
    // X11 and Wayland key codes of the main digit row: 10 is "1", 19 is "0".
    const quint32 code = event.nativeScanCode();
    // Code 10 gives 1 and 18 gives 9; 19 is singled out because the subtraction would give 10.
    if (code >= 10 && code <= 19) return code == 19 ? 0 : int(code) - 9;
    for (int n = 0; n < 10; ++n) {
      if (shifted[n] == key) return n;
    }
  }
  return -1;
}

}  // namespace qor
