// The builder view's input without a window, on the bundled demo: each row
// sets the tools up, plays a script of mouse and key events in map units and
// checks what the scenario and the tool state became.
#include "builder/view/builder_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/obstacle.h"
#include "model/equipment/qor_database.h"
#include "model/forces/popup_menu.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/orders/node_order_array.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/units/ucap_engineering.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/view/fake_input_host.h"

namespace {

namespace bid = qor::bid;
using qor::BuilderToolState;
using qor::MapPoint;
using qor::UnitTriple;

using FakeHost = qor::testing::FakeInputHost;

// Scripts and tests feed events straight into `input` and then read back `tool`, `host` and the
// document. GoogleTest builds a new fixture for each test, so the demo is loaded afresh and no
// test sees another's edits. The members are public because the script functions are free
// functions that get the fixture by reference.
class InputTest : public ::testing::Test {
 public:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the scripts may take a loaded
    // document for granted.
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    input.SetDocument(&doc);
    // The components as the running builder hands them to the model.
    demo.app.database = doc.GetDatabase();
    // These come from the document just opened, so they must be set after OnOpenDocument. A test
    // that later gives `input` another document leaves them on the demo's components.
    demo.app.gameMap = doc.GetGameMap();
    demo.app.unitsComponent = doc.GetUnits();
    demo.app.documentServices = &doc;
    // Drops whatever the loading reported, so that a script checking for an empty message list
    // sees just what its own events caused.
    demo.app.messages.clear();
  }
  CQorGameMap* Map() { return doc.GetGameMap(); }
  CQorUnits* Units() { return doc.GetUnits(); }
  CUnit* Unit(const UnitTriple& u) { return Units()->GetUnit(u.unit, u.array, u.side); }

  // The first unit of a side whose name starts so.
  UnitTriple Find(int side, const std::string& prefix) {
    // Side 0 is read from the friendly list and any other side from its plan 0, which is why the
    // triple returned has array index 0 in both cases.
    const CUnitArray* list = side == 0 ? Units()->GetFriendlyUnits() : Units()->GetPlan(side, 0);
    // With a start position of 0, rfind can match at the beginning alone, so this is a starts-with
    // test: "A11" matches "A11" and "A111" but not "BA11". Null entries are skipped.
    for (int i = 0; list && i < list->GetSize(); ++i)
      if (list->GetAt(i) && list->GetAt(i)->m_name.rfind(prefix, 0) == 0) return {side, 0, i};
    // A missing unit marks the test failed without stopping it; the caller goes on with a default
    // triple.
    ADD_FAILURE() << "no unit " << prefix;
    return {};
  }
  // The map scrolled so that (x, y) lies in the display, and the units
  // drawn once so that their markers can be hit.
  void Show(float x, float y) {
    int px = 0, py = 0;
    Map()->GetElevationMap()->MapToPixel(x, y, &px, &py);
    const float z = Map()->GetZoomFactor();
    // Puts the point about 200 by 150 display pixels from the top left corner. The margin is
    // divided by the zoom because the scroll position is in map pixels: at zoom 2, a point at
    // pixel (500, 400) scrolls to (400, 325). Near the map's edge the position stops at 0.
    Map()->ScrollToMapPixel(std::max(0, px - int(200 / z)), std::max(0, py - int(150 / z)));
    Redraw();
  }
  // Needed again whenever a unit is moved after Show and is then to be clicked.
  void Redraw() { Units()->DrawAllUnits(Map(), doc.GetDatabase(), 0, 3); }
  // Builds the event for a map position. The position in `cx` and `cy` is the same (40, 30) for
  // every point, so a test can tell where a menu should open without working out the scroll.
  MapPoint At(float x, float y, bool shift = false) {
    MapPoint p;
    EXPECT_TRUE(qor::MakeMapPointAt(Map(), x, y, &p));
    p.shift = shift;
    p.cx = 40;
    p.cy = 30;
    return p;
  }
  // Reads the unit's position at the time of the call, so it follows a unit that was moved or
  // dragged. The unit must still exist.
  MapPoint AtUnit(const UnitTriple& u, bool shift = false) { return At(Unit(u)->m_x, Unit(u)->m_y, shift); }
  // The assertion returns from this helper alone; the calling script carries on after a failed
  // move, though the test counts as failed.
  void Place(const UnitTriple& u, float x, float y) {
    ASSERT_TRUE(doc.MoveUnitTo(u.unit, u.array, u.side, x, y, false));
  }
  // The nearest point south-west of (x, y) on which no unit lies.
  MapPoint FreeNear(float x, float y) {
    // Tries points along one diagonal, 4 map units apart on each axis, from 4 up to 196, and takes
    // the first free one.
    for (float d = 4.0f; d < 200.0f; d += 4.0f) {
      MapPoint p = At(x - d, y - d);
      int array = 0, side = 0;
      // Units are looked up by the view coordinates, obstacles and holes by the map coordinates; a
      // negative result from each means nothing was hit.
      if (doc.FindUnitAtPoint(p.vx, p.vy, &array, &side) < 0 &&
          doc.FindObstacleAt(-1, p.fx, p.fy, nullptr) < 0 && doc.FindHoleAt(-1, p.fx, p.fy, nullptr) < 0)
        return p;
    }
    // After the failure is recorded the unshifted point is returned, so the caller still gets a
    // usable event.
    ADD_FAILURE() << "no free ground";
    return At(x, y);
  }
  // A point of open ground near the units: no unit, obstacle or hole.
  MapPoint OpenGround() { return At(1300.0f, 1230.0f); }
  // Press and release fall on the same point with no move between them. Scripts that need the
  // state between the two call the handlers themselves.
  void Click(const MapPoint& p) {
    input.OnLButtonDown(p);
    input.OnLButtonUp(p);
  }
  void RightClick(const MapPoint& p) {
    input.OnRButtonDown(p);
    input.OnRButtonUp(p);
  }

