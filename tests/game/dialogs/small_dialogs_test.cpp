// The game's small dialogs, offscreen: ranges and validation, the obstacle
// time in seconds, where notices go, the map-input notice, the text windows'
// count, the side question, the create-game password, and the main window's
// shortcuts reaching it from a notice.
#include "gui/small_dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "gui/clock_window.h"
#include "gui/please_wait_dialog.h"
#include "model/battlefield/obstacle.h"
#include "tests/game/app/game_fixture.h"

namespace qor::gametest {
namespace {

// Exercises the small dialogs and notices through the hooks they report to. Each window receives
// m_hooks: opening and closing move the m_open count, and refusals arrive as text in m_messages,
// so no real message box blocks a test. Dialogs are either driven directly through OnInitDialog
// and OnOK, or run with exec while a zero timer, set beforehand, acts as the user. The shortcut
// test also sets the hooks' main window, to which notices pass their keys. Placement of a notice
// is tested as plain arithmetic first and then with a real window.
class SmallDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    m_hooks.windowOpened = [this] { ++m_open; };
    m_hooks.windowClosed = [this] { --m_open; };
    m_hooks.message = [this](const std::string& text) { m_messages.push_back(text); };
  }
  // Objects released with deleteLater wait for an event loop, and none runs at this point. Sending
  // the events here destroys them while the counters that the hooks reach through this still
  // exist.
  void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  DialogHooks m_hooks;
  // Opened minus closed windows: a close reported twice would show as a negative count, a
  // forgotten one as a positive count.
  int m_open = 0;
  std::vector<std::string> m_messages;
};

TEST_F(SmallDialogs, ObstacleValuesAreCheckedAgainstTheirRanges) {
  // The table tries values on either side of a limit, such as 6400 and 6401, and one text that is
  // no number, which gets a message without a range.
  const struct {
    const char* field;
    const char* text;
    const char* message;  // empty: accepted
  } cases[] = {
      {"attitude", "0", ""},
      {"attitude", "6400", ""},
      {"attitude", "6401", "Please enter an integer between 0 and 6400."},
      {"attitude", "-1", "Please enter an integer between 0 and 6400."},
      {"attitude", "north", "Please enter an integer."},
      {"days", "100", ""},
      {"days", "101", "Please enter an integer between 0 and 100."},
      {"hours", "23", ""},
      {"hours", "24", "Please enter an integer between 0 and 23."},
      {"minutes", "59", ""},
      {"minutes", "60", "Please enter an integer between 0 and 59."},
      {"seconds", "-1", "Please enter an integer between 0 and 59."},
  };
  for (const auto& c : cases) {
    // The fixture lives for the whole loop, so messages from an earlier case would otherwise still
    // be in the list.
    m_messages.clear();
    CObstacleDialog dialog(nullptr, m_hooks);
    dialog.m_kind = 4;  // a road crater: the time can be changed
    dialog.OnInitDialog();
    const std::string field = c.field;
    QLineEdit* edit = field == "attitude"  ? dialog.AttitudeEdit()
                      : field == "days"    ? dialog.DaysEdit()
                      : field == "hours"   ? dialog.HoursEdit()
                      : field == "minutes" ? dialog.MinutesEdit()
                                           : dialog.SecondsEdit();
    edit->setText(c.text);
    dialog.OnOK();
    // Tests the first character: an empty string begins with the terminator, which means the value
    // should be accepted.
    if (*c.message) {
      EXPECT_EQ(m_messages, std::vector<std::string>{c.message}) << c.field << " " << c.text;
      EXPECT_NE(dialog.result(), QDialog::Accepted) << c.field << " " << c.text;
    } else {
      EXPECT_TRUE(m_messages.empty()) << c.field << " " << c.text;
      EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.field << " " << c.text;
    }
  }
}

