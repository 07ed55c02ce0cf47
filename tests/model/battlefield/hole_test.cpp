// Holes: the ".hoa" file, markers and their drawing, look-ups, selections
// and the "Hole Properties" dialog's rules.
#include "model/battlefield/hole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "common/archive_error.h"
#include "common/dialogs/entry_dialogs.h"
#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "display/surface.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle.h"
#include "model/battlefield/obstacle_array.h"
#include "model/equipment/piece_array.h"
#include "model/forces/task_org_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/units/unit_fixtures.h"
#include "tools/mapgen/map_generator.h"

namespace {

using qor::ArchiveError;
using namespace qor::testing;

// Reserved values, occupancy and markers stay as the CHole constructor leaves them. The caller
// owns the result and moves it into a list with CHoleArray::Add.
std::unique_ptr<CHole> MakeHole(float x, float y, int kind, float direction) {
  auto h = std::make_unique<CHole>();
  h->m_x = x;
  h->m_y = y;
  h->m_kind = kind;
  h->m_direction = direction;
  return h;
}

// The exact bytes that TwoHoles must store: a 16-bit count, the holes, and the list's name at the
// very end. Each hole is x, y, a 16-bit kind, the direction and three reserved 32-bit values.
// Change this together with TwoHoles, as the round trip compares the two byte for byte.
std::vector<uint8_t> TwoHoleBytes() {
  std::vector<uint8_t> b;
  PutU16(b, 2);
  PutClass(b, "CHole");
  PutF32(b, 10.5f);
  PutF32(b, 20.0f);
  PutU16(b, 2);
  PutF32(b, 1.5f);
  PutI32(b, 7);
  PutI32(b, -1);
  PutI32(b, 123456);
  // The class name is written out only for the first object. The second refers back to it in the
  // manner of an MFC archive: the high bit marks a class tag and the 1 is the index under which
  // CHole was entered.
  PutU16(b, 0x8001);
  PutF32(b, 0.0f);
  PutF32(b, 3.0f);
  PutU16(b, 1);
  PutF32(b, 0.0f);
  for (int i = 0; i < 3; ++i) PutI32(b, 0);
  PutStr(b, "blue.hoa");
  return b;
}

// The second hole sets nothing but y, so comparing it with TwoHoleBytes also pins the defaults of
// a new CHole: dismount kind, direction 0 and reserved values 0.
CHoleArray TwoHoles() {
  CHoleArray holes;
  holes.m_name = "blue.hoa";
  holes.Add(MakeHole(10.5f, 20.0f, CHole::kVehicle, 1.5f));
  holes.GetAt(0)->m_reserved[0] = 7;
  holes.GetAt(0)->m_reserved[1] = -1;
  holes.GetAt(0)->m_reserved[2] = 123456;
  holes.Add(std::make_unique<CHole>());
  holes.GetAt(1)->m_y = 3.0f;
  return holes;
}

// Storing is checked against bytes written by hand before loading is tried, so a mistake made
// alike in storing and loading can't cancel itself out.
TEST(HoleFile, RoundTripsByteForByteWithTheReservedValues) {
  CHoleArray holes = TwoHoles();
  EXPECT_EQ(StoreRecord(holes), TwoHoleBytes());
  CHoleArray loaded;
  LoadRecord(loaded, TwoHoleBytes());
  EXPECT_EQ(loaded.m_name, "blue.hoa");
  ASSERT_EQ(loaded.GetSize(), 2);
  EXPECT_EQ(loaded.GetAt(0)->m_reserved[2], 123456);
  EXPECT_EQ(loaded.GetAt(1)->m_kind, CHole::kDismount);
  EXPECT_EQ(StoreRecord(loaded), TwoHoleBytes());

  // A copy carries the occupancy and a fresh capability list, no markers.
  loaded.GetAt(0)->m_occupied = true;
  loaded.GetAt(0)->m_occupantIndex = 4;
  loaded.GetAt(0)->m_occupantArrayIndex = 2;
  loaded.GetAt(0)->m_capabilities.Add(std::make_unique<CHoleCapability>());
  CHoleArray copy(loaded);
  EXPECT_EQ(copy.m_name, "blue.hoa");
  EXPECT_TRUE(copy.GetAt(0)->m_occupied);
  EXPECT_EQ(copy.GetAt(0)->m_occupantArrayIndex, 2);
  EXPECT_EQ(copy.GetAt(0)->m_capabilities.GetSize(), 1);
  // Equal pointers here would mean that two lists share one capability object, so the copy must
  // have made its own.
  EXPECT_NE(copy.GetAt(0)->m_capabilities.GetAt(0), loaded.GetAt(0)->m_capabilities.GetAt(0));
  // The bytes are still those of the untouched list although occupancy and a capability were added
  // above: neither is part of the file.
  EXPECT_EQ(StoreRecord(copy), TwoHoleBytes());
}

// Loading must be all or nothing. Each case starts from a list that already has a name and one
// hole, and both must still be there after the ArchiveError.
TEST(HoleFile, DamagedListsFailAndKeepWhatWasLoaded) {
  const std::vector<uint8_t> good = TwoHoleBytes();
  std::vector<uint8_t> unknown, wrongClass, tooMany;
  PutU16(unknown, 1);
  PutClass(unknown, "CHoles");
  PutU16(wrongClass, 1);
  PutClass(wrongClass, "CStroke");
  PutU16(wrongClass, 1);
  PutU16(wrongClass, 2);
  // The count promises 300 holes and nothing follows it, so the load must fail without leaving a
  // partly filled list.
  PutU16(tooMany, 300);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {{"unknown class", unknown}, {"not a hole", wrongClass}, {"count beyond the bytes", tooMany}};
  auto check = [](const std::string& what, const std::vector<uint8_t>& bytes) {
    CHoleArray holes;
    holes.m_name = "kept.hoa";
    holes.Add(std::make_unique<CHole>());
    EXPECT_THROW(LoadRecord(holes, bytes), ArchiveError) << what;
    EXPECT_EQ(holes.m_name, "kept.hoa") << what;
    EXPECT_EQ(holes.GetSize(), 1) << what;
  };
  for (const auto& c : cases) check(c.what, c.bytes);
  // Tries each proper prefix, from no bytes at all to one byte short. The name comes last, so the
  // longest prefixes hold both holes complete and must still be refused.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    check("cut at " + std::to_string(cut), std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
  }
}

