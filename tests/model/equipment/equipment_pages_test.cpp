/*
 * Builds the HTML pages of a small equipment database and compares them with the expected text. A
 * test puts templates into the data folder, loads a database, calls BuildIndexPage and then reads
 * the pages back from the save folder. That one call writes the index as well as the page of each
 * weapon, round and vehicle. The database owns the pages it wrote and deletes them when it is
 * destroyed, so a test has to read them while the database is alive. Changes to the vehicles must
 * be made before Load, which takes the list over.
 */
#include "model/equipment/equipment_pages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "model/equipment/html_document.h"
#include "tests/model/equipment/page_fixture.h"

namespace {

using qor::testing::IndexLine;
using qor::testing::kNoneBlock;
using qor::testing::kNoPercentages;

// The help picture of the team, stored under another case than its name.
void SetUpPicture(const std::filesystem::path& data) {
  // One byte is enough for the picture, since the tests look only at the link to it and never at
  // the image.
  std::filesystem::create_directories(data / "pics");
  qor::testing::WriteBytes(data / "pics" / "Team.jpg", {1});
}

// Template, Load, Page, MakeWeapons, MakeVehicles and the save folder come from the base fixture;
// this class adds templates short enough to compare whole pages.
class Pages : public qor::testing::PageDatabase {
 protected:
  // Small templates whose pages show every value in a known place.
  void SmallTemplates() {
    SetUpPicture(data);
    // The two # signs part the index into vehicles, rounds and weapons.
    // MissingTemplateLeavesOnlyThatRecordOut cuts the round rows out between them, so they must
    // stay.
    Template("index.htm", "<HTML>*vehicleList*#*ammoList*#*weaponList*</HTML>");
    // The brackets remain when a value is empty, so a weapon without attributes shows its missing
    // sections as "[]".
    Template(
        "weapon.htm",
        "<HTML>*name*:*penetration*,*magnification*,*range*,*roundsPerFire*,*timeToFire*,*roundsToReload*,"
        "*timeToReload*[*attributeList*][*attributes*]</HTML>");
    Template("ifAmmo.htm",
             "<HTML>*name*:*range*,*munitionType*,*blastRadius*,*lethality*[*attributeList*][*attributes*]</"
             "HTML>");
    // The capital "Chassis" is there for the team's page, which must turn it into "Personnel". The
    // lower-case label "chassis[" does not disturb that test, because its search heeds case.
    Template(
        "vehicle.htm",
        "<HTML>Chassis of *name*: <IMG SRC=\"*picture*\"> *speed*,*sprint*,*timeToMove*,*timeToDefilade*,"
        "*targetValue*,*threatValue*,*protectionValue*,*nbcDetectValue*,*reverse*,*turnSpeed*,*turnRadius*,"
        "*viewRange*,*height*,*length*,*width*,*weight*,*HE*,*DPICM*,*nuke*,*pgm*,*chem* "
        "all[*totalWeapons*] chassis[*chasisWeapons*] list[*attributeList*] kill[*percentKillArray*] "
        "sections[*attributes*]</HTML>");
    // Only what stands inside BODY reaches the vehicle page: the table appears there as "all[T"
    // with the tags gone. T and K mark where an inserted table begins.
    Template("vehicleWeaponArray.htm", "<HTML><BODY>T*weapons*</BODY></HTML>");
    Template("percentKillArray.htm", "<BODY>K*weapons*</BODY>");
    // These are the only attribute templates. Attributes without one, such as the missile's
    // minimum range or the team's dismount, get a link in the attribute list but no section.
    Template("turret.htm", "<BODY>turret</BODY>");
    Template("timeOfFlight.htm", "<BODY>flight</BODY>");
    Template("ifSmoke.htm", "<BODY>smoke</BODY>");
  }
};

// The row of a vehicle weapon, as the weapon tables show it.
const char* const kMainGunRow =
    "<TR>\r\n<TD WIDTH=\"30%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<A HREF=\"weapon_Gun.htm\"><FONT "
    "FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\">Gun</FONT></FONT></A></TD>"
    "\r\n<TD WIDTH=\"10%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER><FONT FACE=\"Arial,Helvetica,Monaco\"><FONT "
    "SIZE=\"2\">40</FONT></FONT></TD>"
    "\r\n<TD WIDTH=\"10%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT "
    "SIZE=\"2\">30</FONT></FONT></TD>"
    "<TD WIDTH=\"10%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT "
    "SIZE=\"2\">20</FONT></FONT></TD>"
    "\r\n<TD WIDTH=\"10%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT "
    "SIZE=\"2\">none</FONT></FONT></TD>\r\n"
    "<TD WIDTH=\"10%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT "
    "SIZE=\"2\">none</FONT></FONT></TD>\r\n"
    "<TD WIDTH=\"10%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT "
    "SIZE=\"2\">25</FONT></FONT></TD>\r\n"
    "<TD WIDTH=\"5%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT "
    "SIZE=\"2\"><B>X</B></FONT></FONT></TD>\r\n"
    "<TD WIDTH=\"5%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT SIZE=\"2\"><FONT "
    "FACE=\"Arial,Helvetica,Monaco\"><B>X</B></FONT></FONT></TD>\r\n"
    "</TR>\r\n";

// The tank's first mount has no limits, so both limit cells of its row read "none", and its two
// marks are set.
TEST_F(Pages, VehicleWeaponRowShowsNoLimitsAndItsMarks) {
  auto weapons = MakeWeapons();
  auto vehicles = MakeVehicles();
  const CVehicleWeaponArray& chassis = *vehicles->GetAt(0)->m_weapons;
  EXPECT_EQ(chassis.GetAt(0)->BuildRow(*weapons->GetAt(0)), kMainGunRow);

  // Set limits show as numbers; unset marks are single spaces.
  CVehicleWeapon mount;
  mount.m_leftLimit = -200;
  // Zero is a real limit and must show as 0, not as "none".
  mount.m_rightLimit = 0;
  const std::string row = mount.BuildRow(*weapons->GetAt(2));
  EXPECT_NE(row.find(">-200</FONT>"), std::string::npos);
  EXPECT_NE(row.find(">0</FONT>"), std::string::npos);
  // The two marks are told apart by what follows them: another cell after the first, the end of
  // the row after the second.
  EXPECT_NE(row.find("<B> </B></FONT></FONT></TD>\r\n<TD"), std::string::npos);
  EXPECT_NE(row.find("<B> </B></FONT></FONT></TD>\r\n</TR>"), std::string::npos);
}

// Rows follow the order of the lists, not the alphabet: Gun, Missile, Chassis MG. A round's page
// name and title include its caliber, as in "round_Smoke (155mm).htm".
TEST_F(Pages, IndexListsEveryRecordInListOrder) {
  SmallTemplates();
  auto db = Load();
  ASSERT_TRUE(db->BuildIndexPage());
  EXPECT_TRUE(db->IsIndexPageWritten());
  EXPECT_EQ(Page("index.htm"), "<HTML>" + IndexLine("vehicle_T-80.htm", "T-80") +
                                   IndexLine("vehicle_Rifle Team.htm", "Rifle Team") + "#" +
                                   IndexLine("round_Smoke (155mm).htm", "Smoke (155mm)") +
                                   IndexLine("round_Mines (155mm).htm", "Mines (155mm)") +
                                   IndexLine("round_Flare (155mm).htm", "Flare (155mm)") +
                                   IndexLine("round_Gas (155mm).htm", "Gas (155mm)") +
                                   IndexLine("round_Copperhead (155mm).htm", "Copperhead (155mm)") + "#" +
                                   IndexLine("weapon_Gun.htm", "Gun") +
                                   IndexLine("weapon_Missile.htm", "Missile") +
                                   IndexLine("weapon_Chassis MG.htm", "Chassis MG") + "</HTML>");
  // After a build the current folder has to be the data folder, although the pages went into the
  // save folder.
  EXPECT_EQ(app.GetFolders().Current(), app.GetFolders().Data());
}

TEST_F(Pages, WeaponAndRoundPages) {
  SmallTemplates();
  auto db = Load();
  ASSERT_TRUE(db->BuildIndexPage());
  // Magnification 0 shows as 1; an empty attribute list gives the None block.
  EXPECT_EQ(Page("weapon_Gun.htm"), "<HTML>Gun:50,1,3000,2,8,3,6[" + kNoneBlock + "][]</HTML>");
  // Links of every attribute; sections only where a template exists.
  EXPECT_EQ(Page("weapon_Missile.htm"),
            "<HTML>Missile:80,11,2000,1,10,1,5["
            "<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\"><A HREF=\"#timeOfFlight\">Time Of "
            "Flight</A></FONT></FONT><BR>\r\n"
            "<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\"><A HREF=\"#minRange\">Minimum "
            "Range</A></FONT></FONT><BR>\r\n"
            "<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\"><A HREF=\"#ADA\">Air "
            "Defense</A></FONT></FONT><BR>\r\n"
            "<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\"><A HREF=\"#burstRadius\">Burst "
            "Radius</A></FONT></FONT><BR>\r\n"
            "][flight]</HTML>");
  // The lethality has two decimals and no digit before the point, hence ".00". The link uses the
  // anchor "smoke" while the section comes from the template ifSmoke.htm.
  EXPECT_EQ(Page("round_Smoke (155mm).htm"),
            "<HTML>Smoke (155mm):0,Smoke,0,.00["
            "<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\"><A "
            "HREF=\"#smoke\">Smoke</A></FONT></FONT><BR>\r\n"
            "][smoke]</HTML>");
}

TEST_F(Pages, VehiclePages) {
  SmallTemplates();
  auto db = Load();
  ASSERT_TRUE(db->BuildIndexPage());
  const std::string tank = Page("vehicle_T-80.htm");
  // No help picture: the default picture of the data folder.
  const std::string head =
      "<HTML>Chassis of T-80: <IMG SRC=\"" + qor::FileUrl(app.GetFolders().Data() / "qor_logo.jpg") +
      "\"> 12.50,15.00,3,20,7,8,9,.50,4.25,800,0,3000,2.20,7.00,3.50,4600,10,20,90,60,5 all[T";
  // Only the start of the page is compared, up to the T that opens the table of all weapons. The
  // rows after it are checked by their positions: Missile with penetration 80 stands before Gun
  // with 50.
  EXPECT_EQ(tank.substr(0, head.size()), head);
  // Every weapon by falling penetration: the turret's missile first.
  const auto missile = tank.find("\"weapon_Missile.htm\"");
  // The first hit lies in the table of all weapons; the same row appears again in the chassis
  // table further on.
  const auto gun = tank.find(kMainGunRow);
  const auto mg = tank.find("\"weapon_Chassis MG.htm\"");
  ASSERT_NE(missile, std::string::npos);
  EXPECT_LT(missile, gun);
  EXPECT_LT(gun, mg);
  EXPECT_LT(mg, tank.find("] chassis[T" + std::string(kMainGunRow)));
  EXPECT_NE(tank.find("list[<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\"><A "
                      "HREF=\"#turret\">Turret</A></FONT></FONT><BR>\r\n]"),
            std::string::npos);
  EXPECT_NE(tank.find("sections[turret]"), std::string::npos);

  // A team's page says "Personnel" wherever it said "Chassis", also in the
  // weapon names put in before; its picture is found in any case.
  const std::string team = Page("vehicle_Rifle Team.htm");
  // Works on a copy with the links cut out, because the page name in a link keeps "Chassis MG"
  // while the visible text must not. Each pass removes one link, so the loop ends when none is
  // left.
  std::string shown = team;
  const std::string link = "HREF=\"weapon_Chassis MG.htm\"";
  for (auto at = shown.find(link); at != std::string::npos; at = shown.find(link))
    shown.erase(at, link.size());
  EXPECT_EQ(shown.find("Chassis"), std::string::npos) << "only the links keep it";
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the page begins with this text. The other tests use the same form.
  EXPECT_EQ(team.rfind("<HTML>Personnel of Rifle Team: <IMG SRC=\"../Data/pics/Team.jpg\">", 0), 0u);
  EXPECT_NE(team.find(">Personnel MG</FONT>"), std::string::npos);
  EXPECT_NE(team.find("kill[" + kNoPercentages + "]"), std::string::npos);
  // The dismount entry leads to the top of the page and has no template here, so the sections stay
  // empty.
  EXPECT_NE(team.find("<A HREF=\"#top\">Dismount</A>"), std::string::npos);
  EXPECT_NE(team.find("sections[]"), std::string::npos);
  // The tank's own page keeps the weapon's name.
  EXPECT_NE(tank.find(">Chassis MG</FONT>"), std::string::npos);
  // The swap leaves the links alone: the team's weapon still leads to its page.
  EXPECT_NE(team.find("HREF=\"weapon_Chassis MG.htm\""), std::string::npos);
}

// The prefixes weapon_, round_ and vehicle_ keep page names apart. A vehicle and a weapon both
// named Gun get vehicle_Gun.htm and weapon_Gun.htm, and a vehicle named index cannot touch
// index.htm.
TEST_F(Pages, RecordsOfOneNameKeepPagesOfTheirOwn) {
  SmallTemplates();
  auto vehicles = MakeVehicles();
  vehicles->GetAt(0)->m_name = "Gun";  // as the weapon
  vehicles->GetAt(1)->m_name = "index";
  auto db = Load(std::move(vehicles));
  ASSERT_TRUE(db->BuildIndexPage());
  EXPECT_EQ(Page("weapon_Gun.htm").rfind("<HTML>Gun:50,", 0), 0u);
  EXPECT_EQ(Page("vehicle_Gun.htm").rfind("<HTML>Chassis of Gun:", 0), 0u);
  EXPECT_EQ(Page("index.htm").rfind("<HTML>" + IndexLine("vehicle_Gun.htm", "Gun"), 0), 0u)
      << "the index is not overwritten by the vehicle named index";
  EXPECT_EQ(Page("vehicle_index.htm").rfind("<HTML>Personnel of index:", 0), 0u);
}

// In a page name <, > and / each become an underscore while & stays, so "<b>A&B</b>" gives
// "_b_A&B__b_" after the prefix. In the HTML, both link and title carry & as an entity, and the
// title also escapes the angle brackets.
TEST_F(Pages, NamesAreEscapedAndPageNamesMadeSafe) {
  SmallTemplates();
  auto vehicles = MakeVehicles();
  vehicles->GetAt(0)->m_name = "<b>A&B</b>";
  auto db = Load(std::move(vehicles));
  ASSERT_TRUE(db->BuildIndexPage());
  EXPECT_NE(Page("index.htm").find(IndexLine("vehicle__b_A&amp;B__b_.htm", "&lt;b&gt;A&amp;B&lt;/b&gt;")),
            std::string::npos);
  EXPECT_EQ(Page("vehicle__b_A&B__b_.htm").rfind("<HTML>Chassis of &lt;b&gt;A&amp;B&lt;/b&gt;:", 0), 0u);
}

TEST_F(Pages, LaterPageOfOneNameWins) {
  SmallTemplates();
  auto vehicles = MakeVehicles();
  vehicles->GetAt(1)->m_name = "T-80";
  // Without its capabilities the former team is no longer shown as Personnel, so its page says
  // "Chassis" as a tank's does.
  vehicles->GetAt(1)->m_capabilities->RemoveAll();
  auto db = Load(std::move(vehicles));
  ASSERT_TRUE(db->BuildIndexPage());
  // The team's picture proves that the second record's page survived, as the real tank would show
  // the default picture.
  EXPECT_EQ(Page("vehicle_T-80.htm").rfind("<HTML>Chassis of T-80: <IMG SRC=\"../Data/pics/Team.jpg\">", 0),
            0u);
  // Both stand in the index, and both lead to that page.
  EXPECT_NE(Page("index.htm")
                .find(IndexLine("vehicle_T-80.htm", "T-80") + IndexLine("vehicle_T-80.htm", "T-80") + "#"),
            std::string::npos);
}

TEST_F(Pages, MissingTemplateLeavesOnlyThatRecordOut) {
  SmallTemplates();
  std::map<std::string, std::string> before;
  {
    // Leaving this block destroys the first database and with it its pages, so the second build
    // starts without them. Their text is kept in the map.
    auto db = Load();
    ASSERT_TRUE(db->BuildIndexPage());
    for (const auto& entry : std::filesystem::directory_iterator(save)) {
      before[entry.path().filename().string()] = Page(entry.path().filename().string());
    }
  }
  std::filesystem::remove(data / "ifAmmo.htm");
  auto db = Load();
  ASSERT_TRUE(db->BuildIndexPage());
  std::map<std::string, std::string> after;
  for (const auto& entry : std::filesystem::directory_iterator(save)) {
    after[entry.path().filename().string()] = Page(entry.path().filename().string());
  }
  // Takes the rows between the two # signs out of the first index: "V#R#W" becomes "V##W". This
  // holds only as long as no vehicle row contains a # itself.
  std::string index = before["index.htm"];
  const auto from = index.find('#') + 1;
  index.erase(from, index.find('#', from) - from);
  before["index.htm"] = index;
  for (const char* round : {"Smoke", "Mines", "Flare", "Gas", "Copperhead"})
    before.erase("round_" + std::string(round) + " (155mm).htm");
  // Whole maps are compared, so a page too many or too few fails as well as a changed one.
  EXPECT_TRUE(after == before) << "the pages changed beyond the round rows";
  EXPECT_EQ(after["index.htm"], index);
}

TEST_F(Pages, CleanUpDeletesExactlyThePagesWritten) {
  SmallTemplates();
  // Differs from the page vehicle_t-80.htm only in case. Both must exist side by side, so the test
  // needs a file system that tells case apart.
  qor::testing::WriteBytes(save / "VEHICLE_T-80.HTM", {'u'});
  qor::testing::WriteBytes(save / "notes.htm", {'n'});
  auto vehicles = MakeVehicles();
  vehicles->GetAt(0)->m_name = "t-80";
  auto db = Load(std::move(vehicles));
  ASSERT_TRUE(db->BuildIndexPage());
  EXPECT_TRUE(std::filesystem::exists(save / "vehicle_t-80.htm"));
  EXPECT_EQ(qor::testing::ReadBytes(save / "VEHICLE_T-80.HTM"), std::vector<uint8_t>{'u'});
  // Destroying the database is what deletes the pages; the two files that were there before must
  // remain with their content.
  db.reset();
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(save))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"VEHICLE_T-80.HTM", "notes.htm"}));
  EXPECT_EQ(qor::testing::ReadBytes(save / "VEHICLE_T-80.HTM"), std::vector<uint8_t>{'u'});
}

