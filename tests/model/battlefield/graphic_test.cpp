// Overlay graphics: the ".gra" file, drawing over the game map, selection
// handles, hit and containment tests and moves.
#include "model/battlefield/graphic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "common/archive_error.h"
#include "common/testing/fake_app.h"
#include "display/screen.h"
#include "display/surface.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic_array.h"
#include "tests/display/display_test_util.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/battlefield/game_map_fixture.h"

namespace {

using qor::ArchiveError;
using namespace qor::testing;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// These two hold only because SetUp writes the matching colour settings.
constexpr COLORREF kManoeuvre = RGB(0, 0, 255);
constexpr COLORREF kSituation = RGB(255, 0, 0);
constexpr COLORREF kHeavyGreen = RGB(0, 128, 0);
constexpr COLORREF kLightGreen = RGB(128, 255, 128);

std::unique_ptr<CStrokeArray> Polyline(std::initializer_list<CPoint> points, int width = 1) {
  auto p = std::make_unique<CStrokeArray>();
  for (CPoint q : points) p->AddPoint(q.x, q.y);
  p->m_width = width;
  return p;
}

// One graphic of each kind.
void AddEveryKind(CGraphicArray& list) {
  list.Add(Polyline({{1, 2}, {3, -4}}, 2));
  list.Add(std::make_unique<CRectangle>(1, 2, 3, 4, 3));
  list.Add(std::make_unique<CCircle>(5, 6, 7, 8));
  list.Add(std::make_unique<CText>("Obj A", 9, -10));
}

// The name comes first, then a 16-bit count and the graphics. Classes and objects share one
// numbering: CStrokeArray is class 1, the polyline object 2, CStroke class 3 and its first point
// object 4. The second point therefore names its class with 0x8003, the high bit plus 3.
std::vector<uint8_t> EveryKindBytes() {
  std::vector<uint8_t> b;
  PutStr(b, "ops.gra");
  PutU16(b, 4);
  PutClass(b, "CStrokeArray");  // class 1, object 2
  PutU16(b, 2);
  PutU16(b, 2);
  PutClass(b, "CStroke");  // class 3, object 4
  PutU16(b, 1);
  PutU16(b, 2);
  PutU16(b, 0x8003);
  PutU16(b, 3);
  // Coordinates are stored as 16-bit two's complement, so -4 becomes 0xFFFC.
  PutU16(b, static_cast<uint16_t>(-4));
  PutClass(b, "CRectangle");
  for (int v : {1, 2, 3, 4, 3}) PutU16(b, static_cast<uint16_t>(v));
  PutClass(b, "CCircle");
  for (int v : {5, 6, 7, 8, 1}) PutU16(b, static_cast<uint16_t>(v));
  PutClass(b, "CText");
  PutStr(b, "Obj A");
  PutU16(b, 9);
  PutU16(b, static_cast<uint16_t>(-10));
  return b;
}

TEST(GraphicFile, EveryKindRoundTripsByteForByteNameFirst) {
  CGraphicArray list;
  list.m_name = "ops.gra";
  AddEveryKind(list);
  EXPECT_EQ(StoreRecord(list), EveryKindBytes());

  CGraphicArray loaded;
  LoadRecord(loaded, EveryKindBytes());
  EXPECT_EQ(loaded.m_name, "ops.gra");
  ASSERT_EQ(loaded.GetSize(), 4);
  const int kinds[] = {CGraphic::kPolyline, CGraphic::kRectangle, CGraphic::kEllipse, CGraphic::kText};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(loaded.GetAt(i)->GetTypeId(), kinds[i]);
  EXPECT_EQ(static_cast<CStrokeArray*>(loaded.GetAt(0))->m_points[1]->m_y, -4);
  EXPECT_EQ(static_cast<CText*>(loaded.GetAt(3))->m_y, -10);
  EXPECT_EQ(StoreRecord(loaded), EveryKindBytes());
}

TEST(GraphicFile, DamagedListsFailAndKeepWhatWasLoaded) {
  const std::vector<uint8_t> good = EveryKindBytes();
  // The same graphics written list first, as the other lists of the map are.
  std::vector<uint8_t> listFirst(good.begin() + 8, good.end());
  // The name took 8 bytes at the front, a length byte and 7 characters, so the copy starts at the
  // count; here the name goes to the end.
  PutStr(listFirst, "ops.gra");

  std::vector<uint8_t> unknown, wrongClass, tooMany;
  PutStr(unknown, "x");
  PutU16(unknown, 1);
  PutClass(unknown, "CArrow");
  PutStr(wrongClass, "x");
  PutU16(wrongClass, 1);
  // CStroke is a class the archive does read, but inside a polyline; as a list entry it must be
  // refused.
  PutClass(wrongClass, "CStroke");
  PutU16(wrongClass, 1);
  PutU16(wrongClass, 2);
  PutStr(tooMany, "x");
  PutU16(tooMany, 500);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {{"list first", listFirst},
               {"unknown class", unknown},
               {"a point for a graphic", wrongClass},
               {"count beyond the bytes", tooMany}};

  // Both the name and the entries must survive. Many of the cuts fall after the name has been read
  // in full, so it must not be taken over before the rest has loaded.
  auto check = [](const std::string& what, const std::vector<uint8_t>& bytes) {
    CGraphicArray list;
    list.m_name = "kept.gra";
    list.Add(std::make_unique<CText>("kept", 0, 0));
    EXPECT_THROW(LoadRecord(list, bytes), ArchiveError) << what;
    EXPECT_EQ(list.m_name, "kept.gra") << what;
    EXPECT_EQ(list.GetSize(), 1) << what;
  };
  for (const auto& c : cases) check(c.what, c.bytes);
  for (size_t cut = 0; cut < good.size(); ++cut) {
    check("cut at " + std::to_string(cut), std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
  }
}

TEST(GraphicFile, LoadFileAsksForAMissingFileAndKeepsTheListOnDamage) {
  FakeApp app;
  auto base = app.UseTempBase();
  const auto data = app.GetFolders().Data();
  WriteBytes(data / "Ops.gra", EveryKindBytes());
  std::vector<uint8_t> cut = EveryKindBytes();
  // Takes the text's y and one byte of its x, so the load fails in the last graphic after three
  // good ones.
  cut.resize(cut.size() - 3);
  WriteBytes(data / "cut.gra", cut);

  CGraphicArray list;
  // The file is found although the case of its letters differs, and the list takes the name as
  // asked for, not the "ops.gra" stored in the file.
  ASSERT_TRUE(list.LoadFile("ops.GRA"));
  EXPECT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list.m_name, "ops.GRA");
  EXPECT_TRUE(app.fileDialogs.empty());

  // The stored name gives way to the file the user picks.
  CGraphicArray asked;
  app.AnswerFileDialogs({(data / "Ops.gra").string()});
  ASSERT_TRUE(asked.LoadFile("gone.gra"));
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "gra");
  EXPECT_EQ(app.fileDialogs[0].initialName, "*.gra");
  EXPECT_EQ(asked.m_name, "Ops.gra");

