// The report texts of the order conditions, which the AI order text export
// prints: tab-indented blocks with "\r\n" line ends.

#include <string>
#include <vector>

#include "common/report_text.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_callback.h"
#include "model/scenario/condition_force_count.h"

namespace {

namespace ct = qor::condition_type;

// One bit of a mask and the line it prints. The order of a table's rows is the order in the
// report, which need not follow the bit values.
struct BitLabel {
  int bit;
  const char* label;
};

// Writes the same text as CCondition::AppendDescription; the two have to be changed together to
// keep the report uniform.
void AppendDelete(const CCondition& c, std::string& text) {
  if (c.m_deleteWhenMet) text += "\t\t+ Delete When Met: TRUE\r\n\r\n";
}

// Writes the heading, one line for each name or "None", and a blank line. That blank line belongs
// to the block, so a caller that adds its own gets two.
void AppendNames(const char* heading, const std::vector<std::string>& names, std::string& text) {
  text += heading;
  for (const std::string& name : names) text += "\t\t\t\t" + name + "\r\n";
  if (names.empty()) text += "\t\t\t\tNone\r\n";
  text += "\r\n";
}

void AppendReferences(const std::vector<std::string>& names, std::string& text) {
  AppendNames("\t\t\tData References:\r\n", names, text);
}

// The table's size is deduced from the array, so a new row needs no other change. Bits without a
// row print nothing.
template <size_t N>
void AppendBits(int mask, const BitLabel (&labels)[N], std::string& text) {
  for (const BitLabel& b : labels) {
    if (mask & b.bit) text += std::string("\t\t\t\t") + b.label + "\r\n";
  }
}

// One mask carries two things: the two lowest bits are the unit size, the higher labeled ones the
// mission. 0x5 prints "Breach" under the first heading and "Platoon" under the second. 0x1 alone
// still prints both headings, the first with no line beneath it; 0 prints neither.
void AppendMission(int mask, std::string& text) {
  if (mask == 0) return;
  static constexpr BitLabel kMissions[] = {
      {0x4, "Breach"},   {0x8, "Support"},      {0x10, "Assault"},
      {0x20, "Defend"},  {0x40, "Right Flank"}, {0x80, "Left Flank"},
      {0x100, "Center"}, {0x200, "Reserve"},    {0x400, "Indirect Fire"}};
  static constexpr BitLabel kSizes[] = {{0x1, "Platoon"}, {0x2, "Company"}};
  text += "\t\t\tMission Type:\r\n";
  AppendBits(mask, kMissions, text);
  text += "\t\t\tUnit Size:\r\n";
  AppendBits(mask, kSizes, text);
}

// Several flags may be set at once: 0x21 lists "Attack" and then "Recon". A zero mask leaves out
// the heading too, so an unused filter does not show in the report.
void AppendBos(int mask, std::string& text) {
  if (mask == 0) return;
  static constexpr BitLabel kBos[] = {{0x1, "Attack"},        {0x2, "Artillery"},   {0x4, "AT"},
                                      {0x8, "Dismount"},      {0x10, "Intel"},      {0x20, "Recon"},
                                      {0x40, "Air Defense"},  {0x80, "Fixed Wing"}, {0x100, "Rotary Wing"},
                                      {0x200, "Troop Carry"}, {0x400, "Engineer"},  {0x800, "CSS"},
                                      {0x1000, "C2"},         {0x2000, "Observer"}};
  text += "\t\t\tBOS Flags:\r\n";
  AppendBits(mask, kBos, text);
}

void AppendHierarchy(const std::string& name, std::string& text) {
  if (!name.empty()) text += "\t\t\tHierarchy Name: " + name + " \r\n";
}

// Combined flags print as separate lines: 0x3, less than or equal, gives "Less Than" and "Equal
// To".
void AppendComparison(int mask, std::string& text) {
  if (mask == 0) return;
  static constexpr BitLabel kCompare[] = {
      {0x1, "Less Than"}, {0x2, "Equal To"}, {0x4, "Greater Than"}, {0x8, "Not Equal To"}};
  text += "\t\t\tComparison Flags:\r\n";
  AppendBits(mask, kCompare, text);
}

// The label of the lowest set bit that has one; `none` otherwise.
template <size_t N>
std::string LowestBitLabel(int code, const BitLabel (&labels)[N], const char* none) {
  // Returns at the first match, so the lowest bit wins only while the table's rows stand in
  // ascending order of their bits.
  for (const BitLabel& b : labels) {
    if (code & b.bit) return b.label;
  }
  return none;
}

// Gives one label even for a mask of several bits: 0x6 reads "Destroyed" and does not mention
// "Mounted". A code of 0 reads "None".
std::string CallBackLabel(int code) {
  // The last two codes have no report label of their own; they read as the
  // dialog names them.
  static constexpr BitLabel kLabels[] = {{0x1, "End Of Leg Stopped"},
                                         {0x2, "Destroyed"},
                                         {0x4, "Mounted"},
                                         {0x8, "Detached"},
                                         {0x10, "Left Hierarchy"},
                                         {0x20, "Joined Hierarchy"},
                                         {0x40, "Dismounted"},
                                         {0x80, "Through Breach"},
                                         {0x100, "Breach Complete"},
                                         {0x200, "Move Complete Stopped"},
                                         {0x400, "Blocked By Terrain"},
                                         {0x800, "Blocked By Obstacle"},
                                         {0x1000, "AI Order Complete"},
                                         {0x2000, "Dismounting"},
                                         {0x4000, "Breaching"}};
  return LowestBitLabel(code, kLabels, "None");
}

// Here too one label stands for the whole code: 0x30 reads "Emplace". The unit status block skips
// a code of 0, so there "None" can come only from bits without a row.
std::string CapabilityLabel(int code) {
  static constexpr BitLabel kLabels[] = {
      {0x1, "Turret"},        {0x2, "Dismount"},  {0x4, "Personnel Carrier"},
      {0x8, "Indirect Fire"}, {0x10, "Emplace"},  {0x20, "Breacher"},
      {0x40, "Engineer"},     {0x80, "Observer"}, {0x100, "FDC"}};
  return LowestBitLabel(code, kLabels, "None");
}

}  // namespace

