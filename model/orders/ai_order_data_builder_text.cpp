// The AI order data's lines of the builder's text list: each kind's heading,
// the lines every datum shares, then the kind's own.

#include <string>

#include "common/report_text.h"
#include "model/orders/ai_order_data.h"
#include "model/orders/ai_order_data_kinds.h"

namespace {

// One bit of a mask paired with the text printed for it. The order of a table's entries is the
// order of the printed lines, and for a divide force also decides which mission wins.
struct MaskName {
  int bit;
  const char* name;
};

// Bits 0x1 and 0x2 are left out because the same word carries the unit size there, which
// ForceBlock and the divide force text test for themselves.
constexpr MaskName kMissions[] = {{0x4, "Breach"},   {0x8, "Support"},      {0x10, "Assault"},
                                  {0x20, "Defend"},  {0x40, "Right Flank"}, {0x80, "Left Flank"},
                                  {0x100, "Center"}, {0x200, "Reserve"},    {0x400, "Indirect Fire"}};

constexpr MaskName kBos[] = {
    {0x1, "Attack"},        {0x2, "Artillery"},     {0x4, "AT"},           {0x8, "Dismount"},
    {0x10, "Intel"},        {0x20, "Recon"},        {0x40, "Air Defense"}, {0x80, "Fixed Wing"},
    {0x100, "Rotary Wing"}, {0x200, "Troop Carry"}, {0x400, "Engineer"},   {0x800, "CSS"},
    {0x1000, "C2"},         {0x2000, "Observer"},
};

// Writes one line for each table entry whose bit is set, in table order, and passes over bits the
// table lacks. With kMissions a mask of 0x14 gives "Breach" and then "Assault", from 0x4 and 0x10.
// The template takes the table's length from the array, so adding an entry needs no other change.
template <size_t N>
void BitLines(std::string& text, int mask, const MaskName (&names)[N]) {
  for (const MaskName& n : names) {
    if (mask & n.bit) text += std::string("\t\t\t\t") + n.name + "\r\n";
  }
}

// The referenced force's missions and unit size, when it names any.
void ForceBlock(std::string& text, int word) {
  // Zero leaves out both headings. Any other word prints both, even when one has nothing below it:
  // 0x1 gives an empty mission list and then "Platoon".
  if (word == 0) return;
  text += "\t\t\tMission Type:\r\n";
  BitLines(text, word, kMissions);
  text += "\t\t\tUnit Size:\r\n";
  // The two sizes are tested separately, so 0x3 lists both, whereas the divide force text settles
  // on one.
  if (word & 0x1) text += "\t\t\t\tPlatoon\r\n";
  if (word & 0x2) text += "\t\t\t\tCompany\r\n";
}

// A zero filter leaves out the heading too, so a datum without a filter shows no trace of one.
void BosBlock(std::string& text, int bos) {
  if (bos == 0) return;
  text += "\t\t\tBOS Flags:\r\n";
  BitLines(text, bos, kBos);
}

void HierarchyLine(std::string& text, const std::string& name) {
  // The space before the line end is part of the output, so trimming it changes the text.
  if (!name.empty()) text += "\t\t\tHierarchy Name: " + name + " \r\n";
}

// Unlike the hierarchy name and the second prompt, an empty formation still gets its line, with
// "None" as the value.
void FormationLines(std::string& text, const std::string& platoon, const std::string& company) {
  text += "\t\t\tPlatoon Formation: " + (platoon.empty() ? std::string("None") : platoon) + "\r\n";
  text += "\t\t\tCompany Formation: " + (company.empty() ? std::string("None") : company) + "\r\n";
}

void SecondPromptLine(std::string& text, const std::string& prompt) {
  if (!prompt.empty()) text += "\t\t\tSecond Mouse Prompt: " + prompt + "\r\n";
}

}  // namespace

