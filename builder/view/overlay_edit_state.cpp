/*
 * Implements the few operations of the overlay editing state: emptying both clipboard forms
 * together, and ending drawing steps and drags without touching what is stored.
 */
#include "builder/view/overlay_edit_state.h"

#include "model/battlefield/graphic.h"
#include "model/battlefield/graphic_array.h"

namespace qor {

OverlayEditState::OverlayEditState() = default;
OverlayEditState::~OverlayEditState() = default;

void OverlayEditState::ClearClipboard() {
  clipboardOne.reset();
  clipboardGroup.reset();
}

void OverlayEditState::EndSteps() {
  lineUnderway = strokeUnderway = rectangleUnderway = circleUnderway = false;
  graphicDrag = selectionMove = false;
}

}  // namespace qor
