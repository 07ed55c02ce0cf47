// Detection keeping the last pass's line-of-sight answers gives exactly
// what detection walking every line gives, pass after pass, on the
// realistic map: units moving, halting and resuming, smoke and flares
// appearing, a terrain area's outline changing, an area added, a unit
// added. Two copies of the same forces play the same passes, one with the
// answers kept and one without, and every pass's lists, side sightings,
// spot reports and radar hand-offs are compared.
#include "model/units/sight_memo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/random.h"
#include "display/screen.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/smoke.h"
#include "model/battlefield/spot_report.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_index.h"
#include "model/battlefield/terrain_type.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_capability.h"
#include "model/units/detection_counts.h"
#include "model/units/ucap_support.h"
#include "model/units/unit_array.h"
#include "tests/model/units/combat_fixtures.h"
#include "tests/model/units/detection_results.h"
#include "tests/model/units/realistic_ground.h"
#include "tools/mapgen/map_generator.h"
#include "tools/mapgen/realistic_map.h"

namespace {

using qor::testing::CombatScene;

// What one pass of both sides showed.
using PassResult = qor::testing::DetectionPassResult;

class SightMemoTest : public qor::testing::RealisticDetectionTest {
 protected:
  SightMemoTest() : RealisticDetectionTest("memo") {}

  // Two sides in facing bands across the middle of the map, every
  // posture; the same units in `kept` and in `walked`.
  void MakeForces(uint32_t seed, int perSide) {
    qor::Random random(seed);
    for (auto& side : alone) side.RemoveAll();
    const float middle = height * 0.5f;
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < perSide; ++i) {
        const int vehicle = random.Rand() % 2;
        const float x = Uniform(random, 1.0f, width - 1.0f);
        const float y = side == 0 ? Uniform(random, middle - 150.0f, middle - 25.0f)
                                  : Uniform(random, middle + 25.0f, middle + 150.0f);
        const int stopped = random.Rand() % 3 != 0;
        const int sprint = random.Rand() % 7 == 0;
        const int defilade = random.Rand() % 9 == 0;
        for (CUnitArray* sides : {kept, walked, alone})
          sides[side].Add(MakeUnit(side, vehicle, x, y, stopped, sprint, defilade));
      }
    }
    for (auto& side : walked) side.RememberSightLines(false);
    for (auto& side : alone) side.RememberSightLines(false);
  }

  std::unique_ptr<CUnit> MakeUnit(int side, int vehicle, float x, float y, int stopped, int sprint,
                                  int defilade) {
    auto u = std::make_unique<CUnit>(scene.db, vehicle);
    u->SetSide(side);
    u->m_x = x;
    u->m_y = y;
    u->m_path->ResetToPoint(x, y, side == 0);
    u->m_stopped = stopped;
    u->m_sprint = sprint;
    u->m_defilade = defilade;
    return u;
  }

  // One detection pass of both sides of one copy of the forces; or each
  // pair looked at alone with `CUnit::Observe` in list order, where the
  // radars walk their own lines.
  PassResult Pass(CUnitArray* sides, float light, bool pairByPair = false) {
    scene.document.reports.clear();
    const qor::DetectionCounts before = qor::DetectionTally();
    CUnitRefArray sightings[2];
    for (int side = 0; side < 2; ++side) {
      sides[side].ClearDetections();
      if (!pairByPair) {
        sides[side].DetectUnits(0, &sides[1 - side], &sightings[side], light, &map, scene.db, &scene.units,
                                &smoke, 1 - side);
        continue;
      }
      for (const auto& observer : sides[side]) {
        for (int j = 0; j < sides[1 - side].GetSize(); ++j) {
          observer->Observe(sides[1 - side].GetAt(j), &map, scene.db, &scene.units, &smoke, light, j, 0,
                            1 - side);
        }
        for (const auto& ref : *observer->m_detections) {
          if (ref->m_side == 1 - side) sightings[side].InsertByRange(*ref);
        }
      }
    }
    return qor::testing::CollectDetectionPass(sides, sightings, scene.document.reports, before);
  }

  // The same change to both copies of unit i of a side.
  template <class Change>
  void Both(int side, int i, Change&& change) {
    change(*kept[side].GetAt(i));
    change(*walked[side].GetAt(i));
    // Units only the memo's copies take in have no pair-by-pair copy.
    if (CUnit* u = alone[side].GetAt(i)) change(*u);
  }

  CSmokeArray smoke;
  CUnitArray kept[2];
  CUnitArray walked[2];
  CUnitArray alone[2];
};

