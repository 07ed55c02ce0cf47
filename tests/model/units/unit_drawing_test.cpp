// Units drawn offscreen: the marker turned to the heading, its state
// pictures, the symbol display, standing-order markers, scales of attached
// markers, range rings, engagement limits, dug-in rings, detection lines and
// the unit list's hit tests. The pictures go to the test output.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "display/sprite.h"
#include "display/sprite_sheet.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/vcap_engineering.h"
#include "model/forces/task_org.h"
#include "model/forces/task_org_array.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_drawing_support.h"
#include "tests/model/units/unit_drawing_test_base.h"

namespace {

using qor::testing::UnitDrawingScene;
using qor::testing::UnitDrawingTest;

// One mil in radians, with 6400 mils to the full circle: 1600 * kMil is a quarter turn, about
// 1.5708.
constexpr float kMil = 0.0009817477f;

// Helpers that probe single points of the drawn picture. Expected places are worked out in map
// units and converted by View, and the colours come from the scene.
class UnitMarkerDrawing : public UnitDrawingTest {
 protected:
  // Whether the colour lies within `r` pixels of the view point.
  bool Near(CPoint p, COLORREF c, int r = 1) const {
    // Checks a square of 2r + 1 pixels a side, 9 pixels for r = 1 and 25 for r = 2. The slack
    // absorbs rounding of thin lines and rings; the colour itself must match exactly.
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (At(p.x + dx, p.y + dy) == c) return true;
      }
    }
    return false;
  }
  // The view point `d` map units from the unit toward `mils`.
  CPoint Toward(const CUnit& u, int mils, float d) const {
    // Angles run clockwise from the +y direction, hence sine for x and cosine for y. From (100,
    // 50), 1600 mils and 30 units lead to (130, 50).
    const float a = float(mils) * kMil;
    return View(u.m_x + d * std::sin(a), u.m_y + d * std::cos(a));
  }
  void Draw(CUnit& u, int toggleBit = 0, int flags = 0, bool unidentified = false) {
    u.Draw(&db, &map, toggleBit, flags, "", unidentified);
  }
  // Looked up by name, so it is the piece shared by the scene's vehicles; a flag set on it lasts
  // for later units of the same test.
  CPiece* TankPiece() const { return db.GetPieceList()->GetPiece(db.GetPieceList()->FindPiece("TankPic")); }
};

// 36 frames make steps of 10 degrees, taken to the nearest and wrapped. 6.2 rad is 355.2 degrees,
// which rounds to step 36 and so to frame 0; 1.0 rad is 57.3 degrees, which gives frame 6.
TEST_F(UnitMarkerDrawing, MarkerTurnsWithTheHeading) {
  const struct {
    float heading;
    int frame;
  } cases[] = {{6.2f, 0}, {3.1416f, 18}, {1.0f, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    auto tank = Make(0, 100, 50);
    tank->m_heading = c.heading;
    // Wipes the previous case, so the pixel read below can only come from this drawing.
    Clear();
    Draw(*tank);
    EXPECT_EQ(tank->m_marker->m_frame, c.frame);
    EXPECT_EQ(AtMap(100, 50), Frame(UnitDrawingScene::kTankPic, c.frame));
  }
  Save("heading");
}

// The size column shows the two limits passed in: 300 and 400 pixels give the upper one, 30 pixels
// the lower. For the narrow picture the function marker is expected at 0.5 but the task
// organisation marker at 0.25, so the two scales must stay separate.
TEST_F(UnitMarkerDrawing, AttachedMarkerScalesFollowTheVehiclePicture) {
  const struct {
    const char* piece;
    float taskOrg, function, size;
  } cases[] = {
      {"Wide300", 1.25f, 1.25f, 1.25f}, {"Wide400", 1.25f, 1.25f, 1.25f}, {"Wide30", 0.25f, 0.5f, 0.25f}};
  // Stands in for a real entry and records the scale it is handed. The start value -1 is no
  // expected scale, so a call that never arrives fails the check.
  struct Entry : CTaskOrg {
    void DrawMarker(float, float, CQorGameMap*, bool, float scale) override { seen = scale; }
    float seen = -1.0f;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.piece);
    // The picture is changed before Make, so the unit is created with the width under test.
    db.GetVehicle(0)->m_pieceGraphic = c.piece;
    auto tank = Make(0, 100, 50);
    EXPECT_FLOAT_EQ(tank->GetAttachedMarkerScale(&db, 0.25f, 1.25f), c.size);
    Entry entry;
    tank->DrawTaskOrgMarker(&db, &map, &entry);
    EXPECT_FLOAT_EQ(entry.seen, c.taskOrg);
    // The test keeps ownership: DrawFunctionMarker gets a plain pointer, and the scale it leaves
    // on the sprite is read afterwards.
    auto sprite = qor::unit_drawing::MarkerCellSprite("Function Unit Yellow");
    tank->DrawFunctionMarker(&db, &map, sprite.get());
    EXPECT_FLOAT_EQ(sprite->m_scale, c.function);
  }
}

