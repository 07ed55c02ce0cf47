// The game started as a player starts it: folders, settings, main window,
// display and the scenario named on the command line; and the ways it must
// end or go on when its input is bad.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>
#include <fstream>

#include "display/screen.h"
#include "game/app/game_view.h"
#include "game/frame/main_frame.h"
#include "model/equipment/sound_manager.h"
#include "model/scenario/qor_units.h"
#include "tests/game/app/game_fixture.h"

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
