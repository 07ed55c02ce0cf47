/*
 * Drives the map commands through a fake application that answers file dialogs, messages and
 * dialogs from queues, with real files in a temporary data folder. Answers have to be queued
 * before the command runs and in the order it asks. Terrain type lists are saved, reopened and
 * saved again to compare bytes, and are also refused or damaged to show that the old list
 * survives. The clipboard is tested on terrain in memory alone, while the elevation map test runs
 * a whole import and reads its result back from disk.
 */
#include "builder/mapedit/map_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/testing/fake_app.h"
#include "display/dc.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_dialogs.h"
#include "tests/builder/mapedit/dem_fixture.h"
#include "tests/builder/mapedit/import_script.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// The types differ only in name and in the style of the first pattern; the rest is fixed, so a
// mix-up in a saved list shows in these two values.
std::unique_ptr<CTerrainType> Type(const std::string& name, int style) {
  return std::make_unique<CTerrainType>(name, 0.5f, 8, 3, 0.75f, TerrainPattern{1, 2, 3, style, true},
                                        TerrainPattern{4, 5, 6, -99, false}, CTerrainTypeCapArray());
}

// The corners average to x = 60 / 3 = 20 and y = 40 / 3 = 13 in whole numbers, which the paste
// test relies on.
std::unique_ptr<CTerrain> Triangle(int type) {
  return std::make_unique<CTerrain>(type, std::vector<CPoint>{{0, 0}, {40, 0}, {20, 40}}, CBreachArray(),
                                    CTerrainCapArray());
}

class MapCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary base has to be set before the data folder is asked for, or m_data would name a
    // folder outside it.
    m_app.UseTempBase();
    m_data = m_app.GetFolders().Data();
    fs::create_directories(m_data);
  }
  MapAuthoringApp m_app;
  fs::path m_data;
};

TEST_F(MapCommands, ATerrainTypeListRoundTripsByteForByteAndFitsTheAreas) {
  CTerrainArray source;
  source.m_types.Add(Type("Marsh", 2));
  source.m_types.Add(Type("Town", -88));
  // One type carries an attribute, so the round trip also covers an attribute list that is not
  // empty.
  source.m_types.GetAt(1)->m_attributes.Add(std::make_unique<CTTCapStructure>());
  source.m_types.Add(Type("Scrub", 5));
  m_app.AnswerFileDialogs({(m_data / "kinds.ttp").string()});
  ASSERT_TRUE(SaveTerrainTypesAs(source));
  const std::vector<uint8_t> first = ReadBytes(m_data / "kinds.ttp");

  CTerrainArray terrain;
  terrain.m_types.Add(Type("Old", -88));
  // Type 0 exists in both the old and the new list, while 5 lies past the end of either. After the
  // load of three types the second area has index 2, the last valid one.
  for (int k : {0, 5}) terrain.m_areas.Add(Triangle(k));
  // Both questions answered OK.
  m_app.AnswerFileDialogs({(m_data / "kinds.ttp").string()});
  m_app.AnswerMessages({MsgResult::Ok, MsgResult::Ok});
  ASSERT_TRUE(OpenTerrainTypes(terrain));
  ASSERT_EQ(m_app.messages.size(), 2u);
  EXPECT_EQ(m_app.messages[0].text, "This will destroy the current terrain types list.");
  EXPECT_EQ(
      m_app.messages[1].text,
      "You are about to change your terrain list's types.\nAll undefined terrain objects will be erased.");
  EXPECT_EQ(m_app.messages[1].caption, "Warning!");
  ASSERT_EQ(terrain.m_types.GetSize(), 3);
  EXPECT_EQ(terrain.m_types.GetAt(1)->m_name, "Town");
  EXPECT_EQ(terrain.m_areas.GetAt(1)->m_typeIndex, 2);

  m_app.AnswerFileDialogs({(m_data / "again.ttp").string()});
  ASSERT_TRUE(SaveTerrainTypesAs(terrain));
  // Comparing the second save with the first covers every stored value, including those the checks
  // above do not name.
  EXPECT_EQ(ReadBytes(m_data / "again.ttp"), first);
}

// The questions protect existing work, so a map without types and areas gets none. With both
// present, agreeing to the first question is not enough: Cancel on the second still leaves the old
// list in place.
TEST_F(MapCommands, OpeningTypesAsksNothingOnAnEmptyMapAndCancelKeepsTheList) {
  CTerrainArray source;
  source.m_types.Add(Type("Marsh", 2));
  m_app.AnswerFileDialogs({(m_data / "one.ttp").string()});
  ASSERT_TRUE(SaveTerrainTypesAs(source));
  CTerrainArray empty;
  m_app.AnswerFileDialogs({(m_data / "one.ttp").string()});
  ASSERT_TRUE(OpenTerrainTypes(empty));
  EXPECT_TRUE(m_app.messages.empty());

  CTerrainArray kept;
  kept.m_types.Add(Type("Old", -88));
  kept.m_areas.Add(Triangle(0));
  m_app.AnswerFileDialogs({(m_data / "one.ttp").string()});
  m_app.AnswerMessages({MsgResult::Ok, MsgResult::Cancel});
  EXPECT_FALSE(OpenTerrainTypes(kept));
  EXPECT_EQ(kept.m_types.GetAt(0)->m_name, "Old");
}

