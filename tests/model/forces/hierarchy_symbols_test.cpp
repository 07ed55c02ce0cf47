// The tree's unit symbols drawn offscreen; the image list goes to the test
// output for a person to see.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "display/image_list.h"
#include "display/screen.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/forces/hierarchy_array.h"
#include "tools/mapgen/map_generator.h"

namespace {

using namespace qor;
using qor::testing::FakeApp;

// All the drawing colours differ, so one pixel is enough to tell which layer ended up on top.
constexpr COLORREF kSymbol = RGB(0, 160, 0);
constexpr COLORREF kFrame = RGB(200, 0, 0);
constexpr COLORREF kLock = RGB(0, 0, 200);
constexpr COLORREF kMounted = RGB(90, 90, 0);

// A piece list whose cells are `width` x `height`, each filled with its colour.
std::unique_ptr<CPieceList> SolidCells(FakeApp& app, const std::string& file, int width, int height,
                                       const std::vector<std::pair<std::string, COLORREF>>& cells) {
  // Cells lie side by side in one row, so cell c starts at x = c * width. With width 32, the
  // second cell covers x 32 to 63.
  const int n = static_cast<int>(cells.size());
  auto sheet = std::make_unique<BitmapImage>(n * width, height);
  std::vector<std::string> names;
  for (int c = 0; c < n; ++c) {
    names.push_back(cells[static_cast<size_t>(c)].first);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        sheet->Row(y)[c * width + x] = PixelOf(cells[static_cast<size_t>(c)].second);
    }
  }
  // The sheet goes to the data folder under the same file name the list is then built with, so the
  // two must stay equal.
  mapgen::WriteBitmapFile(std::move(sheet), (app.GetFolders().Data() / file).string());
  return std::make_unique<CPieceList>(file, file, 1, n, n, false, names);
}

// Gives each test its own app and a 400 x 200 screen, and supplies frame, lock, mounted and
// destroyed markers on request. Tests call Markers before building an image list.
class HierarchySymbols : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before any bitmap is written, since the sheets are saved under the app's data
    // folder.
    app.UseTempBase();
    ASSERT_TRUE(screen.Create(400, 200));
    app.SetScreen(&screen);
  }
  // The marker pieces are set through a free function and not held by the fixture, so they are
  // cleared here to keep one test's markers out of the next.
  void TearDown() override { SetMarkerPieces(nullptr); }

  // Frames are solid red cells with a magenta middle, so the symbol shows
  // through them.
  void Markers(bool withLock) {
    auto markers = std::make_unique<CPieceArray>();
    const int n = 5;
    auto sheet = std::make_unique<BitmapImage>(n * 16, 16);
    const COLORREF colours[n] = {kFrame, kFrame, kLock, kMounted, RGB(40, 40, 40)};
    for (int c = 0; c < n; ++c) {
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // The middle is the 8 x 8 block from 4 to 11 both ways. Only the first two cells, the
          // frames, get the magenta there; the other three stay solid.
          const bool middle = x >= 4 && x < 12 && y >= 4 && y < 12;
          sheet->Row(y)[c * 16 + x] = PixelOf(c < 2 && middle ? kColorKeyMagenta : colours[c]);
        }
      }
    }
    mapgen::WriteBitmapFile(std::move(sheet), (app.GetFolders().Data() / "markers.bmp").string());
    // Names go with cells by position. Without the lock, the third cell is still there but called
    // "unused", so a search for the lock mark by name finds nothing.
    markers->Add(
        std::make_unique<CPieceList>("markers.bmp", "Markers", 1, n, n, false,
                                     std::vector<std::string>{"Friendly Vehicle", "Friendly Platoon",
                                                              withLock ? "Echelon Locked Yellow" : "unused",
                                                              "Mounted Grey", "Destroyed Grey"}));
    SetMarkerPieces(std::move(markers));
  }

  FakeApp app;
  CScreen screen;
};

std::unique_ptr<CHierarchyElement> Element(const std::string& name, const std::string& piece) {
  auto e = std::make_unique<CHierarchyElement>();
  e->m_name = name;
  e->m_natoPiece = piece;
  return e;
}