TEST(HoleLookUp, NearestHoleFacingTheHeading) {
  FakeApp app;
  CQorGameMap map;
  const struct {
    float direction;
    bool found;
  } cases[] = {{1.0f, true}, {1.1f, false}, {-1.0f, true}, {6.2f, true}, {5.2f, false}, {0.08f, true}};
  // The angle between hole and heading is taken the short way round the circle. With heading 0, a
  // direction of 6.2 is only 0.083 rad away and is found, while 5.2 is 1.083 rad away and is
  // refused, just as 1.1 is. The limit lies between 1.0 and 1.1 rad.
  for (const auto& c : cases) {
    CHoleArray holes;
    holes.Add(MakeHole(10, 0, CHole::kVehicle, c.direction));
    EXPECT_EQ(holes.FindNearestHole(0, 0, 0.0f, 50, false, &map), c.found ? 0 : -99) << c.direction;
  }

  CHoleArray holes;
  holes.Add(MakeHole(0, 30, CHole::kVehicle, 0));      // 0
  holes.Add(MakeHole(0, 20, CHole::kDismount, 0));     // 1: wrong kind for vehicles
  holes.Add(MakeHole(0, -30, CHole::kVehicle, 0.3f));  // 2: as near as 0, later
  holes.Add(MakeHole(0, 60, CHole::kVehicle, 0));      // 3: beyond the reach
  holes.GetAt(0)->m_occupied = true;                   // occupancy is not asked
  EXPECT_EQ(holes.FindNearestHole(0, 0, 0, 50, false, &map), 2);
  EXPECT_EQ(holes.FindNearestHole(0, 0, 0, 50, true, &map), 1);
  // With a reach of 25 both vehicle holes, 30 away, drop out. The dismount hole at 20 is near
  // enough but of the wrong kind, so the answer is -99.
  EXPECT_EQ(holes.FindNearestHole(0, 0, 0, 25, false, &map), -99);
  // The same question as the first, which found hole 2, but without a map there is no answer.
  EXPECT_EQ(holes.FindNearestHole(0, 0, 0, 50, false, nullptr), -99);
}

// The 37 frames stand 10 degrees apart. The expected values fit adding 5 degrees, wrapping into
// the circle and rounding to the nearest ten: 0.2 rad is 11.5 degrees, turned on to 16.5, frame 2;
// 3.05 rad is 174.8, turned on to 179.8, frame 18; 6.1 rad is 349.5, turned on to 354.5, frame 35.
TEST(HoleMarkers, DirectionFrames) {
  EXPECT_EQ(CHole::DirectionFrame(1.0f, 37), 6);
  EXPECT_EQ(CHole::DirectionFrame(3.05f, 37), 18);
  EXPECT_EQ(CHole::DirectionFrame(0.2f, 37), 2);
  EXPECT_EQ(CHole::DirectionFrame(-0.05f, 37), 0);
  EXPECT_EQ(CHole::DirectionFrame(-0.1f, 37), 36);  // the last frame shows north again
  EXPECT_EQ(CHole::DirectionFrame(6.1f, 37), 35);
  EXPECT_EQ(CHole::DirectionFrame(6.2f, 37), 0);  // past the circle once turned 5 degrees on
}

