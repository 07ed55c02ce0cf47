#pragma once

#include <memory>
#include <string>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"
#include "model/scenario/condition.h"

class CConditionArray;

// A victory or loss event of a mission: a list of victory conditions asked
// together. The plain event answers nothing; the two events of a mission
// say how their list is asked.
class CEvent : public CObject {
  QOR_DECLARE_SERIAL(CEvent)
 public:
  CEvent();
  ~CEvent() override;
  // A new event over a deep copy of the source's conditions.
  CEvent(const CEvent& src);
  CEvent& operator=(const CEvent&) = delete;

  // The conditions' record alone.
  void Serialize(CArchive& ar) override;

  virtual int EvaluateTimed(CTimeSpan elapsed, int value);
  virtual int IsMet(const qor::VictoryContext& context);
  virtual std::string GetStatusText(const qor::VictoryContext& context, CTime baseTime, int* lineNumber,
                                    int kind);
  // True when a condition can no longer be met; with `text` its impossible
  // text is appended.
  virtual int IsImpossible(const qor::VictoryContext& context, int value, std::string* text);
  // 0 plain, 1 victory, 2 loss: single bits, so a list can OR them.
  virtual int GetEventKind() const { return 0; }
  // Every event's conditions are victory conditions (their editors ask so).
  virtual int GetConditionUsage() const { return qor::kVictoryUsage; }
  virtual std::string GetName() const { return std::string(); }
  std::string GetBriefingText(int kind, CTime baseTime, int* lineNumber) const;
  // The builder's edit of an event: accepted as it is.
  virtual bool Edit() { return true; }

  CConditionArray& Conditions() const { return *m_conditions; }

 private:
  std::unique_ptr<CConditionArray> m_conditions;  // never null
};

// Won when every condition is met; an empty list is met.
class CEventPlayerVictory : public CEvent {
  QOR_DECLARE_SERIAL(CEventPlayerVictory)
 public:
  CEventPlayerVictory() = default;
  CEventPlayerVictory(const CEventPlayerVictory& src) = default;
  CEventPlayerVictory& operator=(const CEventPlayerVictory&) = delete;
  int IsMet(const qor::VictoryContext& context) override;
  int GetEventKind() const override { return 1; }
  int GetConditionUsage() const override { return qor::kVictoryUsage; }
  std::string GetName() const override { return "Player Victory"; }
};

// Lost when any condition is met; an empty list is never met.
class CEventPlayerLoss : public CEvent {
  QOR_DECLARE_SERIAL(CEventPlayerLoss)
 public:
  CEventPlayerLoss() = default;
  CEventPlayerLoss(const CEventPlayerLoss& src) = default;
  CEventPlayerLoss& operator=(const CEventPlayerLoss&) = delete;
  int IsMet(const qor::VictoryContext& context) override;
  int GetEventKind() const override { return 2; }
  int GetConditionUsage() const override { return qor::kVictoryUsage; }
  std::string GetName() const override { return "Player Loss"; }
};
