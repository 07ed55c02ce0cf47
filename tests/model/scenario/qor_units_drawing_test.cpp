// What the player sees of the units component: hit tests through the
// friendly side's contact lists, data tips and their colours, the overview
// map's dots, the side-colour swap and the report of undefined vehicles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/dc.h"
#include "display/gdi_objects.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit_array.h"
#include "tests/model/units/unit_drawing_test_base.h"

namespace qor::testing {
namespace {

// Puts one or two units per side on a map, then checks what CQorUnits reports at chosen points, in
// tips, on the overview picture and about undefined vehicles. Sides are numbers throughout: 0
// friendly, 1 enemy, 2 neutral. Drawing the lists places the markers, so it has to come before a
// hit test. A live enemy or neutral unit stays hidden until See adds a contact for it, while
// friendly and destroyed units need none. The palette swap is shared application state, which the
// tests set through the fixture.
constexpr COLORREF kTipBackground = RGB(255, 255, 225);

// A friendly tank at (100, 100), an enemy plan holding a tank at the same
// spot and one at (200, 100), and a neutral tank at (300, 100); every marker
// placed by drawing its list, so that each is under its point.
class UnitsOnTheMap : public UnitDrawingTest {
 protected:
  // The base class is set up first because the units and markers made here rely on its map,
  // database and helpers.
  void SetUp() override {
    UnitDrawingTest::SetUp();
    auto friendly = std::make_unique<CUnitArray>();
    friendly->Add(Make(0, 100, 100, 0));
    // The name is what makes this tip read "F0, Tank"; the tanks left unnamed show "Tank" alone.
    friendly->GetUnit(0)->m_name = "F0";
    units.SetFriendlyUnits(std::move(friendly));
    auto enemy = std::make_unique<CUnitArray>();
    enemy->Add(Make(0, 100, 100, 1));
    enemy->Add(Make(0, 200, 100, 1));
    units.AddPlan(1, std::move(enemy), "e.unt");
    auto neutral = std::make_unique<CUnitArray>();
    neutral->Add(Make(0, 300, 100, 2));
    units.AddPlan(2, std::move(neutral), "n.unt");
    PlaceMarkers();
  }
  // Draws plan 0 of each side. Call it again after changing a unit's state, so that its marker is
  // placed for the new state.
  void PlaceMarkers() {
    units.GetFriendlyUnits()->DrawUnits(&map, &db, 0, 0, nullptr, 0, 0);
    units.GetPlan(1, 0)->DrawUnits(&map, &db, 0, 1, nullptr, 0, 0);
    units.GetPlan(2, 0)->DrawUnits(&map, &db, 0, 2, nullptr, 0, 0);
  }
  // Adds a contact for a unit of plan 0 to the given side's contact list, which is what opens a
  // live unit of that side to the hit tests and tips.
  void See(int side, int index, bool unidentified = false) {
    auto contact = std::make_unique<CUnitRef>(index, 0, side);
    contact->m_unidentified = unidentified ? 1 : 0;
    units.GetSideContacts(side)->Add(std::move(contact));
  }
  // Takes map coordinates and converts them to view coordinates first. Callers set the colour to 0
  // beforehand, so a background result shows that it was written even when the text is empty.
  std::string Tip(float x, float y, COLORREF* colour, bool friendly = true) {
    const CPoint p = View(x, y);
    return units.GetUnitTipText(p.x, p.y, &db, friendly, false, false, colour);
  }
  // The side works both ways: going in, -1 searches every side and 0, 1 or 2 limits the search;
  // coming out, it holds the side of the hit. The result is the unit's index, or -99 for no hit.
  int Find(float x, float y, int* plan, int* side, bool friendly, bool unidentified) {
    const CPoint p = View(x, y);
    return units.FindUnitAtPoint(p.x, p.y, plan, side, friendly, unidentified);
  }