TEST(HoleDialog, DirectionInWholeMils) {
  FakeApp app;
  CHole hole;
  hole.m_kind = CHole::kVehicle;
  hole.m_direction = 3.14159265f / 2.0f;
  // Each EditProperties call uses up one answer in this order: OK with nothing changed, Cancel,
  // 800, a number above the maximum, and text that is no number. The calls below rely on that
  // order.
  app.AnswerPropertyDialogs({std::map<std::string, std::string>{}, std::nullopt,
                             std::map<std::string, std::string>{{"Direction (mils)", "800"}},
                             std::map<std::string, std::string>{{"Direction (mils)", "9999"}},
                             std::map<std::string, std::string>{{"Direction (mils)", "12x"}}});
  ASSERT_EQ(hole.EditProperties(), 1);
  ASSERT_EQ(app.propertyDialogs.size(), 1u);
  // This refers into the app's list of dialogs, so it is used only before the next EditProperties
  // call adds another entry.
  qor::PropertyDialogRequest& asked = app.propertyDialogs[0];
  EXPECT_EQ(asked.caption, "Hole Properties");
  EXPECT_EQ(asked.Field("Hole Type")->value, "Vehicle");
  EXPECT_EQ(asked.Field("Direction (mils)")->value, "1600");
  EXPECT_EQ(asked.Field("Direction (mils)")->maximum, 6400);
  // 1600 mils back is not quite the direction shown.
  EXPECT_FLOAT_EQ(hole.m_direction, 1.5707964f);

  // The cancelled dialog: the result is 0 and the direction stays as the first OK left it.
  EXPECT_EQ(hole.EditProperties(), 0);
  EXPECT_FLOAT_EQ(hole.m_direction, 1.5707964f);
  EXPECT_EQ(hole.EditProperties(), 1);
  EXPECT_FLOAT_EQ(hole.m_direction, 800 * 0.0009817478f);
  EXPECT_EQ(hole.EditProperties(), 1);
  // 9999 is held to the maximum of 6400, which is stored as a full circle of about 6.2832 rad and
  // not wrapped to 0.
  EXPECT_FLOAT_EQ(hole.m_direction, 6400 * 0.0009817478f);
  // The dialog shows the direction as it stood on opening, so the one answered with 9999 still
  // records the 800 set before it.
  EXPECT_EQ(app.propertyDialogs.back().Field("Direction (mils)")->value, "800");
  // What is not a whole number keeps the direction shown.
  EXPECT_EQ(hole.EditProperties(), 1);
  EXPECT_EQ(app.propertyDialogs.back().Field("Direction (mils)")->value, "6400");
  EXPECT_FLOAT_EQ(hole.m_direction, 6400 * 0.0009817478f);

  // ToMils clamps at both ends and does not wrap: -0.5 rad gives 0, and 7.0 rad, about 7130 mils,
  // gives 6400.
  EXPECT_EQ(qor::hole_properties::ToMils(-0.5f), 0);
  EXPECT_EQ(qor::hole_properties::ToMils(7.0f), 6400);
}

