#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"
#include "common/small_object_pool.h"
#include "model/equipment/vehicle_capability.h"
#include "model/units/unit_weapon.h"

class CQorDatabase;
class CQorGameMap;
class CUnit;
class CVehicle;

namespace qor {
class MapObstacles;
class UnitMenu;
class UnitsComponent;
// What the steps that start breaches, apply hits, fire carried units and
// detect by radar hand a capability; defined with those steps.
struct BreachContext;
struct AreaHit;
struct DirectHit;
struct CarriedFireStep;
struct SightAnswer;

// The line of sight from a radar's unit to its target, as the radar would
// walk it: with the routine for aircraft when either end is one, else with
// the plain one. The detection pass answers it from the walk it made or
// kept for the same line, so that a line is not walked twice.
class SightLines {
 public:
  virtual ~SightLines() = default;
  virtual void Line(bool observerAircraft, bool targetAircraft, SightAnswer* answer) = 0;
};

// A sighting report worked out off the caller's thread, held for it to
// post in the order the sightings were made.
struct HeldSightingReport {
  bool unidentified;
  const CUnit* observer;
  const CUnit* target;
  const CVehicle* targetVehicle;
  // Its score, worked out where it was held: it reads only the units and
  // the vehicle, and the caller posts tens of thousands in a sweep.
  int score;
};

// A radar detection asked of a unit's capabilities. The detection pass adds
// what it passes in; the outputs start at 0 and members only set them.
struct RadarQuery {
  CUnit* observer = nullptr;
  CUnit* target = nullptr;
  CVehicle* observerVehicle = nullptr;
  CVehicle* targetVehicle = nullptr;
  int observerClass = 0;
  int targetClass = 0;
  CQorGameMap* map = nullptr;
  int targetUnit = -99;
  int targetArray = -99;
  int targetSide = -99;
  float sensorHeading = -99.0f;  // -99.0: the unit's own
  SightLines* lines = nullptr;   // null: the radar walks its lines itself
  // Given: the sightings' reports are held here, in order, not posted.
  std::vector<HeldSightingReport>* heldReports = nullptr;
  int found = 0;
  int keepSearching = 0;
  // Set when the capability (a list: every member) never acts on any
  // query: the plain capability's no-op sets it, and nothing else does, so
  // a pass may stop handing that unit's turn the rest of its targets.
  bool passedOver = false;
};
}  // namespace qor

