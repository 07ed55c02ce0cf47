#include "model/forces/unit_ref_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "common/random.h"
#include "model/forces/unit_ref_index.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

CUnitRef Ref(int unit, int array, int side, int value, int range, int unidentified = 0) {
  CUnitRef r(unit, array, side);
  r.m_targetValue = value;
  r.m_range = range;
  r.m_unidentified = unidentified;
  return r;
}

// (target value, range) of each entry, in list order.
std::vector<std::pair<int, int>> Keys(const CUnitRefArray& list) {
  std::vector<std::pair<int, int>> keys;
  for (const auto& r : list) keys.emplace_back(r->m_targetValue, r->m_range);
  return keys;
}

TEST(UnitRefArray, SecondSightingMergesIntoTheFirstEntry) {
  CUnitRefArray list;
  EXPECT_EQ(list.InsertByRange(Ref(4, 1, 1, 0, 30, 1)), 1);
  CUnitRef identified = Ref(4, 1, 1, 0, 20, 0);
  identified.m_threatValue = 7;
  EXPECT_EQ(list.InsertByRange(identified), 0);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0]->m_range, 20);
  EXPECT_EQ(list[0]->m_unidentified, 0);
  // The first sighting's values stay.
  EXPECT_EQ(list[0]->m_targetValue, 0);
  EXPECT_EQ(list[0]->m_threatValue, 0);
  // A farther, unidentified sighting changes nothing.
  EXPECT_EQ(list.InsertByRange(Ref(4, 1, 1, 0, 50, 1)), 0);
  EXPECT_EQ(list[0]->m_range, 20);
  EXPECT_EQ(list[0]->m_unidentified, 0);
}

TEST(UnitRefArray, InsertsByValueThenRangeNewestFirst) {
  struct Case {
    int range;
    std::vector<std::pair<int, int>> expected;
  };
  const std::vector<Case> cases = {
      {12, {{9, 1}, {5, 10}, {5, 12}, {2, 1}}},
      {10, {{9, 1}, {5, 10}, {5, 10}, {2, 1}}},
      {3, {{9, 1}, {5, 3}, {5, 10}, {2, 1}}},
  };
  for (const Case& c : cases) {
    CUnitRefArray list;
    list.InsertByRange(Ref(1, 1, 1, 9, 1));
    list.InsertByRange(Ref(2, 1, 1, 5, 10));
    list.InsertByRange(Ref(3, 1, 1, 2, 1));
    EXPECT_EQ(list.InsertByRange(Ref(7, 1, 1, 5, c.range)), 1);
    EXPECT_EQ(Keys(list), c.expected) << "range " << c.range;
    if (c.range == 10) {
      EXPECT_EQ(list[1]->m_unitIndex, 7) << "the newest of equal keys goes first";
    }
  }
  CUnitRefArray low;
  low.InsertByRange(Ref(1, 1, 1, 9, 1));
  low.InsertByRange(Ref(2, 1, 1, 1, 1));
  EXPECT_EQ(Keys(low), (std::vector<std::pair<int, int>>{{9, 1}, {1, 1}}));
}

TEST(UnitRefArray, WhichEntriesNameTheSameUnit) {
  struct Case {
    CUnitRef listed;
    CUnitRef added;
    bool same;
  };
  const std::vector<Case> cases = {
      {Ref(3, 0, 0, 0, 5), Ref(3, 2, 0, 0, 5), true},    // friendly: unit index alone
      {Ref(3, 1, 1, 0, 5), Ref(3, 2, 1, 0, 5), false},   // enemy plans differ
      {Ref(3, -1, 1, 0, 5), Ref(3, 2, 1, 0, 5), true},   // negative array index matches any
      {Ref(3, 2, 1, 0, 5), Ref(3, -99, 1, 0, 5), true},  //
      {Ref(3, 2, 1, 0, 5), Ref(3, 2, 2, 0, 5), false},   // other side
      {Ref(3, 2, 1, 0, 5), Ref(4, 2, 1, 0, 5), false},   // other unit
  };
  for (const Case& c : cases) {
    CUnitRefArray list;
    list.InsertByRange(c.listed);
    EXPECT_EQ(list.InsertByRange(c.added), c.same ? 0 : 1);
  }
}

