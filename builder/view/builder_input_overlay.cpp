// The overlay being edited on the builder's map: the OPORD menu's commands
// (editing a slot, the drawing tools, Text, Pen Width, Copy, Cut, Paste,
// Undo) and the mouse's and the Delete key's steps that draw, select, move
// and place the graphics. Points are map-bitmap pixels, as the graphics'.
#include <algorithm>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"
#include "common/geometry.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic.h"
#include "model/battlefield/graphic_array.h"

namespace qor {

namespace {

// The tool bar mode asked for when an overlay starts being edited and again when one of its tools
// is armed.
constexpr int kToolBarOverlay = 8;
// The limits are given to the dialog and applied again to its answer.
constexpr int kMinPenWidth = 1;
constexpr int kMaxPenWidth = 4;

// Compares addresses and never reads through g, so it may be asked about a graphic that has
// already been deleted.
bool Contains(const CGraphicArray& overlay, const CGraphic* g) {
  for (const auto& item : overlay)
    if (item.get() == g) return true;
  return false;
}

}  // namespace

// --- lookups ---------------------------------------------------------------------------------------

int BuilderInput::EditedSlot() const {
  // Slot 0 is the maneuver overlay, 1 the sittemp and -1 means none is being edited.
  // ToggleOverlayEdit clears both flags before setting one, so they are not both set.
  if (m_tool.editingManeuver) return 0;
  if (m_tool.editingSittemp) return 1;
  return -1;
}

// Gives null without a document, without an edited slot or when the document has no graphics for
// it. Look it up again after a call that may replace the overlay instead of keeping the pointer.
CGraphicArray* BuilderInput::EditedOverlay() const {
  const int slot = EditedSlot();
  return m_doc && slot >= 0 ? m_doc->GetOverlayGraphics(slot) : nullptr;
}

// currentGraphic may be kNotSet, and the lookup relies on GetAt giving null for such an index.
CGraphic* BuilderInput::CurrentGraphic() const {
  CGraphicArray* overlay = EditedOverlay();
  return overlay ? overlay->GetAt(m_tool.currentGraphic) : nullptr;
}

// The selection holds plain pointers to graphics owned by the overlay, so use this before
// following them. If a single one is no longer in the edited overlay, the whole selection is
// dropped, as is an empty one.
GraphicSelection* BuilderInput::ValidGraphicSelection() {
  OverlayEditState& o = m_tool.overlay;
  CGraphicArray* overlay = EditedOverlay();
  if (!o.selection) return nullptr;
  bool valid = overlay != nullptr && !o.selection->IsEmpty();
  for (int i = 0; valid && i < o.selection->GetSize(); ++i) valid = Contains(*overlay, o.selection->GetAt(i));
  if (!valid) {
    // A selection of graphics that went with another overlay or document
    // must never be touched.
    o.selection.reset();
    m_tool.graphicsSelection = false;
    return nullptr;
  }
  return o.selection.get();
}

// Keeps a full copy of the edited overlay, one level deep: each call replaces the previous copy.
// It must be called before the change it is meant to take back, and it records the slot so that
// Undo can match it.
void BuilderInput::TakeOverlayUndo() {
  CGraphicArray* overlay = EditedOverlay();
  if (!overlay) return;
  m_tool.overlay.undo = std::make_unique<CGraphicArray>(*overlay);
  m_tool.overlay.undoSlot = EditedSlot();
}

void BuilderInput::ModifiedAndRefresh() {
  if (m_doc) m_doc->SetModifiedFlag(true);
  Refresh();
}

// --- the commands ----------------------------------------------------------------------------------

bool BuilderInput::ToggleOverlayEdit(int slot) {
  // Choosing the slot being edited ends the editing; choosing the other one switches over to it.
  BuilderToolState& t = m_tool;
  if (!m_doc || (slot != 0 && slot != 1) || !m_doc->IsScenarioMapNamed()) return false;
  const bool wasEditing = EditedSlot() == slot;
  // The step under way is finished while its overlay is still the edited
  // one, so that an unplaced text or paste does not stay behind.
  CancelToolModes(true);
  // From here EditedSlot() gives -1, so the second cancel finds no edited overlay and clears only
  // what is left of the modes.
  t.editingManeuver = t.editingSittemp = false;
  CancelToolModes(false);
  ClearSelection();
  // Clipboard and undo copy belong to one editing session, so graphics copied in one slot cannot
  // be pasted into the other.
  t.overlay.ClearClipboard();
  t.overlay.undo.reset();
  t.overlay.undoSlot = -1;
  if (!wasEditing) {
    // If the document refuses, neither flag is set, and editing stays off even if the other slot
    // was being edited before.
    if (!m_doc->EditOverlayGraphics(slot)) {
      Refresh();
      return false;
    }
    m_host.SetToolBarMode(kToolBarOverlay);
    (slot == 0 ? t.editingManeuver : t.editingSittemp) = true;
  }
  t.currentGraphic = kNotSet;
  Refresh();
  return true;
}

bool BuilderInput::ToggleOverlayTool(int id) {
  BuilderToolState& t = m_tool;
  if (!m_doc || !m_doc->IsScenarioMapNamed() || EditedSlot() < 0) return false;
  // Maps the command to its flag, so one body serves four tools. Other ids give null and are
  // refused before anything is cancelled.
  bool* flag = id == bid::kOpordCircle      ? &t.circleTool
               : id == bid::kOpordLine      ? &t.lineTool
               : id == bid::kOpordPen       ? &t.penTool
               : id == bid::kOpordRectangle ? &t.rectangleTool
                                            : nullptr;
  if (!flag) return false;
  const bool wasOn = *flag;
  // Ends a shape under way in whichever tool was armed; wasOn had to be read before this.
  CancelToolModes(true);
  if (!wasOn) {
    m_host.SetToolBarMode(kToolBarOverlay);
    *flag = true;
  }
  Refresh();
  return true;
}

bool BuilderInput::StartOverlayText() {
  BuilderToolState& t = m_tool;
  if (!m_doc || !m_doc->IsScenarioMapNamed() || EditedSlot() < 0) return false;
  const bool wasOn = t.textTool;
  CancelToolModes(true);
  if (!wasOn) {
    // Taken before the text is added, so that Undo removes the text again.
    TakeOverlayUndo();
    int index = kNotSet;
    m_doc->AddOverlayText(&index, EditedSlot());
    t.currentGraphic = index;
    // A text that was not added leaves the index negative, and the tool is not armed. Otherwise
    // the text is already in the overlay and follows the mouse until a click places it.
    if (index >= 0) {
      m_host.SetToolBarMode(kToolBarOverlay);
      t.textTool = true;
    }
  }
  Refresh();
  return true;
}

// Takes the selected group if there is a valid one, otherwise the current graphic. Cut is the same
// copy followed by the removal.
bool BuilderInput::CopyOverlaySelection(bool cut) {
  BuilderToolState& t = m_tool;
  OverlayEditState& o = t.overlay;
  if (EditedSlot() < 0) return false;
  CancelToolModes(true);
  // Looked up after the cancel, which may remove an unfinished graphic.
  CGraphicArray* overlay = EditedOverlay();
  if (!overlay) return false;
  GraphicSelection* group = t.graphicsSelection ? ValidGraphicSelection() : nullptr;
  CGraphic* one = group ? nullptr : CurrentGraphic();
  if (!group && !one) return false;
  // Emptied only once there is something to copy, so a command that finds nothing leaves the old
  // clipboard as it was.
  o.ClearClipboard();
  if (cut) TakeOverlayUndo();
  if (group) {
    // The clipboard holds copies of its own. They must be made before the removal below, since the
    // group merely points to graphics that the overlay owns.
    o.clipboardGroup = CopyGraphics(*group);
  } else {
    o.clipboardOne = CloneGraphic(one, 0, 0);
  }
  if (cut) {
    if (group) {
      overlay->RemoveGraphics(*group);
    } else {
      m_doc->DeleteOverlayGraphic(t.currentGraphic, EditedSlot());
    }
    // The selection still points to the graphics just removed, so it must not outlive them.
    ClearSelection();
    m_doc->SetModifiedFlag(true);
  }
  Refresh();
  return true;
}

bool BuilderInput::PasteOverlayClipboard() {
  BuilderToolState& t = m_tool;
  OverlayEditState& o = t.overlay;
  if (EditedSlot() < 0 || !o.HasClipboard()) return false;
  // Read before the cancel clears the two flags. A second Paste while one is being placed thus
  // takes the first back and starts no new one.
  const bool wasPlacing = t.pasteMove || t.pasteOne;
  // Ends (and takes back) a paste still being placed.
  CancelToolModes(true);
  if (!wasPlacing) {
    CGraphicArray* overlay = EditedOverlay();
    if (!overlay) return false;
    TakeOverlayUndo();
    if (o.clipboardGroup) {
      ClearSelection();
      // Puts copies into the overlay and returns them as a selection, which then follows the
      // mouse. The clipboard is left intact for further pastes.
      std::unique_ptr<GraphicSelection> pasted = overlay->PasteGraphics(*o.clipboardGroup);
      if (!pasted || pasted->IsEmpty()) return false;
      o.selection = std::move(pasted);
      t.graphicsSelection = true;
      t.pasteMove = true;
    } else if (std::unique_ptr<CGraphic> copy = CloneGraphic(o.clipboardOne.get(), 0, 0)) {
      // Add gives the index of the new copy. As the current graphic it can be found by the move,
      // the click and the cancel.
      t.currentGraphic = overlay->Add(std::move(copy));
      t.pasteOne = true;
    }
  }
  ModifiedAndRefresh();
  return true;
}

// Puts the kept copy in place of the edited overlay. The copy is used up, so there is no second
// undo and no redo.
bool BuilderInput::UndoOverlay() {
  BuilderToolState& t = m_tool;
  OverlayEditState& o = t.overlay;
  const int slot = EditedSlot();
  if (slot < 0 || !o.undo) return false;
  // An unfinished step has to end on the present overlay, before its index and pointers would
  // refer to the restored one.
  CancelToolModes(true);
  // A copy taken from the other slot never replaces this one.
  if (o.undoSlot == slot) m_doc->UndoOverlayGraphics(slot, std::move(o.undo));
  o.undo.reset();
  o.undoSlot = -1;
  CancelToolModes(true);
  // A selection made before the exchange points to graphics of the replaced overlay.
  ClearSelection();
  Refresh();
  return true;
}

bool BuilderInput::EditPenWidth() {
  if (!HasApp()) return false;
  CEnterNumberDialog dialog;
  dialog.m_prompt = "Enter the pen width in pixels for graphics drawn on the map.";
  dialog.m_value = m_tool.penWidth;
  dialog.m_minimum = kMinPenWidth;
  dialog.m_maximum = kMaxPenWidth;
  if (!App().RunDialog(dialog)) return false;
  // Holds whatever the dialog returns to the range 1 to 4: a 7 would become 4 and a 0 would become
  // 1. The width applies to graphics drawn from now on.
  m_tool.penWidth = std::clamp(dialog.m_value, kMinPenWidth, kMaxPenWidth);
  return true;
}

bool BuilderInput::OpenOpordCommand() {
  if (!m_doc) return false;
  CancelToolModes(false);
  ClearSelection();
  const bool opened = m_doc->OpenOpord();
  // The edited overlay may have been replaced: its undo copy goes.
  if (opened) m_tool.overlay.undo.reset();
  Refresh();
  return opened;
}

bool BuilderInput::EditOpordCommand() {
  if (!m_doc) return false;
  CancelToolModes(true);
  ClearSelection();
  const bool edited = m_doc->EditOpord();
  if (edited) m_tool.overlay.undo.reset();
  Refresh();
  return edited;
}

bool BuilderInput::OpenOverlayGraphicsCommand(int slot) {
  if (!m_doc || !m_doc->IsScenarioMapNamed()) return false;
  CancelToolModes(true);
  ClearSelection();
  const bool opened = m_doc->OpenOverlayGraphics(slot);
  // The undo copy of the other slot is still good: with a copy from slot 0, opening a file for
  // slot 1 leaves it alone.
  if (opened && m_tool.overlay.undoSlot == slot) m_tool.overlay.undo.reset();
  Refresh();
  return opened;
}

bool BuilderInput::IsOverlayCommandEnabled(int id) const {
  const BuilderToolState& t = m_tool;
  const bool named = m_doc && m_doc->IsScenarioMapNamed();
  const bool editing = named && EditedSlot() >= 0;
  // editing already implies a document, so the short circuit keeps GetOpord from being called on a
  // null m_doc.
  const bool opord = editing && m_doc->GetOpord() != nullptr;
  switch (id) {
    case bid::kOpordOpen:
    case bid::kOpordManeuverGraphicsOpen:
    case bid::kOpordEnemySittempOpen:
    case bid::kOpordManeuverGraphicsEdit:
    case bid::kOpordEnemySittempEdit: return named;
    case bid::kOpordEdit: return named && m_doc->GetOpord() != nullptr;
    case bid::kOpordCircle:
    case bid::kOpordLine:
    case bid::kOpordPen:
    case bid::kOpordRectangle:
    case bid::kOpordText: return editing;
    case bid::kOpordPenWidth: return true;
    case bid::kOpordCopy:
    case bid::kOpordCut: {
      // Asks only whether there is a selection, because ValidGraphicSelection may drop it and
      // cannot be called from a const method. The command itself checks the pointers.
      const bool group = t.graphicsSelection && t.overlay.selection && !t.overlay.selection->IsEmpty();
      return opord && (group || CurrentGraphic() != nullptr);
    }
    case bid::kOpordPaste: return opord && t.overlay.HasClipboard();
    case bid::kOpordUndo: return opord && t.overlay.undo != nullptr && t.overlay.undoSlot == EditedSlot();
    default: return false;
  }
}

bool BuilderInput::IsOverlayCommandChecked(int id) const {
  const BuilderToolState& t = m_tool;
  switch (id) {
    case bid::kOpordManeuverGraphicsEdit: return t.editingManeuver;
    case bid::kOpordEnemySittempEdit: return t.editingSittemp;
    case bid::kOpordCircle: return t.circleTool;
    case bid::kOpordLine: return t.lineTool;
    case bid::kOpordPen: return t.penTool;
    case bid::kOpordRectangle: return t.rectangleTool;
    case bid::kOpordText: return t.textTool;
    case bid::kOpordPaste: return t.pasteMove || t.pasteOne;
    default: return false;
  }
}

void BuilderInput::DrawOverlaySelection() const {
  // A group takes precedence, and the current graphic is marked only when there is none.
  const BuilderToolState& t = m_tool;
  CGraphicArray* overlay = EditedOverlay();
  CQorGameMap* map = Map();
  if (!overlay || !map) return;
  if (t.graphicsSelection && t.overlay.selection) {
    // Drawing cannot discard a stale selection, so each pointer is looked up in the overlay before
    // it is followed and skipped if it is gone.
    for (CGraphic* g : *t.overlay.selection)
      if (Contains(*overlay, g)) g->DrawSelected(map);
  } else if (CGraphic* g = CurrentGraphic()) {
    g->DrawSelected(map);
  }
}

// --- the steps of the mouse and the Delete key ----------------------------------------------------

bool BuilderInput::EndOverlayEditStep() {
  // Takes back what is unfinished and keeps what has been placed. It must run while the overlay is
  // still the edited one; with no edited slot it does nothing and returns false.
  BuilderToolState& t = m_tool;
  OverlayEditState& o = t.overlay;
  const int slot = EditedSlot();
  if (slot < 0) return false;
  CGraphicArray* overlay = EditedOverlay();
  o.rectangleUnderway = o.circleUnderway = false;
  if ((o.lineUnderway || o.strokeUnderway) && overlay) {
    // A polyline of a click and an end goes; a longer one loses its
    // moving end.
    if (!m_doc->DeleteSelectedOverlayGraphics(slot)) t.currentGraphic = kNotSet;
  }
  o.lineUnderway = o.strokeUnderway = false;
  // A text whose tool is still armed has not been placed yet, so it is removed.
  if (t.textTool && t.currentGraphic >= 0) DeleteGraphicAt(t.currentGraphic, slot);
  // A drag or move simply stops, and the graphics stay where the mouse last brought them.
  o.graphicDrag = o.selectionMove = false;
  if (t.pasteMove && overlay) {
    // The pasted graphics are already in the overlay, so giving up the paste means removing them
    // before the selection is cleared.
    if (GraphicSelection* pasted = ValidGraphicSelection()) overlay->RemoveGraphics(*pasted);
    ClearSelection();
  } else if (t.pasteOne) {
    DeleteGraphicAt(t.currentGraphic, slot);
    ClearSelection();
  }
  t.pasteMove = t.pasteOne = false;
  return true;
}

// Deletes by index and keeps the selection and currentGraphic in step with the array, which closes
// up behind the deleted graphic.
bool BuilderInput::DeleteGraphicAt(int index, int slot) {
  BuilderToolState& t = m_tool;
  CGraphicArray* overlay = m_doc ? m_doc->GetOverlayGraphics(slot) : nullptr;
  const CGraphic* doomed = overlay ? overlay->GetAt(index) : nullptr;
  if (!doomed) return false;
  // The selection must not keep listing it.
  if (t.overlay.selection && std::find(t.overlay.selection->begin(), t.overlay.selection->end(), doomed) !=
                                 t.overlay.selection->end()) {
    // The whole selection is dropped, not just the one entry, and this happens while the pointer
    // still names a living graphic.
    t.overlay.selection.reset();
    t.graphicsSelection = false;
  }
  if (!m_doc->DeleteOverlayGraphic(index, slot)) return false;
  if (t.currentGraphic == index) {
    t.currentGraphic = kNotSet;
  } else if (t.currentGraphic > index) {
    // With graphic 5 current, deleting 3 makes it 4, deleting 7 leaves it at 5, and deleting 5
    // itself sets kNotSet above.
    --t.currentGraphic;
  }
  Refresh();
  return true;
}

// Adds the graphic under the cursor to the selection. A second click on the same graphic does not
// take it out, and a click on open ground changes nothing.
bool BuilderInput::OverlayShiftAdd(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  CGraphicArray* overlay = EditedOverlay();
  CGraphic* hit = overlay ? overlay->GetAt(overlay->FindGraphicAt(p.px, p.py)) : nullptr;
  if (hit) {
    GraphicSelection* selection = t.graphicsSelection ? ValidGraphicSelection() : nullptr;
    if (!selection) {
      // Starts afresh when no group was selected or the old one had become stale.
      t.overlay.selection = std::make_unique<GraphicSelection>();
      selection = t.overlay.selection.get();
    }
    if (std::find(selection->begin(), selection->end(), hit) == selection->end()) selection->Add(hit);
    t.graphicsSelection = true;
  }
  Refresh();
  return true;
}

// Armed tools come first, then a paste being placed, then selecting and dragging. The order
// matters: a click meant for a tool must not pick up the graphic beneath it.
bool BuilderInput::OverlayLeftStep(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  OverlayEditState& o = t.overlay;
  CGraphicArray* overlay = EditedOverlay();
  if (!overlay) return true;
  // a. A drawing step that starts keeps the overlay as it was for Undo.
  if ((t.lineTool && !o.lineUnderway) || (t.penTool && !o.strokeUnderway) ||
      (t.rectangleTool && !o.rectangleUnderway) || (t.circleTool && !o.circleUnderway))
    TakeOverlayUndo();
  // b. Line: each click fixes a point and starts the next segment.
  if (t.lineTool) {
    // lineUnderway tells the overlay whether to extend the present line or start a new one. A
    // negative index means that there is no line, and the flag follows it.
    t.currentGraphic = overlay->AddStrokePoint(p.px, p.py, t.penWidth, o.lineUnderway);
    o.lineUnderway = t.currentGraphic >= 0;
    ModifiedAndRefresh();
    return true;
  }
  // c. Pen: a press starts a stroke (a press while one is under way ends it).
  if (t.penTool) {
    if (!o.strokeUnderway) {
      t.currentGraphic = overlay->AddStrokePoint(p.px, p.py, t.penWidth, false);
      o.strokeUnderway = true;
    } else {
      o.strokeUnderway = false;
    }
    ModifiedAndRefresh();
    return true;
  }
  // d. Rectangle and Circle: a press starts the shape.
  if (t.rectangleTool || t.circleTool) {
    // A reference to the flag of the armed tool, so that both shapes share the code below.
    bool& underway = t.rectangleTool ? o.rectangleUnderway : o.circleUnderway;
    if (underway) {
      CancelToolModes(true);
    } else {
      t.currentGraphic = overlay->AddRectangle(p.px, p.py, t.penWidth, t.rectangleTool);
      underway = true;
    }
    ModifiedAndRefresh();
    return true;
  }
  // e. Text: the click places it.
  if (t.textTool) {
    if (CGraphic* text = CurrentGraphic()) {
      text->MoveCentreTo(p.px, p.py);
      // The text is placed and must stay, hence false; the branch below uses true because the text
      // can no longer be found.
      CancelToolModes(false);
    } else {
      CancelToolModes(true);
    }
    ModifiedAndRefresh();
    return true;
  }
  // f-g. A paste is put down.
  if (t.pasteOne) {
    if (CGraphic* pasted = CurrentGraphic()) pasted->MoveCentreTo(p.px, p.py);
    CancelToolModes(false);
    ModifiedAndRefresh();
    return true;
  }
  if (t.pasteMove) {
    if (GraphicSelection* pasted = ValidGraphicSelection()) pasted->MoveAll(p.px, p.py);
    CancelToolModes(false);
    ModifiedAndRefresh();
    return true;
  }
  const int hit = overlay->FindGraphicAt(p.px, p.py);
  // h. A press on a graphic moves the whole selection.
  if (t.graphicsSelection) {
    GraphicSelection* selection = ValidGraphicSelection();
    if (selection && hit >= 0) {
      // The press point becomes the origin from which the later MoveAll calls work, so it has to
      // be set before the first move.
      selection->SetOrigin(p.px, p.py);
      o.selectionMove = true;
      TakeOverlayUndo();
      ModifiedAndRefresh();
      return true;
    }
    // Reached when the press missed all graphics or the selection was stale; the press then goes
    // on as if nothing had been selected.
    ClearSelection();
  }
  // i. The graphic pressed becomes current and follows the mouse.
  if (CGraphic* g = overlay->GetAt(hit)) {
    t.currentGraphic = hit;
    // MoveBy is given the cursor position and not a distance, so the press point must be stored
    // before the first move.
    g->m_refX = p.px;
    g->m_refY = p.py;
    o.graphicDrag = true;
    TakeOverlayUndo();
    ModifiedAndRefresh();
    return true;
  }
  // Open ground: a band selects graphics; units and obstacles are not
  // dragged while an overlay is edited.
  ClearSelection();
  t.rubberBand = true;
  // Both corners start at the press point; OverlayMove then moves bandX and bandY while the start
  // stays fixed.
  t.bandStartX = t.bandX = p.px;
  t.bandStartY = t.bandY = p.py;
  Refresh();
  return true;
}

// Follows whichever step is under way. Drags and pastes do not mark the document here, because the
// press or the command that began them already did.
bool BuilderInput::OverlayMove(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  OverlayEditState& o = t.overlay;
  CGraphicArray* overlay = EditedOverlay();
  if (!overlay) return true;
  if (o.lineUnderway) {
    m_doc->MoveSelectedOverlayGraphics(p.px, p.py, EditedSlot());
  } else if (o.strokeUnderway) {
    // Each move adds a point to the stroke, whereas a line just has its loose end moved.
    overlay->AddStrokePoint(p.px, p.py, t.penWidth, true);
    m_doc->SetModifiedFlag(true);
  } else if (o.rectangleUnderway || o.circleUnderway) {
    // The false means that the shape is still being drawn. OverlayRelease passes true, and that
    // call may remove a shape without extent.
    overlay->SetLastRectCorner(p.px, p.py, false);
    m_doc->SetModifiedFlag(true);
  } else if (t.textTool) {
    if (CGraphic* text = CurrentGraphic()) {
      text->MoveCentreTo(p.px, p.py);
      m_doc->SetModifiedFlag(true);
    } else {
      CancelToolModes(true);
    }
  } else if (o.graphicDrag) {
    if (CGraphic* g = CurrentGraphic()) g->MoveBy(p.px, p.py);
  } else if (t.pasteOne) {
    if (CGraphic* g = CurrentGraphic()) g->MoveCentreTo(p.px, p.py);
  } else if (o.selectionMove || t.pasteMove) {
    if (GraphicSelection* selection = ValidGraphicSelection()) selection->MoveAll(p.px, p.py);
  } else if (t.rubberBand) {
    t.bandX = p.px;
    t.bandY = p.py;
  }
  Refresh();
  return true;
}

// Ends steps that last as long as the button is held. A line is not among them, since it goes on
// from click to click.
bool BuilderInput::OverlayRelease(const MapPoint& p) {
  BuilderToolState& t = m_tool;
  OverlayEditState& o = t.overlay;
  CGraphicArray* overlay = EditedOverlay();
  if (!overlay) return true;
  if (o.strokeUnderway) {
    overlay->AddStrokePoint(p.px, p.py, t.penWidth, true);
    // Only the stroke ends and the pen stays armed, unlike a rectangle or circle, whose tool ends
    // with its shape.
    o.strokeUnderway = false;
    ModifiedAndRefresh();
    return true;
  }
  if (o.rectangleUnderway || o.circleUnderway) {
    // A shape without width or height goes again.
    if (!overlay->SetLastRectCorner(p.px, p.py, true)) t.currentGraphic = kNotSet;
    // Cleared before the cancel, so that the finished shape no longer counts as a step under way.
    o.rectangleUnderway = o.circleUnderway = false;
    CancelToolModes(true);
    ModifiedAndRefresh();
    return true;
  }
  if (o.graphicDrag) {
    if (CGraphic* g = CurrentGraphic()) g->MoveBy(p.px, p.py);
    CancelToolModes(false);
    ModifiedAndRefresh();
    return true;
  }
  if (o.selectionMove) {
    if (GraphicSelection* selection = ValidGraphicSelection()) selection->MoveAll(p.px, p.py);
    CancelToolModes(false);
    ModifiedAndRefresh();
    return true;
  }
  if (t.rubberBand) {
    t.bandX = p.px;
    t.bandY = p.py;
    t.rubberBand = false;
    // The old selection has to go before the band is evaluated; afterwards this would clear the
    // new one.
    ClearSelection();
    OverlayBandSelection();
  }
  Refresh();
  return true;
}

void BuilderInput::OverlayBandSelection() {
  BuilderToolState& t = m_tool;
  CGraphicArray* overlay = EditedOverlay();
  if (!overlay) return;
  t.overlay.selection = overlay->SelectInRect(t.bandStartX, t.bandStartY, t.bandX, t.bandY);
  // Keeps the flag in step with the pointer: a null result leaves no graphics selection.
  t.graphicsSelection = t.overlay.selection != nullptr;
}

// Deletes the selected group, or else the current graphic. False means there was nothing to
// delete, so the key can be used elsewhere.
bool BuilderInput::OverlayDeleteKey() {
  BuilderToolState& t = m_tool;
  CGraphicArray* overlay = EditedOverlay();
  if (!overlay) return false;
  GraphicSelection* selection = t.graphicsSelection ? ValidGraphicSelection() : nullptr;
  if (selection) {
    TakeOverlayUndo();
    overlay->RemoveGraphics(*selection);
    ClearSelection();
    ModifiedAndRefresh();
    return true;
  }
  if (!CurrentGraphic()) return false;
  TakeOverlayUndo();
  const CGraphic* doomed = CurrentGraphic();
  // Index and pointer are both remembered because the cancel may remove the graphic or change
  // currentGraphic. Comparing them afterwards keeps a neighbour that moved into the same index
  // from being deleted.
  const int index = t.currentGraphic;
  CancelToolModes(true);
  // The step's end may have taken the graphic already.
  if (EditedOverlay() && EditedOverlay()->GetAt(index) == doomed) DeleteGraphicAt(index, EditedSlot());
  ModifiedAndRefresh();
  return true;
}

}  // namespace qor
