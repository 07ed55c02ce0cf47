// The builder's map view on the bundled demo, offscreen: the title picture
// before a scenario, scroll sizes and their one-axis rule, the six zoom
// levels keeping the centre, refused zooms, the frame's top layers, the
// enable rules over the view's states and "default.vpl" kept across runs.
#include "builder/view/ui/qorsmith_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "display/screen.h"
#include "display/tile_map.h"
#include "gui/view_properties.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/terrain.h"
#include "model/battlefield/terrain_array.h"
#include "model/battlefield/terrain_type.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace bid = qor::bid;

// QApplication keeps references to argc and argv for its whole life, so they are static rather
// than locals. Qt allows one application object per process; the qApp check lets every test call
// this, and the object is left to live until the process ends.
void EnsureWidgets() {
  static int argc = 1;
  static char name[] = "qor_builder_ui_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

// create_directories accepts a folder that already exists, so each test can save its pictures
// without caring which test ran first.
fs::path OutputDir() {
  fs::path dir = fs::path(QOR_TEST_OUTPUT_DIR) / "builder";
  fs::create_directories(dir);
  return dir;
}

void WriteText(const fs::path& file, const std::string& text) {
  qor::testing::WriteBytes(file, std::vector<uint8_t>(text.begin(), text.end()));
}

// The fake application with the builder's document as its document.
class ViewApp : public qor::testing::FakeApp {
 public:
  // Reads the pointer at each call, so a test that puts a new document into `doc` has the
  // application hand out the new one at once, and null after `doc` is reset.
  CQorDoc* GetDocument() override { return doc.get(); }
  std::unique_ptr<CQorsmithDoc> doc = std::make_unique<CQorsmithDoc>();
};

// A copy of the demo's base folder, an offscreen display, and the view.
class BuilderView : public ::testing::Test {
 protected:
  // Works on a copy of the demo, so tests may write settings, pictures and default.vpl into Data
  // or remove them there. The display is created before the application gets a pointer to it and
  // before displayReady is set.
  void SetUp() override {
    EnsureWidgets();
    fs::copy(qor::testing::BundledDemoBase(), m_base.path(), fs::copy_options::recursive);
    app.GetFolders().SetBase(m_base.path());
    app.GetFolders().SetCurrentToData();
    app.State().builder = true;
    ASSERT_TRUE(m_screen.Create(640, 480));
    app.SetScreen(&m_screen);
    app.State().displayReady = true;
  }
  void TearDown() override {
    // The view goes first because closing it writes default.vpl, which should happen while the
    // document, the folders and the display are still there. The application then lets go of
    // m_screen, which it only points to.
    view.reset();
    app.doc.reset();
    app.SetScreen(nullptr);
  }
  fs::path Data() const { return m_base.path() / "Data"; }

  // Calling this with a view already in place builds the new view before the assignment destroys
  // the old one. Processing the events lets the resize and show take effect, so the viewport has
  // its real size when the caller reads it.
  void MakeView(int w = 640, int h = 480) {
    view = std::make_unique<CQorsmithView>();
    view->resize(w, h);
    view->show();
    QApplication::processEvents();
  }
  // The demo opened with the view at its default zoom, one frame drawn.
  void OpenDemo(int w = 640, int h = 480) {
    // The steps depend on each other: the view is there before the document opens, OnUpdate takes
    // up the new map, and the zoom level is restored before the properties are applied, because
    // the options are kept per level.
    MakeView(w, h);
    ASSERT_TRUE(app.doc->OnOpenDocument((Data() / "Demo.kzn").string()));
    view->OnUpdate();
    view->RestoreZoomLevel();
    view->ApplyViewProperties();
    view->RenderNow();
  }
  CQorGameMap* Map() { return app.doc->GetGameMap(); }
  // The map pixel in the middle of the client area.
  QPoint Centre() {
    // Turns the client size into map pixels at the current zoom, then adds half of it to the
    // scroll origin. The result is in map pixels, so centres taken at two zoom levels can be
    // compared directly.
    int w = 0, h = 0;
    view->ClientToMapPixel(view->viewport()->width(), view->viewport()->height(), &w, &h);
    return {Map()->GetScrollOriginX() + w / 2, Map()->GetScrollOriginY() + h / 2};
  }

  qor::testing::TempDir m_base;
  CScreen m_screen;

 public:
  ViewApp app;
  qor::testing::FakeBuilderHost host;
  std::unique_ptr<CQorsmithView> view;
};

TEST_F(BuilderView, WithoutAScenarioTheTitlePictureSitsTopLeftOnTheTitleColour) {
  // An odd, small size shows the picture's edges exactly: columns run 0 to 36 and rows 0 to 22.
  // Pixel (36, 22) is thus the last one inside, while (37, 5) is the first column to the right and
  // (5, 23) the first row below.
  QImage title(37, 23, QImage::Format_RGB32);
  title.fill(QColor(200, 10, 10));
  ASSERT_TRUE(title.save(QString::fromStdString((Data() / "build_title.bmp").string()), "BMP"));
  app.GetSettings().Set("[build title bitmap]", "build_title.bmp");
  app.GetSettings().Set("[title red]", "10");
  app.GetSettings().Set("[title green]", "60");
  app.GetSettings().Set("[title blue]", "90");
  MakeView();
  // These are the fixed sizes without a map. The page steps fit the total: 2500 / 4 is 625, and
  // 2500 / 8 is 312.5, cut to 312.
  EXPECT_EQ(view->GetTotalWidth(), 2500);
  EXPECT_EQ(view->GetTotalHeight(), 2500);
  EXPECT_EQ(view->GetLineWidth(), 5);
  EXPECT_EQ(view->GetPageWidth(), 625);
  EXPECT_EQ(view->GetPageHeight(), 312);
  // RGB32 pixels read back with full alpha, as do the QColor values built from three numbers, so
  // the comparisons come down to red, green and blue.
  const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(200, 10, 10));
  EXPECT_EQ(QColor(shown.pixel(36, 22)), QColor(200, 10, 10));
  EXPECT_EQ(QColor(shown.pixel(37, 5)), QColor(10, 60, 90));
  EXPECT_EQ(QColor(shown.pixel(5, 23)), QColor(10, 60, 90));
  EXPECT_EQ(view->TitlePicture().size(), QSize(37, 23));
  shown.save(QString::fromStdString((OutputDir() / "view_title.png").string()));
}

