// Spot reports in the running game: which report becomes the latest, the
// log's lines and their limit, the Spot Report Log window with its scroll
// rule, a double click that shows a report on the map, Last Spot Report and
// closing the log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "game/view/qor_view.h"
#include "game/windows/tool_windows.h"
#include "gui/view_properties.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/spot_report.h"
#include "model/scenario/qor_doc.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {
namespace {

// Starts the game with a written scenario and keeps its active map view, so that each test can add
// reports through the document and look at the log, the commands and the view. The clock is set by
// hand, which lets the expected time stamps be worked out exactly.
class SpotReports : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeApp();
    // A fatal failure in SetUp keeps the test body from running, so the tests use the view and its
    // map without checking them again.
    ASSERT_TRUE(Start({WriteScenario()}));
    view = ActiveMapView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetMap(), nullptr);
  }
  CQorDoc& Doc() { return m_app->Document(); }
  // Null while the slot is empty or holds another type. The tests dereference the result
  // unchecked, so they call this only after a report has been posted.
  CSpotReportArray* List() { return dynamic_cast<CSpotReportArray*>(m_app->SpotReportLogSlot().get()); }
  CommandTable& Commands() { return m_app->MainFrame()->Commands(); }
  void At(int seconds) { m_app->GetScenarioClock().SetElapsed(CTimeSpan(seconds)); }
  // A report at a map point, made at the clock's time.
  std::unique_ptr<CSpotReport> Report(const std::string& text, int score, float x = 500, float y = 500) {
    auto r = std::make_unique<CSpotReport>();
    r->m_text = text;
    r->m_score = score;
    // The stamp is taken here, not when the report is added, so At must be called before Report.
    r->m_time = m_app->GetElapsedGameTime();
    r->SetMapPosition(x, y);
    return r;
  }
  CQorView* view = nullptr;
};

// Follows the takeover rule along the clock: at 10 and 11 seconds a report replaces the latest
// only with a higher score, because no more than one second has passed. "higher" is stamped 11, so
// at 13 the gap is two seconds and even score 0 replaces score 3.
TEST_F(SpotReports, WithinASecondOnlyAMoreImportantReportTakesOver) {
  EXPECT_FALSE(Commands().StateOf(cmd::kLastSpotReport).enabled) << "no report kept yet";
  At(10);
  Doc().AddSpotReport(Report("first", 2));
  ASSERT_NE(Doc().GetLatestSpotReport(), nullptr);
  EXPECT_TRUE(Doc().IsSpotReportPending());
  Doc().AddSpotReport(Report("same score", 2));
  EXPECT_EQ(Doc().GetLatestSpotReport()->m_text, "first") << "equal priority keeps the earlier report";
  At(11);
  Doc().AddSpotReport(Report("lower, a second on", 1));
  EXPECT_EQ(Doc().GetLatestSpotReport()->m_text, "first") << "one second is not more than one";
  Doc().AddSpotReport(Report("higher", 3));
  EXPECT_EQ(Doc().GetLatestSpotReport()->m_text, "higher");
  // Posting is what moves the pending report into the log. "first" was replaced before any post,
  // so it never gets a line there.
  Doc().PostPendingSpotReport();
  EXPECT_FALSE(Doc().IsSpotReportPending());
  At(13);
  Doc().AddSpotReport(Report("lower, later", 0));
  EXPECT_EQ(Doc().GetLatestSpotReport()->m_text, "lower, later");
  EXPECT_TRUE(Doc().IsSpotReportPending());
  Doc().PostPendingSpotReport();
  // With nothing pending, a second post must add no line; the exact list below would show a
  // duplicate.
  Doc().PostPendingSpotReport();
  EXPECT_EQ(List()->GetLines(),
            (std::vector<std::string>{"0, 00:00:11        higher", "0, 00:00:13        lower, later"}));
  m_app->UpdateFrame();
  EXPECT_TRUE(Commands().StateOf(cmd::kLastSpotReport).enabled);
}

