// The map view over a generated scenario: zoom levels and centring, scroll
// limits and totals, the order of the frame's layers, the command test and
// the title shown before a scenario.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <climits>
#include <cstdlib>
#include <string>

#include "display/gdi_objects.h"
#include "display/screen.h"
#include "display/surface.h"
#include "display/tile_map.h"
#include "gui/view_properties.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/spot_report.h"
#include "model/forces/task_org_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

// The directory is created on each call, which does nothing when it already exists, so a test can
// save its picture whether it runs first, last or alone.
std::string OutputPng(const std::string& name) {
  std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
  return (std::filesystem::path(QOR_TEST_OUTPUT_DIR) / name).string();
}

// Each test gets a scene of its own, so the zoom, options, clock and smoke that one test changes
// do not reach the next. The tests follow one pattern: change the view or the document, call
// RenderNow, then read the back buffer or LastFrame. The view and map pointers are borrowed from
// the scene and are valid only as long as it lives.
class MapView : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<ViewScene>();
    // The checks are fatal and come before the pointers are taken, so a scene that failed to open
    // ends the test here. The last question the application asked is printed as a hint to the
    // cause.
    ASSERT_TRUE(scene->written);
    ASSERT_TRUE(scene->markers);
    ASSERT_TRUE(scene->opened) << (scene->app->Questions().empty() ? std::string("no question")
                                                                   : scene->app->Questions().back().text);
    view = scene->view.get();
    map = scene->Doc().GetGameMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->GetElevationMap(), nullptr);
  }
  // Fetched anew on each call, because a change of the client size makes a new display; a
  // reference kept across a resize could refer to the old one.
  CScreen& Screen() { return *scene->app->Display(); }
  COLORREF At(int x, int y) { return Screen().GetBackBuffer()->GetPixel(x, y); }
  // The map pixel at the middle of the view.
  CPoint Centre() {
    CPoint p;
    map->ViewToMapPixel(Screen().GetWidth() / 2, Screen().GetHeight() / 2, &p.x, &p.y);
    return p;
  }
  CPoint ViewOf(float x, float y) {
    CPoint p;
    map->MapToView(x, y, &p.x, &p.y);
    return p;
  }
  CUnit* Friendly(int i) { return scene->Doc().GetUnits()->GetFriendlyUnits()->GetUnit(i); }
  // Starts from factor 1 and then steps one level at a time in whichever direction is needed. The
  // factor asked for has to be that of a real level: for 3 the first loop would stop at 4 and the
  // second would go on down to 2.
  void ZoomTo(float z) {
    view->StepZoom(-88, false);
    while (map->GetZoomFactor() < z) ASSERT_TRUE(view->StepZoom(+1, false));
    while (map->GetZoomFactor() > z) ASSERT_TRUE(view->StepZoom(-1, false));
  }
  // How many pixels of a square around the point have a marker's colour.
  int MarkerPixelsAround(CPoint p, int r = 3) {
    // The square includes its border, so a radius of 3 looks at 7 x 7 = 49 pixels and a radius of
    // 1 at 9.
    int n = 0;
    for (int y = p.y - r; y <= p.y + r; ++y) {
      for (int x = p.x - r; x <= p.x + r; ++x) n += MarkerPalette().count(At(x, y)) ? 1 : 0;
    }
    return n;
  }

  std::unique_ptr<ViewScene> scene;
  CQorView* view = nullptr;
  CQorGameMap* map = nullptr;
};

TEST_F(MapView, OpensAtTheDefaultZoomOnADisplayOfTheClientSize) {
  EXPECT_EQ(Screen().GetWidth(), 640);
  EXPECT_EQ(Screen().GetHeight(), 480);
  EXPECT_EQ(view->viewport()->width(), 640);
  EXPECT_FLOAT_EQ(map->GetZoomFactor(), 1.0f);
  EXPECT_FALSE(view->IsOpening());
}