// The selection mixes entries that count with ones that don't: plain entries for holes 0 and 2, a
// hierarchy entry carrying index 1, and index 9, which is past the list. The last two are passed
// over without failing the edit.
TEST(HoleDialog, SeveralHolesTakeOneDirection) {
  FakeApp app;
  CHoleArray holes;
  holes.Add(MakeHole(0, 0, CHole::kDismount, 1.0f));
  holes.Add(MakeHole(0, 0, CHole::kVehicle, 2.0f));
  holes.Add(MakeHole(0, 0, CHole::kVehicle, 3.0f));
  CTaskOrgArray selection;
  selection.Add(std::make_unique<CTaskOrg>(0, 0));
  selection.Add(std::make_unique<CHierarchyTaskOrg>(1, 0, "1st Plt"));
  selection.Add(std::make_unique<CTaskOrg>(2, 0));
  selection.Add(std::make_unique<CTaskOrg>(9, 0));
  app.AnswerPropertyDialogs({std::map<std::string, std::string>{{"Direction (mils)", "3200"}}, std::nullopt});
  EXPECT_EQ(holes.EditSelectionProperties(&selection), 1);
  const auto& asked = app.propertyDialogs[0];
  EXPECT_EQ(asked.fields[0].value, "********");
  EXPECT_FALSE(asked.fields[0].enabled);
  // The direction offered comes from the first selected hole: 1.0 rad is 1018.6 mils, rounded to
  // 1019.
  EXPECT_EQ(asked.fields[1].value, "1019");
  EXPECT_FLOAT_EQ(holes.GetAt(0)->m_direction, 3200 * 0.0009817478f);
  EXPECT_FLOAT_EQ(holes.GetAt(1)->m_direction, 2.0f);  // named by a hierarchy entry
  EXPECT_FLOAT_EQ(holes.GetAt(2)->m_direction, 3200 * 0.0009817478f);
  // The second queued answer is Cancel, so the holes keep the 3200 mils just set.
  EXPECT_EQ(holes.EditSelectionProperties(&selection), 0);
  EXPECT_FLOAT_EQ(holes.GetAt(2)->m_direction, 3200 * 0.0009817478f);

  // The first entry must name a hole.
  CTaskOrgArray stray;
  // Index 5 is past the three holes. The edit gives up there, even though the next entry names a
  // real hole, and the dialog count of 2 below shows that no dialog was opened.
  stray.Add(std::make_unique<CTaskOrg>(5, 0));
  stray.Add(std::make_unique<CTaskOrg>(0, 0));
  EXPECT_EQ(holes.EditSelectionProperties(&stray), 0);
  EXPECT_EQ(app.propertyDialogs.size(), 2u);
}

// --- on the map -----------------------------------------------------------------------------

constexpr int kCell = 40;

// A COLORREF keeps red in its lowest byte, while the bitmap's pixels want it above green and blue.
// Alpha is set to full.
uint32_t ToArgb(COLORREF c) {
  return 0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | uint32_t(GetBValue(c));
}
// Colour indexes 0 to 2 give red 40, 120 and 200, and frames 0 to 36 give green 0 to 216, so each
// frame of each sheet has its own colour and no channel overflows. The low blue keeps them apart
// from KindColour, and none is white or magenta.
COLORREF FrameColour(int colour, int frame) { return RGB(colour * 80 + 40, frame * 6, 0x20); }
COLORREF KindColour(int cell) { return RGB(0x10, cell * 40, 0xF0); }

// A sheet of cells in a row, each of its colour, magenta where `key` says.
void WriteSheet(const std::filesystem::path& file, int cells, const std::function<COLORREF(int)>& colour,
                const std::function<bool(int, int)>& key) {
  auto image = std::make_unique<qor::BitmapImage>(cells * kCell, kCell);
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < cells * kCell; ++x) {
      // `key` is asked by position within the cell, so each cell has the same see-through part;
      // `colour` is asked by cell number.
      image->Row(y)[x] = ToArgb(key(x % kCell, y) ? RGB(255, 0, 255) : colour(x / kCell));
    }
  }
  ASSERT_TRUE(qor::mapgen::WriteBitmapFile(std::move(image), file.string()));
}

// The order matters: an index here is also the colour argument of FrameColour, the position of the
// direction piece in the marker pieces, and the offset within each kind's three cells.
// MarkerColourOf depends on all of these agreeing.
const char* kColours[] = {"Green", "Orange", "Blue"};

// Marker pieces: "Hole Marker <colour>" with 37 direction frames, each of a
// colour of its own, magenta in the top-left quarter; the kind markers in a
// piece list, drawn only in their bottom-right quarter. On the small map at
// one view pixel per map-bitmap pixel.
class HoleMap : public ::testing::Test {
 protected:
  // The temporary base must be set before the data folder is asked for, since the sheets are
  // written into that folder and the maps are loaded by bare file name. The back buffer ends up
  // white, so a test can tell a drawn pixel from an untouched one.
  void SetUp() override {
    app.UseTempBase();
    SmallMapSet set(app);
    set.WriteManifest("flat.gmp", "", "");
    const auto data = app.GetFolders().Data();
    ASSERT_TRUE(screen.Create(200, 120));
    app.SetScreen(&screen);
    auto pieces = std::make_unique<CPieceArray>();
    std::vector<std::string> names;
    for (int c = 0; c < 3; ++c) {
      const std::string file = std::string("hole_") + kColours[c] + ".bmp";
      WriteSheet(
          data / file, 37, [c](int f) { return FrameColour(c, f); },
          [](int x, int y) { return x < kCell / 2 && y < kCell / 2; });
      names.push_back(std::string("Hole Marker ") + kColours[c]);
      auto piece = std::make_unique<CPiece>();
      piece->SetPieceName(names.back());
      piece->SetBitmapFile(file);
      piece->SetGrid(1, 37, 37);
      pieces->Add(std::move(piece));
    }
    // Vehicle names come first, then dismount names, each in the order of kColours. The cell is
    // thus the colour index, plus 3 for dismounts: Dismount Orange is cell 4.
    std::vector<std::string> kinds;
    for (const char* kind : {"Vehicle", "Dismount"}) {
      for (const char* colour : kColours) kinds.push_back(std::string(kind) + " Hole Marker " + colour);
    }
    WriteSheet(data / "kinds.bmp", 6, KindColour,
               [](int x, int y) { return x < kCell / 2 || y < kCell / 2; });
    pieces->Add(std::make_unique<CPieceList>("kinds.bmp", "Hole Kinds", 1, 6, 6, false, kinds));
    pieces->PreloadPieces(names);
    qor::SetMarkerPieces(std::move(pieces));
    ASSERT_EQ(map.LoadFile("small.gmp"), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);
    screen.GetBackBuffer()->Fill(RGB(255, 255, 255));
  }
  // Members are destroyed in reverse order, the screen before the app. Resetting the slot here
  // lets go of the marker pieces while the screen still exists.
  void TearDown() override { app.MarkerPiecesSlot().reset(); }

