#include "model/battlefield/game_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "common/geometry.h"
#include "display/screen.h"
#include "display/sprite_sheet.h"
#include "tests/model/battlefield/game_map_fixture.h"

namespace {

using qor::MsgResult;
using qor::testing::FakeApp;
using qor::testing::ReadBytes;
using qor::testing::SmallMapSet;
using qor::testing::WriteBytes;

class GameMapTest : public ::testing::Test {
 protected:
  GameMapTest() : base(app.UseTempBase()), set(app) { screen.Create(400, 300); }

  // The manifest, then its parts.
  int Load(CQorGameMap& map, const std::string& name = "small.gmp") {
    if (!map.LoadFile(name)) return -1;
    return map.LoadParts(&screen);
  }
  std::vector<std::string> DialogExtensions() const {
    std::vector<std::string> out;
    for (const auto& d : app.fileDialogs) out.push_back(d.defaultExt);
    return out;
  }

  FakeApp app;
  std::filesystem::path base;
  SmallMapSet set;
  CScreen screen;
};

TEST_F(GameMapTest, ManifestBytesAndRoundTrip) {
  CQorGameMap map;
  map.m_tileWidth = 100;
  map.m_tileHeight = -2;
  map.m_tileCount = 3;
  map.m_colourTileName = "c.bmp";
  map.m_tileMapName = "t.map";
  map.m_elevationName = "e.emp";
  map.m_contourTileName = "k.bmp";
  map.m_sixthName = "6";
  map.m_aiHelpMapName = "a.aim";
  map.m_name = "m.gmp";
  ASSERT_TRUE(map.SaveFile("m.gmp"));
  std::vector<uint8_t> expected = {0x64, 0x00, 0xFE, 0xFF, 0x03, 0x00, 5,   'c', '.', 'b', 'm',
                                   'p',  5,    't',  '.',  'm',  'a',  'p', 5,   'e', '.', 'e',
                                   'm',  'p',  5,    'k',  '.',  'b',  'm', 'p', 1,   '6', 5,
                                   'a',  '.',  'a',  'i',  'm',  5,    'm', '.', 'g', 'm', 'p'};
  EXPECT_EQ(ReadBytes(set.data / "m.gmp"), expected);

  CQorGameMap loaded;
  ASSERT_EQ(loaded.LoadFile("M.GMP"), 1);
  EXPECT_EQ(loaded.m_tileHeight, -2);
  EXPECT_EQ(loaded.m_sixthName, "6");
  EXPECT_EQ(loaded.m_name, "m.gmp");

  // A damaged manifest is reported and changes nothing.
  for (size_t cut : {size_t(0), size_t(5), size_t(20), expected.size() - 1}) {
    WriteBytes(set.data / "cut.gmp", std::vector<uint8_t>(expected.begin(), expected.begin() + long(cut)));
    CQorGameMap target;
    app.messages.clear();
    EXPECT_EQ(target.LoadFile("cut.gmp"), 0) << cut;
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].caption, "Error!");
    EXPECT_NE(app.messages[0].text.find("cut.gmp"), std::string::npos);
    EXPECT_EQ(target.m_name, "*.gmp");
    EXPECT_EQ(target.m_tileWidth, 0);
  }
  EXPECT_EQ(CQorGameMap().LoadFile("absent.gmp"), 0);
}

TEST_F(GameMapTest, LoadsEveryPart) {
  CQorGameMap map;
  ASSERT_EQ(Load(map), 1);
  EXPECT_TRUE(app.fileDialogs.empty());
  ASSERT_NE(map.GetTileMap(), nullptr);
  ASSERT_NE(map.GetElevationMap(), nullptr);
  ASSERT_NE(map.GetAIHelpMap(), nullptr);
  EXPECT_EQ(map.m_aiHelpMapName, "empty.aim");
  EXPECT_FLOAT_EQ(map.GetMapTileRatio(), 0.5f);  // 200 x 0.5 / 200 tile-map pixels
  EXPECT_FLOAT_EQ(map.GetZoomFactor(), 1.0f);
  EXPECT_EQ(map.GetDisplayMode(), CQorGameMap::kColour);
  CRect r;
  ASSERT_EQ(map.GetMapRect(&r), 1);
  EXPECT_EQ(r, (CRect{0, 0, 100, 50}));
}