TEST_F(SightMemoTest, KeptAnswersGiveWhatWalkingEveryLineGives) {
  for (uint32_t seed : {3u, 4u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    for (auto& side : kept) side.RemoveAll();
    for (auto& side : walked) side.RemoveAll();
    smoke.RemoveAll();
    MakeForces(seed, 60);
    CTerrainArray& terrain = *map.GetElevationMap()->GetTerrain();
    // The first area of a type with a height that stands over no more
    // than 2 x 2 km.
    int tall = -1;
    for (int a = 0; a < terrain.m_areas.GetSize() && tall < 0; ++a) {
      const CTerrain* area = terrain.m_areas.GetAt(a);
      const CTerrainType* type = terrain.TypeOf(*area);
      if (type && type->m_height > 0 && area->GetPointCount() > 2 && area->m_maxX - area->m_minX < 200 &&
          area->m_maxY - area->m_minY < 200) {
        tall = a;
      }
    }
    ASSERT_GE(tall, 0);
    qor::Random random(seed * 7);
    int64_t recalled = 0;
    int64_t asked = 0;
    int64_t sightings = 0;
    for (int pass = 0; pass < 24; ++pass) {
      SCOPED_TRACE(testing::Message() << "pass " << pass);
      // A few units move, halt or resume; most stand as they were.
      for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < kept[side].GetSize(); ++i) {
          const int roll = random.Rand() % 20;
          const float dx = Uniform(random, -3.0f, 3.0f);
          if (roll == 0) Both(side, i, [&](CUnit& u) { u.m_x += dx; });
          if (roll == 1) Both(side, i, [&](CUnit& u) { u.m_y += dx; });
          if (roll == 2) Both(side, i, [](CUnit& u) { u.m_stopped = !u.m_stopped; });
          if (roll == 3) Both(side, i, [](CUnit& u) { u.m_sprint = !u.m_sprint; });
        }
      }
      // Smoke and a flare over the bands.
      if (pass == 5 || pass == 15) {
        const float x = Uniform(random, 0.0f, width);
        smoke.AddCloud(x, height * 0.5f, 40.0f, 600, 100, &map);
        smoke.AddIllumCloud(x + 50.0f, height * 0.5f, 60.0f, 600, 80, &map);
      }
      // A tall area (a wood or a town) is moved over the gap between the
      // bands, then a little east; a copy of it is laid a way off; then
      // its type grows taller in place.
      auto moveTo = [&](CTerrain& area, int x, int y) {
        std::vector<CPoint> points = area.GetPoints();
        const CPoint first = points.front();
        for (CPoint& p : points) p = {p.x - first.x + x, p.y - first.y + y};
        area.SetPoints(std::move(points));
      };
      const int middle = static_cast<int>(height * 0.5f);
      if (pass == 8) moveTo(*terrain.m_areas.GetAt(tall), static_cast<int>(width * 0.3f), middle);
      if (pass == 12) moveTo(*terrain.m_areas.GetAt(tall), static_cast<int>(width * 0.3f) + 40, middle);
      if (pass == 18) {
        auto copy = std::make_unique<CTerrain>();
        copy->m_typeIndex = terrain.m_areas.GetAt(tall)->m_typeIndex;
        copy->SetPoints(terrain.m_areas.GetAt(tall)->GetPoints());
        moveTo(*copy, static_cast<int>(width * 0.6f), middle - 20);
        terrain.m_areas.Add(std::move(copy));
      }
      if (pass == 22) terrain.m_types.GetAt(terrain.m_areas.GetAt(tall)->m_typeIndex)->m_height += 20;
      // A unit joins each side.
      if (pass == 20) {
        for (int side = 0; side < 2; ++side) {
          const float y = height * 0.5f + (side == 0 ? -60.0f : 60.0f);
          for (CUnitArray* sides : {kept, walked})
            sides[side].Add(MakeUnit(side, 0, width * 0.5f, y, 1, 0, 0));
        }
      }
      const float light = pass % 6 == 5 ? 0.4f : 1.0f;
      const int64_t before = qor::DetectionTally().sightLinesRecalled;
      const PassResult withMemo = Pass(kept, light);
      recalled += qor::DetectionTally().sightLinesRecalled - before;
      asked += withMemo.sightLines;
      sightings += withMemo.sightings;
      const PassResult without = Pass(walked, light);
      EXPECT_EQ(withMemo.lists, without.lists);
      EXPECT_EQ(withMemo.reports, without.reports);
      EXPECT_EQ(withMemo.sightings, without.sightings);
      EXPECT_EQ(withMemo.radarHandOffs, without.radarHandOffs);
      EXPECT_EQ(withMemo.sightLines, without.sightLines);
      smoke.Update(0.0f, 0.0f);
    }
    // The passes saw units, recalled answers and walked lines again.
    EXPECT_GT(sightings, 0);
    EXPECT_GT(recalled, asked / 4);
    EXPECT_LT(recalled, asked);
    EXPECT_NE(kept[0].GetSightMemo(), nullptr);
    EXPECT_EQ(walked[0].GetSightMemo(), nullptr);
  }
}

