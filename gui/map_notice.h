#pragma once

#include <string>

#include "gui/small_dialogs.h"

class QWidget;

namespace qor {

// Opens the modeless notice at a point of `owner` (its client pixels; -99:
// centred on it). The map-input prompt (`mapInput`) opens with its OK
// disabled, hands its OK and its Cancel or close to `input`; any other
// notice has its Cancel button hidden. The notice deletes itself once closed.
CMessageBoxDialog* OpenMapNotice(QWidget* owner, DialogHooks hooks, CMessageBoxDialog::InputHooks input,
                                 const std::string& text, const std::string& caption, int x, int y,
                                 bool mapInput);

// Closes a map-input notice on behalf of the input itself, so that its
// closing no longer ends the input. Nothing for a null notice.
void CloseMapInputNotice(CMessageBoxDialog* notice);

}  // namespace qor
