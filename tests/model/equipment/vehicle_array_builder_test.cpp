// The builder's vehicle list operations, with the vehicle editor scripted:
// delete with its replacement, append with weapon and ammunition lists,
// copies between vehicles and the blanket kill-percentage change.
#include <gtest/gtest.h>

#include <functional>

#include "common/dialogs/entry_dialogs.h"
#include "model/equipment/if_ammo_array.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/vehicle_editors.h"
#include "tests/model/equipment/builder_fixtures.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

using qor::testing::NamedWeapon;
using qor::testing::TypeAndOk;
using qor::testing::WasAsked;

// The Vehicle Data editor, scripted: each edit runs the next step (Cancel
// when none is left) and is counted.
class VehicleEditorApp : public qor::testing::FakeApp {
 public:
  int edits = 0;
  std::vector<std::string> namesSeen;
  std::vector<std::function<bool(CVehicle&)>> steps;

 private:
  bool Edit(CVehicle& vehicle, const std::vector<std::string>& weaponNames) {
    ++edits;
    // Overwritten by each edit, so a test sees the weapon names of the latest edit only.
    namesSeen = weaponNames;
    if (steps.empty()) return false;
    // Taken by value, since the erase below destroys the stored function before it is called.
    auto step = steps.front();
    steps.erase(steps.begin());
    return step(vehicle);
  }
  // Declared after the fields its lambda reaches through this, so it is destroyed before them and
  // the editor cannot run on dead members.
  qor::ScopedVehicleEditors m_editors{
      {[this](CVehicle& v, const std::vector<std::string>& names, CQorDatabase*) { return Edit(v, names); },
       nullptr}};
};

// Makes one mount for each weapon index, in the order given; duplicates and indexes beyond any
// list are taken as they are.
std::unique_ptr<CVehicle> Vehicle(const std::string& name, std::vector<int> mounts = {}) {
  auto v = std::make_unique<CVehicle>();
  v->m_name = name;
  for (int index : mounts) {
    auto w = std::make_unique<CVehicleWeapon>();
    w->m_weaponIndex = index;
    v->m_weapons->Add(std::move(w));
  }
  return v;
}

std::vector<int> MountIndexes(const CVehicleWeaponArray& mounts) {
  std::vector<int> out;
  for (const auto& m : mounts) out.push_back(m->m_weaponIndex);
  return out;
}

// Flattens the entries to pairs of index and number in list order, so one comparison covers
// renumbering, removal and order together.
std::vector<std::pair<int, int>> Entries(const qor::AmmoEntryList& entries) {
  std::vector<std::pair<int, int>> out;
  for (const auto& e : entries) out.emplace_back(e->index, e->number);
  return out;
}

// Reads the front value of each row. A row without values gives -1, which keeps it apart from a
// padded row, whose front is 0.
std::vector<int> Fronts(const CKillPercentageArray& kills) {
  std::vector<int> out;
  for (int i = 0; i < kills.GetSize(); ++i) {
    CWeaponPercentages v;
    out.push_back(kills.GetValues(i, v) ? v.m_front : -1);
  }
  return out;
}

CVehicleArray ListOf(std::initializer_list<const char*> names) {
  CVehicleArray list;
  for (const char* name : names) list.Add(Vehicle(name));
  return list;
}

// The expected results of one DeleteVehicle call. A value of -99 means no vehicle, and replacement
// counts in the list as it will be after the removal: deleting 0 of A, B, C in favour of 2 gives
// 1, because C moves up one place.
struct DeleteCase {
  const char* what;
  std::vector<const char*> names;
  std::vector<int> choices;  // the vehicle, then the replacement
  qor::MsgResult warning;
  int removed;
  int replacement;
  bool asksReplacement;
};

