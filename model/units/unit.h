#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"
#include "game/display/sprite.h"
#include "model/equipment/damage_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit_cap_array.h"
#include "model/units/unit_weapon.h"

class CQorDatabase;
class CQorGameMap;
class CVehicle;

// One vehicle or dismounted team in play, built from a vehicle record of the
// equipment database and addressed everywhere by (unit index, unit-array
// index, side).
class CUnit : public CObject {
  QOR_DECLARE_SERIAL(CUnit)
 public:
  // Every field at its default, a blank marker of scale 1.0.
  CUnit();
  // A unit of the vehicle type: its weapons at basic load, one capability
  // per vehicle capability, halted at (0, 0). Without the vehicle record it
  // keeps the defaults with that vehicle index, no weapons and no
  // capabilities.
  CUnit(CQorDatabase* db, int vehicleIndex);
  CUnit(const CUnit&) = delete;
  CUnit& operator=(const CUnit&) = delete;
  ~CUnit() override;

  // The six owned lists in place, then the 45 stored fields.
  void Serialize(CArchive& ar) override;

  // Back to the set-up state of a new game: only name, side, vehicle,
  // position, destroyed and the marker remain.
  void ResetForGame(CQorDatabase* db, CQorGameMap* map);
  void InitCarriedUnits() { m_capabilities->ClearCarrierLinks(); }
  void SetSide(int side);
  // TRUE when the unit no longer fits the database, with the reason added
  // to `report`; a fitting unit is refreshed from its vehicle record.
  bool CheckAgainstDatabase(CQorDatabase* db, std::string& report);
  int GetCapabilityBits() const { return m_capabilities->GetAllTypeBits(); }
  // The vehicle record of the unit; null without one.
  CVehicle* GetVehicle(CQorDatabase* db) const;
  // Aboard a carrier (not merely linked to one on the way).
  bool IsMounted() const;
  // Out of play (destroyed, mounted or invisible), or held by one of the
  // locks in `lockBits` (0x80000 set-up, 0x100000 no input, 0x200000 fire
  // missions only).
  bool IsUnavailable(int lockBits) const;

  // --- state the holes ask for --------------------------------------------
  // Stopped with a Stop order on node 0 of its path.
  bool IsHaltedAtNode() const;
  // Mounting or dismounting runs for the unit as cargo (its carrier link
  // set, not yet aboard) or as carrier (a load or an unload running).
  bool IsMountTransition() const;
  // The heading along the path's first leg, else the middle of the field of
  // fire, else north; handed to the capabilities. Nothing without the
  // vehicle record, or for another side's unit in a multiplayer session.
  void UpdateHeading(int unitIndex, int arrayIndex, CQorDatabase* db);
  // Takes the heading and hands it to the capabilities (with the vehicle
  // record).
  void SetHeading(float heading, CQorDatabase* db);
  // --- state the hierarchy's counts and tree images ask -------------------
  // Any of the four locks with 0, else any lock whose bit (0x80000 set-up,
  // 0x100000 no input, 0x200000 fire missions only, 0x400000 invisible) is
  // in the mask.
  bool IsLocked(int lockMask) const;
  // Its breacher or engineer capability is busy breaching.
  bool IsBreaching() const;
  // Its personnel carrier, else its vehicle carrier, lets passengers off.
  bool IsCarrierOpen() const;
  // The obstacle kinds the vehicle's breacher works on, which route tests
  // take as kinds that do not stop it; -99 without a breacher.
  int GetVehicleCapParameter(CQorDatabase* db) const;
  // Its breacher, else its engineer with breaches left, works on an
  // obstacle of one of the kinds in the mask (by the vehicle's record).
  bool CanBreachKind(CQorDatabase* db, int kindMask) const;

  // --- markers ------------------------------------------------------------
  // The marker on the vehicle's own picture; `scale` serves only when there
  // was no marker to take the scale from.
  bool LoadMarkerGraphics(CQorDatabase* db, float scale);
  void SetMarkerScale(float scale);
  // The marker's scale, 1.0 without a marker.
  float GetMarkerScale() const { return m_marker ? m_marker->m_scale : 1.0f; }

