/*
 * Moves values between the controls and the members of the capability dialogs and answers their
 * piece and sound buttons. Each DoDataExchange serves both directions: UpdateData(true) reads the
 * controls and UpdateData(false) writes them. The obstacle and vehicle carrier dialogs also unpack
 * a flag word into boxes and radio choices in OnInitDialog and pack it again in OnOK. A
 * PressButton returns true for an id it knows, even if the user then chooses nothing.
 */
#include "builder/equipedit/capability_dialogs.h"

#include "common/app_services.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"

using qor::AnyFloat;
using qor::AnyInt;

// Also the first part of the vehicle carrier's exchange, so a field added here appears in that
// dialog too and needs a control there.
void CPersonnelCarrierDialog::DoDataExchange(qor::DataExchange& dx) {
  AnyInt(dx, kTimeToOpen, m_timeToOpen);
  AnyInt(dx, kTimeToMount, m_timeToMount);
  AnyInt(dx, kTimeToDismount, m_timeToDismount);
  AnyInt(dx, kTimeToClose, m_timeToClose);
  AnyInt(dx, kMaxDismounts, m_numberOfDismounts);
  dx.Text(kOpenPiece, m_openPieceName);
}

// False means only that the id is not handled here; CVehicleCarrierDialog relies on this when it
// passes on the ids it does not know.
bool CPersonnelCarrierDialog::PressButton(int id) {
  if (id != kOpenPieceButton) return false;
  ChoosePiece(m_openPieceName);
  return true;
}

void CAmphibiousDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Check(kWaterOnly, m_waterOnly);
  dx.Check(kShallowOnly, m_shallowWaterOnly);
  dx.Check(kDeepOnly, m_deepWaterOnly);
  AnyFloat(dx, kShallowSpeed, m_shallowWaterSpeed);
  AnyFloat(dx, kDeepSpeed, m_deepWaterSpeed);
}

// Exchanges the four boxes but not the word, which changes only in OnOK. A derived dialog has to
// call this from its own exchange, or the boxes would never be read or shown.
void ObstacleTypesDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Check(kMine, m_mine);
  dx.Check(kTankDitch, m_tankDitch);
  dx.Check(kRoadCrater, m_roadCrater);
  dx.Check(kWire, m_wire);
}

// Each box is set from its own bit, so a word with the mine and wire bits ticks exactly those two
// boxes.
void ObstacleTypesDialog::OnInitDialog() {
  m_mine = (m_obstacleTypes & qor::obstacle_kind::kMines) != 0;
  m_tankDitch = (m_obstacleTypes & qor::obstacle_kind::kTankDitches) != 0;
  m_roadCrater = (m_obstacleTypes & qor::obstacle_kind::kRoadCraters) != 0;
  m_wire = (m_obstacleTypes & qor::obstacle_kind::kWire) != 0;
  // The bools were set just now, so they have to be written to the controls; the call reaches the
  // derived exchange and refreshes its fields as well.
  UpdateData(false);
  // Gathers the piece names; skipping it would leave the piece buttons of the engineer with an
  // empty list.
  CapabilityDialog::OnInitDialog();
}

bool ObstacleTypesDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // Starts from nothing, so bits other than these four are lost on OK. Mine and wire ticked give
  // kMines | kWire.
  int word = m_mine ? qor::obstacle_kind::kMines : 0;
  if (m_roadCrater) word |= qor::obstacle_kind::kRoadCraters;
  if (m_tankDitch) word |= qor::obstacle_kind::kTankDitches;
  if (m_wire) word |= qor::obstacle_kind::kWire;
  if (word == 0) {
    qor::App().MessageBox("This attribute must specify at least one obstacle type", "Error!",
                          qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return false;
  }
  // Assigned last: after a failed check or the error box the old word is still in place and the
  // dialog stays open for a correction.
  m_obstacleTypes = word;
  return true;
}

void CBreacherDialog::DoDataExchange(qor::DataExchange& dx) {
  AnyFloat(dx, kBreachSpeed, m_breachSpeed);
  AnyInt(dx, kBreachWidth, m_breachWidth);
  // The odds are the one number here with limits, 0 to 100 inclusive; speed and width take the
  // full range.
  dx.Int(kDisableOdds, m_disableOdds, 0, 100);
  ObstacleTypesDialog::DoDataExchange(dx);
}

void CEmplaceDialog::DoDataExchange(qor::DataExchange& dx) {
  AnyInt(dx, kTimeToDisplace, m_timeToDisplace);
  AnyInt(dx, kTimeToEmplace, m_timeToEmplace);
  dx.Text(kEmplacePiece, m_emplacePieceName);
  dx.Check(kDirectFireRestrict, m_directFireRestrict);
}

