// The idle step's Auto Scroll: which way the view moves for a cursor near the
// main window's edges (the top edge as the other three: a maximised window's
// top is the screen's), and never beyond the scroll range.
#include <gtest/gtest.h>

#include "game/app/game_view.h"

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

}  // namespace
}  // namespace qor
