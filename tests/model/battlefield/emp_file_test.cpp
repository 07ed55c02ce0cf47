/*
 * Pins the byte layout of elevation map files and how loading treats damaged ones. Store and Load
 * run the map's Serialize against bytes in memory, Writer spells out expected bytes by hand, and
 * RichMap supplies a map that exercises many kinds of record. One test compares a small map with a
 * handwritten layout, and others store, load and store again. The damage test patches a good file
 * at offsets worked out from that same layout, so a change to the format or to RichMap's name and
 * squares means adjusting those offsets too.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/testing/fake_app.h"
#include "model/battlefield/elevation_map.h"
#include "tests/model/battlefield/ground_fixtures.h"

namespace {

using qor::ArchiveError;
using qor::testing::AddArea;
using qor::testing::AddType;
using qor::testing::StructureOf;
using Bytes = std::vector<uint8_t>;

Bytes Store(CElevationMap& map) {
  Bytes bytes;
  // The constructor chooses the direction: an archive over a vector pointer stores, while the one
  // in Load, over data and size, reads. Serialize serves both.
  CArchive ar(&bytes);
  map.Serialize(ar);
  // Flushed before the return so that the vector handed back already holds everything written.
  ar.Flush();
  return bytes;
}

void Load(CElevationMap& map, const Bytes& bytes) {
  CArchive ar(bytes.data(), bytes.size(), "test.emp");
  map.Serialize(ar);
}

// Builds expected bytes from the record layouts.
struct Writer {
  Bytes b;
  Writer& U16(int v) {
    // Low byte first, and negative values in two's complement: -300 is 0xFED4 and goes out as D4
    // FE.
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    return *this;
  }
  Writer& F32(float f) {
    uint32_t u = 0;
    // The float's bit pattern is copied, not converted, and sent low byte first, so 1.0f becomes
    // 00 00 80 3F.
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
    return *this;
  }
  Writer& Str(const std::string& s) {
    // The length takes a single byte, which suits only the short strings used in these tests.
    b.push_back(static_cast<uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Writer& NewClass(const std::string& name) {
    // A class appearing for the first time is introduced by the tag 0xFFFF, then schema 1, the
    // length of the name and its letters without a terminator.
    U16(0xFFFF).U16(1).U16(static_cast<int>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    return *this;
  }
};

// A map with something of every record: attributes of both kinds, areas with
// breach lanes and an attribute of their own, a post below sea level.
std::unique_ptr<CElevationMap> RichMap() {
  auto map = std::make_unique<CElevationMap>();
  map->CreateGrid(30, 20, 120);
  map->SetPost(0, 0, -5);
  map->SetPost(2, 1, 1234);
  map->m_name = "ridge.emp";
  map->m_originSquare = "AB";
  map->m_eastSquare = "CB";
  map->m_northSquare = "AC";
  map->m_northEastSquare = "CC";
  map->m_originEasting = 4321;
  map->m_originNorthing = 8765;
  map->m_minElevation = -5;
  map->m_maxElevation = 1234;
  map->m_appearance = 3;
  CTerrainType* lake = AddType(*map, "Lake", 1.0f, -2.5f, 0, false, /*water=*/true);
  lake->m_colour = {0, 0, 200, HS_HORIZONTAL, true};
  lake->m_contour = {10, 20, 30, qor::TerrainPattern::kInvisible, false};
  CTerrainType* town = AddType(*map, "Town", 0.25f, 0.75f, 12, /*structure=*/true);
  town->m_obstacleKind = 2;
  CTTCapStructure* s = StructureOf(town);
  // Flags alternate and numbers grow with the column, so columns that were swapped or shifted in
  // the file would show up on reading; the altitudes start below zero at -3.
  for (int c = 0; c < CTTCapStructure::kColumns; ++c) {
    s->m_accept[c] = c % 2 == 0;
    s->m_indirectFire[c] = 0.1f * c;
    s->m_directFire[c] = 0.2f * c;
    s->m_canShoot[c] = c % 2 == 1;
    s->m_size[c] = 0.3f * c;
    s->m_altitude[c] = c * 5 - 3;
  }
  AddArea(*map, 0, 0, 0, 12, 8);
  CTerrain* houses = AddArea(*map, 1, 14, 2, 25, 15);
  houses->m_breaches.Add(std::make_unique<CBreach>(15.0f, 3.0f, 20.5f, 9.25f, 4.0f, 800.0f, 1));
  houses->m_breaches.Add(std::make_unique<CBreach>(16.0f, 4.0f, 18.0f, 4.0f, 2.0f, 1600.0f, 0));
  // A type index outside the list is kept, and so is an area's attribute.
  AddArea(*map, 5, 1, 1, 2, 2)->m_attributes.Add(std::make_unique<CTerrainCapability>());
  return map;
}