// A kind another kind builds on prints its header and closing line only as
// itself, so that the derived kind's text carries one header.

void CConditionCallBack::AppendDescription(std::string& text) const {
  // GetTypeCode answers for the object's own kind even when a derived kind calls this method, so
  // the test is false there and the derived kind supplies header and closing line.
  const bool own = GetTypeCode() == ct::kCallBack;
  if (own) text += "\t\tCall Back Condition:\r\n\r\n";
  AppendDelete(*this, text);
  AppendReferences(m_dataReferences, text);
  AppendMission(m_forceSelection, text);
  AppendBos(m_filter, text);
  AppendHierarchy(m_hierarchyName, text);
  text += "\t\t\tForce Percentage: " + std::to_string(m_percentage) + " %\r\n";
  text += "\t\t\tCall Back Type: " + CallBackLabel(m_eventMask) + "\r\n";
  if (own) text += "\r\n";
}

void CConditionCallBackCount::AppendDescription(std::string& text) const {
  // False when the snap shot kind calls this, which then prints header and closing line itself.
  // The base call below leaves its block open, so the count follows directly after the call back
  // type.
  const bool own = GetTypeCode() == ct::kCallBackCount;
  if (own) text += "\t\tCall Back Count Condition:\r\n\r\n";
  CConditionCallBack::AppendDescription(text);
  text += "\t\t\tVehicle Count: " + std::to_string(m_count) + "\r\n";
  if (own) text += "\r\n";
}

// Both levels below see a foreign type code and print no header. The text runs: this header, the
// call back fields, the vehicle count, one blank line.
void CConditionCallBackSnapShot::AppendDescription(std::string& text) const {
  text += "\t\tCall Back Snap Shot Condition:\r\n\r\n";
  CConditionCallBackCount::AppendDescription(text);
  text += "\r\n";
}

