/*
 * Exercises the list of orders a unit holds, and the toggle orders and recipient lookup that go
 * with it, against fake app and unit objects. Orders go into the list as owned pointers and are
 * identified by a bit mask, so many checks compare the list's masks in order. Add appends as
 * given, while AddOrder, AddNewOrder and ReplaceAIOrder first weigh the new order against those
 * present. Later tests tick, apply, copy and store the list, and read from the fake units which
 * standing orders were switched. Several results depend on the fake clock, which has to be set
 * before the list is used.
 */
#include "model/orders/unit_order_array.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/action_orders.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/formation_order.h"
#include "model/orders/order_factory.h"
#include "model/orders/toggle_order.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/orders/order_fixtures.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::TestCondition;

// Keeps list order and shows an empty slot as -1, so one vector comparison checks which orders are
// left, their sequence and that no slot is null.
std::vector<int> Masks(const CUnitOrderArray& list) {
  std::vector<int> masks;
  for (const auto& o : list) masks.push_back(o ? o->TypeMask() : -1);
  return masks;
}

// An order of the mask, a toggle with its standing value.
std::unique_ptr<CUnitOrder> OrderOfMask(int mask) {
  // A toggle reports its value with 0x4000 added, so that bit is taken off before construction:
  // 0x4001 builds a toggle of 0x1, whose TypeMask is 0x4001 again. Other masks go to the factory.
  if (mask & 0x4000) return std::make_unique<CUOrdToggleOrder>(mask ^ 0x4000);
  return qor::NewOrderForMask(mask);
}

std::unique_ptr<CUOrdAIOrder> NamedAIOrder(const std::string& name) {
  auto order = std::make_unique<CUOrdAIOrder>();
  order->m_orderName = name;
  return order;
}

// Clock running past the deployment phase, so mounts and dismounts may be added.
struct InPlay {
  // The app member is constructed before this body runs, so the clock can be set here. A test must
  // keep the InPlay object alive for as long as it uses the list.
  InPlay() {
    app.SetClockRunning(true);
    app.SetElapsed(CTimeSpan(60));
  }
  FakeApp app;
};

TEST(OrderList, AddingReplacesOrdersOfOverlappingKinds) {
  InPlay play;
  CUnitOrderArray list;
  list.Add(std::make_unique<CUOrdToggleOrder>(0x1));
  list.Add(NamedAIOrder("Attack"));
  list.AddOrder(std::make_unique<CUOrdToggleOrder>(0x2));
  // Both toggles carry 0x4000, so adding 0x4002 through AddOrder drops 0x4001. The AI order,
  // 0x80000, shares no bit with 0x4002 and stays, now in front.
  EXPECT_EQ(Masks(list), (std::vector<int>{0x80000, 0x4002}));
  // An added AI order also removes the lock toggle sharing its bit.
  list.Add(std::make_unique<CUOrdToggleOrder>(0x80000));
  // The lock toggle's mask is 0x84000, which overlaps 0x80000. The new AI order therefore pushes
  // out both "Attack" and the lock, and only 0x4002 remains ahead of it.
  list.AddOrder(NamedAIOrder("Defend"));
  EXPECT_EQ(Masks(list), (std::vector<int>{0x4002, 0x80000}));
  EXPECT_EQ(list.FindAIOrder()->m_orderName, "Defend");
  EXPECT_EQ(list.AddOrder(nullptr), nullptr);
}