TEST(EmpFile, SmallMapWritesItsRecordLayout) {
  CElevationMap map;
  // One column of two posts, the smallest grid that still shows the posts being written one after
  // another, here 7 and then -300.
  map.CreateGrid(10, 20, 7);
  map.SetPost(0, 1, -300);
  map.m_originSquare = "XY";
  map.m_originEasting = 1500;
  map.m_originNorthing = 250;
  map.m_minElevation = -300;
  map.m_maxElevation = 7;
  map.m_appearance = 2;
  AddType(map, "Field", 1.0f, 1.0f, 0);
  CTerrain* area = AddArea(map, 0, 1, 2, 3, 4);
  // Replaces the rectangle AddArea made with three points, one with a negative coordinate, so the
  // point count and the sign are both visible in the bytes.
  area->SetPoints({{1, 2}, {3, -4}, {5, 6}});
  area->m_breaches.Add(std::make_unique<CBreach>(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 1));
  Writer w;
  w.Str("*.emp").Str("").Str("XY").Str("").Str("");
  w.U16(1500).U16(250).U16(-300).U16(7).U16(10).U16(20).U16(2);
  w.U16(7).U16(-300);  // the grid, each post's own value
  w.U16(1).NewClass("CTerrainType");
  w.U16(0);                                // no attributes
  w.U16(-99).U16(0).F32(1.0f).F32(1.0f);   // obstacle kind, height, sight, move
  w.U16(0).U16(0).U16(0).U16(-88).U16(0);  // colour pattern
  w.U16(0).U16(0).U16(0).U16(-88).U16(0);  // contour pattern
  w.Str("Field");
  w.U16(1).NewClass("CTerrain");
  // The lane's class record sits inside the area's, ahead of the area's own attribute count, type
  // index and points.
  w.U16(1).NewClass("CBreach").F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).U16(1);
  w.U16(0);  // no attributes
  w.U16(0).U16(3).U16(1).U16(2).U16(3).U16(-4).U16(5).U16(6);
  EXPECT_EQ(Store(map), w.b);
}

TEST(EmpFile, RoundTripsByteForByte) {
  auto map = RichMap();
  const Bytes first = Store(*map);
  CElevationMap loaded;
  Load(loaded, first);
  // Comparing stored bytes covers every field that is written without naming it; the checks below
  // look at values that a matching pair of errors in storing and loading could hide.
  EXPECT_EQ(Store(loaded), first);

  EXPECT_EQ(loaded.PostAt(0, 0), -5);  // below sea level stays where it was
  EXPECT_EQ(loaded.PostAt(2, 1), 1234);
  EXPECT_EQ(loaded.m_width, 30);
  // The offset is not part of the file but worked out after loading: easting 4321 lies 21 past a
  // hundred, leaving 79 to the next grid line.
  EXPECT_EQ(loaded.m_eastOffset, 79);
  const CTerrainArray& t = *loaded.GetTerrain();
  ASSERT_EQ(t.m_types.GetSize(), 2);
  ASSERT_EQ(t.m_areas.GetSize(), 3);
  EXPECT_NE(t.m_types[0]->GetWater(), nullptr);
  EXPECT_EQ(t.m_types[0]->GetBrush().GetStyle(), BS_HATCHED);
  const CTTCapStructure* s = t.m_types[1]->GetStructure();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->m_accept[4]);
  EXPECT_TRUE(s->m_canShoot[3]);
  EXPECT_FLOAT_EQ(s->m_size[2], 0.6f);
  EXPECT_EQ(s->m_altitude[0], -3);
  const CBreachArray& lanes = t.m_areas[1]->m_breaches;
  ASSERT_EQ(lanes.GetSize(), 2);
  EXPECT_FLOAT_EQ(lanes[0]->m_x2, 20.5f);
  EXPECT_EQ(lanes[0]->m_flag, 1);
  // The bounds are likewise rebuilt from the points, and ContainsPoint then works on the loaded
  // area.
  EXPECT_EQ(t.m_areas[1]->m_maxY, 15);
  EXPECT_TRUE(t.m_areas[1]->ContainsPoint(20, 10));
  EXPECT_EQ(t.m_areas[2]->m_typeIndex, 5);
  EXPECT_EQ(t.m_areas[2]->m_attributes.GetSize(), 1);
}

TEST(EmpFile, OnlyAStoredOneSetsAStrictFlag) {
  CElevationMap map;
  map.CreateGrid(10, 10);
  AddType(map, "Field", 1.0f, 1.0f, 0);
  AddArea(map, 0, 0, 0, 5, 5)
      ->m_breaches.Add(std::make_unique<CBreach>(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1));
  Bytes bytes = Store(map);
  // The lane's flag comes before the area's attribute count, type index,
  // point count and four points.
  const size_t flag = bytes.size() - 2 - (2 + 2 + 2 + 4 * 4);
  ASSERT_EQ(bytes[flag], 1);
  bytes[flag] = 2;
  CElevationMap loaded;
  Load(loaded, bytes);
  EXPECT_EQ(loaded.GetTerrain()->m_areas[0]->m_breaches[0]->m_flag, 0);
}

