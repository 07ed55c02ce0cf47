// The game started as a player starts it: folders, settings, main window,
// display and the scenario named on the command line; and the ways it must
// end or go on when its input is bad.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>
#include <cstdlib>
#include <fstream>

#include "display/screen.h"
#include "game/app/game_view.h"
#include "game/app/start_menu.h"
#include "game/frame/main_frame.h"
#include "game/view/qor_view.h"
#include "gui/clock_window.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/sound_manager.h"
#include "model/scenario/qor_units.h"
#include "tests/game/app/game_fixture.h"
#include "tests/game/dialogs/dialog_script.h"

namespace qor::gametest {
namespace {

class StartUp : public GameTest {};

TEST_F(StartUp, StartsOnAScenarioNamedOnTheCommandLine) {
  ASSERT_FALSE(std::filesystem::exists(m_base / "Savegame"));
  MakeApp();
  EXPECT_TRUE(std::filesystem::is_directory(m_base / "Savegame"));
  const std::string scenario = WriteScenario();
  ASSERT_TRUE(Start({scenario}));
  CMainFrame* frame = m_app->MainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->windowTitle(), "Quorvast Engine");
  EXPECT_TRUE(m_app->IsMissionOpen());
  ASSERT_NE(m_app->Document().GetUnits(), nullptr);
  EXPECT_TRUE(m_app->IsDeploymentPhase());
  EXPECT_TRUE(m_app->IsClockDisplayOn());
  // The display has the size of the view's client area (inside its scroll
  // bars) and the sound manager exists.
  auto* scrollView = qobject_cast<QAbstractScrollArea*>(m_app->View()->Widget());
  ASSERT_NE(scrollView, nullptr);
  QWidget* view = scrollView->viewport();
  ASSERT_NE(m_app->Display(), nullptr);
  EXPECT_EQ(m_app->Display()->GetWidth(), view->width());
  EXPECT_EQ(m_app->Display()->GetHeight(), view->height());
  EXPECT_TRUE(m_app->State().displayReady);
  EXPECT_NE(GetSoundManager(), nullptr);
  EXPECT_EQ(m_app->RecentFiles().front(), scenario);
}

// A window manager maximises the main window when it gets round to it: the
// clock window and the start menu, placed before, take their places again
// against the maximised window, until the player moves them.
TEST_F(StartUp, TheClockAndTheStartMenuFollowTheMainWindowUntilThePlayerMovesThem) {
  ASSERT_TRUE(Start({WriteScenario()}));
  m_app->UpdateFrame();
  CMainFrame* frame = m_app->MainFrame();
  ClockWindow* clock = frame->Clock();
  ASSERT_NE(clock, nullptr);
  ASSERT_TRUE(clock->isVisible());
  QWidget* view = frame->centralWidget();
  auto viewCorner = [view] { return view->mapToGlobal(QPoint(view->width(), view->height())); };
  auto clockCorner = [clock] { return clock->frameGeometry().bottomRight() + QPoint(1, 1); };
  EXPECT_EQ(clockCorner(), viewCorner()) << "at the view's bottom-right after start-up";

  // The start as a window manager makes it: the window first at its normal
  // size when the clock shows, maximised a moment later.
  frame->showNormal();
  frame->setGeometry(120, 80, 700, 500);
  QApplication::processEvents();
  clock->hide();
  m_app->UpdateFrame();
  ASSERT_TRUE(clock->isVisible());
  EXPECT_EQ(clockCorner(), viewCorner());
  frame->showMaximized();
  QApplication::processEvents();
  ASSERT_TRUE(frame->isMaximized());
  ASSERT_GT(view->width(), 700);
  EXPECT_EQ(clockCorner(), viewCorner()) << "placed again against the maximised window";

  // Moved by the player, it stays where he put it.
  clock->move(40, 60);
  QApplication::processEvents();
  frame->showNormal();
  frame->setGeometry(100, 100, 760, 540);
  QApplication::processEvents();
  EXPECT_EQ(clock->pos(), QPoint(40, 60));

  // The start menu: centred on the main window, and again once it is
  // maximised.
  frame->showMaximized();
  QApplication::processEvents();
  frame->showNormal();
  frame->setGeometry(0, 0, 640, 400);
  QApplication::processEvents();
  auto centred = [frame](QWidget& menu) {
    const QPoint origin = frame->mapToGlobal(QPoint(0, 0));
    const QRect f = menu.frameGeometry();
    return std::abs(f.center().x() - (origin.x() + frame->width() / 2)) <= 1 &&
           std::abs(f.center().y() - (origin.y() + frame->height() / 2)) <= 1;
  };
  DialogScript script(*m_app);
  bool checked = false;
  script.Then([&](QDialog& menu) {
    ASSERT_EQ(menu.objectName(), "254");
    EXPECT_TRUE(centred(menu)) << "on the window it was shown over";
    frame->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(centred(menu)) << "on the maximised window";
    checked = true;
    Click(menu, 1147);
  });
  EXPECT_FALSE(RunStartDialog(*m_app));
  EXPECT_TRUE(checked);
}

// The display follows the view when the window manager maximises the main
// window, and when the player makes it small again: each frame is the
// view's size, shown pixel for pixel, with the map reaching every edge of a
// view it is larger than (no black band where the first size ended).
TEST_F(StartUp, TheMapFillsTheViewAsTheMainWindowIsMaximisedAndMadeSmall) {
  ASSERT_TRUE(Start({WriteScenario()}));
  CMainFrame* frame = m_app->MainFrame();
  auto* view = dynamic_cast<CQorView*>(m_app->View()->Widget());
  ASSERT_NE(view, nullptr);
  CQorGameMap* map = view->GetMap();
  ASSERT_NE(map, nullptr);
  // The map larger than the maximised view both ways.
  CRect mapRect;
  ASSERT_TRUE(map->GetMapRect(&mapRect));
  while ((mapRect.right * map->GetZoomFactor() < 1000 || mapRect.bottom * map->GetZoomFactor() < 700) &&
         view->StepZoom(+1, true)) {
  }
  auto expectWholeFrame = [&](const std::string& when) {
    SCOPED_TRACE(when);
    QWidget* viewport = view->viewport();
    CRect rect;
    ASSERT_TRUE(map->GetMapRect(&rect));
    ASSERT_GT(rect.right * map->GetZoomFactor(), viewport->width());
    ASSERT_GT(rect.bottom * map->GetZoomFactor(), viewport->height());
    EXPECT_EQ(m_app->Display()->GetWidth(), viewport->width());
    EXPECT_EQ(m_app->Display()->GetHeight(), viewport->height());
    view->RenderNow();
    const QImage made = view->LastFrame().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(made.size(), viewport->size());
    const QImage shown = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), viewport->size());
    EXPECT_EQ(shown, made) << "the frame shown as it was made";
    // The map reaches the last column and the last row.
    auto blackRun = [&](int x0, int y0, int dx, int dy, int n) {
      for (int i = 0; i < n; ++i)
        if ((shown.pixel(x0 + i * dx, y0 + i * dy) & 0xFFFFFF) != 0) return false;
      return true;
    };
    EXPECT_FALSE(blackRun(shown.width() - 1, 0, 0, 1, shown.height())) << "black at the right edge";
    EXPECT_FALSE(blackRun(0, shown.height() - 1, 1, 0, shown.width())) << "black at the bottom edge";
  };

  frame->showNormal();
  frame->setGeometry(120, 80, 520, 380);
  QApplication::processEvents();
  expectWholeFrame("at the window's normal size");
  const QSize small = view->viewport()->size();
  frame->showMaximized();
  QApplication::processEvents();
  ASSERT_TRUE(frame->isMaximized());
  ASSERT_GT(view->viewport()->width(), small.width());
  ASSERT_GT(view->viewport()->height(), small.height());
  expectWholeFrame("maximised");
  frame->showNormal();
  frame->setGeometry(60, 40, 600, 420);
  QApplication::processEvents();
  expectWholeFrame("made small again");
}

