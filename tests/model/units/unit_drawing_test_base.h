/*
 * Gives drawing tests a ready stage and the means to read back what was painted on it. SetUp joins
 * the screen, the two-vehicle database, the scene and the loaded map, then fixes the zoom and
 * whitens the back buffer. A test makes units, draws them, and checks pixels through the map's own
 * view conversion or by counting a colour over the whole buffer.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "display/screen.h"
#include "display/surface.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/piece_array.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_drawing_fixtures.h"

namespace qor::testing {

// Units drawn on the small map's view at one view pixel per map unit (not
// scrolled) into a 640 x 480 back buffer cleared to white.
class UnitDrawingTest : public ::testing::Test {
 protected:
  static constexpr COLORREF kWhite = RGB(255, 255, 255);
  // The light pens of the map's pairs and the detection lines' colours.
  static constexpr COLORREF kLightRed = RGB(255, 128, 128);
  static constexpr COLORREF kLightGreen = RGB(128, 255, 128);
  static constexpr COLORREF kLightBlue = RGB(128, 128, 255);
  static constexpr COLORREF kYellow = RGB(255, 255, 0);
  static constexpr COLORREF kRed = RGB(255, 0, 0);

  void SetUp() override {
    // A failed ASSERT leaves SetUp at once; GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(fixture.loaded);
    ASSERT_TRUE(screen.Create(640, 480));
    fixture.app.SetScreen(&screen);
    scene = std::make_unique<UnitDrawingScene>(fixture);
    ASSERT_TRUE(scene->loaded);
    ASSERT_EQ(map.LoadFile("small.gmp"), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);
    ZoomToOnePixelPerUnit();
    Clear();
  }
  void TearDown() override { fixture.app.SetScreen(nullptr); }

  // Two view pixels per map-bitmap pixel of 20 m, not scrolled.
  void ZoomToOnePixelPerUnit() {
    map.Zoom(-88, nullptr);
    map.Zoom(1, nullptr);
    map.ScrollToMapPixel(0, 0);
    ASSERT_FLOAT_EQ(map.GetZoomFactor(), 2.0f);
  }
  // The vehicle indexes the fixture's list: 0 is "Tank", 1 is "Team". The caller owns the unit.
  std::unique_ptr<CUnit> Make(int vehicle, float x, float y, int side = 0) {
    auto unit = std::make_unique<CUnit>(&db, vehicle);
    unit->m_x = x;
    unit->m_y = y;
    unit->m_side = side;
    return unit;
  }
  // Call between two drawings in one test, or Count adds up the pixels of both.
  void Clear() { screen.GetBackBuffer()->Fill(kWhite); }
  COLORREF At(int x, int y) const { return screen.GetBackBuffer()->GetPixel(x, y); }
  CPoint View(float x, float y) const {
    CPoint p;
    map.MapToView(x, y, &p.x, &p.y);
    return p;
  }
  // The offsets are view pixels added after the conversion: where View gives (100, 50), dx 3 reads
  // (103, 50).
  COLORREF AtMap(float x, float y, int dx = 0, int dy = 0) const {
    const CPoint p = View(x, y);
    return At(p.x + dx, p.y + dy);
  }
  // Only exact matches count, so a blended edge pixel is left out.
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < screen.GetHeight(); ++y) {
      for (int x = 0; x < screen.GetWidth(); ++x) n += At(x, y) == c ? 1 : 0;
    }
    return n;
  }
  void Save(const std::string& name) const {
    std::filesystem::create_directories(QOR_TEST_OUTPUT_DIR);
    screen.GetBackBuffer()->SavePng(std::string(QOR_TEST_OUTPUT_DIR) + "/units_" + name + ".png");
  }
  static COLORREF List(const std::string& name) { return UnitDrawingScene::ListColour(name); }
  static COLORREF Frame(int piece, int frame) { return UnitDrawingScene::FrameColour(piece, frame); }

  CScreen screen;  // outlives every picture
  // Declared before db and scene, which are initialised from it; members are destroyed in reverse,
  // so scene goes first.
  TwoVehicleDatabase fixture;
  CQorDatabase& db = fixture.db;
  std::unique_ptr<UnitDrawingScene> scene;
  CQorGameMap map;
};

}  // namespace qor::testing
