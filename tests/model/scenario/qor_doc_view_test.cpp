// The document's operations and services for the map view, on an empty
// document and on a scenario opened the way the game opens one.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/hierarchy_tree.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/order.h"
#include "model/orders/order_services.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"
#include "tests/display/display_test_util.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/equipment/equipment_files.h"

namespace {

using qor::testing::FakeApp;

// --- an empty document -----------------------------------------------------------------------------

TEST(DocumentForTheView, EveryOperationOnAnEmptyDocumentAnswersNothing) {
  FakeApp app;
  app.UseTempBase();
  CQorDoc doc;
  // The new document has its working lists but no component, so the calls below must check for a
  // missing map, database or unit record themselves.
  ASSERT_TRUE(doc.OnNewDocument());
  CTaskOrgArray selection;
  // The entry names unit 0 of array 0, which does not exist here. The selection is filled so that
  // an operation cannot pass merely by finding an empty list.
  selection.Add(std::make_unique<CTaskOrg>(0, 0));
  CRect rect{1, 2, 3, 4};
  COLORREF colour = 0;
  int side = -1;
  int plan = 0;
  CUOrdAIOrder order;
  CHierarchyPlatoon node;
  CNodeArray path;
  // The path gets one node for the same reason as the selection: a refusal must come from the
  // missing units and not from an empty path.
  path.ResetToPoint(10.0f, 10.0f, false);
  struct Row {
    // The name goes into the trace, because a failure inside the loop would otherwise not tell
    // which operation caused it.
    const char* what;
    // The answers are of many types, such as counts, indexes, flags and sizes. They are all
    // widened to one integer type, and pointers are first turned into a comparison with null.
    std::function<long long()> call;
    // The empty answer differs between operations. Searches that return an index give -99, many
    // others give 0, DrawFriendlyPaths hands back the 7 it was given, and GetUnitOrPlatoonState
    // answers 1.
    long long nothing;
  };
  const long long none = -99;
  const Row rows[] = {
      {"DragObstacle", [&] { return doc.DragObstacle(&selection, 0, 0, 10, 10); }, 0},
      {"DragHole", [&] { return doc.DragHole(&selection, 0, 0, 10, 10); }, 0},
      {"FindObstacleAt", [&] { return doc.FindObstacleAt(10, 10, &side); }, none},
      {"FindHoleAt", [&] { return doc.FindHoleAt(10, 10, &side); }, none},
      {"PlaceObstacleAt", [&] { return doc.PlaceObstacleAt(0, 0, 10, 10); }, 0},
      {"PlaceHoleAt", [&] { return doc.PlaceHoleAt(0, 0, 10, 10); }, 0},
      {"SelectObstaclesInRect", [&] { return doc.SelectObstaclesInRect(0, 0, 99, 99)->GetSize(); }, 0},
      {"SelectHolesInRect", [&] { return doc.SelectHolesInRect(0, 0, 99, 99)->GetSize(); }, 0},
      {"EditObstacleSelection", [&] { return doc.EditObstacleSelection(&selection); }, 0},
      {"EditHoleSelection", [&] { return doc.EditHoleSelection(&selection); }, 0},
      {"EditObstacle", [&] { return doc.EditObstacle(0, 0); }, 0},
      {"EditHole", [&] { return doc.EditHole(0, 0); }, 0},
      {"FindUnitsInRect", [&] { return doc.FindUnitsInRect(0, 0, 99, 99, true, true, true)->GetSize(); }, 0},
      {"FindUnitsAtPointList", [&] { return doc.FindUnitsAtPointList(5, 5)->GetSize(); }, 0},
      {"FindUnitAtPoint", [&] { return doc.FindUnitAtPoint(5, 5, &plan, &side, true, true); }, none},
      {"FindPlatoonAtPoint",
       [&] { return doc.FindPlatoonAtPoint(5, 5, &side, true, true, false, false) != nullptr; }, 0},
      {"FindHierarchiesAtPoint", [&] { return doc.FindHierarchiesAtPoint(5, 5, true, true).size(); }, 0},
      {"IsAIOrderBeingPlaced", [&] { return doc.IsAIOrderBeingPlaced(); }, 0},
      {"SetUnitRangePoint", [&] { return doc.SetUnitRangePoint(1, 2, -99.0f, 0, 0, 0); }, 0},
      {"ClearUnitRangePoint", [&] { return doc.ClearUnitRangePoint(0, 0, 0); }, 0},
      {"ClearUnitMarchSpeed", [&] { return doc.ClearUnitMarchSpeed(0, 0, 0); }, 0},
      {"ClearUnitSectorOrRange", [&] { return doc.ClearUnitSectorOrRange(0, 0, 0, true); }, 0},
      {"SetUnitFireLimitPoint", [&] { return doc.SetUnitFireLimitPoint(1, 2, 0, 0, 0, true); }, 0},
      {"DeleteFireControl", [&] { return doc.DeleteFireControl(0, 0, 0); }, 0},
      {"DeleteFireControlForSelection", [&] { return doc.DeleteFireControlForSelection(&selection); }, 0},
      {"PasteFireControl", [&] { return doc.PasteFireControl(0, 0, 0, true, 500, false, 0, 0); }, 0},
      {"PasteFireControlToSelection",
       [&] { return doc.PasteFireControlToSelection(&selection, true, 500, false, 0, 0); }, 0},
      {"FindNodePlatoon", [&] { return doc.FindNodePlatoon("1st Platoon") != nullptr; }, 0},
      {"GetUnitPath", [&] { return doc.GetUnitPath(0, 0, 0) != nullptr; }, 0},
      {"GetHierarchyPlatoonForNode", [&] { return doc.GetHierarchyPlatoonForNode() != nullptr; }, 0},
      {"MountUnits", [&] { return doc.MountUnits(0, 0, &selection, 1, 0, 0, &selection, nullptr, nullptr); },
       0},
      {"ApplyOrderToSelection",
       [&] { return doc.ApplyOrderToSelection(&selection, 1, 0, true, true, 1, 1, -99.0f, -99.0f); }, 0},
      {"ApplyDefaultToolOrder", [&] { return doc.ApplyDefaultToolOrder(&selection, 0, true, true); }, 0},
      {"ApplyPlatoonSuppress", [&] { return doc.ApplyPlatoonSuppress(&node); }, 0},
      {"ApplyPlatoonToolOrder", [&] { return doc.ApplyPlatoonToolOrder(&node, 0x8000); }, 0},
      {"ApplyPlatoonMarchSpeed", [&] { return doc.ApplyPlatoonMarchSpeed(&node); }, 0},
      {"ClearPlatoonRangeOrSector", [&] { return doc.ClearPlatoonRangeOrSector(&node, true); }, 0},
      {"TogglePlatoonSop", [&] { return doc.TogglePlatoonSop(2, &selection, &node); }, 0},
      {"ToggleSelectionSop", [&] { return doc.ToggleSelectionSop(nullptr, 2, nullptr); }, 0},
      {"GetSelectionSopFlags", [&] { return doc.GetSelectionSopFlags(2, &side); }, 0},
      {"GetPlatoonSopFlags", [&] { return doc.GetPlatoonSopFlags(2, &node, &side); }, 0},
      {"RecallTaskOrgKey", [&] { return doc.RecallTaskOrgKey(1, nullptr); }, 0},
      {"MoveUnitTo", [&] { return doc.MoveUnitTo(0, 0, 0, 5.0f, 5.0f, false); }, 0},
      {"DragSelectedUnits", [&] { return doc.DragSelectedUnits(&selection, 0, 0, 5, 5); }, 0},
      {"ApplyFormationToNodePlatoon", [&] { return doc.ApplyFormationToNodePlatoon(0, &selection, &node); },
       0},
      {"ApplyFormationToSelection", [&] { return doc.ApplyFormationToSelection(nullptr, 0, &selection); }, 0},
      {"ApplyMissionToNodePlatoon", [&] { return doc.ApplyMissionToNodePlatoon(0, &selection, &node); }, 0},
      {"ApplyMissionToSelection", [&] { return doc.ApplyMissionToSelection(nullptr, 0, &selection); }, 0},
      {"ApplyTacSopToNodePlatoon", [&] { return doc.ApplyTacSopToNodePlatoon(0, &selection, &node); }, 0},
      {"ApplyTacSopToSelection", [&] { return doc.ApplyTacSopToSelection(nullptr, 0, &selection); }, 0},
      {"GetNodeFormationCheckState", [&] { return doc.GetNodeFormationCheckState(0, &node, &side); }, 0},
      {"GetFormationCheckState", [&] { return doc.GetFormationCheckState(0, &side); }, 0},
      {"GetNodeMissionCheckState", [&] { return doc.GetNodeMissionCheckState(0, &node, &side); }, 0},
      {"GetMissionCheckState", [&] { return doc.GetMissionCheckState(0, &side); }, 0},
      {"ApplyPathToPlatoon", [&] { return doc.ApplyPathToPlatoon("1st Platoon", &path); }, 0},
      {"ApplyPathToUnit", [&] { return doc.ApplyPathToUnit(0, 0, 0, &path); }, 0},
      {"ToggleUnitOrder", [&] { return doc.ToggleUnitOrder(0, 0, 0, 1); }, 0},
      {"DrawFriendlyPaths", [&] { return doc.DrawFriendlyPaths(true, 7, false); }, 7},
      {"GetUnitOrPlatoonState", [&] { return doc.GetUnitOrPlatoonState(0, 0, 0, ""); }, 1},
      {"GetUnitTipText", [&] { return doc.GetUnitTipText(5, 5, true, true, true, &colour).size(); }, 0},
      {"GetDestroyedUnitText", [&] { return doc.GetDestroyedUnitText(5, 5, &colour).size(); }, 0},
      {"GetObstacleTipText", [&] { return doc.GetObstacleTipText(5, 5).size(); }, 0},
      {"GetMapSize", [&] { return doc.GetMapSize(&rect); }, 0},
      {"IsScenarioMapNamed", [&] { return doc.IsScenarioMapNamed(); }, 0},
      {"HasSideUnits", [&] { return doc.HasSideUnits(-1); }, 0},
      {"GetScenarioTitle", [&] { return doc.GetScenarioTitle().size(); }, 0},
      {"AssignAIOrder", [&] { return doc.AssignAIOrder(&order, &node); }, 0},
      {"AssignAndStartAIOrder", [&] { return doc.AssignAndStartAIOrder(&order, &node); }, 0},
      {"GetSelectedNodeName", [&] { return doc.GetSelectedNodeName(nullptr).size(); }, 0},
      {"ShowMapNotice", [&] { return doc.ShowMapNotice("text", "caption", 1, 2); }, 0},
      {"ShowMapNoticeDisabled", [&] { return doc.ShowMapNoticeDisabled("text", "caption", 1, 2); }, 0},
      {"LayMinesAt", [&] { return doc.LayMinesAt(0, 0, 0, &selection, 5.0f, 5.0f); }, 0},
      {"TransferAmmunition", [&] { return doc.TransferAmmunition(0, 0, &selection, 1, 0, 0, &selection); },
       0},
      {"FindFireUnitAt", [&] { return doc.FindFireUnitAt(5, 5, &plan, &side, true); }, none},
      {"OrderFireMission", [&] { return doc.OrderFireMission(0, 0, 0, 5.0f, 5.0f); }, 0},
      {"OrderFireMissionForSelection", [&] { return doc.OrderFireMissionForSelection(&selection, 5, 5); }, 0},
      {"HasFireMissionLog", [&] { return doc.HasFireMissionLog(); }, 0},
      {"ApplyUnitToolOrder", [&] { return doc.ApplyUnitToolOrder(0, 0, 0, 0x40000); }, 0},
      {"IsFriendlyHierarchyFlagSet", [&] { return doc.IsFriendlyHierarchyFlagSet(); }, 0},
      {"SelectionCanPerform", [&] { return doc.SelectionCanPerform(0x20, -99, -99, -99, &selection); }, 0},
      {"PasteSelection", [&] { return doc.PasteSelection(&path, &selection, false, true, true, true); }, 0},
      {"SetUnitPathPoint", [&] { return doc.SetUnitPathPoint(&path, 0, 0, 0, true); }, 0},
      {"ApplyNodeOrderByName", [&] { return doc.ApplyNodeOrderByName(&path, "1st Platoon", false); }, 0},
      {"AddUnitFireMission", [&] { return doc.AddUnitFireMission(0, 0, 0, 5.0f, 5.0f); }, 0},
      {"AddFireMissionForSelection", [&] { return doc.AddFireMissionForSelection(&selection, 5, 5); }, 0},
      {"GetOrderWindow", [&] { return doc.GetOrderWindow() != nullptr; }, 0},
      {"FindSelectedNodeElement", [&] { return doc.FindSelectedNodeElement() != nullptr; }, 0},
      {"CutNodeOrders",
       [&] {
         float x = 0, y = 0;
         // CutNodeOrders answers only through its pointers. The side starts at 5 so that the 0
         // expected afterwards must have been written by the call, and the three outputs are then
         // folded into the one value that the table compares.
         side = 5;
         doc.CutNodeOrders("1st Platoon", &x, &y, &side);
         return static_cast<long long>(x == -99.0f && y == -99.0f && side == 0 ? -99 : 0);
       },
       none},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.call(), row.nothing);
    // The flag is tested after each row and not once at the end, so that a wrongly marked document
    // is reported under the operation that marked it.
    EXPECT_FALSE(doc.IsModified());
  }
  // The operations without an answer change nothing either.
  doc.MarkObstacleSelection(&selection);
  doc.UnmarkObstacleSelection(&selection);
  doc.MarkHoleSelection(&selection);
  doc.UnmarkHoleSelection(&selection);
  doc.DrawUnits(0, 0, true);
  doc.DrawDestroyedMarkers(0, 1.0f);
  doc.DrawSelection(&selection, true, true, true);
  doc.DrawHierarchies(true, true, true, 1.0f, 0, 0);
  doc.DrawLinesOfSight(&selection, true, true, true);
  doc.DrawDetectionLines(0, 0, 0);
  // The line is drawn once with -99 as the unit index and once with 0, so both the call without a
  // unit and the call with an unknown unit are covered.
  doc.DrawUnitLine(1, 2, -99, 0, 0, true, true, true);
  doc.DrawUnitLine(1, 2, 0, 0, 0, true, true, true);
  doc.DrawFireMissions();
  doc.DrawFireMissionsOfSelection(&selection);
  doc.DrawUnitFireMissions(0, 0, 0);
  doc.DrawRangeRingForUnit(0, 0, 0, 0, 60.0f);
  doc.DrawIndirectFireRangeForUnit(0, 0, 0, 0);
  doc.DrawHoles();
  doc.DrawFriendlyObstacles();
  doc.DrawOtherObstacles();
  doc.DrawOverlay(0);
  doc.DrawSmoke();
  doc.DrawPendingAIOrderData();
  doc.RebuildSmokeMarkers();
  doc.RebuildObstacleMarkers();
  doc.UpdateUnitLabels(true);
  doc.SetMarkerScale(2.0f);
  doc.TakeAIOrderMapInput("Objective");
  doc.CancelAIOrderInput();
  doc.OnHierarchyTreeClosed();
  doc.DismountUnit(0, 0, 0);
  doc.FireMissionHelper();
  doc.DrawFunctionMarkers(0x4, -99, -99, -99, "", 0, true, false, false);
  doc.DispatchToHierarchy(&node, nullptr);
  doc.DrawIndirectFireRanges(&selection, 0x10);
  CHierarchyElement element;
  doc.ShowElementSpecs(&element);
  EXPECT_FALSE(doc.IsModified());
  // None of the calls above may have reached the application: no specification page, no notice on
  // the map and no data sheet.
  EXPECT_TRUE(app.specsPagesShown.empty());
  EXPECT_TRUE(app.mapNotices.empty());
  EXPECT_TRUE(app.aiOrderSheets.empty());
  // The tip colour starts as the tool-tip colour.
  colour = 0;
  doc.GetUnitTipText(5, 5, true, true, true, &colour);
  EXPECT_EQ(colour, app.GetTipBackgroundColour());
}