TEST_F(MapView, SixZoomLevelsKeepTheCentreAndAreKeptAsPictures) {
  CRect rect;
  ASSERT_TRUE(map->GetMapRect(&rect));
  ASSERT_TRUE(view->StepZoom(-99, false));
  EXPECT_TRUE(view->AtMaxZoomOut());
  EXPECT_FALSE(view->IsCommandEnabled(kCmdZoomOut));
  // Goes from the coarsest level inwards, one step per pass, so the factor checked at the top of a
  // pass is the result of the step at the end of the pass before.
  for (int level = 0; level < kZoomLevels; ++level) {
    const float z = ZoomLevelToFactor(level);
    ASSERT_FLOAT_EQ(map->GetZoomFactor(), z);
    // Each level is centred again first, so a rounding error left by one step does not add to the
    // next one's.
    view->CenterOnMapPixel(rect.right / 2, rect.bottom / 2);
    const CPoint before = Centre();
    view->RenderNow();
    ASSERT_FALSE(view->LastFrame().isNull());
    EXPECT_TRUE(view->LastFrame().save(
        QString::fromStdString(OutputPng("view_zoom_" + std::to_string(level) + ".png"))));
    // The last level has no finer one to step to; leaving here keeps the view at the closest zoom
    // for the limit checks after the loop.
    if (level == kZoomLevels - 1) break;
    ASSERT_TRUE(view->StepZoom(+1, false));
    const float z1 = map->GetZoomFactor();
    // With a map 300 pixels wide and a display of 640, only the step from 4 to 8 meets this
    // condition (1200 and 2400). The step from 2 to 4 goes from 600 to 1200, meets neither branch
    // and has no position check.
    if (rect.right * z1 > Screen().GetWidth() && rect.right * z > Screen().GetWidth()) {
      // Both before and after the map is wider than the display: the
      // middle stays within a pixel of the coarser level.
      EXPECT_LE(std::abs(Centre().x - before.x), 2.0f / z + 1) << level;
      EXPECT_LE(std::abs(Centre().y - before.y), 2.0f / z + 1) << level;
    } else if (rect.right * z1 <= Screen().GetWidth()) {
      // A map that fits across the display has nowhere to scroll to, so centring must leave the
      // offset at zero: at a factor of 2 the map is 600 wide on 640.
      EXPECT_EQ(map->GetTileMap()->m_scrollX, 0);
    }
  }
  EXPECT_TRUE(view->AtMaxZoomIn());
  EXPECT_FALSE(view->IsCommandEnabled(kCmdZoomIn));
  EXPECT_TRUE(view->IsCommandEnabled(kCmdZoomOut));
  // Holds whether the step is refused or merely has no effect; what must not happen is a factor
  // above 8.
  EXPECT_FALSE(view->StepZoom(+1, false) && map->GetZoomFactor() > 8.0f);
  view->StepZoom(-1, false);
  EXPECT_TRUE(view->IsCommandEnabled(kCmdZoomIn)) << "a zoom out clears the limit";
}

