// The map view's AI help-map and terrain tools without a window, on the
// bundled demo: the Map menu commands arm them, clicks, moves, keys and the
// right button carry them out, and the map's lists show what they made.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/mapedit/ai_terrain_clipboard.h"
#include "builder/mapedit/map_commands.h"
#include "builder/view/builder_input.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/ai_terrain_builder_dialogs.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_dialogs.h"
#include "model/battlefield/terrain_type.h"
#include "model/forces/popup_menu.h"
#include "model/scenario/qor_units.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

namespace bid = qor::bid;
using qor::DialogController;
using qor::MapPoint;
using qor::MsgResult;
using qor::ViewKey;
using Points = std::initializer_list<std::pair<float, float>>;

// The drawing, scrolling and command calls do nothing here. TrackMenu counts the popup menus asked
// for and picks no command, so a test can show that a right click was taken by a tool or an
// object's dialog instead of opening a menu.
class Host : public qor::BuilderInputHost {
 public:
  void RefreshView() override {}
  void SetToolBarMode(int) override {}
  void SetStatusText(const std::string&) override {}
  int TrackMenu(const qor::PopupMenu&, int, int) override {
    ++menus;
    return 0;
  }
  void RunCommand(int) override {}
  void Scroll(ViewKey) override {}
  bool CenterOnMapPoint(float, float) override { return true; }
  Echelons GetEchelons() const override { return echelons; }
  int menus = 0;
  Echelons echelons{true, false, false, true};
};

// The tests act through input and read the outcome from three places: the mode flags in tool, the
// lists behind help and terrain, and the document's modified flag. The two raw pointers lead into
// the map of the open document, so they hold only while doc keeps that map.
class MapToolsTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    input.SetDocument(&doc);
    // These are fetched after the open, since the accessors give what the document holds at that
    // moment.
    demo.app.database = doc.GetDatabase();
    demo.app.gameMap = doc.GetGameMap();
    demo.app.unitsComponent = doc.GetUnits();
    demo.app.documentServices = &doc;
    // A scenario without a help map gets a new one, and one that has objects keeps them. This is
    // why the tests count from a size taken at their start and not from zero.
    help = Map()->GetAIHelpMap() ? Map()->GetAIHelpMap() : Map()->NewAIHelpMap();
    ASSERT_NE(help, nullptr);
    terrain = Map()->GetElevationMap()->GetTerrain();
    ASSERT_NE(terrain, nullptr);
    // At least one type is needed: the tests pick the last type by size minus one and build an
    // area of type 0.
    ASSERT_FALSE(terrain->m_types.IsEmpty());
    // Cleared last, so that a modified document later on is the work of the tool under test.
    doc.SetModifiedFlag(false);
  }
  CQorGameMap* Map() { return doc.GetGameMap(); }
  // A fatal assertion cannot be used in a function that returns a value, so a point the map
  // refuses is recorded as a failure and the test runs on with what p holds.
  MapPoint At(float x, float y) {
    MapPoint p;
    EXPECT_TRUE(qor::MakeMapPointAt(Map(), x, y, &p));
    return p;
  }
  // Press and release fall on the same point with no move between them, so a tool that follows the
  // mouse has to take its final position from the click itself.
  void Click(float x, float y) {
    input.OnLButtonDown(At(x, y));
    input.OnLButtonUp(At(x, y));
  }
  void RightClick(float x, float y) {
    input.OnRButtonDown(At(x, y));
    input.OnRButtonUp(At(x, y));
  }
  // A point near the objects the tests draw where neither the help map
  // nor the terrain has anything.
  std::pair<float, float> Empty() {
    // The search widens in steps of 25 from (1500, 1500): at d = 50 it tries (1550, 1500), (1500,
    // 1550) and (1450, 1500). It looks at the lists as they are now, so call it after the test's
    // own objects have been added.
    for (float d = 0.0f; d < 3000.0f; d += 25.0f) {
      for (auto [x, y] : Points{{1500.0f + d, 1500.0f}, {1500.0f, 1500.0f + d}, {1500.0f - d, 1500.0f}}) {
        if (!help->FindTopmostAt(x, y) && !terrain->GetTerrainAt(x, y)) return {x, y};
      }
    }
    // The failure is recorded without stopping, and the fallback point below only lets the caller
    // finish.
    ADD_FAILURE() << "no empty ground";
    return {1500.0f, 1500.0f};
  }
  // A square region of the help map, drawn as the tool draws it.
  void AddRegion(const std::string& name, float x, float y, float size) {
    auto region = std::make_unique<CAITerrainRegion>();
    region->SetName(name);
    // With a size of 100 at (1200, 1150) the corners added are (1200, 1150), (1300, 1150), (1300,
    // 1250) and (1200, 1250), in order round the square.
    for (auto [dx, dy] : Points{{0.0f, 0.0f}, {size, 0.0f}, {size, size}, {0.0f, size}})
      region->AddPoint(x + dx, y + dy);
    // A refusal returns from this helper before Add, so no unfinished region reaches the help map.
    // The calling test itself is not stopped and would go on without the region.
    ASSERT_TRUE(region->RemoveLastPoint());
    help->Add(std::move(region));
  }
  // Answers the type chooser by the text of its row. The cast to a reference throws if another
  // dialog opens in its place, so the answers must be queued in the order in which the dialogs
  // appear.
  static std::function<void(DialogController&)> ChooseKind(const char* kind) {
    return [kind](DialogController& d) {
      // If no row has this text, the assertion leaves the lambda before OK is pressed.
      ASSERT_TRUE(dynamic_cast<CListChoiceDialog&>(d).SelectRowText(kind));
      d.PressOK();
    };
  }
  // Types a name into the given control and accepts the dialog. Any dialog with a text control
  // will do, which is why the control's id is passed in.
  static std::function<void(DialogController&)> Named(int control, const char* name) {
    return [control, name](DialogController& d) {
      d.SetControlText(control, name);
      d.PressOK();
    };
  }

  // The order of these members matters. The input is built from tool and host, so it comes after
  // them and is destroyed before them, and the document goes before the demo it was opened from.
  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  qor::BuilderToolState tool;
  Host host;
  qor::BuilderInput input{tool, host};
  CAITerrainArray* help = nullptr;
  CTerrainArray* terrain = nullptr;
};

