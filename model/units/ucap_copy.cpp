// The builder's copies of the unit capabilities. Each takes the stored
// words of its record; owned lists are cloned; a marker that a new
// capability loads for itself is loaded afresh, one made from the vehicle's
// pieces is made anew on the same sheet.

#include <memory>

#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_radar.h"
#include "model/units/ucap_support.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit_copy.h"

// The weapon and capability arrays are dereferenced, so the source must hold both. The copy owns
// new array objects, and neither turret's destruction frees those of the other.
CUCapTurret::CUCapTurret(const CUCapTurret& src)
    : CUnitCapability(src),
      m_heading(src.m_heading),
      m_aimUnitIndex(src.m_aimUnitIndex),
      m_aimUnitArrayIndex(src.m_aimUnitArrayIndex),
      m_aimSide(src.m_aimSide),
      m_reserved(src.m_reserved),
      m_offset(src.m_offset),
      m_weapons(std::make_unique<CUnitWeaponArray>(*src.m_weapons)),
      m_capabilities(std::make_unique<CUnitCapArray>(*src.m_capabilities)) {
  qor::CopyDamageList(src.m_damage, m_damage);
  // The flag is set only together with a cloned sprite. When the source has no loaded marker, both
  // members keep their defaults.
  if (src.m_markerLoaded && src.m_marker) {
    m_marker = qor::CloneSprite(src.m_marker.get());
    m_markerLoaded = true;
  }
  // The direction arrow is made when it is first drawn.
}

// A constructor that delegates cannot also initialise members, so the values are assigned in the
// body. The base part is default-built here and not copied from the source, and the marker is not
// shared.
CUCapDismount::CUCapDismount(const CUCapDismount& src) : CUCapDismount() {
  m_dismountTime = src.m_dismountTime;
  // The copy names the same carrier as the source. The carrier's own passenger list is not changed
  // here, so the caller has to keep the two sides in step.
  m_carrierUnit = src.m_carrierUnit;
  m_dismounted = src.m_dismounted;
  m_carrierArray = src.m_carrierArray;
  m_carrierSide = src.m_carrierSide;
}

CUCapPersonnelCarrier::CUCapPersonnelCarrier(const CUCapPersonnelCarrier& src) : CUCapPersonnelCarrier() {
  // Boarding order is kept, but null entries are dropped, so the copy's list can be shorter. Each
  // entry is a new object holding the same three numbers: the link is copied, not the unit it
  // names.
  for (const auto& entry : src.m_carried) {
    if (entry) m_carried.Add(std::make_unique<CCarriedUnit>(*entry));
  }
  // A transfer under way is copied in mid-course: a source opening with 3 seconds on its door
  // timer gives a copy that also has 3 seconds to go.
  m_disembarking = src.m_disembarking;
  m_mounting = src.m_mounting;
  m_open = src.m_open;
  m_dismountTimer = src.m_dismountTimer;
  m_mountTimer = src.m_mountTimer;
  m_doorTimer = src.m_doorTimer;
  m_mountingUnit = src.m_mountingUnit;
  m_mountingUnitArray = src.m_mountingUnitArray;
  m_mountingSide = src.m_mountingSide;
  m_placementAngle = src.m_placementAngle;
  m_placementStep = src.m_placementStep;
  m_dismountOnContact = src.m_dismountOnContact;
}

CUCapIndirectFire::CUCapIndirectFire(const CUCapIndirectFire& src) : CUCapIndirectFire() {
  m_ammunition = qor::CopyAmmoEntries(src.m_ammunition);
  // The source must hold a mission array, since it is dereferenced. The copy gets an array object
  // of its own.
  m_missions = std::make_unique<CFireMissionArray>(*src.m_missions);
  m_cycle = src.m_cycle;  // stored with the record
  m_reservedFlag1 = src.m_reservedFlag1;
  m_reserved1 = src.m_reserved1;
  m_reserved2 = src.m_reserved2;
  m_reserved3 = src.m_reserved3;
  m_unloading = src.m_unloading;
  m_reserved4 = src.m_reserved4;
  m_reserved5 = src.m_reserved5;
  m_reservedFlag2 = src.m_reservedFlag2;
  m_reservedFlag3 = src.m_reservedFlag3;
}

