// The vehicle editor's dialogs run headless through the scripted services:
// Vehicle Data, Vehicle Weapon, Turret, Indirect Fire and the carriers.
#include <gtest/gtest.h>

#include "builder/equipedit/ammo_carrier_dialog.h"
#include "builder/equipedit/indirect_fire_dialog.h"
#include "builder/equipedit/turret_dialog.h"
#include "builder/equipedit/weapon_kill_percentages_dialog.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/equipment/html_document.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_turret.h"
#include "tests/builder/equipedit/vehicle_fixtures.h"
#include "tests/model/equipment/builder_fixtures.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::DialogController;
using qor::testing::JustCancel;
using qor::testing::JustOk;
using qor::testing::TypeAndOk;
using D = CVehicleDataDialog;

// The index counts in the weapon names given to Edit, so with {"Gun", "MG"} Mount(1) is an MG.
std::unique_ptr<CVehicleWeapon> Mount(int index) {
  auto w = std::make_unique<CVehicleWeapon>();
  w->m_weaponIndex = index;
  return w;
}

// Edit reaches the dialog through the editors that VehicleEditorApp installs for its lifetime, so
// the app has to exist before Edit is called.
TEST(VehicleDataDialog, OkKeepsOnlyTheBosBitsOfTheTableAndWritesTheFields) {
  qor::testing::VehicleEditorApp app;
  CQorDatabase db;
  CVehicle tank;
  tank.m_name = "Tank";
  // 0x4000 has no box in the dialog, while 0x4 and 0x1 have one. Rebuilding the flags from the
  // boxes therefore gives 0x5.
  tank.m_bosFlags = 0x4005;
  tank.m_reserved = 77;
  // The script is queued now and runs inside Edit, while the dialog is open. Its PressOK is what
  // makes Edit return true.
  app.AnswerDialogs({[](DialogController& c) {
    EXPECT_EQ(c.Caption(), "Vehicle Data");
    EXPECT_EQ(c.ControlText(1302), "1") << "Attack";
    EXPECT_EQ(c.ControlText(1304), "1") << "AT";
    EXPECT_EQ(c.ControlText(1310), "0");
    c.SetControlText(D::kSpeed, "12.5");
    c.SetControlText(D::kName, "Tank II");
    EXPECT_TRUE(c.PressOK());
  }});
  ASSERT_TRUE(tank.Edit({"Gun"}, &db));
  EXPECT_EQ(tank.m_bosFlags, 0x5);
  // 12.5 has an exact float value, so a plain comparison is enough.
  EXPECT_EQ(tank.m_speed, 12.5f);
  EXPECT_EQ(tank.m_name, "Tank II");
  EXPECT_EQ(tank.m_reserved, 77) << "carried through";
}

