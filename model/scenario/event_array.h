#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"

class CEvent;
class CQorDatabase;
class CQorGameMap;

namespace qor {
class UnitsComponent;
class MapObstacles;
class HolesComponent;
struct VictoryContext;
}  // namespace qor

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

  // Reading refuses a null element and any element that is neither an
  // event, a rule, a phase order, a training level nor a weather event.
  void Serialize(CArchive& ar) override;

  // Index of the first element that answers to this rule name, -99 when none.
  // Rules answer to their fixed names, training levels to their group name,
  // weather events to their weather name.
  int FindRule(const std::string& name) const;

  // The timed step over the list, in index order: each phase order runs
  // with a fresh data list; one that fails outside deployment stops the walk
  // (answer 0) or, with `removeFailed`, is dropped. Weather events report
  // themselves and are dropped once expired. 1 when the walk completed.
  int RunTimedEvents(qor::UnitsComponent* units, qor::MapObstacles* obstacles, qor::HolesComponent* holes,
                     CQorDatabase* db, CQorGameMap* map, int removeFailed);

  // The end-of-mission test over the first victory and the first loss
  // event: 1 when the mission is over, `won` then set (1 won, 0 lost); 0
  // otherwise, `won` untouched. A loss that can no longer come wins, a
  // victory that can no longer come loses, then a met victory wins and a met
  // loss loses.
  int CheckGameEnd(int* won, const qor::VictoryContext& context);
  // The first event of that kind (1 victory, 2 loss), null when none.
  CEvent* FirstEvent(int kind) const;
  // The results page's texts: the briefing lines of the first victory and
  // loss event, numbered across both; and the status lines, after a red
  // line with the text of the condition that can no longer be met.
  std::string GetObjectivesText(CTime baseTime) const;
  std::string GetResultsText(const qor::VictoryContext& context, CTime baseTime);
  // -99 in all three, then the values of the first AI indirect-fire rule
  // that has values for the side; 1 when one had.
  int GetAIIndirectFireRule(int side, int* a, int* b, int* c) const;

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
