// The builder's operations on a game map over the small map set: the three
// pictures, Edit Game Map, the save's order, the AI help map commands and
// the export.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "common/dialogs/file_set_dialogs.h"
#include "display/bitmap_image.h"
#include "display/dc.h"
#include "display/gdi_objects.h"
#include "display/screen.h"
#include "display/sprite_sheet.h"
#include "display/surface.h"
#include "display/tile_map.h"
#include "model/battlefield/dx_convert_builder.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/tile_size_dialog.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

constexpr COLORREF kRed = RGB(0xC0, 0, 0);  // slot 1 of the colour sheet

class GameMapBuilder : public ::testing::Test {
 protected:
  // Members are built in the order declared: app first, then its temporary base, then the map set
  // made from app. The builder flag is set before any map is loaded.
  GameMapBuilder() : base(app.UseTempBase()), set(app) {
    app.State().builder = true;
    screen.Create(400, 300);
  }
  // LoadFile reads the manifest with the names of the parts; LoadParts then loads the parts
  // themselves, so it comes second.
  void Load() {
    ASSERT_TRUE(map.LoadFile("small.gmp"));
    ASSERT_TRUE(map.LoadParts(&screen));
  }
  // The pixel at actual size (one tile pixel a screen pixel).
  COLORREF Shown(int x, int y) {
    // Scale 1 undoes the zoom, so x and y are also tile pixels while the view is unscrolled. The
    // green fill shows up wherever the map draws nothing.
    map.GetTileMap()->m_scale = 1.0f;
    screen.GetBackBuffer()->Fill(RGB(0, 255, 0));
    map.Draw(screen.GetBackBuffer(), 0);
    return screen.GetBackBuffer()->GetPixel(x, y);
  }
  // An Edit Game Map answer: the fields changed as given, then OK.
  static FakeApp::DialogAnswer Edit(std::function<void(CEditGameMapDialog&)> change) {
    // The fields are read from the controls, changed and written back, because OK reads the
    // controls again and a change left only in the fields would be lost. The change is captured by
    // value, since the answer runs after this function has returned.
    return [change](DialogController& d) {
      auto& dlg = dynamic_cast<CEditGameMapDialog&>(d);
      dlg.UpdateData(true);
      change(dlg);
      dlg.UpdateData(false);
      d.PressOK();
    };
  }

  MapAuthoringApp app;
  std::filesystem::path base;
  SmallMapSet set;
  CScreen screen;
  CQorGameMap map;
};

// Colour, contour, and the contour drawn over the colour with the
// background colour of the settings left out.
TEST_F(GameMapBuilder, TheThreePicturesWithTheContourKeyedByTheSetting) {
  // Three times 255 makes white the key colour. The two points tell the pictures apart: (50, 20)
  // is white background on the contour sheet and (50, 50) is black there.
  app.GetSettings().Set("[contour map background red]", "255");
  app.GetSettings().Set("[contour map background green]", "255");
  app.GetSettings().Set("[contour map background blue]", "255");
  Load();
  EXPECT_EQ(Shown(50, 20), kRed);
  EXPECT_EQ(Shown(50, 50), kRed);
  ASSERT_TRUE(map.SetDisplayMode(CQorGameMap::kContour, &screen));
  EXPECT_EQ(Shown(50, 20), RGB(255, 255, 255));
  EXPECT_EQ(Shown(50, 50), RGB(0, 0, 0));
  ASSERT_TRUE(map.SetDisplayMode(CQorGameMap::kContourOverColour, &screen));
  EXPECT_EQ(Shown(50, 20), kRed);  // the white background is the key
  EXPECT_EQ(Shown(50, 50), RGB(0, 0, 0));
  // The mode is already in force, so there is nothing to switch and the call answers false.
  EXPECT_FALSE(map.SetDisplayMode(CQorGameMap::kContourOverColour, &screen));
  EXPECT_TRUE(app.fileDialogs.empty());
}

