// The builder's direct use of the operations order's overlay slots.
#include "model/battlefield/graphic_array.h"
#include "model/scenario/qor_opord.h"

void CQorOpord::SetOverlay(int slot, std::unique_ptr<CGraphicArray> overlay) {
  if (slot != 0 && slot != 1) return;
  m_overlayPresent[slot] = overlay ? 1 : 0;
  if (overlay) m_overlayFile[slot] = overlay->m_name;
  m_overlay[slot] = std::move(overlay);
}
