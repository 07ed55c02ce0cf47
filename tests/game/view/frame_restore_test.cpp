// The map view's frames, made by copying back into the back buffer only what
// the last overlays drawn on its store wrote, show exactly the pixels of
// frames that copy the whole kept picture: through the demo played with
// units moving, a selection, paths, line-of-sight fans, a rubber band
// reaching out of the view, overlay labels, scrolls and zoom steps between
// frames, and writes to the back buffer that cannot be bounded; frames
// copied out of the back buffer and frames handed over alike.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "bench/demo_scene.h"
#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/surface.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

class FrameRestore : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { EnsureWidgetsApp(); }

  void Open() {
    scene.reset();
    scene = std::make_unique<bench::DemoScene>(0);
    view = scene->view.get();
    screen = scene->app->Display();
    view->SetFrameHandOver(GetParam());
    frames = partialFrames = 0;
  }

  void Whole() { screen->TakeBackBufferToOverwrite()->GetImage()->TrackWritesIn(nullptr); }

  // The frame as it is made, then the same frame with the kept picture
  // copied whole (the back buffer's writes no longer followed): equal.
  // `after` writes on the back buffer after the frame, before presenting
  // it once more.
  void Step(const std::string& what, const std::function<void()>& after = {}) {
    ++frames;
    const uint64_t copied = screen->PicturePixelsCopied();
    view->RenderNow();
    partialFrames +=
        screen->PicturePixelsCopied() - copied < uint64_t(screen->GetWidth()) * screen->GetHeight();
    if (after) {
      after();
      screen->Present();
    }
    const QImage made = view->LastFrame().copy();
    Whole();
    view->RenderNow();
    if (after) {
      after();
      screen->Present();
    }
    const QImage whole = view->LastFrame().copy();
    ASSERT_FALSE(made.isNull()) << what;
    EXPECT_TRUE(made == whole) << what << ", frame " << frames;
  }

  void Play(const std::string& what, int steps, int passes = 2) {
    for (int i = 0; i < steps; ++i) {
      for (int p = 0; p < passes; ++p) scene->PassWithoutFrame(16);
      Step(what);
    }
  }

  void Select(std::initializer_list<int> units) { SelectFriendly(*view, units); }

  void Script();

  std::unique_ptr<bench::DemoScene> scene;
  CQorView* view = nullptr;
  CScreen* screen = nullptr;
  int frames = 0;
  int partialFrames = 0;
};

// Played twice: lines and sprites are drawn first by the painter, then from
// their kept shapes.
TEST_P(FrameRestore, ShowsWhatCopyingTheWholePictureShows) {
  for (int play = 0; play < 2; ++play) {
    Open();
    Script();
  }
  // Most frames copied back only part of the picture.
  EXPECT_GT(partialFrames, frames / 3) << frames << " frames";
}

void FrameRestore::Script() {
  CQorGameMap* map = scene->app->Document().GetGameMap();
  ASSERT_NE(map, nullptr);
  const int width = screen->GetWidth(), height = screen->GetHeight();
  Play("as opened", 3, 0);
  Play("units moving", 12);
  view->m_options.showAllPaths = true;
  view->m_options.enemySittemp = true;
  view->m_options.maneuverGraphics = true;
  Play("paths and overlay labels", 6);
  Select({0, 1, 2, 3, 5});
  Play("a selection", 4);
  view->m_tool.groupLos = true;
  Play("the selection's lines of sight", 3);
  view->m_tool.groupLos = false;
  view->m_tool.losFanMode = true;
  view->m_tool.losUnit = 1;
  Play("a line-of-sight fan", 4);
  view->m_tool.losUnit = -99;
  view->m_tool.losFanMode = false;
  view->m_tool.infoUnit = 2;
  Play("detection lines", 3);
  // A rubber band growing out of the view and back.
  view->m_tool.rubberBandOpen = true;
  const int ox = map->GetScrollOriginX(), oy = map->GetScrollOriginY();
  view->m_tool.anchorX = ox + 200;
  view->m_tool.anchorY = oy + 150;
  for (int corner : {300, 900, 2400, 5000, 700, -3000, 60}) {
    view->m_tool.cornerX = ox + corner;
    view->m_tool.cornerY = oy + corner / 2;
    Play("a rubber band", 1, 1);
  }
  view->m_tool.rubberBandOpen = false;
  Play("the rubber band gone", 2);
  // Writes that note everything, between a frame and its present.
  Step("a row written",
       [&] { screen->GetBackBuffer()->GetImage()->Row(height / 2)[width / 3] = 0xFFFFFFFFu; });
  Step("mirrored", [&] { screen->GetBackBuffer()->MirrorLeftRight(); });
  Play("after them", 3);
  // Scrolls (the units and labels leaving the view at its edges) and zoom
  // steps between frames, and back.
  int px = ox + int(float(map->GetViewWidth()) / (2.0f * map->GetZoomFactor()));
  int py = oy + int(float(map->GetViewHeight()) / (2.0f * map->GetZoomFactor()));
  view->StepZoom(+1, true);
  Play("a zoom step in", 3);
  for (int d : {90, 400, -700, 0}) {
    view->CenterOnMapPixel(px + d, py - d / 2);
    Play("scrolled", 2);
  }
  view->StepZoom(-1, true);
  Play("zoomed back", 3);
  view->StepZoom(-1, true);
  Play("a zoom step out", 3);
  view->StepZoom(+1, true);
  view->CenterOnMapPixel(px, py);
  Play("back where it was", 4);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameRestore, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("HandedOver") : std::string("Copied");
                         });

}  // namespace
}  // namespace qor::testing
