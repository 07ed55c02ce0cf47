/*
 * Builds the HTML pages of indirect-fire rounds by loading templates and replacing their
 * *placeholder* marks. CIFAmmoArray asks each round for its page, the round asks its effect array
 * for a block of links and a block of sections, and each effect supplies one of both. The finished
 * page goes to WriteRecordPage, whose returned text becomes the round's part of the index. A
 * template that cannot be loaded gives an empty string, which simply adds nothing to the text
 * being joined.
 */
#include "model/equipment/equipment_pages.h"
#include "model/equipment/html_document.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/qor_database.h"

// The round pages: a round's own page with its effects' links and sections,
// and the ammunition list's lines of the index page.

namespace {

// The effects' links name the font themselves, whatever the setting says.
std::string EffectLink(const char* anchor, const char* text) {
  // Links within the same page, as the address starts with "#". Anchor and text go in unescaped,
  // which suits the literals that the callers pass.
  return std::string("<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\"><A HREF=\"#") + anchor + "\">" +
         text + "</A></FONT></FONT><BR>\r\n";
}

// Without a database no section is loaded, and the effect's page text stays empty.
bool LoadEffectSection(CHtmlDocument& doc, const CQorDatabase* database, const char* name) {
  return database && qor::LoadSection(doc, name);
}

// Smoke and illumination sections use the same marks. The radius is printed at ten times its
// stored value: 2.5 becomes 25.
void FillCloud(CHtmlDocument& doc, const CIFCapSmoke& cloud) {
  doc.ReplaceInt("*percentIR*", cloud.m_percentIR);
  doc.ReplaceFloat("*radius*", cloud.m_radius * 10.0f);
  doc.ReplaceInt("*duration*", cloud.m_duration);
}

}  // namespace

std::string CIFCapSmoke::GetIndexLink(const CQorDatabase*) const { return EffectLink("smoke", "Smoke"); }

std::string CIFCapSmoke::GetPageHtml(const CQorDatabase* database) const {
  CHtmlDocument doc;
  if (!LoadEffectSection(doc, database, "ifSmoke.htm")) return {};
  FillCloud(doc, *this);
  return doc.GetText();
}

std::string CIFCapIllum::GetIndexLink(const CQorDatabase*) const {
  return EffectLink("illum", "Illumination");
}

std::string CIFCapIllum::GetPageHtml(const CQorDatabase* database) const {
  CHtmlDocument doc;
  if (!LoadEffectSection(doc, database, "ifIllum.htm")) return {};
  FillCloud(doc, *this);
  return doc.GetText();
}

std::string CIFCapFASCAM::GetIndexLink(const CQorDatabase*) const { return EffectLink("FASCAM", "FASCAM"); }

std::string CIFCapFASCAM::GetPageHtml(const CQorDatabase* database) const {
  CHtmlDocument doc;
  if (!LoadEffectSection(doc, database, "ifFASCAM.htm")) return {};
  doc.ReplaceInt("*density*", m_density);
  // Length and width are printed at ten times the stored number, so 40 gives 400; the density is
  // printed as stored.
  doc.ReplaceInt("*length*", m_length * 10);
  doc.ReplaceInt("*width*", m_width * 10);
  // Both branches replace both marks, so no raw mark is left on the page. A limited duration of 45
  // reads "45 s", an unlimited one "N/A".
  if (m_limitedDuration) {
    doc.Replace("*limitedDuration*", "YES");
    doc.Replace("*duration*", std::to_string(m_duration) + " s");
  } else {
    doc.Replace("*limitedDuration*", "NO");
    doc.Replace("*duration*", "N/A");
  }
  return doc.GetText();
}

std::string CIFCapChem::GetIndexLink(const CQorDatabase*) const {
  return EffectLink("chem", "Chemical Agent");
}

std::string CIFCapChem::GetPageHtml(const CQorDatabase* database) const {
  CHtmlDocument doc;
  if (!LoadEffectSection(doc, database, "ifChem.htm")) return {};
  doc.ReplaceInt("*radius*", m_radius * 10);
  // The density is stored in tenths: 15 is printed as 1.5. The duration goes from seconds to whole
  // minutes, so 150 gives 2.
  doc.ReplaceFloat("*density*", static_cast<float>(m_density) * 0.1f);
  doc.ReplaceInt("*duration*", m_duration / 60);
  return doc.GetText();
}

std::string CIFCapPGM::GetIndexLink(const CQorDatabase*) const {
  return EffectLink("PGM", "Precision Guided Munition");
}

std::string CIFCapPGM::GetPageHtml(const CQorDatabase* database) const {
  CHtmlDocument doc;
  if (!LoadEffectSection(doc, database, "ifPGM.htm")) return {};
  doc.ReplaceInt("*footPrint*", m_footprint * 10);
  doc.ReplaceInt("*laserTime*", m_laserTime);
  // Any negative angle prints None, not just the -99 that the dialog uses as the mark; 0 is
  // printed as a number.
  if (m_maxAngle < 0) {
    doc.Replace("*maxAngleT*", "None");
  } else {
    doc.ReplaceInt("*maxAngleT*", m_maxAngle);
  }
  return doc.GetText();
}

// Null elements are skipped. With nothing to link, the page gets the "none" block instead of an
// empty space.
std::string CIFAmmoCapArray::BuildIndexLinks(const CQorDatabase* database) const {
  std::string links;
  for (const auto& cap : m_items) {
    if (cap) links += cap->GetIndexLink(database);
  }
  return links.empty() ? qor::NoneBlock() : links;
}

// Joins the sections in the same order as the links. No effects gives an empty string here, since
// the links' block already says that there are none.
std::string CIFAmmoCapArray::BuildPages(const CQorDatabase* database) const {
  std::string pages;
  for (const auto& cap : m_items) {
    if (cap) pages += cap->GetPageHtml(database);
  }
  return pages;
}

// Building also hands the page to WriteRecordPage, so this is more than a query. The display name
// is taken once, so that the heading and the written record agree.
std::string CIFAmmo::BuildPage(CQorDatabase* db) const {
  CHtmlDocument doc;
  if (!qor::LoadTemplate(doc, "ifAmmo.htm")) return {};
  const std::string shown = GetDisplayName();
  doc.ReplaceEscaped("*name*", shown);
  doc.ReplaceInt("*range*", m_range * 10);
  doc.Replace("*munitionType*", GetMunitionText());
  doc.ReplaceInt("*blastRadius*", m_blastRadius * 10);
  // Lethality is stored as a fraction and shown as a percentage: 0.25 gives 25.
  doc.ReplaceFloat("*lethality*", m_lethality * 100.0f);
  doc.Replace("*attributeList*", m_capabilities.BuildIndexLinks(db));
  doc.Replace("*attributes*", m_capabilities.BuildPages(db));
  return qor::WriteRecordPage(doc, db, shown, qor::PageKind::kRound);
}

// Each round's page is produced on the way, because BuildPage returns the text that is joined
// here. Null rounds add nothing.
std::string CIFAmmoArray::BuildIndexRows(CQorDatabase* db) const {
  std::string rows;
  for (const auto& round : m_items) {
    if (round) rows += round->BuildPage(db);
  }
  return rows;
}

// The file name is built from the page kind and the current display name, the same two that
// BuildPage passes on. Run this before a round is renamed, or the name no longer leads to the old
// page.
void CIFAmmoArray::DeletePages(CQorDatabase* db) const {
  if (!db) return;
  for (const auto& round : m_items) {
    if (round) db->DeleteWrittenPage(qor::RecordPageFileName(qor::PageKind::kRound, round->GetDisplayName()));
  }
}
