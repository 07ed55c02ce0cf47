// The equipment dialogs through their real widgets, offscreen: clicks and
// typing reach the controllers, and each dialog is kept as a picture under
// test-output/builder/equipedit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "builder/equipedit/ui/equipment_dialog_views.h"
#include "builder/equipedit/ui/piece_list_view.h"
#include "common/testing/fake_app.h"
#include "gui/dialog_view.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/if_ammo_dialogs.h"
#include "model/equipment/piece.h"
#include "model/equipment/select_sound_type_dialog.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_dialogs.h"
#include "tests/model/equipment/builder_fixtures.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// The arguments are static because QApplication refers to them for as long as it lives. Later
// calls find qApp set and return without creating a second application.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "qor_builder_ui_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

fs::path OutputDir() {
  fs::path dir = fs::path(QOR_TEST_OUTPUT_DIR) / "builder" / "equipedit";
  fs::create_directories(dir);
  return dir;
}

// Fixture for the equipment dialogs: it creates the application, registers the views and points
// the app at a temporary base folder, so image files come from there and not from an installed
// copy. Tests set up the controller first, then call Show and act through the widgets.
class EquipmentViews : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    RegisterEquipmentDialogViews(views);
    m_data = app.UseTempBase() / "Data";
  }
  std::unique_ptr<DialogView> Show(DialogController& controller) {
    std::unique_ptr<DialogView> view = views.Make(controller, nullptr);
    EXPECT_NE(view, nullptr);
    // Returning the empty pointer lets the caller's ASSERT_NE end the test, since a failed EXPECT
    // does not stop it.
    if (!view) return view;
    view->Start();
    view->show();
    return view;
  }
  template <class T>
  T* Child(QWidget& view, const char* name) {
    T* child = view.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // For buttons that are found by their caption. The first match wins; when there is none, the
  // failure is recorded and null is returned.
  QPushButton* Button(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>()) {
      if (b->text() == text) return b;
    }
    ADD_FAILURE() << text.toStdString();
    return nullptr;
  }
  void Keep(QWidget& view, const std::string& name) {
    EXPECT_TRUE(view.grab().save(QString::fromStdString((OutputDir() / (name + ".png")).string())));
  }
  // A radio button takes clicks on its mark and text only.
  void Pick(QRadioButton* radio) {
    // A plain mouseClick aims at the centre of the widget, which in a wide radio button can lie
    // beyond its text. Four pixels from the left edge at half height lands on the mark.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
  }
  // Replaces the field's content through real key events, so the input is handled as typing and
  // not as a direct assignment.
  void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  }

  qor::testing::FakeApp app;
  fs::path m_data;
  DialogViews views;
};

TEST_F(EquipmentViews, WeaponDataShowsTheWeaponAndItsAttributes) {
  CWeapon weapon;
  weapon.m_name = "M256";
  weapon.m_capabilities.Add(std::make_unique<CWCapMinRange>());
  weapon.m_capabilities.Add(std::make_unique<CWCapADA>());
  CWeaponDataDialog dialog(nullptr);
  dialog.SetFrom(weapon);
  auto view = Show(dialog);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Weapon Data");
  EXPECT_EQ(Child<QLineEdit>(*view, "name")->text(), "M256");
  auto* list = Child<QListWidget>(*view, "attributes");
  ASSERT_EQ(list->count(), 2);
  // ADA takes the first row although it was added second, so a row number does not follow the
  // order of adding.
  EXPECT_EQ(list->item(0)->text(), "ADA");
  Keep(*view, "weapon_data");

  // Delete of the selected row asks and refills the list.
  list->setCurrentRow(0);
  // No answer is queued for the question; the fake app's default reply lets the deletion go ahead.
  // Removing ADA leaves the minimum range as the only row.
  QTest::mouseClick(Button(*view, "Delete"), Qt::LeftButton);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "Minimum Range");
  // 100 is the highest penetration accepted. 101 keeps the dialog unconfirmed, and the same window
  // then takes the corrected value.
  Type(Child<QLineEdit>(*view, "penetration"), "101");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.IsOk());
  Type(Child<QLineEdit>(*view, "penetration"), "100");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog.IsOk());
  EXPECT_EQ(dialog.m_penetration, 100);
}

TEST_F(EquipmentViews, TimeOfFlightRefusesASpeedAboveItsRangeAndKeepsTheColourOnCancel) {
  CTimeOfFlightDialog dialog;
  dialog.m_red = 10;
  dialog.m_green = 20;
  dialog.m_blue = 30;
  auto view = Show(dialog);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Child<QLabel>(*view, "green")->text(), "20");
  // Two answers for the colour picker, used in order: first a cancel, then a colour. The value is
  // laid out as blue, green, red from the high byte down, so 0x00FF8000 means blue 255, green 128
  // and red 0.
  app.AnswerColors({std::nullopt, 0x00FF8000u});
  QTest::mouseClick(Child<QPushButton>(*view, "colors"), Qt::LeftButton);
  EXPECT_EQ(Child<QLabel>(*view, "red")->text(), "10");
  EXPECT_EQ(Child<QLabel>(*view, "blue")->text(), "30");
  Keep(*view, "time_of_flight");

  Type(Child<QLineEdit>(*view, "speed"), "10000");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.IsOk());
  EXPECT_TRUE(view->isVisible());
  QTest::mouseClick(Child<QPushButton>(*view, "colors"), Qt::LeftButton);  // the check fails first
  // The speed of 10000 is refused before the picker opens, so the second colour stays queued. It
  // is used by the next click, once the speed is 850.
  EXPECT_EQ(Child<QLabel>(*view, "red")->text(), "10");
  Type(Child<QLineEdit>(*view, "speed"), "850");
  QTest::mouseClick(Child<QPushButton>(*view, "colors"), Qt::LeftButton);
  EXPECT_EQ(Child<QLabel>(*view, "blue")->text(), "255");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  ASSERT_TRUE(dialog.IsOk());
  EXPECT_EQ(dialog.m_speed, 850);
  EXPECT_EQ(dialog.m_green, 0x80);
}