// Each case types one bad value into an otherwise untouched dialog. The name has 31 characters
// against a limit of 30, and 201 is one above 200. A null message means that the refusal and the
// failed control are checked, but not the wording.
TEST(VehicleDataDialog, FieldChecksKeepTheDialogOpen) {
  struct Case {
    int id;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {D::kName, "1234567890123456789012345678901", "Enter no more than 30 characters."},
      {D::kTargetValue, "201", "Please enter an integer between 0 and 200."},
      {D::kSpeed, "fast", "Please enter a number."},
      {D::kNbcDetectFactor, "201.5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new app for each case, so the last recorded message belongs to the value just typed.
    qor::testing::VehicleEditorApp app;
    CQorDatabase db;
    CVehicle tank;
    app.AnswerDialogs({[&](DialogController& d) {
      d.SetControlText(c.id, c.typed);
      EXPECT_FALSE(d.PressOK());
      EXPECT_EQ(d.FailedControl(), c.id);
      if (c.message) {
        EXPECT_EQ(app.messages.back().text, c.message);
      }
    }});
    // The script ends after a refused OK without closing the dialog any other way, and Edit
    // reports that nothing was confirmed.
    EXPECT_FALSE(tank.Edit({}, &db));
  }
}

TEST(VehicleDataDialog, AutoFillChecksTheBoxesOfTheCapabilities) {
  qor::testing::VehicleEditorApp app;
  CQorDatabase db;
  CVehicle gun;
  // 0x3fff sets the fourteen low bits, so the boxes start out checked and the test can see that
  // Auto-Fill clears those the capabilities do not call for.
  gun.m_bosFlags = 0x3fff;
  gun.m_capabilities->Add(std::make_unique<CVCapTurret>());
  gun.m_capabilities->Add(std::make_unique<CVCapFDC>());
  app.AnswerDialogs({[](DialogController& c) {
    // Auto-Fill first takes in the typed fields with their checks. "oops" is not a number, so it
    // stops before it touches a box and 1316 stays checked.
    c.SetControlText(D::kSpeed, "oops");
    c.PressButton(D::kAutoFill);
    EXPECT_EQ(c.ControlText(1316), "1") << "a failed check stops Auto-Fill";
    c.SetControlText(D::kSpeed, "1");
    c.PressButton(D::kAutoFill);
    c.PressOK();
  }});
  ASSERT_TRUE(gun.Edit({}, &db));
  // The turret and the FDC together account for these three flags, and the other bits of 0x3fff
  // are gone.
  EXPECT_EQ(gun.m_bosFlags, qor::bos::kAttack | qor::bos::kArtillery | qor::bos::kC2);
}

TEST(VehicleDataDialog, CancelDiscardsWhatTheButtonsChanged) {
  qor::testing::VehicleEditorApp app;
  CQorDatabase db;
  CVehicle tank;
  tank.m_name = "Tank";
  tank.m_killPercentages->Add(std::make_unique<CWeaponPercentages>(10, 10, 10, 10, 10));
  tank.m_weapons->Add(Mount(0));
  tank.m_heEffect = 5;
  // The stored form of the vehicle is the yardstick, so a change to a stored field or list shows
  // up without being named here. The flush must come before the return, because the result is
  // taken from the vector before the archive is destroyed.
  const std::vector<uint8_t> before = [&] {
    std::vector<uint8_t> bytes;
    CArchive ar(&bytes);
    tank.Serialize(ar);
    ar.Flush();
    return bytes;
  }();
  // The position is looked up so that the test does not depend on the order of the kinds. An empty
  // capability array lacks every kind, as this tank does, so both give the same list.
  const int smoker = [] {
    const auto kinds = CVehicleCapArray().GetMissingKindNames();
    return static_cast<int>(std::find(kinds.begin(), kinds.end(), "Smoker") - kinds.begin());
  }();
  // The mount's weapon, then the attribute's kind.
  app.AnswerChoices({1, smoker});
  // The first script is the vehicle dialog. The others answer the dialogs its buttons open, in the
  // order pressed: kill odds, indirect fire effects, the new mount, and the Smoker attribute.
  app.AnswerDialogs({
      [&](DialogController& c) {
        auto& d = dynamic_cast<D&>(c);
        EXPECT_TRUE(c.PressButton(D::kKillOdds));
        EXPECT_TRUE(c.PressButton(D::kIFEffects));
        EXPECT_TRUE(c.PressButton(D::kAddWeapon));
        EXPECT_TRUE(c.PressButton(D::kAddAttribute));
        // Row 0 is the Gun the tank came with and row 1 the MG just added. Deleting row 0
        // therefore leaves MG.
        d.SelectWeapon(0);
        EXPECT_TRUE(c.PressButton(D::kDeleteWeapon));
        // These checks show that the buttons did change the dialog's data. Without them, equal
        // bytes at the end could also mean that nothing had happened.
        EXPECT_EQ(d.Kills().GetAt(0)->m_front, 99);
        EXPECT_EQ(d.m_heEffect, 50);
        EXPECT_EQ(d.WeaponRows(), (std::vector<std::string>{"MG"}));
        EXPECT_EQ(d.AttributeRows(), (std::vector<std::string>{"Smoker"}));
        c.PressCancel();
      },
      TypeAndOk({{CWeaponKillPercentagesDialog::kFront, "99"}}),
      TypeAndOk({{CIFEffectsDialog::kHE, "50"}}),
      [](DialogController& c) {
        // Takes the first queued choice, 1, which is "MG". The second choice is left for the
        // attribute's kind.
        c.PressButton(CVehicleWeaponDialog::kChooseWeapon);
        c.PressOK();
      },
      JustOk(),
  });
  // The delete question of the chassis weapon.
  app.AnswerMessages({qor::MsgResult::Ok});
  EXPECT_FALSE(tank.Edit({"Gun", "MG"}, &db));
  std::vector<uint8_t> after;
  {
    CArchive ar(&after);
    tank.Serialize(ar);
    ar.Flush();
  }
  EXPECT_EQ(after, before);
}

TEST(VehicleDataDialog, ButtonsWithNothingToOfferAreDisabled) {
  qor::testing::VehicleEditorApp app;
  CKillPercentageArray kills;
  // No weapon names, no database and no selected row: there is nothing to add, edit, delete or
  // choose from.
  const D empty({}, nullptr, kills);
  for (int id :
       {D::kAddWeapon, D::kEditWeapon, D::kDeleteWeapon, D::kChooseGraphicPiece, D::kChooseHitGraphic,
        D::kChooseDestroyedGraphic, D::kChooseNatoPiece, D::kChooseVehicleSound, D::kChooseDestroySound}) {
    EXPECT_FALSE(empty.IsButtonEnabled(id)) << id;
  }
  // Auto-Fill works from the capabilities and the boxes, so it needs neither weapons nor a
  // database.
  EXPECT_TRUE(empty.IsButtonEnabled(D::kAutoFill));
  // One weapon name is enough for Add, even with a null database.
  const D armed({"Gun"}, nullptr, kills);
  EXPECT_TRUE(armed.IsButtonEnabled(D::kAddWeapon));
}

TEST(VehicleDataDialog, AMountOutsideTheWeaponListIsShownAsUndefined) {
  qor::testing::VehicleEditorApp app;
  CQorDatabase db;
  CVehicle tank;
  tank.m_weapons->Add(Mount(1));
  // Two names give the valid indexes 0 and 1, so 7 names nothing. The mount keeps a row of its
  // own, so the rows still match the mounts one to one.
  tank.m_weapons->Add(Mount(7));
  app.AnswerDialogs({[](DialogController& c) {
    EXPECT_EQ(dynamic_cast<D&>(c).WeaponRows(), (std::vector<std::string>{"MG", "(undefined weapon)"}));
  }});
  tank.Edit({"Gun", "MG"}, &db);
}

TEST(VehicleDataDialog, HelpPictureKeepsTheFileNameWithoutItsFolder) {
  qor::testing::VehicleEditorApp app;
  CQorDatabase db;
  CVehicle tank;
  tank.m_helpPicture = "old.gif";
  // The file dialog returns a full path, and the vehicle stores its last part:
  // "/somewhere/Data/t72.jpg" becomes "t72.jpg".
  app.AnswerFileDialogs({std::string("/somewhere/Data/t72.jpg")});
  app.AnswerDialogs({[](DialogController& c) {
    c.PressButton(D::kChooseHelpPicture);
    c.PressOK();
  }});
  ASSERT_TRUE(tank.Edit({}, &db));
  EXPECT_EQ(tank.m_helpPicture, "t72.jpg");
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "jpg");
  // The filter is made of label and pattern pairs separated by bars, closed by a double bar.
  EXPECT_EQ(app.fileDialogs[0].filter, "JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|All Files (*.*)|*.*||");
  // The dialog opens on the current picture. Just the file name is compared, so the test does not
  // depend on the folder it starts in.
  EXPECT_EQ(std::filesystem::path(app.fileDialogs[0].initialName).filename(), "old.gif");
}

