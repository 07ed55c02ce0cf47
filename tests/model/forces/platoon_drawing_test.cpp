// A platoon's symbol, markers and hull arrow drawn offscreen; the pictures
// go to the test output for a person to see.
#include "model/forces/platoon_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/sprite.h"
#include "display/surface.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/formation_template.h"
#include "model/orders/unit_order_array.h"
#include "model/units/ucap_indirect_fire.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/forces/platoon_fixtures.h"
#include "tools/mapgen/map_generator.h"

namespace {

using namespace qor;
using namespace qor::testing;

TEST(PlatoonDrawingMath, MarkerScalesArrowEndsAndFrames) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Scale {
    int width;
    float scale;
    float expected;
  };
  // The marker scale is width times scale over 50, held between 0.25 and 1.25. A width of 16 gives
  // 0.32 and 40 gives 0.8; 80 would give 1.6 and 5 would give 0.1, so both meet a limit. A scale
  // that is not a number takes the lower limit.
  for (const Scale& c : {Scale{80, 1.0f, 1.25f}, Scale{16, 1.0f, 0.32f}, Scale{5, 1.0f, 0.25f},
                         Scale{40, 1.0f, 0.8f}, Scale{0, 1.0f, 0.25f}, Scale{40, nan, 0.25f}}) {
    EXPECT_FLOAT_EQ(qor::TaskOrgMarkerScale(c.width, c.scale), c.expected) << c.width << " " << c.scale;
  }
  struct Frame {
    float heading;
    int frames;
    int expected;
  };
  // With 36 frames, one frame spans ten degrees. 6.19592 is 355 degrees and lies in frame 35; -0.1
  // wraps round to about 354 degrees and lies there too. A heading that is not a number, or a
  // count of 0 frames, gives frame 0.
  for (const Frame& c : {Frame{0.0f, 36, 0}, Frame{6.19592f, 36, 35}, Frame{3.14159f, 36, 18},
                         Frame{-0.1f, 36, 35}, Frame{nan, 36, 0}, Frame{1e30f, 36, -1}, Frame{1.0f, 0, 0}}) {
    const int frame = qor::HullArrowFrame(c.heading, c.frames);
    // A negative expectation means any valid frame. At 1e30 neighbouring floats lie much further
    // apart than a full turn, so only the range of the index can be asked for.
    if (c.expected < 0) {
      EXPECT_GE(frame, 0);
      EXPECT_LT(frame, c.frames);
    } else {
      EXPECT_EQ(frame, c.expected) << c.heading;
    }
  }
  int x = 0;
  int y = 0;
  // Heading 0 points up the screen, where y falls, and a quarter turn points right. The length
  // grows with speed, from 10 pixels at 0 to 20 at 12. Values that are not numbers end the arrow
  // where standstill and heading 0 do.
  qor::HullArrowEnd(100, 100, 0.0f, 0.0f, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 90) << "10 pixels at a standstill";
  qor::HullArrowEnd(100, 100, 12.0f, 1.5707964f, &x, &y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 100);
  qor::HullArrowEnd(100, 100, nan, nan, &x, &y);
  EXPECT_EQ(y, 90);

  // The enemy is named one echelon up: code 2 is a platoon for side 0 but a company for side 1.
  // Setting the last argument gives side 0 the enemy's name, so code 4 becomes a battalion. An
  // unknown code or side gives an empty name.
  EXPECT_EQ(qor::DefaultForceFrameName(2, 0, false), "Friendly Platoon");
  EXPECT_EQ(qor::DefaultForceFrameName(2, 1, false), "Enemy Company");
  EXPECT_EQ(qor::DefaultForceFrameName(4, 0, true), "Enemy Battalion");
  EXPECT_EQ(qor::DefaultForceFrameName(4, 2, false), "Friendly Neutral Company");
  EXPECT_EQ(qor::DefaultForceFrameName(8, 0, false), "");
  EXPECT_EQ(qor::DefaultForceFrameName(2, 3, false), "");
}

