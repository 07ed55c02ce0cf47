// The AI help map as the builder draws it, checked pixel by pixel; the
// pictures go to the test output for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/surface.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/piece_array.h"
#include "tests/display/display_test_util.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tools/mapgen/map_generator.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::SmallMapSet;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMarkerGreen = RGB(0, 200, 0);

bool IsBlue(COLORREF c) { return GetBValue(c) > GetRValue(c) + 60 && GetBValue(c) > GetGValue(c) + 60; }

// The small map at four view pixels per map-bitmap pixel: one map unit is two
// view pixels and the 200 x 100 map fills (0, 0)-(400, 200) of the view.
class AIHelpMapDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    app.UseTempBase();
    app.State().builder = true;
    SmallMapSet set(app);
    ASSERT_TRUE(screen.Create(640, 320));
    app.SetScreen(&screen);
    ASSERT_EQ(map.LoadFile("small.gmp"), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);
    map.Zoom(1, nullptr);
    map.Zoom(1, nullptr);
    map.ScrollToMapPixel(0, 0);
    ASSERT_FLOAT_EQ(map.GetZoomFactor(), 4.0f);
    help = map.GetAIHelpMap();
    ASSERT_NE(help, nullptr);
    Clear();
  }

  void Clear() { screen.GetBackBuffer()->Fill(kWhite); }
  void Save(const std::string& name) {
    std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
    EXPECT_TRUE(
        screen.GetBackBuffer()->SavePng(std::string(QOR_TEST_OUTPUT_DIR) + "/ai_help_map_" + name + ".png"));
  }

  CPoint View(float x, float y) const {
    CPoint v;
    EXPECT_TRUE(map.MapToView(x, y, &v.x, &v.y));
    return v;
  }
  COLORREF At(int x, int y) const { return screen.GetBackBuffer()->GetPixel(x, y); }
  COLORREF At(CPoint p) const { return At(p.x, p.y); }
  // Pixels of the rectangle (right and bottom excluded) that pass the test.
  template <class Test>
  int Count(const CRect& r, Test test) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) n += test(At(x, y)) ? 1 : 0;
    }
    return n;
  }
  int CountBlue(const CRect& r) const { return Count(r, IsBlue); }
  // Blue on the pixel or one of its neighbours (how a curve meets a pixel).
  bool BlueNear(int x, int y) const { return CountBlue({x - 1, y - 1, x + 2, y + 2}) > 0; }

  FakeApp app;
  CScreen screen;
  CQorGameMap map;
  CAITerrainArray* help = nullptr;
};

std::unique_ptr<CAITerrainRegion> Square(int x0, int y0, int x1, int y1) {
  auto r = std::make_unique<CAITerrainRegion>();
  r->m_points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  r->m_flags = 1;
  r->Recompute();
  return r;
}

TEST_F(AIHelpMapDrawing, RegionIsHatchedAndClosedAndInColourOnlyOutlined) {
  // (20, 20)-(80, 80) in map units is (40, 40)-(160, 160) in the view.
  auto region = Square(20, 20, 80, 80);
  auto inner = std::make_unique<CAITerrainRoute>();
  inner->m_points = {{30, 70, 0, 0}, {70, 70, 0, 0}};
  region->m_subObjects->Add(std::move(inner));
  ASSERT_EQ(View(20, 80), (CPoint{40, 40}));
  ASSERT_EQ(View(80, 20), (CPoint{160, 160}));
  const CRect inside{50, 70, 150, 150};  // clear of the outline and the route at view y 60
  const int area = 100 * 80;

  region->Draw(&map);
  Save("region");
  EXPECT_TRUE(IsBlue(At(100, 40)));   // top
  EXPECT_TRUE(IsBlue(At(160, 100)));  // right
  EXPECT_TRUE(IsBlue(At(40, 100)));   // the closing side
  // A diagonal-cross hatch: lines over a background that shows through.
  const int hatched = CountBlue(inside);
  EXPECT_GT(hatched, area / 20);
  EXPECT_LT(hatched, area / 2);
  EXPECT_GT(Count(inside, [](COLORREF c) { return c == kWhite; }), area / 2);
  EXPECT_TRUE(IsBlue(At(100, 60)));  // the route inside, 3 pixels wide
  EXPECT_TRUE(IsBlue(At(100, 61)));
  EXPECT_EQ(CountBlue({0, 0, 640, 30}), 0);

  Clear();
  const COLORREF red = RGB(255, 0, 0);
  region->DrawInColour(red, &map);
  Save("region_in_colour");
  EXPECT_EQ(At(100, 40), red);
  EXPECT_EQ(At(160, 100), red);
  EXPECT_EQ(At(100, 160), red);
  EXPECT_EQ(At(40, 100), kWhite);  // open: no closing side
  EXPECT_EQ(Count(inside, [&](COLORREF c) { return c == red; }), 0);
  EXPECT_TRUE(IsBlue(At(100, 60)));  // the objects inside keep their own colour
}

