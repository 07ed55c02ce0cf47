/*
 * Turns vehicles into HTML by loading templates and replacing their *marker* texts with values.
 * The list asks each vehicle for its page; the page pulls in the weapon tables, kill table and
 * capability parts as ready-made HTML, and the finished document goes to WriteRecordPage, whose
 * returned text is collected for the index. A weapon table is built from one row per mount whose
 * weapon is found in the database's weapon list. The order of the replacements matters, since a
 * later step also sees the text put in by earlier ones.
 */
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "common/app_services.h"
#include "model/equipment/equipment_pages.h"
#include "model/equipment/html_document.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

// The vehicle pages: a vehicle's own page with its weapon tables, kill table
// and capabilities, and the vehicle list's lines of the index page.

namespace {

// Every "Chassis" in the page's text becomes "Personnel", except inside the
// address of a link (HREF="..."): a page named after a weapon keeps its name.
std::string SwapChassisOutsideLinks(const std::string& text) {
  static constexpr std::string_view kFrom = "Chassis";
  static constexpr std::string_view kTo = "Personnel";
  static constexpr std::string_view kHref = "HREF=\"";
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  // Each round swaps the words up to and including the next HREF=", then copies the address
  // unchanged. For example, Chassis <A HREF="Chassis.htm">Chassis</A> becomes Personnel <A
  // HREF="Chassis.htm">Personnel</A>. The search is case-sensitive, so "chassis" stays.
  while (at < text.size()) {
    const size_t link = text.find(kHref, at);
    const size_t end = link == std::string::npos ? text.size() : link + kHref.size();
    // The text up to the link's address, swapped.
    for (size_t i = at; i < end;) {
      if (text.compare(i, kFrom.size(), kFrom) == 0 && i + kFrom.size() <= end) {
        out += kTo;
        i += kFrom.size();
      } else {
        out += text[i++];
      }
    }
    if (link == std::string::npos) break;
    // The address as it stands, up to its closing quote.
    const size_t close = text.find('"', end);
    // An address without a closing quote runs to the end of the text and is copied as it stands.
    const size_t stop = close == std::string::npos ? text.size() : close;
    out.append(text, end, stop - end);
    // The next round starts on the closing quote itself, which is then copied as ordinary text.
    at = stop;
  }
  return out;
}

// The picture of a vehicle page: the vehicle's help picture, or the
// default picture of the data folder.
std::string PictureLink(const std::string& helpPicture) {
  // Either link is returned unescaped; BuildPage escapes it.
  if (helpPicture.empty()) return qor::FileUrl(qor::App().GetFolders().Data() / "qor_logo.jpg");
  return qor::DataFolderLink(helpPicture);
}

}  // namespace

std::string CVehicleWeapon::BuildRow(const CWeapon& weapon) const {
  // Escaped here because the name goes straight into the HREF attribute and not through
  // ReplaceEscaped.
  const std::string page = qor::EscapeHtml(qor::RecordPageFileName(qor::PageKind::kWeapon, weapon.m_name));
  std::string row = "<TR>\r\n<TD WIDTH=\"30%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<A HREF=\"" + page +
                    "\"><FONT FACE=\"{F}\"><FONT SIZE=\"2\">*name*</FONT></FONT></A></TD>";
  row +=
      "\r\n<TD WIDTH=\"10%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER><FONT FACE=\"{F}\"><FONT "
      "SIZE=\"2\">*ammo*</FONT></FONT></TD>";
  row +=
      "\r\n<TD WIDTH=\"10%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"{F}\"><FONT "
      "SIZE=\"2\">*percentIR*</FONT></FONT></TD>";
  // This cell follows the one before without a line break.
  row +=
      "<TD WIDTH=\"10%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"{F}\"><FONT "
      "SIZE=\"2\">*percentNV*</FONT></FONT></TD>";
  row +=
      "\r\n<TD WIDTH=\"10%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"{F}\"><FONT "
      "SIZE=\"2\">*leftLimit*</FONT></FONT></TD>\r\n";
  row +=
      "<TD WIDTH=\"10%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"{F}\"><FONT "
      "SIZE=\"2\">*rightLimit*</FONT></FONT></TD>\r\n";
  row +=
      "<TD WIDTH=\"10%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"{F}\"><FONT "
      "SIZE=\"2\">*suppressRad*</FONT></FONT></TD>\r\n";
  row +=
      "<TD WIDTH=\"5%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"{F}\"><FONT "
      "SIZE=\"2\"><B>*cX*</B></FONT></FONT></TD>\r\n";
  // The font tags of this cell stand the other way round.
  row +=
      "<TD WIDTH=\"5%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT SIZE=\"2\"><FONT "
      "FACE=\"{F}\"><B>*sX*</B></FONT></FONT></TD>\r\n";
  row += "</TR>\r\n";
  CHtmlDocument doc;
  // The font is filled in while the row still holds its markers; the values follow.
  doc.SetText(qor::WithHtmlFont(std::move(row)));
  doc.ReplaceEscaped("*name*", weapon.m_name);
  doc.ReplaceInt("*ammo*", m_ammunition);
  doc.ReplaceInt("*percentIR*", m_percentIR);
  doc.ReplaceInt("*percentNV*", m_percentNightVision);
  doc.ReplaceInt("*suppressRad*", m_suppressionRadius);
  // The limits go through LimitText, not ReplaceInt, because -99 stands for no limit and is not an
  // angle to print.
  doc.Replace("*leftLimit*", qor::LimitText(m_leftLimit));
  doc.Replace("*rightLimit*", qor::LimitText(m_rightLimit));
  doc.Replace("*cX*", m_coaxial ? "X" : " ");
  doc.Replace("*sX*", m_shootMoving ? "X" : " ");
  return doc.GetText();
}

