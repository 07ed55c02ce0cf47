// The markers of turrets, carriers, dismount teams and guns drawn offscreen,
// with the indirect-fire overlays and the function markers of mounting and
// fire missions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_turret.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/units/unit_drawing_test_base.h"

namespace qor::testing {
namespace {

// Headings are in radians and turn clockwise from north, so a quarter turn points along positive
// x.
constexpr float kEast = 1.5707964f;

// The drawing scene with the pictures of these markers: a marker list of
// the carrier, team and function-circle cells, a 36-frame turret arrow, and
// in the database a 36-frame turret and three one-frame flashes.
class CapabilityMarkers : public UnitDrawingTest {
 protected:
  // Each cell gets its own colour, so one pixel tells which cell was drawn: cell 0 is (200, 40, 8)
  // and cell 3 is (80, 160, 8).
  static COLORREF Cell(int i) { return RGB(200 - 40 * i, 40 + 40 * i, 8); }
  // Red repeats after 30 frames, but green rises by 4 with each frame, so all 36 differ. The blue
  // of 120 keeps arrow frames apart from turret frames, which use 64.
  static COLORREF ArrowFrame(int f) { return RGB(8 * (1 + f % 30), 4 * (2 + f), 120); }
  static COLORREF TurretFrame(int f) { return RGB(8 * (1 + f % 30), 4 * (2 + f), 64); }
  static COLORREF Flash(int i) { return RGB(248, 8, 8 + 64 * i); }

