// Obstacle markers drawn offscreen: picture sizes, the bevel's colours and
// inset, the type symbols, crater pieces and rings, contact pictures and
// chemical discs. The pictures go to the test output for a person to see.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/obstacle_array.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/battlefield/obstacle_fixtures.h"

namespace {

using namespace qor::testing;

constexpr COLORREF kDarkGreen = RGB(0, 64, 0);
constexpr COLORREF kLightGreen = RGB(196, 255, 196);
constexpr COLORREF kFaceGreen = RGB(0, 255, 0);
constexpr COLORREF kFaceRed = RGB(255, 0, 0);
constexpr COLORREF kFaceGrey = RGB(128, 128, 128);

// Every test gets a fresh map at zoom 1 with the marker pieces installed. Tests build obstacles
// directly on the map and read pixels from the marker's picture or, after Draw, from the back
// buffer.
class ObstacleMarkers : public ::testing::Test {
 protected:
  // The order matters: the marker pieces need the data folder and the application's screen, so
  // both are set up first. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    app.UseTempBase();
    ASSERT_TRUE(screen.Create(640, 480));
    app.SetScreen(&screen);
    SmallMapSet set(app);
    pieces = std::make_unique<ObstacleMarkerPieces>(app);
    ASSERT_EQ(map.LoadFile("small.gmp"), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);
    ZoomTo(1);
  }
  // Zoom factors 1, 2, 4 or 8, scrolled to the map's top left.
  void ZoomTo(int factor) {
    // This call brings the zoom back to 1, whatever it was, and each step below doubles it: factor
    // 4 takes two steps, 1 to 2 to 4. A factor that is no power of two overshoots and fails the
    // final check.
    map.Zoom(-88, nullptr);
    for (int z = 1; z < factor; z *= 2) map.Zoom(1, nullptr);
    map.ScrollToMapPixel(0, 0);
    ASSERT_FLOAT_EQ(map.GetZoomFactor(), float(factor));
  }
  static CSpriteSheet* Picture(const CObstacle& o) {
    return o.GetMarker() != nullptr ? o.GetMarker()->GetSheet() : nullptr;
  }
  // Reads a pixel by its offset from the picture's centre, dx to the right and dy down. In a 60 x
  // 180 picture, (-9, 12) is pixel (21, 102). The obstacle must have a picture, as null is not
  // checked.
  static COLORREF At(const CObstacle& o, int dx, int dy) {
    CSpriteSheet* p = Picture(o);
    return p->GetPixel(p->GetWidth() / 2 + dx, p->GetHeight() / 2 + dy);
  }
  static int Count(const CSurface* s, const std::function<bool(COLORREF)>& match) {
    int n = 0;
    for (int y = 0; y < s->GetHeight(); ++y) {
      for (int x = 0; x < s->GetWidth(); ++x) n += match(s->GetPixel(x, y));
    }
    return n;
  }
  void Save(const CObstacle& o, const std::string& name) const {
    std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
    Picture(o)->SavePng(std::string(QOR_TEST_OUTPUT_DIR) + "/obstacle_" + name + ".png");
  }
  // The back buffer pixel of a map position.
  void ToView(float x, float y, int* vx, int* vy) const { map.MapToView(x, y, vx, vy); }

  // Members are destroyed in reverse order, so the map goes before the screen, and the screen
  // before the application that was given its address.
  FakeApp app;
  CScreen screen;
  // Made in SetUp and not with the fixture, since its constructor already writes files and
  // installs the pieces.
  std::unique_ptr<ObstacleMarkerPieces> pieces;
  CQorGameMap map;
};

