// The builder's edits of an AI order script at every depth (the order, its
// phases, their phase orders and the hierarchy orders inside), each on a
// deep copy that only OK writes back, and the script's text list.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/app_services.h"
#include "common/data_file.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_dialog_members.h"
#include "model/orders/order_factory.h"
#include "model/orders/toggle_order.h"
#include "model/scenario/condition_dialog_members.h"

namespace t = qor::order_type;

namespace {

// Both parts are needed: the wizard flag alone changes nothing outside the builder.
bool WizardMode() { return qor::App().IsBuilder() && qor::App().State().builderWizardMode; }

// One bit of a mask and the word that stands for it in the text. The order of a table's rows is
// the order in which the words are written.
struct MaskName {
  int bit;
  const char* name;
};

// Serves the required and the excluded functions alike, so both lists in the text use the same
// words.
constexpr MaskName kBosNames[] = {
    {0x1, "Attack"},        {0x2, "Artillery"},     {0x4, "AT"},           {0x8, "Dismount"},
    {0x10, "Intel"},        {0x20, "Recon"},        {0x40, "Air Defense"}, {0x80, "Fixed Wing"},
    {0x100, "Rotary Wing"}, {0x200, "Troop Carry"}, {0x400, "Engineer"},   {0x800, "CSS"},
    {0x1000, "C2"},         {0x2000, "Observer"},
};

// One line per bit set, each after `indent`.
template <size_t N>
void AppendBitLines(std::string& text, int mask, const MaskName (&names)[N], const char* indent) {
  // The table drives the loop, so a bit without a row writes nothing. With the table above, mask
  // 0x5 gives the lines "Attack" and "AT".
  for (const MaskName& n : names) {
    if (mask & n.bit) text += std::string(indent) + n.name + "\r\n";
  }
}

}  // namespace

// --- the AI order ------------------------------------------------------------------

bool CUOrdAIOrder::EditWithDialog(CQorDatabase* database, CQorDoc* document) {
  // The dialog works on this copy through a plain pointer, so the copy must live until its
  // contents have been taken over. On Cancel it is destroyed and this order is untouched.
  auto copy = std::make_unique<CUOrdAIOrder>(*this);
  qor::AIOrderEditMembers members;
  members.templateId =
      WizardMode() ? qor::AIOrderEditMembers::kWizardTemplate : qor::AIOrderEditMembers::kFullTemplate;
  members.document = document;
  members.database = database;
  members.order = copy.get();
  if (!qor::App().RunMembersDialog(members)) return false;
  // Clearing first cannot harm the result, because the copy shares no list with this order.
  ClearContents();
  AssignFrom(*copy);
  return true;
}

// Empties the lists but keeps the list objects, so the never-null rule holds between this call and
// AssignFrom. Names, masks and flags are left alone.
void CUOrdAIOrder::ClearContents() {
  m_abortConditions->RemoveAll();
  m_data->RemoveAll();
  m_phases->RemoveAll();
  m_abortOrders->RemoveAll();
  m_conditions->RemoveAll();
}

// Sets the same stored fields as the copy constructor, so a new stored field must be added in
// both. The started and in-use flags, the marker and the borrowed data keep this order's own
// values. The lists are replaced as objects, so a pointer or reference taken earlier from Data,
// Phases or the other accessors is dead afterwards.
void CUOrdAIOrder::AssignFrom(const CUOrdAIOrder& other) {
  m_conditions = std::make_unique<CConditionArray>(*other.m_conditions);
  m_abortConditions = std::make_unique<CConditionArray>(*other.m_abortConditions);
  m_data = std::make_unique<CUOrdAIOrderDataArray>(*other.m_data);
  m_phases = std::make_unique<CUnitOrderArray>(*other.m_phases);
  m_abortOrders = std::make_unique<CUnitOrderArray>(*other.m_abortOrders);
  m_orderName = other.m_orderName;
  m_longDescription = other.m_longDescription;
  m_graphicPiece = other.m_graphicPiece;
  m_echelonMask = other.m_echelonMask;
  m_c2Mask = other.m_c2Mask;
  m_bosMask = other.m_bosMask;
  m_spareText = other.m_spareText;
  m_noReport = other.m_noReport;
  m_excludeBosMask = other.m_excludeBosMask;
}

