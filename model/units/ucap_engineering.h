#pragma once

#include <memory>

#include "display/sprite.h"
#include "model/units/unit_capability.h"

class CBreach;
class CBreachArray;
class CUCapBreacher;
class CGlobalMap;
class CObstacle;
class CTerrain;
class CTerrainType;
class CVCapEmplace;
class CVCapEngineer;
class CVCapMineLayer;

namespace qor {

// What a breach start or step hands the breaching capability. The two
// points go in and come back moved: `point` is the contact point on the way
// in and the point the lane leads to on the way out; `unit` is the unit's
// position and, out, where it stands now.
struct BreachContext {
  float pointX = 0.0f;
  float pointY = 0.0f;
  float unitX = 0.0f;
  float unitY = 0.0f;
  CVehicleCapability* vcap = nullptr;  // the vehicle's breacher or engineer
  CQorGameMap* map = nullptr;
  CObstacle* obstacle = nullptr;  // an obstacle breach ...
  CTerrain* terrain = nullptr;    // ... or a terrain one, of this type
  const CTerrainType* terrainType = nullptr;
  int objectIndex = -99;  // of the obstacle in its side's list, or of the terrain object
  int obstacleSide = -99;
  int laneIndex = -99;  // an existing lane, -99 when none
  int unitIndex = -99;
  int arrayIndex = -99;
  int side = 0;
  // The breach step's own inputs.
  float seconds = 0.0f;
  qor::MapObstacles* obstacles = nullptr;
  int moverClass = 1;
  // The obstacles' shared numbering, for the record other players get.
  const CGlobalMap* obstacleIds = nullptr;
};

// A unit's breaching capability and what it works on (Find on the unit).
struct BreachTarget {
  CUCapBreacher* capability = nullptr;
  CVehicleCapability* vcap = nullptr;
  bool engineer = false;
  CObstacle* obstacle = nullptr;
  CTerrain* terrain = nullptr;
  CBreach* lane = nullptr;
};

// The lanes of the object a breach works on; null without one.
CBreachArray* LanesOf(const BreachContext& context);
// Sends the lane to the other players in a multiplayer game.
void SendBreachRecord(const BreachContext& context, const CBreach& lane);

}  // namespace qor

// Digs in after halting and out before moving.
class CUCapEmplace : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapEmplace)
 public:
  CUCapEmplace() = default;
  // Built from the vehicle, the unit starts emplaced.
  explicit CUCapEmplace(bool emplaced) : m_isEmplaced(emplaced ? 1 : 0) {}
  CUCapEmplace(const CUCapEmplace& src);
  CUCapEmplace& operator=(const CUCapEmplace&) = delete;
  // Six 16-bit values, the flags as 0 or 1.
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kEmplace; }
  std::string GetName() const override { return "Emplace"; }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override;
  // In the deployment phase a unit halted at a node starts the battle dug in
  // unless told not to.
  void OnClockStart(int reserved, CQorDatabase* db, CUnit* unit) override;
  void OnHalt(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) override;
  void OnMoveStart(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) override;
  // Counts emplacing and displacing down.
  int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
             qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
             int unitIndex, int arrayIndex) override;
  // Starts digging in (`emplace`) or out, timed by the unit's emplace skill.
  void StartTransition(const CVCapEmplace* vcap, bool emplace, int unitIndex, int arrayIndex, int side);
  // The deployment phase's immediate form: dug in (unless told not to) or out.
  void SetEmplacedNow(bool on);

  int m_isEmplaced = 0;
  int m_emplaceCountdown = 0;
  int m_isEmplacing = 0;
  int m_displaceCountdown = 0;
  int m_isDisplacing = 0;
  int m_doNotEmplace = 0;
};