TEST(VehicleWeaponDialog, EditsEveryFieldOfTheMountAndChoosesItsWeapon) {
  qor::testing::VehicleEditorApp app;
  CVehicleWeaponArray mounts;
  // Choice 2 is "ATGM", the third name. A new mount starts with weapon 0, which is why "Gun" is
  // shown first.
  app.AnswerChoices({2});
  app.AnswerDialogs({[](DialogController& c) {
    EXPECT_EQ(c.ControlText(CVehicleWeaponDialog::kWeaponName), "Gun");
    EXPECT_EQ(c.ControlText(CVehicleWeaponDialog::kSuppressionRadius), "20");
    c.SetControlText(CVehicleWeaponDialog::kAmmo, "40");
    c.SetControlText(CVehicleWeaponDialog::kCoaxial, "1");
    // The choice is made after ammunition and coaxial were typed, and the checks below show that
    // both entries survive it.
    c.PressButton(CVehicleWeaponDialog::kChooseWeapon);
    EXPECT_EQ(c.ControlText(CVehicleWeaponDialog::kWeaponName), "ATGM");
    // 1001 is one above the limit. The refused OK leaves the dialog open, so 30 can still be
    // entered and confirmed.
    c.SetControlText(CVehicleWeaponDialog::kSuppressionRadius, "1001");
    EXPECT_FALSE(c.PressOK());
    c.SetControlText(CVehicleWeaponDialog::kSuppressionRadius, "30");
    c.PressOK();
  }});
  ASSERT_TRUE(mounts.AddVehicleWeapon({"Gun", "MG", "ATGM"}));
  const CVehicleWeapon& m = *mounts.GetAt(0);
  EXPECT_EQ(m.m_weaponIndex, 2);
  EXPECT_EQ(m.m_ammunition, 40);
  EXPECT_EQ(m.m_coaxial, 1);
  EXPECT_EQ(m.m_suppressionRadius, 30);
  // Cancel appends nothing; Delete asks first.
  EXPECT_FALSE(mounts.AddVehicleWeapon({"Gun"}));
  app.AnswerMessages({qor::MsgResult::Cancel});
  EXPECT_FALSE(mounts.DeleteVehicleWeapon(0));
  // The scripted Cancel was used up by the call before. With no answer queued the question counts
  // as confirmed, and the mount is removed.
  EXPECT_TRUE(mounts.DeleteVehicleWeapon(0));
  EXPECT_TRUE(qor::testing::WasAsked(app, "Are you sure you want to delete this weapon?"));
  EXPECT_FALSE(mounts.DeleteVehicleWeapon(0)) << "outside the list";
}