// Each side of the picture is the obstacle's extent times the zoom plus 20 pixels: 10 x 40 at zoom
// 4 gives 60 x 180. Attitude 1600 is a quarter turn and swaps the sides; 3200 is a half turn and
// keeps them.
TEST_F(ObstacleMarkers, MineFieldPictureSizeFollowsAttitudeAndZoom) {
  const struct {
    int zoom, attitude, width, height;
  } cases[] = {{1, 0, 30, 60}, {1, 1600, 60, 30}, {2, 0, 40, 100}, {4, 0, 60, 180}, {4, 3200, 60, 180}};
  for (const auto& c : cases) {
    ZoomTo(c.zoom);
    CObstacle o(1000.0f, 1000.0f, c.attitude, 10, 40, 100, CObstacle::kMineField, CTimeSpan(), &map);
    SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " attitude " << c.attitude);
    ASSERT_NE(Picture(o), nullptr);
    EXPECT_EQ(Picture(o)->GetWidth(), c.width);
    EXPECT_EQ(Picture(o)->GetHeight(), c.height);
  }
  // Near the west and south edges, where the margin reaches below 0, the
  // picture keeps its size.
  ZoomTo(1);
  // At zoom 1 a pixel covers 2 map units, so the 30 x 60 picture reaches 30 units west and 60
  // south of the centre: 12 - 30 and 42 - 60 are both -18. The footprint itself stays on the map.
  CObstacle edge(12.0f, 42.0f, 0, 10, 40, 100, CObstacle::kMineField, CTimeSpan(), &map);
  EXPECT_EQ(Picture(edge)->GetWidth(), 30);
  EXPECT_EQ(Picture(edge)->GetHeight(), 60);
  // A huge extent from a file is capped at the display's widest surface.
  CObstacle huge(100.0f, 50.0f, 0, 32767, 32767, 100, CObstacle::kMineField, CTimeSpan(), &map);
  // Without the cap the side would be 32767 + 20 pixels. The screen is 640 x 480, and its larger
  // side limits both width and height.
  EXPECT_EQ(Picture(huge)->GetWidth(), 640);
  EXPECT_EQ(Picture(huge)->GetHeight(), 640);
}

TEST_F(ObstacleMarkers, BevelColoursAndInset) {
  ZoomTo(4);
  CObstacle o(100.0f, 50.0f, 0, 10, 40, 100, CObstacle::kMineField, CTimeSpan(), &map);
  Save(o, "mine_field_zoom4");
  // Outer corners 10 pixels across the axis, the face 7 (inset 3 map units).
  EXPECT_EQ(At(o, -9, 12), kDarkGreen);
  // Row 12 lies halfway between the mine circles at 0 and 24, so these samples meet the bevel and
  // the face but no symbol.
  EXPECT_EQ(At(o, -8, 12), kDarkGreen);
  EXPECT_EQ(At(o, -6, 12), kFaceGreen);
  EXPECT_EQ(At(o, 9, 12), kLightGreen);
  EXPECT_EQ(At(o, 0, -42), kColorKeyMagenta);  // the margin stays transparent
  EXPECT_EQ(At(o, -12, 0), kColorKeyMagenta);
  EXPECT_EQ(Picture(o)->GetColorKey(), MatchSurfaceColor(Picture(o), kColorKeyMagenta));

  // The palette flag turns the friendly pictures red.
  app.State().paletteSwap = true;
  // The constructor painted the picture before the flag was set, so it has to be made again for
  // the colours to change.
  o.CreateMarkers(&map, 0);
  EXPECT_EQ(At(o, -6, 12), kFaceRed);
  EXPECT_EQ(At(o, -9, 12), RGB(64, 0, 0));
}

TEST_F(ObstacleMarkers, TypeSymbols) {
  ZoomTo(4);
  auto symbolPixels = [&](const CObstacle& o, COLORREF heavy) {
    return Count(Picture(o), [&](COLORREF c) { return c == heavy; });
  };
  // The three obstacles differ only in type, so differences between their pictures come from the
  // type's face colour and symbols.
  CObstacle mines(100.0f, 50.0f, 0, 10, 40, 100, CObstacle::kMineField, CTimeSpan(), &map);
  CObstacle wire(100.0f, 50.0f, 0, 10, 40, 100, CObstacle::kWire, CTimeSpan(), &map);
  CObstacle ditch(100.0f, 50.0f, 0, 10, 40, 100, CObstacle::kTankDitch, CTimeSpan(), &map);
  Save(wire, "wire_zoom4");
  Save(ditch, "tank_ditch_zoom4");
  // Mine circles on the axis at 0 and 24 pixels: their strokes, not the face between.
  EXPECT_GT(symbolPixels(mines, RGB(0, 128, 0)), 30);
  EXPECT_EQ(At(mines, 0, 12), kFaceGreen);
  // Wire: grey face and grey circles.
  EXPECT_EQ(At(wire, -6, 15), kFaceGrey);
  EXPECT_GT(symbolPixels(wire, RGB(64, 64, 64)), 30);
  EXPECT_EQ(symbolPixels(wire, RGB(0, 128, 0)), 0);
  // Ditch: the first stroke pair at 22 pixels along, 5 to 10 across on
  // either side, nothing between them.
  const COLORREF stroke = At(ditch, -7, 22);
  // The strokes of a pair come in a dark and a light shade; the sample may fall on either.
  EXPECT_TRUE(stroke == RGB(0, 128, 0) || stroke == RGB(128, 255, 128));
  EXPECT_EQ(At(ditch, 0, 22), kFaceGreen);
  EXPECT_EQ(symbolPixels(ditch, RGB(0, 128, 0)) > 0, true);
}