TEST_F(StartUp, CaptionComesFromTheSetupFileAndAnExistingSaveFolderStays) {
  std::filesystem::create_directories(m_base / "Savegame");
  std::ofstream(m_base / "Savegame" / "kept.asg") << "x";
  MakeApp("[game title]Ridge Line\r\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(m_app->MainFrame()->windowTitle(), "Ridge Line");
  EXPECT_TRUE(std::filesystem::exists(m_base / "Savegame" / "kept.asg"));
  EXPECT_FALSE(m_app->IsMissionOpen());
}

TEST_F(StartUp, AScenarioThatDoesNotOpenLeavesTheGameRunningWithoutAMission) {
  MakeApp();
  ASSERT_TRUE(Start({(m_base / "Data" / "missing.kzn").string()}));
  EXPECT_FALSE(m_app->IsMissionOpen());
  EXPECT_NE(m_app->MainFrame(), nullptr);
  ASSERT_EQ(Asked("Error!"), 1);
  EXPECT_NE(m_app->Questions().back().text.find("missing.kzn"), std::string::npos);
  // A damaged one the same way.
  std::ofstream(m_base / "Data" / "bad.kzn") << "not a scenario";
  m_app->OpenScenarioFile((m_base / "Data" / "bad.kzn").string());
  EXPECT_FALSE(m_app->IsMissionOpen());
  EXPECT_EQ(Asked("Error!"), 2);
}

TEST_F(StartUp, AScenarioDroppedOnTheWindowOpens) {
  MakeApp();
  const std::string scenario = WriteScenario();
  ASSERT_TRUE(Start());
  ASSERT_FALSE(m_app->IsMissionOpen());
  CMainFrame* frame = m_app->MainFrame();
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(scenario))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &drop);
  EXPECT_TRUE(m_app->IsMissionOpen());
  EXPECT_NE(m_app->Document().GetUnits(), nullptr);
}

TEST_F(StartUp, EndsCleanlyWithoutItsDataOrToolbar) {
  // No data folder: the bitmap set's report, and the program ends.
  std::filesystem::remove_all(m_base / "Data");
  MakeApp();
  EXPECT_FALSE(Start());
  ASSERT_FALSE(m_app->Questions().empty());
  EXPECT_EQ(m_app->Questions().back().text, "Invalid Directory");
  EXPECT_EQ(m_app->MainFrame(), nullptr);

  // A data folder without the base toolbar bitmap: no main window.
  std::filesystem::create_directories(m_base / "Data");
  MakeApp();
  EXPECT_FALSE(Start());
  EXPECT_EQ(m_app->MainFrame(), nullptr);
  EXPECT_NE(m_app->Questions().back().text.find("admin_mod_toolbar_base.bmp"), std::string::npos);
}

}  // namespace
}  // namespace qor::gametest
