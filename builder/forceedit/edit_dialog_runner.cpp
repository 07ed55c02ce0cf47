/*
 * Turns a request given as a members object into a dialog, runs it and hands the result back.
 * RunEditMembersDialog picks the dialog by template id; most cases go through RunAs, which copies
 * the members into a fresh dialog and back after OK. References, numbers, times and missions have
 * their own runners, because they choose between dialogs, check the answer or pass their values
 * differently. Template ids without a case here go on to the environment runner.
 */
#include "builder/forceedit/edit_dialog_runner.h"

#include <algorithm>

#include "builder/forceedit/ai_order_data_dialogs.h"
#include "builder/forceedit/mission_edit_dialog.h"
#include "builder/forceedit/select_faction_dialog.h"
#include "builder/forceedit/ai_order_edit_dialog.h"
#include "builder/forceedit/ai_order_phase_dialogs.h"
#include "builder/forceedit/hierarchy_order_dialog.h"
#include "builder/mapedit/condition_dialogs.h"
#include "builder/mapedit/data_reference_dialog.h"
#include "builder/mapedit/environment_dialog_runner.h"
#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/scenario/mission_dialog_members.h"

namespace qor {
namespace {

// The dialog is its members: preset from the caller's, read back after OK.
template <class Dialog, class Members>
bool RunAs(DialogMembers& members) {
  return RunMembersAs<Dialog, Members>(members);
}

// One members type serves two dialogs, and eventBoxes decides between them. The same members go in
// and come back whichever is shown.
bool RunReferences(DialogMembers& members) {
  auto& m = static_cast<DataReferencesMembers&>(members);
  if (!m.eventBoxes) return RunAs<CAddDataReferencesDialog, DataReferencesMembers>(members);
  return RunAs<CAddEventBoxReferencesDialog, DataReferencesMembers>(members);
}

// The Enter Number dialog; the one extra value a caller accepts besides its
// range is let through, any other value outside the range refused with the
// range message and asked again.
bool RunNumber(DialogMembers& members) {
  auto& m = static_cast<NumberEntryMembers&>(members);
  // kNoExtra marks that the caller accepts no value besides its range; the dialog's limits are
  // then exactly the caller's.
  const bool extra = m.alsoAccepted != NumberEntryMembers::kNoExtra;
  // Kept outside the loop so that a refused number is shown again when the dialog reopens, instead
  // of the caller's first value.
  int value = m.value;
  for (;;) {
    CEnterNumberDialog dialog;
    dialog.m_prompt = m.prompt;
    dialog.m_value = value;
    // The dialog knows one continuous range, so it is widened to reach the extra value. With a
    // range of 1 to 10 and -1 also accepted it allows -1 to 10; an answer of 0 then passes the
    // dialog but is refused by the check below.
    dialog.m_minimum = extra ? std::min(m.minimum, m.alsoAccepted) : m.minimum;
    dialog.m_maximum = extra ? std::max(m.maximum, m.alsoAccepted) : m.maximum;
    // Cancelling leaves the caller's value as it was, even after earlier answers were refused,
    // because m.value is written only after the loop.
    if (!App().RunDialog(dialog)) return false;
    value = dialog.m_value;
    if (value == m.alsoAccepted || (value >= m.minimum && value <= m.maximum)) break;
    // The message names the caller's range, not the widened one, so the user sees the limits that
    // were really applied.
    AfxMessageBox(IntegerRangeText(m.minimum, m.maximum), "", MsgButtons::Ok, MsgIcon::Warning);
  }
  m.value = value;
  return true;
}

// The dialog holds its total as an int, so the seconds are converted on the way in. They are
// written back only after OK; a cancel leaves the caller's total untouched.
bool RunTime(DialogMembers& members) {
  auto& m = static_cast<TimeEntryMembers&>(members);
  CTimeEntryDialog dialog;
  dialog.m_total = static_cast<int>(m.totalSeconds);
  if (!App().RunDialog(dialog)) return false;
  m.totalSeconds = dialog.m_total;
  return true;
}

// Mission Edit works on the caller's working copies; the Scenario Builder
// mode shows the reduced template.
bool RunMission(DialogMembers& members) {
  // The dialog is built on the caller's members and nothing is copied back afterwards, unlike in
  // RunMembersAs. The wizard flag is read once, when the dialog is made.
  CMissionEditDialog dialog(static_cast<MissionEditMembers&>(members), App().State().builderWizardMode);
  return App().RunDialog(dialog);
}

}  // namespace

// The template id is the only link between the base reference and its real type: the runners use
// static_cast, which checks nothing. Each case must therefore pair an id with the members type
// that reports it, as a wrong pair would read the object as something else. For RunAs the dialog
// must also derive from those members and be constructible without arguments.
bool RunEditMembersDialog(DialogMembers& members) {
  switch (members.TemplateId()) {
    case ObjectiveEllipseMembers::kTemplate:
      return RunAs<CObjectiveEllipseDialog, ObjectiveEllipseMembers>(members);
    case EnemyNumbersMembers::kTemplate: return RunAs<CEnemyNumbersDialog, EnemyNumbersMembers>(members);
    case FriendlyNumbersMembers::kTemplate:
      return RunAs<CFriendlyNumbersDialog, FriendlyNumbersMembers>(members);
    case PreventPenetrationBoxMembers::kTemplate:
      return RunAs<CPreventPenetrationBoxDialog, PreventPenetrationBoxMembers>(members);
    case HierarchyCountMembers::kTemplate:
      return RunAs<CConditionHierarchyCountDialog, HierarchyCountMembers>(members);
    case DistanceMembers::kTemplate: return RunAs<CConditionDistanceDialog, DistanceMembers>(members);
    case CallbackMembers::kTemplate: return RunAs<CConditionCallbackDialog, CallbackMembers>(members);
    case UnitStatusMembers::kTemplate: return RunAs<CConditionUnitStatusDialog, UnitStatusMembers>(members);
    case NumberOfTargetsMembers::kTemplate:
      return RunAs<CConditionNumberOfTargetsDialog, NumberOfTargetsMembers>(members);
    case NumberOfBreachersMembers::kTemplate:
      return RunAs<CConditionNumberOfBreachersDialog, NumberOfBreachersMembers>(members);
    case CompareEventBoxesMembers::kTemplate:
      return RunAs<CConditionCompareEventBoxesDialog, CompareEventBoxesMembers>(members);
    case EventBoxMembers::kTemplate: return RunAs<CConditionEventBoxDialog, EventBoxMembers>(members);
    // Not sent to RunAs directly, since the id alone does not settle which of the two reference
    // dialogs is meant.
    case DataReferencesMembers::kTemplate: return RunReferences(members);
    case OrderDataEditMembers::kTemplate: return RunAs<COrderDataEditDialog, OrderDataEditMembers>(members);
    case ObjectiveDataMembers::kTemplate: return RunAs<CObjectiveDataDialog, ObjectiveDataMembers>(members);
    case DivideForceMembers::kTemplate: return RunAs<CDivideForceDialog, DivideForceMembers>(members);
    case FormationDataMembers::kTemplate: return RunAs<CFormationDataDialog, FormationDataMembers>(members);
    case ForcePercentageMembers::kTemplate:
      return RunAs<CForcePercentageDialog, ForcePercentageMembers>(members);
    case SpecifiedForceMembers::kTemplate:
      return RunAs<CSpecifiedForceDialog, SpecifiedForceMembers>(members);
    case CommonWeaponRangeMembers::kTemplate:
      return RunAs<CCommonWeaponRangeDialog, CommonWeaponRangeMembers>(members);
    // These two dialogs are filled field by field, not by assigning a members base, and so cannot
    // use RunAs.
    case NumberEntryMembers::kTemplate: return RunNumber(members);
    case TimeEntryMembers::kTemplate: return RunTime(members);
    case MissionEditMembers::kTemplate: return RunMission(members);
    case SelectFactionMembers::kTemplate: return RunAs<CSelectFactionDialog, SelectFactionMembers>(members);
    // Both templates share one dialog class, which tells them apart itself through IsReduced.
    case AIOrderEditMembers::kFullTemplate:
    case AIOrderEditMembers::kWizardTemplate: return RunAs<CAIOrderEditDialog, AIOrderEditMembers>(members);
    case HierarchyOrderMembers::kTemplate:
      return RunAs<CHierarchyOrderDialog, HierarchyOrderMembers>(members);
    case ToggleOrderMembers::kTemplate: return RunAs<CToggleOrderDialog, ToggleOrderMembers>(members);
    case AIOrderPhaseMembers::kTemplate: return RunAs<CAIOrderPhaseDialog, AIOrderPhaseMembers>(members);
    case AIPhaseOrderMembers::kTemplate: return RunAs<CAIPhaseOrderDialog, AIPhaseOrderMembers>(members);
    case OrientDirectionMembers::kTemplate:
      return RunAs<COrientDirectionDialog, OrientDirectionMembers>(members);
    // An id not listed above is not refused yet; the environment runner's answer becomes the
    // result.
    default: return RunEnvironmentMembersDialog(members);
  }
}

}  // namespace qor