// Insertions through the index leave the same entries in the same order
// with the same answers as the plain walk: sightings of a few units over
// a few values and ranges, with plan wildcards, friendly targets, lists
// starting out of order and with empty slots, one unit index in many plans
// (a side's list), sightings sharpened at once by a nearer one (a radar
// after the eye), and changes by other means followed by a rebuild.
TEST(UnitRefArray, IndexedInsertsMatchTheWalk) {
  struct Case {
    const char* what;
    int units, values, ranges;
    bool wildcards, outOfOrder, emptySlot;
    int plans = 2;
    bool sharpenAtOnce = false;
    bool mixedStart = false;  // units listed with a wildcard and twice in one plan
  };
  const Case cases[] = {
      {"many sightings of few units", 12, 3, 40, false, false, false},
      {"mostly new units", 400, 4, 500, false, false, false},
      {"plan wildcards", 8, 2, 10, true, false, false},
      {"a list out of order", 20, 3, 30, false, true, false},
      {"an empty slot", 20, 3, 30, false, false, true},
      {"one unit index in many plans", 60, 4, 200, false, false, false, 6},
      {"many plans with wildcards", 30, 3, 50, true, false, false, 5},
      {"many plans, sharpened at once", 80, 3, 300, false, false, false, 4, true},
      {"sharpened at once, few ranges", 200, 2, 8, false, false, false, 2, true},
      {"listed by other means with wildcards and twice", 16, 3, 40, false, false, false, 4, true, true},
  };
  for (const Case& c : cases) {
    qor::Random random(17);
    auto roll = [&](int n) { return random.Rand() % n; };
    auto next = [&] {
      const int side = roll(3);
      const int array = c.wildcards && roll(4) == 0 ? -1 : roll(c.plans);
      return Ref(roll(c.units), array, side, roll(c.values) * 10, roll(c.ranges), roll(2));
    };
    CUnitRefArray plain, indexed;
    for (CUnitRefArray* list : {&plain, &indexed}) {
      if (c.outOfOrder) {
        list->Add(std::make_unique<CUnitRef>(Ref(90, 0, 1, 0, 5)));
        list->Add(std::make_unique<CUnitRef>(Ref(91, 0, 1, 30, 9)));
      }
      if (c.emptySlot) list->Add(nullptr);
      for (int u = 0; c.mixedStart && u < 12; ++u) {
        for (int side = 1; side <= 2; ++side) {
          list->Add(std::make_unique<CUnitRef>(Ref(u, u % 3 == 0 ? -1 : 3, side, 40, 50 + u)));
          list->Add(std::make_unique<CUnitRef>(Ref(u, 1, side, 30, 60)));
          if (u % 2 == 0) list->Add(std::make_unique<CUnitRef>(Ref(u, 1, side, 30, 70)));
        }
      }
    }
    std::vector<int> answers[2];
    {
      qor::IndexedRefInserts index(&indexed);
      for (int k = 0; k < 2000; ++k) {
        CUnitRef ref = next();
        answers[0].push_back(plain.InsertByRange(ref));
        answers[1].push_back(indexed.InsertByRange(ref));
        if (c.sharpenAtOnce && roll(2) == 0) {
          // The same unit again, nearer and perhaps identified.
          ref.m_range = roll(std::max(ref.m_range, 1));
          ref.m_unidentified = roll(2);
          answers[0].push_back(plain.InsertByRange(ref));
          answers[1].push_back(indexed.InsertByRange(ref));
        }
        if (k == 1000) {
          // Changed by other means, then indexed again.
          plain.RemoveAt(0);
          indexed.RemoveAt(0);
          index.Rebuild();
        }
      }
    }
    EXPECT_EQ(answers[0], answers[1]) << c.what;
    ASSERT_EQ(plain.GetSize(), indexed.GetSize()) << c.what;
    for (int i = 0; i < plain.GetSize(); ++i) {
      const CUnitRef* a = plain.GetAt(i);
      const CUnitRef* b = indexed.GetAt(i);
      ASSERT_EQ(a == nullptr, b == nullptr) << c.what << " at " << i;
      if (!a) continue;
      EXPECT_EQ(std::tie(a->m_unitIndex, a->m_arrayIndex, a->m_side, a->m_targetValue, a->m_range,
                         a->m_unidentified),
                std::tie(b->m_unitIndex, b->m_arrayIndex, b->m_side, b->m_targetValue, b->m_range,
                         b->m_unidentified))
          << c.what << " at " << i;
    }
    // Once the index is gone the list takes insertions by the walk again.
    const CUnitRef more = Ref(999, 0, 1, 10, 1);
    EXPECT_EQ(indexed.InsertByRange(more), plain.InsertByRange(more)) << c.what;
  }
}

