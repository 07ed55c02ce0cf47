/*
 * Checks the nodes of a path and the orders they hold: adding and replacing orders, stops and
 * their Start Times, holding and release, copying, and the stored form. Most tests drive a CNode
 * or its order array directly and read the outcome through the type bits and StartSeconds.
 * EveryKindPath gives a hand-built byte image of a path with one order of each kind, which serves
 * as reference for writing and reading and is cut short for the damage tests. Orders are compared
 * by position too, so the order in which a test adds them matters.
 */
#include "model/orders/node_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::ArchiveError;
using qor::testing::LoadRecord;
using qor::testing::PutClass;
using qor::testing::PutF32;
using qor::testing::PutI32;
using qor::testing::PutStr;
using qor::testing::PutU16;
using qor::testing::StoreRecord;
namespace kind = qor::node_order;

// -1 stands for no Start Time, because 0 seconds is a valid time.
int64_t StartSeconds(const CNode& node) {
  const CNOrdStartTime* t = node.Orders().FirstStartTime();
  return t ? t->m_startTime.GetTotalSeconds() : -1;
}

// With on false the order carries m_switchOff = 1: it tells the unit to switch off, which differs
// from having no toggle.
std::unique_ptr<CNOrdToggleOrder> Toggle(int type, bool on) {
  auto t = std::make_unique<CNOrdToggleOrder>();
  t->SetToggle(type, on);
  return t;
}

class Paths : public ::testing::Test {
 protected:
  // Built anew before each test body, so no state passes from one test to the next.
  qor::testing::FakeApp app;
};

TEST_F(Paths, AddingAnOrderReplacesItsKind) {
  CNodeOrderArray orders;
  auto first = std::make_unique<CNOrdStartTime>();
  first->m_startTime = CTimeSpan(30);
  orders.AddOrder(std::move(first));
  auto second = std::make_unique<CNOrdStartTime>();
  second->m_startTime = CTimeSpan(60);
  // The answer is the index at which the new order now stands.
  EXPECT_EQ(orders.AddOrder(std::move(second)), 0);
  ASSERT_EQ(orders.GetSize(), 1);
  EXPECT_EQ(orders.FirstStartTime()->m_startTime.GetTotalSeconds(), 60);

  orders.AddOrder(Toggle(4, true));
  orders.AddOrder(Toggle(8, true));
  // Toggles replace each other only if their type matches. The old type 4 at index 1 is removed
  // and the new one goes to the end, so type 8 slides from 2 to 1 and the answer is 2.
  EXPECT_EQ(orders.AddOrder(Toggle(4, false)), 2);
  ASSERT_EQ(orders.GetSize(), 3);
  EXPECT_EQ(static_cast<CNOrdToggleOrder*>(orders[1])->m_toggleType, 8);
  EXPECT_EQ(static_cast<CNOrdToggleOrder*>(orders[2])->m_switchOff, 1);
  // The argument is a mask, and one matching bit is enough: 0x8 is found although no toggle has
  // 0x100.
  EXPECT_EQ(orders.FindToggleIndex(0x8 | 0x100), 1);
  EXPECT_EQ(orders.FindToggleIndex(0x100), -99);
  EXPECT_EQ(orders.GetTypeBits(), kind::kStartTime | kind::kToggle);

  // A default Start Time is due at once; a present one is left alone.
  CNodeOrderArray fresh;
  // AddNodeOrder answers 0 when it adds the order, the kind itself when one is already there, and
  // -1 for a toggle, which needs a type that this call does not take.
  EXPECT_EQ(fresh.AddNodeOrder(kind::kStartTime), 0);
  EXPECT_EQ(fresh.FirstStartTime()->IsDue(CTimeSpan(0), 0), 2);
  EXPECT_EQ(orders.AddNodeOrder(kind::kStartTime), kind::kStartTime);
  EXPECT_EQ(orders.FirstStartTime()->m_startTime.GetTotalSeconds(), 60);
  EXPECT_EQ(fresh.AddNodeOrder(kind::kToggle), -1);
}

TEST_F(Paths, SetStop) {
  struct Case {
    bool timed;
    int64_t seconds;
    int64_t answer;
    int64_t stored;  // -1: no Start Time
  };
  // A timed stop of 999 seconds is stored as kHoldStartTime and answers 0, while 600 is stored and
  // answered as it is. An untimed stop ignores the seconds passed in.
  const Case cases[] = {{true, 999, 0, qor::kHoldStartTime}, {true, 600, 600, 600}, {false, 600, 0, -1}};
  for (const Case& c : cases) {
    CNode node;
    EXPECT_EQ(node.SetStop(c.timed, CTimeSpan(c.seconds)), c.answer);
    EXPECT_TRUE(node.HasStop());
    EXPECT_EQ(StartSeconds(node), c.stored);
  }
}

