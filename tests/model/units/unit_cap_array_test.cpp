/*
 * Checks the capabilities a unit carries, singly and as a list. Makers describe capabilities
 * without building them, so tables can hold them and each use gets new objects. The tests store
 * and reload the kinds, then put questions to whole lists: what an unidentified unit is called,
 * which commands it accepts, what may carry it and what its context menu offers. The last two
 * compare a list with the vehicle it was built from and adjust references when units are removed.
 * A fake application supplies the elapsed time that the comparison with the vehicle depends on.
 */
#include "model/units/unit_cap_array.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/testing/fake_app.h"
#include "common/testing/round_trip.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vcap_turret.h"
#include "model/equipment/vehicle.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_engineering.h"
#include "model/units/ucap_indirect_fire.h"
#include "model/units/ucap_radar.h"
#include "model/units/ucap_support.h"
#include "model/units/ucap_turret.h"
#include "model/units/unit.h"
#include "model/units/unit_menu.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::testing::PutClass;
using qor::testing::PutF32;
using qor::testing::PutI32;
using qor::testing::PutStr;
using qor::testing::PutU16;
using qor::testing::StoreObject;
namespace vcap = qor::vcap;

using Maker = std::function<std::unique_ptr<CUnitCapability>()>;

// Returns a function that builds a new T on each call, so one Maker can serve several lists
// without sharing an object. The setter may take a base class: the radar rows below pass one
// written for CUCapRadar, which works because their classes derive from it.
template <class T>
Maker Make(std::function<void(T&)> set = nullptr) {
  // Captured by value, since the function outlives this call.
  return [set] {
    auto c = std::make_unique<T>();
    // The default setter is empty, and calling an empty std::function throws.
    if (set) set(*c);
    return std::unique_ptr<CUnitCapability>(std::move(c));
  };
}

std::unique_ptr<AmmoEntry> Entry(int index, int number) {
  return std::make_unique<AmmoEntry>(AmmoEntry{index, number});
}

// A list of capabilities made in order.
std::unique_ptr<CUnitCapArray> ListOf(std::initializer_list<Maker> makers) {
  auto list = std::make_unique<CUnitCapArray>();
  for (const Maker& m : makers) list->Add(m());
  return list;
}

// Stores the object with its class tag and lets the archive choose the class when reading. The
// check for leftover bytes catches a reader that takes less than the writer wrote, which comparing
// the objects alone could miss.
std::unique_ptr<CUnitCapability> Reload(const CUnitCapability& c) {
  const std::vector<uint8_t> bytes = StoreObject(c);
  CArchive in(bytes.data(), bytes.size());
  auto copy = in.ReadObjectOf<CUnitCapability>();
  EXPECT_EQ(in.BytesLeft(), 0u);
  return copy;
}

class Capabilities : public ::testing::Test {
 protected:
  qor::testing::FakeApp app;
};

