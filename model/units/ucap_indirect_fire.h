#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/sprite.h"
#include "model/battlefield/fire_mission.h"
#include "model/battlefield/indirect_fire_gun.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/units/unit_capability.h"

class CUnit;
class CVCapIndirectFire;

// A gun, howitzer or mortar: its ammunition, its own fire-mission queue and
// the preparation of the next round.
class CUCapIndirectFire : public CUnitCapability, public qor::IndirectFireGun {
  QOR_DECLARE_SERIAL(CUCapIndirectFire)
 public:
  CUCapIndirectFire();
  // With a copy of the vehicle capability's ammunition list.
  explicit CUCapIndirectFire(const CVCapIndirectFire* vcap);
  // The stored words, the ammunition and the fire missions copied; the
  // muzzle flash and the step's links start afresh.
  CUCapIndirectFire(const CUCapIndirectFire& src);
  CUCapIndirectFire& operator=(const CUCapIndirectFire&) = delete;
  ~CUCapIndirectFire() override;
  // The queue in place, seventeen 16-bit values, then the ammunition.
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kIndirectFire; }
  std::string GetName() const override { return "Indirect Fire"; }
  std::string GetUnidentifiedName() override { return "Unidentified Artillery"; }
  std::string GetUnknownMarkerName() override { return "Unknown Artillery Green"; }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  // The muzzle flash from the vehicle capability's first flash picture.
  bool LoadPieceGraphics(CVehicleCapability* vcap, CQorDatabase* db, CVehicle* vehicle) override;
  // The flash picture of the shot's second, at the graphic radius along the
  // heading (ucap_markers.cpp).
  void PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                   float heading) override;
  bool DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                  bool visible, int display, float heading) override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override;
  // Counts the preparation down and steps the queue's head mission.
  int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
             qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
             int unitIndex, int arrayIndex) override;
  void ListAmmunition(std::vector<std::string>* lines, CQorDatabase* db) override;
  // Rounds from an IF ammunition carrier, up to the vehicle's full load.
  bool ResupplyFrom(CUnitCapability* supplier, CVehicle* ownVehicle, CQorDatabase* db) override;
  // A round being laid for a target now out of range is dropped.
  bool OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) override;
  int CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                    std::string& report) override;
  // Whether the gun may fire; it fires only halted at a stop node.
  virtual bool CanFireNow(bool halted, CVehicle* vehicle) { return halted; }

 protected:
  // The vehicle record the update works from.
  virtual CVCapIndirectFire* StepRecordOf(CVehicle* vehicle) const;
  // Whether the crew steps its missions at all this second.
  virtual bool CrewWorks(const CUnit& unit) const;
  // Whether the preparation timers run this second.
  virtual bool TimersRun(const CUnit& unit, const CVCapIndirectFire& record) const;

 public:
  // --- the gun the queue's head mission steps ---------------------------------
  qor::FiringCycle* GetFiringCycle() override { return &m_cycle; }
  // Position in the ammunition of the first entry of the munition type; -1.
  int FindAmmoForMission(int roundType, CQorDatabase* db) override;
  int GetAmmoCount(int position) override;
  void SpendRound(int ammoIndex, const CIFAmmo& ammo) override;
  // The unit's own fire-mission check; false outside an update.
  bool IsReadyToFire(int roundType, CQorDatabase* db) override;
  float GetTrainingFactor() override;

  // --- missions ---------------------------------------------------------------
  // A mission from the application's current fire order; 1 when queued.
  int AddFireMission(float unitX, float unitY, float targetX, float targetY, CQorDatabase* db);
  // The builder's fire-mission tool: a mission at the point from the last
  // Fire Order settings, its time the entered one only for time on target.
  // 0 without ammunition of the munition type or when the list refuses it.
  int PlanFireMission(float x, float y, CQorDatabase* db);
  // Removes the mission under the point; a round loading for the head
  // mission is unloaded. 1 when one was removed.
  int CancelFireMission(float x, float y, CQorGameMap* map, CQorDatabase* db, int vehicleIndex, int unitIndex,
                        int arrayIndex, int side);
  // One Fire Mission Log line and one record per queued mission.
  void ListMissions(const std::string& unitName, CQorGameMap* map, std::vector<std::string>& lines,
                    std::vector<qor::FireLogPoint>& records, int arrayIndex, int unitIndex, int side);
  std::string GetStatusText(CQorDatabase* db, const CUnit* unit);
  // A one-volley When Ready mission at a target unit; true without the
  // records or while missions are queued, false when no round would do.
  bool PlanAIFireMission(float targetX, float targetY, float unitX, float unitY, CVehicle* ownVehicle,
                         CVehicle* targetVehicle, CQorDatabase* db);
  bool HasEffectiveAmmo(int roundType, int* ammoIndex, float distance, CVehicle* targetVehicle,
                        CQorDatabase* db);
  // Mean range of the HE, DPICM and Smoke rounds carried; -99 without the
  // records.
  float GetAverageAmmoReach(CQorDatabase* db, CVCapIndirectFire* vcap, float* radius);
  // Whether a round the computer sides plan with reaches and hurts the
  // target from the unit's point.
  bool CanReachTarget(float unitX, float unitY, float targetX, float targetY, CVehicle* targetVehicle,
                      CQorDatabase* db);
  // The munition kinds the computer sides fire at units, most wanted first.
  static constexpr int kPlannedMunitions[] = {qor::kMunitionDPICM, qor::kMunitionBBDPICM, qor::kMunitionHE,
                                              qor::kMunitionHERAP, qor::kMunitionPGM};
  int GetRoundsOfType(int roundType, CQorDatabase* db) const;
  int FindAmmoIndexOfType(int roundType, CQorDatabase* db) const;
  // One round of the ammunition taken, with the gun's firing sound.
  void UseRound(int ammoIndex, const CVCapIndirectFire* vcap);

  bool IsIdle() const { return !m_cycle.computing && !m_cycle.firing && !m_cycle.traversing && !m_unloading; }
  // Phases and timers back to idle; the flash runs on.
  void ResetPreparation();

  qor::AmmoEntryList m_ammunition;  // parallel to the vehicle capability's list
  // The preparation in the queue's terms: traversing, computing, then
  // `firing` is the loading of the round (its seconds the load timer, also
  // the unload countdown) and `ready` the shot with its flash
  // (`readyPasses` the seconds since the shot).
  qor::FiringCycle m_cycle;
  std::unique_ptr<CFireMissionArray> m_missions;
  int m_reservedFlag1 = 0;
  int m_reserved1 = 0;
  int m_reserved2 = 0;
  int m_reserved3 = 0;
  int m_unloading = 0;
  int m_reserved4 = -99;
  int m_reserved5 = -99;
  int m_reservedFlag2 = 0;
  int m_reservedFlag3 = 0;
  std::unique_ptr<CSprite> m_marker;  // the muzzle flash
  float m_fireDirection = 0.0f;
  bool m_markerLoaded = false;

 private:
  // The stored values that a new game clears.
  void ClearState();
  // The entry position of the first entry of the type; -1.
  int FindEntryOfType(int roundType, CQorDatabase* db) const;

  // The unit an update is running for: the queue asks it whether a mission
  // may start.
  CUnit* m_stepUnit = nullptr;
  qor::UnitsComponent* m_stepUnits = nullptr;
  int m_stepUnitIndex = -1;
  int m_stepArrayIndex = -1;
};

