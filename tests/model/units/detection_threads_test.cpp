// Detection on several threads against detection on one, on the generator's
// realistic ground and on a damaged copy of it: pass after pass, with units
// moving, the lists (bearings bit for bit), side sightings, spot reports,
// radar hand-offs and lines asked must all be the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "common/random.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/smoke.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_type.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_capability.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_radar.h"
#include "model/units/ucap_support.h"
#include "model/units/unit_array.h"
#include "model/units/unit_cap_array.h"
#include "tests/model/units/detection_results.h"

namespace {

using PassResult = qor::testing::DetectionPassResult;

class DetectionThreads : public qor::testing::RealisticDetectionTest {
 protected:
  DetectionThreads() : RealisticDetectionTest("threads") {}

  // The same forces in `one` and in `many`: spread over the map or in two
  // facing bands, every posture, some helicopters, teams and units out of
  // play, and (with `wild`) some off the map or at no place at all. With
  // `radars`, every eighth unit carries a radar that no vehicle record
  // answers: it never passes over a query, so its turn hands the radars
  // every pair, even those too far for the eye.
  void MakeForces(uint32_t seed, int perSide, bool bands, bool wild, bool radars = false) {
    qor::Random random(seed);
    const float middle = height * 0.5f;
    for (int side = 0; side < 2; ++side) {
      one[side].RemoveAll();
      many[side].RemoveAll();
      for (int i = 0; i < perSide; ++i) {
        const int vehicle = random.Rand() % 2;
        float x = Uniform(random, 1.0f, width - 1.0f);
        float y = !bands      ? Uniform(random, 1.0f, height - 1.0f)
                  : side == 0 ? Uniform(random, middle - 150.0f, middle - 25.0f)
                              : Uniform(random, middle + 25.0f, middle + 150.0f);
        if (wild && i % 17 == 0) x = -40.0f;
        if (wild && i % 23 == 0) y = std::numeric_limits<float>::quiet_NaN();
        const int stopped = random.Rand() % 3 != 0;
        const int sprint = random.Rand() % 7 == 0;
        const int defilade = random.Rand() % 9 == 0;
        const int destroyed = random.Rand() % 13 == 0;
        const int team = random.Rand() % 6 == 0;
        const int rotor = random.Rand() % 11 == 0;
        for (CUnitArray* copy : {one, many}) {
          auto u = std::make_unique<CUnit>(scene.db, vehicle);
          u->SetSide(side);
          u->m_x = x;
          u->m_y = y;
          u->m_path->ResetToPoint(x, y, false);
          u->m_stopped = stopped;
          u->m_sprint = sprint;
          u->m_defilade = defilade;
          u->m_destroyed = destroyed;
          if (team) u->m_capabilities->Add(std::make_unique<CUCapDismount>());
          if (radars && i % 8 == 3) u->m_capabilities->Add(std::make_unique<CUCapRadar>());
          if (rotor) {
            auto wing = std::make_unique<CUCapRotaryWing>();
            wing->m_heightAboveGround = 20;
            wing->m_altitude = 30;
            u->m_capabilities->Add(std::move(wing));
          }
          copy[side].Add(std::move(u));
        }
      }
    }
    for (CUnitArray& side : many) side.DetectWithThreads(4);
  }