TEST_F(ObstacleMarkers, LanesAndHighlightAreDrawnIntoThePicture) {
  ZoomTo(4);
  CObstacle o(100.0f, 50.0f, 0, 10, 40, 100, CObstacle::kWire, CTimeSpan(), &map);
  // The lane crosses the whole 10 unit width at y 60, 10 units north of the centre. It is added
  // after the constructor made the picture, so only the CreateMarkers call below brings it in.
  o.GetBreaches()->Add(std::make_unique<CBreach>(95.0f, 60.0f, 105.0f, 60.0f, 4.0f, 1600.0f, 0));
  o.CreateMarkers(&map, 1);
  Save(o, "wire_lane_highlight");
  EXPECT_EQ(o.GetHighlight(), 1);
  // The lane 10 units north is 20 pixels up; the heavy navy outline on the edges.
  EXPECT_EQ(At(o, 0, -20), RGB(255, 255, 196));
  // Half the width is 5 units, or 10 pixels at zoom 4, which puts both samples on the long edges.
  // The outline covers the bevel there.
  EXPECT_EQ(At(o, -10, 0), RGB(0, 0, 128));
  EXPECT_EQ(At(o, 10, 0), RGB(0, 0, 128));
}

TEST_F(ObstacleMarkers, CraterPiecesFollowHighlightAndFiring) {
  ZoomTo(4);
  CObstacle crater(100.0f, 50.0f, 0, 10, 10, 100, CObstacle::kRoadCrater, CTimeSpan(0), &map);
  ASSERT_TRUE(crater.IsMarkerValid());
  EXPECT_EQ(crater.GetMarker()->m_frame, ObstacleMarkerPieces::CellOf("Road Crater Unfired Grey"));
  // The frame belongs to the shared marker piece sheet, which the marker must not free.
  EXPECT_FALSE(crater.GetMarker()->OwnsSheet());

  crater.TimerUpdate(CTimeSpan(10));
  ASSERT_TRUE(crater.m_fired);
  crater.CreateMarkers(&map, 1);
  // CreateMarkers chooses the frame by highlight alone, so a crater that has fired still shows the
  // unfired piece here. Draw is what switches it to the fired one, as checked below.
  EXPECT_EQ(crater.GetMarker()->m_frame, ObstacleMarkerPieces::CellOf("Road Crater Unfired Blue"));

  int vx = 0, vy = 0;
  ToView(100.0f, 50.0f, &vx, &vy);
  // Counts grey and black pixels in a 29 x 29 square around the crater. The white fill before each
  // Draw makes sure that none are left over from earlier drawing.
  auto ringPixels = [&] {
    int n = 0;
    for (int y = vy - 14; y <= vy + 14; ++y) {
      for (int x = vx - 14; x <= vx + 14; ++x) {
        const COLORREF c = screen.GetBackBuffer()->GetPixel(x, y);
        n += c == RGB(128, 128, 128) || c == RGB(0, 0, 0);
      }
    }
    return n;
  };
  screen.GetBackBuffer()->Fill(RGB(255, 255, 255));
  crater.Draw(&map);
  std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
  screen.GetBackBuffer()->SavePng(std::string(QOR_TEST_OUTPUT_DIR) + "/obstacle_crater_fired.png");
  EXPECT_EQ(crater.GetMarker()->m_frame, ObstacleMarkerPieces::CellOf("Road Crater Fired Blue"));
  // One pixel off the centre, because the top-left pixel of a cell is the transparent magenta.
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(vx + 1, vy + 1),
            ObstacleMarkerPieces::CellColour(ObstacleMarkerPieces::CellOf("Road Crater Fired Blue")));
  EXPECT_GT(ringPixels(), 20);

  // An unfired crater has no ring.
  CObstacle unfired(100.0f, 50.0f, 0, 10, 10, 100, CObstacle::kRoadCrater, CTimeSpan(600), &map);
  screen.GetBackBuffer()->Fill(RGB(255, 255, 255));
  unfired.Draw(&map);
  // With 600 still to run the crater has not fired, so Draw keeps the unfired piece.
  EXPECT_EQ(unfired.GetMarker()->m_frame, ObstacleMarkerPieces::CellOf("Road Crater Unfired Grey"));
  EXPECT_EQ(ringPixels(), 0);
}