void CUOrdAIOrder::AppendText(std::string& text) const {
  text += "AI ORDER:\r\n\r\n";
  text += "\tOrder Name: " + m_orderName + "\r\n";
  text += "\tOrder Description: " + m_longDescription + "\r\n";
  text += "\tPiece Name: " + m_graphicPiece + "\r\n";
  // A zero mask drops its heading as well as its lines. With symbol set 0x1 and echelon 0x2, the
  // text has two "Unit Size" headings, the first over "NATO" and the second over "Platoon".
  if (m_c2Mask != 0) {
    // The symbol sets stand under the echelon's heading.
    static constexpr MaskName kSets[] = {{0x1, "NATO"}, {0x2, "Soviet"}, {0x4, "Insurgent"}};
    text += "\tUnit Size:\r\n";
    AppendBitLines(text, m_c2Mask, kSets, "\t\t");
  }
  if (m_echelonMask != 0) {
    static constexpr MaskName kEchelons[] = {
        {0x1, "Element"}, {0x2, "Platoon"}, {0x4, "Company"}, {0x8, "Array"}};
    text += "\tUnit Size:\r\n";
    AppendBitLines(text, m_echelonMask, kEchelons, "\t\t");
  }
  if (m_bosMask != 0) {
    text += "\tBOS Flags:\r\n";
    AppendBitLines(text, m_bosMask, kBosNames, "\t\t");
  }
  text += "\r\n";
  // The blank lines before and after this block are written whether or not it is, so an order
  // without function flags still leaves a gap here.
  if (m_excludeBosMask != 0) {
    text += "\tExclude BOS Flags:\r\n";
    AppendBitLines(text, m_excludeBosMask, kBosNames, "\t\t");
  }
  text += "\r\n";
  // From here on each heading is written even when its list is empty, so the layout stays the same
  // for every script.
  text += "\tPREREQUISITE CONDITIONS:\r\n\r\n";
  m_conditions->AppendDescriptions(text);
  text += "\r\n";
  text += "\tAI ORDER DATA:\r\n\r\n";
  m_data->AppendText(text);
  text += "\tORDER PHASES:\r\n\r\n";
  m_phases->AppendOrdersText(text);
  text += "\r\n";
  text += "\tABORT CONDITIONS:\r\n\r\n";
  m_abortConditions->AppendDescriptions(text);
  text += "\r\n";
  text += "\tABORT ORDERS:\r\n\r\n";
  m_abortOrders->AppendOrdersText(text);
  text += "\r\n\r\n";
}

// The whole text is built before the file is asked for, so the writer below has nothing left to do
// but put out the bytes.
void CUOrdAIOrder::WriteTextList() const {
  std::string text;
  AppendText(text);
  // The name starts empty, so the save dialog always asks; the text goes
  // out in one write, without terminator or byte-order mark.
  std::string name;
  // With an item size of 1, fwrite returns the number of bytes written, so a short write yields
  // false. The text is captured by reference and must stay unchanged until the call returns.
  qor::SaveDataFile(name, "txt", [&text](std::FILE* file) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  });
}

// --- phases ----------------------------------------------------------------------------

bool CUOrdAIOrderPhase::EditWithDialog(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  // Only the phase is copied. The data list is the AI order's own and is passed on as it is, so OK
  // and Cancel decide about the phase alone.
  auto copy = std::make_unique<CUOrdAIOrderPhase>(*this);
  qor::AIOrderPhaseMembers members;
  members.document = document;
  members.data = data;
  members.phase = copy.get();
  if (!qor::App().RunMembersDialog(members)) return false;
  ClearContents();
  AssignFrom(*copy);
  return true;
}

