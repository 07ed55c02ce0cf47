/*
 * Pins the stored byte layout of capability and vehicle records by storing filled-in objects and
 * comparing the result with bytes spelled out by hand. The first test gathers cases that pair an
 * object with its expected bytes and stores them in one loop at the end; the second does the same
 * for a whole vehicle. Fields stand in the expected chain in stored order and at stored width, so
 * a field that is added to the record, moved or widened breaks the comparison. Fields a case
 * leaves unset show up as their defaults.
 */
#include <gtest/gtest.h>

#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::testing::Layout;
using qor::testing::Store;

// Every other kind field by field, with values that tell neighbours apart, so
// that a field read in the wrong place or at the wrong width shows.
TEST(CapabilityLayout, EveryKindWritesItsFieldsInTheirStoredOrder) {
  // The eleven values a radar stores when nothing is set, in the order the radar case below checks
  // with real values: the two -99 shorts are the left and right limits, 0.0 the range and -99.0
  // the identification range. The other radar kinds start their records with the same values. The
  // Layout goes in and out by reference so that callers can chain further fields onto it.
  auto radarDefaults = [](Layout& l) -> Layout& {
    return l.I16(0).F32(1.0f).I16(0).I16(0).I16(-99).I16(-99).F32(0.0f).F32(-99.0f).I16(0).I16(0).I16(0);
  };
  // The unique_ptr makes a case move-only, so cases are pushed back one at a time; a braced
  // initializer list for the vector would have to copy them.
  struct Case {
    const char* what;
    std::unique_ptr<CVehicleCapability> cap;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // A dismount must store no bytes at all, not even a count.
  cases.push_back({"dismount", std::make_unique<CVCapDismount>(), {}});
  {
    auto t = std::make_unique<CVCapTurret>();
    t->m_turnSpeed = 400;
    // The turret stores its right limit before the left, while the radar records put the left
    // first. Opposite signs make a swap visible.
    t->m_rightLimit = 1600;
    t->m_leftLimit = -1500;
    t->m_height = 1.5f;
    t->m_width = 2.5f;
    t->m_length = 3.5f;
    t->m_pieceName = "P";
    t->m_viewDirection = 1;
    // The weapon list, kill table and nested list (all empty) come first.
    auto bytes = Layout()
                     .I16(0)
                     .I16(0)
                     .I16(0)
                     .I16(400)
                     .I16(1600)
                     .I16(-1500)
                     .F32(1.5f)
                     .F32(2.5f)
                     .F32(3.5f)
                     .Str("P")
                     .I16(1);
    cases.push_back({"turret", std::move(t), bytes.bytes});
  }
  {
    auto c = std::make_unique<CVCapPersonnelCarrier>();
    // Five fields of equal width follow one another, so each gets its own number.
    c->m_timeToMount = 1;
    c->m_timeToDismount = 2;
    c->m_numberOfDismounts = 3;
    c->m_timeToOpen = 4;
    c->m_timeToClose = 5;
    c->m_openPieceName = "O";
    cases.push_back(
        {"personnel carrier", std::move(c), Layout().I16(1).I16(2).I16(3).I16(4).I16(5).Str("O").bytes});
  }
  {
    auto c = std::make_unique<CVCapVehicleCarrier>();
    c->m_timeToMount = 1;
    c->m_openPieceName = "O";
    c->m_carrierFlags = 0x18;
    c->m_weightLimit = 7;
    c->m_areaLimit = 40.0f;
    c->m_loadedPieceName = "L";
    c->m_carriedUnitsCanFire = 1;
    c->m_canFireLeftLimit = -400;
    c->m_canFireRightLimit = 500;
    c->m_mountMoving = 1;
    // The chain returns a reference to a temporary; plain auto copies the Layout before that
    // temporary dies. The four zeros are fields that this case leaves unset.
    auto bytes = Layout().I16(1).I16(0).I16(0).I16(0).I16(0).Str("O");
    // The zero before the closing 1 is an unset field, which fixes m_mountMoving as the last one.
    bytes.I16(0x18).I16(7).F32(40.0f).Str("L").I16(1).I16(-400).I16(500).I16(0).I16(1);
    cases.push_back({"vehicle carrier", std::move(c), bytes.bytes});
  }
  {
    auto e = std::make_unique<CVCapEmplace>();
    e->m_timeToEmplace = 11;
    e->m_timeToDisplace = 12;
    e->m_directFireRestrict = 1;
    e->m_emplacePieceName = "E";
    cases.push_back({"emplace", std::move(e), Layout().I16(11).I16(12).I16(1).Str("E").bytes});
  }
  {
    auto b = std::make_unique<CVCapBreacher>();
    b->m_breachSpeed = 2.5f;
    b->m_breachWidth = 13;
    b->m_obstacleTypes = 0xF;
    b->m_disableOdds = 35;
    cases.push_back({"breacher", std::move(b), Layout().F32(2.5f).I16(13).I16(0xF).I16(35).bytes});
  }
  {
    auto e = std::make_unique<CVCapEngineer>();
    e->m_breachLength = 15;
    e->m_breachWidth = 16;
    e->m_obstacleTypes = 3;
    e->m_timeToBreach = 17;
    e->m_numberBreaches = 2;
    // Three strings of equal length stand side by side, so only their letters reveal the order.
    e->m_breachSoundName = "S";
    e->m_breachingPieceName = "B";
    e->m_noBreachesPieceName = "N";
    cases.push_back({"engineer", std::move(e),
                     Layout().I16(15).I16(16).I16(3).I16(17).I16(2).Str("S").Str("B").Str("N").bytes});
  }
  {
    auto s = std::make_unique<CVCapSmoker>();
    s->m_radius = 12.5f;
    s->m_timeToLive = 60;
    s->m_percentIR = 40;
    s->m_timeToRelease = 5;
    s->m_numberOfSmoke = 3;
    s->m_burstRelease = 1;
    cases.push_back({"smoker", std::move(s), Layout().F32(12.5f).I16(60).I16(40).I16(5).I16(3).I16(1).bytes});
  }
  {
    auto f = std::make_unique<CVCapFixedWing>();
    f->m_altitude = 300;
    f->m_sprintAltitude = 500;
    f->m_VTOL = 1;
    f->m_rightTurnPieceName = "R";
    f->m_leftTurnPieceName = "L";
    cases.push_back({"fixed wing", std::move(f), Layout().I16(300).I16(500).I16(1).Str("R").Str("L").bytes});
  }
  {
    auto r = std::make_unique<CVCapRotaryWing>();
    r->m_altitude = 100;
    r->m_sprintAltitude = 200;
    // The expected bytes hold a zero between this altitude and m_landWhenStopped, for a field the
    // case does not set.
    r->m_defiladeAltitude = 15;
    r->m_landWhenStopped = 1;
    r->m_propellerPieceName = "P";
    cases.push_back(
        {"rotary wing", std::move(r), Layout().I16(100).I16(200).I16(15).I16(0).I16(1).Str("P").bytes});
  }
  {
    auto a = std::make_unique<CVCapAmphibious>();
    // Two of the three flags are set, and the zero between them marks the place of the one left
    // out.
    a->m_waterOnly = 1;
    a->m_deepWaterOnly = 1;
    a->m_shallowWaterSpeed = 2.0f;
    a->m_deepWaterSpeed = 3.0f;
    cases.push_back({"amphibious", std::move(a), Layout().I16(1).I16(0).I16(1).F32(2.0f).F32(3.0f).bytes});
  }
  {
    auto l = std::make_unique<CVCapLimitedMobility>();
    // Three of the four flags are set; the zero in second place belongs to the other one. The two
    // slopes differ in sign as well as size.
    l->m_slopeRestriction = 1;
    l->m_heightRestriction = 1;
    l->m_bothRequired = 1;
    l->m_maxSlope = 20.0f;
    l->m_minSlope = -10.0f;
    l->m_minMoveReduction = 0.5f;
    l->m_maxTerrainHeight = 4.0f;
    cases.push_back({"limited mobility", std::move(l),
                     Layout().I16(1).I16(0).I16(1).I16(1).F32(20.0f).F32(-10.0f).F32(0.5f).F32(4.0f).bytes});
  }
  {
    auto f = std::make_unique<CVCapMovingIndirectFire>();
    f->m_noTraverse = 1;
    // The base record with its (empty) ammunition list, then the two flags.
    Layout bytes;
    bytes.I16(-99).I16(-99).I16(0).I16(0).I16(0).I16(0).Str("").Str("").Str("").Str("");
    // Nothing but m_noTraverse is set, so the rest of the long base record is defaults. The final
    // pair is that flag as 1 and its unset neighbour as 0.
    bytes.I16(0).I16(0).F32(1.0f).I16(0).I16(0).I16(-99).I16(0).I16(0).I16(1).I16(0);
    cases.push_back({"moving indirect fire", std::move(f), bytes.bytes});
  }
  {
    auto r = std::make_unique<CVCapRadar>();
    // The third and tenth expected values are zeros for fields not set here, which separates the
    // flags that are set from their neighbours.
    r->m_isDetectible = 1;
    r->m_signatureStrength = 0.5f;
    r->m_radiateWhenMovingOnly = 1;
    r->m_leftLimit = -1000;
    r->m_rightLimit = 1100;
    r->m_range = 800.0f;
    r->m_possitiveIdentificationRange = 400.0f;
    r->m_ignoreTerrain = 1;
    r->m_detectMovingOnly = 1;
    cases.push_back({"radar", std::move(r),
                     Layout()
                         .I16(1)
                         .F32(0.5f)
                         .I16(0)
                         .I16(1)
                         .I16(-1000)
                         .I16(1100)
                         .F32(800.0f)
                         .F32(400.0f)
                         .I16(1)
                         .I16(0)
                         .I16(1)
                         .bytes});
  }
  {
    // radarDefaults takes a non-const reference, which a temporary cannot bind to, so the Layout
    // needs a name. This kind adds nothing to the plain radar record.
    Layout bytes;
    cases.push_back({"dismount radar", std::make_unique<CVCapDismountRadar>(), radarDefaults(bytes).bytes});
  }
  // Fills the second set of limits and ranges that follows the plain radar fields. The counterfire
  // radar is passed here too, being a kind of water radar, so both cases expect the same bytes. Of
  // the three closing flags only the middle one, m_ignoreLOS2, is set.
  auto secondSet = [](CVCapWaterRadar& r) {
    r.m_leftLimit2 = -500;
    r.m_rightLimit2 = 600;
    r.m_range2 = 700.0f;
    r.m_possitiveIdentificationRange2 = 300.0f;
    r.m_ignoreLOS2 = 1;
  };
  {
    auto r = std::make_unique<CVCapWaterRadar>();
    secondSet(*r);
    Layout bytes;
    radarDefaults(bytes).I16(-500).I16(600).F32(700.0f).F32(300.0f).I16(0).I16(1).I16(0);
    cases.push_back({"water radar", std::move(r), bytes.bytes});
  }
  {
    auto r = std::make_unique<CVCapCounterfireRadar>();
    secondSet(*r);
    Layout bytes;
    radarDefaults(bytes).I16(-500).I16(600).F32(700.0f).F32(300.0f).I16(0).I16(1).I16(0);
    cases.push_back({"counterfire radar", std::move(r), bytes.bytes});
  }
  {
    auto r = std::make_unique<CVCapAirRadar>();
    // The second set of limits and ranges stays at its defaults, and the four altitudes come after
    // it as two minimum and maximum pairs.
    r->m_minDetectAltitude = 10;
    r->m_maxDetectAltitude = 20;
    r->m_minDetectAltitude2 = 30;
    r->m_maxDetectAltitude2 = 3000;
    Layout bytes;
    radarDefaults(bytes).I16(-99).I16(-99).F32(0.0f).F32(-99.0f).I16(0).I16(0).I16(0);
    bytes.I16(10).I16(20).I16(30).I16(3000);
    cases.push_back({"air radar", std::move(r), bytes.bytes});
  }
  {
    auto c = std::make_unique<CVCapDFAmmoCarrier>();
    // The list is stored as a count, here 2, followed by both members of each entry in list order.
    // The -5 shows that a negative value keeps its sign.
    c->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 120}));
    c->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{3, -5}));
    cases.push_back({"DF ammo carrier", std::move(c), Layout().I16(2).I16(0).I16(120).I16(3).I16(-5).bytes});
  }
  {
    auto c = std::make_unique<CVCapIFAmmoCarrier>();
    c->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{2, 90}));
    cases.push_back({"IF ammo carrier", std::move(c), Layout().I16(1).I16(2).I16(90).bytes});
  }
  for (auto& c : cases) {
    // Store gets the object through its base class, so the object's own kind has to decide what is
    // written. EXPECT lets the loop carry on after a mismatch, and the label names the kind that
    // failed.
    EXPECT_EQ(Store(*c.cap), c.bytes) << c.what;
  }
}

