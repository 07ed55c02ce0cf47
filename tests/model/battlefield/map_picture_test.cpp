// The map's picture kept between frames gives exactly the pixels drawing the
// map every frame gives, over whatever each frame starts from, while the map
// stands still, moves, zooms, changes its display mode or its terrain, comes
// back to a view shown before, and where its tiles leave pixels undrawn; a picture prepared before the first
// frame (as opening a scenario does) is the one that frame shows.
#include "model/battlefield/map_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/surface.h"
#include "display/tile_map.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "tools/mapgen/map_generator.h"

namespace {

class MapPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.UseTempBase();
    std::string error;
    ASSERT_TRUE(qor::mapgen::WriteMapSet({17, "gen"}, &layout, &error)) << error;
    ASSERT_TRUE(screen.Create(kW, kH));
    ASSERT_EQ(map.LoadFile("gen.gmp"), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);
    reference.Create(&screen, kW, kH);
    map.Zoom(-88, nullptr);
    Centre(0, 0);
  }

  void Centre(int dx, int dy) {
    int px = 0, py = 0;
    map.GetElevationMap()->MapToPixel(float(layout.townCentre.x), float(layout.townCentre.y), &px, &py);
    map.CentreOnMapPixel(px + dx, py + dy);
  }

  // What the last frame left: a different picture every frame.
  static void Previous(CSurface& s, int frame) {
    qor::BitmapImage& image = *s.GetImage();
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x)
        image.Row(y)[x] =
            0xFF000000u | static_cast<uint32_t>((x * 7 + y * 13 + frame * 977) * 2654435761u >> 8);
    }
  }

  // One frame through the cache (into the surface, or into the display's
  // back buffer as the view draws) and the same frame drawn plainly over the
  // same starting pixels; the number of pixels that differ.
  int Frame(int flags, bool display = false) {
    ++frame;
    Previous(*screen.GetBackBuffer(), frame);
    Previous(reference, frame);
    if (display) {
      cache.Draw(map, screen, flags);
    } else {
      cache.Draw(map, screen.GetBackBuffer(), flags);
    }
    map.Draw(&reference, flags);
    const qor::BitmapImage& a = *screen.GetBackBuffer()->GetImage();
    const qor::BitmapImage& b = *reference.GetImage();
    int differ = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) differ += a.Row(y)[x] != b.Row(y)[x];
    }
    return differ;
  }
  int ScreenFrame(int flags) { return Frame(flags, true); }

  static constexpr int kW = 640;
  static constexpr int kH = 480;
  qor::testing::FakeApp app;
  qor::mapgen::Layout layout;
  CScreen screen;
  CQorGameMap map;
  CSurface reference;
  qor::MapPictureCache cache;
  int frame = 0;
};

TEST_F(MapPictureTest, EveryFrameAsDrawnPlainly) {
  CTerrainArray* terrain = map.GetElevationMap()->GetTerrain();
  ASSERT_GT(terrain->m_areas.GetSize(), 0);
  CTerrain* area = terrain->m_areas.GetAt(0);
  const struct {
    const char* what;
    std::function<void()> change;
    int flags;
  } steps[] = {
      {"standing", [] {}, CQorGameMap::kDrawGrid},
      {"scrolled", [&] { Centre(40, -25); }, CQorGameMap::kDrawGrid},
      {"grid off", [] {}, 0},
      {"zoomed out", [&] { map.Zoom(0, nullptr); }, CQorGameMap::kDrawGrid},
      {"scaled and scrolled", [&] { Centre(-30, 10); }, CQorGameMap::kDrawGrid},
      {"a lane",
       [&] { area->m_breaches.Add(std::make_unique<CBreach>(10.0f, 10.0f, 90.0f, 40.0f, 6.0f, 800.0f, 0)); },
       CQorGameMap::kDrawGrid},
      {"a lane longer", [&] { area->m_breaches.GetAt(area->m_breaches.GetSize() - 1)->m_x2 += 30.0f; },
       CQorGameMap::kDrawGrid},
      {"an outline moved",
       [&] {
         std::vector<CPoint> points = area->GetPoints();
         for (CPoint& p : points) p.x += 20;
         area->SetPoints(points);
       },
       CQorGameMap::kDrawGrid},
      {"a pattern", [&] { terrain->m_types.GetAt(area->m_typeIndex)->SetPattern(false); },
       CQorGameMap::kDrawGrid},
      {"contour mode", [&] { ASSERT_EQ(map.SetDisplayMode(CQorGameMap::kContour, &screen), 1); },
       CQorGameMap::kDrawGrid},
      {"contour over colour",
       [&] { ASSERT_EQ(map.SetDisplayMode(CQorGameMap::kContourOverColour, &screen), 1); },
       CQorGameMap::kDrawGrid},
      {"zoomed far out", [&] { map.Zoom(-99, nullptr); }, CQorGameMap::kDrawGrid},
  };
  for (const auto& step : steps) {
    step.change();
    // Drawn and kept, then copied.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Frame(step.flags), 0) << step.what << ", frame " << k;
  }
}

