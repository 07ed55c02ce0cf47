#include "model/units/ucap_radar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/equipment/vcap_radar.h"
#include "model/forces/unit_ref_array.h"
#include "model/units/ucap_engineering.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_fixtures.h"
#include "tests/model/units/unit_play_fixtures.h"

namespace qor::testing {
namespace {

// A radar on the play database's "Mover", emplaced and halted at (20, 20)
// facing north, looking at a unit of the same vehicle.
class Radars : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture.loaded);
    ASSERT_TRUE(flat.loaded);
    fixture.app.SetClockRunning(true);
    fixture.app.SetElapsed(CTimeSpan(60));
    auto radar = std::make_unique<CVCapRadar>();
    radar->m_range = 50.0f;
    radar->m_ignoreLOS = 1;
    record = radar.get();
    fixture.Vehicle(0)->m_capabilities->Add(std::move(radar));
    observer = Halted(20.0f, 20.0f);
    target = Halted(20.0f, 60.0f);
    radarCap = dynamic_cast<CUCapRadar*>(observer->m_capabilities->FindCapability(vcap::kRadar));
    ASSERT_NE(radarCap, nullptr);
    radarCap->m_isRadiating = 1;
  }
  std::unique_ptr<CUnit> Halted(float x, float y) {
    auto u = std::make_unique<CUnit>(db, 0);
    u->m_side = 1;
    u->m_x = x;
    u->m_y = y;
    u->m_path->RemoveAll();
    u->m_path->Add(std::make_unique<CNode>(x, y, nullptr));
    u->m_path->GetAt(0)->AddNodeOrder(node_order::kStop);
    u->m_stopped = 1;
    return u;
  }
  // Whether the observer's capabilities find the target; `identified`
  // tells how.
  bool Finds(bool* identified = nullptr) {
    observer->m_detections = std::make_unique<CUnitRefArray>();
    RadarQuery q;
    q.observer = observer.get();
    q.target = target.get();
    q.observerVehicle = q.targetVehicle = fixture.Vehicle(0);
    q.observerClass = q.targetClass = 1;
    q.map = &flat.map;
    q.targetUnit = 3;
    q.targetArray = 0;
    q.targetSide = 0;
    observer->m_capabilities->DetectByRadar(q);
    if (identified) *identified = q.found && !q.keepSearching;
    return q.found != 0;
  }

  PlayDatabase fixture;
  CQorDatabase* db = &fixture.db;
  FlatMap flat{fixture.app};
  ScriptedGround ground{fixture.app};
  CVCapRadar* record = nullptr;
  std::unique_ptr<CUnit> observer;
  std::unique_ptr<CUnit> target;
  CUCapRadar* radarCap = nullptr;
};

TEST_F(Radars, SectorRangeAndIdentification) {
  struct Case {
    const char* what;
    int left, right;
    float bearingMils;  // of the target from north
    float distance;
    float identification;
    bool found, identified;
  };
  const Case cases[] = {
      {"inside the sector", -800, 800, 700, 40, -99, true, false},
      {"900 mils off", -800, 800, 900, 40, -99, false, false},
      {"900 mils off, all round", -99, 800, 900, 40, -99, true, false},
      {"all round, the other limit", -800, -99, -2000, 40, -99, true, false},
      {"49.9 of 50", -99, -99, 0, 49.9f, -99, true, false},
      {"50.1 of 50", -99, -99, 0, 50.1f, -99, false, false},
      {"identified at 29 of 30", -99, -99, 0, 29, 30, true, true},
      {"not at 30", -99, -99, 0, 30, 30, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record->m_leftLimit = c.left;
    record->m_rightLimit = c.right;
    record->m_possitiveIdentificationRange = c.identification;
    const float b = c.bearingMils * 0.0009817477f;
    target->m_x = 20.0f + c.distance * std::sin(b);
    target->m_y = 20.0f + c.distance * std::cos(b);
    bool identified = false;
    EXPECT_EQ(Finds(&identified), c.found);
    EXPECT_EQ(identified, c.identified);
    EXPECT_EQ(observer->m_detections->GetSize(), c.found ? 1 : 0);
  }
}

TEST_F(Radars, ActivityStatusAndTheRadiateOrder) {
  EXPECT_EQ(radarCap->GetStatusText(record, observer.get()), "    Radiating");
  observer->m_stopped = 0;
  EXPECT_EQ(radarCap->GetStatusText(record, observer.get()), "    Not radiating: Moving");
  EXPECT_FALSE(Finds());
  observer->m_stopped = 1;
  record->m_radiateWhenMovingOnly = 1;
  EXPECT_EQ(radarCap->GetStatusText(record, observer.get()), "    Not radiating: Stopped");
  EXPECT_FALSE(Finds()) << "a moving-only radar halted finds nothing";
  record->m_radiateWhenMovingOnly = 0;
  dynamic_cast<CUCapEmplace*>(observer->m_capabilities->FindCapability(vcap::kEmplace))
      ->SetEmplacedNow(false);
  EXPECT_EQ(radarCap->GetStatusText(record, observer.get()), "    Not radiating: Not emplaced");

  std::vector<std::string> lines;
  observer->m_side = 0;
  observer->ListRadarStatus(&lines, db);
  EXPECT_EQ(lines, (std::vector<std::string>{"Radar-", "    Not radiating: Not emplaced"}));

  observer->SetRadiating(false, db);
  EXPECT_EQ(radarCap->m_isRadiating, 0);
  EXPECT_EQ(radarCap->GetStatusText(record, observer.get()), "");
  EXPECT_TRUE(radarCap->CanExecute(64, 0, db));
  record->m_isAlwaysOn = 1;
  EXPECT_FALSE(radarCap->CanExecute(64, 0, db)) << "Radiate refused for an always-on radar";
  EXPECT_TRUE(radarCap->CanExecute(32, 0, db));
  radarCap->m_isRadiating = 1;
  observer->SetRadiating(false, db);
  EXPECT_EQ(radarCap->m_isRadiating, 1) << "it cannot be switched off";
}

TEST_F(Radars, DetectorHearsRadiatingRadarsByTheirSignature) {
  auto detector = std::make_unique<CVCapRadarDetector>();
  detector->m_range = 50.0f;
  detector->m_ignoreLOS = 1;
  detector->m_detectedKinds = vcap::kRadar;
  fixture.Vehicle(0)->m_capabilities->Add(std::move(detector));
  observer = Halted(20.0f, 20.0f);
  target = Halted(20.0f, 110.0f);  // 90 away
  record->m_signatureStrength = 2.0f;
  auto* emitter = dynamic_cast<CUCapRadar*>(target->m_capabilities->FindCapability(vcap::kRadar));
  ASSERT_NE(emitter, nullptr);
  emitter->m_isRadiating = 0;
  EXPECT_FALSE(Finds()) << "a silent radar is not heard, and the observer's own radar is off";
  emitter->m_isRadiating = 1;
  ASSERT_TRUE(Finds()) << "90 over a signature of 2 is 45, within 50";
  EXPECT_EQ(observer->m_detections->GetAt(0)->m_range, 45);
  record->m_signatureStrength = 1.5f;
  EXPECT_FALSE(Finds()) << "60";
}

}  // namespace
}  // namespace qor::testing
