#pragma once

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"

class CEvent;
class CQorDatabase;
class CQorDoc;
class CTaskOrgArray;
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

  // --- the builder's operations (event_builder.cpp) --------------------------
  // The two kinds of list: the environment's objects and a mission's events.
  static constexpr int kEnvironmentKind = 1;
  static constexpr int kMissionKind = 2;
  // A copy of the source's elements in source order. Mode 1 (an environment
  // list) copies each object by its class and leaves out objects of any
  // class the environment does not hold; any other mode (a mission list)
  // copies each event by its kind, 1 victory, 2 loss, anything else a plain
  // event over a copy of its conditions; elements that are not events are
  // left out.
  CEventArray(const CEventArray& source, int mode);
  // The listed names of the elements present, in list order (rules by
  // their fixed names, the others by their own); kept in m_secondNames.
  const std::vector<std::string>& GetEventNames();
  // The names the builder offers to add: kind 1 the environment's objects,
  // kind 2 a mission's events; null for any other kind.
  static const std::vector<std::string>* GetKindNames(int kind);
  // Offers the kinds of the list not yet present, makes the chosen object
  // through its editor and appends it. `context` is the builder's document
  // and `group` the view's current group (null for none). True when an
  // object was appended. The application's rule settings are not touched:
  // the list being added to may still be discarded.
  bool AddEvent(int kind, CQorDoc* context, CTaskOrgArray* group);
  // The environment object at that index through its editor by its class;
  // true when its editor ended with OK. False for a bad index and for
  // classes that have no editor here.
  bool EditObject(int index, CQorDoc* context, CTaskOrgArray* group);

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

  // Name lists of the game's record; never stored. The builder's lists are
  // GetKindNames', and m_secondNames receives GetEventNames'.
  std::vector<std::string> m_eventNames;
  std::vector<std::string> m_secondNames;
  std::vector<std::string> m_ruleNames;
};

// The kind code of an event or object name: "Player Victory" 1, "Player
// Loss" 2, "Phase Order" 4, "Dismount Radius Rule" 8, "Training Level" 16,
// "Weather Event" 32, "AI Indirect Fire Rule" 64, "Force Color Rule" 128,
// "Game Year Rule" 256; 0 for any other text.
int EventKindFromName(const std::string& name);
