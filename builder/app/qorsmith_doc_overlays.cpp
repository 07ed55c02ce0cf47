// The document's services for the overlay being edited on the map: the
// text added for the view to place, one graphic or the stroke's moving end
// removed, the stroke's end moved, the undo copy put back, and the
// operations order's own file names; and the obstacle a drag moves.
#include <memory>

#include "builder/app/qorsmith_doc.h"
#include "common/geometry.h"
#include "model/battlefield/graphic.h"
#include "model/battlefield/graphic_array.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"

namespace {

bool OverlaySlot(int slot) { return slot == 0 || slot == 1; }

}  // namespace

CGraphicArray* CQorsmithDoc::EditableOverlay(int slot) const {
  if (!OverlaySlot(slot) || !IsScenarioMapNamed()) return nullptr;
  return GetOverlayGraphics(slot);
}

bool CQorsmithDoc::EditOpord() {
  if (!GetOpord() || !IsScenarioMapNamed() || !EditOpordFileNames()) return false;
  SetModifiedFlag(true);
  return true;
}

CGraphic* CQorsmithDoc::AddOverlayText(int* index, int slot) {
  if (index) *index = qor::kNotSet;
  CGraphicArray* overlay = EditableOverlay(slot);
  if (!overlay || !index) return nullptr;
  CGraphic* text = overlay->AddText(index);
  if (text) SetModifiedFlag(true);
  return text;
}

bool CQorsmithDoc::DeleteOverlayGraphic(int index, int slot) {
  CGraphicArray* overlay = EditableOverlay(slot);
  if (!overlay || !overlay->DeleteGraphic(index)) return false;
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::DeleteSelectedOverlayGraphics(int slot) {
  CGraphicArray* overlay = EditableOverlay(slot);
  if (!overlay) return false;
  SetModifiedFlag(true);
  return overlay->RemoveLastStrokePoint();
}

bool CQorsmithDoc::MoveSelectedOverlayGraphics(int x, int y, int slot) {
  CGraphicArray* overlay = EditableOverlay(slot);
  if (!overlay) return false;
  overlay->SetLastStrokePoint(x, y);
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::UndoOverlayGraphics(int slot, std::unique_ptr<CGraphicArray> saved) {
  if (!OverlaySlot(slot) || !IsScenarioMapNamed() || !GetOpord() || !saved) return false;
  m_opord->SetOverlay(slot, std::move(saved));
  SetModifiedFlag(true);
  return true;
}

bool CQorsmithDoc::DragObstacle(int index, int side, float x, float y) {
  return MoveObstacle(index, side, x, y);
}
