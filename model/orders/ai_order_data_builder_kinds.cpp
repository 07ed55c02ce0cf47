// The builder's edits of each AI order data kind: the common edit first,
// then the kind's own dialogs and questions.

#include <string>

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order_data_dialog_members.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/node_array.h"

namespace {

// Edits each kind of AI order datum: the shared base edit runs first, then the kind's own dialogs,
// whose values return to the fields once accepted. A false result means the user cancelled, and
// fields stored by earlier steps keep their new values. Some kinds also look in the application
// state for a selected event ellipse or a copied path and offer it as a ready value. Kinds that
// depend on other data repeat the base edit until the references they need, or an accepted
// substitute, are there.
bool Run(qor::DialogMembers& members) { return qor::App().RunMembersDialog(members); }

// Callers treat Cancel as the end of the whole edit, while No is an answer that lets it go on or
// finish normally.
qor::MsgResult AskYesNoCancel(const std::string& text, const std::string& caption) {
  return qor::App().MessageBox(text, caption, qor::MsgButtons::YesNoCancel, qor::MsgIcon::Question);
}

void ShowError(const std::string& text) {
  qor::App().MessageBox(text, "Error", qor::MsgButtons::Ok, qor::MsgIcon::Error);
}

// Returns a pointer into the application state, not a copy, or null when no ellipse is present.
const qor::AppState::EventRegion* SelectedEllipse() {
  const qor::AppState::EventRegion& e = qor::App().State().eventEllipse;
  return e.present ? &e : nullptr;
}

// The Formation dialog on two formation names; false on Cancel.
bool EditFormations(std::string& platoon, std::string& company, CQorDoc* document) {
  // The dialog works on the members, so a Cancel leaves both of the caller's strings as they were.
  qor::FormationDataMembers members;
  members.platoonFormation = platoon;
  members.companyFormation = company;
  members.document = document;
  if (!Run(members)) return false;
  platoon = members.platoonFormation;
  company = members.companyFormation;
  return true;
}

// The Force Percentage dialog on a datum's force fields; false on Cancel.
bool EditForce(int& value, int& word, int& bos, std::string& hierarchyName, const char* label,
               CQorDoc* document) {
  // The meaning of value depends on the caller: a percentage for one kind, a vehicle count for
  // another. The label passed along tells the dialog which one is being edited.
  qor::ForcePercentageMembers members;
  members.value = value;
  members.referencedForce = word;
  members.bosWord = bos;
  members.hierarchyName = hierarchyName;
  members.label = label;
  members.document = document;
  if (!Run(members)) return false;
  value = members.value;
  word = members.referencedForce;
  bos = members.bosWord;
  hierarchyName = members.hierarchyName;
  return true;
}

}  // namespace

bool CUOrdAIOrderDataObjective::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  if (!CUOrdAIOrderData::Edit(document, data)) return false;
  qor::ObjectiveDataMembers members;
  members.objectiveName = m_objectiveName;
  members.left = m_rect.left;
  members.top = m_rect.top;
  members.right = m_rect.right;
  members.bottom = m_rect.bottom;
  members.maxLength = m_maxLength;
  members.maxWidth = m_maxWidth;
  // The outcome is kept instead of returned at once, because an accepted dialog may still be
  // followed by the ellipse question.
  bool result = false;
  if (Run(members)) {
    // The dialog took the selected event ellipse as it opened.
    m_objectiveName = members.objectiveName;
    m_rect = CRect{members.left, members.top, members.right, members.bottom};
    m_maxLength = members.maxLength;
    m_maxWidth = members.maxWidth;
    result = true;
  }
  const qor::AppState::EventRegion* ellipse = SelectedEllipse();
  // The question comes up only when an ellipse is present and the dialog was accepted; otherwise
  // the dialog's outcome is the final one.
  if (!ellipse || !result) return result;
  switch (
      AskYesNoCancel("Do you wish to use the current event ellipse as the objective for this\r\ndata object? "
                     " ONLY VALID FOR "
                     "FACTION AI ORDERS!",
                     "Question")) {
    // Cancel here fails the edit, although the name, rectangle and limits from the dialog are
    // already stored.
    case qor::MsgResult::Cancel: return false;
    case qor::MsgResult::Yes:
      // This runs after the dialog's values were stored, so the ellipse's bounds win. With bounds
      // of 100, 200, 300, 260, those four numbers become the rectangle, whatever was entered
      // before.
      m_rect = CRect{ellipse->left, ellipse->top, ellipse->right, ellipse->bottom};
      m_playerInput = 1;
      return true;
    default: return result;
  }
}