// Pieces of 16 x 16 cells, each coloured only in its own two-row stripe
// (rows 2k and 2k + 1 of cell k), the rest magenta, so every marker drawn
// over the symbol shows in its own rows. Further markers coloured only in
// their own two-column stripe (columns 2k and 2k + 1 of extra cell k). A
// plain "Hull Direction Arrow Blue" of 36 solid 8 x 8 frames.
struct PlatoonPieces {
  static constexpr int kCell = 16;
  // The position in this list is the cell number that Colour and Shows take, so 2 is hold fire and
  // 5 the setup lock. Inserting a name shifts the later numbers in the tests. Eight names fill the
  // sheet: with two rows per cell, cell 7 uses rows 14 and 15, the last of the 16.
  static const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {"Armor",
                                                   "Friendly Platoon",
                                                   "Node Hold Fire Red",
                                                   "Locked FM Red",
                                                   "Locked Input Red",
                                                   "Locked Setup Red",
                                                   "NATO TaskOrg Marker Yellow",
                                                   "Armor Graphic"};
    return names;
  }
  // Numbered like Names, but for ExtraColour and ShowsExtra: 0 is the formation, 1 the function
  // unit, 2 the circle, 3 the company's marker and 4 the invisible lock.
  static const std::vector<std::string>& ExtraNames() {
    static const std::vector<std::string> names = {"Formation Wedge Red", "Function Unit Yellow",
                                                   "Function Circle Blue", "NATO TaskOrg Marker Blue",
                                                   "Locked Invisible Red"};
    return names;
  }
  // Gives each of the eight cells its own colour within the range of a byte, from (30, 220, 40)
  // for cell 0 to (205, 45, 110) for cell 7, so that a colour counted on the screen names its
  // marker.
  static COLORREF Colour(int cell) { return RGB(30 + 25 * cell, 220 - 25 * cell, 40 + 10 * cell); }
  static COLORREF ExtraColour(int cell) { return RGB(200, 40 + 30 * cell, 10 + cell); }
  // The green part tells the frames apart: frame 9 is (10, 55, 250) and frame 35 is (10, 185,
  // 250).
  static COLORREF ArrowColour(int frame) { return RGB(10, 10 + 5 * frame, 250); }

  // Paints the three sheets, writes them into the app's data folder and then installs pieces that
  // refer to the files by name. The installed pieces are shared beyond this object, so TearDown
  // has to take them away again.
  explicit PlatoonPieces(FakeApp& app) {
    const auto data = app.GetFolders().Data();
    const int n = static_cast<int>(Names().size());
    auto sheet = std::make_unique<BitmapImage>(n * kCell, kCell);
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < n * kCell; ++x) {
        const int cell = x / kCell;
        // The integer division pairs the rows: rows 0 and 1 belong to cell 0, rows 6 and 7 to cell
        // 3. The other rows get the key colour, which is left transparent when drawn.
        sheet->Row(y)[x] = PixelOf(y / 2 == cell ? Colour(cell) : kColorKeyMagenta);
      }
    }
    mapgen::WriteBitmapFile(std::move(sheet), (data / "platoon_markers.bmp").string());
    const int extras = static_cast<int>(ExtraNames().size());
    auto extraSheet = std::make_unique<BitmapImage>(extras * kCell, kCell);
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < extras * kCell; ++x) {
        const int cell = x / kCell;
        // The column within the cell decides here, so these stripes stand upright and run the full
        // height. Crossing the level ones, they can be found over a symbol that already carries
        // several markers.
        extraSheet->Row(y)[x] = PixelOf((x % kCell) / 2 == cell ? ExtraColour(cell) : kColorKeyMagenta);
      }
    }
    mapgen::WriteBitmapFile(std::move(extraSheet), (data / "platoon_extras.bmp").string());
    auto arrows = std::make_unique<BitmapImage>(36 * 8, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 36 * 8; ++x) arrows->Row(y)[x] = PixelOf(ArrowColour(x / 8));
    }
    mapgen::WriteBitmapFile(std::move(arrows), (data / "arrows.bmp").string());
    auto pieces = std::make_unique<CPieceArray>();
    pieces->Add(
        std::make_unique<CPieceList>("platoon_markers.bmp", "Platoon Markers", 1, n, n, false, Names()));
    pieces->Add(std::make_unique<CPieceList>("platoon_extras.bmp", "Platoon Extras", 1, extras, extras, false,
                                             ExtraNames()));
    pieces->Add(std::make_unique<CPiece>("arrows.bmp", "Hull Direction Arrow Blue", 1, 36, 36, false));
    SetMarkerPieces(std::move(pieces));
  }
};