TEST_F(BuilderView, AMissingOrDamagedTitlePictureLeavesTheBackgroundColour) {
  // absent.bmp is not created by the test, while damaged.bmp begins with a bitmap's "BM" letters
  // but has no valid header after them. The first pass covers a file that can't be opened, the
  // second one that can't be decoded.
  for (const char* name : {"absent.bmp", "damaged.bmp"}) {
    WriteText(Data() / "damaged.bmp", "BM not a picture");
    app.GetSettings().Set("[vantage title bitmap]", name);
    // Only green is set here; the expected colour (0, 77, 0) shows that red and blue count as 0.
    app.GetSettings().Set("[title green]", "77");
    host.vantageSuite = true;
    MakeView();
    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(view->TitlePicture().isNull()) << name;
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(0, 77, 0)) << name;
  }
}

TEST_F(BuilderView, EachZoomLevelKeepsTheCentreAndTheEndsAreRefused) {
  OpenDemo();
  ASSERT_NE(Map(), nullptr);
  ASSERT_TRUE(Map()->GetElevationMap());
  // Outermost first, then every level inwards.
  while (view->StepZoom(-1, false)) {
  }
  // StepZoom returns false when it can go no further, which ends the loop above at level 0. From
  // there the factor doubles with each level, from 0.25 at level 0 to 8 at level 5.
  EXPECT_FLOAT_EQ(Map()->GetZoomFactor(), 0.25f);
  EXPECT_TRUE(view->AtMaxZoomOut());
  EXPECT_FALSE(view->IsCommandEnabled(bid::kViewZoomZoomOut));
  EXPECT_TRUE(view->IsCommandEnabled(bid::kViewZoomZoomIn));
  // A refused step must leave the scroll position alone as well as the zoom.
  const int sx = view->GetScrollX(), sy = view->GetScrollY();
  EXPECT_FALSE(view->StepZoom(-1, false));
  EXPECT_EQ(view->GetScrollX(), sx);
  EXPECT_EQ(view->GetScrollY(), sy);
  CRect rect;
  ASSERT_TRUE(Map()->GetMapRect(&rect));
  // Centre on the map's middle once the map is larger than the window.
  for (int level = 0; level < qor::kZoomLevels; ++level) {
    // Read before the step at the end of the pass, so `z` belongs to `level`, the level that is
    // drawn and saved here.
    const float z = Map()->GetZoomFactor();
    ASSERT_FLOAT_EQ(z, qor::ZoomLevelToFactor(level));
    view->RenderNow();
    EXPECT_TRUE(view->LastFrame().save(
        QString::fromStdString((OutputDir() / ("view_zoom" + std::to_string(level) + ".png")).string())));
    // Leaves the map at the innermost level, which the checks after the loop rely on.
    if (level == qor::kZoomLevels - 1) break;
    // The centre can only be held where the map exceeds the display on both axes. On a smaller map
    // there is nothing to scroll, so those levels check the step but not the centre.
    const bool larger = rect.right * z > m_screen.GetWidth() && rect.bottom * z > m_screen.GetHeight();
    QPoint before;
    if (larger) {
      view->CenterOnMapPixel(rect.right / 2, rect.bottom / 2);
      before = Centre();
    }
    ASSERT_TRUE(view->StepZoom(+1, false));
    if (larger) {
      const QPoint after = Centre();
      // The tolerance is 3 map pixels, since scroll positions and sizes are whole numbers and lose
      // fractions when converted between zoom levels.
      EXPECT_NEAR(after.x(), before.x(), 3) << level;
      EXPECT_NEAR(after.y(), before.y(), 3) << level;
    }
  }
  EXPECT_FLOAT_EQ(Map()->GetZoomFactor(), 8.0f);
  EXPECT_TRUE(view->AtMaxZoomIn());
  EXPECT_FALSE(view->IsCommandEnabled(bid::kViewZoomZoomIn));
  EXPECT_FALSE(view->StepZoom(+1, false));
  EXPECT_FLOAT_EQ(Map()->GetZoomFactor(), 8.0f);
}

