// The Map menu's game-map commands on the builder's document: DX Convert
// from pictures made here, the saves under a protected name, and the AI
// help map commands' effect on the document.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "builder/app/protect_list.h"
#include "builder/app/qorsmith_doc.h"
#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/tile_map.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/dx_convert_builder.h"
#include "model/battlefield/game_map.h"
#include "tests/display/display_test_util.h"
#include "tests/model/battlefield/game_map_fixture.h"

namespace qor::testing {
namespace {

// The builder's application with the Vantage Suite's protected names.
class ProtectingApp : public FakeApp {
 public:
  // Answers from the real list lookup, so a test changes the outcome by filling lists and setting
  // vantageSuite. The flag starts off and the lists start without the test's names.
  bool IsProtectedSaveName(ProtectKind kind, const std::string& name) override {
    return qor::IsProtectedSaveName(lists, vantageSuite, kind, name);
  }
  ProtectLists lists;
  bool vantageSuite = false;
};

// Member order matters here. The constructor builds base and set from app, so app has to be
// declared before both. Destruction runs in reverse, so the document goes first, while the screen,
// the files and the application still exist.
class GameMapCommands : public ::testing::Test {
 protected:
  GameMapCommands() : base(app.UseTempBase()), set(app) {
    EnsureGuiApp();
    app.State().builder = true;
    // The display counts as ready only when the screen could be created. DX Convert depends on
    // this flag: with it off, the command ends after writing the sheet.
    if (screen.Create(640, 480)) {
      app.SetScreen(&screen);
      app.State().displayReady = true;
    }
  }
  // This body runs before any member is destroyed, so the application has let go of its pointer by
  // the time screen is gone.
  ~GameMapCommands() override { app.SetScreen(nullptr); }

  // Leaves the map loaded with a clear flag and an empty message list, so later checks see only
  // what the tested command did. A failed ASSERT here leaves just this helper; the calling test
  // runs on.
  void OpenSmallMap() {
    ASSERT_TRUE(doc.OpenMap("small.gmp"));
    doc.SetModifiedFlag(false);
    app.messages.clear();
  }
  // A picture written where a file dialog would find it.
  std::string Picture(int w, int h, uint32_t pixel = 0xFF406080u) {
    // Every call writes the same source.bmp, so a second picture in one test replaces the first.
    BitmapImage picture(w, h);
    picture.Fill(pixel);
    const std::string path = (base / "source.bmp").string();
    EXPECT_TRUE(WritePictureBmp(picture, path));
    return path;
  }
  std::string InData(const std::string& name) const { return (set.data / name).string(); }

