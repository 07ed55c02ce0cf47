/*
 * Drives two Qt windows with simulated clicks, keys and text: a modeless dialog that edits the
 * fire order kept in the application state, and a log window that lists lines and reports back
 * through hooks. The dialog reads the state when it is created and writes it on OK, so a test sets
 * the state before CreateModeless and checks it after OK or Cancel. Controls are reached by
 * numeric id, where 1 is OK and 2 is Cancel.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/ui/fire_mission_log_dialog.h"
#include "model/battlefield/ui/fire_order_dialog.h"

namespace {

// Qt allows one QApplication per process, so the tests share this one, made on first use and never
// deleted. It keeps referring to argc and argv, which is why they are static and not locals.
QApplication& Application() {
  static int argc = 1;
  static char name[] = "qor_model_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class FireOrder : public ::testing::Test {
 protected:
  // The fixture's members are built before SetUp runs, so the dialog object can exist before the
  // QApplication does. Its constructor must therefore create no widget; that has to wait for
  // CreateModeless.
  void SetUp() override { Application(); }
  // Windows closed during the test go now.
  void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  void Click(int id) {
    QAbstractButton* b = dialog.Button(id);
    // A failed assertion here leaves only this helper, and the calling test goes on.
    ASSERT_NE(b, nullptr) << id;
    // On the button's indicator: a radio button takes clicks there and on
    // its text, not on the rest of its cell.
    const QPoint at = id > 2 ? QPoint(6, b->height() / 2) : b->rect().center();
    QTest::mouseClick(b, Qt::LeftButton, {}, at);
  }
  bool Checked(int id) { return dialog.Button(id)->isChecked(); }
  // The id is tried as a button, then as an edit, then as a label. The label is used without a
  // null check, so the id must belong to one of the three.
  bool Enabled(int id) {
    if (QWidget* w = dialog.Button(id)) return w->isEnabled();
    if (QWidget* w = dialog.Edit(id)) return w->isEnabled();
    return dialog.Label(id)->isEnabled();
  }
  void Type(int id, const QString& text) { dialog.Edit(id)->setText(text); }

  qor::testing::FakeApp app;
  CFireOrderDialog dialog;
};

TEST_F(FireOrder, OpensOnTheApplicationsFireOrder) {
  dialog.CreateModeless(nullptr);
  ASSERT_TRUE(dialog.IsCreated());
  EXPECT_EQ(dialog.GetWindow()->windowTitle(), "Fire Order");
  EXPECT_FALSE(dialog.GetWindow()->isModal());
  EXPECT_EQ(app.State().openWindowCount, 1);
  // The defaults: HE, one volley, When Ready, converged, 1600 mils, 1000 m.
  EXPECT_TRUE(Checked(1026));
  EXPECT_TRUE(Checked(1058));
  EXPECT_TRUE(Checked(1060));
  EXPECT_EQ(dialog.Edit(1074)->text(), "1");
  EXPECT_EQ(dialog.Edit(1070)->text(), "1600");
  EXPECT_EQ(dialog.Edit(1077)->text(), "1000");
  for (int id : {1062, 1063, 1064, 1065, 1087, 1088, 1089, 1090, 1070, 1071, 1077, 1078})
    EXPECT_FALSE(Enabled(id)) << id;
  // A second opening while open does nothing.
  dialog.CreateModeless(nullptr);
  EXPECT_EQ(app.State().openWindowCount, 1);
}

TEST_F(FireOrder, TimeOnTargetSplitsIntoDaysHoursMinutesSeconds) {
  // This is 90061 seconds, one day, one hour, one minute and one second, so each of the four
  // fields has to show 1.
  app.State().fireOrder.timeOnTarget = CTimeSpan(86400 + 3600 + 60 + 1);
  app.State().fireOrder.methodOfControl = 2;
  app.State().fireOrder.roundType = 0x100;  // FASCAM
  app.State().fireOrder.sheaf = 1;
  dialog.CreateModeless(nullptr);
  for (int id : {1087, 1088, 1089, 1090}) {
    EXPECT_EQ(dialog.Edit(id)->text(), "1") << id;
    EXPECT_TRUE(Enabled(id)) << id;
  }
  EXPECT_TRUE(Checked(1059));
  EXPECT_TRUE(Checked(1049));
  EXPECT_TRUE(Checked(1061));
  EXPECT_FALSE(Enabled(1060));
  EXPECT_FALSE(Enabled(1072));
  // The time goes back to seconds on OK.
  Type(1087, "0");
  Type(1088, "25");
  EXPECT_FALSE(dialog.GetWindow() == nullptr);
  Click(1);
  ASSERT_EQ(app.messages.size(), 1u);  // hours are 0 to 23
  EXPECT_EQ(app.messages[0].text, "Please enter an integer between 0 and 23.");
  EXPECT_TRUE(dialog.IsCreated());
  Type(1088, "2");
  // The sum is 2 * 3600 + 60 * 60 + 5 = 10805 seconds. It is split anew on the next opening, so
  // the 2 hours and 60 minutes come back as 3 hours.
  Type(1089, "60");  // minutes and seconds take 60
  Type(1090, "5");
  Click(1);
  EXPECT_FALSE(dialog.IsCreated());
  EXPECT_EQ(app.State().fireOrder.timeOnTarget.GetTotalSeconds(), 2 * 3600 + 60 * 60 + 5);
  // The most days the field takes pass 32 bits of seconds.
  dialog.CreateModeless(nullptr);
  EXPECT_EQ(dialog.Edit(1088)->text(), "3");
  Type(1087, "32767");
  Click(1);
  // 32767 days are 2831068800 seconds, above the 2147483647 of a signed 32-bit integer, so the
  // multiplication has to be done in 64 bits.
  EXPECT_EQ(app.State().fireOrder.timeOnTarget.GetTotalSeconds(), int64_t{32767} * 86400 + 3 * 3600 + 5);
}

TEST_F(FireOrder, MunitionsLimitTheSheafAndMethodsTheTime) {
  dialog.CreateModeless(nullptr);
  Click(1061);  // Linear: attitude and length
  EXPECT_TRUE(Enabled(1070));
  EXPECT_TRUE(Enabled(1077));
  Click(1049);  // FASCAM: only linear, no length
  EXPECT_TRUE(Checked(1061));
  EXPECT_FALSE(Enabled(1060));
  EXPECT_FALSE(Enabled(1072));
  EXPECT_TRUE(Enabled(1070));
  EXPECT_FALSE(Enabled(1077));
  EXPECT_FALSE(Enabled(1078));
  // These rounds allow only the converged sheaf. Coming from FASCAM, which forced the linear one,
  // the choice has to jump back by itself, and the attitude goes with it.
  for (int chemicalOrGuided : {1051, 1050}) {
    Click(chemicalOrGuided);
    EXPECT_TRUE(Checked(1060));
    EXPECT_TRUE(Enabled(1060));
    EXPECT_FALSE(Enabled(1061));
    EXPECT_FALSE(Enabled(1072));
    EXPECT_FALSE(Enabled(1070));
  }
  Click(1059);  // TOT
  for (int id : {1062, 1063, 1064, 1065, 1087, 1088, 1089, 1090}) EXPECT_TRUE(Enabled(id)) << id;
  for (int other : {1073, 1058}) {
    Click(other);
    for (int id : {1062, 1087, 1090}) EXPECT_FALSE(Enabled(id)) << id;
  }
}

TEST_F(FireOrder, OKStoresTheOrderCancelLeavesIt) {
  app.State().fireOrder.label = "BB1234";
  app.State().fireOrder.orderCode = 7;  // not one of 0, 1, 2, 4: comes back as 1
  dialog.CreateModeless(nullptr);
  Click(1044);  // Smoke
  Click(1072);  // Open
  Click(1073);  // Immediate
  Type(1074, "3");
  Type(1070, "800");
  Type(1077, "250");
  Click(1);
  EXPECT_FALSE(dialog.IsCreated());
  EXPECT_EQ(app.State().openWindowCount, 0);
  const qor::FireOrderSettings& s = app.State().fireOrder;
  EXPECT_EQ(s.roundType, 0x10);
  EXPECT_EQ(s.sheaf, 2);
  EXPECT_EQ(s.methodOfControl, 4);
  EXPECT_EQ(s.volleys, 3);
  EXPECT_EQ(s.attitude, 800);
  EXPECT_EQ(s.length, 250);
  EXPECT_EQ(s.orderCode, 1);
  // Nothing in the test edits the label, so OK has to keep what it does not ask for and not write
  // a blank order over the old one.
  EXPECT_EQ(s.label, "BB1234");

  dialog.CreateModeless(nullptr);
  EXPECT_TRUE(Checked(1044));
  EXPECT_TRUE(Checked(1072));
  EXPECT_TRUE(Checked(1073));
  Click(1026);
  Type(1074, "9");
  Click(2);
  EXPECT_FALSE(dialog.IsCreated());
  EXPECT_EQ(app.State().openWindowCount, 0);
  EXPECT_EQ(app.State().fireOrder.roundType, 0x10);
  EXPECT_EQ(app.State().fireOrder.volleys, 3);
  // Closing the window is a Cancel too.
  dialog.CreateModeless(nullptr);
  dialog.GetWindow()->close();
  EXPECT_FALSE(dialog.IsCreated());
  EXPECT_EQ(app.State().openWindowCount, 0);
}

TEST_F(FireOrder, ValuesOutOfRangeAreRefusedWithTheirMessage) {
  struct Case {
    int edit;
    const char* text;
    const char* message;
  };
  // There are two kinds of message. Text that is no integer, is empty or is too large to hold,
  // like 99999999999, gets the plain one, while a readable number outside the limits gets the one
  // that names them.
  const Case cases[] = {
      {1074, "101", "Please enter an integer between 0 and 100."},
      {1074, "-1", "Please enter an integer between 0 and 100."},
      {1087, "32768", "Please enter an integer between 0 and 32767."},
      {1089, "61", "Please enter an integer between 0 and 60."},
      {1090, "x", "Please enter an integer."},
      {1070, "", "Please enter an integer."},
      {1070, "99999999999", "Please enter an integer."},
      {1077, "0", "Please enter an integer between 1 and 1000."},
      {1077, "1001", "Please enter an integer between 1 and 1000."},
  };
  for (const Case& c : cases) {
    app.messages.clear();
    dialog.CreateModeless(nullptr);
    // Setting the text works on a disabled edit too. The time, attitude and length fields are
    // disabled by default, and OK checks them all the same.
    Type(c.edit, c.text);
    Click(1);
    ASSERT_EQ(app.messages.size(), 1u) << c.edit << " " << c.text;
    EXPECT_EQ(app.messages[0].text, c.message);
    EXPECT_TRUE(dialog.IsCreated());
    EXPECT_EQ(app.State().fireOrder.volleys, 1);
    // Opening an open dialog does nothing, so without this Cancel the bad text would carry over
    // into the next case.
    Click(2);
  }
  EXPECT_EQ(app.State().openWindowCount, 0);
}

// The log window as the units component fills it.
class FireLog : public ::testing::Test {
 protected:
  void SetUp() override { Application(); }
  // Windows closed during the test go now.
  void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  static void DoubleClick(QListWidget* list, int row) {
    // Item rectangles are in viewport coordinates, and the viewport is what receives the mouse, so
    // the clicks go there. The row has to be scrolled into view.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }

  qor::testing::FakeApp app;
  std::vector<qor::RecordLineWindow::LineRecord> shown;
  std::vector<int> keys;
  int closed = 0;
  // The hooks capture the fixture, which outlives the windows because those are locals of the test
  // bodies.
  qor::FireMissionLogHooks Hooks() {
    qor::FireMissionLogHooks hooks;
    hooks.showEntry = [this](const qor::RecordLineWindow::LineRecord& r) { shown.push_back(r); };
    hooks.forwardKey = [this](QKeyEvent* e) { keys.push_back(e->key()); };
    hooks.closed = [this] { ++closed; };
    return hooks;
  }
};

TEST_F(FireLog, ListsTheLinesOfItsSideAndCentresOnALine) {
  auto window = qor::MakeFireMissionLog(nullptr, Hooks());
  auto* log = dynamic_cast<CFireMissionLogDialog*>(window.get());
  ASSERT_NE(log, nullptr);
  ASSERT_TRUE(log->IsOpen());
  EXPECT_EQ(log->GetList()->count(), 0);
  // The first and last lines have the same text but different records, which the double click on
  // row 2 depends on.
  const std::vector<std::string> lines = {"In the air...       \t1234 5678\tHE      \t\t0, 00:01:05",
                                          "Alpha 1\t1111 2222\t1\tSmoke\t0, 00:02:00",
                                          "In the air...       \t1234 5678\tHE      \t\t0, 00:01:05"};
  const std::vector<qor::RecordLineWindow::LineRecord> records = {
      {{120, 340, -1, -1}}, {{3, 0, 0, 0}}, {{500, 600, -1, -1}}};
  log->SetRecordLines(lines, records, 1);
  QListWidget* list = log->GetList();
  ASSERT_EQ(list->count(), 3);
  EXPECT_TRUE(list->item(0)->text().startsWith("In the air..."));
  EXPECT_FALSE(list->item(1)->text().contains('\t'));
  EXPECT_EQ(log->GetWindow()->windowTitle(), "Enemy Fire Mission Log");
  EXPECT_EQ(log->GetLines(), lines);

  // A double click centres on the first kept line of that text.
  list->setCurrentRow(2);
  DoubleClick(list, 2);
  ASSERT_EQ(shown.size(), 1u);
  // Row 2 was clicked, yet the record is that of row 0, since the lookup goes by text. The extra
  // parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(shown[0], (qor::RecordLineWindow::LineRecord{120, 340, -1, -1}));
  list->setCurrentRow(1);
  DoubleClick(list, 1);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], (qor::RecordLineWindow::LineRecord{3, 0, 0, 0}));

  // Keys typed in the list go to the map view.
  QTest::keyClick(list, Qt::Key_L);
  // A key click is a press and a release, but one entry is expected, so only one of the two may be
  // forwarded.
  EXPECT_EQ(keys, (std::vector<int>{Qt::Key_L}));

  for (int side : {0, 2, 7}) {
    log->SetRecordLines({}, {}, side);
    EXPECT_EQ(list->count(), 0);
  }
  // The loop ended with side 7, which has no name of its own, so the title starts with the blank.
  EXPECT_EQ(log->GetWindow()->windowTitle(), " Fire Mission Log");
  log->SetRecordLines({"Friendly"}, {}, 0);
  EXPECT_EQ(log->GetWindow()->windowTitle(), "Friendly Fire Mission Log");
  // Lines without records (damaged input) centre nowhere.
  list->setCurrentRow(0);
  DoubleClick(list, 0);
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(FireLog, ARefreshKeepsTheTopLineWhileTheListHasTheFocus) {
  auto window = qor::MakeFireMissionLog(nullptr, Hooks());
  auto* log = static_cast<CFireMissionLogDialog*>(window.get());
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) lines.push_back("line " + std::to_string(i));
  log->SetLines(lines);
  QListWidget* list = log->GetList();
  log->GetWindow()->activateWindow();
  (void)QTest::qWaitForWindowActive(log->GetWindow(), 1000);
  list->setFocus();
  list->scrollToItem(list->item(50), QAbstractItemView::PositionAtTop);
  const int top = list->indexAt(QPoint(0, 0)).row();
  // The top row is read back, not assumed to be 50. It must be above 0, or a refresh that jumps to
  // the start would pass unnoticed.
  ASSERT_GT(top, 0);
  if (!list->hasFocus()) GTEST_SKIP() << "no focus offscreen";
  log->SetLines(lines);
  EXPECT_EQ(list->indexAt(QPoint(0, 0)).row(), top);
}

TEST_F(FireLog, ClosingTellsTheViewAndTheOwner) {
  auto window = qor::MakeFireMissionLog(nullptr, Hooks());
  auto* log = static_cast<CFireMissionLogDialog*>(window.get());
  log->Close();
  EXPECT_FALSE(log->IsOpen());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(log->GetList(), nullptr);
  // Lines still arrive until the owner lets it go; nothing shows them.
  log->SetRecordLines({"a"}, {{{1, 2, -1, -1}}}, 0);
  EXPECT_EQ(log->GetLines().size(), 1u);
  // Close has already reported, so destroying the object must not call the hook a second time. The
  // raw pointer is dead from here on.
  window.reset();
  EXPECT_EQ(closed, 1);
}

}  // namespace
