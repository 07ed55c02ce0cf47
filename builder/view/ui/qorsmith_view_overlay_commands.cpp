// The map view's OPORD menu: the operations order's Open and Edit, the two
// overlays' Open and Edit, the drawing tools, Text, Pen Width and the
// overlay's Copy, Cut, Paste and Undo.
#include "builder/app/builder_commands.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/command_table.h"

using qor::CommandTable;

// The slot picks the overlay, 0 for the maneuver graphics and 1 for the enemy sittemp. The view is
// redrawn whatever the outcome, and the result is only passed on.
bool CQorsmithView::OnOverlayGraphicsOpen(int slot) {
  const bool opened = Input().OpenOverlayGraphicsCommand(slot);
  RefreshView(false);
  return opened;
}

// Each item's action and its tests end up in the view's Input(), which gets the command id for the
// enabled and checked questions.
void CQorsmithView::RegisterOverlayCommands(CommandTable& c) {
  namespace bid = qor::bid;
  auto command = [&](int id, std::function<void()> action, bool checkable) {
    ViewCommand v;
    v.action = [action = std::move(action)](bool) { action(); };
    v.enabled = [this, id] { return Input().IsOverlayCommandEnabled(id); };
    // An item that is not checkable leaves the checked test empty, so IsOverlayCommandChecked is
    // not asked about it.
    if (checkable) v.checked = [this, id] { return Input().IsOverlayCommandChecked(id); };
    SetViewCommand(c, id, std::move(v));
  };
  command(
      bid::kOpordOpen, [this] { Input().OpenOpordCommand(); }, false);
  command(
      bid::kOpordEdit, [this] { Input().EditOpordCommand(); }, false);
  command(
      bid::kOpordManeuverGraphicsOpen, [this] { OnOverlayGraphicsOpen(0); }, false);
  command(
      bid::kOpordEnemySittempOpen, [this] { OnOverlayGraphicsOpen(1); }, false);
  command(
      bid::kOpordManeuverGraphicsEdit, [this] { Input().ToggleOverlayEdit(0); }, true);
  command(
      bid::kOpordEnemySittempEdit, [this] { Input().ToggleOverlayEdit(1); }, true);
  // The four drawing tools differ only in their id. It is captured by value because the handlers
  // run long after the loop variable is gone.
  for (int id : {bid::kOpordCircle, bid::kOpordLine, bid::kOpordPen, bid::kOpordRectangle})
    command(
        id, [this, id] { Input().ToggleOverlayTool(id); }, true);
  command(
      bid::kOpordText, [this] { Input().StartOverlayText(); }, true);
  command(
      bid::kOpordPenWidth, [this] { Input().EditPenWidth(); }, false);
  command(
      bid::kOpordCopy, [this] { Input().CopyOverlaySelection(false); }, false);
  // Copy and Cut share one call, where true makes it a cut.
  command(
      bid::kOpordCut, [this] { Input().CopyOverlaySelection(true); }, false);
  command(
      bid::kOpordPaste, [this] { Input().PasteOverlayClipboard(); }, true);
  command(
      bid::kOpordUndo, [this] { Input().UndoOverlay(); }, false);
}