TEST_F(UnitMarkerDrawing, OpenCarrierPictureStaysUntilTheCarrierCloses) {
  auto tank = Make(0, 100, 50);
  auto* pc = static_cast<CUCapPersonnelCarrier*>(tank->m_capabilities->FindCapability(0x4));
  // Opening the carrier is a state of the unit, while the picture for it, "OpenPic", is named by
  // the vehicle's capability.
  pc->m_open = 1;
  Draw(*tank);
  EXPECT_TRUE(tank->m_openCarrierMarkerShown);
  EXPECT_EQ(AtMap(100, 50), Frame(UnitDrawingScene::kState, 0));
  // Kept for its address alone: an equal pointer after the second drawing shows that the sprite
  // object was reused.
  const CSprite* open = tank->m_marker.get();
  Draw(*tank);
  EXPECT_EQ(tank->m_marker.get(), open) << "an open carrier shown open is not rebuilt";
  pc->m_open = 0;
  Clear();
  Draw(*tank);
  EXPECT_FALSE(tank->m_openCarrierMarkerShown);
  // Closing brings back the picture that turns with the heading, here at frame 0.
  EXPECT_EQ(AtMap(100, 50), Frame(UnitDrawingScene::kTankPic, 0));
}

TEST_F(UnitMarkerDrawing, LoadedCarrierShowsItsLoadAgainAfterAnUnidentifiedDrawing) {
  auto carrier = Make(2, 100, 50);
  auto* vc = static_cast<CUCapVehicleCarrier*>(carrier->m_capabilities->FindCapability(0x10000));
  // One carried entry is enough to count as loaded; the drawing then takes "LoadedPic", frame 1 of
  // kState.
  vc->m_carried.Add(std::make_unique<CCarriedUnit>(0, 0, 0));
  Draw(*carrier);
  EXPECT_TRUE(carrier->m_loadedCarrierMarkerShown);
  // The unidentified picture replaces the loaded one although the load has not changed. The next
  // drawing must therefore notice that another picture is showing and put the loaded one back.
  Draw(*carrier, 0, 0, true);
  EXPECT_TRUE(carrier->m_unidentifiedMarkerShown);
  EXPECT_EQ(AtMap(100, 50), Frame(UnitDrawingScene::kUnknown, 0));
  Draw(*carrier);
  EXPECT_TRUE(carrier->m_loadedCarrierMarkerShown);
  // The pixel is checked besides the flag, since the flag alone could be set while the old picture
  // still stands.
  EXPECT_EQ(AtMap(100, 50), Frame(UnitDrawingScene::kState, 1));
}

// The radii come from the vehicle's capability, 30 for the range and 10 for the mine width. One
// map unit is one pixel here, so they are added straight to the view point.
TEST_F(UnitMarkerDrawing, MineLayerDrawsItsRangeAndMineWidthRings) {
  auto layer = Make(5, 100, 50);
  const CPoint u = View(100, 50);
  layer->DrawRangeRing(0x4000, &map, &db, -99.0f);
  Save("mine_layer_rings");
  EXPECT_TRUE(Near({u.x + 30, u.y}, kLightBlue, 2));
  EXPECT_TRUE(Near({u.x + 10, u.y}, kLightBlue, 2));
  // Changes the shared vehicle, not the unit, and the same unit follows it at its next drawing.
  // Without the minimum range the inner ring must be gone.
  static_cast<CVCapMineLayer*>(db.GetVehicle(5)->m_capabilities->GetAt(0))->m_useMinRange = 0;
  // Needed for the negative check below, as the inner ring of the first drawing would otherwise
  // still be in the picture.
  Clear();
  layer->DrawRangeRing(0x4000, &map, &db, -99.0f);
  EXPECT_TRUE(Near({u.x + 30, u.y}, kLightBlue, 2));
  EXPECT_FALSE(Near({u.x + 10, u.y}, kLightBlue, 2));
}