TEST_F(SpotReports, TheLogWindowShowsTheLinesKeepsTheLast256AndScrollsToTheNewest) {
  ASSERT_TRUE(Commands().Run(cmd::kSpotReportLog));
  ASSERT_TRUE(IsSpotReportLogOpen());
  m_app->UpdateFrame();
  EXPECT_TRUE(Commands().StateOf(cmd::kSpotReportLog).checked);
  // The view keeps this option per zoom level, so the check has to ask for the level the map is
  // shown at now.
  const int level = ZoomFactorToLevel(view->GetMap()->GetZoomFactor());
  EXPECT_EQ(view->Properties()->Get(CViewProperties::kSpotReportLog, level), 1);
  QListWidget* list = nullptr;
  // The test holds no pointer to the window, so it finds it by its title among the visible
  // top-level widgets.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowTitle() == "Spot Report Log") list = w->findChild<QListWidget*>();
  }
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < 300; ++i) {
    // Steps of two seconds exceed the one-second rule, so each report becomes the latest although
    // all scores are equal. The number in the text keeps any two lines from counting as a repeat.
    At(100 + 2 * i);
    Doc().AddSpotReport(Report("report " + std::to_string(i), 1));
    Doc().PostPendingSpotReport();
  }
  ASSERT_EQ(List()->GetSize(), CSpotReportArray::kMaxReports);
  ASSERT_EQ(list->count(), 256);
  EXPECT_EQ(list->item(0)->text().toStdString(), List()->GetLines().front());
  // 300 reports less the 256 kept leaves 44 dropped, numbers 0 to 43. Report 44 was made at 100 +
  // 2 * 44 = 188 seconds, which is 3:08; report 299 at 698 seconds, which is 11:38.
  EXPECT_EQ(list->item(0)->text(), "0, 00:03:08        report 44") << "the oldest 44 went";
  EXPECT_EQ(list->item(255)->text(), "0, 00:11:38        report 299");
  // Not read by the player: the newest line is in sight.
  QApplication::processEvents();
  EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
  // Without a scroll range the value would equal the maximum trivially, and the check above would
  // prove nothing.
  ASSERT_GT(list->verticalScrollBar()->maximum(), 0);

  // The player reads an older part: a new report keeps the top line.
  list->activateWindow();
  list->setFocus();
  QApplication::processEvents();
  list->scrollToItem(list->item(20), QAbstractItemView::PositionAtTop);
  const int top = list->indexAt(QPoint(0, 0)).row();
  ASSERT_GT(top, 0);
  // The platform may refuse the focus to a test window. The list then does not count as being
  // read, so the check is left out.
  if (list->hasFocus()) {
    At(1000);
    Doc().AddSpotReport(Report("while reading", 1));
    Doc().PostPendingSpotReport();
    // The log is already full, so this report also pushes out the oldest line. What is compared is
    // the row number at the top, not its text.
    EXPECT_EQ(list->indexAt(QPoint(0, 0)).row(), top);
  }

  // The command closes it again and the view's option follows.
  ASSERT_TRUE(Commands().Run(cmd::kSpotReportLog));
  EXPECT_FALSE(IsSpotReportLogOpen());
  EXPECT_EQ(view->Properties()->Get(CViewProperties::kSpotReportLog, level), 0);
}

