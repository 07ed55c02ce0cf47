// The builder's file set of the operations order: an ".opd" list naming the
// order (".ord") and the two graphics overlays (".gra").

#include <memory>
#include <string>

#include "common/app_services.h"
#include "common/data_file.h"
#include "model/battlefield/graphic_array.h"
#include "model/equipment/list_file.h"
#include "model/orders/order.h"
#include "model/scenario/qor_opord.h"

void CQorOpord::NameFileSet(const std::string& title, const std::string& displayName) {
  m_fileName = qor::NewDataName(title + ".opd");
  if (m_orderPresent && m_order) {
    m_order->m_fileName = qor::NewDataName(title + ".ord");
    m_order->m_missionName = displayName;
    m_orderFile = m_order->m_fileName;
  }
  const char* suffixes[2] = {"_friendly.gra", "_enemy.gra"};
  for (int slot = 0; slot < 2; ++slot) {
    if (!m_overlayPresent[slot] || !m_overlay[slot]) continue;
    m_overlay[slot]->m_name = qor::NewDataName(title + suffixes[slot]);
    m_overlayFile[slot] = m_overlay[slot]->m_name;
  }
}

void CQorOpord::CreateEmptySet() {
  m_order = std::make_unique<COrder>();
  m_orderPresent = 1;
  for (int slot = 0; slot < 2; ++slot) {
    m_overlay[slot] = std::make_unique<CGraphicArray>();
    m_overlay[slot]->m_name = "*.gra";
    m_overlayPresent[slot] = 1;
  }
}

bool CQorOpord::OpenList() { return LoadList(std::string()); }

bool CQorOpord::LoadList(const std::string& name) {
  CQorOpord read;
  std::string opened;
  if (!qor::LoadListFile(
          name, "opd", [&](CArchive& ar) { read.Serialize(ar); }, opened))
    return false;
  m_fileName = opened;
  m_orderFile = read.m_orderFile;
  m_overlayFile[0] = read.m_overlayFile[0];
  m_overlayFile[1] = read.m_overlayFile[1];
  try {
    return ResolveOpord() != 0;
  } catch (const qor::ArchiveError& e) {
    qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return false;
  }
}

namespace {

bool ConfirmDestroy(const std::string& text) {
  return qor::App().MessageBox(text, "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) ==
         qor::MsgResult::Yes;
}

}  // namespace

bool CQorOpord::OpenOrder() {
  auto order = std::make_unique<COrder>();
  try {
    if (!LoadOperationsOrderFile(order.get(), std::string())) return false;
  } catch (const qor::ArchiveError& e) {
    qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return false;
  }
  if (m_orderPresent && m_order &&
      !ConfirmDestroy(
          "There is already an order loaded.\nThis will destroy the current order.\nDo you wish to "
          "continue?"))
    return false;
  m_order = std::move(order);
  m_orderFile = m_order->m_fileName;
  m_orderPresent = 1;
  return true;
}

bool CQorOpord::OpenGraphics(int slot) {
  if (slot < 0 || slot > 1) return false;
  auto graphics = std::make_unique<CGraphicArray>();
  try {
    if (!graphics->LoadFile(std::string())) return false;
  } catch (const qor::ArchiveError& e) {
    qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return false;
  }
  if (m_overlayPresent[slot] && m_overlay[slot] &&
      !ConfirmDestroy(
          "There are already graphics loaded.\nThis will destroy the current graphics.\nDo you wish "
          "to continue?"))
    return false;
  m_overlay[slot] = std::move(graphics);
  m_overlayFile[slot] = m_overlay[slot]->m_name;
  m_overlayPresent[slot] = 1;
  return true;
}

bool CQorOpord::SaveOrder(bool askName) {
  if (!m_orderPresent || !m_order) return false;
  if (!m_order->SaveAs(askName ? std::string() : m_order->m_fileName)) return false;
  m_orderFile = m_order->m_fileName;
  return true;
}

bool CQorOpord::SaveGraphics(int slot, bool askName) {
  if (slot < 0 || slot > 1 || !m_overlayPresent[slot] || !m_overlay[slot]) return false;
  if (!m_overlay[slot]->SaveAs(askName ? std::string() : m_overlay[slot]->m_name)) return false;
  m_overlayFile[slot] = m_overlay[slot]->m_name;
  return true;
}

bool CQorOpord::SaveAll(const std::string& listName) {
  if (m_orderPresent && m_order && !SaveOrder(false)) return false;
  for (int slot = 0; slot < 2; ++slot) {
    if (m_overlayPresent[slot] && m_overlay[slot] && !SaveGraphics(slot, false)) return false;
  }
  return qor::SaveOwnRecord(m_fileName, listName, "opd", [&](CArchive& ar) { Serialize(ar); });
}
