/*
 * Runs the page viewer as a user would meet it. The fixture writes two pages that link to each
 * other into the Savegame folder of a temporary base. The tests then show a page, follow links by
 * key and click Back and Forward, checking the window title, the state of the buttons and the
 * application's openWindowCount after the steps. The caption rule is checked apart from them, on
 * plain strings without a window.
 */
#include "model/equipment/ui/vehicle_specs_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "common/testing/fake_app.h"

namespace {

QApplication& Application() {
  // QApplication takes argc by reference and keeps using argc and argv, so all three are static
  // and live as long as it does.
  static int argc = 1;
  static char name[] = "qor_model_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class SpecsViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs the application object before the first widget is constructed, and the test bodies
    // make their viewer after SetUp.
    Application();
    save = app.UseTempBase() / "Savegame";
    // Page names hold spaces; links name them as they stand.
    Write("index.htm", "<HTML><BODY><A HREF=\"Rifle Team.htm\">Rifle Team</A></BODY></HTML>");
    Write("Rifle Team.htm", "<HTML><BODY><P>The team</P><A HREF=\"index.htm\">Index</A></BODY></HTML>");
  }

  void Write(const std::string& name, const std::string& text) {
    qor::testing::WriteBytes(save / name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  // Follows the first link of the page the way a user does from the keyboard.
  static void FollowFirstLink(QTextBrowser* browser) {
    // Tab moves on to the next link from wherever the browser stands, so this reaches the first
    // link only on a page just shown; Return then opens it.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
  }

  qor::testing::FakeApp app;
  std::filesystem::path save;
};

TEST_F(SpecsViewer, ShowsAPageAndGoesBackAndForward) {
  CVehicleSpecsDialog viewer;
  EXPECT_FALSE(viewer.IsCreated());
  viewer.ShowPage("index.htm");
  ASSERT_TRUE(viewer.IsCreated());
  QDialog* window = viewer.GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(app.State().openWindowCount, 1);
  EXPECT_EQ(window->windowTitle(), "index");
  EXPECT_EQ(viewer.GetBackButton()->text(), "<<== BACK");
  EXPECT_EQ(viewer.GetForwardButton()->text(), "FORWARD ==>>");
  EXPECT_FALSE(viewer.GetBackButton()->isEnabled());
  EXPECT_FALSE(viewer.GetForwardButton()->isEnabled());
  EXPECT_TRUE(viewer.GetBrowser()->isReadOnly());
  EXPECT_TRUE(viewer.GetBrowser()->toPlainText().contains("Rifle Team"));
  EXPECT_EQ(app.GetFolders().Current(), app.GetFolders().Data());

  FollowFirstLink(viewer.GetBrowser());
  EXPECT_TRUE(viewer.GetBrowser()->toPlainText().contains("The team"));
  EXPECT_EQ(window->windowTitle(), "Rifle Team");
  EXPECT_TRUE(viewer.GetBackButton()->isEnabled());
  EXPECT_FALSE(viewer.GetForwardButton()->isEnabled());

  QTest::mouseClick(viewer.GetBackButton(), Qt::LeftButton);
  EXPECT_EQ(window->windowTitle(), "index");
  EXPECT_FALSE(viewer.GetBackButton()->isEnabled());
  EXPECT_TRUE(viewer.GetForwardButton()->isEnabled());
  QTest::mouseClick(viewer.GetForwardButton(), Qt::LeftButton);
  EXPECT_EQ(window->windowTitle(), "Rifle Team");

  // A page shown from outside starts afresh.
  viewer.ShowPage("index.htm");
  // Back was enabled on the page before, so finding it off shows that the history was dropped; the
  // same pointer and a count of 1 show that the window was used again.
  EXPECT_EQ(viewer.GetWindow(), window);
  EXPECT_EQ(viewer.GetPageName(), "index.htm");
  EXPECT_FALSE(viewer.GetBackButton()->isEnabled());
  EXPECT_EQ(app.State().openWindowCount, 1);
}

TEST_F(SpecsViewer, ClosedWindowIsMadeAgainForTheNextPage) {
  {
    CVehicleSpecsDialog viewer;
    viewer.ShowPage("Rifle Team.htm");
    // A QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching freed memory.
    QPointer<QDialog> first = viewer.GetWindow();
    first->close();
    EXPECT_FALSE(viewer.IsCreated());
    EXPECT_EQ(viewer.GetWindow(), nullptr);
    EXPECT_EQ(app.State().openWindowCount, 0);
    // No event loop runs in the test, so a posted delete has to be handed out here before the
    // pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    viewer.ShowPage("index.htm");
    ASSERT_TRUE(viewer.IsCreated());
    EXPECT_TRUE(viewer.GetWindow()->isVisible());
    EXPECT_EQ(viewer.GetWindow()->windowTitle(), "index");
    EXPECT_EQ(app.State().openWindowCount, 1);
  }
  // Destroyed while open: the window goes with it.
  EXPECT_EQ(app.State().openWindowCount, 0);
}

TEST(SpecsCaption, CutsAtThePageEnding) {
  // Endings match in either case and only one is cut, so c.htm.html keeps its inner .htm.
  const std::pair<const char*, const char*> cases[] = {
      {"T-80.htm", "T-80"},       {"Gun.HTM", "Gun"}, {"a.html", "a"}, {"b.HTML", "b"},
      {"c.htm.html", "c.htm"},  // ".html" is looked for first
      {".htm", ".htm"},         // not after the start: kept whole
      {"notes.txt", "notes.txt"},
  };
  for (const auto& [location, caption] : cases) EXPECT_EQ(qor::SpecsCaption(location), caption) << location;
}

}  // namespace