// Each dialog of the loading sequence, cancelled or answered.
TEST_F(GameMapTest, CancelAtEachPart) {
  struct Case {
    const char* what;
    const char* missing;  // the part file removed
    std::vector<std::optional<std::string>> answers;
    int result;
    std::vector<std::string> dialogs;
    bool elevation;
  };
  const std::string data = set.data.string() + "/";
  const Case cases[] = {
      {"colour sheet, Cancel", "small_colour.bmp", {std::nullopt}, 0, {"bmp"}, false},
      {"colour sheet, another file", "small_colour.bmp", {data + "other.bmp"}, 1, {"bmp"}, true},
      {"tile map, Cancel", "small.map", {std::nullopt}, 0, {"map"}, false},
      {"tile map, wrong then Cancel",
       "small.map",
       {data + "nothing.map", std::nullopt},
       0,
       {"map", "map"},
       false},
      {"AI help map, Cancel", "empty.aim", {std::nullopt}, 0, {"aim"}, false},
      {"elevation, Cancel: no elevation", "small.emp", {std::nullopt}, 1, {"emp"}, false},
      {"elevation, another file", "small.emp", {data + "other.emp"}, 1, {"emp"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the full set, with one part moved away.
    SmallMapSet fresh(app);
    std::filesystem::rename(set.data / c.missing,
                            set.data / ("other" + std::filesystem::path(c.missing).extension().string()));
    app.fileDialogs.clear();
    for (const auto& a : c.answers) app.AnswerFileDialogs({a});
    CQorGameMap map;
    EXPECT_EQ(Load(map), c.result);
    EXPECT_EQ(DialogExtensions(), c.dialogs);
    EXPECT_EQ(map.GetElevationMap() != nullptr, c.elevation);
    if (c.result == 0) {
      // Nothing half-loaded.
      EXPECT_EQ(map.GetTileMap(), nullptr);
      EXPECT_EQ(map.GetTileSheet(), nullptr);
      EXPECT_EQ(map.GetAIHelpMap(), nullptr);
    } else {
      EXPECT_NE(map.GetTileMap(), nullptr);
    }
    if (c.result == 1 && !c.elevation) {
      // A map without elevation: ratio 1, no position text, no grid.
      EXPECT_EQ(map.m_elevationName, "");
      EXPECT_FLOAT_EQ(map.GetMapTileRatio(), 1.0f);
      EXPECT_EQ(map.MapPositionText(10, 10), "");
      EXPECT_EQ(map.IsPositionBlocked(-5, -5, nullptr, 1, 0, 0), 0);
    }
    if (std::string(c.what) == "colour sheet, another file") {
      EXPECT_EQ(map.m_colourTileName, "other.bmp");  // the name actually opened, without its folder
    }
    std::filesystem::remove(set.data / ("other" + std::filesystem::path(c.missing).extension().string()));
  }
}

TEST_F(GameMapTest, ReplacingTheAIHelpMapAsksFirst) {
  CQorGameMap map;
  ASSERT_EQ(Load(map), 1);
  CTileMap* tiles = map.GetTileMap();
  app.AnswerMessages({MsgResult::No});
  EXPECT_EQ(map.LoadParts(&screen), 0);
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text,
            "This operation will erase the currently loaded AI Help Map.\nDo you wish to continue?");
  EXPECT_EQ(app.messages[0].caption, "Warning!");
  EXPECT_EQ(app.messages[0].buttons, qor::MsgButtons::YesNo);
  EXPECT_EQ(app.messages[0].icon, qor::MsgIcon::Warning);
  EXPECT_EQ(map.GetTileMap(), tiles);  // the old parts stay

  app.AnswerMessages({MsgResult::No});
  EXPECT_EQ(map.LoadAIHelpMap("wall.aim"), 0);
  EXPECT_EQ(map.GetAIHelpMap()->GetSize(), 0);
  app.AnswerMessages({MsgResult::Yes});
  EXPECT_EQ(map.LoadAIHelpMap("WALL.aim"), 1);
  EXPECT_EQ(map.GetAIHelpMap()->GetSize(), 2);
  EXPECT_EQ(map.m_aiHelpMapName, "WALL.aim");
}

TEST_F(GameMapTest, DamagedPartsFailWithAMessage) {
  struct Case {
    const char* file;
    const char* what;
  };
  for (const Case& c : {Case{"small.emp", "elevation map"}, Case{"empty.aim", "AI Help Map"}}) {
    SCOPED_TRACE(c.file);
    SmallMapSet fresh(app);
    std::vector<uint8_t> bytes = ReadBytes(set.data / c.file);
    bytes.resize(bytes.size() / 2 + 1);
    WriteBytes(set.data / c.file, bytes);
    app.messages.clear();
    CQorGameMap map;
    EXPECT_EQ(Load(map), 0);
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].caption, "Error!");
    EXPECT_EQ(
        app.messages[0].text.rfind(std::string("The ") + c.what + " file \"" + c.file + "\" is damaged", 0),
        0u)
        << app.messages[0].text;
    EXPECT_EQ(map.GetTileMap(), nullptr);
    EXPECT_EQ(map.GetElevationMap(), nullptr);
  }
}

