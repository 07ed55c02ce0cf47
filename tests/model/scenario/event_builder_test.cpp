// The builder's event-list operations: what AddEvent offers and makes,
// the copies of environment and mission lists, and the listed names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/battlefield/weather_event.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/orders/ai_order.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/environment_dialog_members.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/scenario_rules.h"
#include "tests/model/scenario/members_dialog_app.h"

namespace {

using qor::testing::Cancel;
using qor::testing::MembersDialogApp;
using qor::testing::Ok;
using Names = std::vector<std::string>;

std::unique_ptr<CWeatherEvent> Weather(const std::string& name) {
  auto w = std::make_unique<CWeatherEvent>();
  w->m_name = name;
  return w;
}

std::unique_ptr<CTrainingLevelTaskOrgArray> Training(const std::string& name) {
  auto t = std::make_unique<CTrainingLevelTaskOrgArray>();
  t->m_name = name;
  return t;
}

// Runs AddEvent with scripted choices and editor answers. One helper reads what the chooser
// offers, and the other picks a kind by its name.
class EventBuilder : public ::testing::Test {
 protected:
  // What the chooser offered when AddEvent ran on the list (Cancel chosen).
  Names Offered(CEventArray& list, int kind) {
    // Cleared first, so that an empty record afterwards means that no chooser opened at all.
    app.choiceLists.clear();
    EXPECT_FALSE(list.AddEvent(kind, &doc, nullptr));
    return app.choiceLists.empty() ? Names{"<no chooser>"} : app.choiceLists.back();
  }
  // Chooses the kind by name and lets the script answer its editor.
  bool AddByName(CEventArray& list, const std::string& name, CQorDoc* context, CTaskOrgArray* group) {
    // The chooser answers with a position among the kinds it offers, not among all kinds. The loop
    // repeats the list's own filter to find it: in an empty list "Training Level" is at 2, and
    // once a dismount radius rule is present it moves to 1.
    const Names* kinds = CEventArray::GetKindNames(1);
    int index = 0;
    for (const std::string& k : *kinds) {
      if (list.FindRule(k) != -99) continue;
      if (k == name) break;
      ++index;
    }
    app.AnswerChoices({index});
    return list.AddEvent(1, context, group);
  }

