/*
 * Exercises a mixed list of weather events and training levels through its queries, its timed run
 * and its archive form. Small helpers build the entries, and the fake application's clock decides
 * which weather is in force. Queries go through the list in order and the first entry that answers
 * wins, so the order of adding is part of each test. The value -99 marks "nothing found" in
 * several answers.
 */
#include "model/scenario/event_array.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"
#include "model/battlefield/weather_event.h"
#include "model/forces/training_level_task_org_array.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::LoadRecord;
using qor::testing::PutClass;
using qor::testing::PutU16;
using qor::testing::StoreRecord;

// Start and stop are given in minutes after the start of the scenario; the time span takes days,
// hours, minutes and seconds in that order.
std::unique_ptr<CWeatherEvent> Weather(const std::string& name, int fromMin, int toMin, float move,
                                       float view) {
  auto w = std::make_unique<CWeatherEvent>();
  w->m_name = name;
  w->m_start = CTimeSpan(0, 0, fromMin, 0);
  w->m_stop = CTimeSpan(0, 0, toMin, 0);
  w->m_moveReduction = move;
  w->m_viewReduction = view;
  return w;
}

// Covers a single unit and sets the direct fire factor, leaving the other factors at their
// defaults.
std::unique_ptr<CTrainingLevelTaskOrgArray> Training(const std::string& name, int unit, float directFire) {
  auto t = std::make_unique<CTrainingLevelTaskOrgArray>();
  t->m_name = name;
  t->Add(std::make_unique<CTaskOrg>(unit, 0));
  t->m_factors[CTrainingLevelTaskOrgArray::FactorIndex(CTrainingLevelTaskOrgArray::kDirectFire)] = directFire;
  return t;
}

TEST(EventArray, FirstWeatherEventThatAnswersDecides) {
  FakeApp app;
  CEventArray events;
  events.Add(Training("Green", 1, 0.5f));  // not a weather event: skipped by the weather queries
  events.Add(Weather("Rain", 10, 20, 0.8f, 0.7f));
  events.Add(Weather("Fog", 15, 30, 0.5f, 0.3f));

  struct Case {
    int minute;
    float move, view;
    const char* name;
  } cases[] = {
      {5, 1.0f, 1.0f, ""},       // none in force: 1.0
      {12, 0.8f, 0.7f, "Rain"},  // the only one in force
      {17, 0.8f, 0.7f, "Rain"},  // both in force: the first in list order
      {25, 0.5f, 0.3f, "Fog"},   // the first has ended
      {31, 1.0f, 1.0f, ""},
  };
  for (const Case& c : cases) {
    app.SetElapsed(CTimeSpan(0, 0, c.minute, 0));
    EXPECT_FLOAT_EQ(events.GetWeatherMoveReduction(0x1, -99.0f, false), c.move) << c.minute;
    // Both start at 0, so the check on ir proves that the call writes -99 itself, even in the
    // cases where no weather is in force.
    float ir = 0.0f, nv = 0.0f;
    EXPECT_FLOAT_EQ(events.GetWeatherViewReduction(0x1, &ir, &nv), c.view) << c.minute;
    EXPECT_EQ(ir, -99.0f);
    EXPECT_EQ(events.GetActiveWeatherName(), c.name) << c.minute;
  }
}