  // The same moves in both copies: a few units a pass, the rest standing
  // (their lines kept from the pass before).
  void Move(qor::Random& random) {
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < one[side].GetSize(); ++i) {
        if (random.Rand() % 5 != 0) continue;
        const float dx = Uniform(random, -20.0f, 20.0f);
        const float dy = Uniform(random, -20.0f, 20.0f);
        const int stopped = random.Rand() % 2;
        for (CUnitArray* copy : {one, many}) {
          CUnit& u = *copy[side].GetAt(i);
          u.m_x += dx;
          u.m_y += dy;
          u.m_stopped = stopped;
        }
      }
    }
  }

  PassResult Pass(CUnitArray* sides, float light) {
    scene.document.reports.clear();
    const qor::DetectionCounts before = qor::DetectionTally();
    CUnitRefArray sightings[2];
    for (int side = 0; side < 2; ++side) {
      sides[side].ClearDetections();
      // Each call after the first finds the lists holding the sightings of
      // the calls before.
      for (int call = 0; call < calls; ++call) {
        sides[side].DetectUnits(call, &sides[1 - side], &sightings[side], light, &map, scene.db, &scene.units,
                                &smoke, 1 - side);
      }
    }
    return qor::testing::CollectDetectionPass(sides, sightings, scene.document.reports, before);
  }

  // Passes of both copies, the units moving between them; the sightings of
  // the one-thread passes. `threads`, when given, sets the threads of the
  // second copy's pass by pass.
  int64_t Compare(uint32_t seed, float light, const std::vector<int>& threads = {}) {
    qor::Random random(seed + 50);
    int64_t seen = 0;
    for (int pass = 0; pass < 4; ++pass) {
      SCOPED_TRACE(testing::Message() << "pass " << pass);
      if (static_cast<size_t>(pass) < threads.size()) {
        for (CUnitArray& side : many) side.DetectWithThreads(threads[static_cast<size_t>(pass)]);
      }
      const PassResult alone = Pass(one, light);
      const PassResult threads = Pass(many, light);
      ExpectSame(alone, threads);
      EXPECT_EQ(alone.pairs, threads.pairs);
      seen += alone.sightings;
      Move(random);
    }
    return seen;
  }

  // What a pass on one thread and one on several must both give.
  static void ExpectSame(const PassResult& alone, const PassResult& threads) {
    EXPECT_EQ(alone.lists, threads.lists);
    EXPECT_EQ(alone.reports, threads.reports);
    EXPECT_EQ(alone.sightings, threads.sightings);
    EXPECT_EQ(alone.radarHandOffs, threads.radarHandOffs);
    EXPECT_EQ(alone.sightLines, threads.sightLines);
  }

  // One pass of CompareStages: its light, and whether every unit sprints
  // (the observers' bar changes, no end of a line does) and a few move
  // before it.
  struct Stage {
    float light;
    bool sprint;
    bool move;
  };

  // Compare's passes, stage by stage; the sightings of the one-thread passes.
  int64_t CompareStages(uint32_t seed, const std::vector<Stage>& stages) {
    qor::Random random(seed + 50);
    int64_t seen = 0;
    for (size_t pass = 0; pass < stages.size(); ++pass) {
      SCOPED_TRACE(testing::Message() << "pass " << pass);
      const Stage& stage = stages[pass];
      if (stage.move) Move(random);
      for (CUnitArray* copy : {one, many}) {
        for (int side = 0; side < 2; ++side) {
          for (int i = 0; i < copy[side].GetSize(); ++i) copy[side].GetAt(i)->m_sprint = stage.sprint ? 1 : 0;
        }
      }
      const PassResult alone = Pass(one, stage.light);
      const PassResult threads = Pass(many, stage.light);
      ExpectSame(alone, threads);
      seen += alone.sightings;
    }
    return seen;
  }

  // The second vehicle's radar reaches twice as far as its eye's bar and
  // sees through the ground; on the first vehicle it finds nothing.
  void GiveTheSecondVehicleARadar() {
    auto radar = std::make_unique<CVCapRadar>();
    radar->m_isAlwaysOn = 1;
    radar->m_ignoreTerrain = 1;
    radar->m_range = 400.0f;
    radar->m_possitiveIdentificationRange = 60.0f;
    scene.db->GetVehicle(1)->m_capabilities->Add(std::move(radar));
  }

  // A pass over fresh copies of the forces of `one`: nothing kept from the
  // passes before.
  PassResult FreshPass(float light) {
    CUnitArray fresh[2] = {CUnitArray(one[0]), CUnitArray(one[1])};
    return Pass(fresh, light);
  }

  // Calls a side makes a pass, each at its own target-array index.
  int calls = 1;
  CSmokeArray smoke;
  CUnitArray one[2];
  CUnitArray many[2];
};