// The division word and the four counts change together or, on Cancel, not at all.
bool CUOrdAIOrderDataDivideForce::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  if (!CUOrdAIOrderData::Edit(document, data)) return false;
  qor::DivideForceMembers members;
  members.word = m_division;
  members.noBreachOrRightFlank = m_noBreachOrRightFlank;
  members.noSupportOrCenter = m_noSupportOrCenter;
  members.noAssaultOrLeftFlank = m_noAssaultOrLeftFlank;
  members.noDefendOrReserveOrIF = m_noDefendOrReserveOrIF;
  if (!Run(members)) return false;
  m_division = members.word;
  m_noBreachOrRightFlank = members.noBreachOrRightFlank;
  m_noSupportOrCenter = members.noSupportOrCenter;
  m_noAssaultOrLeftFlank = members.noAssaultOrLeftFlank;
  m_noDefendOrReserveOrIF = members.noDefendOrReserveOrIF;
  return true;
}

// Yes stores 1 and No stores 0, and both complete the edit. Cancel keeps the earlier value and
// returns false.
bool CUOrdAIOrderDataModeOfTravel::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  if (!CUOrdAIOrderData::Edit(document, data)) return false;
  switch (AskYesNoCancel("Do you wish to force this unit to attack dismounted", "Edit 'Force Dismounted'")) {
    case qor::MsgResult::Yes: m_forceDismounted = 1; return true;
    case qor::MsgResult::No: m_forceDismounted = 0; return true;
    default: return false;
  }
}

// A route gets its path either from a copied path or from a referenced datum. Each pass of the
// loop repeats the base edit, and the loop ends with a Cancel, an accepted copied path, or at
// least one reference.
bool CUOrdAIOrderDataRoute::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  for (;;) {
    if (!CUOrdAIOrderData::Edit(document, data)) return false;
    // The cast gives null both when nothing is copied and when the copied object is not a
    // CNodeArray, so one test covers both cases.
    const auto* copied = dynamic_cast<const CNodeArray*>(qor::App().State().copiedPath);
    if (copied) {
      switch (AskYesNoCancel(
          "Do you wish to use the current path on the clipboard as the path for this\r\ndata object?  ONLY "
          "VALID FOR FACTION AI ORDERS!",
          "Question")) {
        case qor::MsgResult::Cancel: return false;
        case qor::MsgResult::Yes:
          // A given path: nothing to ask the player or work out.
          m_path = std::make_unique<CNodeArray>(*copied);
          // These values override what the base edit has just stored for the same flags, so this
          // step must come after it.
          m_playerInput = 0;
          m_mouseInput = 0;
          m_initialCalculate = 0;
          m_calculated = 1;
          return true;
        // This break leaves only the switch. After a No, control goes on to the reference check
        // below, and a datum without references starts another pass.
        default: break;
      }
    }
    if (!m_dataReferences.empty()) break;
    ShowError("You must select a reference to a data object containing an objective for this route.");
  }
  // Reached only with at least one reference and no copied path taken. Cancel leaves
  // m_useCurrentPath as it was.
  switch (AskYesNoCancel("Do you wish to for this unit to use its current path", "Edit 'Route Data'")) {
    case qor::MsgResult::Yes: m_useCurrentPath = 1; return true;
    case qor::MsgResult::No: m_useCurrentPath = 0; return true;
    default: return false;
  }
}

bool CUOrdAIOrderDataFormation::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  if (!CUOrdAIOrderData::Edit(document, data)) return false;
  return EditFormations(m_platoonFormation, m_companyFormation, document);
}

bool CUOrdAIOrderDataORP::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  if (!CUOrdAIOrderData::Edit(document, data)) return false;
  const bool result = EditFormations(m_platoonFormation, m_companyFormation, document);
  if (!result) return false;
  // Taking the ellipse ends the edit at once, so the default distance is neither asked for nor
  // changed. With No, or with no ellipse, the distance dialog follows.
  if (const qor::AppState::EventRegion* ellipse = SelectedEllipse()) {
    switch (AskYesNoCancel(
        "Do you wish to use the current event ellipse as the ORP for this\r\ndata object?  ONLY VALID FOR "
        "FACTION AI ORDERS!",
        "Question")) {
      case qor::MsgResult::Cancel: return false;
      case qor::MsgResult::Yes:
        // The ellipse is reduced to a single point here; its size is not kept in the datum.
        GetRectCentre(ellipse->left, ellipse->top, ellipse->right, ellipse->bottom, &m_orpX, &m_orpY);
        m_playerInput = 1;
        return true;
      default: break;
    }
  }
  qor::NumberEntryMembers distance;
  distance.prompt = "Enter a default distance (m/10; -99 to ignore)";
  // The conversion drops any fraction, so a stored 12.7 is shown as 12, and accepting it unchanged
  // stores 12.0.
  distance.value = static_cast<int>(m_defaultDistance);
  distance.minimum = 1;
  distance.maximum = 10000;
  // The value for "ignore" lies outside the range of 1 to 10000, so it has to be passed
  // separately.
  distance.alsoAccepted = -99;
  if (!Run(distance)) return false;
  m_defaultDistance = static_cast<float>(distance.value);
  return true;
}

