#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order_data.h"
#include "model/orders/ai_order_data_dialog_members.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/scenario/condition_dialog_members.h"
#include "tests/model/scenario/members_dialog_app.h"

namespace {

using qor::MsgResult;
using qor::testing::Cancel;
using qor::testing::MembersDialogApp;
using qor::testing::Ok;
using Refs = qor::DataReferencesMembers;
using Common = qor::OrderDataEditMembers;

MembersDialogApp::Answer RefsOk(std::vector<std::string> names) {
  // The lambda keeps its own copy of the names, because the dialog asks for them only after this
  // function has returned.
  return Ok<Refs>([names](Refs& m) { m.names = names; });
}
MembersDialogApp::Answer Named(const std::string& name) {
  // Only the name is written; the other common values stay as the edit put them into the dialog.
  return Ok<Common>([name](Common& m) { m.dataName = name; });
}

TEST(OrderDataList, TypeNamesKindsAndLabels) {
  const std::vector<std::string>& names = CUOrdAIOrderDataArray::KindNames();
  // The kinds are single bits in the order of this list: entry i has the bit 1 << i, so fifteen
  // names run from 0x1 to 0x4000. Moving a name within the list would change its bit.
  ASSERT_EQ(names.size(), 15u);
  for (size_t i = 0; i < names.size(); ++i) {
    const int bit = CUOrdAIOrderDataArray::KindBitFromTypeName(names[i]);
    EXPECT_EQ(bit, 1 << i) << names[i];
    auto datum = CUOrdAIOrderDataArray::CreateDatumOfKind(bit);
    ASSERT_TRUE(datum);
    EXPECT_EQ(datum->GetKindBit(), bit);
  }
  // "Breach Location" is the kind name shown in labels, while the type name of the same kind is
  // "Breach Lane". Only type names lead to a bit.
  EXPECT_EQ(CUOrdAIOrderDataArray::KindBitFromTypeName("Breach Location"), 0);
  EXPECT_EQ(CUOrdAIOrderDataArray::KindBitFromTypeName(""), 0);
  // 0x8000 is 1 << 15, the first bit past the last kind, so no datum is made.
  EXPECT_EQ(CUOrdAIOrderDataArray::CreateDatumOfKind(0x8000), nullptr);

  CUOrdAIOrderDataArray list;
  // 0x1000 is 1 << 12, the thirteenth name, Breach Lane; 0x100 below is 1 << 8, the ninth, Time.
  auto lane = CUOrdAIOrderDataArray::CreateDatumOfKind(0x1000);
  lane->m_dataName = "Lane 1";
  list.Add(std::move(lane));
  auto time = CUOrdAIOrderDataArray::CreateDatumOfKind(0x100);
  time->m_dataName = "H";
  list.Add(std::move(time));
  std::vector<std::string> labels = {"old"};
  // ListLabels replaces what the vector held, so "old" is gone, whereas ListNames below appends
  // and leaves "kept" in front.
  list.ListLabels(&labels);
  EXPECT_EQ(labels, (std::vector<std::string>{"Lane 1 (Breach Location)", "H (Time)"}));
  std::vector<std::string> listed = {"kept"};
  list.ListNames(&listed);
  EXPECT_EQ(listed, (std::vector<std::string>{"kept", "Lane 1", "H"}));

  MembersDialogApp app;
  // The 1 picks the second of two entries. The -1 stands for no choice, and the 2 is one past the
  // end; both must give null and not an index into the list.
  app.AnswerChoices({1, -1, 2});
  EXPECT_EQ(list.ChooseDatum(), list[1]);
  EXPECT_EQ(list.ChooseDatum(), nullptr);
  EXPECT_EQ(list.ChooseDatum(), nullptr);
  EXPECT_EQ(app.choicePrompts[0], "Select Order Data object");
  EXPECT_EQ(app.choiceLists[0], (std::vector<std::string>{"Lane 1", "H"}));
}

// The common edit: references from the order's own list, then the six
// values; a Cancel of the second keeps them and still accepts.
TEST(OrderDataEdit, CommonEditWritesReferencesAndValues) {
  MembersDialogApp app;
  CUOrdAIOrderDataArray data;
  CUOrdAIOrderDataObstacleLine line;
  line.m_dataName = "Old";
  // With the references cancelled the edit ends at once, so no answer for the common values is
  // queued.
  app.AnswerMembers({Cancel()});
  EXPECT_FALSE(line.Edit(nullptr, &data));
  // The checks inside an answer run when the dialog is asked, so they see the members as the edit
  // prepared them, before the answer writes its own.
  app.AnswerMembers({Ok<Refs>([&](Refs& m) {
                       EXPECT_EQ(m.dataSource, &data);
                       EXPECT_FALSE(m.eventBoxes);
                       m.names = {"Obj"};
                     }),
                     Cancel()});
  EXPECT_TRUE(line.Edit(nullptr, &data));
  EXPECT_EQ(line.m_dataReferences, (std::vector<std::string>{"Obj"}));
  EXPECT_EQ(line.m_dataName, "Old");
  app.AnswerMembers({RefsOk({}), Ok<Common>([](Common& m) {
                       EXPECT_EQ(m.dataName, "Old");
                       m.dataName = "Line";
                       m.playerEditPageText = "Page";
                       m.mouseInputText = "Click";
                       m.userInput = 1;
                       m.mouseInput = 1;
                       m.initialCalculate = 1;
                     })});
  EXPECT_TRUE(line.Edit(nullptr, &data));
  EXPECT_EQ(line.m_dataName, "Line");
  EXPECT_EQ(line.m_playerEditPageText, "Page");
  EXPECT_EQ(line.m_mouseInputText, "Click");
  // The dialog's userInput arrives in the datum as m_playerInput. A sum of 3 means that all three
  // flags were set to 1.
  EXPECT_EQ(line.m_playerInput + line.m_mouseInput + line.m_initialCalculate, 3);
}

// The script for one kind. The type is its entry in the chooser and kindName what the finished
// datum calls itself; the two differ for Breach Lane.
struct AddCase {
  const char* type;
  std::vector<MembersDialogApp::Answer> steps;  // after the two common dialogs
  std::vector<MsgResult> answers;
  const char* kindName;
};

// Adding every kind: the chooser, the common edit, the kind's steps; the
// datum is appended with its kind.
TEST(OrderDataEdit, AddingEachKind) {
  // The cases must stand in the order of KindNames, because the index of a case is also the answer
  // given to the chooser. The name check in the loop catches a mismatch.
  std::vector<AddCase> cases;
  cases.push_back({"Objective", {Ok<qor::ObjectiveDataMembers>()}, {}, "Objective"});
  cases.push_back({"Divide Force", {Ok<qor::DivideForceMembers>()}, {}, "Divide Force"});
  cases.push_back({"Obstacle Line", {}, {}, "Obstacle Line"});
  cases.push_back({"Mode Of Travel", {}, {MsgResult::Yes}, "Mode Of Travel"});
  cases.push_back({"Route", {}, {MsgResult::No}, "Route"});
  cases.push_back({"Formation", {Ok<qor::FormationDataMembers>()}, {}, "Formation"});
  // Two steps, because no ellipse is selected here: after the formation the ORP also asks for a
  // default distance.
  cases.push_back({"ORP", {Ok<qor::FormationDataMembers>(), Ok<qor::NumberEntryMembers>()}, {}, "ORP"});
  cases.push_back({"Force Percentage", {Ok<qor::ForcePercentageMembers>()}, {}, "Force Percentage"});
  cases.push_back({"Time", {Ok<qor::TimeEntryMembers>()}, {}, "Time"});
  cases.push_back({"IF Position Area", {Ok<qor::FormationDataMembers>()}, {}, "IF Position Area"});
  cases.push_back({"SBF Location", {}, {}, "SBF Location"});
  cases.push_back({"Number Of Vehicles", {Ok<qor::ForcePercentageMembers>()}, {}, "Number Of Vehicles"});
  cases.push_back({"Breach Lane", {}, {}, "Breach Location"});
  cases.push_back({"Specified Force", {Ok<qor::SpecifiedForceMembers>()}, {}, "Specified Force"});
  cases.push_back({"Common Weapon Range", {Ok<qor::CommonWeaponRangeMembers>()}, {}, "Common Weapon Range"});
  ASSERT_EQ(cases.size(), 15u);
  const std::vector<std::string>& names = CUOrdAIOrderDataArray::KindNames();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].type);
    ASSERT_EQ(names[i], cases[i].type);
    MembersDialogApp app;
    app.AnswerText({std::string("Second prompt")});
    CUOrdAIOrderDataArray list;
    app.AnswerChoices({static_cast<int>(i)});
    // Two references satisfy every kind's loop.
    app.AnswerMembers({RefsOk({"A", "B"}), Named("D")});
    // Queued behind the two common answers, since the kind's own dialogs come after them.
    for (const auto& step : cases[i].steps) app.AnswerMembers({step});
    for (MsgResult r : cases[i].answers) app.AnswerMessages({r});
    ASSERT_TRUE(list.AddDatum(nullptr, &list));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0]->GetKindName(), cases[i].kindName);
    EXPECT_EQ(list[0]->m_dataName, "D");
    EXPECT_EQ(list[0]->m_dataReferences, (std::vector<std::string>{"A", "B"}));
    // A kind that skipped one of its scripted dialogs would leave its answer behind and show up
    // here.
    EXPECT_EQ(app.PendingAnswers(), 0u);
    EXPECT_EQ(app.choicePrompts[0], "Select a data type to add to this Condition List");
    EXPECT_EQ(app.choiceLists[0], names);
  }
}

