#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "display/sprite.h"
#include "model/units/unit_capability.h"

// One unit aboard a carrier.
class CVCapPersonnelCarrier;
class CUnit;

namespace qor {
// Marks a unit as being on a walk over carried units (weights, areas,
// destruction) for as long as it lives: a damaged file whose carriers hold
// each other, or themselves, cannot recurse without end.
class CarriedUnitWalk {
 public:
  explicit CarriedUnitWalk(const CUnit* unit);
  ~CarriedUnitWalk();
  CarriedUnitWalk(const CarriedUnitWalk&) = delete;
  CarriedUnitWalk& operator=(const CarriedUnitWalk&) = delete;
  static bool IsOnWalk(const CUnit* unit);
};
}  // namespace qor

class CCarriedUnit : public CObject {
  QOR_DECLARE_SERIAL(CCarriedUnit)
 public:
  CCarriedUnit() = default;
  CCarriedUnit(int unitIndex, int unitArrayIndex, int side)
      : m_unitIndex(unitIndex), m_unitArrayIndex(unitArrayIndex), m_side(side) {}
  CCarriedUnit(const CCarriedUnit& other)
      : CObject(),
        m_unitIndex(other.m_unitIndex),
        m_unitArrayIndex(other.m_unitArrayIndex),
        m_side(other.m_side) {}
  CCarriedUnit& operator=(const CCarriedUnit&) = delete;
  // The three values as 16 bits each.
  void Serialize(CArchive& ar) override;

  int m_unitIndex = 0;
  int m_unitArrayIndex = 0;
  int m_side = 0;
};

// A dismounted team and its link to the carrier it belongs to.
class CUCapDismount : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapDismount)
 public:
  CUCapDismount();
  // The stored words; the marker loaded afresh.
  CUCapDismount(const CUCapDismount& src);
  CUCapDismount& operator=(const CUCapDismount&) = delete;
  ~CUCapDismount() override;
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kDismount; }
  std::string GetName() const override { return "Dismount"; }
  bool SetSide(int side) override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override { ClearCarrierLinks(); }
  void ClearCarrierLinks() override;
  // A team cannot sprint.
  bool CanExecute(int command, int vehicleIndex, CQorDatabase* db) override { return command != 8; }
  void RenumberUnitRefs(int ownSide, int side, int arrayIndex, int removedIndex) override;
  void ClearCarrier();
  // The builder's mounting of the team on a carrier: while the clock runs
  // the time becomes 999 days unasked; otherwise the time entry dialog asks,
  // starting from the current time.
  void EditDismountTime();
  // 0x8 once the game time has passed the dismount time of a team with a
  // carrier: it asks to leave.
  int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
             qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
             int unitIndex, int arrayIndex) override;
  bool OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) override;
  // The mounting marker while the team is on its way (ucap_markers.cpp).
  void PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                   float heading) override;
  bool DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                  bool visible, int display, float heading) override;
  bool HitTestMarker(int x, int y, bool skip) override;

  CTimeSpan m_dismountTime;
  int m_carrierUnit = -99;
  int m_dismounted = 0;
  int m_carrierArray = -99;
  int m_carrierSide = -99;
  std::unique_ptr<CSprite> m_marker;
  bool m_markerLoaded = false;
};

