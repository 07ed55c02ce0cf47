/*
 * Registers the radar capability classes and reads or writes their fields through an archive. Each
 * derived class handles its base's fields first and then its own, so a record grows from the
 * common part outwards.
 */
#include "model/equipment/vcap_radar.h"

// The second name is the direct base: counterfire and air radars come under the water radar.
QOR_IMPLEMENT_SERIAL(CVCapRadar, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapDismountRadar, CVCapRadar, 1)
QOR_IMPLEMENT_SERIAL(CVCapWaterRadar, CVCapRadar, 1)
QOR_IMPLEMENT_SERIAL(CVCapCounterfireRadar, CVCapWaterRadar, 1)
QOR_IMPLEMENT_SERIAL(CVCapAirRadar, CVCapWaterRadar, 1)
QOR_IMPLEMENT_SERIAL(CVCapRadarDetector, CVCapRadar, 1)

void CVCapRadar::Serialize(CArchive& ar) {
  // This order is the record layout; moving a line would misread stored data. Dismount radars use
  // it unchanged.
  ar.Flag(m_isDetectible);
  ar.Float(m_signatureStrength);
  ar.Flag(m_isAlwaysOn);
  ar.Flag(m_radiateWhenMovingOnly);
  ar.Short(m_leftLimit);
  ar.Short(m_rightLimit);
  ar.Float(m_range);
  ar.Float(m_possitiveIdentificationRange);
  ar.Flag(m_ignoreTerrain);
  ar.Flag(m_ignoreLOS);
  ar.Flag(m_detectMovingOnly);
}

void CVCapWaterRadar::Serialize(CArchive& ar) {
  CVCapRadar::Serialize(ar);
  ar.Short(m_leftLimit2);
  ar.Short(m_rightLimit2);
  ar.Float(m_range2);
  ar.Float(m_possitiveIdentificationRange2);
  ar.Flag(m_ignoreTerrain2);
  ar.Flag(m_ignoreLOS2);
  ar.Flag(m_detectMovingOnly2);
}

void CVCapAirRadar::Serialize(CArchive& ar) {
  CVCapWaterRadar::Serialize(ar);
  ar.Short(m_minDetectAltitude);
  ar.Short(m_maxDetectAltitude);
  ar.Short(m_minDetectAltitude2);
  ar.Short(m_maxDetectAltitude2);
}

void CVCapRadarDetector::Serialize(CArchive& ar) {
  CVCapRadar::Serialize(ar);
  // A 32-bit field, as the mask holds type bits.
  ar.Long(m_detectedKinds);
}
