// The overview map over a generated scenario: its size, the elevation shades,
// the view's frame, the unit dots, a click that centres the view, and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "common/geometry.h"
#include "display/tile_map.h"
#include "game/windows/overview_map_dialog.h"
#include "gui/view_properties.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

TEST(OverviewShading, FiveShadesOfWhiteAndTheirThresholds) {
  const OverviewShading s = MakeOverviewShading(5, 255, 255, 255, 100, 600);
  ASSERT_EQ(s.shades.size(), 5u);
  const int grey[] = {0, 64, 128, 192, 255};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(s.shades[k], RGB(grey[k], grey[k], grey[k])) << k;
  EXPECT_EQ(s.thresholds, (std::vector<int>{200, 300, 400, 500}));
  EXPECT_EQ(s.ShadeOf(199), RGB(0, 0, 0));
  EXPECT_EQ(s.ShadeOf(200), RGB(64, 64, 64)) << "a mean on a threshold takes the next shade";
  EXPECT_EQ(s.ShadeOf(500), RGB(255, 255, 255));
  EXPECT_EQ(s.ShadeOf(30000), RGB(255, 255, 255));
  EXPECT_EQ(s.ShadeOf(-30000), RGB(0, 0, 0));
}

TEST(OverviewShading, DepthIsKeptWithinTwoAnd1023) {
  struct Case {
    int depth, kept;
  };
  for (const Case c : {Case{1, 2}, Case{0, 2}, Case{-7, 2}, Case{2, 2}, Case{1023, 1023}, Case{1024, 1023},
                       Case{32767, 1023}}) {
    const OverviewShading s = MakeOverviewShading(c.depth, 255, 0, 128, -50, 4000);
    EXPECT_EQ(s.depth, c.kept) << c.depth;
    EXPECT_EQ(int(s.shades.size()), c.kept);
    EXPECT_EQ(int(s.thresholds.size()), c.kept - 1);
    EXPECT_EQ(s.shades.front(), RGB(0, 0, 0));
  }
  // Two shades: black and the colour itself.
  EXPECT_EQ(MakeOverviewShading(1, 255, 0, 128, 0, 10).shades.back(), RGB(255, 0, 128));
  // A flat map: every mean is at or above the one threshold.
  EXPECT_EQ(MakeOverviewShading(5, 255, 255, 255, 40, 40).ShadeOf(40), RGB(255, 255, 255));
}

TEST(OverviewMapDialog, AMapWithoutElevationShowsNothing) {
  EnsureWidgetsApp();
  FakeApp app;
  CQorGameMap empty;
  COverviewMapDialog dialog(nullptr);
  dialog.SetMap(&empty, nullptr);
  EXPECT_EQ(dialog.OverviewWidth(), 0);
  dialog.Open();
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_TRUE(dialog.Compose().isNull());
  dialog.SetMap(nullptr, nullptr);
  dialog.Refresh();
  dialog.Open();
  EXPECT_FALSE(dialog.IsShown());
}

class OverviewMap : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<ViewScene>();
    ASSERT_TRUE(scene->opened);
    view = scene->view.get();
    map = scene->Doc().GetGameMap();
    ASSERT_NE(map->GetElevationMap(), nullptr);
    ASSERT_TRUE(view->HasOverviewPictures());
    dialog = view->OverviewMap();
    ASSERT_NE(dialog, nullptr);
  }
  std::unique_ptr<ViewScene> scene;
  CQorView* view = nullptr;
  CQorGameMap* map = nullptr;
  COverviewMapDialog* dialog = nullptr;
};

TEST_F(OverviewMap, OpensWithTheViewAtItsSizeAndShadedByElevation) {
  // The overview option is on at every level by default.
  EXPECT_TRUE(view->m_overviewShown);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_TRUE(dialog->isVisible());
  const CElevationMap* elevation = map->GetElevationMap();
  EXPECT_EQ(dialog->OverviewWidth(), qor::Round(elevation->m_width * 0.05));
  EXPECT_EQ(dialog->OverviewHeight(), qor::Round(elevation->m_height * 0.05));
  EXPECT_EQ(dialog->width(), dialog->OverviewWidth());
  const QImage picture = dialog->Picture();
  ASSERT_EQ(picture.width(), dialog->OverviewWidth());
  ASSERT_EQ(picture.height(), dialog->OverviewHeight());
  // Every pixel is one of the five grey shades, the lowest ground darkest;
  // the generated map's hills give more than one.
  const OverviewShading s =
      MakeOverviewShading(5, 255, 255, 255, elevation->m_minElevation, elevation->m_maxElevation);
  std::set<QRgb> seen;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) seen.insert(picture.pixel(x, y) & 0xFFFFFF);
  }
  std::set<QRgb> shades;
  for (COLORREF c : s.shades) shades.insert(Rgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF);
  for (QRgb c : seen) EXPECT_TRUE(shades.count(c)) << std::hex << c;
  EXPECT_GT(seen.size(), 1u);
  // North at the top: the top-left pixel is the shade of the map's
  // north-west corner.
  const int h = dialog->OverviewHeight();
  const float y = 20.0f * (h - 1);
  const int sum = elevation->ElevationAt(0, y) + elevation->ElevationAt(10, y) +
                  elevation->ElevationAt(10, y + 10) + elevation->ElevationAt(0, y + 10);
  const COLORREF nw = s.ShadeOf(qor::Round(sum * 0.25));
  EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, Rgb(GetRValue(nw), GetGValue(nw), GetBValue(nw)) & 0xFFFFFF);
}

