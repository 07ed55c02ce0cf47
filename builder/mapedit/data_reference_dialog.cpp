/*
 * Edits a list of reference names, with m_rows as the displayed copy of `names`. Each change is
 * made to `names` and followed by RefillList, so a row index always fits both lists. Adding takes
 * a chosen datum in one dialog and all event boxes of a condition array in the other.
 */
#include "builder/mapedit/data_reference_dialog.h"

#include "model/orders/ai_order_data.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_array.h"

void CAddDataReferencesDialog::OnInitDialog() {
  RefillList();
  UpdateData(false);
}

void CAddDataReferencesDialog::RefillList() {
  m_rows = names;
  // Erasing shifts the later rows, so an old selection could point to another name.
  m_selectedRow = -1;
}

bool CAddDataReferencesDialog::PressButton(int id) {
  if (id == kAdd) {
    AddReference();
    return true;
  }
  if (id == kDelete) {
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(names.size())) return false;
    names.erase(names.begin() + m_selectedRow);
    RefillList();
    UpdateData(false);
    return true;
  }
  return false;
}

void CAddDataReferencesDialog::AddReference() {
  // Entries are read before the chooser opens; without a source nothing is added.
  if (!UpdateData(true) || !dataSource) return;
  CUOrdAIOrderData* datum = dataSource->ChooseDatum();
  if (!datum) return;
  // The same datum may be named twice.
  names.push_back(datum->m_dataName);
  RefillList();
  UpdateData(false);
}

void CAddEventBoxReferencesDialog::AddReference() {
  if (!UpdateData(true) || !eventBoxSource) return;
  for (const auto& c : *eventBoxSource) {
    // The type code is what makes the cast below valid, so it has to be tested first.
    if (c->GetTypeCode() == qor::condition_type::kEventBox)
      names.push_back(static_cast<const CConditionEventBox&>(*c).m_name);
  }
  RefillList();
}