  // Members are built in this order and destroyed in reverse, so the demo's application exists
  // before the document and outlives it.
  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  BuilderToolState tool;
  FakeHost host;
  // Built from `tool` and `host`, so it has to be declared after both. Tests change `tool`
  // directly to arm a mode, and the handlers act on that same object.
  qor::BuilderInput input{tool, host};
};

// --- one row per behaviour ---------------------------------------------------------------------

struct ScriptRow {
  // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
  // digits and underscores.
  const char* name;
  std::function<void(InputTest&)> script;  // sets up, plays the events and checks
};

// InputTest already derives from ::testing::Test, so the parameter interface is added alone;
// TestWithParam would bring in a second Test base.
class InputScripts : public InputTest, public ::testing::WithParamInterface<ScriptRow> {};

// A fatal assertion inside a script returns from the script, and as nothing follows the call, that
// ends the row too.
TEST_P(InputScripts, Play) { GetParam().script(*this); }

// A selection stays with one side: shift-clicking a unit of side 1 leaves the selection of side 0
// at one entry, while a second unit of side 0 brings it to two.
void ShiftClickOnAnotherSideAddsNothing(InputTest& f) {
  const UnitTriple own = f.Find(0, "A11"), enemy = f.Find(1, "R11");
  // The enemy is brought 60 map units east of the own unit, so that one scroll position shows
  // both.
  f.Place(enemy, f.Unit(own)->m_x + 60.0f, f.Unit(own)->m_y);
  f.Show(f.Unit(own)->m_x, f.Unit(own)->m_y);
  ASSERT_TRUE(f.input.AddUnitToSelection(own.unit, own.array, own.side));
  f.input.OnLButtonDown(f.AtUnit(enemy, true));
  ASSERT_TRUE(f.tool.selection);
  EXPECT_EQ(f.tool.selection->m_side, 0);
  EXPECT_EQ(f.tool.selection->GetSize(), 1);
  // A unit of the same side joins.
  const UnitTriple mate = f.Find(0, "A12");
  f.Place(mate, f.Unit(own)->m_x - 60.0f, f.Unit(own)->m_y);
  // The mate was moved after Show had drawn the units, so its marker has to be drawn at the new
  // place before the press can hit it.
  f.Redraw();
  f.input.OnLButtonDown(f.AtUnit(mate, true));
  EXPECT_EQ(f.tool.selection->GetSize(), 2);
}

void RightClickDuringADragShowsTheFanUntilRelease(InputTest& f) {
  const UnitTriple u = f.Find(0, "A11");
  f.Show(f.Unit(u)->m_x, f.Unit(u)->m_y);
  // Copied before the press, because the drag changes the unit's own coordinates and the later
  // points are offsets from where it began.
  const float x0 = f.Unit(u)->m_x, y0 = f.Unit(u)->m_y;
  f.input.OnLButtonDown(f.AtUnit(u));
  ASSERT_TRUE(f.tool.unitDragPending);
  f.input.OnMouseMove(f.At(x0 + 20.0f, y0));
  const MapPoint fan = f.At(x0 + 80.0f, y0 + 40.0f);
  f.input.OnRButtonDown(fan);
  EXPECT_TRUE(f.tool.losFanMode);
  // The fan stands at the point of the right press, 80 east and 40 north of the start, not at the
  // dragged unit, and no unit is recorded for it.
  EXPECT_FLOAT_EQ(f.tool.fanX, fan.fx);
  EXPECT_FLOAT_EQ(f.tool.fanY, fan.fy);
  EXPECT_FALSE(f.tool.losUnit.IsSet());
  f.input.OnRButtonUp(fan);
  // The right button's release neither opens a menu nor ends the drag; the left release below ends
  // both the fan and the drag.
  EXPECT_TRUE(f.host.menus.empty());
  f.input.OnLButtonUp(f.At(x0 + 30.0f, y0));
  EXPECT_FALSE(f.tool.losFanMode);
  EXPECT_FALSE(f.tool.unitDragPending);
  // The unit ends at the left release, 30 east of its start, and not at the last move (20) or at
  // the fan (80).
  EXPECT_NEAR(f.Unit(u)->m_x, x0 + 30.0f, 1.0f);
}