TEST_F(SmallDialogs, ObstacleTimeToFireGoesToAndFromSeconds) {
  CObstacleDialog crater(nullptr, m_hooks);
  crater.m_kind = 4;
  // 90061 is 86400 + 3600 + 60 + 1, so each of the four fields must show 1; a mix-up of units
  // would change at least one of them.
  crater.m_activationTime = 90061;
  crater.OnInitDialog();
  EXPECT_EQ(crater.KindLabel()->text(), "Road Crater");
  EXPECT_EQ(crater.DaysEdit()->text(), "1");
  EXPECT_EQ(crater.HoursEdit()->text(), "1");
  EXPECT_EQ(crater.MinutesEdit()->text(), "1");
  EXPECT_EQ(crater.SecondsEdit()->text(), "1");
  EXPECT_TRUE(crater.DaysEdit()->isEnabled());
  crater.OnOK();
  // Opening and confirming without an edit must give back the same number of seconds.
  EXPECT_EQ(crater.m_activationTime, 90061);
  crater.MinutesEdit()->setText("30");
  crater.OnOK();
  EXPECT_EQ(crater.m_activationTime, 86400 + 3600 + 1800 + 1);

  // A mine field keeps its time fields shut; a size loaded outside the
  // ranges does not hold the dialog shut, since nobody can change it.
  CObstacleDialog mines(nullptr, m_hooks);
  mines.m_kind = 1;
  mines.m_length = 0;
  // 200 days is beyond the 100 that the days field accepts when it is open, so checking the shut
  // fields would refuse this dialog.
  mines.m_activationTime = 200 * 86400;
  mines.OnInitDialog();
  EXPECT_EQ(mines.KindLabel()->text(), "Mine Field");
  EXPECT_FALSE(mines.DaysEdit()->isEnabled());
  EXPECT_TRUE(mines.LengthEdit()->isReadOnly());
  mines.AttitudeEdit()->setText("3200");
  mines.OnOK();
  EXPECT_TRUE(m_messages.empty());
  EXPECT_EQ(mines.m_attitude, 3200);
  // The time comes back untouched, neither cut to the range nor rebuilt from the fields.
  EXPECT_EQ(mines.m_activationTime, 200 * 86400);

  // Several obstacles: no kind name, the time shut.
  CObstacleDialog several(nullptr, m_hooks);
  // The flag has to win over the kind: kind 4 alone would show "Road Crater" and open the time
  // fields, as the first dialog did.
  several.m_several = true;
  several.m_kind = 4;
  several.OnInitDialog();
  EXPECT_EQ(several.KindLabel()->text(), "");
  EXPECT_FALSE(several.KindLabel()->isEnabled());
  EXPECT_FALSE(several.SecondsEdit()->isEnabled());
  EXPECT_FALSE(several.DensityEdit()->isEnabled());
}

TEST_F(SmallDialogs, ThePropertyRequestOfAnObstacleRunsInTheObstacleDialog) {
  obstacle_properties::Values values;
  values.type = 4;
  values.days = 0;
  values.hours = 2;
  values.minutes = 3;
  values.seconds = 4;
  // The dialog's OK is pressed once it runs.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = dynamic_cast<CObstacleDialog*>(w); d && d->isVisible()) {
        EXPECT_EQ(d->HoursEdit()->text(), "2");
        d->MinutesEdit()->setText("40");
        d->OnOK();
      }
    }
  });
  PropertyDialogRequest request;
  request.caption = obstacle_properties::kCaption;
  const std::pair<const char*, int> fields[] = {{obstacle_properties::kAttitudeField, 100},
                                                {obstacle_properties::kDaysField, 0},
                                                {obstacle_properties::kHoursField, 2},
                                                {obstacle_properties::kMinutesField, 3},
                                                {obstacle_properties::kSecondsField, 4}};
  for (const auto& [name, value] : fields)
    request.fields.push_back({name, std::to_string(value), true, true, 0, 6400});
  // The kind travels as display text, and the false after it marks a field the user cannot change.
  request.fields.push_back({obstacle_properties::kTypeField, "Road Crater", false});
  ASSERT_TRUE(RunPropertyDialog(request, nullptr, m_hooks));
  // Values go in and come back as strings in the same request: the edited minutes are 40 and the
  // untouched hours still 2.
  EXPECT_EQ(request.Field(obstacle_properties::kMinutesField)->value, "40");
  EXPECT_EQ(request.Field(obstacle_properties::kHoursField)->value, "2");
}