TEST_F(EquipmentViews, BurstRadiusShowsHEForANewAttribute) {
  CBurstRadiusDialog dialog;
  auto view = Show(dialog);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Child<QRadioButton>(*view, "munition0")->isChecked());
  Keep(*view, "burst_radius");
  // The number in the name is the button's place in the group: munition0 is the HE default, and
  // munition4 must come back as smoke.
  Pick(Child<QRadioButton>(*view, "munition4"));
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  ASSERT_TRUE(dialog.IsOk());
  EXPECT_EQ(dialog.m_munitionType, qor::kMunitionSmoke);
}

TEST_F(EquipmentViews, IndirectFireAmmunitionData) {
  CIFAmmo round;
  round.m_name = "M795";
  round.m_caliberName = "155mm";
  round.m_munitionType = qor::kMunitionHE;
  round.m_capabilities.Add(std::make_unique<CIFCapChem>());
  CIFAmmoDataDialog dialog;
  dialog.SetFrom(round);
  auto view = Show(dialog);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Indirect Fire Ammunition Data");
  EXPECT_EQ(Child<QLineEdit>(*view, "caliber")->text(), "155mm");
  // The one row comes from the chemical capability added to the round, which shows that SetFrom
  // carries the attributes over along with the plain fields.
  EXPECT_EQ(Child<QListWidget>(*view, "attributes")->count(), 1);
  Keep(*view, "if_ammo_data");
}

TEST_F(EquipmentViews, IllumSmokeDialogCaptionAndLabel) {
  CIFSmokeDialog dialog;
  // The same dialog class serves smoke and illumination. The flag is set before Show because both
  // the caption and the percent label depend on it.
  dialog.m_illum = true;
  auto view = Show(dialog);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Indirect Fire Illum");
  EXPECT_EQ(Child<QLabel>(*view, "percentLabel")->text(), "Illumination %");
}

TEST_F(EquipmentViews, PieceListDialogClicksSelectFramesUnderTheGreenOutline) {
  // The sheet has to exist before the dialog is shown, as the picture is loaded from the data
  // folder by the name given to the list.
  qor::testing::WriteBytes(m_data / "sheet.bmp", qor::testing::GreyBmp(96, 64));
  CPieceList list;
  list.SetPieceName("bursts");
  list.SetBitmapFile("sheet.bmp");
  // Two rows of three columns on a 96 by 64 sheet make cells of 32 by 32. Only five of the six are
  // frames, so the last cell of the second row is empty.
  list.SetGrid(2, 3, 5);
  list.CellNames() = {"a", "b", "c", "d", "e"};
  CPieceListDialog dialog;
  dialog.m_list = &list;
  auto view = Show(dialog);
  ASSERT_NE(view, nullptr);
  // The cast is unchecked and relies on the registry making a PieceListView for this controller.
  auto* pieces = static_cast<PieceListView*>(view.get());
  QWidget* picture = pieces->PictureArea();
  ASSERT_EQ(picture->size(), QSize(96, 64));
  // The outline of frame 0: green on its edge, the grey inside.
  EXPECT_EQ(pieces->Picture().pixel(0, 10) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(pieces->Picture().pixel(10, 10) & 0xFFFFFF, 0x808080u);

  // Column 40 / 32 = 1 and row 40 / 32 = 1, so the frame is 1 * 3 + 1 = 4, the one named "e".
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(40, 40));
  EXPECT_EQ(dialog.GetCurrentFrame(), 4);
  EXPECT_EQ(Child<QLineEdit>(*view, "name")->text(), "e");
  // x = 32 is the left edge of frame 4, so the outline has moved there. The old edge at x = 0 must
  // be grey again, which shows that the previous outline was removed.
  EXPECT_EQ(pieces->Picture().pixel(32, 40) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(pieces->Picture().pixel(0, 10) & 0xFFFFFF, 0x808080u);
  Keep(*view, "piece_list");

  // Column 70 / 32 = 2 in row 1 gives 5, one more than the last frame, so the selection stays on
  // 4.
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(70, 40));  // past the last frame
  EXPECT_EQ(dialog.GetCurrentFrame(), 4);
  Type(Child<QLineEdit>(*view, "name"), "burst large");
  // Next stores the typed name in cell 4 and then wraps from the last frame to frame 0, which is
  // named "a".
  QTest::mouseClick(Child<QPushButton>(*view, "next"), Qt::LeftButton);
  EXPECT_EQ(Child<QLineEdit>(*view, "name")->text(), "a");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  ASSERT_TRUE(dialog.IsOk());
  EXPECT_EQ(list.CellNames()[4], "burst large");
}

TEST_F(EquipmentViews, SelectSoundTypeStartsOnVehicle) {
  CSelectSoundTypeDialog dialog;
  auto view = Show(dialog);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Child<QRadioButton>(*view, "kind0")->isChecked());
  Pick(Child<QRadioButton>(*view, "kind2"));
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  ASSERT_TRUE(dialog.IsOk());
  // The stored type is the position of the chosen button, so "kind2" gives 2.
  EXPECT_EQ(dialog.m_soundType, 2);
}

}  // namespace
}  // namespace qor