TEST_F(UnitMarkerDrawing, EngagementLimits) {
  const CVehicle* vehicle = db.GetVehicle(0);
  // Sector centres by integer halving, across north and not.
  const struct { int left, right, centre; } sectors[] = {{6000, 600, 100}, {1000, 2001, 1500}};
  for (const auto& s : sectors) {
    SCOPED_TRACE(s.centre);
    auto tank = Make(0, 100, 50);
    tank->SetEngagementLimits(false, -99, true, s.left, s.right);
    Clear();
    tank->DrawEngagementLimits(&map, 20);
    EXPECT_TRUE(Near(Toward(*tank, s.centre, 30), kLightRed, 2));
    // No range: the edges run twice the view range.
    EXPECT_TRUE(Near(Toward(*tank, s.left, 38), kLightGreen, 2));
    EXPECT_TRUE(Near(Toward(*tank, s.right, 38), kLightGreen, 2));
    // With a view range of 20 the edges end at 40. The probes at 38 lie just inside the end, and
    // this one at 44 lies beyond it even with one pixel of slack.
    EXPECT_FALSE(Near(Toward(*tank, s.right, 44), kLightGreen, 1));
  }
  Save("sector");
  auto ranged = Make(0, 100, 50);
  ranged->SetEngagementLimits(true, 30, false, -99, -99);
  Clear();
  // Drawn first and then wiped, so that the checks below see just what DrawEngagementLimits adds.
  ranged->DrawLineOfSight(&db, &map, true, true, false);
  Clear();
  ranged->DrawEngagementLimits(&map, vehicle->m_viewRange);
  // The set range of 30 decides the arc, not the view range of 40 passed in. It is probed at 1600
  // and 4800 mils, to both sides of the unit.
  EXPECT_TRUE(Near(Toward(*ranged, 1600, 30), kLightGreen, 2));
  EXPECT_TRUE(Near(Toward(*ranged, 4800, 30), kLightGreen, 2));
  EXPECT_EQ(Count(kLightRed), 0) << "a range alone has no centre line";
  auto none = Make(0, 100, 50);
  Clear();
  none->DrawEngagementLimits(&map, 20);
  // A cleared view is white all over, so a single drawn pixel would fail this.
  EXPECT_EQ(Count(kWhite), 640 * 480);
}

// Side 1 is red while the player does not command the enemy; when he does, sides 0 and 2 are red
// and side 1 turns green. Side 2 goes with side 0 in both cases.
TEST_F(UnitMarkerDrawing, DugInRingRedForThePlayersOpponent) {
  const struct {
    int side;
    bool commandsEnemy, red;
  } cases[] = {{1, false, true}, {0, false, false}, {2, false, false},
               {0, true, true},  {2, true, true},   {1, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.side << " " << c.commandsEnemy);
    fixture.app.State().playerCommandsEnemy = c.commandsEnemy;
    auto tank = Make(0, 100, 50, c.side);
    tank->m_dugIn = 1;
    // -99 means no hole, and being dug in is not enough without one. Index 0 below is a valid
    // hole, so a test for zero would be wrong here.
    tank->m_holeIndex = -99;
    Clear();
    EXPECT_FALSE(tank->DrawDugInMarker(&map)) << "no hole, no ring";
    tank->m_holeIndex = 0;
    EXPECT_TRUE(tank->DrawDugInMarker(&map));
    const CPoint u = View(100, 50);
    // The ring is about 5 pixels in radius. Both colours are probed, so a ring drawn in the wrong
    // one or in both fails.
    EXPECT_EQ(Near({u.x + 5, u.y}, kLightRed, 2), c.red);
    EXPECT_EQ(Near({u.x + 5, u.y}, kLightGreen, 2), !c.red);
  }
}

TEST_F(UnitMarkerDrawing, DetectionLinesYellowWhileUnidentified) {
  qor::testing::FakeUnits units;
  auto observer = Make(0, 40, 50);
  auto seen = Make(1, 140, 50, 1);
  // The key has the same three numbers as the CUnitRef added below, which is how the observer's
  // detection finds the unit. The table holds a plain pointer, so seen must outlive it.
  units.units[{3, 0, 1}] = seen.get();
  observer->m_detections->Add(std::make_unique<CUnitRef>(3, 0, 1));
  observer->m_detections->Add(std::make_unique<CUnitRef>(4, 0, 1));  // gone
  // The flag belongs to the observer's detection entry, not to the detected unit.
  observer->m_detections->GetAt(0)->m_unidentified = 1;
  observer->DrawDetectionLines(&units, &map);
  // (90, 50) is halfway between the two units at x = 40 and x = 140, clear of both ends of the
  // line.
  EXPECT_EQ(AtMap(90, 50), kYellow);
  observer->m_detections->GetAt(0)->m_unidentified = 0;
  Clear();
  observer->DrawDetectionLines(&units, &map);
  EXPECT_EQ(AtMap(90, 50), kRed);
}

