/*
 * Connects the condition members with their dialog controls. Plain values are exchanged directly,
 * while masks and one-bit codes pass through a working copy: OnInitDialog fills the copy from the
 * member and shows it, and OnOK reads the controls and writes the member back. The working copy
 * has to be filled before UpdateData(false), or the controls would show old boxes. When a read
 * fails, OnOK returns false before any mask or code is replaced.
 */
#include "builder/mapedit/condition_dialogs.h"

#include <climits>

using qor::DataExchange;

namespace {

// "Hierarchy Name...": the controls read first (a failed read ends it), the
// chosen name shown.
bool PressHierarchyName(qor::DialogController& dialog, CQorDoc* context, std::string& name) {
  // Reading first keeps what was typed elsewhere in the dialog, since the later UpdateData(false)
  // rewrites every exchanged control. The button counts as handled even when the read fails or
  // nothing is chosen.
  if (!dialog.UpdateData(true)) return true;
  if (qor::ChooseHierarchyName(context, name)) dialog.UpdateData(false);
  return true;
}

}  // namespace

// --- the plain dialogs -------------------------------------------------------------

void CObjectiveEllipseDialog::DoDataExchange(DataExchange& dx) {
  // No box groups here, so the members are exchanged as they are and neither OnInitDialog nor OnOK
  // is overridden.
  dx.Text(kName, objectiveName);
  // Zero is allowed for both counts in this dialog, while the friendly numbers and prevent
  // penetration dialogs start at 1.
  dx.Int(kFriendly, numberOfFriendly, 0, 20000);
  dx.Check(kFriendlyManeuver, friendlyManeuverOnly);
  dx.Int(kEnemy, numberOfEnemy, 0, 20000);
  dx.Check(kEnemyManeuver, enemyManeuverOnly);
}

void CEnemyNumbersDialog::DoDataExchange(DataExchange& dx) {
  dx.Int(kEnemy, numberOfEnemy, 0, 20000);
  dx.Check(kEnemyManeuver, enemyManeuverOnly);
}

void CFriendlyNumbersDialog::DoDataExchange(DataExchange& dx) {
  // At least one, unlike the friendly count of the objective ellipse.
  dx.Int(kFriendly, numberOfFriendly, 1, 20000);
  dx.Check(kFriendlyManeuver, friendlyManeuverOnly);
}

void CPreventPenetrationBoxDialog::DoDataExchange(DataExchange& dx) {
  dx.Text(kName, boxName);
  dx.Int(kEnemy, numberOfEnemy, 1, 20000);
  dx.Check(kEnemyManeuver, enemyManeuverOnly);
}

// --- hierarchy count, distance, unit status -----------------------------------------

void CConditionHierarchyCountDialog::DoDataExchange(DataExchange& dx) {
  m_missionBoxes.Exchange(dx);
  dx.Text(qor::kHierarchyNameEdit, hierarchyName);
  // The full int range, so the exchange sets no limit of its own on the count.
  dx.Int(kCount, hierarchyCount, INT_MIN, INT_MAX);
}

void CConditionHierarchyCountDialog::OnInitDialog() {
  // Bits without a box in the table are not kept: OnOK builds the mask from the boxes alone. A
  // mask of 0x801 opens with only "Platoon" checked and is stored as 0x1.
  m_missionBoxes.FromMask(missionMask);
  UpdateData(false);
}

bool CConditionHierarchyCountDialog::OnOK() {
  if (!UpdateData(true)) return false;
  missionMask = m_missionBoxes.ToMask();
  return true;
}

bool CConditionHierarchyCountDialog::PressButton(int id) {
  // The && means that other ids return false without the controls being read.
  return id == qor::kHierarchyNameButton && PressHierarchyName(*this, context, hierarchyName);
}

void CConditionDistanceDialog::DoDataExchange(DataExchange& dx) {
  m_missionBoxes.Exchange(dx);
  dx.Text(qor::kHierarchyNameEdit, hierarchyName);
  // The wide bounds leave the distance practically unlimited, and negative values are accepted.
  dx.Float(kDistance, compareDistance, -1e30f, 1e30f);
  m_comparisonBoxes.Exchange(dx);
}

