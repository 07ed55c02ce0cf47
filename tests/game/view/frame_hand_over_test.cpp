// Frames handed over from the display to the view without a copy show
// exactly the pixels of frames copied out of the back buffer, through a
// run of frames that starts with the picture opening prepared, draws the
// map afresh, keeps it, scrolls (by the scroll bar too), zooms a step and
// out until the map leaves part of the display untouched, moves a unit,
// draws on the back buffer between frames and opens the scenario again.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <vector>

#include "display/dc.h"
#include "display/safe_dc.h"
#include "display/screen.h"
#include "display/surface.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

QImage BackBufferImage(CScreen& screen) {
  const PixelView p = screen.GetBackBuffer()->GetPixels();
  return QImage(reinterpret_cast<const uchar*>(p.bits), p.width, p.height,
                static_cast<qsizetype>(p.stride) * 4, QImage::Format_RGB32)
      .copy();
}

struct Frames {
  std::vector<QImage> shown;   // the view's frame after each step
  std::vector<QImage> buffer;  // the back buffer read after each step
  QImage firstShared;          // a copy of the first frame kept shared
  QImage firstDeep;
};

Frames Play(bool handOver) {
  Frames out;
  ViewScene scene(8, true, false);
  EXPECT_TRUE(scene.opened);
  if (!scene.opened) return out;
  CQorView* view = scene.view.get();
  view->SetFrameHandOver(handOver);
  CScreen& screen = *scene.app->Display();
  CQorGameMap* map = scene.Doc().GetGameMap();
  CUnit* unit = scene.Doc().GetUnits()->GetFriendlyUnits()->GetUnit(0);
  auto step = [&] {
    view->RenderNow();
    out.shown.push_back(view->LastFrame().copy());
    out.buffer.push_back(BackBufferImage(screen));
  };
  view->m_options.showVehicles = true;
  view->m_options.showPlatoons = true;
  // The first frames after opening, from the picture opening prepared.
  step();
  step();
  // Zoom 1 on the first unit: the map drawn, checked, then kept.
  while (map->GetZoomFactor() < 1.0f) view->StepZoom(+1, false);
  int px = 0, py = 0;
  map->GetElevationMap()->MapToPixel(unit->m_x, unit->m_y, &px, &py);
  view->CenterOnMapPixel(px, py);
  step();
  out.firstShared = view->LastFrame();
  out.firstDeep = view->LastFrame().copy();
  for (int i = 0; i < 3; ++i) step();
  // The unit moves between frames of a kept map.
  unit->m_x += 40.0f;
  step();
  unit->m_y -= 25.0f;
  step();
  // Drawn on between frames, then presented as it stands.
  if (CSafeDC* dc = screen.GetBackBufferDC()) {
    dc->Rectangle(10, 10, 90, 60);
    screen.ReleaseBackBufferDC();
  }
  screen.Present();
  out.shown.push_back(view->LastFrame().copy());
  out.buffer.push_back(BackBufferImage(screen));
  // Presented twice without drawing.
  screen.Present();
  out.shown.push_back(view->LastFrame().copy());
  out.buffer.push_back(BackBufferImage(screen));
  step();
  // Scrolled, by the scroll bars too, a zoom step out and back, then at the
  // widest zoom, where the map may not fill the view.
  view->CenterOnMapPixel(px + 30, py + 20);
  for (int i = 0; i < 3; ++i) step();
  view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + 7);
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() - 5);
  for (int i = 0; i < 2; ++i) step();
  view->StepZoom(-1, false);
  for (int i = 0; i < 2; ++i) step();
  view->StepZoom(+1, false);
  for (int i = 0; i < 2; ++i) step();
  view->StepZoom(-99, false);
  for (int i = 0; i < 4; ++i) {
    unit->m_x += 15.0f;
    step();
  }
  // And in close.
  while (map->GetZoomFactor() < 4.0f && view->StepZoom(+1, false)) {
  }
  view->CenterOnMapPixel(px, py);
  for (int i = 0; i < 3; ++i) step();
  // Opened again: the picture prepared once more.
  EXPECT_TRUE(scene.Doc().OnOpenDocument(
      (scene.app->GetFolders().Data() / mapgen::ScenarioFileName(scene.options)).string()));
  for (int i = 0; i < 2; ++i) step();
  return out;
}

TEST(FrameHandOver, ShowsTheSamePixelsAsCopiedFrames) {
  const Frames handed = Play(true);
  const Frames copied = Play(false);
  ASSERT_EQ(handed.shown.size(), copied.shown.size());
  ASSERT_GT(handed.shown.size(), 10u);
  for (size_t i = 0; i < handed.shown.size(); ++i) {
    ASSERT_FALSE(handed.shown[i].isNull()) << i;
    EXPECT_TRUE(handed.shown[i] == copied.shown[i]) << "frame " << i;
  }
  ASSERT_EQ(handed.buffer.size(), copied.buffer.size());
  for (size_t i = 0; i < handed.buffer.size(); ++i) {
    EXPECT_TRUE(handed.buffer[i] == copied.buffer[i]) << "back buffer after step " << i;
    EXPECT_TRUE(handed.buffer[i] == handed.shown[i]) << "back buffer and frame after step " << i;
  }
  // A frame still held is never drawn over by later frames.
  EXPECT_TRUE(handed.firstShared == handed.firstDeep);
  // The run changed the picture: the comparison is not of blank frames.
  EXPECT_FALSE(handed.shown.front() == handed.shown.back());
}

}  // namespace
}  // namespace qor::testing