// --- AI help map ----------------------------------------------------------------------------------

TEST_F(MapToolsTest, AnAIRegionDrawnByClicksJoinsTheHelpMapOnSpaceAndATooSmallOneIsDropped) {
  // New objects are appended, so the old size is also the index of the first object made here.
  const int before = help->GetSize();
  ASSERT_TRUE(input.IsMapToolEnabled(bid::kMapAiHelpMapNew));
  // The chooser opens first and the name dialog of the chosen kind second, and the answers are
  // used up in that order.
  demo.app.AnswerDialogs({ChooseKind("Region"), Named(CAITerrainRegionDialog::kName, "copse")});
  ASSERT_TRUE(input.StartMapTool(bid::kMapAiHelpMapNew));
  ASSERT_TRUE(tool.aiNew);
  // Drawing is a tool mode: the other map tools wait, New can end it.
  EXPECT_TRUE(input.IsToolModeActive());
  EXPECT_FALSE(input.IsMapToolEnabled(bid::kMapTerrainNew));
  EXPECT_TRUE(input.IsMapToolEnabled(bid::kMapAiHelpMapNew));
  EXPECT_TRUE(input.IsMapToolChecked(bid::kMapAiHelpMapNew));

  Click(1200.0f, 1150.0f);
  EXPECT_TRUE(tool.aiPointAdded);
  Click(1400.0f, 1150.0f);
  Click(1400.0f, 1350.0f);
  // The moving point follows the mouse.
  input.OnMouseMove(At(1210.4f, 1339.6f));
  const auto& drawn = dynamic_cast<CAITerrainRegion&>(*tool.newAIObject);
  // The position is rounded to the nearest whole number, not cut off: 1210.4 becomes 1210 and
  // 1339.6 becomes 1340, where truncation would give 1339.
  EXPECT_EQ(drawn.m_points.back().x, 1210);
  EXPECT_EQ(drawn.m_points.back().y, 1340);

  // Space finishes the region without the moving point. Three clicks fixed three corners and the
  // fourth point was still on the mouse, so three points remain.
  EXPECT_TRUE(input.OnKeyDown(ViewKey::kSpace, 0, false));
  EXPECT_FALSE(tool.aiNew);
  EXPECT_EQ(tool.newAIObject, nullptr);
  ASSERT_EQ(help->GetSize(), before + 1);
  const auto* made = dynamic_cast<const CAITerrainRegion*>(help->GetAt(before));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetName(), "copse");
  EXPECT_EQ(made->m_points.size(), 3u);
  // The finished triangle has the corners (1200, 1150), (1400, 1150) and (1400, 1350). At x = 1350
  // its slanted side is at y = 1300, so y = 1200 lies inside.
  EXPECT_TRUE(made->HitTest(1350.0f, 1200.0f));
  EXPECT_TRUE(doc.IsModified());

  // Two points make no region: Space drops it.
  doc.SetModifiedFlag(false);
  demo.app.AnswerDialogs({ChooseKind("Region"), Named(CAITerrainRegionDialog::kName, "sliver")});
  input.StartMapTool(bid::kMapAiHelpMapNew);
  Click(1200.0f, 1150.0f);
  Click(1400.0f, 1150.0f);
  input.OnKeyDown(ViewKey::kSpace, 0, false);
  // The list still holds just the copse from above, and the dropped region leaves the modified
  // flag alone.
  EXPECT_EQ(help->GetSize(), before + 1);
  EXPECT_FALSE(tool.aiNew);
  EXPECT_FALSE(doc.IsModified());

  // Cancelling the type chooser arms nothing.
  demo.app.AnswerDialogs({[](DialogController& d) { d.PressCancel(); }});
  input.StartMapTool(bid::kMapAiHelpMapNew);
  EXPECT_FALSE(tool.aiNew);
}

