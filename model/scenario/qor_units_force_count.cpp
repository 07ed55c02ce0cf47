// The force count part of the results page: each side's vehicles by type at
// the start of the mission and now.
#include "common/app_services.h"
#include "model/equipment/equipment_pages.h"
#include "model/equipment/html_document.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/scenario/qor_units.h"

namespace {

// One cell of a count.
std::string CountCell(const std::string& font, int value) {
  // The font name goes into the markup as it is given, so it must already be fit for an HTML
  // attribute.
  return "<TD WIDTH=\"14%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"" + font +
         "\"><FONT SIZE=\"2\">" + std::to_string(value) + "</FONT></FONT></TD>\r\n";
}

// A row per vehicle type the side started with, in the vehicle list's order.
std::string CountRows(const CVehicleArray& vehicles, const std::string& font, const std::vector<int>& start,
                      const std::vector<int>& now) {
  std::string rows;
  // Both count vectors are indexed by position in the vehicle list, so they must be built against
  // the same database.
  for (size_t i = 0; i < start.size(); ++i) {
    // Only types present at the start get a row; a type that appears later is not listed even when
    // its present count is above zero.
    if (start[i] == 0) continue;
    const CVehicle* vehicle = vehicles.GetAt(static_cast<int>(i));
    if (!vehicle) continue;
    // The link target is made from the raw name and escaped afterwards; escaping first would alter
    // the file name.
    const std::string page =
        qor::EscapeHtml(qor::RecordPageFileName(qor::PageKind::kVehicle, vehicle->m_name));
    const std::string name = qor::EscapeHtml(vehicle->m_name);
    rows += "<TR>\r\n<TD WIDTH=\"30%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<A HREF=\"" + page +
            "\"><FONT FACE=\"" + font + "\"><FONT SIZE=\"2\">" + name + "</FONT></FONT></A></TD>\r\n";
    rows += CountCell(font, start[i]);
    // A present count vector shorter than the starting one reads as 0 for the missing types.
    rows += CountCell(font, i < now.size() ? now[i] : 0);
    rows += "</TR>\r\n";
  }
  return rows;
}

std::string SideParagraph(const std::string& font, const char* forces, const char* placeholder) {
  // With the setting off the paragraph is empty, and the placeholder it would have carried does
  // not reach the page.
  if (!qor::App().GetSettings().GetBool("[global skill level]", false)) return std::string();
  return "<P ALIGN=LEFT><B><FONT FACE=\"" + font + "\">" + "<FONT SIZE=\"2\">" + forces +
         " forces in this mission were '" + placeholder + "'.</FONT></FONT></B></P>";
}

}  // namespace

// Fills the placeholders of counts.htm with the starting counts passed in and present ones taken
// here from CountForces. An empty string comes back when there is no vehicle list or the template
// cannot be loaded.
std::string CQorUnits::BuildForceCountPage(CQorDatabase* db, const std::vector<int>* enemyStart,
                                           const std::vector<int>* friendlyStart,
                                           const std::vector<int>* neutralStart) const {
  const CVehicleArray* vehicles = db ? db->GetVehicleList() : nullptr;
  if (!vehicles) return std::string();
  CHtmlDocument page;
  if (!qor::LoadSection(page, "counts.htm")) return std::string();
  const std::string font = qor::HtmlFont();
  qor::AppServices& app = qor::App();

  std::vector<int> enemyNow, neutralNow, friendlyNow;
  // The result says whether the side has anything to count, while the vector receives the present
  // number of each type.
  const bool enemyUnits = CountForces(1, db, nullptr, nullptr, &enemyNow) != 0;
  const bool neutralUnits = CountForces(2, db, nullptr, nullptr, &neutralNow) != 0;
  const bool friendlyUnits = CountForces(0, db, nullptr, nullptr, &friendlyNow) != 0;

  // A side without units or starting counts writes no rows; its
  // placeholders are emptied so that none shows on the page.
  struct Side {
    const char* forces;
    const char* skill;
    const char* rows;
    bool units;
    const std::vector<int>* start;
    const std::vector<int>* now;
    int side;
  };
  const Side sides[] = {
      {"Enemy", "*enemySkill*", "*enemy*", enemyUnits, enemyStart, &enemyNow, 1},
      {"Friendly", "*friendlySkill*", "*friendly*", friendlyUnits, friendlyStart, &friendlyNow, 0}};
  for (const Side& s : sides) {
    if (s.units && s.start) {
      // The paragraph contains the skill placeholder again, in quotes. This replacement must
      // therefore come before the one that puts in the level name, or the name would have no place
      // to go.
      page.Replace(s.skill, SideParagraph(font, s.forces, s.skill));
      page.Replace(s.rows, CountRows(*vehicles, font, *s.start, *s.now));
      page.Replace(s.skill, app.GetSkillLevelName(s.side));
    } else {
      page.Replace(s.skill, "");
      page.Replace(s.rows, "");
    }
  }

  // The allied table is built only when there is something to show, so its placeholders exist only
  // inside this section.
  if (neutralUnits && neutralStart && HasUnits(2)) {
    const std::string cell = "<TD WIDTH=\"25%\" VALIGN=TOP><P ALIGN=CENTER><FONT FACE=\"" + font;
    std::string section = SideParagraph(font, "Allied", "*neutralSkill*");
    section += "<TABLE WIDTH=\"80%\" CELLPADDING=\"2\" CELLSPACING=\"2\" BORDER=\"1\">\r\n";
    section += "<TR><TD WIDTH=\"50%\" VALIGN=TOP><P ALIGN=CENTER><FONT FACE=\"" + font +
               "\"><FONT SIZE=\"2\"><B>Vehicle Type</B></FONT></FONT></TD>";
    section += cell + "\"><FONT SIZE=\"2\"><B>Starting</B></FONT></FONT></TD>\r\n";
    section += cell + "\"><FONT SIZE=\"2\"><B>Ending</B></FONT></FONT></TD>\r\n";
    section +=
        "</TR><TR><TD VALIGN=TOP><P>*neutral*</TD><TD VALIGN=TOP></TD><TD VALIGN=TOP></TD></TR></TABLE>";
    // The section goes in first, because it brings the skill and row placeholders that the next
    // two replacements look for.
    page.Replace("*neutral_table*", section);
    page.Replace("*neutralSkill*", app.GetSkillLevelName(2));
    page.Replace("*neutral*", CountRows(*vehicles, font, *neutralStart, neutralNow));
  } else {
    // Here the whole table gives way to one sentence, so no inner placeholder is left to clear.
    page.Replace("*neutral_table*",
                 "<FONT FACE=\"" + font +
                     "\"><FONT SIZE=\"2\"><B>No allied vehicles in this scenario.</B></FONT>"
                     "</FONT>\r\n");
  }
  return page.GetText();
}