  // Cancel gives up, also after a choice that did not open.
  app.AnswerFileDialogs({"/nowhere/x.gra", std::nullopt});
  // The path outside the data folder is refused with a message and the dialog asks again; the
  // second answer cancels, and the four graphics loaded before stay.
  EXPECT_FALSE(asked.LoadFile("gone.gra"));
  EXPECT_EQ(asked.GetSize(), 4);

  // A file that exists but is damaged throws instead of asking for another.
  EXPECT_THROW(asked.LoadFile("cut.gra"), ArchiveError);
  EXPECT_EQ(asked.GetSize(), 4);
  EXPECT_EQ(asked.m_name, "Ops.gra");
  // The only message is the refusal of the file outside the data folder.
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_NE(app.messages[0].text.find("inside the data folder"), std::string::npos);
}

// --- geometry ----------------------------------------------------------------------------

TEST(GraphicGeometry, HitTests) {
  // Legs in order: level, upright and sloped. A leg is hit up to its width away, here 2, bound
  // included: at x 20, y 12 hits and 13 misses. The sloped leg passes y 50 at x 40, so 52 hits and
  // 53 misses.
  auto line = Polyline({{10, 10}, {30, 10}, {30, 40}, {50, 60}}, 2);
  CRectangle rect(10, 10, 40, 30, 1);
  CRectangle reversed(40, 30, 10, 10, 1);
  // Centre (20, 10) with half-axes 20 and 10. The point (39, 1) lies 19 and 9 from the centre;
  // 0.95 and 0.9 squared add up to about 1.71, well over the 1 of the outline, so it misses
  // although it is inside the box.
  CCircle ellipse(0, 0, 40, 20, 2);
  const struct {
    const CGraphic* g;
    int x, y;
    bool hit;
    const char* what;
  } cases[] = {
      {line.get(), 20, 12, true, "level leg, within the width"},
      {line.get(), 20, 13, false, "level leg, beyond the width"},
      {line.get(), 8, 10, true, "level leg, extent widened by the width"},
      {line.get(), 7, 10, false, "level leg, before its start"},
      {line.get(), 32, 25, true, "upright leg"},
      {line.get(), 30, 42, true, "upright leg, end widened"},
      {line.get(), 40, 52, true, "sloped leg, 2 below the line"},
      {line.get(), 40, 53, false, "sloped leg, 3 below the line"},
      {&rect, 10, 20, true, "left edge"},
      {&rect, 41, 31, true, "bottom right corner"},
      {&rect, 25, 20, false, "inside"},
      {&rect, 25, 9, true, "top edge"},
      {&rect, 25, 32, false, "below"},
      {&reversed, 10, 20, true, "reversed corners: left edge"},
      {&reversed, 25, 29, true, "reversed corners: bottom edge"},
      {&reversed, 25, 20, false, "reversed corners: inside"},
      {&ellipse, 20, 0, true, "ellipse top"},
      {&ellipse, 41, 10, true, "ellipse right, outside by 1"},
      {&ellipse, 20, 10, false, "ellipse centre"},
      {&ellipse, 39, 1, false, "ellipse box corner"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.g->HitTest(c.x, c.y), c.hit) << c.what;

  // One point is no line.
  auto dot = Polyline({{5, 5}}, 4);
  // A hit needs a leg between two points, so even the point's own position misses.
  EXPECT_FALSE(dot->HitTest(5, 5));
  EXPECT_FALSE(CStrokeArray().HitTest(0, 0));
}

TEST(GraphicGeometry, ContainmentIncludesTheBounds) {
  EnsureGuiApp();
  auto line = Polyline({{10, 10}, {30, 40}});
  EXPECT_TRUE(line->IsInRect(10, 10, 30, 40));
  EXPECT_FALSE(line->IsInRect(11, 10, 30, 40));
  // No point lies outside, so an empty polyline counts as contained.
  EXPECT_TRUE(CStrokeArray().IsInRect(0, 0, 1, 1));
  // Corners in either order compare the smaller and the larger.
  const CRectangle a(10, 10, 40, 30), b(40, 30, 10, 10);
  const CCircle c(40, 10, 10, 30);
  for (const CRectangle* r : {&a, &b, static_cast<const CRectangle*>(&c)}) {
    EXPECT_TRUE(r->IsInRect(10, 10, 40, 30));
    // Pulling in one side by a pixel is enough to fail, whichever corner was stored first.
    EXPECT_FALSE(r->IsInRect(10, 10, 39, 30));
    EXPECT_FALSE(r->IsInRect(10, 11, 40, 30));
  }
}

TEST(GraphicGeometry, CentresAndMoves) {
  auto line = Polyline({{10, 10}, {31, 40}, {20, 5}});
  // The centre is the middle of the extent, not the mean of the points: x runs from 10 to 31 and y
  // from 5 to 40, and 20.5 and 22.5 lose their halves. Moving to (0, 0) thus shifts by (-20, -22),
  // giving x -10 and y 18.
  EXPECT_EQ(line->GetCentre(), (CPoint{20, 22}));
  line->MoveCentreTo(0, 0);
  EXPECT_EQ(line->m_points[0]->m_x, -10);
  EXPECT_EQ(line->m_points[1]->m_y, 18);
  EXPECT_EQ(line->GetCentre(), (CPoint{0, 0}));

  CRectangle rect(40, 30, 11, 10);
  EXPECT_EQ(rect.GetCentre(), (CPoint{25, 20}));
  // The shift is (75, 80) for both corners, so they stay in their stored order and x1 remains the
  // larger.
  rect.MoveCentreTo(100, 100);
  EXPECT_EQ(rect.m_x1, 115);
  EXPECT_EQ(rect.m_x2, 86);
  EXPECT_EQ(rect.m_y1, 110);

  CText text("A", 3, 4);
  text.MoveCentreTo(50, 60);
  EXPECT_EQ(text.GetCentre(), (CPoint{50, 60}));

  // Moves are relative to the reference point, which follows each move.
  CCircle circle(0, 0, 10, 10);
  // Positions passed to MoveBy are absolute. From (5, 5) to (8, 6) shifts by (3, 1), then (10, 6)
  // by (2, 0): x1 ends at 5 and y2 at 11. If the reference did not follow, the second call would
  // shift by (5, 1).
  circle.m_refX = 5;
  circle.m_refY = 5;
  circle.MoveBy(8, 6);
  circle.MoveBy(10, 6);
  EXPECT_EQ(circle.m_x1, 5);
  EXPECT_EQ(circle.m_y2, 11);
  EXPECT_EQ(circle.m_refX, 10);
  // Shifts x by 2, as the reference is still 0: MoveCentreTo did not set it.
  line->MoveBy(2, 3);
  EXPECT_EQ(line->m_points[0]->m_x, -8);
  text.MoveBy(-1, 0);
  EXPECT_EQ(text.m_x, 49);

  // A polyline without points has no centre and stays as it is.
  CStrokeArray empty;
  EXPECT_EQ(empty.GetCentre(), (CPoint{0, 0}));
  empty.MoveCentreTo(7, 7);
  empty.MoveBy(3, 3);
  EXPECT_TRUE(empty.m_points.IsEmpty());
}

// --- drawing -------------------------------------------------------------------------------

// The small map at one view pixel per map-bitmap pixel, not scrolled, on a
// 160 x 120 back buffer; manoeuvre graphics blue, situation graphics red.
class GraphicDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApp();
    app.UseTempBase();
    auto& s = app.GetSettings();
    for (const char* key : {"[maneuver graphics red]", "[maneuver graphics green]",
                            "[SITTEMP graphics green]", "[SITTEMP graphics blue]"}) {
      s.Set(key, "0");
    }
    s.Set("[maneuver graphics blue]", "255");
    s.Set("[SITTEMP graphics red]", "255");
    SmallMapSet set(app);
    ASSERT_TRUE(screen.Create(160, 120));
    map = std::make_unique<CQorGameMap>();
    ASSERT_EQ(map->LoadFile("small.gmp"), 1);
    ASSERT_EQ(map->LoadParts(&screen), 1);
    // The tests read buffer pixels at the same coordinates as the graphics, which holds at zoom 1;
    // any other zoom would put the expected pixels elsewhere.
    ASSERT_FLOAT_EQ(map->GetZoomFactor(), 1.0f);
    Clear();
  }
  void Clear() { screen.GetBackBuffer()->Fill(kWhite); }
  COLORREF Pixel(int x, int y) const { return screen.GetBackBuffer()->GetPixel(x, y); }
  // Right and bottom are exclusive, so (10, 38, 11, 42) counts column 10 in rows 38 to 41.
  int Count(COLORREF c, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) n += Pixel(x, y) == c;
    }
    return n;
  }
  int CountAll(COLORREF c) const { return Count(c, 0, 0, 160, 120); }
  void Save(const std::string& name) const {
    std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
    EXPECT_TRUE(screen.GetBackBuffer()->SavePng(std::string(QOR_TEST_OUTPUT_DIR) + "/" + name));
  }

  FakeApp app;
  CScreen screen;
  // Declared last and so destroyed first, before the screen it was given in SetUp.
  std::unique_ptr<CQorGameMap> map;
};