TEST_F(BuilderView, OnlyOneScrollingAxisGetsTheScrollBarsRoom) {
  OpenDemo();
  CRect rect;
  ASSERT_TRUE(Map()->GetMapRect(&rect));
  const double z = Map()->GetZoomFactor();
  // The scaled size is cut to whole pixels, not rounded: 1001 map pixels at zoom 0.25 would give
  // 250.
  const int tw = int(rect.right * z), th = int(rect.bottom * z);
  // The extras are what the total must exceed the scaled map by. A view 100 pixels larger than the
  // map needs no scrolling on that axis, one of half the size does. With height alone scrolling,
  // the total height grows by 63; with both or neither, nothing is added.
  struct Case {
    int w, h;  // the view's size
    int extraW, extraH;
  };
  // The display takes the viewport's size (the view less its scroll bars).
  const Case cases[] = {
      {tw + 100, th / 2, 0, 63},   // taller than the window only
      {tw / 2, th + 100, 63, 0},   // wider only
      {tw / 2, th / 2, 0, 0},      // both
      {tw + 100, th + 100, 0, 0},  // neither
  };
  for (const Case& c : cases) {
    // The viewport gets its new size while the events are processed, so OnUpdate must come after
    // them to work out the totals from that size.
    view->resize(c.w, c.h);
    QApplication::processEvents();
    view->OnUpdate();
    EXPECT_EQ(view->GetTotalWidth(), tw + c.extraW) << c.w << "x" << c.h;
    EXPECT_EQ(view->GetTotalHeight(), th + c.extraH) << c.w << "x" << c.h;
  }
}

