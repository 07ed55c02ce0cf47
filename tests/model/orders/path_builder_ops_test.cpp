/*
 * Exercises the operations that build and change paths and the orders on their nodes: making a
 * unit's path from its platoon's, copying order lists, expiring start times, editing one through a
 * dialog, and drawing a list. Most tests describe a path as NodeSpec entries, let MakePath turn
 * them into nodes, run one operation and compare the nodes afterwards. The drawing test uses
 * LoggedOrder instead, which writes each request into a log shared by all orders of a list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/dialogs/entry_dialogs.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order_array.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace {

using qor::testing::StartSeconds;
namespace kind = qor::node_order;

// Trailing fields can be left out: {40, 0, true} is a stop at (40, 0) with no time and no
// formation.
struct NodeSpec {
  float x, y;
  bool stop = false;
  int64_t start = -1;  // -1: no Start Time
  bool formation = false;
};

std::unique_ptr<CNodeArray> MakePath(const std::vector<NodeSpec>& nodes) {
  auto path = std::make_unique<CNodeArray>();
  for (const NodeSpec& n : nodes) {
    auto node = std::make_unique<CNode>(n.x, n.y, nullptr);
    if (n.stop) node->AddNodeOrder(kind::kStop);
    if (n.start >= 0) {
      node->AddNodeOrder(kind::kStartTime);
      // The order has to be added first; FirstStartTime only finds an order that is already on the
      // node.
      node->Orders().FirstStartTime()->m_startTime = CTimeSpan(n.start);
    }
    if (n.formation) node->SetFormationOrder("Wedge", "");
    path->Add(std::move(node));
  }
  return path;
}

// An order that logs each drawing it is asked for and answers as told.
class LoggedOrder : public CNodeOrder {
 public:
  LoggedOrder(std::vector<std::string>* log, std::string name, int answer)
      : m_log(log), m_name(std::move(name)), m_answer(answer) {}
  // Logs before answering, so an order that draws nothing still leaves an entry. A shown "o0" at
  // (12, 34) becomes "o0@12,34+"; coordinates are cut to whole numbers.
  int Draw(float x, float y, CQorGameMap*, bool show) override {
    m_log->push_back(m_name + "@" + std::to_string(int(x)) + "," + std::to_string(int(y)) +
                     (show ? "+" : "-"));
    return m_answer;
  }
  // Not owned: the log must outlive the order.
  std::vector<std::string>* m_log;
  std::string m_name;
  int m_answer;
};

class PathBuilderOps : public ::testing::Test {
 protected:
  PathBuilderOps() { app.UseTempBase(); }
  qor::testing::FakeApp app;
};

// The small map is 200 x 100 map units.
TEST_F(PathBuilderOps, UnitPathsFromAPlatoonPath) {
  // The map is loaded through this test's services, before the database's
  // own take over.
  qor::testing::FlatMap flat(app);
  ASSERT_TRUE(flat.loaded);
  qor::testing::PlayDatabase fixture;
  ASSERT_TRUE(fixture.loaded);
  struct Case {
    const char* name;
    float unitX, unitY;
    bool absolute;
    std::vector<std::pair<float, float>> expected;
  };
  // The first node always lands on the unit. At (60, 40) against a platoon start of (10, 10) the
  // offset is (50, 30), so (20, 15) becomes (70, 45). At (185, 95) the offset is (175, 85), and
  // (40, 0) would land at x = 215, cut to 200. With absolute set, the later nodes keep the
  // platoon's coordinates.
  const Case cases[] = {
      {"offsets kept", 60.0f, 40.0f, false, {{60, 40}, {70, 45}, {90, 30}}},
      {"past the edge clamped", 185.0f, 95.0f, false, {{185, 95}, {195, 100}, {200, 85}}},
      {"absolute", 60.0f, 40.0f, true, {{60, 40}, {20, 15}, {40, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CUnit unit(&fixture.db, 0);
    unit.m_x = c.unitX;
    unit.m_y = c.unitY;
    auto platoon = MakePath({{10, 10}, {20, 15, false, -1, true}, {40, 0, true}});
    ASSERT_TRUE(unit.m_path->BuildUnitPathFrom(platoon.get(), &unit, 0, 0, &fixture.db, &flat.map, nullptr,
                                               c.absolute));
    ASSERT_EQ(unit.m_path->GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(unit.m_path->GetAt(i)->m_x, c.expected[i].first) << i;
      EXPECT_EQ(unit.m_path->GetAt(i)->m_y, c.expected[i].second) << i;
    }
    EXPECT_TRUE(unit.m_path->GetAt(2)->HasStop());
    EXPECT_TRUE(unit.IsDoNotEmplace()) << "moving off: emplacing waits for the stop";
    // The toggle order belongs on the stopping node; a negative index would mean it was not found.
    EXPECT_GE(unit.m_path->GetAt(2)->Orders().FindToggleIndex(0x4000), 0);
    EXPECT_TRUE(unit.m_path->HasNodeAt(c.expected[1].first, c.expected[1].second));
    // A node is matched by its exact place: a thousandth of a unit off already fails.
    EXPECT_FALSE(unit.m_path->HasNodeAt(c.expected[1].first + 0.001f, c.expected[1].second));
  }
  CUnit unit(&fixture.db, 0);
  CNodeArray empty;
  EXPECT_FALSE(unit.m_path->BuildUnitPathFrom(&empty, &unit, 0, 0, &fixture.db, &flat.map, nullptr, false));
  // The temporary path lives until the end of the full expression, so the raw pointer stays valid
  // during the call.
  EXPECT_FALSE(unit.m_path->BuildUnitPathFrom(MakePath({{1, 1}}).get(), &unit, 0, 0, &fixture.db, nullptr,
                                              nullptr, false))
      << "no map";
}

TEST_F(PathBuilderOps, CopiedNodeOrdersLeaveTheFormationBehind) {
  // With the two orders added below, the source holds five: Stop, Start Time, formation, toggle
  // and one without a kind. The copy keeps four.
  auto source = MakePath({{0, 0, true, 300, true}});
  auto toggle = std::make_unique<CNOrdToggleOrder>();
  toggle->SetToggle(0x200, true);
  source->GetAt(0)->Orders().AddOrder(std::move(toggle));
  source->GetAt(0)->Orders().AddOrder(std::make_unique<CNodeOrder>());

  CNodeOrderArray copy;
  copy.AddNodeOrder(kind::kStartTime);  // replaced by the source's
  copy.AppendCopiesOf(&source->GetAt(0)->Orders(), nullptr, nullptr, nullptr);
  // The order without a kind adds no bit, so three kinds stand for four orders.
  EXPECT_EQ(copy.GetTypeBits(), kind::kStop | kind::kStartTime | kind::kToggle);
  EXPECT_EQ(copy.GetSize(), 4) << "Stop, Start Time, the toggle and the order without a kind";
  ASSERT_NE(copy.FirstStartTime(), nullptr);
  EXPECT_EQ(copy.FirstStartTime()->m_startTime.GetTotalSeconds(), 300);
  const int t = copy.FindToggleIndex(0x200);
  ASSERT_GE(t, 0);
  EXPECT_EQ(static_cast<CNOrdToggleOrder*>(copy.GetAt(t))->m_switchOn, 1);
  // Appending a list to itself must not walk over entries it is adding.
  copy.AppendCopiesOf(&copy, nullptr, nullptr, nullptr);
  EXPECT_EQ(copy.GetSize(), 4) << "a list copied into itself is left alone";
}

TEST_F(PathBuilderOps, StartTimesExpireInTheClockTest) {
  struct Case {
    const char* name;
    std::vector<NodeSpec> nodes;
    int64_t now;
    bool released;
    std::vector<bool> stopsAfter;
  };
  // A time is due once the clock reaches it: 60 expires at 60 but not at 59. The result speaks for
  // the first node only, so a later node can lose its stop while the answer is false. A stop
  // without a time never expires.
  const Case cases[] = {
      {"first node comes due", {{0, 0, true, 60}, {5, 0, true, 600}}, 60, true, {false, true}},
      {"not yet due", {{0, 0, true, 60}, {5, 0, true}}, 59, false, {true, true}},
      {"a later node comes due", {{0, 0}, {5, 0, true, 10}}, 20, false, {false, false}},
      {"a stop without a time stays", {{0, 0, true}, {5, 0, true, 10}}, 20, false, {true, false}},
      {"empty path", {}, 20, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = MakePath(c.nodes);
    EXPECT_EQ(path->ExpireStartTimes(CTimeSpan(c.now)), c.released);
    for (size_t i = 0; i < c.stopsAfter.size(); ++i) {
      EXPECT_EQ(path->GetAt(static_cast<int>(i))->HasStop(), c.stopsAfter[i]) << i;
      // Expiring takes away the Start Time along with the Stop.
      if (!c.stopsAfter[i]) {
        EXPECT_EQ(StartSeconds(path->GetAt(static_cast<int>(i))), -1) << i;
      }
    }
    EXPECT_FALSE(path->ExpireStartTimes(CTimeSpan(c.now))) << "reported once";
  }
}

TEST_F(PathBuilderOps, StartTimeEntry) {
  struct Case {
    const char* name;
    bool hadStartTime;
    bool ok;
    int64_t savedAfter;
    int64_t startAfter;
  };
  // 1 h 2 min 5 s is 3600 + 120 + 5 = 3725 seconds. OK writes it to both the saved time and the
  // node's order, adding the order if needed; Cancel leaves both as they were.
  const Case cases[] = {
      {"entered on a node with a Start Time", true, true, 3725, 3725},
      {"entered on a node without one", false, true, 3725, 3725},
      {"cancelled", true, false, 90, 400},
      {"cancelled without a Start Time", false, false, 90, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = MakePath({{0, 0, true, c.hadStartTime ? 400 : -1}});
    CNode* node = path->GetAt(0);
    // Differs from the order's 400 so that the value shown tells which of the two the dialog
    // opened with.
    node->m_savedStartTime = CTimeSpan(90);
    int shown = -1;
    app.AnswerDialogs({[&](qor::DialogController& d) {
      // The cast is to a reference, so any other dialog throws instead of passing unnoticed.
      auto& entry = dynamic_cast<CTimeEntryDialog&>(d);
      shown = entry.m_total;
      if (!c.ok) return d.PressCancel();
      d.SetControlText(CTimeEntryDialog::kHours, "1");
      d.SetControlText(CTimeEntryDialog::kMinutes, "2");
      d.SetControlText(CTimeEntryDialog::kSeconds, "5");
      EXPECT_TRUE(d.PressOK());
    }});
    // The answer is 1 after Cancel too, so it does not tell whether a time was entered.
    EXPECT_EQ(node->EditStartTime(), 1);
    EXPECT_EQ(shown, 90) << "opens with the saved start time";
    EXPECT_EQ(node->m_savedStartTime.GetTotalSeconds(), c.savedAfter);
    EXPECT_EQ(StartSeconds(node), c.startAfter);
    EXPECT_TRUE(node->HasStop());
  }
}

TEST(NodeOrderDrawing, EveryOrderDrawsInListOrder) {
  struct Case {
    const char* name;
    std::vector<int> answers;  // one order per answer
    bool show;
    int drawn;
  };
  // The count covers the orders that report drawing something: answers 1, 0, 1 give 2, though all
  // three are asked.
  const Case cases[] = {
      {"no orders", {}, true, 0},
      {"three orders, the middle one drawing nothing", {1, 0, 1}, true, 2},
      {"shown or not is each order's own choice", {1, 1}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the orders, which point into the log, and so destroyed after them.
    std::vector<std::string> log, expected;
    CNodeOrderArray orders;
    for (size_t i = 0; i < c.answers.size(); ++i) {
      const std::string name = "o" + std::to_string(i);
      // Added plainly: orders without a kind would replace each other.
      orders.Add(std::make_unique<LoggedOrder>(&log, name, c.answers[i]));
      expected.push_back(name + "@12,34" + (c.show ? "+" : "-"));
    }
    EXPECT_EQ(orders.DrawAll(12.0f, 34.0f, nullptr, c.show), c.drawn);
    EXPECT_EQ(log, expected);
  }
}

}  // namespace
