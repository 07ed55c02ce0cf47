/*
 * Connects the AI order data dialogs to the members their callers preset and read back. Simple
 * dialogs only exchange members with controls, while others translate packed words into radio
 * buttons or check boxes on opening and pack them again on OK. The three force dialogs share
 * ForceGroupsDialog, which works through references to the derived dialog's own members. Overrides
 * therefore call ExchangeGroups or the base OnInitDialog and OnOK to keep those shared boxes in
 * step.
 */
#include "builder/forceedit/ai_order_data_dialogs.h"

#include <climits>
#include <vector>

#include "common/app_services.h"
#include "model/orders/formation_template.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"

using qor::DataExchange;

void COrderDataEditDialog::DoDataExchange(DataExchange& dx) {
  dx.Text(kName, dataName);
  dx.Text(kPageText, playerEditPageText);
  dx.Text(kMouseText, mouseInputText);
  dx.Check(kUser, userInput);
  dx.Check(kMouse, mouseInput);
  dx.Check(kCalculate, initialCalculate);
}

void CObjectiveDataDialog::DoDataExchange(DataExchange& dx) {
  dx.Text(kName, objectiveName);
  dx.Int(kMaxWidth, maxWidth, 0, 5000);
  dx.Int(kMaxLength, maxLength, 0, 5000);
}