// In the builder a sheet that does not load is asked for again: Change
// Tile Size, then the file dialog; Cancel keeps the picture.
TEST_F(GameMapBuilder, AMissingSheetIsAskedForAndCancelKeepsThePicture) {
  Load();
  // The contour sheet is read only when its mode is asked for, so moving it after Load makes that
  // request fail.
  std::filesystem::rename(set.data / "small_contour.bmp", set.data / "moved.bmp");
  std::vector<std::string> labels;
  app.AnswerDialogs({[&](DialogController& d) {
    labels = {d.ControlText(CTileSizeDialog::kWidthLabel), d.ControlText(CTileSizeDialog::kHeightLabel),
              d.ControlText(CTileSizeDialog::kCountLabel)};
    EXPECT_EQ(d.ControlText(CTileSizeDialog::kWidth), "100");
    d.PressOK();
  }});
  app.AnswerFileDialogs({std::nullopt});
  CSpriteSheet* before = map.GetTileSheet();
  EXPECT_FALSE(map.SetDisplayMode(CQorGameMap::kContour, &screen));
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Tile width (pixels)", "Tile height (pixels)", "Number of Tiles"}));
  EXPECT_EQ(map.GetTileSheet(), before);
  EXPECT_EQ(map.GetDisplayMode(), CQorGameMap::kColour);

  app.AnswerFileDialogs({(set.data / "moved.bmp").string()});
  ASSERT_TRUE(map.SetDisplayMode(CQorGameMap::kContour, &screen));
  // The dialog gives a full path, but the map keeps only the file name.
  EXPECT_EQ(map.m_contourTileName, "moved.bmp");
  EXPECT_EQ(Shown(50, 50), RGB(0, 0, 0));
}

TEST_F(GameMapBuilder, EditWithUnchangedNamesReloadsNothingButResetsTheView) {
  Load();
  CSpriteSheet* sheet = map.GetTileSheet();
  CTileMap* tiles = map.GetTileMap();
  CElevationMap* elevation = map.GetElevationMap();
  tiles->SetScroll(40, 0);
  tiles->m_scale *= 2.0f;    // the user zoomed in
  elevation->m_width = 400;  // so the ratio comes out anew: 400 x 0.5 / 200
  app.AnswerDialogs({Edit([](CEditGameMapDialog&) {})});
  ASSERT_TRUE(map.EditParts(&screen));
  // Equal pointers show that the parts were kept, and not loaded again from the same names.
  EXPECT_EQ(map.GetTileSheet(), sheet);
  EXPECT_EQ(map.GetTileMap(), tiles);
  EXPECT_EQ(map.GetElevationMap(), elevation);
  EXPECT_FLOAT_EQ(map.GetMapTileRatio(), 1.0f);
  EXPECT_FLOAT_EQ(tiles->m_baseScale, 1.0f);
  EXPECT_FLOAT_EQ(tiles->m_scale, 2.0f);  // the zoom kept relative to the new ratio
  // The scroll of 40 set above is gone, while the doubled zoom survives as 1.0 x 2.
  EXPECT_EQ(map.GetScrollOriginX(), 0);
  EXPECT_EQ(map.GetDisplayMode(), CQorGameMap::kColour);
  EXPECT_TRUE(app.fileDialogs.empty());
  EXPECT_TRUE(app.messages.empty());
}

TEST_F(GameMapBuilder, EditCancelledChangesNothing) {
  Load();
  app.AnswerDialogs({[](DialogController& d) { d.PressCancel(); }});
  EXPECT_FALSE(map.EditParts(&screen));
  EXPECT_NE(map.GetElevationMap(), nullptr);
}

// An elevation name that does not load, Cancel in its file dialog: the
// map goes on without the elevation map it had.
TEST_F(GameMapBuilder, EditWithAnElevationMapThatDoesNotLoadDropsTheOldOne) {
  Load();
  app.AnswerDialogs({Edit([](CEditGameMapDialog& d) { d.m_elevationMap = "missing.emp"; })});
  app.AnswerFileDialogs({std::nullopt});
  ASSERT_TRUE(map.EditParts(&screen));
  ASSERT_EQ(app.messages.size(), 2u);
  EXPECT_EQ(app.messages[0].text, "The elevation file you chose is invalid.\r\nVerify the file name.");
  EXPECT_EQ(app.messages[0].icon, MsgIcon::Information);
  EXPECT_EQ(app.messages[1].text, "The map file you chose will not be loaded.");
  // There is no return to the old map: pointer and name are both cleared, and with no elevation
  // width to compare the ratio is 1.
  EXPECT_EQ(map.GetElevationMap(), nullptr);
  EXPECT_EQ(map.m_elevationName, "");
  EXPECT_FLOAT_EQ(map.GetMapTileRatio(), 1.0f);
}

