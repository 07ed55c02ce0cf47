// The game's own marker set: every frame the drawing code asks for by name,
// one frame by pixel, missing and damaged pictures.
#include "gui/marker_bitmaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/surface.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

// Fixture giving each test its own temporary folder, a fake app and a 64 x 64 screen. Tests write
// pictures into Data(), call LoadBitmapSet(), then read the result through GetMarkerPieces() and
// the two lists the fake app records: textWindows and messages.
class MarkerSet : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetsApp();
    // The folder is made by hand before any picture is written, so a test that wants it absent has
    // to move the base elsewhere.
    std::filesystem::create_directories(dir.path() / "Data");
    app.GetFolders().SetBase(dir.path());
    ASSERT_TRUE(screen.Create(64, 64));
    app.SetScreen(&screen);
  }
  // Members are destroyed in reverse order, so the screen goes before the app that points to it.
  // The marker pieces are dropped first, while the screen is still set, then the app lets go of
  // the screen.
  void TearDown() override {
    app.MarkerPiecesSlot().reset();
    app.SetScreen(nullptr);
  }
  // Asks the app's folders on each call, so the path follows a later SetBase().
  std::filesystem::path Data() { return app.GetFolders().Data(); }

  TempDir dir;
  FakeApp app;
  CScreen screen;
};

// Names the drawing code of units, paths, holes, obstacles, fire missions
// and smoke looks up.
const std::vector<std::string> kAskedFrames = {"Blocked Path Green",
                                               "Breaching Grey",
                                               "Carrier Dismounting Grey",
                                               "Chem Contact Purple",
                                               "Defilade Grey",
                                               "Deploy Mines Green",
                                               "Destroyed Grey",
                                               "Destroyed Unit Blue",
                                               "Destroyed Unit Orange",
                                               "Echelon Locked Yellow",
                                               "Fire Mission Grey",
                                               "Fire Mission Red",
                                               "Formation Position Area Red",
                                               "Function Circle Blue",
                                               "Function Unit Yellow",
                                               "Go Node Grey",
                                               "Go Node Light Yellow",
                                               "Graphic Unit Disk Orange",
                                               "Hold Fire Red",
                                               "Locked FM Red",
                                               "Locked Setup Red",
                                               "Max Range Blue",
                                               "Mine Contact Green",
                                               "Mounted Grey",
                                               "NATO TaskOrg Marker Yellow",
                                               "Node Formation Support By Fire Red",
                                               "Node Order Turn Off Red",
                                               "Node Radiate Red",
                                               "Node Smoke Grey",
                                               "Radiate Red",
                                               "Road Crater Unfired Blue",
                                               "Shot Target Red",
                                               "Stop Node Light Blue",
                                               "Suppress Yellow",
                                               "Tank Ditch Contact Green",
                                               "Vehicle Hole Marker Orange",
                                               "Dismount Hole Marker Blue",
                                               "Vehicle Mounting Grey",
                                               "Wire Contact Grey",
                                               "Friendly Vehicle",
                                               "Enemy Neutral Company",
                                               "Friendly Platoon",
                                               "Yellow Battalion",
                                               "Unidentified Vehicle",
                                               "Unidentified Fixed Wing"};
// Looked up as whole pieces with MakeNamedPieceSprite, unlike the frames above, which are cells
// found inside a piece. A name may be in both: "Smoke Grey" is a piece here and also a cell of the
// unit markers.
const std::vector<std::string> kAskedPieces = {"Suppression Marker Yellow",
                                               "Smoke Grey",
                                               "Illum Yellow",
                                               "Chem Purple",
                                               "MOPP Marker Purple",
                                               "Hole Marker Blue",
                                               "Hull Direction Arrow Blue",
                                               "Turret Direction Arrow Green",
                                               "Unknown Dismount Green",
                                               "Unknown Vehicle Green",
                                               "Unknown Fixed Wing Green"};

