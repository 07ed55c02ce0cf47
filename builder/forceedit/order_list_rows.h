#pragma once

#include <map>
#include <string>
#include <vector>

namespace qor {

// The list boxes of the order script dialogs: each list's rows, as the
// dialog last filled them, and its selected row (-1 for none). The views
// show the rows and hand the user's selection back before every button.
class OrderListRows {
 public:
  const std::vector<std::string>& Rows(int listId) const {
    static const std::vector<std::string> kNone;
    auto it = m_rows.find(listId);
    return it == m_rows.end() ? kNone : it->second;
  }
  // Refilling a list drops its selection.
  void SetRows(int listId, std::vector<std::string> rows) {
    m_rows[listId] = std::move(rows);
    m_selected[listId] = -1;
  }
  int SelectedRow(int listId) const {
    auto it = m_selected.find(listId);
    return it == m_selected.end() ? -1 : it->second;
  }
  void SelectRow(int listId, int row) {
    m_selected[listId] = row >= 0 && row < static_cast<int>(Rows(listId).size()) ? row : -1;
  }

 private:
  std::map<int, std::vector<std::string>> m_rows;
  std::map<int, int> m_selected;
};

}  // namespace qor