  MembersDialogApp app;
  CQorDoc doc;
};

// A kind is left out when FindRule finds an entry with the kind's name. Rules carry that name
// themselves and so can be added once, while weather and training entries have names of their own
// and may be repeated.
TEST_F(EventBuilder, KindsOfferedLeaveOutRulesPresentAndObjectsOfThatVeryName) {
  CEventArray withRule;
  withRule.Add(std::make_unique<CRuleForceColor>());
  withRule.Add(Weather("Rain"));
  withRule.Add(Weather("Rain"));
  withRule.Add(Training("Green platoon"));
  // This order is still offered afterwards, because its listed name is empty and does not match
  // "Phase Order".
  withRule.Add(std::make_unique<CUOrdAIOrderPhaseOrder>());
  EXPECT_EQ(Offered(withRule, 1), (Names{"Phase Order", "Dismount Radius Rule", "Training Level",
                                         "Weather Event", "AI Indirect Fire Rule", "Game Year Rule"}));
  EXPECT_EQ(app.choicePrompts.back(), "Select an event to add to this Event List");

  CEventArray named;
  // An ordinary weather event that happens to be called "Weather Event" hides its kind, since the
  // filter looks at the name and not at the class.
  named.Add(Weather("Weather Event"));
  named.Add(std::make_unique<CRuleGameYear>());
  named.Add(std::make_unique<CRuleAIIndirectFire>());
  named.Add(std::make_unique<CRuleDismountRadius>());
  EXPECT_EQ(Offered(named, 1), (Names{"Phase Order", "Training Level", "Force Color Rule"}));

  CEventArray mission;
  mission.Add(std::make_unique<CEventPlayerVictory>());
  mission.Add(std::make_unique<CEventPlayerLoss>());
  // Mission kinds stay on offer although both events are already in the list.
  EXPECT_EQ(Offered(mission, 2), (Names{"Player Victory", "Player Loss"}));
  // There are no kinds under this number, so the call gives up before asking.
  EXPECT_EQ(Offered(mission, 3), (Names{"<no chooser>"}));
}

// Without a group the user gets an explanation. Without a document the call ends quietly, and in
// both cases nothing is added and no editor opens.
TEST_F(EventBuilder, TrainingLevelNeedsAGroupAndAContext) {
  CEventArray list;
  CTaskOrgArray group;
  group.Add(std::make_unique<CTaskOrg>(3, 0));

  EXPECT_FALSE(AddByName(list, "Training Level", &doc, nullptr));
  ASSERT_FALSE(app.messages.empty());
  const auto& error = app.messages.back();
  EXPECT_EQ(error.text,
            "In order to add a Training Level object, you must first select a group of units.\r\n"
            "Close the Environment Dialog and select a group before adding this object.");
  EXPECT_EQ(error.caption, "Error");
  EXPECT_EQ(error.icon, qor::MsgIcon::Error);

  // Messages are counted from here, so that the later checks can tell how many each attempt added.
  const size_t asked = app.messages.size();
  EXPECT_FALSE(AddByName(list, "Training Level", nullptr, &group));
  EXPECT_EQ(app.messages.size(), asked + 1);  // the chooser alone
  EXPECT_TRUE(app.membersRun.empty());
  EXPECT_EQ(list.GetSize(), 0);

  app.AnswerMembers({Ok<qor::TrainingLevelMembers>([](auto& m) { m.name = "Veterans"; })});
  ASSERT_TRUE(AddByName(list, "Training Level", &doc, &group));
  auto* level = dynamic_cast<CTrainingLevelTaskOrgArray*>(list.GetAt(0));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->m_name, "Veterans");
  // The new level already holds the unit of the selected group.
  EXPECT_EQ(level->FindUnit(3, 0), 0);
  EXPECT_EQ(app.messages.size(), asked + 2);  // no replace question for a new level
}

// Works through the kinds on one growing list. A refused editor leaves the size unchanged, and an
// accepted one puts the new object at the end.
TEST_F(EventBuilder, EachKindIsAppendedOnlyWhenItsEditorAccepts) {
  const float radiiBefore = app.State().personnelDismountRadius;
  const struct {
    const char* kind;
    bool accept;
    const CRuntimeClass* made;
  } cases[] = {
      {"Dismount Radius Rule", true, &CRuleDismountRadius::kClass},
      {"Weather Event", false, nullptr},
      {"Weather Event", true, &CWeatherEvent::kClass},
      {"AI Indirect Fire Rule", true, &CRuleAIIndirectFire::kClass},
      {"Force Color Rule", false, nullptr},
      {"Force Color Rule", true, &CRuleForceColor::kClass},
  };
  CEventArray list;
  for (const auto& c : cases) {
    const int before = list.GetSize();
    app.AnswerMembers({[&c](qor::DialogMembers& m) {
      // The pointer form of the cast gives null for the other editors, so the radius is changed in
      // its own editor and the rest are just answered.
      if (auto* r = dynamic_cast<qor::DismountRadiusRuleMembers*>(&m)) r->radii[0] = 5.0f;
      return c.accept;
    }});
    EXPECT_EQ(AddByName(list, c.kind, &doc, nullptr), c.accept) << c.kind;
    ASSERT_EQ(list.GetSize(), before + (c.accept ? 1 : 0)) << c.kind;
    if (c.made) {
      // Compares the exact class, so a base class object would not pass.
      EXPECT_EQ(list.GetAt(before)->GetRuntimeClass(), c.made) << c.kind;
    }
  }
  // The list may still be discarded: the application keeps its radius.
  EXPECT_EQ(app.State().personnelDismountRadius, radiiBefore);

  CEventArray years;
  // An empty year is accepted as an answer, and the rule is added with it.
  app.AnswerText({std::string()});
  ASSERT_TRUE(AddByName(years, "Game Year Rule", &doc, nullptr));
  EXPECT_EQ(dynamic_cast<CRuleGameYear*>(years.GetAt(0))->m_year, "");
  EXPECT_TRUE(app.State().gameYear.empty());

  CEventArray mission;
  // Position 1 is "Player Loss", whose event kind is 2. This path needs neither a document nor a
  // group.
  app.AnswerChoices({1});
  ASSERT_TRUE(mission.AddEvent(2, nullptr, nullptr));
  EXPECT_EQ(dynamic_cast<CEvent*>(mission.GetAt(0))->GetEventKind(), 2);
}

