/*
 * Offers the vehicle names in a sorted copy while the result stays an index into the caller's
 * unsorted list. OnInitDialog builds the rows, so it must run before rows are selected or read.
 * From then on the selection lives only as the combo control's text: SelectRow writes it,
 * SelectedRow looks it up, and OnOK turns it back into an index, keeping the old index when the
 * text is empty.
 */
#include "builder/forceedit/unit_data_dialog.h"

#include <algorithm>
#include <utility>

#include "common/byte_string.h"

CUnitDataDialog::CUnitDataDialog(std::vector<std::string> vehicleNames)
    : m_vehicleNames(std::move(vehicleNames)) {}

void CUnitDataDialog::DoDataExchange(qor::DataExchange& dx) { dx.Text(kName, m_name, kMaxName); }

int CUnitDataDialog::SelectedRow() const {
  const std::string& text = ControlText(kVehicle);
  // With repeated names the first matching row is reported.
  auto it = std::find(m_rows.begin(), m_rows.end(), text);
  return text.empty() || it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

void CUnitDataDialog::SelectRow(int row) {
  SetControlText(kVehicle, row >= 0 && row < static_cast<int>(m_rows.size())
                               ? m_rows[static_cast<size_t>(row)]
                               : std::string());
}

void CUnitDataDialog::OnInitDialog() {
  // A sorted combo box orders its entries ignoring case.
  m_rows = m_vehicleNames;
  std::stable_sort(m_rows.begin(), m_rows.end(), [](const std::string& a, const std::string& b) {
    return qor::ToUpper(a) < qor::ToUpper(b);
  });
  SetControlText(kVehicle, std::string());
  if (m_vehicleIndex < 0 || m_vehicleIndex >= static_cast<int>(m_vehicleNames.size())) return;
  // The first entry, in shown order, that begins with the vehicle's name.
  const std::string prefix = qor::ToUpper(m_vehicleNames[static_cast<size_t>(m_vehicleIndex)]);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    // An equal name sorts before longer ones that begin with it, so "M1" is met before "M1A1".
    if (qor::ToUpper(m_rows[i]).compare(0, prefix.size(), prefix) == 0) {
      SelectRow(static_cast<int>(i));
      return;
    }
  }
}

bool CUnitDataDialog::OnOK() {
  if (!UpdateData(true)) return false;
  const std::string text = ControlText(kVehicle);
  if (!text.empty()) {
    // With repeated names the last position of the name is taken.
    for (int i = static_cast<int>(m_vehicleNames.size()) - 1; i >= 0; --i) {
      if (m_vehicleNames[static_cast<size_t>(i)] == text) {
        m_vehicleIndex = i;
        break;
      }
    }
  }
  return true;
}
