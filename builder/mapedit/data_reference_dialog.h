#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"
#include "model/scenario/condition_dialog_members.h"

// "Add Data References": a list of names of AI order data (its members'
// `names`), added with "Add..." from the data source's chooser and removed
// with "Delete". The list box shows the names in list order.
class CAddDataReferencesDialog : public qor::DialogController, public qor::DataReferencesMembers {
 public:
  enum : int { kList = 1417, kAdd = 1005, kDelete = 1007 };
  std::string Caption() const override { return "Add Data References"; }
  bool PressButton(int id) override;

  // What the list box shows, and its selection (-1 for none).
  const std::vector<std::string>& Rows() const { return m_rows; }
  int SelectedRow() const { return m_selectedRow; }
  void SelectRow(int row) { m_selectedRow = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1; }

 protected:
  void OnInitDialog() override;
  virtual void RefillList();
  virtual void AddReference();

 private:
  std::vector<std::string> m_rows;
  int m_selectedRow = -1;
};

// The same list of event-box names: "Add..." appends the box name of every
// Event Box condition of the source list, in list order, at each press.
class CAddEventBoxReferencesDialog : public CAddDataReferencesDialog {
 protected:
  void AddReference() override;
};