// A changed colour sheet is loaded with the tile size entered, and drawn.
TEST_F(GameMapBuilder, EditTakesANewColourSheetWithItsTileSize) {
  Load();
  // 150 by 50 pixels make the three 50-pixel tiles that the tile size dialog is told about below.
  auto blue = std::make_unique<BitmapImage>(150, 50);
  // Bitmap pixels are 0xAARRGGBB, so this is opaque blue; as a COLORREF the same colour is RGB(0,
  // 0, 255).
  blue->Fill(0xFF0000FFu);
  mapgen::WriteBitmapFile(std::move(blue), (set.data / "blue.bmp").string());
  // The answers are used in order: first Edit Game Map, then Change Tile Size, which follows
  // because the sheet's name differs. No file dialog is needed, as blue.bmp exists.
  app.AnswerDialogs(
      {Edit([](CEditGameMapDialog& d) { d.m_colorTiles = "blue.bmp"; }), [](DialogController& d) {
         d.SetControlText(CTileSizeDialog::kWidth, "50");
         d.SetControlText(CTileSizeDialog::kHeight, "50");
         d.SetControlText(CTileSizeDialog::kCount, "3");
         d.PressOK();
       }});
  ASSERT_TRUE(map.EditParts(&screen));
  EXPECT_EQ(map.m_colourTileName, "blue.bmp");
  EXPECT_EQ(map.m_tileWidth, 50);
  // The tile map keeps its own pointer to the sheet and has to be moved to the new one.
  EXPECT_EQ(map.GetTileMap()->GetTileSheet(), map.GetTileSheet());
  EXPECT_EQ(Shown(20, 20), RGB(0, 0, 255));
}

TEST_F(GameMapBuilder, EditWithAnEmptyAIHelpMapNameKeepsTheCurrentOne) {
  Load();
  CAITerrainArray* ai = map.GetAIHelpMap();
  ASSERT_NE(ai, nullptr);
  app.AnswerDialogs({Edit([](CEditGameMapDialog& d) { d.m_aiHelpMap.clear(); })});
  ASSERT_TRUE(map.EditParts(&screen));
  EXPECT_EQ(map.GetAIHelpMap(), ai);
}

// --- saving -----------------------------------------------------------------------------

TEST_F(GameMapBuilder, SaveWritesTheElevationAndAIHelpMapsBeforeTheManifest) {
  Load();
  std::vector<std::string> written;
  // The observer refers to a local vector, so it is taken off again before the test ends.
  SetDataFileWriteObserver([&](const std::string& stored) { written.push_back(stored); });
  // An argument of 0 saves under the current name when there is one; 1, in a later test, asks for
  // a name.
  EXPECT_TRUE(map.SaveAs(0));
  SetDataFileWriteObserver(nullptr);
  // The parts go first, so the manifest is written only when the files it names are there.
  EXPECT_EQ(written, (std::vector<std::string>{"small.emp", "empty.aim", "small.gmp"}));
  EXPECT_TRUE(app.fileDialogs.empty());
}

// Still under its wildcard name: the Save As dialog once, Cancel writes
// nothing and leaves no empty manifest behind.
TEST_F(GameMapBuilder, SaveOfAnUnnamedMapAsksOnceAndCancelWritesNothing) {
  Load();
  // A name with a wildcard is no file name, so even SaveAs(0) has to ask.
  map.m_name = "*.gmp";
  std::vector<std::string> written;
  SetDataFileWriteObserver([&](const std::string& stored) { written.push_back(stored); });
  app.AnswerFileDialogs({std::nullopt});
  EXPECT_FALSE(map.SaveAs(0));
  SetDataFileWriteObserver(nullptr);
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "gmp");
  EXPECT_FALSE(app.fileDialogs[0].open);
  EXPECT_TRUE(written.empty());
  EXPECT_FALSE(std::filesystem::exists(set.data / "*.gmp"));
  const auto before = std::filesystem::file_size(set.data / "small.gmp");
  EXPECT_GT(before, 0u);
}

TEST_F(GameMapBuilder, SaveAsTakesTheNameChosen) {
  Load();
  app.AnswerFileDialogs({(set.data / "renamed.gmp").string()});
  ASSERT_TRUE(map.SaveAs(1));
  EXPECT_EQ(map.m_name, "renamed.gmp");
  CQorGameMap again;
  ASSERT_TRUE(again.LoadFile("renamed.gmp"));
  EXPECT_EQ(again.m_elevationName, "small.emp");
}

// --- the AI help map commands -----------------------------------------------------------------