// Copying for the environment takes seven of the eight entries and drops the victory event. Their
// order is kept, so what follows the dropped entry moves up by one: the rain is at 2 in the source
// and at 1 in the copy.
TEST_F(EventBuilder, EnvironmentCopyTakesItsClassesAndDropsForeignOnes) {
  CEventArray source;
  source.Add(std::make_unique<CEventPlayerVictory>());
  auto colour = std::make_unique<CRuleForceColor>();
  colour->m_color[1] = 8;
  colour->m_echelon[2] = 1;
  source.Add(std::move(colour));
  auto rain = Weather("Rain");
  rain->m_stop = CTimeSpan(3600);
  rain->m_waterMoveReduction = 0.25f;
  source.Add(std::move(rain));
  auto level = Training("Tired");
  level->m_factors[5] = 0.5f;
  level->Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, "A Co"));
  level->m_side = 1;
  source.Add(std::move(level));
  auto radius = std::make_unique<CRuleDismountRadius>();
  radius->m_radii[2] = 12.0f;
  source.Add(std::move(radius));
  source.Add(std::make_unique<CUOrdAIOrderPhaseOrder>());
  auto year = std::make_unique<CRuleGameYear>();
  year->m_year = "1985";
  source.Add(std::move(year));
  auto fire = std::make_unique<CRuleAIIndirectFire>();
  fire->m_enemy[1] = 40;
  source.Add(std::move(fire));

  // The second argument selects what is copied: 1 takes environment objects, 2 takes mission
  // events.
  CEventArray copy(source, 1);
  ASSERT_EQ(copy.GetSize(), 7);
  // Rules are listed under their fixed names, weather and training under the names given to them,
  // and the phase order as an empty string.
  EXPECT_EQ(copy.GetEventNames(), (Names{"Force Color Rule", "Rain", "Tired", "Dismount Radius Rule", "",
                                         "Game Year Rule", "AI Indirect Fire Rule"}));
  EXPECT_EQ(dynamic_cast<CRuleForceColor*>(copy.GetAt(0))->m_color[1], 8);
  EXPECT_EQ(dynamic_cast<CRuleForceColor*>(copy.GetAt(0))->m_echelon[2], 1);
  auto* w = dynamic_cast<CWeatherEvent*>(copy.GetAt(1));
  EXPECT_EQ(w->m_stop.GetTotalSeconds(), 3600);
  EXPECT_EQ(w->m_waterMoveReduction, 0.25f);
  auto* t = dynamic_cast<CTrainingLevelTaskOrgArray*>(copy.GetAt(2));
  // One field that was changed from its default is checked per object, because a copy that just
  // made a new object of the right class would otherwise look correct.
  EXPECT_EQ(t->m_factors[5], 0.5f);
  EXPECT_EQ(t->FindName("A Co"), 0);
  EXPECT_EQ(t->m_side, 1);
  EXPECT_EQ(dynamic_cast<CRuleDismountRadius*>(copy.GetAt(3))->m_radii[2], 12.0f);
  EXPECT_EQ(dynamic_cast<CRuleGameYear*>(copy.GetAt(5))->m_year, "1985");
  EXPECT_EQ(dynamic_cast<CRuleAIIndirectFire*>(copy.GetAt(6))->m_enemy[1], 40);
  // The copy is its own: changing it leaves the source.
  w->m_name = "Fog";
  EXPECT_EQ(dynamic_cast<CWeatherEvent*>(source.GetAt(2))->m_name, "Rain");
}

