#pragma once

#include <cstdint>
#include <string>

#include "model/equipment/vehicle_capability.h"

// Ground radar. Its detection fields serve one target class; the water,
// counterfire and air radars add a second set for another class.
class CVCapRadar : public CVehicleCapability {
  QOR_DECLARE_SERIAL(CVCapRadar)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kRadar; }
  std::string GetName() const override { return "Radar"; }

  int m_isDetectible = 0;
  float m_signatureStrength = 1.0f;  // 1.0 normal, 0.0 not detectible
  int m_isAlwaysOn = 0;
  int m_radiateWhenMovingOnly = 0;
  int m_leftLimit = -99;  // mils; -99 ignore
  int m_rightLimit = -99;
  float m_range = 0.0f;                           // m/10
  float m_possitiveIdentificationRange = -99.0f;  // m/10; -99.0 ignore
  int m_ignoreTerrain = 0;
  int m_ignoreLOS = 0;
  int m_detectMovingOnly = 0;
};

class CVCapDismountRadar : public CVCapRadar {
  QOR_DECLARE_SERIAL(CVCapDismountRadar)
 public:
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kDismountRadar; }
  std::string GetName() const override { return "Dismount Radar"; }
};

// First set for shallow-water vehicles, second for deep-water ones.
class CVCapWaterRadar : public CVCapRadar {
  QOR_DECLARE_SERIAL(CVCapWaterRadar)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kWaterRadar; }
  std::string GetName() const override { return "Water Radar"; }

  int m_leftLimit2 = -99;
  int m_rightLimit2 = -99;
  float m_range2 = 0.0f;
  float m_possitiveIdentificationRange2 = -99.0f;
  int m_ignoreTerrain2 = 0;
  int m_ignoreLOS2 = 0;
  int m_detectMovingOnly2 = 0;
};

// First set for high-angle firers, second for low-angle firers.
class CVCapCounterfireRadar : public CVCapWaterRadar {
  QOR_DECLARE_SERIAL(CVCapCounterfireRadar)
 public:
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kCounterfireRadar; }
  std::string GetName() const override { return "Counterfire Radar"; }
};

// First set for rotary-wing aircraft, second for fixed-wing aircraft, each
// with its altitude band (AGL metres, negative none).
class CVCapAirRadar : public CVCapWaterRadar {
  QOR_DECLARE_SERIAL(CVCapAirRadar)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kAirRadar; }
  std::string GetName() const override { return "Air Radar"; }

  int m_minDetectAltitude = -99;
  int m_maxDetectAltitude = -99;
  int m_minDetectAltitude2 = -99;
  int m_maxDetectAltitude2 = -99;
};

// Detects the emissions of the radar kinds in its mask (their type bits).
class CVCapRadarDetector : public CVCapRadar {
  QOR_DECLARE_SERIAL(CVCapRadarDetector)
 public:
  void Serialize(CArchive& ar) override;
  std::string GetPageHtml(CQorDatabase* db) override;
  int GetTypeBit() const override { return qor::vcap::kRadarDetector; }
  std::string GetName() const override { return "Radar Detector"; }

  int32_t m_detectedKinds = 0;  // stored as 32 bits
};