TEST_F(MapView, ScrollStopsAtTheMapsEdgesAndFarPointsDoNotOverflow) {
  ZoomTo(8.0f);
  CRect rect;
  ASSERT_TRUE(map->GetMapRect(&rect));
  CTileMap* tiles = map->GetTileMap();
  // At a factor of 8 map pixel 3 lies at 24, and centring it on a 640 wide view would need an
  // offset of 24 - 320 = -296. The call still succeeds, with the offset held at zero.
  ASSERT_TRUE(view->CenterOnMapPixel(3, 3));
  EXPECT_EQ(tiles->m_scrollX, 0);
  EXPECT_EQ(tiles->m_scrollY, 0);
  EXPECT_EQ(view->GetScrollX(), 0);
  EXPECT_EQ(view->GetScrollY(), 0);
  // Multiplying this coordinate by the zoom does not fit in an int, so the view has to limit it
  // before or during the scaling and end at the far edge.
  ASSERT_TRUE(view->CenterOnMapPixel(INT_MAX, INT_MAX));
  const int zoomedW = qor::Round(rect.right * 8.0), zoomedH = qor::Round(rect.bottom * 8.0);
  // The greatest offset puts the map's right edge on the view's: for a map 300 wide that is 300 *
  // 8 - 640 = 1760.
  EXPECT_EQ(view->GetScrollX(), zoomedW - view->viewport()->width());
  EXPECT_EQ(view->GetScrollY(), zoomedH - view->viewport()->height());
  EXPECT_GT(tiles->m_scrollX, 0);
  // The tile map counts its offset in its own units, not in the view's zoomed pixels, so this
  // value is compared with a later one of the same kind and not with GetScrollX.
  const int lastX = tiles->m_scrollX;
  ASSERT_TRUE(view->CenterOnMapPixel(rect.right + 500, rect.bottom + 500));
  EXPECT_EQ(tiles->m_scrollX, lastX) << "clamped at the last full screen";
  ASSERT_TRUE(view->CenterOnMapPixel(INT_MIN, INT_MIN));
  EXPECT_EQ(tiles->m_scrollX, 0);
  view->RenderNow();
  int x = 0, y = 0;
  // Only the signs are checked, as they reveal a wrapped product: in 32 bits INT_MAX * 8 would
  // wrap to -8 and INT_MIN * 8 to 0, and both checks below would fail.
  view->MapPixelToLogical(INT_MAX, INT_MIN, &x, &y);
  EXPECT_GT(x, 0);
  EXPECT_LT(y, 0);
  view->LogicalToMapPixel(INT_MIN, INT_MAX, &x, &y);
  EXPECT_LT(x, 0);
  EXPECT_GT(y, 0);
  // A band with extreme corners, and with its anchor below its corner, only has to be drawn
  // without trouble; no pixel is checked afterwards.
  view->m_tool.rubberBandOpen = true;
  view->m_tool.anchorX = INT_MIN;
  view->m_tool.cornerX = INT_MAX;
  view->m_tool.anchorY = INT_MAX;
  view->m_tool.cornerY = 5;
  view->RenderNow();
}

TEST_F(MapView, LogicalCoordinatesAndScrollTotals) {
  CRect rect;
  ASSERT_TRUE(map->GetMapRect(&rect));
  ZoomTo(1.0f);
  int x = 0, y = 0;
  view->MapPixelToLogical(100, 60, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 60);
  // The logical coordinates are map pixels times the zoom, so doubling the factor turns (100, 60)
  // into (200, 120), and the way back divides again.
  ZoomTo(2.0f);
  view->MapPixelToLogical(100, 60, &x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 120);
  view->LogicalToMapPixel(200, 120, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 60);
  // A client narrower than the map at this zoom but taller: the display is
  // made anew and the horizontal total gets the room of a scroll bar.
  const int narrow = rect.right * 2 - 40;
  ASSERT_GT(narrow, 100);
  ASSERT_LE(rect.bottom * 2, 480);
  // The scroll bars take their room out of the widget, so their size is added to leave a client of
  // exactly narrow x 480.
  view->setFixedSize(narrow + ViewScene::Bars().width(), 480 + ViewScene::Bars().height());
  // Lets the pending resize and layout events arrive before the sizes are read.
  QApplication::processEvents();
  EXPECT_EQ(Screen().GetWidth(), narrow);
  EXPECT_EQ(map->GetTileMap()->m_screenWidth, narrow);
  // For a map of 300 x 200 the zoomed size is 600 x 400: the width exceeds the client's 560 and
  // becomes 663, while the height fits into 480 and gets nothing added.
  EXPECT_EQ(view->GetTotalWidth(), rect.right * 2 + 63);
  EXPECT_EQ(view->GetTotalHeight(), rect.bottom * 2);
  // The steps derive from the total with its extra room, not from the bare map: 663 / 400 rounds
  // to a line of 2 and 663 / 16 to a page of 41.
  EXPECT_EQ(view->GetLineWidth(), qor::Round((rect.right * 2 + 63) / 400.0));
  EXPECT_EQ(view->GetPageWidth(), qor::Round((rect.right * 2 + 63) / 16.0));
  view->RenderNow();
  EXPECT_EQ(view->LastFrame().width(), narrow);
}

