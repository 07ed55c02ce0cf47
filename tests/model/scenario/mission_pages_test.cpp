/*
 * Checks the two HTML pages made after a mission: the force count page and the results page that
 * embeds it. Fixtures write small templates with brackets or bars around the placeholders, so an
 * empty replacement is as visible as a filled one. CountPages prepares resolved units and the
 * count template; ResultsPage adds a mission and a results template, and its Export helper returns
 * the body of the page the app received. Templates are read from the data folder at each call, so
 * a test may rewrite or delete them between calls.
 */
#include <gtest/gtest.h>

#include "model/equipment/html_document.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"
#include "model/scenario/mission.h"
#include "tests/model/scenario/units_fixtures.h"

namespace {

using qor::testing::WriteBytes;

// Writes the characters as they are, with no line end conversion, so a template holds exactly the
// string given.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Gives fixed answers. The words "brief" and "now" differ so that a page shows whether a line came
// from the objectives text or from the status text.
class ScriptedCondition : public CCondition {
 public:
  ScriptedCondition(bool met, bool impossible, std::string text)
      : m_met(met), m_impossible(impossible), m_text(std::move(text)) {}
  int IsMet(const qor::VictoryContext&) override { return m_met; }
  int IsImpossible(const qor::VictoryContext&, int, std::string* text) override {
    if (m_impossible && text) *text += m_text;
    return m_impossible;
  }
  std::string GetBriefingText(int, CTime) const override { return "brief " + m_text; }
  std::string GetStatusText(const qor::VictoryContext&, CTime, int) const override { return "now " + m_text; }

 private:
  bool m_met;
  bool m_impossible;
  std::string m_text;
};

class CountPages : public qor::testing::UnitsScenario {
 protected:
  void SetUp() override {
    // The base fixture goes first, because the folder and the units used below depend on it.
    UnitsScenario::SetUp();
    NameAll(units);
    // A fatal failure here keeps the test body from running on units that were not resolved.
    ASSERT_EQ(units.ResolveUnits(), 1);
    WriteText(
        data / "counts.htm",
        "<HTML><BODY>E[*enemySkill*|*enemy*]F[*friendlySkill*|*friendly*]N[*neutral_table*]</BODY></HTML>");
  }

  // Builds the expected table row for one vehicle type: a linked name, the starting count and the
  // present count. The link is made with the same functions as the product uses, so these tests do
  // not pin down the page's file name. `f` must equal the font setting in force; its default is
  // the font used when none is set.
  std::string Row(const std::string& name, int start, int now,
                  const std::string& f = "Arial,Helvetica,Monaco") {
    // Left open after the font tags; the number and the closing tags are added for each of the two
    // counts.
    const std::string cell =
        "<TD WIDTH=\"14%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<FONT FACE=\"" + f + "\"><FONT SIZE=\"2\">";
    return "<TR>\r\n<TD WIDTH=\"30%\" VALIGN=CENTER>\r\n<P ALIGN=CENTER>\r\n<A HREF=\"" +
           qor::EscapeHtml(qor::RecordPageFileName(qor::PageKind::kVehicle, name)) + "\"><FONT FACE=\"" + f +
           "\"><FONT SIZE=\"2\">" + name + "</FONT></FONT></A></TD>\r\n" + cell + std::to_string(start) +
           "</FONT></FONT></TD>\r\n" + cell + std::to_string(now) + "</FONT></FONT></TD>\r\n</TR>\r\n";
  }