// The conditions emptied here are the phase's end conditions. The phase name and description stay
// until AssignFrom overwrites them.
void CUOrdAIOrderPhase::ClearContents() {
  m_initiateOrders->RemoveAll();
  m_sustainOrders->RemoveAll();
  m_conditions->RemoveAll();
}

// The lists become new objects, so references taken earlier from InitiateOrders or SustainOrders
// no longer hold. The phase must not be the one being applied at that moment.
void CUOrdAIOrderPhase::AssignFrom(const CUOrdAIOrderPhase& other) {
  m_conditions = std::make_unique<CConditionArray>(*other.m_conditions);
  m_phaseName = other.m_phaseName;
  m_longDescription = other.m_longDescription;
  m_initiateOrders = std::make_unique<CUnitOrderArray>(*other.m_initiateOrders);
  m_sustainOrders = std::make_unique<CUnitOrderArray>(*other.m_sustainOrders);
}

// Each of the three lists stands between its own pair of rules: plus signs for the initiate
// orders, dashes for the sustain orders, equal signs for the end conditions. An empty list leaves
// its rules with nothing between them.
void CUOrdAIOrderPhase::AppendText(std::string& text) const {
  text += "\t\tPhase Unit Order\r\n\r\n";
  text += "\t\t\tPhase Name: " + m_phaseName + "\r\n";
  text += "\t\t\tPhase Description: " + m_longDescription + "\r\n";
  text += "\t\t\tINITIATE PHASE ORDERS:\r\n\t\t\t++++++++++++++++++++++\r\n";
  m_initiateOrders->AppendOrdersText(text);
  text += "\t\t\t++++++++++++++++++++++\r\n";
  text += "\t\t\tPHASE ORDERS:\r\n\t\t\t-------------\r\n";
  m_sustainOrders->AppendOrdersText(text);
  text += "\t\t\t-------------\r\n";
  text += "\t\t\tEND PHASE CONDITIONS:\r\n\t\t\t========================\r\n";
  m_conditions->AppendDescriptions(text);
  text += "\t\t\t========================\r\n\r\n";
}

// --- phase orders ------------------------------------------------------------------------

bool CUOrdAIOrderPhaseOrder::EditWithDialog(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  // Works like the phase's edit one level up: a deep copy goes to the dialog, and only OK brings
  // it back. A null data list is handed on to the dialog unchanged.
  auto copy = std::make_unique<CUOrdAIOrderPhaseOrder>(*this);
  qor::AIPhaseOrderMembers members;
  members.document = document;
  members.data = data;
  members.order = copy.get();
  if (!qor::App().RunMembersDialog(members)) return false;
  ClearContents();
  AssignFrom(*copy);
  return true;
}

// The delete flag and the last order text are not touched, so calling this alone does not give a
// blank phase order.
void CUOrdAIOrderPhaseOrder::ClearContents() {
  m_hierarchyOrders->RemoveAll();
  m_conditions->RemoveAll();
}

// The last order text is taken over along with the settings, so an edited phase order keeps what
// its copy held.
void CUOrdAIOrderPhaseOrder::AssignFrom(const CUOrdAIOrderPhaseOrder& other) {
  m_conditions = std::make_unique<CConditionArray>(*other.m_conditions);
  m_deleteAfterExecution = other.m_deleteAfterExecution;
  m_lastOrderText = other.m_lastOrderText;
  m_hierarchyOrders = std::make_unique<CUnitOrderArray>(*other.m_hierarchyOrders);
}

