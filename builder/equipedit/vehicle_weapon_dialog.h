#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"

class CVehicleWeapon;
class CVehicleWeaponArray;

// Vehicle Weapon Dialog: one weapon mount of a chassis or a turret. The
// caller presets the members (SetFrom) and writes them back after OK.
class CVehicleWeaponDialog : public qor::DialogController {
 public:
  enum : int {
    kWeaponName = 1056,
    kChooseWeapon = 1057,
    kAmmo = 1058,
    kLeftLimit = 1059,
    kRightLimit = 1060,
    kPercentIR = 1062,
    kPercentNightVision = 1063,
    kCoaxial = 1064,
    kShootMoving = 1061,
    kFlashOffsetX = 1065,
    kFlashOffsetY = 1066,
    kSuppressionRadius = 1067,
  };
  explicit CVehicleWeaponDialog(std::vector<std::string> weaponNames)
      : m_weaponNames(std::move(weaponNames)) {}
  std::string Caption() const override { return "Vehicle Weapon Dialog"; }
  // "Weapon...": the chooser over the weapon names, opened at the mount's
  // weapon.
  bool PressButton(int id) override;

  void SetFrom(const CVehicleWeapon& mount);
  void WriteTo(CVehicleWeapon& mount) const;

  std::string m_weaponName;  // shown only
  int m_weaponIndex = 0;
  int m_ammo = 0;
  int m_leftLimit = -99;
  int m_rightLimit = -99;
  int m_percentIR = 0;
  int m_percentNightVision = 0;
  int m_coaxial = 0;
  int m_shootMoving = 0;
  int m_flashOffsetX = 0;
  int m_flashOffsetY = 0;
  int m_suppressionRadius = 20;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;

 private:
  std::vector<std::string> m_weaponNames;
};

namespace qor {
// The name a list shows for a mount's weapon index: "(undefined weapon)"
// for an index outside the names.
std::string MountedWeaponName(const std::vector<std::string>& weaponNames, int weaponIndex);
// The rows of a mount list: each mount's weapon name, in list order.
std::vector<std::string> MountRows(const CVehicleWeaponArray* mounts,
                                   const std::vector<std::string>& weaponNames);
// The application's answer to CVehicleWeapon::Edit in the builder.
bool EditVehicleWeaponInDialog(CVehicleWeapon& mount, const std::vector<std::string>& weaponNames);
}  // namespace qor