  CQorUnits units;
};

TEST_F(UnitsOnTheMap, UndetectedEnemyIsHiddenButCounted) {
  int plan = -1;
  int side = 1;
  EXPECT_EQ(Find(200, 100, &plan, &side, true, true), -99);
  const CPoint p = View(200, 100);
  EXPECT_TRUE(units.FindUnitsAtPoint(p.x, p.y)->IsEmpty());
  COLORREF colour = 0;
  EXPECT_EQ(Tip(200, 100, &colour), "");
  EXPECT_EQ(colour, kTipBackground);
  // Counting reads the unit list and not the contacts. The rectangle spans x 190 to 210, so the
  // enemy at x 200 counts and the one at x 100 does not.
  EXPECT_EQ(units.CountUnitsInRect(1, {190, 90, 210, 110}), 1);

  See(1, 1);
  // Reset because side still holds the limit given to the previous search.
  side = -1;
  EXPECT_EQ(Find(200, 100, &plan, &side, true, true), 1);
  EXPECT_EQ(plan, 0);
  EXPECT_EQ(side, 1);
  std::unique_ptr<CTaskOrgArray> hits = units.FindUnitsAtPoint(p.x, p.y);
  ASSERT_EQ(hits->GetSize(), 1);
  EXPECT_EQ(hits->m_side, 1);
  EXPECT_EQ(hits->GetAt(0)->m_unitIndex, 1);
  // A search of the neutral side alone does not reach it.
  side = 2;
  EXPECT_EQ(Find(200, 100, &plan, &side, true, true), -99);
}

TEST_F(UnitsOnTheMap, UnidentifiedContactsAreLabelledButNotSelected) {
  See(2, 0, true);
  int plan = -1;
  int side = -1;
  EXPECT_EQ(Find(300, 100, &plan, &side, true, false), -99);
  // Side is not reset after the miss above, so that miss must leave it open to the neutral side
  // for this search to succeed.
  EXPECT_EQ(Find(300, 100, &plan, &side, true, true), 0);
  EXPECT_EQ(side, 2);
  COLORREF colour = 0;
  // The label comes from the vehicle's own unidentified name and replaces "Tank".
  EXPECT_EQ(Tip(300, 100, &colour), db.GetVehicle(0)->GetUnidentifiedName());
  EXPECT_EQ(colour, kTipBackground) << "an unidentified contact keeps the background";
  const CPoint p = View(300, 100);
  EXPECT_TRUE(units.FindUnitsAtPoint(p.x, p.y)->IsEmpty());
}

TEST_F(UnitsOnTheMap, FriendlyUnitsWinWhereAContactIsAlsoHit) {
  // Enemy 0 stands on the same spot as the friendly tank, so this contact makes two candidates for
  // one point.
  See(1, 0);
  const CPoint p = View(100, 100);
  std::unique_ptr<CTaskOrgArray> hits = units.FindUnitsAtPoint(p.x, p.y);
  ASSERT_EQ(hits->GetSize(), 1);
  EXPECT_EQ(hits->m_side, 0);
  // The single hit test asks the contacts first.
  int plan = -1;
  int side = -1;
  EXPECT_EQ(Find(100, 100, &plan, &side, true, true), 0);
  EXPECT_EQ(side, 1);
  side = 0;
  EXPECT_EQ(Find(100, 100, &plan, &side, true, true), 0);
  EXPECT_EQ(side, 0);
  side = 0;
  // Side 0 limits the search to friendly units and the flag then leaves them out, so even the
  // enemy contact at this point gives no hit.
  EXPECT_EQ(Find(100, 100, &plan, &side, false, true), -99) << "friendly units not included";
}

TEST_F(UnitsOnTheMap, TipTextsAndColoursDefaultAndSwapped) {
  See(1, 1);
  See(2, 0);
  const struct {
    float x;
    bool swapped;
    std::string text;
    COLORREF colour;
  } cases[] = {
      {100, false, "F0, Tank", RGB(128, 128, 255)}, {200, false, "Tank", RGB(255, 128, 128)},
      {300, false, "Tank", RGB(128, 255, 128)},     {100, true, "F0, Tank", RGB(255, 128, 128)},
      {200, true, "Tank", RGB(128, 128, 255)},      {300, true, "Tank", RGB(255, 255, 128)},
  };
  // The swap exchanges the blue and red tints of the friendly and enemy sides and turns the
  // neutral green to yellow; the texts stay the same.
  for (const auto& c : cases) {
    fixture.app.State().paletteSwap = c.swapped;
    COLORREF colour = 0;
    EXPECT_EQ(Tip(c.x, 100, &colour), c.text) << c.x << " " << c.swapped;
    EXPECT_EQ(colour, c.colour) << c.x << " " << c.swapped;
  }
  fixture.app.State().paletteSwap = false;
  // The force colour rule's colour wins.
  units.SetForceColourRule(1, 4, RGB(1, 2, 3));
  COLORREF colour = 0;
  EXPECT_EQ(Tip(200, 100, &colour), "Tank");
  EXPECT_EQ(colour, RGB(1, 2, 3));
  // Enemy 0 also stands here but was never seen, so nothing is left to describe.
  EXPECT_EQ(Tip(100, 100, &colour, false), "") << "friendly units not included";
}

TEST_F(UnitsOnTheMap, DestroyedUnitsOfEverySideAreFound) {
  // No contact is added in this test: a destroyed unit is found without one.
  units.GetPlan(1, 0)->GetUnit(1)->m_destroyed = 1;
  PlaceMarkers();
  const CPoint p = View(200, 100);
  int plan = -1;
  int side = -1;
  EXPECT_EQ(units.FindDestroyedUnitAt(p.x, p.y, &plan, &side), 1);
  EXPECT_EQ(side, 1);
  fixture.app.State().paletteSwap = true;
  COLORREF colour = 0;
  EXPECT_EQ(units.GetDestroyedUnitText(p.x, p.y, &db, &colour), "Destroyed Tank");
  // With the palette swapped, a destroyed enemy takes the same blue as a live one.
  EXPECT_EQ(colour, RGB(128, 128, 255));
  const CPoint live = View(300, 100);
  EXPECT_EQ(units.GetDestroyedUnitText(live.x, live.y, &db, &colour), "");
  EXPECT_EQ(colour, kTipBackground);
}

// The overview map's dots on a 40 x 30 picture.
class OverviewDots : public UnitsOnTheMap {
 protected:
  // None of the six brushes is white, so any pixel that differs from this was painted by a dot.
  static constexpr COLORREF kBlank = RGB(255, 255, 255);
  // Appends three samples to dots on each call, so a test that draws twice must clear dots in
  // between; painted is simply overwritten.
  void Draw() {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 40, 30));
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 40, 30, kBlank);
    CBrush red(RGB(255, 0, 0)), blue(RGB(0, 0, 255)), orange(RGB(255, 128, 0)), green(RGB(0, 255, 0)),
        yellow(RGB(255, 255, 0)), purple(RGB(196, 0, 196));
    CBrush* const brushes[6] = {&red, &blue, &orange, &green, &yellow, &purple};
    units.DrawOverviewPoints(&dc, 30, brushes);
    // Units at x 100, 200, 300 and y 100: columns 5, 10, 15, row 30 - 5 - 1.
    for (int x : {5, 10, 15}) dots.push_back(dc.GetPixel(x, 24));
    // Counting the whole picture catches stray dots and dots larger than one pixel, which the
    // three samples would miss.
    int n = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) n += dc.GetPixel(x, y) != kBlank;
    }
    painted = n;
  }
  std::vector<COLORREF> dots;
  int painted = 0;
};