// Drives a lane through obstacles it meets.
class CUCapBreacher : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapBreacher)
 public:
  CUCapBreacher();
  // The stored words; the marker loaded afresh.
  CUCapBreacher(const CUCapBreacher& src);
  CUCapBreacher& operator=(const CUCapBreacher&) = delete;
  ~CUCapBreacher() override;
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kBreacher; }
  std::string GetName() const override { return "Breacher"; }
  void ResetBreachTarget() override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override { ResetBreachTarget(); }
  void OnHalt(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) override {
    ResetBreachTarget();
  }
  bool OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) override {
    ResetBreachTarget();
    return true;
  }
  // Turning off the breach direction abandons the breach.
  void SetHeadingAndSector(CVehicle* vehicle, float heading, CQorDatabase* db, int sectorLeft,
                           int sectorRight) override;
  // Starts driving a lane through the obstacle or terrain object: 1 when
  // the breach started.
  int BreachObstacle(qor::BreachContext& context) override;
  int BreachTerrain(qor::BreachContext& context) override;
  // One movement step through the object; 1 when stepped.
  virtual int ContinueBreach(qor::BreachContext& context);
  void RenumberObstacleRefs(int obstacleSide, int removedIndex) override;
  void ValidateObstacleRefs(qor::MapObstacles* obstacles) override;
  // "Breaching Grey", shown while breaching.
  void PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                   float heading) override;
  bool DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                  bool visible, int display, float heading) override;
  bool HitTestMarker(int x, int y, bool skip) override;

 protected:
  // The shared start of both kinds of breach.
  int StartBreach(qor::BreachContext& context, int typeMask);

 public:
  int m_breachIndex = -99;
  int m_obstacleIndex = -99;
  int m_obstacleSide = -99;  // -99 for a terrain object
  float m_breachAngle = 0.0f;
  int m_isBreaching = 0;
  std::unique_ptr<CSprite> m_marker;  // "Breaching Grey"
  bool m_markerLoaded = false;
};

// Breaches after a time of work, with a limited number of breaches.
class CUCapEngineer : public CUCapBreacher {
  QOR_DECLARE_SERIAL(CUCapEngineer)
 public:
  CUCapEngineer() = default;
  explicit CUCapEngineer(const CVCapEngineer* vcap);
  CUCapEngineer(const CUCapEngineer& src);
  // The breacher's part, then the lane flag, breaches left and countdown.
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kEngineer; }
  std::string GetName() const override { return "Engineer"; }
  void ResetBreachTarget() override;
  void OnHalt(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) override {}
  void OnMoveStart(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) override {
    ResetBreachTarget();
  }
  // A timed breach: the unit stays where it is while the countdown runs.
  int BreachObstacle(qor::BreachContext& context) override;
  int BreachTerrain(qor::BreachContext& context) override;
  // The engineer does not drive through.
  int ContinueBreach(qor::BreachContext& context) override { return 1; }
  // Counts the work down and opens the whole lane at once; 0x400 (the unit
  // moves on) when the lane is open.
  int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
             qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
             int unitIndex, int arrayIndex) override;
  void ValidateObstacleRefs(qor::MapObstacles* obstacles) override;
  std::string GetStatusText() const;
  int CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                    std::string& report) override;

  int m_newLaneNeeded = 0;
  int m_breachCountdown = 0;
  int m_breachesRemaining = 0;
};

// Lays its minefields at a target point.
class CUCapMineLayer : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapMineLayer)
 public:
  CUCapMineLayer();
  explicit CUCapMineLayer(const CVCapMineLayer* vcap);
  // The stored words; the marker loaded afresh.
  CUCapMineLayer(const CUCapMineLayer& src);
  CUCapMineLayer& operator=(const CUCapMineLayer&) = delete;
  ~CUCapMineLayer() override;
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kMineLayer; }
  std::string GetName() const override { return "Mine Layer"; }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override;
  // Starts laying toward the target (x, y above 0) or the stored one; with
  // `command` 0 a new target is only remembered. 1 when a deployment started.
  int StartDeploy(CQorDatabase* db, CUnit* unit, int unitIndex, int arrayIndex, int command, float x,
                  float y);
  void StopDeploy() { m_isDeploying = 0; }
  // Counts the deployment down while the unit stands at a node, then lays
  // every remaining minefield at the target. Always 0.
  int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
             qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
             int unitIndex, int arrayIndex) override;
  std::string GetStatusText() const;
  // "Deploy Mines Green", shown while deploying.
  void PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                   float heading) override;
  bool DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                  bool visible, int display, float heading) override;
  bool HitTestMarker(int x, int y, bool skip) override;

  int m_deployCountdown = 0;
  int m_minefieldsRemaining = 0;
  float m_targetX = 0.0f;
  float m_targetY = 0.0f;
  int m_isDeploying = 0;
  CTimeSpan m_deployTime;
  std::unique_ptr<CSprite> m_marker;  // "Deploy Mines Green"
  bool m_markerLoaded = false;
};