TEST_F(Pages, IndexThatCannotBeWrittenIsNotMarked) {
  SmallTemplates();
  // A folder where the index would go: the page cannot be created.
  std::filesystem::create_directories(save / "index.htm");
  auto db = Load();
  // The failed index makes the whole call return false and leaves the mark unset, so the request
  // below opens no page.
  EXPECT_FALSE(db->BuildIndexPage());
  EXPECT_FALSE(db->IsIndexPageWritten());
  db->ShowSpecPage(-1);
  EXPECT_TRUE(app.specsPagesShown.empty());
  // The record pages it did write still go with the database.
  EXPECT_TRUE(std::filesystem::exists(save / "weapon_Gun.htm"));
  db.reset();
  EXPECT_FALSE(std::filesystem::exists(save / "weapon_Gun.htm"));
  // The folder that blocked the index was not written by the database, so the clean-up leaves it
  // in place.
  EXPECT_TRUE(std::filesystem::is_directory(save / "index.htm"));
}

// The first word between asterisks ("*name*") in a text; empty when none.
std::string FirstPlaceholder(const std::string& text) {
  // A placeholder is a star, a letter, further letters or digits, and a star. In "2 * 3 *name*"
  // the star at 2 is followed by a space and is passed over; the one at 6 runs to the star at 11
  // and gives "*name*". The search goes on just one place after a rejected star, so in "*2*name*"
  // the star that closes "*2*" can still open "*name*".
  for (size_t at = text.find('*'); at != std::string::npos; at = text.find('*', at + 1)) {
    size_t end = at + 1;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    if (end > at + 1 && end < text.size() && text[end] == '*' &&
        std::isalpha(static_cast<unsigned char>(text[at + 1])))
      return text.substr(at, end - at + 1);
  }
  return {};
}

