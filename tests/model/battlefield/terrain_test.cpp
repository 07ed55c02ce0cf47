/*
 * Checks what the terrain layer answers for a point on a 100 by 100 map: sight, movement, height,
 * structures, refusal and breach lanes. Types go in before areas, because an area names its type
 * by its index in the order of the AddType calls. Areas overlap in list order and that order
 * decides several answers, so swapping two AddArea calls can change an expected value. The last
 * test compares TerrainProbe with the terrain array point by point.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/mover_class.h"
#include "model/battlefield/terrain_array.h"
#include "tests/model/battlefield/ground_fixtures.h"

namespace {

using qor::testing::AddArea;
using qor::testing::AddType;
using qor::testing::StructureOf;

class Terrain : public ::testing::Test {
 protected:
  void SetUp() override { map.CreateGrid(100, 100); }
  CTerrainArray& terrain() { return *map.GetTerrain(); }
  CElevationMap map;
};

TEST_F(Terrain, SightFactorsOfOverlappingAreas) {
  AddType(map, "Forest", 0.5f, 1.0f, 10);
  AddType(map, "Brush", 0.8f, 1.0f, 2);
  AddType(map, "Town", 1.0f, 1.0f, 8, /*structure=*/true);
  AddType(map, "Haze", 0.5f, 1.0f, 0);  // no height: does not change sight
  AddArea(map, 0, 0, 0, 20, 20);
  AddArea(map, 1, 10, 10, 30, 30);
  AddArea(map, 3, 0, 0, 30, 30);
  // Forest times Brush gives 0.5 * 0.8 = 0.4. Had Haze counted, this would be 0.2, and the 0.5 at
  // (5, 5) would be 0.25.
  EXPECT_FLOAT_EQ(terrain().GetSightFactor(15, 15, nullptr), 0.4f);
  EXPECT_FLOAT_EQ(terrain().GetSightFactor(5, 5, nullptr), 0.5f);
  EXPECT_FLOAT_EQ(terrain().GetSightFactor(50, 50, nullptr), 1.0f);
  // Town has a sight factor of 1.0, yet as a structure it blocks sight outright. Passing its area
  // as the last argument leaves it out, which brings back the 0.4.
  CTerrain* town = AddArea(map, 2, 12, 12, 18, 18);
  EXPECT_FLOAT_EQ(terrain().GetSightFactor(15, 15, nullptr), 0.0f);
  EXPECT_FLOAT_EQ(terrain().GetSightFactor(15, 15, town), 0.4f);
  // Heights do not add up: Forest 10, Town 8 and Brush 2 meet here and the tallest one counts.
  EXPECT_EQ(terrain().GetHeightAt(15, 15), 10);
  EXPECT_EQ(terrain().GetHeightAt(25, 25), 2);
  EXPECT_EQ(terrain().GetHeightAt(50, 50), 0);
}

// The product is built in list order, but two kinds of factor end it early, so the pairs run both
// ways round. Forest then Road gives 1.5 and not 0.5 * 1.5 = 0.75.
TEST_F(Terrain, MoveFactorsOfOverlappingAreasInBothOrders) {
  struct Type {
    const char* name;
    float move;
  } types[] = {{"Road", 1.5f}, {"Forest", 0.5f}, {"Bog", -1.0f}, {"Brush", 0.8f}};
  for (const Type& t : types) AddType(map, t.name, 1.0f, t.move, 0);
  struct Case {
    int first, second;
    float expected;
  } cases[] = {
      {0, 1, 1.5f}, {1, 0, 1.5f},   // above 1.0 returns at once, discarding the product
      {0, 2, 1.5f}, {2, 0, -1.0f},  // a negative factor wins when it comes first
      {1, 3, 0.4f}, {3, 1, 0.4f},   // ordinary factors multiply
  };
  for (const Case& c : cases) {
    // Only the areas go. The types stay, so the indices in the cases keep their meaning.
    terrain().m_areas.RemoveAll();
    AddArea(map, c.first, 0, 0, 20, 20);
    AddArea(map, c.second, 0, 0, 20, 20);
    EXPECT_FLOAT_EQ(terrain().GetMoveFactor(10, 10, qor::kMoverVehicle, 0), c.expected)
        << types[c.first].name << " then " << types[c.second].name;
  }
}

