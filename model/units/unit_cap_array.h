#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "common/small_object_pool.h"
#include "model/units/unit_capability.h"

class CVehicleCapArray;

// A unit's capabilities, parallel to its vehicle's capability list (same
// kinds, same order), each operation forwarded to every member.
// Every unit and turret holds one: their blocks come from the small-object pool.
class CUnitCapArray : public CObject,
                      public qor::ObArray<CUnitCapability, qor::PooledElements<CUnitCapability>>,
                      public qor::FromSmallObjectPool {
  QOR_DECLARE_SERIAL(CUnitCapArray)
 public:
  CUnitCapArray();
  // One unit capability per vehicle capability, in order.
  CUnitCapArray(const CVehicleCapArray* vcaps, CQorDatabase* db);
  // A copy of every member of the 25 kinds and of the placeholder of a kind
  // no class serves, in order; members of other classes are skipped.
  CUnitCapArray(const CUnitCapArray& src);
  CUnitCapArray& operator=(const CUnitCapArray&) = delete;
  ~CUnitCapArray() override;

  // The plain object array: each member with its class name.
  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // The 25 kind names, the same for every list.
  static const std::vector<std::string>& GetKindNames();

  // --- the list's own queries -----------------------------------------
  int GetAllTypeBits() const;
  // The first member of that bit, or failing that one nested in a member.
  CUnitCapability* FindCapability(int typeBit) const;
  std::string GetUnidentifiedName() const;
  std::string GetUnknownMarkerName() const;
  // Fills the unit's context menu: keeps "Actions" only for units with a
  // command there, and lets every member add its commands.
  void BuildMenu(qor::UnitMenu* menu) const;
  bool CanExecute(int command, int vehicleIndex, CQorDatabase* db, bool skipKindCheck) const;
  // Whether this unit may ride a carrier with those capability bits.
  bool AllowsCarrying(int carrierBits) const;
  // The members' marker graphics from the vehicle's capabilities (the
  // nested ones of its turret when `nested`); false when one failed.
  bool LoadPieceGraphics(CVehicle* vehicle, CQorDatabase* db, bool nested) const;
  // 0 when every member fits its vehicle capability; 1 with the reason in
  // the report at the first that does not.
  int CheckAgainstVehicle(CVehicle* vehicle, const CVehicleCapArray* vcaps, CQorDatabase* db,
                          std::string& report) const;

  // --- forwarders -------------------------------------------------------
  bool ResupplyFrom(CUnitCapability* supplier, CVehicle* ownVehicle, CQorDatabase* db) const;
  void ListWeapons(std::vector<std::string>* lines, CVehicle* vehicle, CQorDatabase* db) const;
  void CollectWeapons(int vehicleIndex, qor::UnitWeaponRefs* list, CQorDatabase* db, int depth) const;
  void OnUnitDestroyed(qor::UnitsComponent* units, CQorDatabase* db, CVehicle* vehicle, int a, int b) const;
  int AimAt(CVehicle* vehicle, float baseHeading, float desiredHeading, bool align) const;
  void OnClockStart(int reserved, CQorDatabase* db, CUnit* unit) const;
  // Only when the drawing flags ask for direction markers (bit 2).
  int DrawDirectionMarker(CQorGameMap* map, int flags, float x, float y) const;
  int UpdateAll(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
                qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
                int unitIndex, int arrayIndex) const;
  void OnMoveStart(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) const;
  void SetMarkerScale(float scale) const;
  void OnHalt(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) const;
  void SetHeadingAndSector(CVehicle* vehicle, float heading, CQorDatabase* db, int sectorLeft,
                           int sectorRight) const;
  bool HitTestMarker(int x, int y, bool skip) const;
  void DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                  bool visible, int display, float heading) const;
  bool OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) const;
  void SetSide(int side) const;
  void ClearAimOffset(int reserved) const;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) const;
  void ClearCarrierLinks() const;
  float DesignateTarget(CQorDatabase* db, int vehicleIndex, float targetX, float targetY, float unitX,
                        float unitY) const;
  float GetLoadArea(int flag, qor::UnitsComponent* units, CQorDatabase* db) const;
  int GetLoadWeight(qor::UnitsComponent* units, CQorDatabase* db) const;
  bool OnIndirectFireHit(const qor::AreaHit& hit) const;
  float GetVolumeAddition(CVehicle* vehicle, CQorDatabase* db, qor::UnitsComponent* units) const;
  bool OnHit(const qor::DirectHit& hit) const;
  void FireStep(qor::CarriedFireStep& step) const;
  // Stops at the first member that found the target and ended the search.
  // Marks the query passed over when every member passed over it.
  void DetectByRadar(qor::RadarQuery& query) const;
  // Every member's DetectsByRadarOnAnyThread.
  bool DetectsByRadarOnAnyThread() const;
  void RenumberObstacleRefs(int obstacleSide, int removedIndex) const;
  void ValidateObstacleRefs(qor::MapObstacles* obstacles) const;
  void RenumberUnitRefs(int ownSide, int side, int arrayIndex, int removedIndex) const;
};
