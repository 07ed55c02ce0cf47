/*
 * Builds HTML text from the settings of each capability. The two list methods walk a capability
 * array and call a virtual on each entry, one for the index line and one for the section, and a
 * turret does the same again for its nested list, so the output follows the capability tree. A
 * section method loads its template, swaps the starred markers for values and returns the text, or
 * returns an empty string when the database or template is not available. Where a method branches,
 * each branch fills the same markers, so that no marker is left over in the page.
 */
#include "model/equipment/equipment_pages.h"
#include "model/equipment/html_document.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_mobility.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_weapon.h"

// The capabilities' part of a vehicle page: each kind's line of the
// attribute list and its section, for the turret, carrier, engineering and
// mobility kinds. The fire-support and sensor kinds have theirs beside them.

namespace {

// Ties a type bit to the anchor its index line jumps to and the words shown there. The anchor has
// to match a name in the section template, or the link leads nowhere.
struct KindLink {
  int typeBit;
  const char* anchor;
  const char* text;
};

// The dismount links to the top of the page: it has no section.
constexpr KindLink kKindLinks[] = {
    {qor::vcap::kTurret, "turret", "Turret"},
    {qor::vcap::kDismount, "top", "Dismount"},
    {qor::vcap::kPersonnelCarrier, "personnelCarrier", "Personnel Carrier"},
    {qor::vcap::kIndirectFire, "indirectFire", "Indirect Fire"},
    {qor::vcap::kEmplace, "emplacing", "Emplacing"},
    {qor::vcap::kBreacher, "breaching", "Breaching"},
    {qor::vcap::kEngineer, "engineer", "Engineer"},
    {qor::vcap::kObserver, "observer", "Laser Observer"},
    {qor::vcap::kFDC, "FDC", "Fire Direction Center"},
    {qor::vcap::kDFAmmoCarrier, "dfAmmo", "Direct Fire Ammo Carrier"},
    {qor::vcap::kIFAmmoCarrier, "ifAmmo", "Indirect Fire Ammo Carrier"},
    {qor::vcap::kSmoker, "smoker", "Smoke Generator"},
    {qor::vcap::kFixedWing, "fixedWing", "Fixed Wing Aircraft"},
    {qor::vcap::kRotaryWing, "rotaryWing", "Rotary Wing Aircraft"},
    {qor::vcap::kMineLayer, "mineLayer", "Mine Layer"},
    {qor::vcap::kAmphibious, "amphibious", "Amphibious"},
    {qor::vcap::kVehicleCarrier, "vehicleCarrier", "Vehicle Carrier"},
    {qor::vcap::kLimitedMobility, "limitedMobility", "Limited Mobility"},
    {qor::vcap::kMovingIndirectFire, "movingIndirectFire", "Indirect Fire While Moving"},
    {qor::vcap::kRadar, "radar", "Radar"},
    {qor::vcap::kDismountRadar, "dismountRadar", "Dismount Radar"},
    {qor::vcap::kWaterRadar, "waterRadar", "Water Radar"},
    {qor::vcap::kCounterfireRadar, "counterfireRadar", "Counterfire Radar"},
    {qor::vcap::kAirRadar, "airRadar", "Air Radar"},
    {qor::vcap::kRadarDetector, "radarDetector", "Radar Detector"},
};

// Used by sections that are left out when there is no weapon list; the others ask only for a
// database.
bool HasWeapons(const CQorDatabase* db) { return db && db->GetWeaponList(); }

// The lines of the obstacle kinds a breacher or engineer handles.
std::string ObstacleLines(int obstacleTypes) {
  static const std::pair<int, const char*> kKinds[] = {{qor::obstacle_kind::kMines, "Mines"},
                                                       {qor::obstacle_kind::kWire, "Wire"},
                                                       {qor::obstacle_kind::kTankDitches, "Tank Ditches"},
                                                       {qor::obstacle_kind::kRoadCraters, "Road Craters"}};
  std::string lines;
  // Lines come out in table order, whatever the bit values are. A mask with the wire and mines
  // bits gives Mines, then Wire; a mask with none of the four gives an empty string, which blanks
  // the marker.
  for (const auto& [bit, name] : kKinds) {
    if (obstacleTypes & bit) lines += qor::ListLine(name);
  }
  return lines;
}

// Shared by the personnel and vehicle carrier pages, so both templates must use the same four time
// markers.
void FillCarrierTimes(CHtmlDocument& doc, const CVCapPersonnelCarrier& carrier) {
  doc.ReplaceInt("*timeToOpen*", carrier.m_timeToOpen);
  doc.ReplaceInt("*timeToMount*", carrier.m_timeToMount);
  doc.ReplaceInt("*timeToDismount*", carrier.m_timeToDismount);
  doc.ReplaceInt("*timeToClose*", carrier.m_timeToClose);
}

// Marks a limit that is not in use. An exact float comparison works because -99 has an exact float
// form and the fields start out with that same value.
constexpr float kUnset = -99.0f;

}  // namespace