TEST_F(MapPictureTest, ViewsReturnedToAsDrawnPlainly) {
  // A walk over views that come back to earlier ones, some still kept and
  // some pushed out by newer ones, with the map changed under a kept view.
  CTerrainArray* terrain = map.GetElevationMap()->GetTerrain();
  ASSERT_GT(terrain->m_areas.GetSize(), 0);
  CTerrain* area = terrain->m_areas.GetAt(0);
  const int far = 1 << 20;
  const struct {
    const char* what;
    std::function<void()> change;
    int flags;
  } steps[] = {
      {"start", [] {}, CQorGameMap::kDrawGrid},
      {"scrolled by odd amounts", [&] { Centre(37, -21); }, CQorGameMap::kDrawGrid},
      {"scrolled back", [&] { Centre(0, 0); }, CQorGameMap::kDrawGrid},
      {"scrolled again", [&] { Centre(37, -21); }, CQorGameMap::kDrawGrid},
      {"to the top left edge", [&] { Centre(-far, -far); }, CQorGameMap::kDrawGrid},
      {"to the bottom right edge", [&] { Centre(far, far); }, CQorGameMap::kDrawGrid},
      {"back to the start, pushed out", [&] { Centre(0, 0); }, CQorGameMap::kDrawGrid},
      {"zoomed out", [&] { map.Zoom(0, nullptr); }, CQorGameMap::kDrawGrid},
      {"zoomed back in", [&] { map.Zoom(1, nullptr); }, CQorGameMap::kDrawGrid},
      {"zoomed out again", [&] { map.Zoom(0, nullptr); }, CQorGameMap::kDrawGrid},
      {"grid off", [] {}, 0},
      {"grid on", [] {}, CQorGameMap::kDrawGrid},
      {"zoomed in twice", [&] { map.Zoom(1, nullptr), map.Zoom(1, nullptr); }, CQorGameMap::kDrawGrid},
      {"zoomed out once", [&] { map.Zoom(0, nullptr); }, CQorGameMap::kDrawGrid},
      {"an outline moved",
       [&] {
         std::vector<CPoint> points = area->GetPoints();
         for (CPoint& p : points) p.x += 13;
         area->SetPoints(points);
       },
       CQorGameMap::kDrawGrid},
      {"zoomed in, kept before the move", [&] { map.Zoom(1, nullptr); }, CQorGameMap::kDrawGrid},
      {"zoomed out, drawn after the move", [&] { map.Zoom(0, nullptr); }, CQorGameMap::kDrawGrid},
      {"contour over colour",
       [&] { ASSERT_EQ(map.SetDisplayMode(CQorGameMap::kContourOverColour, &screen), 1); },
       CQorGameMap::kDrawGrid},
      {"colour again", [&] { ASSERT_EQ(map.SetDisplayMode(CQorGameMap::kColour, &screen), 1); },
       CQorGameMap::kDrawGrid},
  };
  for (const auto& step : steps) {
    step.change();
    EXPECT_EQ(Frame(step.flags), 0) << step.what;
    EXPECT_EQ(ScreenFrame(step.flags), 0) << step.what << ", on the display";
  }
}

