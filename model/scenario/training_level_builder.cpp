// The builder's operations on a group training level: made from the view's
// group, copied, its units replaced and its name and skills edited.

#include "common/app_services.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/scenario/environment_dialog_members.h"

CTrainingLevelTaskOrgArray::CTrainingLevelTaskOrgArray(const CTaskOrgArray& group) : CTaskOrgArray(group) {}

// The base class copies the units; the name and every skill factor must be copied here, so a field
// added to the class needs a line here too.
CTrainingLevelTaskOrgArray::CTrainingLevelTaskOrgArray(const CTrainingLevelTaskOrgArray& src)
    : CTaskOrgArray(src), m_name(src.m_name) {
  for (int i = 0; i < kSkillCount; ++i) m_factors[i] = src.m_factors[i];
}

void CTrainingLevelTaskOrgArray::ReplaceUnits(const CTaskOrgArray& group) {
  // Emptying first keeps the old units out of what Merge brings in. The group must be another
  // object than this one, since it is read only after the emptying.
  RemoveAll();
  m_key = group.m_key;
  m_side = group.m_side;
  Merge(group);
}

bool CTrainingLevelTaskOrgArray::Edit(CTaskOrgArray* group) {
  if (group) {
    switch (
        qor::App().MessageBox("Do you wish to replace the units in this Training Level object with those "
                              "currently selected as a group?",
                              "Question", qor::MsgButtons::YesNoCancel, qor::MsgIcon::Question)) {
      case qor::MsgResult::Yes: ReplaceUnits(*group); break;
      case qor::MsgResult::No: break;
      // Cancel ends the edit before anything has changed.
      default: return false;
    }
  }
  // The dialog works on a copy, so name and skills change only once it is accepted.
  qor::TrainingLevelMembers members;
  members.name = m_name;
  for (int i = 0; i < kSkillCount; ++i) members.skills[i] = m_factors[i];
  if (!qor::App().RunMembersDialog(members)) return false;
  m_name = members.name;
  for (int i = 0; i < kSkillCount; ++i) m_factors[i] = members.skills[i];
  return true;
}
