// The builder's edit of an operations order record.

#include "common/app_services.h"
#include "common/dialogs/file_set_dialogs.h"
#include "model/orders/order.h"

bool COrder::Edit() {
  COrderPageDialog dialog;
  dialog.m_mission = m_missionName;
  dialog.m_page = m_documentName;
  if (!qor::App().RunDialog(dialog)) return false;
  m_missionName = dialog.m_mission;
  m_documentName = dialog.m_page;
  return true;
}