TEST(OrderDataEdit, AFailedEditAddsNothing) {
  MembersDialogApp app;
  CUOrdAIOrderDataArray list;
  // One choice for each of the four calls: no choice, 15 as the first index past the fifteen
  // types, then Divide Force and Objective. The first two calls end at the chooser, so no dialog
  // answers are queued for them.
  app.AnswerChoices({-1, 15, 1, 0});
  EXPECT_FALSE(list.AddDatum(nullptr, &list));
  EXPECT_FALSE(list.AddDatum(nullptr, &list));
  app.AnswerMembers({RefsOk({}), Named("D"), Cancel()});  // the Divide Force dialog cancelled
  EXPECT_FALSE(list.AddDatum(nullptr, &list));
  app.AnswerMembers({Cancel()});  // the Objective's references cancelled
  EXPECT_FALSE(list.AddDatum(nullptr, &list));
  // A datum joins the list only after its edit was accepted; the two that were started and
  // cancelled leave no trace.
  EXPECT_TRUE(list.IsEmpty());
}

TEST(OrderDataEdit, ObjectiveWithTheSelectedEllipse) {
  MembersDialogApp app;
  // The ellipse is given by its rectangle: left 100, top 200, right 300, bottom 400. Its presence
  // brings up the question after the dialog.
  app.State().eventEllipse = {true, 100, 200, 300, 400};
  CUOrdAIOrderDataObjective obj;
  // The dialog took the ellipse as it opened; No to the question keeps that.
  app.AnswerMembers({RefsOk({}), Named("Obj"), Ok<qor::ObjectiveDataMembers>([](auto& m) {
                       m.left = 100;
                       m.top = 200;
                       m.right = 300;
                       m.bottom = 400;
                       m.objectiveName = "Hill 1";
                       m.maxLength = 50;
                       m.maxWidth = 40;
                     })});
  app.AnswerMessages({MsgResult::No});
  EXPECT_TRUE(obj.Edit(nullptr, nullptr));
  EXPECT_EQ(obj.m_rect, (CRect{100, 200, 300, 400}));
  EXPECT_EQ(obj.m_objectiveName, "Hill 1");
  EXPECT_EQ(obj.m_maxLength, 50);
  EXPECT_EQ(obj.m_playerInput, 0);
  EXPECT_EQ(
      app.messages.back().text,
      "Do you wish to use the current event ellipse as the objective for this\r\ndata object?  ONLY VALID "
      "FOR FACTION AI ORDERS!");
  EXPECT_EQ(app.messages.back().caption, "Question");
  EXPECT_EQ(app.messages.back().buttons, qor::MsgButtons::YesNoCancel);

  // Yes: the ellipse's rectangle and the player's input.
  app.AnswerMembers({RefsOk({}), Named("Obj"), Ok<qor::ObjectiveDataMembers>([](auto& m) { m.left = 0; })});
  app.AnswerMessages({MsgResult::Yes});
  EXPECT_TRUE(obj.Edit(nullptr, nullptr));
  EXPECT_EQ(obj.m_rect, (CRect{100, 200, 300, 400}));
  EXPECT_EQ(obj.m_playerInput, 1);

  // Cancel to the question, or to the dialog (no question then).
  app.AnswerMembers({RefsOk({}), Named("Obj"), Ok<qor::ObjectiveDataMembers>()});
  app.AnswerMessages({MsgResult::Cancel});
  EXPECT_FALSE(obj.Edit(nullptr, nullptr));
  // The count is taken first to show that cancelling the dialog asks nothing further.
  const size_t asked = app.messages.size();
  app.AnswerMembers({RefsOk({}), Named("Obj"), Cancel()});
  EXPECT_FALSE(obj.Edit(nullptr, nullptr));
  EXPECT_EQ(app.messages.size(), asked);
}

