/*
 * Fills HTML templates with a weapon's values and those of its attributes by replacing starred
 * placeholders. CWeaponArray runs CWeapon::BuildPage for each weapon. That method puts in the
 * weapon's own numbers, then has CWeaponCapArray gather a link and a section from each attribute,
 * and hands the result to WriteRecordPage. A template that fails to load gives an empty string,
 * not an error. Pages are deleted again by weapon name.
 */
#include "model/equipment/equipment_pages.h"
#include "model/equipment/html_document.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/weapon_array.h"

// The weapon pages: a weapon's own page with its attributes' links and
// sections, and the weapon list's lines of the index page.

namespace {

// A weapon attribute's section needs the weapon list its page belongs to.
bool LoadWeaponSection(CHtmlDocument& doc, const CQorDatabase* database, const char* name) {
  // The order matters: a null database must stop the test before its weapon list is asked for. On
  // false the attribute returns an empty section, though its link still appears.
  return database && database->GetWeaponList() && qor::LoadSection(doc, name);
}

}  // namespace

std::string CWCapTimeOfFlight::GetIndexLink(const CQorDatabase*) const {
  return qor::AnchorLink("timeOfFlight", "Time Of Flight");
}

std::string CWCapTimeOfFlight::GetPageHtml(const CQorDatabase* database) const {
  CHtmlDocument doc;
  if (!LoadWeaponSection(doc, database, "timeOfFlight.htm")) return {};
  doc.ReplaceInt("*speed*", m_speed);
  doc.Replace("*seekYesNo*", qor::YesNo(m_seeking));
  return doc.GetText();
}

std::string CWCapMinRange::GetIndexLink(const CQorDatabase*) const {
  return qor::AnchorLink("minRange", "Minimum Range");
}

std::string CWCapMinRange::GetPageHtml(const CQorDatabase* database) const {
  CHtmlDocument doc;
  if (!LoadWeaponSection(doc, database, "minRange.htm")) return {};
  // Shown as stored, in map units.
  if (m_minRange > 0) {
    doc.ReplaceInt("*minRange*", m_minRange);
  } else {
    doc.Replace("*minRange*", "none");
  }
  return doc.GetText();
}

std::string CWCapADA::GetIndexLink(const CQorDatabase*) const {
  return qor::AnchorLink("ADA", "Air Defense");
}

std::string CWCapADA::GetPageHtml(const CQorDatabase* database) const {
  CHtmlDocument doc;
  if (!LoadWeaponSection(doc, database, "ada.htm")) return {};
  doc.ReplaceInt("*rotaryWingBonus*", m_rotaryWingBonus);
  doc.ReplaceInt("*fixedWingBonus*", m_fixedWingBonus);
  return doc.GetText();
}

std::string CWCapBurstRadius::GetIndexLink(const CQorDatabase*) const {
  return qor::AnchorLink("burstRadius", "Burst Radius");
}

std::string CWCapBurstRadius::GetPageHtml(const CQorDatabase* database) const {
  CHtmlDocument doc;
  if (!LoadWeaponSection(doc, database, "burstRadius.htm")) return {};
  doc.Replace("*munitionType*", qor::MunitionText(m_munitionType));
  doc.ReplaceInt("*blastRadius*", m_blastRadius);
  // Held as a fraction and shown as a percentage: 0.25 is written as 25.
  doc.ReplaceFloat("*lethality*", m_lethality * 100.0f);
  return doc.GetText();
}

std::string CWeaponCapArray::BuildIndexLinks(const CQorDatabase* database) const {
  std::string links;
  for (const auto& cap : m_items) {
    if (cap) links += cap->GetIndexLink(database);
  }
  // Without links the page shows the none block, while BuildPages simply returns empty text.
  return links.empty() ? qor::NoneBlock() : links;
}

std::string CWeaponCapArray::BuildPages(const CQorDatabase* database) const {
  std::string pages;
  for (const auto& cap : m_items) {
    if (cap) pages += cap->GetPageHtml(database);
  }
  return pages;
}

std::string CWeapon::BuildPage(CQorDatabase* db) const {
  CHtmlDocument doc;
  if (!qor::LoadTemplate(doc, "weapon.htm")) return {};
  doc.ReplaceInt("*penetration*", m_penetration);
  doc.ReplaceEscaped("*name*", m_name);
  // Zero or less means no magnification and is shown as 1.
  doc.ReplaceInt("*magnification*", m_magnification > 0 ? m_magnification : 1);
  // The range is held in tens: 250 is shown as 2500.
  doc.ReplaceInt("*range*", m_range * 10);
  doc.ReplaceInt("*roundsPerFire*", m_roundsPerFire);
  doc.ReplaceInt("*timeToFire*", m_timeToFire);
  doc.ReplaceInt("*roundsToReload*", m_roundsToReload);
  doc.ReplaceInt("*timeToReload*", m_timeToReload);
  // Links and sections go in after the weapon's own values, so the replacements above cannot touch
  // placeholders inside a section.
  doc.Replace("*attributeList*", m_capabilities.BuildIndexLinks(db));
  doc.Replace("*attributes*", m_capabilities.BuildPages(db));
  return qor::WriteRecordPage(doc, db, m_name, qor::PageKind::kWeapon);
}

// More than a query: each call runs BuildPage, and so WriteRecordPage, for the whole list.
std::string CWeaponArray::BuildIndexRows(CQorDatabase* db) const {
  std::string rows;
  for (const auto& weapon : m_items) {
    if (weapon) rows += weapon->BuildPage(db);
  }
  return rows;
}

void CWeaponArray::DeletePages(CQorDatabase* db) const {
  if (!db) return;
  for (const auto& weapon : m_items) {
    // The file is found by the weapon's current name, so call this before a weapon is renamed or
    // removed.
    if (weapon) db->DeleteWrittenPage(qor::RecordPageFileName(qor::PageKind::kWeapon, weapon->m_name));
  }
}