TEST_F(GraphicDrawing, AReversedRectangleDrawsNormalised) {
  CRectangle rect(60, 50, 20, 10, 1);
  rect.Draw(map.get(), false);
  EXPECT_EQ(Pixel(20, 30), kManoeuvre);
  EXPECT_EQ(Pixel(40, 10), kManoeuvre);
  EXPECT_EQ(Pixel(40, 30), kWhite);  // hollow
  EXPECT_EQ(CountAll(kSituation), 0);
  // Wholly outside the view nothing is drawn.
  Clear();
  // This one ends left of and above the view, and the ellipse starts at x 170, past the 160 pixels
  // of the buffer; a pen 4 wide does not bridge either gap.
  CRectangle(-50, -50, -10, -10, 4).Draw(map.get(), false);
  CCircle(170, 10, 200, 50, 4).Draw(map.get(), true);
  EXPECT_EQ(CountAll(kWhite), 160 * 120);
}

TEST_F(GraphicDrawing, ALegOutOfViewIsSkippedButTheLineGoesOn) {
  // The first leg lies left of the view; the second starts where it ended.
  Polyline({{-50, 20}, {-20, 20}, {40, 60}})->Draw(map.get(), true);
  // At x 10 the line from (-20, 20) passes y 40; one from (-50, 20) would pass y 47.
  EXPECT_EQ(Count(kSituation, 10, 38, 11, 42), 1);
  EXPECT_EQ(Count(kSituation, 10, 43, 11, 52), 0);
  // A level leg along the top row still counts as in view.
  Clear();
  Polyline({{10, 0}, {50, 0}})->Draw(map.get(), true);
  EXPECT_EQ(Pixel(30, 0), kSituation);
  // One point draws nothing.
  Clear();
  Polyline({{30, 30}}, 4)->Draw(map.get(), false);
  CStrokeArray().Draw(map.get(), false);
  EXPECT_EQ(CountAll(kWhite), 160 * 120);
}