// Flags and countdowns have to travel together: an emplacing flag copied without its countdown
// could finish at the next update.
CUCapEmplace::CUCapEmplace(const CUCapEmplace& src)
    : CUnitCapability(src),
      m_isEmplaced(src.m_isEmplaced),
      m_emplaceCountdown(src.m_emplaceCountdown),
      m_isEmplacing(src.m_isEmplacing),
      m_displaceCountdown(src.m_displaceCountdown),
      m_isDisplacing(src.m_isDisplacing),
      m_doNotEmplace(src.m_doNotEmplace) {}

// The default constructor loads this object's own marker first; the breach target and the
// breaching flag then replace the starting values.
CUCapBreacher::CUCapBreacher(const CUCapBreacher& src) : CUCapBreacher() {
  m_breachIndex = src.m_breachIndex;
  m_obstacleIndex = src.m_obstacleIndex;
  m_obstacleSide = src.m_obstacleSide;
  m_breachAngle = src.m_breachAngle;
  m_isBreaching = src.m_isBreaching;
}

// The breacher's copy constructor does the base part, so an engineer's copy gets its own freshly
// loaded marker and the same breach target.
CUCapEngineer::CUCapEngineer(const CUCapEngineer& src)
    : CUCapBreacher(src),
      m_newLaneNeeded(src.m_newLaneNeeded),
      m_breachCountdown(src.m_breachCountdown),
      m_breachesRemaining(src.m_breachesRemaining) {}

// The marker comes from the default constructor. The time to wait for is copied too, so a layer
// that has given up stays that way in its copy.
CUCapMineLayer::CUCapMineLayer(const CUCapMineLayer& src) : CUCapMineLayer() {
  m_deployCountdown = src.m_deployCountdown;
  m_minefieldsRemaining = src.m_minefieldsRemaining;
  m_targetX = src.m_targetX;
  m_targetY = src.m_targetY;
  m_isDeploying = src.m_isDeploying;
  m_deployTime = src.m_deployTime;
}

// The observed unit is held as numbers, not as a pointer, so source and copy refer to the same
// unit and nothing is owned.
CUCapObserver::CUCapObserver(const CUCapObserver& src)
    : CUnitCapability(src),
      m_observedUnit(src.m_observedUnit),
      m_observedArray(src.m_observedArray),
      m_observedSide(src.m_observedSide),
      m_designatedX(src.m_designatedX),
      m_designatedY(src.m_designatedY),
      m_flag1(src.m_flag1),
      m_flag2(src.m_flag2),
      m_isDesignating(src.m_isDesignating),
      m_value(src.m_value) {}

// The entries go through CopyAmmoEntries because the list is not copied as a plain value like the
// words of the other records.
CUCapDFAmmoCarrier::CUCapDFAmmoCarrier(const CUCapDFAmmoCarrier& src)
    : CUnitCapability(src), m_entries(qor::CopyAmmoEntries(src.m_entries)) {}

// Built through the default constructor, so only these three values come from the source.
CUCapSmoker::CUCapSmoker(const CUCapSmoker& src) : CUCapSmoker() {
  m_releaseCountdown = src.m_releaseCountdown;
  m_smokeRemaining = src.m_smokeRemaining;
  m_isSmoking = src.m_isSmoking;
}

CUCapFixedWing::CUCapFixedWing(const CUCapFixedWing& src)
    : CUnitCapability(src),
      m_altitude(src.m_altitude),
      m_heightAboveGround(src.m_heightAboveGround),
      m_orbitX(src.m_orbitX),
      m_orbitY(src.m_orbitY) {}

CUCapRotaryWing::CUCapRotaryWing(const CUCapRotaryWing& src)
    : CUnitCapability(src),
      m_altitude(src.m_altitude),
      m_heightAboveGround(src.m_heightAboveGround),
      m_rotorFrame(src.m_rotorFrame) {
  // Both tests are needed: the flag alone does not prove there is a sprite to clone. Without one
  // the copy keeps its default rotor members, while the frame number is copied either way.
  if (src.m_rotorLoaded && src.m_rotor) {
    m_rotor = qor::CloneSprite(src.m_rotor.get());
    m_rotorLoaded = true;
  }
}

// Only the radiating state comes from the source; everything else is as in a new radar.
CUCapRadar::CUCapRadar(const CUCapRadar& src) : CUCapRadar() { m_isRadiating = src.m_isRadiating; }