// Here a clash makes AddNewOrder leave the list as it was, where AddOrder would remove the older
// order. Two toggles may stand side by side if their values differ: 0x4002 joins 0x4001, but a
// second 0x4001 is dropped.
TEST(OrderList, NewOrdersAreRefusedByWhatIsPresent) {
  struct Case {
    const char* what;
    std::vector<int> present;  // masks added first
    bool deployment;
    int added;
    std::vector<int> after;
  };
  const Case cases[] = {
      {"a second toggle of another value", {0x4001}, false, 0x4002, {0x4001, 0x4002}},
      {"a toggle of the same value", {0x4001}, false, 0x4001, {0x4001}},
      {"a dismount while a toggle is present", {0x4001}, false, 0x2000000, {0x4001}},
      {"a second dismount", {0x2000000}, false, 0x2000000, {0x2000000}},
      {"a dismount while units are set up", {}, true, 0x2000000, {}},
      {"a plain order", {}, false, 0, {0}},
      {"a cancel toggle", {}, false, 0x800002, {0x800002}},
      {"an AI order beside a formation", {0x8000}, false, 0x80000, {0x8000, 0x80000}},
      {"a suppress order", {}, false, 0x40000000, {0x40000000}},
  };
  for (const Case& c : cases) {
    FakeApp app;
    app.SetClockRunning(!c.deployment);
    CUnitOrderArray list;
    // The starting orders go in through Add, which applies no refusal rule, so a case can set up
    // exactly the list it names.
    for (int m : c.present) list.Add(OrderOfMask(m));
    list.AddNewOrder(c.added);
    EXPECT_EQ(Masks(list), c.after) << c.what;
  }
}

TEST(OrderList, ConditionalStartsByKey) {
  CUnitOrderArray list;
  int key = 0;
  EXPECT_EQ(list.FindEarliestConditionalStart(&key), nullptr);
  // With no conditional start to find, the key comes back as 99999, so a caller has to test the
  // returned pointer before using the key.
  EXPECT_EQ(key, 99999);
  list.Add(std::make_unique<CUOrdConditionalStart>(3, 0));
  list.Add(std::make_unique<CUOrdConditionalStart>(1, 0));
  list.Add(std::make_unique<CUOrdConditionalStart>(1, 1));
  // Keys are 3, 1 and 1. The lowest wins, and of the two equal keys the one nearer the front is
  // returned, at index 1.
  EXPECT_EQ(list.FindEarliestConditionalStart(&key), list.GetAt(1));
  EXPECT_EQ(key, 1);
  EXPECT_FALSE(list.RemoveConditionalStarts(2));
  // Removal takes every conditional start with the key, so both orders of key 1 go and only key 3
  // is left. The return value tells whether anything was removed.
  EXPECT_TRUE(list.RemoveConditionalStarts(1));
  EXPECT_EQ(list.GetSize(), 1);
  list.Add(std::make_unique<CUOrdConditionalStart>(5, 0));
  // The key -99 matches any key: the remaining orders, 3 and 5, both go.
  EXPECT_TRUE(list.RemoveConditionalStarts(-99));
  EXPECT_TRUE(list.IsEmpty());
}

TEST(OrderList, EarliestConditionalStartFiresOnAStopEvent) {
  CUnitOrderArray list;
  auto later = std::make_unique<CUOrdConditionalStart>(4, 0);
  later->Conditions().Add(std::make_unique<TestCondition>(true, "later"));
  auto first = std::make_unique<CUOrdConditionalStart>(2, 0);
  // The raw pointer is kept so the test can change the condition later. Ownership passes to the
  // order on the next line and then to the list, so it is valid only while the list holds that
  // order.
  auto* waiting = new TestCondition(false, "first");
  first->Conditions().Add(std::unique_ptr<CCondition>(waiting));
  list.Add(std::move(later));
  CUnitOrder* earliest = list.Add(std::move(first)) >= 0 ? list.GetAt(1) : nullptr;
  // The order with key 4 already has its condition met, yet nothing is released: the order with
  // the lowest key, 2, decides alone, and its condition is still unmet.
  EXPECT_EQ(list.NotifyConditions(1, 0, 0, 1, nullptr, 0, 0), nullptr);
  waiting->m_met = 1;
  EXPECT_EQ(list.NotifyConditions(1, 0, 0, 1, nullptr, 0, 0), earliest);
  // Without the stop bit every order hears the event and nothing is released.
  EXPECT_EQ(list.NotifyConditions(0x2, 0, 0, 1, nullptr, 0, 0), nullptr);
  // The events heard add up as bits: 0x1 from the stop events and 0x2 from the last call give 0x3.
  EXPECT_EQ(waiting->m_heard, 0x3);
}