TEST_F(DetectionThreads, ManyThreadsGiveWhatOneGivesPassAfterPass) {
  for (bool bands : {false, true}) {
    for (uint32_t seed : {1u, 2u}) {
      for (float light : {1.0f, 0.3f}) {
        SCOPED_TRACE(testing::Message()
                     << (bands ? "bands" : "spread") << " seed " << seed << " light " << light);
        MakeForces(seed, 300, bands, false);
        EXPECT_GT(Compare(seed, light), 0) << "the scene holds sightings";
      }
    }
  }
}

// The answers the threads keep for the next pass are those one thread
// recalls, and the other way round: a copy whose passes change between one
// thread and several, most units standing, lists what one thread lists.
// With radars, the whole lines they asked for are kept as well.
TEST_F(DetectionThreads, PassesOnOneThreadAndOnSeveralTakeEachOthersKeptLines) {
  GiveTheSecondVehicleARadar();
  for (bool radars : {false, true}) {
    for (const std::vector<int>& threads : {std::vector<int>{4, 1, 4, 4}, std::vector<int>{1, 4, 1, 4}}) {
      SCOPED_TRACE(testing::Message()
                   << "first on " << threads[0] << " threads" << (radars ? ", with radars" : ""));
      MakeForces(7, 300, true, false, radars);
      const int64_t recalledBefore = qor::DetectionTally().sightLinesRecalled;
      EXPECT_GT(Compare(7, 1.0f, threads), 0) << "the scene holds sightings";
      EXPECT_GT(qor::DetectionTally().sightLinesRecalled, recalledBefore) << "kept lines were recalled";
    }
  }
}

// The threads add an observer's sightings to a list that holds some
// already: the same targets seen again under another target-array index
// (enemies as new entries, friendly units, named by unit index alone, as
// sightings of an entry listed already), merged into side lists that hold
// them too.
TEST_F(DetectionThreads, ManyThreadsGiveWhatOneGivesIntoListsHoldingSightings) {
  calls = 3;
  for (bool radars : {false, true}) {
    SCOPED_TRACE(testing::Message() << (radars ? "with radars" : "without radars"));
    MakeForces(11, 200, true, false, radars);
    EXPECT_GT(Compare(11, 1.0f), 0) << "the scene holds sightings";
  }
}

// Turns whose radars never pass over a pair (some of them finding targets
// beyond the eye's reach) beside turns whose radars do: the threads' turns
// skip the far pairs of the second kind only.
TEST_F(DetectionThreads, ManyThreadsGiveWhatOneGivesWithRadarsThatAskForEveryPair) {
  GiveTheSecondVehicleARadar();
  for (float light : {1.0f, 0.3f}) {
    SCOPED_TRACE(testing::Message() << "light " << light);
    MakeForces(5, 300, false, false, true);
    EXPECT_GT(Compare(5, light), 0) << "the scene holds sightings";
  }
}

// The radars' whole lines, kept from stage to stage, over units standing
// and moving: a change of light or of the observers' pace, their ends
// standing, moves pairs between the eye's reach and beyond it, so that a
// line kept for the radars is recalled by the eye and the eye's by the
// radars; a move lets the lines of the units moved lapse. A radar on a
// helicopter asks for other ends than its eye's.
TEST_F(DetectionThreads, RadarLinesKeptOverStagesGiveWhatOneThreadGives) {
  GiveTheSecondVehicleARadar();
  const std::vector<Stage> stages = {
      {1.0f, false, false}, {1.0f, false, false}, {0.3f, false, false}, {1.0f, true, false},
      {0.3f, true, false},  {1.0f, false, true},  {1.0f, false, false}, {0.3f, true, true},
      {0.3f, false, false}, {1.0f, true, false},
  };
  for (bool bands : {false, true}) {
    SCOPED_TRACE(bands ? "bands" : "spread");
    MakeForces(13, 300, bands, false, true);
    EXPECT_GT(CompareStages(13, stages), 0) << "the scene holds sightings";
  }
}