void DeletingTheFirstNodeLeavesOneHoldingNode(InputTest& f) {
  for (int side : {0, 1}) {
    const UnitTriple u = f.Find(side, side == 0 ? "Scout" : "R11");
    CNodeArray* path = f.doc.GetUnitPath(u.unit, u.array, u.side);
    ASSERT_TRUE(path && path->GetSize() >= 2) << side;
    // Clears the modes left by the previous side's pass before path edit and node delete are armed
    // again.
    f.tool.CancelToolModes();
    f.tool.pathEdit = f.tool.nodeDelete = true;
    f.tool.pathUnit = u;
    // The edit works on a copy, so the deletion is checked on `editedPath` while the document's
    // own path serves as the source.
    f.tool.editedPath = std::make_unique<CNodeArray>(*path);
    const CNode* first = f.tool.editedPath->GetAt(0);
    // The coordinates are copied because the press may destroy the node behind `first`; after it
    // the node has to be fetched again.
    const float x = first->m_x, y = first->m_y;
    f.Show(x, y);
    f.input.OnLButtonDown(f.At(x, y));
    ASSERT_EQ(f.tool.editedPath->GetSize(), 1) << side;
    const CNode* node = f.tool.editedPath->GetAt(0);
    EXPECT_FLOAT_EQ(node->m_x, x);
    EXPECT_TRUE(node->HasStop());
    // The computer's sides wait there indefinitely; the player's side stops.
    EXPECT_EQ(node->Orders().FindOrderOfType(qor::node_order::kStartTime) != nullptr, side != 0) << side;
  }
}

void MountWaitingForCargoTakesABandOfMountableUnits(InputTest& f) {
  const UnitTriple team = f.Find(0, "Rifle Team 1");
  const float x = f.Unit(team)->m_x, y = f.Unit(team)->m_y;
  f.Show(x, y);
  // With mount mode on and no cargo chosen yet, the tool waits for cargo, and a band then gathers
  // units to be mounted.
  f.tool.mountMode = true;
  // Open ground beside the team: the press starts a band.
  const MapPoint start = f.FreeNear(x, y), end = f.At(x + 3.0f, y + 3.0f);
  f.input.OnLButtonDown(start);
  // The band runs from free ground south-west of the team to a point 3 units north-east of it, so
  // the team lies inside.
  ASSERT_TRUE(f.tool.rubberBand);
  f.input.OnMouseMove(end);
  f.input.OnLButtonUp(end);
  EXPECT_FALSE(f.tool.rubberBand);
  ASSERT_TRUE(f.tool.cargoList);
  EXPECT_GE(f.tool.cargoList->FindUnit(team.unit, team.array), 0);
  EXPECT_TRUE(f.tool.cargoChosen);
  // Choosing the cargo ends the waiting but not the mode, so both states are checked.
  EXPECT_FALSE(f.tool.MountWaitingForCargo());
  EXPECT_TRUE(f.tool.mountMode);
}

void PressingOnASelectedObstacleMovesTheGroupByItsOffsetFirst(InputTest& f) {
  CQorObstacles* obstacles = f.doc.GetObstacles();
  ASSERT_TRUE(obstacles);
  CObstacle* o = obstacles->GetObstacle(0, 0);
  ASSERT_TRUE(o);
  float ox = 0.0f, oy = 0.0f;
  o->GetPosition(&ox, &oy, false);
  f.Show(ox, oy);
  auto selection = std::make_unique<CTaskOrgArray>();
  selection->m_side = 0;
  // While `obstaclesSelected` is on, the entry's two zeros name an obstacle, the one fetched above
  // with GetObstacle(0, 0), and not a unit.
  selection->AddUnique(std::make_unique<CTaskOrg>(0, 0));
  f.tool.selection = std::move(selection);
  f.tool.selectionFlag = f.tool.obstaclesSelected = true;
  const MapPoint press = f.At(ox + 2.0f, oy + 3.0f);
  // The press is 2 and 3 units off the obstacle's position but must still hit obstacle 0, or the
  // group move would not be what is tested.
  ASSERT_EQ(f.doc.FindObstacleAt(-1, press.fx, press.fy, nullptr), 0);
  f.input.OnLButtonDown(press);
  EXPECT_TRUE(f.tool.obstacleGroupMove);
  float nx = 0.0f, ny = 0.0f;
  o->GetPosition(&nx, &ny, false);
  // The press alone already shifts the group by that offset of (2, 3), so the obstacle's position
  // meets the cursor. Later moves then keep it there: 10 units further east moves it 10.
  EXPECT_NEAR(nx, press.fx, 0.5f);
  EXPECT_NEAR(ny, press.fy, 0.5f);
  // Then it follows the mouse by the steps.
  f.input.OnMouseMove(f.At(press.fx + 10.0f, press.fy));
  o->GetPosition(&nx, &ny, false);
  EXPECT_NEAR(nx, press.fx + 10.0f, 0.5f);
  f.input.OnLButtonUp(f.At(press.fx + 10.0f, press.fy));
  EXPECT_FALSE(f.tool.obstacleGroupMove);
}

// Whether a menu or any of its submenus holds the command.
bool Holds(const qor::PopupMenu& menu, int id) {
  for (int i = 0; i < menu.GetCount(); ++i) {
    const qor::PopupMenu::Item* item = menu.GetItem(i);
    // Descends into each submenu, so a command is found at any depth; a null item is passed over.
    if (item && (item->id == id || (item->popup && Holds(*item->popup, id)))) return true;
  }
  return false;
}