// Compares the whole type bit, so one entry matches at most. A kind with no table entry gets an
// empty string and adds nothing to the index.
std::string CVehicleCapability::GetIndexLink(CQorDatabase*) {
  const int bit = GetTypeBit();
  for (const KindLink& link : kKindLinks) {
    if (link.typeBit == bit) return qor::AnchorLink(link.anchor, link.text);
  }
  return {};
}

// Null entries are skipped. The None block appears only when no entry produced a line, which
// covers both an empty list and a list of kinds without links.
std::string CVehicleCapArray::BuildIndexLinks(CQorDatabase* db) {
  std::string links;
  for (const auto& cap : m_items) {
    if (cap) links += cap->GetIndexLink(db);
  }
  return links.empty() ? qor::NoneBlock() : links;
}

// Unlike the index, an empty list gives an empty string here. A turret's nested sections follow
// directly after its own, because its GetPageHtml appends them.
std::string CVehicleCapArray::BuildPages(CQorDatabase* db) {
  std::string pages;
  for (const auto& cap : m_items) {
    if (cap) pages += cap->GetPageHtml(db);
  }
  return pages;
}

std::string CVCapTurret::GetIndexLink(CQorDatabase* db) {
  // The nested capabilities' lines follow the turret's, with no None block.
  std::string links = CVehicleCapability::GetIndexLink(db);
  for (const auto& cap : *m_capabilities) {
    if (cap) links += cap->GetIndexLink(db);
  }
  return links;
}

// The kill and weapon tables are built from the database, so the weapon list is checked first. The
// early return also leaves out the nested capabilities' sections, since they are appended only at
// the end.
std::string CVCapTurret::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!HasWeapons(db) || !qor::LoadSection(doc, "turret.htm")) return {};
  doc.ReplaceInt("*turnSpeed*", m_turnSpeed);
  doc.Replace("*leftLimit*", qor::LimitText(m_leftLimit));
  doc.Replace("*rightLimit*", qor::LimitText(m_rightLimit));
  doc.ReplaceFloat("*height*", m_height);
  doc.ReplaceFloat("*length*", m_length);
  doc.ReplaceFloat("*width*", m_width);
  doc.Replace("*percentKillArray*", m_killTable->BuildTable(db));
  doc.Replace("*turretWeapons*", m_turretWeapons->BuildTable(db));
  return doc.GetText() + m_capabilities->BuildPages(db);
}

std::string CVCapPersonnelCarrier::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!HasWeapons(db) || !qor::LoadSection(doc, "personnelCarrier.htm")) return {};
  FillCarrierTimes(doc, *this);
  doc.ReplaceInt("*numberOfDismounts*", m_numberOfDismounts);
  return doc.GetText();
}

std::string CVCapVehicleCarrier::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!db || !qor::LoadSection(doc, "vehicleCarrier.htm")) return {};
  FillCarrierTimes(doc, *this);
  // Each limit counts only when its flag bit is set. With the bit clear the page says None,
  // whatever number the field still holds.
  if (m_carrierFlags & kNumberLimit) {
    doc.ReplaceInt("*numberOfDismounts*", m_numberOfDismounts);
  } else {
    doc.Replace("*numberOfDismounts*", "None");
  }
  if (m_carrierFlags & kWeightLimit) {
    // The field holds a tenth of the displayed figure: a stored 250 is shown as 2500.
    doc.ReplaceInt("*weightLimit*", m_weightLimit * 10);
  } else {
    doc.Replace("*weightLimit*", "None");
  }
  if (m_carrierFlags & kAreaLimit) {
    doc.ReplaceFloat("*areaLimit*", m_areaLimit);
  } else {
    doc.Replace("*areaLimit*", "None");
  }
  doc.Replace("*carriedUnitsCanFire*", qor::YesNo(m_carriedUnitsCanFire));
  // Firing limits mean something only if carried units can fire, so both read N/A otherwise. When
  // they can, a limit that is not set reads None.
  doc.Replace("*canFireLeftLimit*",
              m_carriedUnitsCanFire ? qor::LimitText(m_canFireLeftLimit, "None") : "N/A");
  doc.Replace("*canFireRightLimit*",
              m_carriedUnitsCanFire ? qor::LimitText(m_canFireRightLimit, "None") : "N/A");
  // If both flag bits are set, No Dismounts wins because it is tested first.
  const char* restrictions = (m_carrierFlags & kNoDismounts)     ? "No Dismounts"
                             : (m_carrierFlags & kDismountsOnly) ? "Dismounts Only"
                                                                 : "No Restrictions";
  doc.Replace("*carryRestrictions*", restrictions);
  doc.Replace("*dismountMoving*", qor::YesNo(m_dismountMoving));
  doc.Replace("*mountMoving*", qor::YesNo(m_mountMoving));
  return doc.GetText();
}

