/*
 * Gives the dismount and carrier capabilities their movement rules, stored layout and checks of
 * graphic names. The vehicle carrier extends the personnel carrier: its record begins with the
 * personnel fields, so a change to that layout shifts its own, and its piece methods cover the
 * inherited open graphic too.
 */
#include "model/equipment/vcap_carriers.h"

#include "model/battlefield/terrain_type.h"
#include "model/equipment/equipment_refs.h"

QOR_IMPLEMENT_SERIAL(CVCapDismount, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapPersonnelCarrier, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapVehicleCarrier, CVCapPersonnelCarrier, 1)

// A team crosses what stops vehicles unless the factor is negative.
bool CVCapDismount::IsTerrainImpassable(CTerrainType* type, int typeBits) {
  return type != nullptr && type->m_moveFactor < 0.0f;
}

// Doubles the incoming factor up to a cap of 1: 0.3 gives 0.6 and 0.7 gives 1. A factor of 1 or
// more passes unchanged, a negative one comes back doubled, and the aircraft bits give -99 before
// the factor is looked at. The speed and area outputs are not written.
float CVCapDismount::GetMovementFactor(float, float, float, float, int typeBits, CQorGameMap*, float factor,
                                       float*, int* blocked, CTerrain**) {
  if (typeBits & qor::vcap::kAircraft) return -99.0f;
  if (factor >= 1.0f) return factor;
  float f = 2.0f * factor;
  if (f > 1.0f) return 1.0f;
  // Zero becomes 0.3 and clears the blocked flag, so blocked must point to an int here.
  if (f == 0.0f) {
    *blocked = 0;
    return 0.3f;
  }
  return f;
}

void CVCapPersonnelCarrier::Serialize(CArchive& ar) {
  ar.Short(m_timeToMount);
  ar.Short(m_timeToDismount);
  ar.Short(m_numberOfDismounts);
  ar.Short(m_timeToOpen);
  ar.Short(m_timeToClose);
  ar.String(m_openPieceName);
}

void CVCapPersonnelCarrier::CollectPieceNames(std::vector<std::string>* names) {
  qor::AddPieceName(names, m_openPieceName);
}

bool CVCapPersonnelCarrier::ValidatePieces(std::string& report, const CPieceArray* pieces) {
  return qor::ReportPiece(report, pieces, "The Personnel Carrier Open Graphic, ", m_openPieceName);
}

void CVCapVehicleCarrier::Serialize(CArchive& ar) {
  CVCapPersonnelCarrier::Serialize(ar);
  ar.Short(m_carrierFlags);
  ar.Short(m_weightLimit);
  ar.Float(m_areaLimit);
  ar.String(m_loadedPieceName);
  ar.Flag(m_carriedUnitsCanFire);
  ar.Short(m_canFireLeftLimit);
  ar.Short(m_canFireRightLimit);
  ar.Flag(m_dismountMoving);
  ar.Flag(m_mountMoving);
}

void CVCapVehicleCarrier::CollectPieceNames(std::vector<std::string>* names) {
  qor::AddPieceName(names, m_openPieceName);
  qor::AddPieceName(names, m_loadedPieceName);
}

bool CVCapVehicleCarrier::ValidatePieces(std::string& report, const CPieceArray* pieces) {
  // Both names are checked whatever the first result is, so one call can report both.
  bool any = qor::ReportPiece(report, pieces, "The Personnel Carrier Open Graphic, ", m_openPieceName);
  if (qor::ReportPiece(report, pieces, "The Vehicle Carrier Loaded Graphic, ", m_loadedPieceName)) any = true;
  return any;
}

// Each flag takes one kind away: 0 leaves both, 0x80 vehicles only, 0x100 teams only, and 0x180
// nothing.
int CVCapVehicleCarrier::GetCarryKinds() const {
  int kinds = 0;
  if (!(m_carrierFlags & kNoDismounts)) kinds |= qor::vcap::kPersonnelCarrier;
  if (!(m_carrierFlags & kDismountsOnly)) kinds |= qor::vcap::kVehicleCarrier;
  return kinds;
}
