#pragma once

namespace qor {

class DialogViews;

// The views of the vehicle editor: Vehicle Data, Vehicle Weapon, Turret,
// Indirect Fire and the ammunition carriers.
void RegisterVehicleDialogViews(DialogViews& views);

}  // namespace qor
