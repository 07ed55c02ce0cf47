/*
 * Checks how a platoon keeps its locks as phrases inside one text, and how those locks decide
 * which orders it takes. The tests mainly call TestToggleOrder and then read back the lock text,
 * the order list and the path nodes. Its third argument chooses between taking the caller's state
 * and flipping what the node holds, and its fourth turns the lock test on. Calls within a test
 * build on each other, so their order matters. Later tests send the same calls through a company
 * to see what reaches the platoon it has adopted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_company.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/orders/toggle_order.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/forces/platoon_fixtures.h"

namespace {

constexpr int kSetupBit = 0x80000;
constexpr int kInvisibleBit = 0x400000;
constexpr int kFireMissionsBit = 0x200000;

TEST(PlatoonLocks, LockWordsOfTheLockText) {
  struct Case {
    const char* text;
    int kinds;
    bool on;
    const char* after;
    int bits;
  };
  // The kinds add up from Setup 1, No Input 2, Fire Missions Only 4 and Invisible 8, and the
  // phrases follow each other without a separator. Clearing removes each copy of a phrase, as the
  // doubled Invisible shows. Setting takes the phrase out and appends it again, so in the third
  // row No Input moves to the end and the space that stood between the two phrases is left in
  // front.
  const Case cases[] = {
      {"Locked SetupLocked No Input", 1, false, "Locked No Input", 3},
      {"Locked No Input", 2, true, "Locked No Input", 2},
      {"Locked No Input Locked Setup", 2, true, " Locked SetupLocked No Input", 3},
      {"Locked InvisibleLocked Invisible", 8, false, "", 8},
      {"", 4 | 8, true, "Locked Fire Missions OnlyLocked Invisible", 0},
  };
  for (const Case& c : cases) {
    CHierarchyPlatoon platoon;
    platoon.m_lockText = c.text;
    // Read before SetLock changes the text, so the bits column belongs to the first column: Setup
    // and No Input give 1 | 2 = 3.
    EXPECT_EQ(platoon.GetLockBits(), c.bits) << c.text;
    platoon.SetLock(c.kinds, c.on);
    EXPECT_EQ(platoon.m_lockText, c.after) << c.text;
  }
  CHierarchyPlatoon platoon;
  EXPECT_FALSE(platoon.IsLocked(0));
  platoon.m_lockText = "Locked Fire Missions Only";
  // With a mask of 0 the Fire Missions Only lock is enough to answer true, while 1 | 2 asks for
  // Setup or No Input and finds neither.
  EXPECT_TRUE(platoon.IsLocked(0));
  EXPECT_TRUE(platoon.IsInputLocked());
  EXPECT_FALSE(platoon.IsLocked(1 | 2));
}

TEST(PlatoonLocks, LockBitsToggleTwice) {
  CHierarchyPlatoon platoon;
  platoon.m_lockText = "Locked InvisibleLocked Setup";
  int state = 7;
  // Toggling goes by the lock text: the Invisible phrase is present, so the call takes it out and
  // writes 0 over the 7.
  EXPECT_EQ(platoon.TestToggleOrder(kInvisibleBit, &state, false, true), 1);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(platoon.m_lockText, "Locked Setup");
  EXPECT_EQ(platoon.TestToggleOrder(kInvisibleBit, &state, false, true), 1) << "a locked node may unlock";
  EXPECT_EQ(state, 1);
  EXPECT_EQ(platoon.m_lockText, "Locked SetupLocked Invisible");
  // With the third argument true the state is an input, and 0 asks for the Setup lock to be off.
  state = 0;
  EXPECT_EQ(platoon.TestToggleOrder(kSetupBit, &state, true, false), 1);
  EXPECT_EQ(platoon.m_lockText, "Locked Invisible");
  int allowed = -1;
  // The return value tells that the lock is held; the refusal is in allowed, which is 0. Setup was
  // just removed, so its query returns 0.
  EXPECT_EQ(platoon.IsOrderAllowed(kInvisibleBit, false, &allowed), 1);
  EXPECT_EQ(allowed, 0);
  EXPECT_EQ(platoon.IsOrderAllowed(kSetupBit, false, &allowed), 0);
}

TEST(PlatoonLocks, StopOnAPathAndBackKeepsTheStartTime) {
  // Both sides run the same toggles on a fresh platoon, because only side 1 gets a start time
  // along with its stop.
  for (int side : {0, 1}) {
    CHierarchyPlatoon platoon;
    platoon.m_side = side;
    platoon.m_path->Add(std::make_unique<CNode>(5.0f, 5.0f, nullptr));
    platoon.m_path->Add(std::make_unique<CNode>(9.0f, 5.0f, nullptr));
    CNode& first = *platoon.m_path->GetAt(0);
    int state = 0;
    ASSERT_EQ(platoon.TestToggleOrder(0x1, &state, false, true), 1);
    EXPECT_EQ(state, 1);
    EXPECT_TRUE(first.HasStop());
    EXPECT_NE(platoon.m_orders->FindByMask(0x4001), nullptr);
    EXPECT_EQ(platoon.IsOrderAllowed(0x1, false, nullptr), 1);
    const CNOrdStartTime* start = first.Orders().FirstStartTime();
    if (side == 0) {
      EXPECT_EQ(start, nullptr) << "a plain Stop for the friendly side";
    } else {
      ASSERT_NE(start, nullptr);
      EXPECT_EQ(start->m_startTime.GetTotalSeconds(), qor::kHoldStartTime) << "enemy waits until released";
    }

    ASSERT_EQ(platoon.TestToggleOrder(0x1, &state, false, true), 1);
    EXPECT_EQ(state, 0);
    EXPECT_FALSE(first.HasStop());
    EXPECT_EQ(first.Orders().FirstStartTime(), nullptr);
    EXPECT_EQ(platoon.m_orders->FindByMask(0x4001), nullptr);
    // Taking the Stop away also takes the start time out of the node's orders, but the enemy's
    // value is kept in m_savedStartTime.
    if (side == 1) {
      EXPECT_EQ(first.m_savedStartTime.GetTotalSeconds(), qor::kHoldStartTime);
    }
  }
}

TEST(PlatoonLocks, StandingOrdersGivenAndRefused) {
  CHierarchyPlatoon platoon;
  int state = 1;
  // Given on twice: one order; given off: gone.
  EXPECT_EQ(platoon.TestToggleOrder(0x2, &state, true, true), 1);
  EXPECT_EQ(platoon.TestToggleOrder(0x2, &state, true, true), 1);
  EXPECT_EQ(platoon.m_orders->GetSize(), 1);
  state = 0;
  EXPECT_EQ(platoon.TestToggleOrder(0x2, &state, true, true), 1);
  EXPECT_TRUE(platoon.m_orders->IsEmpty());
  // Do Not Emplace has a mask of its own; orders that carry data are left to
  // the units component.
  EXPECT_EQ(platoon.TestToggleOrder(0x4000, &state, false, true), 1);
  EXPECT_NE(platoon.m_orders->FindByMask(0x44000), nullptr);
  EXPECT_EQ(platoon.TestToggleOrder(0x80, &state, false, true), 1);
  EXPECT_EQ(state, 1);
  // The one order counted is the 0x44000 found above: 0x80 answers 1 and state 1 without adding an
  // order here.
  EXPECT_EQ(platoon.m_orders->GetSize(), 1);

  // Locked to fire missions only: refused under the lock test, except the
  // locks; taken without it.
  platoon.SetLock(qor::lock::kFireMissionsOnly, true);
  EXPECT_EQ(platoon.TestToggleOrder(0x2, &state, false, true), 0);
  EXPECT_EQ(platoon.TestToggleOrder(kSetupBit, &state, false, true), 1);
  // Order 0x2 was taken off earlier, so this toggle gives it, and the query for 0x2 at the end
  // relies on it being held.
  EXPECT_EQ(platoon.TestToggleOrder(0x2, &state, false, false), 1);
  {
    // The builder has a block of its own so that it is gone before the queries below, which expect
    // the lock to count again.
    qor::testing::FakeApp builder;
    builder.State().builder = true;
    state = 1;
    EXPECT_EQ(platoon.TestToggleOrder(0x2, &state, true, true), 1) << "the builder is never refused";
  }
  int allowed = -1;
  EXPECT_EQ(platoon.IsOrderAllowed(0x8, true, &allowed), 1) << "a locked node answers at once";
  EXPECT_EQ(allowed, 0);
  EXPECT_EQ(platoon.IsOrderAllowed(0x8, false, &allowed), 0);
  EXPECT_EQ(platoon.IsOrderAllowed(0x2, false, &allowed), 1);
  EXPECT_EQ(platoon.IsOrderAllowed(kFireMissionsBit, false, &allowed), 1);
}

TEST(PlatoonLocks, CompanyPassesTheStateToItsPlatoons) {
  CHierarchyCompany company;
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  // Taken before the move, since the company owns the platoon afterwards; the pointer is good for
  // as long as the company keeps its child.
  CHierarchyPlatoon* child = platoon.get();
  company.AdoptChild(std::move(platoon));
  int state = 0;
  // The platoon already holds the order: it takes the company's new state,
  // it does not toggle it off.
  child->m_orders->AddNewOrder(0x4002);
  EXPECT_EQ(company.TestToggleOrder(0x2, &state, false, true), 1);
  EXPECT_EQ(state, 1);
  EXPECT_NE(company.m_orders->FindByMask(0x4002), nullptr);
  EXPECT_NE(child->m_orders->FindByMask(0x4002), nullptr);
  // The fifth argument limits the change to the company. It holds 0x4002, so the toggle removes
  // the order there, and the platoon keeps its own.
  EXPECT_EQ(company.TestToggleOrder(0x2, &state, false, true, true), 1);
  EXPECT_EQ(company.m_orders->FindByMask(0x4002), nullptr);
  EXPECT_NE(child->m_orders->FindByMask(0x4002), nullptr) << "company only";
  child->SetLock(qor::lock::kNoInput, true);
  EXPECT_EQ(company.TestToggleOrder(0x8, &state, false, true), 0) << "a locked platoon refuses";
  EXPECT_NE(company.m_orders->FindByMask(0x4008), nullptr) << "the company's own order stays";
}

TEST(PlatoonLocks, ChecksOfFormationsAndAIOrders) {
  CHierarchyCompany company;
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  CHierarchyPlatoon* child = platoon.get();
  company.AdoptChild(std::move(platoon));
  auto ai = std::make_unique<CUOrdAIOrder>();
  ai->m_orderName = "Attack";
  child->m_orders->AddOrder(std::move(ai));
  // Both levels hold an AI order, so that one ClearAIOrders call on the company can be seen to
  // empty its own list and its platoon's.
  company.m_orders->AddOrder(std::make_unique<CUOrdAIOrder>());
  int allowed = -1;
  EXPECT_EQ(child->HasAIOrderNamed("Attack", &allowed), 1);
  EXPECT_EQ(allowed, 1);
  company.ClearAIOrders();
  EXPECT_EQ(child->HasAIOrderNamed("Attack", &allowed), 0);
  EXPECT_EQ(company.m_orders->FindAIOrder(), nullptr);
  EXPECT_EQ(child->StartAIOrder({}), 0);

  // Index -1 matches while no formation order is held and stops matching once one is added; -88
  // then answers for ".Position Area.".
  EXPECT_EQ(child->IsAreaFormationSelected(-1, &allowed), 1);
  child->m_orders->AddOrder(std::make_unique<CUOrdPlatoonFormation>(".Position Area."));
  EXPECT_EQ(child->IsAreaFormationSelected(-1, &allowed), 0);
  EXPECT_EQ(child->IsAreaFormationSelected(-88, &allowed), 1);
  EXPECT_EQ(child->IsAreaFormationSelected(-99, &allowed), 0);
  EXPECT_EQ(child->IsAreaFormationSelected(3, &allowed), 0);
  EXPECT_EQ(child->HasFormationNamed(".Position Area.", &allowed), 1);
  child->SetLock(qor::lock::kInvisible, true);
  EXPECT_EQ(child->HasFormationNamed("Wedge", &allowed), 0);
  EXPECT_EQ(allowed, 0);

  struct Bos {
    int flags;
    int ground;
  };
  // No flags at all counts as ground. One excluding bit decides the matter: 0x100 | 0x1 gives 0
  // although 0x1 alone gives 1.
  for (const Bos& b : {Bos{0, 1}, Bos{0x1, 1}, Bos{0x8, 0}, Bos{0x80, 0}, Bos{0x100 | 0x1, 0}}) {
    child->m_bosFlags = b.flags;
    EXPECT_EQ(child->IsGroundVehicleForce(), b.ground) << b.flags;
  }
}

}  // namespace
