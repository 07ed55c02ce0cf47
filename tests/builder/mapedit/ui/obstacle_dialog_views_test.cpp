// The builder's Obstacle and Hole Properties dialogs through their windows,
// and the builder's steps of the Fire Order and Fire Mission Log windows.
#include "builder/mapedit/ui/obstacle_dialog_views.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <memory>
#include <vector>

#include "builder/mapedit/builder_obstacle_dialog.h"
#include "builder/mapedit/hole_properties_dialog.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/ui/fire_mission_log_dialog.h"
#include "model/battlefield/ui/fire_order_dialog.h"
#include "tests/builder/widget_test_support.h"

namespace qor::testing {
namespace {

// Each test fills a controller's members, has Make turn it into a started window, drives the
// controls by their ids and then reads the controller back to see what OK stored. The views are
// registered afresh for each test, and FakeApp collects the messages and holds the state the
// dialogs read.
class ObstacleDialogViews : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetsApp();
    RegisterObstacleDialogViews(m_views);
  }
  // Qt destroys an object passed to deleteLater only when its DeferredDelete event is delivered.
  // No event loop runs between tests, so the events are delivered here and no window lives on into
  // the next test.
  void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  template <class View>
  std::unique_ptr<View> Make(DialogController& controller) {
    std::unique_ptr<DialogView> view = m_views.Make(controller, nullptr);
    auto* typed = dynamic_cast<View*>(view.get());
    // A view of another type is still owned by the first pointer here, so returning null also
    // destroys it. Ownership is released only once the cast has succeeded.
    if (typed == nullptr) return nullptr;
    view.release();
    typed->Start();
    return std::unique_ptr<View>(typed);
  }
  template <class W = QLineEdit>
  static W* Control(QWidget& view, int id) {
    // The views name each control with its id in decimal. The lookup also matches the widget
    // class, so a label needs W given as QLabel, and a wrong id or class yields null.
    return view.findChild<W*>(QString::number(id));
  }
  static void Save(QWidget& view, const char* name) {
    EXPECT_TRUE(view.grab().save(QString::fromStdString((ArtefactDir("obstacles") / name).string())));
  }

  FakeApp m_app;
  DialogViews m_views;
};

TEST_F(ObstacleDialogViews, ObstacleDialogDefaultsAndTheRoadCraterRule) {
  CBuilderObstacleDialog dialog;
  auto view = Make<ObstacleDialogView>(dialog);
  ASSERT_NE(view, nullptr);
  view->show();
  EXPECT_EQ(view->windowTitle(), "Obstacle");
  EXPECT_TRUE(view->TypeButton(CBuilderObstacleDialog::kMine)->isChecked());
  EXPECT_EQ(Control(*view, CBuilderObstacleDialog::kLength)->text(), "40");
  EXPECT_EQ(Control(*view, CBuilderObstacleDialog::kHour)->text(), "4");
  EXPECT_FALSE(Control(*view, CBuilderObstacleDialog::kHour)->isEnabled());
  EXPECT_FALSE(Control<QLabel>(*view, CBuilderObstacleDialog::kDayLabel)->isEnabled());
  Save(*view, "obstacle_dialog.png");

  QAbstractButton* crater = view->TypeButton(CBuilderObstacleDialog::kRoadCrater);
  // The click lands 6 pixels from the left edge and not at the centre, because Qt's radio buttons
  // and check boxes react only on their indicator and label, which the centre of a wide one can
  // miss.
  QTest::mouseClick(crater, Qt::LeftButton, {}, QPoint(6, crater->height() / 2));
  EXPECT_TRUE(crater->isChecked());
  EXPECT_TRUE(Control(*view, CBuilderObstacleDialog::kDay)->isEnabled());
  EXPECT_FALSE(Control(*view, CBuilderObstacleDialog::kLength)->isEnabled());
  EXPECT_FALSE(Control(*view, CBuilderObstacleDialog::kAttitude)->isEnabled());
  Save(*view, "obstacle_dialog_road_crater.png");
  Control(*view, CBuilderObstacleDialog::kDay)->setText("2");
  Control(*view, CBuilderObstacleDialog::kHour)->setText("1");
  view->OkButton()->click();
  EXPECT_EQ(view->result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_type, 4);
  // The length field opened at 40 and is disabled for a road crater, so the 8 comes from the
  // chosen type and not from typing.
  EXPECT_EQ(dialog.m_length, 8);
  // Two days and one hour in seconds: 2 * 86400 + 1 * 3600 = 176400.
  EXPECT_EQ(dialog.m_timeToFire, 176400);
}

TEST_F(ObstacleDialogViews, AttitudeOnlyModeRefusesBeyondTheCircle) {
  CBuilderObstacleDialog dialog;
  // The mode and type are set before Make, since the view takes its initial state from the
  // controller when it starts.
  dialog.m_attitudeOnly = 1;
  dialog.m_type = 8;
  auto view = Make<ObstacleDialogView>(dialog);
  ASSERT_NE(view, nullptr);
  view->show();
  for (int id : CBuilderObstacleDialog::kTypeButtons) {
    EXPECT_FALSE(view->TypeButton(id)->isEnabled());
    EXPECT_FALSE(view->TypeButton(id)->isChecked());
  }
  EXPECT_FALSE(Control(*view, CBuilderObstacleDialog::kDensity)->isEnabled());
  EXPECT_TRUE(Control(*view, CBuilderObstacleDialog::kAttitude)->isEnabled());
  // The upper bound is inclusive: 6401 is refused with one message and the window stays open for a
  // correction, while 6400 is accepted below.
  Control(*view, CBuilderObstacleDialog::kAttitude)->setText("6401");
  view->OkButton()->click();
  EXPECT_FALSE(dialog.IsOk());
  ASSERT_EQ(m_app.messages.size(), 1u);
  EXPECT_TRUE(view->isVisible());
  Control(*view, CBuilderObstacleDialog::kAttitude)->setText("6400");
  view->OkButton()->click();
  EXPECT_TRUE(dialog.IsOk());
  EXPECT_EQ(dialog.m_attitude, 6400);
  // No type button was checked, so OK must leave the type it was given and not replace it with a
  // default.
  EXPECT_EQ(dialog.m_type, 8);
}

