#pragma once

#include <string>

#include "common/dialogs/dialog_controller.h"

// The builder's "Hole Properties" dialog for one hole or a selection: the
// kind (radio buttons "Dismount" and "Vehicle", disabled for a selection,
// where only the direction applies) and the direction in mils.
class CHolePropertiesDialog : public qor::DialogController {
 public:
  enum : int { kDismount = 1102, kVehicle = 1064, kDirection = 1108 };
  static constexpr int kKindGroup = kDismount;  // index 0 Dismount, 1 Vehicle

  std::string Caption() const override { return "Hole Properties"; }
  bool IsKindEnabled() const { return !m_several; }

  int m_kind = 1;            // 1 dismount, 2 vehicle
  float m_direction = 0.0f;  // radians
  bool m_several = false;    // editing a selection

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  int m_kindIndex = 0;
  int m_mils = 0;
};