TEST_F(AIHelpMapDrawing, RouteMarksWhereTheSlopeStopsMovement) {
  // The marker picture: an 8 x 8 green square in the application's pieces.
  auto picture = std::make_unique<qor::BitmapImage>(8, 8);
  picture->Fill(0xFF00C800u);
  qor::mapgen::WriteBitmapFile(std::move(picture), (app.GetFolders().Data() / "marks.bmp").string());
  auto pieces = std::make_unique<CPieceArray>();
  pieces->Add(std::make_unique<CPieceList>("marks.bmp", "Marks", 1, 1, 1, false,
                                           std::vector<std::string>{"Blocked Path Green"}));
  qor::SetMarkerPieces(std::move(pieces));
  // A wall 900 m high at x = 100.
  for (int j = 0; j < SmallMapSet::kH / 10; ++j) map.GetElevationMap()->SetPost(10, j, 1000);
  int bx = 0, by = 0;
  ASSERT_EQ(map.GetElevationMap()->FirstBlockedPoint(40, 80, 160, 80, &bx, &by), 1);

  CAITerrainRoute route;
  // Up the wall, then along flat ground behind it.
  route.m_points = {{40, 80, 0, 0}, {160, 80, 0, 0}, {160, 20, 0, 0}};
  route.Draw(&map);
  Save("route_blocked");
  const CPoint mark = View(float(bx), float(by));
  EXPECT_EQ(At(mark), kMarkerGreen);
  // One marker only: the flat leg has none.
  EXPECT_EQ(Count({0, 0, 640, 320}, [](COLORREF c) { return c == kMarkerGreen; }), 64);
  // The line is 3 pixels wide, of the route's colour.
  const CPoint leg = View(160, 50);
  EXPECT_TRUE(IsBlue(At(leg.x - 1, leg.y)) && IsBlue(At(leg)) && IsBlue(At(leg.x + 1, leg.y)));
  EXPECT_FALSE(IsBlue(At(leg.x + 3, leg.y)));

  // In another colour, with the marker still shown.
  Clear();
  route.DrawInColour(RGB(255, 0, 0), &map);
  EXPECT_EQ(At(leg), RGB(255, 0, 0));
  EXPECT_EQ(At(mark), kMarkerGreen);
}

TEST_F(AIHelpMapDrawing, ShapesOffTheMapAreNotDrawn) {
  // Inside the view but beyond the map's east edge (view x 400).
  CAITerrainRoute route;
  route.m_points = {{220, 50, 0, 0}, {300, 50, 0, 0}};
  route.Draw(&map);
  auto region = Square(220, 20, 300, 80);
  region->Draw(&map);
  CAITerrainSBF sbf;
  sbf.m_x = {250};
  sbf.m_y = {50};
  sbf.m_angle = {0};
  sbf.m_bos = {0};
  sbf.Recompute();
  sbf.Draw(&map);
  EXPECT_EQ(CountBlue({0, 0, 640, 320}), 0);
  // A route that reaches onto the map is drawn whole.
  route.m_points[0].x = 150;
  route.Draw(&map);
  EXPECT_TRUE(IsBlue(At(View(250, 50))));
}