// Sets up a platoon, a map and an offscreen screen whose back buffer the tests read pixel by
// pixel. Element 1 is the leader, so the symbol stands at unit 1, which is placed at (100, 50).
// Drawing loads sprites into the platoon and keeps them, so a test that changes a piece name or
// needs other sprites resets m_symbolsLoaded before drawing again.
class PlatoonDrawing : public ::testing::Test {
 protected:
  // The order matters: the screen exists before the map loads its parts for it, and the map is
  // loaded before it is zoomed and scrolled. The buffer is cleared last, so that only what a test
  // draws is counted.
  void SetUp() override {
    ASSERT_TRUE(p.base.loaded);
    ASSERT_TRUE(screen.Create(400, 200));
    app().SetScreen(&screen);
    SmallMapSet set(app());
    pieces = std::make_unique<PlatoonPieces>(app());
    ASSERT_EQ(map.LoadFile("small.gmp"), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);
    map.Zoom(-88, nullptr);
    map.ScrollToMapPixel(0, 0);
    p.platoon.m_natoPiece = "Armor";
    p.platoon.m_graphicPiece = "Armor Graphic";
    p.Element(1).m_isLeader = 1;
    p.Element(1).m_platoonLeaderCapable = 1;
    p.Unit(1).m_x = 100.0f;
    p.Unit(1).m_y = 50.0f;
    Clear();
  }
  // The marker pieces and the app's screen pointer are set from outside their owners. Both are
  // reset here, before the fixture's own screen is destroyed.
  void TearDown() override {
    SetMarkerPieces(nullptr);
    app().SetScreen(nullptr);
  }
  FakeApp& app() { return p.base.app; }
  void Clear() { screen.GetBackBuffer()->Fill(RGB(255, 255, 255)); }
  // Whether marker `cell` shows in its stripe of the symbol drawn.
  bool Shows(int cell) const {
    const CSprite& symbol = *p.platoon.m_mainSprite;
    // Reads the second row of the marker's stripe at the middle column, for example row 7 for cell
    // 3. This holds only for a symbol drawn at scale 1, where one sheet pixel is one screen pixel.
    return screen.GetBackBuffer()->GetPixel(symbol.m_x + 8, symbol.m_y + 2 * cell + 1) ==
           PlatoonPieces::Colour(cell);
  }
  // Whether extra marker `cell` shows in its column stripe over the symbol
  // (in rows no marker of DrawSymbol colours).
  bool ShowsExtra(int cell) const {
    const CSprite& symbol = *p.platoon.m_mainSprite;
    // Row 13 lies in the stripe of cell 6, the task organisation marker, which DrawSymbol leaves
    // to DrawMarkers. The column is the second of the extra cell's stripe, for example 9 for cell
    // 4.
    return screen.GetBackBuffer()->GetPixel(symbol.m_x + 2 * cell + 1, symbol.m_y + 13) ==
           PlatoonPieces::ExtraColour(cell);
  }
  // Counts over the whole back buffer, so a marker drawn in the wrong place is found as well. A
  // comparison adds 1 when it holds.
  int Count(COLORREF colour) const {
    int n = 0;
    const CSurface* s = screen.GetBackBuffer();
    for (int y = 0; y < s->GetHeight(); ++y) {
      for (int x = 0; x < s->GetWidth(); ++x) n += s->GetPixel(x, y) == colour;
    }
    return n;
  }
  void Save(const std::string& name) const {
    std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
    screen.GetBackBuffer()->SavePng(std::string(QOR_TEST_OUTPUT_DIR) + "/platoon_" + name + ".png");
  }
  // Draws at scale 1 with the platoon level on and the company level off. Tests that need another
  // scale or level call DrawSymbol themselves.
  void Draw(bool graphic, int stateBit, int flags) {
    p.platoon.DrawSymbol(graphic, true, false, 1.0f, stateBit, flags, &map, qor::GetMarkerPieces(), &p.fake);
  }

  PlatoonUnits p;
  CScreen screen;
  std::unique_ptr<PlatoonPieces> pieces;
  CQorGameMap map;
};

