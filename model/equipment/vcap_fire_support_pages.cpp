/*
 * Builds the HTML of each fire-support and radar capability by loading a template and replacing
 * its *name* placeholders with field values. The GetPageHtml methods return an empty string when
 * the template, or a list they depend on, is not available. Fire-support pages load a section and
 * take ammunition names from the database, while radar pages load a whole template and use only
 * the capability's own fields. Helpers shared between kinds do the filling, so a placeholder
 * spelled differently in one template is not reached by them. Fields held in m/10 are multiplied
 * by 10 for the page, and -99 or other out-of-range values become words.
 */
#include "model/equipment/equipment_pages.h"
#include "model/equipment/html_document.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

// The vehicle page sections of the fire-support and sensor capabilities.

namespace {

// Null when the database, its vehicle list or the ammunition list is absent; both callers pass the
// result on to code that tests for it.
const CIFAmmoArray* IFAmmoOf(const CQorDatabase* db) {
  const CVehicleArray* vehicles = db ? db->GetVehicleList() : nullptr;
  return vehicles ? vehicles->GetIFAmmo() : nullptr;
}

// The rows of an ammunition list: one per entry that names an existing
// record, with the number carried, linked to the record's page of that kind.
// `nameAt` gives the record's shown name, or nothing.
template <class NameAt>
std::string AmmoRows(const qor::AmmoEntryList& entries, int count, qor::PageKind kind, NameAt nameAt) {
  std::string rows;
  for (const auto& entry : entries) {
    // RemoveUndefinedAmmo leaves negative indexes in the list, so they have to be skipped here
    // before nameAt uses them. With a count of 5 only indexes 0 to 4 reach it.
    if (!entry || entry->index < 0 || entry->index >= count) continue;
    // The pointer is good only until the next call of nameAt, which may reuse the string behind
    // it, so the row is finished within this pass.
    const std::string* name = nameAt(entry->index);
    if (!name) continue;
    // Name and link are escaped separately, because the link is a file name made from the raw name
    // and not from its escaped form.
    std::string row =
        qor::WithHtmlFont(
            "<TR>\r\n<TD WIDTH=\"70%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"{F}\"><FONT "
            "SIZE=\"2\"><A HREF=\"") +
        qor::EscapeHtml(qor::RecordPageFileName(kind, *name)) + "\">" + qor::EscapeHtml(*name) +
        qor::WithHtmlFont(
            "</A></FONT></FONT></TD><TD WIDTH=\"30%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT "
            "FACE=\"{F}\"><FONT SIZE=\"2\">*number*</FONT></FONT></TD>\r\n</TR>\r\n");
    // Only the new row's number: a name holding the placeholder stays as named.
    const auto at = row.rfind("*number*");
    // 8 is the length of "*number*". The search runs from the back because the fixed tail with the
    // placeholder follows the name.
    row.replace(at, 8, std::to_string(entry->number));
    rows += row;
  }
  return rows;
}

std::string IFAmmoRows(const qor::AmmoEntryList& entries, const CIFAmmoArray* rounds) {
  if (!rounds) return {};
  // Lives outside the lambda so that the returned pointer stays valid after the call. Each call
  // overwrites it, which is fine because AmmoRows has copied the previous name into its row by
  // then.
  std::string shown;
  return AmmoRows(entries, rounds->GetSize(), qor::PageKind::kRound, [&](int index) -> const std::string* {
    const CIFAmmo* round = rounds->GetAt(index);
    if (!round) return nullptr;
    shown = round->GetDisplayName();
    return &shown;
  });
}

void FillIndirectFire(CHtmlDocument& doc, const CVCapIndirectFire& fire, const CQorDatabase* db) {
  // A fraction shown as a percentage: 0.85 becomes 85.
  doc.ReplaceFloat("*accuracy*", fire.m_accuracy * 100.0f);
  doc.Replace("*leftLimit*", qor::LimitText(fire.m_leftLimit));
  doc.Replace("*rightLimit*", qor::LimitText(fire.m_rightLimit));
  doc.ReplaceInt("*computeTime*", fire.m_computeTime);
  doc.ReplaceInt("*traverseTime*", fire.m_traverseTime);
  doc.ReplaceInt("*shotTime*", fire.m_shotTime);
  doc.ReplaceInt("*timeOfFlight*", fire.m_timeOfFlight);
  doc.ReplaceInt("*smokeDuration*", fire.m_smokeDuration);
  doc.ReplaceInt("*smokeRadius*", fire.m_smokeRadius * 10);
  doc.Replace("*haYesNo*", qor::YesNo(fire.m_highAngle));
  // The default of -99 means none, so it must not reach the multiplication and show as -990. A
  // value of 50 shows as 500.
  if (fire.m_minRange > 0) {
    doc.ReplaceInt("*minRange*", fire.m_minRange * 10);
  } else {
    doc.Replace("*minRange*", "none");
  }
  doc.Replace("*ifAmmo*", IFAmmoRows(fire.m_ifAmmo, IFAmmoOf(db)));
}

// The indirect-fire pages test this before loading their section, since the ammunition names hang
// off the vehicle list.
bool HasVehicles(const CQorDatabase* db) { return db && db->GetVehicleList(); }

// One set of a radar's detection values; `suffix` names the second set.
struct RadarSet {
  // FirstSet and SecondSet fill this by position, and several neighbours share a type, so
  // reordering fields here without changing both would swap values without a compile error.
  int leftLimit;
  int rightLimit;
  float range;
  float identificationRange;
  int ignoreTerrain;
  int ignoreLOS;
  int detectMovingOnly;
};

void FillRadarSet(CHtmlDocument& doc, const RadarSet& set, const std::string& suffix) {
  // Puts the suffix inside the asterisks: "range" becomes *range* for the first set and *range2*
  // with suffix "2".
  auto name = [&](const char* word) { return std::string("*") + word + suffix + "*"; };
  // One missing limit blanks both, because a sector needs two ends.
  if (set.leftLimit == -99 || set.rightLimit == -99) {
    doc.Replace(name("rightLimit"), "N/A");
    doc.Replace(name("leftLimit"), "N/A");
  } else {
    doc.ReplaceInt(name("rightLimit"), set.rightLimit);
    doc.ReplaceInt(name("leftLimit"), set.leftLimit);
  }
  doc.ReplaceFloat(name("range"), set.range * 10.0f);
  // An exact comparison works here because -99 has an exact float representation. It has to
  // precede the scaling, which would show -990.
  if (set.identificationRange == -99.0f) {
    doc.Replace(name("possitiveIdentificationRange"), "N/A");
  } else {
    doc.ReplaceFloat(name("possitiveIdentificationRange"), set.identificationRange * 10.0f);
  }
  doc.Replace(name("ignoreLOS"), qor::YesNo(set.ignoreLOS));
  // Ignoring line of sight takes precedence, so the terrain setting is shown as N/A whatever it
  // holds.
  doc.Replace(name("ignoreTerrain"), set.ignoreLOS ? "N/A" : qor::YesNo(set.ignoreTerrain));
  doc.Replace(name("detectMovingOnly"), qor::YesNo(set.detectMovingOnly));
}

RadarSet FirstSet(const CVCapRadar& r) {
  return {r.m_leftLimit,     r.m_rightLimit, r.m_range,           r.m_possitiveIdentificationRange,
          r.m_ignoreTerrain, r.m_ignoreLOS,  r.m_detectMovingOnly};
}

RadarSet SecondSet(const CVCapWaterRadar& r) {
  return {r.m_leftLimit2,     r.m_rightLimit2, r.m_range2,           r.m_possitiveIdentificationRange2,
          r.m_ignoreTerrain2, r.m_ignoreLOS2,  r.m_detectMovingOnly2};
}

// The placeholders every radar kind but the detector fills the same way.
void FillRadar(CHtmlDocument& doc, const CVCapRadar& radar, bool withSignature) {
  if (withSignature) {
    // The flag alone is not enough: with a strength of 0 the page says no and shows N/A for the
    // strength.
    const bool detectible = radar.m_isDetectible && radar.m_signatureStrength > 0.0f;
    doc.Replace("*isDetectible*", qor::YesNo(detectible));
    if (detectible) {
      doc.ReplaceFloat("*signatureStrength*", radar.m_signatureStrength);
    } else {
      doc.Replace("*signatureStrength*", "N/A");
    }
  }
  doc.Replace("*isAlwaysOn*", qor::YesNo(radar.m_isAlwaysOn));
  doc.Replace("*radiateWhenMovingOnly*", qor::YesNo(radar.m_radiateWhenMovingOnly));
  FillRadarSet(doc, FirstSet(radar), "");
}

// The radar templates are used whole, not cut to their body.
std::string RadarPage(const CVCapRadar& radar, const char* templateName) {
  CHtmlDocument doc;
  if (!qor::LoadTemplate(doc, templateName)) return {};
  FillRadar(doc, radar, true);
  return doc.GetText();
}

std::string TwoSetRadarPage(const CVCapWaterRadar& radar, const char* templateName) {
  CHtmlDocument doc;
  if (!qor::LoadTemplate(doc, templateName)) return {};
  FillRadar(doc, radar, true);
  // The first set is filled by FillRadar with an empty suffix; this pass reaches only the
  // placeholders ending in 2.
  FillRadarSet(doc, SecondSet(radar), "2");
  return doc.GetText();
}

// Turns a mask of radar kinds into one line per set bit, in table order. Bits that are not in the
// table add nothing, so a mask made only of those reads "None", as 0 does.
std::string RadarKindLines(int kinds) {
  static const std::pair<int, const char*> kKinds[] = {{qor::vcap::kRadar, "Radar"},
                                                       {qor::vcap::kDismountRadar, "Dismount Radar"},
                                                       {qor::vcap::kWaterRadar, "Water Radar"},
                                                       {qor::vcap::kCounterfireRadar, "Counterfire Radar"},
                                                       {qor::vcap::kAirRadar, "Air Radar"}};
  std::string lines;
  for (const auto& [bit, name] : kKinds) {
    if (kinds & bit) lines += qor::ListLine(name);
  }
  return lines.empty() ? qor::ListLine("None") : lines;
}

void AltitudeText(CHtmlDocument& doc, const char* placeholder, int altitude) {
  // Only negative altitudes count as unset; 0 is shown as a number.
  if (altitude < 0) {
    doc.Replace(placeholder, "N/A");
  } else {
    doc.ReplaceInt(placeholder, altitude);
  }
}

}  // namespace