TEST_F(OverviewDots, SideColoursAndUnidentifiedContacts) {
  See(2, 0, true);
  Draw();
  // The unidentified neutral still gets its side's yellow dot, although its tip would keep the
  // background colour.
  EXPECT_EQ(dots, (std::vector<COLORREF>{RGB(0, 0, 255), kBlank, RGB(255, 255, 0)}));
  EXPECT_EQ(painted, 2) << "the undetected enemy and the one under the friendly tank have no dot";
}

TEST_F(OverviewDots, SwappedAndRuleColours) {
  See(1, 1);
  See(2, 0);
  fixture.app.State().paletteSwap = true;
  Draw();
  EXPECT_EQ(dots, (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 128, 0)}));
  dots.clear();
  // Rule 8 turns the friendly dot purple, and rule -1 turns the enemy dot red although the swap
  // had made it blue. Rule 4 gives the neutral dot orange, the same as before.
  units.SetForceColourRule(0, 8, 0);
  units.SetForceColourRule(1, -1, 0);
  units.SetForceColourRule(2, 4, 0);
  Draw();
  EXPECT_EQ(dots, (std::vector<COLORREF>{RGB(196, 0, 196), RGB(255, 0, 0), RGB(255, 128, 0)}));
}

TEST_F(UnitsOnTheMap, SideColourSwapNeedsMoreThanHalfFlagged) {
  CPieceArray* pieces = db.GetPieceList();
  pieces->GetPiece(pieces->FindPiece("TankPic"))->SetEnemyPiece(true);
  // Gives vehicle 1 a graphic other than the flagged TankPic, so units of vehicle 0 count towards
  // the swap and units of vehicle 1 do not.
  db.GetVehicle(1)->m_pieceGraphic = "Wide30";
  auto own = std::make_unique<CUnitArray>();
  for (int vehicle : {0, 0, 1, 1}) own->Add(Make(vehicle, 10, 10));
  units.SetFriendlyUnits(std::move(own));
  EXPECT_FALSE(units.ShouldSwapSideColours(&db, false)) << "two of four";
  units.GetFriendlyUnits()->GetUnit(2)->m_vehicleIndex = 0;
  EXPECT_TRUE(units.ShouldSwapSideColours(&db, false)) << "three of four";
  // Without a database the answer is no, even with three of four units flagged.
  EXPECT_FALSE(units.ShouldSwapSideColours(nullptr, false));
  // A player who joined another's game is judged by its parked units.
  EXPECT_TRUE(units.ShouldSwapSideColours(&db, true)) << "its one neutral tank";
  // Two unflagged units join the flagged tank, which brings the share from one of one down to one
  // of three.
  units.GetPlan(2, 0)->Add(Make(1, 10, 10));
  units.GetPlan(2, 0)->Add(Make(1, 10, 10));
  EXPECT_FALSE(units.ShouldSwapSideColours(&db, true)) << "one of three";
}