// Counts by asking for targets 0, 1, 2 and so on until one is refused, so it relies on missions
// being numbered without gaps. The coordinates are fetched only because the call needs them.
int MissionCount(CUnit* u) {
  int n = 0;
  float x = 0.0f, y = 0.0f;
  while (u->GetFireMissionTarget(n, &x, &y)) ++n;
  return n;
}

void FireMissionPlansOneMorePerClick(InputTest& f) {
  const UnitTriple gun = f.Find(0, "Hammer");
  f.Show(f.Unit(gun)->m_x, f.Unit(gun)->m_y);
  f.tool.fireMissionMode = true;
  // The first press picks the firing unit and plans nothing; the clicks after it are the targets.
  f.input.OnLButtonDown(f.AtUnit(gun));
  ASSERT_TRUE(f.tool.fireMissionUnitChosen);
  EXPECT_EQ(f.tool.fireMissionUnit.unit, gun.unit);
  // A baseline is taken because the demo's unit may already have missions planned.
  const int before = MissionCount(f.Unit(gun));
  for (int k = 1; k <= 3; ++k) {
    // The targets lie at x = 920, 940 and 960. The unit stays chosen after each one, so no new
    // press on it is needed.
    f.Click(f.At(900.0f + 20.0f * float(k), 1000.0f));
    EXPECT_EQ(MissionCount(f.Unit(gun)), before + k) << k;
    EXPECT_TRUE(f.tool.fireMissionUnitChosen);
  }
}

void UnitDeleteOnOpenGroundStartsNoBand(InputTest& f) {
  f.Show(1300.0f, 1230.0f);
  f.tool.unitDelete = true;
  const int count = f.Units()->GetFriendlyUnits()->GetSize();
  f.input.OnLButtonDown(f.OpenGround());
  EXPECT_FALSE(f.tool.rubberBand);
  EXPECT_TRUE(f.tool.unitDelete);
  EXPECT_EQ(f.Units()->GetFriendlyUnits()->GetSize(), count);
  // No question was asked either: a press that hits no unit leaves the delete mode armed and the
  // unit count as it was.
  EXPECT_TRUE(f.demo.app.messages.empty());
}

void NineUnitsUnderTheCursorGiveAPickListOfEight(InputTest& f) {
  const float x = 1300.0f, y = 1230.0f;
  const CUnitArray* list = f.Units()->GetFriendlyUnits();
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(list->GetAt(i));
    // Friendly units 0 to 8 are stacked on one point, one more than the pick list can hold.
    f.Place({0, 0, i}, x, y);
  }
  f.Show(x, y);
  f.RightClick(f.At(x, y));
  ASSERT_EQ(f.host.menuIds.size(), 1u);
  std::vector<int> ids;
  // The menu must hold eight consecutive command ids from `kUnitPick1` to `kUnitPick1 + 7`; the
  // ninth unit gets no entry.
  for (int i = 0; i < 8; ++i) ids.push_back(bid::kUnitPick1 + i);
  EXPECT_EQ(f.host.menuIds[0], ids);
  ASSERT_TRUE(f.tool.unitPickList);
  EXPECT_EQ(f.host.menuAt[0], std::make_pair(40, 30));
}

void ARightPressThatActedOpensNoMenu(InputTest& f) {
  const UnitTriple u = f.Find(0, "A11");
  f.Show(f.Unit(u)->m_x, f.Unit(u)->m_y);
  f.tool.orderTools = 0x1;  // Stop, a direct order tool
  f.input.OnRButtonDown(f.AtUnit(u));
  EXPECT_EQ(f.tool.orderTools, 0);
  // The press used up the order tool and sets this flag; the release consumes it in place of
  // opening a menu. It therefore holds back one menu and not the next.
  EXPECT_TRUE(f.tool.suppressNextMenu);
  f.input.OnRButtonUp(f.AtUnit(u));
  EXPECT_TRUE(f.host.menus.empty());
  EXPECT_FALSE(f.tool.suppressNextMenu);
  // The next right click opens the unit's menu.
  f.RightClick(f.AtUnit(u));
  EXPECT_EQ(f.host.menus.size(), 1u);
}

void FieldOfFireWithoutAUnitOnOpenGroundDoesNothing(InputTest& f) {
  f.Show(1300.0f, 1230.0f);
  // Cleared just before the click, so that a set flag afterwards could come only from the click.
  f.doc.SetModifiedFlag(false);
  f.tool.fieldOfFireTool = true;
  f.RightClick(f.OpenGround());
  EXPECT_TRUE(f.host.menus.empty());
  EXPECT_FALSE(f.doc.IsModified());
  // The tool stays armed with no unit chosen, so the user can still click one.
  EXPECT_TRUE(f.tool.fieldOfFireTool);
  EXPECT_FALSE(f.tool.fieldOfFireUnit.IsSet());
}