TEST_F(MapToolsTest, TabAddsARouteThroughARegionSetsARoutesWidthAndARefusedStepDropsTheObject) {
  const int before = help->GetSize();
  // A region finished by Tab takes a route; the next clicks draw the route.
  demo.app.AnswerDialogs({ChooseKind("Region"), Named(CAITerrainRegionDialog::kName, "valley"),
                          Named(CAITerrainRouteDialog::kName, "track")});
  input.StartMapTool(bid::kMapAiHelpMapNew);
  for (auto [x, y] : Points{{1200.0f, 1150.0f}, {1400.0f, 1150.0f}, {1400.0f, 1350.0f}}) Click(x, y);
  input.OnMouseMove(At(1210.0f, 1340.0f));
  // The mode stays on after Tab, but the object being drawn is now the route, whose name dialog
  // takes the third queued answer.
  EXPECT_TRUE(input.OnKeyDown(ViewKey::kTab, 0, false));
  ASSERT_TRUE(tool.aiNew);
  Click(1250.0f, 1200.0f);
  Click(1350.0f, 1300.0f);
  input.OnKeyDown(ViewKey::kSpace, 0, false);
  // Region and route together add one entry to the help map, because the route is kept in the
  // region's own list of sub-objects.
  ASSERT_EQ(help->GetSize(), before + 1);
  const auto& region = dynamic_cast<const CAITerrainRegion&>(*help->GetAt(before));
  // The corner that was on the mouse at (1210, 1340) went when Tab finished the region, so the
  // clicks for the route did not lengthen its outline.
  EXPECT_EQ(region.m_points.size(), 3u);
  ASSERT_EQ(region.m_subObjects->GetSize(), 1);
  const auto& route = dynamic_cast<const CAITerrainRoute&>(*region.m_subObjects->GetAt(0));
  EXPECT_EQ(route.GetName(), "track");
  EXPECT_EQ(route.m_points.size(), 2u);

  // On a route Tab asks the width of the legs still to be drawn.
  demo.app.AnswerDialogs(
      {ChooseKind("Route"), Named(CAITerrainRouteDialog::kName, "road"), [](DialogController& d) {
         d.SetControlText(CEnterNumberDialog::kValue, "120");
         d.PressOK();
       }});
  input.StartMapTool(bid::kMapAiHelpMapNew);
  Click(1200.0f, 1150.0f);
  input.OnKeyDown(ViewKey::kTab, 0, false);
  ASSERT_TRUE(tool.aiNew);
  EXPECT_EQ(dynamic_cast<CAITerrainRoute&>(*tool.newAIObject).m_currentValue, 120);
  // Gives up the unfinished road, so it never joins the list and the count at the end of the test
  // is still one above the start.
  input.CancelToolModes(false);

  // A region of one point cannot be finished: Tab gives it up.
  demo.app.AnswerDialogs({ChooseKind("Region"), Named(CAITerrainRegionDialog::kName, "dot")});
  input.StartMapTool(bid::kMapAiHelpMapNew);
  Click(1200.0f, 1150.0f);
  input.OnKeyDown(ViewKey::kTab, 0, false);
  EXPECT_FALSE(tool.aiNew);
  EXPECT_EQ(tool.newAIObject, nullptr);
  EXPECT_EQ(help->GetSize(), before + 1);
}