TEST_F(PlatoonDrawing, NatoSymbolWithFrameStateAndLockMarkers) {
  int state = 1;
  p.platoon.TestToggleOrder(0x2, &state, true, false);  // hold fire on
  // The lock text is a run of names without separators. It holds the setup and fire missions names
  // but not the input one, so two of the three lock markers are expected.
  p.platoon.m_lockText = "Locked SetupLocked Fire Missions Only";
  Draw(false, 0x2, 0);
  Save("nato_locks");
  ASSERT_NE(p.platoon.m_mainSprite, nullptr);
  int vx = 0;
  int vy = 0;
  map.MapToView(100.0f, 50.0f, &vx, &vy);
  // The symbol is 16 pixels wide, so its left edge lies 8 pixels left of the leader's point in the
  // view.
  EXPECT_EQ(p.platoon.m_mainSprite->m_x, vx - 8) << "centred on the leader";
  EXPECT_TRUE(Shows(0)) << "symbol";
  EXPECT_TRUE(Shows(1)) << "force frame";
  EXPECT_TRUE(Shows(2)) << "hold fire is on";
  EXPECT_TRUE(Shows(3)) << "fire missions lock";
  EXPECT_FALSE(Shows(4)) << "no input lock";
  EXPECT_TRUE(Shows(5)) << "setup lock";

  // Hold fire off: its marker stays loaded but is not drawn; no lock left.
  Clear();
  state = 0;
  p.platoon.TestToggleOrder(0x2, &state, true, false);
  p.platoon.m_lockText.clear();
  Draw(false, 0x2, 0);
  EXPECT_TRUE(Shows(0));
  EXPECT_FALSE(Shows(2));
  EXPECT_FALSE(Shows(3));
  EXPECT_FALSE(Shows(5));

  // Graphic mode: the graphic piece at twice the scale, no markers.
  Clear();
  Draw(true, 0x2, 0);
  Save("graphic");
  EXPECT_EQ(p.platoon.m_graphicsLoaded, 1);
  EXPECT_EQ(p.platoon.m_mainSprite->GetScaledWidth(), 32);
  // At twice the scale the picture is 32 pixels wide and its two-row stripe becomes four rows: 32
  // * 4 = 128 pixels. The next line shows that the ordinary symbol is not drawn as well.
  EXPECT_EQ(Count(PlatoonPieces::Colour(7)), 32 * 4);
  EXPECT_EQ(Count(PlatoonPieces::Colour(0)), 0);

  // Off the level, without a position or a symbol piece: nothing.
  Clear();
  p.platoon.DrawSymbol(false, false, true, 1.0f, 0, 0, &map, qor::GetMarkerPieces(), &p.fake);
  // An invisible leader's unit gives the platoon no position. The flag is taken back afterwards,
  // so that the missing piece alone explains the last empty picture.
  p.Unit(1).m_lockedInvisible = 1;
  Draw(false, 0, 0);
  EXPECT_EQ(Count(PlatoonPieces::Colour(0)), 0);
  p.Unit(1).m_lockedInvisible = 0;
  p.platoon.m_natoPiece = "Missing";
  // Without this reset the sprite loaded earlier would be kept and the changed piece name would go
  // unnoticed.
  p.platoon.m_symbolsLoaded = 0;
  Draw(false, 0, 0);
  EXPECT_EQ(p.platoon.m_mainSprite, nullptr);
  EXPECT_EQ(Count(PlatoonPieces::Colour(0)), 0);
}

TEST_F(PlatoonDrawing, TaskOrganisationMarkerAndHullArrow) {
  // A 16-pixel symbol at scale 4 would give a marker scale of 1.28: it is
  // held at 1.25, a 20 x 20 picture.
  p.platoon.DrawSymbol(false, true, false, 4.0f, 0, 0, &map, qor::GetMarkerPieces(), &p.fake);
  // The symbol had to be drawn first because the marker takes its size from it. Its pixels are
  // wiped here so that only DrawMarkers is counted.
  Clear();
  p.platoon.DrawMarkers(&map, &p.fake, true, false);
  Save("task_organisation");
  // A two-row stripe at scale 1.25 is 2.5 rows high and comes out as two or three full rows of 20
  // pixels, hence the bounds of 40 and 60.
  EXPECT_GE(Count(PlatoonPieces::Colour(6)), 2 * 20);
  EXPECT_LE(Count(PlatoonPieces::Colour(6)), 3 * 20);
  Clear();
  p.Unit(1).m_destroyed = 1;
  p.platoon.DrawMarkers(&map, &p.fake, true, false);
  EXPECT_EQ(Count(PlatoonPieces::Colour(6)), 0) << "the leader's unit must be available";
  p.Unit(1).m_destroyed = 0;

  // Heading east at standstill: a 10-pixel line and frame 9 of 36 at its end.
  p.platoon.m_symbolsLoaded = 0;
  Clear();
  p.Unit(1).m_heading = 1.5707964f;
  Draw(false, 0, 1);
  Save("hull_arrow");
  ASSERT_NE(p.Unit(1).m_hullArrowSprite, nullptr);
  // A quarter turn is 90 degrees, and at ten degrees per frame that is frame 9.
  EXPECT_EQ(p.Unit(1).m_hullArrowSprite->m_frame, 9);
  int vx = 0;
  int vy = 0;
  map.MapToView(100.0f, 50.0f, &vx, &vy);
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(vx + 10, vy), PlatoonPieces::ArrowColour(9));
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(vx + 9, vy + 7), RGB(255, 255, 255)) << "beside the line";
  EXPECT_NE(screen.GetBackBuffer()->GetPixel(vx + 9, vy), RGB(255, 255, 255)) << "the line runs east";
  // All 8 * 8 pixels of the frame are there, so the arrow is drawn whole and nothing drawn later
  // covers it.
  EXPECT_EQ(Count(PlatoonPieces::ArrowColour(9)), 64);
}

