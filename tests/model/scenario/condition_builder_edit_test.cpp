/*
 * Drives the builder's adding, editing and removing of conditions through scripted dialogs. A test
 * queues answers for the chooser, the message boxes and the member dialogs; the code under test
 * uses them up in order, and a dialog with no answer left counts as cancelled. AddCondition picks
 * a kind, creates it and runs its Edit, keeping it only if Edit returns true. Edit itself writes
 * each accepted step at once, so the tests check both the result and which fields a cancelled step
 * left alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/orders/ai_order_data.h"
#include "model/orders/ai_order_data_dialog_members.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/condition_callback.h"
#include "model/scenario/condition_dialog_members.h"
#include "model/scenario/condition_force_count.h"
#include "model/scenario/condition_victory.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/scenario/members_dialog_app.h"

namespace {

using qor::MsgResult;
using qor::testing::Cancel;
using qor::testing::MembersDialogApp;
using qor::testing::Ok;

using Refs = qor::DataReferencesMembers;
using Force = qor::ForcePercentageMembers;

// A reference dialog answered with these names.
MembersDialogApp::Answer RefsOk(std::vector<std::string> names) {
  // The names are captured by value because the answer runs later, when the dialog opens. They
  // replace whatever names the dialog was given.
  return Ok<Refs>([names](Refs& m) { m.names = names; });
}

// In the order of the event name list, which a test below compares exactly; the chooser indexes
// used with usage 2 count along it.
const std::vector<std::string> kEventNames = {"Objective Ellipse", "Enemy Numbers",
                                              "Friendly Numbers",  "Prevent Penetration Box",
                                              "Time Limit",        "Neutral Objective Ellipse",
                                              "Neutral Numbers"};

TEST(ConditionKinds, NamesMapToTheirCodesAndClasses) {
  int code = 0;
  std::vector<std::string> all = kEventNames;
  for (const std::string& n : CConditionArray::OrderConditionNames()) all.push_back(n);
  // Seven event names and fifteen order names.
  ASSERT_EQ(all.size(), 22u);
  for (const std::string& name : all) {
    code = ConditionTypeFromName(name);
    ASSERT_NE(code, 0) << name;
    // Goes the full circle from name to code to object, then asks the object for its code and name
    // again. A kind added in only one of these places fails here.
    std::unique_ptr<CCondition> c = CreateConditionOfType(code);
    ASSERT_TRUE(c) << name;
    EXPECT_EQ(c->GetTypeCode(), code);
    EXPECT_EQ(c->GetName(), name);
  }
  // Names are matched with their case; an unknown or empty name gives code 0.
  EXPECT_EQ(ConditionTypeFromName("vehicle count"), 0);
  EXPECT_EQ(ConditionTypeFromName(""), 0);
  EXPECT_EQ(CreateConditionOfType(0x400000), nullptr);
  EXPECT_EQ(*CConditionArray::GetNameList(2), kEventNames);
  EXPECT_EQ(CConditionArray::GetNameList(4)->size(), 15u);
  // The usage number picks the name list: 2 for events and 4 for orders. Usage 1 has an empty
  // list, while 3 has none at all and gives null, so callers must tell the two apart.
  EXPECT_TRUE(CConditionArray::GetNameList(1)->empty());
  EXPECT_EQ(CConditionArray::GetNameList(3), nullptr);
}

TEST(ConditionListEdit, ChooserOffersKindsNotYetHeldUnlessDataIsGiven) {
  MembersDialogApp app;
  CConditionArray events;
  // Holds one of each event kind, so nothing is left for the chooser to offer.
  for (const std::string& n : kEventNames) events.Add(CreateConditionOfType(ConditionTypeFromName(n)));
  EXPECT_FALSE(events.AddCondition(2, nullptr, nullptr));
  ASSERT_EQ(app.choiceLists.size(), 1u);
  EXPECT_TRUE(app.choiceLists[0].empty());
  EXPECT_EQ(app.choicePrompts[0], "Select a Condition to add.");

  events.RemoveConditionByName("Time Limit");
  events.RemoveConditionByName("Enemy Numbers");
  events.AddCondition(2, nullptr, nullptr);
  // The offered names keep the order of the name list, not the order in which the kinds were
  // removed.
  EXPECT_EQ(app.choiceLists[1], (std::vector<std::string>{"Enemy Numbers", "Time Limit"}));

  CConditionArray order;
  CUOrdAIOrderDataArray data;
  order.Add(std::make_unique<CConditionCallBack>());
  order.Add(std::make_unique<CConditionDistance>());
  // With order data given, all fifteen kinds are offered even though two are already held, because
  // several conditions of one kind may refer to different data.
  order.AddCondition(4, nullptr, &data);
  EXPECT_EQ(app.choiceLists[2], CConditionArray::OrderConditionNames());
  order.AddCondition(4, nullptr, nullptr);
  // Without data the two held kinds drop out: 15 less 2 is 13.
  EXPECT_EQ(app.choiceLists[3].size(), 13u);
  EXPECT_FALSE(order.AddCondition(7, nullptr, &data));  // no chooser for an unknown usage
  EXPECT_EQ(app.choiceLists.size(), 4u);
}

TEST(ConditionListEdit, ChooserCancelOrOutsideTheListAddsNothing) {
  MembersDialogApp app;
  CConditionArray list;
  // -1 is a cancelled chooser, and 99 lies past the end of the fifteen names. Both must end before
  // a condition is created or a dialog opened.
  app.AnswerChoices({-1, 99});
  EXPECT_FALSE(list.AddCondition(4, nullptr, nullptr));
  EXPECT_FALSE(list.AddCondition(4, nullptr, nullptr));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(app.membersRun.empty());
}

TEST(ConditionListEdit, ObjectiveEllipseNeedsTheStoredEllipse) {
  MembersDialogApp app;
  CConditionArray list;
  // Index 0 is Objective Ellipse, the first of the event names.
  app.AnswerChoices({0});
  EXPECT_FALSE(list.AddCondition(2, nullptr, nullptr));
  EXPECT_TRUE(list.IsEmpty());
  ASSERT_EQ(app.messages.size(), 2u);  // the chooser, then the refusal
  EXPECT_EQ(
      app.messages[1].text,
      "You must select an Event Ellipse before adding this condition.\nClose this window, select 'Ellipse' "
      "from the 'Event' menu, choose an ellipse,\nand then try this funciton again.");
  EXPECT_EQ(app.messages[1].caption, "Error!");
  EXPECT_EQ(app.messages[1].icon, qor::MsgIcon::Error);
  EXPECT_TRUE(app.membersRun.empty());

  // The leading flag says that a region is stored; left, top, right and bottom follow.
  app.State().eventEllipse = {true, 10, 20, 30, 40};
  app.AnswerChoices({0});
  app.AnswerMembers({Ok<qor::ObjectiveEllipseMembers>([](auto& m) {
    // A new condition shows 1 here, so the 0 set next is a real change and not the default.
    EXPECT_EQ(m.numberOfFriendly, 1);
    m.objectiveName = "Hill";
    m.numberOfFriendly = 0;
    m.numberOfEnemy = 3;
    m.enemyManeuverOnly = 1;
  })});
  ASSERT_TRUE(list.AddCondition(2, nullptr, nullptr));
  auto* c = dynamic_cast<CConditionObjectiveEllipse*>(list[0]);
  ASSERT_TRUE(c);
  EXPECT_EQ((std::vector<int>{c->m_left, c->m_top, c->m_right, c->m_bottom}),
            (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(c->m_name, "Hill");
  EXPECT_EQ(c->m_minFriendly, 0);
  EXPECT_EQ(c->m_maxEnemy, 3);
  EXPECT_EQ(c->m_enemyManeuver, 1);

  // Editing it again takes the new ellipse even when the dialog is cancelled.
  app.State().eventEllipse = {true, 1, 2, 3, 4};
  // The region is copied before the dialog opens, so a false result does not mean the condition is
  // unchanged. The name, which comes from the dialog, stays.
  EXPECT_FALSE(list.EditConditionByName("Objective Ellipse", nullptr, nullptr));
  EXPECT_EQ(c->m_left, 1);
  EXPECT_EQ(c->m_name, "Hill");
}

TEST(ConditionListEdit, PreventPenetrationBoxNeedsTheStoredBox) {
  MembersDialogApp app;
  CConditionPreventPenetrationBox box;
  // Edit is called without a list or order data; this kind needs only the stored region, and
  // without it gives up before its dialog.
  EXPECT_FALSE(box.Edit(nullptr, nullptr, nullptr));
  EXPECT_EQ(app.messages.back().text.rfind("You must select an Event Box before adding this condition.", 0),
            0u);
  app.State().eventBox = {true, 5, 6, 7, 8};
  app.AnswerMembers({Ok<qor::PreventPenetrationBoxMembers>([](auto& m) {
    EXPECT_EQ(m.numberOfEnemy, 1);
    m.boxName = "Gap";
    m.numberOfEnemy = 2;
  })});
  EXPECT_TRUE(box.Edit(nullptr, nullptr, nullptr));
  // The region comes from the stored box, the name and the count from the dialog.
  EXPECT_EQ(box.m_right, 7);
  EXPECT_EQ(box.m_name, "Gap");
  EXPECT_EQ(box.m_count, 2);
}

TEST(ConditionListEdit, NumbersAndTimeLimitTakeTheirDialog) {
  MembersDialogApp app;
  CConditionNeutralNumbers neutral;
  // Two answers for two edits: the OK goes to the neutral condition, the cancel to the enemy one.
  app.AnswerMembers({Ok<qor::FriendlyNumbersMembers>([](auto& m) { m.numberOfFriendly = 9; }), Cancel()});
  EXPECT_TRUE(neutral.Edit(nullptr, nullptr, nullptr));
  EXPECT_EQ(neutral.m_count, 9);
  CConditionEnemyNumbers enemy;
  EXPECT_FALSE(enemy.Edit(nullptr, nullptr, nullptr));
  // Neutral Numbers shares the friendly dialog's members but runs under its own dialog number, 286
  // against 285 for the enemy.
  EXPECT_EQ(app.membersRun, (std::vector<int>{286, 285}));

  CConditionTimeLimit limit;
  limit.m_limit = CTimeSpan(90);
  app.AnswerMembers({Ok<qor::TimeEntryMembers>([](auto& m) {
    // The limit passes through the dialog as total seconds in both directions.
    EXPECT_EQ(m.totalSeconds, 90);
    m.totalSeconds = 3600;
  })});
  EXPECT_TRUE(limit.Edit(nullptr, nullptr, nullptr));
  EXPECT_EQ(limit.m_limit.GetTotalSeconds(), 3600);
}

TEST(ConditionListEdit, RemovingByNameTakesEveryConditionOfThatKindOnly) {
  CConditionArray list;
  // Three of this kind are spread among two others, so a removal that stopped at the first match
  // would leave two behind.
  list.Add(std::make_unique<CConditionVehicleCount>());
  list.Add(std::make_unique<CConditionForcePercentage>());
  list.Add(std::make_unique<CConditionVehicleCount>());
  list.Add(std::make_unique<CConditionNumberOfTargets>());
  list.Add(std::make_unique<CConditionVehicleCount>());
  EXPECT_TRUE(list.RemoveConditionByName("Vehicle Count"));
  // The old entry must be gone afterwards: GetConditionNames refills the vector and does not
  // append.
  std::vector<std::string> names = {"stale"};
  list.GetConditionNames(&names);
  EXPECT_EQ(names, (std::vector<std::string>{"Force Percentage", "Number Of Targets"}));
  EXPECT_FALSE(list.RemoveConditionByName("Vehicle count"));
  EXPECT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.FindConditionByName("Number Of Targets"), 1);
  // -99 is the answer for not found, also for an empty name. It must be checked before the result
  // is used as an index.
  EXPECT_EQ(list.FindConditionByName("Vehicle Count"), -99);
  EXPECT_EQ(list.FindConditionByName(""), -99);
}

// Vehicle Count: references, then the force dialog; every step's Cancel
// after the references keeps the condition.
TEST(ConditionListEdit, VehicleCountCancelledAtEachStep) {
  MembersDialogApp app;
  CUOrdAIOrderDataArray data;
  CConditionArray list;
  // Index 1 of the order names is Vehicle Count.
  app.AnswerChoices({1});
  app.AnswerMembers({Cancel()});
  // A cancel in the first step fails the edit, and AddCondition then drops the condition it had
  // just made.
  EXPECT_FALSE(list.AddCondition(4, nullptr, &data));
  EXPECT_TRUE(list.IsEmpty());

  app.AnswerChoices({1});
  app.AnswerMembers({RefsOk({"Obj"}), Cancel()});
  // The references decide alone: once they are accepted the condition is added, even though the
  // force dialog was cancelled and its fields are still 0.
  ASSERT_TRUE(list.AddCondition(4, nullptr, &data));
  auto* vc = dynamic_cast<CConditionVehicleCount*>(list[0]);
  ASSERT_TRUE(vc);
  EXPECT_EQ(vc->m_dataReferences, (std::vector<std::string>{"Obj"}));
  EXPECT_EQ(vc->m_threshold, 0);
  EXPECT_EQ(vc->m_forceSelection, 0);

  // On a second edit the dialog must receive the order data and the names already chosen, so that
  // a plain OK loses nothing.
  app.AnswerMembers({Ok<Refs>([&](Refs& m) {
                       EXPECT_EQ(m.dataSource, &data);
                       EXPECT_EQ(m.names, (std::vector<std::string>{"Obj"}));
                     }),
                     Ok<Force>([](Force& m) {
                       EXPECT_EQ(m.label, "Vehicle Count");
                       m.value = 6;
                       m.referencedForce = 0x6;
                       m.bosWord = 0x1;
                       m.hierarchyName = "A Co";
                     })});
  EXPECT_TRUE(list.EditConditionByName("Vehicle Count", nullptr, &data));
  EXPECT_EQ(vc->m_threshold, 6);
  EXPECT_EQ(vc->m_forceSelection, 0x6);
  EXPECT_EQ(vc->m_bosFilter, 0x1);
  EXPECT_EQ(vc->m_hierarchyName, "A Co");
}

TEST(ConditionListEdit, ForcePercentageShowsThePercentage) {
  MembersDialogApp app;
  CConditionForcePercentage fp;
  fp.m_threshold = 4;
  app.AnswerMembers({RefsOk({}), Ok<Force>([](Force& m) {
                       EXPECT_EQ(m.label, "Force Percentage");
                       m.value = 25;
                     })});
  EXPECT_TRUE(fp.Edit(nullptr, nullptr, nullptr));
  EXPECT_EQ(fp.m_percentage, 25);
  // The force dialog has one value field for several kinds. Here it goes to the percentage, while
  // Vehicle Count puts it in the threshold; the preset 4 shows that the threshold is not touched.
  EXPECT_EQ(fp.m_threshold, 4);
}

TEST(ConditionListEdit, CallBackCountCancelledAtEachStep) {
  MembersDialogApp app;
  CUOrdAIOrderDataArray data;
  CConditionArray list;
  const int callBackCount = 6;  // its place in the order names
  // The references cancelled: nothing.
  app.AnswerChoices({callBackCount});
  app.AnswerMembers({Cancel()});
  EXPECT_FALSE(list.AddCondition(4, nullptr, &data));
  // The force and call-back dialogs cancelled, the number entry too: nothing.
  app.AnswerChoices({callBackCount});
  // Four steps run: references, force, call-back code and count. Cancels in the second and third
  // are passed over, while the first and the last decide the result.
  app.AnswerMembers({RefsOk({"R"}), Cancel(), Cancel(), Cancel()});
  EXPECT_FALSE(list.AddCondition(4, nullptr, &data));
  EXPECT_TRUE(list.IsEmpty());
  // The record grows over both attempts: the first 302 is the cancelled references dialog, and the
  // other four numbers are the steps of the second attempt.
  EXPECT_EQ(app.membersRun, (std::vector<int>{302, 302, 299, 306, 275}));
  // Only the number entry accepted: added with the count.
  app.AnswerChoices({callBackCount});
  app.AnswerMembers({RefsOk({"R"}), Cancel(), Cancel(), Ok<qor::NumberEntryMembers>([](auto& m) {
                       EXPECT_EQ(m.prompt, "Enter the vehicle count.");
                       EXPECT_EQ(m.minimum, 0);
                       EXPECT_EQ(m.maximum, 10000);
                       m.value = 12;
                     })});
  ASSERT_TRUE(list.AddCondition(4, nullptr, &data));
  auto* c = dynamic_cast<CConditionCallBackCount*>(list[0]);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->m_count, 12);
  // The call-back dialog was cancelled, so its mask keeps the starting value although the
  // condition was added.
  EXPECT_EQ(c->m_eventMask, 0);

  // The call-back dialog writes its code; the force dialog its four fields.
  CConditionCallBack callBack;
  // The plain call-back condition runs the same first three steps but has no count to ask for.
  app.AnswerMembers({RefsOk({}), Ok<Force>([](Force& m) {
                       EXPECT_EQ(m.label, "Force Percentage");
                       m.value = 40;
                       m.referencedForce = 0x5;
                     }),
                     Ok<qor::CallbackMembers>([](auto& m) { m.callbackCode = 0x80; })});
  EXPECT_TRUE(callBack.Edit(nullptr, nullptr, nullptr));
  EXPECT_EQ(callBack.m_percentage, 40);
  EXPECT_EQ(callBack.m_forceSelection, 0x5);
  EXPECT_EQ(callBack.m_eventMask, 0x80);
}

TEST(ConditionListEdit, NumberOfBreachersRunsTheTargetsStepsFirst) {
  MembersDialogApp app;
  CConditionNumberOfBreachers c;
  app.AnswerMembers({RefsOk({}), Cancel(),
                     Ok<qor::NumberOfTargetsMembers>([](auto& m) { m.comparisonMask = 4; }),
                     Ok<qor::NumberOfBreachersMembers>([](auto& m) { m.obstacleMask = 0x9; })});
  EXPECT_TRUE(c.Edit(nullptr, nullptr, nullptr));
  // References, force and comparison come first, as for the number of targets, and the obstacle
  // dialog last.
  EXPECT_EQ(app.membersRun, (std::vector<int>{302, 299, 308, 309}));
  EXPECT_EQ(c.m_compare, 4);
  EXPECT_EQ(c.m_obstacleMask, 0x9);
  // The obstacle dialog cancelled: the edit fails, the comparison stays.
  app.AnswerMembers({RefsOk({}), Cancel(),
                     Ok<qor::NumberOfTargetsMembers>([](auto& m) { m.comparisonMask = 1; }), Cancel()});
  EXPECT_FALSE(c.Edit(nullptr, nullptr, nullptr));
  // Each accepted step is written at once and not taken back when a later one fails, so the
  // comparison is already 1.
  EXPECT_EQ(c.m_compare, 1);
  EXPECT_EQ(c.m_obstacleMask, 0x9);
}

TEST(ConditionListEdit, BreachesCompleteWantsAReference) {
  MembersDialogApp app;
  CUOrdAIOrderDataArray data;
  CConditionArray list;
  list.Add(std::make_unique<CConditionBreachesComplete>());
  auto* c = static_cast<CConditionBreachesComplete*>(list[0]);
  // Values that differ from each other and from 0, so that a cancelled step which resets or swaps
  // them would show.
  c->m_compare = 2;
  c->m_breaches = 3;
  // An empty list is refused and the dialog comes again; Cancel then fails.
  app.AnswerMembers({RefsOk({}), Cancel()});
  EXPECT_FALSE(list.EditConditionByName("Breaches Complete", nullptr, &data));
  EXPECT_EQ(app.messages.back().text, "You must at least supply one reference to a Breach Lane data object.");
  EXPECT_EQ(app.messages.back().caption, "Error!");
  // The references dialog ran twice: once for the empty OK, and again after the message, where it
  // was cancelled.
  EXPECT_EQ(app.membersRun, (std::vector<int>{302, 302}));
  // With a reference, Cancel in the later steps keeps their values.
  app.AnswerMembers({RefsOk({"Lane"}), Cancel(), Cancel()});
  EXPECT_TRUE(list.EditConditionByName("Breaches Complete", nullptr, &data));
  EXPECT_EQ(c->m_dataReferences, (std::vector<std::string>{"Lane"}));
  EXPECT_EQ(c->m_compare, 2);
  EXPECT_EQ(c->m_breaches, 3);
  app.AnswerMembers({RefsOk({"Lane"}), Ok<qor::NumberOfTargetsMembers>([](auto& m) { m.comparisonMask = 8; }),
                     Ok<qor::NumberEntryMembers>([](auto& m) {
                       EXPECT_EQ(m.prompt, "How many breaches?");
                       EXPECT_EQ(m.value, 3);
                       // Zero is accepted as a count and must not be taken for a cancel.
                       m.value = 0;
                     })});
  EXPECT_TRUE(list.EditConditionByName("Breaches Complete", nullptr, &data));
  EXPECT_EQ(c->m_compare, 8);
  EXPECT_EQ(c->m_breaches, 0);
}

TEST(ConditionListEdit, PathIntersectsLineWantsTwoReferences) {
  MembersDialogApp app;
  CConditionPathIntersectsLine c;
  // One name is too few, so the dialog comes back after the message and its second run is
  // cancelled.
  app.AnswerMembers({RefsOk({"Lane"}), Cancel()});
  EXPECT_FALSE(c.Edit(nullptr, nullptr, nullptr));
  EXPECT_EQ(c.m_dataReferences, (std::vector<std::string>{"Lane"}));  // the last OK stays
  EXPECT_EQ(
      app.messages.back().text.rfind("You must at least supply one reference to a data object containing a "
                                     "line\n(Breach Lane or SBF, for instance)",
                                     0),
      0u);
  // Two names are enough, and no other dialog follows.
  app.AnswerMembers({RefsOk({"Lane", "Route"})});
  EXPECT_TRUE(c.Edit(nullptr, nullptr, nullptr));
}

TEST(ConditionListEdit, AITimeLimitAsksForReferencesOnlyWithData) {
  MembersDialogApp app;
  CConditionAITimeLimit c;
  app.AnswerMembers({Ok<qor::TimeEntryMembers>([](auto& m) { m.totalSeconds = 60; })});
  EXPECT_TRUE(c.Edit(nullptr, nullptr, nullptr));
  // Without order data there is nothing to refer to, so only the time dialog runs.
  EXPECT_EQ(app.membersRun, (std::vector<int>{125}));
  CUOrdAIOrderDataArray data;
  // With data, the references follow the time and can still fail the edit. The OK without a
  // function accepts the time as shown.
  app.AnswerMembers({Ok<qor::TimeEntryMembers>(), Cancel()});
  EXPECT_FALSE(c.Edit(nullptr, nullptr, &data));
  app.AnswerMembers({Cancel()});
  EXPECT_FALSE(c.Edit(nullptr, nullptr, &data));
  // The limit is still 60: one edit accepted it unchanged and the other was cancelled at the time
  // dialog.
  EXPECT_EQ(c.m_limit.GetTotalSeconds(), 60);
}

TEST(ConditionListEdit, HierarchyCountDistanceAndUnitStatusKeepTheirFieldsOnCancel) {
  MembersDialogApp app;
  CConditionDistance d;
  d.m_threshold = 5.0f;
  app.AnswerMembers({RefsOk({"X"}), Cancel()});
  // The edit succeeds on the references alone; cancelling the distance dialog only means that the
  // threshold stays at 5.
  EXPECT_TRUE(d.Edit(nullptr, nullptr, nullptr));
  EXPECT_EQ(d.m_threshold, 5.0f);
  app.AnswerMembers({RefsOk({"X"}), Ok<qor::DistanceMembers>([](auto& m) {
                       m.compareDistance = 12.5f;
                       m.comparisonMask = 1;
                       m.missionMask = 0x101;
                     })});
  EXPECT_TRUE(d.Edit(nullptr, nullptr, nullptr));
  EXPECT_EQ(d.m_threshold, 12.5f);
  // The dialog's mission mask is stored in the field that the force-based kinds use for their
  // force selection.
  EXPECT_EQ(d.m_forceSelection, 0x101);

  CConditionUnitStatus us;
  app.AnswerMembers({RefsOk({}), Ok<qor::UnitStatusMembers>([](auto& m) {
                       m.capabilityCode = 0x20;
                       m.checkTrue = 1;
                     })});
  EXPECT_TRUE(us.Edit(nullptr, nullptr, nullptr));
  // The capability code and the check mark of the dialog become the status kind and the wanted
  // state.
  EXPECT_EQ(us.m_statusKind, 0x20);
  EXPECT_EQ(us.m_targetState, 1);

  CConditionHierarchyCount hc;
  app.AnswerMembers({Cancel()});
  // Here too, cancelling the references ends the edit before the count is asked for.
  EXPECT_FALSE(hc.Edit(nullptr, nullptr, nullptr));
  app.AnswerMembers({RefsOk({}), Ok<qor::HierarchyCountMembers>([](auto& m) { m.hierarchyCount = 2; })});
  EXPECT_TRUE(hc.Edit(nullptr, nullptr, nullptr));
  EXPECT_EQ(hc.m_count, 2);
}

TEST(ConditionListEdit, EventBoxTakesTheRegionOfItsShape) {
  MembersDialogApp app;
  CConditionEventBox c;
  // Yes with neither region stored: refused without a word.
  app.AnswerMessages({MsgResult::Yes});
  // The question about the region comes before the dialogs, so with no region to take the edit
  // ends without opening one.
  EXPECT_FALSE(c.Edit(nullptr, nullptr, nullptr));
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Do you wish to update the event region?");
  EXPECT_EQ(app.messages[0].caption, "Question!");
  EXPECT_EQ(app.messages[0].buttons, qor::MsgButtons::YesNo);
  EXPECT_TRUE(app.membersRun.empty());

  // Both regions are stored, with different numbers, so the result shows which one was taken.
  app.State().eventBox = {true, 1, 2, 3, 4};
  app.State().eventEllipse = {true, 10, 20, 30, 40};
  app.AnswerMessages({MsgResult::Yes});
  app.AnswerMembers({RefsOk({}), Ok<qor::EventBoxMembers>([](auto& m) {
                       m.boxName = "North";
                       m.numberOfVehicles = 3;
                       m.boxIsEllipse = 1;
                       m.checkEnemy = 1;
                       m.bosMask = 0x3FFF;
                     })});
  ASSERT_TRUE(c.Edit(nullptr, nullptr, nullptr));
  // The shape is chosen in the dialog, so the region can only be picked after its OK: 1 for
  // ellipse gives 10 to 40, and 0, further down, gives the box with 1 to 4.
  EXPECT_EQ(c.m_box, (CRect{10, 20, 30, 40}));
  EXPECT_EQ(c.m_name, "North");
  EXPECT_EQ(c.m_threshold, 3);
  EXPECT_EQ(c.m_detects, 1);
  EXPECT_EQ(c.m_bosFilter, 0x3FFF);

  app.AnswerMessages({MsgResult::Yes});
  app.AnswerMembers({RefsOk({}), Ok<qor::EventBoxMembers>([](auto& m) { m.boxIsEllipse = 0; })});
  ASSERT_TRUE(c.Edit(nullptr, nullptr, nullptr));
  EXPECT_EQ(c.m_box, (CRect{1, 2, 3, 4}));

  // No: the region stays; a cancelled dialog fails the edit.
  app.State().eventBox = {true, 7, 7, 7, 7};
  app.AnswerMessages({MsgResult::No});
  // The stored box now holds only sevens, so an update in spite of the No would show at once.
  app.AnswerMembers({RefsOk({}), Ok<qor::EventBoxMembers>()});
  ASSERT_TRUE(c.Edit(nullptr, nullptr, nullptr));
  EXPECT_EQ(c.m_box, (CRect{1, 2, 3, 4}));
  app.AnswerMessages({MsgResult::No});
  app.AnswerMembers({RefsOk({}), Cancel()});
  EXPECT_FALSE(c.Edit(nullptr, nullptr, nullptr));
}

TEST(ConditionListEdit, CompareEventBoxesChoosesFromTheOwningList) {
  MembersDialogApp app;
  CConditionArray list;
  app.AnswerChoices({14});  // "Compare Event Boxes"
  // The boxes to choose from come from the list the condition is being added to, so AddCondition
  // has to pass that list on to Edit.
  app.AnswerMembers({Ok<Refs>([&](Refs& m) {
                       EXPECT_TRUE(m.eventBoxes);
                       EXPECT_EQ(m.eventBoxSource, &list);
                       m.names = {"A", "B"};
                     }),
                     Cancel()});
  // Unlike Distance or Vehicle Count, a cancel in the second dialog fails this kind and nothing is
  // added.
  EXPECT_FALSE(list.AddCondition(4, nullptr, nullptr));
  app.AnswerChoices({14});
  app.AnswerMembers({RefsOk({"A"}), Ok<qor::CompareEventBoxesMembers>([](auto& m) {
                       m.compareBoxName = "C";
                       m.comparisonMask = 4;
                     })});
  ASSERT_TRUE(list.AddCondition(4, nullptr, nullptr));
  auto* c = dynamic_cast<CConditionCompareEventBoxes*>(list[0]);
  ASSERT_TRUE(c);
  // The chosen boxes and the one they are compared with are kept apart, in a list of names and a
  // single name.
  EXPECT_EQ(c->m_boxNames, (std::vector<std::string>{"A"}));
  EXPECT_EQ(c->m_referenceName, "C");
  EXPECT_EQ(c->m_compare, 4);
}

}  // namespace

namespace {

// Conditions made by the edits store and load back to the same bytes, each
// of its own class.
TEST(ConditionListEdit, EditedConditionsStoreAndLoadBackByteForByte) {
  MembersDialogApp app;
  app.UseTempBase();
  // Both regions must be stored beforehand, or the Objective Ellipse and the Event Box would
  // refuse to be edited.
  app.State().eventEllipse = {true, 1, 2, 3, 4};
  app.State().eventBox = {true, 5, 6, 7, 8};
  CUOrdAIOrderDataArray data;
  CConditionArray order;
  app.AnswerChoices({6, 13, 3});  // Call Back Count, Event Box, Distance
  // The answers for three conditions form one queue, so their order must match the choices: four
  // for Call Back Count, then two for Event Box and two for Distance.
  app.AnswerMembers({RefsOk({"R"}), Ok<Force>([](Force& m) { m.value = 30; }),
                     Ok<qor::CallbackMembers>([](auto& m) { m.callbackCode = 0x2; }),
                     Ok<qor::NumberEntryMembers>([](auto& m) { m.value = 4; })});
  // Answers the Event Box's question about updating its region.
  app.AnswerMessages({MsgResult::Yes});
  app.AnswerMembers({RefsOk({}), Ok<qor::EventBoxMembers>([](auto& m) { m.boxName = "N"; }),
                     RefsOk({"R", "S"}),
                     Ok<qor::DistanceMembers>([](auto& m) { m.compareDistance = 0.5f; })});
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(order.AddCondition(4, nullptr, &data)) << i;
  CConditionArray events;
  // Once Objective Ellipse is held it is no longer offered, so Time Limit moves from index 4 to
  // index 3.
  app.AnswerChoices({0, 3});  // Objective Ellipse, then Time Limit of those left
  app.AnswerMembers({Ok<qor::ObjectiveEllipseMembers>([](auto& m) { m.objectiveName = "O"; }),
                     Ok<qor::TimeEntryMembers>([](auto& m) { m.totalSeconds = 600; })});
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(events.AddCondition(2, nullptr, nullptr)) << i;

  // Stores each list, loads it into an empty one and stores that again. Equal bytes show that both
  // directions agree, and the size is checked first so that a short load fails plainly.
  for (CConditionArray* list : {&order, &events}) {
    const std::vector<uint8_t> bytes = qor::testing::StoreRecord(*list);
    CConditionArray loaded;
    qor::testing::LoadRecord(loaded, bytes);
    ASSERT_EQ(loaded.GetSize(), list->GetSize());
    EXPECT_EQ(qor::testing::StoreRecord(loaded), bytes);
    std::string before, after;
    list->AppendDescriptions(before);
    loaded.AppendDescriptions(after);
    // The descriptions are built from the loaded objects, so they also compare what the conditions
    // say and not just their stored form.
    EXPECT_EQ(after, before);
  }
}

}  // namespace