TEST_F(MapToolsTest, AIDeleteTakesTheTopmostObjectAndStaysOnUntilAClickHitsNothing) {
  const int before = help->GetSize();
  AddRegion("lower", 1200.0f, 1150.0f, 200.0f);
  // Both squares hold the point (1300, 1250): the lower one spans 1200 to 1400 by 1150 to 1350,
  // this one 1250 to 1350 by 1200 to 1300. The object added last counts as the topmost.
  AddRegion("upper", 1250.0f, 1200.0f, 100.0f);
  const auto [ex, ey] = Empty();
  ASSERT_TRUE(input.IsMapToolEnabled(bid::kMapAiHelpMapDelete));
  input.StartMapTool(bid::kMapAiHelpMapDelete);
  ASSERT_TRUE(tool.aiDelete);
  // Each hit asks for confirmation, so two deletes need two answers. The later click on empty
  // ground asks nothing.
  demo.app.AnswerMessages({MsgResult::Yes, MsgResult::Yes});
  Click(1300.0f, 1250.0f);
  ASSERT_EQ(help->GetSize(), before + 1);
  EXPECT_EQ(help->GetAt(before)->GetName(), "lower");
  EXPECT_TRUE(tool.aiDelete);
  EXPECT_TRUE(doc.IsModified());
  Click(1300.0f, 1250.0f);
  EXPECT_EQ(help->GetSize(), before);
  EXPECT_TRUE(tool.aiDelete);
  Click(ex, ey);
  EXPECT_FALSE(tool.aiDelete);

  // A No keeps the object and ends the tool; choosing the command again
  // while it is armed switches it off.
  AddRegion("kept", 1200.0f, 1150.0f, 200.0f);
  input.StartMapTool(bid::kMapAiHelpMapDelete);
  demo.app.AnswerMessages({MsgResult::No});
  Click(1300.0f, 1250.0f);
  EXPECT_EQ(help->GetSize(), before + 1);
  EXPECT_FALSE(tool.aiDelete);
  input.StartMapTool(bid::kMapAiHelpMapDelete);
  input.StartMapTool(bid::kMapAiHelpMapDelete);
  EXPECT_FALSE(tool.aiDelete);
}

TEST_F(MapToolsTest, AICopyThenPastePlacesACopyAtTheClickAndARightClickEditsTheObject) {
  const int before = help->GetSize();
  AddRegion("wood", 1200.0f, 1150.0f, 100.0f);
  const auto [ex, ey] = Empty();
  EXPECT_FALSE(input.IsMapToolEnabled(bid::kMapAiHelpMapPaste));
  input.StartMapTool(bid::kMapAiHelpMapCopy);
  // A miss keeps the tool waiting.
  Click(ex, ey);
  EXPECT_TRUE(tool.aiCopy);
  Click(1250.0f, 1200.0f);
  EXPECT_FALSE(tool.aiCopy);
  ASSERT_NE(tool.aiClipboard->Kept(), nullptr);
  // Copying fills only the clipboard, so the document does not count as changed until the paste is
  // put down.
  EXPECT_FALSE(doc.IsModified());

  ASSERT_TRUE(input.IsMapToolEnabled(bid::kMapAiHelpMapPaste));
  input.StartMapTool(bid::kMapAiHelpMapPaste);
  input.OnMouseMove(At(ex + 20.0f, ey + 20.0f));
  // While a paste is under way the clipboard's own object is moved along with the mouse, so its
  // position can be tested before anything has joined the help map.
  EXPECT_TRUE(tool.aiClipboard->Kept()->HitTest(ex + 20.0f, ey + 20.0f));
  // The click is 20 units away from the last mouse position in both directions, which shows that
  // the copy lands where the click is.
  Click(ex, ey);
  EXPECT_FALSE(tool.aiPaste);
  ASSERT_EQ(help->GetSize(), before + 2);
  EXPECT_EQ(help->GetAt(before + 1)->GetName(), "wood");
  EXPECT_TRUE(help->GetAt(before + 1)->HitTest(ex, ey));
  // The copy was moved as a whole: it no longer covers the point at which the original was picked
  // up.
  EXPECT_FALSE(help->GetAt(before + 1)->HitTest(1250.0f, 1200.0f));
  EXPECT_TRUE(doc.IsModified());
  // The clipboard stays for another paste.
  EXPECT_TRUE(input.IsMapToolEnabled(bid::kMapAiHelpMapPaste));

  // With the help map shown, a right click opens the object's dialog.
  doc.SetModifiedFlag(false);
  demo.app.AnswerDialogs({Named(CAITerrainRegionDialog::kName, "grove")});
  RightClick(ex, ey);
  EXPECT_EQ(help->GetAt(before + 1)->GetName(), "grove");
  EXPECT_TRUE(doc.IsModified());
  // The object's dialog took the right click, so no popup menu was asked for.
  EXPECT_EQ(host.menus, 0);
}

