// The Operations Order viewer: the mission name, the caption from the page's
// name, BACK and FORWARD following the browser's history, links kept inside
// the base folder, a second opening that only reloads, and closing.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <fstream>

#include "game/windows/order_viewer_dialog.h"
#include "tests/game/view/view_fixtures.h"

namespace qor::testing {
namespace {

// Binary mode writes the text without newline translation, and an existing file is replaced. The
// stream closes on return, so the page is complete before the viewer reads it.
void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// The viewer is declared last and so destroyed first, while the app that counts open windows and
// the folders holding its pages still exist.
class OrderViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetsApp();
    // The base is set before Data() is asked for, because the data folder lies under it.
    app.GetFolders().SetBase(base.path());
    data = app.GetFolders().Data();
    std::filesystem::create_directories(data);
    // The page has one link to a neighbour, one that climbs above the base folder and one absolute
    // path into a separate temporary folder. Its script would add the word "ran", which appears
    // nowhere else in the text.
    WriteText(data / "opord.htm",
              "<html><body><p>Attack at dawn.</p><a href=\"annex.htm\">Annex</a> "
              "<a href=\"../../secret.htm\">Out</a> <a href=\"" +
                  (outside.path() / "other.htm").string() +
                  "\">Abs</a><script>document.write('ran')</script></body></html>");
    WriteText(data / "annex.htm", "<html><body><p>Annex A</p></body></html>");
    WriteText(outside.path() / "other.htm", "<html><body><p>Other</p></body></html>");
  }
  // Plain text drops the markup and puts each paragraph on its own line, so tests can compare
  // words alone.
  std::string Shown() const { return viewer->GetBrowser()->toPlainText().toStdString(); }

  FakeApp app;
  TempDir base;
  TempDir outside;
  std::filesystem::path data;
  std::unique_ptr<COrderViewerDialog> viewer = std::make_unique<COrderViewerDialog>(nullptr);
};

TEST_F(OrderViewer, ShowsThePageUnderItsNameWithBackAndForward) {
  viewer->Show("Operation Ridge", (data / "opord.htm").string());
  ASSERT_TRUE(viewer->IsOpen());
  EXPECT_EQ(app.State().openWindowCount, 1);
  EXPECT_EQ(viewer->GetMissionLabel()->text(), "Operation Ridge");
  EXPECT_EQ(viewer->GetWindow()->windowTitle(), "opord") << "the caption is cut before \".htm\"";
  EXPECT_NE(Shown().find("Attack at dawn."), std::string::npos);
  EXPECT_EQ(Shown().find("ran"), std::string::npos) << "scripts never run";
  EXPECT_FALSE(viewer->GetBackButton()->isEnabled());
  EXPECT_FALSE(viewer->GetForwardButton()->isEnabled());

  // A relative address is resolved against the page shown, so this finds annex.htm beside
  // opord.htm and adds a step to the history.
  viewer->GetBrowser()->setSource(QUrl("annex.htm"));
  EXPECT_NE(Shown().find("Annex A"), std::string::npos);
  EXPECT_EQ(viewer->GetWindow()->windowTitle(), "annex");
  EXPECT_TRUE(viewer->GetBackButton()->isEnabled());
  EXPECT_FALSE(viewer->GetForwardButton()->isEnabled());
  QTest::mouseClick(viewer->GetBackButton(), Qt::LeftButton);
  EXPECT_NE(Shown().find("Attack at dawn."), std::string::npos);
  EXPECT_FALSE(viewer->GetBackButton()->isEnabled());
  EXPECT_TRUE(viewer->GetForwardButton()->isEnabled());
  QTest::mouseClick(viewer->GetForwardButton(), Qt::LeftButton);
  EXPECT_NE(Shown().find("Annex A"), std::string::npos);

  // Opening again while open reloads the page and keeps the name shown.
  EXPECT_FALSE(viewer->Open());
  // The annex was showing, so this proves that reopening returns to the page given to Show, not
  // the one last browsed to.
  EXPECT_NE(Shown().find("Attack at dawn."), std::string::npos);
  EXPECT_EQ(app.State().openWindowCount, 1);

  // Escape leaves it open; Close closes it.
  QTest::keyClick(viewer->GetWindow(), Qt::Key_Escape);
  EXPECT_TRUE(viewer->IsOpen());
  QPushButton* close = nullptr;
  // The button is found by its exact caption, and the assertion below stops the test before a null
  // pointer is clicked.
  for (QPushButton* b : viewer->GetWindow()->findChildren<QPushButton*>()) {
    if (b->text() == "Close") close = b;
  }
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(viewer->IsOpen());
  EXPECT_EQ(app.State().openWindowCount, 0);
  // Closing a viewer that is already closed must not lower the count again, which would take it
  // from 0 to -1.
  viewer->Close();
  EXPECT_EQ(app.State().openWindowCount, 0);
}

TEST_F(OrderViewer, LinksOpenOnlyInsideTheBaseFolder) {
  viewer->Show("Ridge", (data / "opord.htm").string());
  // A refused address must leave the current page in place, so the order's text is still there
  // after each attempt.
  for (const char* link : {"../../secret.htm", "file:///etc/passwd"}) {
    viewer->GetBrowser()->setSource(QUrl(link));
    EXPECT_NE(Shown().find("Attack at dawn."), std::string::npos) << link;
  }
  // This file was written by SetUp and does exist, so its text stays away because of where it
  // lies, not because it is missing.
  viewer->GetBrowser()->setSource(
      QUrl::fromLocalFile(QString::fromStdString((outside.path() / "other.htm").string())));
  EXPECT_EQ(Shown().find("Other"), std::string::npos);
  // Refused addresses leave no step in the history, so there is nothing to go back to.
  EXPECT_FALSE(viewer->GetBackButton()->isEnabled());
  // The path is judged after ".." is worked out: data/x/../annex.htm comes to data/annex.htm,
  // inside the base, while climbing two levels from data ends above it.
  EXPECT_TRUE(IsInsideFolder((data / "x" / ".." / "annex.htm").string(), base.path().string()));
  EXPECT_FALSE(IsInsideFolder((data / ".." / ".." / "x.htm").string(), base.path().string()));
}

// A missing page opens the viewer on an empty page that names it; a page
// that appears later shows once the order is opened again.
TEST_F(OrderViewer, AMissingPageShowsAnEmptyPageThatSaysSo) {
  viewer->Show("Ridge", (data / "missing.htm").string());
  ASSERT_TRUE(viewer->IsOpen());
  EXPECT_EQ(Shown(), std::string(kMissingPageText) + "\nmissing.htm");
  EXPECT_EQ(viewer->GetWindow()->windowTitle(), "missing");
  EXPECT_EQ(viewer->GetMissionLabel()->text(), "Ridge");
  EXPECT_FALSE(viewer->GetBackButton()->isEnabled());
  EXPECT_EQ(app.State().openWindowCount, 1);

  // The file appears under the path Show was given, so Open alone is enough to read it.
  WriteText(data / "missing.htm", "<html><body><p>Here now.</p></body></html>");
  EXPECT_FALSE(viewer->Open());
  EXPECT_EQ(Shown(), "Here now.");
  EXPECT_EQ(viewer->GetWindow()->windowTitle(), "missing");
  // The viewer is still open here, so its destructor has to bring the count from 1 to 0.
  viewer.reset();
  EXPECT_EQ(app.State().openWindowCount, 0) << "destroying an open viewer closes it";
}

}  // namespace
}  // namespace qor::testing
