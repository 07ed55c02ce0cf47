#pragma once

#include <string>

#include "common/dialogs/dialog_controller.h"

// Dialog 138 "Unit Array": a unit list's display name and its symbol set
// as a radio index (0 None, 1 NATO, 2 Soviet, 3 Insurgent), stored as it is.
class CUnitArrayDialog : public qor::DialogController {
 public:
  enum : int { kName = 1087, kSymbolSet = 1079 };
  std::string Caption() const override { return "Unit Array"; }

  std::string m_name = "Name";
  int m_symbolSet = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  // An empty name is refused.
  bool OnOK() override;
};