TEST_F(PlatoonDrawing, PathFromTheLeader) {
  // The path starts at the leader's own place and runs level to x 300. The pixel tested below, at
  // (200, 50), is the middle of that leg.
  p.platoon.m_path->Add(std::make_unique<CNode>(100.0f, 50.0f, nullptr));
  p.platoon.m_path->Add(std::make_unique<CNode>(300.0f, 50.0f, nullptr));
  // The buffer is filled with one known colour, so any other colour at the tested pixel means that
  // the leg was drawn there.
  const COLORREF ground = RGB(0, 200, 200);
  screen.GetBackBuffer()->Fill(ground);
  p.platoon.DrawPath(&map, &p.fake);
  Save("path");
  int vx = 0;
  int vy = 0;
  map.MapToView(200.0f, 50.0f, &vx, &vy);
  EXPECT_NE(screen.GetBackBuffer()->GetPixel(vx, vy), ground) << "the leg is drawn";
  screen.GetBackBuffer()->Fill(ground);
  p.Element(1).m_isLeader = 0;  // no position: no path
  p.platoon.DrawPath(&map, &p.fake);
  EXPECT_EQ(screen.GetBackBuffer()->GetPixel(vx, vy), ground);
}

TEST_F(PlatoonDrawing, HitTestsWithLockFilters) {
  // The hit test needs a loaded and placed symbol, so the platoon is drawn once before its
  // coordinates are read.
  Draw(false, 0, 0);
  const CSprite& symbol = *p.platoon.m_mainSprite;
  const int x = symbol.m_x + 8;
  // Row 1 lies in the coloured stripe of the symbol and row 10 in its transparent part. A click
  // inside the rectangle hits only where the picture itself has a colour.
  const int onStripe = symbol.m_y + 1;
  const int transparent = symbol.m_y + 10;
  EXPECT_EQ(p.platoon.HitTest(x, onStripe, true, false, 0, &p.fake, true, true), &p.platoon);
  EXPECT_EQ(p.platoon.HitTest(x, transparent, true, false, 0, &p.fake, true, true), nullptr);
  EXPECT_EQ(p.platoon.HitTest(x, onStripe, false, true, 0, &p.fake, false, false), nullptr) << "other level";
  EXPECT_EQ(p.platoon.HitTest(x, onStripe, true, false, 1, &p.fake, false, false), nullptr) << "other side";
  // The last two arguments are filters: the first refuses a platoon locked against input, the
  // second one locked in setup. With only the input lock set, the second filter lets the click
  // through; once the setup lock is added, the same call is refused.
  p.platoon.SetLock(qor::lock::kNoInput, true);
  EXPECT_EQ(p.platoon.HitTest(x, onStripe, true, false, 0, &p.fake, true, false), nullptr);
  EXPECT_EQ(p.platoon.HitTest(x, onStripe, true, false, 0, &p.fake, false, true), &p.platoon);
  p.platoon.SetLock(qor::lock::kSetup, true);
  EXPECT_EQ(p.platoon.HitTest(x, onStripe, true, false, 0, &p.fake, false, true), nullptr);
  std::vector<CHierarchyPlatoon*> hits;
  // Both locks are still set at this point, yet the platoon is collected, because CollectHits does
  // not look at them.
  p.platoon.CollectHits(x, onStripe, true, false, &hits, &p.fake);
  EXPECT_EQ(hits, std::vector<CHierarchyPlatoon*>{&p.platoon}) << "locks aside";
  p.Element(1).m_isLeader = 0;
  EXPECT_EQ(p.platoon.HitTest(x, onStripe, true, false, 0, &p.fake, false, false), nullptr) << "no leader";
}