TEST_F(ObstacleMarkers, EnemyPicturesShowOnlyWhatIsKnown) {
  ZoomTo(2);
  CEnemyObstacle unknown(100.0f, 50.0f, 0, 10, 40, 100, CObstacle::kMineField, CTimeSpan(), nullptr, &map);
  ASSERT_TRUE(unknown.IsMarkerValid());
  // An enemy obstacle without contacts still has a valid marker, but its picture is wholly
  // transparent.
  EXPECT_EQ(Count(Picture(unknown), [](COLORREF c) { return c != kColorKeyMagenta; }), 0);

  CContactArray contacts;
  contacts.Add(std::make_unique<CContact>(100.0f, 50.0f));
  contacts.Add(std::make_unique<CContact>(100.0f, 60.0f));
  contacts.Add(std::make_unique<CContact>(112.0f, 50.0f));  // beside the footprint
  CEnemyObstacle known(100.0f, 50.0f, 0, 10, 40, 100, CObstacle::kMineField, CTimeSpan(), &contacts, &map);
  Save(known, "enemy_contacts");
  const COLORREF mine = ObstacleMarkerPieces::CellColour(ObstacleMarkerPieces::CellOf("Mine Contact Green"));
  EXPECT_EQ(At(known, 1, 1), mine);
  EXPECT_EQ(At(known, 1, -9), mine);  // 10 units north is 10 pixels up at zoom 2
  // 9 units south of the centre there is no contact, and the footprint alone paints nothing.
  EXPECT_EQ(At(known, 1, 9), kColorKeyMagenta);

  // A view hits the marker's pixels outside the footprint; movement does not.
  known.Draw(&map);
  EXPECT_EQ(known.HitTest(112.0f, 50.0f, &map, false), CObstacle::kHitBody);
  EXPECT_EQ(known.HitTest(112.0f, 50.0f, &map, true), -99);
  // Zoom 2 has one pixel to a map unit. This point is 8 units north of the contact at (112, 50),
  // beyond its 8 x 8 cell, and 7 units east of the footprint's edge at x 105.
  EXPECT_EQ(known.HitTest(112.0f, 58.0f, &map, false), -99);
  EXPECT_EQ(known.IsBlockedAt(112.0f, 50.0f, &map, false), 0);

  // The builder shows enemy obstacles whole, in red.
  app.State().builder = true;
  // The known picture was made before the builder flag was set, so it is made again. Row 6 at zoom
  // 2 is the same 6 units from the centre as row 12 at zoom 4, between two mine circles.
  known.CreateMarkers(&map, 0);
  EXPECT_EQ(At(known, -1, 6), kFaceRed);
}