// --- a scenario opened as the game opens one -------------------------------------------------------------

// The small map (200 x 100 map units), a one-tank database, two friendly
// tanks F0 at (100, 50) and F1 at (180, 50), empty obstacle and hole records
// and an operations order whose mission is "Operation Dawn".
class OpenScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::testing::EnsureGuiApp();
    data = app.UseTempBase() / "Data";
    // The screen has to exist before the application gets its pointer, and the display must be
    // marked ready before a map is opened on it.
    ASSERT_TRUE(screen.Create(640, 480));
    app.SetScreen(&screen);
    app.State().displayReady = true;
    qor::testing::SmallMapSet mapSet(app);
    qor::testing::WriteWeapons(data / "guns.wep", {10, 20, 30});
    // The files are written from the bottom up. The vehicle list names the weapon list, and the
    // units written below need a database that has already loaded the vehicles.
    qor::testing::WriteVehicles(data / "tanks.veh", "guns.wep");
    {
      // This database serves only to build the units. The scenario opened later loads its own from
      // the same lists, and this one ends with the block, after the units have been written to
      // their file.
      CQorDatabase db;
      ASSERT_TRUE(db.LoadVehicleList("tanks.veh"));
      CUnitArray friendly;
      for (float x : {100.0f, 180.0f}) {
        auto unit = std::make_unique<CUnit>(&db, 0);
        unit->m_name = x < 150 ? "F0" : "F1";
        unit->m_x = x;
        unit->m_y = 50.0f;
        friendly.Add(std::move(unit));
      }
      qor::testing::WriteFile(data / "friends.unt", friendly);
    }
    COrder order;
    order.m_missionName = "Operation Dawn";
    qor::testing::WriteFile(data / "plan.ord", order);
  }

  // Opens the scenario with the operations order or without.
  void Open(bool withOrder) {
    // Writes the scenario as raw bytes and opens it like a saved game. It may be called more than
    // once in a test: the file is overwritten and the document replaces its contents.
    std::vector<uint8_t> kzn;
    {
      CArchive ar(&kzn);
      // The flags stand in the order of the records: map, database, units, obstacles, holes,
      // operations order, environment and missions. Only the order's flag varies, and the record
      // at the end must be written exactly when that flag is 1.
      for (int f : {1, 1, 1, 1, 1, withOrder ? 1 : 0, 0, 0}) ar.WriteInt16(static_cast<int16_t>(f));
      CTime base(2011, 4, 3, 12, 0, 0);
      ar.Time(base);
      CQorGameMap gmp;
      ASSERT_EQ(gmp.LoadFile("small.gmp"), 1);
      gmp.Serialize(ar);
      CQorDatabase db;
      // The database record carries only the names of its lists. The vehicles and weapons
      // themselves are read from those files when the document is opened.
      db.m_weaponListName = "guns.wep";
      db.m_vehicleListName = "tanks.veh";
      db.Serialize(ar);
      CQorUnits units;
      units.SetFriendlyUnitFile("friends.unt");
      units.Serialize(ar);
      // Two records of four strings each: a file filter followed by the names for neutral, enemy
      // and friendly. Empty names leave the records present but without a file to load.
      for (const char* s : {"*.obs", "", "", "", "*.hol", "", "", ""}) {
        std::string name(s);
        ar.String(name);
      }
      if (withOrder) {
        for (const char* s : {"*.opd", "plan.ord", "", ""}) {
          std::string name(s);
          ar.String(name);
        }
      }
      // The archive has to be flushed before its bytes are written to disk below.
      ar.Flush();
    }
    qor::testing::WriteBytes(data / "view.kzn", kzn);
    ASSERT_TRUE(doc.OnOpenDocument((data / "view.kzn").string()));
    ASSERT_NE(doc.GetUnits(), nullptr);
    ASSERT_NE(doc.GetObstacles(), nullptr);
    ASSERT_NE(doc.GetHoles(), nullptr);
    // Opening must leave the document unmodified, because the tests take a set flag as proof of
    // their own change.
    ASSERT_FALSE(doc.IsModified());
  }

  CUnit* Unit(int i) { return doc.GetUnits()->GetUnit(i, 0, 0); }
  // "1st Platoon" of F0 and F1 in the friendly hierarchy.
  CHierarchyPlatoon* GivePlatoon() {
    // Builds the platoon from the bottom up and puts it in place of the friendly hierarchy. The
    // returned pointer is borrowed: the units record owns the hierarchy, which in turn owns the
    // platoon.
    auto hierarchy = std::make_unique<CHierarchyArray>();
    auto platoon = std::make_unique<CHierarchyPlatoon>();
    platoon->m_name = "1st Platoon";
    for (int i : {0, 1}) {
      auto element = std::make_unique<CHierarchyElement>();
      // The elements refer to units by index and array, not by pointer. The indexes must therefore
      // match the order in which F0 and F1 were written to the unit file.
      element->m_unitIndex = i;
      element->m_unitArrayIndex = 0;
      element->m_name = "F" + std::to_string(i);
      platoon->InsertChild(platoon->GetChildCount(), std::move(element));
    }
    // The plain pointer has to be taken before the move, since the unique pointer is empty
    // afterwards.
    CHierarchyPlatoon* raw = platoon.get();
    hierarchy->AdoptChild(std::move(platoon));
    hierarchy->SetSide(0);
    doc.GetUnits()->SetHierarchy(0, std::move(hierarchy));
    return raw;
  }
  CTaskOrgArray Friendly(std::initializer_list<int> indexes) {
    CTaskOrgArray list;
    for (int i : indexes) list.Add(std::make_unique<CTaskOrg>(i, 0));
    return list;
  }

  // The document is declared last and so destroyed first, while the screen and the application it
  // works with are still there.
  FakeApp app;
  std::filesystem::path data;
  CScreen screen;
  CQorDoc doc;
};