// Adds the lines that stand between a kind's heading and its own lines. It ends without a blank
// line, so each caller decides how its block closes.
void CUOrdAIOrderData::AppendCommonText(std::string& text) const {
  text += "\t\t\t+ Data Name: " + m_dataName + "\r\n";
  if (m_playerInput) {
    text += "\t\t\t+ Player Input: Yes\r\n";
    text += "\t\t\t+ Player Edit Page Text: " + m_playerEditPageText + "\r\n";
  }
  // The text depends on the flag and not on its own content: a prompt kept while mouse input is
  // off stays out of the list, and an empty one still prints its label when the flag is on.
  if (m_mouseInput) {
    text += "\t\t\t+ Mouse Input: Yes\r\n";
    text += "\t\t\t+ Mouse Input Text: " + m_mouseInputText + "\r\n";
  }
  if (m_initialCalculate) text += "\t\t\t+ Initial Calculate: Yes\r\n";
  if (!m_dataReferences.empty()) {
    text += "\t\t\t+ Data References:\r\n";
    for (const std::string& name : m_dataReferences) text += "\t\t\t\t" + name + "\r\n";
  }
}

// A plain datum has no heading and no closing blank line, just the shared lines.
void CUOrdAIOrderData::AppendText(std::string& text) const { AppendCommonText(text); }

// Writes the data in array order and skips null slots. "None" stands for an empty array alone;
// slots that are all null add no text.
void CUOrdAIOrderDataArray::AppendText(std::string& text) const {
  if (IsEmpty()) {
    text += "\t\tNone\r\n";
    return;
  }
  for (const auto& datum : Elements()) {
    if (datum) datum->AppendText(text);
  }
}

void CUOrdAIOrderDataObjective::AppendText(std::string& text) const {
  text += "\t\tObjective Data Reference:\r\n\r\n";
  AppendCommonText(text);
  text += "\t\t\tObjective Name: " + m_objectiveName + "\r\n";
  // No separator between the labels and their numbers: the format's own.
  text += "\t\t\tMax Width (m/10)" + std::to_string(m_maxWidth) + "\r\n";
  // The second line end makes the blank line that parts this block from the next datum.
  text += "\t\t\tMax Length (m/10)" + std::to_string(m_maxLength) + "\r\n\r\n";
}

void CUOrdAIOrderDataDivideForce::AppendText(std::string& text) const {
  text += "\t\tDivide Force Data Reference:\r\n\r\n";
  AppendCommonText(text);
  std::string mission = "None";
  // The first match in table order wins, so a division of 0x24 reads "Breach" although the Defend
  // bit is set too. Calculate tests 0x4 before 0x20 as well, which keeps the text in step with the
  // split. Without a mission bit the line reads "None".
  for (const MaskName& n : kMissions) {
    if (m_division & n.bit) {
      mission = n.name;
      break;
    }
  }
  text += "\t\t\tMission Type: " + mission + "\r\n";
  // One size is printed, and Platoon wins when both bits are set. A division of 0x22 gives mission
  // "Defend" and size "Company"; 0x20 alone gives "Unknown".
  const char* size = (m_division & 0x1) ? "Platoon" : (m_division & 0x2) ? "Company" : "Unknown";
  text += std::string("\t\t\tUnit Size: ") + size + "\r\n";
  if (m_noBreachOrRightFlank) text += "\t\t\tNo Breach Or Right Flank: TRUE\r\n";
  if (m_noSupportOrCenter) text += "\t\t\tNo Support Or Center: TRUE\r\n";
  if (m_noAssaultOrLeftFlank) text += "\t\t\tNo Assault Or Left Flank: TRUE\r\n";
  if (m_noDefendOrReserveOrIF) text += "\t\t\tNo Defend Or Reserve Or Indirect Fire: TRUE\r\n";
  text += "\r\n";
}

void CUOrdAIOrderDataObstacleLine::AppendText(std::string& text) const {
  text += "\t\tObstacle Line Data Reference:\r\n\r\n";
  AppendCommonText(text);
  text += "\r\n";
}

void CUOrdAIOrderDataModeOfTravel::AppendText(std::string& text) const {
  text += "\t\tMode of Travel Data Reference:\r\n\r\n";
  AppendCommonText(text);
  if (m_forceDismounted) text += "\t\t\tForce Dismounted Mode: TRUE\r\n";
  text += "\r\n";
}

void CUOrdAIOrderDataRoute::AppendText(std::string& text) const {
  text += "\t\tRoute Data Reference:\r\n\r\n";
  AppendCommonText(text);
  if (m_useCurrentPath) text += "\t\t\tUse Current Path: TRUE\r\n";
  text += "\r\n";
}

