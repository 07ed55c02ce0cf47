#pragma once

namespace qor {

// Mover classes: the bits of a unit passed to terrain, sight and obstruction
// queries; -99 means any class.
enum MoverClass : int {
  kMoverVehicle = 0x1,
  kMoverDismount = 0x2,
  kMoverRotaryWing = 0x4,
  kMoverFixedWing = 0x8,
  kMoverShallowWater = 0x10,
  kMoverDeepWater = 0x20,
  kMoverWaterborne = 0x40,
  kMoverAny = -99,
};

}  // namespace qor