TEST(OrderList, StatusTextsRenamedOneEchelonUp) {
  CUnitOrderArray list;
  list.Add(NamedAIOrder("Platoon and Company attack"));
  list.Add(std::make_unique<CUOrdToggleOrder>(0x80000));  // a lock: no text
  list.Add(std::make_unique<CUOrdToggleOrder>(0x2));
  std::vector<std::string> texts;
  list.ListStatusTexts(&texts, 0, 0, true);
  // Each echelon word moves up exactly one step. If the renaming ran over its own output,
  // "Platoon" would become "Company" and then "Battalion". The lock adds no entry, so three orders
  // give two texts.
  EXPECT_EQ(texts, (std::vector<std::string>{"Company and Battalion attack", "Hold Fire"}));
  texts.clear();
  list.ListStatusTexts(&texts, 0, 0, false);
  EXPECT_EQ(texts.front(), "Platoon and Company attack");
}

// The c2 value must match exactly, so an order with 0 is not offered to a node with 1. Echelon
// needs a shared bit. A bos mask of 0 accepts any bos, otherwise a bit must be shared, and an
// exclude bit that matches rules the order out: bos 0x400 drops "no engineers". Passing -1 for
// echelon or bos skips that test, including the exclusion.
TEST(OrderList, AIOrderNamesANodeMayTake) {
  CUnitOrderArray list;
  auto add = [&](const char* name, int c2, int echelon, int bos, int exclude) {
    auto o = NamedAIOrder(name);
    o->m_c2Mask = c2;
    o->m_echelonMask = echelon;
    o->m_bosMask = bos;
    o->m_excludeBosMask = exclude;
    list.Add(std::move(o));
  };
  add("any", 0, 2, 0, 0);
  add("nato", 1, 2, 0, 0);
  add("company", 0, 4, 0, 0);
  add("attack", 0, 2, 1, 0);
  add("no engineers", 0, 2, 0, 0x400);
  struct Case {
    int c2, echelon, bos;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {0, 2, 0x400, {"any"}},
      {1, 2, 1, {"nato"}},
      {0, 2, 1, {"any", "attack", "no engineers"}},
      {0, 0, 1, {}},
      {0, -1, -1, {"any", "company", "attack", "no engineers"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    list.ListAIOrderNames(&names, c.c2, c.echelon, c.bos);
    EXPECT_EQ(names, c.names) << c.c2 << " " << c.echelon << " " << c.bos;
  }
}

TEST(OrderList, AIOrdersReplacedAndMerged) {
  CUnitOrderArray list;
  list.Add(std::make_unique<CUOrdToggleOrder>(0x80000));
  EXPECT_EQ(list.ReplaceAIOrder(nullptr), nullptr);
  // Without a running AI order the lock toggle stays.
  auto attack = NamedAIOrder("Attack");
  CUOrdAIOrder* copy = list.ReplaceAIOrder(attack.get());
  // The list stores its own copy, so the caller keeps ownership of the order passed in. That is
  // why the temporary orders in the calls below may die at the end of their statement.
  EXPECT_NE(copy, attack.get());
  EXPECT_EQ(Masks(list), (std::vector<int>{0x84000, 0x80000}));
  list.ReplaceAIOrder(NamedAIOrder("Defend").get());
  // Now "Attack" is running, so replacing it also removes the lock, 0x84000, and only the copy of
  // "Defend" is left.
  EXPECT_EQ(Masks(list), (std::vector<int>{0x80000}));
  EXPECT_EQ(list.FindAIOrder()->m_orderName, "Defend");
  // A merge of a known name takes the values; an unknown name is appended.
  list.MergeAIOrder(NamedAIOrder("Defend").get());
  list.MergeAIOrder(attack.get());
  // Merging "Defend" adds nothing because that name is present; "Attack" is new and makes two.
  // Merging, unlike replacing, lets several AI orders stand in the list.
  EXPECT_EQ(list.GetSize(), 2);
  EXPECT_TRUE(list.HasAIOrderNamed("Attack"));
  EXPECT_EQ(FindNamedOrder0x80000(&list, "Retreat"), nullptr);
}

TEST(OrderList, AreaFormationsClearTheFormation) {
  CUnitOrderArray list;
  list.Add(std::make_unique<CUOrdPlatoonFormation>("Wedge"));
  list.Add(std::make_unique<CUOrdConditionalStart>(1, 1));
  EXPECT_TRUE(list.HasFormationNamed("Wedge"));
  // A null result does not mean nothing happened: "Wedge" yields no area order, but the existing
  // formation and the conditional start are cleared all the same.
  EXPECT_EQ(list.SetAreaFormation("Wedge"), nullptr);
  EXPECT_TRUE(list.IsEmpty());
  CUOrdPlatoonFormation* area = list.SetAreaFormation(".SBF/Defense.");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(list.FindFormationOrder(), area);
  EXPECT_EQ(area->StatusText(0, 0), ".SBF/Defense.");
}

TEST(ToggleOrders, StandingBitsAndMasks) {
  // An ordinary bit gains 0x4000, so 0x1 becomes 0x4001. Bit 0x4000 would be hidden by that marker
  // and is sent as 0x40000 instead, giving 0x44000. Bits 0x8000, 0x10000 and 0x20000 have order
  // masks of their own. A value with two bits, such as 3, and bits without an order give 0.
  const std::pair<int, int> toMask[] = {{0x1, 0x4001},         {0x2000, 0x6000},
                                        {0x4000, 0x44000},     {0x8000, 0x2000000},
                                        {0x10000, 0x40000000}, {0x20000, 0x1000000},
                                        {0x80000, 0x84000},    {0x400000, 0x404000},
                                        {0x40000, 0},          {3, 0},
                                        {0x800000, 0}};
  for (const auto& [bit, mask] : toMask) EXPECT_EQ(ToggleBitToOrderType(bit), mask) << bit;

  struct Pop {
    int bits;
    std::vector<int> popped;
    int left;
  };
  // Popping goes the other way, lowest ordinary bit first: 0x800005 yields 1, then 4, then -1. The
  // 0x4000 marker is cleared without being returned, and 0x44000 comes back as 0x4000. The cancel
  // bit 0x800000 is no standing order and stays in the value.
  const Pop pops[] = {
      {0x44000, {0x4000, -1}, 0},
      {0x40000000, {0x10000, -1}, 0},
      {0x800005, {1, 4, -1}, 0x800000},
      {0x84000, {0x80000, -1}, 0},
  };
  for (const Pop& p : pops) {
    int bits = p.bits;
    std::vector<int> popped;
    // The assignment inside push_back records the closing -1 as well, so the expected vectors end
    // with it.
    for (int b = 0; b != -1;) popped.push_back(b = PopStandingOrderBit(&bits));
    EXPECT_EQ(popped, p.popped) << std::hex << p.bits;
    EXPECT_EQ(bits, p.left) << std::hex << p.bits;
  }
  EXPECT_EQ(CUOrdToggleOrder(0x80000).StatusText(0, 0), "");
  EXPECT_EQ(CUOrdToggleOrder(0x40000).StatusText(0, 0), "Do Not Emplace");
  EXPECT_EQ(CUOrdCancelToggleOrder(0x2).TypeMask(), 0x800002);
}

TEST(ToggleOrders, ToggleStandingOrderFlipsOrFollowsWant) {
  CUnitOrderArray list;
  list.Add(std::make_unique<CUOrdToggleOrder>(0x2));
  list.Add(std::make_unique<CUOrdCancelToggleOrder>(0x4));
  int want = 5;
  // With the last argument false, want is output only: the 5 passed in is ignored. The toggle is
  // present, so it is removed, want becomes 0 and the call returns true.
  EXPECT_TRUE(list.ToggleStandingOrder(2, &want, false));
  EXPECT_EQ(want, 0);
  EXPECT_EQ(list.GetSize(), 1);
  // The toggle is gone now, so want becomes 1 and the call returns false. The list is not changed;
  // adding the order is left to the caller.
  EXPECT_FALSE(list.ToggleStandingOrder(2, &want, false));
  EXPECT_EQ(want, 1);
  // A cancel toggle never matches.
  want = 0;
  EXPECT_FALSE(list.ToggleStandingOrder(4, &want, true));
  EXPECT_EQ(list.GetSize(), 1);
  // A dismount order stays while wanted and goes when not.
  list.Add(std::make_unique<CUOrdDismount>());
  want = 1;
  // With the last argument true, want is input. Standing bit 0x8000 corresponds to mask 0x2000000,
  // which is how the dismount order is matched although it is no toggle.
  EXPECT_TRUE(list.ToggleStandingOrder(0x8000, &want, true));
  EXPECT_EQ(list.GetSize(), 2);
  want = 0;
  EXPECT_TRUE(list.ToggleStandingOrder(0x8000, &want, true));
  EXPECT_EQ(Masks(list), (std::vector<int>{0x800004}));
}

}  // namespace

namespace {

// An order whose tick and apply answer what the test says, counting calls.
class ScriptedOrder : public CUnitOrder {
 public:
  ScriptedOrder(int tick, int apply) : m_tickResult(tick), m_applyResult(apply) {}
  int Tick(CHierarchyPlatoon*, const qor::OrderServices&) override {
    ++ticks;
    return m_tickResult;
  }
  int Apply(CUOrdAIOrderDataArray*, CHierarchyPlatoon*, CHierarchyPlatoon*,
            const qor::OrderServices&) override {
    ++applies;
    return m_applyResult;
  }
  int m_tickResult, m_applyResult;
  int ticks = 0, applies = 0;
};

TEST(OrderList, TickDeletesFinishedOrdersAndGoesOn) {
  CUnitOrderArray list;
  auto* done = new ScriptedOrder(0, 1);
  auto* going = new ScriptedOrder(1, 1);
  list.Add(std::unique_ptr<CUnitOrder>(done));
  list.Add(std::unique_ptr<CUnitOrder>(going));
  // Tick deletes the first order, so its pointer must not be used afterwards. The one call counted
  // on the second order shows that removal during the loop neither skips nor repeats the next
  // entry.
  list.Tick(nullptr, {});
  EXPECT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list.GetAt(0), going);
  EXPECT_EQ(going->ticks, 1);
}

TEST(OrderList, ApplyAllStopsAtAFailureOnlyInPlay) {
  struct Case {
    const char* what;
    bool running;
    bool removeFailed;
    int result;
    int lastApplied;
    int left;
  };
  // The first order fails and the second succeeds. In play the failure ends the run with 0, unless
  // failed orders are to be removed: then the first is deleted, the second applied and the result
  // is 1. During setup the failure is passed over and both orders stay.
  const Case cases[] = {
      {"in play", true, false, 0, 0, 2},
      {"in play, removing failures", true, true, 1, 1, 1},
      {"while units are set up", false, false, 1, 1, 2},
  };
  for (const Case& c : cases) {
    FakeApp app;
    app.SetClockRunning(c.running);
    CUnitOrderArray list;
    list.Add(std::make_unique<ScriptedOrder>(1, 0));
    auto* last = new ScriptedOrder(1, 1);
    list.Add(std::unique_ptr<CUnitOrder>(last));
    EXPECT_EQ(list.ApplyAll(nullptr, nullptr, nullptr, {}, c.removeFailed), c.result) << c.what;
    EXPECT_EQ(last->applies, c.lastApplied) << c.what;
    EXPECT_EQ(list.GetSize(), c.left) << c.what;
  }
}

TEST(OrderList, DeepCopyRemakesEachKind) {
  CUnitOrderArray list;
  auto recalc = std::make_unique<CUOrdRecalculateData>();
  recalc->m_dataNames = {"Objective"};
  list.Add(std::move(recalc));
  list.Add(std::make_unique<CUOrdCancelToggleOrder>(0x2));
  auto plain = std::make_unique<CUnitOrder>();
  plain->Conditions().Add(std::make_unique<TestCondition>(true, "met"));
  list.Add(std::move(plain));
  CUnitOrderArray copy(list);
  ASSERT_EQ(Masks(copy), Masks(list));
  // A copied list remakes this order without its data names, whereas conditions are cloned into
  // separate objects, as the last check shows.
  EXPECT_TRUE(static_cast<CUOrdRecalculateData*>(copy.GetAt(0))->m_dataNames.empty());
  EXPECT_EQ(copy.GetAt(1)->GetRuntimeClass(), &CUOrdCancelToggleOrder::kClass);
  ASSERT_EQ(copy.GetAt(2)->Conditions().GetSize(), 1);
  EXPECT_NE(copy.GetAt(2)->Conditions().GetAt(0), list.GetAt(2)->Conditions().GetAt(0));
}

}  // namespace