TEST_F(Terrain, StructuresRefuseOrPassOnABreachLane) {
  CTerrainType* town = AddType(map, "Town", 1.0f, 1.0f, 8, /*structure=*/true);
  StructureOf(town)->m_accept[CTTCapStructure::kDismount] = true;
  AddType(map, "Forest", 0.5f, 0.5f, 10);
  CTerrain* area = AddArea(map, 0, 0, 0, 40, 40);
  CTerrain* forest = AddArea(map, 1, 60, 0, 100, 40);
  // A lane up the middle of each, 6 wide.
  area->m_breaches.Add(std::make_unique<CBreach>(20.0f, 0.0f, 20.0f, 40.0f, 6.0f, 0.0f, 0));
  // The array takes ownership of the lane. A width of 6 reaches 3 to each side, so this lane
  // covers x from 77 to 83 and the one in Town covers 17 to 23.
  forest->m_breaches.Add(std::make_unique<CBreach>(80.0f, 0.0f, 80.0f, 40.0f, 6.0f, 0.0f, 0));
  // Only Town's dismount column is accepted, so a vehicle needs the lane there. In Forest the lane
  // lifts the factor from 0.5 to 1.0 instead.
  struct Case {
    float x, y;
    int moverClass, ignoreBreaches;
    float expected;
    const char* what;
  } cases[] = {
      {10, 20, qor::kMoverVehicle, 0, -1.0f, "vehicle refused off the lane"},
      {20, 20, qor::kMoverVehicle, 0, 1.0f, "vehicle passes on the lane"},
      {20, 20, qor::kMoverVehicle, 1, -1.0f, "lanes ignored"},
      {10, 20, qor::kMoverDismount, 0, 1.0f, "dismounts may enter"},
      {20, 20, qor::kMoverAny, 0, -1.0f, "any class: every structure refuses"},
      {70, 20, qor::kMoverVehicle, 0, 0.5f, "forest off its lane"},
      {80, 20, qor::kMoverVehicle, 0, 1.0f, "forest on its lane"},
      {80, 20, qor::kMoverVehicle, 1, 0.5f, "forest, lanes ignored"},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(terrain().GetMoveFactor(c.x, c.y, c.moverClass, c.ignoreBreaches), c.expected) << c.what;
  }
}

TEST(TerrainStructure, ModifiersByClass) {
  CTTCapStructure s;
  // Each column gets its own values, so an output shows which column was read: size 0.1 comes from
  // column 0, size 0.2 and altitude 20 from column 1.
  for (int c = 0; c < CTTCapStructure::kColumns; ++c) {
    s.m_size[c] = 0.1f * (c + 1);
    s.m_altitude[c] = 10 * (c + 1);
  }
  float indirect = 0, direct = 0, size = 0;
  int altitude = 0;
  // Class 3 (vehicle and dismount): the dismount column when dismounts are accepted...
  s.m_accept[CTTCapStructure::kDismount] = true;
  s.m_accept[CTTCapStructure::kVehicle] = true;
  EXPECT_EQ(s.GetModifiers(3, &indirect, &direct, &size, &altitude), 1);
  EXPECT_FLOAT_EQ(size, 0.1f);
  // ...else the vehicle column.
  s.m_accept[CTTCapStructure::kDismount] = false;
  EXPECT_EQ(s.GetModifiers(3, &indirect, &direct, &size, &altitude), 1);
  EXPECT_FLOAT_EQ(size, 0.2f);
  EXPECT_EQ(altitude, 20);
  EXPECT_EQ(s.RefusesClass(3), 0);
  // No accepted column of the class: refused, outputs -99.
  EXPECT_EQ(s.GetModifiers(qor::kMoverRotaryWing, &indirect, &direct, &size, &altitude), 0);
  EXPECT_FLOAT_EQ(size, -99.0f);
  EXPECT_EQ(altitude, -99);
  EXPECT_EQ(s.RefusesClass(qor::kMoverRotaryWing), 1);
  EXPECT_EQ(s.RefusesClass(0x10), 1);  // no column at all
  // A negative class: the largest altitude bonus, floats not set.
  EXPECT_EQ(s.GetModifiers(-99, &indirect, &direct, &size, &altitude), 1);
  EXPECT_FLOAT_EQ(size, -99.0f);
  EXPECT_EQ(altitude, 50);
}