TEST_F(BuilderView, TheRubberBandAndTheConditionBoxLieOnTopOfTheUnits) {
  OpenDemo();
  CQorUnits* units = app.doc->GetUnits();
  ASSERT_NE(units, nullptr);
  const CUnit* unit = units->GetFriendlyUnits() ? units->GetFriendlyUnits()->GetUnit(0) : nullptr;
  ASSERT_NE(unit, nullptr);
  int px = 0, py = 0;
  // Three coordinate systems meet in this test: map units for the unit's position, map pixels for
  // centring and for the band, and view pixels for reading the frame.
  Map()->GetElevationMap()->MapToPixel(unit->m_x, unit->m_y, &px, &py);
  view->CenterOnMapPixel(px, py);
  view->RenderNow();
  // copy() makes a deep copy, so the picture stays as it is when the next RenderNow draws a new
  // frame.
  const QImage plain = view->LastFrame().copy();
  int vx = 0, vy = 0;
  Map()->MapPixelToView(px, py, &vx, &vy);
  // A band whose top edge runs through the unit's marker.
  view->m_tool.rubberBand = true;
  // The band is given in map pixels and starts on the unit's own row, so its top edge runs from px
  // - 40 to px + 40 straight through the marker.
  view->m_tool.bandStartX = px - 40;
  view->m_tool.bandStartY = py;
  view->m_tool.bandX = px + 40;
  view->m_tool.bandY = py + 30;
  view->RenderNow();
  const QImage banded = view->LastFrame().copy();
  ASSERT_EQ(plain.size(), banded.size());
  // A changed pixel alone could come from a blend with the marker. The point 35 map pixels to the
  // left lies on the same edge, and an equal colour there shows that the band covers the unit.
  const QRgb edge = banded.pixel(vx, vy);
  EXPECT_NE(edge, plain.pixel(vx, vy));
  // The same colour over the unit and over open ground.
  int ex = 0, ey = 0;
  Map()->MapPixelToView(px - 35, py, &ex, &ey);
  EXPECT_EQ(banded.pixel(ex, ey), edge);
  banded.save(QString::fromStdString((OutputDir() / "view_rubber_band.png").string()));
  // A stored condition box shows while its display is on.
  view->m_tool.rubberBand = false;
  view->m_tool.eventBox = true;
  // Unlike the band, the box is held in map units. One horizontal edge lies at the unit's y and
  // spans 20 units to each side, so the unit's column crosses it.
  view->m_tool.conditionBox = {true, unit->m_x - 20, unit->m_y, unit->m_x + 20, unit->m_y - 20};
  view->RenderNow();
  const QImage boxed = view->LastFrame().copy();
  int bx = 0, by = 0;
  Map()->GetElevationMap()->MapToPixel(unit->m_x - 20, unit->m_y, &bx, &by);
  Map()->MapPixelToView(bx, by, &bx, &by);
  // Samples the unit's column on the row of the box's edge. The band is already off, so only the
  // box can account for the difference from the plain frame.
  EXPECT_NE(boxed.pixel(vx, by), plain.pixel(vx, by));
  view->m_tool.eventBox = false;
  view->RenderNow();
  EXPECT_EQ(view->LastFrame().pixel(vx, by), plain.pixel(vx, by));
}

TEST_F(BuilderView, CommandsFollowTheViewsState) {
  app.GetScenarioClock().Window().shown = false;
  MakeView();
  // No scenario: only Options (the clock is stopped) is enabled.
  for (int id : {bid::kViewZoomZoomIn, bid::kViewZoomZoomOut, bid::kActionsFireMission, bid::kEditShowPath,
                 bid::kEditPaste, bid::kEditDelete, bid::kEditCopy, bid::kTimeStart, bid::kTimeStop,
                 bid::kViewOverviewMap, bid::kEscape, 12345})
    EXPECT_FALSE(view->IsCommandEnabled(id)) << id;
  EXPECT_TRUE(view->IsCommandEnabled(bid::kViewOptions));
  // The first view is closed before OpenDemo builds the next, so two views don't exist side by
  // side.
  view.reset();
  OpenDemo();
  struct Case {
    const char* state;
    std::function<void()> set;
    std::vector<std::pair<int, bool>> expect;
  };
  // The cases set flags that stay set, so each one must start from this common state: map loaded,
  // clock closed and stopped, no tool mode and no copied path. Without it a result would depend on
  // the cases before it.
  auto reset = [&] {
    host.vantageSuite = false;
    app.State().labelEditing = false;
    app.GetScenarioClock().Window().shown = false;
    if (app.GetScenarioClock().IsRunning()) app.GetScenarioClock().Stop();
    app.doc->GetUnits()->m_builderBusy = 0;
    view->m_tool.CancelToolModes();
    view->m_tool.hasCopiedPath = false;
  };
  const std::vector<Case> cases = {
      {"map with units",
       [] {},
       {{bid::kViewZoomZoomIn, true},
        {bid::kActionsFireMission, true},
        {bid::kEditShowPath, true},
        {bid::kEditDelete, false},
        {bid::kTimeStart, false},
        {bid::kViewOptions, true},
        {bid::kViewOverviewMap, true},
        {bid::kEscape, true}}},
      {"Vantage Suite",
       [&] { host.vantageSuite = true; },
       {{bid::kActionsFireMission, false}, {bid::kEditShowPath, false}, {bid::kViewZoomZoomIn, true}}},
      {"clock open",
       [&] { app.GetScenarioClock().Window().shown = true; },
       {{bid::kTimeStart, true}, {bid::kTimeStop, false}, {bid::kViewOptions, true}}},
      {"clock running",
       [&] {
         // The window is shown as in the case above, so the running clock alone accounts for Start
         // and Options going off and Stop coming on.
         app.GetScenarioClock().Window().shown = true;
         app.GetScenarioClock().Start();
       },
       {{bid::kTimeStart, false}, {bid::kTimeStop, true}, {bid::kViewOptions, false}}},
      {"path edit with a copied path",
       [&] {
         view->m_tool.pathEdit = true;
         view->m_tool.pathUnit = {0, 0, 0};
         view->m_tool.hasCopiedPath = true;
       },
       {{bid::kEditPaste, true}, {bid::kEditCopy, true}, {bid::kEditDelete, true}}},
      {"a drag under way",
       [&] {
         // The same path edit as in the case above, where Copy is enabled. The rubber band turns
         // Copy off, while zooming stays possible during the drag.
         view->m_tool.pathEdit = true;
         view->m_tool.pathUnit = {0, 0, 0};
         view->m_tool.rubberBand = true;
       },
       {{bid::kEditCopy, false}, {bid::kActionsFireMission, false}, {bid::kViewZoomZoomIn, true}}},
      {"units busy",
       [&] { app.doc->GetUnits()->m_builderBusy = 1; },
       {{bid::kViewZoomZoomIn, false}, {bid::kViewOptions, false}, {bid::kEscape, false}}},
      {"label editing",
       [&] { app.State().labelEditing = true; },
       {{bid::kViewZoomZoomIn, false}, {bid::kViewOverviewMap, false}, {bid::kEscape, false}}},
  };
  for (const Case& c : cases) {
    reset();
    c.set();
    for (const auto& [id, enabled] : c.expect)
      EXPECT_EQ(view->IsCommandEnabled(id), enabled) << c.state << " " << id;
  }
  // Stops the clock and clears the busy and editing states before TearDown closes the view.
  reset();
}

