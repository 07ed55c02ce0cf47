// The capability dialogs and Weapon Kill Percentages through their real
// widgets, offscreen; every dialog is kept as a picture under
// test-output/builder/equipedit.
#include "builder/equipedit/ui/capability_views.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <tuple>

#include "builder/equipedit/capability_dialogs.h"
#include "builder/equipedit/radar_dialogs.h"
#include "builder/equipedit/weapon_kill_percentages_dialog.h"
#include "common/testing/fake_app.h"
#include "gui/dialog_view.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// QApplication keeps references to argc and argv for its whole life, so both are static. The qApp
// check lets every test call this while only one application is ever created; it is deliberately
// left undeleted.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "qor_builder_ui_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

// create_directories does nothing when the folder already exists, so each saved picture can call
// this without a check.
fs::path OutputDir() {
  fs::path dir = fs::path(QOR_TEST_OUTPUT_DIR) / "builder" / "equipedit";
  fs::create_directories(dir);
  return dir;
}

// Widgets are found by object name, built from the control's number: 1087 becomes "c1087". Radio
// buttons in a group add their position, as in "_0" for the first.
QString Id(int id) { return QString("c%1").arg(id); }

// Fixture that puts a dialog controller behind its real widgets. The app records messages and
// supplies queued answers, while the registry turns a controller into a view. Controllers belong
// to the tests, which declare them before the view so that they outlive it.
class CapabilityViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No widget may be created before the application exists, so this comes ahead of any view.
    EnsureApplication();
    RegisterCapabilityDialogViews(views);
  }
  std::unique_ptr<DialogView> Show(DialogController& controller) {
    std::unique_ptr<DialogView> view = views.Make(controller, nullptr);
    EXPECT_NE(view, nullptr);
    view->Start();
    view->show();
    return view;
  }
  // Looks a widget up by type and object name. The pointer still belongs to the view and is valid
  // only while the view lives; a missing widget records a failure and yields null.
  template <class T>
  T* Child(DialogView& view, const QString& name) {
    T* child = view.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
  }
  // grab renders the widget into a pixmap, so nothing has to appear on a screen. A picture that
  // cannot be written fails the test.
  void Keep(DialogView& view, const std::string& name) {
    EXPECT_TRUE(view.grab().save(QString::fromStdString((OutputDir() / (name + ".png")).string())));
  }
  // The old text is cleared first because key clicks insert at the cursor. Sending real key events
  // makes the field react as it would to a user typing.
  void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  void ClickOk(DialogView& view) { QTest::mouseClick(view.OkButton(), Qt::LeftButton); }

  qor::testing::FakeApp app;
  DialogViews views;
};

TEST_F(CapabilityViewsTest, BreacherStartsWithMineAndRefusesNoObstacleType) {
  CBreacherDialog breacher;
  auto view = Show(breacher);
  auto* mine = Child<QCheckBox>(*view, Id(CBreacherDialog::kMine));
  EXPECT_TRUE(mine->isChecked());
  EXPECT_EQ(view->windowTitle(), "Breacher Attribute");
  Keep(*view, "breacher_149");
  mine->setChecked(false);
  // The refusal is checked on the window itself: it must remain visible so that the user can
  // correct the choice.
  ClickOk(*view);
  EXPECT_TRUE(view->isVisible()) << "kept open";
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().text, "This attribute must specify at least one obstacle type");
  Child<QCheckBox>(*view, Id(CBreacherDialog::kWire))->setChecked(true);
  ClickOk(*view);
  EXPECT_FALSE(view->isVisible());
  // Only wire is left. Mine was ticked when the dialog opened, and its bit must not linger after
  // being unticked.
  EXPECT_EQ(breacher.m_obstacleTypes, 0x8);
}

TEST_F(CapabilityViewsTest, EngineerRefusesABreachCountAboveTheBound) {
  CEngineerDialog engineer;
  auto view = Show(engineer);
  Keep(*view, "engineer_280");
  auto* count = Child<QLineEdit>(*view, Id(CEngineerDialog::kNumberBreaches));
  Type(count, "1001");
  ClickOk(*view);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(app.messages.back().text, "Please enter an integer between 0 and 1000.");
  // The focus goes back to the field that failed, so the user can retype at once.
  EXPECT_EQ(view->focusWidget(), count) << "the focus back in the refused field";
  Type(count, "1000");
  ClickOk(*view);
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(engineer.m_numberBreaches, 1000);
}