// Indirect fire that may shoot on the move.
class CUCapMovingIndirectFire : public CUCapIndirectFire {
  QOR_DECLARE_SERIAL(CUCapMovingIndirectFire)
 public:
  CUCapMovingIndirectFire() = default;
  explicit CUCapMovingIndirectFire(const CVCapIndirectFire* vcap) : CUCapIndirectFire(vcap) {}
  CUCapMovingIndirectFire(const CUCapMovingIndirectFire& src) : CUCapIndirectFire(src) {}
  int GetTypeBit() const override { return qor::vcap::kMovingIndirectFire; }
  // Never with the vehicle's moving record missing, and not halted when it
  // shoots only on the move.
  bool CanFireNow(bool halted, CVehicle* vehicle) override;

 protected:
  CVCapIndirectFire* StepRecordOf(CVehicle* vehicle) const override;
  // A suppressed crew goes on firing on the move.
  bool CrewWorks(const CUnit& unit) const override { return true; }
  // On the move too; not halted when it shoots only on the move.
  bool TimersRun(const CUnit& unit, const CVCapIndirectFire& record) const override;
};

namespace qor {
// A fresh copy of a vehicle capability's ammunition entries.
AmmoEntryList CopyAmmoEntries(const AmmoEntryList& entries);
// Tops `own` up to its full load `full` (entry by entry, where the index
// still matches) from the supplier's `stock`; true when rounds moved. The
// lists must be of one length.
bool TopUpAmmo(AmmoEntryList& own, const AmmoEntryList& full, AmmoEntryList& stock);
}  // namespace qor
