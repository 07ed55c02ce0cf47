/*
 * Checks how a CEventArray behaves as a whole: deciding whether a mission has ended, writing the
 * objectives and results texts, running timed events, finding rules by name, and storing and
 * loading. The end-of-mission tests build victory and loss events whose conditions give scripted
 * answers, so each verdict follows from the script alone. The timed tests mix phase orders with a
 * weather event and read the return value, the surviving elements and the notices gathered by
 * FakeApp. The list owns what is added to it, so raw pointers kept by a test hold good for as long
 * as the list does.
 */
#include <gtest/gtest.h>

#include "common/archive_error.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/global_map.h"
#include "model/battlefield/weather_event.h"
#include "model/orders/ai_order.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/scenario_rules.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::LoadRecord;
using qor::testing::StoreRecord;

// A victory condition answering as the test says, counting how often it
// was asked.
class ScriptedCondition : public CCondition {
 public:
  ScriptedCondition(bool met, bool impossible, std::string text = "")
      : m_met(met), m_impossible(impossible), m_text(std::move(text)) {}
  int IsMet(const qor::VictoryContext&) override {
    // Both questions raise the same counter, so a count of zero proves that neither was put to
    // this condition.
    ++asked;
    return m_met;
  }
  int IsImpossible(const qor::VictoryContext&, int, std::string* text) override {
    ++asked;
    // The text is appended, not assigned, so lines from earlier conditions survive, and a caller
    // that wants no text may pass null.
    if (m_impossible && text) *text += m_text;
    return m_impossible;
  }
  // The prefix reveals which flag the event passed: "avoid" for a loss event, "reach" for a
  // victory event.
  std::string GetBriefingText(int lossEvent, CTime) const override {
    return (lossEvent ? "avoid " : "reach ") + m_text;
  }
  std::string GetStatusText(const qor::VictoryContext&, CTime, int) const override {
    return "status " + m_text;
  }
  int asked = 0;

 private:
  bool m_met;
  bool m_impossible;
  std::string m_text;
};

// A condition's script: met, impossible; "-" for an event left out.
struct Script {
  // Read by the tests, not by MakeEvent: an event left out must not be added at all, because a
  // victory event with no conditions wins at once.
  bool present = true;
  std::vector<std::pair<bool, bool>> conditions;
};

// Builds a victory event for kind 1 and a loss event for kind 2, then adds one condition per
// scripted pair. Any other kind leaves the pointer null, so it must not be used with a script that
// has conditions. The pointers put in `made` are borrowed: the event owns the conditions.
std::unique_ptr<CEvent> MakeEvent(int kind, const Script& script,
                                  std::vector<ScriptedCondition*>* made = nullptr) {
  std::unique_ptr<CEvent> e;
  if (kind == 1) e = std::make_unique<CEventPlayerVictory>();
  if (kind == 2) e = std::make_unique<CEventPlayerLoss>();
  for (auto [met, impossible] : script.conditions) {
    auto c = std::make_unique<ScriptedCondition>(met, impossible, "x");
    // Taken before the move, since `c` is empty afterwards.
    if (made) made->push_back(c.get());
    e->Conditions().Add(std::move(c));
  }
  return e;
}