void CConditionDistanceDialog::OnInitDialog() {
  // Both groups are filled before the single UpdateData(false) that shows them.
  m_missionBoxes.FromMask(missionMask);
  m_comparisonBoxes.FromMask(comparisonMask);
  UpdateData(false);
}

bool CConditionDistanceDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // Both masks are replaced only after the whole read has succeeded, so a bad distance leaves them
  // both as they were.
  missionMask = m_missionBoxes.ToMask();
  comparisonMask = m_comparisonBoxes.ToMask();
  return true;
}

bool CConditionDistanceDialog::PressButton(int id) {
  return id == qor::kHierarchyNameButton && PressHierarchyName(*this, context, hierarchyName);
}

// In bit order: text i belongs to the code 1 << i, so "Turret" is 1 and "FDC" is 256. Moving an
// entry would change what stored codes mean.
const char* const CConditionUnitStatusDialog::kButtonTexts[kButtons] = {
    "Turret",
    "Dismount (All Mounted/All Dismounted?)",
    "Personnel Carrier (All Full/All Empty?)",
    "Indirect Fire",
    "Emplace (All Emplaced?)",
    "Breacher (All Breaching?)",
    "Engineer (No Breaches Remaining?)",
    "Observer",
    "FDC"};

void CConditionUnitStatusDialog::DoDataExchange(DataExchange& dx) {
  m_missionBoxes.Exchange(dx);
  dx.Text(qor::kHierarchyNameEdit, hierarchyName);
  // The exchange works on the index and not on capabilityCode, which holds a bit.
  dx.Radio(kType, m_index);
  dx.Check(kCheckTrue, checkTrue);
}

void CConditionUnitStatusDialog::OnInitDialog() {
  m_missionBoxes.FromMask(missionMask);
  // A code of 0 gives -1, and the dialog opens with no button checked.
  m_index = qor::RadioIndexFromCode(capabilityCode, kButtons);
  UpdateData(false);
}

bool CConditionUnitStatusDialog::OnOK() {
  if (!UpdateData(true)) return false;
  missionMask = m_missionBoxes.ToMask();
  // With no button checked the index is -1 and the code becomes 0. "Indirect Fire", index 3, is
  // stored as 8.
  capabilityCode = qor::CodeFromRadioIndex(m_index);
  return true;
}

bool CConditionUnitStatusDialog::PressButton(int id) {
  return id == qor::kHierarchyNameButton && PressHierarchyName(*this, context, hierarchyName);
}

// --- call back ---------------------------------------------------------------------

const char* const CConditionCallbackDialog::kButtonTexts[kButtons] = {"End Of Leg Stop",
                                                                      "Destroyed",
                                                                      "Mounted",
                                                                      "Detached",
                                                                      "Left Hierarchy",
                                                                      "Joined Hierarchy",
                                                                      "Dismounted",
                                                                      "Through Breach",
                                                                      "Breach Complete",
                                                                      "Move Complete Stopped",
                                                                      "Blocked By Terrain",
                                                                      "Blocked By Obstacle",
                                                                      "AI Order Complete",
                                                                      "Dismounting",
                                                                      "Breaching"};

void CConditionCallbackDialog::DoDataExchange(DataExchange& dx) { dx.Radio(kCode, m_index); }

void CConditionCallbackDialog::OnInitDialog() {
  // A code with two bits (only from a file) opens on the higher one.
  m_index = qor::RadioIndexFromCode(callbackCode, kButtons);
  // Has to follow the conversion, as DoDataExchange shows m_index and not the code.
  UpdateData(false);
}

bool CConditionCallbackDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // One bit is stored at most, so a code of 0x6 that opened on index 2 comes back as 0x4 after OK.
  callbackCode = qor::CodeFromRadioIndex(m_index);
  return true;
}