TEST(HierarchySymbolNames, SplitAndEchelonFrames) {
  struct Split {
    const char* name;
    const char* piece;
    int kind;  // 77: left untouched
  };
  // A known last word gives the kind: vehicle 1, platoon 2, company 4. "battalion" is not one of
  // them and leaves both results untouched. "xvehicle" gives an empty piece, so the character
  // before the word is dropped without having to be a space.
  for (const Split& c :
       {Split{"Armor Plt platoon", "Armor Plt", 2}, Split{"vehicle", "", 1}, Split{"Tank company", "Tank", 4},
        Split{"Tank battalion", "", 77}, Split{"Tank", "", 77}, Split{"xvehicle", "", 1}}) {
    // Starts at 77 again for each case, so a kind left from the case before cannot look like a
    // result.
    int kind = 77;
    EXPECT_EQ(CHierarchyArray::SplitSymbolName(c.name, &kind), c.piece) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
  }

  FakeApp app;
  CHierarchyArray array;
  struct Frame {
    int side;
    int kind;
    bool enemyEquipped;
    bool builder;
    const char* name;
  };
  // Outside the builder, enemyEquipped swaps which of sides 0 and 1 counts as enemy. Enemy names
  // stand one echelon higher for platoons and companies: kind 2 is "Friendly Platoon" but "Enemy
  // Company", and kind 4 is "Enemy Battalion". The builder shows side 0 as friendly even with
  // enemyEquipped set, and side 3 has a name only there.
  for (const Frame& c :
       {Frame{1, 2, false, false, "Enemy Company"}, Frame{0, 2, true, false, "Enemy Company"},
        Frame{1, 2, true, false, "Friendly Platoon"}, Frame{2, 1, true, false, "Enemy Neutral Vehicle"},
        Frame{2, 4, true, false, "Enemy Neutral Battalion"}, Frame{0, 1, false, false, "Friendly Vehicle"},
        Frame{1, 4, false, false, "Enemy Battalion"}, Frame{0, 2, true, true, "Friendly Platoon"},
        Frame{3, 2, false, true, "Friendly Neutral Platoon"}, Frame{3, 2, false, false, ""},
        Frame{0, 8, false, false, ""}}) {
    app.State().enemyEquipped = c.enemyEquipped;
    app.State().builder = c.builder;
    array.m_side = c.side;
    EXPECT_EQ(array.GetEchelonSymbolName(c.kind), c.name) << c.side << " " << c.kind;
  }
  app.State().builder = false;
  // The last case left enemyEquipped off, so by the table above side 1 with kind 2 would be "Enemy
  // Company"; the force's own name has to win over that.
  app.forceSymbolName[1] = "Red Platoon";
  array.m_side = 1;
  EXPECT_EQ(array.GetEchelonSymbolName(2), "Red Platoon") << "the force colour rule comes first";
}

