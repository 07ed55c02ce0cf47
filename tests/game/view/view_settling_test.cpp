// What the map view leaves to the frame it shows next: the units' labels
// after zoom steps, laid out once for the level shown, and a new scenario's
// picture, drawn once for the view its first frame shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <functional>
#include <vector>

#include "display/screen.h"
#include "gui/view_properties.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

// A unit's label as the frame draws it.
struct Label {
  bool symbols = false;
  bool marker = false;
  float scale = 0;
  bool operator==(const Label&) const = default;
};

std::vector<Label> Labels(CQorDoc& doc) {
  std::vector<Label> out;
  CQorUnits* units = doc.GetUnits();
  for (int side : {0, 1}) {
    CUnitArray* list = side == 0 ? units->GetFriendlyUnits() : units->GetPlan(1, 0);
    for (int i = 0; list && i < list->GetSize(); ++i) {
      const CUnit* u = list->GetAt(i);
      out.push_back({u->m_symbolMode, u->m_marker != nullptr, u->GetMarkerScale()});
    }
  }
  return out;
}

// The levels alternate between pictures and symbols, each with a size of
// its own, so that a label laid out for the wrong level shows.
void AlternateIcons(CQorView& view) {
  for (int level = 0; level < kZoomLevels; ++level) {
    view.Properties()->Set(CViewProperties::kUnitIcons, level, level % 2);
    view.Properties()->SetIconSize(level, 0.4f + 0.1f * float(level));
  }
  view.ApplyViewProperties();
  view.SettleUnitLabels();
}

struct Seen {
  QImage frame;
  std::vector<Label> labels;
};

// Zoom steps out to the widest level and in again, `each` run after every
// step, then one frame.
Seen ZoomAndShow(const std::function<void(CQorView&)>& each) {
  ViewScene s(4, true);
  EXPECT_TRUE(s.opened);
  s.view->PrepareMapPicture();
  AlternateIcons(*s.view);
  const std::vector<int> steps = {-99, +1, +1, -1, +1, +1};
  for (int step : steps) {
    s.view->StepZoom(step, true);
    each(*s.view);
  }
  s.view->RenderNow();
  EXPECT_FALSE(s.view->AreUnitLabelsPending());
  return {s.view->LastFrame().copy(), Labels(s.Doc())};
}

TEST(ViewSettling, LabelsLaidOutByTheFrameMatchThoseLaidOutAtEachZoomStep) {
  EnsureWidgetsApp();
  bool pendingAfterStep = true;
  const Seen lazy =
      ZoomAndShow([&](CQorView& v) { pendingAfterStep = pendingAfterStep && v.AreUnitLabelsPending(); });
  // As the view did before: each step lays the labels out for its level.
  const Seen eager = ZoomAndShow([](CQorView& v) { v.SettleUnitLabels(); });
  EXPECT_TRUE(pendingAfterStep);
  ASSERT_FALSE(lazy.labels.empty());
  EXPECT_TRUE(lazy.labels == eager.labels);
  ASSERT_FALSE(lazy.frame.isNull());
  EXPECT_TRUE(lazy.frame == eager.frame);
}

TEST(ViewSettling, APressAfterAZoomFindsTheLabelsOfTheLevelShown) {
  ViewScene s(4, true);
  ASSERT_TRUE(s.opened);
  AlternateIcons(*s.view);
  s.view->StepZoom(+1, true);
  ASSERT_TRUE(s.view->AreUnitLabelsPending());
  s.view->OnLButtonDown(0, 5, 5);
  s.view->OnLButtonUp(0, 5, 5);
  EXPECT_FALSE(s.view->AreUnitLabelsPending());
}

TEST(ViewSettling, ANewScenarioLeavesItsFirstFrameAPictureToCopy) {
  ViewScene s(4, true);
  ASSERT_TRUE(s.opened);
  CQorView& view = *s.view;
  // Asked for by the start of the scenario; zoom steps and centring before
  // the first frame draw nothing.
  EXPECT_TRUE(view.IsMapPicturePending());
  view.StepZoom(+1, true);
  view.StepZoom(-1, true);
  EXPECT_TRUE(view.IsMapPicturePending());
  // Drawn once the opening's events have run, before the first frame.
  QApplication::processEvents();
  EXPECT_FALSE(view.IsMapPicturePending());
  CScreen& screen = *s.app->Display();
  const uint64_t copied = screen.PicturePixelsCopied();
  view.RenderNow();
  EXPECT_EQ(screen.PicturePixelsCopied() - copied, uint64_t(screen.GetWidth()) * screen.GetHeight());
  const QImage first = view.LastFrame().copy();
  view.RenderNow();
  EXPECT_TRUE(first == view.LastFrame());
}

TEST(ViewSettling, AFrameBeforeTheQueuedPrepareDrawsThePictureItself) {
  ViewScene s(4, true);
  ASSERT_TRUE(s.opened);
  s.view->RenderNow();
  EXPECT_FALSE(s.view->IsMapPicturePending());
  const QImage first = s.view->LastFrame().copy();
  QApplication::processEvents();
  s.view->RenderNow();
  EXPECT_TRUE(first == s.view->LastFrame());
}

TEST(ViewSettling, AViewClosedWithItsPicturePendingTakesTheRequestWithIt) {
  ViewScene s(4, true);
  ASSERT_TRUE(s.opened);
  ASSERT_TRUE(s.view->IsMapPicturePending());
  s.view.reset();
  QApplication::processEvents();
  SUCCEED();
}

}  // namespace
}  // namespace qor::testing