void CUOrdAIOrderDataFormation::AppendText(std::string& text) const {
  text += "\t\tFormation Data Reference:\r\n\r\n";
  AppendCommonText(text);
  // No blank line after the formation lines: the format's own.
  FormationLines(text, m_platoonFormation, m_companyFormation);
}

void CUOrdAIOrderDataORP::AppendText(std::string& text) const {
  text += "\t\tORP Data Reference:\r\n\r\n";
  AppendCommonText(text);
  FormationLines(text, m_platoonFormation, m_companyFormation);
  text += "\r\n";
}

void CUOrdAIOrderDataForcePercentage::AppendText(std::string& text) const {
  text += "\t\tForce Percentage Data Reference:\r\n\r\n";
  AppendCommonText(text);
  ForceBlock(text, m_referencedForce);
  BosBlock(text, m_bosFilter);
  HierarchyLine(text, m_hierarchyName);
  text += "\t\t\tForce Percentage: " + std::to_string(m_percentage) + " %\r\n\r\n";
}

void CUOrdAIOrderDataNumberOfVehicles::AppendText(std::string& text) const {
  text += "\t\tNumber of Vehicles Data Reference:\r\n\r\n";
  AppendCommonText(text);
  ForceBlock(text, m_referencedForce);
  BosBlock(text, m_bosFilter);
  HierarchyLine(text, m_hierarchyName);
  // This kind repeats the percentage block instead of calling the force percentage's AppendText,
  // which would add that kind's heading and a blank line before the vehicle count.
  text += "\t\t\tForce Percentage: " + std::to_string(m_percentage) + " %\r\n";
  text += "\t\t\tNumber of Vehicles: " + std::to_string(m_numberOfVehicles) + "\r\n\r\n";
}

void CUOrdAIOrderDataTime::AppendText(std::string& text) const {
  text += "\t\tTime Data Reference:\r\n\r\n";
  AppendCommonText(text);
  text += "\t\t\tTime: " + qor::FormatReportSpan(m_executionTime) + "\r\n\r\n";
}

void CUOrdAIOrderDataSBFLocation::AppendText(std::string& text) const {
  text += "\t\tSBF Data Reference:\r\n\r\n";
  AppendCommonText(text);
  SecondPromptLine(text, m_secondMousePrompt);
  text += "\r\n";
}

void CUOrdAIOrderDataIFPositionArea::AppendText(std::string& text) const {
  text += "\t\tIF Position Area Data Reference:\r\n\r\n";
  AppendCommonText(text);
  SecondPromptLine(text, m_secondMousePrompt);
  // The formation lines follow the optional second prompt and are printed whether or not there is
  // one.
  FormationLines(text, m_platoonFormation, m_companyFormation);
  text += "\r\n";
}

void CUOrdAIOrderDataBreachLane::AppendText(std::string& text) const {
  text += "\t\tBreach Lane Data Reference:\r\n\r\n";
  AppendCommonText(text);
  text += "\r\n";
}

void CUOrdAIOrderDataSpecifiedForce::AppendText(std::string& text) const {
  text += "\t\tSpecified Force Data Reference:\r\n\r\n";
  AppendCommonText(text);
  ForceBlock(text, m_referencedForce);
  BosBlock(text, m_bosFilter);
  HierarchyLine(text, m_hierarchyName);
  text += "\r\n";
}

void CUOrdAIOrderDataCommonWeaponRange::AppendText(std::string& text) const {
  text += "\t\tCommon Weapon Range Data Reference:\r\n\r\n";
  AppendCommonText(text);
  ForceBlock(text, m_referencedForce);
  BosBlock(text, m_bosFilter);
  HierarchyLine(text, m_hierarchyName);
  // Zero prints no faction heading. The bits are independent, so 0x3 lists Enemy and Neutral.
  if (m_faction != 0) {
    text += "\t\t\tFaction:\r\n";
    if (m_faction & 0x1) text += "\t\t\t\tEnemy\r\n";
    if (m_faction & 0x2) text += "\t\t\t\tNeutral\r\n";
  }
  text += "\t\t\tFraction of Total Weapon Range: " + qor::FormatTwoDecimals(m_fraction) + "\r\n";
  text += "\t\t\tMinimum Penetration: " + std::to_string(m_minimumPenetration) + "\r\n\r\n";
}