TEST(EventArray, TimedRunReportsAndDropsExpiredWeather) {
  FakeApp app;
  CEventArray events;
  events.Add(Weather("Rain", 10, 20, 0.8f, 0.7f));
  events.Add(Training("Green", 1, 0.5f));
  events.Add(Weather("Fog", 15, 30, 0.5f, 0.3f));

  // At minute 16 both Rain (10 to 20) and Fog (15 to 30) are in force. The second run adds no
  // notices, so an event is reported once and not on every run.
  app.SetElapsed(CTimeSpan(0, 0, 16, 0));
  EXPECT_EQ(events.RunTimedEvents(nullptr, nullptr, nullptr, nullptr, nullptr, 1), 1);
  EXPECT_EQ(events.RunTimedEvents(nullptr, nullptr, nullptr, nullptr, nullptr, 1), 1);
  ASSERT_EQ(app.notices.size(), 2u);
  EXPECT_EQ(app.notices[0].title, "Rain");
  EXPECT_EQ(app.notices[1].title, "Fog");

  app.SetElapsed(CTimeSpan(0, 0, 25, 0));
  events.RunTimedEvents(nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  // Rain ended at minute 20 and is removed, which moves Green from index 1 to 0 and Fog from 2 to
  // 1. Indexes held across a timed run may therefore be stale.
  ASSERT_EQ(events.GetSize(), 2);
  EXPECT_EQ(events.FindRule("Rain"), -99);
  EXPECT_EQ(events.FindRule("Green"), 0);
  EXPECT_EQ(events.FindRule("Fog"), 1);
  // Neither the expiry nor the continuing Fog produces another notice.
  EXPECT_EQ(app.notices.size(), 2u);
}

TEST(EventArray, FindRuleByName) {
  CEventArray events;
  events.Add(Weather("Storm", 0, 5, 1.0f, 1.0f));
  events.Add(Training("Storm", 2, 1.0f));
  events.Add(Training("Veterans", 3, 1.0f));
  EXPECT_EQ(events.FindRule("Storm"), 0);  // first match wins
  EXPECT_EQ(events.FindRule("Veterans"), 2);
  // Names are compared with regard to case.
  EXPECT_EQ(events.FindRule("veterans"), -99);
  EXPECT_EQ(events.FindRule("Force Color Rule"), -99);
  EXPECT_EQ(events.FindRule("Dismount Radius Rule"), -99);
}

TEST(EventArray, TrainingFactorOfTheFirstGroupThatAnswers) {
  CEventArray events;
  events.Add(Training("A", 1, 0.5f));
  events.Add(Training("B", 1, 0.9f));
  events.Add(Training("C", 2, 0.9f));
  // Unit 1 is in both A and B, and A comes first, so its 0.5 counts and not the 0.9 of B.
  EXPECT_FLOAT_EQ(events.GetTrainingFactor(1, 0, 0, CTrainingLevelTaskOrgArray::kDirectFire), 0.5f);
  EXPECT_FLOAT_EQ(events.GetTrainingFactor(2, 0, 0, CTrainingLevelTaskOrgArray::kDirectFire), 0.9f);
  // No group holds unit 3. The answer is -99 and not a neutral 1.0, so a caller must test for it
  // before multiplying.
  EXPECT_EQ(events.GetTrainingFactor(3, 0, 0, CTrainingLevelTaskOrgArray::kDirectFire), -99.0f);
}

TEST(EventArray, ClassesNotBuiltFailAsUnknown) {
  // An environment list holding a rule: count, then the rule's class record.
  std::vector<uint8_t> bytes;
  PutU16(bytes, 1);
  PutClass(bytes, "CRuleNoSuchThing");
  PutU16(bytes, 0);
  CEventArray events;
  try {
    // Loading has to throw here; the FAIL after it catches a silent success.
    LoadRecord(events, bytes);
    FAIL() << "an unknown class loaded";
  } catch (const qor::ArchiveError& e) {
    EXPECT_EQ(e.kind(), qor::ArchiveError::Kind::UnknownClass);
  }
  // The failed load leaves no half-read entry behind.
  EXPECT_EQ(events.GetSize(), 0);
}

TEST(EventArray, NameListsAreNotStored) {
  CEventArray events;
  EXPECT_EQ(events.m_eventNames, (std::vector<std::string>{"Player Victory", "Player Loss"}));
  EXPECT_EQ(events.m_ruleNames.size(), 6u);
  // The name lists are filled in by the constructor, and an empty list is stored as nothing more
  // than its 16-bit count of zero.
  EXPECT_EQ(StoreRecord(events), (std::vector<uint8_t>{0, 0}));
}

}  // namespace
