#pragma once

#include <memory>

#include "game/display/sprite.h"
#include "model/units/unit_capability.h"

class CVCapEngineer;
class CVCapMineLayer;

// Digs in after halting and out before moving.
class CUCapEmplace : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapEmplace)
 public:
  CUCapEmplace() = default;
  // Built from the vehicle, the unit starts emplaced.
  explicit CUCapEmplace(bool emplaced) : m_isEmplaced(emplaced ? 1 : 0) {}
  // Six 16-bit values, the flags as 0 or 1.
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kEmplace; }
  std::string GetName() const override { return "Emplace"; }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override;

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
  ~CUCapBreacher() override;
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kBreacher; }
  std::string GetName() const override { return "Breacher"; }
  void ResetBreachTarget() override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override { ResetBreachTarget(); }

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
  // The breacher's part, then the lane flag, breaches left and countdown.
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kEngineer; }
  std::string GetName() const override { return "Engineer"; }
  void ResetBreachTarget() override;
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
  ~CUCapMineLayer() override;
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kMineLayer; }
  std::string GetName() const override { return "Mine Layer"; }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override;

  int m_deployCountdown = 0;
  int m_minefieldsRemaining = 0;
  float m_targetX = 0.0f;
  float m_targetY = 0.0f;
  int m_isDeploying = 0;
  CTimeSpan m_deployTime;
  std::unique_ptr<CSprite> m_marker;  // "Deploy Mines Green"
  bool m_markerLoaded = false;
};