TEST_F(CapabilityViewsTest, VehicleCarrierFlagWordFromItsGroups) {
  CVehicleCarrierDialog fresh;
  auto view = Show(fresh);
  EXPECT_TRUE(Child<QRadioButton>(*view, Id(CVehicleCarrierDialog::kContainer) + "_0")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(*view, Id(CVehicleCarrierDialog::kProtection) + "_0")->isChecked());
  Keep(*view, "vehicle_carrier_337");
  ClickOk(*view);
  // Untouched defaults give 0x1 | 0x4, the same word the controller test expects for a new
  // carrier.
  EXPECT_EQ(fresh.m_carrierFlags, 0x5);

  CVehicleCarrierDialog edited;
  auto second = Show(edited);
  // click() sends the clicked signal as well as changing the state, so handlers attached to either
  // one run.
  Child<QRadioButton>(*second, Id(CVehicleCarrierDialog::kContainer) + "_1")->click();
  Child<QRadioButton>(*second, Id(CVehicleCarrierDialog::kDismounts) + "_2")->click();
  Child<QRadioButton>(*second, Id(CVehicleCarrierDialog::kProtection) + "_1")->click();
  Child<QCheckBox>(*second, Id(CVehicleCarrierDialog::kWeightLimitBox))->setChecked(true);
  ClickOk(*second);
  // 0x100 + 0x10 + 0x8 + 0x2 = 0x11A. The 0x10 comes from the weight limit box and the rest from
  // the three radio groups.
  EXPECT_EQ(edited.m_carrierFlags, 0x11A);
}

TEST_F(CapabilityViewsTest, RadarCaptionsAndGroupTitles) {
  CWaterRadarDialog water;
  // One dialog class serves both water and counterfire radar; the type bit decides the caption and
  // the two group titles. It has to be set before Show, which builds the window from it.
  water.m_typeBit = 0x200000;
  auto view = Show(water);
  EXPECT_EQ(view->windowTitle(), "Water Radar Attribute");
  EXPECT_EQ(Child<QGroupBox>(*view, Id(CWaterRadarDialog::kFirstGroup))->title(), "Shallow Water Vehicles");
  EXPECT_EQ(Child<QGroupBox>(*view, Id(CWaterRadarDialog::kSecondGroup))->title(), "Deep Water Vehicles");
  Keep(*view, "water_radar_344");

  CWaterRadarDialog counterfire;
  counterfire.m_typeBit = 0x400000;
  auto cf = Show(counterfire);
  EXPECT_EQ(cf->windowTitle(), "Counterfire Radar Attribute");
  EXPECT_EQ(Child<QGroupBox>(*cf, Id(CWaterRadarDialog::kFirstGroup))->title(), "High Angle Firers");
  EXPECT_EQ(Child<QGroupBox>(*cf, Id(CWaterRadarDialog::kSecondGroup))->title(), "Low Angle Firers");
  Keep(*cf, "counterfire_radar_344");
}

TEST_F(CapabilityViewsTest, ObserverLaserSpotChooserOffersTheCellsOfPieceLists) {
  CPieceArray pieces;
  auto tank = std::make_unique<CPiece>();
  tank->SetPieceName("Tank");
  pieces.Add(std::move(tank));
  auto spots = std::make_unique<CPieceList>();
  spots->SetPieceName("Spots");
  spots->CellNames() = {"Red Spot", "Green Spot"};
  pieces.Add(std::move(spots));
  CObserverDialog observer;
  // The dialog holds a plain pointer to the array, so the array is declared first and outlives it.
  observer.m_pieces = &pieces;
  auto view = Show(observer);
  EXPECT_EQ(observer.PieceNames(), (std::vector<std::string>{"Red Spot", "Green Spot"}));
  // The click below runs the chooser before it returns, so the answer must already be waiting.
  // Position 0 is "Red Spot": the single piece "Tank" is not offered and takes up no place.
  app.AnswerChoices({0});
  QTest::mouseClick(Child<QPushButton>(*view, Id(CObserverDialog::kLaserSpotPieceButton)), Qt::LeftButton);
  EXPECT_EQ(Child<QLineEdit>(*view, Id(CObserverDialog::kLaserSpotPiece))->text(), "Red Spot");
  Keep(*view, "observer_281");
}

