/*
 * Checks how a unit's marker is built from its vehicle's picture and its turret's piece, and when
 * loading those graphics reports success. The fixture writes a bitmap and a piece list to the data
 * directory, preloads both pieces and names them in vehicle 0, so a unit built afterwards finds
 * its pictures. The single test then takes one unit through scaling, rebuilding and the loss of
 * its vehicle, each step relying on the state the step before left.
 */
#include <gtest/gtest.h>

#include "display/screen.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/vcap_turret.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit.h"
#include "tests/model/equipment/piece_fixtures.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

class UnitMarkers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Create(40, 30));
    fixture.app.SetScreen(&screen);
    ASSERT_TRUE(fixture.loaded);
    qor::testing::WriteBytes(fixture.data / "Sheet.BMP", qor::testing::SheetBmp());
    CPieceArray pieces;
    pieces.Add(qor::testing::Plain("TankPic", "sheet.bmp", 2, 3, 6));
    pieces.Add(qor::testing::Plain("TurretPic", "sheet.bmp", 2, 3, 6));
    qor::testing::WriteFile(fixture.data / "pieces.pca", pieces);
    ASSERT_TRUE(db.LoadPieceList("pieces.pca"));
    db.GetPieceList()->PreloadPieces({"TankPic", "TurretPic"});
    // Must be set before a CUnit is constructed, because the test expects the marker to be there
    // straight after construction.
    db.GetVehicle(0)->m_pieceGraphic = "TankPic";
    static_cast<CVCapTurret*>(db.GetVehicle(0)->m_capabilities->GetAt(0))->m_pieceName = "TurretPic";
  }
  void TearDown() override { fixture.app.SetScreen(nullptr); }

  CScreen screen;  // outlives the pieces' sheets
  qor::testing::TwoVehicleDatabase fixture;
  CQorDatabase& db = fixture.db;
};

TEST_F(UnitMarkers, VehiclePictureAndTurretMarker) {
  CUnit tank(&db, 0);
  ASSERT_NE(tank.m_marker, nullptr);
  EXPECT_TRUE(tank.m_markerValid);
  auto* turret = static_cast<CUCapTurret*>(tank.m_capabilities->GetAt(0));
  EXPECT_TRUE(turret->m_markerLoaded);

  tank.SetMarkerScale(0.5f);
  EXPECT_EQ(tank.GetMarkerScale(), 0.5f);
  EXPECT_EQ(turret->m_marker->m_scale, 0.5f);
  // The unit's vehicle has a capability kind no unit capability serves: its
  // graphics fail, though the picture is there.
  EXPECT_FALSE(tank.LoadMarkerGraphics(&db, 1.0f));
  EXPECT_TRUE(tank.m_markerValid);
  EXPECT_EQ(tank.GetMarkerScale(), 0.5f) << "a rebuilt marker keeps its scale";

  // The capability goes from both lists, the vehicle's and the unit's, so their indexes still
  // match.
  db.GetVehicle(0)->m_capabilities->RemoveAt(1);
  tank.m_capabilities->RemoveAt(1);
  tank.m_unidentifiedMarkerShown = true;
  EXPECT_TRUE(tank.LoadMarkerGraphics(&db, 1.0f));
  EXPECT_FALSE(tank.m_unidentifiedMarkerShown);

  CUnit team(&db, 1);  // its vehicle names no picture
  EXPECT_EQ(team.m_marker, nullptr);
  EXPECT_FALSE(team.m_markerValid);
  // An index without a vehicle fails the load and also drops the marker built earlier.
  tank.m_vehicleIndex = -99;
  EXPECT_FALSE(tank.LoadMarkerGraphics(&db, 1.0f));
  EXPECT_EQ(tank.m_marker, nullptr);
}

}  // namespace