TEST_F(GameMapBuilder, NewListAsksBeforeReplacingTheLoadedOne) {
  Load();
  CAITerrainArray* old = map.GetAIHelpMap();
  app.AnswerMessages({MsgResult::No});
  EXPECT_EQ(map.NewAIHelpMap(), nullptr);
  EXPECT_EQ(map.GetAIHelpMap(), old);
  EXPECT_EQ(app.messages.back().text,
            "This will destroy the currently loaded AI Help Map.\nDo you wish to continue?");
  EXPECT_EQ(app.messages.back().caption, "Warning!");
  app.AnswerMessages({MsgResult::Yes});
  CAITerrainArray* fresh = map.NewAIHelpMap();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetSize(), 0);
  EXPECT_EQ(map.m_aiHelpMapName, "");
}

TEST_F(GameMapBuilder, OpenReplacesOnlyAfterYes) {
  Load();
  CAITerrainArray* old = map.GetAIHelpMap();
  // One file and one message answer for each of the two calls; only the second may replace the
  // list.
  app.AnswerFileDialogs({(set.data / "wall.aim").string(), (set.data / "wall.aim").string()});
  app.AnswerMessages({MsgResult::No, MsgResult::Yes});
  EXPECT_FALSE(map.OpenAIHelpMap());
  EXPECT_EQ(map.GetAIHelpMap(), old);
  ASSERT_TRUE(map.OpenAIHelpMap());
  EXPECT_EQ(map.GetAIHelpMap()->GetSize(), 2);
  EXPECT_EQ(map.m_aiHelpMapName, "wall.aim");
  EXPECT_EQ(
      app.messages[0].text,
      "There is already an AI Help Map loaded.\nThis will destroy the current AI Help Map.\nDo you wish "
      "to continue?");
  // A damaged file is reported and changes nothing.
  WriteBytes(set.data / "bad.aim", {1, 2, 3});
  app.AnswerFileDialogs({(set.data / "bad.aim").string()});
  // The wall list is kept to compare: a file that fails to load must not have replaced it.
  CAITerrainArray* wall = map.GetAIHelpMap();
  EXPECT_FALSE(map.OpenAIHelpMap());
  EXPECT_EQ(map.GetAIHelpMap(), wall);
  EXPECT_EQ(app.messages.back().icon, MsgIcon::Error);
}

TEST_F(GameMapBuilder, SaveAIHelpMapUnderItsNameOrAnother) {
  Load();
  ASSERT_TRUE(map.SaveAIHelpMap(false));
  EXPECT_TRUE(app.fileDialogs.empty());
  app.AnswerFileDialogs({(set.data / "copy.aim").string()});
  ASSERT_TRUE(map.SaveAIHelpMap(true));
  EXPECT_EQ(map.m_aiHelpMapName, "copy.aim");
  // Equal bytes under two names also show that the file does not contain its own name.
  EXPECT_EQ(ReadBytes(set.data / "copy.aim"), ReadBytes(set.data / "empty.aim"));
  CQorGameMap none;
  EXPECT_FALSE(none.SaveAIHelpMap(false));
}

TEST_F(GameMapBuilder, AutoGenerateNeedsTheElevationMapAndSearchesOnlyWithATileMap) {
  CQorGameMap bare;
  EXPECT_FALSE(bare.AutoGenerateAIHelpMap(0));
  Load();
  app.AnswerMessages({MsgResult::Yes});
  // Starting from an empty list makes the one entry below the work of the generator. The
  // replacement question needs a Yes, since Load already brought in a list.
  map.NewAIHelpMap();
  ASSERT_TRUE(map.AutoGenerateAIHelpMap(0));
  ASSERT_EQ(map.GetAIHelpMap()->GetSize(), 1);
  EXPECT_EQ(map.GetAIHelpMap()->GetAt(0)->GetTypeId(), CAITerrain::kImpassibleMap);
  EXPECT_EQ(app.waits, std::vector<std::string>{"Analyzing Impassible Terrain"});
}

// --- the export ---------------------------------------------------------------------------