TEST_F(PlatoonDrawing, FormationMarkerFollowsTheFormationOrder) {
  // The chain runs from the order to the template of the same name and from there to the marker
  // piece, so the template must carry the piece name before the platoon is drawn.
  p.fake.AddTemplate(2, 0, "Wedge");
  p.fake.ownTemplates->GetAt(0)->m_markerPieceName = "Formation Wedge Red";
  p.platoon.m_orders->Add(std::make_unique<CUOrdPlatoonFormation>("Wedge"));
  Draw(false, 0, 0);
  Save("formation");
  ASSERT_NE(p.platoon.m_formationSprite, nullptr);
  EXPECT_EQ(p.platoon.m_formationSpriteName, "Formation Wedge Red");
  EXPECT_TRUE(Shows(0)) << "symbol";
  EXPECT_TRUE(ShowsExtra(0)) << "formation";
  // The stripe is two columns wide and runs the full 16 rows, so 32 pixels show that no other
  // marker covers it.
  EXPECT_EQ(Count(PlatoonPieces::ExtraColour(0)), 2 * 16);

  // The same piece is only scaled again; another formation, none, or no
  // templates delete it.
  const CSprite* kept = p.platoon.m_formationSprite.get();
  // LoadFormationSprite returns 1 when it loads a new sprite. A 0 means either that the present
  // one was kept and scaled or that there is none, so the sprite itself has to be checked too.
  EXPECT_EQ(p.platoon.LoadFormationSprite(2.0f, &p.fake), 0);
  EXPECT_EQ(p.platoon.m_formationSprite.get(), kept);
  EXPECT_EQ(kept->m_scale, 2.0f);
  p.platoon.m_orders->RemoveFormationOrders();
  // The order names another formation whose piece cannot be found. The old wedge sprite must go,
  // together with its name, or the symbol would show a formation that is no longer ordered.
  p.platoon.m_orders->Add(std::make_unique<CUOrdPlatoonFormation>(".SBF/Defense."));
  EXPECT_EQ(p.platoon.LoadFormationSprite(1.0f, &p.fake), 0) << "its piece is not loaded";
  EXPECT_EQ(p.platoon.m_formationSprite, nullptr);
  EXPECT_EQ(p.platoon.m_formationSpriteName, "");
  p.platoon.m_orders->RemoveFormationOrders();
  // Loads the wedge again so that there is a sprite to delete when the templates are taken away
  // next.
  p.platoon.m_orders->Add(std::make_unique<CUOrdPlatoonFormation>("Wedge"));
  EXPECT_EQ(p.platoon.LoadFormationSprite(1.0f, &p.fake), 1);
  p.fake.templates = nullptr;
  EXPECT_EQ(p.platoon.LoadFormationSprite(1.0f, &p.fake), 0);
  EXPECT_EQ(p.platoon.m_formationSprite, nullptr);

  // Graphic mode shows no formation.
  p.fake.templates = p.fake.ownTemplates.get();
  Clear();
  // The templates and the wedge order are both in place again, so a missing marker here is due to
  // graphic mode alone.
  Draw(true, 0, 0);
  EXPECT_EQ(Count(PlatoonPieces::ExtraColour(0)), 0);
}

TEST_F(PlatoonDrawing, CompanyTaskOrganisationMarkerAndTheBuildersInvisibleLock) {
  CHierarchyCompany company;
  company.m_natoPiece = "Armor";
  auto leader = std::make_unique<CHierarchyElement>();
  // The company's leader uses unit 3, away from the platoon's leader on unit 1. Being marked as
  // capable of company command goes with leading a company, as the platoon flag goes with leading
  // a platoon.
  leader->m_unitIndex = 3;
  leader->m_isLeader = 1;
  leader->m_companyCommandCapable = 1;
  company.AddChild(std::move(leader));
  company.DrawSymbol(false, false, true, 4.0f, 0, 0, &map, qor::GetMarkerPieces(), &p.fake);
  ASSERT_NE(company.m_mainSprite, nullptr);
  Clear();
  // The two flags before the end switch the platoon and company levels. A company answers to the
  // second one only, so this call leaves the buffer empty.
  company.DrawMarkers(&map, &p.fake, true, false);
  EXPECT_EQ(Count(PlatoonPieces::ExtraColour(3)), 0) << "the company level is off";
  company.DrawMarkers(&map, &p.fake, false, true);
  Save("company_task_organisation");
  // Held at 1.25: a 20 x 20 picture, its stripe two or three columns wide.
  EXPECT_GE(Count(PlatoonPieces::ExtraColour(3)), 2 * 20);
  EXPECT_LE(Count(PlatoonPieces::ExtraColour(3)), 3 * 20);
  EXPECT_EQ(Count(PlatoonPieces::Colour(6)), 0) << "the platoon's marker is yellow";

  // Only the builder shows the invisible lock.
  p.platoon.m_lockText = "Locked Invisible";
  Clear();
  Draw(false, 0, 0);
  // Outside the builder the marker is not even loaded, so the check does not rest on pixels alone.
  EXPECT_EQ(p.platoon.m_invisibleLockMarker, nullptr);
  EXPECT_FALSE(ShowsExtra(4));
  app().State().builder = true;
  Clear();
  Draw(false, 0, 0);
  Save("builder_invisible_lock");
  // m_symbolsLoaded was not reset, yet the marker appears, so changing to the builder takes effect
  // at the next drawing.
  EXPECT_TRUE(ShowsExtra(4));
  app().State().builder = false;
}

