#include <gtest/gtest.h>

#include <QGuiApplication>
#include <filesystem>

#include "display/dc.h"
#include "model/equipment/range_ring.h"
#include "model/equipment/weapon.h"

namespace {

// A map drawn at one pixel per map unit, map y up, on a 100 x 100 view whose
// top-left corner shows the map point (originX, originY).
class FakeRingView : public qor::RangeRingView {
 public:
  bool MapToView(float x, float y, CPoint& view) const override {
    if (!hasElevation) return false;
    view = {static_cast<int>(x - originX), static_cast<int>(originY - y)};
    return true;
  }
  CRect GetClientRect() const override { return {0, 0, 100, 100}; }
  CPen* GetRangePen(int which) override { return which == 0 ? &first : &second; }
  CDC* AcquireDC() override {
    ++acquired;
    return dc;
  }
  void ReleaseDC(CDC* released) override {
    EXPECT_EQ(released, dc);
    ++releasedCount;
  }

  bool hasElevation = true;
  float originX = 0;
  float originY = 100;
  CPen first{PS_SOLID, 5, RGB(255, 0, 0)};
  CPen second{PS_SOLID, 1, RGB(0, 0, 255)};
  CDC* dc = nullptr;
  int acquired = 0;
  int releasedCount = 0;
};

TEST(WeaponRange, DrawnOnlyWhenTheRingMeetsTheView) {
  struct Case {
    const char* what;
    float x, y;
    int range;
    bool elevation;
    bool drawn;
  } cases[] = {
      {"inside", 50, 50, 20, true, true},
      {"over the left edge", 5, 50, 20, true, true},
      {"wholly left of the view", -30, 50, 20, true, false},
      {"wholly below the view", 50, -25, 20, true, false},
      {"touching the right edge only", 120, 50, 20, true, false},
      {"no elevation map", 50, 50, 20, false, false},
      {"no range", 50, 50, 0, true, false},
  };
  for (const Case& c : cases) {
    CDC dc;
    FakeRingView view;
    view.dc = &dc;
    view.hasElevation = c.elevation;
    CWeapon w;
    w.m_range = c.range;
    w.DrawRange(c.x, c.y, view);
    EXPECT_EQ(view.acquired, c.drawn ? 1 : 0) << c.what;
    EXPECT_EQ(view.releasedCount, view.acquired) << c.what;
  }
}

// Text needs the toolkit's application object, as it would in the game.
void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "qor_model_tests";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) static QGuiApplication app(argc, argv);
}

TEST(WeaponRange, RingAndLabelOnTheBackBuffer) {
  EnsureGuiApplication();
  CDC dc;
  CBitmap bitmap;
  if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&dc, 100, 100)) {
    GTEST_SKIP() << "the drawing layer cannot make pictures yet";
  }
  dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 100, 100, RGB(255, 255, 255));
  CPen keep(PS_SOLID, 1, RGB(0, 255, 0));
  dc.SelectObject(&keep);
  dc.SetTextColor(RGB(0, 255, 0));

  FakeRingView view;
  view.dc = &dc;
  CWeapon w;
  w.m_range = 30;
  w.DrawRange(50, 50, view);  // ring in (20, 20) .. (80, 80)

  std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
  bitmap.SavePng(std::string(QOR_TEST_OUTPUT_DIR) + "/weapon_range_ring.png");
  EXPECT_EQ(dc.GetPixel(50, 50), RGB(255, 255, 255));  // hollow
  // At the ring's right edge the second pen's line lies over the first's wider one.
  int red = 0;
  int blue = 0;
  for (int x = 72; x < 88; ++x) {
    red += dc.GetPixel(x, 50) == RGB(255, 0, 0) ? 1 : 0;
    blue += dc.GetPixel(x, 50) == RGB(0, 0, 255) ? 1 : 0;
  }
  EXPECT_GE(red, 2);
  EXPECT_GE(blue, 1);
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 255, 255));
  // The label "120mm sm..." in black, centred on the ring's top.
  int black = 0;
  for (int y = 10; y < 31; ++y) {
    for (int x = 20; x < 81; ++x) black += dc.GetPixel(x, y) == RGB(0, 0, 0) ? 1 : 0;
  }
  EXPECT_GT(black, 10);
  EXPECT_EQ(dc.GetCurrentPen()->GetColor(), RGB(0, 255, 0));  // put back
  EXPECT_EQ(dc.GetTextColor(), RGB(0, 255, 0));
}

}  // namespace