// The export is the sheet's tiles where the tile map puts them, with the
// terrain drawn over them at the map's ratio.
TEST_F(GameMapBuilder, ExportIsTheTileAssemblyWithTheTerrainOverIt) {
  Load();
  ASSERT_TRUE(map.SetDisplayMode(CQorGameMap::kContourOverColour, &screen));  // colour tiles all the same
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap exported;
  ASSERT_TRUE(map.ComposeMapPicture(&dc, &exported));

  BitmapImage sheet;
  ASSERT_TRUE(sheet.Load((set.data / "small_colour.bmp").string()));
  CDC expectedDc;
  CBitmap expected;
  ASSERT_TRUE(expectedDc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(expected.CreateCompatibleBitmap(&expectedDc, 200, 100));
  // The sheet slots of the two map tiles, left to right. Column 25 of the second tile comes from
  // sheet column 2 * 100 + 25 = 225.
  const int cells[2] = {1, 2};
  for (int c = 0; c < 2; ++c)
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        expected.GetImage()->Row(y)[c * 100 + x] = sheet.Row(y)[cells[c] * 100 + x];
  expectedDc.SelectObject(&expected);
  // The expected picture borrows the terrain's own drawing, after the tiles so that it lies over
  // them; the test is about composition, not about how terrain looks.
  map.GetElevationMap()->GetTerrain()->DrawToDC(&expectedDc, map.GetElevationMap(), map.GetMapTileRatio());

  const BitmapImage& got = *exported.GetImage();
  ASSERT_EQ(got.Width(), 200);
  ASSERT_EQ(got.Height(), 100);
  // Counting the differences gives one failure with a number instead of up to 20000 of them.
  int differing = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) differing += got.Row(y)[x] != expected.GetImage()->Row(y)[x];
  EXPECT_EQ(differing, 0);
  // If both pictures lacked the terrain they would also compare equal, so one forest pixel is
  // checked against the bare sheet.
  EXPECT_NE(got.Row(75)[125], sheet.Row(75)[200 + 25]);  // the forest is drawn over the tiles
  exported.SavePng((base / "export.png").string());
}

TEST_F(GameMapBuilder, ExportWritesA24BitBitmapWhereTheDialogSays) {
  Load();
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  const std::string out = (base / "export.bmp").string();
  app.AnswerFileDialogs({out});
  // The result is 0 both here and after Cancel below, so the file itself has to show what
  // happened.
  EXPECT_EQ(map.ExportMap(&dc), 0);
  const std::vector<uint8_t> bytes = ReadBytes(out);
  // The file header has 14 bytes and the info header 40, which makes 54; offsets 28 and 30 lie in
  // the info header, low byte first.
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes[28], 24);  // bits per pixel
  EXPECT_EQ(bytes[30], 0);   // uncompressed
  BitmapImage read;
  ASSERT_TRUE(ReadPictureBmp(out, &read));
  EXPECT_EQ(read.Width(), 200);
  EXPECT_EQ(ColorOf(read.Row(10)[50]), kRed);
  // Cancel in the save dialog writes nothing.
  std::filesystem::remove(out);
  // No answer is queued any more, which the dialog takes as Cancel.
  EXPECT_EQ(map.ExportMap(&dc), 0);
  EXPECT_FALSE(std::filesystem::exists(out));
}

// --- round trips ------------------------------------------------------------------------

TEST_F(GameMapBuilder, FilesTheBuilderWritesLoadInTheGameAndStoreBackByteForByte) {
  Load();
  app.AnswerMessages({MsgResult::Yes});
  map.NewAIHelpMap();
  // One generated entry and the route added by hand make the two entries counted after loading.
  ASSERT_TRUE(map.AutoGenerateAIHelpMap(0));
  auto route = std::make_unique<CAITerrainRoute>();
  route->m_points = {{1, 2, 30, 0}, {50, 60, 30, 0}};
  route->m_flags = 3;
  map.GetAIHelpMap()->Add(std::move(route));
  // New names for manifest and list keep the set's own two files as they were.
  map.m_name = "built.gmp";
  map.GetAIHelpMap()->SetName("built.aim");
  ASSERT_TRUE(map.SaveAs(0));

  // The second half runs with the builder flag off, as the game does, on the files just built.
  app.State().builder = false;
  CQorGameMap game;
  ASSERT_TRUE(game.LoadFile("built.gmp"));
  ASSERT_TRUE(game.LoadParts(&screen));
  ASSERT_EQ(game.GetAIHelpMap()->GetSize(), 2);
  ASSERT_TRUE(game.SaveFile("again.gmp"));
  // The list is stored under another path but keeps its name built.aim, since the manifest names
  // it and has to come out the same.
  ASSERT_TRUE(game.GetAIHelpMap()->StoreFile((set.data / "again.aim").string()));
  EXPECT_EQ(ReadBytes(set.data / "again.gmp"), ReadBytes(set.data / "built.gmp"));
  EXPECT_EQ(ReadBytes(set.data / "again.aim"), ReadBytes(set.data / "built.aim"));
}

}  // namespace
}  // namespace qor::testing
