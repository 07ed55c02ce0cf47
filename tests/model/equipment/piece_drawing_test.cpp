/*
 * Draws pieces from a real bitmap onto a small off-screen target and checks when their pictures
 * are loaded. Set-up writes a sheet of six coloured cells into the data folder and creates a
 * screen, because without a screen no sheet is made. Tests then build arrays directly or pass them
 * through an archive, ask for sprites by piece or cell name, and compare single pixels with the
 * colour expected for that cell. Sprites borrow the piece's sheet, so the array has to outlive
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "display/surface.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "tests/model/equipment/equipment_fixtures.h"
#include "tests/model/equipment/piece_fixtures.h"

namespace {

using namespace qor::testing;
using Names = std::vector<std::string>;

constexpr COLORREF kBackground = RGB(10, 20, 30);

class PieceDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.UseTempBase();
    // The file is "Sheet.BMP" while the pieces ask for "sheet.bmp", so every test that loads a
    // picture also relies on the search ignoring case.
    WriteBytes(app.GetFolders().Data() / "Sheet.BMP", SheetBmp());
    // The screen must exist before it is handed to the application, and ASSERT stops the test here
    // if it cannot be made.
    ASSERT_TRUE(screen.Create(40, 30));
    app.SetScreen(&screen);
  }
  // Writes the pieces as a ".pca" file and reads it back, as the game does.
  void ReadThrough(CPieceArray& written, CPieceArray& read) {
    std::vector<uint8_t> bytes;
    CArchive out(&bytes);
    written.Serialize(out);
    CArchive in(bytes.data(), bytes.size());
    read.Serialize(in);
  }

  FakeApp app;
  CScreen screen;
};

TEST_F(PieceDrawingTest, ListsGetTheirSheetWhenReadPlainPiecesWhenPreloaded) {
  CPieceArray written, a;
  written.Add(Plain("Tank", "sheet.bmp", 2, 3, 6));
  written.Add(List("Marks", "sheet.bmp", {"A", "B"}));
  ReadThrough(written, a);
  // After a read the two kinds differ: the list has its sheet and the plain piece waits until it
  // is preloaded.
  EXPECT_FALSE(a.GetAt(0)->IsSheetLoaded());
  ASSERT_TRUE(a.GetAt(1)->IsSheetLoaded());
  EXPECT_EQ(a.GetAt(1)->GetSheet()->GetCellWidth(), kCell);
  EXPECT_EQ(a.GetAt(1)->GetSheet()->GetCellHeight(), kCell);
  // Looking up never makes a sheet; preloading does.
  a.GetPiece(0);
  a.FindPieceInLists("A", nullptr);
  EXPECT_FALSE(a.GetAt(0)->IsSheetLoaded());
  a.PreloadPieces({"Tank"});
  EXPECT_TRUE(a.GetAt(0)->IsSheetLoaded());
  // Both sheets are loaded by now, so there is nothing to report.
  EXPECT_FALSE(a.ReportMissingFiles());

  // The builder shows every piece it reads.
  app.State().builder = true;
  CPieceArray b;
  ReadThrough(written, b);
  EXPECT_TRUE(b.GetAt(0)->IsSheetLoaded());
}

// Preloading goes by exact piece name, and only the first piece of a name.
TEST_F(PieceDrawingTest, PreloadingMakesTheSheetsOfTheNamedPiecesOnly) {
  CPieceArray a;
  a.Add(Plain("Tank", "sheet.bmp", 2, 3, 6));
  a.Add(Plain("Tank", "sheet.bmp", 2, 3, 6));
  a.Add(List("Marks", "sheet.bmp", {"A", "B"}));
  // Near misses only: wrong case, a trailing space, a cell name and an empty name. None may load a
  // sheet.
  a.PreloadPieces({"Nothing", "tank", "Tank ", "A", ""});
  for (int i = 0; i < a.GetSize(); ++i) EXPECT_FALSE(a.GetAt(i)->IsSheetLoaded()) << i;
  a.PreloadPieces({"Marks", "Tank"});
  EXPECT_TRUE(a.GetAt(0)->IsSheetLoaded());
  // The second "Tank" stays without a sheet although it is identical to the first.
  EXPECT_FALSE(a.GetAt(1)->IsSheetLoaded());
  EXPECT_TRUE(a.GetAt(2)->IsSheetLoaded());
}

TEST_F(PieceDrawingTest, GridsThatCannotBeCutAreReportedLikeMissingPictures) {
  CPieceArray a;
  a.Add(Plain("Good", "sheet.bmp", 2, 3, 6));
  a.Add(Plain("Gone", "gone.bmp", 2, 3, 6));
  // The sheet exists for the next four, so only their grids are at fault: zero columns, zero rows,
  // 7 cells in a grid of 2 x 3 = 6, and -2 x -3, whose product is a plausible 6 and so has to be
  // caught by sign.
  a.Add(Plain("No Columns", "sheet.bmp", 2, 0, 0));
  a.Add(Plain("No Rows", "sheet.bmp", 0, 3, 0));
  a.Add(Plain("Too Many Cells", "sheet.bmp", 2, 3, 7));
  a.Add(Plain("Negative", "sheet.bmp", -2, -3, 6));
  // This path leads back to the real sheet but climbs out of the data folder on the way, and is
  // treated as not found.
  a.Add(Plain("Outside", "../Data/sheet.bmp", 2, 3, 6));
  // A picture that exists, named by an absolute path, is not looked for outside the data folder.
  const std::string absolute = (app.GetFolders().Base() / "abs.bmp").string();
  WriteBytes(absolute, SheetBmp());
  a.Add(Plain("Absolute", absolute, 2, 3, 6));
  std::vector<std::string> names;
  for (const auto& p : a) names.push_back(p->GetPieceName());
  // Preloading goes through every name, so a piece that cannot load must not stop the ones after
  // it.
  a.PreloadPieces(names);
  EXPECT_TRUE(a.GetAt(0)->IsSheetLoaded());
  ASSERT_TRUE(a.ReportMissingFiles());
  // "Good" is absent from the report, and the others appear in array order under the file name
  // exactly as the piece gives it.
  EXPECT_EQ(app.textWindows,
            (Names{"FILES NAMED IN PIECE ARRAY NOT FOUND!\r\n\r\n"
                   "The file, 'gone.bmp', named in the piece, 'Gone', was not found.\r\n"
                   "The file, 'sheet.bmp', named in the piece, 'No Columns', was not found.\r\n"
                   "The file, 'sheet.bmp', named in the piece, 'No Rows', was not found.\r\n"
                   "The file, 'sheet.bmp', named in the piece, 'Too Many Cells', was not found.\r\n"
                   "The file, 'sheet.bmp', named in the piece, 'Negative', was not found.\r\n"
                   "The file, '../Data/sheet.bmp', named in the piece, 'Outside', was not found.\r\n"
                   "The file, '" +
                   absolute + "', named in the piece, 'Absolute', was not found.\r\n"}));
  // They are still found by name, and draw nothing.
  EXPECT_EQ(a.FindPiece("Too Many Cells"), 4);
  EXPECT_EQ(qor::MakeNamedPieceSprite(a, "Too Many Cells"), nullptr);
}

TEST_F(PieceDrawingTest, ANamedCellDrawsItsFrameWithMagentaTransparent) {
  CPieceArray a;
  // Seven names for six cells: "Past" has index 6, one beyond the last frame.
  a.Add(std::make_unique<CPieceList>("sheet.bmp", "Marks", 2, 3, 6, false,
                                     Names{"Zero", "One", "Two", "Three", "Four", "Five", "Past"}));
  CSurface* back = screen.GetBackBuffer();
  back->Fill(kBackground);

  // "Four" is index 4, which in a grid of 3 columns is row 1, column 1 of the sheet.
  auto sprite = qor::MakeCellSprite(a, "Four");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->m_frame, 4);
  // The sheet belongs to the piece, so destroying the sprite leaves it in place for other sprites.
  EXPECT_FALSE(sprite->OwnsSheet());
  ASSERT_TRUE(qor::DrawSpriteCentred(*sprite, 10, 10, back));
  // The frame's top left is at (8, 8); its magenta pixel leaves the target.
  EXPECT_EQ(back->GetPixel(8, 8), kBackground);
  EXPECT_EQ(back->GetPixel(9, 8), CellColor(4));
  EXPECT_EQ(back->GetPixel(11, 11), CellColor(4));
  EXPECT_EQ(back->GetPixel(12, 12), kBackground);
  EXPECT_EQ(back->GetPixel(7, 9), kBackground);
  // Hits are tested in target coordinates, using the place of the last draw, and a transparent
  // pixel does not count as part of the sprite.
  EXPECT_TRUE(sprite->HitTest(9, 9));
  EXPECT_FALSE(sprite->HitTest(8, 8));

  // A piece by its name draws its first cell; frames off the target do not draw.
  auto whole = qor::MakeNamedPieceSprite(a, "Marks");
  ASSERT_NE(whole, nullptr);
  ASSERT_TRUE(qor::DrawSpriteCentred(*whole, 30, 20, back));
  // Centred on (30, 20) the frame starts at (28, 18), which is its magenta corner, so the pixel
  // one step inside is read.
  EXPECT_EQ(back->GetPixel(29, 19), CellColor(0));
  // At x = -10 the frame covers -12 to -9, and at y = 32 it covers 30 to 33 on a target 30 high.
  // Neither touches the target, and false tells the caller so.
  EXPECT_FALSE(qor::DrawSpriteCentred(*whole, -10, 5, back));
  EXPECT_FALSE(qor::DrawSpriteCentred(*whole, 5, 32, back));
  back->SavePng(std::string(QOR_TEST_OUTPUT_DIR) + "/piece_cells.png");

  // Names without a picture give no sprite.
  EXPECT_EQ(qor::MakeCellSprite(a, "Past"), nullptr);
  EXPECT_EQ(qor::MakeCellSprite(a, "Nothing"), nullptr);
  EXPECT_EQ(qor::MakeNamedPieceSprite(a, "Nothing"), nullptr);
  // A null piece is allowed and gives no sprite, so the result of a failed look-up can be passed
  // straight on.
  EXPECT_EQ(qor::MakePieceSprite(nullptr), nullptr);
}

TEST_F(PieceDrawingTest, WithoutADisplayNothingLoads) {
  // Removed before the piece is made. The picture file is still there, so the missing screen is
  // the only reason nothing loads.
  app.SetScreen(nullptr);
  CPiece piece("sheet.bmp", "Tank", 2, 3, 6, false);
  EXPECT_FALSE(piece.IsSheetLoaded());
  EXPECT_EQ(qor::MakePieceSprite(&piece), nullptr);
}

}  // namespace