// A contact held in sight is detected again at every step: the log lists
// it once a game minute. A long line is shown whole, the list scrolling
// sideways to its end.
TEST_F(SpotReports, TheLogRepeatsAReportOnceAMinuteAndShowsLongLinesWhole) {
  ASSERT_TRUE(Commands().Run(cmd::kSpotReportLog));
  QListWidget* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowTitle() == "Spot Report Log") list = w->findChild<QListWidget*>();
  }
  ASSERT_NE(list, nullptr);
  const std::string seen = "A11 has detected an enemy Tank.";
  // The first line is logged at 10. The repeats at 12, 16 and 69 come 2, 6 and 59 seconds after it
  // and are left out, while 71 is 61 seconds after and gets a line. The A12 report at 14 has its
  // own text, and it does not make the repeat at 16 count as new.
  for (const auto& [time, text] :
       std::vector<std::pair<int, std::string>>{{10, seen},
                                                {12, seen},
                                                {14, "A12 has detected an enemy Tank."},
                                                {16, seen},
                                                {69, seen},
                                                {71, seen}}) {
    At(time);
    Doc().AddSpotReport(Report(text, 1));
    Doc().PostPendingSpotReport();
    // A repeat that the log leaves out still becomes the latest report, as the steps are all
    // longer than a second.
    EXPECT_EQ(Doc().GetLatestSpotReport()->m_text, text) << "Last Spot Report keeps the newest";
  }
  EXPECT_EQ(List()->GetLines(),
            (std::vector<std::string>{"0, 00:00:10        " + seen,
                                      "0, 00:00:14        A12 has detected an enemy Tank.",
                                      "0, 00:01:11        " + seen}));

  const std::string longText =
      "Hammer 3 was destroyed by an enemy artillery strike of the regiment's howitzer battery firing from "
      "the west";
  At(200);
  Doc().AddSpotReport(Report(longText, 1));
  Doc().PostPendingSpotReport();
  // Narrower than the long line, so the list can show its end only by scrolling sideways.
  list->resize(300, 150);
  QApplication::processEvents();
  QListWidgetItem* item = list->item(list->count() - 1);
  ASSERT_NE(item, nullptr);
  EXPECT_GE(list->visualItemRect(item).width(), list->fontMetrics().horizontalAdvance(item->text()))
      << "the line is cut";
  EXPECT_GT(list->horizontalScrollBar()->maximum(), 0) << "no way to read the line's end";
  ASSERT_TRUE(Commands().Run(cmd::kSpotReportLog));
}

TEST_F(SpotReports, ADoubleClickOrLastSpotReportCentresTheViewOnTheReport) {
  At(20);
  CQorGameMap* map = view->GetMap();
  // Zoomed in far enough for the view to scroll.
  view->StepZoom(99, false);
  Doc().AddSpotReport(Report("far corner", 1, 450, 300));
  Doc().PostPendingSpotReport();
  int px = 0, py = 0;
  map->GetElevationMap()->MapToPixel(450, 300, &px, &py);
  // Where centring there puts the view.
  view->CenterOnMapPixel(px, py);
  // The scroll position is taken from the view itself, so the test needs no knowledge of how
  // centring is clamped at the map's edges.
  const int sx = view->GetScrollX(), sy = view->GetScrollY();
  view->CenterOnMapPixel(0, 0);
  // The view must really have moved away, or the comparisons after the double click would hold
  // without any scrolling.
  ASSERT_NE(view->GetScrollX(), sx);

  ASSERT_TRUE(Commands().Run(cmd::kSpotReportLog));
  QListWidget* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowTitle() == "Spot Report Log") list = w->findChild<QListWidget*>();
  }
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  list->setCurrentRow(0);
  const QRect cell = list->visualItemRect(list->item(0));
  // The clicks go to the viewport because it receives the list's mouse events, and visualItemRect
  // gives its coordinates.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(view->GetScrollX(), sx);
  EXPECT_EQ(view->GetScrollY(), sy);
  EXPECT_EQ(view->StatusText(), "far corner");

  // Moves away once more, so that the command has to bring the view back by itself.
  view->CenterOnMapPixel(0, 0);
  m_app->UpdateFrame();
  ASSERT_TRUE(Commands().Run(cmd::kLastSpotReport));
  EXPECT_EQ(view->GetScrollX(), sx);
  EXPECT_EQ(view->GetScrollY(), sy);

  // The close box clears the view's option for the log at this level.
  const int level = ZoomFactorToLevel(map->GetZoomFactor());
  EXPECT_EQ(view->Properties()->Get(CViewProperties::kSpotReportLog, level), 1);
  // The list is only a child widget; window() gives the top-level log window that has the close
  // box.
  list->window()->close();
  QApplication::processEvents();
  EXPECT_FALSE(IsSpotReportLogOpen());
  EXPECT_EQ(view->Properties()->Get(CViewProperties::kSpotReportLog, level), 0);
  // The option on again opens it with the view's properties.
  view->Properties()->Set(CViewProperties::kSpotReportLog, level, 1);
  view->ApplyViewProperties();
  EXPECT_TRUE(IsSpotReportLogOpen());
}

}  // namespace
}  // namespace qor::gametest