// The dialog shows one weapon at a time. Stepping stores the visible fields into the table before
// moving on, whereas Escape drops only what has been typed since the last step.
TEST_F(CapabilityViewsTest, KillPercentagesStepWithWrapAndCancelKeepsStepsValues) {
  CKillPercentageArray table;
  table.Add(std::make_unique<CWeaponPercentages>(10, 11, 12, 13, 14));
  table.Add(std::make_unique<CWeaponPercentages>(20, 21, 22, 23, 24));
  // The names and the table rows are matched by position, so "Gun" shows the row starting with 10
  // and "Missile" the one starting with 20.
  CWeaponKillPercentagesDialog dlg(&table, {"Gun", "Missile"});
  auto view = Show(dlg);
  auto* name = Child<QLabel>(*view, "c1087");
  EXPECT_EQ(name->text(), "Gun");
  Keep(*view, "weapon_kill_percentages_129");
  auto* front = Child<QLineEdit>(*view, Id(CWeaponKillPercentagesDialog::kFront));
  Type(front, "55");
  QPushButton* next = nullptr;
  QPushButton* back = nullptr;
  // The step buttons are located by their captions, so changing either text makes the check after
  // this loop fail.
  for (auto* b : view->findChildren<QPushButton*>()) {
    if (b->text() == "Next -->") next = b;
    if (b->text() == "<-- Back") back = b;
  }
  ASSERT_TRUE(next && back);
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(name->text(), "Missile");
  EXPECT_EQ(front->text(), "20");
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(name->text(), "Gun") << "wraps to the first";
  // The 55 typed before the first Next was written to row 0 and is read back once stepping wraps
  // round to it.
  EXPECT_EQ(front->text(), "55");
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_EQ(name->text(), "Missile") << "wraps to the last";
  Type(front, "99");
  QTest::keyClick(view.get(), Qt::Key_Escape);
  EXPECT_FALSE(view->isVisible());
  // Row 0 keeps 55 although the dialog was cancelled, because a step had already stored it. The 99
  // was never followed by a step, so row 1 still holds 20.
  EXPECT_EQ(table.GetAt(0)->m_front, 55);
  EXPECT_EQ(table.GetAt(1)->m_front, 20);
}

TEST_F(CapabilityViewsTest, EveryOtherDialogIsKeptAsAPicture) {
  CPersonnelCarrierDialog carrier;
  CAmphibiousDialog amphibious;
  CEmplaceDialog emplace;
  CSmokerDialog smoker;
  CFixedWingDialog fixedWing;
  CRotaryWingDialog rotaryWing;
  CMineLayerDialog mineLayer;
  CLimitedMobilityDialog limited;
  CRadarDialog radar;
  CRadarDialog dismountRadar;
  // The same class shows plain or dismount radar. Without this bit the dialog would carry the
  // caption "Radar Attribute".
  dismountRadar.m_typeBit = 0x100000;
  CAirRadarDialog air;
  CRadarDetectorDialog detector;
  // Each entry holds the controller, the picture's file name and the expected caption. The
  // pointers refer to the locals above, which outlive the loop.
  const std::vector<std::tuple<DialogController*, const char*, const char*>> dialogs = {
      {&carrier, "personnel_carrier_215", "Personnel Carrier Attribute"},
      {&amphibious, "amphibious_336", "Amphibious Attribute"},
      {&emplace, "emplace_279", "Emplace Attribute"},
      {&smoker, "smoker_326", "Smoker Attribute"},
      {&fixedWing, "fixed_wing_327", "Fixed Wing Attribute"},
      {&rotaryWing, "rotary_wing_328", "Rotary Wing Attribute"},
      {&mineLayer, "mine_layer_329", "Mine Layer Attribute"},
      {&limited, "limited_mobility_338", "Limited Mobility"},
      {&radar, "radar_343", "Radar Attribute"},
      {&dismountRadar, "dismount_radar_343", "Dismount Radar Attribute"},
      {&air, "air_radar_345", "Air Radar Attribute"},
      {&detector, "radar_detector_346", "Radar Detector Attribute"},
  };
  for (const auto& [controller, file, caption] : dialogs) {
    auto view = Show(*controller);
    EXPECT_EQ(view->windowTitle(), caption);
    Keep(*view, file);
    // Nothing is filled in first, so this also proves that each dialog's starting values pass its
    // own checks.
    ClickOk(*view);
    EXPECT_FALSE(view->isVisible()) << file << ": the defaults confirm";
  }
}

}  // namespace
}  // namespace qor