TEST_F(MarkerSet, EveryAskedFrameIsFoundAndDrawsItsOwnPixels) {
  WriteMarkerPictures(Data());
  ASSERT_TRUE(LoadBitmapSet());
  // An empty list means no picture was reported missing, so a failed lookup below points to a name
  // and not to a file.
  EXPECT_TRUE(app.textWindows.empty());
  const CPieceArray* pieces = GetMarkerPieces();
  ASSERT_NE(pieces, nullptr);
  // Four grids at indexes 0 to 3, then 16 single pieces from index 4 on. The order matters, as the
  // checks below go by index.
  ASSERT_EQ(pieces->GetSize(), 20);
  for (const std::string& name : kAskedFrames) {
    // Found means a piece index of 0 or more. The cell number is checked only for the two names
    // further down.
    int cell = -1;
    EXPECT_GE(pieces->FindPieceInLists(name, &cell), 0) << name;
    EXPECT_NE(MakeCellSprite(*pieces, name), nullptr) << name;
  }
  for (const std::string& name : kAskedPieces)
    EXPECT_NE(MakeNamedPieceSprite(*pieces, name), nullptr) << name;
  int cell = -1;
  // The return value is the piece and the out parameter the cell within it: piece 0, cell 28,
  // which fits in the 11 x 5 = 55 cells of that grid.
  EXPECT_EQ(pieces->FindPieceInLists("Formation Vee Red", &cell), 0);
  EXPECT_EQ(cell, 28);
  EXPECT_EQ(pieces->FindPieceInLists("Unidentified Observer", &cell), 3);
  EXPECT_EQ(cell, 3);
  // Grids: 11 rows of 5, 13, 6 and 2; single pieces by their own values.
  const int rows[] = {11, 13, 6, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pieces->GetPiece(i)->GetRows(), rows[i]);
    EXPECT_EQ(pieces->GetPiece(i)->GetColumns(), 5);
  }
  // Single pieces are counted from after the four grids, so 4 + 9 is the tenth of them, with 4 x 9
  // = 36 cells.
  EXPECT_EQ(pieces->GetPiece(4 + 9)->GetRows(), 4);
  EXPECT_EQ(pieces->GetPiece(4 + 9)->GetColumns(), 9);
  EXPECT_TRUE(pieces->GetPiece(4 + 6)->IsEnemyPiece());

  // Frame 28 of the unit markers is drawn in its own colour, keyed.
  auto sprite = MakeCellSprite(*pieces, "Formation Vee Red");
  ASSERT_NE(sprite, nullptr);
  // A known background shows which pixels the sprite leaves alone. The frame placed at (10, 20)
  // has to end inside the 64 x 64 surface, so a cell can be at most 44 pixels high for these
  // reads.
  screen.GetBackBuffer()->Fill(RGB(1, 2, 3));
  sprite->m_x = 10;
  sprite->m_y = 20;
  sprite->Draw(screen.GetBackBuffer());
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(10, 20), RGB(1, 2, 3)) << "magenta is not drawn";
  // The pixel one in from the corner and the last one of the cell must both have the colour
  // written for piece 0, cell 28. The pixel just right of the cell must still be background, which
  // catches a source rectangle that is too wide.
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(11, 21), MarkerColour(0, 28));
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(10 + kMarkerCell - 1, 20 + kMarkerCell - 1),
            MarkerColour(0, 28));
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(10 + kMarkerCell, 21), RGB(1, 2, 3));
}

TEST_F(MarkerSet, AMissingPictureIsNamedAndStartUpGoesOn) {
  // The folder is new for this test, so no earlier copy of the left-out picture can be found.
  WriteMarkerPictures(Data(), "admin_Smoke.bmp");
  // A missing picture is reported in a text window and loading still succeeds, whereas a damaged
  // one fails the load with a message.
  ASSERT_TRUE(LoadBitmapSet());
  ASSERT_EQ(app.textWindows.size(), 1u);
  EXPECT_NE(app.textWindows[0].find("'admin_Smoke.bmp'"), std::string::npos);
  // A picture that is present must not be listed beside the missing one.
  EXPECT_EQ(app.textWindows[0].find("admin_Illum.bmp"), std::string::npos);
  EXPECT_EQ(MakeNamedPieceSprite(*GetMarkerPieces(), "Smoke Grey"), nullptr);
  // The frame of the same name in the unit markers is still there.
  EXPECT_NE(MakeCellSprite(*GetMarkerPieces(), "Smoke Grey"), nullptr);
}

TEST_F(MarkerSet, DamagedOrTooSmallPicturesEndStartUp) {
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
  };
  // The first file has the BMP signature but ends after five bytes, well short of a header; the
  // second is empty.
  const Case cases[] = {
      {"admin_UnitMarker.bmp", {'B', 'M', 1, 2, 3}},
      {"admin_HoleMarkerBlue.bmp", {}},
  };
  for (const Case& c : cases) {
    // The whole set is written again for each case, so the file damaged in the pass before is good
    // again and only the current one can be named.
    WriteMarkerPictures(Data());
    WriteBytes(Data() / c.file, c.bytes);
    app.messages.clear();
    EXPECT_FALSE(LoadBitmapSet()) << c.file;
    ASSERT_EQ(app.messages.size(), 1u) << c.file;
    EXPECT_NE(app.messages[0].text.find(c.file), std::string::npos);
    // A failed load leaves no set at all, not one holding the pictures that were read before the
    // bad one.
    EXPECT_EQ(GetMarkerPieces(), nullptr);
  }
  // A picture of 4 x 4 pixels cannot hold 53 frames.
  WriteMarkerPictures(Data());
  WriteMarkerPicture(Data() / "admin_PathMarker.bmp", 1, 1, 1);
  // A well-formed BMP, so it is its size that gets it refused and not its format.
  QImage tiny(4, 4, QImage::Format_RGB32);
  tiny.fill(Qt::gray);
  tiny.save(QString::fromStdString((Data() / "admin_NatoMarker.bmp").string()), "BMP");
  app.messages.clear();
  // Both bad pictures are named in a single message, so checking has to go on past the first one.
  EXPECT_FALSE(LoadBitmapSet());
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_NE(app.messages[0].text.find("admin_NatoMarker.bmp"), std::string::npos);
  EXPECT_NE(app.messages[0].text.find("admin_PathMarker.bmp"), std::string::npos);
}

TEST_F(MarkerSet, NoDataFolder) {
  app.GetFolders().SetBase(dir.path() / "gone");
  // Run after SetBase(), so the folder is absent even if setting the base created it. Removing a
  // path that does not exist is not an error.
  std::filesystem::remove_all(dir.path() / "gone");
  EXPECT_FALSE(LoadBitmapSet());
  // One message about the folder, with no list of pictures.
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Invalid Directory");
}

}  // namespace
}  // namespace qor::testing