// The bundled templates hold every placeholder their pages replace: a build
// with them leaves none behind.
TEST_F(Pages, BundledTemplatesLeaveNoPlaceholder) {
  const std::filesystem::path bundled = std::filesystem::path(QOR_SOURCE_DIR) / "data" / "templates";
  for (const auto& entry : std::filesystem::directory_iterator(bundled)) {
    // SmallTemplates must not run in this test: without options, copy_file throws when the target
    // already exists.
    std::filesystem::copy_file(entry.path(), data / entry.path().filename());
  }
  auto vehicles = MakeVehicles();
  // One capability of every kind, with their lists filled.
  auto* tank = vehicles->GetAt(0);
  for (const char* kind :
       {"CVCapDismount",        "CVCapPersonnelCarrier",   "CVCapIndirectFire", "CVCapEmplace",
        "CVCapBreacher",        "CVCapEngineer",           "CVCapObserver",     "CVCapFDC",
        "CVCapDFAmmoCarrier",   "CVCapIFAmmoCarrier",      "CVCapSmoker",       "CVCapFixedWing",
        "CVCapRotaryWing",      "CVCapMineLayer",          "CVCapAmphibious",   "CVCapVehicleCarrier",
        "CVCapLimitedMobility", "CVCapMovingIndirectFire", "CVCapRadar",        "CVCapDismountRadar",
        "CVCapWaterRadar",      "CVCapCounterfireRadar",   "CVCapAirRadar",     "CVCapRadarDetector"}) {
    // CreateObject hands back a plain CObject and the cast below is unchecked, so each name in the
    // list must belong to a class derived from CVehicleCapability.
    std::unique_ptr<CObject> made = CRuntimeClass::FromName(kind)->CreateObject();
    tank->m_capabilities->Add(
        std::unique_ptr<CVehicleCapability>(static_cast<CVehicleCapability*>(made.release())));
  }
  // The tank comes with a turret as its first capability, which is why the list of names leaves
  // that kind out. The new ones were added behind it, so index 0 still finds it.
  auto* turret = static_cast<CVCapTurret*>(tank->m_capabilities->GetAt(0));
  turret->m_killTable->Add(std::make_unique<CWeaponPercentages>(1, 1, 1, 1, 1));
  auto db = Load(std::move(vehicles));
  ASSERT_TRUE(db->BuildIndexPage());
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(save)) {
    const std::string text = Page(entry.path().filename().string());
    EXPECT_EQ(FirstPlaceholder(text), "") << entry.path().filename();
    ++pages;
  }
  // One index, two vehicles, three weapons and five rounds make 11 pages.
  EXPECT_EQ(pages, 11);
}

}  // namespace
