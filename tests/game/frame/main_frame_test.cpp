// The main window: toolbar sets per tool mode and their bitmap strips, the
// status bar's panes, the illumination icon, the clock window and Please
// Wait, checked on the pixels where the pictures matter.
#include "game/frame/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "game/frame/command_ids.h"
#include "game/frame/toolbar_bitmaps.h"
#include "gui/clock_window.h"
#include "gui/game_status_bar.h"
#include "gui/please_wait_dialog.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {
namespace {

class MainFrame : public GameTest {
 protected:
  // Separators are actions of the toolbar too, so they are left out of the count: the base set's
  // 35 entries hold 26 buttons.
  static int Buttons(QToolBar* bar) {
    int n = 0;
    for (QAction* a : bar->actions()) n += !a->isSeparator();
    return n;
  }
  // The colour in the middle of a toolbar button's picture.
  static QColor ButtonCentre(QToolBar* bar, int id) {
    for (QAction* a : bar->actions()) {
      if (a->data().toInt() != id) continue;
      QWidget* button = bar->widgetForAction(a);
      // Grabs the button as it is painted, so its state shows in the picture. The colours are
      // therefore compared on enabled buttons.
      const QImage shot = button->grab().toImage();
      return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    }
    // An unknown id gives an invalid colour, which equals none of the strip's colours, so the
    // comparison fails instead of passing by chance.
    return QColor();
  }
};

TEST_F(MainFrame, ToolbarSetsFollowTheToolMode) {
  ASSERT_TRUE(Start());
  CMainFrame* frame = m_app->MainFrame();
  struct Case {
    int mode;
    size_t entries;
    int buttons;
  };
  // Mode 3 is not a set of its own: the base one.
  for (Case c : {Case{1, 40, 31}, Case{2, 37, 28}, Case{4, 43, 34}, Case{3, 35, 26}, Case{0, 35, 26}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(CMainFrame::ButtonSet(c.mode).size(), c.entries);
    ASSERT_TRUE(frame->SetToolBarMode(c.mode));
    EXPECT_EQ(frame->ToolBar()->actions().size(), static_cast<int>(c.entries));
    EXPECT_EQ(Buttons(frame->ToolBar()), c.buttons);
    EXPECT_EQ(frame->ImageSize(), QSize(16, 15));
    EXPECT_EQ(frame->ButtonSize(), QSize(23, 21));
  }
  // A mode whose strip is missing keeps the buttons, without pictures.
  std::filesystem::remove(m_base / "Data" / "admin_mod_toolbar_fm.bmp");
  EXPECT_FALSE(frame->SetToolBarMode(2));
  // After the failure the mode reads 0, not 2, and the 26 buttons are those of the base set.
  EXPECT_EQ(frame->GetToolBarMode(), 0);
  EXPECT_EQ(Buttons(frame->ToolBar()), 26);
  for (QAction* a : frame->ToolBar()->actions()) EXPECT_TRUE(a->icon().isNull());
}

// 700 / 26 is 26.9, cut to 26 whole pixels. A button is 7 wider and 6 higher than its image, hence
// 33 x 26, just as 16 x 15 gives 23 x 21 with the usual strips.
TEST_F(MainFrame, ToolbarSizesAreWholeImagesOfTheStrip) {
  // 700 x 20 over 26 buttons: images of 26 x 20, buttons of 33 x 26.
  WriteStrip(
      m_base / "Data" / "admin_mod_toolbar_base.bmp", 35, 20, 20,
      [](int i, int) { return ToolbarColour(0, i); }, 0);
  ASSERT_TRUE(Start());
  EXPECT_EQ(m_app->MainFrame()->ImageSize(), QSize(26, 20));
  EXPECT_EQ(m_app->MainFrame()->ButtonSize(), QSize(33, 26));
  QSize button;
  // SetToolBarMode accepts mode 3 by using the base set, but this call finds no sizes for it.
  EXPECT_FALSE(m_app->MainFrame()->ComputeToolbarSizes(3, &button, nullptr));
}

TEST_F(MainFrame, ButtonsShowTheirPartOfTheStrip) {
  // A scenario is needed because Start Time is disabled while no mission is open.
  ASSERT_TRUE(Start({WriteScenario()}));
  CMainFrame* frame = m_app->MainFrame();
  // Enabled buttons: Start Time (image 21 of the base strip), Help (25).
  EXPECT_EQ(ButtonCentre(frame->ToolBar(), cmd::kStartTime), ToolbarColour(0, 21));
  EXPECT_EQ(ButtonCentre(frame->ToolBar(), cmd::kHelp), ToolbarColour(0, 25));
  ASSERT_TRUE(frame->SetToolBarMode(4));
  // Separators take up no image in the strip, so Help, the last button, is image 33 of the 34 in
  // this set and image 25 of the 26 in the base one.
  EXPECT_EQ(ButtonCentre(frame->ToolBar(), cmd::kHelp), ToolbarColour(4, 33));
  ASSERT_TRUE(frame->SetToolBarMode(0));
  // A command without a handler (Orders > Creep has none) cannot be run.
  EXPECT_FALSE(frame->Commands().HasHandler(cmd::kCreep));
  EXPECT_FALSE(frame->Commands().Action(cmd::kCreep)->isEnabled());
  EXPECT_FALSE(frame->Commands().Run(cmd::kCreep));

  frame->grab().save(QString::fromStdString((OutputDir() / "main_window.png").string()));
  EXPECT_TRUE(std::filesystem::exists(OutputDir() / "main_window.png"));
}

TEST_F(MainFrame, StatusPanesWithoutTheClockSetting) {
  ASSERT_TRUE(Start());
  CGameStatusBar* bar = m_app->MainFrame()->StatusBar();
  EXPECT_EQ(bar->PaneIds(), (std::vector<int>{0, 59137, 59138, 59139}));
  EXPECT_EQ(bar->PaneText(cmd::kPaneCaps), "CAP");
  EXPECT_EQ(bar->PaneText(cmd::kPaneNum), "NUM");
  EXPECT_EQ(bar->PaneText(cmd::kPaneScroll), "SCRL");
  // The light pane exists only with the clock panes, so callers have to expect null here.
  EXPECT_EQ(bar->LightPane(), nullptr);
}

TEST_F(MainFrame, ClockPanesAndTheIlluminationIcon) {
  MakeApp("[no clock dialog]true\r\n");
  ASSERT_TRUE(Start({WriteScenario()}));
  CMainFrame* frame = m_app->MainFrame();
  CGameStatusBar* bar = frame->StatusBar();
  // With the setting on, the clock's four panes take the place of the three key panes.
  EXPECT_EQ(bar->PaneIds(), (std::vector<int>{0, 61192, 61193, 61194, 61191}));
  // The clock window itself stays away; its texts go to the panes.
  EXPECT_FALSE(frame->Clock()->isVisible());
  m_app->SetCompression(2.0f);
  // The span is given as days, hours, minutes and seconds, so 1, 2, 3, 4 reads "Day 1, 02:03:04",
  // and the compression of 2 adds "(2X)".
  m_app->GetScenarioClock().SetElapsed(CTimeSpan(1, 2, 3, 4));
  // The clock's texts are renewed first, then UpdateFrame brings the panes up to date.
  m_app->GetScenarioClock().RefreshWindow();
  m_app->UpdateFrame();
  EXPECT_EQ(bar->PaneText(cmd::kPaneElapsed), "Day 1, 02:03:04 (2X)");
  EXPECT_EQ(bar->PaneText(cmd::kPaneGameTime),
            QString::fromStdString(m_app->GetScenarioClock().Window().gameTimeText));
  EXPECT_FALSE(bar->PaneText(cmd::kPaneGameTime).isEmpty());
  // Clock display off: the panes go blank.
  m_app->HideClockWindow();
  m_app->UpdateFrame();
  EXPECT_EQ(bar->PaneText(cmd::kPaneElapsed), "");
  EXPECT_FALSE(bar->IsPaneEnabled(cmd::kPaneElapsed));
  // The display has to be on again for the icon checks that follow.
  m_app->ShowClockWindow();

  // The icon drawn is the one the day phase chooses.
  const QImage strip = bar->IlluminationBitmap();
  // 84 pixels at 12 each make seven icons, numbered 0 to 6, the same range IlluminationIconFor
  // chooses from.
  ASSERT_EQ(strip.width(), 84);
  EXPECT_EQ(bar->IconWidth(), 12);
  for (auto [phase, icon] : {std::pair{"", 0}, std::pair{"BMNT", 1}, std::pair{"EENT", 1}}) {
    m_app->SetClockPhaseText(phase);
    m_app->UpdateFrame();
    EXPECT_EQ(bar->CurrentIcon(), icon);
    const QImage pane = bar->LightPane()->grab().toImage();
    // The pixel at 3, 3 lies well inside the 12 pixel icon.
    EXPECT_EQ(pane.pixelColor(3, 3), IconColour(icon)) << phase;
  }
  frame->grab().save(QString::fromStdString((OutputDir() / "main_window_clock_panes.png").string()));
}

// An empty phase gives icon 0, and BMNT and EENT give 1, whatever the light. At NIGHT the light
// decides: none gives 2, 0.1 gives 3, 0.125 already 4, 0.3 gives 5, and 0.375 and above 6. A phase
// it does not know keeps the previous icon, so DUSK after 5 stays 5, and lower-case "night" counts
// as unknown.
TEST(Illumination, IconByDayPhaseAndLight) {
  struct Case {
    const char* phase;
    bool hasLight;
    float light;
    int previous;
    int icon;
  };
  for (Case c : {Case{"", true, 0.5f, 4, 0}, Case{"BMNT", true, 0.0f, -1, 1}, Case{"EENT", false, 0.0f, 3, 1},
                 Case{"NIGHT", true, 0.0f, -1, 2}, Case{"NIGHT", true, 0.1f, -1, 3},
                 Case{"NIGHT", true, 0.125f, -1, 4}, Case{"NIGHT", true, 0.3f, -1, 5},
                 Case{"NIGHT", true, 0.375f, -1, 6}, Case{"NIGHT", true, 0.5f, -1, 6},
                 Case{"NIGHT", false, 0.5f, 6, 2}, Case{"DUSK", true, 0.5f, 5, 5},
                 Case{"night", true, 0.5f, -1, -1}}) {
    EXPECT_EQ(IlluminationIconFor(c.phase, c.hasLight, c.light, c.previous), c.icon)
        << c.phase << " " << c.light;
  }
}

TEST_F(MainFrame, ClockWindowShowsTheClockAndItsSpeed) {
  ASSERT_TRUE(Start({WriteScenario()}));
  ClockWindow* clock = m_app->MainFrame()->Clock();
  EXPECT_TRUE(clock->isVisible());
  EXPECT_EQ(clock->SpeedText(), "");
  // The normal rate comes last and has no speed text, so the loop ends with the label empty and
  // the faster rates unchecked.
  for (auto [id, text] : {std::pair{cmd::kRate2, "2X"}, std::pair{cmd::kRate8, "8X"},
                          std::pair{cmd::kRate4, "4X"}, std::pair{cmd::kRate1, ""}}) {
    ASSERT_TRUE(m_app->MainFrame()->Commands().Run(id));
    EXPECT_EQ(clock->SpeedText(), text);
    EXPECT_TRUE(m_app->MainFrame()->Commands().Action(id)->isChecked());
  }
  EXPECT_FALSE(m_app->MainFrame()->Commands().Action(cmd::kRate8)->isChecked());
  EXPECT_EQ(clock->ElapsedText(), "Day 0, 00:00:00");
  EXPECT_EQ(clock->GameTimeText(), QString::fromStdString(m_app->GetScenarioClock().Window().gameTimeText));
  // In a multiplayer session the rates are not offered.
  m_app->State().multiplayerSession = true;
  m_app->UpdateFrame();
  EXPECT_FALSE(m_app->MainFrame()->Commands().Action(cmd::kRate2)->isEnabled());
  m_app->State().multiplayerSession = false;
}

TEST_F(MainFrame, PleaseWaitCancelLeavesNoWindowBehindTheFlag) {
  // Qt needs its application object before any widget is made, and this test does not start the
  // game.
  Application();
  CPleaseWaitDialog wait(nullptr);
  ASSERT_TRUE(wait.HasWindow());
  EXPECT_FALSE(wait.IsCancelRequested());
  auto* text = wait.Window()->findChild<QLabel*>();
  EXPECT_EQ(text->text(), "Reason your waiting...");
  wait.m_message = "Awaiting a response";
  // A new message reaches the label through UpdateData.
  wait.UpdateData();
  EXPECT_EQ(text->text(), "Awaiting a response");
  QTest::mouseClick(wait.Window()->findChild<QPushButton*>(), Qt::LeftButton);
  EXPECT_TRUE(wait.IsCancelRequested());
  // Cancelling destroys the window but not the object, so the code that waits can still ask for
  // the flag. Window must not be used after this point.
  EXPECT_FALSE(wait.HasWindow());

  // Escape cancels the same way.
  CPleaseWaitDialog other(nullptr);
  // A second dialog is needed, as the first has lost its window.
  QTest::keyClick(other.Window(), Qt::Key_Escape);
  EXPECT_TRUE(other.IsCancelRequested());
  EXPECT_FALSE(other.HasWindow());
}

}  // namespace
}  // namespace qor::gametest

