#pragma once

#include <string>

#include "model/scenario/condition.h"

// The victory conditions a mission's victory and loss events hold. They keep
// no state between calls: every answer comes from their stored fields and
// the units component's counts. Boxes are in map units.

// Met when at most the maximum of enemy units and at least the minimum of
// friendly units stand in the ellipse inscribed in the box.
class CConditionObjectiveEllipse : public CCondition {
  QOR_CONDITION_CLASS(CConditionObjectiveEllipse)
 public:
  CConditionObjectiveEllipse() = default;
  CConditionObjectiveEllipse(const CConditionObjectiveEllipse&) = default;
  ~CConditionObjectiveEllipse() override;

  // Box, minimum, maximum, the two maneuver flags (16 bits each), name.
  void Serialize(CArchive& ar) override;
  int IsMet(const qor::VictoryContext& context) override;
  int IsImpossible(const qor::VictoryContext& context, int value, std::string* text) override;
  std::string GetImpossibleText(const qor::VictoryContext& context, int value) const override;
  std::string GetStatusText(const qor::VictoryContext& context, CTime baseTime, int lossEvent) const override;
  std::string GetBriefingText(int lossEvent, CTime baseTime) const override;
  int GetTypeCode() const override { return qor::condition_type::kObjectiveEllipse; }
  int GetUsage() const override { return qor::kVictoryUsage; }
  std::string GetName() const override { return "Objective Ellipse"; }
  QOR_CONDITION_EDIT

  int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  int m_minFriendly = 1;
  int m_maxEnemy = 0;
  int m_friendlyManeuver = 0;
  int m_enemyManeuver = 0;
  std::string m_name;

 protected:
  // The enemy and the friendly (with allies) units in the ellipse.
  virtual void CountInside(qor::UnitsComponent* units, int* enemy, int* friendly) const;
  // The units that could still occupy the objective.
  virtual int CountOwnLive(qor::UnitsComponent* units) const;
  // The ellipse's box with the corners (left, bottom) and (right, top).
  CRect Box() const;
};

// The same with neutral units counted as friendly allies; no text is told
// from the other side.
class CConditionNeutralObjectiveEllipse : public CConditionObjectiveEllipse {
  QOR_CONDITION_CLASS(CConditionNeutralObjectiveEllipse)
 public:
  CConditionNeutralObjectiveEllipse() = default;
  CConditionNeutralObjectiveEllipse(const CConditionNeutralObjectiveEllipse&) = default;
  ~CConditionNeutralObjectiveEllipse() override;

  std::string GetStatusText(const qor::VictoryContext& context, CTime baseTime, int lossEvent) const override;
  std::string GetBriefingText(int lossEvent, CTime baseTime) const override;
  int GetTypeCode() const override { return qor::condition_type::kNeutralObjectiveEllipse; }
  std::string GetName() const override { return "Neutral Objective Ellipse"; }

 protected:
  void CountInside(qor::UnitsComponent* units, int* enemy, int* friendly) const override;
  int CountOwnLive(qor::UnitsComponent* units) const override;
};

// Met when the enemy has at most the count of units alive.
class CConditionEnemyNumbers : public CCondition {
  QOR_CONDITION_CLASS(CConditionEnemyNumbers)
 public:
  CConditionEnemyNumbers() = default;
  CConditionEnemyNumbers(const CConditionEnemyNumbers&) = default;
  ~CConditionEnemyNumbers() override;

  // Count and maneuver flag, 16 bits each.
  void Serialize(CArchive& ar) override;
  int IsMet(const qor::VictoryContext& context) override;
  std::string GetStatusText(const qor::VictoryContext& context, CTime baseTime, int lossEvent) const override;
  std::string GetBriefingText(int lossEvent, CTime baseTime) const override;
  int GetTypeCode() const override { return qor::condition_type::kEnemyNumbers; }
  int GetUsage() const override { return qor::kVictoryUsage; }
  std::string GetName() const override { return "Enemy Numbers"; }
  QOR_CONDITION_EDIT

  int m_count = 0;
  int m_maneuver = 0;
};