TEST(OrderDataEdit, ORPWithAnEllipseAsksNoDistance) {
  MembersDialogApp app;
  // The right edge is odd on purpose: the centre is (100 + 301) / 2 = 200.5 across and (200 + 400)
  // / 2 = 300 down, so halving in whole numbers would fail the check on x.
  app.State().eventEllipse = {true, 100, 200, 301, 400};
  CUOrdAIOrderDataORP orp;
  app.AnswerMembers({RefsOk({}), Named("ORP"), Ok<qor::FormationDataMembers>([](auto& m) {
                       m.platoonFormation = "Wedge";
                       m.companyFormation = "Line";
                     })});
  app.AnswerMessages({MsgResult::Yes});
  EXPECT_TRUE(orp.Edit(nullptr, nullptr));
  EXPECT_FLOAT_EQ(orp.m_orpX, 200.5f);
  EXPECT_FLOAT_EQ(orp.m_orpY, 300.0f);
  EXPECT_EQ(orp.m_playerInput, 1);
  EXPECT_EQ(orp.m_platoonFormation, "Wedge");
  // These are the references, the common values and the formation. A fourth number would mean that
  // the distance was asked although the ellipse already gave a point.
  EXPECT_EQ(app.membersRun, (std::vector<int>{302, 295, 298}));

  // No: the default distance, -99 allowed besides 1..10000.
  orp.m_defaultDistance = 12.7f;
  app.AnswerMembers(
      {RefsOk({}), Named("ORP"), Ok<qor::FormationDataMembers>(), Ok<qor::NumberEntryMembers>([](auto& m) {
         EXPECT_EQ(m.prompt, "Enter a default distance (m/10; -99 to ignore)");
         EXPECT_EQ(m.value, 12);
         EXPECT_EQ(m.minimum, 1);
         EXPECT_EQ(m.maximum, 10000);
         EXPECT_EQ(m.alsoAccepted, -99);
         // -99 lies outside the range of 1 to 10000 and passes only because it is the one value
         // accepted besides it.
         m.value = -99;
       })});
  app.AnswerMessages({MsgResult::No});
  EXPECT_TRUE(orp.Edit(nullptr, nullptr));
  EXPECT_EQ(orp.m_defaultDistance, -99.0f);
  // The distance cancelled fails the edit; so does the formation dialog.
  app.State().eventEllipse.present = false;
  app.AnswerMembers({RefsOk({}), Named("ORP"), Ok<qor::FormationDataMembers>(), Cancel()});
  EXPECT_FALSE(orp.Edit(nullptr, nullptr));
  app.AnswerMembers({RefsOk({}), Named("ORP"), Cancel()});
  EXPECT_FALSE(orp.Edit(nullptr, nullptr));
}

