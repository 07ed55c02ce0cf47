/*
 * Declares one dialog per capability, each pairing control ids with public members that its
 * DoDataExchange connects. Dialogs with a piece button descend from CapabilityDialog and need
 * m_pieces set before they open; those without buttons of their own mostly derive from
 * DialogController directly. Control ids are unique only within one dialog, so the same number can
 * mean different things in two classes. Where a dialog inherits from another, though, both sets of
 * ids are in use together and must not overlap.
 */
#pragma once

#include <string>

#include "builder/equipedit/capability_dialog.h"

// The editors of the flat vehicle capabilities. The caller (the capability's
// Edit) presets the members from the capability, runs the dialog with
// qor::App().RunDialog and copies the members back only after OK.

class CPersonnelCarrierDialog : public qor::CapabilityDialog {
 public:
  // CVehicleCarrierDialog exchanges these ids beside its own, so a new one has to be free in both
  // classes.
  enum : int {
    kTimeToOpen = 1097,
    kTimeToMount = 1096,
    kTimeToDismount = 1095,
    kTimeToClose = 1094,
    kMaxDismounts = 1098,
    kOpenPiece = 1093,
    kOpenPieceButton = 1011,
  };
  std::string Caption() const override { return "Personnel Carrier Attribute"; }
  bool PressButton(int id) override;

  int m_timeToOpen = 0;
  int m_timeToMount = 0;
  int m_timeToDismount = 0;
  int m_timeToClose = 0;
  // Exchanged through kMaxDismounts.
  int m_numberOfDismounts = 0;
  std::string m_openPieceName;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

class CAmphibiousDialog : public qor::DialogController {
 public:
  // 1179 and 1180 are boxes here but number fields in the breacher; the two dialogs are separate,
  // so they do not clash.
  enum : int {
    kWaterOnly = 1498,
    kShallowOnly = 1179,
    kDeepOnly = 1180,
    kShallowSpeed = 1499,
    kDeepSpeed = 1500
  };
  std::string Caption() const override { return "Amphibious Attribute"; }

  // These flags are ints and the obstacle boxes below are bools; the exchange's Check is used with
  // both.
  int m_waterOnly = 0;
  int m_shallowWaterOnly = 0;
  int m_deepWaterOnly = 0;
  float m_shallowWaterSpeed = 0;
  float m_deepWaterSpeed = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// The four obstacle-type boxes of the breacher and the engineer, shown from
// the capability's obstacle-type word and rebuilt from them on OK, which
// refuses a word of 0.
class ObstacleTypesDialog : public qor::CapabilityDialog {
 public:
  enum : int { kMine = 1077, kTankDitch = 1078, kRoadCrater = 1079, kWire = 1080 };
  // What the caller sets beforehand and reads after OK. The default is not 0, a value OnOK would
  // never store.
  int m_obstacleTypes = 1;
  // Working state of the open dialog: OnInitDialog overwrites the four bools from m_obstacleTypes,
  // so setting them beforehand has no effect.
  bool m_mine = false;
  bool m_tankDitch = false;
  bool m_roadCrater = false;
  bool m_wire = false;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;
};

// Adds only three numbers; the handling of the obstacle word on opening and on OK is inherited
// unchanged.
class CBreacherDialog : public ObstacleTypesDialog {
 public:
  enum : int { kBreachSpeed = 1179, kBreachWidth = 1180, kDisableOdds = 1181 };
  std::string Caption() const override { return "Breacher Attribute"; }

  float m_breachSpeed = 0;
  int m_breachWidth = 0;
  // The exchange holds it to 0 through 100.
  int m_disableOdds = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

class CEmplaceDialog : public qor::CapabilityDialog {
 public:
  enum : int {
    kTimeToDisplace = 1174,
    kTimeToEmplace = 1175,
    kEmplacePiece = 1176,
    kEmplacePieceButton = 1177,
    kDirectFireRestrict = 1178,
  };
  std::string Caption() const override { return "Emplace Attribute"; }
  bool PressButton(int id) override;