void CUOrdAIOrderPhaseOrder::AppendText(std::string& text) const {
  text += "\t\tPhase Order Unit Order\r\n\r\n";
  text += "\t\t\tLast Order Text: " + m_lastOrderText + "\r\n";
  // The line is left out when the flag is clear; there is no line saying FALSE.
  if (m_deleteAfterExecution) text += "\t\t\tDelete After Execution: TRUE\r\n";
  text += "\t\t\tPREREQUISITE CONDITIONS:\r\n\t\t\t========================\r\n";
  m_conditions->AppendDescriptions(text);
  text += "\t\t\t========================\r\n";
  // The heading's doubled S is the format's own.
  text += "\t\t\tHIERARCHY ORDERSS:\r\n\t\t\t++++++++++++++++++\r\n";
  m_hierarchyOrders->AppendOrdersText(text);
  text += "\t\t\t++++++++++++++++++\r\n\r\n";
}

// --- hierarchy orders ----------------------------------------------------------------------

bool CUOrdAIHierarchyOrder::EditWithDialog(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  // Editing takes up to two dialogs: the order itself, then the data it refers to. The first is
  // written back before the second opens, so the second starts from the references just accepted.
  auto copy = std::make_unique<CUOrdAIHierarchyOrder>(*this);
  qor::HierarchyOrderMembers members;
  members.document = document;
  members.data = data;
  members.order = copy.get();
  if (!qor::App().RunMembersDialog(members)) return false;
  // The carried order is gone after this call, and AssignFrom puts one back at once. Nothing that
  // uses the carried order may come between the two.
  Clear();
  AssignFrom(*copy);
  // Without a data list there is nothing to refer to, so the edit is complete after the first
  // dialog.
  if (!data) return true;
  qor::DataReferencesMembers references;
  // The second dialog gets its own list of names, and the member is replaced only after OK, so
  // Cancel leaves the references as the first dialog set them.
  references.names = m_dataReferences;
  references.dataSource = data;
  // Cancel keeps what the dialog changed but reports false, so that an order
  // being added is dropped by its caller.
  if (!qor::App().RunMembersDialog(references)) return false;
  m_dataReferences = references.names;
  return true;
}

// Leaves the carried order null, while the hierarchy name, the order mask and the target code keep
// their values. Code that runs after this must test the order before using it, as GetLabel and
// AppendText do.
void CUOrdAIHierarchyOrder::Clear() {
  m_order.reset();
  m_conditions->RemoveAll();
  m_dataReferences.clear();
}

void CUOrdAIHierarchyOrder::AssignFrom(const CUOrdAIHierarchyOrder& other) {
  m_conditions = std::make_unique<CConditionArray>(*other.m_conditions);
  m_hierarchyName = other.m_hierarchyName;
  // The game applies the carried order unchecked: a copy without one gets
  // a plain order, which does nothing.
  m_order = other.m_order ? qor::CopyOrder(*other.m_order) : std::make_unique<CUnitOrder>();
  // The mask has to travel with the carried order, because the stored form tells the order's class
  // by it.
  m_orderMask = other.m_orderMask;
  m_targetCode = other.m_targetCode;
  m_dataReferences = other.m_dataReferences;
  // The recipients are chosen again when the order runs.
  m_recipients.reset();
}

// Writes the words in the fixed sequence quantity, flank, mission, echelon, whatever the bit
// values. Code 0x1302 has bits 0x2, 0x100, 0x200 and 0x1000 and gives "All Right Flank or Left
// Flank Platoon ", ending in a space; code 0 gives an empty string.
std::string CUOrdAIHierarchyOrder::DescribeTargetCode(int targetCode) {
  static constexpr MaskName kQuantity[] = {{0x1, "One "}, {0x2, "All "}};
  static constexpr MaskName kFlank[] = {{0x80, "Center "}, {0x100, "Right Flank "}, {0x200, "Left Flank "}};
  static constexpr MaskName kMission[] = {{0x4, "Support Force "},     {0x8, "Breach Force "},
                                          {0x10, "Assault Force "},    {0x20, "Indirect Fire "},
                                          {0x40, "Main Battle Area "}, {0x400, "Reserve "}};
  static constexpr MaskName kEchelon[] = {
      {0x800, "Element "}, {0x1000, "Platoon "}, {0x2000, "Company "}, {0x4000, "Array "}};
  std::string text;
  auto group = [&text, targetCode](const auto& names) {
    // Starts afresh for each group, so "or" joins alternatives within a group but never stands
    // between two groups.
    bool first = true;
    for (const MaskName& n : names) {
      if (!(targetCode & n.bit)) continue;
      if (!first) text += "or ";
      text += n.name;
      first = false;
    }
  };
  group(kQuantity);
  group(kFlank);
  group(kMission);
  group(kEchelon);
  return text;
}