TEST(VehicleListDelete, GivesTheVehicleToRemoveAndItsReplacementAsNumberedAfterwards) {
  const DeleteCase cases[] = {
      {"one vehicle asks no replacement", {"A"}, {0}, qor::MsgResult::Yes, 0, -99, false},
      {"itself as replacement", {"A", "B", "C"}, {1, 1}, qor::MsgResult::Yes, 1, -99, true},
      {"a vehicle behind it moves up", {"A", "B", "C"}, {0, 2}, qor::MsgResult::Yes, 0, 1, true},
      {"a vehicle before it keeps its index", {"A", "B", "C"}, {2, 0}, qor::MsgResult::Yes, 2, 0, true},
      {"No at the warning", {"A", "B"}, {0, 1}, qor::MsgResult::No, -99, -99, false},
      {"Cancel at the replacement", {"A", "B"}, {0, -1}, qor::MsgResult::Yes, -99, -99, true},
      {"Cancel at the vehicle", {"A", "B"}, {-1}, qor::MsgResult::Yes, -99, -99, false},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.what);
    qor::testing::FakeApp app;
    CVehicleArray list;
    for (const char* name : c.names) list.Add(Vehicle(name));
    for (int choice : c.choices) app.AnswerChoices({choice});
    app.AnswerMessages({c.warning});
    int carrier = -1;
    // Starts at a value that no case expects, so a case passes only when the call itself writes
    // the replacement, also on Cancel.
    int replacement = 7;
    EXPECT_EQ(list.DeleteVehicle(carrier, replacement), c.removed);
    EXPECT_EQ(replacement, c.replacement);
    EXPECT_EQ(list.GetSize(), static_cast<int>(c.names.size())) << "the caller removes it";
    EXPECT_EQ(WasAsked(app, "Replace deleted vehicles with what vehicle?"), c.asksReplacement);
  }
}

TEST(VehicleListDelete, MarksVehiclesThatCarryOrDismountOthers) {
  for (bool carries : {false, true}) {
    qor::testing::FakeApp app;
    CVehicleArray list = ListOf({"Truck"});
    if (carries) list.GetAt(0)->m_capabilities->Add(std::make_unique<CVCapPersonnelCarrier>());
    // One choice is enough, because a list of one vehicle asks for no replacement.
    app.AnswerChoices({0});
    // Starts at -1, so both the 0 and the 1 checked below must have been written by the call.
    int carrier = -1;
    int replacement = 0;
    ASSERT_EQ(list.DeleteVehicle(carrier, replacement), 0);
    EXPECT_EQ(carrier, carries ? 1 : 0);
  }
}

// Three current weapons; the incoming list's five are all new.
class AppendTest : public ::testing::Test {
 protected:
  // The tank refers to weapons in five places: its mounts, its kill table, the turret's mounts,
  // the turret's kill table and the ammunition carrier's entries. A weapon merge has to renumber
  // them all by the same mapping, and the tests read each place back.
  void SetUp() override {
    for (const char* name : {"A", "B", "C"}) current.Add(NamedWeapon(name));
    for (const char* name : {"D", "E", "F", "G", "H"}) incomingWeapons.Add(NamedWeapon(name));
    auto v = Vehicle("Tank", {0, 3});
    // The front value carries the row's old weapon index, 10 to 14 here and 50 to 54 in the
    // turret's table, so a reordered table shows where each row came from.
    for (int i = 0; i < 5; ++i)
      v->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(10 + i, 0, 0, 0, 0));
    auto turret = std::make_unique<CVCapTurret>();
    for (int index : {0, 4}) {
      auto w = std::make_unique<CVehicleWeapon>();
      w->m_weaponIndex = index;
      turret->m_turretWeapons->Add(std::move(w));
    }
    for (int i = 0; i < 5; ++i)
      turret->m_killTable->Add(std::make_unique<CWeaponPercentages>(50 + i, 0, 0, 0, 0));
    v->m_capabilities->Add(std::move(turret));
    auto carrier = std::make_unique<CVCapDFAmmoCarrier>();
    carrier->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 10}));
    carrier->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{4, 5}));
    v->m_capabilities->Add(std::move(carrier));
    incoming.Add(std::move(v));
  }
  // The casts here and in Carrier are unchecked and rely on the order in which SetUp adds the
  // capabilities: turret first, carrier second. Adding another one before them would make both
  // read the wrong type.
  const CVCapTurret& Turret(const CVehicle& v) {
    return static_cast<const CVCapTurret&>(*v.m_capabilities->GetAt(0));
  }
  const CVCapDFAmmoCarrier& Carrier(const CVehicle& v) {
    return static_cast<const CVCapDFAmmoCarrier&>(*v.m_capabilities->GetAt(1));
  }

  // Members are built in order and destroyed in reverse, so the fake application is there for the
  // whole life of the lists.
  qor::testing::FakeApp app;
  CWeaponArray current;
  CWeaponArray incomingWeapons;
  CVehicleArray incoming;
};