// The piece's enemy flag decides between friendly and enemy symbols, and the side picks the
// neutral ones: side 1 without the flag still shows "Friendly Vehicle". A symbol set by a rule for
// the side goes before both.
TEST_F(UnitMarkerDrawing, SymbolDisplayShowsTheSidesVehicleSymbol) {
  const struct {
    int side;
    bool flagged;
    std::string rule, symbol;
  } cases[] = {{0, false, "", "Friendly Vehicle"},     {1, false, "", "Friendly Vehicle"},
               {1, true, "", "Enemy Vehicle"},         {2, false, "", "Friendly Neutral Vehicle"},
               {2, true, "", "Enemy Neutral Vehicle"}, {1, true, "Rule Vehicle", "Rule Vehicle"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol + " " + std::to_string(c.side));
    // The piece is shared, so each case sets the flag anew instead of relying on the one before.
    TankPiece()->SetEnemyPiece(c.flagged);
    fixture.app.forceVehicleSymbol[c.side] = c.rule;
    auto tank = Make(0, 100, 50, c.side);
    tank->SetSymbolMode(true, &db, "");
    ASSERT_TRUE(tank->m_symbolSpriteValid);
    // The symbol is already chosen here, before any drawing, so the flag and the rule have to be
    // set ahead of SetSymbolMode.
    EXPECT_EQ(tank->m_symbolSprite->m_frame, UnitDrawingScene::Cell(c.symbol));
    Clear();
    Draw(*tank);
    EXPECT_EQ(AtMap(100, 50), List(c.symbol));
  }
  // The marker shows the symbol piece; another symbol of the element wins.
  auto tank = Make(0, 100, 50);
  tank->SetSymbolMode(true, &db, "Other Symbol");
  EXPECT_EQ(tank->m_marker->m_frame, 1);
  tank->SetSymbolMode(false, &db, "");
  EXPECT_FALSE(tank->m_symbolMode);
  // 150 is the cell width of "TankPic" against 16 for the symbols, which proves that the vehicle
  // picture is back.
  EXPECT_EQ(tank->m_marker->GetSheet()->GetCellWidth(), 150);
}