namespace qor::gametest {
namespace {

TEST_F(MainFrame, PlainInterfaceBitmapsStartTheGame) {
  for (const char* name :
       {"admin_mod_toolbar_base.bmp", "admin_mod_toolbar_path.bmp", "admin_mod_toolbar_fm.bmp",
        "admin_mod_toolbar_orders.bmp", "admin_mod_illumination_icons.bmp"})
    std::filesystem::remove(m_base / "Data" / name);
  // Only missing files are written and reported: five after the removal above, none on the second
  // call.
  EXPECT_EQ(qor::WriteInterfaceBitmaps(m_base / "Data").size(), 5u);
  EXPECT_TRUE(qor::WriteInterfaceBitmaps(m_base / "Data").empty());
  MakeApp("[no clock dialog]true\r\n");
  ASSERT_TRUE(Start());
  CMainFrame* frame = m_app->MainFrame();
  EXPECT_EQ(frame->ImageSize(), QSize(16, 15));
  for (int mode : {1, 2, 4, 0}) EXPECT_TRUE(frame->SetToolBarMode(mode));
  // The plain icons are 16 wide, unlike the fixture's 12, so the width is taken from the bitmap in
  // the data folder.
  EXPECT_EQ(frame->StatusBar()->IconWidth(), 16);
}

}  // namespace
}  // namespace qor::gametest
