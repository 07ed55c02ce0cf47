#pragma once

class QKeyEvent;

namespace qor {

// The digit of a unit-group key on the main keys or the keypad, -1 for any
// other key. With Shift the main keys give their symbols: the common
// layout's symbols and the keys' positions lead back to the digit. Both
// programs' map views store and recall unit groups with these keys.
int GroupDigitOfKey(const QKeyEvent& event);

}  // namespace qor