namespace qor {

// Gives the None block when there is no weapon list, no mount, no table template or no mount with
// a known weapon, so callers can insert the result without a check and never get a table with no
// rows.
std::string BuildVehicleWeaponTable(const VehicleWeaponRefs& mounts, CQorDatabase* db) {
  CWeaponArray* weapons = db ? db->GetWeaponList() : nullptr;
  if (!weapons || mounts.empty()) return NoneBlock();
  CHtmlDocument doc;
  if (!LoadSection(doc, "vehicleWeaponArray.htm")) return NoneBlock();
  std::string rows;
  for (const CVehicleWeapon* mount : mounts) {
    // A mount whose index lies outside the weapon list gets no row: with 5 weapons, mounts with
    // indexes 0, 7 and 2 give two rows.
    const CWeapon* weapon = mount ? weapons->GetAt(mount->m_weaponIndex) : nullptr;
    if (weapon) rows += mount->BuildRow(*weapon);
  }
  if (rows.empty()) return NoneBlock();
  doc.Replace("*weapons*", rows);
  return doc.GetText();
}

}  // namespace qor

std::string CVehicleWeaponArray::BuildTable(CQorDatabase* db) const {
  qor::VehicleWeaponRefs mounts;
  // These are borrowed pointers that last only for this call; null entries may go in, as the table
  // builder skips them.
  for (const auto& w : m_items) mounts.push_back(w.get());
  return qor::BuildVehicleWeaponTable(mounts, db);
}

std::string CVehicle::BuildPage(CQorDatabase* db) const {
  CHtmlDocument doc;
  // Without the template nothing is written and the vehicle adds no text to the index.
  if (!qor::LoadTemplate(doc, "vehicle.htm")) return {};
  doc.Replace("*picture*", qor::EscapeHtml(PictureLink(m_helpPicture)));
  doc.ReplaceEscaped("*name*", m_name);
  doc.ReplaceFloat("*speed*", m_speed);
  doc.ReplaceFloat("*sprint*", m_sprintSpeed);
  doc.ReplaceInt("*timeToMove*", m_timeToMove);
  doc.ReplaceInt("*timeToDefilade*", m_timeToEnterDefilade);
  doc.ReplaceInt("*targetValue*", m_targetValue);
  doc.ReplaceInt("*threatValue*", m_threatValue);
  doc.ReplaceInt("*protectionValue*", m_protectionValue);
  doc.ReplaceFloat("*nbcDetectValue*", m_nbcDetectFactor);
  // This table covers the mounts GetAllWeapons gathers, while *chasisWeapons* below lists only the
  // vehicle's own m_weapons.
  doc.Replace("*totalWeapons*", qor::BuildVehicleWeaponTable(GetAllWeapons(db), db));
  doc.Replace("*attributeList*", m_capabilities ? m_capabilities->BuildIndexLinks(db) : qor::NoneBlock());
  doc.ReplaceFloat("*reverse*", m_reverseSpeed);
  doc.ReplaceInt("*turnSpeed*", m_turnSpeed);
  doc.ReplaceInt("*turnRadius*", m_turnRadius);
  // The view range is held in tens, so a stored 250 is shown as 2500.
  doc.ReplaceInt("*viewRange*", m_viewRange * 10);
  doc.ReplaceFloat("*height*", m_height);
  doc.ReplaceFloat("*length*", m_length);
  doc.ReplaceFloat("*width*", m_width);
  doc.ReplaceInt("*weight*", m_weight);
  doc.ReplaceInt("*HE*", m_heEffect);
  doc.ReplaceInt("*DPICM*", m_dpicmEffect);
  doc.ReplaceInt("*nuke*", m_nuclearEffect);
  doc.ReplaceInt("*pgm*", m_pgmEffect);
  doc.ReplaceInt("*chem*", m_chemicalEffect);
  doc.Replace("*percentKillArray*", m_killPercentages ? m_killPercentages->BuildTable(db) : std::string());
  doc.Replace("*chasisWeapons*", m_weapons ? m_weapons->BuildTable(db) : qor::NoneBlock());
  // A team's page speaks of its personnel, also in the text put in above.
  if (m_capabilities && (m_capabilities->GetTypeBits() & qor::vcap::kDismount))
    doc.SetText(SwapChassisOutsideLinks(doc.GetText()));
  // Filled in after the swap on purpose: the capability pages keep the word "Chassis" even on a
  // team's page. Moving this line up would change their text too.
  doc.Replace("*attributes*", m_capabilities ? m_capabilities->BuildPages(db) : std::string());
  return qor::WriteRecordPage(doc, db, m_name, qor::PageKind::kVehicle);
}

std::string CVehicleArray::BuildIndexRows(CQorDatabase* db) const {
  std::string rows;
  for (const auto& vehicle : m_items) {
    // Building the index text also produces the vehicles' own pages, so this is more than a query.
    if (vehicle) rows += vehicle->BuildPage(db);
  }
  return rows;
}

void CVehicleArray::DeletePages(CQorDatabase* db) const {
  if (!db) return;
  for (const auto& vehicle : m_items) {
    // The file name is worked out from the current name, so pages have to be deleted before a
    // vehicle is renamed, or the old file is not found.
    if (vehicle) db->DeleteWrittenPage(qor::RecordPageFileName(qor::PageKind::kVehicle, vehicle->m_name));
  }
}
