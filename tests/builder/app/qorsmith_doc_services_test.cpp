// The builder document's editing services on the bundled demo: components
// made on first use and dropped again when the change fails, refused or
// failing calls leaving the scenario's state as it was, side arrays, battle
// plans, holes and obstacles, and the unit services.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "builder/app/qorsmith_doc.h"
#include "common/dialogs/file_set_dialogs.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"
#include "tools/runner/runner.h"

namespace {

using qor::DialogController;
using qor::MsgResult;
using qor::testing::BuilderOnDemo;
using qor::testing::FakeBuilderHost;

// The builder's host with its plan flags where the components read them.
class PlanHost : public FakeBuilderHost {
 public:
  explicit PlanHost(qor::testing::FakeApp& app) : m_app(app) {}
  // The sides are numbered 0 friendly, 1 enemy, 2 neutral throughout these tests. A call for side
  // 0 or a number outside the sides sets nothing, because the friendly side has no plan flag.
  // Tests check the result by reading the two flags in the app state.
  void SetBattlePlanOpen(int side, bool open) override {
    if (side == 1) m_app.State().enemyPlanOpen = open;
    if (side == 2) m_app.State().neutralPlanOpen = open;
  }
  // Reads the same two flags SetBattlePlanOpen writes, so a test may set a flag by hand and the
  // code under test sees a plan as open. Sides without a flag answer false.
  bool IsBattlePlanOpen(int side) const override {
    return side == 1 ? m_app.State().enemyPlanOpen : side == 2 ? m_app.State().neutralPlanOpen : false;
  }
  bool IsWizardMode() const override { return m_app.State().builderWizardMode; }
  std::string GetScenarioFileTitle() const override { return title; }
  std::string title = "Demo";

 private:
  // Held by reference, so the app must outlive the host. The fixture ensures this by declaring
  // demo before host.
  qor::testing::FakeApp& m_app;
};

// The document with the missions' plan chooser and the Edit Unit List
// dialog answered as a test says.
class ScriptedDoc : public CQorsmithDoc {
 public:
  using CQorDoc::DropComponent;
  // False stands for a cancelled chooser, which is the state each test starts from.
  bool planChosen = false;
  PlanFiles plan;
  // The plan's base name without an extension. An empty name means that no plan was removed.
  std::string removedPlan;
  bool listDialogOk = false;
  // Applied to the names even when listDialogOk is false, so a test can also edit the names and
  // then cancel. An empty function leaves the names as they came.
  std::function<void(qor::UnitListNames*)> editNames;
  // Counts scripted runs only: with realListDialog set, RunEditUnitListDialog returns before the
  // increment.
  int listDialogRuns = 0;
  bool realListDialog = false;