TEST_F(GraphicDrawing, WidthsOutsideOneToFourTakeTheNearestPen) {
  Polyline({{10, 30}, {60, 30}}, 0)->Draw(map.get(), false);
  Polyline({{80, 30}, {130, 30}}, 5)->Draw(map.get(), false);
  // One column across the level line gives the pen's thickness: width 0 draws like 1 and 5 like 4.
  EXPECT_EQ(Count(kManoeuvre, 30, 20, 31, 40), 1);
  EXPECT_EQ(Count(kManoeuvre, 100, 20, 101, 40), 4);
}

TEST_F(GraphicDrawing, HandlesOfEachKind) {
  auto line = Polyline({{20, 20}, {60, 20}, {60, 50}});
  CRectangle rect(80, 20, 120, 50);
  CCircle circle(135, 60, 125, 100);  // reversed: midpoints from integer halves of the differences
  CText text("Objective", 60, 90);
  // A box has its four corners as handles and an ellipse the midpoints of its four sides. A
  // midpoint is the first corner plus half the difference: 135 + (125 - 135) / 2 = 130, and 60 +
  // (100 - 60) / 2 = 80.
  EXPECT_EQ(rect.GetHandles(), (std::vector<CPoint>{{80, 20}, {120, 20}, {120, 50}, {80, 50}}));
  EXPECT_EQ(circle.GetHandles(), (std::vector<CPoint>{{130, 60}, {125, 80}, {130, 100}, {135, 80}}));

  std::vector<CPoint> handles = {{20, 20}, {60, 20}, {60, 50}};
  for (CPoint p : rect.GetHandles()) handles.push_back(p);
  for (CPoint p : circle.GetHandles()) handles.push_back(p);
  for (CGraphic* g : std::initializer_list<CGraphic*>{line.get(), &rect, &circle, &text})
    g->DrawSelected(map.get());
  for (CPoint p : handles) {
    // Each square: heavy green under a light green outline 4 pixels out.
    EXPECT_EQ(Pixel(p.x - 4, p.y), kLightGreen) << p.x << "," << p.y;
    EXPECT_GT(Count(kHeavyGreen, p.x - 6, p.y - 6, p.x + 7, p.y + 7), 0) << p.x << "," << p.y;
    // White in the middle shows that the handles are hollow and that DrawSelected does not draw
    // the polyline or rectangle itself, whose corners lie here.
    EXPECT_EQ(Pixel(p.x, p.y), kWhite) << p.x << "," << p.y;
  }
  // The text label has its box outlined instead.
  const CRect box = text.GetBox();
  ASSERT_GT(box.right - box.left, 10);
  EXPECT_EQ(Pixel(60, box.top), kLightGreen);
  EXPECT_EQ(Pixel(60, 90), kWhite);
  Save("graphics_handles.png");
}