// --- terrain ---------------------------------------------------------------------------------------

TEST_F(MapToolsTest, ATerrainPolygonDrawnByClicksClosesOnTheRightClickUnlessItHasTooFewPoints) {
  const int before = terrain->m_areas.GetSize();
  ASSERT_TRUE(input.IsMapToolEnabled(bid::kMapTerrainNew));
  // Cancelling the type chooser arms nothing.
  demo.app.AnswerChoices({-1});
  input.StartMapTool(bid::kMapTerrainNew);
  EXPECT_FALSE(tool.newTerrain);

  // The last index is used so that, with more than one type, an area that merely kept type 0 would
  // fail the check below.
  const int type = terrain->m_types.GetSize() - 1;
  demo.app.AnswerChoices({type});
  input.StartMapTool(bid::kMapTerrainNew);
  ASSERT_TRUE(tool.newTerrain);
  EXPECT_TRUE(input.IsToolModeActive());
  Click(1200.4f, 1149.6f);
  EXPECT_TRUE(tool.polygonStarted);
  Click(1400.0f, 1150.0f);
  Click(1400.0f, 1350.0f);
  input.OnMouseMove(At(1210.0f, 1340.0f));
  ASSERT_NE(tool.newPolygon, nullptr);
  // This is a copy of the points, taken before the right click below ends the polygon. It holds
  // four: the three clicked ones, rounded from values such as 1149.6 to 1150, and the one on the
  // mouse.
  const std::vector<CPoint> drawn = tool.newPolygon->GetPoints();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn.front().x, 1200);
  EXPECT_EQ(drawn.front().y, 1150);
  EXPECT_EQ(drawn.back().x, 1210);
  EXPECT_EQ(drawn.back().y, 1340);

  RightClick(1210.0f, 1340.0f);
  EXPECT_FALSE(tool.newTerrain);
  EXPECT_EQ(tool.newPolygon, nullptr);
  EXPECT_EQ(host.menus, 0);
  ASSERT_EQ(terrain->m_areas.GetSize(), before + 1);
  const CTerrain& area = *terrain->m_areas.GetAt(before);
  // The right click dropped the point on the mouse and kept the three fixed ones.
  EXPECT_EQ(area.GetPointCount(), 3);
  EXPECT_EQ(area.m_typeIndex, type);
  EXPECT_TRUE(area.ContainsPoint(1350.0f, 1200.0f));
  EXPECT_EQ(terrain->GetTerrainAt(1350.0f, 1200.0f), &area);
  EXPECT_TRUE(doc.IsModified());

  // Two fixed points are no area.
  doc.SetModifiedFlag(false);
  demo.app.AnswerChoices({type});
  input.StartMapTool(bid::kMapTerrainNew);
  Click(1200.0f, 1150.0f);
  Click(1400.0f, 1150.0f);
  // Without the moving point only two are left, one short of an area, so nothing is added.
  RightClick(1400.0f, 1350.0f);
  EXPECT_FALSE(tool.newTerrain);
  EXPECT_EQ(terrain->m_areas.GetSize(), before + 1);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(MapToolsTest, TerrainCopyPasteAndDeleteActOnTheAreaClickedAndARightClickEditsItsType) {
  const int before = terrain->m_areas.GetSize();
  // This area goes straight into the list, without the tool, and does not set the modified flag by
  // way of a command. Its index is before, so the pasted one will be before + 1.
  terrain->m_areas.Add(std::make_unique<CTerrain>(
      0, std::vector<CPoint>{{1200, 1150}, {1300, 1150}, {1300, 1250}, {1200, 1250}}, CBreachArray(),
      CTerrainCapArray()));
  const auto [ex, ey] = Empty();
  EXPECT_FALSE(input.IsMapToolEnabled(bid::kMapTerrainPaste));
  input.StartMapTool(bid::kMapTerrainCopy);
  Click(ex, ey);
  EXPECT_TRUE(tool.terrainCopy);
  Click(1250.0f, 1200.0f);
  EXPECT_FALSE(tool.terrainCopy);
  ASSERT_NE(tool.terrainClipboard->Kept(), nullptr);
  EXPECT_EQ(tool.terrainClipboard->Kept()->GetPointCount(), 4);

  ASSERT_TRUE(input.IsMapToolEnabled(bid::kMapTerrainPaste));
  input.StartMapTool(bid::kMapTerrainPaste);
  input.OnMouseMove(At(ex + 10.0f, ey));
  Click(ex, ey);
  EXPECT_FALSE(tool.terrainPaste);
  ASSERT_EQ(terrain->m_areas.GetSize(), before + 2);
  // The same object is expected, not an equal one: the area found on the formerly empty ground
  // must be the entry just appended.
  EXPECT_EQ(terrain->GetTerrainAt(ex, ey), terrain->m_areas.GetAt(before + 1));
  EXPECT_EQ(terrain->m_areas.GetAt(before + 1)->m_typeIndex, 0);
  EXPECT_TRUE(doc.IsModified());

  // Delete stays on while it hits and ends at a miss.
  doc.SetModifiedFlag(false);
  input.StartMapTool(bid::kMapTerrainDelete);
  demo.app.AnswerMessages({MsgResult::Yes});
  Click(ex, ey);
  EXPECT_EQ(terrain->m_areas.GetSize(), before + 1);
  EXPECT_TRUE(tool.terrainDelete);
  EXPECT_TRUE(doc.IsModified());
  // The pasted area is gone, so the same point is now a miss. It needs no answer to a message and
  // switches the tool off.
  Click(ex, ey);
  EXPECT_FALSE(tool.terrainDelete);
  EXPECT_EQ(terrain->m_areas.GetSize(), before + 1);

  // A right click at rest edits the type of the area under it.
  doc.SetModifiedFlag(false);
  demo.app.AnswerDialogs({Named(CTerrainTypeEditDialog::kName, "Reeds")});
  RightClick(1250.0f, 1200.0f);
  // The dialog edits the entry in the shared type list, not the area. Other areas with type index
  // 0 would show the new name as well.
  EXPECT_EQ(terrain->m_types.GetAt(0)->m_name, "Reeds");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(host.menus, 0);
}