// Radars take the line of sight the eye walked for the same pair, or the
// one kept from the last pass: their finds come out as when every radar
// walks its own lines, pass after pass, with units moving, halting and
// going on.
TEST_F(SightMemoTest, RadarsTakingTheEyesLinesFindWhatWalkingThemAgainFinds) {
  // Radars that radiate while their unit moves, one of them in a sector
  // and blind to what the ground hides.
  auto radar = std::make_unique<CVCapRadar>();
  radar->m_isAlwaysOn = 1;
  radar->m_radiateWhenMovingOnly = 1;
  radar->m_range = 250.0f;
  radar->m_possitiveIdentificationRange = 60.0f;
  auto sector = std::make_unique<CVCapRadar>(*radar);
  sector->m_leftLimit = -900;
  sector->m_rightLimit = 900;
  sector->m_ignoreTerrain = 1;
  sector->m_range = 400.0f;
  scene.db->GetVehicle(1)->m_capabilities->Add(std::move(radar));
  scene.db->GetVehicle(0)->m_capabilities->Add(std::move(sector));
  MakeForces(5, 40);
  // A few helicopters in the air: the eye walks their lines with the
  // routine for aircraft, the radars (by mover class) with the plain one.
  for (int side = 0; side < 2; ++side) {
    for (int i = side; i < kept[side].GetSize(); i += 6) {
      Both(side, i, [&](CUnit& u) {
        auto rotor = std::make_unique<CUCapRotaryWing>();
        rotor->m_heightAboveGround = 20;
        rotor->m_altitude = static_cast<int>(map.GetElevationMap()->ElevationAt(u.m_x, u.m_y)) + 20;
        u.m_capabilities->Add(std::move(rotor));
      });
    }
  }
  qor::Random random(11);
  int64_t radarFinds = 0;
  for (int pass = 0; pass < 10; ++pass) {
    SCOPED_TRACE(testing::Message() << "pass " << pass);
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < kept[side].GetSize(); ++i) {
        const int roll = random.Rand() % 6;
        const float dx = Uniform(random, -4.0f, 4.0f);
        if (roll == 0) Both(side, i, [&](CUnit& u) { u.m_x += dx; });
        if (roll == 1) Both(side, i, [](CUnit& u) { u.m_stopped = !u.m_stopped; });
        if (roll == 2) Both(side, i, [&](CUnit& u) { u.m_heading += dx; });
      }
    }
    const float light = pass % 3 == 2 ? 0.1f : 1.0f;
    const PassResult withMemo = Pass(kept, light);
    const PassResult without = Pass(walked, light);
    const PassResult byPairs = Pass(alone, light, true);
    EXPECT_EQ(withMemo.lists, byPairs.lists);
    EXPECT_EQ(withMemo.reports, byPairs.reports);
    EXPECT_EQ(withMemo.radarHandOffs, byPairs.radarHandOffs);
    EXPECT_EQ(without.lists, byPairs.lists);
    EXPECT_EQ(without.reports, byPairs.reports);
    radarFinds += withMemo.radarHandOffs > 0 ? 1 : 0;
  }
  // The radars were handed pairs and found some the eye could not list.
  EXPECT_GT(radarFinds, 0);
  int64_t entries = 0;
  for (int side = 0; side < 2; ++side) {
    for (const auto& u : alone[side]) entries += u->m_detections->GetSize();
  }
  EXPECT_GT(entries, 0);
}

