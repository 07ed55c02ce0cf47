// The About box and its links: what it shows, the colours before and after a
// visit, the beep of a link that does not open, and Help > About only while
// the clock stands.
#include "gui/about_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "gui/static_link.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {
namespace {

// The dialog gets all it needs through Info, so these tests run without a game.
class AboutBox : public ::testing::Test {
 protected:
  void SetUp() override { Application(); }

  // Both callbacks work on the fixture, and open reads m_opens at the moment of the click. A test
  // can therefore change the outcome while a dialog is already showing.
  CAboutDialog::Info MakeInfo() {
    CAboutDialog::Info info;
    info.iconLink = "http://maker.invalid/icon";
    info.textLink = "http://maker.invalid/about";
    info.title = "Ridge Line";
    info.dataFolder = "/games/qor/Data";
    info.open = [this](const std::string& target) {
      m_opened.push_back(target);
      return m_opens;
    };
    info.beep = [this] { ++m_beeps; };
    return info;
  }
  std::vector<std::string> m_opened;
  bool m_opens = true;
  int m_beeps = 0;
};

TEST_F(AboutBox, ShowsTheTitleAndTheLinksOfTheLinkFile) {
  CAboutDialog about(nullptr, MakeInfo());
  EXPECT_EQ(about.windowTitle(), "Ridge Line");
  EXPECT_EQ(about.TitleLabel()->text(), "Ridge Line");
  EXPECT_EQ(about.InformationLabel()->text(),
            "For more information on Ridge Line and other Brannock Company games, go to:");
  EXPECT_EQ(about.TextLink()->text(), "http://maker.invalid/about");
  EXPECT_TRUE(about.TutorialButton()->isHidden());
  EXPECT_FALSE(about.TutorialButton()->isEnabled());
  // Called directly, since the button is hidden and disabled. The path is the data folder with
  // /../tutorial/Tutorial.htm added, passed on without being shortened.
  about.OnViewTutorial();
  EXPECT_EQ(m_opened, std::vector<std::string>{"/games/qor/Data/../tutorial/Tutorial.htm"});
}

TEST_F(AboutBox, AVisitTurnsTheLinkPurpleAndAFailureOnlyBeeps) {
  {
    CAboutDialog about(nullptr, MakeInfo());
    about.show();
    CStaticLink* text = about.TextLink();
    // Blue sits in the high byte and red in the low one, the reverse of the usual web notation.
    EXPECT_EQ(text->CurrentColour(), 0xFF0000u);  // blue
    // The failing click comes first, while the link is unvisited; after a successful visit it
    // could no longer show that a failure leaves the colour alone.
    m_opens = false;
    QTest::mouseClick(text, Qt::LeftButton);
    EXPECT_EQ(m_beeps, 1);
    EXPECT_FALSE(text->m_visited);
    m_opens = true;
    QTest::mouseClick(text, Qt::LeftButton);
    EXPECT_TRUE(text->m_visited);
    EXPECT_EQ(text->CurrentColour(), 0x800080u);  // purple
    // repaint() draws at once, so the palette and font are read after the link has been drawn as
    // visited.
    text->repaint();
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    EXPECT_TRUE(text->font().underline());
    // The icon opens the icon link.
    QTest::mouseClick(about.IconLink(), Qt::LeftButton);
    // The text link's address stands twice because the failed click asked for it as well.
    EXPECT_EQ(m_opened, (std::vector<std::string>{"http://maker.invalid/about", "http://maker.invalid/about",
                                                  "http://maker.invalid/icon"}));
  }
  // Opened again, the links start unvisited.
  CAboutDialog again(nullptr, MakeInfo());
  // The visit was remembered by the first dialog's link alone; nothing carries it over to a new
  // box.
  EXPECT_FALSE(again.TextLink()->m_visited);
  EXPECT_EQ(again.TextLink()->CurrentColour(), 0xFF0000u);
}

TEST_F(AboutBox, AnEmptyLinkFallsBackToItsTextAndBeeps) {
  CAboutDialog::Info info = MakeInfo();
  info.textLink.clear();
  info.iconLink.clear();
  CAboutDialog about(nullptr, info);
  EXPECT_EQ(about.TextLink()->text(), "");
  // No "go to:" line with nothing after it: the invitation and the empty
  // link are not shown; with a link both are.
  about.show();
  // isVisible() is false for any child of a window not yet shown, so without the show() above this
  // would prove nothing.
  EXPECT_FALSE(about.InformationLabel()->isVisible());
  EXPECT_FALSE(about.TextLink()->isVisible());
  EXPECT_TRUE(about.IconLink()->isVisible());
  CAboutDialog linked(nullptr, MakeInfo());
  linked.show();
  EXPECT_TRUE(linked.InformationLabel()->isVisible());
  EXPECT_TRUE(linked.TextLink()->isVisible());
  m_opens = false;
  about.IconLink()->OnClicked();
  EXPECT_EQ(m_beeps, 1);
  // The empty address is still passed to open, once, and its refusal causes the single beep.
  EXPECT_EQ(m_opened, std::vector<std::string>{""});
}

class AboutCommand : public GameTest {};

TEST_F(AboutCommand, HelpAboutOnlyWhileTheClockStands) {
  ASSERT_TRUE(Start({WriteScenario()}));
  CommandTable& commands = m_app->MainFrame()->Commands();
  // UpdateAll is run before each look at StateOf, so that the state read belongs to the clock as
  // it stands now.
  commands.UpdateAll();
  EXPECT_TRUE(commands.StateOf(cmd::kAbout).enabled);
  m_app->StartScenarioClock();
  commands.UpdateAll();
  EXPECT_FALSE(commands.StateOf(cmd::kAbout).enabled);
  m_app->StopScenarioClock();
}

}  // namespace
}  // namespace qor::gametest
