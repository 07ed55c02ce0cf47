/*
 * Runs CUnit::Tick on a flat map under a hand-moved clock and checks movement, halts, arrival
 * flags, cargo and a path reloaded from an archive. Unit() builds a path from x positions and
 * starts the unit's game at the clock's present time; a test then raises milli->now and ticks.
 * Distances follow from the time since the same unit's last tick, so the order of clock steps and
 * ticks decides the expected positions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/units/unit_fixtures.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace {

using qor::testing::FakeMilliClock;
using qor::testing::FakeUnits;
using qor::testing::StartSeconds;

// Units ticked on the flat map with a clock the test moves.
class Ticks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture.loaded);
    ASSERT_TRUE(flat.loaded);
    auto clock = std::make_unique<FakeMilliClock>();
    // The raw pointer is taken before the move leaves clock empty; the app owns the clock from
    // then on.
    milli = clock.get();
    fixture.app.SetMilliClock(std::move(clock));
    milli->now = 5000;
    fixture.app.SetClockRunning(true);
  }
  // Needs at least one position, since xs[0] places the unit on its first node.
  std::unique_ptr<CUnit> Unit(std::vector<float> xs, int side = 0) {
    auto u = std::make_unique<CUnit>(db, 1);
    u->m_side = side;
    u->m_x = xs[0];
    u->m_y = 20.0f;
    u->m_path->RemoveAll();
    for (float x : xs) u->m_path->Add(std::make_unique<CNode>(x, 20.0f, nullptr));
    u->m_stopped = 0;
    u->m_timeToMove = 0;
    u->UpdateHeading(0, 0, db);
    u->StartGame(0, 0, milli->now, 0, db, nullptr);
    return u;
  }
  int Tick(CUnit& u, int* flags = nullptr) {
    int arrived = 0;
    int f = 0;
    const int result = u.Tick(&flat.map, db, nullptr, nullptr, true, &arrived, &f, &units, 0, 0);
    if (flags) *flags = f;
    return result;
  }

  qor::testing::PlayDatabase fixture;
  CQorDatabase* db = &fixture.db;
  qor::testing::FlatMap flat{fixture.app};
  FakeUnits units;
  FakeMilliClock* milli = nullptr;
};

TEST_F(Ticks, OneNodePathsHalt) {
  auto friendly = Unit({20.0f});
  auto enemy = Unit({20.0f}, 1);
  // Cleared again after StartGame, together with the nodes' times, so the halt and the times
  // checked below come from Tick.
  friendly->m_stopped = enemy->m_stopped = 0;
  friendly->m_path->GetAt(0)->ClearStopAndStartTime();
  enemy->m_path->GetAt(0)->ClearStopAndStartTime();
  Tick(*friendly);
  Tick(*enemy);
  EXPECT_TRUE(friendly->IsHaltedAtNode());
  EXPECT_EQ(StartSeconds(friendly->m_path->GetAt(0)), -1);
  EXPECT_TRUE(enemy->IsHaltedAtNode());
  EXPECT_EQ(StartSeconds(enemy->m_path->GetAt(0)), qor::kPathEndStartTime) << "waits indefinitely";
  EXPECT_EQ(fixture.app.pumpedEvents, 2) << "one event let through per unit";
}

TEST_F(Ticks, ItsOwnShareOfGameTime) {
  auto u = Unit({20.0f, 80.0f});
  ASSERT_EQ(u->m_stopped, 0) << "moving off at the clock's start";
  // One map unit is 10 m here: 3 m/s for 1000 ms is 3 m, or 0.3 on the map.
  milli->now += 1000;
  Tick(*u);
  EXPECT_FLOAT_EQ(u->m_x, 20.3f) << "3 m/s for one second";
  EXPECT_FLOAT_EQ(u->m_speed, 3.0f);
  Tick(*u);
  EXPECT_FLOAT_EQ(u->m_x, 20.3f) << "no time passed since its own last tick";
  EXPECT_FLOAT_EQ(u->m_speed, 3.0f);

  u->m_lockedCantMoveAtSetup = 1;
  u->m_suppression = 50;
  // The 2500 ms count in full for movement, 7.5 m or 0.75, from 20.3 to 21.05, but suppression
  // falls by 10 for each whole second, from 50 to 30.
  milli->now += 2500;
  Tick(*u);
  EXPECT_EQ(u->m_lockedCantMoveAtSetup, 0);
  EXPECT_EQ(units.refreshed.size(), 1u);
  EXPECT_EQ(u->m_suppression, 30) << "two whole seconds";
  EXPECT_FLOAT_EQ(u->m_x, 21.05f);

  u->m_destroyed = 1;
  milli->now += 1000;
  const int pumped = fixture.app.pumpedEvents;
  Tick(*u);
  EXPECT_FLOAT_EQ(u->m_x, 21.05f) << "a destroyed unit does not move";
  EXPECT_EQ(fixture.app.pumpedEvents, pumped + 1) << "but still lets an event through";
}

TEST_F(Ticks, ArrivalAtAStopFlagsTheHierarchy) {
  // The stop lies 0.2 ahead and a one-second tick covers 0.3, so the first tick reaches it.
  auto u = Unit({20.0f, 20.2f, 80.0f});
  u->m_path->GetAt(1)->AddNodeOrder(qor::node_order::kStop);
  milli->now += 1000;
  int flags = 0;
  Tick(*u, &flags);
  EXPECT_EQ(flags, CUnit::kArrivedAtStop);
  EXPECT_TRUE(u->IsHaltedAtNode());
  milli->now += 1000;
  EXPECT_EQ(Tick(*u), 0);
  milli->now += 2000;
  EXPECT_EQ(Tick(*u), 0) << "held at its stop";
}

TEST_F(Ticks, OnlyAnExistingCarrierHoldsItsCargo) {
  auto carrier = Unit({40.0f});
  auto cargo = Unit({20.0f, 80.0f});
  units.units[{0, 0, 0}] = carrier.get();
  cargo->SetCarrierRef(0, 0, 0, true);
  milli->now += 1000;
  cargo->Tick(&flat.map, db, nullptr, nullptr, false, nullptr, nullptr, &units, 1, 0);
  EXPECT_EQ(cargo->m_x, 20.0f) << "aboard";
  cargo->SetCarrierRef(7, 0, 0, true);
  // The position after this second is 20.3 and not 20.6: the time spent aboard is not made up
  // later.
  milli->now += 1000;
  cargo->Tick(&flat.map, db, nullptr, nullptr, false, nullptr, nullptr, &units, 1, 0);
  EXPECT_FLOAT_EQ(cargo->m_x, 20.3f) << "a reference naming no unit is ignored";
}

}  // namespace

TEST_F(Ticks, AStoredNullNodeIsDroppedAndTheUnitPlaysOn) {
  auto stored = Unit({20.0f, 40.0f, 80.0f});
  stored->m_path->InsertAt(1, nullptr);
  CUnitArray list;
  list.Add(std::move(stored));
  CUnitArray read;
  qor::testing::LoadRecord(read, qor::testing::StoreRecord(list));
  CUnit& u = *read.GetAt(0);
  // Four entries were stored, three nodes and the null; the null is gone after loading.
  ASSERT_EQ(u.m_path->GetSize(), 3);
  u.StartGame(0, 0, milli->now, 0, db, nullptr);
  for (int s = 0; s < 5; ++s) {
    milli->now += 1000;
    Tick(u);
  }
  EXPECT_GT(u.m_x, 20.0f);
  fixture.app.SetScreen(&flat.screen);
  u.Draw(db, &flat.map, 0, CUnit::kDrawHullArrow, "", false);
  u.DrawPath(&flat.map);
  // flat is declared after fixture and so destroyed first; the app must not keep a pointer to its
  // screen.
  fixture.app.SetScreen(nullptr);
}
