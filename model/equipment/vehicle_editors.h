#pragma once

#include <functional>
#include <string>
#include <vector>

class CQorDatabase;
class CVehicle;
class CVehicleWeapon;

namespace qor {

// The program's editors of a vehicle type (Vehicle Data) and of one weapon
// mount (Vehicle Weapon): true after OK with the values written back. The
// builder installs its dialogs as it starts; a program without them (the
// game) has none, and editing answers false.
struct VehicleEditors {
  std::function<bool(CVehicle&, const std::vector<std::string>& weaponNames, CQorDatabase*)> editVehicle;
  std::function<bool(CVehicleWeapon&, const std::vector<std::string>& weaponNames)> editMount;
};

// The editors installed now; empty ones until a program installs its own.
VehicleEditors& InstalledVehicleEditors();

// Installs editors for its lifetime and puts the previous ones back.
class ScopedVehicleEditors {
 public:
  explicit ScopedVehicleEditors(VehicleEditors editors) : m_previous(InstalledVehicleEditors()) {
    InstalledVehicleEditors() = std::move(editors);
  }
  ~ScopedVehicleEditors() { InstalledVehicleEditors() = std::move(m_previous); }
  ScopedVehicleEditors(const ScopedVehicleEditors&) = delete;
  ScopedVehicleEditors& operator=(const ScopedVehicleEditors&) = delete;

 private:
  VehicleEditors m_previous;
};

}  // namespace qor