TEST_F(UnitMarkerDrawing, StandingOrderMarkers) {
  const struct {
    int bit;
    const char* name;
  } markers[] = {{0x1, "Stop Red"},
                 {0x2, "Hold Fire Red"},
                 {0x4, "Defilade Grey"},
                 {0x8, "Sprint Purple"},
                 {0x20, "Smoke Grey"},
                 {0x40, "Radiate Red"},
                 {0x80, "Max Range Blue"},
                 {0x100, "Field Of Fire Blue"},
                 {0x200, "March Speed Green"},
                 {0x400, "Hide On Contact Grey"},
                 {0x800, "Engage On Contact Black"},
                 {0x1000, "Bypass Obastacles Green"},
                 {0x2000, "Dismount On Contact Grey"},
                 {0x4000, "Do Not Emplace Blue"},
                 {0x10000, "Suppress Yellow"}};
  for (const auto& m : markers) {
    int position = -1;
    // Piece 0 is "Unit Markers", the first one the scene adds, and the cell comes back through the
    // pointer. Five of these bits, 0x1, 0x20, 0x40, 0x2000 and 0x4000, are tested by this lookup
    // alone and are not drawn below.
    EXPECT_EQ(CUnit::GetToggleMarkerPiece(m.bit, &position), 0) << m.name;
    EXPECT_EQ(position, UnitDrawingScene::Cell(m.name)) << m.name;
  }
  int position = -1;
  // These two bits have no marker, which is reported as -1.
  EXPECT_EQ(CUnit::GetToggleMarkerPiece(0x10, &position), -1);
  EXPECT_EQ(CUnit::GetToggleMarkerPiece(0x8000, &position), -1);

  // Orders a unit holds by its own fields, drawn over the marker while on.
  auto tank = Make(0, 100, 50);
  // Holds pointers into this one unit, so the same tank must live through the whole loop.
  const struct {
    int bit;
    int* field;
    const char* name;
  } held[] = {{0x2, &tank->m_holdFire, "Hold Fire Red"},
              {0x4, &tank->m_defilade, "Defilade Grey"},
              {0x8, &tank->m_sprint, "Sprint Purple"},
              {0x80, &tank->m_maxEngageRangeSet, "Max Range Blue"},
              {0x100, &tank->m_fieldOfFireSet, "Field Of Fire Blue"},
              {0x200, &tank->m_marchSpeedSet, "March Speed Green"},
              {0x400, &tank->m_hideOnContact, "Hide On Contact Grey"},
              {0x800, &tank->m_engageOnContact, "Engage On Contact Black"},
              {0x1000, &tank->m_bypassObstacles, "Bypass Obastacles Green"},
              {0x10000, &tank->m_suppressAreaSet, "Suppress Yellow"}};
  // Each order is drawn off, then on, and reset at the end, so the next case starts with no order
  // held. The bit chooses which order to display; the field says whether the unit holds it.
  for (const auto& h : held) {
    SCOPED_TRACE(h.name);
    Clear();
    Draw(*tank, h.bit);
    EXPECT_EQ(AtMap(100, 50), Frame(UnitDrawingScene::kTankPic, 0)) << "off: no marker";
    *h.field = 1;
    Clear();
    Draw(*tank, h.bit);
    EXPECT_EQ(tank->m_toggleBit, h.bit);
    EXPECT_EQ(AtMap(100, 50), List(h.name));
    *h.field = 0;
  }
  // Only a friendly unit shows it.
  auto enemy = Make(0, 100, 50, 1);
  // The order is held and its bit displayed, so the side is the one thing that keeps the marker
  // away.
  enemy->m_holdFire = 1;
  Clear();
  Draw(*enemy, 0x2);
  EXPECT_FALSE(enemy->m_toggleSpriteValid);

  // Without the marker pieces the picture is not found.
  qor::SetMarkerPieces(std::make_unique<CPieceArray>());
  // -99 says that the bit has a marker but its picture is missing, unlike the -1 above. This comes
  // last because the emptied set would spoil the drawings before it.
  EXPECT_EQ(CUnit::GetToggleMarkerPiece(0x2, &position), -99);
}

TEST_F(UnitMarkerDrawing, ListHitTests) {
  CUnitArray units;
  units.Add(Make(0, 100, 50));
  units.Add(Make(0, 102, 50));
  // Lies between the two units and inside both markers, so the result shows which of them is
  // preferred.
  const CPoint p = View(101, 50);
  EXPECT_EQ(units.HitTest(p.x, p.y, false), -99) << "never drawn on a map: nothing is hit";
  units.DrawUnits(&map, &db, 0, 0, nullptr, 0, 0);
  // Where markers overlap, the unit with the higher index is hit.
  EXPECT_EQ(units.HitTest(p.x, p.y, false), 1);
  units.GetAt(1)->m_destroyed = 1;
  units.DrawDestroyedMarkers(0, 1.0f, &db, &map);
  // With false the destroyed unit is passed over and the one beneath it is found.
  EXPECT_EQ(units.HitTest(p.x, p.y, false), 0);
  EXPECT_EQ(units.HitTest(p.x, p.y, true), 1);
  // Aboard a carrier: never.
  units.GetAt(0)->m_carrierUnit = 1;
  units.GetAt(0)->m_carrierArray = 0;
  units.GetAt(0)->m_carrierSide = 0;
  EXPECT_EQ(units.HitTest(p.x, p.y, false), -99);
  EXPECT_EQ(units.HitTest(p.x, p.y, true), 1);
  // The result is an empty list, not null, when nothing can be picked.
  auto list = units.BuildTaskOrgAt(p.x, p.y, 0, 0);
  EXPECT_EQ(list->GetSize(), 0) << "destroyed and carried units are not picked";
  units.GetAt(1)->m_destroyed = 0;
  // Restoring this one field is enough to make the unit free again; the other two carrier fields
  // stay at 0.
  units.GetAt(0)->m_carrierUnit = -99;
  units.DrawUnits(&map, &db, 0, 0, nullptr, 0, 0);
  list = units.BuildTaskOrgAt(p.x, p.y, 1, 0);
  // Unlike HitTest, which gives one index, this collects both units under the point.
  EXPECT_EQ(list->GetSize(), 2);
  // The side is the one passed in the call.
  EXPECT_EQ(list->m_side, 1);
}

}  // namespace