// One object indexing several lists in turn, as a detection pass does with
// its observers' lists, each putting its newcomers in order only when let
// go or flushed: every list ends exactly as the walk leaves it, whether it
// started empty, in order, out of order or with an empty slot, and whether
// a list is indexed again after others.
TEST(UnitRefArray, ListsIndexedInTurnAndOrderedLaterMatchTheWalk) {
  qor::Random random(23);
  auto roll = [&](int n) { return random.Rand() % n; };
  constexpr int kLists = 6;
  CUnitRefArray plain[kLists], indexed[kLists];
  for (int l = 0; l < kLists; ++l) {
    for (CUnitRefArray* list : {&plain[l], &indexed[l]}) {
      if (l == 1) list->Add(std::make_unique<CUnitRef>(Ref(90, 0, 1, 0, 5)));
      if (l == 1) list->Add(std::make_unique<CUnitRef>(Ref(91, 0, 1, 30, 9)));
      if (l == 2) list->Add(nullptr);
      if (l == 3) list->Add(std::make_unique<CUnitRef>(Ref(92, -1, 2, 20, 9)));
    }
  }
  std::vector<int> answers[2];
  qor::IndexedRefInserts index(nullptr);
  for (int turn = 0; turn < 40; ++turn) {
    const int l = roll(kLists);
    index.Index(&indexed[l], true);
    // Few or many newcomers, few or many ranges, a radar after the eye.
    const int units = turn % 3 == 0 ? 10 : 300;
    const int ranges = turn % 4 == 0 ? 6 : 400;
    for (int k = roll(250); k > 0; --k) {
      // Asked mid-turn to work its tables out again, the index keeps the
      // newcomers' order.
      if (k == 7 && turn % 3 == 1) index.Rebuild();
      CUnitRef ref =
          Ref(roll(units), roll(6) == 0 ? -1 : roll(3), 1 + roll(2), roll(4) * 10, roll(ranges), roll(2));
      answers[0].push_back(plain[l].InsertByRange(ref));
      answers[1].push_back(indexed[l].InsertByRange(ref));
      if (roll(3) == 0) {
        ref.m_range = roll(std::max(ref.m_range, 1));
        ref.m_unidentified = 0;
        answers[0].push_back(plain[l].InsertByRange(ref));
        answers[1].push_back(indexed[l].InsertByRange(ref));
      }
    }
    if (turn % 5 == 0) index.Flush();
  }
  index.Index(nullptr);
  EXPECT_EQ(answers[0], answers[1]);
  for (int l = 0; l < kLists; ++l) {
    ASSERT_EQ(plain[l].GetSize(), indexed[l].GetSize()) << l;
    for (int i = 0; i < plain[l].GetSize(); ++i) {
      const CUnitRef* a = plain[l].GetAt(i);
      const CUnitRef* b = indexed[l].GetAt(i);
      ASSERT_EQ(a == nullptr, b == nullptr) << l << " at " << i;
      if (!a) continue;
      EXPECT_EQ(std::tie(a->m_unitIndex, a->m_arrayIndex, a->m_side, a->m_targetValue, a->m_range,
                         a->m_unidentified),
                std::tie(b->m_unitIndex, b->m_arrayIndex, b->m_side, b->m_targetValue, b->m_range,
                         b->m_unidentified))
          << l << " at " << i;
    }
  }
}