// Carries dismount teams: who is aboard and the open, mount and dismount
// states with their countdowns.
class CUCapPersonnelCarrier : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapPersonnelCarrier)
 public:
  CUCapPersonnelCarrier();
  // The stored words and a copy of each carried unit; the marker built afresh.
  CUCapPersonnelCarrier(const CUCapPersonnelCarrier& src);
  CUCapPersonnelCarrier& operator=(const CUCapPersonnelCarrier&) = delete;
  ~CUCapPersonnelCarrier() override;
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kPersonnelCarrier; }
  std::string GetName() const override { return "Personnel Carrier"; }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override { ClearCarrierLinks(); }
  void ClearCarrierLinks() override;
  // Nothing to dismount from an empty carrier.
  bool CanExecute(int command, int vehicleIndex, CQorDatabase* db) override {
    return command != 0x8000 || !m_carried.IsEmpty();
  }
  void RenumberUnitRefs(int ownSide, int side, int arrayIndex, int removedIndex) override;
  // Rebuilds the mounting or dismounting marker; true when it was built.
  bool BuildMarker();
  // The door and transfer countdowns, only while the unit is halted (and
  // emplaced, when it can emplace).
  int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
             qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
             int unitIndex, int arrayIndex) override;
  bool OnRelocated(float x, float y, CQorDatabase* db, CQorGameMap* map, bool keepLinks) override;
  // The mounting or dismounting marker while a transfer runs, rebuilt at
  // every drawing (ucap_markers.cpp).
  void PlaceMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                   float heading) override;
  bool DrawMarker(int vehicleIndex, CQorDatabase* db, CQorGameMap* map, float x, float y, float scale,
                  bool visible, int display, float heading) override;
  bool HitTestMarker(int x, int y, bool skip) override;
  // Every passenger is destroyed with the carrier (`a`, `b` its own index and
  // unit list); the number of entries.
  int OnUnitDestroyed(qor::UnitsComponent* units, CQorDatabase* db, CVehicle* vehicle, int a, int b) override;
  // Stops a load or unload and starts closing; the unit that was mounting,
  // -99 when none or when nothing ran.
  int CancelTransfer(CQorDatabase* db, int vehicleIndex);
  // 0x2 when the next passenger is out, 0x4 when the mounting unit is aboard.
  int StepTimers(int seconds);
  // The three below are the ones a vehicle carrier answers with its own
  // limits and cargo kinds.
  virtual std::string GetStatusText(CVCapPersonnelCarrier* vcap, qor::UnitsComponent* units) const;
  // Room for another passenger (the carrier empty too, with `onlyIfEmpty`);
  // the carry kinds are ORed into `bits`.
  virtual bool HasRoom(qor::UnitsComponent* units, CQorDatabase* db, const CVCapPersonnelCarrier* vcap,
                       bool onlyIfEmpty, int* bits) const;
  // Only dismount teams board, up to the capacity.
  virtual bool CanTake(const CVCapPersonnelCarrier* vcap, const CUnit* cargo, qor::UnitsComponent* units,
                       CQorDatabase* db) const;
  // Capacity left; -99 without the vehicle capability.
  int GetFreeCapacity(const CVCapPersonnelCarrier* vcap) const;
  // The vehicle's capability of this carrier's own kind; null without it.
  CVCapPersonnelCarrier* FindVehicleCap(CQorDatabase* db, int vehicleIndex) const;

  // --- transfers (ucap_carriers_transfer.cpp) -------------------------------
  // The weight of every carried unit that exists, with what it carries.
  int GetLoadWeight(qor::UnitsComponent* units, CQorDatabase* db) override;
  // Drops the transfer running; the unit that was mounting goes into the
  // outputs (-99 each when none).
  void ReleaseLinks(CQorDatabase* db, int vehicleIndex, int* unitIndex, int* arrayIndex, int* side);
  // Stops a load or unload (closing the carrier); an idle carrier, or any in
  // the deployment phase, simply ends up closed.
  void StopTransfer(CQorDatabase* db, int vehicleIndex);
  // Whether some carried unit finds open ground around (x, y).
  bool CanDismountAt(float x, float y, CQorDatabase* db, CQorGameMap* map, qor::UnitsComponent* units) const;
  void ListCarriedNames(std::vector<std::string>& names, qor::UnitsComponent* units) const;

  qor::ObArray<CCarriedUnit> m_carried;  // in boarding order
  int m_disembarking = 0;
  int m_mounting = 0;
  int m_open = 0;
  int m_dismountTimer = 0;
  int m_mountTimer = 0;
  int m_doorTimer = 0;
  int m_mountingUnit = 0;  // -99 when none is pending
  int m_mountingUnitArray = 0;
  int m_mountingSide = 0;
  float m_placementAngle = 0.0f;
  float m_placementStep = 0.0f;
  int m_dismountOnContact = 0;
  std::unique_ptr<CSprite> m_marker;
  bool m_markerLoaded = false;

 protected:
  // The status lines with the word for what it carries, full at `capacity`.
  std::string StatusText(int capacity, const std::string& cargo, qor::UnitsComponent* units) const;
};