// An answer is given again only for the very same ends on the same ground.
TEST(SightMemo, RecallsOnlyTheSameEndsOnTheSameGround) {
  qor::SightMemo memo;
  CElevationMap ground;
  ground.CreateGrid(100, 100);
  ground.GetTerrain()->m_types.Add(std::make_unique<CTerrainType>());
  const qor::SightEnd eye = qor::SightEnd::Of(10.0f, 10.0f, 2.5f, 1, -99, false, false);
  const qor::SightEnd top = qor::SightEnd::Of(50.0f, 60.0f, 1.8f, 2, -99, false, true);
  const qor::SightAnswer walkedAnswer{0.7f, 123.0f, 0.5f, 1};
  qor::SightAnswer answer;
  // One turn of observer 0 against target 2 of a list of 3; true when the
  // kept answer was given.
  auto turn = [&](const qor::SightEnd& o, const qor::SightEnd& t, int targets = 3) {
    qor::SightMemo::Turn one(memo, nullptr, 0, 2, targets, 0);
    if (one.Recall(o, 2, t, &answer)) return true;
    one.Keep(2, walkedAnswer);
    return false;
  };
  memo.Survey(ground);
  EXPECT_FALSE(turn(eye, top));
  ASSERT_TRUE(turn(eye, top));
  EXPECT_EQ(answer.bearing, walkedAnswer.bearing);
  EXPECT_EQ(answer.range, walkedAnswer.range);
  EXPECT_EQ(answer.visibility, walkedAnswer.visibility);
  EXPECT_EQ(answer.clear, 1);
  EXPECT_EQ(memo.Answers(), 1u);
  // Any input of either end a little apart (the next float, -0 for 0,
  // the halt, the class, an altitude), and the line is walked again; a
  // version is never given twice, so going back walks it again too.
  const qor::SightEnd others[] = {
      qor::SightEnd::Of(std::nextafter(50.0f, 51.0f), 60.0f, 1.8f, 2, -99, false, true),
      qor::SightEnd::Of(50.0f, 60.0f, 1.8f, 2, -99, false, false),
      qor::SightEnd::Of(50.0f, 60.0f, 1.8f, 3, -99, false, true),
      qor::SightEnd::Of(50.0f, 60.0f, 1.8f, 2, 40, true, true),
  };
  for (const qor::SightEnd& other : others) {
    EXPECT_FALSE(turn(eye, other));
    EXPECT_FALSE(turn(eye, top));
  }
  EXPECT_FALSE(turn(qor::SightEnd::Of(10.0f, 10.0f, 2.5f, 1, -99, false, true), top));
  EXPECT_FALSE(turn(eye, top));
  EXPECT_TRUE(turn(eye, top));
  // Other ground: a post written, an outline changed, the area list
  // changed, a type's sight factor changed in place, an area's type changed.
  const std::function<void()> changes[] = {
      [&] { ground.SetPost(3, 4, 12); },
      [] { qor::NoteTerrainGeometryChanged(); },
      [&] { ground.GetTerrain()->m_areas.Add(std::make_unique<CTerrain>()); },
      [&] { ground.GetTerrain()->m_types.GetAt(0)->m_sightFactor = 0.5f; },
      [&] { ground.GetTerrain()->m_areas.GetAt(0)->m_typeIndex = 3; },
  };
  for (const auto& change : changes) {
    change();
    memo.Survey(ground);
    EXPECT_FALSE(turn(eye, top));
    EXPECT_TRUE(turn(eye, top));
  }
  // Surveying unchanged ground forgets nothing.
  memo.Survey(ground);
  EXPECT_TRUE(turn(eye, top));
  // A list of another size drops what was kept.
  EXPECT_FALSE(turn(eye, top, 4));
  memo.Clear();
  EXPECT_EQ(memo.Answers(), 0u);
}