TEST_F(MapCommands, ADamagedListIsReportedAndChangesNothing) {
  CTerrainArray source;
  source.m_types.Add(Type("Marsh", 2));
  m_app.AnswerFileDialogs({(m_data / "one.ttp").string()});
  ASSERT_TRUE(SaveTerrainTypesAs(source));
  std::vector<uint8_t> bytes = ReadBytes(m_data / "one.ttp");
  // Three missing bytes leave the start of the file valid and break it only at the end. The list
  // must stay empty all the same, so what was read before the break may not reach the terrain.
  bytes.resize(bytes.size() - 3);
  WriteText(m_data / "cut.ttp", std::string(bytes.begin(), bytes.end()));
  CTerrainArray terrain;
  m_app.AnswerFileDialogs({(m_data / "cut.ttp").string()});
  EXPECT_FALSE(OpenTerrainTypes(terrain));
  ASSERT_EQ(m_app.messages.size(), 1u);
  EXPECT_NE(m_app.messages[0].text.find("could not be read"), std::string::npos);
  EXPECT_TRUE(terrain.m_types.IsEmpty());
}

TEST_F(MapCommands, TheClipboardPastesCopiesAtTheClick) {
  CTerrainArray terrain;
  terrain.m_types.Add(Type("Marsh", 2));
  terrain.m_areas.Add(Triangle(0));
  TerrainClipboard clipboard;
  // Nothing has been copied yet, so there is nothing to paste. The copy after it fails because
  // (500, 500) lies outside the triangle, whereas at y = 10 the triangle spans x from 5 to 35 and
  // (20, 10) hits it.
  EXPECT_FALSE(clipboard.Paste(terrain, 100, 100));
  EXPECT_FALSE(clipboard.Copy(terrain, 500, 500));
  ASSERT_TRUE(clipboard.Copy(terrain, 20, 10));
  // The click is cut to whole numbers, 200 and 100, before the average is subtracted; rounding
  // 200.9 up would give 181 instead of 180.
  ASSERT_TRUE(clipboard.Paste(terrain, 200.9f, 100.2f));
  ASSERT_TRUE(clipboard.Paste(terrain, 200.9f, 100.2f));
  ASSERT_EQ(terrain.m_areas.GetSize(), 3);
  // Average (20, 13): moved by (180, 87).
  EXPECT_EQ(terrain.m_areas.GetAt(1)->GetPoints()[0], (CPoint{180, 87}));
  // Both pastes land on the same points, so the first one did not move the shape held by the
  // clipboard.
  EXPECT_EQ(terrain.m_areas.GetAt(1)->GetPoints(), terrain.m_areas.GetAt(2)->GetPoints());
  // The moved corners are (180, 87), (220, 87) and (200, 127), so this point lies just inside the
  // upper edge.
  EXPECT_TRUE(terrain.m_areas.GetAt(2)->ContainsPoint(200, 95));
}

// The whole command: the data chosen, the map placed, both pictures and the
// map written where the dialogs said; the document is not involved.
TEST_F(MapCommands, NewElevationMapWritesThePicturesAndTheMap) {
  // The values climb by one for each column or row and start again after 899, so the contours have
  // a slope to follow.
  const std::vector<uint8_t> xdm =
      MakeXdm(-360000, 108000, 0, 900, [](int c, int r) { return (c + r) % 900; });
  WriteText(m_data / "area.xdm", std::string(xdm.begin(), xdm.end()));
  // The queued answers keep a pointer to this object, so it has to live until the command has
  // returned.
  ImportScript dialogs;
  dialogs.edit = [](DialogController& d) {
    d.SetControlText(CMapProductionDialog::kWidth, "400");
    d.SetControlText(CMapProductionDialog::kHeight, "300");
  };
  dialogs.Queue(m_app);
  // Dialog 102 and the chooser (cancelled), then the contour interval and
  // the line thickness.
  m_app.AnswerDialogs({MapAuthoringApp::Enter(CContourIntervalDialog::kInterval, "2"), m_app.Number("1")});
  m_app.AnswerFileDialogs({(m_data / "area.xdm").string(), (m_data / "c.bmp").string(),
                           (m_data / "k.bmp").string(), (m_data / "area.emp").string()});
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  ASSERT_TRUE(NewElevationMapCommand(&dc));
  // The empty title is the region chooser's, shown second.
  EXPECT_EQ(m_app.dialogsRun,
            (std::vector<std::string>{"Map Production Information", "", "Contour Interval", "Enter Number"}));
  EXPECT_TRUE(fs::exists(m_data / "c.bmp"));
  EXPECT_TRUE(fs::exists(m_data / "k.bmp"));
  CElevationMap loaded;
  // The bare name is enough because the file was written into the data folder. The size read back
  // is the one typed into the first dialog.
  ASSERT_EQ(loaded.LoadFile("area.emp"), 1);
  EXPECT_EQ(loaded.m_width, 400);
  EXPECT_EQ(loaded.m_height, 300);
}

}  // namespace
}  // namespace qor::testing