// Victory needs all of its conditions met, loss needs one. The pair {met, unmet} on the victory
// event therefore leaves the mission running, while {unmet, met} on the loss event ends it as
// lost. An impossible condition decides for the other side: an impossible loss wins, an impossible
// victory loses.
TEST(EndOfMission, PrecedenceOverTheFirstVictoryAndLossEvents) {
  FakeApp app;
  const Script none{false, {}};
  struct Case {
    const char* what;
    Script victory;
    Script loss;
    // The expected return value: 1 when the mission is over, 0 when it goes on.
    int ended;
    // 1 for won and 0 for lost; -1 means that the call must leave the caller's variable alone.
    int won;
  } cases[] = {
      {"victory without conditions wins at once", {true, {}}, {true, {}}, 1, 1},
      {"loss impossible wins against an unmet victory",
       {true, {{false, false}}},
       {true, {{false, true}}},
       1,
       1},
      {"victory impossible with loss met is lost", {true, {{false, true}}}, {true, {{true, false}}}, 1, 0},
      {"all of the victory conditions met",
       {true, {{true, false}, {true, false}}},
       {true, {{false, false}}},
       1,
       1},
      {"one victory condition unmet",
       {true, {{true, false}, {false, false}}},
       {true, {{false, false}}},
       0,
       -1},
      {"any loss condition met", {true, {{false, false}}}, {true, {{false, false}, {true, false}}}, 1, 0},
      {"no loss event: victory impossible", {true, {{false, true}}}, none, 1, 0},
      {"no loss event: victory met", {true, {{true, false}}}, none, 1, 1},
      {"no loss event: undecided", {true, {{false, false}}}, none, 0, -1},
      {"a loss event without conditions never loses", none, {true, {}}, 0, -1},
  };
  for (const Case& c : cases) {
    CEventArray events;
    if (c.victory.present) events.Add(MakeEvent(1, c.victory));
    if (c.loss.present) events.Add(MakeEvent(2, c.loss));
    // Neither verdict is -1, so finding it again after the call shows that nothing was written.
    int won = -1;
    EXPECT_EQ(events.CheckGameEnd(&won, qor::VictoryContext{}), c.ended) << c.what;
    EXPECT_EQ(won, c.won) << c.what;
  }
}

TEST(EndOfMission, OnlyTheFirstEventOfAKindIsAsked) {
  FakeApp app;
  CEventArray events;
  std::vector<ScriptedCondition*> second;
  events.Add(MakeEvent(1, {true, {{false, false}}}));
  events.Add(MakeEvent(2, {true, {{false, false}}}));
  // This second victory event is fully met and would win the mission if it were consulted.
  events.Add(MakeEvent(1, {true, {{true, false}}}, &second));
  int won = -1;
  EXPECT_EQ(events.CheckGameEnd(&won, qor::VictoryContext{}), 0);
  // A result of 0 alone would not show that the later event was skipped; the counter does.
  EXPECT_EQ(second[0]->asked, 0);

  // An environment's list of rules and weather never ends a mission.
  CEventArray environment;
  environment.Add(std::make_unique<CRuleForceColor>());
  environment.Add(std::make_unique<CWeatherEvent>());
  environment.Add(std::make_unique<CRuleDismountRadius>());
  EXPECT_EQ(environment.CheckGameEnd(&won, qor::VictoryContext{}), 0);
  // Still the value from the start of the test, so neither undecided call touched it.
  EXPECT_EQ(won, -1);
}

TEST(EndOfMission, ResultsTextsNumberAcrossBothEventsWithTheImpossibleLineFirst) {
  FakeApp app;
  // The font set here has to turn up in each expected line, which shows that the texts read the
  // setting.
  app.GetSettings().Set("[html font]", "Verdana");
  CEventArray events;
  auto victory = std::make_unique<CEventPlayerVictory>();
  victory->Conditions().Add(std::make_unique<ScriptedCondition>(false, false, "Hill"));
  // Both impossible and full of markup characters: it brings up the red line, and its angle
  // brackets must come out as &lt; and &gt; in both texts.
  victory->Conditions().Add(std::make_unique<ScriptedCondition>(false, true, "Bridge <gone>"));
  auto loss = std::make_unique<CEventPlayerLoss>();
  loss->Conditions().Add(std::make_unique<ScriptedCondition>(false, false, "Town"));
  events.Add(std::move(victory));
  events.Add(std::move(loss));

  const std::string line = "<FONT FACE=\"Verdana\"><FONT SIZE=\"2\">";
  // The numbering carries on from the victory event into the loss event, so Town is 3 and not 1.
  EXPECT_EQ(events.GetObjectivesText(CTime()), line + "1.  reach Hill</FONT></FONT><BR>\r\n" + line +
                                                   "2.  reach Bridge &lt;gone&gt;</FONT></FONT><BR>\r\n" +
                                                   line + "3.  avoid Town</FONT></FONT><BR>\r\n");
  // Bridge is the second condition, yet its impossible line comes before all the numbered ones. It
  // carries a star in place of a number and uses none up, so Hill is still 1, and Bridge appears
  // again as 2 with its status.
  EXPECT_EQ(events.GetResultsText(qor::VictoryContext{}, CTime()),
            line + "<FONT COLOR=\"RED\">*   Bridge &lt;gone&gt;</FONT></FONT></FONT><BR>\r\n" + line +
                "1.  status Hill</FONT></FONT><BR>\r\n" + line +
                "2.  status Bridge &lt;gone&gt;</FONT></FONT><BR>\r\n" + line +
                "3.  status Town</FONT></FONT><BR>\r\n");
}