void GroupKeyStoresAndRecallsWhatIsLeft(InputTest& f) {
  const UnitTriple a = f.Find(0, "A11"), b = f.Find(0, "A12");
  ASSERT_TRUE(f.input.AddUnitToSelection(a.unit, a.array, a.side));
  ASSERT_TRUE(f.input.AddUnitToSelection(b.unit, b.array, b.side));
  // The last argument tells storing from recalling: true stores the selection under the digit,
  // false further down brings it back.
  EXPECT_TRUE(f.input.OnKeyDown(qor::ViewKey::kDigit, 0, true));
  f.input.ClearSelection();
  // The survivor is remembered by name, since deleting another unit may change the indices in the
  // list.
  const std::string survivor = f.Unit(a)->m_name;
  // Answers for the messages of the deletion, queued before it starts because there is no user to
  // reply.
  f.demo.app.AnswerMessages({qor::MsgResult::Yes, qor::MsgResult::Yes, qor::MsgResult::Ok});
  ASSERT_TRUE(f.doc.DeleteUnitAt(b.unit, b.array, b.side));
  EXPECT_TRUE(f.input.OnKeyDown(qor::ViewKey::kDigit, 0, false));
  ASSERT_TRUE(f.tool.selection);
  // The group was stored with two units; the recall leaves out the deleted one instead of failing
  // or pointing at another unit.
  ASSERT_EQ(f.tool.selection->GetSize(), 1);
  const CTaskOrg* entry = f.tool.selection->GetAt(0);
  EXPECT_EQ(f.Units()->GetUnit(entry->m_unitIndex, entry->m_unitArrayIndex, 0)->m_name, survivor);
}

void EscapeIsDisabledWhileTheUnitsAreBusy(InputTest& f) {
  f.tool.rubberBand = true;
  // The busy flag is set by hand to block Escape. Both the enabled check and the command itself
  // must refuse, and the band must survive until the flag is back at 0.
  f.Units()->m_builderBusy = 1;
  EXPECT_FALSE(f.input.IsCommandEnabled(bid::kEscape));
  EXPECT_FALSE(f.input.RunPickOrEscape(bid::kEscape));
  EXPECT_TRUE(f.tool.rubberBand);
  f.Units()->m_builderBusy = 0;
  ASSERT_TRUE(f.input.IsCommandEnabled(bid::kEscape));
  EXPECT_TRUE(f.input.RunPickOrEscape(bid::kEscape));
  EXPECT_FALSE(f.tool.rubberBand);
}

// A script runs only if it has a row here. The function at the end names each test after its row,
// giving Rows/InputScripts.Play/ followed by the row's name.
INSTANTIATE_TEST_SUITE_P(
    Rows, InputScripts,
    ::testing::Values(
        ScriptRow{"ShiftClickOnAnotherSideAddsNothing", ShiftClickOnAnotherSideAddsNothing},
        ScriptRow{"RightClickDuringADragShowsTheFanUntilRelease",
                  RightClickDuringADragShowsTheFanUntilRelease},
        ScriptRow{"DeletingTheFirstNodeLeavesOneHoldingNode", DeletingTheFirstNodeLeavesOneHoldingNode},
        ScriptRow{"MountWaitingForCargoTakesABandOfMountableUnits",
                  MountWaitingForCargoTakesABandOfMountableUnits},
        ScriptRow{"PressingOnASelectedObstacleMovesTheGroupByItsOffsetFirst",
                  PressingOnASelectedObstacleMovesTheGroupByItsOffsetFirst},
        ScriptRow{"FireMissionPlansOneMorePerClick", FireMissionPlansOneMorePerClick},
        ScriptRow{"UnitDeleteOnOpenGroundStartsNoBand", UnitDeleteOnOpenGroundStartsNoBand},
        ScriptRow{"NineUnitsUnderTheCursorGiveAPickListOfEight", NineUnitsUnderTheCursorGiveAPickListOfEight},
        ScriptRow{"ARightPressThatActedOpensNoMenu", ARightPressThatActedOpensNoMenu},
        ScriptRow{"FieldOfFireWithoutAUnitOnOpenGroundDoesNothing",
                  FieldOfFireWithoutAUnitOnOpenGroundDoesNothing},
        ScriptRow{"GroupKeyStoresAndRecallsWhatIsLeft", GroupKeyStoresAndRecallsWhatIsLeft},
        ScriptRow{"EscapeIsDisabledWhileTheUnitsAreBusy", EscapeIsDisabledWhileTheUnitsAreBusy}),
    [](const ::testing::TestParamInfo<ScriptRow>& info) { return std::string(info.param.name); });

// --- context targets and the pick lists' commands ----------------------------------------------------

TEST_F(InputTest, EscapeWithoutAUnitsComponentDoesNothing) {
  CQorsmithDoc empty;
  // Replaces the demo that SetUp gave to the input; a document that has opened no scenario has no
  // units component.
  input.SetDocument(&empty);
  tool.unitDelete = true;
  EXPECT_FALSE(input.IsCommandEnabled(bid::kEscape));
  EXPECT_FALSE(input.RunPickOrEscape(bid::kEscape));
  EXPECT_TRUE(tool.unitDelete);
}

