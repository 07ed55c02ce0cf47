// The idle step's Auto Scroll: which way the view moves for a cursor near the
// main window's edges, and never beyond the scroll range; and in the game,
// the top edge of the maximised window scrolls up as the other edges do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include "game/app/game_view.h"
#include "game/frame/main_frame.h"
#include "game/view/qor_view.h"
#include "tests/game/app/game_fixture.h"

namespace qor {
namespace {

TEST(AutoScroll, LinesByCursorAndScrollRange) {
  GameView::ScrollState mid;
  mid.x = 50, mid.y = 50, mid.minX = 0, mid.maxX = 100, mid.minY = 0, mid.maxY = 100;
  GameView::ScrollState atMax = mid;
  atMax.x = 100, atMax.y = 100;
  GameView::ScrollState atMin = mid;
  atMin.x = 0, atMin.y = 0;
  struct Case {
    int x, y;
    GameView::ScrollState s;
    int dx, dy;
  };
  // Client area 800 x 600.
  for (Case c : {Case{400, 300, mid, 0, 0}, Case{795, 300, mid, 1, 0}, Case{790, 300, mid, 1, 0},
                 Case{789, 300, mid, 0, 0}, Case{795, 300, atMax, 0, 0}, Case{5, 300, mid, -1, 0},
                 Case{10, 300, mid, -1, 0}, Case{11, 300, mid, 0, 0}, Case{5, 300, atMin, 0, 0},
                 Case{400, 595, mid, 0, 1}, Case{400, 595, atMax, 0, 0}, Case{400, 5, mid, 0, -1},
                 Case{400, 10, mid, 0, -1}, Case{400, 11, mid, 0, 0}, Case{400, -40, mid, 0, -1},
                 Case{400, 5, atMin, 0, 0}, Case{795, 595, mid, 1, 1}, Case{5, 5, mid, -1, -1}}) {
    int dx = 7;
    int dy = 7;
    AutoScrollLines(c.x, c.y, 800, 600, c.s, &dx, &dy);
    EXPECT_EQ(dx, c.dx) << c.x << "," << c.y;
    EXPECT_EQ(dy, c.dy) << c.x << "," << c.y;
  }
}

class AutoScrollInTheGame : public gametest::GameTest {};

TEST_F(AutoScrollInTheGame, EachEdgeOfTheMaximisedWindowScrollsItsWay) {
  ASSERT_TRUE(Start({WriteScenario()}));
  CMainFrame* frame = m_app->MainFrame();
  ASSERT_TRUE(frame->isMaximized());
  frame->activateWindow();
  QApplication::processEvents();
  ASSERT_NE(QApplication::activeWindow(), nullptr);
  auto* view = dynamic_cast<CQorView*>(m_app->View()->Widget());
  ASSERT_NE(view, nullptr);
  // The window fills the screen: its top edge is the screen's, and a cursor
  // can go no higher.
  const QRect screen = frame->screen()->availableGeometry();
  EXPECT_EQ(frame->frameGeometry().top(), screen.top());
  struct Case {
    const char* edge;
    QPoint at;  // in the main window
    int dx, dy;
  };
  const int w = frame->width(), h = frame->height();
  for (const Case& c : {Case{"top", {w / 2, 1}, 0, -1}, Case{"bottom", {w / 2, h - 2}, 0, 1},
                        Case{"left", {1, h / 2}, -1, 0}, Case{"right", {w - 2, h / 2}, 1, 0}}) {
    view->CenterOnMapPixel(250, 250);
    GameView::ScrollState before;
    ASSERT_TRUE(m_app->View()->GetScrollState(&before));
    ASSERT_GT(before.y, before.minY);
    ASSERT_GT(before.x, before.minX);
    const QPoint cursor = frame->mapToGlobal(c.at);
    m_app->SetCursorSource([cursor] { return cursor; });
    m_app->RunIdleStep();
    GameView::ScrollState after;
    ASSERT_TRUE(m_app->View()->GetScrollState(&after));
    EXPECT_EQ(after.x < before.x ? -1 : after.x > before.x ? 1 : 0, c.dx) << c.edge;
    EXPECT_EQ(after.y < before.y ? -1 : after.y > before.y ? 1 : 0, c.dy) << c.edge;
  }
  m_app->SetCursorSource(nullptr);
}

}  // namespace
}  // namespace qor
