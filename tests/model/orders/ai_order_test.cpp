/*
 * Runs AI orders through their life with a fake app and fake units: Start checks the prerequisites
 * and initiates the first phase, then repeated Tick calls test the abort conditions, end phases
 * and finally report completion. Tick answers 1 while the order goes on and 0 once it is over, and
 * the outcome reaches the player as a notice held by the fake app. Counting orders and data show
 * how often each step really ran. The last tests let a company hand an order down to the platoons
 * of a divided force, where the node, the order template and the superior's data decide together
 * who takes it.
 */
#include "model/orders/ai_order.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/toggle_order.h"
#include "tests/model/orders/order_fixtures.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::FakeUnits;
using qor::testing::TestCondition;

// An order counting how often it is applied.
class CountingOrder : public CUnitOrder {
 public:
  // The result is what Apply answers to its caller.
  explicit CountingOrder(int result = 1) : m_result(result) {}
  int Apply(CUOrdAIOrderDataArray*, CHierarchyPlatoon*, CHierarchyPlatoon*,
            const qor::OrderServices&) override {
    ++applies;
    return m_result;
  }
  int m_result;
  int applies = 0;
};

// A datum counting its calculations.
class CountingDatum : public CUOrdAIOrderData {
 public:
  int Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node, const qor::OrderServices& services,
                int extra) override {
    ++calculations;
    // The base calculation still runs, so references are followed and a datum reached through
    // another one is counted too.
    return CUOrdAIOrderData::Calculate(data, node, services, extra);
  }
  int calculations = 0;
};

// Side 0 is the one whose outcomes are reported in these tests. The bos flags are what an order's
// exclusion mask is held against.
std::unique_ptr<CHierarchyPlatoon> Platoon(const std::string& name, int side, int bos = 0) {
  auto p = std::make_unique<CHierarchyPlatoon>();
  p->m_name = name;
  p->m_side = side;
  p->m_bosFlags = bos;
  return p;
}

// Passing null gives a phase with no orders and no end conditions, which ends at the first tick
// that lets phases end.
std::unique_ptr<CUOrdAIOrderPhase> PhaseWith(std::unique_ptr<CUnitOrder> initiate) {
  auto phase = std::make_unique<CUOrdAIOrderPhase>();
  if (initiate) phase->InitiateOrders().Add(std::move(initiate));
  return phase;
}

// Members are built in the order they are declared, so the fake app exists before the order and
// outlives it. The services point at this object's own units, so a Script must not be copied or
// moved.
struct Script {
  Script() {
    order.m_orderName = "Attack";
    services.units = &units;
  }
  FakeApp app;
  FakeUnits units;
  qor::OrderServices services;
  CUOrdAIOrder order;
  std::unique_ptr<CHierarchyPlatoon> platoon = Platoon("1st Platoon", 0);
};

TEST(AIOrders, MessagesOfTheOutcome) {
  const std::string failed =
      "Could not execute mission because following condition was not met:\r\n\r\n\tenemy in the "
      "objective\r\n";
  struct Case {
    const char* what;
    void (*setup)(CUOrdAIOrder&);
    bool started;
    // -1 marks the cases where Start fails and Tick is not called.
    int tick;
    std::string title;
    std::string body;
  };
  const Case cases[] = {
      {"no phases left", [](CUOrdAIOrder&) {}, true, 0, "Mission Complete!",
       "1st Platoon completed the mission, Attack"},
      {"a prerequisite not met",
       [](CUOrdAIOrder& o) {
         o.Conditions().Add(std::make_unique<TestCondition>(false, "enemy in the objective"));
       },
       false, -1, "Mission Failed!", failed},
      {"a first phase that is no phase",
       [](CUOrdAIOrder& o) { o.Phases().Add(std::make_unique<CUnitOrder>()); }, false, -1, "Mission Failed!",
       "Script error.  This order has incomplete instructions"},
      {"an abort met before completion",
       [](CUOrdAIOrder& o) { o.AbortConditions().Add(std::make_unique<TestCondition>(true, "too strong")); },
       true, 0, "Mission Aborted!",
       "Mission aborted because following condition was met:\r\n\r\n\ttoo strong\r\n"},
  };
  for (const Case& c : cases) {
    // A fresh script for each case, so the single notice expected below belongs to that case.
    Script s;
    c.setup(s.order);
    EXPECT_EQ(s.order.Start(s.platoon.get(), s.services), c.started) << c.what;
    if (c.started) {
      EXPECT_EQ(s.order.Tick(s.platoon.get(), s.services), c.tick) << c.what;
    }
    ASSERT_EQ(s.app.notices.size(), 1u) << c.what;
    EXPECT_EQ(s.app.notices[0].title, c.title) << c.what;
    EXPECT_EQ(s.app.notices[0].body, c.body) << c.what;
  }
}