// --- comparison, obstacle types, compare boxes ---------------------------------------

void CConditionNumberOfTargetsDialog::DoDataExchange(DataExchange& dx) { m_comparisonBoxes.Exchange(dx); }

void CConditionNumberOfTargetsDialog::OnInitDialog() {
  // Several comparisons may be set together: 0x3 checks both "Less Than" and "Equal To".
  m_comparisonBoxes.FromMask(comparisonMask);
  UpdateData(false);
}

bool CConditionNumberOfTargetsDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // No checked box gives a mask of 0, which is accepted here.
  comparisonMask = m_comparisonBoxes.ToMask();
  return true;
}

void CConditionNumberOfBreachersDialog::DoDataExchange(DataExchange& dx) { m_obstacleBoxes.Exchange(dx); }

void CConditionNumberOfBreachersDialog::OnInitDialog() {
  // A mask of 0xA opens with "Tank Ditch" and "Wire" checked.
  m_obstacleBoxes.FromMask(obstacleMask);
  UpdateData(false);
}

bool CConditionNumberOfBreachersDialog::OnOK() {
  if (!UpdateData(true)) return false;
  obstacleMask = m_obstacleBoxes.ToMask();
  return true;
}

void CConditionCompareEventBoxesDialog::DoDataExchange(DataExchange& dx) {
  // The name goes straight into the member during the read, while the comparison mask waits for
  // OnOK.
  dx.Text(kName, compareBoxName);
  m_comparisonBoxes.Exchange(dx);
}

void CConditionCompareEventBoxesDialog::OnInitDialog() {
  m_comparisonBoxes.FromMask(comparisonMask);
  UpdateData(false);
}

bool CConditionCompareEventBoxesDialog::OnOK() {
  if (!UpdateData(true)) return false;
  comparisonMask = m_comparisonBoxes.ToMask();
  return true;
}

// --- event box ---------------------------------------------------------------------

void CConditionEventBoxDialog::DoDataExchange(DataExchange& dx) {
  dx.Text(kName, boxName);
  // The exchange limits neither end of the vehicle count.
  dx.Int(kVehicles, numberOfVehicles, INT_MIN, INT_MAX);
  dx.Check(kCheckEnemy, checkEnemy);
  dx.Check(kEllipse, boxIsEllipse);
  dx.Check(kUnidentified, countUnidentified);
  m_missionBoxes.Exchange(dx);
  m_bosBoxes.Exchange(dx);
  m_comparisonBoxes.Exchange(dx);
  dx.Text(qor::kHierarchyNameEdit, hierarchyName);
}

void CConditionEventBoxDialog::OnInitDialog() {
  m_missionBoxes.FromMask(missionMask);
  m_bosBoxes.FromMask(bosMask);
  m_comparisonBoxes.FromMask(comparisonMask);
  UpdateData(false);
}

// Shared by OnOK and "Fill All". It uses the boxes as they were last exchanged, so
// UpdateData(true) has to come first for the masks to follow the screen.
void CConditionEventBoxDialog::MasksFromBoxes() {
  missionMask = m_missionBoxes.ToMask();
  bosMask = m_bosBoxes.ToMask();
  comparisonMask = m_comparisonBoxes.ToMask();
}

bool CConditionEventBoxDialog::OnOK() {
  if (!UpdateData(true)) return false;
  MasksFromBoxes();
  return true;
}

bool CConditionEventBoxDialog::PressButton(int id) {
  if (id == qor::kFillAllButton) {
    // Fetches the current entries before the boxes are changed, so that showing the result does
    // not overwrite them with older values.
    UpdateData(true);
    // Only the BOS group is filled; mission and comparison boxes keep their state.
    m_bosBoxes.CheckAll();
    UpdateData(false);
    // The members are brought up to date at once and not just on OK, so bosMask is 0x3FFF as soon
    // as the button has been pressed.
    MasksFromBoxes();
    return true;
  }
  return id == qor::kHierarchyNameButton && PressHierarchyName(*this, context, hierarchyName);
}
