#pragma once

#include <memory>

class CGraphic;
class CGraphicArray;

namespace qor {

class GraphicSelection;

// What the view holds of an overlay being edited besides its tool flags:
// the drawing step under way, the current graphic, the graphics
// selection, the clipboard and the one undo copy. The graphics named here
// belong to the overlay; the clipboard and the undo copy are the view's.
struct OverlayEditState {
  OverlayEditState();
  ~OverlayEditState();
  OverlayEditState(const OverlayEditState&) = delete;
  OverlayEditState& operator=(const OverlayEditState&) = delete;

  // A drawing step under way.
  bool lineUnderway = false, strokeUnderway = false, rectangleUnderway = false, circleUnderway = false;
  // A single graphic or the selection follows the mouse.
  bool graphicDrag = false, selectionMove = false;
  // The current graphic (the one drawn, dragged, pasted or the text being
  // placed), found again by its index in the edited overlay.
  CGraphic* current = nullptr;
  // The selected graphics, listed without being owned.
  std::unique_ptr<GraphicSelection> selection;
  // Copy and Cut fill one of the two forms.
  std::unique_ptr<CGraphic> clipboardOne;
  std::unique_ptr<CGraphicArray> clipboardGroup;
  // The copy of the edited overlay taken before the last change, with the
  // slot it was taken from.
  std::unique_ptr<CGraphicArray> undo;
  int undoSlot = -1;

  bool HasClipboard() const { return clipboardOne != nullptr || clipboardGroup != nullptr; }
  void ClearClipboard();
  // The steps under way and drags off; the selection, clipboard and undo
  // copy stay.
  void EndSteps();
};

}  // namespace qor