void CConditionVehicleCount::AppendDescription(std::string& text) const {
  // Force percentage, number of targets and, through the latter, number of breachers build on this
  // text. A line added here appears in all of them.
  const bool own = GetTypeCode() == ct::kVehicleCount;
  if (own) text += "\t\tVehicle Count Condition:\r\n\r\n";
  AppendDelete(*this, text);
  AppendReferences(m_dataReferences, text);
  AppendMission(m_forceSelection, text);
  AppendBos(m_bosFilter, text);
  AppendHierarchy(m_hierarchyName, text);
  text += "\t\t\tVehicle Count: " + std::to_string(m_threshold) + "\r\n";
  if (own) text += "\r\n";
}

// The header must come before the base call, which writes the fields without one. The block shows
// two numbers: the inherited vehicle count and then the percentage, here without the percent sign
// the call back block writes.
void CConditionForcePercentage::AppendDescription(std::string& text) const {
  text += "\t\tForce Percentage Condition:\r\n\r\n";
  CConditionVehicleCount::AppendDescription(text);
  text += "\t\t\tForce Percentage: " + std::to_string(m_percentage) + "\r\n\r\n";
}

void CConditionNumberOfTargets::AppendDescription(std::string& text) const {
  // False for the breachers kind, which adds its obstacle types after the comparison and closes
  // the block itself.
  const bool own = GetTypeCode() == ct::kNumberOfTargets;
  if (own) text += "\t\tNumber Of Targets Condition:\r\n\r\n";
  CConditionVehicleCount::AppendDescription(text);
  AppendComparison(m_compare, text);
  if (own) text += "\r\n";
}

void CConditionNumberOfBreachers::AppendDescription(std::string& text) const {
  text += "\t\tNumber Of Breachers Condition:\r\n\r\n";
  CConditionNumberOfTargets::AppendDescription(text);
  // Without any obstacle bit the heading is left out as well. 0xB prints "Mines", "Wire" and "Tank
  // Ditches", in the table's order and not by bit value.
  if (m_obstacleMask != 0) {
    // Wire is listed before the ditches and craters, as the report always had it.
    static constexpr BitLabel kTypes[] = {
        {0x1, "Mines"}, {0x8, "Wire"}, {0x2, "Tank Ditches"}, {0x4, "Road Craters"}};
    text += "\t\t\tObstacle Types: \r\n";
    AppendBits(m_obstacleMask, kTypes, text);
  }
  text += "\r\n";
}

void CConditionHierarchyCount::AppendDescription(std::string& text) const {
  text += "\t\tHierarchy Count Condition:\r\n\r\n";
  AppendDelete(*this, text);
  AppendReferences(m_dataReferences, text);
  AppendMission(m_forceSelection, text);
  AppendHierarchy(m_hierarchyName, text);
  // Ends with a double line end, so this block needs no separate closing line.
  text += "\t\t\tHierarchy Count: " + std::to_string(m_count) + "\r\n\r\n";
}

void CConditionDistance::AppendDescription(std::string& text) const {
  text += "\t\tDistance Condition:\r\n\r\n";
  AppendDelete(*this, text);
  AppendReferences(m_dataReferences, text);
  AppendMission(m_forceSelection, text);
  // The comparison stands before the hierarchy name here; in the event box block it is the other
  // way round. Moving it changes the layout of the exported text.
  AppendComparison(m_compare, text);
  AppendHierarchy(m_hierarchyName, text);
  text += "\t\t\tComparison Distance (m/10): " + qor::FormatTwoDecimals(m_threshold) + "\r\n\r\n";
}