TEST(OrderDataEdit, RouteWithACopiedPathNeedsNoReference) {
  MembersDialogApp app;
  CNodeArray copied;
  copied.Add(std::make_unique<CNode>(1.0f, 2.0f, nullptr));
  copied.Add(std::make_unique<CNode>(3.0f, 4.0f, nullptr));
  app.State().copiedPath = &copied;
  CUOrdAIOrderDataRoute route;
  // Set here and again in the dialog, so the sum of 0 below shows that taking over the copied path
  // clears all three flags.
  route.m_initialCalculate = 1;
  app.AnswerMembers({RefsOk({}), Ok<Common>([](Common& m) {
                       m.userInput = 1;
                       m.mouseInput = 1;
                       m.initialCalculate = 1;
                     })});
  app.AnswerMessages({MsgResult::Yes});
  EXPECT_TRUE(route.Edit(nullptr, nullptr));
  ASSERT_EQ(route.m_path->GetSize(), 2);
  EXPECT_EQ(route.m_path->GetAt(1)->m_x, 3.0f);
  // The route holds nodes of its own. The clipboard's path still owns the originals, and a change
  // to one path does not reach the other.
  EXPECT_NE(route.m_path->GetAt(0), copied.GetAt(0));
  EXPECT_EQ(route.m_playerInput + route.m_mouseInput + route.m_initialCalculate, 0);
  // A path taken from the clipboard is ready for use, so the route counts as calculated without
  // player input or a first calculation.
  EXPECT_EQ(route.m_calculated, 1);
  EXPECT_EQ(app.messages.back().text,
            "Do you wish to use the current path on the clipboard as the path for this\r\ndata object?  ONLY "
            "VALID FOR FACTION AI ORDERS!");
}