TEST_F(InputTest, PickListCommandsWithoutAPendingListOrPastItsEndDoNothing) {
  EXPECT_FALSE(input.RunPickOrEscape(bid::kUnitPick1));
  EXPECT_FALSE(input.RunPickOrEscape(bid::kHierarchyPick1 + 2));
  // A hierarchy list of two: H3 finds nothing, and the list is gone.
  tool.hierarchyPickList = {{"1 Platoon", 0}, {"2 Platoon", 0}};
  tool.hierarchyPickPending = true;
  // The list has entries 0 and 1, so offset 2 is past its end. The command reports false, yet the
  // pending list is used up all the same.
  EXPECT_FALSE(input.RunPickOrEscape(bid::kHierarchyPick1 + 2));
  EXPECT_FALSE(tool.hierarchyPickPending);
  EXPECT_TRUE(tool.hierarchyPickList.empty());
  EXPECT_TRUE(host.menus.empty());
}

TEST_F(InputTest, AContextUnitDeletedAfterItsMenuIsNotFoundAgain) {
  const UnitTriple u = Find(0, "A13");
  Show(Unit(u)->m_x, Unit(u)->m_y);
  RightClick(AtUnit(u));
  ASSERT_EQ(host.menus.size(), 1u);
  // The right click remembered the unit for the menu's commands, which look it up through
  // ContextUnit when they run.
  EXPECT_EQ(input.ContextUnit(), Unit(u));
  demo.app.AnswerMessages({qor::MsgResult::Yes, qor::MsgResult::Yes, qor::MsgResult::Ok});
  ASSERT_TRUE(doc.DeleteUnitAt(u.unit, u.array, u.side));
  // Null is wanted here, and not whichever unit may now stand at the deleted one's index.
  EXPECT_EQ(input.ContextUnit(), nullptr);
}

TEST_F(InputTest, TheUnitMenuOfACarrierHasMountAndDismount) {
  const UnitTriple carrier = Find(0, "Badger 1");
  std::unique_ptr<qor::PopupMenu> menu = input.BuildUnitMenu(*Unit(carrier));
  // Borrowed from `menu`, which owns it and must outlive it.
  const qor::PopupMenu* first = menu->GetSubMenu(0);
  ASSERT_TRUE(first);
  EXPECT_TRUE(Holds(*first, bid::kUnitMenuMount));
  EXPECT_TRUE(Holds(*first, bid::kUnitMenuDismount));
  EXPECT_TRUE(Holds(*first, bid::kUnitMenuLockedInvisible));
  std::unique_ptr<qor::PopupMenu> tankMenu = input.BuildUnitMenu(*Unit(Find(0, "A11")));
  // The carrier's commands were looked for in the first submenu, but their absence from the tank's
  // menu is checked through the whole tree.
  EXPECT_FALSE(Holds(*tankMenu, bid::kUnitMenuMount));
  EXPECT_TRUE(Holds(*tankMenu, bid::kUnitMenuPathEdit));
}

TEST_F(InputTest, MovesShowTheUnitTipElseTheMapPosition) {
  const UnitTriple u = Find(0, "A11");
  Show(Unit(u)->m_x, Unit(u)->m_y);
  input.OnMouseMove(OpenGround());
  // Copied because the next move overwrites the host's status text. The unit's tip is then checked
  // just for being different and not empty, which ties the test to no wording.
  const std::string ground = host.status;
  EXPECT_EQ(ground, Map()->MapPositionText(OpenGround().px, OpenGround().py));
  input.OnMouseMove(AtUnit(u));
  EXPECT_NE(host.status, ground);
  EXPECT_FALSE(host.status.empty());
}

TEST_F(InputTest, WithoutAMapEveryHandlerPassesTheEventOn) {
  CQorsmithDoc empty;
  input.SetDocument(&empty);
  MapPoint p;
  // False means the event was not handled. A default point is enough, as there is no map to place
  // it on.
  EXPECT_FALSE(input.OnLButtonDown(p));
  EXPECT_FALSE(input.OnMouseMove(p));
  EXPECT_FALSE(input.OnLButtonUp(p));
  EXPECT_FALSE(input.OnRButtonDown(p));
  EXPECT_FALSE(input.OnRButtonUp(p));
  EXPECT_FALSE(qor::MakeMapPoint(nullptr, 1, 1, &p));
}

