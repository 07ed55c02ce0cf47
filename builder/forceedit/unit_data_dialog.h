#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"

// Dialog 111 "Unit Data": a unit's name (at most 30 characters) and its
// vehicle type, chosen in a sorted drop-down list of the database's vehicle
// names. The vehicle index is the position in the caller's list.
class CUnitDataDialog : public qor::DialogController {
 public:
  enum : int { kName = 1017, kVehicle = 1030, kMaxName = 30 };

  explicit CUnitDataDialog(std::vector<std::string> vehicleNames = {});
  std::string Caption() const override { return "Unit Data"; }

  std::string m_name = "1 / 1 / B / 2-8 CAV";
  int m_vehicleIndex = 0;
  std::vector<std::string> m_vehicleNames;  // in the vehicle list's order

  // The combo's entries as shown (sorted ignoring case) and the one
  // selected (-1 for none); its text is the combo control's.
  const std::vector<std::string>& Rows() const { return m_rows; }
  int SelectedRow() const;
  void SelectRow(int row);

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  std::vector<std::string> m_rows;
};