// Three things are checked together: that no registered kind is missing from the table, that each
// survives a round trip, and that the state set here really reaches the stored bytes.
TEST_F(Capabilities, EveryKindRoundTripsWithItsState) {
  const std::map<std::string, Maker> kinds = {
      {"CUnitCapability", Make<CUnitCapability>()},
      {"CUCapTurret", Make<CUCapTurret>([](CUCapTurret& t) {
         t.m_heading = 1.25f;
         t.m_aimUnitIndex = -88;
         t.m_aimUnitArrayIndex = 2;
         t.m_aimSide = 1;
         t.m_offset = 0.5f;
         // Owned lists are filled too, so the round trip covers objects inside the object and not
         // just its plain fields.
         t.m_weapons->Add(std::make_unique<CUnitWeapon>());
         t.m_weapons->GetAt(0)->m_rounds = -3;
         t.m_capabilities->Add(std::make_unique<CUCapObserver>());
       })},
      {"CUCapDismount", Make<CUCapDismount>([](CUCapDismount& d) {
         d.m_dismountTime = CTimeSpan(90);
         d.m_carrierUnit = 4;
         d.m_carrierArray = 0;
         d.m_carrierSide = 0;
         d.m_dismounted = 1;
       })},
      {"CUCapPersonnelCarrier", Make<CUCapPersonnelCarrier>([](CUCapPersonnelCarrier& p) {
         p.m_carried.Add(std::make_unique<CCarriedUnit>(3, 1, 2));
         p.m_carried.Add(std::make_unique<CCarriedUnit>(4, -1, 0));
         p.m_open = p.m_mounting = 1;
         p.m_doorTimer = 3;
         p.m_mountTimer = 5;
         p.m_mountingUnit = 7;
         p.m_placementAngle = 0.75f;
         p.m_dismountOnContact = 1;
       })},
      {"CUCapVehicleCarrier", Make<CUCapVehicleCarrier>([](CUCapVehicleCarrier& p) {
         p.m_carried.Add(std::make_unique<CCarriedUnit>(1, 1, 1));
         p.m_disembarking = 1;
         p.m_dismountTimer = 8;
         p.m_placementStep = 0.5f;
       })},
      {"CUCapIndirectFire", Make<CUCapIndirectFire>([](CUCapIndirectFire& f) {
         f.m_ammunition.push_back(Entry(0, 40));
         f.m_ammunition.push_back(Entry(2, -1));
         f.m_cycle.firing = f.m_cycle.ready = true;
         f.m_unloading = 1;
         f.m_cycle.fireSeconds = 6;
         f.m_cycle.readyPasses = 2;
         f.m_reserved4 = 5;
         f.m_reservedFlag3 = 1;
         f.m_missions->Add(std::make_unique<CFireMission>());
       })},
      {"CUCapMovingIndirectFire", Make<CUCapMovingIndirectFire>([](CUCapMovingIndirectFire& f) {
         f.m_cycle.traversing = true;
         f.m_cycle.traverseSeconds = 4;
       })},
      {"CUCapEmplace", Make<CUCapEmplace>([](CUCapEmplace& e) {
         e.m_isDisplacing = 1;
         e.m_displaceCountdown = 12;
         e.m_doNotEmplace = 1;
       })},
      {"CUCapBreacher", Make<CUCapBreacher>([](CUCapBreacher& b) {
         b.m_breachIndex = 1;
         b.m_obstacleIndex = 2;
         b.m_obstacleSide = 1;
         b.m_breachAngle = 2.5f;
         b.m_isBreaching = 1;
       })},
      {"CUCapEngineer", Make<CUCapEngineer>([](CUCapEngineer& e) {
         e.m_isBreaching = e.m_newLaneNeeded = 1;
         e.m_breachesRemaining = 3;
         e.m_breachCountdown = 20;
       })},
      {"CUCapObserver", Make<CUCapObserver>([](CUCapObserver& o) {
         o.m_designatedX = 10.5f;
         o.m_designatedY = 20.5f;
         o.m_isDesignating = o.m_flag2 = 1;
         o.m_value = -7;
       })},
      {"CUCapFDC", Make<CUCapFDC>()},
      {"CUCapDFAmmoCarrier",
       Make<CUCapDFAmmoCarrier>([](CUCapDFAmmoCarrier& c) { c.m_entries.push_back(Entry(1, 50)); })},
      {"CUCapIFAmmoCarrier",
       Make<CUCapIFAmmoCarrier>([](CUCapIFAmmoCarrier& c) { c.m_entries.push_back(Entry(0, 9)); })},
      {"CUCapSmoker", Make<CUCapSmoker>([](CUCapSmoker& s) {
         s.m_releaseCountdown = 8;
         s.m_smokeRemaining = 2;
         s.m_isSmoking = 1;
       })},
      {"CUCapFixedWing", Make<CUCapFixedWing>([](CUCapFixedWing& f) {
         f.m_altitude = 300;
         f.m_heightAboveGround = 150;
         f.m_orbitX = 5.0f;
       })},
      {"CUCapRotaryWing", Make<CUCapRotaryWing>([](CUCapRotaryWing& r) {
         r.m_altitude = 80;
         r.m_rotorFrame = 6;
       })},
      {"CUCapMineLayer", Make<CUCapMineLayer>([](CUCapMineLayer& m) {
         m.m_deployCountdown = 30;
         m.m_minefieldsRemaining = 2;
         m.m_targetX = 4.0f;
         m.m_isDeploying = 1;
         m.m_deployTime = CTimeSpan(86313600);
       })},
      {"CUCapAmphibious", Make<CUCapAmphibious>()},
      {"CUCapLimitedMobility", Make<CUCapLimitedMobility>()},
      {"CUCapRadar", Make<CUCapRadar>([](CUCapRadar& r) { r.m_isRadiating = 1; })},
      {"CUCapDismountRadar", Make<CUCapDismountRadar>([](CUCapRadar& r) { r.m_isRadiating = 1; })},
      {"CUCapWaterRadar", Make<CUCapWaterRadar>([](CUCapRadar& r) { r.m_isRadiating = 1; })},
      {"CUCapCounterfireRadar", Make<CUCapCounterfireRadar>([](CUCapRadar& r) { r.m_isRadiating = 1; })},
      {"CUCapAirRadar", Make<CUCapAirRadar>([](CUCapRadar& r) { r.m_isRadiating = 1; })},
      {"CUCapRadarDetector", Make<CUCapRadarDetector>([](CUCapRadar& r) { r.m_isRadiating = 1; })},
  };
  // Every registered capability class is in the table.
  for (const CRuntimeClass* cls : CRuntimeClass::All()) {
    // Looks the classes up in the runtime registry, so a capability class added later fails here
    // until it gets a row in the table.
    if (cls->IsDerivedFrom(&CUnitCapability::kClass)) {
      EXPECT_TRUE(kinds.count(cls->m_lpszClassName)) << cls->m_lpszClassName;
    }
  }
  for (const auto& [name, make] : kinds) {
    auto c = make();
    // Ties the key to the class that the maker really builds. Without it a row under the wrong
    // name would satisfy the registry check above while its class went untested.
    ASSERT_EQ(std::string(c->GetRuntimeClass()->m_lpszClassName), name);
    auto copy = Reload(*c);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRuntimeClass(), c->GetRuntimeClass()) << name;
    // Compares stored bytes, not fields. A field that is written but not read back shows up only
    // if its value differs from a new object's, so rows need values unlike the defaults.
    EXPECT_EQ(StoreObject(*copy), StoreObject(*c)) << name;
    // The state set above is what is stored, not a blank object's.
    const std::set<std::string> stateless = {"CUnitCapability", "CUCapFDC", "CUCapAmphibious",
                                             "CUCapLimitedMobility"};
    // Objects of these four kinds look the same as blank ones when stored, so the inequality would
    // fail for them.
    if (!stateless.count(name)) {
      EXPECT_NE(StoreObject(*c), StoreObject(*c->GetRuntimeClass()->CreateObject())) << name;
    }
  }
}