TEST_F(InputTest, ABandSelectsUnitsThenObstaclesThenHoles) {
  // Units first.
  const UnitTriple u = Find(0, "A11");
  const float x = Unit(u)->m_x, y = Unit(u)->m_y;
  Show(x, y);
  input.OnLButtonDown(FreeNear(x, y));
  input.OnMouseMove(At(x + 3.0f, y + 3.0f));
  input.OnLButtonUp(At(x + 3.0f, y + 3.0f));
  ASSERT_TRUE(tool.selection);
  EXPECT_FALSE(tool.obstaclesSelected);
  EXPECT_GE(tool.selection->FindUnit(u.unit, u.array), 0);
  // Over an obstacle and no unit: the obstacles.
  float ox = 0.0f, oy = 0.0f;
  // Obstacle 0 of array 0 is the one that the selection is searched for below.
  doc.GetObstacles()->GetObstacle(0, 0)->GetPosition(&ox, &oy, false);
  // Units near it move away, so that the band holds the obstacle alone.
  for (int side : {0, 1}) {
    const CUnitArray* list = side == 0 ? Units()->GetFriendlyUnits() : Units()->GetPlan(1, 0);
    for (int k = 0; k < list->GetSize(); ++k) {
      const CUnit* near = list->GetAt(k);
      // The band reaches 30 by 90 units from the obstacle, so clearing 60 by 120 leaves 30 units
      // to spare on every side. Units within that range go 300 units east.
      if (std::abs(near->m_x - ox) < 60.0f && std::abs(near->m_y - oy) < 120.0f) {
        ASSERT_TRUE(doc.MoveUnitTo(k, 0, side, ox + 300.0f, oy, false));
      }
    }
  }
  Show(ox, oy);
  input.OnLButtonDown(At(ox - 30.0f, oy - 90.0f));
  // No move comes between press and release, so the release point alone must complete the band.
  input.OnLButtonUp(At(ox + 30.0f, oy + 90.0f));
  ASSERT_TRUE(tool.selection);
  EXPECT_TRUE(tool.obstaclesSelected);
  // FindUnit compares the entry's two indices, which name an obstacle here because
  // `obstaclesSelected` is on.
  EXPECT_GE(tool.selection->FindUnit(0, 0), 0);
  input.ClearSelection();
  EXPECT_FALSE(tool.obstaclesSelected);
}

}  // namespace