  // Owned lists; never null.
  std::unique_ptr<CUnitWeaponArray> m_weapons;
  std::unique_ptr<CUnitCapArray> m_capabilities;
  std::unique_ptr<CDamageArray> m_damageList;
  std::unique_ptr<CUnitOrderArray> m_orders;
  std::unique_ptr<CUnitOrderArray> m_standingOrders;
  std::unique_ptr<CNodeArray> m_path;  // node 0 is the unit's own position
  std::unique_ptr<CUnitRefArray> m_detections;
  std::unique_ptr<CSprite> m_marker;

  // Stored fields (map units of 10 m, m/s, radians with 0 north).
  float m_speed = 0.0f;
  int m_sprint = 0;
  int m_mountPending = 0;
  int m_carrierUnit = -99;
  std::string m_name;
  int m_timeToMove = 0;
  int m_defilade = 0;
  int m_carrierArray = -99;
  int m_carrierSide = -99;
  int m_defiladeCountdown = 0;
  int m_reservedFlag = 0;
  int m_suppression = 0;  // percent
  int m_fieldOfFireSet = 0;
  int m_sectorRight = -99;  // mils
  int m_sectorLeft = -99;
  int m_marchSpeedSet = 0;
  int m_maxEngageRange = -99;
  int m_maxEngageRangeSet = 0;
  int m_hideOnContact = 0;
  float m_marchSpeed = -99.0f;
  int m_bypassObstacles = 0;
  int m_engageOnContact = 0;
  int m_dugIn = 0;
  int m_holeIndex = -99;
  int m_destroyed = 0;
  int m_side = 0;  // 0 friendly, 1 enemy, 2 neutral
  int m_vehicleIndex = -99;
  float m_x = 0.0f;
  float m_y = 0.0f;
  int m_holdFire = 0;
  int m_stopped = 0;
  float m_heading = 0.0f;
  float m_reservedValue = -99.0f;
  int m_lockedCantMoveAtSetup = 0;
  int m_lockedNoPlayerInput = 0;
  int m_lockedFireMissionsOnly = 0;
  int m_lockedInvisible = 0;
  float m_suppressX = -99.0f;
  float m_suppressY = -99.0f;
  float m_suppressRadius = -99.0f;
  int m_suppressAreaSet = 0;
  int m_reservedIndex = -99;
  int m_mopp4 = 0;
  CTimeSpan m_reservedSpan;
  float m_moppDegradation = 0.0f;

  // Run-time fields.
  float m_previousX = 0.0f;
  float m_previousY = 0.0f;
  uint32_t m_clockStamp = 0;
  int m_carryMs = 0;
  uint32_t m_fireClockStamp = 0;
  int m_fireCarryMs = 0;
  int m_pendingCarriedUnit = -99;
  int m_lastTargetUnit = -99;
  int m_lastTargetArray = -99;
  int m_lastTargetSide = -99;
  int m_shotMarkerTime = 0;
  bool m_markerValid = false;
  bool m_symbolMode = false;
  std::unique_ptr<CSprite> m_symbolSprite;
  bool m_symbolSpriteValid = false;
  bool m_openCarrierMarkerShown = false;
  bool m_loadedCarrierMarkerShown = false;
  bool m_emplacedMarkerShown = false;
  bool m_noBreachesMarkerShown = false;
  bool m_unidentifiedMarkerShown = false;
  bool m_destroyedMarkerShown = false;
  std::unique_ptr<CSprite> m_toggleSprite;
  bool m_toggleSpriteValid = false;
  int m_toggleBit = 0;
  // The heading arrow its platoon draws at it, made once from its piece.
  std::unique_ptr<CSprite> m_hullArrow;
  bool m_hullArrowMade = false;

 private:
  // The stored fields and the run-time state of play back to their defaults.
  void ResetFields();
  void ClearShownFlags();
};
