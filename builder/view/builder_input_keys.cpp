// The builder view's keys: scrolling, the AI help-map drawing steps, the
// overlay's Delete and the unit groups 0 to 9.
#include "builder/app/qorsmith_doc.h"
#include "builder/view/builder_input.h"
#include "model/forces/task_org_array.h"

namespace qor {

bool BuilderInput::OnKeyDown(ViewKey key, int digit, bool shift) {
  BuilderToolState& t = m_tool;
  const bool overlay = t.editingManeuver || t.editingSittemp;
  // An overlay being edited whose graphics are missing takes no key.
  if (overlay && (!m_doc || !m_doc->GetOverlayGraphics(t.editingSittemp ? 1 : 0))) return true;
  switch (key) {
    case ViewKey::kTab:
    case ViewKey::kSpace:
      // The AI object being drawn: Tab steps it, Space finishes it.
      return MapToolKey(key);
    case ViewKey::kPageUp:
    case ViewKey::kPageDown:
    case ViewKey::kEnd:
    case ViewKey::kHome:
    case ViewKey::kLeft:
    case ViewKey::kRight:
    case ViewKey::kUp:
    case ViewKey::kDown: m_host.Scroll(key); return true;
    case ViewKey::kDelete:
      // The selected graphics go first; the accelerator's Edit > Delete
      // follows either way.
      if (overlay) OverlayDeleteKey();
      return false;
    case ViewKey::kDigit: {
      if (!m_doc || digit < 0 || digit > 9) return false;
      if (shift) {
        if (t.selectionFlag && t.selection && !t.obstaclesSelected && !t.holesSelected)
          m_doc->StoreTaskOrgKey(digit, t.selection.get());
        return true;
      }
      ClearSelection();
      std::unique_ptr<CTaskOrgArray> group;
      if (m_doc->RecallTaskOrgKey(digit, &group) && group && !group->IsEmpty()) {
        t.selection = std::move(group);
        t.selectionFlag = true;
        ApplySelectionToTool(nullptr);
      }
      Refresh();
      return true;
    }
    case ViewKey::kOther: break;
  }
  return false;
}

}  // namespace qor