TEST_F(AppendTest, NewWeaponsAreAppendedAndEveryReferenceNamesThem) {
  CVehicleArray list = ListOf({"Jeep"});
  // With A, B and C in place, each incoming index grows by 3: mounts 0 and 3 become 3 and 6,
  // turret mounts 0 and 4 become 3 and 7. The kill tables get three zero rows in front, since the
  // tank came without values for A, B and C.
  list.AppendVehicleList(incoming, &current, &incomingWeapons, true);
  ASSERT_EQ(current.GetSize(), 8);
  EXPECT_EQ(current.GetAt(3)->m_name, "D");
  ASSERT_EQ(list.GetSize(), 2);
  const CVehicle& tank = *list.GetAt(1);
  // Incoming weapon 0 is D at 3 now, even though incoming weapon 3 (G) is
  // appended too.
  EXPECT_EQ(MountIndexes(*tank.m_weapons), (std::vector<int>{3, 6}));
  EXPECT_EQ(Fronts(*tank.m_killPercentages), (std::vector<int>{0, 0, 0, 10, 11, 12, 13, 14}));
  EXPECT_EQ(MountIndexes(*Turret(tank).m_turretWeapons), (std::vector<int>{3, 7}));
  EXPECT_EQ(Fronts(*Turret(tank).m_killTable), (std::vector<int>{0, 0, 0, 50, 51, 52, 53, 54}));
  EXPECT_EQ(Entries(Carrier(tank).m_entries), (std::vector<std::pair<int, int>>{{3, 10}, {7, 5}}));
  // The vehicle already in the list is filled up to the grown weapon list.
  EXPECT_EQ(list.GetAt(0)->m_killPercentages->GetSize(), 8);
}

// With E ignored, incoming weapons 0 to 4 map to 3, 1, 4, 5 and 6. The mounts on 0 and 3 therefore
// become 3 and 5, and E's row with front 11 lands in row 1, while rows 0 and 2 are zero because
// nothing incoming matches A or C.
TEST_F(AppendTest, AnIgnoredWeaponMapsToTheExistingOneWithItsKillEntry) {
  incomingWeapons.GetAt(1)->SetName("B");  // E clashes with B: ignored
  // One answer is enough, as E renamed to B is the only clash.
  app.AnswerMessages({qor::MsgResult::Yes});
  incoming.MergeWeaponLists(current, incomingWeapons);
  ASSERT_EQ(current.GetSize(), 7);
  const CVehicle& tank = *incoming.GetAt(0);
  // B keeps incoming E's entry; D, F, G, H follow in append order.
  EXPECT_EQ(Fronts(*tank.m_killPercentages), (std::vector<int>{0, 11, 0, 10, 12, 13, 14}));
  EXPECT_EQ(MountIndexes(*tank.m_weapons), (std::vector<int>{3, 5}));
  EXPECT_TRUE(WasAsked(app, "The weapon B already exists.  Do you want to ignore this weapon?"));
}

// When the name is cancelled, weapon 0 is not appended and the other four map to 3, 4, 5 and 6.
// The mount on 3 becomes 5, and the turret mount and the carrier entry on 4 become 6. Whatever
// referred to weapon 0 is removed, including its kill row with front 10, because no index is left
// for it to name.
TEST_F(AppendTest, AWeaponWithoutANameIsAppendedUnderTheNameGivenOrItsMountsGo) {
  for (bool named : {true, false}) {
    SCOPED_TRACE(named ? "named" : "cancelled");
    // Both passes work on copies, since a merge changes both the current weapons and the incoming
    // vehicles, and the second pass needs them as SetUp made them.
    CWeaponArray here(current);
    CWeaponArray there(incomingWeapons);
    there.GetAt(0)->SetName("");
    CVehicleArray in(incoming);
    if (named) {
      app.AnswerText({std::string("Z")});
    } else {
      // An answer without a value is Cancel, which differs from an empty text.
      app.AnswerText({std::nullopt});
    }
    in.MergeWeaponLists(here, there);
    const CVehicle& tank = *in.GetAt(0);
    if (named) {
      EXPECT_EQ(here.GetAt(3)->m_name, "Z");
      EXPECT_EQ(MountIndexes(*tank.m_weapons), (std::vector<int>{3, 6}));
    } else {
      EXPECT_EQ(here.GetSize(), 7);
      EXPECT_EQ(MountIndexes(*tank.m_weapons), (std::vector<int>{5}));
      EXPECT_EQ(MountIndexes(*Turret(tank).m_turretWeapons), (std::vector<int>{6}));
      EXPECT_EQ(Entries(Carrier(tank).m_entries), (std::vector<std::pair<int, int>>{{6, 5}}));
      EXPECT_EQ(Fronts(*tank.m_killPercentages), (std::vector<int>{0, 0, 0, 11, 12, 13, 14}));
    }
  }
}

