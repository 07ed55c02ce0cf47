// The OPORD's file names as the Edit OPORD dialog gives them back.
#include <memory>
#include <string>

#include "common/app_services.h"
#include "common/archive_error.h"
#include "model/battlefield/graphic_array.h"
#include "model/orders/order.h"
#include "model/scenario/qor_opord.h"

bool CQorOpord::ApplyFileNames(const std::string& order, const std::string& maneuver,
                               const std::string& sitTemp) {
  try {
    if (!order.empty() && order != m_orderFile) {
      auto loaded = std::make_unique<COrder>();
      if (!LoadOperationsOrderFile(loaded.get(), order)) return false;
      m_order = std::move(loaded);
      m_orderFile = m_order->m_fileName;
      m_orderPresent = 1;
    }
    const std::string* names[2] = {&maneuver, &sitTemp};
    for (int slot : {0, 1}) {
      const std::string& name = *names[slot];
      if (name.empty() || name == m_overlayFile[slot]) continue;
      auto graphics = std::make_unique<CGraphicArray>();
      if (!graphics->LoadFile(name)) return false;
      m_overlay[slot] = std::move(graphics);
      m_overlayFile[slot] = m_overlay[slot]->m_name;
      m_overlayPresent[slot] = 1;
    }
  } catch (const qor::ArchiveError& e) {
    qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return false;
  }
  return true;
}