TEST(AIOrders, SeveralUnmetPrerequisitesAreNumbered) {
  // Two texts are numbered and the heading turns plural, while the single text in the test above
  // has no number.
  std::vector<std::string> texts = {"a", "b"};
  EXPECT_EQ(
      CConditionArray::FormatOrderReport(&texts, false, true, false),
      "Could not execute mission because following conditions were not met:\r\n\r\n\t1. a\r\n\t2. b\r\n");
  // The flags choose the heading: the first gives the cancelled form, the second the one that
  // could not be executed. The 16 characters compared are exactly "Mission canceled".
  EXPECT_EQ(CConditionArray::FormatOrderReport(&texts, true, false, false).substr(0, 16), "Mission canceled");
  // With no texts there is no report at all, not a heading on its own.
  texts.clear();
  EXPECT_EQ(CConditionArray::FormatOrderReport(&texts, false, true, false), "");
}

TEST(AIOrders, UnmetPrerequisitesStillInitiateTheFirstPhase) {
  Script s;
  auto* initiate = new CountingOrder;
  s.order.Phases().Add(PhaseWith(std::unique_ptr<CUnitOrder>(initiate)));
  s.order.Conditions().Add(std::make_unique<TestCondition>(false, "not yet"));
  // False does not mean that nothing happened: the first phase's orders have already been applied
  // once.
  EXPECT_FALSE(s.order.Start(s.platoon.get(), s.services));
  EXPECT_EQ(initiate->applies, 1);
}

TEST(AIOrders, AbortOrdersRunOnce) {
  Script s;
  // The order owns this object; the plain pointer is kept to read the count afterwards.
  auto* abort = new CountingOrder;
  s.order.AbortOrders().Add(std::unique_ptr<CUnitOrder>(abort));
  s.order.AbortConditions().Add(std::make_unique<TestCondition>(true, "lost"));
  // A phase is left, so the 0 below comes from the abort and not from having run out of phases.
  s.order.Phases().Add(PhaseWith(nullptr));
  EXPECT_EQ(s.order.Tick(s.platoon.get(), s.services), 0);
  EXPECT_EQ(abort->applies, 1);
}

TEST(AIOrders, PhasesEndOnlyAfterTheStartPasses) {
  Script s;
  s.app.SetClockRunning(true);
  s.app.SetElapsed(CTimeSpan(1));
  auto* second = new CountingOrder;
  s.order.Phases().Add(PhaseWith(nullptr));  // no end conditions: ends at once
  s.order.Phases().Add(PhaseWith(std::unique_ptr<CUnitOrder>(second)));
  // While the start pass is on, a tick must leave both phases standing, though the first has
  // nothing to wait for.
  s.app.State().startPass = true;
  s.app.State().startPassCounter = 1;
  EXPECT_EQ(s.order.Tick(s.platoon.get(), s.services), 1);
  EXPECT_EQ(s.order.Phases().GetSize(), 2);
  s.app.State().startPass = false;
  EXPECT_EQ(s.order.Tick(s.platoon.get(), s.services), 1);
  EXPECT_EQ(s.order.Phases().GetSize(), 1);
  // Ending the first phase initiates the next one within the same tick. The count is read here
  // because the following tick ends the phase that owns this order.
  EXPECT_EQ(second->applies, 1);
  // The tick after the last phase reports completion.
  EXPECT_EQ(s.order.Tick(s.platoon.get(), s.services), 1);
  EXPECT_EQ(s.order.Tick(s.platoon.get(), s.services), 0);
  // The ticks before this one sent nothing, so the single notice is the completion.
  EXPECT_EQ(s.app.notices.size(), 1u);
}

TEST(AIOrders, BuilderEndsPhasesOnlyWhileItsClockWindowIsOpen) {
  Script s;
  s.app.State().builder = true;
  // With the builder's clock window closed, the tick still answers 1 but the phase is held.
  s.app.SetClockDisplayOn(false);
  s.order.Phases().Add(PhaseWith(nullptr));
  s.order.Phases().Add(PhaseWith(nullptr));
  EXPECT_EQ(s.order.Tick(s.platoon.get(), s.services), 1);
  EXPECT_EQ(s.order.Phases().GetSize(), 2);
  // Deployment or not, an open window lets the phase end.
  s.app.SetClockDisplayOn(true);
  EXPECT_EQ(s.order.Tick(s.platoon.get(), s.services), 1);
  EXPECT_EQ(s.order.Phases().GetSize(), 1);
}

