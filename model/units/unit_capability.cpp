/*
 * Builds the run-time capability that goes with a vehicle capability, and keeps stored unit
 * references right when units are removed. The factory switches on the vehicle capability's type
 * bit; kinds that need data from it get the pointer, cast down to their own class, in the
 * constructor. A null input and an unlisted bit both give the plain base object, so the caller
 * gets an object in either case. The reference helper works apart from the factory: it edits a
 * unit index in place and reports whether the reference still holds.
 */
#include "model/units/unit_capability.h"

#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vcap_turret.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_radar.h"
#include "model/units/ucap_support.h"
#include "model/units/ucap_turret.h"

QOR_IMPLEMENT_SERIAL(CUnitCapability, CObject, 1)

CUnitCapability::~CUnitCapability() = default;

void CUnitCapability::GetAltitude(int* heightAboveGround, int* altitude, CQorGameMap* map, CQorDatabase* db,
                                  CUnit* unit) {
  // Either pointer may be null, so a caller can ask for just one of the two values.
  if (heightAboveGround) *heightAboveGround = -99;
  if (altitude) *altitude = -99;
}

namespace qor {

namespace {
// The cast is not checked at run time, so V must be the class that belongs to the type bit just
// matched. The result is const; the turret case casts for itself because it passes a non-const
// pointer.
template <class V>
const V* As(CVehicleCapability* vcap) {
  return static_cast<const V*>(vcap);
}
}  // namespace

std::unique_ptr<CUnitCapability> CreateUnitCapability(CVehicleCapability* vcap, CQorDatabase* db) {
  if (!vcap) return std::make_unique<CUnitCapability>();
  // The kind is the vehicle capability's type bit; its class matches the bit.
  switch (vcap->GetTypeBit()) {
    case vcap::kTurret: return std::make_unique<CUCapTurret>(static_cast<CVCapTurret*>(vcap), db);
    case vcap::kDismount: return std::make_unique<CUCapDismount>();
    case vcap::kPersonnelCarrier: return std::make_unique<CUCapPersonnelCarrier>();
    case vcap::kIndirectFire: return std::make_unique<CUCapIndirectFire>(As<CVCapIndirectFire>(vcap));
    case vcap::kEmplace: return std::make_unique<CUCapEmplace>(true);
    case vcap::kBreacher: return std::make_unique<CUCapBreacher>();
    case vcap::kEngineer: return std::make_unique<CUCapEngineer>(As<CVCapEngineer>(vcap));
    case vcap::kObserver: return std::make_unique<CUCapObserver>();
    case vcap::kFDC: return std::make_unique<CUCapFDC>();
    case vcap::kDFAmmoCarrier: return std::make_unique<CUCapDFAmmoCarrier>(As<CVCapDFAmmoCarrier>(vcap));
    case vcap::kIFAmmoCarrier: return std::make_unique<CUCapIFAmmoCarrier>(As<CVCapIFAmmoCarrier>(vcap));
    case vcap::kSmoker: return std::make_unique<CUCapSmoker>(As<CVCapSmoker>(vcap));
    case vcap::kFixedWing: return std::make_unique<CUCapFixedWing>();
    case vcap::kRotaryWing: return std::make_unique<CUCapRotaryWing>();
    case vcap::kMineLayer: return std::make_unique<CUCapMineLayer>(As<CVCapMineLayer>(vcap));
    case vcap::kAmphibious: return std::make_unique<CUCapAmphibious>();
    case vcap::kVehicleCarrier: return std::make_unique<CUCapVehicleCarrier>();
    case vcap::kLimitedMobility: return std::make_unique<CUCapLimitedMobility>();
    // Shares its vehicle capability class with kIndirectFire; only the unit class differs.
    case vcap::kMovingIndirectFire:
      return std::make_unique<CUCapMovingIndirectFire>(As<CVCapIndirectFire>(vcap));
    // The six radar kinds from here on all take a CVCapRadar and differ only in the unit class
    // built.
    case vcap::kRadar: return std::make_unique<CUCapRadar>(As<CVCapRadar>(vcap));
    case vcap::kDismountRadar: return std::make_unique<CUCapDismountRadar>(As<CVCapRadar>(vcap));
    case vcap::kWaterRadar: return std::make_unique<CUCapWaterRadar>(As<CVCapRadar>(vcap));
    case vcap::kCounterfireRadar: return std::make_unique<CUCapCounterfireRadar>(As<CVCapRadar>(vcap));
    case vcap::kAirRadar: return std::make_unique<CUCapAirRadar>(As<CVCapRadar>(vcap));
    case vcap::kRadarDetector: return std::make_unique<CUCapRadarDetector>(As<CVCapRadar>(vcap));
    default: return std::make_unique<CUnitCapability>();
  }
}

bool RenumberUnitRef(int side, int arrayIndex, int removedIndex, int& refUnit, int refArray, int refSide) {
  // A removal on another side or in another array leaves the reference good. On side 0 the array
  // index is not compared, so a removal there counts for every reference to side 0.
  if (side != refSide || (arrayIndex != refArray && side != 0)) return true;
  // With refUnit 5, removing 5 or passing -99 gives false and leaves refUnit unchanged, so the
  // result is the only sign. Removing 3 lowers it to 4, and removing 7 leaves it at 5.
  if (removedIndex == -99 || removedIndex == refUnit) return false;
  if (removedIndex < refUnit) --refUnit;
  return true;
}

}  // namespace qor