std::string CVCapIndirectFire::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  // The vehicle list is tested first, so no section is loaded when the page can't be filled.
  if (!HasVehicles(db) || !qor::LoadSection(doc, "indirectFire.htm")) return {};
  FillIndirectFire(doc, *this, db);
  return doc.GetText();
}

std::string CVCapMovingIndirectFire::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!HasVehicles(db) || !qor::LoadSection(doc, "movingIndirectFire.htm")) return {};
  // Shares the filling with the halted kind, so this section uses the same placeholder names and
  // adds two of its own.
  FillIndirectFire(doc, *this, db);
  doc.Replace("*noTraverseYesNo*", qor::YesNo(m_noTraverse));
  doc.Replace("*shootMovingOnlyYesNo*", qor::YesNo(m_shootMovingOnly));
  return doc.GetText();
}

std::string CVCapFDC::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!db || !qor::LoadSection(doc, "FDC.htm")) return {};
  // Anything but 0 and 1 reads as both, which covers the default of -1.
  doc.Replace("*highAngle*", m_highAngle == 0   ? "Low Angle Fire"
                             : m_highAngle == 1 ? "High Angle Fire"
                                                : "Both");
  // 0, the default, and negative values mean no limit, not that no guns are allowed.
  if (m_maxNumberOfGuns > 0) {
    doc.ReplaceInt("*maxNumberOfGuns*", m_maxNumberOfGuns);
  } else {
    doc.Replace("*maxNumberOfGuns*", "No Maximum");
  }
  std::string guns;
  for (const std::string& gun : m_gunTypes) {
    // Gun types are stored as names, so each link is built from the text itself without a lookup
    // in the vehicle list.
    guns += qor::WithHtmlFont("<FONT FACE=\"{F}\"><FONT SIZE=\"2\"><A HREF=\"") +
            qor::EscapeHtml(qor::RecordPageFileName(qor::PageKind::kVehicle, gun)) + "\">" +
            qor::EscapeHtml(gun) + "</A></FONT></FONT><BR>\r\n";
  }
  doc.Replace("*gunTypes*", guns);
  return doc.GetText();
}