class CVCapVehicleCarrier;

// Carries vehicles and teams within weight, area and number limits.
class CUCapVehicleCarrier : public CUCapPersonnelCarrier {
  QOR_DECLARE_SERIAL(CUCapVehicleCarrier)
 public:
  CUCapVehicleCarrier() = default;
  CUCapVehicleCarrier(const CUCapVehicleCarrier& src) : CUCapPersonnelCarrier(src) {}
  int GetTypeBit() const override { return qor::vcap::kVehicleCarrier; }
  std::string GetName() const override { return "Vehicle Carrier"; }
  // Room for another unit by the number, weight and area limits (only the
  // cargo kinds with `carryingOnly`): 1 with the kinds ORed into `bits`.
  int CanAccept(const CVCapVehicleCarrier* vcap, bool carryingOnly, int* bits, int* weightLeft,
                float* areaLeft, qor::UnitsComponent* units, CQorDatabase* db);
  // Whether the cargo is of a kind carried and fits the limits.
  int CanCarry(const CVCapVehicleCarrier* vcap, const CUnit* cargo, qor::UnitsComponent* units,
               CQorDatabase* db);
  float GetLoadArea(int flag, qor::UnitsComponent* units, CQorDatabase* db) override;
  int GetLoadWeight(qor::UnitsComponent* units, CQorDatabase* db) override;
  // What the cargo adds to the target size, when carried outside.
  float GetVolumeAddition(CVehicle* vehicle, CQorDatabase* db, qor::UnitsComponent* units) override;
  // The mounting code asks every carrier through these: a vehicle carrier
  // answers by its number, weight and area limits and its cargo kinds; a
  // record of another kind answers no.
  std::string GetStatusText(CVCapPersonnelCarrier* vcap, qor::UnitsComponent* units) const override;
  bool HasRoom(qor::UnitsComponent* units, CQorDatabase* db, const CVCapPersonnelCarrier* vcap,
               bool onlyIfEmpty, int* bits) const override;
  bool CanTake(const CVCapPersonnelCarrier* vcap, const CUnit* cargo, qor::UnitsComponent* units,
               CQorDatabase* db) const override;
  // The loading sequence runs halted, or on the move where the vehicle
  // allows it.
  int Update(int vehicleIndex, int seconds, CTimeSpan gameTime, CQorGameMap* map, CQorDatabase* db,
             qor::MapObstacles* obstacles, float heading, CUnit* unit, qor::UnitsComponent* units,
             int unitIndex, int arrayIndex) override;

  // Carried units on water or under a round take the hit themselves, when
  // the cargo is unprotected; those destroyed leave the carrier.
  bool OnIndirectFireHit(const qor::AreaHit& hit) override;
  // A hit on the carrier may kill a unit aboard, by the firing weapon's
  // kill percentage against it; true when one was destroyed or its own
  // capabilities took the hit.
  bool OnHit(const qor::DirectHit& hit) override;
  // Carried units that may fire do, from the carrier's place and heading.
  void FireStep(qor::CarriedFireStep& step) override;

  // The units aboard, each once: entries naming this carrier again (through
  // any depth of carriers) or a unit already listed are left out.
  std::vector<CUnit*> CargoUnits(qor::UnitsComponent* units) const;

 private:
  struct Cargo {
    const CCarriedUnit* entry;
    CUnit* unit;
  };
  std::vector<Cargo> CargoEntries(qor::UnitsComponent* units) const;
  // A unit aboard destroyed: it leaves the carrier where that stands.
  void DropWreck(const Cargo& cargo, const CUnit& carrier);
};
