#pragma once

#include <memory>

#include "game/display/sprite.h"
#include "model/units/unit_capability.h"

class CVCapRadar;

// Ground surveillance radar; the other radars and the detector share its
// state, whether the Radiate order is on.
class CUCapRadar : public CUnitCapability {
  QOR_DECLARE_SERIAL(CUCapRadar)
 public:
  CUCapRadar();
  // An always-on radar starts radiating.
  explicit CUCapRadar(const CVCapRadar* vcap);
  ~CUCapRadar() override;
  // The radiating flag as 16 bits.
  void Serialize(CArchive& ar) override;

  int GetTypeBit() const override { return qor::vcap::kRadar; }
  std::string GetName() const override { return "Radar"; }
  void AddMenuCommands(qor::UnitMenu* menu) override;
  void InitForGame(float heading, CQorDatabase* db, CQorGameMap* map) override { m_isRadiating = 0; }
  int CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                    std::string& report) override;

  int m_isRadiating = 0;
  std::unique_ptr<CSprite> m_marker;  // "Radiate Red"
  bool m_markerLoaded = false;
};

class CUCapDismountRadar : public CUCapRadar {
  QOR_DECLARE_SERIAL(CUCapDismountRadar)
 public:
  using CUCapRadar::CUCapRadar;
  int GetTypeBit() const override { return qor::vcap::kDismountRadar; }
  std::string GetName() const override { return "Dismount Radar"; }
};

class CUCapWaterRadar : public CUCapRadar {
  QOR_DECLARE_SERIAL(CUCapWaterRadar)
 public:
  using CUCapRadar::CUCapRadar;
  int GetTypeBit() const override { return qor::vcap::kWaterRadar; }
  std::string GetName() const override { return "Water Radar"; }
};

class CUCapCounterfireRadar : public CUCapWaterRadar {
  QOR_DECLARE_SERIAL(CUCapCounterfireRadar)
 public:
  using CUCapWaterRadar::CUCapWaterRadar;
  int GetTypeBit() const override { return qor::vcap::kCounterfireRadar; }
  std::string GetName() const override { return "Counterfire Radar"; }
};

class CUCapAirRadar : public CUCapWaterRadar {
  QOR_DECLARE_SERIAL(CUCapAirRadar)
 public:
  using CUCapWaterRadar::CUCapWaterRadar;
  int GetTypeBit() const override { return qor::vcap::kAirRadar; }
  std::string GetName() const override { return "Air Radar"; }
};

// Passive: listens for the radars of the kinds its vehicle capability names.
class CUCapRadarDetector : public CUCapRadar {
  QOR_DECLARE_SERIAL(CUCapRadarDetector)
 public:
  using CUCapRadar::CUCapRadar;
  int GetTypeBit() const override { return qor::vcap::kRadarDetector; }
  std::string GetName() const override { return "Radar Detector"; }
  void AddMenuCommands(qor::UnitMenu* menu) override {}
  int CheckAgainstVehicleCapability(CVehicle* vehicle, CVehicleCapability* vcap, CQorDatabase* db,
                                    std::string& report) override {
    return 0;
  }
};