TEST_F(Paths, NodeOperations) {
  CNode node;
  EXPECT_FALSE(node.HasStop());
  // Setting a Start Time also makes the node a stop. Clearing removes both orders but keeps the
  // time in m_savedStartTime.
  EXPECT_EQ(node.SetStartTime(CTimeSpan(120)), 1);
  EXPECT_TRUE(node.HasStop());
  node.ClearStopAndStartTime();
  EXPECT_EQ(node.Orders().GetTypeBits(), 0);
  EXPECT_EQ(node.m_savedStartTime.GetTotalSeconds(), 120);

  // The marker name depends on the formation name, so changing the formation in both directions
  // shows that no marker is left over from the order replaced.
  node.SetFormationOrder("Support By Fire", "");
  node.SetFormationOrder("Wedge", "");
  ASSERT_EQ(node.Orders().GetSize(), 1);
  auto* formation = static_cast<CNOrdFormationOrder*>(node.Orders()[0]);
  EXPECT_EQ(formation->m_formationName, "Wedge");
  EXPECT_EQ(formation->m_markerName, "Node Order Turn Off Red");
  node.SetFormationOrder("Support By Fire", "");
  EXPECT_EQ(static_cast<CNOrdFormationOrder*>(node.Orders()[0])->m_markerName,
            "Node Formation Support By Fire Red");
}

TEST_F(Paths, HoldAtStops) {
  struct Case {
    const char* what;
    bool stop;
    int64_t start;  // -1: none
    bool hold;
    int64_t after;
  };
  const Case cases[] = {
      {"held stop keeps its time", true, 120, true, 120},
      {"plain stop is held", true, -1, true, qor::kHoldStartTime},
      {"released stop loses its time", true, 120, false, -1},
      {"no stop, no hold", false, 120, true, 120},
      {"no stop is left alone", false, 120, false, 120},
  };
  for (const Case& c : cases) {
    CNodeArray path;
    path.Add(std::make_unique<CNode>());
    path.Add(std::make_unique<CNode>());
    CNode& node = *path[1];
    if (c.stop) node.AddNodeOrder(kind::kStop);
    if (c.start >= 0) {
      // Added directly to the order array because SetStartTime would add a Stop as well and spoil
      // the cases without one.
      auto t = std::make_unique<CNOrdStartTime>();
      t->m_startTime = CTimeSpan(c.start);
      node.Orders().AddOrder(std::move(t));
    }
    // The answer is 2 in each case, even when neither node is a stop, so it does not count the
    // nodes changed.
    EXPECT_EQ(path.SetHoldAtStops(c.hold), 2) << c.what;
    EXPECT_EQ(StartSeconds(node), c.after) << c.what;
    EXPECT_EQ(node.HasStop(), c.stop) << c.what;
  }
}

TEST_F(Paths, ReleaseAtOrAfterTheStartTime) {
  // The moment itself counts as due: 119 keeps the stop, while 120 and 121 release it. Release
  // leaves the toggle in place.
  for (int64_t now : {119, 120, 121}) {
    CNode node;
    node.SetStartTime(CTimeSpan(120));
    node.Orders().AddOrder(Toggle(2, true));
    node.Orders().ReleaseIfDue(CTimeSpan(now), 0);
    EXPECT_EQ(node.HasStop(), now < 120) << now;
    EXPECT_EQ(node.Orders().GetTypeBits() & kind::kToggle, kind::kToggle);
  }
}

TEST_F(Paths, ResetToPointAndCopies) {
  CNodeArray path;
  path.Add(std::make_unique<CNode>(5.0f, 5.0f, nullptr));
  path.ResetToPoint(3.0f, 4.0f, false);
  ASSERT_EQ(path.GetSize(), 1);
  EXPECT_EQ(path[0]->m_x, 3.0f);
  // Equality with kStop alone also proves that no Start Time was added; passing true adds the
  // holding one.
  EXPECT_EQ(path[0]->Orders().GetTypeBits(), kind::kStop);
  path.ResetToPoint(0.0f, 0.0f, true);
  EXPECT_EQ(StartSeconds(*path[0]), qor::kHoldStartTime);

  path[0]->Orders().AddOrder(Toggle(0x4000, false));
  CNodeArray copy(path);
  ASSERT_EQ(copy.GetSize(), 1);
  // The copy must own orders of its own, so the pointers differ while the stored bytes agree.
  EXPECT_NE(copy[0]->Orders()[0], path[0]->Orders()[0]);
  EXPECT_EQ(StoreRecord(copy), StoreRecord(path));
}

TEST(NodeToggleBits, OnlyTheSwitchableStandingOrders) {
  EXPECT_EQ(IsNodeToggleBit(0x2), 0x2);
  EXPECT_EQ(IsNodeToggleBit(0x10), 0x10);
  EXPECT_EQ(IsNodeToggleBit(0x4000), 0x4000);
  // 1 and 0x8000 are single bits outside the set. 3 and -1 contain switchable bits, so a plain
  // mask test would let them through, but only one bit alone is accepted.
  for (int bit : {0, 1, 3, 0x8000, 0x10000, -1}) EXPECT_EQ(IsNodeToggleBit(bit), 0) << bit;
  EXPECT_EQ(GetToggleMarkerName(0x1000), "Node Bypass Obastacles Green");
  // Type 16 is switchable but has no marker name, which is why SetToggle answers false for it
  // below.
  EXPECT_EQ(GetToggleMarkerName(16), "");
  // No marker picture for a type without one, and none without pieces.
  CNOrdToggleOrder t;
  EXPECT_FALSE(t.SetToggle(16, true));
  EXPECT_EQ(t.m_offMarker, nullptr);
}