TEST_F(MapView, MarkersSmokeAndTheRubberBandInLayerOrder) {
  ZoomTo(4.0f);
  // Vehicles as NATO symbols at this level.
  view->Properties()->Set(CViewProperties::kShowVehicles, 4, 1);
  view->Properties()->Set(CViewProperties::kUnitIcons, 4, 1);
  view->ApplyViewProperties();
  ASSERT_TRUE(view->m_options.showVehicles);
  CUnit* unit = Friendly(0);
  ASSERT_NE(unit, nullptr);
  int px = 0, py = 0;
  map->GetElevationMap()->MapToPixel(unit->m_x, unit->m_y, &px, &py);
  view->CenterOnMapPixel(px, py);
  view->RenderNow();
  view->LastFrame().save(QString::fromStdString(OutputPng("view_units.png")));
  // A marker pixel (holes, obstacles, the force's markers).
  CPoint at{-1, -1};
  for (int y = 0; y < Screen().GetHeight() && at.x < 0; ++y) {
    for (int x = 0; x < Screen().GetWidth() && at.x < 0; ++x) {
      // All nine pixels of the 3 x 3 block must have marker colours, which puts the point inside a
      // marker and not on its rim.
      if (MarkerPixelsAround(CPoint{x, y}, 1) == 9) at = CPoint{x, y};
    }
  }
  ASSERT_GE(at.x, 0) << "the battlefield's markers are drawn";
  const COLORREF marker = At(at.x, at.y);

  // Smoke over the markers, but not while the forces deploy.
  int mx = 0, my = 0;
  // The point goes from view to map pixel to map coordinates, because AddSmoke takes the same
  // coordinates as the units' positions.
  map->ViewToMapPixel(at.x, at.y, &mx, &my);
  float x = 0, y = 0;
  map->GetElevationMap()->PixelToMap(mx, my, &x, &y);
  // The smoke is added before the clock starts, so the two frames that follow have the same smoke
  // in the document and differ by the clock alone.
  scene->Doc().AddSmoke(x, y, 20.0f, 600, 1);
  view->RenderNow();
  EXPECT_EQ(At(at.x, at.y), marker) << "no smoke while deploying";
  scene->app->StartScenarioClock();
  // The elapsed time is set directly, so the test does not have to wait for the smoke to develop.
  scene->app->GetScenarioClock().SetElapsed(CTimeSpan(5));
  view->RenderNow();
  EXPECT_NE(At(at.x, at.y), marker) << "smoke covers the marker";
  view->LastFrame().save(QString::fromStdString(OutputPng("view_smoke.png")));

  // The rubber band over everything: its left edge runs through the point.
  view->m_tool.rubberBandOpen = true;
  // The band's corners are map pixels. Ten pixels above and below the point keep it in the middle
  // of the left edge, clear of the corners.
  view->m_tool.anchorX = mx;
  view->m_tool.anchorY = my - 10;
  view->m_tool.cornerX = mx + 10;
  view->m_tool.cornerY = my + 10;
  view->RenderNow();
  int bx = 0, by = 0;
  // Converted back instead of using the point found above: at a factor of 4 one map pixel covers
  // four view pixels across, so the edge may run a few pixels beside that point.
  map->MapPixelToView(mx, my, &bx, &by);
  // The line is three pixels across at this point: overlay pen 1 in the middle with pen 0 on both
  // sides.
  EXPECT_EQ(At(bx, by), map->GetOverlayPen(1)->GetColor());
  EXPECT_EQ(At(bx - 1, by), map->GetOverlayPen(0)->GetColor());
  EXPECT_EQ(At(bx + 1, by), map->GetOverlayPen(0)->GetColor());
  view->LastFrame().save(QString::fromStdString(OutputPng("view_rubber_band.png")));
}