TEST_F(MapPictureTest, ScrolledPicturesShiftedAsDrawnWhole) {
  // Each view scrolled from the last, in both picture kinds, at two scales
  // (the small map scrolls only scaled up), with the grid and without, to
  // and along the map's edges: the kept picture is
  // shifted and its uncovered strips drawn, pixel for pixel what drawing the
  // whole map gives.
  const int far = 1 << 20;
  const struct {
    const char* what;
    int dx, dy;  // the centre, in map pixels from the start
    int shifts;  // whether the kept picture is shifted: 1 yes, 0 no, -1 either
  } scrolls[] = {
      {"one pixel right", 1, 0, 1},
      {"a few down", 1, 3, 1},
      {"diagonal", 41, -27, 1},
      {"back up left", -13, -39, 1},
      {"large", 30, 20, 1},
      {"larger than the picture", 50 + kW, 40, 0},
      {"back", 0, 0, -1},
      {"negative large", -50, -30, -1},
      {"to the left edge", -far, 5, -1},
      {"along the left edge", -far, 40, -1},
      {"to the top edge", 20, -far, -1},
      {"off the top edge", 31, -far, -1},
      {"to the bottom right corner", far, far, -1},
      {"still there", far + 7, far + 9, -1},
      {"out of the corner", 60, 45, -1},
      {"odd steps", 63, 44, 1},
  };
  const struct {
    const char* what;
    int mode;
    int zoom;  // steps from scale 1
    int flags;
  } views[] = {
      {"colour, grid", CQorGameMap::kColour, 2, CQorGameMap::kDrawGrid},
      {"colour, no grid", CQorGameMap::kColour, 2, 0},
      {"contour over colour, grid", CQorGameMap::kContourOverColour, 2, CQorGameMap::kDrawGrid},
      {"contour over colour, no grid", CQorGameMap::kContourOverColour, 2, 0},
      {"closer in", CQorGameMap::kColour, 3, CQorGameMap::kDrawGrid},
      {"contour over colour, closer in", CQorGameMap::kContourOverColour, 3, CQorGameMap::kDrawGrid},
  };
  for (const auto& view : views) {
    map.SetDisplayMode(view.mode, &screen);
    ASSERT_EQ(map.GetDisplayMode(), view.mode);
    map.Zoom(-88, nullptr);
    for (int k = 0; k < std::abs(view.zoom); ++k) map.Zoom(view.zoom > 0 ? 1 : 0, nullptr);
    cache.Clear();
    Centre(0, 0);
    EXPECT_EQ(ScreenFrame(view.flags), 0) << view.what << ", start";
    for (const auto& scroll : scrolls) {
      Centre(scroll.dx, scroll.dy);
      EXPECT_EQ(ScreenFrame(view.flags), 0) << view.what << ", " << scroll.what;
      if (scroll.shifts >= 0) {
        EXPECT_EQ(cache.LastDrawnShifted(), scroll.shifts == 1) << view.what << ", " << scroll.what;
      }
      // Then copied as kept.
      EXPECT_EQ(Frame(view.flags), 0) << view.what << ", " << scroll.what << ", again";
    }
  }
}

TEST_F(MapPictureTest, AreasReachingFarOffTheViewShiftedAsDrawnWhole) {
  // Areas whose points lie far off the view (as a damaged file's may), one
  // way or both, cross the strips a shift draws again: a strip leaves out
  // only what cannot reach it, so the shifted picture is still the whole
  // drawing, pixel for pixel.
  CTerrainArray& terrain = *map.GetElevationMap()->GetTerrain();
  ASSERT_GT(terrain.m_types.GetSize(), 1);
  const CPoint c = layout.townCentre;
  const int far = 1 << 24;
  const std::vector<std::vector<CPoint>> areas = {
      {{c.x - 40, c.y}, {c.x + far, c.y - far}, {c.x + far, c.y - far + 90}},            // off right and down
      {{-far, c.y + 30}, {c.x + 20, c.y + 30}, {c.x + 20, c.y + 70}, {-far, c.y + 70}},  // off left, a band
      {{c.x, far}, {c.x + 60, far}, {c.x + 60, -far}, {c.x, -far}},  // across, off both ends
      {{far, far}, {far + 10, far}, {far + 10, far + 10}},           // wholly off
  };
  for (size_t i = 0; i < areas.size(); ++i) {
    terrain.m_areas.Add(std::make_unique<CTerrain>(int(1 + i % (terrain.m_types.GetSize() - 1)), areas[i],
                                                   CBreachArray(), CTerrainCapArray()));
  }
  const struct { int dx, dy; } scrolls[] = {{0, 0}, {9, 0}, {9, 7}, {-31, 20}, {-31, -45}, {55, -3}};
  for (int mode : {CQorGameMap::kColour, CQorGameMap::kContourOverColour}) {
    map.SetDisplayMode(mode, &screen);
    map.Zoom(-88, nullptr);
    for (int k = 0; k < 2; ++k) map.Zoom(1, nullptr);
    cache.Clear();
    for (const auto& scroll : scrolls) {
      Centre(scroll.dx, scroll.dy);
      EXPECT_EQ(ScreenFrame(CQorGameMap::kDrawGrid), 0) << mode << ": " << scroll.dx << ", " << scroll.dy;
      if (scroll.dx != 0 || scroll.dy != 0) {
        EXPECT_TRUE(cache.LastDrawnShifted()) << mode << ": " << scroll.dx;
      }
    }
  }
}

