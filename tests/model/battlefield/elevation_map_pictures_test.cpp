/*
 * Checks the shaded colour picture and the contour picture that an elevation map paints of itself,
 * and the command that saves both as bitmaps. The painting tests build a map from a height
 * function with MapOf, have it paint into the memory context of a Picture, and read pixels or sets
 * of colours back. The shading and contour helpers are also called directly, so their numbers are
 * pinned apart from the painting. The SavePictures tests queue dialog answers first, run
 * SaveContourBitmap, and then compare the messages, prompts and dialogs the fake application
 * recorded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "display/dc.h"
#include "display/dib.h"
#include "display/gdi_objects.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/terrain_dialogs.h"
#include "tests/display/display_test_util.h"
#include "tests/model/battlefield/map_authoring_fixture.h"
#include "tools/mapgen/realistic_map.h"

namespace qor::testing {
namespace {

// A map of columns x rows posts with z(i, j).
std::unique_ptr<CElevationMap> MapOf(int columns, int rows, const std::function<int(int, int)>& z,
                                     int appearance = 1) {
  auto map = std::make_unique<CElevationMap>();
  // Posts stand 10 map units apart and a pixel covers 2 units at scale 1, so 12 x 10 posts make a
  // 120 x 100 map and a picture of 60 x 50 pixels.
  map->CreateGrid(10 * columns, 10 * rows);
  // The extremes are gathered here and stored below because FirstContourLevel starts from
  // m_minElevation; heights passed in must fit 16 bits, since the posts are narrowed while the
  // extremes are not.
  int lowest = z(0, 0), highest = z(0, 0);
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      map->SetPost(i, j, static_cast<int16_t>(z(i, j)));
      lowest = std::min(lowest, z(i, j));
      highest = std::max(highest, z(i, j));
    }
  }
  map->m_minElevation = lowest;
  map->m_maxElevation = highest;
  map->m_appearance = appearance;
  return map;
}

// A memory context with a bitmap of the map's picture at scale a.
struct Picture {
  Picture(const CElevationMap& map, float a = 1.0f) {
    const CSize size = map.PictureSize(a);
    dc.CreateCompatibleDC(nullptr);
    // A map without posts has no extent, so each side is raised to at least one pixel to give the
    // context a real bitmap to hold.
    bitmap.CreateCompatibleBitmap(&dc, std::max(1, size.cx), std::max(1, size.cy));
    dc.SelectObject(&bitmap);
  }
  // Right and bottom are exclusive, so neighbouring areas can share a bound: columns 0 to 54 and
  // 55 to 59 are asked for as (0, 55) and (55, 60).
  std::set<COLORREF> ColoursIn(int left, int top, int right, int bottom) const {
    std::set<COLORREF> colours;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) colours.insert(dc.GetPixel(x, y));
    }
    return colours;
  }
  CDC dc;
  CBitmap bitmap;
};

// The contour tests compare whole sets of colours with these two, so a single pixel of a third
// shade, such as a blended line edge, makes them fail.
constexpr COLORREF kBackground = RGB(165, 165, 115);
constexpr COLORREF kForeground = RGB(82, 82, 8);

// With no slope both triangles of a cell shade to exactly 1, which picks brush 157, so only the
// appearance can change the colour from case to case.
TEST(ColourPicture, AFlatCellTakesBrush157OfTheAppearancesColour) {
  struct Case {
    int appearance;
    COLORREF colour;
  };
  for (const Case c : {Case{1, RGB(201, 201, 134)}, Case{2, RGB(201, 110, 19)}, Case{3, RGB(118, 173, 78)},
                       Case{4, RGB(201, 201, 201)}}) {
    auto map = MapOf(
        4, 4, [](int, int) { return 120; }, c.appearance);
    float lower = 0.0f;
    EXPECT_FLOAT_EQ(map->CellShading(1, 1, &lower), 1.0f);
    EXPECT_FLOAT_EQ(lower, 1.0f);
    EXPECT_EQ(CElevationMap::ShadingBrush(1.0f), 157);
    Picture picture(*map);
    map->PaintColorPicture(&picture.dc, 1.0f);
    // On this 20 x 20 picture cell (1, 1) covers columns 5 to 10 and rows 10 to 15, counted from
    // the top, so (7, 12) lies well inside it.
    EXPECT_EQ(picture.dc.GetPixel(7, 12), c.colour) << c.appearance;
  }
}

// A flat map at any elevation: every cell drawn alike, the strip past the
// last post left black, and no contour lines at all.
TEST(ColourPicture, AFlatMapIsUniformAndHasNoContourLines) {
  // One height above and one below sea level, neither a multiple of 10, to show that uniform
  // shading does not depend on the sign.
  for (int z : {250, -37}) {
    SCOPED_TRACE(z);
    auto map = MapOf(12, 10, [z](int, int) { return z; });
    Picture colour(*map);
    map->PaintColorPicture(&colour.dc, 1.0f);
    EXPECT_EQ(colour.ColoursIn(0, 5, 55, 50), std::set<COLORREF>{RGB(201, 201, 134)});
    // The last column of posts is at x = 110, which is pixel 55, and the last row at y = 90, which
    // is pixel row 5 from the top; beyond them there is no further post to form a cell.
    EXPECT_EQ(colour.ColoursIn(55, 0, 60, 50), std::set<COLORREF>{RGB(0, 0, 0)});
    EXPECT_EQ(colour.ColoursIn(0, 0, 60, 5), std::set<COLORREF>{RGB(0, 0, 0)});
    Picture contour(*map);
    EXPECT_TRUE(map->PaintContourPicture(&contour.dc, 1.0f, 1, 1, kForeground, kBackground));
    // Unlike the colour picture, the contour picture fills its background right to the edges, so
    // the strip past the last posts is checked together with the rest.
    EXPECT_EQ(contour.ColoursIn(0, 0, 60, 50), std::set<COLORREF>{kBackground});
  }
}

TEST(ColourPicture, ATiltedCellIsShadedByItsSlope) {
  // Rising 10 m a post to the east.
  auto map = MapOf(4, 4, [](int i, int) { return 100 + 10 * i; });
  float lower = 0.0f;
  // The return value is the shade of one triangle and the other comes back through the pointer; a
  // plane slope must give both the same.
  const float upper = map->CellShading(1, 1, &lower);
  // 20000 x 9000 / (1000^2 + 10^8) - 1 for both triangles.
  EXPECT_NEAR(upper, 0.782178f, 1e-5);
  EXPECT_NEAR(lower, 0.782178f, 1e-5);
  EXPECT_EQ(CElevationMap::ShadingBrush(upper), 144);
  // Facing west instead, towards the light: brighter than flat ground.
  auto west = MapOf(4, 4, [](int i, int) { return 100 - 10 * i; });
  EXPECT_GT(CElevationMap::ShadingBrush(west->CellShading(1, 1, &lower)), 157);
}

TEST(ContourPicture, CrossingsCountTheHigherEndAndNotTheLower) {
  // Heights rise evenly by 10 m over 10 units, so a level of 4 m must cross the bottom edge at x =
  // 4.
  auto map = MapOf(3, 3, [](int i, int) { return 10 * i; });  // 0, 10, 20 m from west to east
  float x = 0.0f, y = 0.0f;
  EXPECT_TRUE(map->ContourCrossing(&x, &y, true, 0, 0, 10, 0, 4));
  EXPECT_FLOAT_EQ(x, 4.0f);
  EXPECT_FLOAT_EQ(y, 0.0f);
  EXPECT_TRUE(map->ContourCrossing(&x, &y, true, 0, 0, 10, 0, 10));   // the larger end
  EXPECT_FALSE(map->ContourCrossing(&x, &y, true, 0, 0, 10, 0, 0));   // the smaller end
  // Counting only one end of an edge keeps a level that runs exactly through a post from being
  // found twice, and an edge with equal ends has no crossing point to work out.
  EXPECT_FALSE(map->ContourCrossing(&x, &y, false, 0, 0, 0, 10, 0));  // equal ends
  int x1, y1, x2, y2;
  // The level crosses the bottom and top edges: a north-south segment.
  ASSERT_TRUE(map->ContourSegmentInCell(0, 0, 5, &x1, &y1, &x2, &y2));
  int px, py;
  map->MapToPixel(5.0f, 0.0f, &px, &py);
  // The segment comes back in pixels, so the expected ends go through MapToPixel as well and share
  // its rounding; the bottom end comes first.
  EXPECT_EQ((CPoint{x1, y1}), (CPoint{px, py}));
  map->MapToPixel(5.0f, 10.0f, &px, &py);
  EXPECT_EQ((CPoint{x2, y2}), (CPoint{px, py}));
  EXPECT_FALSE(map->ContourSegmentInCell(0, 0, 15, &x1, &y1, &x2, &y2));
}

TEST(ContourPicture, LevelsOfAConeAndTheFirstLevel) {
  auto map = MapOf(21, 21, [](int i, int j) {
    const double d = std::hypot(i - 10, j - 10);
    return static_cast<int>(100 - 10 * d);
  });
  // Division truncates toward zero: the corner posts are 14.14 posts from the summit, giving -41
  // m, and the first level is therefore -40.
  EXPECT_EQ(map->FirstContourLevel(1), map->m_minElevation / 10 * 10);
  map->m_minElevation = -15;
  EXPECT_EQ(map->FirstContourLevel(1), -10);
  // The argument counts steps of 10 m, so 2 means levels 20 m apart, and -15 / 20 truncates to 0.
  EXPECT_EQ(map->FirstContourLevel(2), 0);
  Picture contour(*map);
  ASSERT_TRUE(map->PaintContourPicture(&contour.dc, 1.0f, 5, 1, kForeground, kBackground));
  // Rings 50 m apart: the 50 m ring 5 posts (25 pixels) from the top.
  const int centre = 50;
  EXPECT_EQ(contour.dc.GetPixel(centre, centre), kBackground);
  bool ring = false;
  // Seven neighbouring pixels are searched, three either side of the expected 25, so rounding of
  // the segment ends cannot fail the test.
  for (int x = centre + 22; x <= centre + 28; ++x)
    ring = ring || contour.dc.GetPixel(x, centre) == kForeground;
  EXPECT_TRUE(ring);
}

TEST(MapPictures, TheGeneratorsMapInBothPictures) {
  auto map = mapgen::BuildRealisticMap();
  Picture colour(*map);
  map->PaintColorPicture(&colour.dc, 1.0f);
  EXPECT_GT(colour.ColoursIn(0, 0, 200, 200).size(), 10u);
  EXPECT_TRUE(colour.bitmap.SavePng(OutputPath("elevation_colour_picture.png")));
  Picture contour(*map);
  ASSERT_TRUE(map->PaintContourPicture(&contour.dc, 1.0f, 1, 1, kForeground, kBackground));
  // Equality, not inclusion, is asked for: both colours must occur and nothing else may, over the
  // full picture.
  EXPECT_EQ(contour.ColoursIn(0, 0, map->PictureSize(1.0f).cx, map->PictureSize(1.0f).cy),
            (std::set<COLORREF>{kBackground, kForeground}));
  EXPECT_TRUE(contour.bitmap.SavePng(OutputPath("elevation_contour_picture.png")));
}

class SavePictures : public ::testing::Test {
 protected:
  // The temporary folder has to exist before PathOf is used, because PathOf joins names onto
  // m_dir.
  void SetUp() override { m_dir = m_app.UseTempBase(); }
  std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
  MapAuthoringApp m_app;
  std::filesystem::path m_dir;
};

TEST_F(SavePictures, BothPicturesAreWrittenAsUncompressed24BitBitmaps) {
  auto map = MapOf(30, 20, [](int i, int j) { return 5 * i + 3 * j; });
  // The contour interval, then the line thickness.
  m_app.AnswerDialogs({MapAuthoringApp::Enter(CContourIntervalDialog::kInterval, "1"), m_app.Number("2")});
  // The first name cannot be written: reported, and asked again.
  m_app.AnswerFileDialogs({PathOf("no/such/folder/c.bmp"), PathOf("colour.bmp"), PathOf("contour.bmp")});
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  ASSERT_TRUE(map->SaveContourBitmap(&screen));
  // Three messages for three file dialogs: the question for the colour picture, the write failure,
  // and the question for the contour picture. The second attempt at the colour file follows the
  // failure without repeating the question.
  ASSERT_EQ(m_app.messages.size(), 3u);
  EXPECT_EQ(m_app.messages[0].text, "Choose a name to save color bitmap");
  EXPECT_EQ(m_app.messages[0].icon, MsgIcon::Question);
  EXPECT_NE(m_app.messages[1].text.find("could not be written"), std::string::npos);
  EXPECT_EQ(m_app.fileDialogs.size(), 3u);
  EXPECT_EQ(m_app.messages[2].text, "Choose a name to save the contour bitmap");
  EXPECT_EQ(m_app.fileDialogs[0].defaultExt, "bmp");
  // The zoom prompt is absent here because its setting is not switched on; only the interval and
  // the thickness are asked for.
  EXPECT_EQ(m_app.dialogsRun, (std::vector<std::string>{"Contour Interval", "Enter Number"}));
  EXPECT_EQ(m_app.prompts,
            (std::vector<std::string>{"At what thickness would you like to draw contour lines"}));
  for (const char* name : {"colour.bmp", "contour.bmp"}) {
    CDib dib;
    ASSERT_TRUE(dib.ReadPath(PathOf(name))) << name;
    EXPECT_EQ(dib.GetBitCount(), 24);
    CSize size;
    dib.GetDimensions(&size);
    EXPECT_EQ(size, (CSize{150, 100}));
  }
}

// Each call gets one step further than the last before it is cancelled; a dialog with no queued
// answer counts as cancelled here.
TEST_F(SavePictures, EveryCancelEndsTheCommand) {
  auto map = MapOf(10, 10, [](int i, int) { return i; });
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  // The colour picture's save dialog.
  EXPECT_FALSE(map->SaveContourBitmap(&screen));
  // The contour interval.
  m_app.AnswerFileDialogs({PathOf("c.bmp")});
  EXPECT_FALSE(map->SaveContourBitmap(&screen));
  // The Please Wait window of the colour picture: no save dialog follows.
  m_app.cancelProgressAt = 0;
  // The count is taken after the earlier calls, so the comparison below concerns the last call
  // alone.
  const size_t saveDialogs = m_app.fileDialogs.size();
  EXPECT_FALSE(map->SaveContourBitmap(&screen));
  EXPECT_EQ(m_app.fileDialogs.size(), saveDialogs);
  EXPECT_EQ(m_app.waits.back(), "Drawing Map's Bitmap...");
}

// The map is 5000 units wide, 2500 pixels at scale 1. As 0.1f is slightly more than a tenth,
// magnifying ten times ends one pixel short of 25000.
TEST_F(SavePictures, AZoomWhosePictureDoesNotFitIsRefusedAndAskedAgain) {
  auto map = MapOf(500, 500, [](int, int) { return 0; });
  m_app.GetSettings().Set("[magnify map drawing]", "TRUE");
  // Zoom 10 at scale 0.1f: 24999 pixels a side.
  m_app.AnswerDialogs({m_app.Number("10"), m_app.CancelNumber()});
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  EXPECT_FALSE(map->SaveContourBitmap(&screen));
  ASSERT_EQ(m_app.messages.size(), 1u);
  EXPECT_NE(m_app.messages[0].text.find("24999 by 24999"), std::string::npos) << m_app.messages[0].text;
  // The prompt appears twice because the refusal leads back to the question; cancelling the second
  // one ends the command, before any picture's name is asked for.
  EXPECT_EQ(m_app.prompts, (std::vector<std::string>{"Enter the map zoom factor for drawing",
                                                     "Enter the map zoom factor for drawing"}));
}

// The paint calls must cope with a grid that has no first post to read; painting contours still
// reports success, as nothing was cancelled.
TEST(MapPictures, AMapWithoutPostsDrawsNothingAndDoesNotCrash) {
  CElevationMap map;
  map.CreateGrid(0, 0);
  Picture colour(map);
  map.PaintColorPicture(&colour.dc, 1.0f);
  EXPECT_TRUE(map.PaintContourPicture(&colour.dc, 1.0f, 1, 1, kForeground, kBackground));
}

}  // namespace
}  // namespace qor::testing