std::string CUOrdAIHierarchyOrder::GetLabel() const {
  if (!m_order) return std::string();
  std::string label;
  const auto* toggle = dynamic_cast<const CUOrdToggleOrder*>(m_order.get());
  // The summary needs both the class and the toggle bit in the type mask. An order that fails
  // either test is labelled by its type name.
  if (toggle && (m_order->TypeMask() & t::kToggle)) {
    label = toggle->GetSummary();
  } else {
    label = m_order->TypeName();
  }
  label += " (";
  // A hierarchy name takes precedence over the target code. A conditional start for the name
  // "Alpha" reads "ConditionalStart (Alpha)"; with no name and code 0 the brackets stay empty.
  label += m_hierarchyName.empty() ? DescribeTargetCode(m_targetCode) : m_hierarchyName;
  return label + ")";
}

void CUOrdAIHierarchyOrder::AppendText(std::string& text) const {
  static const char* const kStars = "\t\t\t************************\r\n";
  text += "\t\tHierarchy Order Unit Order\r\n\r\n";
  text += "\t\t\tEncapsulated Unit Order:\r\n";
  text += kStars;
  // Without a carried order the two star lines stand directly under each other.
  if (m_order) m_order->AppendText(text);
  text += kStars;
  text += "\t\t\tData References:\r\n";
  if (m_dataReferences.empty()) text += "\t\t\t\tNone\r\n";
  for (const std::string& name : m_dataReferences) text += "\t\t\t\t" + name + "\r\n";
  text += "\r\n";
  // A code of 0 leaves out the headings too. A code with bits from other groups only, such as
  // 0x1000, still gets the "Quantity" heading, with no line below it.
  if (m_targetCode != 0) {
    static constexpr MaskName kQuantity[] = {{0x1, "One"}, {0x2, "All"}};
    text += "\t\t\tQuantity:\r\n";
    AppendBitLines(text, m_targetCode, kQuantity, "\t\t\t\t");
  }
  text += "\r\n";
  if (m_targetCode != 0) {
    // Flank and mission bits share one heading here, and the table's order counts, not the bit
    // values: code 0x104 lists "Support" before "Right Flank".
    static constexpr MaskName kMission[] = {
        {0x8, "Breach"},        {0x4, "Support"},      {0x10, "Assault"}, {0x40, "Main Battle Area"},
        {0x100, "Right Flank"}, {0x200, "Left Flank"}, {0x80, "Center"},  {0x400, "Reserve"},
        {0x20, "Indirect Fire"}};
    // Bit 0x800 reads "Vehicle" in this text but "Element" in DescribeTargetCode, so merging the
    // two tables would change one of the outputs.
    static constexpr MaskName kEchelon[] = {
        {0x800, "Vehicle"}, {0x1000, "Platoon"}, {0x2000, "Company"}, {0x4000, "Array"}};
    text += "\t\t\tMission Type:\r\n";
    AppendBitLines(text, m_targetCode, kMission, "\t\t\t\t");
    text += "\t\t\tEchelon:\r\n";
    AppendBitLines(text, m_targetCode, kEchelon, "\t\t\t\t");
  }
  // The target code and the name are written independently, so both appear when both are set,
  // although GetLabel shows only the name.
  if (!m_hierarchyName.empty()) text += "\t\t\tHierarchy Name: " + m_hierarchyName + " \r\n";
  text += "\r\n";
}
