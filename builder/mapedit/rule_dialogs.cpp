/*
 * Edits rule values and training skills, showing coded values as radio buttons. Where codes are
 * involved, OnInitDialog turns them into button indexes before filling the controls, and OnOK
 * turns the indexes back after the controls are read. The tables below define both directions, so
 * a table's order must match the order of its buttons. Plain numbers are bound directly to the
 * inherited members and need no conversion.
 */
#include "builder/mapedit/rule_dialogs.h"

#include <cfloat>
#include <climits>

using qor::DataExchange;

namespace {

// A code's position in its table; `fallback` for a code not in it.
int IndexOf(const int* codes, int count, int code, int fallback) {
  for (int i = 0; i < count; ++i) {
    if (codes[i] == code) return i;
  }
  return fallback;
}

// An index outside the table, such as -1, gives the first code, so the lookup never reads past the
// array.
int CodeAt(const int* codes, int count, int index) {
  return index >= 0 && index < count ? codes[index] : codes[0];
}

// The lengths 5, 7 and 3 are passed as literals in the calls below and must change with the
// tables. Ally code 2 sits at index 4 and color code 8 at index 5.
constexpr int kAllyCodes[] = {-99, -1, 0, 1, 2};
constexpr int kColorCodes[] = {-1, 0, 1, 2, 4, 8, 16};
constexpr int kPromotionCodes[] = {-1, 0, 1};

}  // namespace

// --- AI Indirect Fire Rule ---------------------------------------------------------

int CAIIndirectFireRuleDialog::AllyIndex(int code) { return IndexOf(kAllyCodes, 5, code, 0); }
// A code missing from the table does not survive OK: ally code 5 opens at index 0 and, if left
// there, is stored as -99.
int CAIIndirectFireRuleDialog::AllyCode(int index) { return CodeAt(kAllyCodes, 5, index); }

void CAIIndirectFireRuleDialog::DoDataExchange(DataExchange& dx) {
  // These bounds admit the whole int range, so no narrower limit applies to threat or clearance.
  dx.Int(kNeutralThreat, neutral[0], INT_MIN, INT_MAX);
  dx.Int(kNeutralClearance, neutral[1], INT_MIN, INT_MAX);
  dx.Radio(kNeutralAlly, m_allyIndex[0]);
  dx.Int(kEnemyThreat, enemy[0], INT_MIN, INT_MAX);
  dx.Int(kEnemyClearance, enemy[1], INT_MIN, INT_MAX);
  dx.Radio(kEnemyAlly, m_allyIndex[1]);
}

void CAIIndirectFireRuleDialog::OnInitDialog() {
  // Element 2 holds the ally code. The indexes must be set before UpdateData(false), which carries
  // them to the radio buttons.
  m_allyIndex[0] = AllyIndex(neutral[2]);
  m_allyIndex[1] = AllyIndex(enemy[2]);
  UpdateData(false);
}

bool CAIIndirectFireRuleDialog::OnOK() {
  // When a field is refused, the ally codes keep their former values.
  if (!UpdateData(true)) return false;
  neutral[2] = AllyCode(m_allyIndex[0]);
  enemy[2] = AllyCode(m_allyIndex[1]);
  return true;
}

// --- Dismount Radius Rule ------------------------------------------------------------

void CDismountRadiusRuleDialog::DoDataExchange(DataExchange& dx) {
  // Finite floats of either sign pass; the radii are not limited to positive values.
  dx.Float(kPersonnel, radii[0], -FLT_MAX, FLT_MAX);
  dx.Float(kVehicle, radii[1], -FLT_MAX, FLT_MAX);
  dx.Float(kMount, radii[2], -FLT_MAX, FLT_MAX);
}

// --- Force Color Rule ----------------------------------------------------------------

int CForceColorRuleDialog::ColorIndex(int code) { return IndexOf(kColorCodes, 7, code, 0); }
int CForceColorRuleDialog::ColorCode(int index) { return CodeAt(kColorCodes, 7, index); }
int CForceColorRuleDialog::PromotionIndex(int code) { return IndexOf(kPromotionCodes, 3, code, 0); }
int CForceColorRuleDialog::PromotionCode(int index) { return CodeAt(kPromotionCodes, 3, index); }

void CForceColorRuleDialog::DoDataExchange(DataExchange& dx) {
  for (int side = 0; side < 3; ++side) {
    // Both groups of a side share one index, so entry `side` of the two control arrays must belong
    // to the same side.
    dx.Radio(kPromotion[side], m_promotionIndex[side]);
    dx.Radio(kColor[side], m_colorIndex[side]);
  }
}

void CForceColorRuleDialog::OnInitDialog() {
  for (int side = 0; side < 3; ++side) {
    m_colorIndex[side] = ColorIndex(color[side]);
    m_promotionIndex[side] = PromotionIndex(promotion[side]);
  }
  UpdateData(false);
}

bool CForceColorRuleDialog::OnOK() {
  if (!UpdateData(true)) return false;
  for (int side = 0; side < 3; ++side) {
    // An example of the way back: button 4 is stored as color code 4, but button 5 as 8.
    color[side] = ColorCode(m_colorIndex[side]);
    promotion[side] = PromotionCode(m_promotionIndex[side]);
  }
  return true;
}

// --- Group Training Level ------------------------------------------------------------

const char* const CTrainingLevelDialog::kSkillLabels[8] = {
    "Indirect Fire Skill", "Emplace Skill",     "Carrier Skill",       "Breach Skill",
    "Blocked Unit Skill",  "Direct Fire Skill", "Fire Response Skill", "Mine Laying Skill"};

void CTrainingLevelDialog::DoDataExchange(DataExchange& dx) {
  dx.Text(kName, name);
  // Control ids must stay consecutive in the order of `skills`: skills[3] is edited in control
  // 1516. The lower bound keeps zero out.
  for (int i = 0; i < 8; ++i) dx.Float(kFirstSkill + i, skills[i], 0.00001f, 100.0f);
}