TEST_F(BuilderView, DefaultVplIsWrittenOnCloseAndReadAtTheNextStart) {
  const fs::path file = Data() / "default.vpl";
  // remove() doesn't mind a file that isn't there. Without the file the view starts from its
  // defaults, at level 2, and LoadViewProperties has nothing to read.
  fs::remove(file);
  OpenDemo();
  EXPECT_FALSE(view->LoadViewProperties());
  // Changed values at two levels.
  ASSERT_TRUE(view->StepZoom(-1, false));
  view->m_options.showPlatoons = false;
  // Stores the options under the current level, 1 after the step outwards, and must run before the
  // next step changes the level. The two steps inwards then lead over level 2 to level 3, whose
  // factor is 2.0.
  view->StoreViewSettings(false);
  ASSERT_TRUE(view->StepZoom(+1, false));
  ASSERT_TRUE(view->StepZoom(+1, false));
  // No store follows this change, so it reaches the file only if closing the view stores the
  // current level's options itself.
  view->m_options.showCompanies = false;
  view->Properties()->SetAIHelpMapAtZoom(1, 2.0f);
  view.reset();  // closing writes the file
  ASSERT_TRUE(fs::exists(file));
  CViewProperties read(qor::ViewPropertiesOwner::Builder);
  ASSERT_TRUE(read.Load());
  EXPECT_EQ(read.m_defaultZoomLevel, 3);
  EXPECT_EQ(read.Get(CViewProperties::kShowPlatoons, 1), 0);
  EXPECT_EQ(read.Get(CViewProperties::kShowCompanies, 3), 0);
  // Companies were switched off at level 3 only; level 1 must still have them on, as each level
  // keeps its own options.
  EXPECT_EQ(read.Get(CViewProperties::kShowCompanies, 1), 1);
  EXPECT_EQ(read.GetOverlayFlagsAtZoom(2.0f) & 2, 2);
  // The next view takes the level and its options.
  app.doc = std::make_unique<CQorsmithDoc>();
  // Both the document and the view are new, so the level and options checked below can only have
  // come through the file.
  OpenDemo();
  EXPECT_TRUE(view->LoadViewProperties());
  view->RestoreZoomLevel();
  view->ApplyViewProperties();
  EXPECT_FLOAT_EQ(Map()->GetZoomFactor(), 2.0f);
  EXPECT_FALSE(view->m_options.showCompanies);
  EXPECT_TRUE(view->m_options.showAIHelpMap);
}