// The last area holding the point is settled first, and only then is it asked whether it is a
// structure that takes the class. There is no falling back to an earlier area.
TEST_F(Terrain, StructureAtThePointIsTheLastAreaHoldingIt) {
  CTerrainType* town = AddType(map, "Town", 1.0f, 1.0f, 8, /*structure=*/true);
  StructureOf(town)->m_accept[CTTCapStructure::kVehicle] = true;
  StructureOf(town)->m_size[CTTCapStructure::kVehicle] = 0.7f;
  AddType(map, "Field", 1.0f, 1.0f, 0);
  CTerrain* area = AddArea(map, 0, 0, 0, 20, 20);
  float indirect = 0, direct = 0, size = 0;
  int altitude = 0;
  EXPECT_EQ(terrain().GetStructureAt(10, 10, qor::kMoverVehicle, &indirect, &direct, &size, &altitude), area);
  EXPECT_FLOAT_EQ(size, 0.7f);
  EXPECT_EQ(terrain().GetStructureAt(10, 10, qor::kMoverDismount, &indirect, &direct, &size, &altitude),
            nullptr);
  EXPECT_FLOAT_EQ(size, -99.0f);
  AddArea(map, 1, 5, 5, 15, 15);  // a later field over the town hides it
  EXPECT_EQ(terrain().GetStructureAt(10, 10, qor::kMoverVehicle, &indirect, &direct, &size, &altitude),
            nullptr);
  EXPECT_EQ(terrain().GetStructureAt(2, 2, qor::kMoverVehicle, &indirect, &direct, &size, &altitude), area);
}

// Refusal depends on more than the move factor. Ford stops a plain vehicle despite its 0.5 because
// it is water, while Cliff with 0.0 stops vehicles but lets dismounts through.
TEST_F(Terrain, RefusingTerrainByClass) {
  AddType(map, "Lake", 1.0f, -1.0f, 0, false, /*water=*/true);
  AddType(map, "Ford", 1.0f, 0.5f, 0, false, /*water=*/true);
  AddType(map, "Cliff", 1.0f, 0.0f, 0);
  AddType(map, "Marsh", 1.0f, -1.0f, 0);
  AddType(map, "Town", 1.0f, 1.0f, 8, /*structure=*/true);
  AddType(map, "Field", 1.0f, 1.0f, 0);
  // A structure is decided by its own columns: one that takes boats lets them in.
  StructureOf(AddType(map, "Quay", 1.0f, 1.0f, 4, /*structure=*/true))
      ->m_accept[CTTCapStructure::kWaterborne] = true;
  // The areas stand side by side, so the point at 10t + 5 lies in type t alone. Area index and
  // type index are equal, which the lookup of the expected area below relies on.
  for (int t = 0; t < 7; ++t) AddArea(map, t, 10 * t, 0, 10 * t + 10, 10);
  const int boat = qor::kMoverWaterborne | qor::kMoverDeepWater | qor::kMoverShallowWater;
  const int amphibian = qor::kMoverVehicle | qor::kMoverShallowWater;
  struct Case {
    int type, moverClass, refused;
  } cases[] = {
      {0, qor::kMoverVehicle, 1},
      {0, qor::kMoverDismount, 1},
      {0, boat, 0},
      {0, qor::kMoverRotaryWing, 0},
      {0, qor::kMoverFixedWing, 0},
      {1, qor::kMoverVehicle, 1},
      {1, amphibian, 0},
      {1, boat, 0},
      {2, qor::kMoverVehicle, 1},
      {2, qor::kMoverDismount, 0},
      {3, qor::kMoverDismount, 1},
      {4, qor::kMoverVehicle, 1},
      {4, qor::kMoverRotaryWing, 0},
      {5, qor::kMoverVehicle, 0},
      {5, boat, 1},
      {5, qor::kMoverAny, 0},
      {6, boat, 0},
      {6, qor::kMoverVehicle, 1},
  };
  for (const Case& c : cases) {
    CTerrain* area = nullptr;
    const float x = 10.0f * c.type + 5.0f;
    EXPECT_EQ(terrain().FindRefusingTerrainAt(x, 5, &area, c.moverClass), c.refused)
        << "type " << c.type << " class " << c.moverClass;
    EXPECT_EQ(area, c.refused ? terrain().m_areas[c.type] : nullptr) << "type " << c.type;
  }
}

