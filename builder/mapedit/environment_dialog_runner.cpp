/*
 * Picks the dialog class for a set of members by their template id and returns the answer of
 * RunMembersAs unchanged. The id alone decides the pairing, so each case must name the members
 * type whose kTemplate it tests, together with the dialog built on that type.
 */
#include "builder/mapedit/environment_dialog_runner.h"

#include "builder/forceedit/edit_dialog_runner.h"
#include "builder/mapedit/environment_dialog.h"
#include "builder/mapedit/rule_dialogs.h"
#include "common/app_services.h"

namespace qor {

bool RunEnvironmentMembersDialog(DialogMembers& members) {
  switch (members.TemplateId()) {
    case EnvironmentMembers::kTemplate: return RunMembersAs<CEnvironmentDialog, EnvironmentMembers>(members);
    case WeatherEventMembers::kTemplate:
      return RunMembersAs<CWeatherEventDialog, WeatherEventMembers>(members);
    case AIIndirectFireRuleMembers::kTemplate:
      return RunMembersAs<CAIIndirectFireRuleDialog, AIIndirectFireRuleMembers>(members);
    case DismountRadiusRuleMembers::kTemplate:
      return RunMembersAs<CDismountRadiusRuleDialog, DismountRadiusRuleMembers>(members);
    case ForceColorRuleMembers::kTemplate:
      return RunMembersAs<CForceColorRuleDialog, ForceColorRuleMembers>(members);
    case TrainingLevelMembers::kTemplate:
      return RunMembersAs<CTrainingLevelDialog, TrainingLevelMembers>(members);
    // An id without a case opens no dialog and leaves the members untouched.
    default: return false;
  }
}

}  // namespace qor
