#pragma once

#include <string>

#include "common/dialogs/dialog_controller.h"

// The radar editors. Each is told the capability's type bit before it opens,
// which picks its caption and, for the water radar's template, the captions
// of its two target groups.

// Template 343: the radar and the dismount radar.
class CRadarDialog : public qor::DialogController {
 public:
  enum : int {
    kIsDetectible = 1537,
    kSignatureStrength = 1538,
    kIsAlwaysOn = 1539,
    kRadiateWhenMovingOnly = 1540,
    kRightLimit = 1060,
    kLeftLimit = 1059,
    kRange = 1145,
    kIdentificationRange = 1549,
    kIgnoreTerrain = 1541,
    kIgnoreLOS = 1542,
    kDetectMovingOnly = 1543,
  };
  std::string Caption() const override;

  int m_typeBit = 0x80000;
  int m_isDetectible = 0;
  float m_signatureStrength = 1.0f;
  int m_isAlwaysOn = 0;
  int m_radiateWhenMovingOnly = 0;
  int m_rightLimit = -99;
  int m_leftLimit = -99;
  float m_range = 0;
  float m_identificationRange = -99.0f;
  int m_ignoreTerrain = 0;
  int m_ignoreLOS = 0;
  int m_detectMovingOnly = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  // Whether the emission controls (1537 to 1539) are shown and exchanged.
  virtual bool ShowsEmission() const { return true; }
};

// Template 344: the water radar and the counterfire radar, with a second
// target group.
class CWaterRadarDialog : public CRadarDialog {
 public:
  enum : int {
    kRightLimit2 = 1061,
    kLeftLimit2 = 1062,
    kRange2 = 1146,
    kIdentificationRange2 = 1550,
    kIgnoreTerrain2 = 1544,
    kIgnoreLOS2 = 1545,
    kDetectMovingOnly2 = 1546,
    kFirstGroup = 1547,
    kSecondGroup = 1548,
  };
  std::string Caption() const override;

  int m_rightLimit2 = -99;
  int m_leftLimit2 = -99;
  float m_range2 = 0;
  float m_identificationRange2 = -99.0f;
  int m_ignoreTerrain2 = 0;
  int m_ignoreLOS2 = 0;
  int m_detectMovingOnly2 = 0;
  std::string m_firstGroup = "Shallow Water Vehicles";
  std::string m_secondGroup = "Deep Water Vehicles";

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
};

// Template 345: the air radar, rotary-wing aircraft first.
class CAirRadarDialog : public CWaterRadarDialog {
 public:
  enum : int { kMinAltitude = 1063, kMaxAltitude = 1064, kMinAltitude2 = 1065, kMaxAltitude2 = 1066 };
  CAirRadarDialog() {
    m_typeBit = 0x800000;
    m_firstGroup = "Rotary-Wing Aircraft";
    m_secondGroup = "Fixed-Wing Aircraft";
  }
  std::string Caption() const override { return "Air Radar Attribute"; }

  int m_minDetectAltitude = -99;
  int m_maxDetectAltitude = -99;
  int m_minDetectAltitude2 = -99;
  int m_maxDetectAltitude2 = -99;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// Template 346: the radar detector; its emission controls are hidden and
// their fields pass through unchanged.
class CRadarDetectorDialog : public CRadarDialog {
 public:
  enum : int {
    kVehicleRadar = 1551,
    kDismountRadar = 1552,
    kWaterRadar = 1553,
    kCounterfireRadar = 1554,
    kAirRadar = 1555,
  };
  CRadarDetectorDialog() { m_typeBit = 0x1000000; }
  std::string Caption() const override { return "Radar Detector Attribute"; }

  int m_detectedKinds = 0;
  bool m_vehicleRadar = false;
  bool m_dismountRadar = false;
  bool m_waterRadar = false;
  bool m_counterfireRadar = false;
  bool m_airRadar = false;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;
  bool ShowsEmission() const override { return false; }
};