// A list put in order later places its newcomers by value and range
// whatever their sign or size: negative and extreme values, negative and
// zero ranges, and ranges so large that distinct ones compare equal as the
// list compares them, each tying with others; the list ends as the walk
// leaves it.
TEST(UnitRefArray, ListsOrderedLaterPlaceExtremeValuesAndRangesAsTheWalk) {
  const int values[] = {INT32_MIN, -20, -1, 0, 1, 30, INT32_MAX};
  const int ranges[] = {INT32_MIN, -16777217, -5, -1, 0, 1, 16777216, 16777217, 16777218, INT32_MAX};
  qor::Random random(5);
  auto roll = [&](int n) { return random.Rand() % n; };
  CUnitRefArray plain, indexed;
  for (CUnitRefArray* list : {&plain, &indexed}) list->Add(std::make_unique<CUnitRef>(Ref(900, 0, 1, 0, 0)));
  {
    qor::IndexedRefInserts index(nullptr);
    index.Index(&indexed, true);
    for (int k = 0; k < 400; ++k) {
      const CUnitRef ref = Ref(k, roll(2), 1 + roll(2), values[roll(7)], ranges[roll(10)], roll(2));
      EXPECT_EQ(indexed.InsertByRange(ref), plain.InsertByRange(ref)) << k;
    }
  }
  ASSERT_EQ(plain.GetSize(), indexed.GetSize());
  for (int i = 0; i < plain.GetSize(); ++i) {
    const CUnitRef* a = plain.GetAt(i);
    const CUnitRef* b = indexed.GetAt(i);
    EXPECT_EQ(std::tie(a->m_unitIndex, a->m_side, a->m_targetValue, a->m_range),
              std::tie(b->m_unitIndex, b->m_side, b->m_targetValue, b->m_range))
        << "at " << i;
  }
}

// An emptied list filled in one sort with sightings of distinct units
// holds what inserting them one by one into a new list gives, ties and
// extreme values and ranges included, pass after pass as it writes its
// entries into the storage the pass before left (a pass of more entries,
// then of fewer; slots of the list emptied before it is emptied for the
// next pass).
TEST(UnitRefArray, ListsRefilledInOneSortMatchTheWalk) {
  const int values[] = {INT32_MIN, -20, 0, 30, INT32_MAX};
  const int ranges[] = {INT32_MIN, -5, 0, 1, 16777216, 16777217, INT32_MAX};
  qor::Random random(31);
  auto roll = [&](int n) { return random.Rand() % n; };
  CUnitRefArray filled;
  for (const int count : {0, 40, 300, 12, 0, 150}) {
    SCOPED_TRACE(testing::Message() << count << " sightings");
    filled.ClearForRefill();
    ASSERT_TRUE(filled.IsEmpty());
    CUnitRefArray plain;
    std::vector<CUnitRef> refs;
    for (int k = 0; k < count; ++k) {
      CUnitRef ref = Ref(k * 3 + roll(3), 1, 1, values[roll(5)], ranges[roll(7)], roll(2));
      ref.m_vehicleIndex = roll(9);
      ref.m_threatValue = roll(50);
      ref.m_bearing = static_cast<float>(roll(628)) * 0.01f;
      refs.push_back(ref);
      plain.InsertByRange(ref);
    }
    filled.FillInOrder(refs);
    ASSERT_EQ(plain.GetSize(), filled.GetSize());
    for (int i = 0; i < plain.GetSize(); ++i) {
      const CUnitRef* a = plain.GetAt(i);
      const CUnitRef* b = filled.GetAt(i);
      EXPECT_EQ(std::tie(a->m_unitIndex, a->m_arrayIndex, a->m_side, a->m_vehicleIndex, a->m_targetValue,
                         a->m_threatValue, a->m_bearing, a->m_range, a->m_unidentified),
                std::tie(b->m_unitIndex, b->m_arrayIndex, b->m_side, b->m_vehicleIndex, b->m_targetValue,
                         b->m_threatValue, b->m_bearing, b->m_range, b->m_unidentified))
          << "at " << i;
    }
    if (count > 1) {
      filled.Elements().front().reset();
      filled.Elements().back().reset();
    }
  }
  // A list emptied for a refill takes entries one by one as a new one does.
  filled.ClearForRefill();
  CUnitRefArray plain;
  for (const CUnitRef& ref : {Ref(4, 1, 1, 30, 9), Ref(5, 1, 1, 30, 9), Ref(4, 1, 1, 30, 2)}) {
    EXPECT_EQ(plain.InsertByRange(ref), filled.InsertByRange(ref));
  }
  EXPECT_EQ(Keys(plain), Keys(filled));
}