  // The colour index of a hole's markers: 0 green, 1 orange, 2 blue.
  static int MarkerColourOf(const CHole& hole) {
    // The colour is recognised by which piece's sheet the direction marker uses, and the kind
    // marker's frame is then checked to be of the same colour. The hole must have markers, as they
    // are used without a check; -1 means the sheet belongs to none of the three pieces.
    const CPieceArray* pieces = qor::GetMarkerPieces();
    for (int c = 0; c < 3; ++c) {
      if (hole.GetHoleMarker()->GetSheet() == pieces->GetAt(c)->GetSheet()) {
        const int kindCell = (hole.m_kind == CHole::kDismount ? 3 : 0) + c;
        EXPECT_EQ(hole.GetKindMarker()->m_frame, kindCell);
        return c;
      }
    }
    return -1;
  }
  COLORREF Pixel(int x, int y) const { return screen.GetBackBuffer()->GetPixel(x, y); }
  // The picture is only written out for viewing and is compared with nothing.
  void Save(const std::string& name) const {
    std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
    EXPECT_TRUE(screen.GetBackBuffer()->SavePng(std::string(QOR_TEST_OUTPUT_DIR) + "/" + name));
  }

  FakeApp app;
  CScreen screen;
  CQorGameMap map;
};

TEST_F(HoleMap, MarkerColoursFollowSideAndPalette) {
  CHole hole;
  hole.m_kind = CHole::kVehicle;
  const struct {
    int side;
    bool palette;
    bool builder;
    bool highlighted;
    int colour;
  } cases[] = {
      {0, false, false, false, 0}, {1, false, false, false, 1}, {2, false, false, false, 0},
      {0, true, false, false, 1},  {1, true, false, false, 0},  {2, true, false, false, 1},
      {1, false, false, true, 2},  {0, true, true, false, 0},   {1, true, true, false, 1},
      {2, false, true, false, 1},
  };
  // Sides 0 and 2 are green and side 1 orange; the palette swap exchanges the two colours. In the
  // builder the swap has no effect on sides 0 and 1, and side 2 turns orange. A highlighted hole
  // is blue.
  for (const auto& c : cases) {
    // The app's state outlives a row, so both flags are set anew each time.
    app.State().paletteSwap = c.palette;
    app.State().builder = c.builder;
    hole.CreateMarkers(c.side, &map, c.highlighted);
    ASSERT_TRUE(hole.HasMarkers());
    EXPECT_EQ(MarkerColourOf(hole), c.colour) << c.side << c.palette << c.builder << c.highlighted;
  }
  hole.m_kind = CHole::kDismount;
  hole.CreateMarkers(0, &map, false);
  EXPECT_EQ(MarkerColourOf(hole), 0);

  // Without marker pieces there are no markers, and nothing draws.
  app.MarkerPiecesSlot().reset();
  // The hole still holds markers from the call above, so this also shows that CreateMarkers drops
  // the old ones when it can make no new ones.
  hole.CreateMarkers(0, &map, false);
  EXPECT_FALSE(hole.HasMarkers());
  EXPECT_EQ(hole.GetHoleMarker(), nullptr);
  hole.Draw(&map);
}