// Copying for a mission keeps the three events and leaves out the year rule that stands between
// them.
TEST_F(EventBuilder, MissionCopyKeepsKindsAndCopiesConditions) {
  CEventArray source;
  auto victory = std::make_unique<CEventPlayerVictory>();
  victory->Conditions().Add(std::make_unique<CConditionObjectiveEllipse>());
  source.Add(std::move(victory));
  auto plain = std::make_unique<CEvent>();
  plain->Conditions().Add(std::make_unique<CConditionEventBox>());
  plain->Conditions().Add(std::make_unique<CConditionEventBox>());
  source.Add(std::move(plain));
  source.Add(std::make_unique<CRuleGameYear>());  // no event: left out
  source.Add(std::make_unique<CEventPlayerLoss>());

  CEventArray copy(source, 2);
  ASSERT_EQ(copy.GetSize(), 3);
  // Expected results in copy order: the plain event has kind 0 and brings its two conditions,
  // while the loss event has none.
  const int kinds[] = {1, 0, 2};
  const int conditions[] = {1, 2, 0};
  for (int i = 0; i < 3; ++i) {
    auto* e = dynamic_cast<CEvent*>(copy.GetAt(i));
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->GetEventKind(), kinds[i]) << i;
    EXPECT_EQ(e->Conditions().GetSize(), conditions[i]) << i;
    EXPECT_EQ(e->GetConditionUsage(), 2) << i;
  }
  // The plain event must stay a plain event and not turn into one of the two player events.
  EXPECT_EQ(copy.GetAt(1)->GetRuntimeClass(), &CEvent::kClass);
  auto* original = dynamic_cast<CEvent*>(source.GetAt(0));
  // The conditions are duplicated too. Sharing them would let an edit of the copy reach into the
  // source.
  EXPECT_NE(dynamic_cast<CEvent*>(copy.GetAt(0))->Conditions().GetAt(0), original->Conditions().GetAt(0));
}

TEST(EventNames, ListedNamesAndKindCodes) {
  CEventArray empty;
  EXPECT_TRUE(empty.GetEventNames().empty());
  CEventArray twice;
  twice.Add(Weather("Snow"));
  // Skipped in the listing, so a position in the names need not match a position in the list: the
  // second "Snow" is name 1 but entry 2.
  twice.Add(std::make_unique<CEventPlayerLoss>());  // not an environment object
  twice.Add(Weather("Snow"));
  EXPECT_EQ(twice.GetEventNames(), (Names{"Snow", "Snow"}));
  EXPECT_EQ(twice.GetEventNames().size(), 2u);  // emptied before each listing

  // Each known name has one bit of its own, from 1 up to 256. The match is exact, so other
  // capitals, an empty name or added words give 0.
  const std::pair<const char*, int> codes[] = {{"Player Victory", 1},
                                               {"Player Loss", 2},
                                               {"Phase Order", 4},
                                               {"Dismount Radius Rule", 8},
                                               {"Training Level", 16},
                                               {"Weather Event", 32},
                                               {"AI Indirect Fire Rule", 64},
                                               {"Force Color Rule", 128},
                                               {"Game Year Rule", 256},
                                               {"game year rule", 0},
                                               {"", 0},
                                               {"Phase Order (Rule)", 0}};
  for (const auto& [name, code] : codes) EXPECT_EQ(EventKindFromName(name), code) << name;
  // A list kind without names gives a null pointer and not an empty list, so a caller has to test
  // it before looping.
  EXPECT_EQ(CEventArray::GetKindNames(0), nullptr);
}

}  // namespace