TEST(UnitRefArray, CopiesMergesAndFinds) {
  CUnitRefArray a;
  a.InsertByRange(Ref(1, 1, 1, 5, 10, 1));
  a.InsertByRange(Ref(2, 1, 1, 3, 10));
  CUnitRefArray b;
  b.InsertByRange(Ref(1, 1, 1, 5, 4));
  b.InsertByRange(Ref(9, 1, 1, 8, 4, 1));
  EXPECT_EQ(a.MergeFrom(&b), 1);
  EXPECT_EQ(a.MergeFrom(nullptr), 0);
  EXPECT_EQ(Keys(a), (std::vector<std::pair<int, int>>{{8, 4}, {5, 4}, {3, 10}}));

  CUnitRefArray copy(a);
  ASSERT_EQ(copy.GetSize(), 3);
  EXPECT_NE(copy[0], a[0]);
  EXPECT_EQ(copy[0]->m_unitIndex, 9);

  int flag = -5;
  EXPECT_EQ(a.FindFlag(9, 1, 1, &flag), 1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(a.FindFlag(1, 1, 1, &flag), 1);
  EXPECT_EQ(flag, 0) << "identified by the merged sighting";
  EXPECT_EQ(a.FindFlag(1, 2, 1, &flag), 0);
  EXPECT_EQ(a.Find(1, -1, 1), nullptr);
  EXPECT_EQ(a.Find(2, 1, 1)->m_targetValue, 3);
}

}  // namespace

namespace {

// Contacts whose units a test places; entries name them by unit index, side 1.
class Contacts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture.loaded);
    for (int i = 0; i < 3; ++i) {
      units.push_back(std::make_unique<CUnit>(&fixture.db, i == 2 ? 1 : 0));
      fake.units[{i, 1, 1}] = units.back().get();
    }
  }
  void Place(int i, float x, float y) {
    units[static_cast<size_t>(i)]->m_x = x;
    units[static_cast<size_t>(i)]->m_y = y;
  }
  CUnitRef Contact(int i, int unidentified) {
    CUnitRef r = Ref(i, 1, 1, 0, 10, unidentified);
    r.m_vehicleIndex = units[static_cast<size_t>(i)]->m_vehicleIndex;
    return r;
  }
  qor::testing::TwoVehicleDatabase fixture;
  qor::testing::FakeUnits fake;
  std::vector<std::unique_ptr<CUnit>> units;
};