// The caliber is the same for each round, so rounds in these tests differ by name and munition
// type alone.
std::unique_ptr<CIFAmmo> Round(const char* name, int munition) {
  auto a = std::make_unique<CIFAmmo>();
  a->m_name = name;
  a->m_caliberName = "155";
  a->m_munitionType = munition;
  return a;
}

// Incoming Smoke goes from 0 to 1, as it is appended after HE, and incoming HE goes from 1 to the
// existing 0. The two indexes change places, so each entry must be mapped once from its old index:
// changing all 0 to 1 and then all 1 to 0 would leave both entries at 0.
TEST(VehicleListAppend, IncomingAmmunitionIsMergedByDisplayNameAndEntriesRenumbered) {
  qor::testing::FakeApp app;
  CVehicleArray list;
  list.GetIFAmmo()->Add(Round("HE", qor::kMunitionHE));
  CVehicleArray incoming;
  incoming.GetIFAmmo()->Add(Round("Smoke", qor::kMunitionSmoke));
  incoming.GetIFAmmo()->Add(Round("HE", qor::kMunitionHE));
  auto gun = Vehicle("Gun");
  auto fire = std::make_unique<CVCapMovingIndirectFire>();
  fire->m_ifAmmo.push_back(std::make_unique<AmmoEntry>(AmmoEntry{0, 10}));
  fire->m_ifAmmo.push_back(std::make_unique<AmmoEntry>(AmmoEntry{1, 20}));
  gun->m_capabilities->Add(std::move(fire));
  auto carrier = std::make_unique<CVCapIFAmmoCarrier>();
  carrier->m_entries.push_back(std::make_unique<AmmoEntry>(AmmoEntry{1, 30}));
  gun->m_capabilities->Add(std::move(carrier));
  incoming.Add(std::move(gun));

  // No weapon lists are given, so ammunition is merged and renumbered without any weapon merge.
  list.AppendVehicleList(incoming, nullptr, nullptr, false);
  ASSERT_EQ(list.GetIFAmmo()->GetSize(), 2);
  EXPECT_EQ(list.GetIFAmmo()->GetAt(1)->m_name, "Smoke");
  const CVehicle& gunHere = *list.GetAt(0);
  EXPECT_EQ(Entries(static_cast<CVCapIndirectFire&>(*gunHere.m_capabilities->GetAt(0)).m_ifAmmo),
            (std::vector<std::pair<int, int>>{{1, 10}, {0, 20}}));
  EXPECT_EQ(Entries(static_cast<CVCapIFAmmoCarrier&>(*gunHere.m_capabilities->GetAt(1)).m_entries),
            (std::vector<std::pair<int, int>>{{0, 30}}));
}

TEST(VehicleListMerge, ATakenNameIsIgnoredOrReplacedByTheNameGiven) {
  qor::testing::FakeApp app;
  CVehicleArray list = ListOf({"Tank"});
  const CVehicleArray source = ListOf({"Tank", "Tank"});
  // The source holds Tank twice. Yes drops the first; No to the second leads to the question for a
  // name, which is answered on the next line.
  app.AnswerMessages({qor::MsgResult::Yes, qor::MsgResult::No});
  app.AnswerText({std::string("Tank 2")});
  list.MergeVehicleList(source);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.GetAt(1)->m_name, "Tank 2");
  EXPECT_TRUE(WasAsked(app, "The vehicle Tank already exists.  Do you wish to ignore this vehicle?"));
}

