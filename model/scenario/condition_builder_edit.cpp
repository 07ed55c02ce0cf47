// The builder's edits of the conditions: each kind's dialogs in order, the
// refusals, and what a Cancel keeps.

#include <string>
#include <vector>

#include "common/app_services.h"
#include "model/orders/ai_order_data_dialog_members.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/condition_callback.h"
#include "model/scenario/condition_dialog_members.h"
#include "model/scenario/condition_force_count.h"
#include "model/scenario/condition_victory.h"

namespace {

// True is taken as OK. The edits below share one pattern: copy the fields into a members object,
// run its dialog, and copy them back only after true, so a Cancel just drops the object.
bool Run(qor::DialogMembers& members) { return qor::App().RunMembersDialog(members); }

void ShowError(const std::string& text) {
  qor::App().MessageBox(text, "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
}

// The Add Data References dialog over the data list; the references
// replaced on OK. False on Cancel.
bool EditReferences(std::vector<std::string>& references, CUOrdAIOrderDataArray* data) {
  // The dialog works on a copy of the names, so the condition's list changes only when the whole
  // new list is stored at the end.
  qor::DataReferencesMembers members;
  members.names = references;
  members.dataSource = data;
  if (!Run(members)) return false;
  references = members.names;
  return true;
}

// The reference step repeated, with the message, until at least `minimum`
// references were given. False on Cancel; the references keep what the
// last OK stored.
bool EditReferencesAtLeast(std::vector<std::string>& references, CUOrdAIOrderDataArray* data, size_t minimum,
                           const std::string& message) {
  // Only a Cancel or a long enough list ends the loop. Each OK is stored before it is counted:
  // with a minimum of 2, three old references and an OK with one, a following Cancel returns false
  // and leaves that one reference in place of the three. The next round opens with what was
  // stored.
  for (;;) {
    if (!EditReferences(references, data)) return false;
    if (references.size() >= minimum) return true;
    ShowError(message);
  }
}

// The Force Percentage dialog on a condition's force fields; `value` is
// the number it shows under `label`. Cancel keeps every field.
void EditForce(int& value, int& missionMask, int& bosMask, std::string& hierarchyName, const char* label,
               CQorDoc* context) {
  // The four fields go in and come back together. Nothing is returned, so a caller cannot tell a
  // Cancel from an OK and simply goes on to its next step.
  qor::ForcePercentageMembers members;
  members.value = value;
  members.referencedForce = missionMask;
  members.bosWord = bosMask;
  members.hierarchyName = hierarchyName;
  members.label = label;
  members.document = context;
  if (!Run(members)) return;
  value = members.value;
  missionMask = members.referencedForce;
  bosMask = members.bosWord;
  hierarchyName = members.hierarchyName;
}

bool EnterNumber(const char* prompt, int& value) {
  qor::NumberEntryMembers members;
  members.prompt = prompt;
  members.value = value;
  // The bounds are handed to the dialog; the number it returns is stored without another check
  // here.
  members.minimum = 0;
  members.maximum = 10000;
  if (!Run(members)) return false;
  value = members.value;
  return true;
}

}  // namespace

// --- victory conditions --------------------------------------------------------

bool CConditionObjectiveEllipse::Edit(CQorDoc*, CConditionArray*, CUOrdAIOrderDataArray*) {
  const qor::AppState::EventRegion& ellipse = qor::App().State().eventEllipse;
  // The region is not chosen in this edit but read from the application state, where it has to be
  // set beforehand. That holds for editing an existing condition too, and the refusal comes before
  // any field is touched.
  if (!ellipse.present) {
    ShowError(
        "You must select an Event Ellipse before adding this condition.\nClose this window, select 'Ellipse' "
        "from the 'Event' menu, choose an ellipse,\nand then try this funciton again.");
    return false;
  }
  // Taken over at once: a Cancel below does not give the old region back.
  m_left = ellipse.left;
  m_top = ellipse.top;
  m_right = ellipse.right;
  m_bottom = ellipse.bottom;
  qor::ObjectiveEllipseMembers members;
  members.objectiveName = m_name;
  members.numberOfFriendly = m_minFriendly;
  members.friendlyManeuverOnly = m_friendlyManeuver;
  members.numberOfEnemy = m_maxEnemy;
  members.enemyManeuverOnly = m_enemyManeuver;
  // After a Cancel a new condition is discarded by AddCondition, but one edited in place stays in
  // its list with the new region and its old name and numbers.
  if (!Run(members)) return false;
  m_name = members.objectiveName;
  m_minFriendly = members.numberOfFriendly;
  m_friendlyManeuver = members.friendlyManeuverOnly;
  m_maxEnemy = members.numberOfEnemy;
  m_enemyManeuver = members.enemyManeuverOnly;
  return true;
}

// Both fields are written after OK only, so a Cancel leaves the condition exactly as it was.
bool CConditionEnemyNumbers::Edit(CQorDoc*, CConditionArray*, CUOrdAIOrderDataArray*) {
  qor::EnemyNumbersMembers members;
  members.numberOfEnemy = m_count;
  members.enemyManeuverOnly = m_maneuver;
  if (!Run(members)) return false;
  m_count = members.numberOfEnemy;
  m_maneuver = members.enemyManeuverOnly;
  return true;
}

bool CConditionFriendlyNumbers::Edit(CQorDoc*, CConditionArray*, CUOrdAIOrderDataArray*) {
  qor::FriendlyNumbersMembers members;
  members.numberOfFriendly = m_count;
  members.friendlyManeuverOnly = m_maneuver;
  if (!Run(members)) return false;
  m_count = members.numberOfFriendly;
  m_maneuver = members.friendlyManeuverOnly;
  return true;
}

bool CConditionPreventPenetrationBox::Edit(CQorDoc*, CConditionArray*, CUOrdAIOrderDataArray*) {
  const qor::AppState::EventRegion& box = qor::App().State().eventBox;
  // Only a selected box counts here; a selected ellipse does not replace it.
  if (!box.present) {
    ShowError(
        "You must select an Event Box before adding this condition.\nClose this window, select 'Box' from "
        "the "
        "'Event' menu, choose a box,\nand then try this funciton again.");
    return false;
  }
  // The rectangle is stored before the dialog runs, so a Cancel keeps the new rectangle beside the
  // old name, count and maneuver setting.
  m_left = box.left;
  m_top = box.top;
  m_right = box.right;
  m_bottom = box.bottom;
  qor::PreventPenetrationBoxMembers members;
  members.boxName = m_name;
  members.numberOfEnemy = m_count;
  members.enemyManeuverOnly = m_maneuver;
  if (!Run(members)) return false;
  m_name = members.boxName;
  m_count = members.numberOfEnemy;
  m_maneuver = members.enemyManeuverOnly;
  return true;
}

bool CConditionTimeLimit::Edit(CQorDoc*, CConditionArray*, CUOrdAIOrderDataArray*) {
  qor::TimeEntryMembers members;
  // The limit passes through the dialog as a total of seconds: one hour and thirty minutes goes in
  // as 5400 and is rebuilt from the total on OK.
  members.totalSeconds = m_limit.GetTotalSeconds();
  if (!Run(members)) return false;
  m_limit = CTimeSpan(members.totalSeconds);
  return true;
}

// --- order conditions ------------------------------------------------------------
// Once their references were accepted these keep what each later dialog's
// OK wrote and are accepted, unless a step says otherwise.

bool CConditionCallBack::Edit(CQorDoc* context, CConditionArray*, CUOrdAIOrderDataArray* data) {
  // The one step whose Cancel refuses the edit, and it comes first, so that refusal leaves the
  // condition untouched. The force and callback dialogs after it may each be canceled on their
  // own, and the edit still returns true.
  if (!EditReferences(m_dataReferences, data)) return false;
  EditForce(m_percentage, m_forceSelection, m_filter, m_hierarchyName, "Force Percentage", context);
  qor::CallbackMembers members;
  members.callbackCode = m_eventMask;
  if (Run(members)) m_eventMask = members.callbackCode;
  return true;
}

// Runs the base kind's dialogs first, then asks for the count. A Cancel at the count returns false
// although references, force fields and callback code may already be stored; this matters when an
// existing condition is edited.
bool CConditionCallBackCount::Edit(CQorDoc* context, CConditionArray* list, CUOrdAIOrderDataArray* data) {
  if (!CConditionCallBack::Edit(context, list, data)) return false;
  return EnterNumber("Enter the vehicle count.", m_count);
}

bool CConditionVehicleCount::Edit(CQorDoc* context, CConditionArray*, CUOrdAIOrderDataArray* data) {
  if (!EditReferences(m_dataReferences, data)) return false;
  // The shared force dialog shows the threshold under the label "Vehicle Count"; the same number
  // field serves as a percentage for other kinds.
  EditForce(m_threshold, m_forceSelection, m_bosFilter, m_hierarchyName, "Vehicle Count", context);
  return true;
}

bool CConditionForcePercentage::Edit(CQorDoc* context, CConditionArray*, CUOrdAIOrderDataArray* data) {
  if (!EditReferences(m_dataReferences, data)) return false;
  // Here the dialog's number goes to m_percentage. The threshold, which the report also prints, is
  // not changed by this edit.
  EditForce(m_percentage, m_forceSelection, m_bosFilter, m_hierarchyName, "Force Percentage", context);
  return true;
}

// Adds the comparison to the vehicle count's dialogs. A Cancel there returns false but does not
// take back what the earlier dialogs stored.
bool CConditionNumberOfTargets::Edit(CQorDoc* context, CConditionArray* list, CUOrdAIOrderDataArray* data) {
  if (!CConditionVehicleCount::Edit(context, list, data)) return false;
  qor::NumberOfTargetsMembers members;
  members.comparisonMask = m_compare;
  if (!Run(members)) return false;
  m_compare = members.comparisonMask;
  return true;
}

// The longest chain: references, force, comparison, obstacles. A Cancel refuses the edit at every
// step except the force dialog, whose Cancel only skips it. Since each base edit runs to its end
// first, a change to CConditionVehicleCount::Edit or CConditionNumberOfTargets::Edit also changes
// this one.
bool CConditionNumberOfBreachers::Edit(CQorDoc* context, CConditionArray* list, CUOrdAIOrderDataArray* data) {
  if (!CConditionNumberOfTargets::Edit(context, list, data)) return false;
  qor::NumberOfBreachersMembers members;
  members.obstacleMask = m_obstacleMask;
  if (!Run(members)) return false;
  m_obstacleMask = members.obstacleMask;
  return true;
}

bool CConditionHierarchyCount::Edit(CQorDoc* context, CConditionArray*, CUOrdAIOrderDataArray* data) {
  if (!EditReferences(m_dataReferences, data)) return false;
  qor::HierarchyCountMembers members;
  members.missionMask = m_forceSelection;
  members.hierarchyName = m_hierarchyName;
  members.hierarchyCount = m_count;
  members.context = context;
  // The three fields change together or not at all, and a Cancel still accepts the condition with
  // the references just given.
  if (Run(members)) {
    m_forceSelection = members.missionMask;
    m_hierarchyName = members.hierarchyName;
    m_count = members.hierarchyCount;
  }
  return true;
}

bool CConditionDistance::Edit(CQorDoc* context, CConditionArray*, CUOrdAIOrderDataArray* data) {
  if (!EditReferences(m_dataReferences, data)) return false;
  qor::DistanceMembers members;
  members.missionMask = m_forceSelection;
  members.hierarchyName = m_hierarchyName;
  members.comparisonMask = m_compare;
  members.compareDistance = m_threshold;
  members.context = context;
  // As with the hierarchy count, a Cancel skips only this step: mission mask, hierarchy name,
  // comparison and distance keep their earlier values and the edit succeeds.
  if (Run(members)) {
    m_forceSelection = members.missionMask;
    m_hierarchyName = members.hierarchyName;
    m_compare = members.comparisonMask;
    m_threshold = members.compareDistance;
  }
  return true;
}

bool CConditionUnitStatus::Edit(CQorDoc* context, CConditionArray*, CUOrdAIOrderDataArray* data) {
  if (!EditReferences(m_dataReferences, data)) return false;
  qor::UnitStatusMembers members;
  members.missionMask = m_forceSelection;
  members.hierarchyName = m_hierarchyName;
  members.capabilityCode = m_statusKind;
  members.checkTrue = m_targetState;
  members.context = context;
  // For a new condition a Cancel here means it is appended with the defaults of its class in these
  // four fields.
  if (Run(members)) {
    m_forceSelection = members.missionMask;
    m_hierarchyName = members.hierarchyName;
    m_statusKind = members.capabilityCode;
    m_targetState = members.checkTrue;
  }
  return true;
}

bool CConditionBreachesComplete::Edit(CQorDoc*, CConditionArray*, CUOrdAIOrderDataArray* data) {
  if (!EditReferencesAtLeast(m_dataReferences, data, 1,
                             "You must at least supply one reference to a Breach Lane data object.")) {
    return false;
  }
  // Borrows the target count's dialog for its comparison mask alone; nothing else of it is used.
  qor::NumberOfTargetsMembers compare;
  compare.comparisonMask = m_compare;
  if (Run(compare)) m_compare = compare.comparisonMask;
  // The answer is ignored on purpose of the flow: a Cancel leaves m_breaches as it was and the
  // condition is still accepted.
  EnterNumber("How many breaches?", m_breaches);
  return true;
}

bool CConditionPathIntersectsLine::Edit(CQorDoc*, CConditionArray*, CUOrdAIOrderDataArray* data) {
  // The reference step is the whole edit, and its answer is the edit's answer. The test goes by
  // count: one reference brings the message and the dialog again, two are accepted.
  return EditReferencesAtLeast(m_dataReferences, data, 2,
                               "You must at least supply one reference to a data object containing a line\n"
                               "(Breach Lane or SBF, for instance) as well as a reference to a Route data "
                               "object.");
}

bool CConditionAITimeLimit::Edit(CQorDoc* context, CConditionArray* list, CUOrdAIOrderDataArray* data) {
  if (!CConditionTimeLimit::Edit(context, list, data)) return false;
  // Without a data list there is nothing to refer to, so the time alone completes the edit. With
  // one, a Cancel at the references returns false while the new limit is already stored.
  if (!data) return true;
  return EditReferences(m_dataReferences, data);
}

bool CConditionEventBox::Edit(CQorDoc* context, CConditionArray*, CUOrdAIOrderDataArray* data) {
  const qor::AppState& state = qor::App().State();
  // The answer is only remembered here. Which shape is wanted is not known until the dialog below
  // has set m_ellipse, so the region itself is taken over at the very end.
  const bool update =
      qor::App().MessageBox("Do you wish to update the event region?", "Question!", qor::MsgButtons::YesNo,
                            qor::MsgIcon::Question) == qor::MsgResult::Yes;
  // With neither shape selected an update cannot succeed, so the edit ends before any dialog has
  // changed a field. One selected shape is enough to go on, even if it later proves to be the
  // other one.
  if (update && !state.eventBox.present && !state.eventEllipse.present) return false;
  if (!EditReferences(m_dataReferences, data)) return false;
  qor::EventBoxMembers members;
  members.boxName = m_name;
  members.numberOfVehicles = m_threshold;
  members.checkEnemy = m_detects;
  members.boxIsEllipse = m_ellipse;
  members.countUnidentified = m_option;
  members.missionMask = m_forceSelection;
  members.hierarchyName = m_hierarchyName;
  members.bosMask = m_bosFilter;
  members.comparisonMask = m_compare;
  members.context = context;
  // A Cancel leaves name, filters, comparison and region alone, but the references accepted above
  // are already stored.
  if (!Run(members)) return false;
  m_name = members.boxName;
  m_threshold = members.numberOfVehicles;
  m_detects = members.checkEnemy;
  m_ellipse = members.boxIsEllipse;
  m_option = members.countUnidentified;
  m_forceSelection = members.missionMask;
  m_hierarchyName = members.hierarchyName;
  m_bosFilter = members.bosMask;
  m_compare = members.comparisonMask;
  if (update) {
    // The region of the shape the box now describes; one never chosen would
    // only wipe the region, so it is left as it was.
    const qor::AppState::EventRegion& region = m_ellipse ? state.eventEllipse : state.eventBox;
    // Relies on m_ellipse having been copied back above. If the user answered Yes with only a box
    // selected and then made the shape an ellipse, the ellipse is not present and m_box keeps its
    // old bounds.
    if (region.present) m_box = CRect{region.left, region.top, region.right, region.bottom};
  }
  return true;
}

bool CConditionCompareEventBoxes::Edit(CQorDoc*, CConditionArray* list, CUOrdAIOrderDataArray*) {
  qor::DataReferencesMembers references;
  references.names = m_boxNames;
  // Switches the references dialog from data objects to the event boxes of the given list, so the
  // names chosen are those of conditions beside this one.
  references.eventBoxes = true;
  references.eventBoxSource = list;
  if (!Run(references)) return false;
  // Stored before the second dialog, so a Cancel there returns false with the new names kept. They
  // are plain copies of text: renaming or removing a box does not update them.
  m_boxNames = references.names;
  qor::CompareEventBoxesMembers members;
  members.compareBoxName = m_referenceName;
  members.comparisonMask = m_compare;
  if (!Run(members)) return false;
  m_referenceName = members.compareBoxName;
  m_compare = members.comparisonMask;
  return true;
}
