/*
 * Declares three vehicle capabilities: a dismounted team, a carrier of teams, and a carrier of
 * vehicles built on the second. Each identifies itself through an overridden type bit and name,
 * while GetCarryKinds tells separately what may board. The two carriers also hold fields that
 * Serialize stores and names of graphics that can be collected and validated.
 */
#pragma once

#include <string>

#include "model/equipment/vehicle_capability.h"

// Marks the vehicle type as a dismounted team; stores nothing.
class CVCapDismount : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapDismount)
 public:
  int GetTypeBit() const override { return qor::vcap::kDismount; }
  std::string GetName() const override { return "Dismount"; }
  bool IsTerrainImpassable(CTerrainType* type, int typeBits) override;
  float GetMovementFactor(float x1, float y1, float x2, float y2, int typeBits, CQorGameMap* map,
                          float factor, float* speed, int* blocked, CTerrain** area) override;
};

// Carries dismount teams.
class CVCapPersonnelCarrier : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapPersonnelCarrier)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kPersonnelCarrier; }
  std::string GetName() const override { return "Personnel Carrier"; }
  void CollectPieceNames(std::vector<std::string>* names) override;
  bool ValidatePieces(std::string& report, const CPieceArray* pieces) override;
  // What can board: 0x4 dismount teams, 0x10000 vehicles.
  virtual int GetCarryKinds() const { return qor::vcap::kPersonnelCarrier; }

  int m_timeToMount = 0;  // s
  int m_timeToDismount = 0;
  int m_numberOfDismounts = 0;
  int m_timeToOpen = 0;
  int m_timeToClose = 0;
  std::string m_openPieceName;
};

// Carries vehicles and teams under limits.
class CVCapVehicleCarrier : public CVCapPersonnelCarrier {
  QOR_DECLARE_SERIAL(CVCapVehicleCarrier)
 public:
  // Bits of carrierFlags.
  static constexpr int kUnprotected = 0x1;
  static constexpr int kProtected = 0x2;
  static constexpr int kInternal = 0x4;
  static constexpr int kExternalContainer = 0x8;
  // Each flag is a bit of its own, so they combine: a weight and an area limit together are 0x30.
  // The amounts are in m_weightLimit and m_areaLimit.
  static constexpr int kWeightLimit = 0x10;
  static constexpr int kAreaLimit = 0x20;
  static constexpr int kNumberLimit = 0x40;
  // GetCarryKinds reads this flag and kDismountsOnly; setting both leaves nothing able to board.
  static constexpr int kNoDismounts = 0x80;
  static constexpr int kDismountsOnly = 0x100;

  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  // Stays the vehicle carrier bit even when kDismountsOnly bars vehicles, so ask GetCarryKinds
  // what can board.
  int GetTypeBit() const override { return qor::vcap::kVehicleCarrier; }
  std::string GetName() const override { return "Vehicle Carrier"; }
  void CollectPieceNames(std::vector<std::string>* names) override;
  bool ValidatePieces(std::string& report, const CPieceArray* pieces) override;
  int GetCarryKinds() const override;

  int m_carrierFlags = 0;
  // Counted in tens of pounds: 500 stands for 5000 lbs.
  int m_weightLimit = 0;  // lbs/10
  float m_areaLimit = 0;  // m²
  std::string m_loadedPieceName;
  int m_carriedUnitsCanFire = 0;
  int m_canFireLeftLimit = -99;  // mils
  int m_canFireRightLimit = -99;
  // This, m_mountMoving and m_carriedUnitsCanFire are ints but are stored with ar.Flag, unlike the
  // numeric fields.
  int m_dismountMoving = 0;
  int m_mountMoving = 0;
};