TEST(EmpFile, SaveAndLoadThroughTheDataFolder) {
  qor::testing::FakeApp app;
  // Comes before saving, so that the data folder lies under a temporary base.
  app.UseTempBase();
  auto map = RichMap();
  ASSERT_EQ(map->SaveFile("ridge.emp"), 1);
  CElevationMap loaded;
  ASSERT_EQ(loaded.LoadFile("RIDGE.EMP"), 1);  // names match in any case
  EXPECT_EQ(Store(loaded), Store(*map));
  EXPECT_EQ(loaded.LoadFile("missing.emp"), 0);
  EXPECT_EQ(loaded.LoadFile("../ridge.emp"), 0);
  // Both failed loads return 0 and leave the map loaded earlier as it was, the second one for a
  // name that leads out of the data folder.
  EXPECT_EQ(Store(loaded), Store(*map));
}

// Gives the first match only. A text that is not there is recorded as a failure, but the function
// still returns the size of the data, which is no valid index.
size_t Find(const Bytes& bytes, const std::string& text) {
  auto it = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
  EXPECT_NE(it, bytes.end()) << text;
  return static_cast<size_t>(it - bytes.begin());
}

// Overwrites two existing bytes, low byte first, without changing the length, so offsets computed
// on the good file stay valid.
void Put16(Bytes& bytes, size_t at, int v) {
  bytes[at] = static_cast<uint8_t>(v & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

TEST(EmpFile, DamagedFilesFailCleanlyAndChangeNothing) {
  auto map = RichMap();
  const Bytes good = Store(*map);
  // Offsets in the header: the name and four squares come first.
  const size_t header = 1 + 9 + 3 * 4;
  const size_t width = header + 8;
  const size_t height = header + 10;
  // Searching with the length 8 in front keeps CTerrainType, whose length is 12, from matching.
  // The literal is split because the C would otherwise be read as part of the hex escape, and the
  // explicit 10 keeps the zero byte. The first area has no lanes or attributes, so its point count
  // is 6 bytes in.
  const size_t area = Find(good, std::string("\x08\x00"
                                             "CTerrain",
                                             10)) +
                      2 + 8;  // after the area's class record
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    ArchiveError::Kind kind;
  } cases[] = {
      {"width not a multiple of 10", [&](Bytes& b) { Put16(b, width, 35); }, ArchiveError::Kind::BadValue},
      {"zero width", [&](Bytes& b) { Put16(b, width, 0); }, ArchiveError::Kind::BadValue},
      {"negative height", [&](Bytes& b) { Put16(b, height, -20); }, ArchiveError::Kind::BadValue},
      {"grid larger than the file", [&](Bytes& b) { Put16(b, width, 30000); }, ArchiveError::Kind::BadCount},
      {"negative point count", [&](Bytes& b) { Put16(b, area + 6, -1); }, ArchiveError::Kind::BadValue},
      {"point count beyond the file", [&](Bytes& b) { Put16(b, area + 6, 30000); },
       ArchiveError::Kind::BadCount},
      {"unknown class", [&](Bytes& b) { b[Find(b, "CTerrainType") + 11] = 'X'; },
       ArchiveError::Kind::UnknownClass},
      {"wrong class in the type list",
       [&](Bytes& b) {
         // "CTTCapWater" where a type is expected: both 11 letters long.
         const size_t at = Find(b, "CTerrainType");
         // Removes the two length bytes and the 12 letters of the name, 14 bytes in all; the tag
         // and schema before them stay, so the new name is read as a class record that is known
         // but not a terrain type.
         b.erase(b.begin() + static_cast<long>(at) - 2, b.begin() + static_cast<long>(at) + 12);
         const std::string water = "CTTCapWater";
         Bytes name = {static_cast<uint8_t>(water.size()), 0};
         name.insert(name.end(), water.begin(), water.end());
         b.insert(b.begin() + static_cast<long>(at) - 2, name.begin(), name.end());
       },
       ArchiveError::Kind::WrongClass},
      {"wrong schema", [&](Bytes& b) { Put16(b, Find(b, "CBreach") - 4, 2); }, ArchiveError::Kind::BadSchema},
      {"type count beyond the file", [&](Bytes& b) { Put16(b, Find(b, "CTerrainType") - 8, 0x7FFF); },
       ArchiveError::Kind::BadCount},
  };
  for (const Case& c : cases) {
    // Every case damages a fresh copy, so no damage carries over into the next case.
    Bytes bad = good;
    c.damage(bad);
    CElevationMap target;
    // A grid with a recognisable height, so the checks after the failed load can tell an untouched
    // map from one that was partly overwritten.
    target.CreateGrid(10, 10, 42);
    try {
      Load(target, bad);
      // Reached only when Load does not throw. An exception of another type is not caught here and
      // fails the test as a whole.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.Describe();
    }
    EXPECT_EQ(target.m_width, 10) << c.what;
    EXPECT_EQ(target.ElevationAt(5, 5), 42) << c.what;
  }
  // Cut short anywhere.
  for (size_t n = 0; n < good.size(); ++n) {
    CElevationMap target;
    Bytes cut(good.begin(), good.begin() + static_cast<long>(n));
    EXPECT_THROW(Load(target, cut), ArchiveError) << "cut at " << n;
    // The target never had a grid, so one appearing would mean the load had stored its work before
    // reaching the end.
    EXPECT_FALSE(target.HasGrid());
  }
}

}  // namespace
