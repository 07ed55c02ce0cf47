/*
 * Works out how well a unit performs a task from its training group and its side's skill setting.
 * UnitTrainingFactor finds the open scenario's environment and passes it to
 * ApplicationTrainingFactor, which asks it for the group's factor and scales the answer. A missing
 * group travels as -99.0 until ScaleTrainingFactor turns it into 1.0.
 */
#include "model/forces/training_level_task_org_array.h"

#include "common/app_services.h"
#include "common/geometry.h"
#include "model/battlefield/environment.h"
#include "model/scenario/document_services.h"

QOR_IMPLEMENT_SERIAL(CTrainingLevelTaskOrgArray, CTaskOrgArray, 1)

void CTrainingLevelTaskOrgArray::Serialize(CArchive& ar) {
  // The order of these calls is the stored layout, so it must stay the same for reading and
  // writing.
  CTaskOrgArray::Serialize(ar);
  ar.String(m_name);
  for (float& f : m_factors) ar.Float(f);
  ar.Short(m_side);
}

int CTrainingLevelTaskOrgArray::FactorIndex(int skillBit) {
  for (int i = 0; i < kSkillCount; ++i) {
    // Only a single bit matches: 4 gives 2, while 0 and the combination 5 give -1.
    if (skillBit == (1 << i)) return i;
  }
  return -1;
}

float CTrainingLevelTaskOrgArray::GetSkill(int unitIndex, int unitArrayIndex, int side, int skillBit) const {
  if (side != m_side || FindUnit(unitIndex, unitArrayIndex) == qor::kNotSet) return qor::kNotSetF;
  int i = FactorIndex(skillBit);
  return i >= 0 ? m_factors[i] : qor::kNotSetF;
}

namespace qor {

float ScaleTrainingFactor(float groupFactor, int skillSetting) {
  // Without this test -99.0 would be scaled as a real factor. A group factor of 0.8 gives 0.4 at
  // setting 0, and no group at setting 2 gives 1.5.
  float f = groupFactor > 0.0f ? groupFactor : 1.0f;
  if (skillSetting == 0) return f * 0.5f;
  if (skillSetting == 2) return f * 1.5f;
  return f;
}

float ApplicationTrainingFactor(const CQorEnvironment* environment, int unitIndex, int unitArrayIndex,
                                int side, int skillBit) {
  float group =
      environment ? environment->GetTrainingFactor(unitIndex, unitArrayIndex, side, skillBit) : kNotSetF;
  // Setting 1 leaves the factor unscaled and serves when there is no application or the side is
  // outside 0 to 2, the range checked before indexing skill.
  int setting = 1;
  if (side >= 0 && side < 3 && HasApp()) setting = App().State().skill[side];
  return ScaleTrainingFactor(group, setting);
}

float UnitTrainingFactor(int unitIndex, int unitArrayIndex, int side, int skillBit) {
  DocumentServices* document = HasApp() ? App().GetDocumentServices() : nullptr;
  return ApplicationTrainingFactor(document ? document->GetEnvironment() : nullptr, unitIndex, unitArrayIndex,
                                   side, skillBit);
}

}  // namespace qor