// A phase order that finishes at its first run (no conditions, delete
// after execution), or one that goes on running.
std::unique_ptr<CUOrdAIOrderPhaseOrder> Phase(bool finishes) {
  auto p = std::make_unique<CUOrdAIOrderPhaseOrder>();
  p->m_deleteAfterExecution = finishes ? 1 : 0;
  return p;
}

// Weather active from the start of the mission for one hour. Elapsed times of 0 and of 60 seconds
// both fall inside, so the notice is missing only when the walk does not reach this element.
std::unique_ptr<CWeatherEvent> Rain() {
  auto w = std::make_unique<CWeatherEvent>();
  w->m_name = "Rain";
  w->m_start = CTimeSpan(0);
  w->m_stop = CTimeSpan(0, 1, 0, 0);
  return w;
}

// The list holds a running order at 0, a finishing order at 1, the rain at 2 and another finishing
// order at 3. The rain sits behind the first finishing order, so its notice tells whether the walk
// got past index 1.
TEST(TimedRun, PhaseOrdersThatFailStopTheWalkOrAreDropped) {
  FakeApp app;
  // Each run gets a new list, because a run may remove elements.
  auto build = [] {
    auto events = std::make_unique<CEventArray>();
    events->Add(Phase(false));
    events->Add(Phase(true));
    events->Add(Rain());
    events->Add(Phase(true));
    return events;
  };
  // In deployment a finished phase order neither stops nor leaves.
  {
    auto events = build();
    EXPECT_EQ(events->RunTimedEvents(nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(events->GetSize(), 4);
    EXPECT_EQ(app.notices.size(), 1u);
  }
  // Drops the notice of the run above, so that the counts below belong to their own run.
  app.notices.clear();
  // From here on, 60 seconds of the mission have passed, and a finished phase order has an effect.
  app.SetElapsed(CTimeSpan(60));
  {
    auto events = build();
    // With 0 as the last argument, the finished order at index 1 ends the walk with result 0, but
    // it stays in the list.
    EXPECT_EQ(events->RunTimedEvents(nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(events->GetSize(), 4);
    EXPECT_TRUE(app.notices.empty());  // the walk stopped before the weather
  }
  {
    auto events = build();
    // With 1 as the last argument, finished orders are removed and the walk goes on to the end.
    // Indexes 1 and 3 go, so the running order stays at 0 and the rain moves from 2 to 1.
    EXPECT_EQ(events->RunTimedEvents(nullptr, nullptr, nullptr, nullptr, nullptr, 1), 1);
    ASSERT_EQ(events->GetSize(), 2);
    EXPECT_NE(dynamic_cast<CUOrdAIOrderPhaseOrder*>(events->GetAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<CWeatherEvent*>(events->GetAt(1)), nullptr);
    EXPECT_EQ(app.notices.size(), 1u);
  }
}

// FindRule answers with the index of the first element that matches, or -99 when there is none.
// Two indirect fire rules are in the list, at 1 and 2, to show that the later one is ignored.
TEST(EventList, RulesAreFoundByTheirNamesAndTheFirstCounts) {
  FakeApp app;
  CEventArray events;
  events.Add(Phase(false));
  auto fire = std::make_unique<CRuleAIIndirectFire>();
  fire->m_enemy[0] = 5, fire->m_enemy[1] = -3, fire->m_enemy[2] = 700;
  events.Add(std::move(fire));
  auto second = std::make_unique<CRuleAIIndirectFire>();
  // This value would show up in the neutral query below if the lookup went on to the second rule.
  second->m_neutral[0] = 1;
  events.Add(std::move(second));
  events.Add(std::make_unique<CRuleForceColor>());
  events.Add(std::make_unique<CRuleGameYear>());
  events.Add(std::make_unique<CRuleDismountRadius>());
  EXPECT_EQ(events.FindRule("AI Indirect Fire Rule"), 1);
  EXPECT_EQ(events.FindRule("Force Color Rule"), 3);
  EXPECT_EQ(events.FindRule("Game Year Rule"), 4);
  EXPECT_EQ(events.FindRule("Dismount Radius Rule"), 5);
  // A phase order is in the list at 0, but it is not found under this name.
  EXPECT_EQ(events.FindRule("Phase Order (Rule)"), -99);
  EXPECT_EQ(events.FindRule(""), 0);  // a phase order stores no name

  int a = 0, b = 0, c = 0;
  // Side 1 reads the enemy values, side 2 the neutral ones.
  EXPECT_EQ(events.GetAIIndirectFireRule(1, &a, &b, &c), 1);
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({5, -3, 700}));
  // The first rule answers for the neutral side too, with its unset values.
  EXPECT_EQ(events.GetAIIndirectFireRule(2, &a, &b, &c), 1);
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({-99, -99, -99}));
  // Values other than -99, so that the check below proves the outputs are overwritten even when
  // the call returns 0.
  a = b = c = 7;
  EXPECT_EQ(events.GetAIIndirectFireRule(0, &a, &b, &c), 0);
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({-99, -99, -99}));
}

// Loading rebuilds each element as its own class, so the casts below succeed. Storing the loaded
// list again must give the same bytes, which also covers fields that are not compared one by one.
TEST(EventList, RoundTripsAndRefusesElementsNoWalkKnows) {
  FakeApp app;
  CEventArray events;
  events.Add(MakeEvent(1, {true, {}}));
  events.Add(MakeEvent(2, {true, {}}));
  auto colour = std::make_unique<CRuleForceColor>();
  colour->m_color[1] = 8, colour->m_echelon[2] = 1;
  events.Add(std::move(colour));
  auto year = std::make_unique<CRuleGameYear>();
  year->m_year = "XX";
  events.Add(std::move(year));
  events.Add(std::make_unique<CRuleDismountRadius>());
  events.Add(std::make_unique<CRuleAIIndirectFire>());
  const auto bytes = StoreRecord(events);
  CEventArray read;
  LoadRecord(read, bytes);
  ASSERT_EQ(read.GetSize(), 6);
  EXPECT_EQ(dynamic_cast<CEvent*>(read.GetAt(1))->GetEventKind(), 2);
  EXPECT_EQ(dynamic_cast<CRuleForceColor*>(read.GetAt(2))->m_color[1], 8);
  EXPECT_EQ(dynamic_cast<CRuleGameYear*>(read.GetAt(3))->m_year, "XX");
  EXPECT_EQ(StoreRecord(read), bytes);

  struct Bad {
    const char* what;
    std::function<void(CEventArray&)> fill;
    qor::ArchiveError::Kind kind;
  } bad[] = {
      {"a null element", [](CEventArray& e) { e.Add(nullptr); }, qor::ArchiveError::Kind::BadValue},
      {"an element of another class", [](CEventArray& e) { e.Add(std::make_unique<CGlobalIndex>()); },
       qor::ArchiveError::Kind::WrongClass},
  };
  // Storing accepts both bad lists; it is the load that refuses them, each with its own error
  // kind.
  for (const Bad& b : bad) {
    CEventArray damaged;
    // A good element goes ahead of the bad one, so the load fails part of the way through and not
    // at the first element.
    damaged.Add(std::make_unique<CRuleGameYear>());
    b.fill(damaged);
    const auto damagedBytes = StoreRecord(damaged);
    CEventArray target;
    target.Add(std::make_unique<CRuleForceColor>());
    // Caught by hand and not with EXPECT_THROW, because the kind inside the exception is compared
    // as well.
    try {
      LoadRecord(target, damagedBytes);
      ADD_FAILURE() << b.what << " loaded";
    } catch (const qor::ArchiveError& e) {
      EXPECT_EQ(e.kind(), b.kind) << b.what;
    }
    EXPECT_EQ(target.GetSize(), 1) << b.what;  // left as it was
  }
}

}  // namespace