// Shows how the records interlock: the gun's whole record, with its mission queue and ammunition,
// sits between the turret's list counts and the turret's own values.
TEST_F(Capabilities, TurretHoldingIndirectFireStoredLayout) {
  CUCapTurret turret;
  turret.m_heading = 0.5f;
  turret.m_aimUnitIndex = -88;
  turret.m_offset = 1.0f;
  auto gun = std::make_unique<CUCapIndirectFire>();
  gun->m_ammunition.push_back(Entry(1, 40));
  gun->m_cycle.computing = true;
  gun->m_cycle.computeSeconds = 3;
  gun->m_reservedFlag2 = 1;
  gun->m_missions->Add(
      std::make_unique<CFireMission>(5.0f, 6.0f, 1, 1, CTimeSpan(), CTimeSpan(), 2, 0, 1600, 0, 0, "AA0001"));
  // Ownership passes to the turret here, so the gun has to be fully set up before this line.
  turret.m_capabilities->Add(std::move(gun));
  turret.m_weapons->Add(std::make_unique<CUnitWeapon>());
  turret.m_weapons->GetAt(0)->m_rounds = 30;

  std::vector<uint8_t> b;
  PutClass(b, "CUCapTurret");
  PutU16(b, 1);  // weapons
  PutClass(b, "CUnitWeapon");
  // The body of the weapon: its 30 rounds, then three words this test leaves at 0.
  for (int v : {30, 0, 0, 0}) PutU16(b, static_cast<uint16_t>(v));
  PutU16(b, 1);  // nested capabilities
  PutClass(b, "CUCapIndirectFire");
  PutU16(b, 1);  // the fire-mission queue in place
  PutClass(b, "CFireMission");
  PutF32(b, 5.0f);
  PutF32(b, 6.0f);
  for (int v : {1, 1}) PutU16(b, static_cast<uint16_t>(v));
  // The two empty time spans of the mission, 32 bits each, unlike the words around them.
  PutI32(b, 0);
  PutI32(b, 0);
  for (int v : {2, 0, 1600, 0, 0}) PutU16(b, static_cast<uint16_t>(v));
  PutStr(b, "AA0001");
  // traversing .. reservedFlag3, reservedFlag2
  for (int v : {0, 0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, -99, -99, 0, 1}) PutU16(b, static_cast<uint16_t>(v));
  PutU16(b, 1);  // ammunition
  // Index 1 and number 40 of the single ammunition entry. Entries have no class tag in front of
  // them, as weapons and missions do.
  PutU16(b, 1);
  PutU16(b, 40);
  // The gun's record is complete, and the turret's own values resume here.
  PutU16(b, 0);  // damage
  PutF32(b, 0.5f);
  // The -88 is the aim set above; the other three are values this test did not touch.
  for (int v : {-88, -99, -99, 0}) PutU16(b, static_cast<uint16_t>(v));
  PutF32(b, 1.0f);
  EXPECT_EQ(StoreObject(turret), b);

  // Reads the bytes built by hand, so the reader is checked without relying on the writer.
  CArchive in(b.data(), b.size());
  auto read = in.ReadObjectOf<CUCapTurret>();
  ASSERT_NE(read, nullptr);
  // The search reaches into the nested list and returns the base type. The cast is right because
  // the bytes above name CUCapIndirectFire.
  auto* readGun = static_cast<CUCapIndirectFire*>(read->FindCapability(vcap::kIndirectFire));
  ASSERT_NE(readGun, nullptr);
  EXPECT_EQ(readGun->m_missions->GetSize(), 1);
  // The argument is a place in the gun's list, not the index inside the entry: Entry(1, 40) is
  // found at 0, and place 1 is empty and gives 0.
  EXPECT_EQ(readGun->GetAmmoCount(0), 40);
  EXPECT_EQ(readGun->GetAmmoCount(1), 0);
  EXPECT_EQ(readGun->m_reservedFlag2, 1);
  EXPECT_EQ(read->GetNestedTypeBits(), vcap::kIndirectFire);
}