bool CEmplaceDialog::PressButton(int id) {
  if (id != kEmplacePieceButton) return false;
  ChoosePiece(m_emplacePieceName);
  return true;
}

void CEngineerDialog::DoDataExchange(qor::DataExchange& dx) {
  AnyInt(dx, kBreachLength, m_breachLength);
  AnyInt(dx, kBreachWidth, m_breachWidth);
  AnyInt(dx, kTimeToBreach, m_timeToBreach);
  // Limited to 0 through 1000, unlike the lengths and times above.
  dx.Int(kNumberBreaches, m_numberBreaches, 0, 1000);
  dx.Text(kBreachingPiece, m_breachingPieceName);
  dx.Text(kNoBreachesPiece, m_noBreachesPieceName);
  dx.Text(kBreachSound, m_breachSoundName);
  ObstacleTypesDialog::DoDataExchange(dx);
}

// Both piece buttons offer the same names and differ only in the member they fill.
bool CEngineerDialog::PressButton(int id) {
  switch (id) {
    case kBreachingPieceButton: ChoosePiece(m_breachingPieceName); return true;
    case kNoBreachesPieceButton: ChoosePiece(m_noBreachesPieceName); return true;
    case kBreachSoundButton: ChooseSound(m_breachSoundName); return true;
    default: return false;
  }
}

void CObserverDialog::DoDataExchange(qor::DataExchange& dx) {
  AnyInt(dx, kRange, m_range);
  AnyInt(dx, kMovingRange, m_movingRange);
  // Up to 200 is accepted here and for night vision, so values above 100 are valid input.
  dx.Int(kPercentIR, m_percentIR, 0, 200);
  dx.Int(kPercentNightVision, m_percentNightVision, 0, 200);
  dx.Check(kCoaxial, m_coaxial);
  AnyInt(dx, kOffsetX, m_spotOffsetX);
  AnyInt(dx, kOffsetY, m_spotOffsetY);
  dx.Text(kLaserSpotPiece, m_laserSpotPieceName);
}

bool CObserverDialog::PressButton(int id) {
  if (id != kLaserSpotPieceButton) return false;
  // Offers the cells of the piece lists rather than single pieces, because this class overrides
  // GatherPieceNames.
  ChoosePiece(m_laserSpotPieceName);
  return true;
}

void CSmokerDialog::DoDataExchange(qor::DataExchange& dx) {
  AnyFloat(dx, kRadius, m_radius);
  AnyInt(dx, kDuration, m_timeToLive);
  // Takes any int, while the observer's field of the same name stops at 200.
  AnyInt(dx, kPercentIR, m_percentIR);
  AnyInt(dx, kTimeToRelease, m_timeToRelease);
  AnyInt(dx, kNumberOfSmoke, m_numberOfSmoke);
  dx.Check(kBurstRelease, m_burstRelease);
}

void CFixedWingDialog::DoDataExchange(qor::DataExchange& dx) {
  AnyInt(dx, kAltitude, m_altitude);
  AnyInt(dx, kSprintAltitude, m_sprintAltitude);
  dx.Check(kVTOL, m_VTOL);
  dx.Text(kRightTurnPiece, m_rightTurnPieceName);
  dx.Text(kLeftTurnPiece, m_leftTurnPieceName);
}

bool CFixedWingDialog::PressButton(int id) {
  switch (id) {
    case kRightTurnPieceButton: ChoosePiece(m_rightTurnPieceName); return true;
    case kLeftTurnPieceButton: ChoosePiece(m_leftTurnPieceName); return true;
    default: return false;
  }
}

void CRotaryWingDialog::DoDataExchange(qor::DataExchange& dx) {
  AnyInt(dx, kAltitude, m_altitude);
  AnyInt(dx, kSprintAltitude, m_sprintAltitude);
  AnyInt(dx, kDefiladeAltitude, m_defiladeAltitude);
  dx.Check(kDefiladePopup, m_defiladePopup);
  dx.Check(kLandWhenStopped, m_landWhenStopped);
  dx.Text(kPropellerPiece, m_propellerPieceName);
}

bool CRotaryWingDialog::PressButton(int id) {
  if (id != kPropellerPieceButton) return false;
  ChoosePiece(m_propellerPieceName);
  return true;
}

