/*
 * Drives CQorDatabase through list files in a temporary Data folder: its stored record of five
 * names, the loading and replacing of lists, index look-ups, the report on undefined sounds and
 * the HTML pages. The Database fixture writes small list files, and FakeApp stands in for the
 * user: a test queues answers, then compares the questions, file dialogs and pages that came up. A
 * vehicle list names the weapon list it goes with, so several tests turn on whether the two still
 * match.
 */
#include "model/equipment/qor_database.h"

#include <gtest/gtest.h>

#include "common/testing/fake_app.h"
#include "model/equipment/html_document.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/sound_manager.h"
#include "tests/model/equipment/equipment_files.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::MsgButtons;
using qor::MsgIcon;
using qor::MsgResult;
using qor::testing::FakeApp;
using qor::testing::Load;
using qor::testing::Store;

class Database : public ::testing::Test {
 protected:
  // tanks.veh names guns.wep, which holds three weapons; orphans.veh names missing.wep, which is
  // not written. The sound and piece lists are empty, so whatever sound or piece a vehicle or
  // weapon names is undefined.
  void SetUp() override {
    data = app.UseTempBase() / "Data";
    CSoundManager sounds;
    qor::testing::WriteFile(data / "sounds.smg", sounds);
    CPieceArray pieces;
    qor::testing::WriteFile(data / "pieces.pca", pieces);
    qor::testing::WriteWeapons(data / "guns.wep", {10, 20, 30});
    qor::testing::WriteWeapons(data / "few.wep", {10});
    qor::testing::WriteVehicles(data / "tanks.veh", "guns.wep");
    qor::testing::WriteVehicles(data / "orphans.veh", "missing.wep", "Orphan");
  }

  void Name(CQorDatabase& db) {
    db.m_soundListName = "sounds.smg";
    db.m_pieceListName = "pieces.pca";
    db.m_weaponListName = "guns.wep";
    db.m_vehicleListName = "tanks.veh";
  }

  std::vector<std::string> Asked() const {
    std::vector<std::string> texts;
    for (const auto& m : app.messages) texts.push_back(m.text);
    return texts;
  }

  // The report windows; the sound manager's own notes on missing wave files
  // are left out.
  std::vector<std::string> Reports() const {
    std::vector<std::string> texts;
    for (const auto& t : app.textWindows) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      if (t.rfind("UNDEFINED", 0) == 0) texts.push_back(t);
    }
    return texts;
  }

  FakeApp app;
  std::filesystem::path data;
};

TEST_F(Database, FiveEmptyNamesAreFiveZeroBytesAndLoadNothing) {
  CQorDatabase db;
  EXPECT_EQ(Store(db), std::vector<uint8_t>(5, 0));
  CQorDatabase back;
  Load(back, std::vector<uint8_t>(5, 0));
  EXPECT_TRUE(back.LoadLists());
  EXPECT_TRUE(app.messages.empty());
  EXPECT_TRUE(app.fileDialogs.empty());
  EXPECT_EQ(back.GetWeaponList(), nullptr);
  EXPECT_EQ(back.GetVehicleList(), nullptr);
  EXPECT_FALSE(back.ArePiecesLoaded() || back.AreSoundsLoaded());
}

TEST_F(Database, RecordIsTheFiveNamesInOrderAndDamageFailsCleanly) {
  CQorDatabase db;
  Name(db);
  db.m_fileName = "my.dbs";
  const auto bytes = Store(db);
  // Each name is a length byte and its characters: 1+8, 1+9, 1+10, 1+10 and 1+6 make 48 bytes,
  // with the database's own file name last.
  EXPECT_EQ(bytes, qor::testing::Bytes(
                       {8, "guns.wep", 9, "tanks.veh", 10, "pieces.pca", 10, "sounds.smg", 6, "my.dbs"}));
  // Tries 0 to 47 bytes. A cut between two names, such as after the 9 bytes of guns.wep, must
  // throw too: a missing name is not an empty one.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    CQorDatabase back;
    EXPECT_THROW(Load(back, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut)), qor::ArchiveError);
  }
}