TEST_F(OpenScenario, ObstaclesAndHolesAreFoundPlacedAndSelectedOnlyBeforeTheClockRuns) {
  Open(false);
  // The scenario names no obstacle file, so the friendly array must be created before an obstacle
  // can be added. The same holds for the holes.
  doc.GetObstacles()->CreateSideArray(0)->Add(std::make_unique<CObstacle>(
      60.0f, 50.0f, 1600, 10, 40, 50, CObstacle::kMineField, CTimeSpan(), nullptr));
  auto hole = std::make_unique<CHole>();
  hole->m_x = 150.0f;
  hole->m_y = 50.0f;
  doc.GetHoles()->CreateSideArray(0)->Add(std::move(hole));
  CQorGameMap* map = doc.GetGameMap();
  int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
  // The two corners span x from 40 to 190 over the full height of the map, so the obstacle at 60
  // and the hole at 150 both lie inside. They are converted because the selection works in view
  // points.
  ASSERT_TRUE(map->MapToView(40.0f, 100.0f, &vx1, &vy1));
  ASSERT_TRUE(map->MapToView(190.0f, 0.0f, &vx2, &vy2));

  int side = -1;
  // The answer is an index into the side's array, so 0 is a hit and -99 is a miss.
  EXPECT_EQ(doc.FindObstacleAt(60.0f, 50.0f, &side), 0);
  side = -1;
  EXPECT_EQ(doc.FindHoleAt(150.0f, 50.0f, &side), 0);
  EXPECT_EQ(doc.SelectObstaclesInRect(vx1, vy1, vx2, vy2)->GetSize(), 1);
  EXPECT_EQ(doc.SelectHolesInRect(vx1, vy1, vx2, vy2)->GetSize(), 1);
  EXPECT_EQ(doc.PlaceObstacleAt(0, 0, 70.0f, 50.0f), 1);
  EXPECT_TRUE(doc.IsModified());

  // Any elapsed time ends the deployment phase. From here on searching, placing and selecting must
  // behave as if nothing were there.
  app.SetElapsed(CTimeSpan(30));
  doc.SetModifiedFlag(false);
  side = -1;
  EXPECT_EQ(doc.FindObstacleAt(70.0f, 50.0f, &side), -99);
  EXPECT_EQ(doc.FindHoleAt(150.0f, 50.0f, &side), -99);
  EXPECT_EQ(doc.PlaceObstacleAt(0, 0, 80.0f, 50.0f), 0);
  EXPECT_EQ(doc.PlaceHoleAt(0, 0, 160.0f, 50.0f), 0);
  EXPECT_EQ(doc.SelectObstaclesInRect(vx1, vy1, vx2, vy2)->GetSize(), 0);
  EXPECT_EQ(doc.SelectHolesInRect(vx1, vy1, vx2, vy2)->GetSize(), 0);
  EXPECT_FALSE(doc.IsModified());

  // Dragging does not ask for the phase.
  CTaskOrgArray holes;
  holes.Add(std::make_unique<CTaskOrg>(0, 0));
  // The drag moves the hole by the difference of the two points, here 20, so it goes from 150 to
  // 170. Had the refused placing above moved it to 160, it would end at 180.
  EXPECT_EQ(doc.DragHole(&holes, 150.0f, 50.0f, 170.0f, 50.0f), 1);
  EXPECT_FLOAT_EQ(doc.GetHoles()->GetHoleArrayItem(0, 0)->m_x, 170.0f);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(OpenScenario, TheHolePassAndTheModifiedFlagFollowEveryChange) {
  Open(false);
  auto hole = std::make_unique<CHole>();
  hole->m_x = 150.0f;
  hole->m_y = 50.0f;
  doc.GetHoles()->CreateSideArray(0)->Add(std::move(hole));
  doc.GetObstacles()->CreateSideArray(0)->Add(std::make_unique<CObstacle>(
      60.0f, 50.0f, 1600, 10, 40, 50, CObstacle::kMineField, CTimeSpan(), nullptr));
  CTaskOrgArray first = Friendly({0});
  struct Row {
    const char* what;
    std::function<int()> change;
    // Tells whether the operation must also run the hole pass, which works out anew which unit
    // stands in which hole. Moving holes needs it, and so does mounting.
    bool holePass;
  };
  CTaskOrgArray both = Friendly({0, 1});
  // The rows share one scenario and build on each other. Limits are set before they are cleared,
  // and the drag of the hole starts at 160, where the row before it placed the hole.
  const Row rows[] = {
      {"paste fire control", [&] { return doc.PasteFireControl(0, 0, 0, true, 800, false, 0, 0); }, false},
      {"delete fire control", [&] { return doc.DeleteFireControl(0, 0, 0); }, false},
      {"range point", [&] { return doc.SetUnitRangePoint(150.0f, 60.0f, 40.0f, 0, 0, 0); }, false},
      {"clear range point", [&] { return doc.ClearUnitRangePoint(0, 0, 0); }, false},
      {"clear march speed", [&] { return doc.ClearUnitMarchSpeed(0, 0, 0); }, false},
      {"fire limit", [&] { return doc.SetUnitFireLimitPoint(150.0f, 50.0f, 0, 0, 0, true); }, false},
      {"fire control of a selection", [&] { return doc.DeleteFireControlForSelection(&both); }, false},
      {"store a key", [&] { return doc.StoreTaskOrgKey(3, &both); }, false},
      {"place a hole", [&] { return doc.PlaceHoleAt(0, 0, 160.0f, 50.0f); }, true},
      {"drag a hole", [&] { return doc.DragHole(&first, 160.0f, 50.0f, 170.0f, 50.0f); }, true},
      {"place an obstacle", [&] { return doc.PlaceObstacleAt(0, 0, 70.0f, 50.0f); }, false},
      {"drag an obstacle", [&] { return doc.DragObstacle(&first, 70.0f, 50.0f, 80.0f, 50.0f); }, false},
      {"mount (it runs, though no tank carries another)",
       [&] { return doc.MountUnits(1, 0, nullptr, 0, 0, 0, nullptr, nullptr, nullptr); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Both marks are set again for each row, so that a change made by an earlier row cannot count
    // for a later one.
    doc.SetModifiedFlag(false);
    Unit(1)->m_holeIndex = 5;  // stale: a hole pass clears it
    const int changed = row.change();
    // The answer of the operation decides which promise is tested. A refusal must leave the flag
    // and the hole index alone, and a success must set the flag.
    if (!changed) {
      // Refused: nothing changes.
      EXPECT_FALSE(doc.IsModified());
      EXPECT_EQ(Unit(1)->m_holeIndex, 5);
      continue;
    }
    EXPECT_TRUE(doc.IsModified());
    // The comparison works both ways: the stale index must be gone after operations that run the
    // hole pass and still be there after those that do not.
    EXPECT_EQ(Unit(1)->m_holeIndex != 5, row.holePass);
  }
}

TEST_F(OpenScenario, FireControlPastedToASelectionStopsAtTheFirstRefusal) {
  Open(false);
  CTaskOrgArray list = Friendly({0, 7, 1});  // unit 7 does not exist
  // The answer 0 does not mean that nothing happened. Unit 0 was changed before the unknown unit 7
  // stopped the loop, and that change is not taken back.
  EXPECT_EQ(doc.PasteFireControlToSelection(&list, true, 900, true, 100, 300), 0);
  EXPECT_EQ(Unit(0)->m_maxEngageRangeSet, 1);
  EXPECT_EQ(Unit(0)->m_maxEngageRange, 900);
  EXPECT_EQ(Unit(0)->m_sectorLeft, 100);
  EXPECT_EQ(Unit(1)->m_maxEngageRangeSet, 0);  // after the refusal

  CTaskOrgArray good = Friendly({0, 1});
  // Pasting with the range switched off also removes a range that is already set. Unit 0 loses the
  // 900 from the first paste and takes the new sector.
  EXPECT_EQ(doc.PasteFireControlToSelection(&good, false, 0, true, 200, 400), 1);
  EXPECT_EQ(Unit(1)->m_fieldOfFireSet, 1);
  EXPECT_EQ(Unit(1)->m_sectorRight, 400);
  EXPECT_EQ(Unit(0)->m_maxEngageRangeSet, 0);

  // A unit locked against input keeps its limits and march speed.
  Unit(0)->m_lockedNoPlayerInput = 1;
  EXPECT_EQ(doc.ClearUnitSectorOrRange(0, 0, 0, false), 0);
  EXPECT_EQ(doc.ClearUnitMarchSpeed(0, 0, 0), 0);
  EXPECT_EQ(doc.ClearUnitRangePoint(0, 0, 0), 0);
  EXPECT_EQ(Unit(0)->m_fieldOfFireSet, 1);
}

TEST_F(OpenScenario, TaskOrganisationKeysZeroToNine) {
  Open(false);
  CTaskOrgArray first = Friendly({0});
  CTaskOrgArray second = Friendly({1});
  // Only keys 0 to 9 exist, so the values just outside both ends are refused and leave no entry
  // behind.
  EXPECT_EQ(doc.StoreTaskOrgKey(10, &first), 0);
  EXPECT_EQ(doc.StoreTaskOrgKey(-1, &first), 0);
  EXPECT_EQ(doc.GetTaskOrganisationCopy()->FindKey(10), -99);
  EXPECT_EQ(doc.StoreTaskOrgKey(0, &first), 1);
  EXPECT_EQ(doc.StoreTaskOrgKey(0, &second), 1);  // replaces
  // FindKey returns a position in the list, which need not equal the key, or -99 when the key is
  // not stored.
  const int at = doc.GetTaskOrganisationCopy()->FindKey(0);
  ASSERT_NE(at, -99);
  const CTaskOrgArray* stored = doc.GetTaskOrganisationCopy()->GetAt(at);
  // One entry holding unit 1 shows that the second store replaced the first group. Had it been
  // appended, there would be two.
  ASSERT_EQ(stored->GetSize(), 1);
  EXPECT_EQ(stored->GetAt(0)->m_unitIndex, 1);
  EXPECT_NE(stored, &second);  // a copy
}

TEST_F(OpenScenario, UnitsUnderTheCursorAndViewPointsFarOffTheMap) {
  Open(false);
  CQorGameMap* map = doc.GetGameMap();
  int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
  // The rectangle covers x from 50 to 150, which takes in F0 at 100 but not F1 at 180.
  ASSERT_TRUE(map->MapToView(50.0f, 100.0f, &vx1, &vy1));
  ASSERT_TRUE(map->MapToView(150.0f, 0.0f, &vx2, &vy2));
  auto found = doc.FindUnitsInRect(vx1, vy1, vx2, vy2, true, false, false);
  ASSERT_EQ(found->GetSize(), 1);
  EXPECT_EQ(found->GetAt(0)->m_unitIndex, 0);
  // Corners far off the map saturate instead of overflowing.
  EXPECT_EQ(doc.FindUnitsInRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, true, false, false)->GetSize(), 2);
  EXPECT_EQ(doc.SelectObstaclesInRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN)->GetSize(), 0);
}

TEST_F(OpenScenario, TitleAndNoticesForTheApplication) {
  Open(false);
  EXPECT_EQ(doc.GetScenarioTitle(), "");
  // The same document is opened a second time, now with the order record. The title comes from the
  // mission name in the order file, so it was empty before.
  Open(true);
  EXPECT_EQ(doc.GetScenarioTitle(), "Operation Dawn");

  int vx = 0, vy = 0;
  // The notices are given a place in map units, but the application receives view points. The same
  // conversion supplies the expected numbers.
  ASSERT_TRUE(doc.GetGameMap()->MapToView(300.0f, 50.0f, &vx, &vy));
  EXPECT_EQ(doc.ShowMapNotice("Objective taken.", "Report", 300.0f, 50.0f), 1);
  EXPECT_EQ(doc.ShowMapNoticeDisabled("Mark the objective.", "Objective", 300.0f, 50.0f), 1);
  ASSERT_EQ(app.mapNotices.size(), 2u);
  EXPECT_EQ(app.mapNotices[0].text, "Objective taken.");
  EXPECT_EQ(app.mapNotices[0].caption, "Report");
  EXPECT_EQ(app.mapNotices[0].x, vx);
  EXPECT_EQ(app.mapNotices[0].y, vy);
  EXPECT_EQ(app.mapNotices[0].mode, 0);  // Cancel hidden
  EXPECT_EQ(app.mapNotices[1].mode, 1);  // OK disabled
  EXPECT_TRUE(doc.IsScenarioMapNamed());
  CRect size;
  EXPECT_EQ(doc.GetMapSize(&size), 1);
  EXPECT_GT(size.right, size.left);
  EXPECT_TRUE(doc.HasSideUnits(0));
  // The scenario names only a friendly unit file, so the enemy side has no units.
  EXPECT_FALSE(doc.HasSideUnits(1));
}

TEST_F(OpenScenario, TheDataSheetsOKGivesTheOrderThroughTheDocument) {
  Open(false);
  // This platoon stands alone and is not part of any hierarchy. It is enough here, because the
  // order is handed to it by pointer.
  CHierarchyPlatoon platoon;
  platoon.m_name = "1st Platoon";
  CUOrdAIOrder order;
  order.m_orderName = "Attack";
  order.m_echelonMask = 2;
  // The services are a set of borrowed pointers into the open document. They must be filled after
  // Open, since opening creates the objects.
  qor::OrderServices services;
  services.db = doc.GetDatabase();
  services.map = doc.GetGameMap();
  // Beginning the data sheet puts the units record into its placing state and asks the application
  // for a sheet. The order is not given to the platoon until the sheet is confirmed.
  ASSERT_EQ(doc.GetUnits()->BeginAIOrderDataSheet(&order, services, &platoon, 300.0f, 50.0f), 1);
  EXPECT_TRUE(doc.IsAIOrderBeingPlaced());
  ASSERT_EQ(app.aiOrderSheets.size(), 1u);
  int vx = 0, vy = 0;
  ASSERT_TRUE(doc.GetGameMap()->MapToView(300.0f, 50.0f, &vx, &vy));
  EXPECT_EQ(app.aiOrderSheets[0].x, vx);
  EXPECT_EQ(app.aiOrderSheets[0].y, vy);
  // The order is taken from the sheet that the application recorded, just as a confirmation would
  // deliver it. Assigning ends the placing state and marks the document.
  EXPECT_EQ(doc.AssignAIOrder(app.aiOrderSheets[0].order, &platoon), 1);
  EXPECT_FALSE(doc.IsAIOrderBeingPlaced());
  EXPECT_TRUE(doc.IsModified());
  EXPECT_NE(FindNamedOrder0x80000(platoon.m_aiOrders.get(), "Attack"), nullptr);
}

TEST_F(OpenScenario, APlatoonLockedAgainstInputKeepsItsOrders) {
  Open(false);
  CHierarchyPlatoon* platoon = GivePlatoon();
  // Both limits are set before the lock, so there is something that a wrongly accepted clearing
  // could remove.
  Unit(0)->SetEngagementLimits(true, 700, true, 100, 300);
  platoon->SetLock(qor::lock::kNoInput, true);
  const int orders = platoon->m_orders->GetSize();
  // These three calls answer 1 even though the lock keeps the orders out. The answer alone
  // therefore proves nothing, and the number of orders and the modified flag are compared below.
  EXPECT_EQ(doc.ApplyPlatoonToolOrder(platoon, 0x8000), 1);
  EXPECT_EQ(doc.ApplyPlatoonMarchSpeed(platoon), 1);
  EXPECT_EQ(doc.TogglePlatoonSop(0x2, nullptr, platoon), 1);
  EXPECT_EQ(doc.ClearPlatoonRangeOrSector(platoon, true), 0);
  EXPECT_EQ(doc.ClearPlatoonRangeOrSector(platoon, false), 0);
  EXPECT_EQ(doc.ApplyPlatoonSuppress(platoon), 0);
  EXPECT_EQ(platoon->m_orders->GetSize(), orders);
  EXPECT_EQ(Unit(0)->m_maxEngageRangeSet, 1);
  EXPECT_EQ(Unit(0)->m_fieldOfFireSet, 1);
  EXPECT_FALSE(doc.IsModified());

  platoon->SetLock(qor::lock::kNoInput, false);
  // With the lock gone the same call works. The argument true selects the range only, so the
  // sector stays.
  EXPECT_EQ(doc.ClearPlatoonRangeOrSector(platoon, true), 1);
  EXPECT_EQ(Unit(0)->m_maxEngageRangeSet, 0);
  EXPECT_EQ(Unit(0)->m_fieldOfFireSet, 1);
}

TEST_F(OpenScenario, AnOrderToASelectionReachesTheUnitsOfItsPlatoons) {
  Open(false);
  CHierarchyPlatoon* platoon = GivePlatoon();
  doc.GetHoles()->CreateSideArray(0);
  for (int i : {0, 1}) Unit(i)->SetEngagementLimits(true, 700, true, 100, 300);
  CTaskOrgArray named;
  // An entry with both indexes at -99 stands for a platoon, which is looked up by name in the
  // hierarchy.
  named.Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, "1st Platoon"));
  EXPECT_EQ(doc.ApplyOrderToSelection(nullptr, 128, 0, false, false, 0, 1, -99.0f, -99.0f), 0);
  // An impossible hole index serves as a marker: it can only disappear if the hole pass runs after
  // the order.
  Unit(1)->m_holeIndex = 5;
  // Order 128 removes the maximum range. It reaches both units through the platoon, although the
  // selection names neither of them.
  EXPECT_EQ(doc.ApplyOrderToSelection(&named, 128, 0, false, false, 0, 1, -99.0f, -99.0f), 1);
  EXPECT_EQ(Unit(0)->m_maxEngageRangeSet, 0);
  EXPECT_EQ(Unit(1)->m_maxEngageRangeSet, 0);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_NE(Unit(1)->m_holeIndex, 5);  // the hole pass ran

  // Unit entries take it directly.
  CTaskOrgArray one = Friendly({1});
  // Order 256 removes the sector. Only the named unit 1 loses it, and unit 0 keeps its own for the
  // check on the locked platoon below.
  EXPECT_EQ(doc.ApplyOrderToSelection(&one, 256, 0, false, false, 0, 1, -99.0f, -99.0f), 1);
  EXPECT_EQ(Unit(1)->m_fieldOfFireSet, 0);
  EXPECT_EQ(Unit(0)->m_fieldOfFireSet, 1);

  // Checked against a platoon locked against the player's input (its units
  // with it), the platoon is passed over and its units refuse it one by one.
  qor::OrderServices services;
  services.units = doc.GetUnits();
  services.db = doc.GetDatabase();
  services.map = doc.GetGameMap();
  CTaskOrgArray locking;
  // The lock is set by giving the platoon an order, not by writing its lock directly, so that its
  // units are locked along with it.
  doc.GetUnits()->ApplyOrderToPlatoon(0x100000, &locking, platoon, services, true, true, -99.0f, -99.0f,
                                      -99.0f, 0, 0);
  ASSERT_TRUE(platoon->IsInputLocked());
  // The fourth argument, now true, asks for the lock to be respected. The call still answers 1, so
  // the proof lies in unit 0 keeping its sector and in the platoon having no such order on its
  // list.
  EXPECT_EQ(doc.ApplyOrderToSelection(&named, 256, 0, true, false, 0, 1, -99.0f, -99.0f), 1);
  EXPECT_EQ(Unit(0)->m_fieldOfFireSet, 1);
  EXPECT_EQ(platoon->m_orders->FindByMask(0x4000 | 256), nullptr);
}