TEST_F(ObstacleDialogViews, HolePropertiesForASelection) {
  CHolePropertiesDialog dialog;
  dialog.m_kind = 2;
  // A quarter circle in radians. The field shows 6400 to the full circle, so it reads 6400 / 4 =
  // 1600, and the 3200 typed later comes back as pi.
  dialog.m_direction = 1.5707963f;
  dialog.m_several = true;
  auto view = Make<HolePropertiesView>(dialog);
  ASSERT_NE(view, nullptr);
  view->show();
  EXPECT_EQ(view->windowTitle(), "Hole Properties");
  auto* vehicle = Control<QRadioButton>(*view, CHolePropertiesDialog::kVehicle);
  auto* dismount = Control<QRadioButton>(*view, CHolePropertiesDialog::kDismount);
  ASSERT_NE(vehicle, nullptr);
  EXPECT_TRUE(vehicle->isChecked());
  // With several holes selected the kind is shown but locked, and OK hands back the same kind 2.
  EXPECT_FALSE(vehicle->isEnabled());
  EXPECT_FALSE(dismount->isEnabled());
  EXPECT_EQ(Control(*view, CHolePropertiesDialog::kDirection)->text(), "1600");
  Save(*view, "hole_properties_dialog.png");
  Control(*view, CHolePropertiesDialog::kDirection)->setText("3200");
  view->OkButton()->click();
  EXPECT_TRUE(dialog.IsOk());
  EXPECT_EQ(dialog.m_kind, 2);
  EXPECT_NEAR(dialog.m_direction, 3.1415927f, 1e-6);
}

TEST_F(ObstacleDialogViews, FireOrderKeepsTheLastOrderAndForwardsKeys) {
  m_app.State().fireOrder.volleys = 3;
  m_app.State().fireOrder.attitude = 800;
  // Declared outside the block because the forwarder captures it by reference and it must outlive
  // the dialog.
  std::vector<int> forwarded;
  {
    CFireOrderDialog order;
    order.SetKeyForwarder([&](QKeyEvent* e) { forwarded.push_back(e->key()); });
    order.CreateModeless(nullptr);
    ASSERT_TRUE(order.IsCreated());
    EXPECT_FALSE(order.GetWindow()->isModal());
    EXPECT_EQ(order.Edit(1074)->text(), "3");
    order.Edit(1074)->setText("5");
    QTest::keyClick(order.GetWindow(), Qt::Key_F);
    QTest::keyClick(order.GetWindow(), Qt::Key_Escape);  // the dialog's own: Cancel
    EXPECT_EQ(forwarded, std::vector<int>{Qt::Key_F});
    // Cancel drops the typed 5, so the next dialog, which reads its fields from the application
    // state, opens with 3 again.
    EXPECT_EQ(m_app.State().fireOrder.volleys, 3);
  }
  CFireOrderDialog again;
  again.CreateModeless(nullptr);
  EXPECT_EQ(again.Edit(1074)->text(), "3");
  EXPECT_EQ(again.Edit(1070)->text(), "800");
  again.Edit(1074)->setText("5");
  QTest::mouseClick(again.Button(1), Qt::LeftButton);
  EXPECT_EQ(m_app.State().fireOrder.volleys, 5);
}

TEST_F(ObstacleDialogViews, FireMissionLogStandsAtTheScreensLeftEdgeBesideTheView) {
  QWidget view;
  view.setGeometry(300, 140, 400, 300);
  view.show();
  std::vector<QString> typed;
  FireMissionLogHooks hooks;
  hooks.forwardKey = [&](QKeyEvent* e) { typed.push_back(e->text()); };
  auto log = MakeBuilderFireMissionLog(&view, std::move(hooks));
  ASSERT_NE(log, nullptr);
  QDialog* window = log->GetWindow();
  ASSERT_NE(window, nullptr);
  // The view passed in serves only for placing the log. Without a parent the log is a top-level
  // window, so x and y below are screen coordinates: x from the screen's edge, y from the view's
  // top.
  EXPECT_EQ(window->parentWidget(), nullptr);
  EXPECT_EQ(window->x(), view.screen()->geometry().left());
  EXPECT_EQ(window->y(), view.mapToGlobal(QPoint(0, 0)).y());
  EXPECT_EQ(window->size(), QSize(560, 220));
  QTest::keyClick(window, Qt::Key_Z, Qt::NoModifier);
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0], "z");
  log->Close();
  // Closing ends the window but not the log object, which can still be asked for its state.
  EXPECT_FALSE(log->IsOpen());
}

}  // namespace
}  // namespace qor::testing
