// The data tip: shown after the mouse has rested, at its offset, kept while
// the cursor stays on its spot, hidden by a move away, a press or any key;
// and fed by the map view with the texts the document gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <utility>
#include <vector>

#include "game/windows/data_tip_wnd.h"
#include "gui/view_properties.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

// The tip's parent, the view's stand-in: keeps the presses that reach it.
class PressTaker : public QWidget {
 public:
  std::vector<std::pair<Qt::MouseButton, QPoint>> presses;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    presses.push_back({event->button(), event->position().toPoint()});
  }
};

// The application exists before the fixture's widgets are made.
struct WidgetsAppFirst {
  WidgetsAppFirst() { EnsureWidgetsApp(); }
};

class DataTip : private WidgetsAppFirst, public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetsApp();
    parent.setGeometry(100, 100, 300, 200);
    parent.show();
    QApplication::processEvents();
    tip.SetOffsets(20, 20);
    ASSERT_TRUE(tip.Create(&parent));
    tip.SetEnabled(true);
    tip.SetCursorSource([this] { return cursor; });
  }
  void TearDown() override { tip.Hide(); }
  // The mouse rests at a client point of the parent.
  void RestAt(QPoint client, const std::string& text, int ms = 600) {
    cursor = parent.mapToGlobal(client);
    tip.SetTip(client, text);
    QTest::qWait(ms);
  }
  void MoveTo(QPoint screen) {
    cursor = screen;
    QMouseEvent move(QEvent::MouseMove, tip.mapFromGlobal(screen), screen, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&tip, &move);
  }

  PressTaker parent;
  CDataTipWnd tip;
  QPoint cursor;
};

TEST_F(DataTip, ShowsAfterRestingAtItsOffsetAndNotAfterMoving) {
  cursor = parent.mapToGlobal(QPoint(40, 50));
  tip.SetTip(QPoint(40, 50), "Hammer");
  QTest::qWait(200);
  EXPECT_FALSE(tip.IsShown()) << "not before half a second";
  EXPECT_TRUE(tip.IsPending());
  // The mouse moved on before the rest ended: the same point again does not
  // restart the rest, another point does.
  cursor = parent.mapToGlobal(QPoint(41, 50));
  QTest::qWait(400);
  EXPECT_FALSE(tip.IsShown()) << "the cursor left the point";
  RestAt(QPoint(41, 50), "Hammer");
  ASSERT_TRUE(tip.IsShown());
  EXPECT_EQ(tip.Text(), "Hammer");
  EXPECT_EQ(CDataTipWnd::Current(), &tip);
  const QPoint at = parent.mapToGlobal(QPoint(41, 50));
  EXPECT_EQ(tip.geometry().topLeft(), at + QPoint(16, 18));
  EXPECT_GT(tip.width(), 8);
  EXPECT_EQ(tip.HoverRect(), QRect(at - QPoint(2, 2), QSize(4, 4)));
}

TEST_F(DataTip, StaysOnItsSpotAndHidesOnAMoveAwayAPressOrAKey) {
  struct Case {
    QPoint move;
    bool stays;
  };
  for (const Case c : {Case{{-2, -2}, true}, Case{{1, 1}, true}, Case{{2, 0}, false}, Case{{0, 2}, false},
                       Case{{-3, 0}, false}}) {
    RestAt(QPoint(60, 60), "Wire");
    ASSERT_TRUE(tip.IsShown());
    MoveTo(parent.mapToGlobal(QPoint(60, 60)) + c.move);
    EXPECT_EQ(tip.IsShown(), c.stays) << c.move.x() << "," << c.move.y();
    tip.Hide();
    tip.SetTip(QPoint(0, 0), "");  // a fresh point for the next rest
  }
  // A press hides the tip and is not swallowed: it reaches the parent at
  // the point it was aimed at.
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    parent.presses.clear();
    RestAt(QPoint(70, 70), "Wire");
    ASSERT_TRUE(tip.IsShown());
    QTest::mousePress(&tip, button, {}, tip.mapFromGlobal(parent.mapToGlobal(QPoint(70, 70))));
    EXPECT_FALSE(tip.IsShown());
    EXPECT_EQ(CDataTipWnd::Current(), nullptr);
    ASSERT_EQ(parent.presses.size(), 1u) << "the press went on to the view";
    EXPECT_EQ(parent.presses[0].first, button);
    EXPECT_EQ(parent.presses[0].second, QPoint(70, 70));
    tip.SetTip(QPoint(0, 0), "");
    tip.Hide();
  }

  // Any key, wherever the focus is.
  QWidget other;
  other.show();
  RestAt(QPoint(80, 70), "Wire");
  ASSERT_TRUE(tip.IsShown());
  QTest::keyClick(&other, Qt::Key_A);
  EXPECT_FALSE(tip.IsShown());
}

