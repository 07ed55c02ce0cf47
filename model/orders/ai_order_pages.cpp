/*
 * Converts between the packed values of an AI order's data and the check boxes, lists and fields
 * the player edits. The divide force, obstacle line, time and specified force pages work in two
 * steps: RefreshControls unpacks the stored value for display and OnOK packs the controls back
 * over it, so a new bit has to be handled in both. The formation page instead offers a list of
 * names and turns the chosen ones back down an echelon where needed. The mission text function
 * stands apart: it reads an order and raises the echelon words in its texts.
 */
#include "model/orders/ai_order_pages.h"

#include <algorithm>

#include "common/byte_string.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/units/units_component.h"

CUOrdAIOrderDataPage::~CUOrdAIOrderDataPage() = default;

void CUOrdAIOrderDataDivideForcePage::RefreshControls() {
  m_checkBreach = m_noBreachOrRightFlank == 0;
  m_checkSupport = m_noSupportOrCenter == 0;
  m_checkAssault = m_noAssaultOrLeftFlank == 0;
  m_checkDefend = m_noDefendOrReserveOrIF == 0;
  const int d = m_division;
  // The first matching test wins. A division of 0x5 has 0x1 without 0x2 and blanks all four labels
  // although 0x4 is set, while 0x7 gets the breach labels. A division of 0 matches no bit and
  // falls through to the flank labels.
  if ((d & 0x1) && !(d & 0x2)) {
    m_labelBreach = m_labelSupport = m_labelAssault = m_labelDefend = "";
  } else if (d & 0x4) {
    m_labelBreach = "Breach Force";
    m_labelAssault = "Assault Force";
    m_labelDefend = "Indirect Fire Force";
    m_labelSupport = "Support Force";
  } else if (d & 0x8) {
    m_labelAssault = m_labelBreach = "";
    m_labelDefend = "Indirect Fire Force";
    m_labelSupport = "Support Force";
  } else if (d & 0x10) {
    m_labelAssault = "Assault Force";
    m_labelBreach = "";
    m_labelDefend = "Indirect Fire Force";
    m_labelSupport = "";
  } else {
    m_labelAssault = "Left Flank";
    m_labelBreach = "Right Flank";
    m_labelDefend = "Reserve";
    m_labelSupport = "Center";
  }
}

// A box hidden by its empty label still counts here: the state RefreshControls gave it is written
// back as its exclusion.
void CUOrdAIOrderDataDivideForcePage::OnOK() {
  m_noBreachOrRightFlank = m_checkBreach ? 0 : 1;
  m_noSupportOrCenter = m_checkSupport ? 0 : 1;
  m_noAssaultOrLeftFlank = m_checkAssault ? 0 : 1;
  m_noDefendOrReserveOrIF = m_checkDefend ? 0 : 1;
}

void CUOrdAIOrderDataObstacleLinePage::RefreshControls() {
  m_mine = (m_obstacleTypes & 0x1) != 0;
  m_tankDitch = (m_obstacleTypes & 0x2) != 0;
  m_roadCrater = (m_obstacleTypes & 0x4) != 0;
  m_wire = (m_obstacleTypes & 0x8) != 0;
}

void CUOrdAIOrderDataObstacleLinePage::OnOK() {
  // The word is built anew from the four boxes, so mine with road crater gives 0x5, and bits above
  // 0x8 are lost.
  m_obstacleTypes =
      (m_mine ? 0x1 : 0) | (m_roadCrater ? 0x4 : 0) | (m_tankDitch ? 0x2 : 0) | (m_wire ? 0x8 : 0);
}

std::vector<std::string> CUOrdAIOrderDataFormationPage::ListChoices(int kind) const {
  std::vector<std::string> names;
  CFormationTemplateArray* templates = m_units ? m_units->GetFormationTemplates() : nullptr;
  if (!m_node || !templates) return names;
  // The echelon flag passed here has to be the one TakeChosenNames later tests, since that call
  // undoes the raising.
  templates->ListNames(kind, &names, m_node->m_c2Mask, m_echelonUp);
  names.push_back(".None.");
  names.push_back(".SBF/Defense.");
  names.push_back(".Position Area.");
  return names;
}

void CUOrdAIOrderDataFormationPage::TakeChosenNames(const std::string& platoon, const std::string& company) {
  m_platoonFormation = platoon;
  m_companyFormation = company;
  if (!m_echelonUp) return;
  for (std::string* name : {&m_platoonFormation, &m_companyFormation}) {
    // "Company" has to go first. In the other order "Battalion" would become "Company" and then
    // "Platoon", two steps down instead of one.
    qor::ReplaceAll(*name, "Company", "Platoon");
    qor::ReplaceAll(*name, "Battalion", "Company");
  }
}

void CUOrdAIOrderDataTimePage::RefreshControls() {
  // A negative time (a damaged file) shows as zero.
  const int t = std::max(m_time, 0);
  // Hours are not wrapped at a day: 93784 seconds gives 26 hours, 1563 - 1560 = 3 minutes and 4
  // seconds.
  m_hours = t / 3600;
  m_minutes = t / 60 - (t / 3600) * 60;
  m_seconds = t % 60;
}