TEST_F(OpenScenario, ARecalledKeyDropsGoneUnitsAndIsForgottenWhenNoneIsLeft) {
  Open(false);
  // Only units 0 and 1 exist. The first group therefore keeps one member when recalled, while the
  // second has none left.
  CTaskOrgArray group = Friendly({0, 7});
  CTaskOrgArray gone = Friendly({7, 9});
  ASSERT_EQ(doc.StoreTaskOrgKey(2, &group), 1);
  ASSERT_EQ(doc.StoreTaskOrgKey(4, &gone), 1);
  std::unique_ptr<CTaskOrgArray> out;
  ASSERT_EQ(doc.RecallTaskOrgKey(2, &out), 1);
  ASSERT_EQ(out->GetSize(), 1);
  EXPECT_EQ(out->GetAt(0)->m_unitIndex, 0);
  out->Add(std::make_unique<CTaskOrg>(1, 0));  // the copy, not the stored list
  // Recalling again replaces the list in out. The size is 1 and not 2, so the unit added to the
  // copy did not reach the stored group.
  ASSERT_EQ(doc.RecallTaskOrgKey(2, &out), 1);
  EXPECT_EQ(out->GetSize(), 1);
  // The pointer is emptied first, so that the null expected after the failed recall is not hidden
  // by the earlier list.
  out.reset();
  EXPECT_EQ(doc.RecallTaskOrgKey(4, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(doc.GetTaskOrganisationCopy()->FindKey(4), -99);
  // Key 10 lies outside the range, and key 5 is valid but was never stored. Both are answered with
  // 0.
  EXPECT_EQ(doc.RecallTaskOrgKey(10, &out), 0);
  EXPECT_EQ(doc.RecallTaskOrgKey(5, &out), 0);
}

TEST_F(OpenScenario, AUnitTakesAPathAndAStopUnlessItRides) {
  Open(false);
  CNodeArray path;
  path.ResetToPoint(60.0f, 40.0f, false);
  EXPECT_EQ(doc.ApplyPathToUnit(0, 0, 0, &path), 1);
  EXPECT_TRUE(doc.IsModified());
  // The flag is cleared once before both refusals below, so the single check after them covers the
  // riding unit and the unknown unit 7.
  doc.SetModifiedFlag(false);
  Unit(1)->m_mountPending = 1;  // boarding a carrier
  EXPECT_EQ(doc.ApplyPathToUnit(1, 0, 0, &path), 0);
  EXPECT_EQ(doc.ApplyPathToUnit(7, 0, 0, &path), 0);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.ToggleUnitOrder(0, 0, 0, 1), 1);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(OpenScenario, PastedPathsFollowTheEditMenuAndMarkTheDocument) {
  Open(false);
  CHierarchyPlatoon* platoon = GivePlatoon();
  // F0 is made the leader, and the position read by the cut at the end of the test is then that of
  // F0.
  platoon->GetChild(0)->m_isLeader = platoon->GetChild(0)->m_platoonLeaderCapable = 1;
  CNodeArray path;
  path.Add(std::make_unique<CNode>(40.0f, 40.0f, nullptr));
  path.Add(std::make_unique<CNode>(20.0f, 40.0f, nullptr));
  // The path runs from x = 40 to x = 20, a step of -20. Moved onto F1 at 180, its second node must
  // lie at 160.
  const float endX = Unit(1)->m_x - 20.0f;

  // Units alone: the component answers 0, but the units moved on and the
  // document knows.
  CTaskOrgArray one = Friendly({1});
  // The answer 0 here does not mean a refusal, so the test looks at the unit's path and at the
  // modified flag instead.
  EXPECT_EQ(doc.PasteSelection(&path, &one, false, true, false, false), 0);
  ASSERT_EQ(Unit(1)->m_path->GetSize(), 2);
  EXPECT_FLOAT_EQ(Unit(1)->m_path->GetAt(1)->m_x, endX) << "the path keeps its shape at the unit";
  EXPECT_TRUE(doc.IsModified());

  // In line: node 0 onto the unit, the rest where they were.
  doc.SetModifiedFlag(false);
  // The last argument keeps the path in line. Only node 0 moves to the unit, and node 1 stays at
  // 20 instead of being shifted along with it.
  EXPECT_EQ(doc.SetUnitPathPoint(&path, 0, 0, 0, true), 1);
  EXPECT_FLOAT_EQ(Unit(0)->m_path->GetAt(0)->m_x, Unit(0)->m_x);
  EXPECT_FLOAT_EQ(Unit(0)->m_path->GetAt(1)->m_x, 20.0f);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.SetUnitPathPoint(&path, 9, 0, 0, true), 0);

  // A platoon by name, unless locked against input.
  doc.SetModifiedFlag(false);
  // The lock for fire missions only also keeps pasted paths out. It has to be taken off again
  // before the name is tried once more.
  platoon->SetLock(qor::lock::kFireMissionsOnly, true);
  EXPECT_EQ(doc.ApplyNodeOrderByName(&path, "1st Platoon", false), 0);
  EXPECT_FALSE(doc.IsModified());
  platoon->SetLock(qor::lock::kFireMissionsOnly, false);
  // An unknown name is refused with the same answer as a locked platoon.
  EXPECT_EQ(doc.ApplyNodeOrderByName(&path, "Nobody", false), 0);
  EXPECT_EQ(doc.ApplyNodeOrderByName(&path, "1st Platoon", false), 1);
  EXPECT_EQ(platoon->m_path->GetSize(), 2);
  EXPECT_TRUE(doc.IsModified());
  CTaskOrgArray named;
  named.Add(std::make_unique<CHierarchyTaskOrg>(-99, -99, "1st Platoon"));
  EXPECT_EQ(doc.PasteSelection(&path, &named, false, false, true, false), 1);

  // Cut reads the platoon's position and side.
  float x = 0, y = 0;
  // The side starts at 7, a value no side has here, so the 0 expected below must have been written
  // by the call.
  int side = 7;
  doc.CutNodeOrders("1st Platoon", &x, &y, &side);
  EXPECT_FLOAT_EQ(x, Unit(0)->m_x);
  EXPECT_FLOAT_EQ(y, Unit(0)->m_y);
  EXPECT_EQ(side, 0);
}

TEST_F(OpenScenario, TheTreeWindowsSelectionAndItsSpecsAndRefreshes) {
  Open(true);
  CHierarchyPlatoon* platoon = GivePlatoon();
  CQorUnits* units = doc.GetUnits();
  EXPECT_EQ(doc.FindSelectedNodeElement(), nullptr) << "no tree shown";
  // The friendly tree as its window shows it.
  CHierarchyArray* force = units->GetHierarchy(0);
  // Filling the tree creates the items and stores them in the elements, so it must come before an
  // item is selected by its element.
  force->FillTree(units);
  qor::HierarchyTree* tree = force->GetTree();
  tree->SetShown(true);
  // The units record keeps its own note of whether a tree is shown and for which side. It must
  // agree with the tree's state before the selected element can be looked up.
  units->m_treeShown = 1;
  units->m_treeSide = 0;
  const CHierarchyElement* f1 = platoon->GetChild(1);
  tree->SelectItem(f1->m_treeItem);
  EXPECT_EQ(doc.FindSelectedNodeElement(), f1);

  // Its vehicle's page, once the database wrote its pages.
  doc.ShowElementSpecs(f1);
  // The index page has to be on disk before BuildIndexPage is called. This one holds nothing but
  // the marker for the vehicle list.
  qor::testing::WriteBytes(data / "index.htm", {'<', 'p', '>', '*', 'v', 'e', 'h', 'i', 'c', 'l',
                                                'e', 'L', 'i', 's', 't', '*', '<', '/', 'p', '>'});
  ASSERT_TRUE(doc.GetDatabase()->BuildIndexPage());
  doc.ShowElementSpecs(f1);
  CHierarchyElement stranger;
  // The stranger refers to the same unit as F1 but is not part of the friendly hierarchy, so it
  // must not open a page.
  stranger.m_unitIndex = 1;
  doc.ShowElementSpecs(&stranger);
  // Three calls were made and only the second may count: the first came before the pages were
  // written, and the third asked for an element outside the force.
  ASSERT_EQ(app.specsPagesShown.size(), 1u) << "only a written page of an element of the force";
  EXPECT_NE(app.specsPagesShown[0].find(".htm"), std::string::npos);

  // A suppress area or a mount refreshes the shown tree: its items are made anew.
  const qor::TreeItem before = f1->m_treeItem;
  // The first argument after the radius asks for a suppress area and not for a simple range point,
  // and this is the form that rebuilds the tree.
  EXPECT_EQ(doc.SetUnitRangePoint(150.0f, 60.0f, 40.0f, 1, 0, 0), 1);
  // The element itself survives the refresh and only its item changes. An item must therefore not
  // be kept across such a call.
  EXPECT_NE(f1->m_treeItem, before);

  // The window closed by its close box.
  doc.OnHierarchyTreeClosed();
  EXPECT_EQ(units->m_treeShown, 0);
  EXPECT_FALSE(tree->IsShown());
  EXPECT_EQ(doc.FindSelectedNodeElement(), nullptr);

  // The operations order's window exists once the order was shown.
  EXPECT_EQ(doc.GetOrderWindow(), nullptr);
  doc.GetOpord()->ShowOrder();
  // The two sides are compared with each other and not with a fixed value: the document has a
  // window exactly when the application recorded a viewer for the order.
  EXPECT_EQ(doc.GetOrderWindow() != nullptr, !app.orderViewers.empty());
}

}  // namespace