 protected:
  // The files are written only when a plan was chosen. After a refusal the caller's PlanFiles is
  // untouched, as after a cancelled dialog.
  bool ChooseMissionPlan(int, PlanFiles* files) override {
    if (planChosen) *files = plan;
    return planChosen;
  }
  // One field gives both answers: the name is written each time, and success is derived from its
  // not being empty, so the two cannot disagree.
  bool RemoveMissionPlan(int, std::string* name) override {
    *name = removedPlan;
    return !removedPlan.empty();
  }
  bool RunEditUnitListDialog(qor::UnitListNames* names) override {
    if (realListDialog) return CQorsmithDoc::RunEditUnitListDialog(names);
    ++listDialogRuns;
    if (editNames) editNames(names);
    return listDialogOk;
  }
};

// What a refused call must leave as it found it: the digest of every list,
// hierarchy, obstacle and hole array, and which components are present.
struct State {
  // Covers the contents. The presence mask is kept beside it, so a component that was made and
  // left behind shows up as an extra bit whatever the digest makes of it.
  uint64_t digest;
  int present;
  bool operator==(const State& o) const { return digest == o.digest && present == o.present; }
};

// Builds the mask by shifting each component's presence to the bit of its enum value. With
// components 0 and 2 present the result is 1 | 4 = 5. The mask is an int, so the scheme needs
// kCount to stay below its number of bits.
State Capture(CQorDoc& doc) {
  int present = 0;
  for (int c = 0; c < CQorDoc::kCount; ++c) present |= doc.IsPresent(static_cast<CQorDoc::Component>(c)) << c;
  return {qor::runner::StateDigest(doc), present};
}

class DocServicesTest : public ::testing::Test {
 protected:
  // Clears both plan flags, so every test starts with no battle plan open and a later true can
  // only come from the test or from the call it makes.
  DocServicesTest() : host(demo.app) {
    demo.app.State().enemyPlanOpen = false;
    demo.app.State().neutralPlanOpen = false;
  }
  // Clears the messages after opening, so that message counts and messages[0] in the tests refer
  // to the call under test alone. The method has to return void because ASSERT_TRUE leaves it with
  // a plain return.
  void Open() {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    demo.app.messages.clear();
  }
  // The order of these three matters. The host is built from demo.app, and since members are
  // destroyed in reverse, the document goes first while the host and the app still exist.
  BuilderOnDemo demo;
  PlanHost host;
  ScriptedDoc doc;
};

// --- create and rollback, holes and obstacles -------------------------------------------------

struct RefusedRow {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  bool open;                                  // the demo opened first
  // May be null, in which case the test skips it. What it drops or changes belongs to the starting
  // state and is not counted as a change made by the call.
  std::function<void(ScriptedDoc&)> prepare;  // before the state is taken
  std::function<bool(ScriptedDoc&)> call;     // true when it answered its failure value
};

class RefusedCallTest : public DocServicesTest, public ::testing::WithParamInterface<RefusedRow> {};

// The order is open, prepare, capture, call, capture. No row queues an answer, so the rows about
// cancelling depend on how the fake app replies to a dialog or question nobody scripted.
TEST_P(RefusedCallTest, AnswersItsFailureAndChangesNothing) {
  const RefusedRow& row = GetParam();
  if (row.open) Open();
  if (row.prepare) row.prepare(doc);
  const State before = Capture(doc);
  EXPECT_TRUE(row.call(doc));
  EXPECT_TRUE(Capture(doc) == before);
}

// Calls that return an index fail with -99, the others with false, an empty list or null. Sides 3,
// 7 and -1 stand for no side at all. The rows on holes come in two kinds: with the component
// dropped first, the call must take away the one it made; with it present, the component must stay
// and only the new side array may not remain.
const RefusedRow kRefused[] = {
    {"AddHoleWithoutAMap", false, nullptr,
     [](ScriptedDoc& d) { return d.AddHole(0) == -99 && !d.GetHoles(); }},
    {"AddObstacleForAnotherSide", true, nullptr, [](ScriptedDoc& d) { return d.AddObstacle(3) == -99; }},
    {"AddHoleCancelledDropsTheComponentItMade", true,
     [](ScriptedDoc& d) { d.DropComponent(CQorDoc::kHoles); },
     [](ScriptedDoc& d) { return d.AddHole(1) == -99 && !d.GetHoles(); }},
    {"AddHoleCancelledKeepsAComponentThatExisted", true, nullptr,
     [](ScriptedDoc& d) { return d.AddHole(2) == -99 && d.GetHoles() && !d.GetHoles()->GetSideArray(2); }},
    {"DeleteHoleOutOfRange", true, nullptr, [](ScriptedDoc& d) { return !d.DeleteHoleAt(999, 0); }},
    {"DeleteObstacleOfAnotherSide", true, nullptr, [](ScriptedDoc& d) { return !d.DeleteObstacleAt(0, 7); }},
    {"NewHoleArrayForAnotherSide", true, nullptr, [](ScriptedDoc& d) { return !d.NewHoleArray(-1, false); }},
    {"OpenHoleArrayCancelledDropsTheComponentItMade", true,
     [](ScriptedDoc& d) { d.DropComponent(CQorDoc::kHoles); },
     [](ScriptedDoc& d) { return !d.OpenHoleArray() && !d.GetHoles(); }},
    {"FindObstaclesInRectWithoutObstacles", true,
     [](ScriptedDoc& d) { d.DropComponent(CQorDoc::kObstacles); },
     [](ScriptedDoc& d) { return d.FindObstaclesInRect(0, 0, 600, 600)->GetSize() == 0; }},
    {"DeleteSelectionNamingNoHole", true, nullptr,
     [](ScriptedDoc& d) {
       // The first number is the hole's index and 500 lies outside the demo's holes. The selection
       // is therefore not empty, yet there is nothing in it to delete.
       CTaskOrgArray selection;
       selection.Add(std::make_unique<CTaskOrg>(500, -99));
       return !d.DeleteSelectedHoles(&selection);
     }},
    {"BlockAddCancelledAddsNothing", true, nullptr,
     [](ScriptedDoc& d) { return !d.BlockAddHoleRows(0) && !d.BlockAddObstacleRows(1); }},
    {"OpenSideUnitArrayForAnotherSide", true, nullptr,
     [](ScriptedDoc& d) { return !d.OpenSideUnitArray(3); }},
    {"NewBattlePlanForTheFriendlySide", true, nullptr, [](ScriptedDoc& d) { return !d.NewBattlePlan(0); }},
    {"OpenBattlePlanWithoutADatabase", true, [](ScriptedDoc& d) { d.DropComponent(CQorDoc::kDatabase); },
     [](ScriptedDoc& d) { return !d.OpenBattlePlan(1); }},
    {"EditOverlayGraphicsWithoutAMap", false, nullptr,
     [](ScriptedDoc& d) { return !d.EditOverlayGraphics(0) && !d.GetOpord(); }},
    {"FindUnitsAtPointWithoutUnits", true, [](ScriptedDoc& d) { d.DropComponent(CQorDoc::kUnits); },
     [](ScriptedDoc& d) {
       // The caller gets a real, empty list rather than null, so it can read the size without a
       // check. The row tests the pointer first, since the size is read through it.
       auto found = d.FindUnitsAtPoint(10, 10);
       return found && found->GetSize() == 0;
     }},
    // The Unit Data dialog cancelled: whatever was made for the unit goes
    // again.
    {"AddUnitCancelledInTheUnitDialog", true, nullptr,
     [](ScriptedDoc& d) {
       // The array index is handed over by pointer. The row checks the returned -99 and the
       // unchanged document, not what this variable holds afterwards.
       int array = 5;
       return d.AddUnit(1, &array) == -99;
     }},
};

// The row's name replaces the running number, so a failure reads as
// Services/RefusedCallTest.AnswersItsFailureAndChangesNothing/AddHoleWithoutAMap.
INSTANTIATE_TEST_SUITE_P(Services, RefusedCallTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// The Cancel answers the rows above rely on.
TEST_F(DocServicesTest, AddUnitCancelAsksNothingMore) {
  Open();
  // Cancel at the hierarchy question gives up the whole addition instead of adding the unit
  // without a hierarchy element. One recorded message shows that no later question was reached.
  demo.app.AnswerMessages({MsgResult::Cancel});
  int array = 0;
  EXPECT_EQ(doc.AddUnit(1, &array), -99);
  ASSERT_EQ(demo.app.messages.size(), 1u);
  EXPECT_EQ(demo.app.messages[0].text, "Do you also wish to add an element to the faction hierarchy tree?");
  EXPECT_EQ(demo.app.messages[0].caption, "Question.");
}

TEST_F(DocServicesTest, TheFirstEnemyHoleMakesItsArrayQuietly) {
  Open();
  // Side 2 is used because the demo has holes but no array for that side, so AddHole has to make
  // the array before it can add to it.
  CHoleArray* before = doc.GetHoles()->GetSideArray(2);
  ASSERT_EQ(before, nullptr);
  demo.app.AnswerDialogs({[](DialogController& d) { d.PressOK(); }});
  // The hole dialog is accepted as it comes up. The index is 0 because the array was made by this
  // very call, and the empty message list shows that making it needed no question.
  const int index = doc.AddHole(2);
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(demo.app.messages.empty());
  ASSERT_NE(doc.GetHoles()->GetSideArray(2), nullptr);
  EXPECT_EQ(doc.GetHoles()->GetSideArray(2)->GetSize(), 1);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocServicesTest, OpenObstacleListCancelledKeepsTheLoadedList) {
  Open();
  CQorObstacles* loaded = doc.GetObstacles();
  ASSERT_NE(loaded, nullptr);
  demo.app.AnswerMessages({MsgResult::Ok});
  // Ok accepts the warning, yet the call still answers true with the old list in place. The
  // pointer comparison below shows that the list is not given up before a new file has been
  // chosen.
  EXPECT_TRUE(doc.OpenObstacleList());  // the file dialog is cancelled
  EXPECT_EQ(doc.GetObstacles(), loaded);
  ASSERT_EQ(demo.app.messages.size(), 1u);
  EXPECT_EQ(demo.app.messages[0].text,
            "You are about to destroy the currently loaded Obstacle List.\nDo you want to continue?");
}

TEST_F(DocServicesTest, OpeningAHoleArrayDuringAPlanClosesBothPlans) {
  Open();
  // Only the flags are set here; no plan has been opened through the document. The result of
  // OpenHoleArray is ignored, since the test is about both flags being cleared on the way.
  demo.app.State().enemyPlanOpen = true;
  demo.app.State().neutralPlanOpen = true;
  doc.OpenHoleArray();
  EXPECT_FALSE(demo.app.State().enemyPlanOpen);
  EXPECT_FALSE(demo.app.State().neutralPlanOpen);
}

TEST_F(DocServicesTest, AChemicalAreaIsNeverHandedOutByIndex) {
  Open();
  CObstacleArray* own = doc.GetObstacles()->GetSideArray(0);
  ASSERT_NE(own, nullptr);
  // Added straight to the side array, so the index is in range. The null from GetObstacle
  // therefore comes from the obstacle's kind and not from a bad index, and MoveObstacle has to
  // answer false for the same obstacle.
  const int index = own->Add(std::make_unique<CChem>());
  EXPECT_EQ(doc.GetObstacles()->GetObstacle(index, 0), nullptr);
  EXPECT_FALSE(doc.MoveObstacle(index, 0, 10.0f, 10.0f));
}

TEST_F(DocServicesTest, ARectangleOverFriendlyAndEnemyHolesGivesTheFriendlyOnes) {
  Open();
  CQorHoles* holes = doc.GetHoles();
  ASSERT_TRUE(holes->GetSideArray(0) && holes->GetSideArray(1));
  // The rectangle runs from -1000000 to 1000000 both ways, so both sides have holes in it. The
  // result carries a single side number, and its size equals the friendly array's, so no enemy
  // hole was mixed in.
  auto found = holes->SelectInRectOfSides(-1e6f, -1e6f, 1e6f, 1e6f);
  EXPECT_EQ(found->m_side, 0);
  EXPECT_EQ(found->GetSize(), holes->GetSideArray(0)->GetSize());
}

TEST_F(DocServicesTest, DeletingSelectedHolesAsksThenRemovesThem) {
  Open();
  CHoleArray* own = doc.GetHoles()->GetSideArray(0);
  const int count = own->GetSize();
  // The selection below names holes 0 and 1, so at least two must exist.
  ASSERT_GE(count, 2);
  CTaskOrgArray selection;
  selection.Add(std::make_unique<CTaskOrg>(0, -99));
  selection.Add(std::make_unique<CTaskOrg>(1, -99));
  demo.app.AnswerMessages({MsgResult::Cancel});
  // Cancel leaves the count alone. The same selection is then used a second time, so a refused
  // call must not use it up or alter it.
  EXPECT_FALSE(doc.DeleteSelectedHoles(&selection));
  EXPECT_EQ(own->GetSize(), count);
  demo.app.AnswerMessages({MsgResult::Ok});
  // Taking out hole 0 moves hole 1 down to index 0, so the deletion has to allow for shifting
  // indices. The check is on the count: with 5 holes, 3 must remain. The array is read through the
  // pointer taken earlier, so it has to be emptied in place and not replaced.
  EXPECT_TRUE(doc.DeleteSelectedHoles(&selection));
  EXPECT_EQ(own->GetSize(), count - 2);
  EXPECT_EQ(demo.app.messages.back().text, "Are you sure you want to delete these holes?");
}

// --- battle plans, the map and overlays --------------------------------------------------------------

TEST_F(DocServicesTest, NewBattlePlanWithoutObstaclesFailsAndLeavesNoPlanOpen) {
  Open();
  doc.DropComponent(CQorDoc::kObstacles);
  // Both questions are answered in favour of going on, so the failure comes from the absent
  // obstacles and not from a cancelled question. Afterwards the plan flag must be off and no
  // obstacle component may have been made.
  demo.app.AnswerMessages({MsgResult::Yes, MsgResult::Yes});
  EXPECT_FALSE(doc.NewBattlePlan(1));
  EXPECT_FALSE(demo.app.State().enemyPlanOpen);
  EXPECT_EQ(doc.GetObstacles(), nullptr);
}

// A new enemy plan on the demo: the first array kept, a new hierarchy, the
// obstacle and hole arrays kept; the scenario's recorded names stay, naming
// the file sets renames none of the plan's files, and closing the plan
// writes them and brings the scenario's own arrays back.
TEST_F(DocServicesTest, ANewEnemyPlanKeepsTheRecordedNamesAndClosesBackToThem) {
  Open();
  CQorUnits* units = doc.GetUnits();
  ASSERT_GE(units->GetPlanCount(1), 1);
  // Copied, because the arrays are replaced when the plan opens and the old names are compared
  // both during the plan and after it closes.
  const std::vector<std::string> names = units->GetPlanFiles(1);
  const int arrays = units->GetPlanCount(1);
  const std::string hierarchyFile = units->GetHierarchyFile(1);
  // Opening a scenario with a map leaves the document modified, so the flag is cleared to begin
  // the plan from an unchanged document.
  doc.SetModifiedFlag(false);
  // The answers are used in the order the questions come: keep the unit array, do not keep the
  // hierarchy, keep the obstacle array, keep the hole array. A change in the order of the
  // questions needs the same change here.
  demo.app.AnswerMessages({MsgResult::Yes, MsgResult::No, MsgResult::Yes, MsgResult::Yes});
  ASSERT_TRUE(doc.NewBattlePlan(1));
  EXPECT_TRUE(demo.app.State().enemyPlanOpen);
  ASSERT_EQ(units->GetPlanCount(1), 1);
  const std::string plan = units->GetPlan(1, 0)->m_fileName;
  // "Demo_enemy_" is 11 characters long. Only the start and the extension are compared, so the
  // part between them may vary.
  EXPECT_EQ(plan.substr(0, 11), "Demo_enemy_");
  EXPECT_EQ(plan.substr(plan.size() - 4), ".unt");
  // Drops the four characters of the extension. The hierarchy file must share this base: a plan
  // Demo_enemy_X.unt goes with Demo_enemy_X.hra.
  const std::string planBase = plan.substr(0, plan.size() - 4);
  int* flag = nullptr;
  ASSERT_TRUE(units->HasHierarchy(1));
  EXPECT_EQ(units->GetHierarchy(1, &flag)->m_fileName, planBase + ".hra");
  // Two sets of names exist while a plan is open. GetPlan gives the array that is loaded now,
  // while GetPlanFiles and GetHierarchyFile give the names recorded for the scenario. If the
  // plan's names got into the recorded ones, closing the plan could not bring the scenario's own
  // arrays back.
  EXPECT_EQ(units->GetPlanFiles(1), names);
  EXPECT_EQ(units->GetHierarchyFile(1), hierarchyFile);
  EXPECT_TRUE(units->IsOpenPlanFile(1, plan));

  // Names the scenario's file set anew while the plan is open. The plan's files must keep their
  // own names, or closing would write them under a name the plan is not known by.
  units->NameFileSet("Renamed");
  EXPECT_EQ(units->GetPlan(1, 0)->m_fileName, plan);
  EXPECT_EQ(units->GetHierarchy(1, &flag)->m_fileName, planBase + ".hra");

  // The close is checked in two halves: the plan's files must exist on disk, and the recorded
  // arrays must be loaded again in their old number and order.
  doc.CloseBattlePlan(1, false);
  EXPECT_FALSE(demo.app.State().enemyPlanOpen);
  EXPECT_TRUE(std::filesystem::exists(demo.Data() / plan));
  EXPECT_TRUE(std::filesystem::exists(demo.Data() / (planBase + ".hra")));
  EXPECT_EQ(units->GetPlanCount(1), arrays);
  for (int i = 0; i < arrays; ++i) EXPECT_EQ(units->GetPlan(1, i)->m_fileName, names[static_cast<size_t>(i)]);
  // A scenario may record no enemy hierarchy. The name is then empty, and closing the plan must
  // leave the side without one.
  EXPECT_EQ(units->HasHierarchy(1), !hierarchyFile.empty());
}

TEST_F(DocServicesTest, DeletingTheOpenNeutralPlanClosesIt) {
  Open();
  doc.SetModifiedFlag(false);
  // The first two answers are No, so this plan starts with neither the old units nor the old
  // hierarchy, unlike the enemy plan above.
  demo.app.AnswerMessages({MsgResult::No, MsgResult::No, MsgResult::Yes, MsgResult::Yes});
  ASSERT_TRUE(doc.NewBattlePlan(2));
  const std::string plan = doc.GetUnits()->GetPlan(2, 0)->m_fileName;
  // The chooser reports the base name, so the document has to match it to the open plan without
  // the .unt ending. Only then does deleting the plan also close it.
  doc.removedPlan = plan.substr(0, plan.size() - 4);
  EXPECT_TRUE(doc.DeleteBattlePlan(2));
  EXPECT_FALSE(demo.app.State().neutralPlanOpen);
  // Discarded: nothing of the plan was written.
  EXPECT_FALSE(std::filesystem::exists(demo.Data() / plan));
}

TEST_F(DocServicesTest, OpenBattlePlanLoadsTheChosenFilesAndKeepsTheRecordedHierarchyName) {
  Open();
  CQorUnits* units = doc.GetUnits();
  ASSERT_GE(units->GetPlanCount(1), 1);
  const std::string recorded = units->GetHierarchyFile(1);
  doc.planChosen = true;
  doc.plan.unitFile = units->GetPlanFiles(1).back();
  // The friendly side's hierarchy file is chosen for the enemy plan. If opening the plan overwrote
  // the recorded enemy name with the chosen one, the comparison with recorded below would show it.
  doc.plan.hierarchyFile = units->GetHierarchyFile(0);
  doc.SetModifiedFlag(false);
  ASSERT_TRUE(doc.OpenBattlePlan(1));
  EXPECT_TRUE(demo.app.State().enemyPlanOpen);
  // The chosen file replaces every enemy array that was loaded, however many there were.
  ASSERT_EQ(units->GetPlanCount(1), 1);
  EXPECT_EQ(units->GetPlan(1, 0)->m_fileName, doc.plan.unitFile);
  EXPECT_EQ(units->GetHierarchyFile(1), recorded);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocServicesTest, APlanWhoseFilesDoNotExistIsRolledBack) {
  Open();
  // Missions and holes are dropped first, so any such component found after the failure must have
  // been made by OpenBattlePlan. Both must be gone again, along with the plan flag.
  doc.DropComponent(CQorDoc::kMissions);
  doc.DropComponent(CQorDoc::kHoles);
  doc.planChosen = true;
  doc.plan.holeFile = "NoSuchPlan.hoa";
  doc.SetModifiedFlag(false);
  EXPECT_FALSE(doc.OpenBattlePlan(2));
  EXPECT_FALSE(demo.app.State().neutralPlanOpen);
  EXPECT_EQ(doc.GetMissions(), nullptr);
  EXPECT_EQ(doc.GetHoles(), nullptr);
}

TEST_F(DocServicesTest, OpenMapWithoutAMapAsksNothing) {
  Open();
  // Copied before the map is dropped, since the string belongs to the map.
  const std::string name = doc.GetGameMap()->m_name;
  doc.DropComponent(CQorDoc::kGameMap);
  // With no map loaded nothing would be destroyed, so the warning is left out.
  EXPECT_TRUE(doc.OpenMap(name));
  EXPECT_NE(doc.GetGameMap(), nullptr);
  EXPECT_TRUE(demo.app.messages.empty());
}

TEST_F(DocServicesTest, OpenMapCancelledKeepsTheOldMap) {
  Open();
  CQorGameMap* old = doc.GetGameMap();
  demo.app.AnswerMessages({MsgResult::Cancel});
  EXPECT_FALSE(doc.OpenMap(old->m_name));
  // Comparing pointers shows that the old map was kept, not dropped and loaded again under the
  // same name.
  EXPECT_EQ(doc.GetGameMap(), old);
  ASSERT_EQ(demo.app.messages.size(), 1u);
  EXPECT_EQ(demo.app.messages[0].text,
            "You are about to destroy the current\r\ngame map.  Do you wish to continue?");
}

TEST_F(DocServicesTest, EditOverlayGraphicsTwiceMakesOneOverlay) {
  Open();
  // Without an order component, the first call has to make both the component and the overlay. The
  // check that the map is named comes first because the overlay is made for a named map.
  doc.DropComponent(CQorDoc::kOpord);
  ASSERT_TRUE(doc.IsScenarioMapNamed());
  EXPECT_TRUE(doc.EditOverlayGraphics(1));
  CGraphicArray* first = doc.GetOverlayGraphics(1);
  ASSERT_NE(first, nullptr);
  // The second call must find the overlay of the first. The same pointer shows that it was reused,
  // so graphics already drawn there would not be lost. The overlay in slot 0 stays null because
  // only slot 1 was asked for.
  EXPECT_TRUE(doc.EditOverlayGraphics(1));
  EXPECT_EQ(doc.GetOverlayGraphics(1), first);
  EXPECT_EQ(doc.GetOverlayGraphics(0), nullptr);
}

// --- units ----------------------------------------------------------------------------------------------

TEST_F(DocServicesTest, DeleteSelectedUnitsInWizardModeAsksOnlyTheSecondQuestion) {
  Open();
  // The code under test reads this flag through PlanHost. With it set, the first of the two
  // questions is skipped, so the single No queued below goes to the second one.
  demo.app.State().builderWizardMode = true;
  CTaskOrgArray selection;
  selection.Add(std::make_unique<CTaskOrg>(0, 0));
  demo.app.AnswerMessages({MsgResult::No});
  EXPECT_FALSE(doc.DeleteSelectedUnits(&selection));
  ASSERT_EQ(demo.app.messages.size(), 1u);
  EXPECT_EQ(demo.app.messages[0].text, "Are you sure you want to delete these units and hierarchies?");
}

TEST_F(DocServicesTest, OpenSideUnitArrayOfAnotherDatabaseLoadsThatDatabase) {
  Open();
  // Both names are copied first, because the unit component is dropped and the database's name is
  // overwritten below.
  const std::string unitFile = doc.GetUnits()->GetFriendlyUnitFile();
  const std::string dbName = doc.GetDatabase()->m_fileName;
  ASSERT_FALSE(unitFile.empty());
  ASSERT_FALSE(dbName.empty());
  doc.DropComponent(CQorDoc::kUnits);
  // Only the name in memory changes. The loaded database no longer matches the one the unit file
  // names, which forces the method to look for that one on disk.
  doc.GetDatabase()->m_fileName = "Other.dbs";
  const std::filesystem::path dbFile = demo.Data() / dbName;
  const std::filesystem::path moved = demo.Data() / "Gone.dat";
  // Moving the file away makes the search fail. It is renamed rather than deleted, so that the
  // second half can put it back.
  std::filesystem::rename(dbFile, moved);

  // The database the file names cannot be found: no array, no component.
  const State before = Capture(doc);
  demo.app.AnswerFileDialogs({(demo.Data() / unitFile).string()});
  demo.app.AnswerMessages({MsgResult::Yes});
  EXPECT_FALSE(doc.OpenSideUnitArray(0));
  EXPECT_EQ(doc.GetUnits(), nullptr);
  EXPECT_TRUE(Capture(doc) == before);
  EXPECT_EQ(demo.app.messages.front().caption, "Warning!");

  // Found, it replaces the loaded one.
  std::filesystem::rename(moved, dbFile);
  demo.app.AnswerFileDialogs({(demo.Data() / unitFile).string()});
  // The same answers as before, so the only difference between the two halves is whether the
  // database file exists.
  demo.app.AnswerMessages({MsgResult::Yes});
  EXPECT_TRUE(doc.OpenSideUnitArray(0));
  ASSERT_NE(doc.GetUnits(), nullptr);
  EXPECT_NE(doc.GetUnits()->GetFriendlyUnits(), nullptr);
  // The name was set to "Other.dbs" above, so finding dbName again shows that the database was
  // really replaced.
  EXPECT_EQ(doc.GetDatabase()->m_fileName, dbName);
}

TEST_F(DocServicesTest, EditUnitListNoRemovesTheUnitList) {
  Open();
  doc.DropComponent(CQorDoc::kDatabase);
  // The unit list now names a database that is neither loaded nor on disk, which leads to the file
  // dialog and then to the question.
  doc.GetUnits()->SetDatabaseName("Missing.dbs");
  doc.listDialogOk = true;
  // The database is chosen in a dialog (cancelled), then the question.
  demo.app.AnswerMessages({MsgResult::No});
  // The answer is true although the list is gone: removing it is a completed edit, and it marks
  // the document modified.
  EXPECT_TRUE(doc.EditUnitList());
  EXPECT_EQ(doc.listDialogRuns, 1);
  EXPECT_EQ(doc.GetUnits(), nullptr);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocServicesTest, EditUnitListRemovingAnEnemyEntryDuringThePlanClearsThePlanFlag) {
  Open();
  CQorUnits* units = doc.GetUnits();
  const int arrays = units->GetPlanCount(1);
  ASSERT_GE(arrays, 1);
  demo.app.State().enemyPlanOpen = true;
  doc.listDialogOk = true;
  // Takes the last enemy entry off the list. The loaded arrays and the recorded names must both
  // shrink by one, so from a single array none is left, and a plan on that side can no longer
  // count as open.
  doc.editNames = [](qor::UnitListNames* names) { names->enemyFiles.pop_back(); };
  doc.SetModifiedFlag(false);
  // Not saved first; the database kept.
  demo.app.AnswerMessages({MsgResult::No, MsgResult::No});
  EXPECT_TRUE(doc.EditUnitList());
  EXPECT_FALSE(demo.app.State().enemyPlanOpen);
  EXPECT_EQ(units->GetPlanCount(1), arrays - 1);
  EXPECT_EQ(static_cast<int>(units->GetPlanFiles(1).size()), arrays - 1);
  ASSERT_GE(demo.app.messages.size(), 1u);
  EXPECT_EQ(demo.app.messages[0].text,
            "A current Enemy Unit Array will be deleted.\nDo you wish to save it first?");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocServicesTest, EditUnitListShowsTheListsNamesAndAppliesWhatTheAuthorChanged) {
  Open();
  // Sends RunEditUnitListDialog to the real implementation, so the test sees the names the dialog
  // is filled with. The dialog itself is answered by the functions queued below.
  doc.realListDialog = true;
  CQorUnits* units = doc.GetUnits();
  const qor::UnitListNames before = units->GetUnitListNames();
  ASSERT_FALSE(before.enemyFiles.empty());
  std::vector<std::string> shownEnemy;
  std::string shownFriendly;
  demo.app.AnswerDialogs({[&](DialogController& d) {
    // The cast is right only because the unit list dialog is the one dialog this call opens. What
    // it shows is copied out, since the dialog does not last beyond the call.
    auto& dlg = static_cast<CEditUnitListDialog&>(d);
    shownFriendly = dlg.m_friendly;
    shownEnemy = dlg.Rows(CEditUnitListDialog::kEnemyList);
    d.PressCancel();
  }});
  const State unchanged = Capture(doc);
  EXPECT_FALSE(doc.EditUnitList());
  EXPECT_TRUE(Capture(doc) == unchanged);
  EXPECT_EQ(shownFriendly, before.friendlyFile);
  EXPECT_EQ(shownEnemy.size(), before.enemyFiles.size());

  // The formation file named in the dialog is the unit list's afterwards.
  demo.app.AnswerDialogs({[&](DialogController& d) {
    // The control must first show the current formation file. The new name then has to travel from
    // the control through the dialog's names into the unit list.
    EXPECT_EQ(d.ControlText(1088), "Demo.frm");
    d.SetControlText(1088, "qor1.frm");
    d.PressOK();
  }});
  demo.app.AnswerMessages({MsgResult::No, MsgResult::No, MsgResult::No});
  EXPECT_TRUE(doc.EditUnitList());
  ASSERT_NE(doc.GetUnits(), nullptr);
  EXPECT_EQ(doc.GetUnits()->GetUnitListNames().templateFile, "qor1.frm");
}

TEST_F(DocServicesTest, EditUnitListCancelledChangesNothing) {
  Open();
  const State before = Capture(doc);
  // The scripted dialog answers false by default, which counts as Cancel.
  EXPECT_FALSE(doc.EditUnitList());
  EXPECT_TRUE(Capture(doc) == before);
}

// --- side arrays --------------------------------------------------------------------------------------

TEST_F(DocServicesTest, WizardNamesNewArraysAfterTheScenarioTitle) {
  demo.app.State().builderWizardMode = true;
  // A unit component on its own, with no document and no scenario opened. The title is therefore
  // passed in with each call.
  CQorUnits units;
  struct Row {
    int side;
    std::string name, file;
  };
  // The file name is built as title, side, number. The friendly array is number 0 and the enemy
  // arrays count from 1, so the second enemy array for "Alpha" is Alpha_enemy_2.unt.
  const Row rows[] = {
      {0, "0", "Alpha_friendly_0.unt"}, {1, "1", "Alpha_enemy_1.unt"}, {1, "2", "Alpha_enemy_2.unt"}};
  for (const Row& r : rows) {
    ASSERT_TRUE(units.NewUnitArray(r.side, nullptr, "Alpha"));
    // A new enemy array goes to the end of its side's list, so the one just made is found at count
    // - 1.
    const CUnitArray* made =
        r.side == 0 ? units.GetFriendlyUnits() : units.GetPlan(1, units.GetPlanCount(1) - 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_arrayName, r.name);
    EXPECT_EQ(made->m_fileName, r.file);
  }
  EXPECT_TRUE(demo.app.messages.empty());
}

TEST_F(DocServicesTest, SideArraysResolveRemoveAndFindLoadedFiles) {
  demo.app.State().builderWizardMode = true;
  CQorUnits units;
  ASSERT_TRUE(units.NewUnitArray(2, nullptr, "T"));
  ASSERT_TRUE(units.NewUnitArray(2, nullptr, "T"));
  int index = 1;
  // Wizard mode is needed above only to make the arrays without dialogs. It is switched off here
  // to show that an index already given is used without asking, even outside the wizard.
  demo.app.State().builderWizardMode = false;
  EXPECT_EQ(units.GetSideUnitArray(2, &index), units.GetPlan(2, 1));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(demo.app.messages.empty());
  units.SetFriendlyUnitFile("own.unt");
  // The same friendly file gives -1 when asked for side 0 and 1 when asked for side 1. A neutral
  // array's file is also found from side 1, and a name that no array carries gives -1.
  EXPECT_EQ(units.FindLoadedUnitFile(0, "own.unt"), -1);
  EXPECT_EQ(units.FindLoadedUnitFile(1, "own.unt"), 1);
  EXPECT_EQ(units.FindLoadedUnitFile(1, "T_neutral_2.unt"), 1);
  EXPECT_EQ(units.FindLoadedUnitFile(2, "none.unt"), -1);

  demo.app.State().builderWizardMode = true;
  ASSERT_TRUE(units.NewUnitArray(1, nullptr, "T"));
  ASSERT_TRUE(units.SetPlanFiles(1, {}) == false);  // names follow the loaded arrays
  // Closes the only enemy array, after which the side must report neither loaded units nor a plan.
  units.CloseUnitArray(1, 0);
  EXPECT_FALSE(units.HasUnitsLoaded(1));
  EXPECT_EQ(units.GetPlanCount(1), 0);
}

TEST_F(DocServicesTest, NewBattlePlanKeepsTheFirstArrayAndTheRecordedNames) {
  demo.app.State().builderWizardMode = true;
  CQorUnits units;
  ASSERT_TRUE(units.NewUnitArray(1, nullptr, "S"));
  // Two arrays are made so that the count of 1 after the new plan shows that only the first was
  // kept.
  ASSERT_TRUE(units.NewUnitArray(1, nullptr, "S"));
  demo.app.State().builderWizardMode = false;
  demo.app.State().enemyPlanOpen = false;
  ASSERT_TRUE(units.SetPlanFiles(1, {}) == false);
  const std::vector<std::string> names = units.GetPlanFiles(1);
  // Set by hand before the call, because the unit component is used here without the document.
  demo.app.State().enemyPlanOpen = true;
  // Yes to the unit question; there is no hierarchy to ask about.
  demo.app.AnswerMessages({MsgResult::Yes});
  // The name is a base to which the component adds .unt and .hra. A hierarchy is made even though
  // the side had none before.
  units.NewBattlePlan(1, "Plan2");
  ASSERT_EQ(units.GetPlanCount(1), 1);
  EXPECT_EQ(units.GetPlan(1, 0)->m_fileName, "Plan2.unt");
  ASSERT_TRUE(units.HasHierarchy(1));
  int* flag = nullptr;
  EXPECT_EQ(units.GetHierarchy(1, &flag)->m_fileName, "Plan2.hra");
  EXPECT_EQ(units.GetPlanFiles(1), names);
  EXPECT_TRUE(units.IsOpenPlanFile(1, "Plan2.unt"));
  // The name alone is not enough: the file counts as an open plan only for the side whose plan it
  // is.
  EXPECT_FALSE(units.IsOpenPlanFile(2, "Plan2.unt"));

  // Saving the plan's array (chosen from the list) writes it and leaves the
  // name list alone.
  demo.app.AnswerChoices({0});
  EXPECT_TRUE(units.SaveUnitArray(1, false));
  EXPECT_EQ(demo.app.messages.back().text, "Select the enemy unit array from the list");
  EXPECT_TRUE(std::filesystem::exists(demo.Data() / "Plan2.unt"));
  // Saving normally goes with recording a file name. For a plan the recorded list must stay as it
  // was, since closing relies on it.
  EXPECT_EQ(units.GetPlanFiles(1), names);
}

}  // namespace