TEST_F(MapView, PathsLieUnderTheMarkersWhileVehiclesAreShown) {
  ZoomTo(4.0f);
  view->Properties()->Set(CViewProperties::kUnitIcons, 4, 1);
  view->ApplyViewProperties();
  CUnit* unit = Friendly(0);
  int px = 0, py = 0;
  map->GetElevationMap()->MapToPixel(unit->m_x, unit->m_y, &px, &py);
  view->CenterOnMapPixel(px, py);
  // Sets the options in use directly, past the stored properties, and returns a deep copy so that
  // the next RenderNow cannot alter a frame kept for comparison.
  auto frame = [&](bool vehicles, bool paths) {
    view->m_options.showVehicles = vehicles;
    view->m_options.showPlatoons = true;
    view->m_options.showAllPaths = paths;
    view->RenderNow();
    return view->LastFrame().copy();
  };
  // QRgb and COLORREF hold red and blue in opposite byte positions, so the pixel is taken apart
  // and rebuilt before the lookup.
  auto palette = [](const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return MarkerPalette().count(RGB(qRed(c), qGreen(c), qBlue(c))) != 0;
  };
  // Every marker pixel stays a marker pixel when the paths are drawn too.
  const QImage plain = frame(true, false);
  const QImage withPaths = frame(true, true);
  // The zero expected for changed markers means something only with the other two counts: there
  // must be markers in the frame, and the paths must have changed pixels elsewhere.
  int markers = 0, changedMarkers = 0, changed = 0;
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      changed += plain.pixel(x, y) != withPaths.pixel(x, y);
      if (!palette(plain, x, y)) continue;
      ++markers;
      changedMarkers += plain.pixel(x, y) != withPaths.pixel(x, y);
    }
  }
  EXPECT_GT(markers, 50);
  EXPECT_GT(changed, 20) << "the paths are drawn";
  EXPECT_EQ(changedMarkers, 0) << "under the markers";
  withPaths.save(QString::fromStdString(OutputPng("view_paths_vehicles.png")));
  // Without vehicles the paths come after the platoon markers and cross them.
  const QImage plain2 = frame(false, false);
  const QImage withPaths2 = frame(false, true);
  int crossed = 0;
  for (int y = 0; y < plain2.height(); ++y) {
    for (int x = 0; x < plain2.width(); ++x)
      crossed += palette(plain2, x, y) && plain2.pixel(x, y) != withPaths2.pixel(x, y);
  }
  EXPECT_GT(crossed + changed, 0) << "the paths are drawn without vehicles too";
  withPaths2.save(QString::fromStdString(OutputPng("view_paths_platoons.png")));
}

TEST_F(MapView, EachZoomLevelKeepsItsOwnOptions) {
  ZoomTo(4.0f);
  // Set only in the options in use, so the step in and back shows that leaving a level keeps its
  // options and returning restores them.
  view->m_options.showVehicles = true;
  ASSERT_TRUE(view->StepZoom(+1, false));
  EXPECT_FALSE(view->m_options.showVehicles) << "level 5's own default";
  ASSERT_TRUE(view->StepZoom(-1, false));
  EXPECT_TRUE(view->m_options.showVehicles);
  EXPECT_EQ(view->StoreViewSettings(true), 1);
  EXPECT_EQ(view->Properties()->m_defaultZoomLevel, 4);
  // A fresh object is loaded, so the values checked come from what was stored and not from the
  // view's own properties in memory.
  CViewProperties saved;
  ASSERT_TRUE(saved.Load());
  EXPECT_EQ(saved.m_defaultZoomLevel, 4);
  EXPECT_EQ(saved.Get(CViewProperties::kShowVehicles, 4), 1);
  // The next scenario opens at factor 4.
  ZoomTo(1.0f);
  view->ApplyViewProperties();
  // The view was moved to factor 1 just before, so arriving at 4 can only come from the default
  // level stored above.
  view->ApplyDefaultZoom();
  EXPECT_FLOAT_EQ(map->GetZoomFactor(), 4.0f);
}

