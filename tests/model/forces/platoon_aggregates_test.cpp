/*
 * Checks the values a platoon derives by walking its elements and their units: sums, rounded
 * means, yes-or-no conditions, collected carriers, texts and reported events. Most tests build a
 * PlatoonUnits fixture, which joins a platoon of four elements with its units, a fake units
 * component and a database, then change a flag and compare the result with a figure worked out by
 * hand. Flags on the element (detached, destroyed, mounted) and on the unit (destroyed, invisible,
 * locked) are set separately, because either can take a unit out of the result. Where the cases
 * are tabled, each builds its own fixture so that no flag carries over. A mean with nothing to
 * average comes back as -99, while sums and bit sets come back as 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/equipment/if_ammo_array.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/vehicle_weapon.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order.h"
#include "model/orders/unit_order_array.h"
#include "model/units/ucap_carriers.h"
#include "model/units/ucap_indirect_fire.h"
#include "tests/model/battlefield/fire_mission_fixtures.h"
#include "tests/model/forces/platoon_fixtures.h"

namespace {

using qor::testing::PlatoonUnits;

// Suppression radii (m) of the tank's three mounts (3.5 map units, 4 once
// rounded) and the team's one (1.4, rounded 1).
void SetSuppressionRadii(PlatoonUnits& p) {
  // The tank's radii add up to 35 m, which is 3.5 map units at ten metres each. The radii are set
  // on the vehicles in the database, so units 0, 1 and 3, all tanks, share them, and unit 2 is the
  // team.
  const int tank[] = {25, 10, 0};
  int i = 0;
  for (CVehicleWeapon* mount : p.base.Vehicle(0)->GetAllWeapons(&p.base.db))
    mount->m_suppressionRadius = tank[i++];
  // The counter proves that the tank has just the three mounts that the figures below assume.
  ASSERT_EQ(i, 3);
  for (CVehicleWeapon* mount : p.base.Vehicle(1)->GetAllWeapons(&p.base.db)) mount->m_suppressionRadius = 14;
}

TEST(PlatoonAggregates, SuppressionWidthOfTheUnits) {
  struct Case {
    const char* what;
    std::function<void(PlatoonUnits&)> set;
    float x, y;
    float expected;
  };
  // Units 0 and 2 suppress at x 50 and give 4 + 1 = 5; unit 1 suppresses at 51 and is left out.
  // For comparison, all units give 4 + 4 + 1 + 4 = 13, whereas rounding the plain sum of 11.9 once
  // would give 12.
  auto suppressing = [](PlatoonUnits& p) {
    p.Unit(0).m_suppressAreaSet = 1;
    p.Unit(0).m_suppressX = 50;
    p.Unit(2).m_suppressAreaSet = 1;
    p.Unit(2).m_suppressX = 50;
    p.Unit(1).m_suppressAreaSet = 1;
    p.Unit(1).m_suppressX = 51;
  };
  const std::vector<Case> cases = {
      {"every unit, rounded one by one", [](PlatoonUnits&) {}, -99, -99, 13},
      {"those suppressing at x", suppressing, 50, 60, 5},
      {"a y of 0 asks for every unit", suppressing, 50, 0, 13},
      {"a detached element and a destroyed unit",
       [](PlatoonUnits& p) {
         // One tank drops out through its element and the team through its unit, which leaves two
         // tanks: 4 + 4 = 8.
         p.Element(1).m_detached = 1;
         p.Unit(2).m_destroyed = 1;
       },
       -99, -99, 8},
      {"a unit held against input", [](PlatoonUnits& p) { p.Unit(3).m_lockedNoPlayerInput = 1; }, -99, -99,
       9},
      {"held against input, as its platoon is",
       [](PlatoonUnits& p) {
         // With the platoon's own fire-missions lock set, the unit held against input counts again
         // and the sum returns to 13; without that lock it is 9.
         p.Unit(3).m_lockedNoPlayerInput = 1;
         p.platoon.SetLock(qor::lock::kFireMissionsOnly, true);
       },
       -99, -99, 13},
      {"held to fire missions, its platoon too",
       [](PlatoonUnits& p) {
         // A unit that is itself held to fire missions stays out although the platoon carries the
         // same lock: 4 + 4 + 1 = 9.
         p.Unit(3).m_lockedFireMissionsOnly = 1;
         p.platoon.SetLock(qor::lock::kFireMissionsOnly, true);
       },
       -99, -99, 9},
  };
  for (const Case& c : cases) {
    PlatoonUnits p;
    ASSERT_TRUE(p.base.loaded);
    SetSuppressionRadii(p);
    c.set(p);
    EXPECT_FLOAT_EQ(p.platoon.SumUnitValue(&p.fake, &p.base.db, c.x, c.y), c.expected) << c.what;
  }
  PlatoonUnits p;
  EXPECT_FLOAT_EQ(p.platoon.SumUnitValue(&p.fake, nullptr, -99, -99), 0.0f)
      << "no vehicles without a database";
}

TEST(PlatoonAggregates, AllUnitsInPlayMeetTheCondition) {
  struct Case {
    const char* what;
    int code;
    std::function<void(PlatoonUnits&)> set;
    int expected;
  };
  auto aboard = [](PlatoonUnits& p) {
    // Naming unit 0 as the carrier puts the team aboard. The cast relies on the kDismount
    // capability being a CUCapDismount.
    static_cast<CUCapDismount*>(p.Unit(2).m_capabilities->FindCapability(qor::vcap::kDismount))
        ->m_carrierUnit = 0;
  };
  auto none = [](PlatoonUnits&) {};
  // Condition 1: mounted, or no dismount at all; 2: on foot and not boarding.
  const std::vector<Case> cases = {
      {"the team on foot", 1, none, 0},
      {"the team aboard", 1, aboard, 1},
      {"the team's element detached", 1, [](PlatoonUnits& p) { p.Element(2).m_detached = 1; }, 1},
      {"the team's element destroyed", 1, [](PlatoonUnits& p) { p.Element(2).m_destroyed = 1; }, 1},
      {"the team invisible", 1, [](PlatoonUnits& p) { p.Unit(2).m_lockedInvisible = 1; }, 1},
      {"the team gone", 1,
       [](PlatoonUnits& p) {
         // Removing the map entry makes the look-up of unit 2 find nothing. The element remains,
         // and the platoon skips it, so the condition holds for the others.
         p.fake.units.erase({2, 0, 0});
       },
       1},
      {"on foot", 2, none, 1},
      {"aboard", 2, aboard, 0},
      {"a condition without a meaning", 3, none, 0},
  };
  for (const Case& c : cases) {
    PlatoonUnits p;
    ASSERT_TRUE(p.base.loaded);
    c.set(p);
    EXPECT_EQ(p.platoon.AllUnitsSatisfy(&p.fake, &p.base.db, c.code), c.expected) << c.what;
  }
  // Condition 2 holds for this platoon when both parts are given, so a 0 here comes from the
  // missing database or units component. An empty platoon, by contrast, has no unit that could
  // fail and returns 1.
  PlatoonUnits p;
  EXPECT_EQ(p.platoon.AllUnitsSatisfy(&p.fake, nullptr, 2), 0);
  EXPECT_EQ(p.platoon.AllUnitsSatisfy(nullptr, &p.base.db, 2), 0);
  CHierarchyPlatoon empty;
  EXPECT_EQ(empty.AllUnitsSatisfy(&p.fake, &p.base.db, 2), 1);
}

TEST(PlatoonAggregates, MeanIndirectFireReach) {
  qor::testing::FakeApp app;
  app.UseTempBase();
  CQorDatabase db;
  qor::testing::WriteFireDatabase(app, db);
  ASSERT_NE(db.GetVehicleList(), nullptr);
  CIFAmmoArray* ammo = db.GetVehicleList()->GetIFAmmo();
  ammo->GetAt(qor::testing::kAmmoHE)->m_range = 101;
  ammo->GetAt(qor::testing::kAmmoHE)->m_blastRadius = 5;
  ammo->GetAt(qor::testing::kAmmoSmoke)->m_range = 100;
  // Makes one ammunition entry: the index of the round type in the database's list and the number
  // of rounds held.
  auto stock = [](int index, int rounds) {
    auto e = std::make_unique<AmmoEntry>();
    e->index = index;
    e->number = rounds;
    return e;
  };
  // The capability goes onto the vehicle before the guns are built from it, so that each gun has
  // an indirect-fire capability of its own. HE is added first and smoke second, the order that the
  // index 1 below depends on.
  auto howitzer = std::make_unique<CVCapIndirectFire>();
  howitzer->m_ifAmmo.push_back(stock(qor::testing::kAmmoHE, 12));
  howitzer->m_ifAmmo.push_back(stock(qor::testing::kAmmoSmoke, 4));
  db.GetVehicle(0)->m_capabilities->Add(std::move(howitzer));

  // Gun 0 holds only HE (reach 101, radius 5), gun 1 both (100.5, 10), gun
  // 2 is detached.
  qor::testing::FakeUnits units;
  std::vector<std::unique_ptr<CUnit>> guns;
  CHierarchyPlatoon platoon;
  for (int i = 0; i < 3; ++i) {
    guns.push_back(std::make_unique<CUnit>(&db, 0));
    // The fake holds bare pointers under the key {unit, 0, 0}; the vector above keeps the guns
    // alive.
    units.units[{i, 0, 0}] = guns.back().get();
    auto e = std::make_unique<CHierarchyElement>();
    e->m_unitIndex = i;
    platoon.AddChild(std::move(e));
  }
  auto* gun0 =
      static_cast<CUCapIndirectFire*>(guns[0]->m_capabilities->FindCapability(qor::vcap::kIndirectFire));
  ASSERT_NE(gun0, nullptr);
  // Without smoke, gun 0 reaches 101. Gun 1 averages (101 + 100) / 2 = 100.5, and the two guns
  // average 100.75, which rounds to 101. The second value is a sum, not a mean: 5 + 10 = 15.
  gun0->m_ammunition[1]->number = 0;
  platoon.GetChild(2)->m_detached = 1;

  int mean = 0;
  float sum = 0;
  platoon.GetMeanUnitValue(&units, &db, &mean, &sum);
  EXPECT_EQ(mean, 101) << "100.75 rounded";
  EXPECT_FLOAT_EQ(sum, 15.0f);
  // Now each gun is out for a different reason: gun 1 destroyed, gun 0 invisible, gun 2 detached.
  guns[1]->m_destroyed = 1;
  guns[0]->m_lockedInvisible = 1;
  platoon.GetMeanUnitValue(&units, &db, &mean, &sum);
  EXPECT_EQ(mean, -99) << "no gun in play";
  EXPECT_FLOAT_EQ(sum, -99.0f);
  // Gun 0 is put back in play so that the last -99 can come only from the missing units component.
  guns[0]->m_lockedInvisible = 0;
  platoon.GetMeanUnitValue(nullptr, &db, &mean, &sum);
  EXPECT_EQ(mean, -99);
}

TEST(PlatoonAggregates, ForceStatistics) {
  PlatoonUnits p;
  ASSERT_TRUE(p.base.loaded);
  SetSuppressionRadii(p);
  // The tank's W0 (range 300) and W2 (200) reach penetration 5; the team's
  // W1 does not.
  CWeaponArray* weapons = p.base.db.GetWeaponList();
  ASSERT_NE(weapons, nullptr);
  (*weapons)[0]->m_range = 300;
  (*weapons)[2]->m_penetration = 5;
  // With unit 3 destroyed, two tanks and the team remain. Threat is 3 + 3 + 2 = 8 and protection 4
  // + 4 + 1 = 9, both divided by three units and rounded. Suppression stays a sum, 4 + 4 + 1 = 9,
  // and a tank's range is (300 + 200) / 2 = 250.
  p.base.Vehicle(0)->m_threatValue = 3;
  p.base.Vehicle(0)->m_protectionValue = 4;
  p.base.Vehicle(1)->m_threatValue = 2;
  p.base.Vehicle(1)->m_protectionValue = 1;
  p.Unit(3).m_destroyed = 1;
  int range = 0, threat = 0, protection = 0, suppression = 0, flags = 0;
  p.platoon.GetForceStatistics(&p.fake, &p.base.db, &range, &threat, &protection, &suppression, &flags);
  EXPECT_EQ(range, 250) << "two tanks of 250 each; the unarmed team is not averaged";
  EXPECT_EQ(threat, 3) << "8 / 3";
  EXPECT_EQ(protection, 3) << "9 / 3";
  EXPECT_EQ(suppression, 9);
  EXPECT_EQ(flags, qor::bos::kAttack | qor::bos::kDismount);

  // A detached and a mounted element both drop out, so neither tank counts. Threat is then the
  // team's own 2, and the attack bit goes with the tanks.
  p.Element(0).m_detached = 1;
  p.Element(1).m_mounted = 1;
  p.platoon.GetForceStatistics(&p.fake, &p.base.db, &range, &threat, &protection, &suppression, &flags);
  EXPECT_EQ(range, -99) << "only the team is left";
  EXPECT_EQ(threat, 2);
  EXPECT_EQ(flags, qor::bos::kDismount);

  p.platoon.GetForceStatistics(nullptr, &p.base.db, &range, &threat, &protection, &suppression, &flags);
  EXPECT_EQ(std::make_tuple(range, threat, protection, suppression, flags),
            std::make_tuple(-99, -99, -99, 0, 0));
}

TEST(PlatoonAggregates, CarriersAndHandOversToTheUnits) {
  PlatoonUnits p;
  ASSERT_TRUE(p.base.loaded);
  p.Element(1).m_detached = 1;
  p.Element(2).m_mounted = 1;

  // The tanks carry teams.
  qor::HierarchyChildren carriers;
  // Starts with a foreign bit to show that CollectCarriers adds its kinds to the value and does
  // not overwrite it.
  int kinds = 0x100;
  EXPECT_EQ(p.platoon.CollectCarriers(&carriers, &p.fake, &p.base.db, &kinds), 2);
  EXPECT_EQ(kinds, 0x100 | qor::vcap::kPersonnelCarrier);
  ASSERT_EQ(carriers.GetSize(), 2);
  EXPECT_EQ(static_cast<CHierarchyElement*>(carriers[1])->m_name, "E3");
  p.Unit(3).m_lockedInvisible = 1;
  EXPECT_EQ(p.platoon.CollectCarriers(&carriers, &p.fake, &p.base.db, &kinds), 1);
  p.Unit(3).m_lockedInvisible = 0;
  EXPECT_EQ(p.platoon.CollectCarriers(nullptr, &p.fake, &p.base.db, &kinds), 0);

  // The fake answers with this number and notes the flags and units it was given, so both
  // directions of the hand-over can be compared.
  p.fake.carrierPlaces = 6;
  EXPECT_EQ(p.platoon.ApplyUnitsQuery(2, &p.fake, &p.base.db), 6);
  EXPECT_EQ(p.fake.askedFlags, 2);
  EXPECT_EQ(p.fake.handedOver, (std::vector<int>{0, 3})) << "neither the detached nor the mounted";
  EXPECT_EQ(p.platoon.ApplyUnitsQuery(1, nullptr, &p.base.db), 0);

  p.fake.moverClasses = qor::mover::kGround | qor::mover::kDismount;
  // The last argument decides about mounted elements: false passes unit 2 along, true leaves it
  // out. The detached unit 1 is missing both times. The recorded list reflects the latest call
  // only.
  EXPECT_EQ(p.platoon.PassTaskOrgToUnits(&p.fake, &p.base.db, false), p.fake.moverClasses);
  EXPECT_EQ(p.fake.handedOver, (std::vector<int>{0, 2, 3})) << "the mounted one too";
  p.platoon.PassTaskOrgToUnits(&p.fake, &p.base.db, true);
  EXPECT_EQ(p.fake.handedOver, (std::vector<int>{0, 3}));
  EXPECT_EQ(p.platoon.PassTaskOrgToUnits(nullptr, &p.base.db, false), 0);
}

TEST(PlatoonAggregates, RoutePointInAnArea) {
  struct Case {
    const char* what;
    bool running;
    bool withUnits;
    float centre[2];
    float expected[2];
    int asked;
  };
  const std::vector<Case> cases = {
      {"before play: the middle", false, true, {30, 40}, {20, 35}, 0},
      {"contacts seen there", true, true, {30, 40}, {30, 40}, 1},
      {"none seen there", true, true, {-99, -99}, {20, 35}, 1},
      {"a centre at x 0 is none", true, true, {0, 40}, {20, 35}, 1},
      {"no units component", true, false, {30, 40}, {20, 35}, 0},
  };
  for (const Case& c : cases) {
    PlatoonUnits p;
    // The clock decides whether contacts are looked up at all: while it stands, the fake is not
    // asked even though it has a centre to offer.
    p.base.app.SetClockRunning(c.running);
    p.fake.contactCentre[0] = c.centre[0];
    p.fake.contactCentre[1] = c.centre[1];
    float x = 0, y = 0;
    // The corners (10, 50) and (30, 20) have their middle at ((10 + 30) / 2, (50 + 20) / 2) = (20,
    // 35), which is the answer whenever there is no usable contact centre. An x of 0 makes a
    // centre unusable, whatever its y.
    p.platoon.GetRoutePoint(10, 50, 30, 20, qor::bos::kAttack, c.withUnits ? &p.fake : nullptr, &p.base.db,
                            &x, &y);
    EXPECT_FLOAT_EQ(x, c.expected[0]) << c.what;
    EXPECT_FLOAT_EQ(y, c.expected[1]) << c.what;
    ASSERT_EQ(p.fake.areasAsked.size(), static_cast<size_t>(c.asked)) << c.what;
    if (c.asked) {
      EXPECT_EQ(p.fake.areasAsked[0], "10,50 30,20 1") << c.what;
    }
  }
}

TEST(PlatoonAggregates, ListTextByTheSidesEchelon) {
  struct Case {
    int side;
    int setting;
    const char* expected;
  };
  // The enemy counts one echelon up unless its setting is 0.
  const std::vector<Case> cases = {
      {0, -99, "1 Plt\t\t(Platoon)"}, {0, 0, "1 Plt\t\t(Platoon)"}, {0, 1, "1 Plt\t\t(Company)"},
      {1, -99, "1 Plt\t\t(Company)"}, {1, 0, "1 Plt\t\t(Platoon)"}, {1, 1, "1 Plt\t\t(Company)"},
      {2, -1, "1 Plt\t\t(Platoon)"},  {2, 2, "1 Plt\t\t(Company)"},
  };
  for (const Case& c : cases) {
    PlatoonUnits p;
    p.platoon.m_side = c.side;
    // The setting is kept per side. In the table a positive value gives the company for all three
    // sides, and a negative one does so for side 1 alone.
    p.base.app.echelonSetting[c.side] = c.setting;
    EXPECT_EQ(p.platoon.DescribeForList(&p.fake, &p.base.db), c.expected) << c.side << " " << c.setting;
  }
  PlatoonUnits p;
  EXPECT_EQ(p.platoon.DescribeForList(&p.fake, nullptr), "");
  EXPECT_EQ(p.platoon.DescribeForList(nullptr, &p.base.db), "");
}

// An order that tells its state.
class TellingOrder : public CUnitOrder {
 public:
  // Uses both values so that the text proves they arrive: 1 and 2 give "Platoon holds 3".
  std::string StatusText(int value1, int value2) const override {
    return "Platoon holds " + std::to_string(value1 + value2);
  }
};

TEST(PlatoonAggregates, StatusTextsOfTheRunningOrders) {
  CHierarchyPlatoon platoon;
  // A plain order has no status text and adds no entry, so each call below appends one text and
  // not two. The last argument of the call turns the word Platoon into Company.
  platoon.m_orders->Add(std::make_unique<CUnitOrder>());
  platoon.m_orders->Add(std::make_unique<TellingOrder>());
  std::vector<std::string> texts;
  platoon.GetOrderStatusTexts(&texts, 1, 2, false);
  platoon.GetOrderStatusTexts(&texts, 3, 4, true);
  EXPECT_EQ(texts, (std::vector<std::string>{"Platoon holds 3", "Company holds 7"}));
}

// A hierarchy node that records the unit events it hears.
class ListeningNode : public CHierarchyPlatoon {
 public:
  // Keeps the event in place of acting on it, so that the test can compare both the arguments and
  // the sequence.
  int OnUnitEvent(int eventBits, int unitIndex, int unitArrayIndex, int side,
                  const qor::OrderServices&) override {
    heard.emplace_back(eventBits, unitIndex, unitArrayIndex, side);
    return 0;
  }
  std::vector<std::tuple<int, int, int, int>> heard;
};

TEST(PlatoonAggregates, EveryElementsUnitIsReported) {
  PlatoonUnits p;
  p.platoon.m_side = 1;
  // A destroyed element is reported like the others. The side comes from the platoon, and the
  // array index from the element, hence the 3 for unit 2.
  p.Element(1).m_destroyed = 1;
  p.Element(2).m_unitArrayIndex = 3;
  ListeningNode receiver;
  const qor::OrderServices services{&p.fake, nullptr, nullptr, &p.base.db, nullptr};
  EXPECT_EQ(p.platoon.NotifyElements(0x10, &receiver, services), 1);
  const std::vector<std::tuple<int, int, int, int>> expected = {
      {0x10, 0, 0, 1}, {0x10, 1, 0, 1}, {0x10, 2, 3, 1}, {0x10, 3, 0, 1}};
  EXPECT_EQ(receiver.heard, expected);
  // The result is 1 even without a receiver, so it does not show that anyone heard the event.
  EXPECT_EQ(p.platoon.NotifyElements(0x10, nullptr, services), 1);
}

}  // namespace