TEST_F(OverviewMap, TheFrameFollowsTheViewAndUnitsAreDotsInSideColours) {
  // At zoom 4 the view shows about half the small map's width.
  view->StepZoom(+1, false);
  view->StepZoom(+1, false);
  ASSERT_TRUE(view->CenterOnMapPixel(150, 100));
  CRect visible;
  map->GetVisibleMapRect(&visible);
  const CRect& r = dialog->ViewRect();
  EXPECT_EQ(r.left, qor::Round(visible.left * 0.1));
  EXPECT_EQ(r.top, qor::Round(visible.top * 0.1));
  EXPECT_EQ(r.right, qor::Round(visible.right * 0.1));
  EXPECT_EQ(r.bottom, qor::Round(visible.bottom * 0.1));
  ASSERT_GT(r.left, 1);
  ASSERT_GT(r.top, 1);
  const QImage frame = dialog->Compose();
  ASSERT_FALSE(frame.isNull());
  // The light magenta line over the heavy purple one.
  const int midY = (r.top + r.bottom) / 2;
  EXPECT_EQ(frame.pixel(r.left, midY) & 0xFFFFFF, Rgb(255, 0, 255) & 0xFFFFFF);
  EXPECT_EQ(frame.pixel(r.left - 1, midY) & 0xFFFFFF, Rgb(128, 0, 128) & 0xFFFFFF);
  EXPECT_EQ(frame.pixel(r.left + 1, midY) & 0xFFFFFF, Rgb(128, 0, 128) & 0xFFFFFF);
  // Friendly units are blue dots (enemy contacts are not seen yet).
  const CUnitArray* friendly = scene->Doc().GetUnits()->GetFriendlyUnits();
  ASSERT_NE(friendly, nullptr);
  ASSERT_GT(friendly->GetSize(), 0);
  const CUnit* unit = friendly->GetUnit(0);
  const int x = qor::Round(unit->m_x * 0.05f);
  const int y = dialog->OverviewHeight() - qor::Round(unit->m_y * 0.05f) - 1;
  EXPECT_EQ(frame.pixel(x, y) & 0xFFFFFF, Rgb(0, 0, 255) & 0xFFFFFF);
  frame.save(QString::fromStdString((gametest::OutputDir() / "overview_map.png").string()));
}

TEST_F(OverviewMap, AClickCentresTheViewOnTheMatchingMapPixel) {
  view->StepZoom(+1, false);
  view->StepZoom(+1, false);
  // Where centring on map pixel (200, 150) puts the map.
  ASSERT_TRUE(view->CenterOnMapPixel(200, 150));
  const int sx = map->GetTileMap()->m_scrollX, sy = map->GetTileMap()->m_scrollY;
  const int vx = view->GetScrollX(), vy = view->GetScrollY();
  view->CenterOnMapPixel(0, 0);
  ASSERT_NE(view->GetScrollY(), vy);
  QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(20, 15));
  EXPECT_EQ(map->GetTileMap()->m_scrollX, sx);
  EXPECT_EQ(map->GetTileMap()->m_scrollY, sy);
  EXPECT_EQ(view->GetScrollX(), vx);
  EXPECT_EQ(view->GetScrollY(), vy);
}

TEST_F(OverviewMap, EnterAndEscapeLeaveItOpenAndTheCloseBoxClearsTheOption) {
  QTest::keyClick(dialog, Qt::Key_Escape);
  QTest::keyClick(dialog, Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(view->m_overviewShown);
  const int level = ZoomFactorToLevel(map->GetZoomFactor());
  dialog->close();
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_FALSE(view->m_overviewShown);
  EXPECT_EQ(view->Properties()->Get(CViewProperties::kOverviewMap, level), 0);
  // The level's option now keeps it closed; turning it on opens it again
  // with the picture built anew.
  view->ApplyViewProperties();
  EXPECT_FALSE(view->m_overviewShown);
  view->Properties()->Set(CViewProperties::kOverviewMap, level, 1);
  view->ApplyViewProperties();
  EXPECT_TRUE(view->m_overviewShown);
  EXPECT_TRUE(dialog->isVisible());
  // The document closing the scenario closes it without storing.
  EXPECT_TRUE(view->CloseOverviewMap());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(view->Properties()->Get(CViewProperties::kOverviewMap, level), 1);
  view->RenderNow();
}

}  // namespace
}  // namespace qor::testing