TEST_F(HoleMap, DrawsTheFrameOfItsDirectionAndIsFoundByDistanceOrPicture) {
  CHoleArray holes;
  holes.Add(MakeHole(100, 50, CHole::kVehicle, 1.0f));  // map-bitmap pixel (50, 25)
  // Map-bitmap pixel (95, 45), as two map units make one pixel and y runs upwards. The marker
  // covers pixels 75 to 114 across, clear of the first one, which ends at 69.
  holes.Add(MakeHole(190, 10, CHole::kDismount, 3.05f));
  holes.CreateAllMarkers(0, &map);
  // Holes drawn for side 0 here need no contact list, so the units may be null.
  holes.Draw(nullptr, &map, 0);
  EXPECT_EQ(holes.GetAt(0)->GetHoleMarker()->m_frame, 6);
  EXPECT_EQ(holes.GetAt(1)->GetHoleMarker()->m_frame, 18);
  // The 40 x 40 markers centred on (50, 25): the direction frame shows top
  // right, the kind marker bottom right, the ground through the top left.
  EXPECT_EQ(Pixel(60, 10), FrameColour(0, 6));
  EXPECT_EQ(Pixel(60, 35), KindColour(0));
  EXPECT_EQ(Pixel(40, 10), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(105, 50), KindColour(3));
  Save("holes_side0.png");

  // 13 view pixels are 26 map units at this zoom; beyond that the picture decides.
  EXPECT_EQ(holes.FindHoleAt(126, 50, &map), 0);
  EXPECT_EQ(holes.FindHoleAt(100, 76, &map), 0);
  // The point is 35 map units from the hole, so distance alone no longer counts. It falls on view
  // pixel (67, 30), which is (37, 25) within the marker and so in the bottom-right quarter.
  EXPECT_EQ(holes.FindHoleAt(134, 40, &map), 0);   // on the kind marker
  EXPECT_EQ(holes.FindHoleAt(134, 60, &map), 0);   // on the direction frame
  EXPECT_EQ(holes.FindHoleAt(68, 60, &map), -99);  // magenta in both
  // View pixel 70 is the first column past the marker, which covers 30 to 69.
  EXPECT_EQ(holes.FindHoleAt(140, 50, &map), -99);
  // The later hole is asked first.
  holes.GetAt(1)->m_x = 110;
  holes.GetAt(1)->m_y = 50;
  // The point lies 5 units from both holes, so only the order of asking decides.
  EXPECT_EQ(holes.FindHoleAt(105, 50, &map), 1);
}

TEST_F(HoleMap, EnemyHolesShowOnlyForSightedOccupants) {
  CHoleArray holes;
  holes.Add(MakeHole(100, 50, CHole::kVehicle, 1.0f));
  holes.CreateAllMarkers(1, &map);
  FakeUnits units;
  // Unit 4 of array 2; the occupancy set further down must match both numbers for the hole to
  // show.
  units.contacts[0].InsertByRange(CUnitRef(4, 2, 1));
  // The buffer is wiped on each call so that an earlier drawing can't count as this one. Pixel
  // (60, 35) lies in the kind marker's solid quarter, whose colour is never white.
  auto drawn = [&](int side) {
    screen.GetBackBuffer()->Fill(RGB(255, 255, 255));
    holes.Draw(&units, &map, side);
    return Pixel(60, 35) != RGB(255, 255, 255);
  };
  // Unoccupied: not drawn.
  EXPECT_FALSE(drawn(1));
  EXPECT_TRUE(drawn(0));
  // Occupied by a unit the side's contact list holds: drawn.
  holes.GetAt(0)->m_occupied = true;
  holes.GetAt(0)->m_occupantIndex = 4;
  holes.GetAt(0)->m_occupantArrayIndex = 2;
  EXPECT_TRUE(drawn(1));
  EXPECT_FALSE(drawn(2));  // the neutral side has not seen it
  EXPECT_FALSE(drawn(3));
  EXPECT_FALSE(drawn(-1));
  // The same unit number in another array is a different unit, so the hole is hidden again.
  holes.GetAt(0)->m_occupantArrayIndex = 1;
  EXPECT_FALSE(drawn(1));
  // Without the units component there is no list to go by.
  holes.GetAt(0)->m_occupantArrayIndex = 2;
  screen.GetBackBuffer()->Fill(RGB(255, 255, 255));
  holes.Draw(nullptr, &map, 1);
  EXPECT_EQ(Pixel(60, 35), RGB(255, 255, 255));
}