TEST(OrderDataEdit, RouteLoopsUntilItHasAReferenceOrIsCancelled) {
  MembersDialogApp app;
  CUOrdAIOrderDataRoute route;
  // No reference: the error, the common edit again, and Cancel ends it.
  app.AnswerMembers({RefsOk({}), Cancel(), Cancel()});
  EXPECT_FALSE(route.Edit(nullptr, nullptr));
  EXPECT_EQ(app.messages.back().text,
            "You must select a reference to a data object containing an objective for this route.");
  EXPECT_EQ(app.messages.back().caption, "Error");
  // References, common values, references again: the error leads back to the start of the common
  // edit. The Cancel of the common values did not end the loop, but the one at the references did.
  EXPECT_EQ(app.membersRun, (std::vector<int>{302, 295, 302}));
  // Then a reference, and the current-path question.
  app.AnswerMembers({RefsOk({}), Cancel(), RefsOk({"Obj"}), Cancel()});
  // The Ok closes the error box for the missing reference and the Yes answers the question about
  // the path, in the order they come up.
  app.AnswerMessages({MsgResult::Ok, MsgResult::Yes});
  EXPECT_TRUE(route.Edit(nullptr, nullptr));
  EXPECT_EQ(route.m_useCurrentPath, 1);
  EXPECT_EQ(app.messages.back().text, "Do you wish to for this unit to use its current path");
  EXPECT_EQ(app.messages.back().caption, "Edit 'Route Data'");
  app.AnswerMembers({RefsOk({"Obj"}), Cancel()});
  app.AnswerMessages({MsgResult::Cancel});
  EXPECT_FALSE(route.Edit(nullptr, nullptr));
  // The cancelled question leaves the value from the edit before.
  EXPECT_EQ(route.m_useCurrentPath, 1);
}

TEST(OrderDataEdit, SBFAndSpecifiedForceLoops) {
  MembersDialogApp app;
  CUOrdAIOrderDataSBFLocation sbf;
  // One reference is not enough; mouse input is.
  app.AnswerMembers(
      {RefsOk({"Route"}), Cancel(), RefsOk({"Route"}), Ok<Common>([](Common& m) { m.mouseInput = 1; })});
  // With mouse input this kind asks for one more text, the prompt kept in m_secondMousePrompt.
  app.AnswerText({std::string("Click the far point")});
  EXPECT_TRUE(sbf.Edit(nullptr, nullptr));
  EXPECT_EQ(sbf.m_secondMousePrompt, "Click the far point");
  EXPECT_EQ(app.messages[0].text,
            "You must select a reference to a data object containing a Route\n(which in turn references an "
            "objective)\nAnd an object reference to a Divide Forces object.");
  // The New Name dialog cancelled fails it.
  app.AnswerMembers({RefsOk({"A", "B"}), Cancel()});
  EXPECT_FALSE(sbf.Edit(nullptr, nullptr));
  EXPECT_EQ(sbf.m_secondMousePrompt, "Click the far point");

  CUOrdAIOrderDataSpecifiedForce force;
  // The empty references bring up the error, and the second round is cancelled at the references,
  // as with the route.
  app.AnswerMembers({RefsOk({}), Cancel(), Cancel()});
  EXPECT_FALSE(force.Edit(nullptr, nullptr));
  EXPECT_EQ(app.messages.back().text,
            "You must select a reference to a data object containing Divide Forces data.");
  app.AnswerMembers({RefsOk({"Div"}), Cancel(), Ok<qor::SpecifiedForceMembers>([](auto& m) {
                       m.referencedForce = 0x6;
                       m.bosWord = 0x3FFF;
                       m.hierarchyName = "B Co";
                     })});
  EXPECT_TRUE(force.Edit(nullptr, nullptr));
  EXPECT_EQ(force.m_referencedForce, 0x6);
  // The dialog's bosWord is stored unchanged as the datum's filter.
  EXPECT_EQ(force.m_bosFilter, 0x3FFF);
  EXPECT_EQ(force.m_hierarchyName, "B Co");
}

