#pragma once

#include <memory>

#include "common/archive.h"
#include "game/display/sprite.h"
#include "model/units/unit_capability.h"

// One unit aboard a carrier.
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
};

// Carries vehicles and teams within weight, area and number limits.
class CUCapVehicleCarrier : public CUCapPersonnelCarrier {
  QOR_DECLARE_SERIAL(CUCapVehicleCarrier)
 public:
  int GetTypeBit() const override { return qor::vcap::kVehicleCarrier; }
  std::string GetName() const override { return "Vehicle Carrier"; }
};
