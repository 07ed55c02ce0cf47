// The vehicle editor's dialogs through their real widgets, offscreen; each
// is kept as a picture under test-output/builder/equipedit.
#include "builder/equipedit/ui/vehicle_views.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "builder/equipedit/ammo_carrier_dialog.h"
#include "builder/equipedit/indirect_fire_dialog.h"
#include "builder/equipedit/turret_dialog.h"
#include "common/dialogs/entry_dialogs.h"
#include "gui/dialog_view.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_turret.h"
#include "tests/builder/equipedit/vehicle_fixtures.h"
#include "tests/builder/widget_test_support.h"
#include "tests/model/equipment/builder_fixtures.h"

namespace qor {
namespace {

using D = CVehicleDataDialog;

// The views name a push button "b" plus its control id and a check box "c" plus its id, so a test
// reaches a widget through the id the dialog class declares. Box(1304) gives "c1304".
QString Button(int id) { return QString("b%1").arg(id); }
QString Box(int id) { return QString("c%1").arg(id); }

class VehicleViewsTest : public ::testing::Test {
 protected:
  // Qt needs its application object before a widget is constructed, so that comes first. The
  // registration fills this test's own registry, which Show then asks for a view.
  void SetUp() override {
    testing::EnsureWidgetsApp();
    RegisterVehicleDialogViews(views);
  }
  // The caller owns the view, which has no Qt parent. The tests declare the dialog before the
  // view, so the view is destroyed first and does not outlive its controller.
  std::unique_ptr<DialogView> Show(DialogController& controller) {
    std::unique_ptr<DialogView> view = views.Make(controller, nullptr);
    EXPECT_NE(view, nullptr);
    view->Start();
    view->show();
    return view;
  }
  // findChild matches on both type and object name, through nested children as well. A widget of
  // another class under the same name therefore fails here, with the name in the message.
  template <class T>
  T* Child(DialogView& view, const QString& name) {
    T* child = view.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
  }
  // Sends a real mouse click, so the button has to be enabled for its command to run. Questions
  // and nested dialogs open during the click, so their answers must be queued before it.
  void Click(DialogView& view, int id) {
    QTest::mouseClick(Child<QPushButton>(view, Button(id)), Qt::LeftButton);
  }
  // The picture is a record to look at: the test checks that it was saved, not what it shows. The
  // file suffix selects PNG.
  void Keep(DialogView& view, const std::string& name) {
    EXPECT_TRUE(view.grab().save(
        QString::fromStdString((testing::ArtefactDir("equipedit") / (name + ".png")).string())));
  }
  // The index is a position in the weapon names handed to the dialog. With {"Gun", "MG", "ATGM"},
  // Mount(2) shows as "ATGM".
  static std::unique_ptr<CVehicleWeapon> Mount(int index) {
    auto w = std::make_unique<CVehicleWeapon>();
    w->m_weaponIndex = index;
    return w;
  }
  static std::vector<std::string> Rows(QListWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
    return rows;
  }

