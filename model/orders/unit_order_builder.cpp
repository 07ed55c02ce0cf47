// The builder's edit and text of the unit orders that AI order scripts hand
// down: toggles, formations, mounts, directions, detachments and the rest.

#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_dialog_members.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/toggle_order.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"

namespace t = qor::order_type;

namespace {

// The kinds the order condition chooser offers.
constexpr int kOrderConditionUsage = 4;

// The integer part of the angle in mils plus a half.
int MilsOf(float radians) {
  // The cast cuts off the fraction, so the added half rounds a non-negative angle to the nearest
  // mil: 99.6 becomes 100.1 and gives 100.
  return static_cast<int>(static_cast<double>(radians) * qor::kMilsPerRadian + 0.5);
}

}  // namespace

// --- every order ---------------------------------------------------------------

bool CUnitOrder::Edit(CQorDoc*) { return true; }

// The default for kinds with nothing to report: the text stays unchanged.
void CUnitOrder::AppendText(std::string&) const {}

// Collected in a local list first, so the names the caller already holds survive whatever
// GetConditionNames does to its argument. m_conditions must be set; it is used unchecked here and
// in the two methods below.
void CUnitOrder::ListConditionNames(std::vector<std::string>* names) const {
  std::vector<std::string> own;
  m_conditions->GetConditionNames(&own);
  names->insert(names->end(), own.begin(), own.end());
}

bool CUnitOrder::AddCondition(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  return m_conditions->AddCondition(kOrderConditionUsage, document, data);
}

void CUnitOrder::DeleteConditionAt(int index) {
  // An index outside the list is ignored, so a dialog's "nothing selected" value of -1 does no
  // harm.
  if (index >= 0 && index < m_conditions->GetSize()) m_conditions->RemoveAt(index);
}

// Compares whole names, case included, so "AI Order" is not mistaken for "AI Order Phase". An
// unknown name gives 0, a mask without bits that overlaps no kind.
int OrderTypeFromName(const std::string& typeName) {
  struct Entry {
    const char* name;
    int mask;
  };
  // The last mask is the sign bit. Brace initialisation rejects that unsigned constant for an int
  // member as narrowing, hence the cast; as an int the mask is negative, so test it with & or ==,
  // not with > 0.
  static constexpr Entry kTypes[] = {
      {"Toggle Order", t::kToggle},
      {"Platoon Formation", t::kPlatoonFormation},
      {"Company Formation", t::kCompanyFormation},
      {"Conditional Start", t::kConditionalStart},
      {"AI Order", t::kAIOrder},
      {"AI Order Phase", t::kPhase},
      {"AI Order Phase Order", t::kPhaseOrder},
      {"AI Hierarchy Order", t::kHierarchyOrder},
      {"Cancel Toggle Order", t::kCancelToggle},
      {"Mount", t::kMount},
      {"Dismount", t::kDismount},
      {"Orient Direction", t::kOrientDirection},
      {"Detach Units", t::kDetachUnits},
      {"Recalculate Data", t::kRecalculateData},
      {"Assign Path", t::kAssignPath},
      {"Suppress", t::kSuppress},
      {"Move To", static_cast<int>(0x80000000u)},
  };
  for (const Entry& e : kTypes) {
    if (typeName == e.name) return e.mask;
  }
  return 0;
}

// --- toggles ---------------------------------------------------------------------

bool CUOrdToggleOrder::Edit(CQorDoc*) {
  // The dialog works on a separate member set, so Cancel leaves the order untouched. The mask is
  // applied on the way in and again on the way out, which means that accepting also drops stored
  // bits outside kAllToggleBits.
  qor::ToggleOrderMembers members;
  members.bits = m_standingValue & qor::kAllToggleBits;
  if (!qor::App().RunMembersDialog(members)) return false;
  m_standingValue = members.bits & qor::kAllToggleBits;
  return true;
}

// Names follow the order of kToggleBitNames, not the order in which they were set. With no known
// bit set the result is "Toggle Order ()".
std::string CUOrdToggleOrder::GetSummary() const {
  std::string summary = "Toggle Order (";
  bool first = true;
  for (const qor::ToggleBitName& b : qor::kToggleBitNames) {
    if (!(m_standingValue & b.bit)) continue;
    if (!first) summary += ", ";
    summary += b.name;
    first = false;
  }
  return summary + ")";
}

void CUOrdToggleOrder::AppendText(std::string& text) const {
  // A cancel toggle's mask lacks the toggle bit: it writes its own heading.
  text += (TypeMask() & t::kToggle) ? "\t\tToggle Order Unit Order\r\n\r\n"
                                    : "\t\tCancel Toggle Order Unit Order\r\n\r\n";
  text += "\t\t\t" + GetSummary() + "\r\n\r\n";
}

// --- formations --------------------------------------------------------------------