TEST_F(Database, ListsLoadInOrderAndAskBeforeReplacing) {
  CQorDatabase db;
  Name(db);
  ASSERT_TRUE(db.LoadLists());
  // A fresh database asks nothing when the vehicle list names the weapon list loaded.
  EXPECT_TRUE(app.messages.empty());
  ASSERT_NE(db.GetVehicle(0), nullptr);
  EXPECT_EQ(db.GetVehicle(0)->m_name, "T-80");
  EXPECT_EQ(db.GetWeaponList()->GetSize(), 3);
  EXPECT_TRUE(db.ArePiecesLoaded() && db.AreSoundsLoaded());
  EXPECT_NE(qor::GetSoundManager(), nullptr);

  // Now the lists are already there, so the same call has to ask. No answers are queued and the
  // load still succeeds, so an unanswered question of this kind counts as Ok. Sounds and pieces
  // ask twice each, weapons and vehicles once.
  ASSERT_TRUE(db.LoadLists());
  EXPECT_EQ(Asked(),
            (std::vector<std::string>{
                "This will destroy the current sound list.",
                "You are about to change your the database Sound List.\nUndefined sounds will not be erased.",
                "This will destroy the current piece list.",
                "You are about to change the Piece Array.\nUndefined peices will not be erased.",
                "This will destroy the current weapon list.",
                "This will destroy the current vehicle list.",
            }));
  for (const auto& m : app.messages) {
    EXPECT_EQ(m.caption, "Warning!");
    EXPECT_EQ(m.buttons, MsgButtons::OkCancel);
  }
}

TEST_F(Database, RefusingAQuestionChangesNothing) {
  CQorDatabase db;
  Name(db);
  ASSERT_TRUE(db.LoadLists());
  CVehicle* before = db.GetVehicle(0);
  // One answer for each of the six questions of a repeated load, so only the last, about the
  // vehicle list, is refused. The unchanged pointer shows that the old vehicle itself stays, not a
  // fresh copy read from the file.
  app.AnswerMessages(
      {MsgResult::Ok, MsgResult::Ok, MsgResult::Ok, MsgResult::Ok, MsgResult::Ok, MsgResult::Cancel});
  EXPECT_FALSE(db.LoadLists());
  EXPECT_EQ(db.GetVehicle(0), before);
  EXPECT_EQ(db.m_vehicleListName, "tanks.veh");
  app.messages.clear();
  app.AnswerMessages({MsgResult::Cancel});
  EXPECT_FALSE(db.LoadWeaponList("few.wep"));
  EXPECT_EQ(db.GetWeaponList()->GetSize(), 3);
}

