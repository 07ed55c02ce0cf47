/*
 * Checks how order conditions decide whether they are met and how they put themselves into words.
 * The fixture supplies a platoon, a data list and a condition list; a test sets fields, changes
 * unit states or the clock, and asks again. Call-back conditions are also fed unit events
 * directly. Asking is not a pure read: a condition may copy values from named data, build a
 * selection or fill a working list, and later checks look at what was left behind, so steps within
 * a test cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/condition_callback.h"
#include "model/scenario/condition_force_count.h"
#include "tests/model/forces/platoon_fixtures.h"

namespace {

using qor::testing::PlatoonUnits;

// The friendly platoon "1 Plt" of four units (three tanks, a team) with the
// order's data list a test fills.
class OrderConditions : public ::testing::Test {
 protected:
  qor::OrderServices Services() {
    qor::OrderServices s;
    s.units = &p.fake;
    s.obstacles = &p.obstacles;
    s.db = &p.base.db;
    return s;
  }
  // The data list takes ownership; the plain pointer returned lets the test set the type's own
  // fields and stays good while the list keeps the datum.
  template <class T>
  T* AddDatum(const std::string& name) {
    auto d = std::make_unique<T>();
    d->m_dataName = name;
    // Conditions ignore a datum not marked as calculated, so without this line the references in
    // the tests would change nothing.
    d->m_calculated = 1;
    T* raw = d.get();
    data.Add(std::move(d));
    return raw;
  }
  int Test(CCondition& c) { return c.IsMetForOrder(&data, &list, &p.platoon, Services()); }
  void DestroyAll() {
    for (int i = 0; i < 4; ++i) p.Unit(i).m_destroyed = 1;
  }

  PlatoonUnits p;
  CUOrdAIOrderDataArray data;
  CConditionArray list;
};

// --- call-back conditions ------------------------------------------------------------

TEST_F(OrderConditions, CallBackWaitsForEveryReferencedUnit) {
  CConditionCallBack c;
  EXPECT_EQ(Test(c), 1) << "an empty list is met at once";
  c.m_units.reset();
  EXPECT_EQ(Test(c), 0) << "a list never made is never met";
  EXPECT_EQ(c.OnUnitEvent(1, 0, 0, 0, nullptr, 0, 0), 0);

  // Awaiting the stop at the end of the leg: a unit blocked by obstacles
  // drops out and the rest decide.
  CConditionCallBack stop;
  stop.m_eventMask = 0x1;
  stop.m_filter = -99;
  EXPECT_EQ(stop.PrepareForOrder(&data, &list, &p.platoon, Services()), 1);
  // From here the list goes 4, 3, 2: unit 1 is dropped as blocked, unit 0 reports, unit 2 is
  // dropped as destroyed, and unit 3 is left to decide.
  ASSERT_EQ(stop.m_units->GetSize(), 4);
  EXPECT_EQ(stop.OnUnitEvent(0x800, 1, 7, 0, nullptr, 0, 0), 0);
  EXPECT_EQ(stop.m_units->GetSize(), 3);
  EXPECT_EQ(stop.OnUnitEvent(0x1, 0, 5, 0, nullptr, 0, 0), 0) << "friendly: any unit-array index";
  EXPECT_EQ(stop.OnUnitEvent(0x2, 2, 0, 0, nullptr, 0, 0), 0) << "destroyed: dropped";
  EXPECT_EQ(Test(stop), 0);
  // One awaited bit among those sent is enough, so the extra 0x200 does no harm. Unit 3 was the
  // last one outstanding, and the call itself returns 1.
  EXPECT_EQ(stop.OnUnitEvent(0x1 | 0x200, 3, 0, 0, nullptr, 0, 0), 1);
  EXPECT_EQ(Test(stop), 1);

  // Awaiting the mount, a unit blocked by obstacles stays unreported.
  CConditionCallBack mount;
  mount.m_eventMask = 0x4;
  mount.m_units->Add(std::make_unique<CConditionCallBackUnit>(0, 0, 0));
  EXPECT_EQ(mount.OnUnitEvent(0x800, 0, 0, 0, nullptr, 0, 0), 0);
  EXPECT_EQ(mount.m_units->GetSize(), 1);

  // An enemy reference hears only its own unit-array index.
  CConditionCallBack enemy;
  enemy.m_eventMask = 0x1;
  // The values are unit index, unit-array index and side, matched against the second, third and
  // fourth arguments of OnUnitEvent.
  enemy.m_units->Add(std::make_unique<CConditionCallBackUnit>(4, 1, 1));
  EXPECT_EQ(enemy.OnUnitEvent(0x1, 4, 0, 1, nullptr, 0, 0), 0);
  EXPECT_EQ(enemy.OnUnitEvent(0x1, 4, 1, 1, nullptr, 0, 0), 1);

  // The count variants keep their (empty) reference list: satisfied.
  CConditionCallBackCount count;
  EXPECT_EQ(count.OnUnitEvent(0x1, 0, 0, 0, nullptr, 0, 0), 1);
  count.PrepareForOrder(&data, &list, &p.platoon, Services());
  EXPECT_EQ(count.m_units->GetSize(), 0) << "the count variants register no units";

  // Registration with a database needs a filter other than 0.
  CConditionCallBack filtered;
  // The first two calls leave the list empty, so the 4 found at the end comes from the last call
  // alone.
  filtered.RegisterUnits(&p.platoon, &p.fake, nullptr);
  EXPECT_EQ(filtered.m_units->GetSize(), 0);
  filtered.RegisterUnits(&p.platoon, &p.fake, &p.base.db);
  EXPECT_EQ(filtered.m_units->GetSize(), 0);
  filtered.m_filter = 1;
  filtered.RegisterUnits(&p.platoon, &p.fake, &p.base.db);
  EXPECT_EQ(filtered.m_units->GetSize(), 4);
}

TEST_F(OrderConditions, TheConditionalStartWaitsForThePlatoonsUnits) {
  p.platoon.AddConditionalStart(1, &p.fake);
  auto* start = dynamic_cast<CUOrdConditionalStart*>(p.platoon.m_orders->FindByMask(0x20000));
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(start->Conditions().GetSize(), 1);
  auto* wait = dynamic_cast<CConditionCallBack*>(start->Conditions().GetAt(0));
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(wait->m_eventMask, 0x1);
  EXPECT_EQ(wait->m_percentage, 100);
  EXPECT_EQ(wait->m_filter, -99);
  ASSERT_EQ(wait->m_units->GetSize(), 4);
  // Events go through the condition array here, not straight to the call-back. Units 0 to 2 leave
  // one outstanding, so the answer stays 0 until unit 3 reports.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(start->Conditions().OnUnitEvent(0x1, i, 0, 0, nullptr, 0, 0), 0);
  EXPECT_EQ(start->Conditions().OnUnitEvent(0x1, 3, 0, 0, nullptr, 0, 0), 1) << "the platoon is released";
}

// No events are sent in this test. The count variant works out its answer from the units' state
// when asked: with one destroyed unit awaited, four intact units give 0 and destroying unit 2
// gives 1.
TEST_F(OrderConditions, CallBackCountAsksTheSelection) {
  CConditionCallBackCount c;
  c.m_eventMask = 0x2;  // destroyed
  c.m_count = 1;
  EXPECT_EQ(c.IsMetForOrder(&data, &list, nullptr, Services()), 0);
  EXPECT_EQ(Test(c), 0);
  p.Unit(2).m_destroyed = 1;
  EXPECT_EQ(Test(c), 1);
  ASSERT_NE(c.m_selection, nullptr);

  // Data references: a count, a percentage and, for a breach-lane wait, the
  // lane end; a lane datum without lanes leaves the breach point unset.
  AddDatum<CUOrdAIOrderDataNumberOfVehicles>("N")->m_numberOfVehicles = 3;
  AddDatum<CUOrdAIOrderDataForcePercentage>("P")->m_percentage = 40;
  AddDatum<CUOrdAIOrderDataBreachLane>("L");
  // The blank and the unknown name are passed over; P, after the blank, is still read.
  c.m_dataReferences = {"N", "", "P", "L", "missing"};
  c.m_eventMask = 0x80;
  // Called for its side effect: the named data are copied into the condition's own fields.
  Test(c);
  EXPECT_EQ(c.m_count, 3);
  EXPECT_EQ(c.m_percentage, 40);
  EXPECT_EQ(c.m_breachX, -99.0f);
  EXPECT_EQ(c.m_breachY, -99.0f);

  // A datum not yet calculated is not used.
  data.GetAt(0)->m_calculated = 0;
  static_cast<CUOrdAIOrderDataNumberOfVehicles*>(data.GetAt(0))->m_numberOfVehicles = 9;
  Test(c);
  EXPECT_EQ(c.m_count, 3);
}

TEST_F(OrderConditions, CallBackTexts) {
  const qor::OrderServices s = Services();
  CConditionCallBack c;
  c.m_eventMask = 0x1;
  EXPECT_EQ(c.GetOrderText(&p.platoon, s), "1 Plt stopped at the end of its current leg.");
  // 0x3 joins two events and gets the general phrase. The null platoon gives an empty name, hence
  // the leading space.
  c.m_eventMask = 0x3;
  EXPECT_EQ(c.GetOrderText(nullptr, s), " met callback condition.");

  CConditionCallBackCount count;
  count.m_eventMask = 0x100;
  count.m_count = 3;
  count.m_percentage = 50;
  // The wording depends on the vehicles left. Three are not more than a count of 3, so the number
  // is printed; they are more than a count of 2, so the percentage is printed.
  p.Unit(3).m_destroyed = 1;  // three vehicles left
  EXPECT_EQ(count.GetOrderText(&p.platoon, s), "3vehicles from 1 Plt has completed breaching");
  count.m_count = 2;
  EXPECT_EQ(count.GetOrderText(&p.platoon, s), "50% of 1 Plt has completed breaching");
  count.m_count = -1;
  count.m_eventMask = 0x20;
  EXPECT_EQ(count.GetOrderText(nullptr, s), "50%  met callback condition.");

  // The masks have one bit each. The last two have no phrase and give empty text.
  const struct {
    int mask;
    const char* text;
  } events[] = {{0x2, "has been destroyed"},
                {0x4, "has mounted all dismounts"},
                {0x8, "has detached all elements"},
                {0x10, "has removed all elements from its hierarchy"},
                {0x40, "has dismounted all mounts"},
                {0x80, "has passed through breach(es)"},
                {0x200, "has completed its current move"},
                {0x400, "has been blocked by terrain"},
                {0x800, "has been blocked by obstacles"},
                {0x1000, "has completed all subordinate missions"},
                {0x2000, ""},
                {0x4000, ""}};
  for (const auto& e : events) {
    c.m_eventMask = e.mask;
    EXPECT_EQ(c.GetEventText(), e.text) << e.mask;
  }
}

// --- force counts ----------------------------------------------------------------------

TEST_F(OrderConditions, VehicleCountAndForcePercentage) {
  CConditionVehicleCount count;
  EXPECT_EQ(count.IsMetForOrder(&data, &list, &p.platoon, {}), 0) << "no units component";
  // With no vehicle left, 0 reaches a threshold of 0 but not 1. With four left, 4 is reached and 5
  // is not: the rule is count >= threshold.
  DestroyAll();
  EXPECT_EQ(Test(count), 1) << "threshold 0: met once a selection is built";
  count.m_threshold = 1;
  EXPECT_EQ(Test(count), 0);
  for (int i = 0; i < 4; ++i) p.Unit(i).m_destroyed = 0;
  count.m_threshold = 4;
  EXPECT_EQ(Test(count), 1);
  count.m_threshold = 5;
  EXPECT_EQ(Test(count), 0);
  count.m_bosFilter = qor::bos::kDismount;
  count.m_threshold = 1;
  EXPECT_EQ(Test(count), 1) << "the team";
  count.m_threshold = 2;
  EXPECT_EQ(Test(count), 0);

  CConditionForcePercentage share;
  // The share left must fall below the percentage: 4 of 4 is 100, not below 75, while 2 of 4 is 50
  // and meets it. None left is below 1 but not below 0.
  share.m_percentage = 75;
  EXPECT_EQ(Test(share), 0);
  p.Unit(0).m_destroyed = 1;
  p.Unit(1).m_destroyed = 1;
  EXPECT_EQ(Test(share), 1) << "half left";
  DestroyAll();
  share.m_percentage = 1;
  EXPECT_EQ(Test(share), 1);
  share.m_percentage = 0;
  EXPECT_EQ(Test(share), 0) << "percentage 0 is never met";

  // A selection holding no vehicle at all is met.
  CHierarchyPlatoon empty;
  empty.m_name = "Empty";
  EXPECT_EQ(share.IsMetForOrder(&data, &list, &empty, Services()), 1);

  // An absolute count from the datum decides, whatever the percentage.
  for (int i = 0; i < 4; ++i) p.Unit(i).m_destroyed = 0;
  auto* fp = AddDatum<CUOrdAIOrderDataForcePercentage>("FP");
  // At percentage 0 a share could not be met, so the count of 2 has to decide. Four left are not
  // below 2; after three losses one is left, and 1 < 2 holds.
  fp->m_percentage = 0;
  fp->m_vehiclesForPercentage = 2;
  share.m_dataReferences = {"FP"};
  EXPECT_EQ(Test(share), 0);
  EXPECT_EQ(share.m_absoluteCount, 2);
  p.Unit(0).m_destroyed = 1;
  p.Unit(1).m_destroyed = 1;
  p.Unit(2).m_destroyed = 1;
  EXPECT_EQ(Test(share), 1);
}

TEST_F(OrderConditions, TargetsBreachersAndStatus) {
  auto* sbf = AddDatum<CUOrdAIOrderDataSBFLocation>("SBF");
  sbf->m_areaX = 100.0f;
  sbf->m_areaY = 200.0f;
  sbf->m_areaRadius = 10.0f;
  CConditionNumberOfTargets targets;
  targets.m_dataReferences = {"SBF"};
  targets.m_compare = 0x2;  // none seen: equal to 0
  EXPECT_EQ(Test(targets), 1);
  // Centre (100, 200) and radius 10 give left 90, top 210, right 110, bottom 190; the top is the
  // larger y.
  EXPECT_EQ(targets.m_box, (CRect{90, 210, 110, 190}));
  targets.m_compare = 0x4;
  EXPECT_EQ(Test(targets), 0);
  targets.m_compare = 0;
  EXPECT_EQ(Test(targets), 0) << "no relation never holds";

  CConditionNumberOfBreachers breachers;
  breachers.m_compare = 0x2;
  EXPECT_EQ(Test(breachers), 1) << "no breacher in the platoon";
  breachers.m_compare = 0x1 | 0x8;
  breachers.m_threshold = 1;
  EXPECT_EQ(Test(breachers), 1);

  // Kinds whose states every unit of the platoon is in: the met rule of
  // each row decides (the team is not mounted, none emplaces or breaches).
  const struct {
    int kind;
    int target;
    int met;
  } rows[] = {{2, 1, 0},  {2, 0, 1},  {16, 1, 1}, {16, 0, 0}, {32, 1, 1},
              {32, 0, 0}, {64, 1, 1}, {64, 0, 0}, {8, 1, 0}};
  for (const auto& r : rows) {
    CConditionUnitStatus status;
    status.m_statusKind = r.kind;
    status.m_targetState = r.target;
    EXPECT_EQ(Test(status), r.met) << r.kind << " " << r.target;
  }
  // A mode of travel agreeing with the awaited state presets the answer.
  auto* mode = AddDatum<CUOrdAIOrderDataModeOfTravel>("Mode");
  // Kind 2 with target 1 gives 0 in the table above. The datum turns it into 1 with no change to
  // any unit, and the answer is kept in m_presetMet.
  mode->m_mode = 0x2;
  CConditionUnitStatus mounted;
  mounted.m_statusKind = 2;
  mounted.m_targetState = 1;
  mounted.m_dataReferences = {"Mode"};
  EXPECT_EQ(Test(mounted), 1);
  EXPECT_EQ(mounted.m_presetMet, 1);

  CConditionHierarchyCount hierarchy;
  // Both get the most lenient settings, a count of 0 and all four relation bits, and still answer
  // 0.
  hierarchy.m_count = 0;
  CConditionBreachesComplete breaches;
  breaches.m_compare = 0xF;
  EXPECT_EQ(Test(hierarchy), 0);
  EXPECT_EQ(Test(breaches), 0);
  EXPECT_EQ(hierarchy.GetOrderText(&p.platoon, Services()), "");
  EXPECT_EQ(breaches.GetOrderText(&p.platoon, Services()), "");
}

TEST_F(OrderConditions, UnitStatusTexts) {
  const struct {
    int kind;
    int target;
    const char* text;
  } rows[] = {
      {2, 1, "Dismounts from 1 Plt have all mounted."},
      {2, 0, "Dismounts from 1 Plt have all dismounted."},
      {4, 1, "Personnel carriers from 1 Plt are all full."},
      {4, 0, "Personnel carriers from 1 Plt are not all full."},
      {16, 1, "Vehicles from 1 Plt are all emplaced."},
      {16, 0, "Vehicles from 1 Plt are not all emplaced."},
      {32, 1, "Breaching vehicles from 1 Plt are all breaching."},
      {32, 0, "Breaching vehicles from 1 Plt are not all breaching."},
      {64, 1, "Deployable breach vehicles from 1 Plt have no breaches remaining."},
      {64, 0, "Deployable breach vehicles from 1 Plt have breaches remaining."},
      {8, 0, "1 Plt ."},
  };
  for (const auto& r : rows) {
    CConditionUnitStatus status;
    status.m_statusKind = r.kind;
    status.m_targetState = r.target;
    EXPECT_EQ(status.GetOrderText(&p.platoon, Services()), r.text);
  }
}

// --- areas, distance and time ------------------------------------------------------------

TEST_F(OrderConditions, DistanceFromTheSelectionsCentre) {
  for (int i = 1; i < 4; ++i) p.Unit(i).m_destroyed = 1;  // the centre is unit 0 at (10, 10)
  CConditionDistance d;
  // Strictly less: 59.9 - 10 = 49.9 is under 50 and meets it, while 60 - 10 = 50 does not.
  d.m_compare = 0x1;
  d.m_threshold = 50.0f;
  EXPECT_EQ(Test(d), 0) << "no reference point";
  d.m_referenceX = 10.0f;
  d.m_referenceY = 59.9f;
  EXPECT_EQ(Test(d), 1);
  d.m_referenceY = 60.0f;
  EXPECT_EQ(Test(d), 0);
  EXPECT_EQ(d.IsMetForOrder(&data, &list, &p.platoon, {}), 0);

  // From an objective datum, which also names the point in the text.
  auto* objective = AddDatum<CUOrdAIOrderDataObjective>("Obj");
  objective->m_rect = CRect{0, 40, 20, 80};
  // Cleared so that the datum has to supply the point. The rectangle's centre is (10, 60), exactly
  // 50 from unit 0, and 0x2 admits equality. The text multiplies by ten and prints 500.00 m.
  d.m_referenceX = d.m_referenceY = 0.0f;
  d.m_dataReferences = {"Obj"};
  d.m_compare = 0x4 | 0x2;
  EXPECT_EQ(Test(d), 1);
  EXPECT_EQ(d.m_referenceName, "Obj");
  EXPECT_EQ(d.GetOrderText(&p.platoon, Services()), "Distance from 1 Plt to Obj is 500.00 m or more.");

  // A force with no position left is near enough.
  p.Unit(0).m_destroyed = 1;
  d.m_compare = 0x1;
  EXPECT_EQ(Test(d), 1);
}

TEST_F(OrderConditions, EventBoxesCountOwnOrDetectedVehicles) {
  CConditionEventBox box;
  box.m_box = CRect{0, 0, 28, 28};  // units 0 and 1
  box.m_compare = 0x2;
  box.m_threshold = 2;
  EXPECT_EQ(box.IsMetForOrder(&data, &list, nullptr, Services()), 0);
  EXPECT_EQ(Test(box), 1);
  EXPECT_EQ(box.m_lastCount, 2);
  // The circle has centre (14, 14) and radius 14. Unit 1 is about 14.1 away and outside; unit 0 at
  // (10, 10) is about 5.7 away and inside.
  box.m_ellipse = 1;  // (24, 24) lies outside the inscribed circle
  Test(box);
  EXPECT_EQ(box.m_lastCount, 1);
  EXPECT_EQ(box.CountInBox(Services()), 1);

  // Detected vehicles: the selection takes no filter, the contacts do.
  CConditionEventBox seen;
  // In this mode the number comes from the contacts reported for the area, here the fake's 3, and
  // 3 > 2 meets 0x4. The f32 in the recorded request is the filter 0x20 in decimal.
  seen.m_detects = 1;
  seen.m_bosFilter = 0x20;
  seen.m_box = CRect{5, 6, 7, 8};
  seen.m_compare = 0x4;
  seen.m_threshold = 2;
  p.fake.contactsInArea = 3;
  EXPECT_EQ(Test(seen), 1);
  ASSERT_EQ(p.fake.contactAreasAsked.size(), 1u);
  EXPECT_EQ(p.fake.contactAreasAsked[0], "5,6,7,8 e0 f32 s0");
  ASSERT_NE(seen.m_selection, nullptr);
  EXPECT_EQ(seen.m_selection->CountUnitsWithCapability(0, &p.fake, &p.base.db, false), 4);

  CConditionEventBox none;
  // Without a selection the result is -99, which keeps it apart from a real count of 0.
  none.m_selection.reset();
  EXPECT_EQ(none.CountInBox(Services()), -99);
}

TEST_F(OrderConditions, CompareEventBoxes) {
  // Seven more units of the platoon's side on a row at x = 101 .. 107.
  std::vector<std::unique_ptr<CUnit>> row;
  CHierarchyPlatoon line;
  line.m_name = "Line";
  for (int i = 0; i < 7; ++i) {
    row.push_back(std::make_unique<CUnit>(&p.base.db, 0));
    row.back()->m_x = 101.0f + i;
    row.back()->m_y = 5.0f;
    p.fake.units[{10 + i, 0, 0}] = row.back().get();
    auto e = std::make_unique<CHierarchyElement>();
    e->m_unitIndex = 10 + i;
    line.AddChild(std::move(e));
  }
  // Adds a box to the condition list, where the comparison finds it by name. The right edge is
  // excluded: right = 103 takes in the units at 101 and 102 but not the one at 103.
  auto box = [&](const std::string& name, int right) {
    auto b = std::make_unique<CConditionEventBox>();
    b->m_name = name;
    b->m_box = CRect{100, 0, right, 10};
    list.Add(std::move(b));
  };
  box("A", 103);  // 2
  box("B", 106);  // 5
  box("C", 108);  // 7
  box("D", 106);  // 5
  CConditionCompareEventBoxes compare;
  // Blank and unknown names are passed over, leaving three boxes. A holds 2, less than both 5 and
  // 7, so 0x1 is met and 0x4 is not.
  compare.m_boxNames = {"A", "", "B", "C", "missing"};
  compare.m_referenceName = "A";
  compare.m_compare = 0x1;
  auto test = [&] { return compare.IsMetForOrder(&data, &list, &line, Services()); };
  EXPECT_EQ(test(), 1);
  EXPECT_EQ(compare.m_working->GetSize(), 3);
  compare.m_compare = 0x4;
  EXPECT_EQ(test(), 0);
  // A single relation has to hold against all the other boxes. B's 5 equals D and is less than C,
  // so neither less nor equal covers both.
  compare.m_boxNames = {"B", "D", "C"};
  compare.m_referenceName = "B";
  compare.m_compare = 0x1 | 0x2;
  EXPECT_EQ(test(), 0) << "equal to one, not to both";
  // Not equal means not all equal: C's 7 differs from B's 5, which suffices although D matches.
  compare.m_compare = 0x8;
  EXPECT_EQ(test(), 1);
  compare.m_referenceName = "b";  // names no box of the list
  EXPECT_EQ(test(), 0);
  compare.m_boxNames = {"A"};
  compare.m_referenceName = "A";
  EXPECT_EQ(test(), 0) << "one box compares nothing";
  EXPECT_EQ(compare.IsMetForOrder(&data, &list, nullptr, Services()), 0);
}

TEST_F(OrderConditions, AITimeLimitReadsTheScenarioClock) {
  CConditionAITimeLimit limit;
  limit.m_limit = CTimeSpan(600);
  // The test moves the clock by hand: 599 is one second short, and 600 meets the limit.
  p.base.app.SetElapsed(CTimeSpan(599));
  EXPECT_EQ(Test(limit), 0);
  p.base.app.SetElapsed(CTimeSpan(600));
  EXPECT_EQ(Test(limit), 1) << "at the limit itself";
  EXPECT_EQ(limit.IsMetForOrder(&data, &list, &p.platoon, {}), 0);
  // With the clock display off, even 100000 elapsed seconds do not meet a limit of 600.
  p.base.app.SetClockDisplayOn(false);
  p.base.app.SetElapsed(CTimeSpan(100000));
  EXPECT_EQ(Test(limit), 0);

  // 90061 s is 86400 + 3600 + 60 + 1. The datum's time replaces the limit of 600 even while the
  // clock display is off.
  AddDatum<CUOrdAIOrderDataTime>("T")->m_executionTime = CTimeSpan(90061);
  limit.m_dataReferences = {"T"};
  Test(limit);
  EXPECT_EQ(limit.m_limit.GetTotalSeconds(), 90061);
}

TEST_F(OrderConditions, OrderTexts) {
  CConditionVehicleCount count;
  count.m_threshold = 3;
  CConditionVehicleCount kinds;
  kinds.m_bosFilter = qor::bos::kAttack;
  kinds.m_forceSelection = 0x100 | 0x80 | 0x8;
  CConditionForcePercentage share;
  share.m_percentage = 30;
  // The condition's own hierarchy name wins: the text says A Co although 1 Plt is passed in.
  share.m_hierarchyName = "A Co";
  CConditionNumberOfTargets targets;
  targets.m_compare = 0x1 | 0x2;
  targets.m_threshold = 4;
  CConditionNumberOfTargets more;
  more.m_compare = 0x4;
  more.m_threshold = 2;
  more.m_bosFilter = qor::bos::kAttack;
  CConditionNumberOfBreachers breachers;
  breachers.m_compare = 0x8;
  breachers.m_threshold = 1;
  CConditionDistance distance;
  distance.m_compare = 0x1;
  distance.m_threshold = 50.0f;
  CConditionDistance small;
  small.m_compare = 0x8;
  small.m_threshold = 0.05f;
  small.m_forceSelection = 0x4;
  CConditionDistance noRelation;
  // Exact equality has no wording for a distance, so the sentence comes out with a gap.
  noRelation.m_compare = 0x2;
  CConditionEventBox box;
  box.m_compare = 0x1;
  box.m_threshold = 3;
  box.m_name = "North";
  CConditionEventBox detects;
  detects.m_detects = 1;
  detects.m_compare = 0x4 | 0x2;
  detects.m_threshold = 1;
  detects.m_bosFilter = qor::bos::kAttack;
  CConditionCompareEventBoxes less;
  less.m_compare = 0x1 | 0x2;
  less.m_referenceName = "A";
  CConditionCompareEventBoxes other;
  other.m_compare = 0x8;
  CConditionCompareEventBoxes equal;
  CConditionAITimeLimit zero;
  CConditionAITimeLimit later;
  later.m_limit = CTimeSpan(90061);
  CConditionCallBackCount callBack;

  // Taken from the describing function, so the cases check where the filter's words are placed and
  // not the words themselves.
  const std::string attack = DescribeBosFlags(qor::bos::kAttack);
  // Holds plain pointers, so the conditions must be declared before the table and outlive the
  // loop.
  struct Case {
    const CCondition* c;
    CHierarchyPlatoon* platoon;
    std::string text;
  };
  CHierarchyPlatoon* plt = &p.platoon;
  // Strings are compared whole, doubled spaces included. A null platoon either drops the name or
  // gives Force, depending on the class.
  const Case cases[] = {
      {&count, plt, "Number of vehicles in 1 Plt is greater than or equal to 3."},
      {&count, nullptr, "Number of vehicles is greater than or equal to 3."},
      {&kinds, plt,
       "Number of " + attack +
           " vehicles in center or left flank support force  is greater than or equal to 0."},
      {&share, plt, "Percentage of vehicles in A Co is less than 30%."},
      {&targets, plt, "1 Plt detects 4 or less vehicles."},
      {&more, nullptr, "Force detects more than 2 " + attack + " vehicles."},
      {&breachers, plt, "1 Plt has any ammount other than 1 engineer vehicles remaining."},
      {&distance, plt, "Distance from 1 Plt is less than 500.00 m."},
      {&small, nullptr, "Distance from breach force  is any ammount other than .50 m."},
      {&noRelation, nullptr, "Distance is ."},
      {&box, plt, "1 Plt has  less than 3 vehicles in the event box, North."},
      {&detects, nullptr, "Force detects  1 or more " + attack + " vehicles in the event box."},
      {&less, plt,
       "The number of compared vehicles in A is less than or equal to  the number in other compared "
       "regions."},
      {&other, plt,
       "The number of compared vehicles in the specified region  is not equal to  the number in other "
       "compared "
       "regions."},
      {&equal, plt,
       "The number of compared vehicles in the specified region  is equal to  the number in other compared "
       "regions."},
      {&zero, plt, "Elapsed time is greater than or equal to zero."},
      {&later, plt, "Elapsed time is greater than or equal to 1 days, 01 hours, 01 minutes, 01 seconds."},
      {&callBack, plt, "0% of 1 Plt  met callback condition."},  // four vehicles: more than the count
  };
  for (const Case& k : cases) EXPECT_EQ(k.c->GetOrderText(k.platoon, Services()), k.text);
}

TEST_F(OrderConditions, TestingACopyLeavesItsSourceAlone) {
  CConditionVehicleCount count;
  count.m_threshold = 1;
  std::unique_ptr<CCondition> copy = count.Clone();
  EXPECT_EQ(Test(*copy), 1);
  EXPECT_EQ(count.m_selection, nullptr);
  // A copy of a tested condition takes its selection along, owned apart.
  std::unique_ptr<CCondition> second = copy->Clone();
  auto* secondCount = static_cast<CConditionVehicleCount*>(second.get());
  ASSERT_NE(secondCount->m_selection, nullptr);
  EXPECT_NE(secondCount->m_selection.get(),
            static_cast<CConditionVehicleCount*>(copy.get())->m_selection.get());

  CConditionCallBack wait;
  wait.m_eventMask = 0x1;
  wait.m_units->Add(std::make_unique<CConditionCallBackUnit>(0, 0, 0));
  std::unique_ptr<CCondition> waitCopy = wait.Clone();
  // The single unit reports to the copy and ends the wait there. The source's unit still shows 0,
  // so the lists hold separate unit objects.
  EXPECT_EQ(waitCopy->OnUnitEvent(0x1, 0, 0, 0, nullptr, 0, 0), 1);
  EXPECT_EQ(wait.m_units->GetAt(0)->m_reported, 0);

  auto box = std::make_unique<CConditionEventBox>();
  box->m_name = "A";
  list.Add(std::move(box));
  CConditionCompareEventBoxes compare;
  compare.m_boxNames = {"A"};
  auto compareCopy = compare.Clone();
  // Run to fill the copy's working list with box A; the result is not checked, since one box
  // compares nothing.
  compareCopy->IsMetForOrder(&data, &list, &p.platoon, Services());
  EXPECT_EQ(static_cast<CConditionCompareEventBoxes*>(compareCopy.get())->m_working->GetSize(), 1);
  EXPECT_EQ(compare.m_working->GetSize(), 0);
}

}  // namespace