TEST_F(UnitsOnTheMap, UndefinedVehiclesAreReportedOncePerSide) {
  // A second enemy plan with a sound unit shows that the side's plans share one window and that
  // only the bad unit is named.
  units.AddPlan(1, std::make_unique<CUnitArray>(), "e2.unt");
  units.GetPlan(1, 1)->Add(Make(1, 10, 10, 1));
  CUnit* lost = units.GetPlan(1, 0)->GetUnit(1);
  lost->m_name = "Lost";
  // An index the database does not hold, which makes the unit undefined.
  lost->m_vehicleIndex = 40;
  units.CheckUndefinedVehicles(&db, &map);
  ASSERT_EQ(fixture.app.textWindows.size(), 1u);
  EXPECT_EQ(fixture.app.textWindows[0],
            "UNDEFINED VEHICLES FOUND IN ENEMY UNIT ARRAY!\r\n\r\nThe unit, Lost, was erased and rebuilt "
            "because the "
            "vehicle referenced in the unit is not defined.\r\n\r\n");
  // The rebuilt unit keeps its place in the list and its name.
  EXPECT_EQ(units.GetPlan(1, 0)->GetUnit(1)->m_name, "Lost");
  // Everything fits now: no window.
  units.CheckUndefinedVehicles(&db, &map);
  EXPECT_EQ(fixture.app.textWindows.size(), 1u);
}

}  // namespace
}  // namespace qor::testing