// One symbol gives 17 pictures: eight variants of its own at 0 to 7, eight mounted ones at 8 to 15
// and the destroyed one at 16.
TEST_F(HierarchySymbols, OneSymbolGivesSeventeenPicturesWithFramesAndCheckerboard) {
  Markers(true);
  CPieceArray pieces;
  pieces.Add(SolidCells(app, "symbols.bmp", 32, 24, {{"Tank", kSymbol}}));
  CHierarchyArray array;
  // Two elements with the same piece must share one symbol name, or the count below would be 25.
  array.AddChild(Element("A1", "Tank"));
  array.AddChild(Element("A2", "Tank"));

  std::vector<std::string> names;
  auto images = array.BuildSymbolImageList(&pieces, &names);
  ASSERT_NE(images, nullptr);
  images->SavePng(std::string(QOR_TEST_OUTPUT_DIR) + "/hierarchy_symbols.png", RGB(255, 0, 255));
  EXPECT_EQ(names, std::vector<std::string>{"Tank vehicle"});
  EXPECT_EQ(array.m_symbolNames, names);
  ASSERT_EQ(images->GetImageCount(), 17);
  // Pictures are half the size of the cell: 32 x 24 becomes 16 x 12.
  EXPECT_EQ(images->GetWidth(), 16);
  EXPECT_EQ(images->GetHeight(), 12);

  auto at = [&](int index, int x, int y) { return ColorOf(images->GetImage(index)->Row(y)[x]); };
  // The symbol shows through the frame's magenta middle; the frame around it.
  EXPECT_EQ(at(0, 8, 6), kSymbol);
  EXPECT_EQ(at(0, 0, 0), kFrame);
  EXPECT_FALSE(images->IsTransparent(0, 8, 6));
  // Leader frames: the wide pen with the thin one over its middle.
  EXPECT_EQ(at(1, 1, 6), RGB(255, 255, 255));
  EXPECT_EQ(at(1, 2, 6), RGB(255, 255, 0));
  EXPECT_EQ(at(1, 8, 6), kSymbol);
  EXPECT_EQ(at(2, 1, 6), RGB(0, 255, 255));
  EXPECT_EQ(at(2, 2, 6), RGB(0, 128, 255));
  // Greyed: every second pixel, shifted by one on odd rows.
  EXPECT_EQ(at(3, 8, 6), RGB(128, 128, 128));
  // A pixel is grey where x + y is even: 8 + 6 is grey, 9 + 6 is not, and on the next row 9 + 7 is
  // grey again.
  EXPECT_EQ(at(3, 9, 6), kSymbol);
  EXPECT_EQ(at(3, 9, 7), RGB(128, 128, 128));
  EXPECT_EQ(at(3, 8, 7), kSymbol);
  // The lock mark in the top-left third (its cell is 16 x 16, a third of 32 x 24 is 10 x 8).
  EXPECT_EQ(at(4, 9, 7), kLock);
  // The mark covers x 0 to 9 and y 0 to 7, so (9, 7) is its last pixel and (10, 8) is already
  // outside.
  EXPECT_EQ(at(4, 10, 8), kSymbol);
  EXPECT_EQ(at(0, 9, 7), kSymbol);
  // Picture 7 is both locked and greyed. The checkerboard lies over the lock mark: (1, 1) has an
  // even sum and is grey, while (3, 2) is odd and keeps the lock colour.
  EXPECT_EQ(at(7, 1, 1), RGB(128, 128, 128));
  EXPECT_EQ(at(7, 3, 2), kLock);
  // Mounted and destroyed pictures from the markers.
  EXPECT_EQ(at(8, 8, 6), kMounted);
  EXPECT_EQ(at(16, 8, 6), RGB(40, 40, 40));
}

TEST_F(HierarchySymbols, WidestPieceSetsEveryWidthAndMissingPiecesKeepTheirPlaces) {
  Markers(false);
  CPieceArray pieces;
  pieces.Add(SolidCells(app, "narrow.bmp", 20, 20, {{"Inf", kSymbol}}));
  pieces.Add(SolidCells(app, "wide.bmp", 40, 10, {{"Armor", kSymbol}}));
  CHierarchyArray array;
  array.AddChild(Element("A1", "Inf"));
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  platoon->m_name = "1 Plt";
  platoon->m_natoPiece = "Armor";
  // No list holds this piece, yet its name must still take its place, or the pictures of any later
  // name would shift by eight.
  platoon->AddChild(Element("B1", "Missing"));
  array.AdoptChild(std::move(platoon));

  std::vector<std::string> names;
  auto images = array.BuildSymbolImageList(&pieces, &names);
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(names, (std::vector<std::string>{"Inf vehicle", "Armor platoon", "Missing vehicle"}));
  // Eight variants for each of the three names, then nine shared by all: 24 + 9 = 33.
  ASSERT_EQ(images->GetImageCount(), 8 * 3 + 9);
  // 20 is half of the wide piece's 40 and 10 is half of the narrow piece's 20, so width and height
  // here come from different pieces.
  EXPECT_EQ(images->GetWidth(), 20);
  EXPECT_EQ(images->GetHeight(), 10);
  // Without a lock mark the lock variants are the plain ones.
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(images->GetImage(4)->Row(y)[x], images->GetImage(0)->Row(y)[x]);
  }
  // The missing piece's places are white.
  EXPECT_EQ(ColorOf(images->GetImage(16)->Row(5)[10]), RGB(255, 255, 255));

  // Nothing found at all: pictures of 1 x 1, none lost.
  CPieceArray none;
  // The names are optional, so null is passed for them here.
  auto tiny = array.BuildSymbolImageList(&none, nullptr);
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(tiny->GetImageCount(), 33);
  EXPECT_EQ(tiny->GetWidth(), 1);
  EXPECT_EQ(tiny->GetHeight(), 1);

  CHierarchyArray empty;
  // An array without symbols gives no list at all, unlike the one above whose symbols were merely
  // not found.
  EXPECT_EQ(empty.BuildSymbolImageList(&pieces, nullptr), nullptr);
}

}  // namespace