TEST_F(Terrain, PointInAreaRoundsAndTestsTheBoxFirst) {
  AddType(map, "Field", 1.0f, 1.0f, 3);
  CTerrain* square = AddArea(map, 0, 0, 0, 10, 10);
  // The point is rounded to whole numbers and the far edge is outside: 9.4 becomes 9 and is in,
  // 9.5 becomes 10 and is out. The negative cases agree with adding 0.5 and cutting toward zero,
  // by which -1 becomes 0 and is inside while -1.5 becomes -1 and is not.
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {
      {0, 0, true},     {5, 5, true},     {9.4f, 5, true}, {9.5f, 5, false}, {10, 5, false},
      {-0.4f, 5, true}, {5, 9.6f, false}, {11, 5, false},  {-1, 5, true},    {-1.5f, 5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(square->ContainsPoint(c.x, c.y), c.inside) << c.x << ", " << c.y;
  EXPECT_EQ(square->m_minX, 0);
  EXPECT_EQ(square->m_maxY, 10);
  // Without points the box is inverted, its minimum above its maximum, so no coordinate can lie
  // within it.
  CTerrain empty;
  EXPECT_EQ(empty.m_minX, 99999);
  EXPECT_EQ(empty.m_maxX, -99999);
  EXPECT_FALSE(empty.ContainsPoint(0, 0));
}

// The search position lives in m_cursor on the terrain array. Each call goes on after the last
// hit, and -99 marks the end and rewinds the cursor. One search has to finish before another
// starts on the same array.
TEST_F(Terrain, FindTerrainAtVisitsEveryAreaInListOrder) {
  AddType(map, "Forest", 0.5f, 0.5f, 10);
  AddType(map, "Field", 1.0f, 1.0f, 0);
  AddArea(map, 0, 0, 0, 20, 20);
  AddArea(map, 1, 0, 0, 20, 20);
  AddArea(map, 7, 0, 0, 20, 20);  // a type index outside the list
  AddArea(map, 0, 50, 50, 60, 60);
  AddArea(map, 0, 0, 0, 20, 20);
  // Area 3 lies elsewhere. Area 2, whose type is not in the list, turns up only under kFilterAny.
  // Forest passes the height filter with 10 and the movement filter with 0.5, while Field with 0
  // and 1.0 passes neither.
  struct Case {
    int filter;
    std::vector<int> found;
  } cases[] = {
      {qor::kFilterAny, {0, 1, 2, 4}},
      {qor::kFilterHeight, {0, 4}},
      {qor::kFilterMovement, {0, 4}},
      {qor::kFilterObstacle, {}},
  };
  for (const Case& c : cases) {
    terrain().m_cursor = -1;
    std::vector<int> found;
    for (int i = terrain().FindTerrainAt(10, 10, c.filter); i != -99;
         i = terrain().FindTerrainAt(10, 10, c.filter)) {
      found.push_back(i);
    }
    EXPECT_EQ(found, c.found) << "filter " << c.filter;
    EXPECT_EQ(terrain().m_cursor, -1);
  }
}

// Forest and Orchard are both 10 high at (20, 20), and the one placed earlier keeps the name. At
// (5, 5) the later Orchard still beats Field, 10 against 0.
TEST_F(Terrain, TerrainNameIsTheTallestFirstAmongEquals) {
  AddType(map, "Field", 1.0f, 1.0f, 0);
  AddType(map, "Forest", 0.5f, 1.0f, 10);
  AddType(map, "Orchard", 0.7f, 1.0f, 10);
  AddArea(map, 0, 0, 0, 30, 30);
  AddArea(map, 1, 10, 10, 30, 30);
  AddArea(map, 2, 0, 0, 30, 30);
  EXPECT_EQ(terrain().GetTerrainNameAt(20, 20), "Forest");
  EXPECT_EQ(terrain().GetTerrainNameAt(5, 5), "Orchard");
  EXPECT_EQ(terrain().GetTerrainNameAt(50, 50), "");
}

TEST_F(Terrain, PatternSetFollowsTheDisplayMode) {
  CTerrainType* type = AddType(map, "Forest", 0.5f, 1.0f, 10);
  type->m_colour = {0, 128, 0, qor::TerrainPattern::kSolid, false};
  type->m_contour = {0, 0, 255, HS_CROSS, true};
  type->SetPattern(true);
  // Mode 1 makes the brush and pen from the contour pattern, mode 0 from the colour pattern.
  terrain().SetPatternSet(1);
  EXPECT_FALSE(type->IsColourPatternActive());
  EXPECT_EQ(type->GetBrush().GetStyle(), BS_HATCHED);
  EXPECT_EQ(type->GetBrush().GetColor(), RGB(0, 0, 255));
  terrain().SetPatternSet(0);
  EXPECT_TRUE(type->IsColourPatternActive());
  EXPECT_EQ(type->GetBrush().GetStyle(), BS_SOLID);
  EXPECT_EQ(type->GetPen().GetColor(), RGB(0, 128, 0));
  type->m_colour.style = qor::TerrainPattern::kInvisible;
  type->SetPattern(true);
  EXPECT_FALSE(type->GetBrush().IsCreated());
}

TEST_F(Terrain, WaterAreas) {
  AddType(map, "Lake", 1.0f, -1.0f, 0, false, /*water=*/true);
  AddType(map, "Field", 1.0f, 0.9f, 0);
  float move = 0;
  EXPECT_EQ(AddArea(map, 0, 0, 0, 10, 10)->IsWater(&map, &move), 1);
  EXPECT_FLOAT_EQ(move, -1.0f);
  CTerrain* field = AddArea(map, 1, 0, 0, 10, 10);
  EXPECT_EQ(field->IsWater(&map, &move), 0);
  EXPECT_FLOAT_EQ(move, 0.9f);
  // Without a map the type cannot be looked up, so the factor becomes -99. Index 2 below does the
  // same, being one past the two types.
  EXPECT_EQ(field->IsWater(nullptr, &move), 0);
  EXPECT_FLOAT_EQ(move, -99.0f);
  field->m_typeIndex = 2;
  EXPECT_EQ(field->IsWater(&map, &move), 0);
  EXPECT_FLOAT_EQ(move, -99.0f);
}

TEST_F(Terrain, ASavedGameBringsItsOwnAreas) {
  AddType(map, "Town", 1.0f, 1.0f, 8, /*structure=*/true);
  AddArea(map, 0, 0, 0, 40, 40);
  // The areas with a lane cut during play go into a saved game...
  terrain().m_areas[0]->m_breaches.Add(std::make_unique<CBreach>(20.0f, 0.0f, 20.0f, 40.0f, 6.0f, 0.0f, 0));
  std::vector<uint8_t> bytes;
  {
    CArchive out(&bytes);
    SerializeAreaList(&terrain().m_areas, out);
  }
  // ...and replace the map's own when it is loaded.
  terrain().m_areas[0]->ResetBreaches();
  // With the lane gone the vehicle is refused, so the 1.0 further down can only come from the
  // loaded area.
  EXPECT_FLOAT_EQ(terrain().GetMoveFactor(20, 20, qor::kMoverVehicle, 0), -1.0f);
  auto areas = std::make_unique<qor::TerrainAreaList>();
  CArchive in(bytes.data(), bytes.size());
  SerializeAreaList(areas.get(), in);
  terrain().SetTerrains(std::move(areas));
  EXPECT_FLOAT_EQ(terrain().GetMoveFactor(20, 20, qor::kMoverVehicle, 0), 1.0f);
  // A null list is ignored and the loaded area stays.
  terrain().SetTerrains(nullptr);
  EXPECT_EQ(terrain().m_areas.GetSize(), 1);
}

TEST(BreachLanes, PointsInALane) {
  CBreachArray lanes;
  EXPECT_EQ(lanes.FindBreachAt(0, 0), -99);
  lanes.Add(std::make_unique<CBreach>(0.0f, 0.0f, 0.0f, 40.0f, 6.0f, 0.0f, 0));
  struct Case {
    float x, y;
    int found;
  } cases[] = {{2.9f, 20, 0}, {3.1f, 20, -99}, {0, 40, 0}, {0, 41, -99}, {0, 20, 0}, {-2.9f, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(lanes.FindBreachAt(c.x, c.y), c.found) << c.x << ", " << c.y;
  // The same ends turned to 1600 mils: the length runs along x now.
  lanes.GetAt(0)->m_angle = 1600.0f;
  // 1600 mils are a quarter turn. The lane turns about its middle at (0, 20), so it now runs from
  // x = -20 to 20 and reaches 3 to each side of y = 20. The angle is read at lookup, so setting
  // the field is enough.
  EXPECT_EQ(lanes.FindBreachAt(20, 20), 0);
  EXPECT_EQ(lanes.FindBreachAt(0, 40), -99);
  // Overlapping lanes: the later one wins.
  lanes.GetAt(0)->m_angle = 0.0f;
  lanes.Add(std::make_unique<CBreach>(0.0f, 10.0f, 0.0f, 30.0f, 6.0f, 0.0f, 0));
  EXPECT_EQ(lanes.FindBreachAt(0, 20), 1);
  EXPECT_EQ(lanes.FindBreachAt(0, 35), 0);
}

}  // namespace

// A probe learns each type's facts the first time an area of it is met;
// whatever the number of types (the inline bits and past them), the first
// type met and the order they are met in, it answers as the terrain does.
TEST(TerrainProbe, AnswersAsTheTerrainForAnyNumberOfTypes) {
  for (int types : {1, 63, 64, 65, 130}) {
    CElevationMap map;
    map.CreateGrid(100, 100);
    for (int t = 0; t < types; ++t) {
      // Every third a structure, every fifth without height, varied factors.
      AddType(map, "T" + std::to_string(t), 0.25f + 0.05f * static_cast<float>(t % 13), 1.0f,
              t % 5 == 4 ? 0 : 1 + t % 17, t % 3 == 2);
    }
    // Overlapping strips whose types reach both ends of the list, one past
    // it and a negative index; each row of strips in another type order.
    const int picks[] = {types - 1, 0, types / 2, types, 63, 64, -1, 1, types - 2};
    int k = 0;
    for (int pick : picks) {
      AddArea(map, pick, 5 * k, 0, 5 * k + 12, 60);
      // This strip lies across the first one. Its index runs from 0 to one past the list: with 64
      // types, pick 63 gives 70 % 65 = 5.
      AddArea(map, (pick + 7) % (types + 1), 0, 4 * k, 50, 4 * k + 9);
      ++k;
    }
    const CTerrainArray& terrain = *map.GetTerrain();
    const CTerrain* someArea = terrain.m_areas[3];
    for (int start = 0; start < 3; ++start) {
      SCOPED_TRACE(testing::Message() << types << " types, probe " << start);
      // Each start needs a fresh probe, because one that has already met the types has nothing
      // left to learn.
      const qor::TerrainProbe probe(terrain);
      for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 70; ++x) {
          // Each probe meets the types first at another point.
          const float fx = static_cast<float>((x + 23 * start) % 70);
          // The remainder only rotates the scan: start 1 begins at (23, 31), and all 4900 points
          // are still visited.
          const float fy = static_cast<float>((y + 31 * start) % 70);
          for (const CTerrain* excluded : {static_cast<const CTerrain*>(nullptr), someArea}) {
            int height = -1;
            float factor = -1.0f;
            probe.CoverAt(fx, fy, excluded, &height, &factor);
            ASSERT_EQ(height, terrain.GetHeightAt(fx, fy)) << fx << ", " << fy;
            // The comparison is exact, without a tolerance, so the probe must not multiply the
            // factors in an order that rounds differently.
            ASSERT_EQ(factor, terrain.GetSightFactor(fx, fy, excluded)) << fx << ", " << fy;
          }
          float indirect = 0, direct = 0, size = 0, probeSize = 0;
          int altitude = 0, probeAltitude = 0;
          for (int moverClass : {int{qor::kMoverVehicle}, int{qor::kMoverDismount}, int{qor::kMoverAny}}) {
            ASSERT_EQ(probe.StructureAt(fx, fy, moverClass, &indirect, &direct, &probeSize, &probeAltitude),
                      terrain.GetStructureAt(fx, fy, moverClass, &indirect, &direct, &size, &altitude));
            ASSERT_EQ(probeSize, size);
            ASSERT_EQ(probeAltitude, altitude);
          }
        }
      }
    }
  }
}