// A stage's turn leaves the observer's row holding exactly the answers it
// kept, whether each answer is the one kept before (the row left in place),
// changed, new to the row or not asked again. A turn keeps an answer it
// recalled unchanged as the recalled entry, any other as a new answer.
TEST(SightMemo, StageRowsHoldWhatTheirTurnKept) {
  CElevationMap ground;
  ground.CreateGrid(100, 100);
  ground.GetTerrain()->m_types.Add(std::make_unique<CTerrainType>());
  auto end = [](int k) { return qor::SightEnd::Of(static_cast<float>(k), 1.0f, 2.0f, 1, -99, false, false); };
  using Kept = std::vector<std::pair<int, float>>;  // target, visibility
  // Observer 0 of 1 against 5 targets, all ends as before.
  auto begin = [&](qor::SightMemo& memo) {
    qor::SightMemo::Stage s(memo, nullptr, 0, 1, 5);
    s.Observer(0, end(100));
    for (int j = 0; j < 5; ++j) s.Target(j, end(j));
    return s;
  };
  auto stage = [&](qor::SightMemo& memo, const Kept& kept) {
    qor::SightMemo::Stage s = begin(memo);
    qor::SightMemo::Stage::Row row;
    size_t cursor = 0;
    for (const auto& [j, v] : kept) {
      const qor::SightAnswer answer{0.1f, 10.0f, v, 1};
      qor::SightAnswer was;
      int blocker = 0;
      if (s.Recall(0, j, &cursor, &was, &blocker) && was.visibility == v) {
        s.KeepRecalled(0, cursor, &row);
      } else {
        s.Keep(0, j, answer, &row);
      }
    }
    qor::SightMemo::Stage::Fit(&row);
    s.Finish(0, &row);
  };
  // Each target's recalled visibility, -1 for none.
  auto recalled = [&](qor::SightMemo& memo) {
    qor::SightMemo::Stage s = begin(memo);
    std::vector<float> got;
    size_t cursor = 0;
    for (int j = 0; j < 5; ++j) {
      qor::SightAnswer a;
      int blocker = 0;
      got.push_back(s.Recall(0, j, &cursor, &a, &blocker) ? a.visibility : -1.0f);
    }
    return got;
  };
  const Kept all = {{0, 0.5f}, {1, 0.5f}, {2, 0.5f}, {3, 0.5f}, {4, 0.5f}};
  struct Case {
    const char* what;
    Kept first, then;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"every answer as kept", all, all, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
      {"the first changed",
       all,
       {{0, 0.25f}, {1, 0.5f}, {2, 0.5f}, {3, 0.5f}, {4, 0.5f}},
       {0.25f, 0.5f, 0.5f, 0.5f, 0.5f}},
      {"one in the middle changed",
       all,
       {{0, 0.5f}, {1, 0.5f}, {2, 0.25f}, {3, 0.5f}, {4, 0.5f}},
       {0.5f, 0.5f, 0.25f, 0.5f, 0.5f}},
      {"the last not asked again", all, {{0, 0.5f}, {1, 0.5f}, {2, 0.5f}}, {0.5f, 0.5f, 0.5f, -1.0f, -1.0f}},
      {"one in the middle not asked again",
       all,
       {{0, 0.5f}, {1, 0.5f}, {3, 0.5f}, {4, 0.5f}},
       {0.5f, 0.5f, -1.0f, 0.5f, 0.5f}},
      {"a pair new to the row",
       {{0, 0.5f}, {2, 0.5f}, {4, 0.5f}},
       {{0, 0.5f}, {1, 0.75f}, {2, 0.5f}, {4, 0.5f}},
       {0.5f, 0.75f, 0.5f, -1.0f, 0.5f}},
      {"nothing asked", all, {}, {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qor::SightMemo memo;
    memo.Survey(ground);
    stage(memo, c.first);
    // Twice: once from the first row, once over the row it left.
    for (int k = 0; k < 2; ++k) {
      stage(memo, c.then);
      EXPECT_EQ(recalled(memo), c.expected);
      EXPECT_EQ(memo.Answers(), static_cast<size_t>(std::count_if(c.expected.begin(), c.expected.end(),
                                                                  [](float v) { return v >= 0.0f; })));
    }
  }
}

}  // namespace