TEST(AIOrders, PhaseEndsWhenEveryEndConditionIsMet) {
  Script s;
  CUOrdAIOrderPhase phase;
  auto oneShot = std::make_unique<TestCondition>(true, "arrived");
  // A condition with this flag leaves the list once it is met, which is why one condition remains
  // below.
  oneShot->m_deleteWhenMet = 1;
  phase.Conditions().Add(std::move(oneShot));
  auto* waiting = new TestCondition(false, "in position");
  phase.Conditions().Add(std::unique_ptr<CCondition>(waiting));
  // One met (and gone), one left unmet: one text, one condition left.
  EXPECT_EQ(phase.Apply(nullptr, s.platoon.get(), s.platoon.get(), s.services), 0);
  EXPECT_EQ(phase.Conditions().GetSize(), 1);
  // The condition that was met is gone, so this call finds just the unmet one and the phase goes
  // on.
  EXPECT_EQ(phase.Apply(nullptr, s.platoon.get(), s.platoon.get(), s.services), 1);
}

TEST(AIOrders, PhaseOrderReappliesUntilDeleted) {
  Script s;
  // Apply answers 1 to stay in the phase and 0 when it is finished and can be removed. By default
  // it stays and applies its orders again at each call.
  CUOrdAIOrderPhaseOrder repeated;
  auto* hierarchy = new CountingOrder;
  repeated.HierarchyOrders().Add(std::unique_ptr<CUnitOrder>(hierarchy));
  EXPECT_EQ(repeated.Apply(nullptr, s.platoon.get(), s.platoon.get(), s.services), 1);
  EXPECT_EQ(repeated.Apply(nullptr, s.platoon.get(), s.platoon.get(), s.services), 1);
  EXPECT_EQ(hierarchy->applies, 2);
  // The orders still run this time, the third application, before the 0 asks for removal.
  repeated.m_deleteAfterExecution = 1;
  EXPECT_EQ(repeated.Apply(nullptr, s.platoon.get(), s.platoon.get(), s.services), 0);
  // An unmet condition holds the order back: it answers 1 and applies nothing, so the count stays
  // at 3 despite the delete flag.
  repeated.Conditions().Add(std::make_unique<TestCondition>(false, "not yet"));
  EXPECT_EQ(repeated.Apply(nullptr, s.platoon.get(), s.platoon.get(), s.services), 1);
  EXPECT_EQ(hierarchy->applies, 3);
}

TEST(AIOrders, NoMessageForComputerSidesOrHandedDownOrders) {
  struct Case {
    int side;
    int noReport;
  };
  // Sides 1 and 2 are silent by side; the last case is on side 0 and silent by its own flag.
  for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{0, 1}}) {
    Script s;
    s.platoon->m_side = c.side;
    s.order.m_noReport = c.noReport;
    // With no phases this is a completion, and the Start below is a failure. Both would send a
    // notice for side 0 without the flag.
    EXPECT_EQ(s.order.Tick(s.platoon.get(), s.services), 0);
    s.order.Conditions().Add(std::make_unique<TestCondition>(false, "x"));
    EXPECT_FALSE(s.order.Start(s.platoon.get(), s.services));
    EXPECT_TRUE(s.app.notices.empty()) << c.side;
  }
}

TEST(AIOrders, DataReferringToEachOtherAreCalculatedOnce) {
  Script s;
  auto* a = new CountingDatum;
  a->m_dataName = "A";
  // A and B refer to each other and A also to itself, so following the names without a stop would
  // never end. The empty and the missing name are passed over.
  a->m_dataReferences = {"B", "", "missing", "A"};
  // Both are marked for calculation at the start as well as reached through the other, which gives
  // two ways to be calculated twice.
  a->m_initialCalculate = 1;
  auto* b = new CountingDatum;
  b->m_dataName = "B";
  b->m_dataReferences = {"A"};
  b->m_initialCalculate = 1;
  CUOrdAIOrderDataArray& data = *s.order.Data();
  data.Add(std::unique_ptr<CUOrdAIOrderData>(a));
  data.Add(std::unique_ptr<CUOrdAIOrderData>(b));
  EXPECT_TRUE(s.order.Start(s.platoon.get(), s.services));
  EXPECT_EQ(a->calculations, 1);
  EXPECT_EQ(b->calculations, 1);
  EXPECT_TRUE(a->m_calculated && b->m_calculated);
  // A recalculating start calculates each once more.
  EXPECT_EQ(s.order.Initiate(s.platoon.get(), s.services, 1), 1);
  EXPECT_EQ(a->calculations + b->calculations, 4);
}