  void SetUp() override {
    UnitDrawingTest::SetUp();
    // The order of the names must match the order of the cells in caps.bmp, because the tests
    // check a marker by the colour of its cell number.
    const std::vector<std::string> cells = {"Carrier Mounting Grey", "Carrier Dismounting Grey",
                                            "Dismount Mounting Grey", "Function Circle Blue"};
    scene->WriteSheet("caps.bmp", 4, 1, 16, 16, [](int i) { return Cell(i); });
    scene->WriteSheet("tarrow.bmp", 6, 6, 16, 16, [](int f) { return ArrowFrame(f); });
    GetMarkerPieces()->Add(
        std::make_unique<CPieceList>("caps.bmp", "Capability Markers", 1, 4, 4, false, cells));
    GetMarkerPieces()->Add(
        std::make_unique<CPiece>("tarrow.bmp", "Turret Direction Arrow Green", 6, 6, 36, false));
    scene->WriteSheet("turret.bmp", 6, 6, 16, 16, [](int f) { return TurretFrame(f); });
    db.GetPieceList()->Add(Plain("TurretPic", "turret.bmp", 6, 6, 36));
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Flash" + std::to_string(i + 1);
      scene->WriteSheet(name + ".bmp", 1, 1, 8, 8, [i](int) { return Flash(i); });
      db.GetPieceList()->Add(Plain(name, name + ".bmp", 1, 1, 1));
    }
    // The pieces are preloaded by name, so they must already be in the database list.
    db.GetPieceList()->PreloadPieces({"TurretPic", "Flash1", "Flash2", "Flash3"});
  }
};

TEST_F(CapabilityMarkers, TurretMarkerAndArrowFollowTheTurretsHeading) {
  CVehicle* vehicle = db.GetVehicle(0);
  auto* record = static_cast<CVCapTurret*>(vehicle->FindCapability(vcap::kTurret));
  record->m_pieceName = "TurretPic";
  auto tank = Make(0, 100, 50);
  auto* turret = static_cast<CUCapTurret*>(tank->m_capabilities->FindCapability(vcap::kTurret));
  // The turret is loaded from the record, so the piece name has to be set before this call.
  ASSERT_TRUE(turret->LoadPieceGraphics(record, &db, vehicle));
  // The 36 frames are 10 degrees apart, so 90 degrees gives frame 9. DrawMarker below is passed a
  // unit heading of 0, which shows that the turret's own heading picks the frame.
  turret->m_heading = kEast;  // frame 9 of 36
  EXPECT_FALSE(turret->DrawMarker(0, &db, &map, 100, 50, 1.0f, true, 1, 0.0f)) << "the symbol display";
  EXPECT_EQ(AtMap(100, 50), kWhite);
  EXPECT_TRUE(turret->DrawMarker(0, &db, &map, 100, 50, 1.0f, true, 0, 0.0f));
  EXPECT_EQ(AtMap(100, 50), TurretFrame(9));
  const CPoint p = View(100, 50);
  // The hit test relies on the marker placed by the draw above. The same point hits or misses
  // depending on the last argument alone.
  EXPECT_TRUE(turret->HitTestMarker(p.x, p.y, false));
  EXPECT_FALSE(turret->HitTestMarker(p.x, p.y, true));
  Save("turret_marker");
  Clear();
  turret->m_heading = 3.1415927f;  // frame 18
  turret->DrawDirectionMarker(&map, 100, 50);
  EXPECT_EQ(AtMap(100, 50), ArrowFrame(18));
  Save("turret_arrow");

  // Without an elevation map in use nothing is placed or drawn.
  Clear();
  // The screen was cleared just before, so a fully white count proves that neither call drew a
  // pixel.
  CQorGameMap bare;
  EXPECT_FALSE(turret->DrawMarker(0, &db, &bare, 100, 50, 1.0f, true, 0, 0.0f));
  turret->DrawDirectionMarker(&bare, 100, 50);
  EXPECT_EQ(Count(kWhite), screen.GetWidth() * screen.GetHeight());
}

TEST_F(CapabilityMarkers, CarrierAndTeamMarkersWhileATransferRuns) {
  struct Case {
    const char* picture;
    float scale;
  };
  // The vehicle's picture decides the marker's scale, so it is set before the tank is made:
  // Wide300 gives 1.25 and Wide30 gives 0.5.
  for (const Case c : {Case{"Wide300", 1.25f}, Case{"Wide30", 0.5f}}) {
    SCOPED_TRACE(c.picture);
    db.GetVehicle(0)->m_pieceGraphic = c.picture;
    auto tank = Make(0, 100, 50);
    auto* carrier =
        static_cast<CUCapPersonnelCarrier*>(tank->m_capabilities->FindCapability(vcap::kPersonnelCarrier));
    Clear();
    EXPECT_FALSE(carrier->DrawMarker(0, &db, &map, 100, 50, 1.0f, true, 0, -99.0f)) << "idle";
    carrier->m_mounting = 1;
    EXPECT_FALSE(carrier->DrawMarker(0, &db, &map, 100, 50, 1.0f, false, 0, -99.0f)) << "markers hidden";
    // The assertion ends the test if nothing was drawn, before m_marker is dereferenced on the
    // next line.
    ASSERT_TRUE(carrier->DrawMarker(0, &db, &map, 100, 50, 1.0f, true, 0, -99.0f));
    EXPECT_FLOAT_EQ(carrier->m_marker->m_scale, c.scale);
    EXPECT_EQ(AtMap(100, 50), Cell(0));
    Save(std::string("carrier_mounting_") + c.picture);
    // The screen is not cleared here, so the dismounting cell has to cover the mounting cell at
    // the same point.
    carrier->m_mounting = 0;
    carrier->m_disembarking = 1;
    carrier->DrawMarker(0, &db, &map, 100, 50, 1.0f, true, 0, -99.0f);
    EXPECT_EQ(AtMap(100, 50), Cell(1));
    const CPoint p = View(100, 50);
    EXPECT_TRUE(carrier->HitTestMarker(p.x, p.y, false));
  }

  auto team = Make(1, 60, 50);
  auto* dismount = static_cast<CUCapDismount*>(team->m_capabilities->FindCapability(vcap::kDismount));
  Clear();
  EXPECT_FALSE(dismount->DrawMarker(1, &db, &map, 60, 50, 1.0f, true, 0, -99.0f)) << "aboard or free";
  // For a team, m_dismounted is the flag that brings up the marker, with the third cell of the
  // sheet.
  dismount->m_dismounted = 1;
  EXPECT_TRUE(dismount->DrawMarker(1, &db, &map, 60, 50, 1.0f, true, 0, -99.0f));
  EXPECT_EQ(AtMap(60, 50), Cell(2));
}

// The gun's flash stands the graphic radius (10) off the unit along the
// heading, one picture per second of the shot.
TEST_F(CapabilityMarkers, MuzzleFlashAlongTheHeading) {
  auto record = std::make_unique<CVCapIndirectFire>();
  record->m_graphicRadius = 10;
  for (int i = 0; i < 3; ++i) record->m_muzzleFlashPieceNames[i] = "Flash" + std::to_string(i + 1);
  // The vehicle takes ownership of the record below, so a plain pointer is kept for loading the
  // gun's pictures.
  CVCapIndirectFire* flashRecord = record.get();
  db.GetVehicle(0)->m_capabilities->Add(std::move(record));
  CUCapIndirectFire gun;
  ASSERT_TRUE(gun.LoadPieceGraphics(flashRecord, &db, db.GetVehicle(0)));
  EXPECT_FALSE(gun.DrawMarker(0, &db, &map, 100, 50, 1.0f, true, 0, kEast)) << "not firing";
  gun.m_cycle.ready = true;
  for (int second = 1; second <= 3; ++second) {
    SCOPED_TRACE(second);
    // Passes count from 1 and the pictures from 0, so pass 1 shows Flash(0) and pass 3 shows
    // Flash(2).
    gun.m_cycle.readyPasses = second;
    Clear();
    ASSERT_TRUE(gun.DrawMarker(0, &db, &map, 100, 50, 1.0f, true, 0, kEast));
    // Heading east puts the flash 10 to the right of the unit. The unit's own point and the point
    // 10 away on the other axis must stay white.
    EXPECT_EQ(AtMap(100, 50, 10, 0), Flash(second - 1));
    EXPECT_EQ(AtMap(100, 50), kWhite);
    EXPECT_EQ(AtMap(100, 50, 0, -10), kWhite);
  }
  Save("muzzle_flash");
  CQorGameMap bare;
  EXPECT_FALSE(gun.DrawMarker(0, &db, &bare, 100, 50, 1.0f, true, 0, kEast));
}

// A tank that carries teams and fires "HE" (range 40) and a team.
TEST_F(CapabilityMarkers, FunctionMarkersAndFireOverlays) {
  CVehicle* tankType = db.GetVehicle(0);
  static_cast<CVCapPersonnelCarrier*>(tankType->FindCapability(vcap::kPersonnelCarrier))
      ->m_numberOfDismounts = 4;
  auto he = std::make_unique<CIFAmmo>();
  he->m_name = "HE";
  he->m_munitionType = kMunitionHE;
  he->m_range = 40;
  // Add returns the ammunition's place in the database list, and the gun's ammunition entry refers
  // to it by that index.
  const int heIndex = db.GetVehicleList()->GetIFAmmo()->Add(std::move(he));
  auto gunRecord = std::make_unique<CVCapIndirectFire>();
  auto entry = std::make_unique<AmmoEntry>();
  entry->index = heIndex;
  entry->number = 12;
  gunRecord->m_ifAmmo.push_back(std::move(entry));
  // Both records go onto the vehicle before the tank is made from it below.
  tankType->m_capabilities->Add(std::move(gunRecord));
  tankType->m_capabilities->Add(std::make_unique<CVCapFDC>());

  CUnitArray units;
  units.Add(Make(0, 140, 50));
  units.Add(Make(1, 60, 50));
  FakeUnits component;
  // The keys start with the unit's index in the array, so {0, 0, 0} is the tank and {1, 0, 0} the
  // team.
  component.units[{0, 0, 0}] = units.GetAt(0);
  component.units[{1, 0, 0}] = units.GetAt(1);
  const COLORREF yellow = List("Function Unit Yellow");

  units.DrawFunctionMarkers(0x1, -99, -99, -99, &db, &component, &map, 0, "");
  EXPECT_EQ(AtMap(140, 50), yellow) << "the carrier may load";
  EXPECT_EQ(AtMap(60, 50), kWhite);
  Clear();
  units.DrawFunctionMarkers(0x2, -99, -99, -99, &db, &component, &map, 0, "");
  EXPECT_EQ(Count(yellow), 0) << "nobody aboard to unload";
  // The three zeros are the tank's key in the component, which makes it the carrier to board. No
  // Clear is needed first, since the count above found no yellow.
  units.DrawFunctionMarkers(0x4, 0, 0, 0, &db, &component, &map, 0, "");
  EXPECT_EQ(AtMap(60, 50), yellow) << "the team may board the tank";
  EXPECT_EQ(AtMap(140, 50), kWhite);
  Clear();
  units.DrawFunctionMarkers(0x8, -99, -99, -99, &db, &component, &map, 0, "HE");
  EXPECT_EQ(AtMap(140, 50), yellow);
  // The sample lies 40 map units from the tank, on the edge of the range circle for HE.
  EXPECT_EQ(AtMap(140, 50 + 40), kLightBlue) << "the reach of HE";
  Save("function_markers");

  units.DrawUnits(&map, &db, 0, 0, nullptr, 0, 0);  // hit tests find drawn markers
  const CPoint tank = View(140, 50);
  const CPoint team = View(60, 50);
  // The result is the unit's index in the array. It is -99 when the unit lacks the named
  // ammunition or has no gun.
  EXPECT_EQ(units.HitTestFireMission(tank.x, tank.y, 0, "HE", &db, &component), 0);
  EXPECT_EQ(units.HitTestFireMission(tank.x, tank.y, 0, "Smoke", &db, &component), -99);
  EXPECT_EQ(units.HitTestFireMission(team.x, team.y, 0, "HE", &db, &component), -99);

  // The function circle of a gun ready for the fire order's rounds.
  Clear();
  // The round type is matched with the munition type of the ammunition carried, not with its name.
  fixture.app.State().fireOrder.roundType = kMunitionHE;
  units.GetAt(0)->DrawIndirectFireRange(0x10, &map, &db);
  EXPECT_EQ(AtMap(140, 50), Cell(3));
  EXPECT_EQ(AtMap(140, 50 + 40), kLightBlue);
  Clear();
  fixture.app.State().fireOrder.roundType = kMunitionSmoke;
  units.GetAt(0)->DrawIndirectFireRange(0x10, &map, &db);
  EXPECT_EQ(Count(kWhite), screen.GetWidth() * screen.GetHeight()) << "no smoke carried";
}

}  // namespace
}  // namespace qor::testing