TEST_F(HoleMap, LoadingKeepsHolesOnTheMapWithOrWithoutElevation) {
  CHoleArray file = TwoHoles();
  file.Add(MakeHole(500, 150, CHole::kVehicle, 0));
  // Saved as "Blue.hoa" and asked for below as "blue.HOA": the file must be found whatever the
  // case, and the list takes the name asked for, not the "blue.hoa" stored in the record.
  WriteBytes(app.GetFolders().Data() / "Blue.hoa", StoreRecord(file));

  CHoleArray holes;
  int side = 1;
  std::string name = "blue.HOA";
  ASSERT_TRUE(holes.LoadFile(&side, &map, name));
  EXPECT_EQ(name, "blue.HOA");
  EXPECT_EQ(holes.m_name, "blue.HOA");
  ASSERT_EQ(holes.GetSize(), 3);
  // The hole stored at (500, 150) is beyond this map and is pulled to its corner at (200, 100).
  EXPECT_FLOAT_EQ(holes.GetAt(2)->m_x, 200);
  EXPECT_FLOAT_EQ(holes.GetAt(2)->m_y, 100);
  EXPECT_EQ(MarkerColourOf(*holes.GetAt(2)), 1);

  // Without elevation the tile map's extent holds: 200 x 100 pixels of 2 units.
  CQorGameMap flat;
  ASSERT_EQ(flat.LoadFile("flat.gmp"), 1);
  ASSERT_EQ(flat.LoadParts(&screen), 1);
  ASSERT_EQ(flat.GetElevationMap(), nullptr);
  CHoleArray onFlat;
  name = "gone.hoa";
  // No file has the name asked for, so the file dialog opens. The chosen path comes back in `name`
  // as a bare file name.
  app.AnswerFileDialogs({(app.GetFolders().Data() / "Blue.hoa").string()});
  ASSERT_TRUE(onFlat.LoadFile(&side, &flat, name));
  EXPECT_EQ(name, "Blue.hoa");
  EXPECT_EQ(app.fileDialogs.back().defaultExt, "hoa");
  EXPECT_EQ(app.fileDialogs.back().initialName, "*.hoa");
  // Only x is held, at 400; y 150 already lies within the tile map's 200 units.
  EXPECT_FLOAT_EQ(onFlat.GetAt(2)->m_x, 400);
  EXPECT_FLOAT_EQ(onFlat.GetAt(2)->m_y, 150);
  // The hole at x = 400 sits on the rectangle's edge and still counts.
  auto all = onFlat.SelectInRect(0, 0, 400, 200);
  ASSERT_EQ(all->GetSize(), 3);
  // The move is the difference between the two points, 1000 west and 1000 north, and it stops at
  // the map's edge.
  onFlat.MoveSelection(all.get(), 0, 0, -1000, 1000, &flat);
  EXPECT_FLOAT_EQ(onFlat.GetAt(0)->m_x, 0);
  EXPECT_FLOAT_EQ(onFlat.GetAt(0)->m_y, 200);
  // Markers are placed over the tile map's pixels: (0, 200) is the top left.
  screen.GetBackBuffer()->Fill(RGB(255, 255, 255));
  // The marker is centred on the top-left pixel, so just its bottom-right quarter is on the
  // screen. That quarter belongs to the kind marker, here the vehicle cell in side 1's orange.
  onFlat.GetAt(0)->Draw(&flat);
  EXPECT_EQ(Pixel(5, 5), KindColour(1));

  // Cancel gives up and keeps the list; a damaged file throws and keeps it too.
  name = "gone.hoa";
  app.AnswerFileDialogs({std::nullopt});
  EXPECT_FALSE(onFlat.LoadFile(&side, &flat, name));
  EXPECT_EQ(name, "gone.hoa");
  std::vector<uint8_t> cut = TwoHoleBytes();
  // Four bytes less cuts the name in half, after both holes have been read, and the three holes
  // already in the list must still survive.
  cut.resize(cut.size() - 4);
  WriteBytes(app.GetFolders().Data() / "cut.hoa", cut);
  name = "cut.hoa";
  EXPECT_THROW(onFlat.LoadFile(&side, &flat, name), ArchiveError);
  EXPECT_EQ(onFlat.GetSize(), 3);
  EXPECT_EQ(onFlat.m_name, "Blue.hoa");
}