TEST(AIOrders, HierarchyNameFlagsToForceSelection) {
  // These two flags have no counterpart among the force selections and give 0.
  EXPECT_EQ(ConvertHierarchyNameFlags(0x800), 0);
  EXPECT_EQ(ConvertHierarchyNameFlags(0x4000), 0);
  // The two sides use different bit layouts: 0x1028 goes in and 0x405 comes out, one selection bit
  // for each of the three flags.
  EXPECT_EQ(ConvertHierarchyNameFlags(0x8 | 0x20 | 0x1000), 0x4 | 0x400 | 0x1);
  // Each selection bit from 0x1 to 0x400 must survive the way to a target code and back, apart
  // from the one left out here.
  for (int bit = 1; bit <= 0x400; bit <<= 1) {
    if (bit == 0x20) continue;  // defend comes from the main battle area
    EXPECT_EQ(ConvertHierarchyNameFlags(ForceSelectionToTargetCode(bit)), bit) << bit;
  }
}

// A company hands an AI order down to the platoons of a divided force.
struct HandDown {
  HandDown() {
    services.units = &units;
    auto add = [&](std::unique_ptr<CHierarchyPlatoon> p) {
      // The name and address are taken before the move; moving the owner leaves the platoon itself
      // where it is.
      units.platoons[p->m_name] = p.get();
      live.push_back(std::move(p));
    };
    add(Platoon("1st Platoon", 1, 0x1));
    add(Platoon("2nd Platoon", 1, 0x400));  // engineers: excluded
    add(Platoon("3rd Platoon", 0, 0x1));    // friendly: needs the route marked
    auto company = std::make_unique<CHierarchyCompany>();
    company->m_name = "A Co";
    company->m_side = 1;
    // Kept as a plain pointer before ownership goes to the list of live nodes.
    issuer = company.get();
    add(std::move(company));

    // The template every platoon takes.
    auto attack = std::make_unique<CUOrdAIOrder>();
    attack->m_orderName = "Attack";
    attack->m_echelonMask = 2 | 4;
    // Matches the bos flags of the 2nd Platoon, which rules it out.
    attack->m_excludeBosMask = 0x400;
    auto objective = std::make_unique<CUOrdAIOrderDataObjective>();
    objective->m_dataName = "Target";
    // An input marked this way has to come from the superior's data before a friendly node can
    // take the order.
    objective->m_mouseInput = 1;
    attack->Data()->Add(std::move(objective));
    auto route = std::make_unique<CUOrdAIOrderDataRoute>();
    route->m_dataName = "Way";
    route->m_mouseInput = 1;
    attack->Data()->Add(std::move(route));
    sop.Add(std::move(attack));
    units.sopList = &sop;

    // The superior's data: the objective it hands on and the division.
    auto objective2 = std::make_unique<CUOrdAIOrderDataObjective>();
    objective2->m_dataName = "Objective";
    objective2->m_calculated = 1;
    data.Add(std::move(objective2));
    auto divide = std::make_unique<CUOrdAIOrderDataDivideForce>();
    divide->m_dataName = "Division";
    CHierarchyArray& breach = *divide->m_forces[0];
    breach.m_side = 1;
    for (const char* name : {"1st Platoon", "2nd Platoon", "3rd Platoon"}) {
      // The force holds copies. The tests look for the running order on the live platoons, so the
      // order has to get from a copy to its original.
      breach.AddChild(std::make_unique<CHierarchyPlatoon>(*units.platoons[name], true));
    }
    breach.AddChild(std::make_unique<CHierarchyCompany>(*issuer, true));
    data.Add(std::move(divide));

    order.m_targetCode = 0x8;  // breach force
    // The objective is handed on but no route, so one of the template's two inputs stays open.
    order.m_dataReferences = {"Objective"};
    auto carried = std::make_unique<CUOrdAIOrder>();
    // Just a name: the masks and data stand in the template of that name in the SOP list.
    carried->m_orderName = "Attack";
    order.SetOrder(std::move(carried));
  }
  // Null if the node runs no AI order. The name must be one added above, since the pointer found
  // is used without a check.
  CUOrdAIOrder* RunningOrder(const std::string& name) {
    return units.platoons[name]->m_orders->FindAIOrder();
  }