namespace {

TEST_F(InputTest, EndingAPathEditAppliesThePathUnlessTheScenarioIsBeingReplaced) {
  const UnitTriple u = Find(0, "Scout");
  const int nodes = doc.GetUnitPath(u.unit, u.array, u.side)->GetSize();
  ASSERT_GE(nodes, 2);
  // The replacing pass has to come first: it leaves the document's path whole, while the second
  // pass cuts it to one node and would spoil the comparison with `nodes`.
  for (bool replacing : {true, false}) {
    tool.pathEdit = true;
    tool.pathUnit = u;
    tool.editedPath = std::make_unique<CNodeArray>(*doc.GetUnitPath(u.unit, u.array, u.side));
    // Shortens the edited copy to a single node, so the path's length tells whether the edit was
    // applied: 1 if it was, at least 2 if not.
    tool.editedPath->ResetToPoint(Unit(u)->m_x, Unit(u)->m_y, false);
    // Makes the input let go of the scenario's objects, after which ending the mode must not write
    // the edited path back.
    if (replacing) input.ForgetScenarioObjects();
    input.CancelToolModes(false);
    EXPECT_FALSE(tool.pathEdit);
    EXPECT_EQ(doc.GetUnitPath(u.unit, u.array, u.side)->GetSize(), replacing ? nodes : 1) << replacing;
  }
}

// A computer side's mine layer is asked when to lay; Cancel lays nothing,
// and the friendly side is not asked.
TEST_F(InputTest, AnEnemyMineLayerIsAskedItsLayingTime) {
  const UnitTriple own = Find(0, "Mine Layer");
  CUnitArray* enemies = Units()->GetPlan(1, 0);
  ASSERT_NE(enemies, nullptr);
  auto copy = std::make_unique<CUnit>(*Unit(own));
  // The layer for side 1 is made by copying the friendly one and changing its side. Add takes over
  // the copy and returns its index, which completes the triple.
  copy->SetSide(1);
  const UnitTriple layer{1, 0, enemies->Add(std::move(copy))};
  auto* cap =
      dynamic_cast<CUCapMineLayer*>(Unit(layer)->m_capabilities->FindCapability(qor::vcap::kMineLayer));
  ASSERT_NE(cap, nullptr);
  const MapPoint target = FreeNear(Unit(layer)->m_x, Unit(layer)->m_y - 40.0f);
  auto lay = [&](const UnitTriple& u) {
    // The mode and the layer are set anew for each call, so every laying starts from the same
    // state whatever the last one left.
    tool.deployMinesMode = true;
    tool.mineLayer = u;
    input.OnLButtonDown(target);
    input.OnLButtonUp(target);
  };
  demo.app.AnswerDialogs({[](qor::DialogController& d) { d.PressCancel(); }});
  lay(layer);
  EXPECT_EQ(demo.app.dialogsRun.size(), 1u);
  EXPECT_EQ(cap->m_deployTime.GetTotalSeconds(), 0);
  EXPECT_EQ(cap->m_isDeploying, 0) << "cancelled: nothing laid";
  demo.app.AnswerDialogs({[](qor::DialogController& d) {
    d.SetControlText(CTimeEntryDialog::kHours, "2");
    d.SetControlText(CTimeEntryDialog::kMinutes, "30");
    d.PressOK();
  }});
  lay(layer);
  // 2 hours and 30 minutes are 2 * 3600 + 30 * 60 = 9000 seconds.
  EXPECT_EQ(cap->m_deployTime.GetTotalSeconds(), 9000);
  const size_t asked = demo.app.dialogsRun.size();
  lay(own);
  EXPECT_EQ(demo.app.dialogsRun.size(), asked) << "the friendly side lays when played";
}

// In path edit a right click on a node without a Stop gives it one; a
// computer side's unit is then asked when to start from it, and Cancel
// leaves the bare Stop. A second click takes the Stop (and the Start Time)
// away again.
TEST_F(InputTest, ARightClickedStopOfAComputerSideAsksItsStartTime) {
  struct Case {
    const char* name;
    int side;
    int answer;          // 0 no dialog expected, 1 Cancel, 2 OK with 1:30:00
    int64_t startAfter;  // -1: no Start Time
  };
  const Case cases[] = {
      {"the friendly side is not asked", 0, 0, -1},
      {"an enemy stop, cancelled", 1, 1, -1},
      {"an enemy stop with a start time", 1, 2, 5400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UnitTriple u = Find(c.side, c.side == 0 ? "Scout" : "R11");
    const CNodeArray* path = doc.GetUnitPath(u.unit, u.array, u.side);
    ASSERT_TRUE(path && path->GetSize() >= 2);
    tool.CancelToolModes();
    tool.pathEdit = true;
    tool.pathUnit = u;
    tool.editedPath = std::make_unique<CNodeArray>(*path);
    // Points into `editedPath`, so it stays valid only while that copy and this node exist. The
    // checks after both clicks read it.
    CNode* node = tool.editedPath->GetAt(1);
    // Both orders are removed first, so that each case starts from a bare node whatever the demo's
    // path holds there.
    node->RemoveNodeOrders(qor::node_order::kStop);
    node->RemoveNodeOrders(qor::node_order::kStartTime);
    Show(node->m_x, node->m_y);
    doc.SetModifiedFlag(false);
    const int answer = c.answer;
    if (answer != 0) {
      demo.app.AnswerDialogs({[answer](qor::DialogController& d) {
        if (answer == 1) return d.PressCancel();
        d.SetControlText(CTimeEntryDialog::kHours, "1");
        d.SetControlText(CTimeEntryDialog::kMinutes, "30");
        EXPECT_TRUE(d.PressOK());
      }});
    }
    // Dialogs add up over the cases, so each case compares with the count taken just before its
    // own click.
    const size_t asked = demo.app.dialogsRun.size();
    const MapPoint at = At(node->m_x, node->m_y);
    RightClick(at);
    EXPECT_TRUE(node->HasStop());
    EXPECT_EQ(demo.app.dialogsRun.size(), asked + (c.answer != 0 ? 1u : 0u));
    // A missing Start Time is read as -1, which keeps it apart from a start at 0 seconds. An entry
    // of 1:30 gives 3600 + 1800 = 5400.
    const CNOrdStartTime* start = node->Orders().FirstStartTime();
    EXPECT_EQ(start ? start->m_startTime.GetTotalSeconds() : -1, c.startAfter);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(host.menus.empty()) << "the press acted: no menu follows";

    RightClick(at);
    EXPECT_FALSE(node->HasStop());
    EXPECT_EQ(node->Orders().FirstStartTime(), nullptr);
    EXPECT_EQ(demo.app.dialogsRun.size(), asked + (c.answer != 0 ? 1u : 0u)) << "taking a Stop asks nothing";
  }
}

}  // namespace

TEST_F(InputTest, AnOrderDatumBeingEnteredOnTheMapTakesEveryLeftButtonEvent) {
  const UnitTriple tank = Find(0, "A11");
  CUnit* unit = Unit(tank);
  const float x = unit->m_x, y = unit->m_y;
  Show(x, y);
  const MapPoint at = AtUnit(tank);
  const MapPoint to = At(x + 30.0f, y - 20.0f);
  demo.app.mapInputState = true;
  // Armed on purpose: if the press on the unit reached the tool modes, the delete mode would act
  // on it and the checks below would show it.
  tool.unitDelete = true;
  const int refreshes = host.refreshes;
  input.OnLButtonDown(at);
  input.OnMouseMove(to);
  input.OnLButtonUp(to);
  ASSERT_EQ(demo.app.mapInputMice.size(), 3u);
  // The kinds passed on for press, move and release, in the order the events are sent.
  const int kinds[] = {1, 2, 4};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(demo.app.mapInputMice[i].kind, kinds[i]);
  EXPECT_FLOAT_EQ(demo.app.mapInputMice[0].x, at.fx);
  EXPECT_FLOAT_EQ(demo.app.mapInputMice[2].y, to.fy);
  EXPECT_EQ(Unit(tank), unit) << "the delete mode never saw the press";
  EXPECT_FALSE(tool.rubberBand);
  // Each of the three events must ask for at least one refresh; more are allowed.
  EXPECT_GE(host.refreshes, refreshes + 3);

  // Out of map-input state the press is the view's again.
  demo.app.mapInputState = false;
  // The same press now reaches the delete mode, whose question needs an answer ready; No keeps the
  // unit.
  demo.app.AnswerMessages({qor::MsgResult::No});
  input.OnLButtonDown(at);
  // Still three: the fourth event was not passed to the application.
  EXPECT_EQ(demo.app.mapInputMice.size(), 3u);
  EXPECT_FALSE(demo.app.messages.empty()) << "unit delete mode asked about the unit hit";
}