TEST_F(Capabilities, NamesOfAUnitSeenButNotIdentified) {
  auto turretWith = [](std::initializer_list<Maker> nested) {
    // Copied into a vector because the storage behind an initializer_list ends with the call,
    // while the maker returned here runs later.
    std::vector<Maker> inner(nested);
    return Make<CUCapTurret>([inner](CUCapTurret& t) {
      for (const Maker& m : inner) t.m_capabilities->Add(m());
    });
  };
  struct Case {
    const char* what;
    std::unique_ptr<CUnitCapArray> list;
    const char* name;
    const char* marker;
  };
  // Order matters for some kinds. An empty turret ahead of an observer gives Vehicle, the reverse
  // gives Observer. A dismount nested in a turret wins even over an observer listed before it, and
  // a smoker ahead of a helicopter does not decide the name.
  Case cases[] = {
      {"nothing", ListOf({}), "Unidentified Vehicle", "Unknown Vehicle Green"},
      {"nested dismount", ListOf({Make<CUCapObserver>(), turretWith({Make<CUCapDismount>()})}),
       "Unidentified Dismount", "Unknown Dismount Green"},
      {"turret before observer", ListOf({turretWith({}), Make<CUCapObserver>()}), "Unidentified Vehicle",
       "Unknown Vehicle Green"},
      {"observer before turret", ListOf({Make<CUCapObserver>(), turretWith({})}), "Unidentified Observer",
       "Unknown Observer Green"},
      {"gun on a turret", ListOf({turretWith({Make<CUCapIndirectFire>()})}), "Unidentified Artillery",
       "Unknown Artillery Green"},
      {"moving gun", ListOf({Make<CUCapMovingIndirectFire>()}), "Unidentified Artillery",
       "Unknown Artillery Green"},
      {"helicopter", ListOf({Make<CUCapSmoker>(), Make<CUCapRotaryWing>()}), "Unidentified Rotary Wing",
       "Unknown Rotary Wing Green"},
      {"jet", ListOf({Make<CUCapFixedWing>()}), "Unidentified Fixed Wing", "Unknown Fixed Wing Green"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.list->GetUnidentifiedName(), c.name) << c.what;
    EXPECT_EQ(c.list->GetUnknownMarkerName(), c.marker) << c.what;
  }
}

// Records which commands it was asked about and refuses those it is told.
class SpyCapability : public CUnitCapability {
 public:
  // Records the command before answering, so a refusal leaves a trace as well.
  bool CanExecute(int command, int vehicleIndex, CQorDatabase* db) override {
    asked.push_back(command);
    return command != refuse;
  }
  // -1 matches none of the commands used here, so a spy left as it is agrees to all of them.
  int refuse = -1;
  std::vector<int> asked;
};