// The vehicle record: its three lists first, then the fields in their stored
// widths.
TEST(CapabilityLayout, VehicleRecordFieldsInStoredOrder) {
  CVehicle v;
  v.m_speed = 10.5f;
  v.m_sprintSpeed = 12.5f;
  v.m_reverseSpeed = 3.5f;
  v.m_turnSpeed = 800;
  v.m_turnRadius = 5;
  v.m_viewRange = 300;
  v.m_name = "T";
  v.m_timeToMove = 30;
  v.m_height = 2.25f;
  v.m_width = 3.25f;
  v.m_length = 7.25f;
  v.m_weight = 4600;
  v.m_towed = 1;
  v.m_timeToEnterDefilade = 9;
  // Six strings follow one another in the record, so each has a different letter.
  v.m_natoPiece = "N";
  v.m_pieceGraphic = "P";
  v.m_hitGraphic = "H";
  v.m_destroyedGraphic = "D";
  v.m_vehicleSound = "V";
  v.m_destroyedSound = "X";
  // Eight shorts in a row count up from 21, so a wrong byte points to the field that moved.
  v.m_targetValue = 21;
  v.m_threatValue = 22;
  v.m_protectionValue = 23;
  v.m_pgmEffect = 24;
  v.m_dpicmEffect = 25;
  v.m_heEffect = 26;
  v.m_nuclearEffect = 27;
  v.m_chemicalEffect = 28;
  v.m_helpPicture = "J";
  v.m_nbcDetectFactor = 0.75f;
  // Both bytes of 0x2021 are non-zero and differ, so a lost or swapped byte shows.
  v.m_bosFlags = 0x2021;
  v.m_reserved = -3;
  Layout l;
  l.I16(0).I16(0).I16(0).F32(10.5f).F32(12.5f).F32(3.5f).I16(800).I16(5).I16(300).Str("T").I16(30);
  l.F32(2.25f).F32(3.25f).F32(7.25f).I16(4600).I16(1).I16(9);
  l.Str("N").Str("P").Str("H").Str("D").Str("V").Str("X");
  l.I16(21).I16(22).I16(23).I16(24).I16(25).I16(26).I16(27).I16(28).Str("J").F32(0.75f).I16(0x2021).I16(-3);
  EXPECT_EQ(Store(v), l.bytes);
}

}  // namespace