  // GoogleTest builds a new fixture for every test, so queued answers and recorded messages do not
  // carry over from one test to the next.
  testing::VehicleEditorApp app;
  DialogViews views;
};

TEST_F(VehicleViewsTest, VehicleDataDropsUnknownBosBitsAndAutoFillsFromTheAttributes) {
  CQorDatabase db;
  CVehicle tank;
  tank.m_name = "T-72";
  // 0x4005 is 0x4000 + 0x4 + 0x1. No check box stands for 0x4000, so it is lost when the flags are
  // put together again from the boxes.
  tank.m_bosFlags = 0x4005;
  tank.m_weapons->Add(Mount(0));
  tank.m_weapons->Add(Mount(2));
  tank.m_capabilities->Add(std::make_unique<CVCapTurret>());
  CVehicleDataDialog dialog({"Gun", "MG", "ATGM"}, &db, *tank.m_killPercentages);
  dialog.SetFrom(tank);
  auto view = Show(dialog);
  EXPECT_EQ(view->windowTitle(), "Vehicle Data");
  EXPECT_TRUE(Child<QCheckBox>(*view, Box(1304))->isChecked()) << "AT";
  // Indexes 0 and 2 pick the first and third name. MG lies between them in the list but is not
  // mounted.
  EXPECT_EQ(Rows(Child<QListWidget>(*view, "weapons")), (std::vector<std::string>{"Gun", "ATGM"}));
  EXPECT_EQ(Rows(Child<QListWidget>(*view, "attributes")), (std::vector<std::string>{"Turret"}));
  // No sounds loaded and no pieces: their choosers are off.
  EXPECT_FALSE(Child<QPushButton>(*view, Button(D::kChooseVehicleSound))->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(*view, Button(D::kChooseDestroySound))->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(*view, Button(D::kChooseGraphicPiece))->isEnabled());
  // Adding a mount needs nothing but a weapon to choose, and three names were passed in.
  EXPECT_TRUE(Child<QPushButton>(*view, Button(D::kAddWeapon))->isEnabled());
  Keep(*view, "vehicle_data_109");

  // Deleting the selected chassis weapon, after its question.
  Child<QListWidget>(*view, "weapons")->setCurrentRow(0);
  app.AnswerMessages({MsgResult::Ok});
  Click(*view, D::kDeleteWeapon);
  EXPECT_EQ(Rows(Child<QListWidget>(*view, "weapons")), (std::vector<std::string>{"ATGM"}));

  // Auto-Fill replaces the boxes instead of adding to them: the turret checks 1302, and 1304,
  // which came from the flags, is cleared.
  Click(*view, D::kAutoFill);
  EXPECT_TRUE(Child<QCheckBox>(*view, Box(1302))->isChecked()) << "Attack from the turret";
  EXPECT_FALSE(Child<QCheckBox>(*view, Box(1304))->isChecked());
  // Checked again by hand, so OK has to take the boxes as they stand now: 0x1 + 0x4 = 0x5.
  Child<QCheckBox>(*view, Box(1304))->setChecked(true);
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  ASSERT_TRUE(dialog.IsOk());
  // WriteTo is the step that brings the result back into the vehicle. Here the test calls it
  // itself, because it drives the dialog without Edit.
  dialog.WriteTo(tank);
  EXPECT_EQ(tank.m_bosFlags, 0x5);
  ASSERT_EQ(tank.m_weapons->GetSize(), 1);
  EXPECT_EQ(tank.m_weapons->GetAt(0)->m_weaponIndex, 2);
}

TEST_F(VehicleViewsTest, VehicleDataCancelKeepsTheVehicle) {
  CQorDatabase db;
  CVehicle tank;
  tank.m_heEffect = 3;
  CVehicleDataDialog dialog({"Gun"}, &db, *tank.m_killPercentages);
  dialog.SetFrom(tank);
  auto view = Show(dialog);
  // Answers are used in the order of the clicks: the effects dialog gets 60 typed, then the new
  // mount is confirmed as it stands, with weapon 0, "Gun".
  app.AnswerDialogs({testing::TypeAndOk({{CIFEffectsDialog::kHE, "60"}}), testing::JustOk()});
  Click(*view, D::kIFEffects);
  Click(*view, D::kAddWeapon);
  // The new value is in the dialog's own field at this point, while the vehicle still has 3.
  EXPECT_EQ(dialog.m_heEffect, 60);
  EXPECT_EQ(Rows(Child<QListWidget>(*view, "weapons")), (std::vector<std::string>{"Gun"}));
  view->reject();
  EXPECT_FALSE(dialog.IsOk());
  EXPECT_EQ(tank.m_heEffect, 3);
  EXPECT_EQ(tank.m_weapons->GetSize(), 0);
}

TEST_F(VehicleViewsTest, VehicleWeaponShowsItsWeaponAndRefusesARadiusOutOfRange) {
  CVehicleWeaponDialog dialog({"Gun", "MG"});
  CVehicleWeapon mount;
  mount.m_weaponIndex = 1;
  mount.m_ammunition = 900;
  dialog.SetFrom(mount);
  auto view = Show(dialog);
  EXPECT_EQ(view->windowTitle(), "Vehicle Weapon Dialog");
  EXPECT_EQ(Child<QLineEdit>(*view, "weaponName")->text(), "MG");
  EXPECT_EQ(Child<QLineEdit>(*view, "ammo")->text(), "900");
  Keep(*view, "vehicle_weapon_134");
  // 2000 is above the limit of 1000, so OK is refused and the view stays open for a correction.
  // The same view then accepts 50.
  Child<QLineEdit>(*view, "suppression")->setText("2000");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(app.messages.back().text, "Please enter an integer between 0 and 1000.");
  Child<QLineEdit>(*view, "suppression")->setText("50");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  ASSERT_TRUE(dialog.IsOk());
  dialog.WriteTo(mount);
  EXPECT_EQ(mount.m_suppressionRadius, 50);
}

TEST_F(VehicleViewsTest, TurretCancelledKeepsItsOldLists) {
  CQorDatabase db;
  CVCapTurret turret;
  turret.m_turretWeapons->Add(Mount(1));
  turret.m_turnSpeed = 300;
  std::vector<std::string> names = {"Gun", "MG"};
  CTurretDialog dialog(names, &db);
  dialog.SetFrom(turret);
  auto view = Show(dialog);
  EXPECT_EQ(view->windowTitle(), "Turret Attribute");
  EXPECT_EQ(Child<QLineEdit>(*view, "turnSpeed")->text(), "300");
  EXPECT_EQ(Rows(Child<QListWidget>(*view, "weapons")), (std::vector<std::string>{"MG"}));
  // The mount dialog is confirmed untouched, so the new mount has weapon 0 and "Gun" is appended
  // after "MG".
  app.AnswerDialogs({testing::JustOk()});
  Click(*view, CTurretDialog::kAddWeapon);
  EXPECT_EQ(Rows(Child<QListWidget>(*view, "weapons")), (std::vector<std::string>{"MG", "Gun"}));
  Keep(*view, "turret_211");
  view->reject();
  // The dialog listed two mounts when it was rejected. The turret still has one, so the Add button
  // worked on a copy.
  EXPECT_EQ(turret.m_turretWeapons->GetSize(), 1);
}

TEST_F(VehicleViewsTest, IndirectFireRowsAndTheHeExclusionOfAdd) {
  testing::LoadedDatabase fixture(app);
  ASSERT_TRUE(fixture.loaded);
  CVCapIndirectFire fire;
  // An entry is a round's index in the database and a count, so {0, 10} is ten rounds of HE.
  fire.m_ifAmmo.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 10}));
  CIndirectFireDialog dialog(&fixture.db, true);
  dialog.SetFrom(fire);
  auto view = Show(dialog);
  EXPECT_EQ(view->windowTitle(), "Moving Indirect Fire Attribute");
  EXPECT_EQ(Rows(Child<QListWidget>(*view, "ammunition")), (std::vector<std::string>{"HE (155)\t\t\t10"}));
  // The choice counts within the rounds offered, not within the database. HE is carried and DPICM
  // shares its 0x1 bit, which leaves Smoke as choice 0.
  app.AnswerChoices({0});
  app.AnswerDialogs({testing::TypeAndOk({{CEnterNumberDialog::kValue, "5"}})});
  Click(*view, CIndirectFireDialog::kAdd);
  EXPECT_EQ(app.choiceItems.back(), (std::vector<std::string>{"Smoke (155)"}));
  EXPECT_EQ(Rows(Child<QListWidget>(*view, "ammunition")),
            (std::vector<std::string>{"HE (155)\t\t\t10", "Smoke (155)\t\t\t5"}));
  Keep(*view, "indirect_fire_277");
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog.IsOk());
}