// With one weapon loaded, 0 is the only valid weapon index, so the loader cuts the vehicle to fit:
// its two weapons become one, the kill percentages shrink to the single weapon, and the turret is
// left with none.
TEST_F(Database, KeepingTheOldWeaponListDropsWeaponsBeyondIt) {
  CQorDatabase db;
  ASSERT_TRUE(db.LoadWeaponList("few.wep"));
  app.AnswerMessages({MsgResult::No});
  ASSERT_TRUE(db.LoadVehicleList("tanks.veh"));
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Do you want to reload the weapon list.");
  EXPECT_EQ(app.messages[0].caption, "Warning!");
  EXPECT_EQ(app.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(app.messages[0].icon, MsgIcon::Question);
  EXPECT_EQ(db.GetWeaponList()->GetSize(), 1);
  EXPECT_EQ(db.GetWeaponList()->m_fileName, "few.wep");
  CVehicle* tank = db.GetVehicle(0);
  ASSERT_NE(tank, nullptr);
  ASSERT_EQ(tank->m_weapons->GetSize(), 1);
  EXPECT_EQ(tank->m_weapons->GetAt(0)->m_weaponIndex, 0);
  EXPECT_EQ(tank->m_killPercentages->GetSize(), 1);
  EXPECT_EQ(static_cast<CVCapTurret*>(tank->m_capabilities->GetAt(0))->m_turretWeapons->GetSize(), 0);
  EXPECT_EQ(db.GetVehicleList()->GetWeaponListName(), "few.wep");
}

TEST_F(Database, ReloadingTheNamedWeaponListKeepsEveryWeapon) {
  CQorDatabase db;
  ASSERT_TRUE(db.LoadWeaponList("few.wep"));
  // Two questions come in turn: Yes takes up the reload, then Ok lets the loaded weapon list go.
  // With three weapons present nothing is cut, and the tank keeps both of its own.
  app.AnswerMessages({MsgResult::Yes, MsgResult::Ok});
  ASSERT_TRUE(db.LoadVehicleList("tanks.veh"));
  EXPECT_EQ(Asked(), (std::vector<std::string>{"Do you want to reload the weapon list.",
                                               "This will destroy the current weapon list."}));
  EXPECT_EQ(db.GetWeaponList()->GetSize(), 3);
  EXPECT_EQ(db.GetVehicle(0)->m_weapons->GetSize(), 2);
  EXPECT_EQ(db.m_weaponListName, "guns.wep");
}

TEST_F(Database, VehicleListWhoseWeaponListCannotLoadLeavesThePreviousOne) {
  CQorDatabase db;
  Name(db);
  ASSERT_TRUE(db.LoadLists());
  CVehicle* before = db.GetVehicle(0);
  // The answers agree to replace the vehicle list, to reload the weapon list and to drop the
  // loaded one. missing.wep then does not open, a file dialog asks for another, and with no answer
  // queued it counts as cancelled. Both old lists must survive although the user had agreed.
  app.AnswerMessages({MsgResult::Ok, MsgResult::Yes, MsgResult::Ok});
  EXPECT_FALSE(db.LoadVehicleList("orphans.veh"));
  EXPECT_EQ(db.GetVehicle(0), before);
  EXPECT_EQ(db.GetVehicle(0)->m_name, "T-80");
  EXPECT_EQ(db.GetWeaponList()->GetSize(), 3);
  ASSERT_EQ(app.fileDialogs.size(), 1u);
  EXPECT_EQ(app.fileDialogs[0].defaultExt, "wep");

  // With no weapon list at all the vehicle list is not taken either.
  CQorDatabase fresh;
  EXPECT_FALSE(fresh.LoadVehicleList("orphans.veh"));
  EXPECT_EQ(fresh.GetVehicleList(), nullptr);
  EXPECT_EQ(fresh.GetVehicle(0), nullptr);
}

TEST_F(Database, DamagedVehicleListLeavesThePreviousOne) {
  CQorDatabase db;
  Name(db);
  ASSERT_TRUE(db.LoadLists());
  auto bytes = qor::testing::ReadBytes(data / "tanks.veh");
  // The question about replacing the list is accepted by default, so the failure comes from
  // reading the halved file. It must touch neither the old vehicles nor the stored name.
  bytes.resize(bytes.size() / 2);
  qor::testing::WriteBytes(data / "broken.veh", bytes);
  EXPECT_FALSE(db.LoadVehicleList("broken.veh"));
  EXPECT_EQ(db.GetVehicle(0)->m_name, "T-80");
  EXPECT_EQ(db.m_vehicleListName, "tanks.veh");
}

TEST_F(Database, LookUpsOutsideTheListsGiveNull) {
  CQorDatabase db;
  // Without lists, index 0 is as far outside as -1, so the look-ups must cope with a missing list
  // too.
  for (int i : {-1, 0, 1}) {
    EXPECT_EQ(db.GetVehicle(i), nullptr);
    EXPECT_EQ(db.GetIFAmmo(i), nullptr);
    EXPECT_EQ(db.GetVehiclePiece(i), nullptr);
  }
  EXPECT_EQ(db.GetPieceOfVehicle(nullptr), nullptr);
  Name(db);
  ASSERT_TRUE(db.LoadLists());
  // Sizes come from the loaded lists, so the checks sit right on the limits: size - 1 is the last
  // valid index, size the first invalid one.
  const int vehicles = db.GetVehicleList()->GetSize();
  const int rounds = db.GetVehicleList()->GetIFAmmo()->GetSize();
  EXPECT_NE(db.GetVehicle(vehicles - 1), nullptr);
  EXPECT_EQ(db.GetVehicle(-1), nullptr);
  EXPECT_EQ(db.GetVehicle(vehicles), nullptr);
  EXPECT_NE(db.GetIFAmmo(rounds - 1), nullptr);
  EXPECT_EQ(db.GetIFAmmo(-1), nullptr);
  EXPECT_EQ(db.GetIFAmmo(rounds), nullptr);
  // The tank's piece is not in the (empty) piece list.
  EXPECT_EQ(db.GetVehiclePiece(0), nullptr);
  EXPECT_EQ(db.GetVehiclePiece(vehicles), nullptr);
  EXPECT_EQ(db.GetVehiclePiece(-1), nullptr);
}

TEST_F(Database, UndefinedSoundsAreShownOnceWithTheVehiclePartFirst) {
  CVehicleArray list;
  auto v = std::make_unique<CVehicle>();
  v->m_name = "T-80";
  v->m_vehicleSound = "Engine";
  list.Add(std::move(v));
  list.SetWeaponListName("guns.wep");
  qor::testing::WriteFile(data / "loud.veh", list);
  CWeaponArray weapons;
  auto gun = std::make_unique<CWeapon>();
  gun->m_name = "Gun";
  gun->m_firingSound = "Bang";
  weapons.Add(std::move(gun));
  // Replaces the fixture's guns.wep before loud.veh is loaded, because that load brings in the
  // weapon list it names.
  qor::testing::WriteFile(data / "guns.wep", weapons);

  CQorDatabase db;
  ASSERT_TRUE(db.LoadVehicleList("loud.veh"));
  EXPECT_TRUE(Reports().empty());  // nothing asks for the report yet
  // The list is empty, so Engine and Bang are both undefined; one report covers the two.
  ASSERT_TRUE(db.LoadSoundList("sounds.smg"));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0],
            "UNDEFINED SOUNDS FOUND IN VEHICLE ARRAY!\r\n\r\n"
            "The Vehicle Sound for the vehicle, T-80, is undefined\r\n\r\n"
            "UNDEFINED SOUNDS FOUND IN WEAPON ARRAY!\r\n\r\n"
            "The Weapon Sound for the weapon, Gun, is undefined\r\n\r\n");
  // No sound list was loaded before, so the question about destroying one is absent. A fresh
  // LoadLists asks neither, as it takes sounds before the vehicles and weapons.
  EXPECT_EQ(
      Asked(),
      (std::vector<std::string>{
          "You are about to change your the database Sound List.\nUndefined sounds will not be erased."}));
  EXPECT_FALSE(db.ReportUndefinedPieces());
}

}  // namespace