TEST_F(BuilderView, ADamagedDefaultVplGivesTheDefaultsAndIsWrittenAgain) {
  const fs::path file = Data() / "default.vpl";
  // Written before the view is made, so the view meets the damaged file from its start.
  WriteText(file, "truncated");
  MakeView();
  EXPECT_FALSE(view->LoadViewProperties());
  // A newly built object that has loaded nothing serves as the reference for the defaults.
  const CViewProperties defaults(qor::ViewPropertiesOwner::Builder);
  for (int level = 0; level < qor::kZoomLevels; ++level)
    for (int option = 0; option < CViewProperties::kBuilderOptionCount; ++option)
      EXPECT_EQ(view->Properties()->Get(option, level), defaults.Get(option, level))
          << option << "@" << level;
  // Closing replaces the damaged text with a complete file, which the Load below must accept.
  view.reset();
  CViewProperties read(qor::ViewPropertiesOwner::Builder);
  EXPECT_TRUE(read.Load());
}

TEST_F(BuilderView, ThePolygonAndTheAIObjectBeingDrawnShowInTheFrame) {
  OpenDemo();
  const CUnit* unit = app.doc->GetUnits()->GetFriendlyUnits()->GetUnit(0);
  ASSERT_NE(unit, nullptr);
  int px = 0, py = 0;
  Map()->GetElevationMap()->MapToPixel(unit->m_x, unit->m_y, &px, &py);
  view->CenterOnMapPixel(px, py);
  view->RenderNow();
  const QImage plain = view->LastFrame().copy();
  // The frame pixel of a point 80 map units east of the unit, on the
  // shapes' right edge.
  const float ex = unit->m_x + 80.0f, ey = unit->m_y;
  int vx = 0, vy = 0;
  ASSERT_TRUE(Map()->MapToView(ex, ey, &vx, &vy));
  // Adds the corners in order around the unit, 80 map units out on each axis. The right edge runs
  // from y - 80 to y + 80 at x + 80, so (ex, ey) is its midpoint. `add` is generic because the
  // polygon takes whole-number points and the region floats.
  const auto square = [&](auto add) {
    for (auto [dx, dy] : {std::pair{-80.0f, -80.0f}, {80.0f, -80.0f}, {80.0f, 80.0f}, {-80.0f, 80.0f}})
      add(unit->m_x + dx, unit->m_y + dy);
  };

  // A terrain polygon of a type with an outline, still being drawn.
  const CTerrainArray* terrain = Map()->GetElevationMap()->GetTerrain();
  int type = -1;
  // Takes the first type whose outline is drawn, as the test looks for the polygon's edge; `type`
  // stays -1 if there is none, and the assertion stops the test before it is used.
  for (int i = 0; i < terrain->m_types.GetSize() && type < 0; ++i)
    if (!terrain->m_types.GetAt(i)->GetActivePattern().outlineInvisible) type = i;
  ASSERT_GE(type, 0);
  std::vector<CPoint> points;
  square([&](float x, float y) { points.push_back({static_cast<int>(x), static_cast<int>(y)}); });
  view->m_tool.newTerrain = view->m_tool.polygonStarted = true;
  view->m_tool.newPolygon = std::make_unique<CTerrain>(type, points, CBreachArray(), CTerrainCapArray());
  view->RenderNow();
  const QImage polygon = view->LastFrame().copy();
  bool changed = false;
  // Looks two pixels to either side, because the corners were cut to whole map units and the line
  // may land slightly beside the computed column.
  for (int d = -2; d <= 2; ++d) changed |= polygon.pixel(vx + d, vy) != plain.pixel(vx + d, vy);
  EXPECT_TRUE(changed);
  polygon.save(QString::fromStdString((OutputDir() / "view_new_terrain.png").string()));
  // Drops the polygon first; otherwise its edge, which lies in the same place, would make the
  // region's check pass by itself.
  view->m_tool.CancelToolModes();

  // An AI region with its points added.
  auto region = std::make_unique<CAITerrainRegion>();
  square([&](float x, float y) { region->AddPoint(x, y); });
  view->m_tool.aiNew = view->m_tool.aiPointAdded = true;
  view->m_tool.newAIObject = std::move(region);
  view->RenderNow();
  const QImage drawn = view->LastFrame().copy();
  changed = false;
  for (int d = -2; d <= 2; ++d) changed |= drawn.pixel(vx + d, vy) != plain.pixel(vx + d, vy);
  EXPECT_TRUE(changed);
  view->m_tool.CancelToolModes();
  view->RenderNow();
  // With the tool modes cancelled the pixel is back to the plain frame's, so unfinished shapes
  // leave nothing behind on the map.
  EXPECT_EQ(view->LastFrame().pixel(vx, vy), plain.pixel(vx, vy));
}

}  // namespace