// EditForce receives the fields by reference and writes to them only when its dialog is accepted.
// The vehicle count kind uses the same helper with its own value field and label.
bool CUOrdAIOrderDataForcePercentage::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  if (!CUOrdAIOrderData::Edit(document, data)) return false;
  return EditForce(m_percentage, m_referencedForce, m_bosFilter, m_hierarchyName, "Force Percentage",
                   document);
}

bool CUOrdAIOrderDataNumberOfVehicles::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  if (!CUOrdAIOrderData::Edit(document, data)) return false;
  return EditForce(m_numberOfVehicles, m_referencedForce, m_bosFilter, m_hierarchyName, "Number Of Vehicles",
                   document);
}

bool CUOrdAIOrderDataTime::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  if (!CUOrdAIOrderData::Edit(document, data)) return false;
  qor::TimeEntryMembers members;
  // The time span passes through the dialog as plain seconds: 1 hour, 2 minutes and 3 seconds go
  // in as 3723, and the result is built again from the total.
  members.totalSeconds = m_executionTime.GetTotalSeconds();
  if (!Run(members)) return false;
  m_executionTime = CTimeSpan(members.totalSeconds);
  return true;
}

bool CUOrdAIOrderDataSBFLocation::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  for (;;) {
    if (!CUOrdAIOrderData::Edit(document, data)) return false;
    // Mouse input, which the base edit can set, replaces the need for references. One reference
    // without it brings the error and another pass; one reference with it goes on. Cancelling the
    // references dialog is the way out of the loop.
    if (m_dataReferences.size() >= 2 || m_mouseInput) break;
    ShowError(
        "You must select a reference to a data object containing a Route\n(which in turn references an "
        "objective)\nAnd an object reference to a Divide Forces object.");
  }
  // The text is edited in a local copy, so a Cancel leaves the stored prompt unchanged.
  std::string prompt = m_secondMousePrompt;
  if (!qor::App().AskText("Enter a new name", "New Name", prompt)) return false;
  m_secondMousePrompt = prompt;
  return true;
}

// Starting from the SBF location's edit brings in its reference rule and its prompt question, and
// the base edit with them. If the formation dialog is then cancelled, those earlier answers stay
// stored.
bool CUOrdAIOrderDataIFPositionArea::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  if (!CUOrdAIOrderDataSBFLocation::Edit(document, data)) return false;
  return EditFormations(m_platoonFormation, m_companyFormation, document);
}

bool CUOrdAIOrderDataSpecifiedForce::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  for (;;) {
    if (!CUOrdAIOrderData::Edit(document, data)) return false;
    // A single reference is enough here, where the SBF location needs two; mouse input again
    // stands in for it.
    if (!m_dataReferences.empty() || m_mouseInput) break;
    ShowError("You must select a reference to a data object containing Divide Forces data.");
  }
  qor::SpecifiedForceMembers members;
  members.referencedForce = m_referencedForce;
  members.bosWord = m_bosFilter;
  members.hierarchyName = m_hierarchyName;
  members.document = document;
  if (!Run(members)) return false;
  m_referencedForce = members.referencedForce;
  m_bosFilter = members.bosWord;
  m_hierarchyName = members.hierarchyName;
  return true;
}

// The force fields share one dialog with the faction, penetration and fraction, so a single Cancel
// leaves all six as they were. The references and common fields from the base edit are already
// stored by then.
bool CUOrdAIOrderDataCommonWeaponRange::Edit(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  if (!CUOrdAIOrderData::Edit(document, data)) return false;
  qor::CommonWeaponRangeMembers members;
  members.faction = m_faction;
  members.minimumPenetration = m_minimumPenetration;
  members.fraction = m_fraction;
  members.referencedForce = m_referencedForce;
  members.bosWord = m_bosFilter;
  members.hierarchyName = m_hierarchyName;
  members.document = document;
  if (!Run(members)) return false;
  m_faction = members.faction;
  m_minimumPenetration = members.minimumPenetration;
  m_fraction = members.fraction;
  m_referencedForce = members.referencedForce;
  m_bosFilter = members.bosWord;
  m_hierarchyName = members.hierarchyName;
  return true;
}
