/*
 * Checks how a vehicle's capability list is edited, renumbered and copied. For the index
 * maintenance, Fixture builds one list with known weapon and ammunition indices, a call changes
 * it, and Describe flattens the result into a string to compare. The dialog tests create an
 * EditorApp first: the list is not handed that object, yet its choices, edits and questions are
 * answered by it, so answers must be queued before the call that uses them. The copy tests compare
 * stored bytes instead of going through the fields one by one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "common/testing/fake_app.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/weapon_array.h"
#include "model/units/unit_cap_array.h"
#include "tests/model/equipment/every_capability.h"
#include "tests/model/equipment/test_bytes.h"

namespace {

// The builder's editors, scripted: every kind has one unless told, and
// each edit runs `edit` (confirming when it is unset).
class EditorApp : public qor::testing::FakeApp {
 public:
  // The return value stands for the dialog's outcome: on false, AddAttribute drops the new
  // capability. The name is recorded before `edit` runs, so a refused edit is recorded too.
  bool EditVehicleCapability(CVehicleCapability& cap, const std::vector<std::string>* weaponNames,
                             CQorDatabase* db) override {
    edited.push_back(cap.GetName());
    return edit ? edit(cap) : true;
  }
  bool HasVehicleCapabilityEditor(int typeBit) override { return (missing & typeBit) == 0; }

  std::vector<std::string> edited;
  // Receives the capability itself by reference, so a test can look at its state at that moment,
  // or keep its address to see which of two equal kinds was picked.
  std::function<bool(CVehicleCapability&)> edit;
  // A set of qor::vcap type bits joined with |, not a count. At 0 there is an editor for any bit
  // asked about.
  int missing = 0;
};

// `index` is a position in another list and is what deletions shift; `number` stays with its entry
// through renumbering.
std::unique_ptr<AmmoEntry> Entry(int index, int number) {
  auto e = std::make_unique<AmmoEntry>();
  e->index = index;
  e->number = number;
  return e;
}

// Dereferences each element, so the list must hold no null pointers. The text keeps the list's
// order, so a reordered list shows up as a difference.
std::string Entries(const qor::AmmoEntryList& list) {
  std::string s;
  for (const auto& e : list) s += "(" + std::to_string(e->index) + "," + std::to_string(e->number) + ")";
  return s;
}

// A vehicle's list: a turret with weapons 0, 2 and 4, a kill table of five
// and a nested DF carrier; an indirect-fire capability; both carriers.
std::unique_ptr<CVehicleCapArray> Fixture() {
  // Positions matter: Describe fetches the turret, the indirect fire, the DF carrier and the IF
  // carrier as elements 0 to 3. Change the order in both functions together.
  auto list = std::make_unique<CVehicleCapArray>();
  auto turret = std::make_unique<CVCapTurret>();
  // The gaps let one deletion show its different effects: without weapon 2, reference 0 stays, 2
  // goes and 4 becomes 3.
  for (int index : {0, 2, 4}) {
    auto w = std::make_unique<CVehicleWeapon>();
    w->m_weaponIndex = index;
    turret->m_turretWeapons->Add(std::move(w));
  }
  // A row's position is its weapon index, and the values 0 to 40 tell the rows apart, so deleting
  // weapon 2 must take out exactly the 20.
  for (int i = 0; i < 5; ++i)
    turret->m_killTable->Add(std::make_unique<CWeaponPercentages>(i * 10, 0, 0, 0, 0));
  // Index 1 comes after 4, so renumbering has to look at the whole list and cannot stop at the
  // first larger index.
  auto nested = std::make_unique<CVCapDFAmmoCarrier>();
  nested->m_entries.push_back(Entry(2, 10));
  nested->m_entries.push_back(Entry(4, 5));
  nested->m_entries.push_back(Entry(1, 7));
  turret->m_capabilities->Add(std::move(nested));
  list->Add(std::move(turret));
  auto fire = std::make_unique<CVCapIndirectFire>();
  fire->m_ifAmmo.push_back(Entry(0, 20));
  fire->m_ifAmmo.push_back(Entry(1, 30));
  list->Add(std::move(fire));
  auto df = std::make_unique<CVCapDFAmmoCarrier>();
  df->m_entries.push_back(Entry(2, 10));
  df->m_entries.push_back(Entry(4, 5));
  df->m_entries.push_back(Entry(1, 7));
  list->Add(std::move(df));
  auto ifc = std::make_unique<CVCapIFAmmoCarrier>();
  ifc->m_entries.push_back(Entry(2, 10));
  ifc->m_entries.push_back(Entry(4, 5));
  ifc->m_entries.push_back(Entry(1, 7));
  list->Add(std::move(ifc));
  return list;
}

// What the maintenance touches, in one line.
std::string Describe(const CVehicleCapArray& list) {
  // The casts in this function are not checked, so a list of another shape would dereference null.
  // A case may change what the capabilities contain, but must not remove or move a whole one.
  auto* turret = dynamic_cast<CVCapTurret*>(list.GetAt(0));
  std::string s = "weapons";
  for (const auto& w : *turret->m_turretWeapons) s += " " + std::to_string(w->m_weaponIndex);
  s += " | kill";
  // m_front alone identifies a row, since Fixture sets the other four values to 0. Rows added by
  // OnWeaponsAdded also print as 0 and are told from row 0 by their position.
  for (int i = 0; i < turret->m_killTable->GetSize(); ++i) {
    s += " " + std::to_string(turret->m_killTable->GetAt(i)->m_front);
  }
  s += " | nested " + Entries(dynamic_cast<CVCapDFAmmoCarrier*>(turret->m_capabilities->GetAt(0))->m_entries);
  s += " | IF " + Entries(dynamic_cast<CVCapIndirectFire*>(list.GetAt(1))->m_ifAmmo);
  s += " | DF " + Entries(dynamic_cast<CVCapDFAmmoCarrier*>(list.GetAt(2))->m_entries);
  s += " | IFC " + Entries(dynamic_cast<CVCapIFAmmoCarrier*>(list.GetAt(3))->m_entries);
  return s;
}

// Deleting index d drops references equal to d, lowers larger ones by one and keeps smaller ones.
// For weapon 2, (2,10)(4,5)(1,7) becomes (3,5)(1,7), in the turret's nested carrier as well as at
// the top level. The IF lists have a numbering of their own: they change on OnIFAmmoDeleted and
// stay as they are on OnWeaponDeleted.
TEST(VehicleCapBuilder, IndexMaintenanceKeepsEveryReferenceValid) {
  struct Case {
    const char* change;
    std::function<void(CVehicleCapArray&)> apply;
    const char* expected;
  };
  // Seven weapons against the fixture's five kill rows: OnWeaponsAdded has to append two zero rows
  // and keep the first five. One case captures this array by reference, so it must outlive the
  // loop below.
  const CWeaponArray sevenWeapons = [] {
    CWeaponArray w;
    for (int i = 0; i < 7; ++i) w.Add(std::make_unique<CWeapon>());
    return w;
  }();
  // Deleting IF ammunition 0 shows both effects at once: (0,20)(1,30) loses its first entry and
  // becomes (0,30), while the IF carrier holds no 0 and just shifts to (1,10)(3,5)(0,7).
  const Case cases[] = {
      {"nothing", [](CVehicleCapArray&) {},
       "weapons 0 2 4 | kill 0 10 20 30 40 | nested (2,10)(4,5)(1,7) | IF (0,20)(1,30) | DF (2,10)(4,5)(1,7) "
       "| "
       "IFC (2,10)(4,5)(1,7)"},
      {"weapon 0 deleted, before the references", [](CVehicleCapArray& l) { l.OnWeaponDeleted(0); },
       "weapons 1 3 | kill 10 20 30 40 | nested (1,10)(3,5)(0,7) | IF (0,20)(1,30) | DF (1,10)(3,5)(0,7) | "
       "IFC (2,10)(4,5)(1,7)"},
      {"weapon 2 deleted, at a reference", [](CVehicleCapArray& l) { l.OnWeaponDeleted(2); },
       "weapons 0 3 | kill 0 10 30 40 | nested (3,5)(1,7) | IF (0,20)(1,30) | DF (3,5)(1,7) | "
       "IFC (2,10)(4,5)(1,7)"},
      {"weapon 6 deleted, after every reference and the kill table",
       [](CVehicleCapArray& l) { l.OnWeaponDeleted(6); },
       "weapons 0 2 4 | kill 0 10 20 30 40 | nested (2,10)(4,5)(1,7) | IF (0,20)(1,30) | DF (2,10)(4,5)(1,7) "
       "| "
       "IFC (2,10)(4,5)(1,7)"},
      {"IF ammunition 0 deleted", [](CVehicleCapArray& l) { l.OnIFAmmoDeleted(0); },
       "weapons 0 2 4 | kill 0 10 20 30 40 | nested (2,10)(4,5)(1,7) | IF (0,30) | DF (2,10)(4,5)(1,7) | "
       "IFC (1,10)(3,5)(0,7)"},
      {"IF ammunition 2 deleted", [](CVehicleCapArray& l) { l.OnIFAmmoDeleted(2); },
       "weapons 0 2 4 | kill 0 10 20 30 40 | nested (2,10)(4,5)(1,7) | IF (0,20)(1,30) | DF (2,10)(4,5)(1,7) "
       "| "
       "IFC (3,5)(1,7)"},
      {"weapons added", [&sevenWeapons](CVehicleCapArray& l) { l.OnWeaponsAdded(&sevenWeapons); },
       "weapons 0 2 4 | kill 0 10 20 30 40 0 0 | nested (2,10)(4,5)(1,7) | IF (0,20)(1,30) | DF "
       "(2,10)(4,5)(1,7) "
       "| IFC (2,10)(4,5)(1,7)"},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh list. With a shared one the deletions would add up and later
    // expected strings would no longer fit.
    const auto list = Fixture();
    c.apply(*list);
    EXPECT_EQ(Describe(*list), c.expected) << c.change;
  }
}

// With index 1 deleted, (3,1) becomes (2,1), the null entry goes and (0,2) stays. Entries can walk
// the list afterwards just because the null is gone; before the call it would dereference it.
TEST(VehicleCapBuilder, EmptyAmmunitionEntriesLeaveOnRenumberingAndCopies) {
  qor::AmmoEntryList entries;
  entries.push_back(Entry(3, 1));
  entries.push_back(nullptr);
  entries.push_back(Entry(0, 2));
  EXPECT_EQ(qor::CopyAmmoEntries(entries).size(), 2u);
  qor::RenumberAmmoEntries(entries, 1);
  EXPECT_EQ(Entries(entries), "(2,1)(0,2)");
}

std::vector<std::string> Offered(const CVehicleCapArray& list) { return list.GetMissingKindNames(); }

// The expected sizes are the 25 kinds less those left out: two held at the top level give 23, and
// a turret with a radar inside gives 24, because the radar does not count as held.
TEST(VehicleCapBuilder, OffersTheKindsTheTopLevelLacks) {
  EditorApp app;
  CVehicleCapArray turretAndRadar;
  turretAndRadar.Add(std::make_unique<CVCapTurret>());
  turretAndRadar.Add(std::make_unique<CVCapRadar>());
  auto offered = Offered(turretAndRadar);
  EXPECT_EQ(offered.size(), 23u);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "Radar"), 0);
  EXPECT_EQ(offered.front(), "Indirect Fire") << "the table's order";

  CVehicleCapArray radarInTurret;
  auto turret = std::make_unique<CVCapTurret>();
  turret->m_capabilities->Add(std::make_unique<CVCapRadar>());
  radarInTurret.Add(std::move(turret));
  offered = Offered(radarInTurret);
  EXPECT_EQ(offered.size(), 24u);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "Radar"), 1) << "nested kinds do not count";

  // Kinds whose editor the program lacks are left out; Dismount and the
  // fire direction center need none.
  app.missing = qor::vcap::kTurret | qor::vcap::kIndirectFire | qor::vcap::kMovingIndirectFire |
                qor::vcap::kDFAmmoCarrier | qor::vcap::kIFAmmoCarrier | qor::vcap::kDismount |
                qor::vcap::kFDC;
  // Seven bits are set in `missing`, but two of those kinds stay on offer, so 25 - 5 gives 20. The
  // list is empty, so nothing is left out for being held already.
  offered = Offered(CVehicleCapArray());
  EXPECT_EQ(offered.size(), 20u);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "Turret"), 0);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "Dismount"), 1);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "Fire Direction Center"), 1);
}

TEST(VehicleCapBuilder, AddingEditsTheNewKindAndKeepsItOnlyWhenConfirmed) {
  EditorApp app;
  CVehicleCapArray list;
  // No table has -1 entries, so this value would reveal that the edit callback did not run.
  int killEntriesAtEdit = -1;
  app.edit = [&](CVehicleCapability& cap) {
    killEntriesAtEdit = dynamic_cast<CVCapTurret&>(cap).m_killTable->GetSize();
    return true;
  };
  // "Turret" stands second in the table.
  app.AnswerChoices({1});
  // The third argument sets how many blank kill rows a new turret gets. They must exist before the
  // editor opens, which is why the callback and not the finished list is asked for the size.
  ASSERT_TRUE(list.AddAttribute(nullptr, nullptr, 3));
  EXPECT_EQ(killEntriesAtEdit, 3) << "blank entries before the dialog";
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list.GetAt(0)->GetName(), "Turret");

  // Two ways to give up: the first attempt picks a kind and is refused in the editor, the second
  // answers the choice itself with -1. Both return false and leave the list with its one turret.
  app.edit = [](CVehicleCapability&) { return false; };
  app.AnswerChoices({0});
  EXPECT_FALSE(list.AddAttribute(nullptr, nullptr, 0));
  app.AnswerChoices({-1});
  EXPECT_FALSE(list.AddAttribute(nullptr, nullptr, 0));
  EXPECT_EQ(list.GetSize(), 1);

  // The fire direction center asks its question; Cancel still adds it.
  const auto offered = list.GetMissingKindNames();
  // The choice is an index into the names offered at this moment, neither a type bit nor a fixed
  // table position. With the turret held, later kinds have moved up, so the index is looked up.
  const int fdc =
      static_cast<int>(std::find(offered.begin(), offered.end(), "Fire Direction Center") - offered.begin());
  app.AnswerChoices({fdc});
  app.AnswerMessages({qor::MsgResult::Cancel});
  ASSERT_TRUE(list.AddAttribute(nullptr, nullptr, 0));
  auto* added = dynamic_cast<CVCapFDC*>(list.GetAt(1));
  ASSERT_NE(added, nullptr);
  // Cancel leaves the value at -1, which is neither of the two answers: Yes stores 1 and No stores
  // 0.
  EXPECT_EQ(added->m_highAngle, -1);
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().caption, "Method Of Fire");
  EXPECT_EQ(app.messages.back().buttons, qor::MsgButtons::YesNoCancel);
  // Editing asks the same question again. `added` can be read after each edit because the list
  // changes the object in place.
  for (auto [answer, angle] : {std::pair{qor::MsgResult::Yes, 1}, std::pair{qor::MsgResult::No, 0}}) {
    app.AnswerMessages({answer});
    EXPECT_TRUE(list.EditAttribute("Fire Direction Center", nullptr, nullptr));
    EXPECT_EQ(added->m_highAngle, angle);
  }
}

TEST(VehicleCapBuilder, EditFindsNestedKindsFirstAndDeleteAsksOnce) {
  EditorApp app;
  CVehicleCapArray list;
  auto turret = std::make_unique<CVCapTurret>();
  turret->m_capabilities->Add(std::make_unique<CVCapSmoker>());
  // Taken while `turret` still owns the tree. The object stays the same when ownership moves to
  // the list, so its address tells the inner Smoker from the top-level one.
  auto* nested = turret->m_capabilities->GetAt(0);
  list.Add(std::move(turret));
  list.Add(std::make_unique<CVCapSmoker>());
  CVehicleCapability* editedCap = nullptr;
  app.edit = [&](CVehicleCapability& cap) {
    editedCap = &cap;
    return true;
  };
  // The turret at position 0 is searched inside before the Smoker at position 1 is reached. Names
  // must match exactly, case included; otherwise the call returns false.
  EXPECT_TRUE(list.EditAttribute("Smoker", nullptr, nullptr));
  EXPECT_EQ(editedCap, nested);
  EXPECT_FALSE(list.EditAttribute("Radar", nullptr, nullptr));
  EXPECT_FALSE(list.EditAttribute("smoker", nullptr, nullptr));
  CVCapDismount dismount;
  EXPECT_TRUE(dismount.Edit(nullptr, nullptr)) << "no editor: confirmed at once";

  // Unlike EditAttribute, this looks at the top level: the result is 1, although another Smoker
  // sits inside element 0. A name not found gives -99, so a comparison with -1 would miss it.
  EXPECT_EQ(list.FindAttribute("Smoker"), 1);
  EXPECT_EQ(list.FindAttribute("Radar"), -99);
  app.AnswerMessages({qor::MsgResult::Cancel});
  EXPECT_FALSE(list.DeleteAttribute("Turret"));
  EXPECT_EQ(list.GetSize(), 2);
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Are you sure you want to delete this attribute?");
  EXPECT_EQ(app.messages[0].caption, "Question");
  app.AnswerMessages({qor::MsgResult::Ok});
  EXPECT_TRUE(list.DeleteAttribute("Turret"));
  // The stale entry shows that the vector's old contents are replaced. The turret took its nested
  // Smoker with it, so the name left belongs to the top-level one.
  std::vector<std::string> names = {"stale"};
  list.GetAttributeNames(&names);
  EXPECT_EQ(names, std::vector<std::string>{"Smoker"});
  EXPECT_FALSE(list.DeleteAttribute("Turret"));
  EXPECT_EQ(app.messages.size(), 2u) << "no question for a kind not in the list";
}

TEST(VehicleCapBuilder, ShownNamesMapToTheirTypeBits) {
  const auto& names = CUnitCapArray::GetKindNames();
  ASSERT_EQ(names.size(), 25u);
  // 0x1FFFFFF has its 25 lowest bits set. With 25 names of one bit each, a name that mapped to 0
  // or to another name's bit would leave a gap in this sum.
  int all = 0;
  for (const std::string& name : names) all |= CVehicleCapArray::GetAttributeType(name);
  EXPECT_EQ(all, 0x1FFFFFF);
  EXPECT_EQ(CVehicleCapArray::GetAttributeType("Counterfire Radar"), 0x400000);
  // Matching is exact, and 0 answers for an unknown or empty name, so callers can tell it from a
  // real kind.
  EXPECT_EQ(CVehicleCapArray::GetAttributeType("radar"), 0);
  EXPECT_EQ(CVehicleCapArray::GetAttributeType(""), 0);
}

TEST(VehicleCapBuilder, ListCopiesShareNothingWithTheirSource) {
  auto source = std::make_unique<CVehicleCapArray>();
  auto turret = std::make_unique<CVCapTurret>();
  auto radar = std::make_unique<CVCapRadar>();
  radar->m_range = 150.0f;
  turret->m_capabilities->Add(std::move(radar));
  turret->m_killTable->Add(std::make_unique<CWeaponPercentages>(1, 2, 3, 4, 5));
  turret->m_turretWeapons->Add(std::make_unique<CVehicleWeapon>());
  source->Add(std::move(turret));
  // These raw pointers belong to `source` and dangle once it is reset below, so use them before
  // that point.
  auto* sourceTurret = dynamic_cast<CVCapTurret*>(source->GetAt(0));
  auto* sourceRadar = sourceTurret->m_capabilities->GetAt(0);
  // Taken before the copy exists and used twice: the copy must store to the same bytes, and the
  // source must still do so after the copy has been changed.
  const auto sourceBytes = qor::testing::Store(*source);

  CVehicleCapArray copy(*source);
  auto* copyTurret = dynamic_cast<CVCapTurret*>(copy.GetAt(0));
  ASSERT_NE(copyTurret, nullptr);
  EXPECT_NE(copyTurret, sourceTurret);
  EXPECT_NE(copyTurret->m_capabilities->GetAt(0), sourceRadar);
  EXPECT_EQ(qor::testing::Store(copy), sourceBytes);
  dynamic_cast<CVCapRadar*>(copyTurret->m_capabilities->GetAt(0))->m_range = 1.0f;
  copyTurret->m_killTable->GetAt(0)->m_front = 90;
  EXPECT_EQ(qor::testing::Store(*source), sourceBytes) << "changing the copy changes nothing in the source";
  // The copy outlives its source (the sanitizers would see a shared part).
  source.reset();
  copyTurret->m_turretWeapons->GetAt(0)->m_weaponIndex = 3;
  // Emptying the nested list leaves the turret itself, so the type bits fall back to kTurret alone
  // once the radar's bit is gone.
  copyTurret->m_capabilities->RemoveAll();
  EXPECT_EQ(copy.GetAllTypeBits(), qor::vcap::kTurret);
}

TEST(VehicleCapBuilder, EveryKindCopiesToTheSameStoredBytes) {
  CVehicleCapArray source;
  for (const auto& make : qor::testing::EveryCapabilityKind()) source.Add(make());
  // The plain base class goes in as well, so it has to be storable and copyable like the derived
  // kinds.
  source.Add(std::make_unique<CVehicleCapability>());
  const auto bytes = qor::testing::Store(source);
  auto copy = std::make_unique<CVehicleCapArray>(source);
  ASSERT_EQ(copy->GetSize(), source.GetSize());
  for (int i = 0; i < source.GetSize(); ++i) {
    // A copy cut down to the base class would fail the class check; a shared element would pass it
    // and fail the address check.
    EXPECT_EQ(copy->GetAt(i)->GetRuntimeClass(), source.GetAt(i)->GetRuntimeClass()) << i;
    EXPECT_NE(copy->GetAt(i), source.GetAt(i));
  }
  EXPECT_EQ(qor::testing::Store(*copy), bytes);
}

}  // namespace