TEST_F(GraphicDrawing, TextIsCentredAndTestedByItsBox) {
  CText text("Phase Line", 80, 60);
  const CRect box = text.GetBox();
  ASSERT_GT(box.right - box.left, 20);
  EXPECT_NEAR((box.left + box.right) / 2, 80, 1);
  EXPECT_NEAR((box.top + box.bottom) / 2, 60, 1);
  // The box bounds count as inside, for the hit test as for containment.
  EXPECT_TRUE(text.HitTest(box.left, box.top));
  EXPECT_FALSE(text.HitTest(box.left - 1, 60));
  EXPECT_TRUE(text.IsInRect(box.left, box.top, box.right, box.bottom));
  EXPECT_FALSE(text.IsInRect(box.left + 1, box.top, box.right, box.bottom));
  text.Draw(map.get(), true);
  EXPECT_GT(Count(kSituation, box.left, box.top, box.right, box.bottom), 5);
  EXPECT_EQ(Count(kSituation, 0, 0, 160, box.top), 0);
}

// Each kind in the manoeuvre and the situation colours; the side setting
// swaps the colours of the two lists.
TEST_F(GraphicDrawing, TheTwoListsSwapColoursWithTheSideSetting) {
  std::vector<std::unique_ptr<CGraphic>> kinds;
  kinds.push_back(Polyline({{10, 10}, {60, 30}, {30, 80}, {110, 100}}, 3));
  kinds.push_back(std::make_unique<CRectangle>(120, 100, 20, 20, 2));
  kinds.push_back(std::make_unique<CCircle>(20, 20, 140, 100, 4));
  kinds.push_back(std::make_unique<CText>("Obj Gold", 80, 60));
  const char* names[] = {"polyline", "rectangle", "ellipse", "text"};
  for (size_t k = 0; k < kinds.size(); ++k) {
    for (int side : {0, 1}) {
      app.State().graphicsSide = side;
      for (int second : {0, 1}) {
        CGraphicArray list;
        // The list takes the graphic over, and Detach at the end of the pass hands it back;
        // without that the next pass would add an empty pointer.
        list.Add(std::move(kinds[k]));
        Clear();
        list.Draw(map.get(), second);
        // Either flag alone gives the situation colour and both together cancel out: side 1 with
        // the second list draws blue.
        const bool situation = (second != 0) != (side != 0);
        const COLORREF drawn = situation ? kSituation : kManoeuvre;
        EXPECT_GT(CountAll(drawn), 10) << names[k];
        EXPECT_EQ(CountAll(situation ? kManoeuvre : kSituation), 0) << names[k];
        // Side 1 would write the same file names again with the lists swapped.
        if (side == 0) {
          Save(std::string("graphics_") + names[k] + (situation ? "_situation.png" : "_manoeuvre.png"));
        }
        kinds[k] = list.Detach(0);
      }
    }
  }
}

}  // namespace