TEST_F(Capabilities, CommandChecks) {
  auto spyList = std::make_unique<CUnitCapArray>();
  auto spy = std::make_unique<SpyCapability>();
  // The list takes ownership two lines on; this pointer stays good for as long as the list holds
  // the spy.
  SpyCapability* probe = spy.get();
  spyList->Add(std::move(spy));
  // The list itself refuses 0x4000 when it has no CUCapEmplace, before its members have a say.
  // With true as the last argument it skips that test and leaves the answer to the members.
  EXPECT_FALSE(spyList->CanExecute(0x4000, 0, nullptr, false));
  EXPECT_TRUE(probe->asked.empty()) << "refused before any member is asked";
  EXPECT_TRUE(spyList->CanExecute(0x4000, 0, nullptr, true));
  EXPECT_EQ(probe->asked, std::vector<int>{0x4000});

  struct Case {
    const char* what;
    std::unique_ptr<CUnitCapArray> list;
    int command;
    bool allowed;
  };
  // The rows show both sources of refusal. Commands 32, 64 and 0x4000 need a suitable member to be
  // present, while 8 passes on an empty list and is refused by a dismount. A smoker alone is not
  // enough for 32: a new one has no smoke left, and one with m_smokeRemaining at 1 is accepted.
  Case cases[] = {
      {"empty list", ListOf({}), 8, true},
      {"empty list, smoke", ListOf({}), 32, false},
      {"emplace present", ListOf({Make<CUCapEmplace>()}), 0x4000, true},
      {"radiate needs a radar", ListOf({Make<CUCapRadarDetector>()}), 64, false},
      {"radiate with a radar", ListOf({Make<CUCapAirRadar>()}), 64, true},
      {"dismount from an empty carrier", ListOf({Make<CUCapVehicleCarrier>()}), 0x8000, false},
      {"a team cannot sprint", ListOf({Make<CUCapDismount>()}), 8, false},
      {"a team on a turret cannot sprint either", ListOf({Make<CUCapTurret>([](CUCapTurret& t) {
         // The dismount is out of the list's direct sight here, so the turret has to pass the
         // refusal up.
         t.m_capabilities->Add(std::make_unique<CUCapDismount>());
       })}),
       8, false},
      {"smoke used up", ListOf({Make<CUCapSmoker>()}), 32, false},
      {"smoke left", ListOf({Make<CUCapSmoker>([](CUCapSmoker& s) { s.m_smokeRemaining = 1; })}), 32, true},
      {"jets refuse command 4", ListOf({Make<CUCapFixedWing>()}), 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.list->CanExecute(c.command, 0, nullptr, false), c.allowed) << c.what;

  // A turret's refusal counts only after the others were asked.
  auto mixed = ListOf(
      {Make<CUCapTurret>([](CUCapTurret& t) { t.m_capabilities->Add(std::make_unique<CUCapDismount>()); })});
  auto later = std::make_unique<SpyCapability>();
  SpyCapability* second = later.get();
  mixed->Add(std::move(later));
  // The spy agrees to 8, so the false comes from the dismount inside the turret. That the spy was
  // asked at all shows the list went on past the turret.
  EXPECT_FALSE(mixed->CanExecute(8, 0, nullptr, false));
  EXPECT_EQ(second->asked, std::vector<int>{8});
}

TEST_F(Capabilities, WhoMayRideWhat) {
  struct Case {
    Maker cargo;
    // A mask of the carrier's capability bits: 0 names no kind of carrier, -1 has every bit set.
    int carrierBits;
    bool allowed;
  };
  // Aircraft are refused even with 0, where a smoker is accepted. A dismount needs the personnel
  // bit and other cargo the vehicle bit, so a smoker fails with the personnel bit alone and passes
  // with both.
  const Case cases[] = {
      {Make<CUCapRotaryWing>(), 0, false},
      {Make<CUCapFixedWing>(), vcap::kVehicleCarrier, false},
      {Make<CUCapSmoker>(), 0, true},
      {Make<CUCapSmoker>(), -1, true},
      {Make<CUCapDismount>(), vcap::kPersonnelCarrier, true},
      {Make<CUCapDismount>(), vcap::kVehicleCarrier, false},
      {Make<CUCapSmoker>(), vcap::kPersonnelCarrier, false},
      {Make<CUCapSmoker>(), vcap::kVehicleCarrier | vcap::kPersonnelCarrier, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ListOf({cases[i].cargo})->AllowsCarrying(cases[i].carrierBits), cases[i].allowed)
        << "case " << i;
  }
  // With no capability to object, an empty list may ride a vehicle carrier.
  EXPECT_TRUE(ListOf({})->AllowsCarrying(vcap::kVehicleCarrier));
}

// A menu tree: items are commands (with text) or popups.
class FakeMenu : public qor::UnitMenu {
 public:
  // An entry with a popup keeps command 0, and an entry with a command has a null popup.
  struct Item {
    std::string text;
    int command = 0;
    std::unique_ptr<FakeMenu> popup;
  };
  int GetItemCount() const override { return static_cast<int>(items.size()); }
  // Null means either that the position is out of range or that the item there is a plain command.
  UnitMenu* GetSubMenu(int position) override {
    if (position < 0 || position >= GetItemCount()) return nullptr;
    return items[static_cast<size_t>(position)].popup.get();
  }
  // Later items move down by one, so positions worked out beforehand are stale. A popup at this
  // position is destroyed with its item. The position must be a valid one, as nothing is checked
  // here.
  void DeleteItem(int position) override { items.erase(items.begin() + position); }
  void AppendItem(const std::string& text, int command) override {
    items.push_back({text, command, nullptr});
  }
  // Looks at this menu's own items and does not descend into popups, so a test has to ask the
  // popup that should hold the command.
  bool HasCommand(int command) const override {
    for (const Item& i : items) {
      if (i.command == command) return true;
    }
    return false;
  }
  // Matches the whole text, with the & included. Null comes back for a missing name and also for
  // an item that is a command.
  FakeMenu* Popup(const std::string& text) {
    for (Item& i : items) {
      if (i.text == text) return i.popup.get();
    }
    return nullptr;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const Item& i : items) t.push_back(i.text);
    return t;
  }
  // The popups are held by pointer, so a FakeMenu* to one stays valid when this vector grows or
  // closes a gap.
  std::vector<Item> items;
};