TEST(VehicleListCopies, CopySpecsKeepsTheDestinationsNameWeaponsAndCapabilities) {
  VehicleEditorApp app;
  CQorDatabase db;
  CVehicleArray list = ListOf({"Source", "Target"});
  CVehicle& source = *list.GetAt(0);
  source.m_speed = 12.5f;
  source.m_bosFlags = 0x21;
  source.m_helpPicture = "tank.jpg";
  source.m_reserved = 7;
  source.m_heEffect = 40;
  source.m_killPercentages->Add(std::make_unique<CWeaponPercentages>(90, 1, 2, 3, 4));
  // The source has a capability and the target a mount, so the checks below can tell both faults
  // apart: a turret that came across and a mount that was lost.
  source.m_capabilities->Add(std::make_unique<CVCapTurret>());
  CVehicle& target = *list.GetAt(1);
  target.m_weapons->Add(std::make_unique<CVehicleWeapon>());
  // The same vehicle twice is refused and the second chooser comes again.
  app.AnswerChoices({0, 0, 1});
  // The editor is cancelled here, yet CopySpecs returns true and the copied values stay: the copy
  // is done before the editor opens and Cancel does not undo it.
  app.steps.push_back([](CVehicle&) { return false; });
  EXPECT_TRUE(list.CopySpecs(nullptr, &db));
  EXPECT_TRUE(WasAsked(app, "You must specify a different vehicle to paste stats to"));
  EXPECT_EQ(app.edits, 1) << "the destination is opened in its editor";
  const CVehicle& copied = *list.GetAt(1);
  EXPECT_EQ(copied.m_name, "Target");
  EXPECT_EQ(copied.m_weapons->GetSize(), 1);
  EXPECT_EQ(copied.m_capabilities->GetSize(), 0);
  EXPECT_EQ(copied.m_speed, 12.5f);
  EXPECT_EQ(copied.m_bosFlags, 0x21);
  EXPECT_EQ(copied.m_helpPicture, "tank.jpg");
  EXPECT_EQ(copied.m_reserved, 7);
  EXPECT_EQ(copied.m_heEffect, 40);
  EXPECT_EQ(Fronts(*copied.m_killPercentages), (std::vector<int>{90}));
}

TEST(VehicleListCopies, CopyKillValuesTakesTheKillListAndEffectsOnly) {
  qor::testing::FakeApp app;
  CVehicleArray list = ListOf({"Source", "Target"});
  list.GetAt(0)->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(70, 0, 0, 0, 0));
  list.GetAt(0)->m_pgmEffect = 33;
  // The speed is the control value: it must not come across, so the target is still at 0
  // afterwards.
  list.GetAt(0)->m_speed = 9;
  app.AnswerChoices({0, 1});
  ASSERT_TRUE(list.CopyKillValues());
  EXPECT_EQ(Fronts(*list.GetAt(1)->m_killPercentages), (std::vector<int>{70}));
  EXPECT_EQ(list.GetAt(1)->m_pgmEffect, 33);
  EXPECT_EQ(list.GetAt(1)->m_speed, 0.0f);
  // A deep copy: changing the source later leaves the target's alone.
  list.GetAt(0)->m_killPercentages->GetAt(0)->m_front = 1;
  EXPECT_EQ(Fronts(*list.GetAt(1)->m_killPercentages), (std::vector<int>{70}));
}

// The change is added to all five sides and capped at 100: with 20, a front of 90 stops at 100
// instead of 110, 50 becomes 70 and the sides at 0 become 20. An entry whose sides are all 0 is
// left alone, so a zero side rises only where another side is above 0.
TEST(VehicleListKills, ChangeWeaponPKAddsToEveryVehiclesEntryWithinBounds) {
  qor::testing::FakeApp app;
  CVehicleArray list = ListOf({"A", "B", "C"});
  list.GetAt(0)->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(90, 50, 0, 0, 0));
  list.GetAt(1)->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(0, 0, 0, 0, 0));
  app.AnswerDialogs({TypeAndOk({{CEnterNumberDialog::kValue, "20"}})});
  ASSERT_TRUE(list.ChangeWeaponPK(0));
  const CWeaponPercentages* changed = list.GetAt(0)->m_killPercentages->GetAt(0);
  EXPECT_EQ((std::vector<int>{changed->m_front, changed->m_back, changed->m_right, changed->m_left,
                              changed->m_top}),
            (std::vector<int>{100, 70, 20, 20, 20}));
  EXPECT_TRUE(list.GetAt(1)->m_killPercentages->GetAt(0)->IsAllZero()) << "a weapon that cannot kill";
  EXPECT_EQ(list.GetAt(2)->m_killPercentages->GetSize(), 0) << "no entry, none made";
  // A change of 0 and Cancel change nothing.
  app.AnswerDialogs({TypeAndOk({{CEnterNumberDialog::kValue, "0"}})});
  EXPECT_FALSE(list.ChangeWeaponPK(0));
  // No answer is queued for this call, so its dialog ends as Cancel.
  EXPECT_FALSE(list.ChangeWeaponPK(0));
  EXPECT_EQ(changed->m_front, 100);
}