TEST_F(GameMapTest, TilesBeyondTheSheetAreReportedAndDrawnBlack) {
  set.WriteTileMap("small.map", 2, 1, {7, 2});  // the sheet holds tiles 0..2
  CQorGameMap map;
  ASSERT_EQ(Load(map), 1);
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].caption, "Warning!");
  EXPECT_EQ(
      app.messages[0].text,
      "The tile map \"small.map\" names tile 7, but the tile sheet \"small_colour.bmp\" holds only 3 tiles.\n"
      "1 cells are drawn black.");
  EXPECT_EQ(map.GetTileMap()->GetCell(0, 0), CTileMap::kBlackCell);
  map.Zoom(1, nullptr);  // one view pixel per tile-map pixel
  screen.GetBackBuffer()->Fill(RGB(255, 255, 255));
  map.Draw(screen.GetBackBuffer(), 0);
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(50, 50), RGB(0, 0, 0));
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(190, 10), RGB(0, 0, 0xC0));  // clear of the terrain areas

  // A ".map" whose size disagrees with the file does not load: asked for again.
  std::vector<uint8_t> bytes = ReadBytes(set.data / "small.map");
  bytes.resize(bytes.size() - 2);
  WriteBytes(set.data / "small.map", bytes);
  CQorGameMap short_;
  app.AnswerFileDialogs({std::nullopt});
  EXPECT_EQ(Load(short_), 0);
  EXPECT_EQ(DialogExtensions(), std::vector<std::string>{"map"});
}

TEST_F(GameMapTest, ZoomSteps) {
  CQorGameMap map;
  ASSERT_EQ(Load(map), 1);
  const float r = map.GetMapTileRatio();
  struct Case {
    const char* what;
    std::vector<int> steps;  // from actual size
    float zoom;              // times R
    int limit;               // of the last step
  };
  const Case cases[] = {
      {"one doubling", {1}, 2, 0},
      {"two doublings", {1, 5}, 4, 0},
      {"three doublings reach the largest", {1, 1, 1}, 8, 1},
      {"a fourth stays there", {1, 1, 1, 1}, 8, 1},
      {"one halving", {0}, 0.5f, 0},
      {"two halvings reach the smallest", {0, -1}, 0.25f, -1},
      {"a third stays there", {0, 0, -7}, 0.25f, -1},
      {"largest", {99}, 8, 1},
      {"smallest", {-99}, 0.25f, -1},
      {"actual size", {99, -88}, 1, 0},
      {"down from the largest", {99, 0}, 4, 0},
  };
  for (const Case& c : cases) {
    map.Zoom(-88, nullptr);
    int limit = 42;
    for (int step : c.steps) EXPECT_EQ(map.Zoom(step, &limit), 1);
    EXPECT_FLOAT_EQ(map.GetTileMap()->m_scale, c.zoom * r) << c.what;
    EXPECT_FLOAT_EQ(map.GetZoomFactor(), c.zoom) << c.what;
    EXPECT_EQ(limit, c.limit) << c.what;
  }
}

