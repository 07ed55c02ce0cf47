#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"
#include "model/equipment/vcap_fire_support.h"

class CQorDatabase;

// Direct Fire Ammunition Carrier Attribute, also the indirect-fire carrier's
// dialog: a working list of what is carried for others (a weapon, or an IF
// ammunition type, and the rounds).
class CAmmoCarrierDialog : public qor::DialogController {
 public:
  enum : int { kEntries = 1479, kAdd = 1005, kEdit = 1006, kDelete = 1007 };
  CAmmoCarrierDialog(CQorDatabase* database, bool indirect) : m_database(database), m_indirect(indirect) {}
  std::string Caption() const override {
    return m_indirect ? "Indirect Fire Ammunition Carrier Dialog"
                      : "Direct Fire Ammunition Carrier Attribute";
  }
  bool PressButton(int id) override;

  void SetFrom(const CVCapDFAmmoCarrier& carrier);
  void WriteTo(CVCapDFAmmoCarrier& carrier) const;

  const std::vector<AmmoEntry>& Entries() const { return m_entries; }
  // One row per entry, in order, so a row's position is its entry's.
  const std::vector<std::string>& Rows() const { return m_rows; }
  int SelectedRow() const { return m_selectedRow; }
  void SelectRow(int row) { m_selectedRow = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1; }

 protected:
  void OnInitDialog() override { FillRows(); }

 private:
  // The names of the source list by index; false when the source is not
  // loaded.
  bool SourceNames(std::vector<std::string>& names) const;
  void FillRows();
  // The chooser, then the number of rounds; false on Cancel.
  bool AskEntry(int& index, int& rounds) const;

  CQorDatabase* m_database;
  bool m_indirect;
  std::vector<AmmoEntry> m_entries;
  std::vector<std::string> m_rows;
  int m_selectedRow = -1;
};

namespace qor {
// Edit of both carriers: false without a loaded weapon list, no dialog shown.
bool EditAmmoCarrier(CVCapDFAmmoCarrier& carrier, CQorDatabase* db, bool indirect);
}  // namespace qor