  // Both times take any int, negative ones included.
  int m_timeToDisplace = 0;
  int m_timeToEmplace = 0;
  std::string m_emplacePieceName;
  int m_directFireRestrict = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// Combines the inherited obstacle boxes with piece and sound buttons. It overrides neither
// OnInitDialog nor OnOK, so the checks and the gathering of names come from ObstacleTypesDialog.
class CEngineerDialog : public ObstacleTypesDialog {
 public:
  enum : int {
    kBreachLength = 1182,
    // The same number as the breacher's width, declared separately because the two classes are
    // siblings and share only the obstacle ids.
    kBreachWidth = 1180,
    kTimeToBreach = 1187,
    kNumberBreaches = 1194,
    kBreachingPiece = 1188,
    kBreachingPieceButton = 1189,
    kNoBreachesPiece = 1190,
    kNoBreachesPieceButton = 1191,
    kBreachSound = 1192,
    kBreachSoundButton = 1193,
  };
  std::string Caption() const override { return "Engineer Attribute"; }
  bool PressButton(int id) override;

  int m_breachLength = 0;
  int m_breachWidth = 0;
  int m_timeToBreach = 0;
  // The exchange holds it to 0 through 1000.
  int m_numberBreaches = 0;
  // The names are stored as text, so reordering the piece or sound lists does not change what a
  // record refers to.
  std::string m_breachingPieceName;
  std::string m_noBreachesPieceName;
  std::string m_breachSoundName;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

class CObserverDialog : public qor::CapabilityDialog {
 public:
  enum : int {
    kRange = 1198,
    kMovingRange = 1197,
    kPercentIR = 1238,
    kPercentNightVision = 1063,
    kCoaxial = 1064,
    kOffsetX = 1199,
    kOffsetY = 1200,
    kLaserSpotPiece = 1196,
    kLaserSpotPieceButton = 1195,
  };
  std::string Caption() const override { return "Observer Attribute"; }
  bool PressButton(int id) override;

  int m_range = 0;
  int m_movingRange = 0;
  // This and the night vision percentage may be 0 to 200.
  int m_percentIR = 0;
  int m_percentNightVision = 0;
  int m_coaxial = 0;
  int m_spotOffsetX = 0;
  int m_spotOffsetY = 0;
  std::string m_laserSpotPieceName;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  // The laser spot is a cell of a piece list.
  std::vector<std::string> GatherPieceNames() const override { return qor::PieceListCellNames(m_pieces); }
};

// Has no piece or sound button, hence the plain base and no PressButton.
class CSmokerDialog : public qor::DialogController {
 public:
  enum : int {
    kRadius = 1236,
    // Exchanged with m_timeToLive, despite the different names.
    kDuration = 1237,
    kPercentIR = 1238,
    kTimeToRelease = 1177,
    kNumberOfSmoke = 1178,
    kBurstRelease = 1480,
  };
  std::string Caption() const override { return "Smoker Attribute"; }

  float m_radius = 0;
  int m_timeToLive = 0;
  int m_percentIR = 0;
  int m_timeToRelease = 0;
  int m_numberOfSmoke = 0;
  int m_burstRelease = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

class CFixedWingDialog : public qor::CapabilityDialog {
 public:
  enum : int {
    kAltitude = 1481,
    kSprintAltitude = 1482,
    kVTOL = 1483,
    // A piece's text and button ids follow no fixed order: the right turn has its button one below
    // the text, the left turn one above. Neither id can be worked out from the other.
    kRightTurnPiece = 1200,
    kRightTurnPieceButton = 1199,
    kLeftTurnPiece = 1484,
    kLeftTurnPieceButton = 1485,
  };
  std::string Caption() const override { return "Fixed Wing Attribute"; }
  bool PressButton(int id) override;

  int m_altitude = 0;
  int m_sprintAltitude = 0;
  int m_VTOL = 0;
  std::string m_rightTurnPieceName;
  std::string m_leftTurnPieceName;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

class CRotaryWingDialog : public qor::CapabilityDialog {
 public:
  enum : int {
    kAltitude = 1481,
    kSprintAltitude = 1482,
    // 1485 and 1484 are the left turn's button and text in the fixed-wing dialog, but an altitude
    // and a check box here. Code that handles ids has to know which dialog they came from.
    kDefiladeAltitude = 1485,
    kDefiladePopup = 1486,
    kLandWhenStopped = 1484,
    kPropellerPiece = 1487,
    kPropellerPieceButton = 1199,
  };
  std::string Caption() const override { return "Rotary Wing Attribute"; }
  bool PressButton(int id) override;