std::string CVCapEmplace::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!db || !qor::LoadSection(doc, "emplacing.htm")) return {};
  doc.ReplaceInt("*timeToEmplace*", m_timeToEmplace);
  doc.ReplaceInt("*timeToDisplace*", m_timeToDisplace);
  return doc.GetText();
}

std::string CVCapBreacher::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!db || !qor::LoadSection(doc, "breacher.htm")) return {};
  doc.ReplaceFloat("*breachSpeed*", m_breachSpeed);
  // Stored in tens, like the other widths and lengths multiplied here: 3 is shown as 30.
  doc.ReplaceInt("*breachWidth*", m_breachWidth * 10);
  doc.ReplaceInt("*disableOdds*", m_disableOdds);
  doc.Replace("*obstacleList*", ObstacleLines(m_obstacleTypes));
  return doc.GetText();
}

std::string CVCapEngineer::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!db || !qor::LoadSection(doc, "engineer.htm")) return {};
  doc.ReplaceInt("*breachWidth*", m_breachWidth * 10);
  doc.ReplaceInt("*breachLength*", m_breachLength * 10);
  doc.ReplaceInt("*timeToBreach*", m_timeToBreach);
  doc.ReplaceInt("*numberBreaches*", m_numberBreaches);
  // Uses the same mask decoding as the breacher, so an obstacle kind added to ObstacleLines shows
  // up in both sections.
  doc.Replace("*obstacleList*", ObstacleLines(m_obstacleTypes));
  return doc.GetText();
}

std::string CVCapMineLayer::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!db || !qor::LoadSection(doc, "mineLayer.htm")) return {};
  doc.ReplaceInt("*timeToDeploy*", m_timeToDeploy);
  doc.ReplaceInt("*numberOfMines*", m_numberOfMines);
  doc.ReplaceInt("*density*", m_density);
  // Range, length and width are scaled by ten for display, while time, count and density are shown
  // as stored.
  doc.ReplaceInt("*maxRange*", m_maxRange * 10);
  doc.ReplaceInt("*length*", m_length * 10);
  doc.ReplaceInt("*width*", m_width * 10);
  doc.Replace("*useMinRange*", qor::YesNoCaps(m_useMinRange));
  return doc.GetText();
}

std::string CVCapSmoker::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!db || !qor::LoadSection(doc, "smoker.htm")) return {};
  doc.ReplaceFloat("*radius*", m_radius * 10.0f);
  doc.ReplaceInt("*timeToLive*", m_timeToLive);
  doc.ReplaceInt("*percentIR*", m_percentIR);
  // A burst release has no spread over time, so the release time and total read N/A and the number
  // of smokes is shown. In the other mode the number is hidden but still goes into the total.
  if (m_burstRelease) {
    doc.Replace("*burstRelease*", "YES");
    doc.ReplaceInt("*numberOfSmoke*", m_numberOfSmoke);
    doc.Replace("*timeToRelease*", "N/A");
    doc.Replace("*totalTime*", "N/A");
  } else {
    doc.Replace("*burstRelease*", "NO");
    doc.Replace("*numberOfSmoke*", "N/A");
    doc.ReplaceInt("*timeToRelease*", m_timeToRelease);
    // Minutes, rounded half up.
    const float minutes = static_cast<float>(m_numberOfSmoke * m_timeToRelease) * 0.016666668f + 0.5f;
    // The cast drops the fraction, so the added 0.5 does the rounding. With 10 smokes at 50
    // seconds, 500 seconds is about 8.33 minutes, 8.83 after the addition, shown as 8; 12 at 50
    // gives 10.
    doc.ReplaceInt("*totalTime*", static_cast<int>(minutes));
  }
  return doc.GetText();
}