// The first edit is accepted with a name that vehicle 0 holds, so the editor opens again, and
// there it is cancelled. Name and speed must both return to what they were before the first edit;
// a state saved before the second edit would already hold Tank and 99.
TEST(VehicleListEdit, ACancelledEditAfterARefusedNameRestoresTheVehicle) {
  VehicleEditorApp app;
  CQorDatabase db;
  CVehicleArray list = ListOf({"Tank", "Truck"});
  list.GetAt(1)->m_speed = 4;
  app.steps.push_back([](CVehicle& v) {
    v.m_name = "Tank";
    v.m_speed = 99;
    return true;
  });
  app.steps.push_back([](CVehicle&) { return false; });
  EXPECT_FALSE(list.EditWithNameCheck(1, {}, &db));
  EXPECT_TRUE(WasAsked(app, "This vehicle name has been used."));
  EXPECT_EQ(list.GetAt(1)->m_name, "Truck");
  EXPECT_EQ(list.GetAt(1)->m_speed, 4.0f);
  // Its own name is accepted at once.
  app.steps.push_back([](CVehicle& v) {
    v.m_speed = 5;
    return true;
  });
  // Truck is in the list as the edited vehicle itself, so the name check has to pass over index 1,
  // or no vehicle could be saved without renaming it.
  EXPECT_TRUE(list.EditWithNameCheck(1, {}, &db));
  EXPECT_EQ(list.GetAt(1)->m_speed, 5.0f);
}

TEST(VehicleListEdit, AddAppendsOnlyUnderAFreeNameWithTheKillTemplate) {
  VehicleEditorApp app;
  CQorDatabase db;
  CVehicleArray list = ListOf({"Tank"});
  CKillPercentageArray pads;
  // Two rows, one for each of the weapons A and B passed below; the new vehicle takes its kill
  // table from here.
  pads.PadTo(2);
  for (const char* name : {"", "Tank", "Jeep"}) {
    // The name is captured by value because the step runs after the loop has ended. Only the
    // pointer is copied, which is enough for a string literal.
    app.steps.push_back([name](CVehicle& v) {
      v.m_name = name;
      return true;
    });
  }
  ASSERT_TRUE(list.AddVehicle({"A", "B"}, &db, pads));
  // The empty name and the taken name each send the vehicle back to the editor, so the third edit
  // is the first that can be accepted.
  EXPECT_EQ(app.edits, 3);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.GetAt(1)->m_name, "Jeep");
  EXPECT_EQ(list.GetAt(1)->m_killPercentages->GetSize(), 2);
  EXPECT_EQ(app.namesSeen, (std::vector<std::string>{"A", "B"}));
  // All steps are used up, so the editor answers Cancel.
  EXPECT_FALSE(list.AddVehicle({}, &db, pads)) << "cancelled";
  EXPECT_EQ(list.GetSize(), 2);
}

// Deleting weapon 2 removes both mounts on it, the first and the last, lowers 5 to 4 and leaves 1
// as it is. Row 2 goes from the kill table, so the fronts, which equal the old indexes, skip 2.
// Copying weapon 1 then adds a copy of its row at the end, where the copied weapon would stand.
TEST(VehicleListWeapons, ADeletedWeaponLeavesMountsAndKillEntriesAndLowersLaterOnes) {
  qor::testing::FakeApp app;
  CVehicleArray list;
  list.Add(Vehicle("Tank", {2, 5, 1, 2}));
  for (int i = 0; i < 6; ++i)
    list.GetAt(0)->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(i, 0, 0, 0, 0));
  list.OnWeaponDeleted(2);
  EXPECT_EQ(MountIndexes(*list.GetAt(0)->m_weapons), (std::vector<int>{4, 1}));
  EXPECT_EQ(Fronts(*list.GetAt(0)->m_killPercentages), (std::vector<int>{0, 1, 3, 4, 5}));
  list.OnWeaponCopied(1);
  EXPECT_EQ(Fronts(*list.GetAt(0)->m_killPercentages), (std::vector<int>{0, 1, 3, 4, 5, 1}));
}