TEST_F(SmallDialogs, AFormDialogChecksItsWholeNumbers) {
  PropertyDialogRequest request;
  request.caption = "Hole Properties";
  request.fields.push_back({"Hole Type", "Vehicle", false});
  request.fields.push_back({"Direction (mils)", "1600", true, true, 0, 6400});
  // The form writes its results into this request, so the request must outlive the dialog.
  CPropertyFormDialog dialog(request, nullptr, m_hooks);
  EXPECT_EQ(dialog.windowTitle(), "Hole Properties");
  EXPECT_FALSE(dialog.Edit("Hole Type")->isEnabled());
  dialog.Edit("Direction (mils)")->setText("7000");
  dialog.accept();
  EXPECT_EQ(m_messages, std::vector<std::string>{"Please enter an integer between 0 and 6400."});
  // A refused value must not reach the request: 7000 is over 6400, so the old 1600 stays until a
  // valid OK.
  EXPECT_EQ(request.Field("Direction (mils)")->value, "1600");
  dialog.Edit("Direction (mils)")->setText("3200");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(request.Field("Direction (mils)")->value, "3200");
  EXPECT_EQ(request.Field("Hole Type")->value, "Vehicle");
}

TEST(NoticePlacement, NearTheEdgesTheNoticeStaysOnTheScreen) {
  const QRect screen(0, 0, 800, 600);
  const QSize size(200, 100);
  const struct {
    QPoint point;
    QPoint placed;
  } cases[] = {
      {{100, 100}, {100, 100}},  // room enough: at the point
      {{700, 100}, {500, 100}},  // near the right edge: to the left of the point
      {{100, 550}, {100, 450}},  // near the bottom: above it
      {{790, 590}, {590, 490}},  // the corner: both
      {{150, 50}, {150, 50}},
  };
  // Each axis is handled by itself. For x = 700 and a width of 200 the right side would be at 900,
  // past 800, so x becomes 700 - 200 = 500, while y = 100 fits and stays.
  for (const auto& c : cases) EXPECT_EQ(PlaceNotice(c.point, size, screen), c.placed) << c.point.x();
  // Larger than the room on either side: pushed to the edge, never negative.
  EXPECT_EQ(PlaceNotice({100, 100}, {900, 700}, screen), QPoint(0, 0));
  // Moving left would give 10 - 900 = -890, which is held at 0; the height of 50 fits below y =
  // 10, so y does not change.
  EXPECT_EQ(PlaceNotice({10, 10}, {900, 50}, screen), QPoint(0, 10));
  // A second screen to the right counts from its own edges.
  EXPECT_EQ(PlaceNotice({1590, 100}, size, QRect(800, 0, 800, 600)), QPoint(1390, 100));
}