TEST(TurretDialog, ACancelledTurretKeepsItsListsAndAConfirmedOneHoldsCopies) {
  qor::testing::VehicleEditorApp app;
  CQorDatabase db;
  const std::vector<std::string> names = {"Gun", "MG"};
  CVCapTurret turret;
  turret.m_turretWeapons->Add(Mount(0));
  // One kill table entry for each of the two weapon names, as the check at the end of the test
  // expects.
  turret.m_killTable->PadTo(2);
  const auto kinds = CVehicleCapArray().GetMissingKindNames();
  const int smoker = static_cast<int>(std::find(kinds.begin(), kinds.end(), "Smoker") - kinds.begin());
  // Builds the same script for both runs, differing in how it ends. The inner lambda copies
  // confirm because it runs later, inside Edit, when the parameter of this call no longer exists.
  auto work = [&](bool confirm) {
    return [&, confirm](DialogController& c) {
      auto& t = dynamic_cast<CTurretDialog&>(c);
      EXPECT_EQ(t.WeaponRows(), (std::vector<std::string>{"Gun"}));
      c.PressButton(CTurretDialog::kAddWeapon);
      c.PressButton(CTurretDialog::kAddAttribute);
      t.SelectWeapon(0);
      c.PressButton(CTurretDialog::kDeleteWeapon);
      EXPECT_EQ(t.WeaponRows(), (std::vector<std::string>{"MG"}));
      EXPECT_EQ(t.AttributeRows(), (std::vector<std::string>{"Smoker"}));
      c.SetControlText(CTurretDialog::kTurnSpeed, "400");
      // PressOK returns a bool, so the cast gives both branches the type void that the conditional
      // operator needs here.
      confirm ? (void)c.PressOK() : c.PressCancel();
    };
  };
  // The cancelled run comes first on the same turret. The second run's script again expects just
  // "Gun", which fails if the first run left anything behind.
  for (bool confirm : {false, true}) {
    // Choice 1 makes the new mount an MG, and the second choice adds the Smoker. The queues are
    // filled anew for each run, as the run before has used them up.
    app.AnswerChoices({1, smoker});
    app.AnswerMessages({qor::MsgResult::Ok});
    app.AnswerDialogs({work(confirm),
                       [](DialogController& c) {
                         c.PressButton(CVehicleWeaponDialog::kChooseWeapon);
                         c.PressOK();
                       },
                       JustOk()});
    EXPECT_EQ(turret.Edit(&names, &db), confirm);
  }
  EXPECT_EQ(turret.m_turnSpeed, 400);
  ASSERT_EQ(turret.m_turretWeapons->GetSize(), 1);
  // Gun was deleted and MG added in the confirmed run, so the one mount left has index 1.
  EXPECT_EQ(turret.m_turretWeapons->GetAt(0)->m_weaponIndex, 1);
  EXPECT_EQ(turret.m_capabilities->GetSize(), 1);
  EXPECT_EQ(turret.m_killTable->GetSize(), 2) << "the kill list follows the weapon list";
}

