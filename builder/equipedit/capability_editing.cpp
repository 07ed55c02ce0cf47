/*
 * Opens the dialog that matches a vehicle capability's type bit and copies the edited values back
 * once the user confirms. EditCapabilityInDialog picks the kind, casts to its class and for most
 * kinds ends in Run, which presets a dialog, shows it and writes back after OK. The turret,
 * indirect-fire and ammunition-carrier kinds go to functions declared in other headers instead.
 * The radar kinds stack their copying, the wider ones calling the helper of the narrower one
 * first. No state is kept between calls; the database supplies piece lists here and is otherwise
 * just passed on.
 */
#include "builder/equipedit/capability_editing.h"

#include "builder/equipedit/ammo_carrier_dialog.h"
#include "builder/equipedit/capability_dialogs.h"
#include "builder/equipedit/indirect_fire_dialog.h"
#include "builder/equipedit/radar_dialogs.h"
#include "builder/equipedit/turret_dialog.h"
#include "common/app_services.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vcap_turret.h"

namespace qor {

namespace {

// A null database gives a null list, so the fill steps need no check of their own and the stored
// piece names are still copied.
const CPieceArray* Pieces(CQorDatabase* db) { return db ? db->GetPieceList() : nullptr; }
// The aircraft and the observer offer pieces only once the list is loaded.
const CPieceArray* LoadedPieces(CQorDatabase* db) {
  // The whole && test guards the call: a null db stops before ArePiecesLoaded is reached, and a
  // list that is not loaded yet looks the same to the dialog as no database at all.
  return db && db->ArePiecesLoaded() ? db->GetPieceList() : nullptr;
}

// Runs the dialog; the members go back to the capability only after OK.
template <class Dialog, class Cap, class Fill, class Back>
bool Run(Cap& cap, Fill fill, Back back) {
  // A new dialog for each call, so nothing typed in an earlier, cancelled edit can show up again.
  // It is built without arguments; a dialog that needs the database in its constructor cannot go
  // through Run.
  Dialog dlg;
  // Must come before RunDialog: the radar dialogs choose their captions and check boxes from
  // members set here while they start up.
  fill(dlg, cap);
  // On a false answer the edited values die with dlg and cap has not been touched, so a cancelled
  // edit needs no undo.
  if (!App().RunDialog(dlg)) return false;
  back(dlg, cap);
  return true;
}

// A value needs its line in both lambdas. Without the fill line for m_numberOfDismounts, a stored
// 8 would be replaced on OK by whatever the dialog starts with; without the back line, the user's
// new number would be lost.
bool EditPersonnelCarrier(CVCapPersonnelCarrier& c, CQorDatabase* db) {
  return Run<CPersonnelCarrierDialog>(
      c,
      [db](CPersonnelCarrierDialog& d, CVCapPersonnelCarrier& c) {
        // The dialog receives only a pointer to the database's list, so the database has to stay
        // alive while the dialog runs. There is no matching line in the back step, as the list is
        // an aid for choosing and not part of the capability.
        d.m_pieces = Pieces(db);
        d.m_timeToOpen = c.m_timeToOpen;
        d.m_timeToMount = c.m_timeToMount;
        d.m_timeToDismount = c.m_timeToDismount;
        d.m_timeToClose = c.m_timeToClose;
        d.m_numberOfDismounts = c.m_numberOfDismounts;
        d.m_openPieceName = c.m_openPieceName;
      },
      [](CPersonnelCarrierDialog& d, CVCapPersonnelCarrier& c) {
        c.m_timeToOpen = d.m_timeToOpen;
        c.m_timeToMount = d.m_timeToMount;
        c.m_timeToDismount = d.m_timeToDismount;
        c.m_timeToClose = d.m_timeToClose;
        c.m_numberOfDismounts = d.m_numberOfDismounts;
        c.m_openPieceName = d.m_openPieceName;
      });
}

// The first six values repeat those of EditPersonnelCarrier, but the two share no helper, so a
// change to how those are handled has to be made in both functions.
bool EditVehicleCarrier(CVCapVehicleCarrier& c, CQorDatabase* db) {
  return Run<CVehicleCarrierDialog>(
      c,
      [db](CVehicleCarrierDialog& d, CVCapVehicleCarrier& c) {
        d.m_pieces = Pieces(db);
        d.m_timeToOpen = c.m_timeToOpen;
        d.m_timeToMount = c.m_timeToMount;
        d.m_timeToDismount = c.m_timeToDismount;
        d.m_timeToClose = c.m_timeToClose;
        d.m_numberOfDismounts = c.m_numberOfDismounts;
        d.m_openPieceName = c.m_openPieceName;
        d.m_loadedPieceName = c.m_loadedPieceName;
        d.m_carriedUnitsCanFire = c.m_carriedUnitsCanFire;
        // The limits are copied whatever m_carriedUnitsCanFire holds, in both directions, so this
        // function does not lose a stored arc when the flag is switched off.
        d.m_canFireLeftLimit = c.m_canFireLeftLimit;
        d.m_canFireRightLimit = c.m_canFireRightLimit;
        d.m_carrierFlags = c.m_carrierFlags;
        d.m_weightLimit = c.m_weightLimit;
        d.m_areaLimit = c.m_areaLimit;
        d.m_dismountMoving = c.m_dismountMoving;
        d.m_mountMoving = c.m_mountMoving;
      },
      [](CVehicleCarrierDialog& d, CVCapVehicleCarrier& c) {
        c.m_timeToOpen = d.m_timeToOpen;
        c.m_timeToMount = d.m_timeToMount;
        c.m_timeToDismount = d.m_timeToDismount;
        c.m_timeToClose = d.m_timeToClose;
        c.m_numberOfDismounts = d.m_numberOfDismounts;
        c.m_openPieceName = d.m_openPieceName;
        c.m_loadedPieceName = d.m_loadedPieceName;
        c.m_carriedUnitsCanFire = d.m_carriedUnitsCanFire;
        c.m_canFireLeftLimit = d.m_canFireLeftLimit;
        c.m_canFireRightLimit = d.m_canFireRightLimit;
        c.m_carrierFlags = d.m_carrierFlags;
        c.m_weightLimit = d.m_weightLimit;
        c.m_areaLimit = d.m_areaLimit;
        c.m_dismountMoving = d.m_dismountMoving;
        c.m_mountMoving = d.m_mountMoving;
      });
}

// There is no piece among these values, hence no database parameter. The three water flags travel
// independently, just as the dialog leaves them; no rule between them is applied here.
bool EditAmphibious(CVCapAmphibious& c) {
  return Run<CAmphibiousDialog>(
      c,
      [](CAmphibiousDialog& d, CVCapAmphibious& c) {
        d.m_waterOnly = c.m_waterOnly;
        d.m_shallowWaterOnly = c.m_shallowWaterOnly;
        d.m_deepWaterOnly = c.m_deepWaterOnly;
        d.m_shallowWaterSpeed = c.m_shallowWaterSpeed;
        d.m_deepWaterSpeed = c.m_deepWaterSpeed;
      },
      [](CAmphibiousDialog& d, CVCapAmphibious& c) {
        c.m_waterOnly = d.m_waterOnly;
        c.m_shallowWaterOnly = d.m_shallowWaterOnly;
        c.m_deepWaterOnly = d.m_deepWaterOnly;
        c.m_shallowWaterSpeed = d.m_shallowWaterSpeed;
        c.m_deepWaterSpeed = d.m_deepWaterSpeed;
      });
}

// The width and obstacle types also occur in EditEngineer, but on an unrelated parameter type, so
// the two functions are kept in step by hand.
bool EditBreacher(CVCapBreacher& c) {
  return Run<CBreacherDialog>(
      c,
      [](CBreacherDialog& d, CVCapBreacher& c) {
        d.m_breachSpeed = c.m_breachSpeed;
        d.m_breachWidth = c.m_breachWidth;
        d.m_disableOdds = c.m_disableOdds;
        d.m_obstacleTypes = c.m_obstacleTypes;
      },
      [](CBreacherDialog& d, CVCapBreacher& c) {
        c.m_breachSpeed = d.m_breachSpeed;
        c.m_breachWidth = d.m_breachWidth;
        c.m_disableOdds = d.m_disableOdds;
        c.m_obstacleTypes = d.m_obstacleTypes;
      });
}

// Uses Pieces and not LoadedPieces, so the list is handed over without asking whether loading has
// finished.
bool EditEmplace(CVCapEmplace& c, CQorDatabase* db) {
  return Run<CEmplaceDialog>(
      c,
      [db](CEmplaceDialog& d, CVCapEmplace& c) {
        d.m_pieces = Pieces(db);
        d.m_timeToDisplace = c.m_timeToDisplace;
        d.m_timeToEmplace = c.m_timeToEmplace;
        d.m_emplacePieceName = c.m_emplacePieceName;
        d.m_directFireRestrict = c.m_directFireRestrict;
      },
      [](CEmplaceDialog& d, CVCapEmplace& c) {
        c.m_timeToDisplace = d.m_timeToDisplace;
        c.m_timeToEmplace = d.m_timeToEmplace;
        c.m_emplacePieceName = d.m_emplacePieceName;
        c.m_directFireRestrict = d.m_directFireRestrict;
      });
}

// Three names are carried here, one sound and two pieces, but only the piece list is supplied; the
// dialog gets no list of sounds from this function.
bool EditEngineer(CVCapEngineer& c, CQorDatabase* db) {
  return Run<CEngineerDialog>(
      c,
      [db](CEngineerDialog& d, CVCapEngineer& c) {
        d.m_pieces = Pieces(db);
        d.m_breachLength = c.m_breachLength;
        d.m_breachWidth = c.m_breachWidth;
        d.m_obstacleTypes = c.m_obstacleTypes;
        d.m_timeToBreach = c.m_timeToBreach;
        d.m_numberBreaches = c.m_numberBreaches;
        d.m_breachSoundName = c.m_breachSoundName;
        d.m_breachingPieceName = c.m_breachingPieceName;
        d.m_noBreachesPieceName = c.m_noBreachesPieceName;
      },
      [](CEngineerDialog& d, CVCapEngineer& c) {
        c.m_breachLength = d.m_breachLength;
        c.m_breachWidth = d.m_breachWidth;
        c.m_obstacleTypes = d.m_obstacleTypes;
        c.m_timeToBreach = d.m_timeToBreach;
        c.m_numberBreaches = d.m_numberBreaches;
        c.m_breachSoundName = d.m_breachSoundName;
        c.m_breachingPieceName = d.m_breachingPieceName;
        c.m_noBreachesPieceName = d.m_noBreachesPieceName;
      });
}

bool EditObserver(CVCapObserver& c, CQorDatabase* db) {
  return Run<CObserverDialog>(
      c,
      [db](CObserverDialog& d, CVCapObserver& c) {
        // Null until the pieces are loaded. m_laserSpotPieceName is copied regardless, so an
        // observer edited before that point is still preset with its stored piece name.
        d.m_pieces = LoadedPieces(db);
        d.m_range = c.m_range;
        d.m_movingRange = c.m_movingRange;
        d.m_percentIR = c.m_percentIR;
        d.m_percentNightVision = c.m_percentNightVision;
        d.m_coaxial = c.m_coaxial;
        d.m_spotOffsetX = c.m_spotOffsetX;
        d.m_spotOffsetY = c.m_spotOffsetY;
        d.m_laserSpotPieceName = c.m_laserSpotPieceName;
      },
      [](CObserverDialog& d, CVCapObserver& c) {
        c.m_range = d.m_range;
        c.m_movingRange = d.m_movingRange;
        c.m_percentIR = d.m_percentIR;
        c.m_percentNightVision = d.m_percentNightVision;
        c.m_coaxial = d.m_coaxial;
        c.m_spotOffsetX = d.m_spotOffsetX;
        c.m_spotOffsetY = d.m_spotOffsetY;
        c.m_laserSpotPieceName = d.m_laserSpotPieceName;
      });
}

// The count, the times and m_burstRelease are copied as they stand, with no adjustment of one to
// another; what the dialog holds at OK is what the capability gets.
bool EditSmoker(CVCapSmoker& c) {
  return Run<CSmokerDialog>(
      c,
      [](CSmokerDialog& d, CVCapSmoker& c) {
        d.m_radius = c.m_radius;
        d.m_timeToLive = c.m_timeToLive;
        d.m_percentIR = c.m_percentIR;
        d.m_timeToRelease = c.m_timeToRelease;
        d.m_numberOfSmoke = c.m_numberOfSmoke;
        d.m_burstRelease = c.m_burstRelease;
      },
      [](CSmokerDialog& d, CVCapSmoker& c) {
        c.m_radius = d.m_radius;
        c.m_timeToLive = d.m_timeToLive;
        c.m_percentIR = d.m_percentIR;
        c.m_timeToRelease = d.m_timeToRelease;
        c.m_numberOfSmoke = d.m_numberOfSmoke;
        c.m_burstRelease = d.m_burstRelease;
      });
}

// The database is needed only for the two turn pieces. Left and right have the same type on both
// sides, so a crossed assignment would compile and silently swap them.
bool EditFixedWing(CVCapFixedWing& c, CQorDatabase* db) {
  return Run<CFixedWingDialog>(
      c,
      [db](CFixedWingDialog& d, CVCapFixedWing& c) {
        d.m_pieces = LoadedPieces(db);
        d.m_altitude = c.m_altitude;
        d.m_sprintAltitude = c.m_sprintAltitude;
        d.m_VTOL = c.m_VTOL;
        d.m_rightTurnPieceName = c.m_rightTurnPieceName;
        d.m_leftTurnPieceName = c.m_leftTurnPieceName;
      },
      [](CFixedWingDialog& d, CVCapFixedWing& c) {
        c.m_altitude = d.m_altitude;
        c.m_sprintAltitude = d.m_sprintAltitude;
        c.m_VTOL = d.m_VTOL;
        c.m_rightTurnPieceName = d.m_rightTurnPieceName;
        c.m_leftTurnPieceName = d.m_leftTurnPieceName;
      });
}

// Differs from the fixed-wing edit in its hover values and its single piece, so it has its own
// pair of lambdas although both altitudes are shared by name.
bool EditRotaryWing(CVCapRotaryWing& c, CQorDatabase* db) {
  return Run<CRotaryWingDialog>(
      c,
      [db](CRotaryWingDialog& d, CVCapRotaryWing& c) {
        d.m_pieces = LoadedPieces(db);
        d.m_altitude = c.m_altitude;
        d.m_sprintAltitude = c.m_sprintAltitude;
        d.m_defiladeAltitude = c.m_defiladeAltitude;
        d.m_defiladePopup = c.m_defiladePopup;
        d.m_landWhenStopped = c.m_landWhenStopped;
        d.m_propellerPieceName = c.m_propellerPieceName;
      },
      [](CRotaryWingDialog& d, CVCapRotaryWing& c) {
        c.m_altitude = d.m_altitude;
        c.m_sprintAltitude = d.m_sprintAltitude;
        c.m_defiladeAltitude = d.m_defiladeAltitude;
        c.m_defiladePopup = d.m_defiladePopup;
        c.m_landWhenStopped = d.m_landWhenStopped;
        c.m_propellerPieceName = d.m_propellerPieceName;
      });
}

bool EditMineLayer(CVCapMineLayer& c) {
  // The two stored values the dialog does not show pass through.
  return Run<CMineLayerDialog>(
      c,
      [](CMineLayerDialog& d, CVCapMineLayer& c) {
        d.m_timeToDeploy = c.m_timeToDeploy;
        d.m_maxRange = c.m_maxRange;
        d.m_length = c.m_length;
        d.m_width = c.m_width;
        d.m_density = c.m_density;
        d.m_numberOfMines = c.m_numberOfMines;
        d.m_useMinRange = c.m_useMinRange;
      },
      [](CMineLayerDialog& d, CVCapMineLayer& c) {
        c.m_timeToDeploy = d.m_timeToDeploy;
        c.m_maxRange = d.m_maxRange;
        c.m_length = d.m_length;
        c.m_width = d.m_width;
        c.m_density = d.m_density;
        c.m_numberOfMines = d.m_numberOfMines;
        c.m_useMinRange = d.m_useMinRange;
      });
}

// Thresholds are copied even when their restriction flag is off. A stored m_maxSlope of 30
// therefore survives switching m_slopeRestriction off, unless the dialog itself alters it, and is
// there again when the flag returns.
bool EditLimitedMobility(CVCapLimitedMobility& c) {
  return Run<CLimitedMobilityDialog>(
      c,
      [](CLimitedMobilityDialog& d, CVCapLimitedMobility& c) {
        d.m_slopeRestriction = c.m_slopeRestriction;
        d.m_moveReductionRestriction = c.m_moveReductionRestriction;
        d.m_heightRestriction = c.m_heightRestriction;
        d.m_bothRequired = c.m_bothRequired;
        d.m_maxSlope = c.m_maxSlope;
        d.m_minSlope = c.m_minSlope;
        d.m_minMoveReduction = c.m_minMoveReduction;
        d.m_maxTerrainHeight = c.m_maxTerrainHeight;
      },
      [](CLimitedMobilityDialog& d, CVCapLimitedMobility& c) {
        c.m_slopeRestriction = d.m_slopeRestriction;
        c.m_moveReductionRestriction = d.m_moveReductionRestriction;
        c.m_heightRestriction = d.m_heightRestriction;
        c.m_bothRequired = d.m_bothRequired;
        c.m_maxSlope = d.m_maxSlope;
        c.m_minSlope = d.m_minSlope;
        c.m_minMoveReduction = d.m_minMoveReduction;
        c.m_maxTerrainHeight = d.m_maxTerrainHeight;
      });
}

// The first target group of every radar dialog.
void FillRadar(CRadarDialog& d, const CVCapRadar& c) {
  // Goes one way only. The dialogs compare it to choose captions and group titles, and it
  // identifies the capability's class, so BackRadar leaves it alone.
  d.m_typeBit = c.GetTypeBit();
  d.m_isDetectible = c.m_isDetectible;
  d.m_signatureStrength = c.m_signatureStrength;
  d.m_isAlwaysOn = c.m_isAlwaysOn;
  d.m_radiateWhenMovingOnly = c.m_radiateWhenMovingOnly;
  d.m_rightLimit = c.m_rightLimit;
  d.m_leftLimit = c.m_leftLimit;
  d.m_range = c.m_range;
  // The names differ on the two sides, here and for the second group, so a search for one spelling
  // finds only half of the path.
  d.m_identificationRange = c.m_possitiveIdentificationRange;
  d.m_ignoreTerrain = c.m_ignoreTerrain;
  d.m_ignoreLOS = c.m_ignoreLOS;
  d.m_detectMovingOnly = c.m_detectMovingOnly;
}

// Returns eleven of the twelve values FillRadar sets, all but the type bit. It works through base
// references, which lets the water, air and detector dialogs reuse it for their common part.
void BackRadar(const CRadarDialog& d, CVCapRadar& c) {
  c.m_isDetectible = d.m_isDetectible;
  c.m_signatureStrength = d.m_signatureStrength;
  c.m_isAlwaysOn = d.m_isAlwaysOn;
  c.m_radiateWhenMovingOnly = d.m_radiateWhenMovingOnly;
  c.m_rightLimit = d.m_rightLimit;
  c.m_leftLimit = d.m_leftLimit;
  c.m_range = d.m_range;
  c.m_possitiveIdentificationRange = d.m_identificationRange;
  c.m_ignoreTerrain = d.m_ignoreTerrain;
  c.m_ignoreLOS = d.m_ignoreLOS;
  c.m_detectMovingOnly = d.m_detectMovingOnly;
}

// Adds the seven values of the second target group, marked by the suffix 2, to the twelve from
// FillRadar. Dropping a suffix on one side would compile and mix the groups, since each pair has
// the same meaning.
void FillWater(CWaterRadarDialog& d, const CVCapWaterRadar& c) {
  FillRadar(d, c);
  d.m_rightLimit2 = c.m_rightLimit2;
  d.m_leftLimit2 = c.m_leftLimit2;
  d.m_range2 = c.m_range2;
  d.m_identificationRange2 = c.m_possitiveIdentificationRange2;
  d.m_ignoreTerrain2 = c.m_ignoreTerrain2;
  d.m_ignoreLOS2 = c.m_ignoreLOS2;
  d.m_detectMovingOnly2 = c.m_detectMovingOnly2;
}

void BackWater(const CWaterRadarDialog& d, CVCapWaterRadar& c) {
  // Without this call the first group and the emission values would be lost on OK for the water,
  // counterfire and air radars, as their callers rely on BackWater alone.
  BackRadar(d, c);
  c.m_rightLimit2 = d.m_rightLimit2;
  c.m_leftLimit2 = d.m_leftLimit2;
  c.m_range2 = d.m_range2;
  c.m_possitiveIdentificationRange2 = d.m_identificationRange2;
  c.m_ignoreTerrain2 = d.m_ignoreTerrain2;
  c.m_ignoreLOS2 = d.m_ignoreLOS2;
  c.m_detectMovingOnly2 = d.m_detectMovingOnly2;
}

// The widest of the radar edits: 19 values arrive through FillWater and four altitudes are added
// here, one minimum and one maximum for each target group.
bool EditAirRadar(CVCapAirRadar& c) {
  return Run<CAirRadarDialog>(
      c,
      [](CAirRadarDialog& d, CVCapAirRadar& c) {
        FillWater(d, c);
        d.m_minDetectAltitude = c.m_minDetectAltitude;
        d.m_maxDetectAltitude = c.m_maxDetectAltitude;
        d.m_minDetectAltitude2 = c.m_minDetectAltitude2;
        d.m_maxDetectAltitude2 = c.m_maxDetectAltitude2;
      },
      [](CAirRadarDialog& d, CVCapAirRadar& c) {
        BackWater(d, c);
        c.m_minDetectAltitude = d.m_minDetectAltitude;
        c.m_maxDetectAltitude = d.m_maxDetectAltitude;
        c.m_minDetectAltitude2 = d.m_minDetectAltitude2;
        c.m_maxDetectAltitude2 = d.m_maxDetectAltitude2;
      });
}

// Builds on FillRadar directly, not on FillWater, because a detector has a single target group.
bool EditRadarDetector(CVCapRadarDetector& c) {
  return Run<CRadarDetectorDialog>(
      c,
      [](CRadarDetectorDialog& d, CVCapRadarDetector& c) {
        FillRadar(d, c);
        // Has to be set before the dialog starts, which splits this word into one check box per
        // radar kind. On OK the dialog joins the boxes into the word again, and that is what the
        // back step reads.
        d.m_detectedKinds = c.m_detectedKinds;
      },
      [](CRadarDetectorDialog& d, CVCapRadarDetector& c) {
        BackRadar(d, c);
        c.m_detectedKinds = d.m_detectedKinds;
      });
}

}  // namespace

// Lets a caller learn in advance whether an edit is possible. The cases must match those in
// EditCapabilityInDialog: a kind listed only here would be offered and then do nothing, and one
// listed only there would work but be reported as lacking a dialog. The value is compared whole,
// not tested as a mask, so it must be one kind's bit and not several joined together.
bool HasCapabilityDialog(int typeBit) {
  switch (typeBit) {
    case vcap::kPersonnelCarrier:
    case vcap::kAmphibious:
    case vcap::kBreacher:
    case vcap::kEmplace:
    case vcap::kEngineer:
    case vcap::kObserver:
    case vcap::kSmoker:
    case vcap::kFixedWing:
    case vcap::kRotaryWing:
    case vcap::kMineLayer:
    case vcap::kLimitedMobility:
    case vcap::kVehicleCarrier:
    case vcap::kRadar:
    case vcap::kDismountRadar:
    case vcap::kWaterRadar:
    case vcap::kCounterfireRadar:
    case vcap::kAirRadar:
    case vcap::kRadarDetector:
    case vcap::kTurret:
    case vcap::kIndirectFire:
    case vcap::kMovingIndirectFire:
    case vcap::kDFAmmoCarrier:
    case vcap::kIFAmmoCarrier: return true;
    default: return false;
  }
}

// False covers both a cancelled dialog and a kind without one; HasCapabilityDialog tells the two
// apart. weaponNames is used by the turret alone and is passed on without being looked at, and db
// may be null for the edits that go through Pieces or LoadedPieces.
bool EditCapabilityInDialog(CVehicleCapability& cap, const std::vector<std::string>* weaponNames,
                            CQorDatabase* db) {
  // The type bit names the class: every kind answers its own.
  switch (cap.GetTypeBit()) {
    // static_cast makes no check at run time, so in each of these cases the type bit has to agree
    // with the object's real class. A class answering another kind's bit would be read and written
    // through the wrong layout.
    case vcap::kPersonnelCarrier: return EditPersonnelCarrier(static_cast<CVCapPersonnelCarrier&>(cap), db);
    case vcap::kVehicleCarrier: return EditVehicleCarrier(static_cast<CVCapVehicleCarrier&>(cap), db);
    case vcap::kAmphibious: return EditAmphibious(static_cast<CVCapAmphibious&>(cap));
    case vcap::kBreacher: return EditBreacher(static_cast<CVCapBreacher&>(cap));
    case vcap::kEmplace: return EditEmplace(static_cast<CVCapEmplace&>(cap), db);
    case vcap::kEngineer: return EditEngineer(static_cast<CVCapEngineer&>(cap), db);
    case vcap::kObserver: return EditObserver(static_cast<CVCapObserver&>(cap), db);
    case vcap::kSmoker: return EditSmoker(static_cast<CVCapSmoker&>(cap));
    case vcap::kFixedWing: return EditFixedWing(static_cast<CVCapFixedWing&>(cap), db);
    case vcap::kRotaryWing: return EditRotaryWing(static_cast<CVCapRotaryWing&>(cap), db);
    case vcap::kMineLayer: return EditMineLayer(static_cast<CVCapMineLayer&>(cap));
    case vcap::kLimitedMobility: return EditLimitedMobility(static_cast<CVCapLimitedMobility&>(cap));
    // Both kinds share one class and one dialog; the type bit that FillRadar copies is what makes
    // the caption differ.
    case vcap::kRadar:
    case vcap::kDismountRadar:
      return Run<CRadarDialog>(
          static_cast<CVCapRadar&>(cap), [](CRadarDialog& d, CVCapRadar& c) { FillRadar(d, c); },
          [](CRadarDialog& d, CVCapRadar& c) { BackRadar(d, c); });
    // The counterfire radar is edited through the water radar's class, since it too has two target
    // groups. The dialog renames those groups after looking at the type bit.
    case vcap::kWaterRadar:
    case vcap::kCounterfireRadar:
      return Run<CWaterRadarDialog>(
          static_cast<CVCapWaterRadar&>(cap),
          [](CWaterRadarDialog& d, CVCapWaterRadar& c) { FillWater(d, c); },
          [](CWaterRadarDialog& d, CVCapWaterRadar& c) { BackWater(d, c); });
    case vcap::kAirRadar: return EditAirRadar(static_cast<CVCapAirRadar&>(cap));
    case vcap::kRadarDetector: return EditRadarDetector(static_cast<CVCapRadarDetector&>(cap));
    case vcap::kTurret: return EditTurret(static_cast<CVCapTurret&>(cap), weaponNames, db);
    case vcap::kIndirectFire: return EditIndirectFire(static_cast<CVCapIndirectFire&>(cap), db, false);
    // The cast stops at the common base because the signature takes that. The final true is what
    // permits EditIndirectFire to cast further down to the moving class, so it may be passed for
    // this kind alone.
    case vcap::kMovingIndirectFire: return EditIndirectFire(static_cast<CVCapIndirectFire&>(cap), db, true);
    case vcap::kDFAmmoCarrier: return EditAmmoCarrier(static_cast<CVCapDFAmmoCarrier&>(cap), db, false);
    // Also cast to CVCapDFAmmoCarrier, the same class as the case above; only the last argument
    // tells the two ammunition kinds apart.
    case vcap::kIFAmmoCarrier: return EditAmmoCarrier(static_cast<CVCapDFAmmoCarrier&>(cap), db, true);
    // Reached by a kind without a case here; the capability stays unchanged.
    default: return false;
  }
}

}  // namespace qor