TEST(OrderDataEdit, ForceDialogsAndTheirLabels) {
  MembersDialogApp app;
  CUOrdAIOrderDataNumberOfVehicles vehicles;
  // This kind uses the same dialog as Force Percentage, told apart by the label, but its value
  // goes to m_numberOfVehicles. The 33 is set to show that the edit leaves the percentage alone.
  vehicles.m_percentage = 33;
  app.AnswerMembers({RefsOk({}), Cancel(), Ok<qor::ForcePercentageMembers>([](auto& m) {
                       EXPECT_EQ(m.label, "Number Of Vehicles");
                       m.value = 8;
                     })});
  EXPECT_TRUE(vehicles.Edit(nullptr, nullptr));
  EXPECT_EQ(vehicles.m_numberOfVehicles, 8);
  EXPECT_EQ(vehicles.m_percentage, 33);

  CUOrdAIOrderDataForcePercentage percentage;
  app.AnswerMembers({RefsOk({}), Cancel(), Ok<qor::ForcePercentageMembers>([](auto& m) {
                       EXPECT_EQ(m.label, "Force Percentage");
                       m.value = 60;
                       m.referencedForce = 0x6;
                     })});
  EXPECT_TRUE(percentage.Edit(nullptr, nullptr));
  EXPECT_EQ(percentage.m_percentage, 60);
  EXPECT_EQ(percentage.m_referencedForce, 0x6);

  CUOrdAIOrderDataCommonWeaponRange range;
  app.AnswerMembers({RefsOk({}), Cancel(), Ok<qor::CommonWeaponRangeMembers>([](auto& m) {
                       m.faction = 3;
                       m.fraction = 0.5f;
                       m.minimumPenetration = 4;
                     })});
  EXPECT_TRUE(range.Edit(nullptr, nullptr));
  EXPECT_EQ(range.m_faction, 3);
  EXPECT_EQ(range.m_fraction, 0.5f);
  EXPECT_EQ(range.m_minimumPenetration, 4);
  app.AnswerMembers({RefsOk({}), Cancel(), Cancel()});
  EXPECT_FALSE(range.Edit(nullptr, nullptr));
  // The cancelled dialog writes nothing back, so the faction chosen before is still 3.
  EXPECT_EQ(range.m_faction, 3);
}

TEST(OrderDataEdit, ModeOfTravelAndTime) {
  MembersDialogApp app;
  CUOrdAIOrderDataModeOfTravel mode;
  // One datum goes through all three answers in turn. Yes sets the flag, No clears it, and Cancel
  // fails the edit and leaves the 0 that No had stored.
  const struct {
    MsgResult answer;
    bool accepted;
    int flag;
  } cases[] = {{MsgResult::Yes, true, 1}, {MsgResult::No, true, 0}, {MsgResult::Cancel, false, 0}};
  for (const auto& c : cases) {
    app.AnswerMembers({RefsOk({}), Cancel()});
    app.AnswerMessages({c.answer});
    EXPECT_EQ(mode.Edit(nullptr, nullptr), c.accepted);
    EXPECT_EQ(mode.m_forceDismounted, c.flag);
    EXPECT_EQ(app.messages.back().caption, "Edit 'Force Dismounted'");
  }
  CUOrdAIOrderDataTime time;
  app.AnswerMembers(
      {RefsOk({}), Cancel(), Ok<qor::TimeEntryMembers>([](auto& m) { m.totalSeconds = 7200; })});
  EXPECT_TRUE(time.Edit(nullptr, nullptr));
  // The dialog hands over one total in seconds, 7200 for two hours, and the stored time must give
  // back the same total.
  EXPECT_EQ(time.m_executionTime.GetTotalSeconds(), 7200);
}

}  // namespace
