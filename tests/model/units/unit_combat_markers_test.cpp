// A unit's combat and order markers drawn offscreen: suppression and MOPP
// frames, the speed line and hull arrow, the destroyed look, shot lines, the
// suppress area, lock, mounting and function markers and the unit disk.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/units/ucap_engineering.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/units/unit_drawing_test_base.h"

namespace {

using qor::testing::UnitDrawingScene;
using qor::testing::UnitDrawingTest;

using CombatMarkers = UnitDrawingTest;

// On side 0 the expected frames fit suppression divided by ten and capped at 9: 1 gives 0, 55
// gives 5, 100 and 250 both give 9. Side 1 expects frame 9 even at suppression 1, so its marker
// doesn't reveal the real level.
TEST_F(CombatMarkers, SuppressionAndMoppFrames) {
  const struct {
    int side, suppression, frame;
  } cases[] = {{0, 100, 9}, {0, 1, 0}, {0, 55, 5}, {0, 250, 9}, {1, 1, 9}, {2, 100, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.side << " " << c.suppression);
    auto tank = Make(0, 100, 50, c.side);
    tank->m_suppression = c.suppression;
    // The canvas is shared by the cases, so wipe it or a marker left by the previous case could
    // satisfy this one.
    Clear();
    tank->DrawSuppressionMarker(&db, &map);
    EXPECT_EQ(AtMap(100, 50), Frame(UnitDrawingScene::kSuppression, c.frame));
  }
  auto tank = Make(0, 100, 50);
  tank->m_mopp4 = 1;
  tank->m_moppDegradation = 0.5f;
  // Drawn without a Clear, on top of the last suppression marker at the same point, so the sampled
  // colour has to come from the MOPP marker.
  tank->DrawMoppMarker(&db, &map);
  EXPECT_EQ(AtMap(100, 50), Frame(UnitDrawingScene::kMopp, 4));
  auto enemy = Make(0, 100, 50, 1);
  enemy->m_mopp4 = 1;
  enemy->m_moppDegradation = 1.0f;
  // Needed because the check below expects bare background, and the friendly unit's marker still
  // covers this point.
  Clear();
  enemy->DrawMoppMarker(&db, &map);
  EXPECT_EQ(AtMap(100, 50), kWhite) << "only friendly units show MOPP";
}

// The arrow sits at the end of the speed line, which keeps a length of 10 at a standstill and
// reaches 20 at speed 12.
TEST_F(CombatMarkers, SpeedLineAndHullArrow) {
  const struct {
    float speed;
    int length;
  } cases[] = {{0.0f, 10}, {12.0f, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    auto tank = Make(0, 100, 50);
    // Headings are radians clockwise from north. Due east puts the whole offset on x, so the
    // arrow's centre must keep the unit's y.
    tank->m_heading = 1.5707964f;  // east
    tank->m_speed = c.speed;
    Clear();
    tank->DrawHullArrow(&map);
    const CPoint u = View(100, 50);
    // Asserted, not just expected, because the sprite is dereferenced on the next line.
    ASSERT_TRUE(tank->m_hullArrowValid);
    const CSprite& arrow = *tank->m_hullArrowSprite;
    // The sprite's position is its top left corner, so half the scaled size is added to get the
    // centre. At speed 12 that centre lies at u.x + 20.
    EXPECT_EQ(arrow.m_x + arrow.GetScaledWidth() / 2, u.x + c.length);
    EXPECT_EQ(arrow.m_y + arrow.GetScaledHeight() / 2, u.y);
    // One pixel east of the unit's centre lies on the line itself, which shows that it starts at
    // the unit and not at the arrow.
    EXPECT_EQ(At(u.x + 1, u.y), kLightBlue);
  }
  // Five degrees short of north and beyond, the arrow shows frame 0.
  auto tank = Make(0, 100, 50);
  tank->m_heading = 356.0f * 3.14159265f / 180.0f;
  tank->DrawHullArrow(&map);
  EXPECT_EQ(tank->m_hullArrowSprite->m_frame, 0);
  Save("hull_arrow");
}

TEST_F(CombatMarkers, DestroyedLook) {
  // The palette swap exchanges blue and red between sides 0 and 1, and turns side 2 from green to
  // orange.
  const struct {
    int side;
    bool swapped;
    const char* name;
  } cases[] = {{0, false, "Destroyed Unit Blue"},  {0, true, "Destroyed Unit Red"},
               {1, false, "Destroyed Unit Red"},   {1, true, "Destroyed Unit Blue"},
               {2, false, "Destroyed Unit Green"}, {2, true, "Destroyed Unit Orange"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag belongs to the app state and not to the unit. The last case leaves it true, so it
    // has to be set back before the vehicle pictures are checked below.
    fixture.app.State().paletteSwap = c.swapped;
    auto tank = Make(0, 100, 50, c.side);
    tank->m_destroyed = 1;
    Clear();
    // A first argument of 1 asks for the side's symbol; 0, used further down, asks for the
    // vehicle's own picture.
    tank->DrawDestroyedMarker(1, 1.0f, &db, &map);
    EXPECT_TRUE(tank->m_destroyedMarkerShown);
    EXPECT_EQ(AtMap(100, 50), List(c.name));
  }
  // Vehicle pictures: the vehicle's destroyed picture, else the side's,
  // which keeps its own frame whatever the heading.
  fixture.app.State().paletteSwap = false;
  auto tank = Make(0, 100, 50);
  tank->m_destroyed = 1;
  Clear();
  tank->DrawDestroyedMarker(0, 1.0f, &db, &map);
  EXPECT_EQ(AtMap(100, 50), Frame(UnitDrawingScene::kState, 4));
  const CSprite* look = tank->m_marker.get();
  tank->DrawDestroyedMarker(0, 1.0f, &db, &map);
  EXPECT_EQ(tank->m_marker.get(), look) << "the same look is reused";
  // Changes the shared vehicle record, so units of vehicle 0 drawn later in this test fall back
  // too. A new unit is made because the first one already holds a marker.
  db.GetVehicle(0)->m_destroyedGraphic = "Missing";
  auto plain = Make(0, 100, 50);
  plain->m_destroyed = 1;
  plain->m_heading = 3.0f;
  Clear();
  plain->DrawDestroyedMarker(0, 1.0f, &db, &map);
  EXPECT_EQ(AtMap(100, 50), List("Destroyed Unit Blue"));
  // Still aboard its carrier: nothing.
  auto carried = Make(0, 100, 50);
  carried->m_destroyed = 1;
  // The carrier alone must suppress the marker: the unit is destroyed and drawn with the same
  // arguments that gave a symbol above.
  carried->m_carrierUnit = 3;
  Clear();
  carried->DrawDestroyedMarker(1, 1.0f, &db, &map);
  EXPECT_EQ(Count(kWhite), 640 * 480);
}

// With the view's left edge at map x 20 and four pixels per unit, the shooter at 10 lands at (10 -
// 20) * 4 = -40 and the target at 190 lands at 680, past the 640 pixel width. Both ends are
// outside, yet the line crosses the view.
TEST_F(CombatMarkers, ShotLinesOffOneEdgeAreSkipped) {
  qor::testing::FakeUnits units;
  // Four view pixels per map unit, scrolled 20 map units east.
  map.Zoom(1, nullptr);
  map.Zoom(1, nullptr);
  map.ScrollToMapPixel(10, 0);
  auto target = Make(0, 190, 50, 1);
  // The key's last number is the side, and together the three must match the shooter's last target
  // fields or the lookup finds nothing.
  units.units[{0, 0, 1}] = target.get();
  auto shooter = Make(0, 10, 50);
  shooter->m_lastTargetUnit = 0;
  shooter->m_lastTargetArray = 0;
  shooter->m_lastTargetSide = 1;
  const CPoint a = View(10, 50), b = View(190, 50);
  ASSERT_LT(a.x, 0);
  ASSERT_GE(b.x, 640);
  shooter->DrawShotLine(&map, &units);
  Save("shot_line_across");
  // Both units have y 50, so the line is horizontal and passes through a.y at any x in between.
  EXPECT_EQ(At(300, a.y), kYellow) << "a line across the view is drawn";
  // Now the target is at (12 - 20) * 4 = -32, on the same side of the view as the shooter.
  target->m_x = 12;
  Clear();
  shooter->DrawShotLine(&map, &units);
  EXPECT_EQ(Count(kYellow), 0) << "both ends left of the view";
  target->m_x = 100;
  // No unit is stored under this number. The canvas has held no yellow since the last check, so it
  // needs no Clear.
  shooter->m_lastTargetUnit = 1;  // gone
  shooter->DrawShotLine(&map, &units);
  EXPECT_EQ(Count(kYellow), 0);
  shooter->m_lastTargetUnit = 0;
  shooter->DrawShotLine(&map, &units);
  // Sampled five pixels off the target's own point, where the yellow line ends, to see the target
  // marker.
  EXPECT_EQ(AtMap(100, 50, 0, -5), List("Shot Target Red"));
}

TEST_F(CombatMarkers, SuppressAreaNeedsEveryValue) {
  auto tank = Make(0, 40, 50);
  tank->m_suppressAreaSet = 1;
  tank->m_suppressX = 120;
  tank->m_suppressY = 50;
  tank->m_suppressRadius = 20;
  // The first argument holds order bits: 0x10000 is Suppress, and 0x2 is some other order that
  // must draw nothing even with a complete area set.
  tank->DrawSuppressArea(0x2, &map);
  EXPECT_EQ(Count(kLightGreen), 0) << "only for the Suppress order";
  tank->DrawSuppressArea(0x10000, &map);
  EXPECT_GT(Count(kLightGreen), 0);
  EXPECT_EQ(AtMap(120, 50), kWhite) << "an outline only";
  // A coordinate of -1 counts as unset. The flag, y and radius stay valid, so this value alone has
  // to stop the drawing.
  tank->m_suppressX = -1;
  Clear();
  tank->DrawSuppressArea(0x10000, &map);
  EXPECT_EQ(Count(kLightGreen), 0);
}

TEST_F(CombatMarkers, LockAndMountingMarkersAndTheUnitDisk) {
  // When several locks are set, setup wins over input and input over fire missions; each row names
  // the marker expected on top.
  const struct {
    int fm, input, setup;
    const char* top;
  } cases[] = {{1, 0, 0, "Locked FM Red"},
               {1, 1, 0, "Locked Input Red"},
               {1, 1, 1, "Locked Setup Red"},
               {0, 1, 0, "Locked Input Red"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    auto tank = Make(0, 100, 50);
    tank->m_lockedFireMissionsOnly = c.fm;
    tank->m_lockedNoPlayerInput = c.input;
    tank->m_lockedCantMoveAtSetup = c.setup;
    Clear();
    // Goes through the full Draw, so the lock marker must also end up above whatever else the unit
    // paints at its centre.
    tank->Draw(&db, &map, 0, 0, "", false);
    EXPECT_EQ(AtMap(100, 50), List(c.top));
  }
  auto boarding = Make(0, 100, 50);
  boarding->m_carrierUnit = 3;
  boarding->m_mountPending = 1;
  Clear();
  boarding->Draw(&db, &map, 0, 0, "", false);
  EXPECT_EQ(AtMap(100, 50), List("Vehicle Mounting Grey"));

  auto neutral = Make(0, 100, 50, 2);
  Clear();
  neutral->DrawUnitDisk(&db, &map);
  EXPECT_EQ(AtMap(100, 50), List("Graphic Unit Disk Green"));
  // The flag is set on the piece in the database list, not on the unit, so the same unit's next
  // disk turns orange. It covers the green one, hence no Clear.
  db.GetPieceList()->GetPiece(db.GetPieceList()->FindPiece("TankPic"))->SetEnemyPiece(true);
  neutral->DrawUnitDisk(&db, &map);
  EXPECT_EQ(AtMap(100, 50), List("Graphic Unit Disk Orange"));
}

TEST_F(CombatMarkers, FunctionMarkersForTheTestsAsked) {
  CUnitArray units;
  units.Add(Make(5, 60, 50));   // a mine layer halted at its node
  units.Add(Make(0, 140, 50));  // a tank
  // Relies on vehicle 5 listing its mine layer as the first capability. The pointer is into the
  // unit held by the array, so it stays usable while the array keeps that unit.
  auto* layer = static_cast<CUCapMineLayer*>(units.GetAt(0)->m_capabilities->GetAt(0));
  layer->m_minefieldsRemaining = 2;
  units.DrawFunctionMarkers(0x40, -99, -99, -99, &db, nullptr, &map, 0, "");
  EXPECT_EQ(Count(List("Function Unit Yellow")), 0) << "no smoke left anywhere";
  // The bits are alternatives: 0x40 asks for smoke and finds none, but 0x80 asks for minefields
  // and the layer has two, which is enough. The tank meets neither.
  units.DrawFunctionMarkers(0x40 | 0x80, -99, -99, -99, &db, nullptr, &map, 0, "");
  EXPECT_EQ(AtMap(60, 50), List("Function Unit Yellow"));
  EXPECT_EQ(AtMap(140, 50), kWhite);
  // With no minefields left the layer fails 0x80 as well, and the two further bits asked for below
  // don't match it either.
  layer->m_minefieldsRemaining = 0;
  Clear();
  units.DrawFunctionMarkers(0x80 | 0x20 | 0x100, -99, -99, -99, &db, nullptr, &map, 0, "");
  EXPECT_EQ(Count(List("Function Unit Yellow")), 0);
}

}  // namespace
