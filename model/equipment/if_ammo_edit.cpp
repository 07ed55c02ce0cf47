// The builder's editors of an indirect-fire round and of each kind of
// effect.
#include "common/app_services.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_dialogs.h"

// The dialog works on its own copy, so a cancelled edit returns false with the round unchanged.
// The database is handed over before the run because the dialog reads its piece names when it
// opens.
bool CIFAmmo::Edit(CQorDatabase* database) {
  CIFAmmoDataDialog dialog;
  dialog.m_database = database;
  dialog.SetFrom(*this);
  if (!qor::App().RunDialog(dialog)) return false;
  dialog.WriteTo(*this);
  return true;
}

namespace {

// Shared by both cloud effects, as an illumination effect is a CIFCapSmoke too. The flag alters
// only the dialog's wording; m_percentIR carries the percentage in either case.
bool EditSmoke(CIFCapSmoke& cap, bool illum) {
  CIFSmokeDialog dialog;
  dialog.m_illum = illum;
  dialog.m_radius = cap.m_radius;
  dialog.m_timeToLive = cap.m_duration;
  dialog.m_percent = cap.m_percentIR;
  if (!qor::App().RunDialog(dialog)) return false;
  cap.m_radius = dialog.m_radius;
  cap.m_duration = dialog.m_timeToLive;
  cap.m_percentIR = dialog.m_percent;
  return true;
}

}  // namespace

bool CIFCapSmoke::Edit() { return EditSmoke(*this, false); }

// The smoke dialog in its illumination form: the percentage is the light.
bool CIFCapIllum::Edit() { return EditSmoke(*this, true); }

// The fields are written back only after OK, all together, so a cancelled dialog leaves no
// half-edited effect.
bool CIFCapFASCAM::Edit() {
  CIFFASCAMDialog dialog;
  dialog.m_length = m_length;
  dialog.m_width = m_width;
  dialog.m_density = m_density;
  dialog.m_limitedDuration = m_limitedDuration;
  dialog.m_duration = m_duration;
  if (!qor::App().RunDialog(dialog)) return false;
  m_length = dialog.m_length;
  m_width = dialog.m_width;
  m_density = dialog.m_density;
  m_limitedDuration = dialog.m_limitedDuration;
  m_duration = dialog.m_duration;
  return true;
}

bool CIFCapChem::Edit() {
  CIFChemDialog dialog;
  dialog.m_radius = m_radius;
  dialog.m_density = m_density;
  // Whole minutes are shown; the seconds beyond them are dropped on OK.
  dialog.m_minutes = m_duration / 60;
  // Cancelling keeps the exact seconds. After OK, 150 s shown as 2 minutes comes back as 120 s.
  if (!qor::App().RunDialog(dialog)) return false;
  m_radius = dialog.m_radius;
  m_density = dialog.m_density;
  m_duration = dialog.m_minutes * 60;
  return true;
}

// The angle passes through as stored, so the -99 mark survives an edit that leaves it alone.
bool CIFCapPGM::Edit() {
  CIFPGMDialog dialog;
  dialog.m_footprint = m_footprint;
  dialog.m_laserTime = m_laserTime;
  dialog.m_maxAngle = m_maxAngle;
  if (!qor::App().RunDialog(dialog)) return false;
  m_footprint = dialog.m_footprint;
  m_laserTime = dialog.m_laserTime;
  m_maxAngle = dialog.m_maxAngle;
  return true;
}