void CObjectiveDataDialog::OnInitDialog() {
  const qor::AppState::EventRegion& ellipse = qor::App().State().eventEllipse;
  // The ellipse's edges have no controls here, so they are copied straight into the members.
  // Without a selected ellipse the edges keep their preset values.
  if (ellipse.present) {
    qor::App().MessageBox(
        "The objective ellipse has been set to the currently selected Event Ellipse dimensions.", "Error!",
        qor::MsgButtons::Ok, qor::MsgIcon::Question);
    left = ellipse.left;
    top = ellipse.top;
    right = ellipse.right;
    bottom = ellipse.bottom;
  } else {
    qor::App().MessageBox(
        "No Event Ellipse has been selected.  The objective ellipse will not be set.\nUse 'Ellipse' from the "
        "'Event' menu to set Event Ellipse.",
        "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Question);
  }
}

const char* const CDivideForceDialog::kMissionTexts[kMissionButtons] = {
    "Breach",     "Support", "Assault", "Defend",      "Right Flank",
    "Left Flank", "Center",  "Reserve", "IndirectFire"};

void CDivideForceDialog::DoDataExchange(DataExchange& dx) {
  dx.Radio(kMission, m_mission);
  dx.Radio(kEchelon, m_echelon);
  dx.Check(kNo1, noBreachOrRightFlank);
  dx.Check(kNo2, noSupportOrCenter);
  dx.Check(kNo3, noAssaultOrLeftFlank);
  dx.Check(kNo4, noDefendOrReserveOrIF);
}

void CDivideForceDialog::OnInitDialog() {
  // The mission code sits above the two echelon bits, so it is shifted down first. A word of 0x6
  // holds mission code 1 (Breach) and echelon code 2 (Company).
  m_mission = qor::RadioIndexFromCode(word >> 2, kMissionButtons);
  m_echelon = qor::RadioIndexFromCode(word, kEchelonButtons);
  UpdateData(false);
}

bool CDivideForceDialog::OnOK() {
  if (!UpdateData(true)) return false;
  // The word is rebuilt from the two radio groups alone: Breach with Company gives (1 << 2) | 2 =
  // 0x6. Bits outside these groups are not carried over.
  word = (qor::CodeFromRadioIndex(m_mission) << 2) | qor::CodeFromRadioIndex(m_echelon);
  return true;
}

void CFormationDataDialog::DoDataExchange(DataExchange& dx) {
  dx.Text(kPlatoon, platoonFormation);
  dx.Text(kCompany, companyFormation);
}

bool CFormationDataDialog::PressButton(int id) {
  if (id != kPlatoonButton && id != kCompanyButton) return false;
  CQorUnits* units = document ? document->GetUnits() : nullptr;
  if (!units || !units->HasFormationTemplates() || !units->GetFormationTemplates()) return false;
  // Both names are read before one is replaced, because the UpdateData(false) below rewrites both
  // fields and would otherwise lose text typed into the other.
  UpdateData(true);
  if (id == kPlatoonButton) {
    platoonFormation = qor::ChooseFormationTemplateName(document, CFormationPlatoonTemplate::kPlatoonKind);
  } else {
    companyFormation = qor::ChooseFormationTemplateName(document, CFormationPlatoonTemplate::kCompanyKind);
  }
  UpdateData(false);
  return true;
}

std::string qor::ChooseFormationTemplateName(CQorDoc* document, int kind) {
  // A missing document, units object or template list gives an empty name without opening a
  // chooser.
  CQorUnits* units = document ? document->GetUnits() : nullptr;
  CFormationTemplateArray* templates = units ? units->GetFormationTemplates() : nullptr;
  return templates ? templates->ChooseFormationName(kind, -1) : std::string();
}

// --- the force groups ------------------------------------------------------------------

void ForceGroupsDialog::ExchangeGroups(DataExchange& dx) {
  dx.Text(qor::kHierarchyNameEdit, m_hierarchyName);
  m_missionBoxes.Exchange(dx);
  m_bosBoxes.Exchange(dx);
}

// The masks are unpacked into the boxes before UpdateData(false) shows them. Derived dialogs with
// boxes of their own must set those before calling this.
void ForceGroupsDialog::OnInitDialog() {
  m_missionBoxes.FromMask(m_word);
  m_bosBoxes.FromMask(m_bos);
  UpdateData(false);
}

// Writes through the references, so the derived dialog's members change at once. The boxes must
// already hold the controls' state.
void ForceGroupsDialog::WordsFromBoxes() {
  // Only the boxes' bits are kept.
  m_word = m_missionBoxes.ToMask();
  m_bos = m_bosBoxes.ToMask();
}

bool ForceGroupsDialog::OnOK() {
  if (!UpdateData(true)) return false;
  WordsFromBoxes();
  return true;
}

bool ForceGroupsDialog::PressButton(int id) {
  if (id == qor::kFillAllButton) {
    // Reading the controls first keeps the typed name and the mission boxes, since only the BOS
    // boxes are checked by this button.
    UpdateData(true);
    m_bosBoxes.CheckAll();
    UpdateData(false);
    // The words are updated right away here, without waiting for OK.
    WordsFromBoxes();
    return true;
  }
  if (id != qor::kHierarchyNameButton) return false;
  // A failed read still counts as a handled press, but the name chooser is not opened.
  if (!UpdateData(true)) return true;
  if (qor::ChooseHierarchyName(m_document, m_hierarchyName)) UpdateData(false);
  return true;
}

void CForcePercentageDialog::DoDataExchange(DataExchange& dx) {
  dx.Int(kValue, value, INT_MIN, INT_MAX);
  // The exchange works on a copy, so reading the controls back cannot change the caller's label.
  std::string shown = label;
  dx.Text(kLabel, shown);
  ExchangeGroups(dx);
}

void CSpecifiedForceDialog::DoDataExchange(DataExchange& dx) { ExchangeGroups(dx); }

void CCommonWeaponRangeDialog::DoDataExchange(DataExchange& dx) {
  dx.Check(kFriendly, m_friendly);
  dx.Check(kEnemy, m_enemy);
  dx.Check(kNeutral, m_neutral);
  // The wide limits leave the fraction practically unrestricted; a value such as 1.5 is accepted.
  dx.Float(kFraction, fraction, -1e30f, 1e30f);
  dx.Int(kPenetration, minimumPenetration, INT_MIN, INT_MAX);
  ExchangeGroups(dx);
}

void CCommonWeaponRangeDialog::OnInitDialog() {
  // Friendly is the absence of both bits, so it is checked only for 0. A faction of 3 checks Enemy
  // and Neutral, and 2 checks Neutral alone.
  m_friendly = faction == 0;
  m_enemy = (faction & 0x1) != 0;
  m_neutral = (faction & 0x2) != 0;
  // The base call comes last because it is what sends the members, including these three boxes, to
  // the controls.
  ForceGroupsDialog::OnInitDialog();
}

bool CCommonWeaponRangeDialog::OnOK() {
  // The base call reads the controls, so the three boxes are current only after it succeeds. On
  // failure the faction stays as it was.
  if (!ForceGroupsDialog::OnOK()) return false;
  // Enemy overrides Friendly; Neutral adds its bit to either.
  faction = 0;
  // Enemy with Neutral gives 1 | 2 = 3. No box checked gives 0, the same as Friendly alone.
  if (m_enemy) faction = 1;
  if (m_neutral) faction |= 0x2;
  return true;
}
