#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"

class CKillPercentageArray;

// Weapon Kill Percentages (template 129): steps through a kill table weapon
// by weapon. It edits the table it is given in place, so callers hand it a
// working copy; values stored by "Next -->" and "<-- Back" stay in that
// table when the dialog is cancelled.
class CWeaponKillPercentagesDialog : public qor::DialogController {
 public:
  enum : int {
    kWeaponName = 1087,
    kFront = 1018,
    kBack = 1055,
    kRight = 1053,
    kLeft = 1052,
    kTop = 1021,
    kPrevious = 1047,
    kNext = 1046,
  };

  CWeaponKillPercentagesDialog(CKillPercentageArray* list, std::vector<std::string> weaponNames);
  std::string Caption() const override { return "Weapon Kill Percentages"; }

  // "Next -->" and "<-- Back": store the shown values, then step (with wrap).
  bool PressButton(int id) override;
  int CurrentWeapon() const { return m_current; }

  // The shown weapon's values.
  std::string m_weaponName;
  int m_front = 0;
  int m_back = 0;
  int m_right = 0;
  int m_left = 0;
  int m_top = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  // Shows a weapon's entry; a weapon without one (the table shorter than the
  // names, or a null entry) shows zeros and stores nothing.
  void Show(int weapon);
  // Reads the controls with their checks into the current entry.
  bool StoreCurrent();

  CKillPercentageArray* m_list;
  std::vector<std::string> m_names;
  int m_current = 0;
};