namespace {

// The tank made a carrier of a dismounted team (a second vehicle), and the
// friendly units replaced by two carriers (0, 1) and two teams (2, 3) in
// two platoons.
class DocMounting : public OpenScenario {
 protected:
  void SetUp() override {
    OpenScenario::SetUp();
    // The scenario is opened first, because the vehicles and units are then changed in the loaded
    // document and not in its files.
    Open(false);
    CVehicleArray* vehicles = doc.GetDatabase()->GetVehicleList();
    ASSERT_NE(vehicles, nullptr);
    auto carry = std::make_unique<CVCapPersonnelCarrier>();
    carry->m_numberOfDismounts = 4;
    // The vehicles get their capabilities before the units are built from them below, so that
    // Aboard can find the carrier capability on units 0 and 1.
    vehicles->GetAt(0)->m_capabilities->Add(std::move(carry));
    auto team = std::make_unique<CVehicle>();
    team->m_name = "Team";
    team->m_capabilities->Add(std::make_unique<CVCapDismount>());
    vehicles->Add(std::move(team));
    auto list = std::make_unique<CUnitArray>();
    for (int v : {0, 0, 1, 1}) {
      // The number of units already in the list decides the place. The carriers stand at 100 and
      // 110 and the teams at 180 and 190, so each team is 80 from the carrier with the same
      // position in its platoon.
      auto unit = std::make_unique<CUnit>(doc.GetDatabase(), v);
      // The teams stand 80 from the carriers, beyond the mount radius.
      unit->m_x = 100.0f + 10.0f * static_cast<float>(list->GetSize() % 2) + (v == 1 ? 80.0f : 0.0f);
      unit->m_y = 50.0f;
      // The path is set to the unit's own place, so that a unit starts with no way left to travel.
      unit->m_path->ResetToPoint(unit->m_x, unit->m_y, false);
      list->Add(std::move(unit));
    }
    list->SetSideAll(0);
    // The tanks loaded from the file are replaced here. Pointers to the old units are not valid
    // any more, which is why the tests ask for units by index.
    doc.GetUnits()->SetFriendlyUnits(std::move(list));
    auto hierarchy = std::make_unique<CHierarchyArray>();
    int first = 0;
    for (const char* name : {"Carriers", "Riders"}) {
      auto platoon = std::make_unique<CHierarchyPlatoon>();
      platoon->m_name = name;
      // The variable first is 0 for the carriers and 2 for the riders, so the platoons refer to
      // units 0 and 1 and to units 2 and 3.
      for (int i : {first, first + 1}) {
        auto element = std::make_unique<CHierarchyElement>();
        element->m_unitIndex = i;
        element->m_unitArrayIndex = 0;
        platoon->InsertChild(platoon->GetChildCount(), std::move(element));
      }
      hierarchy->AdoptChild(std::move(platoon));
      first += 2;
    }
    hierarchy->SetSide(0);
    // Both pointers are taken before the hierarchy is handed over. They stay borrowed, and the
    // units record owns the platoons from then on.
    carriers = hierarchy->GetPlatoon(0);
    riders = hierarchy->GetPlatoon(1);
    doc.GetUnits()->SetHierarchy(0, std::move(hierarchy));
  }
  // Counts the units inside a carrier. It gives -1 for a unit that cannot carry at all, so that
  // this is not mistaken for an empty carrier.
  int Aboard(int carrier) {
    auto* cap = static_cast<CUCapPersonnelCarrier*>(
        Unit(carrier)->m_capabilities->FindCapability(qor::vcap::kPersonnelCarrier));
    return cap ? cap->m_carried.GetSize() : -1;
  }