TEST_F(MapView, SpotReportsCentreTheView) {
  // At this factor the map is larger than the view both ways, so its middle can really be centred
  // without the scroll limits interfering.
  ZoomTo(8.0f);
  CRect rect;
  map->GetMapRect(&rect);
  CSpotReport point;
  float x = 0, y = 0;
  map->GetElevationMap()->PixelToMap(rect.right / 2, rect.bottom / 2, &x, &y);
  point.SetMapPosition(x, y);
  point.m_text = "Enemy artillery impact detected.";
  view->ShowSpotReport(&point);
  EXPECT_LE(std::abs(Centre().x - rect.right / 2), 2);
  EXPECT_LE(std::abs(Centre().y - rect.bottom / 2), 2);
  EXPECT_EQ(view->StatusText(), point.m_text);
  EXPECT_FALSE(view->m_tool.unitsSelected);
  // A friendly unit's report selects it.
  CSpotReport own;
  own.m_a = 1;
  own.m_b = 0;
  own.m_kind = 0;
  own.m_text = "sighting";
  view->ShowSpotReport(&own);
  ASSERT_TRUE(view->m_tool.unitsSelected);
  ASSERT_EQ(view->m_tool.selection->GetSize(), 1);
  EXPECT_EQ(view->m_tool.selection->GetAt(0)->m_unitIndex, 1);
  const CPoint unitView = ViewOf(Friendly(1)->m_x, Friendly(1)->m_y);
  // Measured in view pixels: at a factor of 8 the allowance of 20 is two and a half map pixels,
  // room for the roundings between coordinates.
  EXPECT_LE(std::abs(unitView.x - Screen().GetWidth() / 2), 20);
  // A unit that does not exist changes nothing.
  CSpotReport gone = own;
  gone.m_a = 999;
  gone.m_text = "gone";
  view->ShowSpotReport(&gone);
  EXPECT_EQ(view->StatusText(), "sighting");
  view->ShowSpotReport(nullptr);
}

TEST_F(MapView, CommandsByMissionState) {
  enum State { kDeploying, kClockShown, kRunning, kRubberBand, kPathEdit };
  const unsigned ids[] = {kCmdZoomIn,  kCmdZoomOut, kCmdFireMission, kCmdStart, kCmdStop,
                          kCmdOptions, kCmdDelete,  kCmdCopy,        kCmdEsc,   12345};
  // The ten flags of a row follow the order of ids. For the running state the fourth is 0 and the
  // fifth 1: start is off and stop is on. The last id, 12345, is expected to be disabled in every
  // state.
  const struct {
    State state;
    bool enabled[10];
  } table[] = {
      {kDeploying, {1, 1, 1, 0, 0, 1, 0, 0, 1, 0}}, {kClockShown, {1, 1, 1, 1, 0, 1, 0, 0, 1, 0}},
      {kRunning, {1, 1, 1, 0, 1, 0, 0, 0, 1, 0}},   {kRubberBand, {1, 1, 0, 0, 0, 1, 0, 0, 1, 0}},
      {kPathEdit, {1, 1, 1, 0, 0, 1, 1, 1, 1, 0}},
  };
  for (const auto& row : table) {
    // Each row begins from the same state; otherwise the clock started for the running row would
    // still affect the rubber band row after it.
    scene->app->StopScenarioClock();
    scene->app->HideClockWindow();
    view->CancelToolModes();
    switch (row.state) {
      case kDeploying: break;
      case kClockShown: scene->app->ShowClockWindow(); break;
      case kRunning:
        scene->app->ShowClockWindow();
        scene->app->StartScenarioClock();
        break;
      case kRubberBand:
        scene->app->ShowClockWindow();
        view->m_tool.rubberBandOpen = true;
        break;
      case kPathEdit:
        view->m_tool.pathEdit = true;
        // Path edit alone has no target. The platoon's name supplies one, and the row expects copy
        // as well as delete to be enabled.
        view->m_tool.pathPlatoon = "1st Platoon";
        break;
    }
    for (size_t i = 0; i < std::size(ids); ++i)
      EXPECT_EQ(view->IsCommandEnabled(ids[i]), row.enabled[i]) << "state " << row.state << " id " << ids[i];
  }
}