TEST(IndirectFireDialog, AddLeavesOutKindsCarriedAndNeedsARound) {
  qor::testing::VehicleEditorApp app;
  qor::testing::LoadedDatabase fixture(app);
  ASSERT_TRUE(fixture.loaded);
  CVCapIndirectFire fire;
  fire.m_ifAmmo.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 10}));
  // The two choices count in different lists. For Add, 0 is the first round still allowed, Smoke.
  // For Edit, 1 is the second of all three rounds, again Smoke.
  app.AnswerChoices({0, 1});
  app.AnswerDialogs({
      [&](DialogController& c) {
        auto& d = dynamic_cast<CIndirectFireDialog&>(c);
        EXPECT_EQ(d.Rows(), (std::vector<std::string>{"HE (155)\t\t\t10"}));
        c.PressButton(CIndirectFireDialog::kAdd);
        // After Add the rows are HE and Smoke. Row 0 is the HE entry, which Edit turns into 12
        // rounds of Smoke.
        d.SelectRow(0);
        c.PressButton(CIndirectFireDialog::kEdit);
        c.PressOK();
      },
      [](DialogController& c) {
        // 0 rounds are refused: at least one must be carried.
        c.SetControlText(CEnterNumberDialog::kValue, "0");
        EXPECT_FALSE(c.PressOK());
        c.SetControlText(CEnterNumberDialog::kValue, "25");
        c.PressOK();
      },
      TypeAndOk({{CEnterNumberDialog::kValue, "12"}}),
  });
  // No weapon names are needed, because the rounds come from the database.
  ASSERT_TRUE(fire.Edit(nullptr, &fixture.db));
  ASSERT_GE(app.choiceItems.size(), 2u);
  EXPECT_EQ(app.choiceItems[0], (std::vector<std::string>{"Smoke (155)"})) << "no other HE round";
  // Edit offers the full list, including kinds already carried.
  EXPECT_EQ(app.choiceItems[1], (std::vector<std::string>{"HE (155)", "Smoke (155)", "DPICM (155)"}));
  ASSERT_EQ(fire.m_ifAmmo.size(), 2u);
  EXPECT_EQ(fire.m_ifAmmo[0]->index, 1);
  EXPECT_EQ(fire.m_ifAmmo[0]->number, 12);
  // Both entries end up as Smoke: the exclusion applies to Add, so Edit can produce the same kind
  // twice.
  EXPECT_EQ(fire.m_ifAmmo[1]->index, 1);
  EXPECT_EQ(fire.m_ifAmmo[1]->number, 25);
}

