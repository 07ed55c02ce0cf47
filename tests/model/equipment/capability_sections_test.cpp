/*
 * Checks the HTML that capabilities of vehicles, weapons and rounds produce, both their page
 * sections and their index links. Cases() builds a table in which each entry names a template, its
 * placeholders separated by bars, a function that makes and fills a capability, and the text
 * expected once the placeholders are replaced. The main test writes each template into the data
 * folder, builds the section with and without a database, and then looks for the same placeholders
 * in the bundled template. The other tests cover missing templates and lists, the link line of
 * each kind, and the order of links when a turret holds further capabilities. Expected values
 * stand in the order of the placeholders, so the two strings of a case must be changed together.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/equipment/html_document.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_radar.h"
#include "tests/model/equipment/page_fixture.h"

namespace {

using qor::testing::kNoneBlock;
using qor::testing::kNoPercentages;
using SectionOf = std::function<std::string(CQorDatabase*)>;

// A section of a capability made and set up by `set`.
template <class Cap, class Set>
SectionOf Section(Set set) {
  // The setter is kept by value and a new capability is made on each call, so the same case can be
  // built with a database and again without one and no state carries over.
  return [set](CQorDatabase* db) {
    Cap cap;
    set(cap);
    return cap.GetPageHtml(db);
  };
}

// One template filled once. If placeholders is empty, Cases() copies the text of the entry before
// it, so such an entry must directly follow one for the same template.
struct SectionCase {
  const char* templateName;
  // Every placeholder the section fills, as the test's template holds them.
  std::string placeholders;
  SectionOf build;
  std::string expected;
  // Radar sections use their template whole and need no database.
  bool radar = false;
};

// The markup of one entry in an obstacle, gun or radar list. The break and line end belong to the
// entry, so entries are simply joined.
std::string Line(const std::string& text) {
  return "<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\">" + text + "</FONT></FONT><BR>\r\n";
}

// `page` names the record's page: "weapon_" or "round_" and the name.
std::string AmmoRow(const std::string& page, const std::string& name, int number) {
  // The name goes into the link unchanged, spaces and brackets included: "round_" and "Smoke
  // (155mm)" link to "round_Smoke (155mm).htm".
  return "<TR>\r\n<TD WIDTH=\"70%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT "
         "FACE=\"Arial,Helvetica,Monaco\"><FONT "
         "SIZE=\"2\"><A HREF=\"" +
         page + name + ".htm\">" + name +
         "</A></FONT></FONT></TD><TD WIDTH=\"30%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT "
         "FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\">" +
         std::to_string(number) + "</FONT></FONT></TD>\r\n</TR>\r\n";
}

// The index is a position in the database's weapon or round list, and the cases below use ones
// outside it on purpose.
void AddAmmo(qor::AmmoEntryList& list, int index, int number) {
  list.push_back(std::make_unique<AmmoEntry>(AmmoEntry{index, number}));
}

// These words are searched for letter by letter in the bundled templates, so their spelling has to
// match there. The right limit comes before the left, and the expected strings follow that order.
const std::string kRadarSet =
    "*isDetectible*|*signatureStrength*|*isAlwaysOn*|*radiateWhenMovingOnly*|*rightLimit*|*leftLimit*|*range*"
    "|"
    "*possitiveIdentificationRange*|*ignoreLOS*|*ignoreTerrain*|*detectMovingOnly*";
// Starts with a bar so that it can be appended directly to the first set.
const std::string kSecondSet =
    "|*rightLimit2*|*leftLimit2*|*range2*|*possitiveIdentificationRange2*|*ignoreLOS2*|*ignoreTerrain2*|"
    "*detectMovingOnly2*";
const std::string kFire =
    "*accuracy*|*leftLimit*|*rightLimit*|*computeTime*|*traverseTime*|*shotTime*|*timeOfFlight*|*"
    "smokeDuration*|"
    "*smokeRadius*|*haYesNo*|*minRange*|*ifAmmo*";
const std::string kCarrier = "*timeToOpen*|*timeToMount*|*timeToDismount*|*timeToClose*|*numberOfDismounts*";

// Takes the personnel carrier by reference and so serves the vehicle carrier too. All values
// differ, so two swapped fields would show in the result.
void SetCarrier(CVCapPersonnelCarrier& c) {
  c.m_timeToOpen = 1;
  c.m_timeToMount = 2;
  c.m_timeToDismount = 3;
  c.m_timeToClose = 4;
  c.m_numberOfDismounts = 9;
}

// Shared by the plain and the moving kind. The left limit is not set and shows as "none", as does
// the minimum range of 0. Accuracy 0.85 becomes 85.00 and the smoke radius 8 becomes 80.
void SetFire(CVCapIndirectFire& f) {
  f.m_accuracy = 0.85f;
  f.m_rightLimit = 400;
  f.m_computeTime = 10;
  f.m_traverseTime = 5;
  f.m_shotTime = 6;
  f.m_timeOfFlight = 20;
  f.m_smokeDuration = 60;
  f.m_smokeRadius = 8;
  f.m_highAngle = 1;
  f.m_minRange = 0;
}

// Several cases leave fields at their defaults on purpose, because the expected text also fixes
// what an unset field shows. Many distances are printed at ten times the stored value, while
// angles, times and counts are printed as stored.
std::vector<SectionCase> Cases() {
  std::vector<SectionCase> cases = {
      {"turret.htm",
       "*turnSpeed*|*leftLimit*|*rightLimit*|*height*|*length*|*width*|*percentKillArray*|*turretWeapons*",
       Section<CVCapTurret>([](CVCapTurret& t) {
         t.m_turnSpeed = 400;
         t.m_rightLimit = 800;
         t.m_height = 1.5f;
         t.m_length = 3.0f;
         t.m_width = 2.25f;
         auto nested = std::make_unique<CVCapEmplace>();
         nested->m_timeToEmplace = 30;
         nested->m_timeToDisplace = 40;
         // Ownership moves to the turret, whose section must then end with the emplacing section,
         // 30|40, built from that kind's own template.
         t.m_capabilities->Add(std::move(nested));
       }),
       // The nested sections follow the turret's own.
       "400|none|800|1.50|3.00|2.25|" + kNoPercentages + "|" + kNoneBlock + "30|40"},
      {"personnelCarrier.htm", kCarrier, Section<CVCapPersonnelCarrier>(SetCarrier), "1|2|3|4|9"},
      {"vehicleCarrier.htm",
       kCarrier + "|*weightLimit*|*areaLimit*|*carriedUnitsCanFire*|*canFireLeftLimit*|*canFireRightLimit*|"
                  "*carryRestrictions*|*dismountMoving*|*mountMoving*",
       Section<CVCapVehicleCarrier>([](CVCapVehicleCarrier& c) {
         SetCarrier(c);
         // Here five flag bits are set, in the next case only 0x100. SetCarrier gives nine
         // dismounts both times, yet they show as 9 here and as None there, so the flags decide
         // whether a stored number counts.
         c.m_carrierFlags = 0x40 | 0x10 | 0x20 | 0x80 | 0x100;
         c.m_weightLimit = 500;
         c.m_areaLimit = 12.5f;
         c.m_carriedUnitsCanFire = 1;
         c.m_canFireRightLimit = 300;
         c.m_dismountMoving = 1;
       }),
       "1|2|3|4|9|5000|12.50|Yes|None|300|No Dismounts|Yes|No"},
      {"vehicleCarrier.htm", "", Section<CVCapVehicleCarrier>([](CVCapVehicleCarrier& c) {
         SetCarrier(c);
         c.m_carrierFlags = 0x100;
         // The limit of 100 shows as N/A because the carried units cannot fire. In the case above
         // they can, and there the unset left limit reads None instead.
         c.m_canFireLeftLimit = 100;
       }),
       "1|2|3|4|None|None|None|No|N/A|N/A|Dismounts Only|No|No"},
      {"emplacing.htm", "*timeToEmplace*|*timeToDisplace*", Section<CVCapEmplace>([](CVCapEmplace& e) {
         e.m_timeToEmplace = 30;
         e.m_timeToDisplace = 40;
       }),
       "30|40"},
      {"breacher.htm", "*breachSpeed*|*breachWidth*|*disableOdds*|*obstacleList*",
       Section<CVCapBreacher>([](CVCapBreacher& b) {
         b.m_breachSpeed = 2.5f;
         b.m_breachWidth = 4;
         b.m_disableOdds = 15;
         // Four bits give four lines, in the order mines, wire, tank ditches, road craters.
         b.m_obstacleTypes = 0xF;
       }),
       "2.50|40|15|" + Line("Mines") + Line("Wire") + Line("Tank Ditches") + Line("Road Craters")},
      {"engineer.htm", "*breachWidth*|*breachLength*|*timeToBreach*|*numberBreaches*|*obstacleList*",
       Section<CVCapEngineer>([](CVCapEngineer& e) {
         e.m_breachWidth = 3;
         e.m_breachLength = 5;
         e.m_timeToBreach = 60;
         e.m_numberBreaches = 2;
         // No obstacle types leave the list empty, so the expected text ends with a bar; there is
         // no "None" line as in the radar detector's list.
         e.m_obstacleTypes = 0;
       }),
       "30|50|60|2|"},
      {"mineLayer.htm", "*timeToDeploy*|*numberOfMines*|*density*|*maxRange*|*length*|*width*|*useMinRange*",
       Section<CVCapMineLayer>([](CVCapMineLayer& m) {
         m.m_timeToDeploy = 90;
         m.m_numberOfMines = 3;
         m.m_density = 50;
         // Range and size are scaled, 20 to 200, 10 to 100 and 5 to 50, while the density of 50
         // stays as it is.
         m.m_maxRange = 20;
         m.m_length = 10;
         m.m_width = 5;
         m.m_useMinRange = 1;
       }),
       "90|3|50|200|100|50|YES"},
      {"amphibious.htm",
       "*waterOnly*|*shallowWaterOnly*|*deepWaterOnly*|*shallowWaterSpeed*|*deepWaterSpeed*",
       Section<CVCapAmphibious>([](CVCapAmphibious& a) {
         a.m_shallowWaterOnly = 1;
         // With both restrictions set the shallow one wins: deep water only shows No, and the deep
         // water speed of 3 shows as N/A.
         a.m_deepWaterOnly = 1;
         a.m_shallowWaterSpeed = 2.0f;
         a.m_deepWaterSpeed = 3.0f;
       }),
       "No|Yes|No|2.00|N/A"},
      {"amphibious.htm", "", Section<CVCapAmphibious>([](CVCapAmphibious& a) {
         a.m_waterOnly = 1;
         // Deep water only hides the shallow speed; the case after this one sets no restriction
         // and shows both speeds.
         a.m_deepWaterOnly = 1;
         a.m_deepWaterSpeed = 3.0f;
       }),
       "Yes|No|Yes|N/A|3.00"},
      {"amphibious.htm", "", Section<CVCapAmphibious>([](CVCapAmphibious& a) {
         a.m_shallowWaterSpeed = 2.0f;
         a.m_deepWaterSpeed = 3.0f;
       }),
       "No|No|No|2.00|3.00"},
      {"limitedMobility.htm",
       "*slopeRestriction*|*maxSlope*|*minSlope*|*terrainRestriction*|*minMoveReduction*|*maxTerrainHeight*",
       Section<CVCapLimitedMobility>([](CVCapLimitedMobility& l) {
         // The slope restriction is on, so the maximum shows as 30.00, while the minimum, left
         // unset, shows as N/A.
         l.m_slopeRestriction = 1;
         l.m_maxSlope = 30.0f;
         l.m_moveReductionRestriction = 1;
         // Values below one are printed without a leading zero, so 0.5 gives .50.
         l.m_minMoveReduction = 0.5f;
         l.m_maxTerrainHeight = 4.0f;  // not restricted
       }),
       "Yes|30.00|N/A|Restrict movement in terrain of given move reduction|.50|N/A"},
      {"limitedMobility.htm", "", Section<CVCapLimitedMobility>([](CVCapLimitedMobility& l) {
         // A maximum slope without the slope restriction must not appear, so 30 shows as N/A.
         l.m_maxSlope = 30.0f;
         l.m_bothRequired = 1;
         l.m_moveReductionRestriction = 1;
         l.m_minMoveReduction = 0.5f;
         l.m_heightRestriction = 1;
         l.m_maxTerrainHeight = 4.0f;
       }),
       "No|N/A|N/A|Restrict movement in terrain of given height and move reduction|.50|4.00"},
      {"limitedMobility.htm", "", Section<CVCapLimitedMobility>([](CVCapLimitedMobility& l) {
         // Both conditions are required but only the height is restricted, so the terrain
         // restriction as a whole reads None and even the height of 4 is hidden.
         l.m_bothRequired = 1;
         l.m_heightRestriction = 1;
         l.m_maxTerrainHeight = 4.0f;
       }),
       "No|N/A|N/A|None|N/A|N/A"},
      {"limitedMobility.htm", "", Section<CVCapLimitedMobility>([](CVCapLimitedMobility& l) {
         // The same height without the demand for both conditions takes effect and shows as 4.00.
         l.m_heightRestriction = 1;
         l.m_maxTerrainHeight = 4.0f;
       }),
       "No|N/A|N/A|Restrict movement in terrain of given height|N/A|4.00"},
      {"fixedWing.htm", "*altitude*|*sprintAltitude*|*VTOL*", Section<CVCapFixedWing>([](CVCapFixedWing& f) {
         f.m_altitude = 300;
         f.m_sprintAltitude = 100;
         f.m_VTOL = 1;
       }),
       "300|100|YES"},
      {"rotaryWing.htm", "*altitude*|*sprintAltitude*|*defiladePopup*|*defiladeAltitude*|*landWhenStopped*",
       Section<CVCapRotaryWing>([](CVCapRotaryWing& r) {
         r.m_altitude = 50;
         r.m_sprintAltitude = 20;
         r.m_defiladePopup = 1;
         // The defilade altitude shows because the popup is on; the next case sets the same 10
         // without the popup and gets N/A.
         r.m_defiladeAltitude = 10;
       }),
       "50|20|YES|10|NO"},
      {"rotaryWing.htm", "", Section<CVCapRotaryWing>([](CVCapRotaryWing& r) {
         r.m_defiladeAltitude = 10;
         r.m_landWhenStopped = 1;
       }),
       "0|0|NO|N/A|YES"},
      {"smoker.htm",
       "*radius*|*timeToLive*|*percentIR*|*burstRelease*|*numberOfSmoke*|*timeToRelease*|*totalTime*",
       Section<CVCapSmoker>([](CVCapSmoker& s) {
         s.m_radius = 5.0f;
         s.m_timeToLive = 120;
         s.m_percentIR = 40;
         // In a burst the number of smokes shows and both release times are N/A. The radius is
         // scaled by ten, from 5 to 50.00.
         s.m_burstRelease = 1;
         s.m_numberOfSmoke = 6;
       }),
       "50.00|120|40|YES|6|N/A|N/A"},
      // 150 s are 2.5 minutes, rounded half up.
      {"smoker.htm", "", Section<CVCapSmoker>([](CVCapSmoker& s) {
         // Without burst release the count shows as N/A but still enters the total: 3 smokes at 50
         // s each make the 150 s.
         s.m_numberOfSmoke = 3;
         s.m_timeToRelease = 50;
       }),
       ".00|0|0|NO|N/A|50|3"},
      // The entry beyond the ammunition list gives no row.
      {"indirectFire.htm", kFire, Section<CVCapIndirectFire>([](CVCapIndirectFire& f) {
         SetFire(f);
         AddAmmo(f.m_ifAmmo, 0, 40);
         AddAmmo(f.m_ifAmmo, 7, 10);
       }),
       "85.00|none|400|10|5|6|20|60|80|Yes|none|" + AmmoRow("round_", "Smoke (155mm)", 40)},
      {"movingIndirectFire.htm", kFire + "|*noTraverseYesNo*|*shootMovingOnlyYesNo*",
       Section<CVCapMovingIndirectFire>([](CVCapMovingIndirectFire& f) {
         SetFire(f);
         // A minimum range above 0 shows scaled, here 30, where the case before shows "none".
         f.m_minRange = 3;
         f.m_noTraverse = 1;
         // A negative index gives no row either, so the ammunition field between its two bars
         // stays empty.
         AddAmmo(f.m_ifAmmo, -1, 5);
       }),
       "85.00|none|400|10|5|6|20|60|80|Yes|30||Yes|No"},
      {"FDC.htm", "*highAngle*|*maxNumberOfGuns*|*gunTypes*", Section<CVCapFDC>([](CVCapFDC& f) {
         // Two fields are left at their defaults here: the fire angle then reads Both and the
         // number of guns No Maximum. Each gun type links to the vehicle page of that name.
         f.m_gunTypes = {"M109", "2S1"};
       }),
       "Both|No Maximum|" + Line("<A HREF=\"vehicle_M109.htm\">M109</A>") +
           Line("<A HREF=\"vehicle_2S1.htm\">2S1</A>")},
      {"FDC.htm", "", Section<CVCapFDC>([](CVCapFDC& f) {
         f.m_highAngle = 0;
         f.m_maxNumberOfGuns = 4;
       }),
       "Low Angle Fire|4|"},
      {"observer.htm", "*range*|*movingRange*|*percentIR*|*percentNightVision*|*coaxial*",
       Section<CVCapObserver>([](CVCapObserver& o) {
         // Both ranges are scaled by ten, from 100 to 1000 and from 50 to 500; the percentages are
         // not.
         o.m_range = 100;
         o.m_movingRange = 50;
         o.m_percentIR = 30;
         o.m_percentNightVision = 40;
         o.m_coaxial = 1;
       }),
       "1000|500|30|40|YES"},
      {"dfAmmo.htm", "*dfAmmo*", Section<CVCapDFAmmoCarrier>([](CVCapDFAmmoCarrier& c) {
         // Here the index counts in the weapon list, so 1 is the missile and the link goes to a
         // weapon page. Index 9 lies past the end and gives no row.
         AddAmmo(c.m_entries, 1, 12);
         AddAmmo(c.m_entries, 9, 3);
       }),
       AmmoRow("weapon_", "Missile", 12)},
      {"ifAmmoCarry.htm", "*ifAmmo*",
       Section<CVCapIFAmmoCarrier>([](CVCapIFAmmoCarrier& c) { AddAmmo(c.m_entries, 4, 6); }),
       AmmoRow("round_", "Copperhead (155mm)", 6)},
      {"radar.htm", kRadarSet, Section<CVCapRadar>([](CVCapRadar& r) {
         r.m_isDetectible = 1;
         // A detectable radar with a signature of 0 is shown as not detectable, with N/A for the
         // strength.
         r.m_signatureStrength = 0.0f;
         r.m_isAlwaysOn = 1;
         // With the left limit unset both limits show as N/A, so the 300 does not appear; the
         // dismount radar below sets both and shows them.
         r.m_rightLimit = 300;
         r.m_range = 150.5f;
         r.m_ignoreLOS = 1;
         // Ignoring line of sight makes the terrain setting meaningless, so it reads N/A although
         // it is set.
         r.m_ignoreTerrain = 1;
         r.m_detectMovingOnly = 1;
       }),
       "No|N/A|Yes|No|N/A|N/A|1505.00|N/A|Yes|N/A|Yes", true},
      {"dismountRadar.htm", kRadarSet, Section<CVCapDismountRadar>([](CVCapDismountRadar& r) {
         r.m_isDetectible = 1;
         r.m_signatureStrength = 1.5f;
         r.m_radiateWhenMovingOnly = 1;
         r.m_leftLimit = -100;
         r.m_rightLimit = 200;
         r.m_range = 10.0f;
         r.m_possitiveIdentificationRange = 5.0f;
         r.m_ignoreTerrain = 1;
       }),
       "Yes|1.50|No|Yes|200|-100|100.00|50.00|No|Yes|No", true},
      {"waterRadar.htm", kRadarSet + kSecondSet, Section<CVCapWaterRadar>([](CVCapWaterRadar& r) {
         r.m_range = 1.0f;
         // The second set is filled apart from the first: its limits show as 20|10 while those of
         // the first remain N/A.
         r.m_leftLimit2 = 10;
         r.m_rightLimit2 = 20;
         r.m_range2 = 2.0f;
         r.m_possitiveIdentificationRange2 = 1.0f;
         r.m_ignoreTerrain2 = 1;
       }),
       "No|N/A|No|No|N/A|N/A|10.00|N/A|No|No|No|20|10|20.00|10.00|No|Yes|No", true},
      {"counterfireRadar.htm", kRadarSet + kSecondSet,
       Section<CVCapCounterfireRadar>([](CVCapCounterfireRadar& r) {
         r.m_ignoreLOS2 = 1;
         r.m_detectMovingOnly2 = 1;
       }),
       "No|N/A|No|No|N/A|N/A|.00|N/A|No|No|No|N/A|N/A|.00|N/A|Yes|N/A|Yes", true},
      {"airRadar.htm",
       kRadarSet + kSecondSet +
           "|*minDetectAltitude*|*maxDetectAltitude*|*minDetectAltitude2*|*maxDetectAltitude2*",
       Section<CVCapAirRadar>([](CVCapAirRadar& r) {
         // Zero is a real altitude and shows as 0, whereas -1 means no limit and shows as N/A, as
         // does the second maximum left at its default.
         r.m_minDetectAltitude = 0;
         r.m_maxDetectAltitude = -1;
         r.m_minDetectAltitude2 = 100;
       }),
       "No|N/A|No|No|N/A|N/A|.00|N/A|No|No|No|N/A|N/A|.00|N/A|No|No|No|0|N/A|100|N/A", true},
      {"radarDetector.htm",
       "*isAlwaysOn*|*radiateWhenMovingOnly*|*rightLimit*|*leftLimit*|*range*|*possitiveIdentificationRange*|"
       "*ignoreLOS*|*ignoreTerrain*|*detectMovingOnly*|*radarList*",
       Section<CVCapRadarDetector>([](CVCapRadarDetector& r) { r.m_detectedKinds = 0x80000 | 0x800000; }),
       "No|No|N/A|N/A|.00|N/A|No|No|No|" + Line("Radar") + Line("Air Radar"), true},
      {"radarDetector.htm", "",
       Section<CVCapRadarDetector>([](CVCapRadarDetector& r) { r.m_detectedKinds = 0x2; }),
       "No|No|N/A|N/A|.00|N/A|No|No|No|" + Line("None"), true},
      // Weapon attributes.
      {"timeOfFlight.htm", "*speed*|*seekYesNo*", Section<CWCapTimeOfFlight>([](CWCapTimeOfFlight& t) {
         t.m_speed = 300;
         t.m_seeking = true;
       }),
       "300|Yes"},
      {"minRange.htm", "*minRange*", Section<CWCapMinRange>([](CWCapMinRange& m) { m.m_minRange = 12; }),
       "12"},
      {"minRange.htm", "", Section<CWCapMinRange>([](CWCapMinRange&) {}), "none"},
      {"ada.htm", "*rotaryWingBonus*|*fixedWingBonus*", Section<CWCapADA>([](CWCapADA& a) {
         a.m_rotaryWingBonus = 10;
         a.m_fixedWingBonus = 20;
       }),
       "10|20"},
      {"burstRadius.htm", "*munitionType*|*blastRadius*|*lethality*",
       Section<CWCapBurstRadius>([](CWCapBurstRadius& b) {
         b.m_munitionType = qor::kMunitionHE;
         b.m_blastRadius = 3;
         // Lethality is a fraction shown in percent, 0.25 as 25.00; the blast radius of 3 is not
         // scaled.
         b.m_lethality = 0.25f;
       }),
       "HE|3|25.00"},
      // Round effects.
      {"ifSmoke.htm", "*percentIR*|*radius*|*duration*", Section<CIFCapSmoke>([](CIFCapSmoke& s) {
         s.m_radius = 2.5f;
         s.m_duration = 120;
         s.m_percentIR = 70;
       }),
       "70|25.00|120"},
      {"ifIllum.htm", "*percentIR*|*radius*|*duration*", Section<CIFCapIllum>([](CIFCapIllum& s) {
         // A small radius checks scaling and format together: 0.04 becomes .40.
         s.m_radius = 0.04f;
         s.m_duration = 90;
       }),
       "0|.40|90"},
      {"ifFASCAM.htm", "*density*|*length*|*width*|*limitedDuration*|*duration*",
       Section<CIFCapFASCAM>([](CIFCapFASCAM& f) {
         f.m_density = 30;
         f.m_length = 20;
         f.m_width = 10;
         // The duration shows, with its unit, only when it is limited; the next case sets the same
         // 600 without the flag and gets N/A.
         f.m_limitedDuration = true;
         f.m_duration = 600;
       }),
       "30|200|100|YES|600 s"},
      {"ifFASCAM.htm", "", Section<CIFCapFASCAM>([](CIFCapFASCAM& f) { f.m_duration = 600; }),
       "0|0|0|NO|N/A"},
      {"ifChem.htm", "*radius*|*density*|*duration*", Section<CIFCapChem>([](CIFCapChem& c) {
         c.m_radius = 5;
         c.m_density = 25;
         // A duration of 150 shows as 2 here, while the smoker's 150 s above show as 3, so the two
         // kinds must not share one rounding rule.
         c.m_duration = 150;
       }),
       "50|2.50|2"},
      {"ifPGM.htm", "*footPrint*|*laserTime*|*maxAngleT*", Section<CIFCapPGM>([](CIFCapPGM& p) {
         p.m_footprint = 3;
         p.m_laserTime = 20;
         // An angle of -1 means no limit and reads None; the next case shows 800 as it stands.
         p.m_maxAngle = -1;
       }),
       "30|20|None"},
      {"ifPGM.htm", "", Section<CIFCapPGM>([](CIFCapPGM& p) { p.m_maxAngle = 800; }), "0|0|800"},
  };
  // A case without its own placeholders repeats the template of the case before.
  for (size_t i = 1; i < cases.size(); ++i) {
    // Going forward matters: in a run of cases with empty placeholders each one copies a text that
    // was itself just filled in.
    if (cases[i].placeholders.empty()) cases[i].placeholders = cases[i - 1].placeholders;
  }
  return cases;
}

// Adds nothing of its own; the base supplies the database, the template writer and the app.
class Sections : public qor::testing::PageDatabase {};

TEST_F(Sections, EveryKindFillsItsTemplate) {
  auto db = Load();
  const std::filesystem::path bundled = std::filesystem::path(QOR_SOURCE_DIR) / "data" / "templates";
  // The section nested in the turret.
  Template("emplacing.htm", "<HTML><BODY>*timeToEmplace*|*timeToDisplace*</BODY></HTML>");
  for (const SectionCase& c : Cases()) {
    SCOPED_TRACE(std::string(c.templateName) + " -> " + c.expected);
    // Whole documents: the section is the inside of the body, except for
    // the radar kinds, which take the template as it is.
    Template(c.templateName, "<HTML><BODY>" + c.placeholders + "</BODY></HTML>");
    // Radar kinds return the whole document and the others only what is inside the body, so the
    // expected text is wrapped for radar alone.
    const std::string expected = c.radar ? "<HTML><BODY>" + c.expected + "</BODY></HTML>" : c.expected;
    EXPECT_EQ(c.build(db.get()), expected);
    // Without a database the result is empty, except for the radar kinds, which must give the same
    // text as before.
    EXPECT_EQ(c.build(nullptr), c.radar ? expected : "");
    // Building a section must leave the data folder as the current one.
    EXPECT_EQ(app.GetFolders().Current(), app.GetFolders().Data());

    // The bundled template holds the same placeholders.
    CHtmlDocument shipped;
    // The bundled template is loaded by its bare name, so the current folder is switched for the
    // moment.
    app.GetFolders().SetCurrent(bundled);
    ASSERT_TRUE(shipped.Load(c.templateName));
    size_t from = 0;
    // Cuts the list at the bars. For "*radius*|*duration*" the first bar is at 8 and the next word
    // starts at 9; no further bar is found, so the end, 19, is used, and the start of 20 ends the
    // loop.
    while (from < c.placeholders.size()) {
      size_t bar = c.placeholders.find('|', from);
      if (bar == std::string::npos) bar = c.placeholders.size();
      const std::string word = c.placeholders.substr(from, bar - from);
      EXPECT_NE(shipped.GetText().find(word), std::string::npos) << word;
      from = bar + 1;
    }
    // Switched back before the next case, whose check of the current folder would otherwise fail.
    app.GetFolders().SetCurrentToData();
  }
}

// A section that cannot be built comes back as empty text and not as an error. This holds for the
// radar kinds too when their template is missing.
TEST_F(Sections, MissingTemplateOrListGivesNoSection) {
  auto db = Load();
  // No template in the data folder.
  for (const SectionCase& c : Cases()) EXPECT_EQ(c.build(db.get()), "") << c.templateName;
  // A database without lists: the kinds that show weapons or rounds give nothing.
  Template("turret.htm", "<BODY>t</BODY>");
  Template("indirectFire.htm", "<BODY>f</BODY>");
  Template("dfAmmo.htm", "<BODY>d</BODY>");
  Template("emplacing.htm", "<BODY>e</BODY>");
  CQorDatabase empty;
  EXPECT_EQ(CVCapTurret().GetPageHtml(&empty), "");
  EXPECT_EQ(CVCapIndirectFire().GetPageHtml(&empty), "");
  EXPECT_EQ(CVCapDFAmmoCarrier().GetPageHtml(&empty), "");
  // Emplacing shows no weapons or rounds, so a database without lists is enough for it, and the
  // body text comes back unchanged.
  EXPECT_EQ(CVCapEmplace().GetPageHtml(&empty), "e");
}

// The expected index line. The anchor is a place on the same page, hence the hash sign.
std::string Link(const std::string& font, const std::string& anchor, const std::string& text) {
  return "<FONT FACE=\"" + font + "\"><FONT SIZE=\"2\"><A HREF=\"#" + anchor + "\">" + text +
         "</A></FONT></FONT><BR>\r\n";
}

TEST_F(Sections, IndexLinksOfEveryKind) {
  // Set to a font other than the default, to show that vehicle and weapon kinds read it from the
  // settings.
  app.GetSettings().Set("[html font]", "Verdana");
  // Each entry pairs a class name with its anchor and link text, joined by a bar. Anchors need not
  // match template names: the breacher uses "breaching", and the dismount kind points to "top".
  const std::pair<const char*, const char*> kinds[] = {
      {"CVCapTurret", "turret|Turret"},
      {"CVCapDismount", "top|Dismount"},
      {"CVCapPersonnelCarrier", "personnelCarrier|Personnel Carrier"},
      {"CVCapIndirectFire", "indirectFire|Indirect Fire"},
      {"CVCapEmplace", "emplacing|Emplacing"},
      {"CVCapBreacher", "breaching|Breaching"},
      {"CVCapEngineer", "engineer|Engineer"},
      {"CVCapObserver", "observer|Laser Observer"},
      {"CVCapFDC", "FDC|Fire Direction Center"},
      {"CVCapDFAmmoCarrier", "dfAmmo|Direct Fire Ammo Carrier"},
      {"CVCapIFAmmoCarrier", "ifAmmo|Indirect Fire Ammo Carrier"},
      {"CVCapSmoker", "smoker|Smoke Generator"},
      {"CVCapFixedWing", "fixedWing|Fixed Wing Aircraft"},
      {"CVCapRotaryWing", "rotaryWing|Rotary Wing Aircraft"},
      {"CVCapMineLayer", "mineLayer|Mine Layer"},
      {"CVCapAmphibious", "amphibious|Amphibious"},
      {"CVCapVehicleCarrier", "vehicleCarrier|Vehicle Carrier"},
      {"CVCapLimitedMobility", "limitedMobility|Limited Mobility"},
      {"CVCapMovingIndirectFire", "movingIndirectFire|Indirect Fire While Moving"},
      {"CVCapRadar", "radar|Radar"},
      {"CVCapDismountRadar", "dismountRadar|Dismount Radar"},
      {"CVCapWaterRadar", "waterRadar|Water Radar"},
      {"CVCapCounterfireRadar", "counterfireRadar|Counterfire Radar"},
      {"CVCapAirRadar", "airRadar|Air Radar"},
      {"CVCapRadarDetector", "radarDetector|Radar Detector"},
      {"CWCapTimeOfFlight", "timeOfFlight|Time Of Flight"},
      {"CWCapMinRange", "minRange|Minimum Range"},
      {"CWCapADA", "ADA|Air Defense"},
      {"CWCapBurstRadius", "burstRadius|Burst Radius"},
  };
  for (const auto& [kind, link] : kinds) {
    const std::string text(link);
    const std::string expected =
        Link("Verdana", text.substr(0, text.find('|')), text.substr(text.find('|') + 1));
    // The object is made from its class name alone, so the class must be registered under exactly
    // this name for the lookup to succeed.
    std::unique_ptr<CObject> made = CRuntimeClass::FromName(kind)->CreateObject();
    if (auto* cap = dynamic_cast<CVehicleCapability*>(made.get())) {
      EXPECT_EQ(cap->GetIndexLink(nullptr), expected) << kind;
    } else {
      // This cast is unchecked: whatever is not a vehicle capability is taken for a weapon
      // capability. Round effects therefore must not be put into the table; they are tested
      // separately below.
      EXPECT_EQ(static_cast<CWeaponCapability*>(made.get())->GetIndexLink(nullptr), expected) << kind;
    }
  }
  // The round effects name their font themselves.
  const std::string arial = "Arial,Helvetica,Monaco";
  // Verdana is still set at this point, so finding Arial here proves that the setting does not
  // reach the round effects.
  EXPECT_EQ(CIFCapSmoke().GetIndexLink(nullptr), Link(arial, "smoke", "Smoke"));
  EXPECT_EQ(CIFCapFASCAM().GetIndexLink(nullptr), Link(arial, "FASCAM", "FASCAM"));
  EXPECT_EQ(CIFCapIllum().GetIndexLink(nullptr), Link(arial, "illum", "Illumination"));
  EXPECT_EQ(CIFCapChem().GetIndexLink(nullptr), Link(arial, "chem", "Chemical Agent"));
  EXPECT_EQ(CIFCapPGM().GetIndexLink(nullptr), Link(arial, "PGM", "Precision Guided Munition"));
  // A capability without a kind has no line.
  EXPECT_EQ(CVehicleCapability().GetIndexLink(nullptr), "");
}

// No font is set in this test, so the links carry the default one.
TEST_F(Sections, TurretLinksItsNestedCapabilities) {
  const std::string turret = Link("Arial,Helvetica,Monaco", "turret", "Turret");
  CVCapTurret alone;
  // A turret without nested capabilities gives just its own line, with no "none" block for the
  // empty list inside it.
  EXPECT_EQ(alone.GetIndexLink(nullptr), turret);
  CVehicleCapArray list;
  // An empty list at the top level does give the "none" block.
  EXPECT_EQ(list.BuildIndexLinks(nullptr), kNoneBlock);
  auto outer = std::make_unique<CVCapTurret>();
  // The nested entry is added before the turret moves into the list, because outer is empty after
  // the move.
  outer->m_capabilities->Add(std::make_unique<CVCapSmoker>());
  list.Add(std::move(outer));
  list.Add(std::make_unique<CVCapEmplace>());
  // Links come out depth first: the turret, then the smoker inside it, then the emplacing entry
  // that follows the turret in the list.
  EXPECT_EQ(list.BuildIndexLinks(nullptr), turret +
                                               Link("Arial,Helvetica,Monaco", "smoker", "Smoke Generator") +
                                               Link("Arial,Helvetica,Monaco", "emplacing", "Emplacing"));
}

}  // namespace