  ProtectingApp app;
  std::filesystem::path base;
  SmallMapSet set;
  CScreen screen;
  CQorsmithDoc doc;
};

// Follows one conversion through its numbers. A 1280 by 1000 picture splits into 640 by 500 tiles,
// two across and two down, which makes 4. The sheet stacks them in one column under a black slot,
// so it is 640 wide and 5 * 500 = 2500 high.
TEST_F(GameMapCommands, DxConvertOfTheWorkedExampleMakesAndLoadsANewMap) {
  OpenSmallMap();
  const std::string source = Picture(1280, 1000);
  // The order is the order of the dialogs: source picture, tile sheet, tile map, then the new game
  // map.
  app.AnswerFileDialogs({source, InData("tiles.bmp"), InData("tiles.map"), InData("made.gmp")});
  // Ok accepts the warning shown while a map is open, Ok closes the stats box, and Yes loads the
  // result.
  app.AnswerMessages({MsgResult::Ok, MsgResult::Ok, MsgResult::Yes});
  ASSERT_TRUE(doc.OnMapDxConvert());
  ASSERT_EQ(app.messages.size(), 3u);
  EXPECT_EQ(app.messages[0].caption, "Warning");
  EXPECT_EQ(app.messages[1].text, "Tile Width:  640\r\nTile Height:  500\r\nNumber of Tiles:  4");
  EXPECT_EQ(app.messages[1].caption, "stats");
  EXPECT_EQ(app.messages[1].icon, MsgIcon::Information);
  EXPECT_EQ(app.messages[2].text, "Do you wish to load\r\nthis new game map?");
  EXPECT_TRUE(doc.IsModified());

  CQorGameMap* map = doc.GetGameMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->m_name, "made.gmp");
  EXPECT_EQ(map->m_colourTileName, "tiles.bmp");
  EXPECT_EQ(map->m_tileMapName, "tiles.map");
  EXPECT_EQ(map->m_tileWidth, 640);
  EXPECT_EQ(map->m_tileHeight, 500);
  EXPECT_EQ(map->m_tileCount, 5);  // the black slot and the four tiles
  ASSERT_NE(map->GetTileMap(), nullptr);
  // Slot 0 is the black one, so the picture's tiles are numbered from 1 and the lower right cell
  // of the 2 by 2 map holds 4.
  EXPECT_EQ(map->GetTileMap()->GetCell(1, 1), 4);
  BitmapImage sheet;
  ASSERT_TRUE(ReadPictureBmp(InData("tiles.bmp"), &sheet));
  EXPECT_EQ(sheet.Width(), 640);
  EXPECT_EQ(sheet.Height(), 2500);
  // Row 10 lies in the black slot, rows 0 to 499. Row 510 is ten rows into the first picture tile,
  // which has the source's colour.
  EXPECT_EQ(sheet.Row(10)[10], 0xFF000000u);
  EXPECT_EQ(sheet.Row(510)[10], 0xFF406080u);
}

// The search comes before the old map is given up: a picture no tile size
// fits is reported and changes nothing.
TEST_F(GameMapCommands, DxConvertWithNoTileSizeKeepsTheMap) {
  OpenSmallMap();
  CQorGameMap* old = doc.GetGameMap();
  // 1283 is prime, so no width between 1 and 1283 divides it evenly.
  const std::string source = Picture(1283, 20000);
  app.AnswerFileDialogs({source, InData("tiles.bmp"), InData("tiles.map")});
  EXPECT_FALSE(doc.OnMapDxConvert());
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, NoTileSizeText(1283, 20000));
  // Comparing the pointer shows that the very same map object is still there, not one loaded
  // again.
  EXPECT_EQ(doc.GetGameMap(), old);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(std::filesystem::exists(InData("tiles.bmp")));
}