TEST(IndirectFireDialog, MovingKindAsksItsQuestionsEvenAfterCancel) {
  struct Case {
    bool confirm;
    std::vector<qor::MsgResult> answers;
    bool result;
    int noTraverse;
    int shootMovingOnly;
  };
  // The first answer sets noTraverse and the second shootMovingOnly, with Yes as 1 and No as 0.
  // Cancelling a question ends the questions and makes Edit return false, but an answer already
  // given stays. In the last case Yes has set 1, and the second flag is still 7.
  const Case cases[] = {
      {true, {qor::MsgResult::Yes, qor::MsgResult::No}, true, 1, 0},
      {false, {qor::MsgResult::No, qor::MsgResult::Yes}, false, 0, 1},
      {true, {qor::MsgResult::Cancel}, false, 7, 7},
      {true, {qor::MsgResult::Yes, qor::MsgResult::Cancel}, false, 1, 7},
  };
  for (const Case& c : cases) {
    qor::testing::VehicleEditorApp app;
    CQorDatabase db;
    CVCapMovingIndirectFire fire;
    // 7 is a value that neither Yes nor No stores, so a flag that was left alone can be told from
    // one that was answered.
    fire.m_noTraverse = 7;
    fire.m_shootMovingOnly = 7;
    app.AnswerDialogs({[&](DialogController& d) {
      EXPECT_EQ(d.Caption(), "Moving Indirect Fire Attribute");
      d.SetControlText(CIndirectFireDialog::kShotTime, "9");
      c.confirm ? (void)d.PressOK() : d.PressCancel();
    }});
    for (auto a : c.answers) app.AnswerMessages({a});
    EXPECT_EQ(fire.Edit(nullptr, &db), c.result);
    // A cancelled dialog leaves the starting 0, while a confirmed one stores 9 even if a question
    // is cancelled afterwards.
    EXPECT_EQ(fire.m_shotTime, c.confirm ? 9 : 0) << "written whatever the questions say";
    EXPECT_EQ(fire.m_noTraverse, c.noTraverse);
    EXPECT_EQ(fire.m_shootMovingOnly, c.shootMovingOnly);
  }
}

TEST(AmmoCarrierDialog, NeedsTheWeaponListAndAcceptsNoRounds) {
  qor::testing::VehicleEditorApp app;
  CQorDatabase empty;
  CVCapDFAmmoCarrier carrier;
  // A database without a loaded weapon list makes Edit return false before a dialog is opened.
  EXPECT_FALSE(carrier.Edit(nullptr, &empty));
  EXPECT_TRUE(app.dialogsRun.empty()) << "no dialog without a weapon list";
  CVCapIFAmmoCarrier ifCarrier;
  EXPECT_FALSE(ifCarrier.Edit(nullptr, &empty));

  qor::testing::LoadedDatabase fixture(app);
  // Choice 1 is "MG". The number dialog is then confirmed as it opens, with 0, which this dialog
  // accepts although the indirect fire dialog demands at least one round.
  app.AnswerChoices({1});
  app.AnswerDialogs({[](DialogController& c) {
                       EXPECT_EQ(c.Caption(), "Direct Fire Ammunition Carrier Attribute");
                       c.PressButton(CAmmoCarrierDialog::kAdd);
                       EXPECT_EQ(dynamic_cast<CAmmoCarrierDialog&>(c).Rows(),
                                 (std::vector<std::string>{"MG\t0"}));
                       c.PressOK();
                     },
                     JustOk()});
  ASSERT_TRUE(carrier.Edit(nullptr, &fixture.db));
  ASSERT_EQ(carrier.m_entries.size(), 1u);
  EXPECT_EQ(carrier.m_entries[0]->index, 1);
  EXPECT_EQ(carrier.m_entries[0]->number, 0);
}