TEST_F(MapPictureTest, PreparedPictureIsTheFirstFrames) {
  // Prepared for the display's back buffer, as opening does; the frames then
  // drawn into it, through a scroll, a zoom and back.
  const struct {
    const char* what;
    std::function<void()> change;
    bool prepare;
    int flags;
  } steps[] = {
      {"opened", [] {}, true, CQorGameMap::kDrawGrid},
      {"scrolled a little", [&] { Centre(3, 1); }, false, CQorGameMap::kDrawGrid},
      {"scrolled and prepared", [&] { Centre(-57, 33); }, true, CQorGameMap::kDrawGrid},
      {"zoomed out", [&] { map.Zoom(0, nullptr); }, false, CQorGameMap::kDrawGrid},
      {"zoomed in and prepared", [&] { map.Zoom(-88, nullptr); }, true, CQorGameMap::kDrawGrid},
      {"grid off", [] {}, false, 0},
  };
  for (const auto& step : steps) {
    step.change();
    if (step.prepare) {
      EXPECT_TRUE(cache.Prepare(map, screen, step.flags)) << step.what;
    }
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ScreenFrame(step.flags), 0) << step.what << ", frame " << k;
  }
  const int flags = 0;
  // Where the tiles leave pixels undrawn nothing is kept.
  CTileMap* tiles = map.GetTileMap();
  for (size_t i = 0; i < tiles->m_cells.size(); i += 5) tiles->m_cells[i] = CTileMap::kEmptyCell;
  EXPECT_FALSE(cache.Prepare(map, screen, flags));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(ScreenFrame(flags), 0) << "empty cells, frame " << k;
}

TEST_F(MapPictureTest, PictureStagedByPrepareShowsWhatTheFramesWould) {
  // The display hands each presented frame over, as the view's does; a
  // prepare then copies its picture into the back buffer's store early.
  CScreen::FramePixels shown;
  screen.SetFrameHook([&](const CScreen::FramePixels& pixels, int, int) { shown = pixels; });
  const uint64_t whole = uint64_t{kW} * kH;
  auto differ = [&](const uint32_t* a) {
    const qor::BitmapImage& b = *reference.GetImage();
    int n = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) n += a[size_t(y) * kW + size_t(x)] != b.Row(y)[x];
    }
    return n;
  };
  const int flags = CQorGameMap::kDrawGrid;
  const struct {
    const char* what;
    std::function<void()> between;  // after the prepare, before the frame
    uint64_t firstCopied;           // pixels the first frame copies
  } cases[] = {
      {"framed", [] {}, 0},
      {"zoomed before framing", [&] { map.Zoom(0, nullptr); }, whole},
      {"scrolled and prepared again",
       [&] {
         Centre(9, 4);
         EXPECT_TRUE(cache.Prepare(map, screen, flags));
       },
       0},
      {"presented before framing",
       [&] {
         const CScreen::FramePixels before = shown;
         screen.Present();
         ASSERT_TRUE(shown && before);
         EXPECT_TRUE(*shown == *before) << "the display shows the frame it showed";
       },
       whole},
      {"taken before framing",
       [&] {
         const CScreen::FramePixels before = shown;
         const qor::BitmapImage& back = *screen.GetBackBuffer()->GetImage();
         EXPECT_EQ(std::memcmp(back.Data(), before->data(), whole * 4), 0) << "reads as the frame shown";
       },
       whole},
  };
  for (const auto& c : cases) {
    cache.Clear();
    map.Zoom(-88, nullptr);
    Centre(0, 0);
    // A frame shown and handed over.
    Previous(*screen.TakeBackBufferToOverwrite(), ++frame);
    screen.Present();
    ASSERT_TRUE(shown) << c.what;
    ASSERT_TRUE(cache.Prepare(map, screen, flags)) << c.what;
    c.between();
    for (int k = 0; k < 3; ++k) {
      if (k == 2) Centre(20, -7);
      const uint64_t copied = screen.PicturePixelsCopied();
      cache.Draw(map, screen, flags);
      if (k == 0) {
        EXPECT_EQ(screen.PicturePixelsCopied() - copied, c.firstCopied) << c.what;
      }
      Previous(reference, frame);
      map.Draw(&reference, flags);
      const qor::BitmapImage& back = *screen.GetBackBuffer()->GetImage();
      EXPECT_EQ(differ(back.Data()), 0) << c.what << ", frame " << k;
      screen.Present();
      EXPECT_EQ(differ(shown->data()), 0) << c.what << ", shown " << k;
    }
  }
}