TEST_F(VehicleViewsTest, AmmoCarrierRowsHaveOneTabAndDeleteActsOnThePickedRow) {
  testing::LoadedDatabase fixture(app);
  CVCapDFAmmoCarrier carrier;
  // Index 7 lies beyond the three weapons loaded. The entry still gets a row, which keeps row
  // numbers equal to entry positions.
  carrier.m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{7, 3}));
  carrier.m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{2, 40}));
  CAmmoCarrierDialog dialog(&fixture.db, false);
  dialog.SetFrom(carrier);
  auto view = Show(dialog);
  EXPECT_EQ(view->windowTitle(), "Direct Fire Ammunition Carrier Attribute");
  auto* list = Child<QListWidget>(*view, "entries");
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"(missing type)\t3", "ATGM\t40"}));
  Keep(*view, "ammo_carrier_325");
  // Row 1 is the ATGM entry. If the missing type had no row, ATGM would be row 0 and this pick
  // would miss it.
  list->setCurrentRow(1);
  Click(*view, CAmmoCarrierDialog::kDelete);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"(missing type)\t3"}));
  QTest::mouseClick(view->OkButton(), Qt::LeftButton);
  ASSERT_TRUE(dialog.IsOk());
  dialog.WriteTo(carrier);
  ASSERT_EQ(carrier.m_entries.size(), 1u);
  EXPECT_EQ(carrier.m_entries[0]->index, 7);
}

}  // namespace
}  // namespace qor
