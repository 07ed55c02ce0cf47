#include "model/scenario/qor_opord.h"

#include <algorithm>
#include <utility>

#include "common/app_services.h"
#include "model/battlefield/graphic_array.h"
#include "model/orders/order.h"
#include "model/scenario/file_name_record.h"

QOR_IMPLEMENT_SERIAL(CQorOpord, CObject, 1)

namespace {

bool ConfirmReplace(const char* what) {
  return qor::AfxMessageBox(std::string("This operation will erase the currently loaded ") + what +
                                ".\nDo you wish to continue?",
                            "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) == qor::MsgResult::Yes;
}

}  // namespace

CQorOpord::CQorOpord() = default;

CQorOpord::~CQorOpord() = default;

void CQorOpord::Serialize(CArchive& ar) {
  qor::SerializeFileNames(ar, m_fileName, m_orderFile, m_overlayFile[0], m_overlayFile[1]);
}

CGraphicArray* CQorOpord::GetOverlay(int slot) const {
  if (slot < 0 || slot > 1 || !m_overlayPresent[slot]) return nullptr;
  return m_overlay[slot].get();
}

int CQorOpord::ResolveOpord() {
  // Copies: a loader writes the name it read back into the field.
  const std::string order = m_orderFile;
  const std::string overlays[2] = {m_overlayFile[0], m_overlayFile[1]};
  if (!order.empty() && !LoadOrder(order)) return 0;
  for (int slot = 0; slot < 2; ++slot) {
    if (!overlays[slot].empty() && !LoadOverlay(slot, overlays[slot])) return 0;
  }
  return 1;
}

int CQorOpord::LoadOrder(const std::string& name) {
  auto order = std::make_unique<COrder>();
  if (!LoadOperationsOrderFile(order.get(), name)) return 0;
  if (m_orderPresent) {
    if (!ConfirmReplace("Order")) return 0;
    m_order.reset();
    m_orderPresent = 0;
  }
  m_order = std::move(order);
  m_orderFile = m_order->m_fileName;
  m_orderPresent = 1;
  return 1;
}

int CQorOpord::LoadOverlay(int slot, const std::string& name) {
  if (slot < 0 || slot > 1) return 0;
  auto overlay = std::make_unique<CGraphicArray>();
  if (!overlay->LoadFile(name)) return 0;
  // Slot 1 is taken silently while empty; slot 0 only asks when loaded.
  if (m_overlayPresent[slot]) {
    if (!ConfirmReplace("Graphics")) return 0;
    m_overlay[slot].reset();
    m_overlayPresent[slot] = 0;
  }
  m_overlay[slot] = std::move(overlay);
  m_overlayFile[slot] = m_overlay[slot]->m_name;
  m_overlayPresent[slot] = 1;
  return 1;
}

void CQorOpord::ShowOrder() {
  if (m_orderPresent && m_order) m_order->Show();
}

void CQorOpord::HideOrder() {
  if (!m_orderPresent || !m_order || !m_order->IsViewerOpen()) return;
  m_order->CloseViewer();
  int& open = qor::App().State().openWindowCount;
  open = std::max(0, open - 1);
}

int CQorOpord::SwapOverlaysForEnemy() {
  if (!qor::App().IsPlayingEnemy()) return 0;
  const int hadSituation = m_overlayPresent[1];
  std::swap(m_overlay[0], m_overlay[1]);
  std::swap(m_overlayPresent[0], m_overlayPresent[1]);
  return hadSituation;
}