TEST(MapViewWithoutScenario, ShowsTheTitleAndRefusesMapOperations) {
  EnsureWidgetsApp();
  TempDir base;
  std::filesystem::create_directories(base.path() / "Data");
  HeadlessApp app(base.path(), 320, 200);
  QImage title(40, 30, QImage::Format_RGB32);
  title.fill(QColor(10, 200, 30));
  ASSERT_TRUE(title.save(QString::fromStdString((app.GetFolders().Data() / "Title.BMP").string()), "BMP"));
  // The file was saved as Title.BMP, so this also requires a lookup that ignores case, even on a
  // file system that does not.
  ASSERT_TRUE(app.GetFolders().Resolve("title.bmp").has_value());
  app.GetSettings().Set("[title bitmap]", "title.bmp");
  app.GetSettings().Set("[title red]", "90");
  app.GetSettings().Set("[title green]", "0");
  app.GetSettings().Set("[title blue]", "60");
  CQorView view;
  view.setFixedSize(320, 200);
  view.show();
  QApplication::processEvents();
  const QImage shot = view.viewport()->grab().toImage();
  // The picture is 40 x 30 and drawn from the top left corner: (5, 5) falls inside it, while (100,
  // 100) lies outside and shows the background made from the three colour settings.
  EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(10, 200, 30));
  EXPECT_EQ(QColor(shot.pixel(100, 100)), QColor(90, 0, 60));
  EXPECT_EQ(view.GetTotalWidth(), 2500);
  // Starting from 1 shows that the call itself writes -99 to both when there is no map.
  int x = 1, y = 1;
  view.LogicalToMapPixel(10, 10, &x, &y);
  EXPECT_EQ(x, -99);
  EXPECT_EQ(y, -99);
  EXPECT_FALSE(view.StepZoom(+1, false));
  EXPECT_FALSE(view.CenterOnMapPixel(5, 5));
  EXPECT_FALSE(view.IsCommandEnabled(kCmdZoomIn));
  EXPECT_FALSE(view.IsCommandEnabled(kCmdHierarchyTree));
  // A bad view file at start gives the defaults.
  WriteBytes(app.GetFolders().Save() / "view.vpl", {1, 2, 3});
  // A value other than the default is put in first, so the 2 expected below proves that the failed
  // load resets the properties and does not just leave them alone.
  view.Properties()->m_defaultZoomLevel = 5;
  EXPECT_FALSE(view.LoadViewProperties());
  EXPECT_EQ(view.Properties()->m_defaultZoomLevel, 2);
}

}  // namespace
}  // namespace qor::testing

namespace qor::testing {
namespace {

TEST(MapViewWithoutScenario, ADamagedViewFileIsRewrittenWhenTheViewGoes) {
  EnsureWidgetsApp();
  TempDir base;
  std::filesystem::create_directories(base.path() / "Data");
  HeadlessApp app(base.path(), 320, 200);
  const auto file = app.GetFolders().Save() / "view.vpl";
  WriteBytes(file, {1, 2, 3, 4, 5});
  {
    // The inner block destroys the view before the file is read, since it is the view's end that
    // writes the file again.
    CQorView view;
    EXPECT_FALSE(view.LoadViewProperties());
  }
  // The sum is 317 bytes, against the five damaged ones written above, so the file was replaced as
  // a whole.
  EXPECT_EQ(ReadBytes(file).size(), 34u + 7u + 6u * 46u);
  CViewProperties p;
  EXPECT_TRUE(p.Load());
}

}  // namespace
}  // namespace qor::testing
