/*
 * Tests the map markers of unit capabilities by drawing them and reading back the colours on the
 * view. A test hands Check a setter for one state flag and the colour expected at the marker's
 * centre, and Check runs the same sequence for each capability: on without an elevation map, off,
 * then on with the map. Other cases cover the limits on marker scale, a radar with no signature
 * and the stepping of rotor frames. The db and view come from the fixture, and the radar case adds
 * its record to vehicle 0 of that db.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_radar.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_radar.h"
#include "model/units/ucap_support.h"
#include "model/units/unit_drawing_support.h"
#include "tests/model/units/unit_drawing_test_base.h"

namespace qor::testing {
namespace {

// Capability markers of the tank (its picture 150 wide) at map point
// (50, 40): drawn only while their state holds, and only on a map that can
// place them.
class StateMarkers : public UnitDrawingTest {
 protected:
  // Clears the view first, so that a following Count or AtMap sees only what this call drew.
  bool Draw(CUnitCapability& cap, CQorGameMap* on) {
    Clear();
    return cap.DrawMarker(0, &db, on, 50.0f, 40.0f, 1.0f, true, 0, 0.0f);
  }
  // Drawn while `on`, not otherwise and not without an elevation map; the
  // marker's centre shows `colour` and the picture is kept as `name`.
  void Check(CUnitCapability& cap, const std::function<void(bool)>& set, COLORREF colour,
             const std::string& name) {
    SCOPED_TRACE(name);
    // The state is on while the map is unusable, so a refusal here can come only from the map, and
    // the next one only from the state.
    CQorGameMap bare;
    set(true);
    EXPECT_FALSE(Draw(cap, &bare)) << "no elevation map in use";
    EXPECT_EQ(Count(colour), 0);
    set(false);
    EXPECT_FALSE(Draw(cap, &map));
    EXPECT_EQ(Count(colour), 0);
    set(true);
    ASSERT_TRUE(Draw(cap, &map));
    EXPECT_EQ(AtMap(50.0f, 40.0f), colour);
    const CPoint p = View(50.0f, 40.0f);
    EXPECT_TRUE(cap.HitTestMarker(p.x, p.y, false));
    EXPECT_FALSE(cap.HitTestMarker(p.x + 40, p.y, false));
    Save(name);
  }
};

TEST_F(StateMarkers, ScaleHeldWithinHalfAndOneAndAQuarter) {
  // The tank's picture, 150 wide, gives the view's own scale.
  EXPECT_FLOAT_EQ(unit_drawing::AttachedMarkerScale(&db, 0, 1.0f, 0.5f, 1.25f), 1.0f);
  // Past the limits the scale is held: 1.3 becomes 1.25 and 0.4 becomes 0.5. The smoker below must
  // arrive at the same 1.25 through DrawMarker.
  EXPECT_FLOAT_EQ(unit_drawing::AttachedMarkerScale(&db, 0, 1.3f, 0.5f, 1.25f), 1.25f);
  EXPECT_FLOAT_EQ(unit_drawing::AttachedMarkerScale(&db, 0, 0.4f, 0.5f, 1.25f), 0.5f);
  CUCapSmoker smoker;
  smoker.m_isSmoking = 1;
  ASSERT_TRUE(smoker.DrawMarker(0, &db, &map, 50.0f, 40.0f, 1.3f, true, 0, 0.0f));
  EXPECT_FLOAT_EQ(smoker.m_marker->m_scale, 1.25f);
}

TEST_F(StateMarkers, DrawnWhileTheirStateHolds) {
  CUCapBreacher breacher;
  Check(
      breacher, [&](bool on) { breacher.m_isBreaching = on; }, List("Breaching Grey"), "breaching");
  CUCapMineLayer layer;
  Check(
      layer, [&](bool on) { layer.m_isDeploying = on; }, List("Deploy Mines Green"), "mines");
  CUCapSmoker smoker;
  Check(
      smoker, [&](bool on) { smoker.m_isSmoking = on; }, List("Smoke Grey"), "smoke");

  auto record = std::make_unique<CVCapRadar>();
  record->m_signatureStrength = 1.0f;
  // Kept because the vehicle owns the record after the move, and the signature is changed again
  // below.
  CVCapRadar* radarRecord = record.get();
  db.GetVehicle(0)->m_capabilities->Add(std::move(record));
  CUCapRadar radar;
  Check(
      radar, [&](bool on) { radar.m_isRadiating = on; }, List("Radiate Red"), "radiate");
  radarRecord->m_signatureStrength = 0.0f;
  EXPECT_FALSE(Draw(radar, &map)) << "a radar nothing can sense shows no marker";
}

TEST_F(StateMarkers, RotorTurnsOverTheUnit) {
  CVCapRotaryWing record;
  record.m_propellerPieceName = "RotorPic";
  CUCapRotaryWing rotor;
  ASSERT_TRUE(rotor.LoadPieceGraphics(&record, &db, db.GetVehicle(0)));
  // Set before Check so that the expected colour is that of frame 2. The updates then step by 3: 2
  // + 3 = 5 is past frame 3 and restarts at 0, not at 5 - 4 = 1, and the next gives 0 + 3 = 3.
  rotor.m_rotorFrame = 2;
  Check(
      rotor, [&](bool on) { rotor.m_rotorLoaded = on; }, Frame(UnitDrawingScene::kRotor, 2), "rotor");
  const CPoint p = View(50.0f, 40.0f);
  EXPECT_FALSE(rotor.HitTestMarker(p.x, p.y, true)) << "asked to skip";
  rotor.Update(0, 1, CTimeSpan(), nullptr, &db, nullptr, 0.0f, nullptr, nullptr, 0, 0);
  EXPECT_EQ(rotor.m_rotorFrame, 0) << "2 + 3 is past the last of 4 frames";
  rotor.Update(0, 1, CTimeSpan(), nullptr, &db, nullptr, 0.0f, nullptr, nullptr, 0, 0);
  EXPECT_EQ(rotor.m_rotorFrame, 3);
}

}  // namespace
}  // namespace qor::testing
