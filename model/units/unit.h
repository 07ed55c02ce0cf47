#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"
#include "common/small_object_pool.h"
#include "display/sprite.h"
#include "model/equipment/damage_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "model/units/unit_cap_array.h"
#include "model/units/unit_weapon.h"

class CCarriedUnit;
class CChem;
class CTerrain;
class CTerrainArray;
class CUCapBreacher;
class CUCapMineLayer;
class CHierarchyPlatoon;
class CFireMission;
class CSmokeArray;
class CWeapon;
class CNode;
class CObstacle;
class CQorDatabase;
class CQorGameMap;
class CTaskOrg;
class CUnitArray;
class CVehicle;

namespace qor {
struct FireLogPoint;
class HolesComponent;
class MapObstacles;
struct BreachContext;
struct BreachTarget;
class UnitsComponent;
}  // namespace qor

// One vehicle or dismounted team in play, built from a vehicle record of the
// equipment database and addressed everywhere by (unit index, unit-array
// index, side).
// Unit files load thousands: their blocks come from the small-object pool.
class CUnit : public CObject, public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CUnit)
 public:
  // Every field at its default, a blank marker of scale 1.0.
  CUnit();
  // A unit of the vehicle type: its weapons at basic load, one capability
  // per vehicle capability, halted at (0, 0). Without the vehicle record it
  // keeps the defaults with that vehicle index, no weapons and no
  // capabilities.
  CUnit(CQorDatabase* db, int vehicleIndex);
  // The builder's deep copy: every owned list cloned, the stored fields
  // taken, the run-time state reset and the markers made anew.
  CUnit(const CUnit& src);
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

  // --- the builder (unit_builder.cpp) --------------------------------------
  // A one-node path at the unit's position with a Stop, held indefinitely
  // for a side other than 0.
  void ResetPathToPosition();
  // The path becomes a copy of `path` moved to start at the unit (or, with
  // `keepStart`, with the unit's position put in front); the heading and
  // the stop state follow the new path. False for an empty path.
  bool SetPathFrom(const CNodeArray& path, CQorDatabase* db, CQorGameMap* map, bool keepStart);
  // The weapons afresh from the vehicle record (none without one); the
  // capabilities stay.
  void RebuildWeapons(CQorDatabase* db);
  // Makes an element for the unit (pieces from its vehicle, its name) and
  // adds it to the node under one element per unit, reporting a refusal;
  // the element's index, -99 without the vehicle or when refused.
  int AddElementTo(CHierarchyPlatoon* node, CQorDatabase* db, int unitIndex, int unitArrayIndex) const;
  // The Unit Data dialog on the name and vehicle; the name must be unique
  // in the array (its own index skipped). Defined with the builder's dialogs.
  bool EditData(CUnitArray* array, int ownIndex, CQorDatabase* db);

  // --- the tick (unit_tick.cpp) --------------------------------------------
  // Flags of the tick's flags output.
  static constexpr int kArrivedAtStop = 0x1;
  static constexpr int kBlocked = 0x400;
  static constexpr int kMetObstacle = 0x800;
  static constexpr int kBreaching = 0x4000;

  // One pass of the real-time loop for this unit: its share of game time,
  // the whole-second step, movement along the path, chemical areas, and one
  // queued event let through. The whole-second step's event bits.
  int Tick(CQorGameMap* map, CQorDatabase* db, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
           bool isNamedUnit, int* arrivedOut, int* flagsOut, qor::UnitsComponent* units, int unitIndex,
           int arrayIndex);
  // Movement along the path in a tick of `ms` game milliseconds (the unit
  // neither stopped nor mounted): flags of the flags output; *arrived
  // becomes 1 when the named unit reaches a node.
  void MoveOneTick(CTimeSpan gameTime, uint32_t ms, CVehicle* vehicle, CQorGameMap* map, CQorDatabase* db,
                   qor::MapObstacles* obstacles, bool isNamedUnit, int* arrived, int* flags,
                   qor::UnitsComponent* units, int unitIndex, int arrayIndex);
  // MOPP and contacts in the chemical area at the unit's position, with a
  // detection roll when whole `seconds` passed; MOPP ends outside any.
  void ChemicalStep(int seconds, CVehicle* vehicle, CQorGameMap* map, CQorDatabase* db,
                    qor::MapObstacles* obstacles, qor::HolesComponent* holes, qor::UnitsComponent* units,
                    int unitIndex, int arrayIndex);
  // Countdowns, recovery and every capability's update for `seconds` whole
  // game seconds: 0x1 when the unit moves on, 0x10 when a carrier moves on
  // with a unit to release, and the capabilities' bits.
  int StepSeconds(int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
                  qor::MapObstacles* obstacles, qor::UnitsComponent* units, int unitIndex, int arrayIndex);
  // Destroyed by a chemical area when a roll under its strength times
  // `chemPercent` comes; otherwise into MOPP 4.
  void ChemicalCasualtyRoll(int unitIndex, int arrayIndex, int chemPercent, CChem* area, CQorDatabase* db,
                            CQorGameMap* map, qor::UnitsComponent* units, qor::MapObstacles* obstacles,
                            qor::HolesComponent* holes);
  // Out of play for good; the hierarchy and the capabilities are told, and
  // in a multiplayer game the peers too unless `tellPeers` is false (a
  // destruction that a peer reported).
  void Destroy(int unitIndex, int arrayIndex, qor::UnitsComponent* units, CQorDatabase* db, CQorGameMap* map,
               qor::MapObstacles* obstacles, qor::HolesComponent* holes, bool tellPeers = true);

  // --- obstacles on the way (unit_obstacles.cpp) ----------------------------
  // Whether an obstacle of a present side lies on the leg to (x, y).
  bool IsObstacleOnLeg(float x, float y, CQorGameMap* map, qor::MapObstacles* obstacles, bool toNode1) const;
  // The first obstacle on the leg and, past it on the leg, a breach lane
  // through it (-99 when none).
  bool FindObstacleOnLeg(float x, float y, qor::MapObstacles* obstacles, CQorGameMap* map, int* obstacleIndex,
                         int* obstacleSide, CObstacle** obstacle, int* laneIndex, bool toNode1) const;
  // Meets the obstacle on the leg to (x, y): breaches or halts. TRUE when
  // the movement ends.
  bool MeetObstacle(CTimeSpan gameTime, int* flags, float x, float y, CQorGameMap* map, CQorDatabase* db,
                    CVehicle* vehicle, qor::MapObstacles* obstacles, float dt, int unitIndex, int arrayIndex,
                    bool toNode1);
  // Terrain that stops the vehicle within `move` ahead; TRUE when the
  // movement ends. `factor` may be lowered to the terrain's.
  bool CheckTerrainAhead(CTimeSpan gameTime, int* flags, CQorGameMap* map, CQorDatabase* db,
                         CVehicle* vehicle, float dt, float move, float* factor, int unitIndex,
                         int arrayIndex);
  // Samples the leg to (tx, ty) every 10 map units from the unit, then its
  // end, for terrain that changes movement: TRUE when an area was met and no
  // breach lane through it lets the unit by. `factor` falls to the area's;
  // `stops` tells whether the area stops the vehicle, at (stopX, stopY).
  bool ScanTerrainOnLeg(float tx, float ty, CQorGameMap* map, CTerrainArray* terrain, CVehicle* vehicle,
                        CTerrain** area, int* areaIndex, bool* stops, float* stopX, float* stopY,
                        float* factor) const;
  // The unit's breacher (else engineer, `engineer` set) with its vehicle
  // record, and, while it breaches, the object and lane it works on: an
  // obstacle of the obstacles component or a terrain object of the map.
  // FALSE without a breaching capability.
  bool FindBreachTarget(CVehicle* vehicle, qor::MapObstacles* obstacles, CQorGameMap* map,
                        qor::BreachTarget* target) const;
  // One step through the lane being breached; TRUE when the unit moved.
  bool ContinueBreach(int* flags, CQorGameMap* map, qor::MapObstacles* obstacles, CQorDatabase* db,
                      CVehicle* vehicle, int unitIndex, int arrayIndex, float dt);
  // Starts breaching what stops the unit at the contact point; TRUE when
  // the breach started.
  bool StartObstacleBreach(int* flags, float x, float y, CQorGameMap* map, CQorDatabase* db,
                           CVehicle* vehicle, qor::MapObstacles* obstacles, CObstacle* obstacle,
                           int obstacleIndex, int obstacleSide, int laneIndex, int unitIndex, int arrayIndex);
  void FollowBreach(const qor::BreachContext& context, const qor::BreachTarget& target, int* flags,
                    CQorDatabase* db, int unitIndex, int arrayIndex);
  bool StartTerrainBreach(int* flags, float x, float y, CQorGameMap* map, CQorDatabase* db, CVehicle* vehicle,
                          CTerrain* terrain, int terrainIndex, int unitIndex, int arrayIndex);
  // Halts before an obstruction; a unit allowed to bypass sidesteps. TRUE
  // when the unit halted.
  bool HaltAtObstruction(CTimeSpan gameTime, float contactX, float contactY, CQorGameMap* map,
                         CQorDatabase* db, CObstacle* obstacle, CVehicle* vehicle, float dt, bool makeContact,
                         int unitIndex, int arrayIndex);

  // --- halting, heading and paths (unit_path.cpp) ---------------------------
  // Ready for the clock's start: stamps, speed, halt or resume; in the
  // deployment phase also heading, weapons, hole and MOPP reset.
  // The start of play's speed: a unit not halted at its first node and with
  // no time to move left takes its vehicle's speed (sprint or march).
  void TakeStartingSpeed(const CVehicle* vehicle);
  void StartGame(int unitIndex, int arrayIndex, uint32_t clockStamp, int reserved, CQorDatabase* db,
                 std::vector<std::string>* soundNames);
  void Halt(int unitIndex, int arrayIndex, CQorDatabase* db);
  // Node 0 loses its Stop; outside the deployment phase the unit moves once
  // its time to move has run out, unless `force`.
  void ResumeFromStop(int unitIndex, int arrayIndex, CQorDatabase* db, bool force);
  // The heading along the path's first leg (a reached node lying on the
  // next one is passed first), else the middle of the field of fire, else
  // north; handed to the capabilities. Nothing without the vehicle record,
  // or for another side's unit in a multiplayer session.
  void UpdateHeading(int unitIndex, int arrayIndex, CQorDatabase* db);
  // Takes the heading and hands it to the capabilities (with the vehicle
  // record).
  void SetHeading(float heading, CQorDatabase* db);
  void SetFacing(float turn, CQorDatabase* db, int unitIndex, int arrayIndex);
  void ClearTurretAim(int value, CQorDatabase* db, int unitIndex, int arrayIndex);
  // Moves the unit (kept on the map); unless `positionOnly` its path moves
  // with it and the capabilities are told. 1 for a bare move.
  int SetPosition(float x, float y, int unitIndex, int arrayIndex, CQorDatabase* db, CQorGameMap* map,
                  bool positionOnly, bool keepCarrier);
  int AdoptPath(int unitIndex, int arrayIndex, const CNodeArray* source, CQorDatabase* db, CQorGameMap* map,
                bool keepFirstOrders);
  // -99 for an empty source, else 0.
  int ReplacePath(int unitIndex, int arrayIndex, const CNodeArray* source, CQorDatabase* db);
  // A pasted path: in line (`inLine`) node 0 moves onto the unit and the
  // others keep their places, so that several units travel in column;
  // otherwise the whole path is moved onto the unit, keeping its shape.
  // 0 (the path kept) for no path or an empty one; else 1.
  int AppendPathPoint(int unitIndex, int arrayIndex, const CNodeArray* path, CQorDatabase* db,
                      CQorGameMap* map, bool inLine);
  // The unit's path made from its platoon's (in the platoon path's places
  // with a nonzero `option`), then restarted; the build's result.
  int AssignPlatoonPath(CHierarchyPlatoon* platoon, CHierarchyPlatoon* second, CQorDatabase* db,
                        CQorGameMap* map, qor::UnitsComponent* units, int unitIndex, int arrayIndex,
                        int option);
  // After the path changed from outside: heading, halt or resume.
  void RestartPath(int unitIndex, int arrayIndex, CQorDatabase* db);
  // A path to (x, y), clamped to the map: from the unit's position around
  // what blocks it to a stop there, then (unless `noFinalNode`) a node 30
  // units on along the side's mission heading; the path restarts, at once
  // with `moveNow`. `routeValue` is the caller's (a mount radius or -99.0)
  // and does not change the route. FALSE without database, map or path.
  bool BuildRouteTo(float x, float y, int unitIndex, int arrayIndex, CQorDatabase* db, CQorGameMap* map,
                    qor::MapObstacles* obstacles, float routeValue, bool moveNow, bool setBypass,
                    bool noFinalNode);
  // Onto node 1, its orders run, node 0 dropped. TRUE when the unit now
  // stands on a stop.
  bool AdvanceToNextNode(CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units, int unitIndex,
                         int arrayIndex);
  // The node's orders acting on the unit; toggles are used up.
  void RunNodeOrders(CNode* node, CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units,
                     int unitIndex, int arrayIndex);
  void ApplyNodeOrder(CNode* node, const CNode* source, CQorDatabase* db, qor::UnitsComponent* units,
                      CQorGameMap* map, bool runNow, int unitIndex, int arrayIndex);

  // --- standing orders (unit_orders.cpp) ------------------------------------
  // Switches one standing order: toggles, or only on (`keepOn`) or only off
  // (`keepOff`). A refused order can only be switched off. 0 for a bit it
  // does not handle or without the vehicle record.
  bool ApplyCommand(int bit, CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units, int unitIndex,
                    int arrayIndex, bool keepOn, bool keepOff);
  // Switches on every standing order that a toggle order of the list stands
  // for (unit_order_toggles.cpp).
  void ApplyOrderToggles(const CUnitOrderArray* list, CQorDatabase* db, CQorGameMap* map,
                         qor::UnitsComponent* units, int unitIndex, int arrayIndex);
  bool IsToggleOn(int bit) const;
  // Refused above the vehicle's speed.
  bool SetMarchSpeed(float speed, CQorDatabase* db);
  void SetEngagementLimits(bool rangeSet, int range, bool sectorSet, int sectorLeft, int sectorRight);
  // A maximum range out to the point (at most 1000 map units), or a field
  // of fire centred on it, the wider the farther.
  bool SetEngagementLimitToward(float x, float y, int unitIndex, int arrayIndex, bool rangeMode,
                                CQorDatabase* db);
  bool ClearSectorOrRange(bool rangeMode, CQorDatabase* db, int unitIndex, int arrayIndex);
  bool IsDismountOnContact() const;
  bool CheckEmplaced(bool anyState) const;
  // Lets each capability add its commands to the unit's context menu.
  void ForwardToCapabilities(qor::UnitMenu* menu) const;

  // --- state queries (unit_queries.cpp) -------------------------------------
  bool IsLocked(int lockMask) const;
  // Whether the standing order may be given now.
  bool IsToggleAvailable(int bit, CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units,
                         bool honourLocks) const;
  bool CanExecute(int command, CQorDatabase* db) const;
  bool IsFixedWingInFlight(CQorDatabase* db, bool any) const;
  bool IsGroundVehicle() const;
  bool IsDismount() const;
  bool IsFreeDismount(CQorDatabase* db) const;
  bool CanMoveOn() const;
  void GetAircraftAltitude(int* heightAboveGround, int* altitude) const;
  // The unit page's weapon lines: the hull weapons', then those of the
  // capabilities (a turret's).
  void ListWeaponLines(std::vector<std::string>* lines, CVehicle* vehicle, CQorDatabase* db) const;
  // An aircraft off the ground: its height above the ground, not its
  // altitude, which a landed aircraft on high ground keeps above 0.
  bool IsAircraftAloft() const;
  // Stopped with a Stop order on node 0 of its path.
  bool IsHaltedAtNode() const;
  // Mounting or dismounting runs for the unit as cargo (its carrier link
  // set, not yet aboard) or as carrier (a load or an unload running).
  bool IsMountTransition() const;
  // Aboard a carrier that exists: a reference naming no unit of the units
  // component (a damaged or stale file) is ignored.
  bool IsRidingCarrier(qor::UnitsComponent* units) const;
  bool CarriesUnits() const;
  bool IsCarrierUnloading() const;
  // Writes the carrier; boarding is pending outside the deployment phase
  // unless `immediate`. 1.
  int SetCarrierRef(int carrierUnit, int carrierArray, int carrierSide, bool immediate);
  void ClearCarrierRef();
  // Drops a carrier reference (own or the Dismount capability's) that names
  // no unit of the units component, so the unit no longer counts as aboard.
  // True when one was dropped.
  bool ClearMissingCarrierRef(qor::UnitsComponent* units);
  void RenumberCarrierRef(int side, int arrayIndex, int removedIndex);
  void RenumberObstacleRefs(int obstacleSide, int removedIndex);
  void AgeShotMarker();
  bool IsAlternatePiece(CQorDatabase* db) const;
  void ClampToMap(CQorGameMap* map);

  void SetSuppressArea(CQorDatabase* db, float x, float y, float radius);
  void ClearSuppressArea();
  float GetWeaponsSuppressRadius(CQorDatabase* db) const;
  void ClearMarchSpeed();
  // The unit's own keys go with what it tells its capabilities.
  void ClearStandingOrders(CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units,
                           qor::MapObstacles* obstacles, qor::HolesComponent* holes, bool clearLocks,
                           int unitIndex, int arrayIndex);
  void DesignateTarget(CQorDatabase* db, float x, float y);

  bool IsGeneratingSmoke() const;
  // The Smoker starts or stops generating (with the vehicle's Smoker).
  void SetSmoke(bool on, CQorDatabase* db);
  // Every radar of the unit's and the vehicle's kinds starts or stops.
  void SetRadiating(bool on, CQorDatabase* db);
  bool HasSmokeLeft() const;
  bool IsRadiating() const;
  bool CanRadiate(CQorDatabase* db) const;
  // Friendly units: each radar's name and state, two lines per radar that
  // has something to say.
  void ListRadarStatus(std::vector<std::string>* lines, CQorDatabase* db) const;
  bool IsDoNotEmplace() const;
  // Do Not Emplace on (`clear` FALSE) or off.
  void SetEmplaced(CQorDatabase* db, int unitIndex, int arrayIndex, bool clear);
  bool IsDeployingMines() const;
  bool CanDeployMines(bool honourLocks) const;
  // The player's Deploy Mines at a point: the mine layer starts toward it.
  bool DeployMinesAt(float x, float y, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                     CQorDatabase* db, int unitIndex, int arrayIndex);
  // Cancels the mine layer's deployment; the mine layer, null without one.
  CUCapMineLayer* ResetMineLayer();
  bool CanUploadAmmo() const;
  // This unit's ammunition carrier (direct fire, else indirect fire) passes
  // rounds to the receiver; true when the receiver took any.
  bool CanTransferAmmo(CUnit* receiver, CQorDatabase* db);
  // The receiving side: this unit's weapons and capabilities fill up from
  // the supplier's stocks; true when any took ammunition.
  bool CanTakeAmmunitionFrom(CUnitCapability* supplier, CQorDatabase* db);
  // The indirect-fire piece (else the moving one) is idle, emplaced where it
  // must be, and may fire from where it stands.
  bool IsReadyToFire(CQorDatabase* db) const;
  // The point of the queued fire mission at that index; -99.0 both and
  // FALSE when there is none.
  bool GetPlannedMissionPoint(int index, float* x, float* y) const;
  int GetCargoKinds(CQorDatabase* db) const;
  bool GetVehicleCarrierOption(CQorDatabase* db) const;
  float GetArea(qor::UnitsComponent* units, CQorDatabase* db) const;
  int GetWeight(qor::UnitsComponent* units, CQorDatabase* db) const;
  float GetTargetVolume(CVehicle* vehicle, CQorDatabase* db, qor::UnitsComponent* units) const;

  // --- fire missions (unit_fire_missions.cpp) -------------------------------
  // A mission at the point from the current fire order; 1 when queued.
  int QueueFireMissionAt(float x, float y, CQorDatabase* db);
  // Ready to fire and holding rounds of the kind currently chosen.
  bool CanFireMission(CQorDatabase* db) const;
  int CancelFireMissionAt(float x, float y, CQorGameMap* map, CQorDatabase* db, int unitIndex,
                          int arrayIndex);
  // The unit's Fire Mission Log lines and records; 0 when it adds none.
  int ListFireMissions(CQorGameMap* map, std::vector<std::string>& lines,
                       std::vector<qor::FireLogPoint>& records, int arrayIndex, int unitIndex);
  // Whether the unit may fire rounds of the named ammunition: ready, and
  // allowed by its place in the side's hierarchy or its own fire direction.
  bool PlanFireMission(int arrayIndex, int unitIndex, const std::string& ammoName, CQorDatabase* db,
                       qor::UnitsComponent* units) const;
  // The target point of the unit's planned fire mission `number`; false
  // (and -99.0 in both) when it has no such mission.
  bool GetFireMissionTarget(int number, float* x, float* y) const;

  // --- mounting and dismounting (unit_mounting.cpp, unit_carrier_queries.cpp) --
  // As carrier: whether its carriers have room (`onlyIfEmpty`: and are
  // empty); the personnel carrier decides, a vehicle carrier's yes counts
  // too unless `strict` and the personnel carrier said no.
  bool CarrierAccepts(bool onlyIfEmpty, int* bits, qor::UnitsComponent* units, CQorDatabase* db,
                      bool strict) const;
  // As carrier: whether a load (`loading`) or an unload may start now.
  bool CanLoadOrUnload(CQorDatabase* db, bool loading, bool ignoreBusy, qor::UnitsComponent* units,
                       CQorGameMap* map, bool checkLocks, bool onlyIfEmpty, int* bits) const;
  // As cargo: whether it may board a carrier of the kinds, within its
  // weight and area limits (0 or less: none).
  bool CanBoard(CQorDatabase* db, qor::UnitsComponent* units, int carrierKindBits, int weightLimit,
                float areaLimit, bool allowTransition, bool checkLocks) const;
  // As carrier: starts the load of the cargo (its carrier reference already
  // set), completes it at once in the deployment phase, or with
  // `finishPending` takes the unit that was mounting aboard.
  bool LoadCargo(int cargoIndex, int cargoArray, int cargoSide, int carrierIndex, int carrierArray,
                 qor::UnitsComponent* units, CQorDatabase* db, bool finishPending);
  // As carrier: starts an unload, lets the last passenger go
  // (`releaseOne`), or in the deployment phase lets all go at once. Released
  // entries are copied into `released`. 1.
  int UnloadCargo(CQorDatabase* db, qor::ObArray<CCarriedUnit>* released, int carrierIndex, int carrierArray,
                  bool releaseOne);
  // As cargo: places itself around the carrier it leaves; FALSE when no
  // open ground was found.
  bool PlaceDismounted(CUnit* carrier, CQorDatabase* db, CQorGameMap* map, int unitIndex, int arrayIndex);
  // As carrier: the unit waiting to board, which a carrier moving on lets
  // go; -99 when none.
  int GetUnitToRelease(qor::UnitsComponent* units) const;
  bool GetCarrierLoadStatus(CQorDatabase* db, qor::UnitsComponent* units, int* personnelRoom, int* flags,
                            int* weightLeft, float* areaLeft, int* numberLeft) const;
  // How many more units may board.
  int GetCarryRoom(CQorDatabase* db, qor::UnitsComponent* units) const;
  bool CarrierCanDismountAt(qor::UnitsComponent* units, CQorDatabase* db, CQorGameMap* map) const;
  // A passenger entry put at the front of the carrier that takes it.
  void AddCarriedUnit(const CCarriedUnit& entry, qor::UnitsComponent* units, CQorDatabase* db);
  // Drops every carrier link of the unit in both roles; the unit that was
  // mounting on it goes into the outputs and is answered (null when none).
  CUnit* ReleaseCarrierLinks(qor::UnitsComponent* units, CQorDatabase* db, int* unitIndex, int* arrayIndex,
                             int* side);
  // Stops both carriers' transfers.
  void ResetCarrierLoading(CQorDatabase* db);
  // Cancels a running dismount (0x8000), mount (0x20000) or mine laying
  // (0x40000); FALSE for other kinds.
  bool CancelCommand(qor::UnitsComponent* units, CQorDatabase* db, int kind, int* unitIndex, int* arrayIndex,
                     int* side);
  // One of the platoon's all-units conditions (1 .. 64).
  bool MeetsPlatoonCondition(qor::UnitsComponent* units, CQorDatabase* db, int condition) const;

  // --- indirect fire for the computer sides and the drawing (unit_fire_missions.cpp)
  // Whether the computer side's guns should fire at the detected target:
  // close or sighted near by the side (`rangeLimit` below 0: 30 map units),
  // moving, or, unless a fixed-wing aircraft, within reach of a round.
  // `minimumValue` below 0 asks for a target value of 55.
  bool IsIndirectFireTarget(const CUnitRef* detection, CUnit* target, qor::UnitsComponent* units, int ownSide,
                            CQorDatabase* db, int minimumValue, int rangeLimit, int targetSide) const;
  // The average reach of its rounds (their average blast radius into
  // `radius`); -99.0 without a gun or the database's pieces.
  float GetIndirectFireRange(CQorDatabase* db, float* radius) const;
  // An observer, emplaced where it must be, that designates nothing now.
  bool IsObserverReady() const;

  // --- status lines (unit_status.cpp) ----------------------------------------
  void GetStatusText(std::vector<std::string>* lines, CQorDatabase* db) const;

  // --- state the hierarchy's counts and tree images ask -------------------
  // Its breacher or engineer capability is busy breaching.
  bool IsBreaching() const;
  // Its personnel carrier, else its vehicle carrier, lets passengers off.
  bool IsCarrierOpen() const;
  // Its breacher, else its engineer with breaches left, works on an
  // obstacle of one of the kinds in the mask (by the vehicle's record).
  bool CanBreachKind(CQorDatabase* db, int kindMask) const;
  // The obstacle kinds the vehicle's breacher works on, which route tests
  // take as kinds that do not stop it; -99 without a breacher.
  int GetVehicleCapParameter(CQorDatabase* db) const;

  // --- detection (unit_detection.cpp) --------------------------------------
  // Looks at one unit of another side: a sighting goes into the detection
  // list (and, for a friendly observer, into the spot reports); what the eye
  // cannot confirm goes to the radars.
  void Observe(CUnit* target, CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units,
               const CSmokeArray* smoke, float light, int targetUnit, int targetArray, int targetSide);
  // The distance, in whole map units, at which this observer perceives the
  // target standing `distance` away; 0.0 without a target.
  float GetApparentDistance(CUnit* target, CQorDatabase* db, qor::UnitsComponent* units,
                            CVehicle* targetVehicle, CVehicle* observerVehicle, float distance,
                            float light) const;
  // The largest of the weather's view reduction and the vehicle's
  // infra-red and night-vision percentages (both reduced by the weather).
  float GetSightFactor(const CVehicle* vehicle) const;

  // --- direct fire (unit_direct_fire.cpp, unit_fire_reaction.cpp) -----------
  void FireStep(int unitIndex, int arrayIndex, qor::UnitsComponent* units, CQorDatabase* db, CQorGameMap* map,
                qor::MapObstacles* obstacles, qor::HolesComponent* holes, bool fromCarrier,
                bool carrierHalted, int sectorLeftOverride, int sectorRightOverride);
  // Fires the shots of one step at one contact for `seconds` whole game
  // seconds: 1 when the unit fired or must not fire now, 0 to try the next.
  int Engage(int unitIndex, int arrayIndex, CUnit* target, const CUnitRef* entry, CQorDatabase* db,
             CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
             qor::UnitsComponent* units, int seconds, bool fromCarrier, bool carrierHalted,
             int sectorLeftOverride, int sectorRightOverride);
  // The kill percentage of the weapon against the target from the aspect;
  // 0 when the weapon cannot fire at it now.
  int WeaponKillChance(const CUnitWeapon* entry, CVehicle* targetVehicle, CQorDatabase* db, int aspect,
                       int range, float bearing, CWeapon** weapon, bool fromCarrier,
                       bool carrierHalted) const;
  // The percentage chance that one shot hits (negative: it cannot).
  float HitChance(const CWeapon* record, int range, CVehicle* targetVehicle, CUnit* target,
                  CVehicle* ownVehicle, CQorDatabase* db, qor::UnitsComponent* units, float bearing,
                  bool unidentified, float sizeModifier, float ft) const;
  int ResolveShot(int unitIndex, int arrayIndex, const CUnitRef* entry, CUnitWeapon* weapon, int range,
                  CVehicle* targetVehicle, CUnit* target, CVehicle* ownVehicle, CQorDatabase* db,
                  CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                  qor::UnitsComponent* units, int kill, float bearing, bool inSuppressArea, bool unidentified,
                  int aspect, int* killFlag, float sizeModifier);
  void OnFiredUpon(CVehicle* shooterVehicle, int unitIndex, int arrayIndex, CVehicle* ownVehicle,
                   CQorDatabase* db, int kill, float range);
  bool CanReturnFire(CVehicle* shooterVehicle, CVehicle* ownVehicle, CQorDatabase* db, float range,
                     bool anyCountdown);
  // The unit's weapons and its turrets' weapons, in firing order.
  qor::UnitWeaponRefs CollectFireWeapons(CQorDatabase* db);
  // A peer's engagement by this (remote) shooter of one of our units.
  void ApplyRemoteEngagement(int shooterUnit, int shooterArray, int shooterSide, int targetUnit,
                             int targetArray, int targetSide, CUnit* target, CQorDatabase* db,
                             CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                             qor::UnitsComponent* units, int weaponIndex, int kill, int shots, int hits);

  // --- area fire (area_fire.cpp) ---------------------------------------------
  bool ApplyImpact(int unitIndex, int arrayIndex, const CFireMission* impact, CQorDatabase* db,
                   CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                   qor::UnitsComponent* units, CTimeSpan now);
  bool RollImpactKill(int unitIndex, int arrayIndex, const CFireMission* impact, CQorDatabase* db,
                      CQorGameMap* map, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                      qor::UnitsComponent* units, CTimeSpan now, float structureModifier);
  void RelocateUnderFire(const CFireMission* impact, CQorDatabase* db, CTimeSpan now, int unitIndex,
                         int arrayIndex, CQorGameMap* map);
  // `aboard`: the unit rides a carrier the burst at (x, y) reached, so it takes
  // the burst although it is mounted and its own stored place is stale.
  bool ApplyBurstImpact(float x, float y, int unitIndex, int arrayIndex, const CWeapon* weapon, CTimeSpan now,
                        CQorGameMap* map, CQorDatabase* db, qor::UnitsComponent* units,
                        qor::MapObstacles* obstacles, qor::HolesComponent* holes, bool aboard = false);

  // --- markers ------------------------------------------------------------
  // The marker on the vehicle's own picture; `scale` serves only when there
  // was no marker to take the scale from.
  bool LoadMarkerGraphics(CQorDatabase* db, float scale);
  void SetMarkerScale(float scale);
  // The marker's scale, 1.0 without a marker.
  float GetMarkerScale() const { return m_marker ? m_marker->m_scale : 1.0f; }

  // --- the unit on the map (unit_drawing*.cpp) -----------------------------
  // Nothing is drawn, placed or hit without an elevation map in use; a
  // missing piece, picture, vehicle record or database list leaves a marker
  // undrawn. Drawing goes into the back buffer in view pixels.
  static constexpr int kDrawHullArrow = 0x1;
  static constexpr int kDrawDirectionMarkers = 0x2;

  // State pictures: each rebuilds the marker on its picture (keeping the
  // scale) and sets its own shown flag, falling back to the vehicle picture.
  bool LoadOpenCarrierMarker(CQorDatabase* db);
  bool LoadLoadedCarrierMarker(CQorDatabase* db);
  bool LoadEmplacedMarker(CQorDatabase* db);
  bool LoadNoBreachesMarker(CQorDatabase* db);
  bool LoadUnidentifiedMarker(CQorDatabase* db);
  // The unit-symbol display: the symbol piece (`symbolName` when given)
  // under the side's vehicle symbol.
  bool LoadSymbolMarker(CQorDatabase* db, const std::string& symbolName);
  void SetSymbolMode(bool symbols, CQorDatabase* db, const std::string& symbolName);
  // Puts the marker (and the symbol and toggle sprites) at the unit, turned
  // to the heading outside the symbol display.
  void PlaceMarker(CQorGameMap* map);
  // The unit's marker with its state markers; `toggleBit` is the standing
  // order shown, `flags` the kDraw bits, `symbolName` the symbol piece of the
  // unit's hierarchy element.
  void Draw(CQorDatabase* db, CQorGameMap* map, int toggleBit, int flags, const std::string& symbolName,
            bool asUnidentified);
  // Builds (or rescales) the marker of the standing order; true when shown.
  bool ShowToggleMarker(int bit);
  // The marker pieces' list index and position of the order's picture when
  // the order is on; negative otherwise.
  int GetActiveToggleMarkerPiece(int bit, int* position) const;
  // The marker (or a capability's marker) has a pixel under the view point.
  bool HitTest(int x, int y) const;
  // The scale of markers attached to the unit: the vehicle picture's frame
  // width x 0.006666667 x the marker scale, held within [low, high]; -1.0
  // without the vehicle picture.
  float GetAttachedMarkerScale(CQorDatabase* db, float low, float high) const;
  void DrawTaskOrgMarker(CQorDatabase* db, CQorGameMap* map, CTaskOrg* entry);
  // A gun ready to fire rounds of the fire order's kind is ringed; with
  // flags 0x10 the reach of those rounds is drawn too (unit_drawing_fire.cpp).
  void DrawIndirectFireRange(int flags, CQorGameMap* map, CQorDatabase* db);
  // The reach of the named ammunition the gun carries, as a range ring.
  void DrawIndirectFireAmmoRange(const std::string& ammoName, CQorDatabase* db, CQorGameMap* map);
  // The name of the ammunition of the application's fire order as the gun
  // carries it; empty without a gun, a database or such rounds.
  std::string GetCurrentIFAmmoName(CQorDatabase* db) const;
  // The gun's planned missions, drawn from the unit.
  void DrawFireMissions(CQorDatabase* db, CQorGameMap* map);
  void DrawFunctionMarker(CQorDatabase* db, CQorGameMap* map, CSprite* sprite);
  // Rings of `radius` (-99.0: the application's default; a mine layer's
  // own with flags 0x4000) in the blue pen pair.
  void DrawRangeRing(int flags, CQorGameMap* map, CQorDatabase* db, float radius);
  void DrawLineOfSight(CQorDatabase* db, CQorGameMap* map, bool drawLimits, bool limitFan,
                       bool drawWeaponRanges);
  void DrawEngagementLimits(CQorGameMap* map, int viewRange);
  bool DrawDugInMarker(CQorGameMap* map);
  void DrawPath(CQorGameMap* map);
  void DrawDetectionLines(qor::UnitsComponent* units, CQorGameMap* map);

  // --- combat and order markers (unit_drawing_markers.cpp) -----------------
  void DrawShotLine(CQorGameMap* map, qor::UnitsComponent* units);
  // Display mode 0 the vehicle's destroyed picture, 1 the side's symbol.
  void DrawDestroyedMarker(int mode, float scale, CQorDatabase* db, CQorGameMap* map);
  void DrawSuppressionMarker(CQorDatabase* db, CQorGameMap* map);
  void DrawMoppMarker(CQorDatabase* db, CQorGameMap* map);
  void DrawHullArrow(CQorGameMap* map);
  void DrawUnitDisk(CQorDatabase* db, CQorGameMap* map);
  void DrawSuppressArea(int toggleBit, CQorGameMap* map);
  // The marker pieces' list index holding the standing order's picture and
  // its position there; -1 for an order without a marker, -99 when the
  // picture is not found.
  static int GetToggleMarkerPiece(int bit, int* position);
  void BuildLockMarkers();
  void DrawLockMarkers(CQorGameMap* map);
  void BuildMountingMarker();
  void DrawMountingMarker(CQorGameMap* map);
  // The marker again, on a vehicle carrier's own picture where it has one.
  void RebuildMarker(CQorDatabase* db);

  // Owned lists; never null. The damage list and both order lists are held
  // in place: a unit file of many units loads with three allocations less
  // for each.
  std::unique_ptr<CUnitWeaponArray> m_weapons;
  std::unique_ptr<CUnitCapArray> m_capabilities;
  CDamageArray m_damageList;
  CUnitOrderArray m_orders;
  CUnitOrderArray m_standingOrders;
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
  bool m_markerPlaced = false;
  bool m_destroyedLookTurns = false;  // the destroyed look is the vehicle's own turning picture  // the
                                      // marker stands where the view last showed the unit
  std::unique_ptr<CSprite> m_hullArrowSprite;
  bool m_hullArrowValid = false;
  // Fire Missions Only, No Player Input, Can't Move At Setup.
  std::unique_ptr<CSprite> m_lockSprites[3];
  bool m_lockSpriteValid[3] = {false, false, false};
  std::unique_ptr<CSprite> m_mountingSprite;
  bool m_mountingSpriteValid = false;

 private:
  // Halts when node 0 has a Stop, resumes when it has none (each only when
  // the unit is not already so, or in the deployment phase).
  void FollowFirstNode(int unitIndex, int arrayIndex, CQorDatabase* db);
  // The stored fields and the run-time state of play back to their defaults.
  void ResetFields();
  void ClearShownFlags();
  // Rebuilds the marker on a picture of the database's pieces with the
  // shown flag given; falls back to the vehicle picture.
  bool LoadStatePicture(CQorDatabase* db, const std::string& pieceName, bool CUnit::*shownFlag);
  // The size scale of the state markers: the marker scale in the symbol
  // display, else the attached-marker scale held to 0.25 .. 1.25.
  float GetSizeScale(CQorDatabase* db, bool symbolDisplay) const;
};