TEST_F(SmallDialogs, ANoticeNearTheScreensEdgeOpensInsideIt) {
  QWidget owner;
  owner.resize(300, 200);
  owner.show();
  const QRect screen = owner.screen()->geometry();
  auto* notice = new CMessageBoxDialog(&owner, m_hooks);
  notice->m_message = "Obstacles Received";
  notice->m_caption = "Notice";
  const QPoint origin = owner.mapToGlobal(QPoint(0, 0));
  // The notice's position counts from the owner's top left corner, while the edge is in screen
  // coordinates. Taking off the owner's origin puts the point 5 pixels from the screen's edge.
  notice->m_x = screen.right() - origin.x() - 5;
  notice->m_y = screen.bottom() - origin.y() - 5;
  notice->ShowModeless();
  EXPECT_EQ(m_open, 1);
  EXPECT_EQ(notice->windowTitle(), "Notice");
  // pos() includes the window frame, so the size has to be the frame's as well, not that of the
  // inner area.
  const QRect placed(notice->pos(), notice->frameGeometry().size());
  EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
  // Being on the screen is not enough: the right side must lie left of the point, which shows that
  // the notice was moved to the other side and not just pushed in.
  EXPECT_LT(placed.right(), owner.mapToGlobal(QPoint(notice->m_x, 0)).x());
  notice->OnCancel();
  EXPECT_EQ(m_open, 0);

  // The default place (-99) is the middle of the owner.
  auto* centred = new CMessageBoxDialog(&owner, m_hooks);
  centred->ShowModeless();
  // Two pixels of play allow for rounding when widths are halved.
  EXPECT_LE(std::abs(centred->geometry().center().x() - owner.geometry().center().x()), 2);
  centred->close();
  EXPECT_EQ(m_open, 0);
}

TEST_F(SmallDialogs, TheMapInputNoticeHandsItsCaptionOnOrEndsTheInput) {
  QWidget owner;
  owner.show();
  std::vector<std::string> calls;
  // The first hook receives the caption and carries the input on, the second ends it; a notice
  // must call just one of them.
  CMessageBoxDialog::InputHooks input{
      [&calls](const std::string& caption) { calls.push_back("accept " + caption); },
      [&calls] { calls.push_back("end"); }};
  auto open = [&] {
    auto* notice = new CMessageBoxDialog(&owner, m_hooks, input);
    notice->m_caption = "Objective";
    notice->m_mapInput = true;
    notice->ShowModeless();
    return notice;
  };
  // OK also closes the notice, and that close must not add an "end" after the "accept".
  open()->OnOK();
  EXPECT_EQ(calls, std::vector<std::string>{"accept Objective"});
  calls.clear();
  open()->OnCancel();
  EXPECT_EQ(calls, std::vector<std::string>{"end"});
  calls.clear();
  // Closing the window directly counts as a cancel, so the map input is not left running without
  // its notice.
  open()->close();
  EXPECT_EQ(calls, std::vector<std::string>{"end"});
  EXPECT_EQ(m_open, 0);
}

TEST_F(SmallDialogs, TextWindowsCountWhileTheyAreOpen) {
  auto* first = new CTextWindowDlg("Undefined vehicles:\r\nT-80\r\n", nullptr, m_hooks);
  auto* second = new CTextWindowDlg("Missing sounds", nullptr, m_hooks);
  // Nothing here calls show, so the constructor alone already counts the window as open.
  EXPECT_EQ(m_open, 2);
  EXPECT_EQ(first->windowTitle(), "Qor Builder");
  EXPECT_TRUE(first->TextEdit()->isReadOnly());
  // The edit turns the \r\n line ends into \n in its plain text.
  EXPECT_EQ(first->TextEdit()->toPlainText(), "Undefined vehicles:\nT-80\n");
  first->close();
  second->reject();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Closing by close and by reject each count once, and the deletion that follows must not count
  // again.
  EXPECT_EQ(m_open, 0);
}

