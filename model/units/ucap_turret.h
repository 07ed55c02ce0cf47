#pragma once

#include <memory>

#include "display/sprite.h"
#include "model/equipment/damage_array.h"
#include "model/units/unit_cap_array.h"
#include "model/units/unit_capability.h"
#include "model/units/unit_weapon.h"

class CVCapTurret;

// A turret: its own heading, weapons, damage and nested capabilities, which
// act as the unit's own.
class CUCapTurret : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapTurret)
 public:
  CUCapTurret();
  CUCapTurret(CVCapTurret* vcap, CQorDatabase* db);
  // Weapons, nested capabilities and damage cloned; the markers made anew
  // on the source's sheets.
  CUCapTurret(const CUCapTurret& src);
  CUCapTurret& operator=(const CUCapTurret&) = delete;
  ~CUCapTurret() override;
  // Weapons, nested list and damage in place, then heading, the aim
  // reference and reserved word (16 bits each), and the offset.
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kTurret; }
  std::string GetName() const override { return "Turret"; }
  std::string GetUnidentifiedName() override { return m_capabilities->GetUnidentifiedName(); }
  std::string GetUnknownMarkerName() override { return m_capabilities->GetUnknownMarkerName(); }
  int GetNestedTypeBits() override { return m_capabilities->GetAllTypeBits(); }
  CUnitCapability* FindCapability(int typeBit) override { return m_capabilities->FindCapability(typeBit); }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  // The turret marker from the turret's piece, then the nested markers.
  bool LoadPieceGraphics(CVehicleCapability* vcap, CQorDatabase* db, CVehicle* vehicle) override;
  void SetMarkerScale(float scale) override;
  // The nested lines first, then the turret's weapons.
  void ListWeapons(std::vector<std::string>* lines, CVehicle* vehicle, CQorDatabase* db) override;
  // The nested weapons first, then the turret's own marked with `depth`.
  int CollectWeapons(int vehicleIndex, qor::UnitWeaponRefs* list, CQorDatabase* db, int depth) override;
  bool CanExecute(int command, int vehicleIndex, CQorDatabase* db) override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override;
  // --- aiming (ucap_turret_aiming.cpp) -----------------------------------------
  // Turns toward the desired heading within the traverse limits; the nested
  // capabilities aim from the turret's heading.
  void AimAt(CVehicle* vehicle, float baseHeading, float desiredHeading, bool align) override;
  // Follows the hull with the last offset, or the middle of the field of fire.
  void SetHeadingAndSector(CVehicle* vehicle, float heading, CQorDatabase* db, int sectorLeft,
                           int sectorRight) override;
  void ClearAimOffset(int reserved) override;
  float DesignateTarget(CQorDatabase* db, int vehicleIndex, float targetX, float targetY, float unitX,
                        float unitY) override;
  // Counts the turret weapons down and turns for a nested gun's firing
  // direction; the turning bits stay in the turret.
  int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
             qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
             int unitIndex, int arrayIndex) override;
  bool OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) override;
  bool SetSide(int side) override;
  void RenumberUnitRefs(int ownSide, int side, int arrayIndex, int removedIndex) override;
  void SyncWeapons(CVehicle* vehicle, CQorDatabase* db) override;
  int CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                    std::string& report) override;

  // --- in play (ucap_turret_play.cpp) -------------------------------------------
  // The turret weapons afresh from the unit's vehicle, then the nested list.
  void OnClockStart(int reserved, CQorDatabase* db, CUnit* unit) override;
  // Turret weapons take rounds from a direct-fire ammunition carrier; the
  // nested list takes its own.
  bool ResupplyFrom(CUnitCapability* supplier, CVehicle* ownVehicle, CQorDatabase* db) override;
  // The turret's own volume and what the nested list adds.
  float GetVolumeAddition(CVehicle* vehicle, CQorDatabase* db, qor::UnitsComponent* units) override;
  // The nested radars look along the turret's heading; passed over when
  // the nested list passes over it.
  void DetectByRadar(qor::RadarQuery& query) override;
  bool DetectsByRadarOnAnyThread() const override { return m_capabilities->DetectsByRadarOnAnyThread(); }
  bool OnIndirectFireHit(const qor::AreaHit& hit) override;
  int OnUnitDestroyed(qor::UnitsComponent* units, CQorDatabase* db, CVehicle* vehicle, int a, int b) override;
  void OnHalt(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) override;
  void OnMoveStart(CQorDatabase* db, int vehicleIndex, int unitIndex, int arrayIndex, int side) override;
  void RenumberObstacleRefs(int obstacleSide, int removedIndex) override;
  void ValidateObstacleRefs(qor::MapObstacles* obstacles) override;

  // --- markers (ucap_markers.cpp) ------------------------------------------------
  // The turret marker at the unit, on the frame of the turret's heading.
  void PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                   float heading) override;
  // The turret marker (outside the symbol display), then the nested ones.
  bool DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                  bool visible, int display, float heading) override;
  bool HitTestMarker(int x, int y, bool skip) override;
  // The direction arrow of the turret's heading.
  void DrawDirectionMarker(CQorGameMap* map, float x, float y) override;

  float m_heading = 0.0f;
  int m_aimUnitIndex = -99;  // -88 while facing a nested gun's firing direction
  int m_aimUnitArrayIndex = -99;
  int m_aimSide = -99;
  int m_reserved = 0;
  float m_offset = -99.0f;  // -99.0: aligned with the hull
  std::unique_ptr<CUnitWeaponArray> m_weapons;
  std::unique_ptr<CUnitCapArray> m_capabilities;
  CDamageArray m_damage;  // in place: one allocation less for each turret loaded
  std::unique_ptr<CSprite> m_marker;
  bool m_markerLoaded = false;
  std::unique_ptr<CSprite> m_arrow;
  bool m_arrowLoaded = false;
};