namespace {

std::string Text(const std::filesystem::path& p) {
  auto bytes = qor::testing::ReadBytes(p);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(Database, IndexPageAndSpecPages) {
  const auto save = data.parent_path() / "Savegame";
  qor::testing::WriteBytes(save / "vehicle_T-80.htm", {'o', 'l', 'd'});
  {
    CQorDatabase db;
    Name(db);
    ASSERT_TRUE(db.LoadLists());
    // Must show nothing: the exact list of pages checked further down has no entry for this call.
    db.ShowSpecPage(0);                 // no index page yet
    EXPECT_FALSE(db.BuildIndexPage());  // no template
    EXPECT_FALSE(db.IsIndexPageWritten());
  }
  // Destroying a database that wrote no index page deletes nothing.
  EXPECT_EQ(Text(save / "vehicle_T-80.htm"), "old");

  const std::string tmpl = "<HTML>*vehicleList*|*ammoList*|*weaponList*</HTML>";
  qor::testing::WriteBytes(data / "index.htm", std::vector<uint8_t>(tmpl.begin(), tmpl.end()));
  // Only the vehicle page has a template: the round and the weapons are
  // missing from the index.
  qor::testing::WriteBytes(data / "vehicle.htm", qor::testing::Bytes({"<HTML>*name*</HTML>"}));
  {
    // The inner block destroys the database before the last checks, because its destructor is what
    // removes the pages.
    CQorDatabase db;
    Name(db);
    ASSERT_TRUE(db.LoadLists());
    ASSERT_TRUE(db.BuildIndexPage());
    EXPECT_EQ(
        Text(save / "index.htm"),
        "<HTML><FONT FACE=\"Arial,Helvetica,Monaco\"><FONT SIZE=\"2\"><A HREF=\"vehicle_T-80.htm\">T-80</A>"
        "</FONT></FONT><BR>\r\r\n||</HTML>");
    // The old text is overwritten, so this page now belongs to the database and is deleted with
    // it.
    EXPECT_EQ(Text(save / "vehicle_T-80.htm"), "<HTML>T-80</HTML>");
    EXPECT_EQ(app.GetFolders().Current(), app.GetFolders().Data());

    // Index 0 has a page of its own; -1 and 5 lie outside the list and fall back to the index
    // page.
    for (int i : {0, -1, 5}) db.ShowSpecPage(i);
    EXPECT_EQ(app.specsPagesShown, (std::vector<std::string>{"vehicle_T-80.htm", "index.htm", "index.htm"}));
    app.GetSettings().Set("[vehicle specs in browser]", "TRUE");
    db.ShowSpecPage(0);
    ASSERT_EQ(app.addressesOpened.size(), 1u);
    EXPECT_EQ(app.addressesOpened[0], (save / "vehicle_T-80.htm").string());
  }
  EXPECT_FALSE(std::filesystem::exists(save / "index.htm"));
  EXPECT_FALSE(std::filesystem::exists(save / "vehicle_T-80.htm"));
  // The template shares its name with the written page but lies in Data, so it must not be deleted
  // with it.
  EXPECT_TRUE(std::filesystem::exists(data / "index.htm"));
}

TEST_F(Database, NoViewerShowsNothing) {
  const std::string tmpl = "<HTML>*vehicleList*</HTML>";
  qor::testing::WriteBytes(data / "index.htm", std::vector<uint8_t>(tmpl.begin(), tmpl.end()));
  app.specsViewer = false;
  CQorDatabase db;
  // Building needs only the template, not the lists. Its success also means that the silence below
  // comes from the absent viewer, not from a missing page.
  ASSERT_TRUE(db.BuildIndexPage());
  // Without rows (or lists) the placeholders stay.
  EXPECT_EQ(Text(data.parent_path() / "Savegame" / "index.htm"), tmpl);
  db.ShowSpecPage(-1);
  EXPECT_TRUE(app.specsPagesShown.empty());
  EXPECT_TRUE(app.addressesOpened.empty());
}

}  // namespace
