/*
 * Follows an AI order through CQorUnits from the first map input to the node that receives it.
 * BeginAIOrderInput makes a pending copy, queues the names of its data that want mouse input and
 * starts the first; each TakeAIOrderMapInput then repeats that input, goes on to the next name,
 * opens the order's sheet after the last, or ends placing. AssignPendingAIOrder gives the pending
 * order to the node and clears it. The data are scripted through one shared DataScript, so a test
 * can steer and watch the copies that CQorUnits holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/qor_database.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/ai_order.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/qor_units.h"

namespace {

using qor::testing::FakeApp;

// What the scripted data of a test do, shared by every copy of them.
struct DataScript {
  // The defaults describe the plain course: the input starts, is taken, and asks for nothing more.
  int beginResult = 1;  // the datum's map input starts
  int takeResult = 1;   // the datum takes the input
  int again = 0;        // asks for one more input
  int abandon = 0;      // ... or gives up
  int prepared = 0;     // further inputs prepared
  std::vector<std::string> drawn;
};

// A datum whose map input follows the script; it opens the application's
// map input as the real kinds do.
class ScriptedDatum : public CUOrdAIOrderData {
 public:
  // The mouse flag decides whether the datum's name is queued for map input and whether it is
  // drawn with the pending order.
  ScriptedDatum(std::shared_ptr<DataScript> script, const std::string& name, bool mouse)
      : m_script(std::move(script)) {
    m_dataName = name;
    m_mouseInput = mouse ? 1 : 0;
  }
  // The copy constructor copies the shared pointer, not the script, so a clone inside a pending
  // order still obeys changes a test makes after placing has begun.
  std::unique_ptr<CUOrdAIOrderData> Clone() const override { return std::make_unique<ScriptedDatum>(*this); }
  int BeginMouseInput(const qor::OrderServices&, CHierarchyPlatoon*, float, float) override {
    // Returns before the application is called, so a refused start leaves no entry in
    // app.mapInputStarts.
    if (!m_script->beginResult) return 0;
    return qor::App().BeginMapInput(m_dataName, "Mark " + m_dataName, 4, 30.0f, -99.0f, -99.0f, -99.0f) ? 1
                                                                                                        : 0;
  }
  // Both requests are written whatever the result, so a script can ask for one more input and
  // refuse the present one at once.
  int TakeMapInput(const qor::OrderServices&, CHierarchyPlatoon*, float, float, int* more,
                   int* second) override {
    *more = m_script->again;
    *second = m_script->abandon;
    return m_script->takeResult;
  }
  void PrepareNextInput() override { ++m_script->prepared; }
  void Draw(CHierarchyPlatoon*, const qor::OrderServices&) override { m_script->drawn.push_back(m_dataName); }

 private:
  std::shared_ptr<DataScript> m_script;
};

class PlacingAIOrder : public ::testing::Test {
 protected:
  // Objective and Route want mouse input and Notes does not, so the queue must skip the middle
  // datum and keep the order of the other two.
  PlacingAIOrder() {
    services.db = &db;
    services.map = &map;
    platoon.m_name = "1st Platoon";
    order.m_orderName = "Attack";
    order.m_echelonMask = qor::echelon::kPlatoon | qor::echelon::kCompany;
    order.Data()->Add(std::make_unique<ScriptedDatum>(script, "Objective", true));
    order.Data()->Add(std::make_unique<ScriptedDatum>(script, "Notes", false));
    order.Data()->Add(std::make_unique<ScriptedDatum>(script, "Route", true));
  }

  // Lists the inputs started since the test began, not just the one now open.
  std::vector<std::string> StartedInputs() const {
    std::vector<std::string> names;
    for (const auto& s : app.mapInputStarts) names.push_back(s.dataName);
    return names;
  }

  // Declared first, so the fake application is made before the other members and destroyed after
  // them.
  FakeApp app;
  CQorDatabase db;
  CQorGameMap map;
  qor::OrderServices services;
  CQorUnits units;
  CHierarchyPlatoon platoon;
  // Shared with the data in the order and with their clones; change its contents, not the pointer,
  // or the data keep following the old script.
  std::shared_ptr<DataScript> script = std::make_shared<DataScript>();
  CUOrdAIOrder order;
};

TEST_F(PlacingAIOrder, EachMarkedDatumInTurnThenTheSheetWhoseOKGivesTheOrder) {
  ASSERT_EQ(units.BeginAIOrderInput(&order, services, &platoon, 120.0f, 340.0f), 1);
  EXPECT_TRUE(units.IsAIOrderBeingPlaced());
  ASSERT_NE(units.GetPendingAIOrder(), nullptr);
  EXPECT_NE(units.GetPendingAIOrder(), &order);  // a private copy
  EXPECT_EQ(units.GetPendingInputNames(), (std::vector<std::string>{"Objective", "Route"}));
  EXPECT_EQ(StartedInputs(), (std::vector<std::string>{"Objective"}));

  // Drawing the frame shows the marked data only.
  units.DrawPendingAIOrderData(&map, &db);
  EXPECT_EQ(script->drawn, (std::vector<std::string>{"Objective", "Route"}));

  // Taking an input starts the next one by itself; the sheet has to wait until the queue is empty.
  units.TakeAIOrderMapInput("Objective", services);
  EXPECT_EQ(StartedInputs(), (std::vector<std::string>{"Objective", "Route"}));
  EXPECT_TRUE(app.aiOrderSheets.empty());
  units.TakeAIOrderMapInput("Route", services);
  ASSERT_EQ(app.aiOrderSheets.size(), 1u);
  EXPECT_EQ(app.aiOrderSheets[0].order, units.GetPendingAIOrder());
  EXPECT_EQ(app.aiOrderSheets[0].node, &platoon);
  EXPECT_FALSE(app.aiOrderSheets[0].saveMode);  // "Execute"
  EXPECT_TRUE(units.IsAIOrderBeingPlaced());

  // The sheet's OK: the node keeps the order and placing ends.
  EXPECT_EQ(units.AssignPendingAIOrder(units.GetPendingAIOrder(), &platoon, services), 1);
  EXPECT_FALSE(units.IsAIOrderBeingPlaced());
  EXPECT_EQ(units.GetPendingAIOrder(), nullptr);
  // The pending pointer is null by now, so the order is looked up by name in the node's own list.
  EXPECT_NE(FindNamedOrder0x80000(platoon.m_aiOrders.get(), "Attack"), nullptr);
}

TEST_F(PlacingAIOrder, AnOrderWithoutMarkedDataGoesStraightToItsSheet) {
  CUOrdAIOrder plain;
  plain.m_orderName = "Defend";
  plain.m_echelonMask = qor::echelon::kPlatoon;
  plain.Data()->Add(std::make_unique<ScriptedDatum>(script, "Notes", false));
  ASSERT_EQ(units.BeginAIOrderInput(&plain, services, &platoon, 1.0f, 2.0f), 1);
  EXPECT_TRUE(app.mapInputStarts.empty());
  ASSERT_EQ(app.aiOrderSheets.size(), 1u);
  EXPECT_TRUE(units.IsAIOrderBeingPlaced());

  // Without a sheet to show the order is given at once, and placing ends.
  app.aiOrderSheetOpens = false;
  // Stands in for the document, handing the order back to the units. Without this handler the fake
  // assigns nothing and the order would stay pending.
  app.onAssignAIOrder = [&](CUOrdAIOrder* o, CHierarchyPlatoon* n, bool start) {
    return (start ? units.AssignAndStartPendingAIOrder(o, n, services)
                  : units.AssignPendingAIOrder(o, n, services)) != 0;
  };
  // The plain order from above is still pending here; beginning again replaces it.
  ASSERT_EQ(units.BeginAIOrderInput(&plain, services, &platoon, 1.0f, 2.0f), 1);
  ASSERT_EQ(app.aiOrdersAssigned.size(), 1u);
  EXPECT_TRUE(app.aiOrdersAssigned[0].start);
  EXPECT_FALSE(units.IsAIOrderBeingPlaced());
}

TEST_F(PlacingAIOrder, ADatumThatCannotStartGivesWayToTheSheet) {
  script->beginResult = 0;
  ASSERT_EQ(units.BeginAIOrderInput(&order, services, &platoon, 0.0f, 0.0f), 1);
  EXPECT_EQ(app.aiOrderSheets.size(), 1u);
  // The names stay until the order is dropped or given.
  EXPECT_EQ(units.GetPendingInputNames().size(), 2u);
  // No assign handler is set in this test, so the order is offered for assignment but nobody takes
  // it.
  app.aiOrderSheetOpens = false;
  ASSERT_EQ(units.BeginAIOrderInput(&order, services, &platoon, 0.0f, 0.0f), 1);
  EXPECT_EQ(app.aiOrdersAssigned.size(), 1u);  // given at once; the fake's document takes nothing
  EXPECT_TRUE(units.IsAIOrderBeingPlaced());
}

TEST_F(PlacingAIOrder, ASecondOrderDropsTheFirst) {
  ASSERT_EQ(units.BeginAIOrderInput(&order, services, &platoon, 0.0f, 0.0f), 1);
  // The copy shares the script and differs in name only, so name and node together show which
  // order is pending.
  CUOrdAIOrder second(order);
  second.m_orderName = "Screen";
  CHierarchyPlatoon other;
  other.m_name = "2nd Platoon";
  ASSERT_EQ(units.BeginAIOrderInput(&second, services, &other, 0.0f, 0.0f), 1);
  EXPECT_EQ(units.GetPendingAIOrder()->m_orderName, "Screen");
  EXPECT_EQ(units.GetPendingAIOrderNode(), &other);
}

TEST_F(PlacingAIOrder, ANodesOwnOrderOfTheSameNameIsTheOneEdited) {
  CUOrdAIOrder own(order);
  // Data are Objective 0, Notes 1 and Route 2, so index 2 is the route.
  own.Data()->RemoveAt(2);  // the node's copy has lost the route
  platoon.m_aiOrders->MergeAIOrder(&own);
  CUOrdAIOrder* stored = FindNamedOrder0x80000(platoon.m_aiOrders.get(), "Attack");
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(units.BeginAIOrderInput(&order, services, &platoon, 0.0f, 0.0f), 1);
  EXPECT_EQ(stored->m_inUse, 1);
  // One name instead of two shows that the pending order was built from the node's stored order,
  // not from the one passed in.
  EXPECT_EQ(units.GetPendingInputNames(), (std::vector<std::string>{"Objective"}));

  // Straight to the sheet: the node's order is used but not marked.
  stored->m_inUse = 0;
  ASSERT_EQ(units.BeginAIOrderDataSheet(&order, services, &platoon, 5.0f, 6.0f), 1);
  EXPECT_EQ(stored->m_inUse, 0);
  ASSERT_FALSE(app.aiOrderSheets.empty());
  EXPECT_TRUE(app.aiOrderSheets.back().saveMode);  // "Save"
  // Objective and Notes: the sheet too gets the node's version, where the order passed in has
  // three data.
  EXPECT_EQ(app.aiOrderSheets.back().order->Data()->GetSize(), 2);
}

// The arguments are checked before the order being placed is dropped, so a refused call must leave
// both the pending order and its node as they were.
TEST_F(PlacingAIOrder, RefusalsDropNothing) {
  ASSERT_EQ(units.BeginAIOrderInput(&order, services, &platoon, 0.0f, 0.0f), 1);
  CUOrdAIOrder* placing = units.GetPendingAIOrder();
  CUOrdAIOrder companyOnly(order);
  // The platoon is outside this mask, so the order does not fit the node.
  companyOnly.m_echelonMask = qor::echelon::kCompany;
  // A copy, so that the fixture's services keep their database.
  qor::OrderServices noDb = services;
  noDb.db = nullptr;
  EXPECT_EQ(units.BeginAIOrderInput(&companyOnly, services, &platoon, 0.0f, 0.0f), 0);
  EXPECT_EQ(units.BeginAIOrderInput(nullptr, services, &platoon, 0.0f, 0.0f), 0);
  EXPECT_EQ(units.BeginAIOrderInput(&order, services, nullptr, 0.0f, 0.0f), 0);
  EXPECT_EQ(units.BeginAIOrderInput(&order, noDb, &platoon, 0.0f, 0.0f), 0);
  EXPECT_EQ(units.BeginAIOrderDataSheet(&companyOnly, services, &platoon, 0.0f, 0.0f), 0);
  EXPECT_EQ(units.GetPendingAIOrder(), placing);
  EXPECT_EQ(units.GetPendingAIOrderNode(), &platoon);
}

TEST_F(PlacingAIOrder, TheMapInputsOutcomes) {
  struct Case {
    const char* what;
    const char* name;
    int taken, again, abandon;
    bool stillPlacing;
    std::vector<std::string> namesLeft;
    int prepared;
  };
  // A request for one more input outweighs the result: with taken 0 and again 1 the name stays in
  // front, one further input is prepared and Objective starts again. Abandoning outweighs both.
  // Without either, an input not taken, or a name that is not waiting, ends placing altogether,
  // even with Route still to come.
  const Case cases[] = {
      {"taken", "Objective", 1, 0, 0, true, {"Route"}, 0},
      {"not taken", "Objective", 0, 0, 0, false, {}, 0},
      {"a name not waiting", "Notes", 1, 0, 0, false, {}, 0},
      {"once more", "Objective", 1, 1, 0, true, {"Objective", "Route"}, 1},
      {"once more, not taken", "Objective", 0, 1, 0, true, {"Objective", "Route"}, 1},
      {"abandoned", "Objective", 1, 1, 1, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *script = DataScript{};
    ASSERT_EQ(units.BeginAIOrderInput(&order, services, &platoon, 0.0f, 0.0f), 1);
    script->takeResult = c.taken;
    script->again = c.again;
    script->abandon = c.abandon;
    // Counted after the begin, which has itself started Objective, so growth can come only from
    // the take.
    const size_t starts = app.mapInputStarts.size();
    units.TakeAIOrderMapInput(c.name, services);
    EXPECT_EQ(units.IsAIOrderBeingPlaced(), c.stillPlacing);
    EXPECT_EQ(units.GetPendingInputNames(), c.namesLeft);
    EXPECT_EQ(script->prepared, c.prepared);
    if (c.stillPlacing) {
      ASSERT_GT(app.mapInputStarts.size(), starts);
      // The input now open belongs to the first name left: Route after a plain take, Objective
      // again after a repeat.
      EXPECT_EQ(app.mapInputStarts.back().dataName, c.namesLeft.front());
    } else {
      EXPECT_EQ(units.GetPendingAIOrder(), nullptr);
    }
    // Also called where placing has ended already, which changes nothing; it leaves no pending
    // order to the next case.
    units.CancelAIOrderInput();
    EXPECT_FALSE(units.IsAIOrderBeingPlaced());
  }
}

// With no pending order the input, continue, cancel and draw calls do nothing, and assigning
// returns 0 when the order or the node is null.
TEST_F(PlacingAIOrder, NothingHappensWhileNoOrderIsPlaced) {
  units.TakeAIOrderMapInput("Objective", services);
  units.ContinueAIOrderInput(services);
  units.CancelAIOrderInput();
  units.DrawPendingAIOrderData(&map, &db);
  EXPECT_TRUE(app.mapInputStarts.empty());
  EXPECT_TRUE(app.aiOrderSheets.empty());
  EXPECT_EQ(units.AssignAndStartPendingAIOrder(nullptr, &platoon, services), 0);
  EXPECT_EQ(units.AssignPendingAIOrder(&order, nullptr, services), 0);
}

}  // namespace
