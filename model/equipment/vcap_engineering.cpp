/*
 * Saves and loads five engineering capabilities field by field, and checks the graphics and the
 * sound that two of them name. The archive calls pass no field names, so their order and kind are
 * the format: a record loads correctly only through the same sequence that saved it.
 */
#include "model/equipment/vcap_engineering.h"

#include "model/equipment/equipment_refs.h"
#include "model/equipment/sound_manager.h"

QOR_IMPLEMENT_SERIAL(CVCapEmplace, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapBreacher, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapEngineer, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapMineLayer, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapSmoker, CVehicleCapability, 1)

void CVCapEmplace::Serialize(CArchive& ar) {
  ar.Short(m_timeToEmplace);
  ar.Short(m_timeToDisplace);
  ar.Flag(m_directFireRestrict);
  ar.String(m_emplacePieceName);
}

void CVCapEmplace::CollectPieceNames(std::vector<std::string>* names) {
  qor::AddPieceName(names, m_emplacePieceName);
}

bool CVCapEmplace::ValidatePieces(std::string& report, const CPieceArray* pieces) {
  return qor::ReportPiece(report, pieces, "The Emplace Graphic, ", m_emplacePieceName);
}

void CVCapBreacher::Serialize(CArchive& ar) {
  // The breacher starts with a Float speed where the engineer below starts with a Short length, so
  // neither record can be read as the other, although both hold a width and obstacle types.
  ar.Float(m_breachSpeed);
  ar.Short(m_breachWidth);
  ar.Short(m_obstacleTypes);
  ar.Short(m_disableOdds);
}

void CVCapEngineer::Serialize(CArchive& ar) {
  ar.Short(m_breachLength);
  ar.Short(m_breachWidth);
  ar.Short(m_obstacleTypes);
  ar.Short(m_timeToBreach);
  ar.Short(m_numberBreaches);
  // The sound name comes before the two graphics. All three are strings, so exchanged calls would
  // compile and load names into the wrong fields.
  ar.String(m_breachSoundName);
  ar.String(m_breachingPieceName);
  ar.String(m_noBreachesPieceName);
}

void CVCapEngineer::CollectPieceNames(std::vector<std::string>* names) {
  qor::AddPieceName(names, m_noBreachesPieceName);
  qor::AddPieceName(names, m_breachingPieceName);
}

bool CVCapEngineer::ValidatePieces(std::string& report, const CPieceArray* pieces) {
  bool any = qor::ReportPiece(report, pieces, "The Engineer Breaching Graphic , ", m_breachingPieceName);
  // Checked even when the first graphic was already reported, so one call can cover both.
  if (qor::ReportPiece(report, pieces, "The Engineer No Breaches Available Graphic , ",
                       m_noBreachesPieceName)) {
    any = true;
  }
  return any;
}

bool CVCapEngineer::ValidateSounds(std::string& report) {
  // Names the vehicle list as the one to check; the weapon and artillery lists are separate.
  return qor::ReportSound(report, CSoundManager::kVehicleList, "The Engineer Breach Sound, ",
                          m_breachSoundName);
}

// The stored order differs from the declared one: the reserved pair sits
// before the number of minefields.
void CVCapMineLayer::Serialize(CArchive& ar) {
  ar.Short(m_timeToDeploy);
  ar.Flag(m_useMinRange);
  ar.Short(m_maxRange);
  ar.Short(m_length);
  ar.Short(m_width);
  ar.Short(m_density);
  // Without this pair, loading would take the stored flag for m_numberOfMines.
  ar.Flag(m_reservedFlag);
  ar.Short(m_reservedValue);
  ar.Short(m_numberOfMines);
}

void CVCapSmoker::Serialize(CArchive& ar) {
  ar.Float(m_radius);
  ar.Short(m_timeToLive);
  ar.Short(m_percentIR);
  ar.Short(m_timeToRelease);
  ar.Short(m_numberOfSmoke);
  // The one Flag of this record; the whole numbers use Short and the radius Float.
  ar.Flag(m_burstRelease);
}
