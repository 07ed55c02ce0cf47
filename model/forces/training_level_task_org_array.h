#pragma once

#include <string>

#include "common/archive.h"
#include "model/forces/task_org_array.h"

class CQorEnvironment;

// A training level: a named group of units with eight skill factors (1.0 for
// no change, below 1.0 degraded). Kept in the environment's event list.
class CTrainingLevelTaskOrgArray : public CTaskOrgArray {
  QOR_DECLARE_SERIAL(CTrainingLevelTaskOrgArray)

 public:
  // Skill bits, one per factor, in stored order.
  enum SkillBit {
    kIndirectFire = 1,
    kEmplace = 2,
    kCarrier = 4,
    kBreach = 8,
    kBlockedUnit = 16,
    kDirectFire = 32,
    kFireResponse = 64,
    kMineLaying = 128,
  };
  static constexpr int kSkillCount = 8;

  CTrainingLevelTaskOrgArray() = default;
  // --- the builder's operations (training_level_builder.cpp) -------------------
  // A level over a copy of the group's entries, an empty name and every
  // skill 1.0.
  explicit CTrainingLevelTaskOrgArray(const CTaskOrgArray& group);
  CTrainingLevelTaskOrgArray(const CTrainingLevelTaskOrgArray& src);
  CTrainingLevelTaskOrgArray& operator=(const CTrainingLevelTaskOrgArray&) = delete;
  // With a group, first asks whether its units replace the level's (Cancel
  // ends the edit); then the Group Training Level dialog. True on OK.
  bool Edit(CTaskOrgArray* group);
  // The entries become copies of the group's (duplicates dropped), with
  // its key and side.
  void ReplaceUnits(const CTaskOrgArray& group);

  // The task organisation, name, the eight factors, then the side (kept here,
  // unlike in a plain task organisation).
  void Serialize(CArchive& ar) override;

  // The factor of that skill bit for a unit of this group on its side; -99.0
  // for another side, a unit not in the group or a value that is not one of
  // the eight bits.
  float GetSkill(int unitIndex, int unitArrayIndex, int side, int skillBit) const;

  // Position of a skill bit's factor, -1 for any other value.
  static int FactorIndex(int skillBit);

  std::string m_name;
  float m_factors[kSkillCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

namespace qor {

// What a side's skill setting makes of a group's factor: 1.0 when no group
// answered (-99.0) or the answer is not above 0; then halved at setting 0 and
// times 1.5 at setting 2.
float ScaleTrainingFactor(float groupFactor, int skillSetting);

// The training factor the application gives a unit for a task: the first
// group of the environment's event list that has the unit (none without an
// environment), scaled by the side's skill setting in the application state.
float ApplicationTrainingFactor(const CQorEnvironment* environment, int unitIndex, int unitArrayIndex,
                                int side, int skillBit);
// The same from the open scenario's environment (none while no scenario is
// open or it has no environment): what units in play are trained to.
float UnitTrainingFactor(int unitIndex, int unitArrayIndex, int side, int skillBit);

}  // namespace qor