  FakeApp app;
  FakeUnits units;
  qor::OrderServices services;
  // Owns the nodes; the units' table and the issuer hold plain pointers into it.
  std::vector<std::unique_ptr<CHierarchyPlatoon>> live;
  CHierarchyPlatoon* issuer = nullptr;
  CUnitOrderArray sop;
  CUOrdAIOrderDataArray data;
  CUOrdAIHierarchyOrder order;
};

TEST(AIOrders, AHierarchyOrderWritesBackTheMaskItWasStoredWith) {
  auto store = [](CUOrdAIHierarchyOrder& order) {
    std::vector<uint8_t> bytes;
    CArchive ar(&bytes, "test.sop");
    order.Serialize(ar);
    // Flushed before the bytes are returned, so that everything written has reached them.
    ar.Flush();
    return bytes;
  };
  // 0x40000 names no order class of its own: the carried order reads as a
  // plain one, whose own mask is 0.
  CUOrdAIHierarchyOrder stored;
  stored.SetOrder(std::make_unique<CUnitOrder>());
  stored.m_orderMask = 0x40000;
  const std::vector<uint8_t> bytes = store(stored);
  CUOrdAIHierarchyOrder read;
  CArchive in(bytes.data(), bytes.size(), "test.sop");
  read.Serialize(in);
  // The mask has to be kept as it was read. Taking it from the carried order would give 0 and
  // change the bytes written back.
  EXPECT_EQ(read.m_orderMask, 0x40000);
  EXPECT_EQ(store(read), bytes) << "written back byte for byte";
}

TEST(AIOrders, HandedDownToTheNodesItSuits) {
  HandDown h;
  EXPECT_EQ(h.order.Apply(&h.data, h.issuer, h.issuer, h.services), 1);
  ASSERT_NE(h.RunningOrder("1st Platoon"), nullptr);
  EXPECT_EQ(h.RunningOrder("1st Platoon")->m_orderName, "Attack");
  // The order handed down is silenced, so the platoons send no notices of their own.
  EXPECT_EQ(h.RunningOrder("1st Platoon")->m_noReport, 1);
  // Besides running the order, the platoon has it in its own list of AI orders.
  EXPECT_TRUE(h.units.platoons["1st Platoon"]->m_aiOrders->HasAIOrderNamed("Attack"));
  EXPECT_EQ(h.RunningOrder("2nd Platoon"), nullptr);
  EXPECT_EQ(h.RunningOrder("3rd Platoon"), nullptr);
  EXPECT_EQ(h.RunningOrder("A Co"), nullptr);
  EXPECT_TRUE(h.app.notices.empty());
  ASSERT_NE(h.order.Recipients(), nullptr);
  // The recipients are the whole force, three platoons and the company. Unsuitable nodes are
  // passed over when the order is given, not taken out of this list.
  EXPECT_EQ(h.order.Recipients()->GetChildCount(), 4);
}

TEST(AIOrders, FriendlyNodeTakesTheOrderOnceEveryInputIsGiven) {
  HandDown h;
  // Supplies the open input: a calculated route in the superior's data, which the order also names
  // among its references. The objective is called "Objective" there and "Target" in the template,
  // so the names need not agree.
  auto way = std::make_unique<CUOrdAIOrderDataRoute>();
  way->m_dataName = "Way";
  way->m_calculated = 1;
  h.data.Add(std::move(way));
  h.order.m_dataReferences.push_back("Way");
  h.order.Apply(&h.data, h.issuer, h.issuer, h.services);
  EXPECT_NE(h.RunningOrder("3rd Platoon"), nullptr);
  // A specified force names the recipients for every order but a mount.
  auto force = std::make_unique<CUOrdAIOrderDataSpecifiedForce>();
  force->m_hierarchyName = "1st Platoon";
  force->m_referencedForce = 0x1;
  CUOrdAIHierarchyOrder named;
  EXPECT_EQ(named.ReceiveData(force.get(), &h.data, h.issuer, h.services), 1);
  EXPECT_EQ(named.m_hierarchyName, "1st Platoon");
  // The force selection bit 0x1 arrives as target code 0x1000, translated between the two layouts.
  EXPECT_EQ(named.m_targetCode, 0x1000);
}

}  // namespace
