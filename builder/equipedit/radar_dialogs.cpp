/*
 * Moves radar values between dialog members and controls, with each wider dialog extending the
 * exchange of the one it derives from. Type bits choose the captions and group titles, so they
 * must be set before the dialog runs. The detector alone keeps its value in another form on
 * screen: a word of kinds that is split into five boxes at the start and joined again on OK.
 */
#include "builder/equipedit/radar_dialogs.h"

#include "builder/equipedit/capability_dialog.h"
#include "model/equipment/vehicle_capability.h"

using qor::AnyFloat;
using qor::AnyInt;

std::string CRadarDialog::Caption() const {
  return m_typeBit == qor::vcap::kRadar ? "Radar Attribute" : "Dismount Radar Attribute";
}

void CRadarDialog::DoDataExchange(qor::DataExchange& dx) {
  // When these controls are not shown, the three members keep their preset values and go back to
  // the capability unchanged.
  if (ShowsEmission()) {
    dx.Check(kIsDetectible, m_isDetectible);
    AnyFloat(dx, kSignatureStrength, m_signatureStrength);
    dx.Check(kIsAlwaysOn, m_isAlwaysOn);
  }
  dx.Check(kRadiateWhenMovingOnly, m_radiateWhenMovingOnly);
  AnyInt(dx, kRightLimit, m_rightLimit);
  AnyInt(dx, kLeftLimit, m_leftLimit);
  AnyFloat(dx, kRange, m_range);
  AnyFloat(dx, kIdentificationRange, m_identificationRange);
  dx.Check(kIgnoreTerrain, m_ignoreTerrain);
  dx.Check(kIgnoreLOS, m_ignoreLOS);
  dx.Check(kDetectMovingOnly, m_detectMovingOnly);
}

std::string CWaterRadarDialog::Caption() const {
  return m_typeBit == qor::vcap::kCounterfireRadar ? "Counterfire Radar Attribute" : "Water Radar Attribute";
}

void CWaterRadarDialog::OnInitDialog() {
  // The counterfire radar's two groups are firers by angle of fire.
  if (m_typeBit == qor::vcap::kCounterfireRadar) {
    m_firstGroup = "High Angle Firers";
    m_secondGroup = "Low Angle Firers";
  }
  // Must follow the title assignments, because the exchange is what carries them to the controls.
  UpdateData(false);
}

void CWaterRadarDialog::DoDataExchange(qor::DataExchange& dx) {
  // Called first so the first target group is exchanged as well; the air dialog in turn reaches
  // both groups through this method.
  CRadarDialog::DoDataExchange(dx);
  AnyInt(dx, kRightLimit2, m_rightLimit2);
  AnyInt(dx, kLeftLimit2, m_leftLimit2);
  AnyFloat(dx, kRange2, m_range2);
  AnyFloat(dx, kIdentificationRange2, m_identificationRange2);
  dx.Check(kIgnoreTerrain2, m_ignoreTerrain2);
  dx.Check(kIgnoreLOS2, m_ignoreLOS2);
  dx.Check(kDetectMovingOnly2, m_detectMovingOnly2);
  dx.Text(kFirstGroup, m_firstGroup);
  dx.Text(kSecondGroup, m_secondGroup);
}

void CAirRadarDialog::DoDataExchange(qor::DataExchange& dx) {
  CWaterRadarDialog::DoDataExchange(dx);
  AnyInt(dx, kMinAltitude, m_minDetectAltitude);
  AnyInt(dx, kMaxAltitude, m_maxDetectAltitude);
  AnyInt(dx, kMinAltitude2, m_minDetectAltitude2);
  AnyInt(dx, kMaxAltitude2, m_maxDetectAltitude2);
}

void CRadarDetectorDialog::DoDataExchange(qor::DataExchange& dx) {
  CRadarDialog::DoDataExchange(dx);
  dx.Check(kVehicleRadar, m_vehicleRadar);
  dx.Check(kDismountRadar, m_dismountRadar);
  dx.Check(kWaterRadar, m_waterRadar);
  dx.Check(kCounterfireRadar, m_counterfireRadar);
  dx.Check(kAirRadar, m_airRadar);
}

void CRadarDetectorDialog::OnInitDialog() {
  m_vehicleRadar = (m_detectedKinds & qor::vcap::kRadar) != 0;
  m_dismountRadar = (m_detectedKinds & qor::vcap::kDismountRadar) != 0;
  m_waterRadar = (m_detectedKinds & qor::vcap::kWaterRadar) != 0;
  m_counterfireRadar = (m_detectedKinds & qor::vcap::kCounterfireRadar) != 0;
  m_airRadar = (m_detectedKinds & qor::vcap::kAirRadar) != 0;
  // The boxes are derived above and only then shown; the other way round they would appear with
  // stale values.
  UpdateData(false);
}

bool CRadarDetectorDialog::OnOK() {
  // Values that cannot be read keep the dialog from confirming, and m_detectedKinds stays as it
  // was.
  if (!UpdateData(true)) return false;
  // Starts from zero, so unticked kinds drop out. With only the vehicle and air boxes ticked, the
  // word is kRadar | kAirRadar, and any bit without a box is not kept.
  int word = 0;
  if (m_vehicleRadar) word |= qor::vcap::kRadar;
  if (m_dismountRadar) word |= qor::vcap::kDismountRadar;
  if (m_waterRadar) word |= qor::vcap::kWaterRadar;
  if (m_counterfireRadar) word |= qor::vcap::kCounterfireRadar;
  if (m_airRadar) word |= qor::vcap::kAirRadar;
  m_detectedKinds = word;
  return true;
}
