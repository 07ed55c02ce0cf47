/*
 * Runs ImportHarrowMap on file images built in memory and checks the resulting map, its terrain,
 * its stored record and the outcome for damaged bytes. Each import needs its message answer queued
 * beforehand, since the import asks whether to take the terrain. Maps are compared with the height
 * function that filled the file, so a post can be checked at any coordinate without a table.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/archive.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_dialogs.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/battlefield/harrow_fixture.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

// Not symmetric, so swapped axes show up: (123, 45) gives 78 but (45, 123) gives -78.
int Plane(int x, int y) { return x - y; }

class HarrowImport : public ::testing::Test {
 protected:
  bool Import(const std::vector<uint8_t>& bytes, MsgResult terrain) {
    m_app.AnswerMessages({terrain});
    CArchive ar(bytes.data(), bytes.size(), "ridge.map");
    return m_map.ImportHarrowMap(ar);
  }
  MapAuthoringApp m_app;
  CElevationMap m_map;
};

TEST_F(HarrowImport, TheClassRecordBranchReadsTheNameAndTheGrid) {
  // The entry "2" is expected to end up as m_appearance 3, one higher than typed.
  m_app.AnswerDialogs({MapAuthoringApp::Enter(CTerrainTypeDialog::kAppearance, "2")});
  ASSERT_TRUE(Import(HarrowFile(true, false, Plane), MsgResult::No));
  EXPECT_EQ(m_map.m_name, "harrow.emp");
  // The file holds 500 posts each way, so a post covers 10 map units.
  EXPECT_EQ(m_map.m_width, 5000);
  EXPECT_EQ(m_map.m_height, 5000);
  EXPECT_EQ(m_map.m_northSquare, "UL");
  EXPECT_EQ(m_map.m_originSquare, "LL");
  EXPECT_EQ(m_map.m_northEastSquare, "UR");
  EXPECT_EQ(m_map.m_eastSquare, "LR");
  EXPECT_EQ(m_map.m_originEasting, 447);
  // This is the minimum written in the file's header; the posts themselves go down to -499 at (0,
  // 499).
  EXPECT_EQ(m_map.m_minElevation, -5);
  EXPECT_EQ(m_map.PostAt(123, 45), Plane(123, 45));
  EXPECT_EQ(m_map.PostAt(499, 0), Plane(499, 0));
  EXPECT_EQ(m_map.m_appearance, 3);
  EXPECT_EQ(m_app.messages[0].text, "Do you wish to import the terrain objects for this map?");
  EXPECT_TRUE(m_map.GetTerrain()->m_types.IsEmpty());
}

TEST_F(HarrowImport, TheOtherProductsNameIsTakenByteForByteAndTheTerrainOnYes) {
  ASSERT_TRUE(Import(HarrowFile(false, true, Plane), MsgResult::Yes));
  // The leading byte 0x0a stays in the name as a character, and the bytes read follow the text
  // "*.emp".
  EXPECT_EQ(m_map.m_name, std::string("*.emp") +
                              "\x0a"
                              "ridge1.map");
  // Cancel in the appearance dialog leaves Desert.
  EXPECT_EQ(m_map.m_appearance, 1);
  const CTerrainArray& terrain = *m_map.GetTerrain();
  ASSERT_EQ(terrain.m_types.GetSize(), 1);
  const CTerrainType& type = *terrain.m_types.GetAt(0);
  EXPECT_EQ(type.m_name, "Hedge");
  EXPECT_EQ(type.m_obstacleKind, 8);
  // The older record carries one set of colour values, 10, 20, 30 and -88, and both m_colour and
  // m_contour must receive it.
  EXPECT_EQ(type.m_colour.style, -88);
  EXPECT_EQ(type.m_contour.style, -88);
  EXPECT_EQ(type.m_contour.blue, 30);
  EXPECT_TRUE(type.GetBrush().IsCreated());
  ASSERT_EQ(terrain.m_areas.GetSize(), 1);
  const CTerrain& area = *terrain.m_areas.GetAt(0);
  EXPECT_EQ(area.GetPointCount(), 3);
  // The vertices are (100, 100), (200, 100) and (150, 200), so this point lies inside the
  // triangle.
  EXPECT_TRUE(area.ContainsPoint(150, 130));
  ASSERT_EQ(area.m_breaches.GetSize(), 1);
  EXPECT_FLOAT_EQ(area.m_breaches.GetAt(0)->m_angle, 1600.0f);
  EXPECT_EQ(area.m_breaches.GetAt(0)->m_flag, 1);
}

TEST_F(HarrowImport, TheImportedMapLoadsInTheGameAndStoresBackByteForByte) {
  ASSERT_TRUE(Import(HarrowFile(false, true, Plane), MsgResult::Yes));
  m_map.m_name = "ridge.emp";
  const std::vector<uint8_t> stored = StoreRecord(m_map);
  CElevationMap loaded;
  LoadRecord(loaded, stored);
  EXPECT_EQ(loaded.PostAt(300, 200), Plane(300, 200));
  // Storing the loaded copy again compares every stored field at once, including those without an
  // expectation of their own.
  EXPECT_EQ(StoreRecord(loaded), stored);
}

TEST_F(HarrowImport, ADamagedFileFailsCleanlyAndLeavesTheMapAsItWas) {
  const std::vector<uint8_t> good = HarrowFile(false, true, Plane);
  std::vector<uint8_t> endless = HarrowFile(false, false, Plane);
  // No "." in the name field: the bounded read ends it.
  std::vector<uint8_t> noDot(good.begin(), good.begin() + 18);
  // The 18 bytes kept are the 16-byte class record, 0x0a and the first letter of the name; the
  // rest is filled with a letter so that no dot ever comes.
  noDot.resize(400, 'a');
  std::vector<uint8_t> negative = good;
  // The vertex count, two bytes before the six vertex words at the end.
  negative[negative.size() - 14] = 0xFF;
  // Both bytes at 0xFF make the 16-bit count -1.
  negative[negative.size() - 13] = 0xFF;
  std::vector<uint8_t> beyond = good;
  // Low byte first, this gives 0x4000, or 16384 vertices, where only 12 bytes follow.
  beyond[beyond.size() - 14] = 0x00;
  beyond[beyond.size() - 13] = 0x40;
  std::vector<uint8_t> notAClass = good;
  // The record's opening word 0xFFFF becomes 0xFF01.
  notAClass[0] = 0x01;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"cut in the class record", std::vector<uint8_t>(good.begin(), good.begin() + 5)},
      {"cut in the name", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"a name without a dot", noDot},
      {"cut in the grid", std::vector<uint8_t>(good.begin(), good.begin() + 300000)},
      {"cut in the terrain", std::vector<uint8_t>(good.begin(), good.end() - 5)},
      {"a negative vertex count", negative},
      {"a vertex count beyond the bytes left", beyond},
      {"no class record", notAClass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_app.messages.clear();
    // A new map for each case, so a zero width and no grid show that the failed import left
    // nothing behind.
    CElevationMap map;
    m_app.AnswerMessages({MsgResult::Yes});
    CArchive ar(c.bytes.data(), c.bytes.size(), "ridge.map");
    EXPECT_FALSE(map.ImportHarrowMap(ar));
    EXPECT_EQ(map.m_width, 0);
    EXPECT_FALSE(map.HasGrid());
    ASSERT_FALSE(m_app.messages.empty());
    // The last message is the one to check, because the terrain question may have been asked
    // before the failure.
    EXPECT_NE(m_app.messages.back().text.find("could not be imported"), std::string::npos);
  }
}

}  // namespace
}  // namespace qor::testing