namespace {

using qor::testing::FakeUnits;

TEST(ToggleOrders, ApplySwitchesEachStandingOrderOnOrOff) {
  FakeApp app;
  FakeUnits units;
  qor::OrderServices services;
  services.units = &units;
  CHierarchyPlatoon platoon;
  CUOrdToggleOrder both(0x2 | 0x40000);
  // Without a units service the toggle cannot be given and Apply reports failure with 0.
  EXPECT_EQ(both.Apply(nullptr, &platoon, &platoon, {}), 0);
  EXPECT_EQ(both.Apply(nullptr, &platoon, &platoon, services), 1);
  CUOrdCancelToggleOrder off(0x2);
  EXPECT_EQ(off.Apply(nullptr, &platoon, &platoon, services), 1);
  EXPECT_EQ(CUOrdToggleOrder(0).Apply(nullptr, &platoon, &platoon, services), 1);
  // The combined toggle gives two entries, for 0x2 and for 0x40000 translated to standing bit
  // 0x4000, and the cancel toggle gives one. A toggle of value 0 succeeds but sends nothing.
  ASSERT_EQ(units.ordersToPlatoons.size(), 3u);
  const auto& first = units.ordersToPlatoons[0];
  EXPECT_EQ(first.bit, 0x2);
  EXPECT_TRUE(first.given && first.on);
  EXPECT_EQ(first.x, -99.0f);
  EXPECT_EQ(units.ordersToPlatoons[1].bit, 0x4000);
  EXPECT_EQ(units.ordersToPlatoons[2].bit, 0x2);
  EXPECT_FALSE(units.ordersToPlatoons[2].on);
}

TEST(ToggleOrders, TickKeepsTheOrderWhileSomeUnitHoldsIt) {
  FakeApp app;
  FakeUnits units;
  CQorDatabase db;
  CQorGameMap map;
  qor::OrderServices services;
  services.units = &units;
  services.db = &db;
  services.map = &map;
  CHierarchyPlatoon platoon;
  CUOrdToggleOrder hold(0x2);
  // No unit holds 0x2 yet, so the order counts as finished. Once the fake reports the bit it stays
  // alive, and without services it ends again.
  EXPECT_EQ(hold.Tick(&platoon, services), 0);
  units.standingOn.insert(0x2);
  EXPECT_EQ(hold.Tick(&platoon, services), 1);
  EXPECT_EQ(hold.Tick(&platoon, {}), 0);
}

TEST(OrderRecipients, ChosenByNameFallbackAndDivision) {
  FakeApp app;
  FakeUnits units;
  CHierarchyPlatoon first;
  first.m_name = "1st Platoon";
  first.m_side = 1;
  // The fake keeps a plain pointer, so this platoon has to outlive the lookups by name.
  units.platoons[first.m_name] = &first;
  CHierarchyCompany company;
  company.m_name = "A Co";
  company.m_side = 2;

  std::unique_ptr<CHierarchyArray> named =
      SelectOrderRecipients(nullptr, &units, nullptr, &company, 0, 0, "1st Platoon", -99);
  ASSERT_NE(named, nullptr);
  // Side 1 belongs to the platoon; the company passed along has side 2. The named unit thus wins
  // over the node, and an unknown name gives null with no fallback to the company.
  EXPECT_EQ(named->m_side, 1);
  ASSERT_NE(named->GetPlatoon(0), nullptr);
  EXPECT_EQ(named->GetPlatoon(0)->m_name, "1st Platoon");
  EXPECT_EQ(SelectOrderRecipients(nullptr, &units, nullptr, &company, 0, 0, "nobody", -99), nullptr);
  EXPECT_EQ(SelectOrderRecipients(nullptr, nullptr, nullptr, &company, 0, 0, "", -99), nullptr);

  std::unique_ptr<CHierarchyArray> fallback =
      SelectOrderRecipients(nullptr, &units, nullptr, &company, 0, 0, "", 5);
  ASSERT_NE(fallback, nullptr);
  ASSERT_NE(fallback->GetCompany(0), nullptr);
  EXPECT_EQ(fallback->GetCompany(0)->m_name, "A Co");

  // A division names its forces; a bit naming none falls back to the node.
  CUOrdAIOrderDataDivideForce divide;
  divide.m_forces[1]->m_side = 1;
  // The division owns its children, so it gets a copy of the stack platoon.
  divide.m_forces[1]->AddChild(std::make_unique<CHierarchyPlatoon>(first, true));
  std::unique_ptr<CHierarchyArray> support =
      SelectOrderRecipients(&divide, &units, nullptr, &company, 0x8, 0, "", -99);
  ASSERT_NE(support, nullptr);
  EXPECT_EQ(support->GetPlatoon(0)->m_name, "1st Platoon");
  EXPECT_EQ(divide.GetDividedForce(0x1), nullptr);
  EXPECT_NE(divide.GetDividedForce(0x20), nullptr);
  std::unique_ptr<CHierarchyArray> none =
      SelectOrderRecipients(&divide, &units, nullptr, &company, 0x1, 0, "", -99);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->GetCompany(0)->m_name, "A Co");
}