bool CUOrdPlatoonFormation::Edit(CQorDoc* document) {
  // Document, units and templates are checked in turn, and the templates are fetched only after
  // HasFormationTemplates says they exist. If one is missing the answer is false and the name
  // stays as it was.
  CQorUnits* units = document ? document->GetUnits() : nullptr;
  CFormationTemplateArray* templates =
      units && units->HasFormationTemplates() ? units->GetFormationTemplates() : nullptr;
  if (!templates) return false;
  // Whatever is not exactly a platoon formation is offered the company templates.
  const int kind = TypeMask() == t::kPlatoonFormation ? CFormationPlatoonTemplate::kPlatoonKind
                                                      : CFormationPlatoonTemplate::kCompanyKind;
  std::vector<std::string> names;
  templates->ListNames(kind, &names, -1, false);
  // The fixed choices go into the same vector the chooser shows, after the template names, so the
  // chosen index reads the name directly: with five templates, index 5 is ".None.". The dotted
  // text itself is stored as the formation name.
  names.push_back(".None.");
  names.push_back(".SBF/Defense.");
  names.push_back(".Position Area.");
  const int chosen = qor::App().Choose("Select the formation.", names, -1);
  // Cancel leaves the order without a formation name, as the chooser says.
  m_formationName = chosen >= 0 && chosen < static_cast<int>(names.size()) ? names[chosen] : std::string();
  // True on Cancel as well, because the name has been emptied by then and the order did change.
  // False is returned only when there were no templates to choose from.
  return true;
}

void CUOrdPlatoonFormation::AppendText(std::string& text) const {
  text += TypeMask() == t::kPlatoonFormation ? "\t\tPlatoon Formation Unit Order\r\n\r\n"
                                             : "\t\tCompany Formation Unit Order\r\n\r\n";
  text += "\t\t\tFormation Name: " + m_formationName + "\r\n\r\n";
}

// --- action orders -----------------------------------------------------------------

void CUOrdMount::AppendText(std::string& text) const { text += "\t\tMount Unit Order\r\n\r\n\r\n"; }

void CUOrdDismount::AppendText(std::string& text) const { text += "\t\tDismount Unit Order\r\n\r\n\r\n"; }

// Copies the fields into the dialog's members and back only on acceptance, so a cancelled edit
// keeps both the heading and the flag.
bool CUOrdOrientDirection::Edit(CQorDoc*) {
  qor::OrientDirectionMembers members;
  members.direction = m_heading;
  members.common = m_useMissionDirection;
  if (!qor::App().RunMembersDialog(members)) return false;
  m_heading = members.direction;
  m_useMissionDirection = members.common;
  return true;
}

void CUOrdOrientDirection::AppendText(std::string& text) const {
  text += "\t\tOrient Direction Unit Order\r\n\r\n";
  // m_heading is held in radians and converted for the report alone. It is written even when the
  // common direction is in use; the flag then adds its own line.
  text += "\t\t\tOrient Direction (mils): " + std::to_string(MilsOf(m_heading)) + "\r\n";
  if (m_useMissionDirection) text += "\t\t\tUse Common Direction: TRUE\r\n";
  text += "\r\n";
}

// There is nothing to ask: accepting the order sets fixed values. Bit 0x1 is what AppendText lists
// as "UnmountedDismounts", and a nonzero m_detach keeps its reattach line out.
bool CUOrdDetachUnits::Edit(CQorDoc*) {
  m_kind = 1;
  m_detach = 1;
  return true;
}

void CUOrdDetachUnits::AppendText(std::string& text) const {
  text += "\t\tDetach Unit Order\r\n\r\n";
  // With m_kind 0 the whole block is left out. The heading depends on any bit being set, the line
  // below it on bit 0x1 alone, so a new kind bit needs a line of its own here.
  if (m_kind != 0) {
    text += "\t\t\tUnits To Detach:\r\n";
    if (m_kind & 0x1) text += "\t\t\t\tUnmountedDismounts\r\n";
    text += "\r\n";
  }
  if (m_detach == 0) text += "\t\t\tIs Reattach Order: TRUE\r\n";
  text += "\r\n";
}

void CUOrdRecalculateData::AppendText(std::string& text) const {
  text += "\t\tRecalculate Data Unit Order\r\n\r\n\t\t\t(Uses Hierarchy Order's Reference Data List)\r\n\r\n";
}

void CUOrdAssignPath::AppendText(std::string& text) const {
  text += "\t\tAssign Path Unit Order\r\n\r\n\r\n";
}

void CUOrdSuppress::AppendText(std::string& text) const { text += "\t\tSuppress Unit Order\r\n\r\n\r\n"; }

// --- the AI order as a unit order ----------------------------------------------------

bool CUOrdAIOrder::Edit(CQorDoc* document) {
  // Same guarded walk as for the formation templates: without an order SOP list the edit ends
  // before anything is asked.
  CQorUnits* units = document ? document->GetUnits() : nullptr;
  CUnitOrderArray* sop = units && units->HasOrderSOPList() ? units->GetOrderSOPList() : nullptr;
  if (!sop) return false;
  // The chosen order remains the list's own and is only read here. Null means Cancel, and the
  // present name is then kept.
  const CUOrdAIOrder* chosen = sop->ChooseAIOrder();
  if (!chosen) return false;
  // Only the name: the game takes the script from the list by it.
  m_orderName = chosen->m_orderName;
  return true;
}