  CHierarchyPlatoon* carriers = nullptr;
  CHierarchyPlatoon* riders = nullptr;
};

TEST_F(DocMounting, TheDeploymentPhaseBoardsAtOnceAndPlacesBothPlatoonsAgain) {
  CTaskOrgArray cargo = Friendly({2, 3});
  CTaskOrgArray transport = Friendly({0, 1});
  doc.SetModifiedFlag(false);
  // With -99 for both units the two lists are used, and the platoons are passed along so that they
  // can be placed again. The clock stands at 0, so the distance of 80 does not keep the teams out,
  // and each carrier takes one.
  ASSERT_EQ(doc.MountUnits(-99, -99, &cargo, -99, -99, 0, &transport, riders, carriers), 1);
  EXPECT_EQ(Aboard(0), 1);
  EXPECT_EQ(Aboard(1), 1);
  EXPECT_TRUE(Unit(2)->IsMounted());
  EXPECT_TRUE(Unit(3)->IsMounted());
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocMounting, InBattleTheCarriersTakeAMountOrder) {
  // Setting the clock is the only difference from the test before. The same call now gives an
  // order instead of putting the teams aboard.
  app.SetElapsed(CTimeSpan(30));
  CTaskOrgArray cargo = Friendly({2, 3});
  CTaskOrgArray transport = Friendly({0, 1});
  doc.SetModifiedFlag(false);
  EXPECT_EQ(doc.MountUnits(-99, -99, &cargo, -99, -99, 0, &transport, riders, carriers), 1);
  EXPECT_TRUE(doc.IsModified());
  // Nobody is aboard at once: the carriers drive to their cargo in the pass.
  EXPECT_EQ(Aboard(0), 0);
  EXPECT_EQ(Aboard(1), 0);
  EXPECT_FALSE(Unit(2)->IsMounted());
}

TEST_F(DocMounting, ASelectionCanBoardAnotherUnitsCarrier) {
  CTaskOrgArray teams = Friendly({2, 3});
  // The mask selects the action to be checked, and the three numbers after it name the unit under
  // the cursor. The same action fails when that unit is team 2.
  EXPECT_EQ(doc.SelectionCanPerform(0x4, 0, 0, 0, &teams), 1) << "board carrier 0";
  EXPECT_EQ(doc.SelectionCanPerform(0x4, 2, 0, 0, &teams), 0) << "a team is no carrier";
  EXPECT_EQ(doc.SelectionCanPerform(0, 0, 0, 0, &teams), 0) << "nothing asked";
  EXPECT_EQ(doc.SelectionCanPerform(0x4, 0, 0, 0, nullptr), 0);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocMounting, AUnitsRunningMountIsUndone) {
  app.SetElapsed(CTimeSpan(30));
  CUnit* team = Unit(2);
  // The team is moved to 10 from carrier 0, within the mount radius, and its path is reset with it
  // so that it does not walk back. The halt comes after that.
  team->m_x = 110.0f;
  team->m_path->ResetToPoint(team->m_x, team->m_y, false);
  team->Halt(2, 0, doc.GetDatabase());
  // Tried before any mount is running, to show that the answer 1 further down depends on there
  // being something to undo.
  ASSERT_EQ(doc.ApplyUnitToolOrder(0, 0, 0, 0x20000), 0) << "no mount running";
  qor::OrderServices services;
  services.units = doc.GetUnits();
  services.db = doc.GetDatabase();
  services.map = doc.GetGameMap();
  // The mount is started on the units record directly and not through the document, with team 2 as
  // cargo for carrier 0. The two checks after it make sure that both are in transition.
  ASSERT_EQ(doc.GetUnits()->MountUnits(2, 0, nullptr, 0, 0, 0, nullptr, false, services), 1);
  ASSERT_TRUE(Unit(0)->IsMountTransition());
  ASSERT_TRUE(team->IsMountTransition());
  // The mount belongs to the carrier, so undoing it through the team is refused even though the
  // team takes part in it.
  EXPECT_EQ(doc.ApplyUnitToolOrder(2, 0, 0, 0x20000), 0) << "the team is no carrier";
  Unit(0)->m_lockedNoPlayerInput = 1;
  EXPECT_EQ(doc.ApplyUnitToolOrder(0, 0, 0, 0x20000), 0) << "locked";
  // The lock is taken off again, and the flag is cleared after it, so that the success below is
  // judged on its own.
  Unit(0)->m_lockedNoPlayerInput = 0;
  doc.SetModifiedFlag(false);
  EXPECT_EQ(doc.ApplyUnitToolOrder(0, 0, 0, 0x20000), 1);
  EXPECT_FALSE(Unit(0)->IsMountTransition());
  EXPECT_FALSE(team->IsMountTransition()) << "the team's carrier link is dropped";
  EXPECT_TRUE(doc.IsModified());
  // Unit 1 lays no mines, yet the call answers 1. This answer must not be read as proof that a
  // laying was stopped.
  EXPECT_EQ(doc.ApplyUnitToolOrder(1, 0, 0, 0x40000), 1) << "stopping a mine laying always succeeds";
  EXPECT_EQ(doc.ApplyUnitToolOrder(1, 0, 0, 0x10), 0) << "no tool order";
}

}  // namespace