TEST_F(SmallDialogs, FriendOrFoeAnswersOneForFriendlyAndTwoOtherwise) {
  const struct {
    std::function<void(CFriendOrFoeDialog&)> act;
    int answer;
  } cases[] = {
      {[](CFriendOrFoeDialog& d) { d.FriendlyButton()->click(); }, 1},
      {[](CFriendOrFoeDialog& d) { d.EnemyButton()->click(); }, 2},
      {[](CFriendOrFoeDialog& d) { d.close(); }, 2},
      {[](CFriendOrFoeDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2},
  };
  for (const auto& c : cases) {
    CFriendOrFoeDialog dialog(nullptr, m_hooks);
    dialog.m_question = "Which side do you join?";
    // exec blocks, so the action is queued first. With the dialog as the timer's context it is
    // dropped if the dialog is gone, and the references stay valid because exec returns within
    // this scope.
    QTimer::singleShot(0, &dialog, [&] { c.act(dialog); });
    // The result is the side itself, 1 or 2. Closing or Escape must give 2 and not Qt's usual 0
    // for a rejected dialog.
    EXPECT_EQ(dialog.exec(), c.answer);
    EXPECT_EQ(dialog.windowTitle(), "Friend or Foe?");
  }
}

TEST_F(SmallDialogs, ThePasswordEditIsOpenExactlyWhilePasswordEncryptedIsTicked) {
  for (bool protectedGame : {false, true}) {
    CCreateGameDialog dialog(nullptr, m_hooks);
    // The values are mission name, password protection, password and side, where side 1 selects
    // the enemy button. They are set before exec, which shows them.
    dialog.m_values = {"Ridge at Dawn", protectedGame, "s3cret", 1};
    QTimer::singleShot(0, &dialog, [&] {
      EXPECT_EQ(dialog.MissionLabel()->text(), "Ridge at Dawn");
      EXPECT_TRUE(dialog.EnemyRadio()->isChecked());
      EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
      EXPECT_EQ(dialog.PasswordEdit()->isEnabled(), protectedGame);
      // Two clicks return the box to its starting state, so both directions are tried whichever
      // value the pass began with.
      dialog.PasswordCheck()->click();
      EXPECT_EQ(dialog.PasswordEdit()->isEnabled(), !protectedGame);
      // The value follows the box at once, without waiting for OK.
      EXPECT_EQ(dialog.m_values.passwordProtected, !protectedGame);
      dialog.PasswordCheck()->click();
      EXPECT_EQ(dialog.PasswordEdit()->isEnabled(), protectedGame);
      dialog.FriendlyRadio()->click();
      dialog.accept();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_values.side, 0);
    EXPECT_EQ(dialog.m_values.passwordProtected, protectedGame);
    // The password is kept even in the pass where protection is off and its edit is shut.
    EXPECT_EQ(dialog.m_values.password, "s3cret");
  }
}

TEST_F(SmallDialogs, TheMainWindowsShortcutsWorkFromANotice) {
  QMainWindow main;
  auto* copy = new QAction("&Copy", &main);
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  int copies = 0;
  QObject::connect(copy, &QAction::triggered, [&copies] { ++copies; });
  main.addAction(copy);
  main.show();
  // Must be set before the windows below are created with these hooks, since this is how they find
  // the main window.
  m_hooks.mainWindow = &main;
  auto* notice = new CMessageBoxDialog(&main, m_hooks);
  notice->ShowModeless();
  // The key goes to a button in another window, where a shortcut of the main window would not
  // normally fire; the notice has to pass it on.
  QTest::keyClick(notice->OkButton(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copies, 1);
  // A key that is no shortcut goes to the notice as before.
  QTest::keyClick(notice->OkButton(), Qt::Key_X);
  EXPECT_EQ(copies, 1);
  // A disabled command does not run.
  copy->setEnabled(false);
  QTest::keyClick(notice->OkButton(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copies, 1);
  auto* text = new CTextWindowDlg("report", nullptr, m_hooks);
  copy->setEnabled(true);
  // A text edit has a copy key of its own, Ctrl+C, so this shows that the main window's command is
  // preferred, even with text under the cursor.
  QTest::keyClick(text->TextEdit(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copies, 2);
  text->close();
  notice->OnCancel();
  // The clock window and the waiting window pass them on too.
  ClockWindow clock(&main);
  clock.show();
  // These two windows are given the main window directly instead of the hooks, so their way of
  // passing keys on needs its own check.
  QTest::keyClick(&clock, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copies, 3);
  CPleaseWaitDialog wait(&main);
  // The waiting dialog is reached through Window(), the widget that receives its keys, and the
  // test sends one without showing it first.
  QTest::keyClick(wait.Window(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copies, 4);
}

}  // namespace
}  // namespace qor::gametest