std::string CVCapObserver::GetPageHtml(CQorDatabase* db) {
  CHtmlDocument doc;
  if (!db || !qor::LoadSection(doc, "observer.htm")) return {};
  doc.ReplaceInt("*range*", m_range * 10);
  doc.ReplaceInt("*movingRange*", m_movingRange * 10);
  doc.ReplaceInt("*percentIR*", m_percentIR);
  doc.ReplaceInt("*percentNightVision*", m_percentNightVision);
  doc.Replace("*coaxial*", qor::YesNoCaps(m_coaxial));
  return doc.GetText();
}

std::string CVCapDFAmmoCarrier::GetPageHtml(CQorDatabase* db) {
  const CWeaponArray* weapons = db ? db->GetWeaponList() : nullptr;
  CHtmlDocument doc;
  if (!weapons || !qor::LoadSection(doc, "dfAmmo.htm")) return {};
  doc.Replace("*dfAmmo*", AmmoRows(m_entries, weapons->GetSize(), qor::PageKind::kWeapon,
                                   [&](int index) -> const std::string* {
                                     // The name is a member of the weapon, so its address outlasts
                                     // the lambda and no holding string is needed as for IF
                                     // ammunition.
                                     const CWeapon* weapon = weapons->GetAt(index);
                                     return weapon ? &weapon->m_name : nullptr;
                                   }));
  return doc.GetText();
}