// A damaged value may hold the toggle or cancel-toggle bit: the kind still
// comes from the class, after a load and after a copy of the list.
TEST(ToggleOrders, KindComesFromTheClassNotTheStoredValue) {
  qor::testing::FakeApp app;
  qor::testing::FakeUnits units;
  qor::OrderServices services;
  services.units = &units;
  CUnitOrderArray list;
  list.Add(std::make_unique<CUOrdCancelToggleOrder>(0x4001));
  list.Add(std::make_unique<CUOrdToggleOrder>(0x800002));
  CUnitOrderArray loaded;
  qor::testing::LoadRecord(loaded, qor::testing::StoreRecord(list));
  CUnitOrderArray copy(loaded);
  for (const CUnitOrderArray* l : {&loaded, &copy}) {
    EXPECT_EQ(l->GetAt(0)->GetRuntimeClass(), &CUOrdCancelToggleOrder::kClass);
    // The marker of the other kind is stripped and the class's own added: 0x4001 in a cancel
    // toggle reads as 0x800001, and 0x800002 in a toggle reads as 0x4002.
    EXPECT_EQ(l->GetAt(0)->TypeMask(), 0x800001);
    EXPECT_EQ(l->GetAt(1)->GetRuntimeClass(), &CUOrdToggleOrder::kClass);
    EXPECT_EQ(l->GetAt(1)->TypeMask(), 0x4002);
  }
  // Only the reported mask is corrected. The raw value survives loading and copying, so storing
  // the copy gives the same bytes as storing the first list.
  EXPECT_EQ(qor::testing::StoreRecord(copy), qor::testing::StoreRecord(list))
      << "the values are kept as stored";
  CHierarchyPlatoon platoon;
  copy.GetAt(0)->Apply(nullptr, &platoon, &platoon, services);
  copy.GetAt(1)->Apply(nullptr, &platoon, &platoon, services);
  ASSERT_EQ(units.ordersToPlatoons.size(), 2u);
  EXPECT_EQ(units.ordersToPlatoons[0].bit, 0x1);
  EXPECT_FALSE(units.ordersToPlatoons[0].on) << "the cancel toggle still switches off";
  EXPECT_EQ(units.ordersToPlatoons[1].bit, 0x2);
  EXPECT_TRUE(units.ordersToPlatoons[1].on);
}

}  // namespace