TEST(AmmoCarrierDialog, AnEntryOfAMissingTypeKeepsItsRowSoTheRowPickedIsEdited) {
  qor::testing::VehicleEditorApp app;
  qor::testing::LoadedDatabase fixture(app);
  CVCapIFAmmoCarrier carrier;
  // The fixture has three rounds, so index 9 names none of them, while index 1 is Smoke.
  carrier.m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{9, 4}));
  carrier.m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{1, 6}));
  // Choice 2 is DPICM. Together with the 8 typed in the number dialog it turns the Smoke entry {1,
  // 6} into {2, 8}.
  app.AnswerChoices({2});
  app.AnswerDialogs({[](DialogController& c) {
                       auto& d = dynamic_cast<CAmmoCarrierDialog&>(c);
                       EXPECT_EQ(c.Caption(), "Indirect Fire Ammunition Carrier Dialog");
                       EXPECT_EQ(d.Rows(), (std::vector<std::string>{"(missing type)\t4", "Smoke (155)\t6"}));
                       // Row 1 is edited before row 0 is deleted, as deleting first would move the
                       // Smoke entry up to row 0. If the missing type had no row, these picks
                       // would reach the wrong entries.
                       d.SelectRow(1);
                       c.PressButton(CAmmoCarrierDialog::kEdit);
                       d.SelectRow(0);
                       c.PressButton(CAmmoCarrierDialog::kDelete);
                       c.PressOK();
                     },
                     TypeAndOk({{CEnterNumberDialog::kValue, "8"}})});
  ASSERT_TRUE(carrier.Edit(nullptr, &fixture.db));
  ASSERT_EQ(carrier.m_entries.size(), 1u);
  EXPECT_EQ(carrier.m_entries[0]->index, 2);
  EXPECT_EQ(carrier.m_entries[0]->number, 8);
}

TEST(VehicleDataDialog, AnEditedListStoresBackByteForByteAndLoadsWithTheNewValues) {
  qor::testing::VehicleEditorApp app;
  qor::testing::LoadedDatabase fixture(app);
  ASSERT_TRUE(fixture.loaded);
  CVehicleArray& list = *fixture.db.GetVehicleList();
  const auto data = app.GetFolders().Data();
  // Confirmed unchanged, the loaded list stores the bytes it stored before.
  const std::vector<uint8_t> original = qor::testing::Store(list);
  app.AnswerDialogs({JustOk()});
  // The weapon list is null here, so the kill percentages are not filled up and the stored bytes
  // can stay equal.
  ASSERT_TRUE(list.EditVehicleAt(0, nullptr, &fixture.db));
  EXPECT_EQ(qor::testing::Store(list), original);

  // 1310 is the check box of the artillery flag. The tank started without flags, so after loading
  // that flag must be the whole value.
  app.AnswerDialogs({TypeAndOk({{D::kSpeed, "14.5"}, {D::kTargetValue, "120"}, {1310, "1"}})});
  // With the weapon list passed in, confirming also brings the kill percentages to one entry for
  // each of the three weapons.
  ASSERT_TRUE(list.EditVehicleAt(0, fixture.db.GetWeaponList(), &fixture.db));
  // Written to the app's data folder, where the loads below find it by its bare name.
  qor::testing::WriteFile(data / "edited.veh", list);
  CVehicleArray loaded;
  std::string name = "edited.veh";
  ASSERT_TRUE(loaded.LoadFile(name));
  ASSERT_EQ(loaded.GetSize(), 1);
  EXPECT_EQ(loaded.GetAt(0)->m_speed, 14.5f);
  EXPECT_EQ(loaded.GetAt(0)->m_targetValue, 120);
  EXPECT_EQ(loaded.GetAt(0)->m_bosFlags, qor::bos::kArtillery);
  EXPECT_EQ(loaded.GetAt(0)->m_killPercentages->GetSize(), 3) << "filled up to the weapon list";

  // The game's database reads the saved list and its vehicle page shows
  // the edited values.
  std::filesystem::copy_file(std::filesystem::path(QOR_SOURCE_DIR) / "data" / "templates" / "vehicle.htm",
                             data / "vehicle.htm");
  // A separate database, so the values on the page must come from the saved file and not from the
  // list edited in memory.
  CQorDatabase game;
  ASSERT_TRUE(game.LoadVehicleList("edited.veh"));
  ASSERT_FALSE(game.GetVehicle(0)->BuildPage(&game).empty());
  // BuildPage leaves the page in the save folder, under a name made from the record kind and the
  // vehicle's name. It is read back from there.
  const auto bytes = qor::testing::ReadBytes(app.GetFolders().Save() /
                                             qor::RecordPageFileName(qor::PageKind::kVehicle, "Tank"));
  const std::string page(bytes.begin(), bytes.end());
  // The page prints the speed with two decimals, so 14.5 appears as 14.50.
  EXPECT_NE(page.find("14.50"), std::string::npos);
  EXPECT_NE(page.find("120"), std::string::npos);
}

}  // namespace