void CMineLayerDialog::DoDataExchange(qor::DataExchange& dx) {
  AnyInt(dx, kTimeToDeploy, m_timeToDeploy);
  AnyInt(dx, kMaxRange, m_maxRange);
  AnyInt(dx, kLength, m_length);
  AnyInt(dx, kWidth, m_width);
  AnyInt(dx, kDensity, m_density);
  // The control id speaks of minefields and the member of mines; they are the two ends of one
  // value.
  AnyInt(dx, kNumberOfMinefields, m_numberOfMines);
  dx.Check(kUseMinRange, m_useMinRange);
}

void CLimitedMobilityDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Check(kSlopeRestriction, m_slopeRestriction);
  dx.Check(kMoveReductionRestriction, m_moveReductionRestriction);
  dx.Check(kHeightRestriction, m_heightRestriction);
  dx.Check(kBothRequired, m_bothRequired);
  AnyFloat(dx, kMaxSlope, m_maxSlope);
  AnyFloat(dx, kMinSlope, m_minSlope);
  AnyFloat(dx, kMinMoveReduction, m_minMoveReduction);
  AnyFloat(dx, kMaxTerrainHeight, m_maxTerrainHeight);
}

// The personnel carrier's fields go through the base call. The flag word itself is not exchanged,
// only the radio positions and boxes that OnOK builds it from.
void CVehicleCarrierDialog::DoDataExchange(qor::DataExchange& dx) {
  CPersonnelCarrierDialog::DoDataExchange(dx);
  dx.Text(kLoadedPiece, m_loadedPieceName);
  dx.Check(kCanFire, m_carriedUnitsCanFire);
  AnyInt(dx, kLeftLimit, m_canFireLeftLimit);
  AnyInt(dx, kRightLimit, m_canFireRightLimit);
  dx.Radio(kProtection, m_protection);
  dx.Radio(kContainer, m_container);
  dx.Check(kWeightLimitBox, m_weightLimitOn);
  dx.Check(kAreaLimitBox, m_areaLimitOn);
  dx.Check(kNumberLimitBox, m_numberLimitOn);
  dx.Radio(kDismounts, m_dismounts);
  // The weight and area limits are exchanged whether or not their boxes are ticked, so a number
  // typed beside an empty box is kept.
  AnyInt(dx, kWeightLimit, m_weightLimit);
  AnyFloat(dx, kAreaLimit, m_areaLimit);
  dx.Check(kDismountMoving, m_dismountMoving);
  dx.Check(kMountMoving, m_mountMoving);
}

void CVehicleCarrierDialog::OnInitDialog() {
  CapabilityDialog::OnInitDialog();
  using C = CVCapVehicleCarrier;
  m_container = (m_carrierFlags & C::kExternalContainer) ? 1 : 0;
  // The result is the position in the radio group: 1 for kNoDismounts, 2 for kDismountsOnly, 0 for
  // neither. If both bits are set, kNoDismounts wins and OK then writes that bit alone.
  m_dismounts = (m_carrierFlags & C::kNoDismounts) ? 1 : (m_carrierFlags & C::kDismountsOnly) ? 2 : 0;
  m_protection = (m_carrierFlags & C::kProtected) ? 1 : 0;
  m_weightLimitOn = (m_carrierFlags & C::kWeightLimit) != 0;
  m_areaLimitOn = (m_carrierFlags & C::kAreaLimit) != 0;
  m_numberLimitOn = (m_carrierFlags & C::kNumberLimit) != 0;
  // Has to follow the decoding, since it shows the positions and boxes just worked out.
  UpdateData(false);
}

bool CVehicleCarrierDialog::OnOK() {
  if (!UpdateData(true)) return false;
  using C = CVCapVehicleCarrier;
  // Built anew: bits the dialog does not show are not kept.
  int word = m_container == 1 ? C::kExternalContainer : C::kInternal;
  // The reverse of the decoding in OnInitDialog; position 0 adds no bit, which is how "No
  // Restriction" is stored.
  if (m_dismounts == 1) word |= C::kNoDismounts;
  if (m_dismounts == 2) word |= C::kDismountsOnly;
  // For example External, "Dismounts Only", Protected and a ticked area box give
  // kExternalContainer | kDismountsOnly | kProtected | kAreaLimit.
  word |= m_protection == 1 ? C::kProtected : C::kUnprotected;
  if (m_areaLimitOn) word |= C::kAreaLimit;
  if (m_numberLimitOn) word |= C::kNumberLimit;
  if (m_weightLimitOn) word |= C::kWeightLimit;
  m_carrierFlags = word;
  return true;
}

bool CVehicleCarrierDialog::PressButton(int id) {
  if (id == kLoadedPieceButton) {
    ChoosePiece(m_loadedPieceName);
    return true;
  }
  // Leaves the opening piece's button, and the refusal of unknown ids, to the base class.
  return CPersonnelCarrierDialog::PressButton(id);
}