// The nine bytes lack a bitmap header. The source is read before the sheet is written, so one
// message appears, the open map stays and tiles.bmp is never created.
TEST_F(GameMapCommands, DxConvertOfAFileThatIsNoBitmapIsReported) {
  OpenSmallMap();
  WriteBytes(base / "text.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  app.AnswerFileDialogs({(base / "text.bmp").string(), InData("tiles.bmp"), InData("tiles.map")});
  EXPECT_FALSE(doc.OnMapDxConvert());
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_NE(doc.GetGameMap(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(InData("tiles.bmp")));
}

TEST_F(GameMapCommands, DxConvertCancelledInAnyOfItsFirstDialogsWritesNothing) {
  OpenSmallMap();
  const std::string source = Picture(100, 100);
  // The counter is the number of dialogs answered before the cancelled one, and nullopt stands for
  // Cancel. With 2, for example, the source and the sheet are named and the tile map dialog is
  // cancelled; even then the sheet named earlier must not exist.
  for (int answered = 0; answered < 3; ++answered) {
    if (answered == 0) app.AnswerFileDialogs({std::nullopt});
    if (answered == 1) app.AnswerFileDialogs({source, std::nullopt});
    if (answered == 2) app.AnswerFileDialogs({source, InData("tiles.bmp"), std::nullopt});
    EXPECT_FALSE(doc.OnMapDxConvert()) << answered;
  }
  EXPECT_TRUE(app.messages.empty());
  EXPECT_NE(doc.GetGameMap(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(InData("tiles.bmp")));
}

// No to loading the new map: its files are written, the document is
// modified and has no game map.
TEST_F(GameMapCommands, DxConvertNotLoadedLeavesNoMap) {
  // No map is open here, so the warning about the current one is not asked. Two answers are
  // enough: Ok for the stats and No for loading.
  const std::string source = Picture(300, 200);
  app.AnswerFileDialogs({source, InData("t.bmp"), InData("t.map"), InData("t.gmp")});
  app.AnswerMessages({MsgResult::Ok, MsgResult::No});
  EXPECT_TRUE(doc.OnMapDxConvert());
  EXPECT_EQ(doc.GetGameMap(), nullptr);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(std::filesystem::exists(InData("t.gmp")));
  EXPECT_TRUE(std::filesystem::exists(InData("t.map")));
}

// The sheet needs no display, but the steps after it do. The command therefore returns false with
// t.bmp on disk and no tile map, and a fourth file name is never needed.
TEST_F(GameMapCommands, DxConvertWithoutTheDisplayWritesTheSheetOnly) {
  app.State().displayReady = false;
  const std::string source = Picture(300, 200);
  app.AnswerFileDialogs({source, InData("t.bmp"), InData("t.map")});
  EXPECT_FALSE(doc.OnMapDxConvert());
  EXPECT_TRUE(std::filesystem::exists(InData("t.bmp")));
  EXPECT_FALSE(std::filesystem::exists(InData("t.map")));
}

// Under the Vantage Suite a protected map name goes to Save As, and its
// refusal shows the dialog again; Cancel writes nothing.
TEST_F(GameMapCommands, SaveOfAProtectedNameAsksForAnother) {
  OpenSmallMap();
  app.vantageSuite = true;
  // The list holds the bare name, and it still catches small.gmp with its extension.
  app.lists.List(ProtectKind::GameMap).push_back("small");
  const auto before = ReadBytes(set.data / "small.gmp");
  // The first answer picks the protected name again and is refused with an error. The second
  // cancels the dialog that comes back, which accounts for the two file dialogs counted below.
  app.AnswerFileDialogs({InData("small.gmp"), std::nullopt});
  EXPECT_FALSE(doc.OnMapSave());
  EXPECT_EQ(app.fileDialogs.size(), 2u);
  EXPECT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().caption, "Error");
  EXPECT_EQ(ReadBytes(set.data / "small.gmp"), before);
  EXPECT_FALSE(doc.IsModified());

  // A name that is not on the list passes at once, and the map in memory takes it over.
  app.AnswerFileDialogs({InData("mine.gmp")});
  EXPECT_TRUE(doc.OnMapSave());
  EXPECT_EQ(doc.GetGameMap()->m_name, "mine.gmp");
  EXPECT_FALSE(doc.IsModified());  // the map's own saves leave the flag
}

// The flag is cleared between the commands, so each one has to raise it by itself.
TEST_F(GameMapCommands, AIHelpMapCommandsMarkTheDocumentModified) {
  EXPECT_FALSE(doc.OnAIHelpMapNewList());  // no map
  OpenSmallMap();
  app.AnswerMessages({MsgResult::Yes});
  ASSERT_TRUE(doc.OnAIHelpMapNewList());
  EXPECT_TRUE(doc.IsModified());
  doc.SetModifiedFlag(false);
  ASSERT_TRUE(doc.OnAIHelpMapAutoGenerate(0));
  EXPECT_TRUE(doc.IsModified());
  // The list was just replaced by a new one, so the single entry comes from the generation.
  EXPECT_EQ(doc.GetGameMap()->GetAIHelpMap()->GetSize(), 1);
  doc.SetModifiedFlag(false);
  app.AnswerFileDialogs({InData("made.aim")});
  ASSERT_TRUE(doc.OnAIHelpMapSave(true));
  // Unlike a save of the map itself, this save raises the flag; the map now refers to its help map
  // by the chosen name.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetGameMap()->m_aiHelpMapName, "made.aim");
}

TEST_F(GameMapCommands, EditMarksTheDocumentModifiedOnlyWhenConfirmed) {
  OpenSmallMap();
  app.AnswerDialogs({[](DialogController& d) { d.PressCancel(); }});
  EXPECT_FALSE(doc.OnMapEdit());
  EXPECT_FALSE(doc.IsModified());
  // OK is pressed without changing a control, and this alone marks the document as modified.
  app.AnswerDialogs({[](DialogController& d) { d.PressOK(); }});
  EXPECT_TRUE(doc.OnMapEdit());
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace qor::testing