// The run-time side of one vehicle capability in one unit: its state in play
// and its behaviour. Every kind answers this interface; the plain class is the
// placeholder for a vehicle capability of a kind no class serves (type bit 0).
// Unit files load thousands of capabilities (every kind): their blocks come from the small-object pool.
class CUnitCapability : public CObject, public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CUnitCapability)
 public:
  CUnitCapability() = default;
  // The builder's copies start from here: the base holds nothing of its own.
  CUnitCapability(const CUnitCapability& src) : CObject(src), qor::FromSmallObjectPool() {}
  CUnitCapability& operator=(const CUnitCapability&) = delete;
  ~CUnitCapability() override;
  void Serialize(CArchive& ar) override {}

  // Outputs -99 when the capability does not fly.
  virtual void GetAltitude(int* heightAboveGround, int* altitude, CQorGameMap* map, CQorDatabase* db,
                           CUnit* unit);
  virtual bool ResupplyFrom(CUnitCapability* supplier, CVehicle* ownVehicle, CQorDatabase* db) {
    return false;
  }
  virtual void ListAmmunition(std::vector<std::string>* lines, CQorDatabase* db) {}
  virtual void ListWeapons(std::vector<std::string>* lines, CVehicle* vehicle, CQorDatabase* db) {}
  virtual int CollectWeapons(int vehicleIndex, qor::UnitWeaponRefs* list, CQorDatabase* db, int depth) {
    return 0;
  }
  virtual int OnUnitDestroyed(qor::UnitsComponent* units, CQorDatabase* db, CVehicle* vehicle, int a, int b) {
    return 0;
  }
  virtual void AimAt(CVehicle* vehicle, float baseHeading, float desiredHeading, bool align) {}
  virtual std::string GetUnidentifiedName() { return {}; }
  virtual std::string GetUnknownMarkerName() { return {}; }
  virtual void OnClockStart(int reserved, CQorDatabase* db, CUnit* unit) {}
  virtual void DrawDirectionMarker(CQorGameMap* map, float x, float y) {}
  virtual void ResetBreachTarget() {}
  virtual CUnitCapability* FindCapability(int typeBit) { return nullptr; }
  // Event bits for the unit and the units component.
  virtual int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
                     qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
                     int unitIndex, int arrayIndex) {
    return 0;
  }
  // `menu` is the first popup of the unit's context menu.
  virtual void AddMenuCommands(qor::UnitMenu* menu) {}
  virtual void OnMoveStart(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) {}
  virtual void SetMarkerScale(float scale) {}
  virtual int GetNestedTypeBits() { return 0; }
  virtual void OnHalt(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) {}
  // The sector bounds are mils, both -99 without a field of fire.
  virtual void SetHeadingAndSector(CVehicle* vehicle, float heading, CQorDatabase* db, int sectorLeft,
                                   int sectorRight) {}
  virtual int BreachTerrain(qor::BreachContext& context) { return 0; }
  virtual int BreachObstacle(qor::BreachContext& context) { return 0; }
  virtual bool HitTestMarker(int x, int y, bool skip) { return false; }
  virtual int GetTypeBit() const { return 0; }
  // A heading of -99.0 means the capability's own.
  virtual void PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y,
                           float scale, float heading) {}
  virtual bool DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                          bool visible, int display, float heading) {
    return false;
  }
  virtual bool OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) {
    return true;
  }
  virtual bool LoadPieceGraphics(CVehicleCapability* vcap, CQorDatabase* db, CVehicle* vehicle) {
    return true;
  }
  virtual bool SetSide(int side) { return true; }
  virtual void ClearAimOffset(int reserved) {}
  virtual void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) {}
  virtual void ClearCarrierLinks() {}
  virtual bool CanExecute(int command, int vehicleIndex, CQorDatabase* db) { return true; }
  // The direction to the target in radians, -99.0 when the unit need not turn.
  virtual float DesignateTarget(CQorDatabase* db, int vehicleIndex, float targetX, float targetY, float unitX,
                                float unitY) {
    return -99.0f;
  }
  virtual float GetLoadArea(int flag, qor::UnitsComponent* units, CQorDatabase* db) { return 0.0f; }
  virtual int GetLoadWeight(qor::UnitsComponent* units, CQorDatabase* db) { return 0; }
  virtual bool OnIndirectFireHit(const qor::AreaHit& hit) { return true; }
  virtual float GetVolumeAddition(CVehicle* vehicle, CQorDatabase* db, qor::UnitsComponent* units) {
    return 0.0f;
  }
  virtual bool OnHit(const qor::DirectHit& hit) { return false; }
  virtual void FireStep(qor::CarriedFireStep& step) {}
  // Leaves the query's outputs as they are unless the capability senses.
  // The plain one only marks the query passed over; an override that
  // senses must not call it.
  virtual void DetectByRadar(qor::RadarQuery& query) { query.passedOver = true; }
  // Whether DetectByRadar may run on a detection thread beside other
  // observers' turns: it reads only units, records and the ground, and
  // writes only the query and the observer's own list. A capability that is
  // no radar answers no query.
  virtual bool DetectsByRadarOnAnyThread() const {
    constexpr int kRadars = qor::vcap::kRadar | qor::vcap::kDismountRadar | qor::vcap::kWaterRadar |
                            qor::vcap::kCounterfireRadar | qor::vcap::kAirRadar | qor::vcap::kRadarDetector;
    return (GetTypeBit() & kRadars) == 0;
  }
  virtual void RenumberObstacleRefs(int obstacleSide, int removedIndex) {}
  virtual void ValidateObstacleRefs(qor::MapObstacles* obstacles) {}
  virtual void SyncWeapons(CVehicle* vehicle, CQorDatabase* db) {}
  // removedIndex -99: the whole unit array was removed.
  virtual void RenumberUnitRefs(int ownSide, int side, int arrayIndex, int removedIndex) {}
  // Nonzero when the capability no longer fits its vehicle capability; may
  // refresh what it copied from it.
  virtual int CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                            std::string& report) {
    return 0;
  }
  virtual std::string GetName() const { return {}; }
};

namespace qor {
// The unit capability of the vehicle capability's kind; the plain base for a
// kind no class serves.
std::unique_ptr<CUnitCapability> CreateUnitCapability(CVehicleCapability* vcap, CQorDatabase* db);

// A reference to a unit of a side that the removal of units may move:
// cleared when its unit (or its whole array) goes, lowered by one when a
// unit below it goes. True when it still names a unit.
bool RenumberUnitRef(int side, int arrayIndex, int removedIndex, int& refUnit, int refArray, int refSide);
}  // namespace qor