std::string CVCapAmphibious::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!db || !qor::LoadSection(doc, "amphibious.htm")) return {};
  doc.Replace("*waterOnly*", qor::YesNo(m_waterOnly));
  // Shallow water is asked first, so both restrictions read as shallow.
  if (m_shallowWaterOnly) {
    doc.Replace("*shallowWaterOnly*", "Yes");
    doc.Replace("*deepWaterOnly*", "No");
    doc.ReplaceFloat("*shallowWaterSpeed*", m_shallowWaterSpeed);
    doc.Replace("*deepWaterSpeed*", "N/A");
  } else if (m_deepWaterOnly) {
    doc.Replace("*shallowWaterOnly*", "No");
    doc.Replace("*deepWaterOnly*", "Yes");
    doc.Replace("*shallowWaterSpeed*", "N/A");
    doc.ReplaceFloat("*deepWaterSpeed*", m_deepWaterSpeed);
  } else {
    doc.Replace("*shallowWaterOnly*", "No");
    doc.Replace("*deepWaterOnly*", "No");
    doc.ReplaceFloat("*shallowWaterSpeed*", m_shallowWaterSpeed);
    doc.ReplaceFloat("*deepWaterSpeed*", m_deepWaterSpeed);
  }
  return doc.GetText();
}

std::string CVCapLimitedMobility::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!db || !qor::LoadSection(doc, "limitedMobility.htm")) return {};
  doc.Replace("*slopeRestriction*", qor::YesNo(m_slopeRestriction));
  // A slope limit is shown only if the restriction is on and the limit itself is set, so one of
  // the two can be a number while the other reads N/A.
  auto slope = [&](const char* placeholder, float value) {
    if (m_slopeRestriction && value != kUnset) {
      doc.ReplaceFloat(placeholder, value);
    } else {
      doc.Replace(placeholder, "N/A");
    }
  };
  slope("*maxSlope*", m_maxSlope);
  slope("*minSlope*", m_minSlope);

  // A terrain limit counts as active only with both its switch on and a value other than the unset
  // mark. The cases below rely on these two results, not on the raw fields.
  const bool reduction = m_moveReductionRestriction && m_minMoveReduction != kUnset;
  const bool height = m_heightRestriction && m_maxTerrainHeight != kUnset;
  const char* text = "None";
  bool showReduction = false;
  bool showHeight = false;
  // When both are required, a single active limit can never be met as a pair, so the text stays
  // None and both values read N/A. For example, a height limit of 300 without an active move
  // reduction shows None here, but shows the height restriction with its 300 when m_bothRequired
  // is clear.
  if (m_bothRequired) {
    if (reduction && height) {
      text = "Restrict movement in terrain of given height and move reduction";
      showReduction = showHeight = true;
    }
  } else if (reduction && height) {
    text = "Restrict movement in terrain of given height or move reduction";
    showReduction = showHeight = true;
  } else if (reduction) {
    text = "Restrict movement in terrain of given move reduction";
    showReduction = true;
  } else if (height) {
    text = "Restrict movement in terrain of given height";
    showHeight = true;
  }
  // The text and the two show flags were chosen together, so the values shown agree with the
  // sentence above them.
  doc.Replace("*terrainRestriction*", text);
  if (showReduction) {
    doc.ReplaceFloat("*minMoveReduction*", m_minMoveReduction);
  } else {
    doc.Replace("*minMoveReduction*", "N/A");
  }
  if (showHeight) {
    doc.ReplaceFloat("*maxTerrainHeight*", m_maxTerrainHeight);
  } else {
    doc.Replace("*maxTerrainHeight*", "N/A");
  }
  return doc.GetText();
}

std::string CVCapFixedWing::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!db || !qor::LoadSection(doc, "fixedWing.htm")) return {};
  doc.ReplaceInt("*altitude*", m_altitude);
  doc.ReplaceInt("*sprintAltitude*", m_sprintAltitude);
  doc.Replace("*VTOL*", qor::YesNoCaps(m_VTOL));
  return doc.GetText();
}

std::string CVCapRotaryWing::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!db || !qor::LoadSection(doc, "rotaryWing.htm")) return {};
  doc.ReplaceInt("*altitude*", m_altitude);
  doc.ReplaceInt("*sprintAltitude*", m_sprintAltitude);
  doc.Replace("*defiladePopup*", qor::YesNoCaps(m_defiladePopup));
  // The defilade altitude applies only to aircraft that pop up, so without that flag it reads N/A
  // instead of a stale number.
  if (m_defiladePopup) {
    doc.ReplaceInt("*defiladeAltitude*", m_defiladeAltitude);
  } else {
    doc.Replace("*defiladeAltitude*", "N/A");
  }
  doc.Replace("*landWhenStopped*", qor::YesNoCaps(m_landWhenStopped));
  return doc.GetText();
}
