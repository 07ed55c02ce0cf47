// Dialog 138 and the unit array's name edit that runs it.

#include "builder/forceedit/unit_array_dialog.h"

#include "common/app_services.h"
#include "model/units/unit_array.h"

void CUnitArrayDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kName, m_name);
  dx.Radio(kSymbolSet, m_symbolSet);
}

bool CUnitArrayDialog::OnOK() {
  // The typed name must be in m_name before it is tested, so the exchange comes first.
  if (!UpdateData(true)) return false;
  if (!m_name.empty()) return true;
  qor::App().MessageBox("Empty names are not allowed.  Please enter a name.", "Error", qor::MsgButtons::Ok,
                        qor::MsgIcon::Error);
  return false;
}

// The dialog edits copies, and they are written back only after it is accepted, so cancelling
// leaves the array unchanged. Returns 1 when accepted, and 0 when cancelled or without an
// application.
int CUnitArray::EditName() {
  if (!qor::HasApp()) return 0;
  CUnitArrayDialog dlg;
  dlg.m_name = m_arrayName;
  dlg.m_symbolSet = m_arrayValue;
  if (!qor::App().RunDialog(dlg)) return 0;
  m_arrayName = dlg.m_name;
  m_arrayValue = dlg.m_symbolSet;
  return 1;
}