TEST_F(MapPictureTest, TilesThatDrawNothingLeaveEachFramesOwnPixels) {
  // Empty cells draw nothing: what the frame started from shows there.
  CTileMap* tiles = map.GetTileMap();
  ASSERT_NE(tiles, nullptr);
  for (size_t i = 0; i < tiles->m_cells.size(); i += 3) tiles->m_cells[i] = CTileMap::kEmptyCell;
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Frame(0), 0) << "frame " << k;
  map.Zoom(0, nullptr);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Frame(0), 0) << "scaled, frame " << k;
}

TEST_F(MapPictureTest, AnotherMapLoadedInPlaceIsDrawnAfresh) {
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Frame(0), 0);
  std::string error;
  ASSERT_TRUE(qor::mapgen::WriteMapSet({18, "other"}, nullptr, &error)) << error;
  ASSERT_EQ(map.LoadFile("other.gmp"), 1);
  ASSERT_EQ(map.LoadParts(&screen), 1);
  map.Zoom(-88, nullptr);
  Centre(0, 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Frame(0), 0) << "frame " << k;
}

TEST_F(MapPictureTest, AreaEditedInPlaceIsDrawnAgainTheNextFrame) {
  // The builder edits an area of the list while its map is shown; the area
  // in the view's centre, so that every edit changes the picture.
  CTerrainArray* terrain = map.GetElevationMap()->GetTerrain();
  CTerrain* area = terrain->GetTerrainAt(float(layout.townCentre.x), float(layout.townCentre.y));
  ASSERT_NE(area, nullptr);
  ASSERT_GT(terrain->m_types.GetSize(), 1);
  const float cx = float(layout.townCentre.x), cy = float(layout.townCentre.y);
  const struct {
    const char* what;
    std::function<void()> change;
  } edits[] = {
      {"moved to a centre", [&] { area->MoveCenterTo(cx + 6, cy - 4); }},
      {"one corner moved",
       [&] {
         std::vector<CPoint> points = area->GetPoints();
         points[0].x += 5;
         points[0].y -= 4;
         area->SetPoints(points);
       }},
      {"another type", [&] { area->m_typeIndex = (area->m_typeIndex + 1) % terrain->m_types.GetSize(); }},
      {"a moved copy added",
       [&] {
         auto copy = std::make_unique<CTerrain>(*area);
         copy->MoveCenterTo(cx - 5, cy + 5);
         terrain->m_areas.Add(std::move(copy));
       }},
      {"removed", [&] { ASSERT_TRUE(terrain->DeleteTerrainAt(cx, cy)); }},
  };
  for (const auto& edit : edits) {
    // Kept before the edit.
    for (int k = 0; k < 2; ++k) ASSERT_EQ(ScreenFrame(CQorGameMap::kDrawGrid), 0) << edit.what;
    auto shown = [&] {
      const qor::BitmapImage& image = *screen.GetBackBuffer()->GetImage();
      std::vector<uint32_t> pixels;
      for (int y = 0; y < kH; ++y) pixels.insert(pixels.end(), image.Row(y), image.Row(y) + kW);
      return pixels;
    };
    const std::vector<uint32_t> before = shown();
    edit.change();
    EXPECT_EQ(ScreenFrame(CQorGameMap::kDrawGrid), 0) << edit.what;
    EXPECT_NE(shown(), before) << edit.what << " changed nothing shown";
    EXPECT_EQ(Frame(CQorGameMap::kDrawGrid), 0) << edit.what << ", into a surface";
    area = terrain->GetTerrainAt(cx, cy);
    if (area == nullptr) break;
  }
}

}  // namespace
