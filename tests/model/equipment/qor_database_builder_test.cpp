// The Database menu's list operations on a loaded database: the order of a
// save, the weapons sorted on save, and weapon and ammunition changes
// carried through every vehicle and capability.
#include <gtest/gtest.h>

#include "common/data_file.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"
#include "model/equipment/weapon_dialogs.h"
#include "tests/model/equipment/builder_fixtures.h"
#include "tests/model/equipment/database_fixture.h"

namespace {

namespace fs = std::filesystem;
using qor::MsgResult;

// Runs on a database that already holds three weapons and two vehicles. The expected numbers below
// depend on that content.
class DatabaseLists : public qor::testing::LoadedDatabase {
 protected:
  // Follows the first vehicle to its first capability and casts without a check, so it holds only
  // while the loaded data has a turret there. Being looked up on each call, it never keeps a
  // reference to a replaced list.
  CVCapTurret& Turret() {
    return static_cast<CVCapTurret&>(*db.GetVehicleList()->GetAt(0)->m_capabilities->GetAt(0));
  }
  // The weapon index of each mount in mount order, with -1 for an empty slot, so order and
  // removals can be compared in one go.
  std::vector<int> Mounts(const CVehicleWeaponArray& mounts) {
    std::vector<int> indexes;
    for (const auto& m : mounts.Elements()) indexes.push_back(m ? m->m_weaponIndex : -1);
    return indexes;
  }
};

// Collects the names of data files in the order they are written, for as long as it lives.
struct WriteRecorder {
  WriteRecorder() {
    qor::SetDataFileWriteObserver([this](const std::string& name) { written.push_back(name); });
  }
  // The observer holds a pointer to this object, so it must be removed before the object goes, or
  // the next write would call into a dead one.
  ~WriteRecorder() { qor::SetDataFileWriteObserver(nullptr); }
  std::vector<std::string> written;
};

TEST_F(DatabaseLists, SaveWritesEveryLoadedListInOrderThenTheRecordNamingThem) {
  ASSERT_TRUE(db.LoadSoundList("sounds.smg"));
  ASSERT_TRUE(db.LoadPieceList("pieces.pca"));
  db.GetPieceList()->SetFileName("pieces.pca");
  // Created after the loads, just before the save, so it records that save alone.
  WriteRecorder recorder;
  ASSERT_TRUE(db.SaveAs("army.dbs"));
  // The weapon list goes out with the vehicle list and once more on its own.
  EXPECT_EQ(recorder.written, (std::vector<std::string>{"guns.wep", "tanks.veh", "guns.wep", "sounds.smg",
                                                        "pieces.pca", "army.dbs"}));
  // A second database starts from the record alone, which proves that the list names were stored
  // in it and not merely held in memory.
  CQorDatabase back;
  ASSERT_TRUE(back.LoadByName("army.dbs"));
  EXPECT_EQ(back.m_weaponListName, "guns.wep");
  EXPECT_EQ(back.m_vehicleListName, "tanks.veh");
  EXPECT_EQ(back.m_soundListName, "sounds.smg");
  EXPECT_EQ(back.m_pieceListName, "pieces.pca");
}

TEST_F(DatabaseLists, ANewPieceListIsNotSavedAndTheOldNameStays) {
  ASSERT_TRUE(db.LoadPieceList("pieces.pca"));
  // The new list replaces the loaded one in memory, but the database still refers to "pieces.pca",
  // and that file must not be overwritten with the new list.
  ASSERT_TRUE(db.NewPieceList());
  WriteRecorder recorder;
  ASSERT_TRUE(db.SaveAs("army.dbs"));
  // The record itself is still written, and still last.
  EXPECT_EQ(recorder.written.back(), "army.dbs");
  EXPECT_EQ(std::count(recorder.written.begin(), recorder.written.end(), "pieces.pca"), 0);
  EXPECT_EQ(db.m_pieceListName, "pieces.pca");
}

TEST_F(DatabaseLists, SavedVehicleWeaponsAreSortedByPenetrationTiesInOrder) {
  // Weapons 0, 1, 2 have penetrations 30, 10, 20; a second mount of weapon 1
  // ties with the first.
  CVehicle* tank = db.GetVehicleList()->GetAt(0);
  tank->m_weapons->Add(qor::testing::MountOf(1));
  tank->m_weapons->Add(qor::testing::MountOf(1));
  // Mount 3 is the later of the two equal ones. Its ammunition of 77 is the only way to tell them
  // apart after sorting.
  tank->m_weapons->GetAt(3)->m_ammunition = 77;
  ASSERT_EQ(Mounts(*tank->m_weapons), (std::vector<int>{0, 2, 1, 1}));
  ASSERT_TRUE(db.SaveVehicleList());
  // The order is checked in a list read back from the file, since sorting belongs to the save.
  // Penetrations 10, 10, 20, 30 give the weapon order 1, 1, 2, 0.
  CVehicleArray back;
  std::string name = "tanks.veh";
  ASSERT_TRUE(back.LoadFile(name));
  const CVehicleWeaponArray& mounts = *back.GetAt(0)->m_weapons;
  EXPECT_EQ(Mounts(mounts), (std::vector<int>{1, 1, 2, 0}));
  EXPECT_NE(mounts.GetAt(0)->m_ammunition, 77) << "the earlier of the two equal mounts stays first";
  EXPECT_EQ(mounts.GetAt(1)->m_ammunition, 77);
}

TEST_F(DatabaseLists, DeletingAWeaponRenumbersEveryReferenceAndDropsItsKillEntries) {
  // The answer is the index of the weapon to delete. Choosing the middle one shows all three
  // effects: index 0 stays, 1 disappears and 2 becomes 1.
  app.AnswerChoices({1});
  ASSERT_TRUE(db.DeleteWeapon());
  EXPECT_EQ(db.GetWeaponList()->GetSize(), 2);
  const CVehicle* tank = db.GetVehicleList()->GetAt(0);
  EXPECT_EQ(Mounts(*tank->m_weapons), (std::vector<int>{0, 1})) << "weapon 2 became 1";
  EXPECT_EQ(Mounts(*Turret().m_turretWeapons), std::vector<int>{}) << "the deleted weapon's mount left";
  ASSERT_EQ(tank->m_killPercentages->GetSize(), 2);
  CWeaponPercentages entry;
  ASSERT_TRUE(tank->m_killPercentages->GetValues(1, entry));
  EXPECT_EQ(entry.m_front, 2) << "weapon 2's entry moved up";
  // The turret's own table had entries for weapons 0 and 1 only, so one is left. Each kill list
  // shrinks by the deleted entry, whatever its length.
  EXPECT_EQ(Turret().m_killTable->GetSize(), 1);
  const CVehicle* bmp = db.GetVehicleList()->GetAt(1);
  EXPECT_EQ(Mounts(*bmp->m_weapons), std::vector<int>{});
  EXPECT_EQ(bmp->m_killPercentages->GetSize(), 2);
}

// Vehicles refer to weapons by index. With no vehicle list loaded those references cannot be
// renumbered, so the user has to agree first, and No leaves the weapons as they were.
TEST_F(DatabaseLists, DeletingWithoutAVehicleListAsksFirst) {
  CQorDatabase alone;
  ASSERT_TRUE(alone.LoadWeaponList("guns.wep"));
  app.AnswerMessages({MsgResult::No});
  EXPECT_FALSE(alone.DeleteWeapon());
  EXPECT_EQ(alone.GetWeaponList()->GetSize(), 3);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the message.
  EXPECT_EQ(app.messages.back().text.rfind("If any vehicle lists are based on this weapon list", 0), 0u);
}

TEST_F(DatabaseLists, AddingAWeaponPadsEveryKillList) {
  app.AnswerDialogs({qor::testing::TypeAndOk({{CWeaponDataDialog::kName, "W3"}})});
  ASSERT_TRUE(db.AddWeapon());
  EXPECT_EQ(db.GetWeaponList()->GetSize(), 4);
  for (int v = 0; v < 2; ++v) EXPECT_EQ(db.GetVehicleList()->GetAt(v)->m_killPercentages->GetSize(), 4) << v;
  // The turret's table goes from 2 entries to 4, so padding fills a short list up to the number of
  // weapons and does not just add one entry.
  EXPECT_EQ(Turret().m_killTable->GetSize(), 4);
}

TEST_F(DatabaseLists, ACancelledAddOnNoListDropsTheListItMade) {
  CQorDatabase fresh;
  app.AnswerDialogs({qor::testing::JustCancel()});
  // With no weapon list the command makes one before showing the dialog. A cancel must undo that
  // too, or the database would count as having weapons loaded.
  EXPECT_FALSE(fresh.AddWeapon());
  EXPECT_FALSE(fresh.AreWeaponsLoaded());
}

TEST_F(DatabaseLists, DeletingIFAmmoRenumbersTheIndirectFireEntries) {
  auto second = std::make_unique<CIFAmmo>();
  second->m_name = "Smoke";
  db.GetVehicleList()->GetIFAmmo()->Add(std::move(second));
  // The indirect fire sits two levels down, in a turret on the turret, so renumbering has to
  // descend through nested capabilities.
  auto& inner = static_cast<CVCapTurret&>(*Turret().m_capabilities->GetAt(0));
  auto& fire = static_cast<CVCapIndirectFire&>(*inner.m_capabilities->GetAt(0));
  // Refers to the second ammunition, with 12 rounds as a mark to recognise it by once its index
  // has changed.
  fire.m_ifAmmo.push_back(std::make_unique<AmmoEntry>(AmmoEntry{1, 12}));
  app.AnswerChoices({0});
  ASSERT_TRUE(db.DeleteIFAmmo());
  ASSERT_EQ(fire.m_ifAmmo.size(), 1u);
  EXPECT_EQ(fire.m_ifAmmo[0]->index, 0) << "Smoke moved to 0";
  EXPECT_EQ(fire.m_ifAmmo[0]->number, 12);
}

TEST_F(DatabaseLists, NewWeaponListQuestionsAndTheirAnswers) {
  // No to the first question ends the command at once: the second is never asked and the weapons
  // stay.
  app.AnswerMessages({MsgResult::No});
  EXPECT_FALSE(db.NewWeaponList());
  EXPECT_EQ(db.GetWeaponList()->GetSize(), 3);
  EXPECT_EQ(
      Texts(),
      (std::vector<std::string>{"All of the vehicle weapons will be erased.\nDo you want to continue?"}));
  // Texts gathers the recorded messages, so the first attempt's question is cleared before the
  // second.
  app.messages.clear();
  // No answer is scripted now, and both questions then get one that lets the command go on. The
  // vehicles' mounts are emptied with the weapons because their indexes would refer to nothing.
  ASSERT_TRUE(db.NewWeaponList());
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"All of the vehicle weapons will be erased.\nDo you want to continue?",
                                      "This will erase the current list.  Are you sure?"}));
  EXPECT_EQ(db.GetWeaponList()->GetSize(), 0);
  EXPECT_EQ(Mounts(*db.GetVehicleList()->GetAt(0)->m_weapons), std::vector<int>{});
}

TEST_F(DatabaseLists, ACancelledCopyLeavesTheVehicleList) {
  // The choice picks vehicle 1 as the one to copy and the cancel comes in the dialog after it, so
  // a copy must not stay in the list by then.
  app.AnswerChoices({1});
  app.AnswerDialogs({qor::testing::JustCancel()});
  EXPECT_FALSE(db.CopyVehicle());
  EXPECT_EQ(db.GetVehicleList()->GetSize(), 2);
}

}  // namespace