// A loss condition: met when fewer than the count of friendly units live.
class CConditionFriendlyNumbers : public CCondition {
  QOR_CONDITION_CLASS(CConditionFriendlyNumbers)
 public:
  CConditionFriendlyNumbers() = default;
  CConditionFriendlyNumbers(const CConditionFriendlyNumbers&) = default;
  ~CConditionFriendlyNumbers() override;

  // Count and maneuver flag, 16 bits each.
  void Serialize(CArchive& ar) override;
  int IsMet(const qor::VictoryContext& context) override;
  std::string GetStatusText(const qor::VictoryContext& context, CTime baseTime, int lossEvent) const override;
  std::string GetBriefingText(int lossEvent, CTime baseTime) const override;
  int GetTypeCode() const override { return qor::condition_type::kFriendlyNumbers; }
  int GetUsage() const override { return qor::kVictoryUsage; }
  std::string GetName() const override { return "Friendly Numbers"; }
  QOR_CONDITION_EDIT

  int m_count = 0;
  int m_maneuver = 0;
};

// Met when fewer than the count of neutral units live.
class CConditionNeutralNumbers : public CConditionFriendlyNumbers {
  QOR_CONDITION_CLASS(CConditionNeutralNumbers)
 public:
  CConditionNeutralNumbers() = default;
  CConditionNeutralNumbers(const CConditionNeutralNumbers&) = default;
  ~CConditionNeutralNumbers() override;

  int IsMet(const qor::VictoryContext& context) override;
  std::string GetStatusText(const qor::VictoryContext& context, CTime baseTime, int lossEvent) const override;
  std::string GetBriefingText(int lossEvent, CTime baseTime) const override;
  int GetTypeCode() const override { return qor::condition_type::kNeutralNumbers; }
  std::string GetName() const override { return "Neutral Numbers"; }
};

// Met when more than the count of enemy units stand in the box.
class CConditionPreventPenetrationBox : public CCondition {
  QOR_CONDITION_CLASS(CConditionPreventPenetrationBox)
 public:
  CConditionPreventPenetrationBox() = default;
  CConditionPreventPenetrationBox(const CConditionPreventPenetrationBox&) = default;
  ~CConditionPreventPenetrationBox() override;

  // Box, count, maneuver flag (16 bits each), name.
  void Serialize(CArchive& ar) override;
  int IsMet(const qor::VictoryContext& context) override;
  int IsImpossible(const qor::VictoryContext& context, int value, std::string* text) override;
  std::string GetImpossibleText(const qor::VictoryContext& context, int value) const override;
  std::string GetStatusText(const qor::VictoryContext& context, CTime baseTime, int lossEvent) const override;
  std::string GetBriefingText(int lossEvent, CTime baseTime) const override;
  int GetTypeCode() const override { return qor::condition_type::kPreventPenetrationBox; }
  int GetUsage() const override { return qor::kVictoryUsage; }
  std::string GetName() const override { return "Prevent Penetration Box"; }
  QOR_CONDITION_EDIT

  int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  int m_count = 1;
  int m_maneuver = 0;
  std::string m_name;

 private:
  CRect Box() const { return CRect{m_left, m_bottom, m_right, m_top}; }
};

// Met once the elapsed game time is beyond the limit.
class CConditionTimeLimit : public CCondition {
  QOR_CONDITION_CLASS(CConditionTimeLimit)
 public:
  CConditionTimeLimit() = default;
  CConditionTimeLimit(const CConditionTimeLimit&) = default;
  ~CConditionTimeLimit() override;

  // The limit as a 32-bit count of seconds.
  void Serialize(CArchive& ar) override;
  int IsMet(const qor::VictoryContext& context) override;
  std::string GetStatusText(const qor::VictoryContext& context, CTime baseTime, int lossEvent) const override;
  std::string GetBriefingText(int lossEvent, CTime baseTime) const override;
  int GetTypeCode() const override { return qor::condition_type::kTimeLimit; }
  int GetUsage() const override { return qor::kVictoryUsage; }
  std::string GetName() const override { return "Time Limit"; }
  QOR_CONDITION_EDIT

  CTimeSpan m_limit;
};