TEST_F(MapToolsTest, TerrainTypeCommandsEndTheToolsAndChangeTheTypeListOnlyWhenAnswered) {
  const int n = terrain->m_types.GetSize();
  // An unrelated tool is armed first, to show that a terrain type command ends it even though the
  // command has no mode of its own.
  input.StartMapTool(bid::kMapAiHelpMapCopy);
  ASSERT_TRUE(tool.aiCopy);
  demo.app.AnswerDialogs({Named(CTerrainTypeEditDialog::kName, "Scree")});
  ASSERT_TRUE(input.StartMapTool(bid::kMapTerrainTypesAdd));
  EXPECT_FALSE(tool.aiCopy);
  ASSERT_EQ(terrain->m_types.GetSize(), n + 1);
  EXPECT_EQ(terrain->m_types.GetAt(n)->m_name, "Scree");
  EXPECT_TRUE(doc.IsModified());

  // Cancelling the chooser changes nothing; a Yes deletes the type chosen.
  doc.SetModifiedFlag(false);
  demo.app.AnswerChoices({-1});
  input.StartMapTool(bid::kMapTerrainTypesDelete);
  EXPECT_EQ(terrain->m_types.GetSize(), n + 1);
  EXPECT_FALSE(doc.IsModified());
  // Index n is the type appended above, so deleting it brings the list back to its first size. The
  // chooser is answered before the confirmation.
  demo.app.AnswerChoices({n});
  demo.app.AnswerMessages({MsgResult::Yes});
  input.StartMapTool(bid::kMapTerrainTypesDelete);
  EXPECT_EQ(terrain->m_types.GetSize(), n);
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