  CQorUnits units;
};

TEST_F(CountPages, ForceCountRowsAndTheNoAlliesLine) {
  // The enemy started with tanks only: its team now has no row.
  const std::vector<int> enemyStart{5, 0}, friendlyStart{1, 2};
  // The tank counts as 0 now, but its row stays because the side started with 1.
  units.GetUnit(0, 0, 0)->m_destroyed = 1;  // the friendly tank
  // Null starting counts for the neutral side bring the "No allied vehicles" line in place of a
  // table.
  const std::string page = units.BuildForceCountPage(&db, &enemyStart, &friendlyStart, nullptr);
  // In each vector, index 0 is Tank and index 1 is Team. The enemy's {5, 0} gives one row, 5 and
  // 3, and the friendly {1, 2} gives two rows. The result holds just the inside of the template's
  // BODY, since this text is meant to be placed in another page.
  EXPECT_EQ(page,
            "E[|" + Row("Tank", 5, 3) + "]F[|" + Row("Tank", 1, 0) + Row("Team", 2, 1) +
                "]N[<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\"><B>No allied vehicles in this "
                "scenario.</B></FONT></FONT>\r\n]");

  // A side without starting counts gets empty text for its placeholders.
  const std::string noEnemy = units.BuildForceCountPage(&db, nullptr, &friendlyStart, nullptr);
  // Both enemy placeholders vanish with their counts, leaving the bar between them, and the
  // friendly part follows at once.
  EXPECT_EQ(noEnemy.substr(0, 6), "E[|]F[");
  // No template, no database: no text.
  EXPECT_EQ(units.BuildForceCountPage(nullptr, &enemyStart, &friendlyStart, nullptr), "");
  // Removed after the check without a database, so that each of the two calls lacks one thing and
  // no more.
  std::filesystem::remove(data / "counts.htm");
  EXPECT_EQ(units.BuildForceCountPage(&db, &enemyStart, &friendlyStart, nullptr), "");
}

TEST_F(CountPages, SkillParagraphsAndTheAlliedSection) {
  app.GetSettings().Set("[global skill level]", "TRUE");
  app.GetSettings().Set("[html font]", "F");
  // Index 0 is the friendly side, 1 the enemy and 2 the neutral one. The texts below show 0 as
  // green, 1 as veteran and 2 as elite; three different levels reveal any mix-up of sides.
  app.State().skill[0] = 2, app.State().skill[1] = 0, app.State().skill[2] = 1;
  WriteText(data / "counts.htm", "<BODY>*enemySkill*|*friendlySkill*|*neutral_table*</BODY>");
  const std::vector<int> start{1, 0};
  // This time the neutral side has starting counts too, so it gets its own skill paragraph and a
  // table with headings.
  const std::string page = units.BuildForceCountPage(&db, &start, &start, &start);
  const std::string para = "<P ALIGN=LEFT><B><FONT FACE=\"F\"><FONT SIZE=\"2\">";
  // Stops inside the FACE attribute, so the expected text closes the quote itself.
  const std::string head = "<TD WIDTH=\"25%\" VALIGN=TOP><P ALIGN=CENTER><FONT FACE=\"F";
  EXPECT_EQ(
      page,
      para + "Enemy forces in this mission were 'green'.</FONT></FONT></B></P>|" + para +
          "Friendly forces in this mission were 'elite'.</FONT></FONT></B></P>|" + para +
          "Allied forces in this mission were 'veteran'.</FONT></FONT></B></P>" +
          "<TABLE WIDTH=\"80%\" CELLPADDING=\"2\" CELLSPACING=\"2\" BORDER=\"1\">\r\n" +
          "<TR><TD WIDTH=\"50%\" VALIGN=TOP><P ALIGN=CENTER><FONT FACE=\"F\"><FONT SIZE=\"2\"><B>Vehicle "
          "Type</B></FONT></FONT></TD>" +
          head + "\"><FONT SIZE=\"2\"><B>Starting</B></FONT></FONT></TD>\r\n" + head +
          "\"><FONT SIZE=\"2\"><B>Ending</B></FONT></FONT></TD>\r\n" + "</TR><TR><TD VALIGN=TOP><P>" +
          Row("Tank", 1, 1, "F") + "</TD><TD VALIGN=TOP></TD><TD VALIGN=TOP></TD></TR></TABLE>");
  // Without the setting the skill placeholders simply disappear.
  app.GetSettings().Set("[global skill level]", "FALSE");
  // Neutral counts are null here, so the text begins with the two bars, left by the empty enemy
  // and friendly placeholders, and then the line about no allied vehicles.
  const std::string plain = units.BuildForceCountPage(&db, &start, &start, nullptr);
  EXPECT_EQ(plain.substr(0, 2), "||");
  EXPECT_EQ(plain.find("green"), std::string::npos);
  EXPECT_EQ(plain.find("elite"), std::string::npos);
}

// Adds a mission and a template with each placeholder in its own brackets. The mission keeps the
// events of a new one, a victory and a loss event without conditions, so it counts as complete
// until a test adds a condition.
class ResultsPage : public CountPages {
 protected:
  void SetUp() override {
    CountPages::SetUp();
    WriteText(data / "results.htm",
              "<HTML><BODY>[*picture*][*name*][*completeStatus*][*completeMessage*][*victoryLoss*]"
              "[*objectives*][*results*][*counts*]</BODY></HTML>");
    // Cut down to one letter, so the embedded count page shows up as [C] and its details stay out
    // of these tests.
    WriteText(data / "counts.htm", "<BODY>C</BODY>");
    // Holds characters that HTML reserves, to show that the name is escaped on its way into the
    // page.
    mission.m_name = "Hold & <Win>";
    mission.m_victoryMessage = "Well done";
    mission.m_lossMessage = "Too bad";
  }
  // Exports the mission and returns what lies between the BODY tags. It also checks two side
  // effects: the page file is gone from the save folder afterwards, and the current folder is the
  // data folder.
  std::string Export() {
    // Pages pile up over several exports in one test, so the list is emptied before the size is
    // compared with 1.
    app.resultsPages.clear();
    const int forces[6] = {0, 0, 0, 0, 0, 0};
    ExportMissionResults(mission, &units, &db, forces, nullptr, nullptr, nullptr, CTimeSpan(60), CTime());
    EXPECT_FALSE(std::filesystem::exists(app.GetFolders().Save() / "results.htm"));
    EXPECT_EQ(app.GetFolders().Current(), app.GetFolders().Data());
    // A readable marker makes the caller's comparison fail with a clear message, without reading
    // an element that is not there.
    if (app.resultsPages.size() != 1) return "(no page)";
    EXPECT_EQ(app.resultsPages[0].first, app.GetFolders().Save() / "results.htm");
    // Written in text mode, as every page: each line feed gets a carriage
    // return, also one that already had one.
    std::string text = app.resultsPages[0].second;
    // Takes one carriage return out of each "\r\r\n", so that the expected strings can use plain
    // "\r\n".
    for (size_t at; (at = text.find("\r\r\n")) != std::string::npos;) text.erase(at, 1);
    // Six is the length of "<BODY>", so the text starts right after the tag.
    const size_t from = text.find("<BODY>") + 6;
    return text.substr(from, text.find("</BODY>") - from);
  }
  // Relies on the victory event being the first of a new mission. The reference is good until the
  // event list is replaced.
  CEvent& Victory() { return *dynamic_cast<CEvent*>(mission.GetEvents()->GetAt(0)); }
  CMission mission;
};

// Walks one mission through its possible endings. Conditions are added and never removed, so each
// step builds on the one before: none at all is complete, an unmet one is not complete, and an
// impossible one has failed.
TEST_F(ResultsPage, CompletionStatusMessagesAndTexts) {
  const std::string head = "[../Data/qor_logo.jpg][Hold &amp; &lt;Win&gt;]";
  EXPECT_EQ(Export(), head +
                          "[<FONT COLOR=\"BLUE\">MISSION COMPLETE</FONT>][All mission objectives completed.]"
                          "[Well done][][][C]");

  Victory().Conditions().Add(std::make_unique<ScriptedCondition>(false, false, "Hill"));
  const std::string line = "<FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\">";
  EXPECT_EQ(Export(),
            head +
                "[<FONT COLOR=\"GREEN\">MISSION NOT COMPLETE</FONT>][Mission ended prior to mission "
                "completion.][][" +
                line + "1.  brief Hill</FONT></FONT><BR>\r\n][" + line +
                "1.  now Hill</FONT></FONT><BR>\r\n][C]");

  Victory().Conditions().Add(std::make_unique<ScriptedCondition>(false, true, "Bridge"));
  const std::string failed = Export();
  EXPECT_NE(failed.find("[<FONT COLOR=\"RED\">MISSION FAILED</FONT>][All mission objectives were not "
                        "completed.][Too bad]"),
            std::string::npos);
  // The red line for Bridge comes ahead of the numbered lines, although Hill was added first.
  EXPECT_NE(failed.find("[" + line + "<FONT COLOR=\"RED\">*   Bridge</FONT></FONT></FONT><BR>\r\n" + line +
                        "1.  now"),
            std::string::npos);

  // A session: the surrender rows come first.
  app.State().multiplayerSession = true;
  // Bridge is still impossible, which would mean failure; the surrender outranks it and brings the
  // victory message.
  app.State().opponentSurrendered = true;
  EXPECT_NE(
      Export().find("[<FONT COLOR=\"BLUE\">Opponent Surrendered!</FONT>][Opponent surrendered prior to all "
                    "mission objectives being completed.][Well done]"),
      std::string::npos);
  // Cleared so that the team's own surrender is the one surrender left to decide the page.
  app.State().opponentSurrendered = false;
  app.State().teamSurrendered = true;
  EXPECT_NE(
      Export().find("[<FONT COLOR=\"RED\">You Surrendered!</FONT>][You surrendered to your opponent prior to "
                    "mission completion.][Too bad]"),
      std::string::npos);
}

TEST_F(ResultsPage, WithoutAnEventListThePlaceholdersStayAndNoTemplateNoPage) {
  // With no event list there is nothing to judge: the status falls back to not complete, and the
  // objectives and results placeholders stay as written, while the others are still filled.
  mission.SetEvents(nullptr);
  EXPECT_EQ(
      Export(),
      "[../Data/qor_logo.jpg][Hold &amp; &lt;Win&gt;][<FONT COLOR=\"GREEN\">MISSION NOT COMPLETE</FONT>]"
      "[Mission ended prior to mission completion.][][*objectives*][*results*][C]");
  std::filesystem::remove(data / "results.htm");
  const int forces[6] = {};
  app.resultsPages.clear();
  ExportMissionResults(mission, &units, &db, forces, nullptr, nullptr, nullptr, CTimeSpan(60), CTime());
  EXPECT_TRUE(app.resultsPages.empty());
  // A missing template is passed over quietly: no page and no message to the user.
  EXPECT_TRUE(app.messages.empty());
}

// The bundled templates hold every placeholder the pages fill.
TEST_F(ResultsPage, BundledTemplatesLeaveNoPlaceholder) {
  const std::filesystem::path bundled = std::filesystem::path(QOR_SOURCE_DIR) / "data" / "templates";
  for (const char* name : {"results.htm", "counts.htm", "qor_logo.jpg"}) {
    // Overwriting is needed because SetUp has already written its own results.htm and counts.htm
    // here.
    std::filesystem::copy_file(bundled / name, data / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  const std::vector<int> start{1, 1};
  const int forces[6] = {};
  app.resultsPages.clear();
  // All three sides get starting counts, so the neutral table is filled from the bundled template
  // as well.
  ExportMissionResults(mission, &units, &db, forces, &start, &start, &start, CTimeSpan(60), CTime());
  ASSERT_EQ(app.resultsPages.size(), 1u);
  const std::string& page = app.resultsPages[0].second;
  // The last three have no closing star, so each covers both the skill and the table placeholder
  // of its side.
  for (const char* p : {"*picture*", "*name*", "*completeStatus*", "*completeMessage*", "*victoryLoss*",
                        "*objectives*", "*results*", "*counts*", "*enemy", "*friendly", "*neutral"}) {
    EXPECT_EQ(page.find(p), std::string::npos) << p;
  }
  EXPECT_NE(page.find("MISSION COMPLETE"), std::string::npos);
  // A vehicle row in the final page proves that the count page was built and embedded.
  EXPECT_NE(page.find(">Tank<"), std::string::npos);
}

}  // namespace