// Stages that change one thing at a time of what each observer's pick of
// targets reads: one side's places along one axis (its observers' places,
// the other side's targets'), its halts (the targets' least distances), its
// units out of play and back while the other side moves (a pick kept from
// before the move), the first vehicle's view range (the reach of every
// observer in one), the light. Passes that keep
// their picks from stage to stage, on one thread and on several, look at
// the pairs and list what passes over fresh copies of the forces give.
TEST_F(DetectionThreads, KeptPicksGiveWhatFreshPicksGive) {
  struct Change {
    int moveSide;  // -1: none
    float dx, dy;
    int haltSide;
    int playSide;  // every fifth unit's turn out of play or back
    bool view;
    bool light;
  };
  const Change changes[] = {
      {-1, 0, 0, -1, -1, false, false}, {1, 40, 0, -1, -1, false, false}, {-1, 0, 0, -1, -1, false, false},
      {0, 0, 40, -1, -1, false, false}, {-1, 0, 0, 1, -1, false, false},  {-1, 0, 0, -1, -1, true, false},
      {1, -40, 0, -1, 0, false, false}, {-1, 0, 0, -1, 0, false, false},  {-1, 0, 0, -1, -1, true, true},
  };
  CVehicle& first = *scene.db->GetVehicle(0);
  const int view = first.m_viewRange;
  for (bool radars : {false, true}) {
    SCOPED_TRACE(radars ? "with radars" : "without radars");
    MakeForces(17, 250, false, false, radars);
    float light = 1.0f;
    for (size_t stage = 0; stage < std::size(changes); ++stage) {
      SCOPED_TRACE(testing::Message() << "stage " << stage);
      const Change& c = changes[stage];
      for (CUnitArray* copy : {one, many}) {
        for (int side = 0; side < 2; ++side) {
          for (int i = 0; i < copy[side].GetSize(); ++i) {
            CUnit& u = *copy[side].GetAt(i);
            if (side == c.moveSide) {
              u.m_x += c.dx;
              u.m_y += c.dy;
            }
            if (side == c.haltSide) u.m_stopped = !u.m_stopped;
            if (side == c.playSide && i % 5 == 0) u.m_destroyed = !u.m_destroyed;
          }
        }
      }
      if (c.view) first.m_viewRange = first.m_viewRange == view ? view / 2 : view;
      if (c.light) light = light == 1.0f ? 0.3f : 1.0f;
      const PassResult fresh = FreshPass(light);
      for (CUnitArray* copy : {one, many}) {
        const PassResult kept = Pass(copy, light);
        ExpectSame(fresh, kept);
        EXPECT_EQ(fresh.pairs, kept.pairs);
      }
    }
  }
}

// Ground no generator makes: posts at the 16-bit limits, cover of every
// height with sight factors beyond 0 .. 1 and not a number, units off the
// map and at no place.
TEST_F(DetectionThreads, ManyThreadsGiveWhatOneGivesOnADamagedMap) {
  CElevationMap& ground = *map.GetElevationMap();
  qor::Random random(9);
  // Posts are 10 map units apart.
  const int columns = ground.m_width / 10;
  const int rows = ground.m_height / 10;
  for (int k = 0; k < 400; ++k)
    ground.SetPost(random.Rand() % columns, random.Rand() % rows, k % 2 == 0 ? INT16_MAX : INT16_MIN);
  CTerrainArray& terrain = *ground.GetTerrain();
  const float factors[] = {-3.0f, 0.0f, 7.5f, std::numeric_limits<float>::quiet_NaN(), 1e30f};
  const int heights[] = {-50, 0, 30000, 1, 12};
  for (int t = 0; t < terrain.m_types.GetSize(); ++t) {
    CTerrainType* type = terrain.m_types.GetAt(t);
    if (!type) continue;
    type->m_sightFactor = factors[t % 5];
    type->m_height = heights[(t + 2) % 5];
  }
  for (uint32_t seed : {3u, 4u}) {
    for (float light : {1.0f, 0.3f}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " light " << light);
      MakeForces(seed, 200, seed % 2 == 0, true);
      EXPECT_GT(Compare(seed, light), 0) << "the scene holds sightings";
    }
  }
}

}  // namespace