// The unit's context menu: one popup whose items 6, 7 and 8 are "O&rders",
// "Actions" (led by a separator) and "&SOP".
std::unique_ptr<FakeMenu> UnitContextMenu() {
  auto first = std::make_unique<FakeMenu>();
  // Six fillers take positions 0 to 5, which puts the three popups at 6, 7 and 8. Adding or
  // removing one would send the menu code to the wrong popup.
  for (int i = 0; i < 6; ++i) first->AppendItem("item " + std::to_string(i), 100 + i);
  for (const char* name : {"O&rders", "Actions", "&SOP"}) {
    auto popup = std::make_unique<FakeMenu>();
    if (std::string(name) == "Actions") popup->AppendItem("", 0);
    first->items.push_back({name, 0, std::move(popup)});
  }
  auto root = std::make_unique<FakeMenu>();
  root->items.push_back({"", 0, std::move(first)});
  return root;
}

// BuildMenu changes the menu it is given, so each block starts from a new one.
TEST_F(Capabilities, ContextMenu) {
  {
    auto menu = UnitContextMenu();
    ListOf({Make<CUCapEmplace>(), Make<CUCapObserver>()})->BuildMenu(menu.get());
    FakeMenu* first = menu->items[0].popup.get();
    EXPECT_EQ(first->Popup("Actions"), nullptr) << "no command for Actions: the popup goes";
    // With "Actions" gone the SOP popup moved up to position 7, where the
    // emplace command still finds it.
    EXPECT_EQ(first->GetItemCount(), 8);
    EXPECT_EQ(first->Popup("&SOP")->Texts(), std::vector<std::string>{"D&o Not Emplace"});
  }
  {
    auto menu = UnitContextMenu();
    ListOf({Make<CUCapIndirectFire>(), Make<CUCapRadar>()})->BuildMenu(menu.get());
    FakeMenu* first = menu->items[0].popup.get();
    // The separator that led this popup is gone from the expected texts, so building the menu has
    // to remove it as well as add the command.
    EXPECT_EQ(first->Popup("Actions")->Texts(), std::vector<std::string>{"&Fire Mission"});
    EXPECT_TRUE(first->Popup("Actions")->HasCommand(33019));
    EXPECT_EQ(first->Popup("O&rders")->Texts(), std::vector<std::string>{"R&adiate"});
  }
  {
    auto menu = UnitContextMenu();
    ListOf({Make<CUCapPersonnelCarrier>(), Make<CUCapDFAmmoCarrier>(), Make<CUCapVehicleCarrier>(),
            Make<CUCapIFAmmoCarrier>()})
        ->BuildMenu(menu.get());
    FakeMenu* first = menu->items[0].popup.get();
    // Two carriers and two ammunition carriers are in the list, yet each text occurs once: a
    // command already in the popup is not added again.
    EXPECT_EQ(first->Popup("Actions")->Texts(), (std::vector<std::string>{"&Mount", "&Dismount", "&Upload"}));
    EXPECT_EQ(first->Popup("&SOP")->Texts(), std::vector<std::string>{"&Dismount On Contact"});
    EXPECT_TRUE(first->Popup("Actions")->HasCommand(33016) && first->Popup("Actions")->HasCommand(33018));
    EXPECT_TRUE(first->Popup("&SOP")->HasCommand(33020));
  }
  {
    // Handed over by the unit itself.
    auto menu = UnitContextMenu();
    CUnit unit;
    unit.m_capabilities = ListOf({Make<CUCapEmplace>(), Make<CUCapMineLayer>(), Make<CUCapDFAmmoCarrier>(),
                                  Make<CUCapIFAmmoCarrier>(), Make<CUCapSmoker>(), Make<CUCapRadar>(),
                                  Make<CUCapRadarDetector>()});
    // Goes through the unit, which has to pass the menu on to the list assigned above.
    unit.ForwardToCapabilities(menu.get());
    FakeMenu* first = menu->items[0].popup.get();
    // Collects the command numbers in menu order, so the comparisons below check order and repeats
    // as well as presence.
    auto commands = [](FakeMenu* popup) {
      std::vector<int> c;
      for (const auto& item : popup->items) c.push_back(item.command);
      return c;
    };
    EXPECT_EQ(commands(first->Popup("Actions")), (std::vector<int>{33342, 33339})) << "upload once";
    EXPECT_EQ(commands(first->Popup("O&rders")), (std::vector<int>{33023, 33022}))
        << "the detector adds none";
    EXPECT_EQ(commands(first->Popup("&SOP")), std::vector<int>{33221});
  }
}