TEST_F(GameMapTest, Conversions) {
  CQorGameMap map;
  ASSERT_EQ(Load(map), 1);
  struct Case {
    int zoomStep;          // from actual size
    int scrollX, scrollY;  // map-bitmap pixels
    int px, py;            // map-bitmap pixel
    int vx, vy;            // its view pixel
    int backX, backY;      // the view pixel back
  };
  // R = 0.5: a scroll of (s) map-bitmap pixels is 2s tile-map pixels, and
  // comes back as trunc(2s x 0.5).
  const Case cases[] = {
      {-88, 0, 0, 10, 20, 10, 20, 10, 20},   {1, 0, 0, 10, 20, 20, 40, 10, 20},  // zoom 2
      {99, 30, 10, 40, 25, 80, 120, 40, 25},                                     // zoom 8
      {99, 30, 10, 29, 9, -7, -7, 30, 10},  // left of and above the view: -7.5 truncates to -7
      {-99, 0, 0, 7, 3, 2, 1, 8, 4},        // zoom 0.25: 7 x 0.25 + 0.5 -> 2, back 2 / 0.25 = 8
      {0, 0, 0, 3, 5, 2, 3, 4, 6},          // zoom 0.5
  };
  for (const Case& c : cases) {
    map.Zoom(-88, nullptr);
    map.Zoom(c.zoomStep, nullptr);
    map.ScrollToMapPixel(c.scrollX, c.scrollY);
    EXPECT_EQ(map.GetScrollOriginX(), c.scrollX);
    EXPECT_EQ(map.GetScrollOriginY(), c.scrollY);
    int vx, vy, px, py;
    map.MapPixelToView(c.px, c.py, &vx, &vy);
    EXPECT_EQ(vx, c.vx) << c.zoomStep << " " << c.px;
    EXPECT_EQ(vy, c.vy) << c.zoomStep << " " << c.py;
    map.ViewToMapPixel(vx, vy, &px, &py);
    EXPECT_EQ(px, c.backX) << c.zoomStep;
    EXPECT_EQ(py, c.backY) << c.zoomStep;
  }
  // Points however far off the map saturate inside the drawing-safe range.
  map.Zoom(99, nullptr);
  for (int p : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    int vx, vy;
    map.MapPixelToView(p, p, &vx, &vy);
    EXPECT_EQ(std::abs(vx), qor::kViewCoordLimit);
    EXPECT_EQ(std::abs(vy), qor::kViewCoordLimit);
  }
  // The visible part at zoom 2 from (5, 5): the 400 x 300 view shows 200 x 150 pixels.
  map.Zoom(-88, nullptr);
  map.Zoom(1, nullptr);
  map.ScrollToMapPixel(5, 5);
  CRect visible;
  map.GetVisibleMapRect(&visible);
  EXPECT_EQ(visible.left, map.GetScrollOriginX());
  EXPECT_EQ(visible.right - visible.left, 200);
  EXPECT_EQ(visible.bottom - visible.top, 150);
  // The map fits the view at zoom 1: the scroll is clamped to the origin.
  map.Zoom(-88, nullptr);
  map.ScrollToMapPixel(50, 50);
  EXPECT_EQ(map.GetScrollOriginX(), 0);

  // Without a tile map name the origin is not set.
  map.m_tileMapName.clear();
  EXPECT_EQ(map.GetScrollOriginX(), -99);
  EXPECT_EQ(map.GetScrollOriginY(), -99);
}

TEST_F(GameMapTest, PositionText) {
  CQorGameMap map;
  ASSERT_EQ(Load(map), 1);
  struct Case {
    int px, py;
    const char* text;
  };
  // Pixel (px, py) is the map position (2 px, 100 - 2 py); the origin is NV 4150 2870.
  const Case cases[] = {
      {10, 10, "NV41702950       ALT  123"},               // open ground: no trailing blanks
      {60, 40, "NV42702890       ALT  123       Forest"},  // (120, 20)
      {85, 15, "NV43202940       ALT  123       House"},   // (170, 70)
      {0, 50, "NV41502870       ALT  123"},                // the south-west corner
      {100, 0, "NV43502970       ALT  -99"},               // the far corner is on the map, past the last post
      {101, 0, "Off of map"},
      {0, 51, "Off of map"},
  };
  for (const Case& c : cases) EXPECT_EQ(map.MapPositionText(c.px, c.py), c.text) << c.px << "," << c.py;
}