// A path of one node at (1.5, -2) holding one order of every kind.
std::vector<uint8_t> EveryKindPath(uint16_t switchOn) {
  // The node's order list comes before its coordinates. The toggle stores a 32-bit value and then
  // its type, on and off words; the formation order stores its start time, formation name and
  // marker name.
  std::vector<uint8_t> b;
  PutU16(b, 1);
  PutClass(b, "CNode");
  PutU16(b, 5);
  PutClass(b, "CNodeOrder");
  PutClass(b, "CNOrdStop");
  PutClass(b, "CNOrdStartTime");
  PutI32(b, 600);
  PutClass(b, "CNOrdToggleOrder");
  PutI32(b, 0);
  PutU16(b, 0x4000);
  PutU16(b, switchOn);
  PutU16(b, 0);
  PutClass(b, "CNOrdFormationOrder");
  PutI32(b, 30);
  PutStr(b, "Wedge");
  PutStr(b, "Go");
  PutF32(b, 1.5f);
  PutF32(b, -2.0f);
  return b;
}

TEST_F(Paths, StoredLayoutOfEveryNodeOrderKind) {
  CNodeArray path;
  auto node = std::make_unique<CNode>(1.5f, -2.0f, nullptr);
  CNodeOrderArray& orders = node->Orders();
  // Orders are added in the sequence that EveryKindPath writes them, since the bytes are compared
  // as a whole.
  orders.Add(std::make_unique<CNodeOrder>());
  orders.AddNodeOrder(kind::kStop);
  auto start = std::make_unique<CNOrdStartTime>();
  start->m_startTime = CTimeSpan(600);
  orders.AddOrder(std::move(start));
  orders.AddOrder(Toggle(0x4000, true));
  auto formation = std::make_unique<CNOrdFormationOrder>();
  formation->m_startTime = CTimeSpan(30);
  formation->m_formationName = "Wedge";
  formation->m_markerName = "Go";
  orders.AddOrder(std::move(formation));
  path.Add(std::move(node));
  EXPECT_EQ(StoreRecord(path), EveryKindPath(1));

  CNodeArray read;
  // A switch word of 5 must read as 1, so storing the path again gives the image made with 1 and
  // not the bytes that were read.
  LoadRecord(read, EveryKindPath(5));
  EXPECT_EQ(StoreRecord(read), EveryKindPath(1));
  auto* toggle = static_cast<CNOrdToggleOrder*>(read[0]->Orders()[3]);
  EXPECT_EQ(toggle->m_toggleType, 0x4000);
  EXPECT_EQ(toggle->m_switchOn, 1);
  EXPECT_EQ(StartSeconds(*read[0]), 600);
}

TEST_F(Paths, DamagedPathsFailCleanly) {
  const std::vector<uint8_t> good = EveryKindPath(1);
  // Tries each length short of the whole image, so the data ends at least once inside every field,
  // the final coordinate included.
  for (size_t n = 0; n < good.size(); ++n) {
    CNodeArray read;
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    EXPECT_THROW(LoadRecord(read, cut), ArchiveError) << "cut at " << n;
  }
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ArchiveError::Kind kind;
  };
  std::vector<uint8_t> unknown, wrong, count, order;
  PutU16(unknown, 1);
  PutClass(unknown, "CNodeX");
  PutU16(wrong, 1);
  PutClass(wrong, "CNodeOrder");
  // Announces 400 nodes with 11 bytes left, which must be refused as a bad count and not as a file
  // that ends early.
  PutU16(count, 400);
  PutClass(count, "CNode");
  PutU16(order, 1);
  PutClass(order, "CUnitOrdeX");
  const Case cases[] = {
      {"unknown class", unknown, ArchiveError::Kind::UnknownClass},
      {"an order where a node belongs", wrong, ArchiveError::Kind::WrongClass},
      {"count beyond the bytes", count, ArchiveError::Kind::BadCount},
  };
  for (const Case& c : cases) {
    CNodeArray read;
    try {
      LoadRecord(read, c.bytes);
      // Reached only when LoadRecord did not throw, which is a failure here.
      ADD_FAILURE() << c.what;
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.what;
    }
  }
  // An order list holding an order of a class no program knows.
  CUnitOrderArray list;
  // An empty list is stored as nothing but a zero count word.
  EXPECT_EQ(StoreRecord(list), (std::vector<uint8_t>{0, 0}));
  try {
    LoadRecord(list, order);
    ADD_FAILURE();
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.kind(), ArchiveError::Kind::UnknownClass);
  }
}

}  // namespace
