/*
 * Checks the edits made to a path while it is being followed or moved: dropping reached nodes,
 * holding at stops, releasing nodes when their time comes, shifting times, and copying or
 * translating the whole path. A small helper builds straight eastward paths from lists of stops
 * and start times, and each test edits one and reads back places, stops and seconds. The last test
 * derives unit paths from platoon paths and looks for the order that brings emplacing back at a
 * stop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/orders/node_array.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace {

using qor::testing::StartSeconds;
namespace kind = qor::node_order;

// A path of nodes at (10 i, 0); `stops` and `starts` give each node's Stop
// and Start Time (-1 none).
std::unique_ptr<CNodeArray> Path(const std::vector<int>& stops, const std::vector<int64_t>& starts = {}) {
  // The stops list sets the number of nodes; starts may be shorter. Path({1, 1, 0}, {100, 200})
  // makes three nodes, the last without a time.
  auto path = std::make_unique<CNodeArray>();
  for (size_t i = 0; i < stops.size(); ++i) {
    auto node = std::make_unique<CNode>(10.0f * static_cast<float>(i), 0.0f, nullptr);
    if (stops[i]) node->AddNodeOrder(kind::kStop);
    if (i < starts.size() && starts[i] >= 0) {
      node->AddNodeOrder(kind::kStartTime);
      node->Orders().FirstStartTime()->m_startTime = CTimeSpan(starts[i]);
    }
    path->Add(std::move(node));
  }
  return path;
}

class PathEdits : public ::testing::Test {
 protected:
  PathEdits() { app.UseTempBase(); }
  qor::testing::FakeApp app;
};

TEST_F(PathEdits, RemovingTheReachedNode) {
  auto path = Path({0, 0}, {-1, 120});
  // Returns 1 when the removal leaves a single node. That node becomes the path's end and gets a
  // Stop; with hold set, its own time of 120 gives way to the path-end time.
  EXPECT_EQ(path->RemoveFirstNode(true), 1);
  ASSERT_EQ(path->GetSize(), 1);
  EXPECT_TRUE(path->GetAt(0)->HasStop());
  EXPECT_EQ(StartSeconds(path->GetAt(0)), qor::kPathEndStartTime) << "the path's end holds, whatever it had";

  path = Path({0, 0, 1});
  EXPECT_EQ(path->RemoveFirstNode(true), 0);
  EXPECT_EQ(StartSeconds(path->GetAt(0)), -1) << "more than one node left: nothing added";
  path = Path({0, 0});
  EXPECT_EQ(path->RemoveFirstNode(false), 1);
  EXPECT_EQ(StartSeconds(path->GetAt(0)), -1) << "a plain stop without hold";
  CNodeArray empty;
  EXPECT_EQ(empty.RemoveFirstNode(true), 0);
  EXPECT_EQ(path->RemoveNodeAt(0), 0) << "the only node stays";
  // With no leg to measure, -99 stands for "no heading".
  EXPECT_EQ(empty.GetFirstLegHeading(), -99.0f);
}

TEST_F(PathEdits, HoldingAtStops) {
  auto path = Path({1, 1, 0}, {120, -1, 50});
  // The 3 returned matches the nodes in the path, not its two stops.
  EXPECT_EQ(path->SetHoldAtStops(true), 3);
  EXPECT_EQ(StartSeconds(path->GetAt(0)), 120) << "a Start Time of its own is kept";
  EXPECT_EQ(StartSeconds(path->GetAt(1)), qor::kHoldStartTime);
  EXPECT_EQ(StartSeconds(path->GetAt(2)), 50) << "no Stop: untouched";
  // Switching the hold off clears every Start Time at a stop, the node's own 120 included; the
  // time on the node without a Stop survives.
  path->SetHoldAtStops(false);
  EXPECT_EQ(StartSeconds(path->GetAt(0)), -1);
  EXPECT_EQ(StartSeconds(path->GetAt(1)), -1);
  EXPECT_EQ(StartSeconds(path->GetAt(2)), 50);
}

TEST_F(PathEdits, NodesAreReleasedAtOrAfterTheirTime) {
  auto path = Path({1, 1, 0}, {100, 200});
  EXPECT_EQ(path->ReleaseDueNodes(CTimeSpan(99), 0), 0);
  EXPECT_TRUE(path->GetAt(0)->HasStop());
  EXPECT_EQ(path->ReleaseDueNodes(CTimeSpan(100), 0), 1);
  EXPECT_FALSE(path->GetAt(0)->HasStop());
  EXPECT_EQ(StartSeconds(path->GetAt(0)), -1);
  EXPECT_TRUE(path->GetAt(1)->HasStop());
  // Node 1, due at 200, is released by this call, yet the result is 0: it reports on node 0 alone.
  EXPECT_EQ(path->ReleaseDueNodes(CTimeSpan(300), 0), 0) << "node 0 was free already";
  EXPECT_FALSE(path->GetAt(1)->HasStop());
}

TEST_F(PathEdits, ShiftsCopiesAndMoves) {
  auto path = Path({1, 0, 1}, {30, -1, 500});
  // Times never go below zero: 30 - 60 becomes 0, while 500 - 60 gives 440.
  path->ShiftStartTimesBack(CTimeSpan(60));
  EXPECT_EQ(StartSeconds(path->GetAt(0)), 0);
  EXPECT_EQ(StartSeconds(path->GetAt(2)), 440);
  path->ShiftStartTimesForward(CTimeSpan(60));
  EXPECT_EQ(StartSeconds(path->GetAt(2)), 500);

  CNodeArray moved;
  // The two numbers are the new place of the first node, not an offset. They look alike here only
  // because the source starts at (0, 0).
  EXPECT_EQ(moved.CopyTranslated(*path, 5.0f, 7.0f, nullptr), 1);
  ASSERT_EQ(moved.GetSize(), 3);
  EXPECT_EQ(moved.GetAt(2)->m_x, 25.0f);
  EXPECT_EQ(moved.GetAt(2)->m_y, 7.0f);
  EXPECT_TRUE(moved.GetAt(2)->HasStop());
  // Only the first node goes to (5, 7); the earlier contents of the target are replaced.
  EXPECT_EQ(moved.CopyWithStart(*path, 5.0f, 7.0f, nullptr), 1);
  EXPECT_EQ(moved.GetAt(0)->m_x, 5.0f);
  EXPECT_EQ(moved.GetAt(2)->m_x, 20.0f) << "the later nodes keep their places";
  // The path now starts at (5, 7), so moving its start to (0, 0) shifts it by -5 in x and the last
  // node goes from 20 to 15. Source and target are the same object, so the offset must be taken
  // before any node changes.
  EXPECT_EQ(moved.CopyTranslated(moved, 0.0f, 0.0f, nullptr), 1) << "a path moved onto itself";
  EXPECT_EQ(moved.GetAt(2)->m_x, 15.0f);
  EXPECT_EQ(moved.CopyTranslated(CNodeArray(), 1.0f, 1.0f, nullptr), 0);
  EXPECT_EQ(moved.GetSize(), 3) << "an empty source changes nothing";
  // Headings are radians clockwise from +y, which makes +x a quarter turn.
  EXPECT_NEAR(Path({0, 0})->GetFirstLegHeading(), 1.5707963f, 1e-6) << "east";
}

TEST_F(PathEdits, MovesKeepNodesOnTheMap) {
  qor::testing::FlatMap flat(app);
  ASSERT_TRUE(flat.loaded);
  auto path = Path({0, 0, 0});
  CNodeArray moved;
  // The last node would land at 20 + 190 = 210 and is cut to 200; y = -5 is raised to 0.
  moved.CopyTranslated(*path, 190.0f, -5.0f, &flat.map);
  EXPECT_EQ(moved.GetAt(0)->m_y, 0.0f);
  EXPECT_EQ(moved.GetAt(2)->m_x, 200.0f) << "clamped to the map's width";
  // Here the numbers are an offset: node 1 goes from (200, 0) to (-100, 500) and is clamped to (0,
  // 100).
  moved.TranslateBy(-300.0f, 500.0f, &flat.map);
  EXPECT_EQ(moved.GetAt(1)->m_x, 0.0f);
  EXPECT_EQ(moved.GetAt(1)->m_y, 100.0f);
}

TEST_F(PathEdits, PlatoonPathsLeaveEmplacingToTheNextStop) {
  qor::testing::PlayDatabase fixture;
  ASSERT_TRUE(fixture.loaded);
  CQorGameMap map;
  struct Case {
    std::vector<int> stops;
    bool doNotEmplace;
    int toggledNode;  // -1 none
  };
  // The toggle goes to the first stop after the start, or to the last node when there is none. A
  // path that starts with a stop, or has one node only, gets none and leaves the unit free to
  // emplace.
  const Case cases[] = {
      {{0, 0, 1, 1}, true, 2}, {{0, 0, 0}, true, 2}, {{1, 0, 1}, false, -1}, {{0}, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stops.size());
    CUnit unit(&fixture.db, 0);
    unit.m_x = 100.0f;
    unit.m_y = 50.0f;
    auto platoon = Path(c.stops);
    EXPECT_EQ(
        unit.m_path->BuildFromPlatoonPath(platoon.get(), &unit, &fixture.db, nullptr, 0, 0, &map, false), 1);
    EXPECT_EQ(unit.IsDoNotEmplace(), c.doNotEmplace);
    ASSERT_EQ(unit.m_path->GetSize(), static_cast<int>(c.stops.size()));
    EXPECT_EQ(unit.m_path->GetAt(0)->m_x, 100.0f);
    for (int i = 0; i < unit.m_path->GetSize(); ++i) {
      const int t = unit.m_path->GetAt(i)->Orders().FindToggleIndex(0x4000);
      EXPECT_EQ(t >= 0, i == c.toggledNode) << i;
      if (t >= 0) {
        auto* toggle = static_cast<CNOrdToggleOrder*>(unit.m_path->GetAt(i)->Orders().GetAt(t));
        // An order that switches off: this is what ends the unit's do-not-emplace state at that
        // node.
        EXPECT_EQ(toggle->m_switchOff, 1);
        EXPECT_EQ(toggle->m_switchOn, 0);
      }
    }
    if (c.stops.size() > 1) {
      // The unit stands 100 east of the platoon's first node, so 10 becomes 110.
      EXPECT_EQ(unit.m_path->GetAt(1)->m_x, 110.0f) << "moved by the unit's offset";
    }
  }
  CUnit unit(&fixture.db, 0);
  unit.m_x = 100.0f;
  auto platoon = Path({0, 0});
  // The last argument keeps the platoon's own coordinates for all nodes after the first.
  unit.m_path->BuildFromPlatoonPath(platoon.get(), &unit, &fixture.db, nullptr, 0, 0, &map, true);
  EXPECT_EQ(unit.m_path->GetAt(1)->m_x, 10.0f) << "kept in place";
  EXPECT_EQ(unit.m_path->BuildFromPlatoonPath(nullptr, &unit, &fixture.db, nullptr, 0, 0, &map, true), 0);
}

}  // namespace
