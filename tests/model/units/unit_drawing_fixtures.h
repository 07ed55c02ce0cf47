/*
 * Builds on disk and in memory the pictures, pieces and vehicles that drawing tests need, and says
 * which colour each of them must show. The constructor writes bitmap sheets into the app's data
 * folder, wraps them in marker pieces and a saved piece list, loads that list into the database
 * and then completes the vehicles. The colour functions that paint the sheets are the ones tests
 * call for their expected values, so a single pixel tells which piece and frame was drawn. The
 * steps run in that order because pieces refer to sheet files and vehicles refer to pieces by
 * name.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vehicle_array.h"
#include "model/units/unit.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/equipment/piece_fixtures.h"
#include "tests/model/units/unit_fixtures.h"
#include "tools/mapgen/map_generator.h"

namespace qor::testing {

// The pictures units are drawn with, each picture's pixels of one colour
// (its top-left pixel magenta) so that a pixel names what was drawn there.
//   Marker pieces: a list "Unit Markers" of 16 x 16 cells (ListCell(i) of
//   ListNames()[i]); plain pieces of 16 x 16 frames: "Suppression Marker
//   Yellow" and "MOPP Marker Purple" of 10 frames, "Hull Direction Arrow
//   Blue" of 36, "Unknown Vehicle Green" of 1 (FrameColour(piece, frame)).
//   Database pieces: "TankPic" of 36 frames 150 pixels wide (so that the
//   markers scaled to it keep their size), the one-frame state pictures
//   "OpenPic", "LoadedPic", "EmplacedPic", "NoBreachPic", "DeadPic" (frames
//   0 to 4 of FrameColour's kState), the list "Symbols"
//   with "Tank Symbol", and one-frame "Wide300", "Wide400", "Wide30".
// Vehicles: 0 "Tank" (turret, personnel carrier), 1 "Team" (dismounts), 2
// "Carrier" (vehicle carrier), 3 "Emplacer", 4 "Sapper" (engineer), 5
// "Layer" (mine layer, range 30, mine width 10, min range used).
struct UnitDrawingScene {
  // Width and height in pixels of a marker cell; the sheets and the pieces cut from them must
  // agree on it.
  static constexpr int kCell = 16;
  // The order here fixes each name's cell in the sheet and so its colour: "Friendly Vehicle" is
  // the 28th name, hence cell 27. Names are compared exactly, so an entry has to be spelled as the
  // drawing code asks for it. The table is built on first use and shared after that.
  static const std::vector<std::string>& ListNames() {
    static const std::vector<std::string> names = {"Stop Red",
                                                   "Hold Fire Red",
                                                   "Defilade Grey",
                                                   "Sprint Purple",
                                                   "Smoke Grey",
                                                   "Radiate Red",
                                                   "Max Range Blue",
                                                   "Field Of Fire Blue",
                                                   "March Speed Green",
                                                   "Hide On Contact Grey",
                                                   "Engage On Contact Black",
                                                   "Bypass Obastacles Green",
                                                   "Dismount On Contact Grey",
                                                   "Do Not Emplace Blue",
                                                   "Suppress Yellow",
                                                   "Shot Target Red",
                                                   "Destroyed Unit Blue",
                                                   "Destroyed Unit Red",
                                                   "Destroyed Unit Green",
                                                   "Destroyed Unit Orange",
                                                   "Locked FM Red",
                                                   "Locked Input Red",
                                                   "Locked Setup Red",
                                                   "Vehicle Mounting Grey",
                                                   "Graphic Unit Disk Orange",
                                                   "Graphic Unit Disk Green",
                                                   "Function Unit Yellow",
                                                   "Friendly Vehicle",
                                                   "Enemy Vehicle",
                                                   "Friendly Neutral Vehicle",
                                                   "Enemy Neutral Vehicle",
                                                   "Rule Vehicle",
                                                   "Unidentified Vehicle",
                                                   "Go Node Red",
                                                   "Stop Node Red",
                                                   "Go Node Grey",
                                                   "Stop Node Grey",
                                                   "Go Node Yellow",
                                                   "Stop Node Yellow",
                                                   "Go Node Light Yellow",
                                                   "Stop Node Light Yellow",
                                                   "Go Node Blue",
                                                   "Stop Node Blue",
                                                   "Go Node Light Blue",
                                                   "Stop Node Light Blue",
                                                   "Blocked Path Green",
                                                   "Start Time Icon",
                                                   "Node Hold Fire Red",
                                                   "Node Order Turn Off Red",
                                                   "Breaching Grey",
                                                   "Deploy Mines Green"};
    return names;
  }
  // Linear search for the exact name. An unknown name gives -1, which ListCell turns into RGB(0,
  // 36, 240); no listed cell has red 0, so a mistyped name makes a colour check fail instead of
  // matching some other marker.
  static int Cell(const std::string& name) {
    const auto& names = ListNames();
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return int(i);
    }
    return -1;
  }
  // Colours a 16-bit picture keeps exactly.
  static COLORREF ListCell(int i) { return RGB(8 * (1 + i % 30), 4 * (10 + i), 16 + 32 * (i % 4)); }
  // Example: "Friendly Vehicle" is cell 27, so red is 8 * 28 = 224, green 4 * 37 = 148 and blue 16
  // + 32 * 3 = 112. Green alone tells the cells apart, and it stays within a byte up to cell 53.
  static COLORREF ListColour(const std::string& name) { return ListCell(Cell(name)); }
  // Blue names the piece and green the frame; red repeats after 30 frames. Frame 18 of kArrow is
  // RGB(152, 80, 224). Blue runs from 248 down to 200 for the pieces of the enum, while list cells
  // stay at 112 or less, so a frame is not mistaken for a list marker.
  static COLORREF FrameColour(int piece, int frame) {
    return RGB(8 * (1 + frame % 30), 4 * (2 + frame), 248 - 8 * piece);
  }
  // Plain pieces with frames, by piece number of FrameColour.
  enum { kTankPic, kSuppression, kMopp, kArrow, kUnknown, kState, kRotor };

  // The references are bound first, and data is set before the first WriteSheet because that
  // method builds its paths from it.
  explicit UnitDrawingScene(TwoVehicleDatabase& fixture) : app(fixture.app), db(fixture.db) {
    data = app.GetFolders().Data();
    SmallMapSet set(app);
    const int n = int(ListNames().size());
    // WriteSheet takes columns before rows, while the piece constructors below take 1, n, n for
    // the same sheet: rows, columns, frames. Swapping them would cut the cells wrongly.
    WriteSheet("unit_markers.bmp", n, 1, kCell, kCell, [](int i) { return ListCell(i); });
    WriteSheet("suppression.bmp", 10, 1, kCell, kCell, [](int f) { return FrameColour(kSuppression, f); });
    WriteSheet("mopp.bmp", 10, 1, kCell, kCell, [](int f) { return FrameColour(kMopp, f); });
    WriteSheet("arrow.bmp", 6, 6, kCell, kCell, [](int f) { return FrameColour(kArrow, f); });
    WriteSheet("unknown.bmp", 1, 1, kCell, kCell, [](int f) { return FrameColour(kUnknown, f); });
    auto pieces = std::make_unique<CPieceArray>();
    pieces->Add(
        std::make_unique<CPieceList>("unit_markers.bmp", "Unit Markers", 1, n, n, false, ListNames()));
    pieces->Add(std::make_unique<CPiece>("suppression.bmp", "Suppression Marker Yellow", 1, 10, 10, false));
    pieces->Add(std::make_unique<CPiece>("mopp.bmp", "MOPP Marker Purple", 1, 10, 10, false));
    pieces->Add(std::make_unique<CPiece>("arrow.bmp", "Hull Direction Arrow Blue", 6, 6, 36, false));
    pieces->Add(std::make_unique<CPiece>("unknown.bmp", "Unknown Vehicle Green", 1, 1, 1, false));
    // Ownership passes to the program-wide marker set. A test may replace that set, and building
    // another scene installs these pieces again.
    SetMarkerPieces(std::move(pieces));

    WriteSheet("tank.bmp", 6, 6, 150, 20, [](int f) { return FrameColour(kTankPic, f); });
    const char* states[] = {"OpenPic", "LoadedPic", "EmplacedPic", "NoBreachPic", "DeadPic"};
    // The position in states is also the frame number given to FrameColour, so "OpenPic" is frame
    // 0 of kState and "LoadedPic" frame 1. Reordering the array changes the colours the tests
    // expect.
    for (int i = 0; i < 5; ++i) {
      WriteSheet(std::string(states[i]) + ".bmp", 1, 1, 150, 20, [i](int) { return FrameColour(kState, i); });
    }
    // Six cells are painted but two are named: "Tank Symbol" is cell 0 and "Other Symbol" cell 1.
    WriteSheet("symbols.bmp", 3, 2, kCell, kCell, [](int i) { return RGB(248, 248, 8 * i); });
    // These three sheets serve for their widths of 300, 400 and 30 pixels, from which marker
    // scales are derived.
    WriteSheet("w300.bmp", 1, 1, 300, 2, [](int) { return RGB(1, 2, 3); });
    WriteSheet("w400.bmp", 1, 1, 400, 2, [](int) { return RGB(1, 2, 3); });
    WriteSheet("w30.bmp", 1, 1, 30, 2, [](int) { return RGB(1, 2, 3); });
    WriteSheet("rotor.bmp", 4, 1, kCell, kCell, [](int f) { return FrameColour(kRotor, f); });
    CPieceArray dbPieces;
    dbPieces.Add(Plain("TankPic", "tank.bmp", 6, 6, 36));
    for (const char* s : states) dbPieces.Add(Plain(s, std::string(s) + ".bmp", 1, 1, 1));
    dbPieces.Add(List("Symbols", "symbols.bmp", {"Tank Symbol", "Other Symbol"}));
    dbPieces.Add(Plain("Wide300", "w300.bmp", 1, 1, 1));
    dbPieces.Add(Plain("Wide400", "w400.bmp", 1, 1, 1));
    dbPieces.Add(Plain("Wide30", "w30.bmp", 1, 1, 1));
    dbPieces.Add(Plain("RotorPic", "rotor.bmp", 1, 4, 4));
    // The list goes through a file so that the database fills itself by its own loading path.
    WriteFile(data / "pieces.pca", dbPieces);
    // The result is kept in a member, so a test can check it after construction.
    loaded = db.LoadPieceList("pieces.pca");
    db.GetPieceList()->PreloadPieces({"TankPic", "OpenPic", "LoadedPic", "EmplacedPic", "NoBreachPic",
                                      "DeadPic", "Symbols", "Wide300", "Wide400", "Wide30", "RotorPic"});

    CVehicleArray* vehicles = db.GetVehicleList();
    // The tank's capability of no unit kind would fail every graphics load.
    vehicles->GetAt(0)->m_capabilities->RemoveAt(1);
    // Index 1 is read after the removal above, so it means the capability that came behind the
    // removed one. The static_cast does no checking: a change in the order of the fixture's
    // capabilities would make this write to the wrong type.
    auto* pc = static_cast<CVCapPersonnelCarrier*>(vehicles->GetAt(0)->m_capabilities->GetAt(1));
    pc->m_openPieceName = "OpenPic";
    auto carrier = std::make_unique<CVCapVehicleCarrier>();
    carrier->m_openPieceName = "OpenPic";
    carrier->m_loadedPieceName = "LoadedPic";
    // Vehicles are appended behind the two the fixture brings, so this one gets number 2 and the
    // next three 3, 4 and 5. Tests pass these numbers to Make, so a new vehicle belongs at the
    // end.
    AddVehicle("Carrier", std::move(carrier));
    auto emplace = std::make_unique<CVCapEmplace>();
    emplace->m_emplacePieceName = "EmplacedPic";
    AddVehicle("Emplacer", std::move(emplace));
    auto engineer = std::make_unique<CVCapEngineer>();
    engineer->m_noBreachesPieceName = "NoBreachPic";
    AddVehicle("Sapper", std::move(engineer));
    auto layer = std::make_unique<CVCapMineLayer>();
    // Range and width differ clearly so that the rings at 30 and 10 can be probed separately.
    layer->m_maxRange = 30;
    layer->m_width = 10;
    layer->m_useMinRange = 1;
    AddVehicle("Layer", std::move(layer));
    // Runs after the last AddVehicle so that the added vehicles get their pictures too. They all
    // share one piece, so a change to "TankPic" shows on each of them.
    for (int i = 0; i < vehicles->GetSize(); ++i) {
      vehicles->GetAt(i)->m_pieceGraphic = "TankPic";
      vehicles->GetAt(i)->m_destroyedGraphic = "DeadPic";
      vehicles->GetAt(i)->m_natoPiece = "Tank Symbol";
      vehicles->GetAt(i)->m_viewRange = 40;
    }
  }

  // The vehicle gets a single capability at index 0, where tests look for it. Both objects are
  // handed over to the database.
  void AddVehicle(const std::string& name, std::unique_ptr<CVehicleCapability> cap) {
    auto v = std::make_unique<CVehicle>();
    v->m_name = name;
    v->m_capabilities->Add(std::move(cap));
    db.GetVehicleList()->Add(std::move(v));
  }

  template <class F>
  void WriteSheet(const std::string& name, int cols, int rows, int w, int h, F colour) const {
    // Cells are numbered row by row from the top left. In the tank sheet of 6 columns and 150 x 20
    // cells, pixel (310, 45) lies in column 2 of row 2, so it takes the colour of frame 2 * 6 + 2
    // = 14. Cell width and height must be above zero, since both are divisors.
    auto sheet = std::make_unique<BitmapImage>(cols * w, rows * h);
    for (int y = 0; y < rows * h; ++y) {
      for (int x = 0; x < cols * w; ++x) {
        const bool corner = x % w == 0 && y % h == 0;
        sheet->Row(y)[x] = PixelOf(corner ? kColorKeyMagenta : colour((y / h) * cols + x / w));
      }
    }
    mapgen::WriteBitmapFile(std::move(sheet), (data / name).string());
  }

  // Both references point into the fixture given to the constructor, which must outlive the scene.
  FakeApp& app;
  CQorDatabase& db;
  std::filesystem::path data;
  bool loaded = false;
};

}  // namespace qor::testing