// One point for each BOS flag of the symbol table and one without flags.
TEST_F(AIHelpMapDrawing, SupportByFireSymbols) {
  qor::testing::EnsureGuiApp();  // for the texts
  struct Case {
    int flags;
    std::vector<CPoint> blue;   // offsets from the point drawn blue (or a neighbour)
    std::vector<CPoint> white;  // offsets left untouched
  };
  const std::vector<Case> cases = {
      {0x1, {{-8, 0}, {8, 0}, {0, -6}}, {{0, 0}}},
      {0x2, {{0, 0}, {-2, 2}}, {{-8, 0}}},
      {0x4, {{0, -4}, {-4, 4}, {2, 0}}, {{0, 4}}},
      {0x8, {{0, 0}, {-4, -4}, {4, 4}}, {{0, -4}}},
      {0x10, {{-4, 0}, {4, 0}}, {{0, -6}}},  // "MI" with a hollow ring
      {0x20, {{0, 0}, {6, -4}, {-6, 4}}, {{6, 4}}},
      {0x40, {{0, -4}}, {{0, 36}, {0, 0}}},  // the top of a large ellipse
      {0x80, {{0, 0}, {-8, 0}, {8, 0}}, {{0, -6}}},
      {0x100, {{0, 0}, {-8, 0}, {8, 0}}, {{0, -8}}},
      {0x200, {{-4, 0}, {4, 0}, {0, -4}}, {{0, 0}}},
      {0x400, {{0, -2}, {8, 0}, {-8, 0}}, {{0, 2}}},
      {0x800, {{-4, 0}}, {{0, -6}}},   // "CSS"
      {0x1000, {{-4, 0}}, {{0, -6}}},  // "C2"
      {0x2000, {{-4, 0}, {4, 0}}, {{0, 0}}},
      {0, {{0, 0}, {-4, 0}, {4, 0}, {0, -4}, {0, 4}}, {{-4, -4}}},
  };
  CAITerrainSBF sbf;
  for (size_t i = 0; i < cases.size(); ++i) {
    // Five to a row, 60 view pixels apart.
    sbf.m_x.push_back(20.0f + 30.0f * float(i % 5));
    sbf.m_y.push_back(85.0f - 30.0f * float(i / 5));
    sbf.m_angle.push_back(0);
    sbf.m_bos.push_back(cases[i].flags);
  }
  sbf.Recompute();
  sbf.Draw(&map);
  Save("sbf_symbols");
  for (size_t i = 0; i < cases.size(); ++i) {
    const CPoint p = View(sbf.m_x[i], sbf.m_y[i]);
    SCOPED_TRACE(::testing::Message() << "flags 0x" << std::hex << cases[i].flags);
    for (CPoint d : cases[i].blue) EXPECT_TRUE(BlueNear(p.x + d.x, p.y + d.y)) << d.x << "," << d.y;
    for (CPoint d : cases[i].white) EXPECT_EQ(At(p.x + d.x, p.y + d.y), kWhite) << d.x << "," << d.y;
  }
  // The texts stand right of and below their point.
  for (size_t i : {4u, 11u, 12u}) {
    const CPoint p = View(sbf.m_x[i], sbf.m_y[i]);
    EXPECT_GT(CountBlue({p.x + 5, p.y + 1, p.x + 25, p.y + 20}), 5) << i;
  }
  // Drawn in another colour, the symbols keep their own.
  Clear();
  sbf.DrawInColour(RGB(255, 0, 0), &map);
  EXPECT_EQ(Count({0, 0, 640, 320}, [](COLORREF c) { return c == RGB(255, 0, 0); }), 0);
  EXPECT_TRUE(BlueNear(View(sbf.m_x[14], sbf.m_y[14]).x, View(sbf.m_x[14], sbf.m_y[14]).y));
}

TEST_F(AIHelpMapDrawing, ImpassableCellsAreHatchedSquares) {
  CAITerrainImpassibleMap grid;
  grid.SetSize(20, 10);
  grid.SetCell(2, 3, 0x01);   // x 20..30, y 30..40: view (40, 120)-(60, 140)
  grid.SetCell(15, 8, 0x02);  // x 150..160, y 80..90
  grid.Draw(&map);
  Save("impassable");
  ASSERT_EQ(View(20, 40), (CPoint{40, 120}));
  EXPECT_TRUE(IsBlue(At(50, 120)));  // the square's edges
  EXPECT_TRUE(IsBlue(At(40, 130)));
  const int inside = CountBlue({42, 122, 58, 138});
  EXPECT_GT(inside, 0);
  EXPECT_LT(inside, 16 * 16 / 2);
  const CPoint other = View(155, 85);
  EXPECT_GT(CountBlue({other.x - 8, other.y - 8, other.x + 8, other.y + 8}), 0);
  // A passable cell next to them is left alone.
  EXPECT_EQ(CountBlue({62, 122, 78, 138}), 0);
}

TEST_F(AIHelpMapDrawing, TheBuilderDrawsTheHelpMapWithTheFlagAndTheGameDoesNot) {
  // Over the red left tile: blue there is the help map's.
  help->Add(Square(20, 20, 80, 80));
  const CRect area{40, 40, 161, 161};
  const struct {
    bool builder;
    bool hidden;
    int flags;
    bool drawn;
  } cases[] = {
      {true, false, CQorGameMap::kDrawAIHelpMap, true},
      {true, false, CQorGameMap::kDrawAIHelpMap | CQorGameMap::kDrawGrid, true},
      {true, false, 0, false},
      {true, false, CQorGameMap::kDrawGrid, false},
      {true, true, CQorGameMap::kDrawAIHelpMap, false},
      {false, false, CQorGameMap::kDrawAIHelpMap, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "builder " << c.builder << " hidden " << c.hidden << " flags " << c.flags);
    app.State().builder = c.builder;
    app.State().hideAIHelpMap = c.hidden;
    Clear();
    map.Draw(screen.GetBackBuffer(), c.flags);
    EXPECT_EQ(CountBlue(area) > 0, c.drawn);
    EXPECT_EQ(IsBlue(At(120, 40)), c.drawn);  // clear of the grid line at view x 100
  }
  app.State().builder = true;
  app.State().hideAIHelpMap = false;
  map.Draw(screen.GetBackBuffer(), CQorGameMap::kDrawAIHelpMap);
  Save("builder_map");
}

}  // namespace