void CUOrdAIOrderDataTimePage::OnOK() {
  // Splitting off the days leaves the sum as it was: 26 hours gives 2 * 3600 + 1 * 86400 = 93600,
  // the same as 26 * 3600.
  m_time = m_seconds + m_minutes * 60 + (m_hours % 24) * 3600 + (m_hours / 24) * 86400;
}

// Bits repeat between the two words (0x1 is "Platoons" in one and "Tank/Attack" in the other), so
// a bit means nothing without its word. Names must stay unique, because OnOK finds an entry by its
// text.
const std::vector<CUOrdAIOrderDataSpecifiedForcePage::Choice>& CUOrdAIOrderDataSpecifiedForcePage::Choices() {
  static const std::vector<Choice> choices = {
      {"Platoons", 0, 0x1},
      {"Companies", 0, 0x2},
      {"Breach Force", 0, 0x4},
      {"Support Force", 0, 0x8},
      {"Assault Force", 0, 0x10},
      {"Defending Force", 0, 0x20},
      {"Right Flank", 0, 0x40},
      {"Left Flank", 0, 0x80},
      {"Center", 0, 0x100},
      {"Reserve", 0, 0x200},
      {"Indirect Fire Force", 0, 0x400},
      {"Tank/Attack", 1, 0x1},
      {"Indirect Fire", 1, 0x2},
      {"Anti-Tank", 1, 0x4},
      {"Dismount", 1, 0x8},
      {"Intel Collection", 1, 0x10},
      {"Recon", 1, 0x20},
      {"Air Defense", 1, 0x40},
      {"Fixed Wing Aircraft", 1, 0x80},
      {"Rotary Wing Aircraft", 1, 0x100},
      {"Personnel Carrier", 1, 0x200},
      {"Engineer", 1, 0x400},
      {"Combat Service Support", 1, 0x800},
      {"Command and Control", 1, 0x1000},
      {"Observer", 1, 0x2000},
  };
  return choices;
}

void CUOrdAIOrderDataSpecifiedForcePage::RefreshControls() {
  m_available.clear();
  m_chosen.clear();
  for (const Choice& c : Choices()) {
    const int word = c.word == 0 ? m_referencedForce : m_bosFilter;
    (word & c.bit ? m_chosen : m_available).push_back(c.name);
  }
}

void CUOrdAIOrderDataSpecifiedForcePage::OnOK() {
  // Without a window the lists may not have been filled, and rebuilding from them would clear both
  // words.
  if (!m_hasWindow) return;
  // Starting from zero removes the bits of names moved out of the chosen list; bits with no entry
  // in the table go too.
  m_referencedForce = 0;
  m_bosFilter = 0;
  for (const std::string& name : m_chosen) {
    for (const Choice& c : Choices()) {
      if (name != c.name) continue;
      (c.word == 0 ? m_referencedForce : m_bosFilter) |= c.bit;
      break;
    }
  }
}

namespace {

// The name goes to the end of its new list, so table order returns only when RefreshControls
// refills both. A name not found changes neither list.
bool MoveName(std::vector<std::string>& from, std::vector<std::string>& to, const std::string& name) {
  auto it = std::find(from.begin(), from.end(), name);
  if (it == from.end()) return false;
  from.erase(it);
  to.push_back(name);
  return true;
}

}  // namespace

bool CUOrdAIOrderDataSpecifiedForcePage::Choose(const std::string& name) {
  return MoveName(m_available, m_chosen, name);
}

bool CUOrdAIOrderDataSpecifiedForcePage::Unchoose(const std::string& name) {
  return MoveName(m_chosen, m_available, name);
}

namespace {

std::string RaisedEchelon(std::string text) {
  // The higher echelon is replaced first, so that a "Platoon" turned into "Company" is not raised
  // again to "Battalion".
  qor::ReplaceAll(text, "Company", "Battalion");
  qor::ReplaceAll(text, "Platoon", "Company");
  qor::ReplaceAll(text, "company", "battalion");
  qor::ReplaceAll(text, "platoon", "company");
  return text;
}

}  // namespace

bool qor::GetAIOrderMissionTexts(const CUOrdAIOrder* order, AIOrderMissionTexts* out) {
  if (!out) return false;
  *out = qor::AIOrderMissionTexts{};
  // The output is already reset here, so a null order leaves the default texts and not those of an
  // earlier call.
  if (!order) return false;
  out->orderDescription = RaisedEchelon(order->m_longDescription);
  const CUnitOrderArray& phases = order->Phases();
  // An empty list or a first entry of another type gives null; the default phase texts then stay
  // and the result is still true.
  const auto* phase =
      phases.GetSize() > 0 ? dynamic_cast<const CUOrdAIOrderPhase*>(phases.GetAt(0)) : nullptr;
  if (phase) {
    out->phaseName = RaisedEchelon(phase->m_phaseName);
    out->phaseDescription = RaisedEchelon(phase->m_longDescription);
  }
  return true;
}