  int m_altitude = 0;
  int m_sprintAltitude = 0;
  int m_defiladeAltitude = 0;
  int m_defiladePopup = 0;
  int m_landWhenStopped = 0;
  std::string m_propellerPieceName;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

class CMineLayerDialog : public qor::DialogController {
 public:
  enum : int {
    kTimeToDeploy = 1489,
    kMaxRange = 1351,
    kLength = 1044,
    kWidth = 1015,
    kDensity = 1081,
    // Exchanged with m_numberOfMines.
    kNumberOfMinefields = 1179,
    kUseMinRange = 1488,
  };
  std::string Caption() const override { return "Mine Layer Attribute"; }

  int m_timeToDeploy = 0;
  int m_maxRange = 0;
  int m_length = 0;
  int m_width = 0;
  int m_density = 0;
  int m_numberOfMines = 0;
  int m_useMinRange = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// The four boxes and the four limits are exchanged independently; clearing a box does not reset
// any number.
class CLimitedMobilityDialog : public qor::DialogController {
 public:
  enum : int {
    kSlopeRestriction = 1509,
    kMoveReductionRestriction = 1510,
    kHeightRestriction = 1511,
    kBothRequired = 1181,
    kMaxSlope = 1512,
    kMinSlope = 1501,
    kMinMoveReduction = 1502,
    kMaxTerrainHeight = 1503,
  };
  std::string Caption() const override { return "Limited Mobility"; }

  int m_slopeRestriction = 0;
  int m_moveReductionRestriction = 0;
  int m_heightRestriction = 0;
  int m_bothRequired = 0;
  // The four limits start at -99, not 0. AnyFloat accepts negative numbers, so an untouched
  // default passes the check on OK.
  float m_maxSlope = -99.0f;
  float m_minSlope = -99.0f;
  float m_minMoveReduction = -99.0f;
  float m_maxTerrainHeight = -99.0f;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// The vehicle carrier: the personnel carrier's fields, the loaded piece, the
// fire limits and the carrier flag word shown as three radio groups and
// three limit boxes, rebuilt from them on OK.
class CVehicleCarrierDialog : public CPersonnelCarrierDialog {
 public:
  enum : int {
    kLoadedPiece = 1101,
    kLoadedPieceButton = 1012,
    kCanFire = 1511,
    kLeftLimit = 1102,
    kRightLimit = 1103,
    // The gaps after the radio ids fit the number of choices: 1501 has two and the next id is
    // 1503, while 1506 has three and the next is 1509. A new control should stay out of these
    // gaps.
    kProtection = 1501,  // radio group: "Unprotected", "Protected"
    kContainer = 1503,   // "Internal", "External"
    kWeightLimitBox = 1505,
    kAreaLimitBox = 1509,
    kNumberLimitBox = 1510,
    kDismounts = 1506,  // "No Restriction", "No Dismounts", "Dismounts Only"
    kWeightLimit = 1099,
    kAreaLimit = 1100,
    kDismountMoving = 1512,
    kMountMoving = 1513,
  };
  std::string Caption() const override { return "Vehicle Carrier Attribute"; }
  bool PressButton(int id) override;

  std::string m_loadedPieceName;
  int m_carriedUnitsCanFire = 0;
  // Both limits start at -99, which AnyInt lets through unchanged.
  int m_canFireLeftLimit = -99;
  int m_canFireRightLimit = -99;
  // The word the caller sets and reads back. The three radio positions and three limit boxes below
  // are derived from it when the dialog opens, so values preset in them are overwritten.
  int m_carrierFlags = 0;
  int m_protection = 0;
  int m_container = 0;
  int m_dismounts = 0;
  bool m_weightLimitOn = false;
  bool m_areaLimitOn = false;
  bool m_numberLimitOn = false;
  // The number is kept apart from its box: the box decides the bit in m_carrierFlags, and this
  // value is exchanged either way.
  int m_weightLimit = 0;
  float m_areaLimit = 0;
  int m_dismountMoving = 0;
  int m_mountMoving = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  // OnInitDialog and OnOK are a matched pair. A flag added to the dialog has to be decoded in the
  // first, exchanged, and encoded in the second; if the last step is left out, OK clears the bit.
  void OnInitDialog() override;
  bool OnOK() override;
};
