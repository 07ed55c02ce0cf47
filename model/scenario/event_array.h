#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"

// A list of events and scenario objects: a mission's victory and loss events,
// or the environment's weather events, training levels, rules and the
// computer side's phase orders. Owns its elements; stored as an object array,
// each element with its class record.
class CEventArray : public CObject, public qor::ObArray<CObject> {
  QOR_DECLARE_SERIAL(CEventArray)

 public:
  CEventArray();
  ~CEventArray() override;
  CEventArray(const CEventArray&) = delete;
  CEventArray& operator=(const CEventArray&) = delete;

  void Serialize(CArchive& ar) override;

  // Index of the first element that answers to this rule name, -99 when none.
  // Rules answer to their fixed names, training levels to their group name,
  // weather events to their weather name.
  int FindRule(const std::string& name) const;

  // The timed step over the list, in index order: weather events report
  // themselves and are dropped once expired. 1 when the walk completed.
  // The phase orders, when they come, add what they need of the scenario.
  int RunTimedEvents();

  // The name of the first weather event in force, "" when none.
  std::string GetActiveWeatherName() const;
  // The first answer other than -99.0 of the weather events in list order,
  // 1.0 when none answers. `factor` is the terrain factor the caller has so
  // far (-99.0 for none); the weather events do not read it. `onWater` says
  // whether the unit's terrain area is water.
  float GetWeatherMoveReduction(int capabilityBits, float factor, bool onWater) const;
  // The same for sight; *infrared and *nightVision receive the answering
  // event's stored values, -99.0 when none answers.
  float GetWeatherViewReduction(int capabilityBits, float* infrared, float* nightVision) const;

  // The factor of the first training-level group that has the unit on that
  // side (not -99.0), else -99.0.
  float GetTrainingFactor(int unitIndex, int unitArrayIndex, int side, int skillBit) const;

  // Names the builder offers; never stored.
  std::vector<std::string> m_eventNames;
  std::vector<std::string> m_secondNames;
  std::vector<std::string> m_ruleNames;
};