TEST_F(GameMapTest, DisplayModesAndPens) {
  CQorGameMap map;
  ASSERT_EQ(Load(map), 1);
  CTerrainType* forest = map.GetElevationMap()->GetTerrain()->m_types.GetAt(0);
  EXPECT_EQ(map.SetDisplayMode(CQorGameMap::kColour, &screen), 0);           // the same mode
  EXPECT_EQ(map.GetOverlayPen(0), map.GetPen(CQorGameMap::kPenHeavyGreen));  // appearance 1

  EXPECT_EQ(map.SetDisplayMode(CQorGameMap::kContour, &screen), 1);
  EXPECT_FALSE(forest->IsColourPatternActive());
  EXPECT_EQ(map.SetDisplayMode(CQorGameMap::kContourOverColour, &screen), 1);
  EXPECT_NE(map.GetTileSheet()->GetImageName().find("small_colour"), std::string::npos);

  // A contour sheet that does not load keeps the old picture, without a message.
  std::filesystem::remove(set.data / "small_contour.bmp");
  CSpriteSheet* before = map.GetTileSheet();
  EXPECT_EQ(map.SetDisplayMode(CQorGameMap::kContour, &screen), 0);
  EXPECT_EQ(map.GetTileSheet(), before);
  EXPECT_EQ(map.GetDisplayMode(), CQorGameMap::kContourOverColour);
  EXPECT_EQ(map.SetDisplayMode(CQorGameMap::kColour, &screen), 1);
  EXPECT_TRUE(forest->IsColourPatternActive());
  EXPECT_TRUE(app.messages.empty());

  // Dark overlay pens on rocky, grassland and frozen colour maps.
  map.GetElevationMap()->m_appearance = 3;
  EXPECT_EQ(map.GetOverlayPen(0), map.GetPen(CQorGameMap::kPenHeavyBlack));
  EXPECT_EQ(map.GetOverlayPen(1), map.GetPen(CQorGameMap::kPenLightGrey));
  EXPECT_EQ(map.GetOverlayPen(2), nullptr);
  EXPECT_EQ(map.GetGraphicsPen(0, 0)->GetWidth(), 1);
  EXPECT_EQ(map.GetGraphicsPen(9, 1)->GetWidth(), 4);
}

// The zoom levels switch between the colour picture and contour over colour:
// the sheets the map holds serve again, keyed as before, rather than being
// read from their files at every switch.
TEST_F(GameMapTest, DisplayModesSwitchingBackUseTheSheetsHeld) {
  CQorGameMap map;
  ASSERT_EQ(Load(map), 1);
  CSpriteSheet* colour = map.GetTileSheet();
  ASSERT_NE(colour, nullptr);
  ASSERT_EQ(map.SetDisplayMode(CQorGameMap::kContourOverColour, &screen), 1);
  EXPECT_EQ(map.GetTileSheet(), colour);
  EXPECT_EQ(map.GetTileMap()->GetTileSheet(), colour);
  ASSERT_EQ(map.SetDisplayMode(CQorGameMap::kColour, &screen), 1);
  EXPECT_EQ(map.GetTileSheet(), colour);

  ASSERT_EQ(map.SetDisplayMode(CQorGameMap::kContourOverColour, &screen), 1);
  EXPECT_EQ(map.GetTileSheet(), colour);
  // The contour sheet shown alone is the map's tile sheet: read from its
  // file, which must be there.
  ASSERT_EQ(map.SetDisplayMode(CQorGameMap::kContour, &screen), 1);
  EXPECT_NE(map.GetTileSheet()->GetImageName().find("small_contour"), std::string::npos);
  std::filesystem::remove(set.data / "small_colour.bmp");
  EXPECT_EQ(map.SetDisplayMode(CQorGameMap::kColour, &screen), 0);
  EXPECT_EQ(map.GetDisplayMode(), CQorGameMap::kContour);
  EXPECT_TRUE(app.messages.empty());
}

TEST_F(GameMapTest, GraphicsPensTakeTheSettings) {
  {
    CQorGameMap map;
    EXPECT_EQ(map.GetGraphicsColor(0), RGB(17, 114, 181));
    EXPECT_EQ(map.GetGraphicsColor(1), RGB(160, 60, 93));
  }
  app.GetSettings().Set("[maneuver graphics red]", "200");
  app.GetSettings().Set("[SITTEMP graphics blue]", "17");
  CQorGameMap map;
  EXPECT_EQ(map.GetGraphicsColor(0), RGB(200, 114, 181));
  EXPECT_EQ(map.GetGraphicsColor(1), RGB(160, 60, 17));
  EXPECT_EQ(map.GetGraphicsPen(3, 1)->GetColor(), RGB(160, 60, 17));
}

TEST_F(GameMapTest, SyncMessagesOf36BytesAndMoreApply) {
  struct Recorder : qor::MapSyncMessage {
    void ApplyTo(CQorGameMap* map, int flag) override {
      ++applied;
      EXPECT_EQ(flag, 0);
      target = map;
    }
    int applied = 0;
    CQorGameMap* target = nullptr;
  } message;
  CQorGameMap map;
  map.ApplySyncMessage(&message, 35);
  map.ApplySyncMessage(nullptr, 64);
  EXPECT_EQ(message.applied, 0);
  map.ApplySyncMessage(&message, 36);
  EXPECT_EQ(message.applied, 1);
  EXPECT_EQ(message.target, &map);
}

}  // namespace