TEST_F(HoleMap, SelectionsMoveAndRemakeMarkers) {
  CHoleArray holes;
  holes.Add(MakeHole(10, 10, CHole::kVehicle, 0));
  holes.Add(MakeHole(50, 40, CHole::kVehicle, 0));
  holes.Add(MakeHole(51, 40, CHole::kDismount, 0));
  holes.CreateAllMarkers(2, &map);
  // Holes 0 and 1 lie exactly on two corners; hole 2, at x = 51, is one unit outside.
  auto picked = holes.SelectInRect(50, 40, 10, 10);  // corners in either order, edges included
  ASSERT_EQ(picked->GetSize(), 2);
  EXPECT_EQ(picked->GetAt(1)->m_unitIndex, 1);
  EXPECT_EQ(picked->GetAt(1)->m_unitArrayIndex, 0);

  // Neither of these two entries may move or recolour a hole: the hierarchy entry carries index 2,
  // a real hole, and 7 is past the list.
  picked->Add(std::make_unique<CHierarchyTaskOrg>(2, 0, "2nd Plt"));
  picked->Add(std::make_unique<CTaskOrg>(7, 0));
  picked->m_side = 1;
  // Moves by (20, -15). Hole 0 would land at y = -5 and is held at 0, while hole 2 stays at x =
  // 51.
  holes.MoveSelection(picked.get(), 10, 10, 30, -5, &map);
  EXPECT_FLOAT_EQ(holes.GetAt(0)->m_x, 30);
  EXPECT_FLOAT_EQ(holes.GetAt(0)->m_y, 0);  // kept on the map
  EXPECT_FLOAT_EQ(holes.GetAt(1)->m_x, 70);
  EXPECT_FLOAT_EQ(holes.GetAt(2)->m_x, 51);
  holes.GetAt(0)->SetPosition(-5, 300, &map);
  EXPECT_FLOAT_EQ(holes.GetAt(0)->m_x, 0);
  EXPECT_FLOAT_EQ(holes.GetAt(0)->m_y, 100);

  // The result counts the selection's entries, not the holes given new markers: two holes, the
  // hierarchy entry and the stray index make 4.
  EXPECT_EQ(holes.RebuildSelectionMarkers(picked.get(), &map, true), 4);
  EXPECT_EQ(MarkerColourOf(*holes.GetAt(0)), 2);
  EXPECT_EQ(MarkerColourOf(*holes.GetAt(2)), 0);  // not selected: side 2's green
  EXPECT_EQ(holes.RebuildSelectionMarkers(picked.get(), &map, false), 4);
  // Without the highlight the colour follows the selection's side, 1, which is orange, and not the
  // side 2 the markers were first made for.
  EXPECT_EQ(MarkerColourOf(*holes.GetAt(1)), 1);

  holes.GetAt(1)->m_occupied = true;
  holes.GetAt(1)->m_occupantIndex = 3;
  holes.GetAt(1)->m_occupantArrayIndex = 1;
  holes.ClearOccupancy();
  EXPECT_FALSE(holes.GetAt(1)->m_occupied);
  EXPECT_EQ(holes.GetAt(1)->m_occupantIndex, -99);
  // ClearOccupancy leaves the array index as it was, so it means something only while m_occupied
  // is true.
  EXPECT_EQ(holes.GetAt(1)->m_occupantArrayIndex, 1);
}

// The builder's rows: holes and obstacles laid from the north-west corner,
// drawn where the view shows them, kept as a picture for a person to look at.
TEST_F(HoleMap, RowsOfHolesAndObstaclesStandFromTheNorthWestCorner) {
  app.State().builder = true;
  // Makes an answer that types one number and presses OK. The number is captured by value because
  // the answer runs later, when the dialog opens.
  auto number = [](int value) {
    return [value](qor::DialogController& d) {
      d.SetControlText(CEnterNumberDialog::kValue, std::to_string(value));
      d.PressOK();
    };
  };
  CHoleArray holes;
  CHole templ;
  templ.m_kind = CHole::kVehicle;
  // All four answers are queued before either call and are served in order, so the holes must be
  // laid before the obstacles.
  app.AnswerDialogs({number(5), number(2), number(4), number(2)});
  auto dug = holes.AddHolesInRows(0, &templ, &map);
  ASSERT_NE(dug, nullptr);
  CObstacleArray obstacles;
  CObstacle mine(0, 0, 0, 12, 30, 100, CObstacle::kMineField, CTimeSpan(), nullptr);
  auto laid = obstacles.AddObstaclesInRows(0, &mine, &map);
  ASSERT_NE(laid, nullptr);
  // The obstacles moved east of the holes, so that both are seen.
  obstacles.MoveSelection(laid.get(), 0, 0, 100, 0, &map);
  obstacles.RebuildSelectionMarkers(laid.get(), &map, 1);
  holes.DrawAll(&map, 0);
  obstacles.Draw(&map);
  Save("rows_of_holes_and_obstacles.png");
  // The first hole stands at the map's top-left corner.
  EXPECT_NE(Pixel(5, 5), RGB(255, 255, 255));
  // 30 long: the next row 35 further south, 5 units apart.
  EXPECT_FLOAT_EQ(obstacles.GetAt(3)->m_y, 100.0f - 35.0f);
}

}  // namespace