TEST_F(PlatoonDrawing, FunctionMarkersAndCircles) {
  // Loads and places the symbol on which the function marker is put; the buffer is then wiped to
  // leave the marker alone.
  Draw(false, 0, 0);
  Clear();
  // Mine laying (0x80) is no test of the node; the target goes along with
  // the node's four units.
  p.platoon.DrawFunctionMarker(0x1FF, 5, 0, 1, true, false, &map, qor::GetMarkerPieces(), &p.fake);
  Save("function_marker");
  // The bits 0x1FF are 511. Without 0x80 (128) and without 0x10 (16), which the circle uses for
  // its ring, 367 is left to be tested. The target 5,0,1 follows, then the count of units.
  EXPECT_EQ(p.fake.calls, std::vector<std::string>{"function 367 5,0,1 4"});
  EXPECT_EQ(Count(PlatoonPieces::ExtraColour(1)), 2 * 16);
  EXPECT_TRUE(ShowsExtra(1)) << "on the symbol";

  struct Case {
    const char* what;
    bool platoonFlag;
    bool testHolds;
    bool drawn;
  };
  // The marker needs both the level switched on and a test that holds. The second row has a test
  // that would hold, so there the level alone stops it.
  for (const Case& c : {Case{"the test fails", true, false, false}, Case{"level off", false, true, false},
                        Case{"the test holds", true, true, true}}) {
    Clear();
    p.fake.functionTestResult = c.testHolds;
    p.platoon.DrawFunctionMarker(0x20, -99, -99, 0, c.platoonFlag, false, &map, qor::GetMarkerPieces(),
                                 &p.fake);
    EXPECT_EQ(Count(PlatoonPieces::ExtraColour(1)) > 0, c.drawn) << c.what;
  }
  // The earlier calls are forgotten, so an empty list afterwards proves that the circle asks no
  // function test.
  p.fake.calls.clear();
  Clear();
  p.platoon.DrawFunctionCircle(true, false, &map, qor::GetMarkerPieces(), &p.fake, 0);
  EXPECT_TRUE(ShowsExtra(2));
  EXPECT_TRUE(p.fake.calls.empty()) << "no function test";
  Clear();
  p.platoon.DrawFunctionCircle(true, false, &map, qor::GetMarkerPieces(), nullptr, 0);
  // Neither the call before, which has no units component, nor the one after, which has no leader,
  // may draw. One count covers both because the buffer is not wiped between them.
  p.Element(1).m_isLeader = 0;
  p.platoon.DrawFunctionCircle(true, false, &map, qor::GetMarkerPieces(), &p.fake, 0);
  EXPECT_EQ(Count(PlatoonPieces::ExtraColour(2)), 0) << "no units component, no position";
}

// A gun among the node's units rings the reach of the fire order's rounds
// after the fire-mission test (0x8) holds, and with the circle's flag 0x10.
TEST_F(PlatoonDrawing, FunctionMarkersRingTheGunsReach) {
  auto he = std::make_unique<CIFAmmo>();
  he->m_name = "HE";
  he->m_munitionType = kMunitionHE;
  he->m_range = 30;
  CVCapIndirectFire record;
  auto entry = std::make_unique<AmmoEntry>();
  // Add returns the place of the new round type in the database's list, and the entry refers to
  // the ammunition by that index.
  entry->index = p.base.db.GetVehicleList()->GetIFAmmo()->Add(std::move(he));
  entry->number = 12;
  record.m_ifAmmo.push_back(std::move(entry));
  p.Unit(1).m_capabilities->Add(std::make_unique<CUCapIndirectFire>(&record));
  // The app's database is set as well as the one inside the fake, because the ring is worked out
  // with it. It is set back to null at the end of the test.
  app().database = &p.base.db;
  Draw(false, 0, 0);
  const COLORREF ring = RGB(128, 128, 255);
  int vx = 0;
  int vy = 0;
  // The gun stands at (100, 50) and its HE rounds reach 30, so the ring must pass through (100,
  // 80).
  ASSERT_TRUE(map.MapToView(100.0f, 80.0f, &vx, &vy));

  struct Case {
    const char* what;
    bool circle;
    int flags;
    bool testHolds;
    int roundType;
    bool ringed;
  };
  // A ring needs the right flag, 0x8 for the marker or 0x10 for the circle, and rounds of the
  // ordered type on the gun. The marker also needs the test to hold; the circle does not ask for
  // one.
  for (const Case& c : {Case{"a fire mission may be planned", false, 0x8, true, kMunitionHE, true},
                        Case{"... but the test fails", false, 0x8, false, kMunitionHE, false},
                        Case{"another test", false, 0x20, true, kMunitionHE, false},
                        Case{"no such rounds carried", false, 0x8, true, kMunitionSmoke, false},
                        Case{"the circle with 0x10", true, 0x10, true, kMunitionHE, true},
                        Case{"the circle alone", true, 0, true, kMunitionHE, false}}) {
    Clear();
    p.fake.functionTestResult = c.testHolds;
    // The type of round in the fire order picks the ammunition whose reach is drawn. The gun
    // carries HE only, so an order for smoke finds none and draws no ring.
    app().State().fireOrder.roundType = c.roundType;
    if (c.circle) {
      p.platoon.DrawFunctionCircle(true, false, &map, qor::GetMarkerPieces(), &p.fake, c.flags);
    } else {
      p.platoon.DrawFunctionMarker(c.flags, -99, -99, 0, true, false, &map, qor::GetMarkerPieces(), &p.fake);
    }
    EXPECT_EQ(Count(ring) > 0, c.ringed) << c.what;
    if (c.ringed) {
      Save("function_ring");
      EXPECT_EQ(screen.GetBackBuffer()->GetPixel(vx, vy), ring) << c.what << ": 30 north of the gun";
    }
  }
  app().database = nullptr;
}