// Follows one list through four stages: built from the vehicle, checked in play, checked at
// set-up, and checked against a vehicle that has gained a capability. State carries over from
// stage to stage, so their order matters.
TEST_F(Capabilities, ConsistencyWithTheVehicle) {
  // The order of the Add calls fixes the positions that the casts below rely on.
  CVehicleCapArray vcaps;
  auto fire = std::make_unique<CVCapIndirectFire>();
  fire->m_ifAmmo.push_back(Entry(0, 40));
  fire->m_ifAmmo.push_back(Entry(1, 12));
  vcaps.Add(std::move(fire));
  auto engineer = std::make_unique<CVCapEngineer>();
  engineer->m_numberBreaches = 3;
  vcaps.Add(std::move(engineer));
  auto radar = std::make_unique<CVCapRadar>();
  radar->m_isAlwaysOn = 1;
  vcaps.Add(std::move(radar));
  auto carrier = std::make_unique<CVCapDFAmmoCarrier>();
  carrier->m_entries.push_back(Entry(2, 100));
  vcaps.Add(std::move(carrier));
  auto smoker = std::make_unique<CVCapSmoker>();
  smoker->m_numberOfSmoke = 4;
  vcaps.Add(std::move(smoker));
  auto mines = std::make_unique<CVCapMineLayer>();
  mines->m_numberOfMines = 2;
  vcaps.Add(std::move(mines));
  vcaps.Add(std::make_unique<CVCapEmplace>());

  // Makes one unit capability for each vehicle capability, at the same position, and takes the
  // starting amounts from it.
  CUnitCapArray list(&vcaps, nullptr);
  // Fatal because the casts below go by position and would work on missing members otherwise.
  ASSERT_EQ(list.GetSize(), 7);
  auto* gun = static_cast<CUCapIndirectFire*>(list.GetAt(0));
  EXPECT_EQ(gun->GetAmmoCount(1), 12);
  EXPECT_EQ(static_cast<CUCapEngineer*>(list.GetAt(1))->m_breachesRemaining, 3);
  EXPECT_EQ(static_cast<CUCapRadar*>(list.GetAt(2))->m_isRadiating, 1);
  EXPECT_EQ(static_cast<CUCapDFAmmoCarrier*>(list.GetAt(3))->m_entries[0]->number, 100);
  EXPECT_EQ(static_cast<CUCapSmoker*>(list.GetAt(4))->m_smokeRemaining, 4);
  EXPECT_EQ(static_cast<CUCapMineLayer*>(list.GetAt(5))->m_minefieldsRemaining, 2);
  // Building from the vehicle gives 1, while a capability made on its own starts at 0, as the next
  // check shows.
  EXPECT_EQ(static_cast<CUCapEmplace*>(list.GetAt(6))->m_isEmplaced, 1);
  EXPECT_EQ(CUCapEmplace().m_isEmplaced, 0) << "read from a file it starts from the stored value";

  CVehicle vehicle;
  CQorDatabase db;
  std::string report;
  // In play, a gun keeps what it fired and the engineer its breaches.
  app.SetElapsed(CTimeSpan(10));
  // Every amount is moved away from the vehicle's: ammunition 40 to 5, breaches 3 to 1, the
  // carrier's stock 100 to 7, and the radar is switched off.
  gun->m_ammunition[0]->number = 5;
  static_cast<CUCapEngineer*>(list.GetAt(1))->m_breachesRemaining = 1;
  static_cast<CUCapRadar*>(list.GetAt(2))->m_isRadiating = 0;
  static_cast<CUCapDFAmmoCarrier*>(list.GetAt(3))->m_entries[0]->number = 7;
  // Elapsed time is above zero, so used-up amounts are accepted and the result is 0. The radar is
  // switched back on without counting as a mismatch.
  EXPECT_EQ(list.CheckAgainstVehicle(&vehicle, &vcaps, &db, report), 0);
  EXPECT_EQ(gun->GetAmmoCount(0), 5);
  EXPECT_EQ(static_cast<CUCapEngineer*>(list.GetAt(1))->m_breachesRemaining, 1);
  EXPECT_EQ(static_cast<CUCapRadar*>(list.GetAt(2))->m_isRadiating, 1) << "always on";
  EXPECT_EQ(static_cast<CUCapDFAmmoCarrier*>(list.GetAt(3))->m_entries[0]->number, 7)
      << "in play a carrier keeps what it handed out, as the gun does";
  // A gun whose list no longer matches its vehicle's takes the full load.
  gun->m_ammunition.pop_back();
  // One entry against the vehicle's two is put right, and the result is still 0. The test keeps
  // using the same gun pointer, so the repair has to happen inside the object and not by replacing
  // it.
  EXPECT_EQ(list.CheckAgainstVehicle(&vehicle, &vcaps, &db, report), 0);
  EXPECT_EQ(gun->GetAmmoCount(1), 12);
  EXPECT_EQ(report, "");
  // At set-up the gun is refilled, and an engineer short of breaches fails.
  app.SetElapsed(CTimeSpan(0));
  gun->m_ammunition[0]->number = 5;
  // The 1 comes from the engineer, still at 1 breach against the vehicle's 3, a gap that passed
  // while time had elapsed. The count is corrected to 3 all the same, and no text is added to the
  // report.
  EXPECT_EQ(list.CheckAgainstVehicle(&vehicle, &vcaps, &db, report), 1);
  EXPECT_EQ(gun->GetAmmoCount(0), 40);
  EXPECT_EQ(static_cast<CUCapEngineer*>(list.GetAt(1))->m_breachesRemaining, 3);
  EXPECT_EQ(report, "");

  // The vehicle now has eight capabilities and the unit seven. This mismatch, unlike the
  // engineer's, is explained in the report.
  vcaps.Add(std::make_unique<CVCapSmoker>());
  EXPECT_EQ(list.CheckAgainstVehicle(&vehicle, &vcaps, &db, report), 1);
  EXPECT_EQ(report, "the Unit and Vehicle Capability Arrays are not the same size");
}

