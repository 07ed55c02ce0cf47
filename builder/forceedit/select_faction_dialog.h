#pragma once

#include <string>

#include "common/dialogs/dialog_controller.h"
#include "model/forces/faction_members.h"

// Dialog 217 "Select a Faction": "Friendly", "Enemy" or "Neutral" in the
// group "Faction"; the member is the side, preset Friendly.
class CSelectFactionDialog : public qor::DialogController, public qor::SelectFactionMembers {
 public:
  enum : int { kFaction = 1083 };  // the radio group 1083, 1098, 1099
  std::string Caption() const override { return "Select a Faction"; }

 protected:
  void DoDataExchange(qor::DataExchange& dx) override { dx.Radio(kFaction, side); }
};