TEST(VehicleListSounds, OnlyAVehicleSoundIsCleared) {
  qor::testing::FakeApp app;
  CVehicleArray list = ListOf({"Tank"});
  list.GetAt(0)->m_vehicleSound = "engine";
  // Both fields hold the same name, so a single matching call has to clear them both.
  list.GetAt(0)->m_destroyedSound = "engine";
  list.ClearSound(2, "engine");
  EXPECT_EQ(list.GetAt(0)->m_vehicleSound, "engine");
  list.ClearSound(4, "Engine");
  EXPECT_EQ(list.GetAt(0)->m_vehicleSound, "engine") << "names compare exactly";
  list.ClearSound(4, "engine");
  EXPECT_EQ(list.GetAt(0)->m_vehicleSound, "");
  EXPECT_EQ(list.GetAt(0)->m_destroyedSound, "");
}

TEST(VehicleListCopies, ACopiedListStoresTheSameBytes) {
  qor::testing::FakeApp app;
  CVehicleArray list = ListOf({"Tank", "Gun"});
  list.GetIFAmmo()->Add(Round("HE", qor::kMunitionHE));
  list.GetAt(0)->m_killPercentages->Add(std::make_unique<CWeaponPercentages>(1, 2, 3, 4, 5));
  // An entry may be null, and the copy has to keep it as a row of its own, or later rows would
  // move to another weapon's index.
  list.GetAt(0)->m_killPercentages->Add(nullptr);
  list.GetAt(1)->m_capabilities->Add(std::make_unique<CVCapTurret>());
  list.GetAt(1)->m_reserved = 3;
  list.SetFileName("a.veh");
  list.SetWeaponListName("a.wep");
  CVehicleArray copy(list);
  // Comparing stored bytes covers whatever Serialize writes. A new stored field is tested here
  // only if the list above gives it a value other than its default, since otherwise a copy that
  // forgets it stores the same bytes.
  EXPECT_EQ(qor::testing::Store(copy), qor::testing::Store(list));
  EXPECT_EQ(copy.GetFileName(), "a.veh");
  EXPECT_EQ(list.GetCsvRow(0, 0), "Tank,1,,\r\n");
  // Row 2 is past the last vehicle and gives an empty string, without even a line end.
  EXPECT_EQ(list.GetCsvRow(2, 0), "");
}

TEST(VehicleListCopies, CopyAlwaysAsksForANameThenOpensTheCopy) {
  VehicleEditorApp app;
  CQorDatabase db;
  CWeaponArray weapons;
  weapons.Add(NamedWeapon("Gun"));
  CVehicleArray list = ListOf({"Tank"});
  list.GetAt(0)->m_weapons->Add(std::make_unique<CVehicleWeapon>());
  app.AnswerChoices({0});
  // No means that the clash is not to be ignored, so the name is asked for next.
  app.AnswerMessages({qor::MsgResult::No});
  app.AnswerText({std::string("Tank B")});
  // No editor step is queued, so the editor opened on the copy is cancelled; the copy stays in the
  // list and the call still succeeds.
  ASSERT_TRUE(list.CopyVehicle(&weapons, &db));
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.GetAt(1)->m_name, "Tank B");
  EXPECT_EQ(list.GetAt(1)->m_weapons->GetSize(), 1);
  EXPECT_NE(list.GetAt(1)->m_weapons->GetAt(0), list.GetAt(0)->m_weapons->GetAt(0)) << "a deep copy";
  EXPECT_EQ(list.GetAt(1)->m_killPercentages->GetSize(), 1) << "filled up before the editor";
  EXPECT_EQ(app.edits, 1);
  EXPECT_EQ(app.namesSeen, (std::vector<std::string>{"Gun"}));
  // Yes at the question copies nothing.
  app.AnswerChoices({0});
  app.AnswerMessages({qor::MsgResult::Yes});
  EXPECT_FALSE(list.CopyVehicle(&weapons, &db));
  EXPECT_EQ(list.GetSize(), 2);
}

}  // namespace