TEST_F(ObstacleMarkers, ChemicalDisc) {
  ZoomTo(2);
  CChem chem(100.0f, 50.0f, 10, 100, CTimeSpan(60));
  EXPECT_FALSE(chem.IsMarkerValid());  // made without markers
  chem.CreateMarkers(&map, 0);
  Save(chem, "chem_disc");
  ASSERT_NE(Picture(chem), nullptr);
  // The radius is 10 units and zoom 2 has one pixel to a unit, so the disc is 20 pixels across.
  // Its corners lie about 14 pixels from the centre, outside the circle, and stay transparent.
  EXPECT_EQ(Picture(chem)->GetWidth(), 20);
  EXPECT_EQ(Picture(chem)->GetHeight(), 20);
  EXPECT_EQ(At(chem, 0, 0), ObstacleMarkerPieces::kChemColour);
  EXPECT_EQ(Picture(chem)->GetPixel(0, 0), kColorKeyMagenta);
  EXPECT_EQ(Picture(chem)->GetPixel(19, 19), kColorKeyMagenta);

  // The builder shows an enemy area as a disc, not by its contacts.
  app.State().builder = true;
  CEnemyChem enemy(100.0f, 50.0f, 10, 100, CTimeSpan(60), nullptr);
  enemy.CreateMarkers(&map, 0);
  ASSERT_NE(Picture(enemy), nullptr);
  EXPECT_EQ(At(enemy, 0, 0), ObstacleMarkerPieces::kChemColour);
  app.State().builder = false;

  // Drawn only while active.
  int vx = 0, vy = 0;
  ToView(100.0f, 50.0f, &vx, &vy);
  screen.GetBackBuffer()->Fill(RGB(255, 255, 255));
  chem.Draw(&map);
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(vx, vy), ObstacleMarkerPieces::kChemColour);
  // This uses up the area's whole span of 60, so the Draw that follows must leave the white fill
  // untouched.
  chem.TimerUpdate(CTimeSpan(60));
  screen.GetBackBuffer()->Fill(RGB(255, 255, 255));
  chem.Draw(&map);
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(vx, vy), RGB(255, 255, 255));
}

// No pixels are checked. The test passes when building, drawing and hit testing get through each
// position without a crash, a quit request or a message.
TEST_F(ObstacleMarkers, PositionsFarOffOrNotANumberStayHarmless) {
  ZoomTo(8);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float positions[][2] = {{nan, 50.0f}, {50.0f, nan}, {3e38f, -3e38f}, {-3e38f, 3e38f}, {2e9f, 2e9f}};
  for (const auto& p : positions) {
    // The extents are the two ends of the 16-bit range, so the picture size is put under strain
    // along with the position.
    CObstacle o(p[0], p[1], 1234, 32767, -32768, 100, CObstacle::kWire, CTimeSpan(), &map);
    o.GetBreaches()->Add(std::make_unique<CBreach>(nan, 3e38f, -3e38f, 0.0f, 3e38f, nan, 0));
    o.CreateMarkers(&map, 1);
    o.Draw(&map);
    o.HitTest(50.0f, 50.0f, &map, false);
    CContactArray far;
    far.Add(std::make_unique<CContact>(-3e38f, nan));
    CEnemyObstacle e(p[0], p[1], 0, 10, 40, 100, CObstacle::kMineField, CTimeSpan(), &far, &map);
    e.Draw(&map);
    CObstacle crater(p[0], p[1], 0, 10, 10, 100, CObstacle::kRoadCrater, CTimeSpan(0), &map);
    // Fires the crater first, so that Draw also takes the path that adds the ring.
    crater.TimerUpdate(CTimeSpan(1));
    crater.Draw(&map);
    CChem chem(p[0], p[1], 32767, 100, CTimeSpan(5));
    chem.CreateMarkers(&map, 0);
    chem.Draw(&map);
  }
  EXPECT_EQ(app.quitRequests, 0);
  EXPECT_TRUE(app.messages.empty());
}

TEST_F(ObstacleMarkers, ArrayDrawsItsObstaclesWhereTheyStand) {
  ZoomTo(2);
  CObstacleArray array;
  array.AddObstacle(60.0f, 50.0f, 0, 10, 40, 100, 0, 0, 0, &map);
  array.AddChem(140.0f, 50.0f, 10, 100, 600, 0, &map);
  screen.GetBackBuffer()->Fill(RGB(255, 255, 255));
  array.Draw(&map);
  std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
  screen.GetBackBuffer()->SavePng(std::string(QOR_TEST_OUTPUT_DIR) + "/obstacle_array.png");
  int vx = 0, vy = 0;
  ToView(60.0f, 45.0f, &vx, &vy);
  // 3 pixels right of the axis is within the 5 pixel half width, on the light eastern bevel.
  // Sampling at y 45 keeps clear of the symbol at the centre.
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(vx + 3, vy), kLightGreen);
  ToView(140.0f, 50.0f, &vx, &vy);
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(vx, vy), ObstacleMarkerPieces::kChemColour);
  ToView(100.0f, 50.0f, &vx, &vy);
  // The obstacle ends at x 65 and the disc begins at x 130, so the point between them must still
  // be white.
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(vx, vy), RGB(255, 255, 255));
}

}  // namespace
