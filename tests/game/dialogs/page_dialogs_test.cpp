// The "Begin a New Game" wizard and the Mission Results window: links to
// scenarios, BACK and FORWARD, pages kept to their folders, the caption.
#include <gtest/gtest.h>

#include <QPushButton>
#include <fstream>

#include "game/dialogs/mission_results_dialog.h"
#include "game/dialogs/new_game_dialog.h"
#include "gui/page_browser.h"
#include "tests/game/app/game_fixture.h"
#include "tests/game/dialogs/dialog_script.h"

namespace qor::gametest {
namespace {

// Runs two windows built around a PageBrowser on small HTML files written for each test.
// Navigation goes through setSource, as a clicked link would, and the tests then read the
// browser's source, the two history buttons and, for the wizard, the questions the app recorded. A
// scenario link leads to a question instead of a page, and a page outside the permitted folders
// leaves the current one in place. The fixture must write its pages after MakeApp, because the
// data folder comes from the app.
QUrl FileUrl(const std::filesystem::path& p) {
  return QUrl::fromLocalFile(QString::fromStdString(p.string()));
}

class PageDialogs : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The settings text names the wizard's first page, which OnInitDialog opens without being
    // given a path.
    MakeApp("[html start page]start.htm\r\n");
    m_data = m_app->GetFolders().Data();
    Page(m_data / "start.htm", "Start",
         "<a href=\"second.htm\">on</a> <a href=\"RIDGE.KZN\">ridge</a> <a href=\"gone.kzn\">gone</a>");
    Page(m_data / "second.htm", "Second", "<a href=\"start.htm\">back</a>");
    Page(m_base / "outside.htm", "Outside", "secret");
    // The file is lower case while the link says RIDGE.KZN, so the link has to be matched ignoring
    // case. One zero byte is enough, since the wizard lists scenarios without needing a readable
    // one.
    testing::WriteBytes(m_data / "ridge.kzn", {0});
  }
  static void Page(const std::filesystem::path& file, const std::string& title, const std::string& body) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a browser reads it.
    std::ofstream(file) << "<html><head><title>" << title << "</title></head><body>" << body
                        << "</body></html>";
  }
  std::filesystem::path m_data;
};

TEST_F(PageDialogs, WizardFollowsItsPagesWithBackAndForward) {
  CNewGameDialog d(*m_app);
  d.OnInitDialog();
  PageBrowser* browser = d.Browser();
  EXPECT_EQ(browser->source().fileName(), "start.htm");
  EXPECT_EQ(d.ScenarioNames(), std::vector<std::string>{"ridge.kzn"});
  EXPECT_FALSE(d.BackButton()->isEnabled());
  EXPECT_FALSE(d.ForwardButton()->isEnabled());
  browser->setSource(QUrl("second.htm"));
  EXPECT_EQ(browser->source().fileName(), "second.htm");
  EXPECT_TRUE(d.BackButton()->isEnabled());
  EXPECT_FALSE(d.ForwardButton()->isEnabled());
  // Going back keeps second.htm as the forward entry, so the two buttons swap their states.
  d.BackButton()->click();
  EXPECT_EQ(browser->source().fileName(), "start.htm");
  EXPECT_FALSE(d.BackButton()->isEnabled());
  EXPECT_TRUE(d.ForwardButton()->isEnabled());
  d.ForwardButton()->click();
  EXPECT_EQ(browser->source().fileName(), "second.htm");
  // Nothing outside the data folder is shown.
  browser->setSource(FileUrl(m_base / "outside.htm"));
  EXPECT_EQ(browser->source().fileName(), "second.htm");
  // This address looks relative to the current page but climbs out of the folder, so the folder
  // check has to look at where it leads.
  browser->setSource(QUrl("../outside.htm"));
  EXPECT_EQ(browser->source().fileName(), "second.htm");
  browser->setSource(QUrl("https://example.com/page.htm"));
  EXPECT_EQ(browser->source().fileName(), "second.htm");
  EXPECT_TRUE(m_app->Questions().empty());
}

TEST_F(PageDialogs, WizardAsksAboutAScenarioLinkAndStartsItOnYes) {
  struct Case {
    const char* link;
    MsgResult answer;
    bool accepted;
    const char* chosen;
  };
  const Case cases[] = {
      {"RIDGE.KZN", MsgResult::No, false, ""},
      {"RIDGE.KZN", MsgResult::Yes, true, "ridge.kzn"},
      // A scenario that is not in the data folder: nothing happens.
      {"gone.kzn", MsgResult::Yes, false, ""},
  };
  for (const Case& c : cases) {
    // A new app per case starts with an empty question log, which is why index 0 below is this
    // case's own question.
    MakeApp("[html start page]start.htm\r\n");
    m_app->SetReply("Question", c.answer);
    CNewGameDialog d(*m_app);
    d.OnInitDialog();
    // The window must be shown first, or the visibility check below would find it hidden whatever
    // the answer.
    d.show();
    d.Browser()->setSource(QUrl(c.link));
    // One question is expected in all three cases, gone.kzn included: the user is asked even when
    // the file does not exist, and a Yes then still leaves the wizard open.
    ASSERT_EQ(m_app->Questions().size(), 1u) << c.link;
    EXPECT_EQ(m_app->Questions()[0].text, "Do you wish to start this scenario?");
    EXPECT_EQ(m_app->Questions()[0].caption, "Question");
    EXPECT_EQ(m_app->Questions()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_app->Questions()[0].icon, MsgIcon::Question);
    EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted) << c.link;
    EXPECT_EQ(d.isVisible(), !c.accepted) << c.link;
    // The name comes back as spelled on disk, ridge.kzn, and stays empty unless the start goes
    // through.
    EXPECT_EQ(d.GetChosenName(), c.chosen) << c.link;
    // The navigation itself never happens.
    EXPECT_EQ(d.Browser()->source().fileName(), "start.htm") << c.link;
  }
}

TEST_F(PageDialogs, ResultsWindowShowsThePageWithItsCaptionAndHistory) {
  const std::filesystem::path save = m_app->GetFolders().Save();
  Page(save / "results.htm", "Mission Results", "<a href=\"more.htm\">more</a>");
  // Written directly because Page puts in a title element, and this page must have none.
  std::ofstream(save / "more.htm") << "<html><body>counts</body></html>";
  // Two folders are permitted here, the save folder with the results and the data folder;
  // outside.htm lies in neither.
  CMissionResultsDialog d({save, m_data});
  d.OnInitDialog(save / "results.htm");
  EXPECT_EQ(d.Browser()->source().fileName(), "results.htm");
  EXPECT_EQ(d.windowTitle(), "Mission Results");
  EXPECT_FALSE(d.BackButton()->isEnabled());
  EXPECT_FALSE(d.ForwardButton()->isEnabled());
  d.Browser()->setSource(QUrl("more.htm"));
  // A page without a title is named by its file, cut before ".htm".
  EXPECT_EQ(d.windowTitle(), "more");
  EXPECT_TRUE(d.BackButton()->isEnabled());
  d.BackButton()->click();
  // The caption has to follow the history too, not just new links.
  EXPECT_EQ(d.windowTitle(), "Mission Results");
  EXPECT_TRUE(d.ForwardButton()->isEnabled());
  // Pages elsewhere stay out.
  d.Browser()->setSource(FileUrl(m_base / "outside.htm"));
  EXPECT_EQ(d.Browser()->source().fileName(), "results.htm");
}

}  // namespace
}  // namespace qor::gametest