TEST_F(DataTip, DisabledOrOutsideTheParentNothingNewStarts) {
  tip.SetEnabled(false);
  RestAt(QPoint(40, 40), "Hammer");
  EXPECT_FALSE(tip.IsShown());
  // A rest already under way when the option goes off still ends in a tip.
  tip.SetEnabled(true);
  cursor = parent.mapToGlobal(QPoint(50, 40));
  tip.SetTip(QPoint(50, 40), "Boar");
  tip.SetEnabled(false);
  QTest::qWait(600);
  EXPECT_TRUE(tip.IsShown());
  tip.Hide();
  tip.SetEnabled(true);
  RestAt(QPoint(300, 40), "Hammer");
  EXPECT_FALSE(tip.IsShown()) << "the right edge is outside";
  RestAt(QPoint(-1, 40), "Hammer");
  EXPECT_FALSE(tip.IsShown());
}

TEST_F(DataTip, TwoTipsShareTheKeyWatchAndOnlyOneShows) {
  auto second = std::make_unique<CDataTipWnd>();
  second->Create(&parent);
  second->SetEnabled(true);
  second->SetOffsets(20, 20);
  second->SetCursorSource([this] { return cursor; });
  RestAt(QPoint(40, 40), "first");
  ASSERT_TRUE(tip.IsShown());
  cursor = parent.mapToGlobal(QPoint(90, 40));
  second->SetTip(QPoint(90, 40), "second");
  QTest::qWait(600);
  EXPECT_TRUE(second->IsShown());
  EXPECT_FALSE(tip.IsShown()) << "the other tip gave way";
  second.reset();
  EXPECT_EQ(CDataTipWnd::Current(), nullptr);
  // The key watch outlives the second tip.
  RestAt(QPoint(45, 45), "first");
  ASSERT_TRUE(tip.IsShown());
  QTest::keyClick(&parent, Qt::Key_B);
  EXPECT_FALSE(tip.IsShown());
}

// The view's own tip, fed as the mouse move feeds it: a unit's and an
// obstacle's text show, open ground (the position text) hides it.
TEST(ViewDataTip, TheViewsTipTakesTheDocumentsTexts) {
  ViewScene scene(4, true);
  ASSERT_TRUE(scene.opened);
  CQorView* view = scene.view.get();
  CDataTipWnd* tip = view->DataTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->OffsetX(), 20);
  EXPECT_EQ(tip->OffsetY(), 20);
  EXPECT_TRUE(tip->IsEnabled()) << "the Unit Tool Tips option is on by default";
  QPoint cursor;
  tip->SetCursorSource([&] { return cursor; });
  CQorGameMap* map = scene.Doc().GetGameMap();
  const CUnit* unit = scene.Doc().GetUnits()->GetFriendlyUnits()->GetUnit(0);
  ASSERT_NE(unit, nullptr);
  CPoint v;
  map->MapToView(unit->m_x, unit->m_y, &v.x, &v.y);
  view->CenterOnMapPixel(0, 0);
  int px = 0, py = 0;
  map->GetElevationMap()->MapToPixel(unit->m_x, unit->m_y, &px, &py);
  view->CenterOnMapPixel(px, py);
  const int level = ZoomFactorToLevel(map->GetZoomFactor());
  view->Properties()->Set(CViewProperties::kShowVehicles, level, 1);
  view->ApplyViewProperties();
  view->RenderNow();
  map->MapToView(unit->m_x, unit->m_y, &v.x, &v.y);
  COLORREF colour = 0;
  const std::string text = scene.Doc().GetUnitTipText(v.x, v.y, true, false, false, &colour);
  ASSERT_FALSE(text.empty());
  cursor = view->viewport()->mapToGlobal(QPoint(v.x, v.y));
  tip->OnViewMouseMove(QPoint(v.x, v.y), text, colour, true);
  QTest::qWait(600);
  ASSERT_TRUE(tip->IsShown());
  EXPECT_EQ(tip->Text(), text);
  EXPECT_EQ(tip->GetBackground(), colour);
  // Open ground: the view hands the position text with `show` off.
  tip->OnViewMouseMove(QPoint(5, 5), map->MapPositionText(0, 0), 0, false);
  EXPECT_FALSE(tip->IsShown());
  // A press on the view cancels a tip still pending: it never opens over
  // what the press brings up.
  const QPoint rest(v.x + 3, v.y);
  cursor = view->viewport()->mapToGlobal(rest);
  tip->OnViewMouseMove(rest, text, colour, true);
  ASSERT_TRUE(tip->IsPending());
  QTest::mousePress(view->viewport(), Qt::MiddleButton, {}, rest);
  EXPECT_FALSE(tip->IsPending());
  QTest::qWait(600);
  EXPECT_FALSE(tip->IsShown());
  QTest::mouseRelease(view->viewport(), Qt::MiddleButton, {}, rest);
  // The option off at this level disables the tip.
  view->Properties()->Set(CViewProperties::kUnitToolTips, level, 0);
  view->ApplyViewProperties();
  EXPECT_FALSE(tip->IsEnabled());
}

}  // namespace
}  // namespace qor::testing