// After the first argument come the side, the array and the unit that was removed; -99 in place of
// the unit means the whole array went. References to what was removed are dropped or cleared, and
// those to later units of the same array move down.
TEST_F(Capabilities, RemovedUnitsMoveTheReferences) {
  CUCapPersonnelCarrier carrier;
  // Each row is unit, array, side.
  for (auto [u, a, s] : {std::tuple{2, 2, 1}, {6, 2, 1}, {6, 3, 1}, {5, 0, 0}, {7, 4, 0}}) {
    carrier.m_carried.Add(std::make_unique<CCarriedUnit>(u, a, s));
  }
  carrier.RenumberUnitRefs(0, 1, 2, -99);  // side 1, array 2 removed
  // The two passengers from array 2 of side 1 are gone. Units 6 (array 3, side 1), 5 and 7 (both
  // side 0) remain.
  ASSERT_EQ(carrier.m_carried.GetSize(), 3);
  carrier.RenumberUnitRefs(0, 0, 9, 5);  // unit 5 of side 0: any array
  ASSERT_EQ(carrier.m_carried.GetSize(), 2);
  // This one is on side 1 and was 6 from the start, so the removal on side 0 left it alone.
  EXPECT_EQ(carrier.m_carried[0]->m_unitIndex, 6);
  // This one was 7 and moved down because unit 5 was removed, even though its array is 4 and the
  // call named 9.
  EXPECT_EQ(carrier.m_carried[1]->m_unitIndex, 6);

  CUCapTurret turret;
  turret.m_aimUnitIndex = 4;
  turret.m_aimUnitArrayIndex = 1;
  turret.m_aimSide = 1;
  // Unit 2 of the array aimed at is removed, so the aim at unit 4 becomes 3. Unlike the passenger
  // list, the turret does compare the array, as the next call shows.
  turret.RenumberUnitRefs(0, 1, 1, 2);
  EXPECT_EQ(turret.m_aimUnitIndex, 3);
  turret.RenumberUnitRefs(0, 1, 2, -99);
  EXPECT_EQ(turret.m_aimUnitIndex, 3) << "another plan";
  // The array aimed at is itself removed, so nothing is left to aim at and the index is cleared to
  // -99.
  turret.RenumberUnitRefs(0, 1, 1, -99);
  EXPECT_EQ(turret.m_aimUnitIndex, -99);

  CUCapDismount team;
  team.m_carrierUnit = 3;
  team.m_carrierArray = 0;
  team.m_carrierSide = 0;
  team.m_dismounted = 1;
  // The team's own carrier is the unit removed. The reference is cleared, and the dismounted mark
  // goes with it.
  team.RenumberUnitRefs(0, 0, 0, 3);
  EXPECT_EQ(team.m_carrierUnit, -99);
  EXPECT_EQ(team.m_dismounted, 0);
}

}  // namespace