std::string CVCapIFAmmoCarrier::GetPageHtml(CQorDatabase* db) {
  const CIFAmmoArray* rounds = IFAmmoOf(db);
  CHtmlDocument doc;
  // Overrides the DF page because the same m_entries count positions in the ammunition list here;
  // looking them up as weapons would show unrelated names.
  if (!rounds || !qor::LoadSection(doc, "ifAmmoCarry.htm")) return {};
  doc.Replace("*ifAmmo*", IFAmmoRows(m_entries, rounds));
  return doc.GetText();
}

std::string CVCapRadar::GetPageHtml(CQorDatabase*) { return RadarPage(*this, "radar.htm"); }

std::string CVCapDismountRadar::GetPageHtml(CQorDatabase*) { return RadarPage(*this, "dismountRadar.htm"); }

std::string CVCapWaterRadar::GetPageHtml(CQorDatabase*) { return TwoSetRadarPage(*this, "waterRadar.htm"); }

std::string CVCapCounterfireRadar::GetPageHtml(CQorDatabase*) {
  return TwoSetRadarPage(*this, "counterfireRadar.htm");
}

std::string CVCapAirRadar::GetPageHtml(CQorDatabase*) {
  CHtmlDocument doc;
  if (!qor::LoadTemplate(doc, "airRadar.htm")) return {};
  // Repeats the steps of TwoSetRadarPage instead of calling it, because the altitudes have to be
  // replaced before the text is taken out of the document.
  FillRadar(doc, *this, true);
  FillRadarSet(doc, SecondSet(*this), "2");
  AltitudeText(doc, "*minDetectAltitude*", m_minDetectAltitude);
  AltitudeText(doc, "*maxDetectAltitude*", m_maxDetectAltitude);
  AltitudeText(doc, "*minDetectAltitude2*", m_minDetectAltitude2);
  AltitudeText(doc, "*maxDetectAltitude2*", m_maxDetectAltitude2);
  return doc.GetText();
}

std::string CVCapRadarDetector::GetPageHtml(CQorDatabase*) {
  CHtmlDocument doc;
  if (!qor::LoadTemplate(doc, "radarDetector.htm")) return {};
  // False leaves the signature placeholders untouched.
  FillRadar(doc, *this, false);
  doc.Replace("*radarList*", RadarKindLines(m_detectedKinds));
  return doc.GetText();
}