TEST_F(Contacts, CollectsOnlyIdentifiedUnitsInPlay) {
  Place(0, 10, 10);
  Place(1, 12, 10);
  Place(2, 50, 50);
  fixture.db.GetVehicle(1)->m_bosFlags = qor::bos::kDismount;
  CUnitRefArray list;
  list.Add(std::make_unique<CUnitRef>(Contact(0, 0)));
  list.Add(std::make_unique<CUnitRef>(Contact(1, 1)));
  list.Add(std::make_unique<CUnitRef>(Contact(2, 0)));
  CUnitRef gone = Ref(7, 1, 1, 0, 10);
  list.Add(std::make_unique<CUnitRef>(gone));

  CUnitRefArray near;
  EXPECT_EQ(list.CollectWithinRadius(&near, 10, 10, 5, &fake, true), 1);
  ASSERT_EQ(near.GetSize(), 1) << "the unidentified unit 1 is never collected";
  EXPECT_EQ(near[0]->m_unitIndex, 0);
  for (auto [x, y, r] : {std::tuple{-1.0f, 10.0f, 5}, {10.0f, -1.0f, 5}, {10.0f, 10.0f, -1}}) {
    CUnitRefArray none;
    EXPECT_EQ(list.CollectWithinRadius(&none, x, y, r, &fake, true), 0);
    EXPECT_TRUE(none.IsEmpty());
  }
  EXPECT_EQ(list.CollectWithinRadius(&near, 10, 10, 5, &fake, false), 0);

  units[0]->m_destroyed = 1;
  CUnitRefArray byFlags;
  EXPECT_EQ(list.CollectByVehicleFlags(&byFlags, true, &fake, qor::bos::kDismount, 0, &fixture.db), 1);
  ASSERT_EQ(byFlags.GetSize(), 1);
  EXPECT_EQ(byFlags[0]->m_unitIndex, 2);
  CUnitRefArray any;
  list.CollectByVehicleFlags(&any, true, &fake, 0, 0, &fixture.db);
  EXPECT_EQ(any.GetSize(), 1) << "destroyed unit 0 is out of play";
  EXPECT_EQ(list.CollectByVehicleFlags(&any, true, &fake, 0, 0, nullptr), 0);
}

TEST_F(Contacts, CentreOfTheContactsInAnEllipse) {
  CUnitRefArray list;
  list.Add(std::make_unique<CUnitRef>(Contact(0, 1)));
  list.Add(std::make_unique<CUnitRef>(Contact(1, 0)));
  float x = -1, y = -1;
  int n = -1;
  Place(0, 40, 50);
  Place(1, 60, 50);
  EXPECT_EQ(list.GetCentroidInEllipse(100, 100, 0, 0, &fixture.db, &fake, 0, false, &x, &y, &n), 1);
  EXPECT_EQ(x, 50.0f);
  EXPECT_EQ(y, 50.0f);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(list.GetCentroidInEllipse(0, 0, 100, 100, &fixture.db, &fake, 0, true, &x, &y, &n), 1);
  EXPECT_EQ(x, 40.0f);
  EXPECT_EQ(n, 1);
  // Contacts only at x = 0 give no centre.
  Place(0, 0, 50);
  Place(1, 0, 40);
  EXPECT_EQ(list.GetCentroidInEllipse(-50, 0, 50, 100, &fixture.db, &fake, 0, false, &x, &y, &n), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(list.GetCentroidInEllipse(0, 0, 0, 0, &fixture.db, &fake, 0, false, &x, &y, &n), 0);
  EXPECT_EQ(list.GetCentroidInEllipse(0, 0, 100, 100, nullptr, &fake, 0, false, &x, &y, &n), 0);
  // Outside the ellipse, though inside its rectangle.
  Place(0, 2, 2);
  Place(1, 98, 98);
  EXPECT_EQ(list.GetCentroidInEllipse(0, 0, 100, 100, &fixture.db, &fake, 0, false, &x, &y, &n), 0);
  EXPECT_EQ(n, 0);
}

}  // namespace
