/*
 * Declares four capabilities that change how a vehicle moves: on water, under slope and terrain
 * limits, as a fixed-wing aircraft and as a rotary-wing one. The owning vehicle reaches them
 * through the CVehicleCapability interface and tells them apart by type bit, casting to a concrete
 * class where it needs that kind's own fields. The two ground kinds can also rule out a terrain
 * type, while the aircraft kinds override the movement factor alone.
 */
#pragma once

#include <string>

#include "model/equipment/vehicle_capability.h"

// Moves on water terrain.
class CVCapAmphibious : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapAmphibious)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kAmphibious; }
  std::string GetName() const override { return "Amphibious"; }
  bool IsTerrainImpassable(CTerrainType* type, int typeBits) override;
  float GetMovementFactor(float x1, float y1, float x2, float y2, int typeBits, CQorGameMap* map,
                          float factor, float* speed, int* blocked, CTerrain** area) override;

  int m_waterOnly = 0;
  // If this and m_deepWaterOnly are both set, the page and CVehicle::GetMoverClass treat the
  // vehicle as shallow only. With neither set it may use both depths.
  int m_shallowWaterOnly = 0;
  int m_deepWaterOnly = 0;
  float m_shallowWaterSpeed = 0;  // m/s
  float m_deepWaterSpeed = 0;
};

// Slope and terrain restrictions.
class CVCapLimitedMobility : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapLimitedMobility)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kLimitedMobility; }
  std::string GetName() const override { return "Limited Mobility"; }
  bool IsTerrainImpassable(CTerrainType* type, int typeBits) override;
  float GetMovementFactor(float x1, float y1, float x2, float y2, int typeBits, CQorGameMap* map,
                          float factor, float* speed, int* blocked, CTerrain** area) override;

  int m_slopeRestriction = 0;
  int m_moveReductionRestriction = 0;
  int m_heightRestriction = 0;
  // Set, the height and move reduction limits are described as one joint condition; clear, either
  // of them restricts on its own.
  int m_bothRequired = 0;
  float m_maxSlope = -99.0f;  // degrees; -99.0 ignore
  float m_minSlope = -99.0f;  // degrees, negative downhill
  float m_minMoveReduction = -99.0f;
  float m_maxTerrainHeight = -99.0f;  // m

 private:
  // Whether the terrain restrictions stop the vehicle on a type.
  bool TerrainStops(const CTerrainType* type) const;
};

// CVehicle::GetMoverClass tests this kind's bit before the others, so a vehicle that has it is
// classed as fixed wing whatever else it carries.
class CVCapFixedWing : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapFixedWing)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kFixedWing; }
  std::string GetName() const override { return "Fixed Wing"; }
  float GetMovementFactor(float x1, float y1, float x2, float y2, int typeBits, CQorGameMap* map,
                          float factor, float* speed, int* blocked, CTerrain** area) override;
  void CollectPieceNames(std::vector<std::string>* names) override;

  int m_altitude = 0;  // m
  int m_sprintAltitude = 0;
  int m_VTOL = 0;
  std::string m_rightTurnPieceName;
  std::string m_leftTurnPieceName;
};

// Comes second in CVehicle::GetMoverClass: it yields to fixed wing but wins over dismount and
// amphibious.
class CVCapRotaryWing : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapRotaryWing)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kRotaryWing; }
  std::string GetName() const override { return "Rotary Wing"; }
  float GetMovementFactor(float x1, float y1, float x2, float y2, int typeBits, CQorGameMap* map,
                          float factor, float* speed, int* blocked, CTerrain** area) override;
  void CollectPieceNames(std::vector<std::string>* names) override;

  int m_altitude = 0;  // m
  int m_sprintAltitude = 0;
  // The page shows this value only while m_defiladePopup is set, and N/A otherwise.
  int m_defiladeAltitude = 0;
  int m_defiladePopup = 0;
  int m_landWhenStopped = 0;
  std::string m_propellerPieceName;
};