TEST_F(PlatoonDrawing, OrdersDrawTheirMarkersWithTheSymbol) {
  const int n = static_cast<int>(PlatoonPieces::ExtraNames().size());
  // The orders find their marker pieces in the database's piece list, not in the marker pieces
  // passed to DrawSymbol. So the same sheet is added there as a second list, with its surface
  // created beforehand.
  auto list = std::make_unique<CPieceList>("platoon_extras.bmp", "Platoon Extras", 1, n, n, false,
                                           PlatoonPieces::ExtraNames());
  list->CreateSurface();
  p.base.db.GetPieceList()->Add(std::move(list));
  app().database = &p.base.db;
  auto order = std::make_unique<CUOrdAIOrder>();
  order->m_graphicPiece = "Function Circle Blue";
  p.platoon.m_orders->Add(std::move(order));
  // Graphic mode is drawn first and must leave the order's marker out. The same order then shows
  // in the normal drawing, which proves that the piece can be found.
  Draw(true, 0, 0);
  EXPECT_EQ(Count(PlatoonPieces::ExtraColour(2)), 0) << "none in graphic mode";
  Clear();
  Draw(false, 0, 0);
  Save("orders");
  EXPECT_TRUE(ShowsExtra(2)) << "the AI order's marker on the symbol";
  app().database = nullptr;
}

TEST_F(PlatoonDrawing, FunctionMarkersWalkCompaniesAndTheArray) {
  // Makes a leader element for the given unit, marked capable of commanding either a company or a
  // platoon. The conditional picks which of the two fields is assigned.
  auto leader = [](int unit, bool company) {
    auto e = std::make_unique<CHierarchyElement>();
    e->m_unitIndex = unit;
    e->m_unitArrayIndex = 0;
    e->m_isLeader = 1;
    (company ? e->m_companyCommandCapable : e->m_platoonLeaderCapable) = 1;
    return e;
  };
  auto company = std::make_unique<CHierarchyCompany>();
  company->m_natoPiece = "Armor";
  company->AddChild(leader(3, true));
  auto platoon = std::make_unique<CHierarchyPlatoon>();
  platoon->m_natoPiece = "Armor";
  platoon->AddChild(leader(0, false));
  company->AdoptChild(std::move(platoon));
  CHierarchyArray array;
  array.AdoptCompany(std::move(company));
  // Drawing through the array with both levels on loads the symbols of the company and of the
  // platoon inside it, which the function markers are placed on.
  array.DrawSymbol(false, true, true, 1.0f, 0, 0, &map, qor::GetMarkerPieces(), &p.fake);
  const COLORREF unit = PlatoonPieces::ExtraColour(1);
  const COLORREF circle = PlatoonPieces::ExtraColour(2);
  struct Case {
    bool platoonFlag;
    bool companyFlag;
    int markers;  // 2 x 16 pixels each
  };
  // The company flag opens the way into the company: with it alone the company is marked, with
  // both flags its platoon as well. The platoon flag alone marks nothing here, since the only
  // platoon lies inside a company.
  for (const Case& c : {Case{false, true, 1}, Case{true, true, 2}, Case{true, false, 0}}) {
    Clear();
    array.DrawFunctionMarker(0x40, -99, -99, 0, c.platoonFlag, c.companyFlag, &map, qor::GetMarkerPieces(),
                             &p.fake);
    // Company and platoon stand on different units, so their markers do not overlap and two of
    // them count as 2 * 32 = 64 pixels.
    EXPECT_EQ(Count(unit), c.markers * 32) << c.platoonFlag << c.companyFlag;
  }
  Clear();
  // Called on the company itself, the platoon flag alone does reach the platoon inside, unlike the
  // walk that starts at the array above.
  array.GetCompany(0)->DrawFunctionCircle(true, false, &map, qor::GetMarkerPieces(), &p.fake, 0);
  EXPECT_EQ(Count(circle), 32) << "the company's platoon only";
}

}  // namespace