void CConditionUnitStatus::AppendDescription(std::string& text) const {
  text += "\t\tUnit Status Condition:\r\n\r\n";
  AppendDelete(*this, text);
  AppendReferences(m_dataReferences, text);
  AppendMission(m_forceSelection, text);
  // This line has no line end of its own; the one below closes it. With no capability set, that
  // same line end remains as an extra blank line.
  if (m_statusKind != 0) text += "\t\t\tUnit Capability: " + CapabilityLabel(m_statusKind);
  text += "\r\n";
  text += std::string("\t\t\tCheck Is Full Or Complete: ") + (m_targetState ? "TRUE" : "FALSE") + "\r\n";
  AppendHierarchy(m_hierarchyName, text);
  text += "\r\n";
}

// The references block brings its own blank line, so the comparison starts a new paragraph; with a
// zero mask the number of breaches follows directly.
void CConditionBreachesComplete::AppendDescription(std::string& text) const {
  text += "\t\tBreaches Complete Condition:\r\n\r\n";
  AppendDelete(*this, text);
  AppendReferences(m_dataReferences, text);
  AppendComparison(m_compare, text);
  text += "\t\t\tNumber Of Breaches: " + std::to_string(m_breaches) + "\r\n\r\n";
}

void CConditionPathIntersectsLine::AppendDescription(std::string& text) const {
  text += "\t\tPath Interects Line Condition:\r\n\r\n";
  AppendDelete(*this, text);
  AppendReferences(m_dataReferences, text);
  // Comes on top of the blank line that ends the references, so this block closes with two.
  text += "\r\n";
}

void CConditionAITimeLimit::AppendDescription(std::string& text) const {
  text += "\t\tAI Time Limit Condition:\r\n\r\n";
  AppendDelete(*this, text);
  // Unlike the other blocks with data references, this one prints its own value before them. The
  // references still print "None" when the list is empty, as it may be after an edit without a
  // data list.
  text += "\t\t\tTime: " + qor::FormatReportSpan(m_limit) + "\r\n";
  AppendReferences(m_dataReferences, text);
  text += "\r\n";
}

void CConditionEventBox::AppendDescription(std::string& text) const {
  text += "\t\tEvent Box Condition:\r\n\r\n";
  AppendDelete(*this, text);
  AppendReferences(m_dataReferences, text);
  AppendMission(m_forceSelection, text);
  AppendBos(m_bosFilter, text);
  AppendHierarchy(m_hierarchyName, text);
  text += "\t\t\tVehicle Count: " + std::to_string(m_threshold) + " \r\n";
  text += "\t\t\tFaction Counted (from specified force perspective): ";
  // Unidentified vehicles are mentioned only when the enemy is counted; for friendly counts
  // m_option does not show. Neither branch ends its last line, which the shared line end after
  // them does.
  if (m_detects) {
    text += std::string("ENEMY \r\n\t\t\tCount Unidentified vehicles: ") + (m_option ? "YES" : "NO");
  } else {
    text += "FRIENDLY";
  }
  text += " \r\n";
  // Tells only the shape; the bounds held in m_box are not part of the text.
  text += std::string("\t\t\tSpecified Rectangle Describes...  ") + (m_ellipse ? "ELLIPSE" : "RECTANGLE") +
          " \r\n";
  if (!m_name.empty()) text += "\t\t\tBox Name:  " + m_name + " \r\n";
  AppendComparison(m_compare, text);
  text += "\r\n";
}

void CConditionCompareEventBoxes::AppendDescription(std::string& text) const {
  text += "\t\tCompare Event Boxes Condition:\r\n\r\n";
  AppendDelete(*this, text);
  // Uses the names block with its own heading, since these are names of event boxes, not data
  // objects. They are printed as stored, without checking that such a box is still in the list.
  AppendNames("\t\t\tCondition References:\r\n", m_boxNames, text);
  // An empty name leaves the line out, so the report then shows only the listed boxes and the
  // comparison.
  if (!m_referenceName.empty()) text += "\t\t\tSpecified Comparison Box Name:  " + m_referenceName + " \r\n";
  AppendComparison(m_compare, text);
  text += "\r\n";
}
